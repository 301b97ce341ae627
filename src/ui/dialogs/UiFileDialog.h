#pragma once
#include "AppWindowServices.h"

// The program's file dialogs, with its own folder picker.
class CUiFileDialog : public WidgetFileDialog {
public:
    QString browseForFolder(QObject* owner, const QString& caption, const QString& initialFolder,
                            const QString& rootFolder, bool editBox) override;
};
