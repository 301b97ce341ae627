/*
 * Checks the buffer size, turns special-folder numbers into paths, and hands the picking itself to
 * the file dialog service. The overload with a numbered initial folder resolves the number and
 * calls the other one.
 */
#include "BrowseForFolder.h"

#include "Services.h"

#include <QDir>
#include <QStandardPaths>
#include <QWidget>

namespace {
// The special folders that have a place in the file system here.
constexpr int kDesktop = 0x0000;
constexpr int kPersonal = 0x0005;
constexpr int kDesktopDirectory = 0x0010;
constexpr int kDrives = 0x0011;
constexpr int kProfile = 0x0028;
} // namespace

QString SpecialFolderPath(int folder) {
    switch (folder) {
    case kDesktop:
    case kDesktopDirectory:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case kPersonal:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case kDrives:
        return QDir::rootPath();
    case kProfile:
        return QDir::homePath();
    default:
        return {};
    }
}

bool BrowseForFolder(QWidget* owner, const QString& initialFolder, int rootFolder, const QString& caption,
                     QString& result, int bufferSize, bool editBox) {
    result.clear();
    if (bufferSize < kMaxPath) return false;
    const QString root = rootFolder != -1 ? SpecialFolderPath(rootFolder) : QString();
    // The current folder steps in only when there is no root either; with a root alone, the
    // initial folder is passed on empty.
    const QString initial = initialFolder.isEmpty() && root.isEmpty() ? QDir::currentPath() : initialFolder;
    const QString chosen = CServices::fileDialog().browseForFolder(owner, caption, initial, root, editBox);
    // A path cut to the buffer would name another folder.
    if (chosen.isEmpty() || chosen.size() > bufferSize - 1) return false;
    result = chosen;
    return true;
}

bool BrowseForFolder(QWidget* owner, int initialFolder, int rootFolder, const QString& caption,
                     QString& result, int bufferSize, bool editBox) {
    // Here 0 means none, so the desktop has to be given as 0x0010; for the root, where -1 means
    // none, 0 does select the desktop.
    const QString initial = initialFolder != 0 ? SpecialFolderPath(initialFolder) : QString();
    return BrowseForFolder(owner, initial, rootFolder, caption, result, bufferSize, editBox);
}
