/*
 * Makes the file dialogs open where the user last was: StartPath works out the starting place, the
 * base class shows the dialog, and Remember keeps the folder of the answer in memory for the next
 * call. browseForFolder stands apart and neither uses nor updates that folder.
 */
#include "UiFileDialog.h"

#include "FolderBrowserDlg.h"
#include "LumevoApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

QString CUiFileDialog::StartPath(const QString& dir) const {
    if (!dir.isEmpty() && QFileInfo(dir).isAbsolute()) return dir;
    QString folder = m_lastFolder;
    // The remembered folder may have been deleted since, so it is checked before use.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        const CLumevoApp* app = AfxGetApp();
        folder = app ? app->GetWorkingFolder() : QDir::homePath();
    }
    return dir.isEmpty() ? folder : QDir(folder).filePath(dir);
}

QString CUiFileDialog::Remember(const QString& chosen, bool isFolder) {
    // An empty answer, as from a cancelled dialog, leaves the remembered folder alone.
    if (!chosen.isEmpty()) m_lastFolder = isFolder ? chosen : QFileInfo(chosen).absolutePath();
    return chosen;
}

QString CUiFileDialog::getOpenFileName(const QString& caption, const QString& dir, const QString& filter) {
    return Remember(WidgetFileDialog::getOpenFileName(caption, StartPath(dir), filter), false);
}

QString CUiFileDialog::getSaveFileName(const QString& caption, const QString& dir, const QString& filter) {
    return Remember(WidgetFileDialog::getSaveFileName(caption, StartPath(dir), filter), false);
}

QString CUiFileDialog::getExistingDirectory(const QString& caption, const QString& dir) {
    return Remember(WidgetFileDialog::getExistingDirectory(caption, StartPath(dir)), true);
}

QString CUiFileDialog::browseForFolder(QObject* owner, const QString& caption, const QString& initialFolder,
                                       const QString& rootFolder, bool editBox) {
    // A null owner, or one that is not a widget, gives null here, and the active window becomes
    // the parent.
    auto* parent = qobject_cast<QWidget*>(owner);
    CFolderBrowserDlg dialog(parent ? parent : QApplication::activeWindow(), caption, rootFolder, editBox);
    if (!initialFolder.isEmpty()) dialog.SelectFolder(initialFolder);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.SelectedPath();
}
