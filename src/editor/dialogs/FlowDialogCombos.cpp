/*
 * Prepares and refills the flow dialogs' editable name boxes, and fetches variable names and
 * script text from the application object, with empty results when there is none.
 */
#include "FlowDialogCombos.h"

#include "LumevoApp.h"
#include "SortedList.h"

#include <QComboBox>

namespace FlowDialogCombos {

void SetUpNameCombo(QComboBox* combo) {
    combo->setEditable(true);
    // New names are typed, not added to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setDuplicatesEnabled(false);
}

void FillNameCombo(QComboBox* combo, const QStringList& names) {
    const QString typed = combo->currentText();
    // Keeps the refill from reaching listeners as user changes; the earlier blocking state is
    // restored at the end.
    const bool blocked = combo->blockSignals(true);
    combo->clear();
    for (const QString& name : names)
        CSortedList::AddString(combo, name);
    // Deselecting also clears the edit text, so the typed text must be put back afterwards.
    combo->setCurrentIndex(-1);
    combo->setEditText(typed);
    combo->blockSignals(blocked);
}

QStringList ScriptVariableNames() {
    QStringList names;
    if (CLumevoApp* app = AfxGetApp()) app->GetScriptVariableNames(names);
    return names;
}

QString CurrentScriptText() {
    CLumevoApp* app = AfxGetApp();
    return app ? app->GetCurrentScriptText() : QString();
}

} // namespace FlowDialogCombos
