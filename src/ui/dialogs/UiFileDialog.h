#pragma once
#include "AppWindowServices.h"

// The program's file dialogs, with its own folder picker. A dialog asked for without
// a folder starts in the folder last chosen in one, else in the data folder.
class CUiFileDialog : public WidgetFileDialog {
public:
    QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString getSaveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString getExistingDirectory(const QString& caption, const QString& dir) override;
    QString browseForFolder(QObject* owner, const QString& caption, const QString& initialFolder,
                            const QString& rootFolder, bool editBox) override;

    // Where a dialog asked for with dir starts: dir itself when it names a full path, a bare
    // file name proposed in the start folder, else the start folder.
    QString StartPath(const QString& dir) const;

private:
    QString Remember(const QString& chosen, bool isFolder);

    QString m_lastFolder;
};
