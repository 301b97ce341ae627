#include "UiFileDialog.h"

#include "FolderBrowserDlg.h"

#include <QApplication>

QString CUiFileDialog::browseForFolder(QObject* owner, const QString& caption, const QString& initialFolder,
                                       const QString& rootFolder, bool editBox) {
    auto* parent = qobject_cast<QWidget*>(owner);
    CFolderBrowserDlg dialog(parent ? parent : QApplication::activeWindow(), caption, rootFolder, editBox);
    if (!initialFolder.isEmpty()) dialog.SelectFolder(initialFolder);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.SelectedPath();
}
