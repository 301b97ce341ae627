/*
 * Fills combo boxes with language names tagged by index, or with single texts from the
 * application's string table.
 */
#include "ComboFill.h"

#include "LanguageTable.h"
#include "LumevoApp.h"

#include <QComboBox>

void FillLanguageCombo(QComboBox& combo) {
    combo.clear();
    const QStringList& names = LanguageDisplayNames();
    for (int index = 0; index < names.size(); ++index)
        combo.addItem(names[index], index);
}

int AddStringFromResource(QComboBox& combo, int stringId) {
    const CLumevoApp* app = AfxGetApp();
    // Without an application object an empty item is still added, so the returned index is valid.
    combo.addItem(app ? app->LoadString(stringId) : QString());
    return combo.count() - 1;
}
