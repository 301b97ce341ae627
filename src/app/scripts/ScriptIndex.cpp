/*
 * Locates the script folder and its index below the working folder, and builds a first index from
 * the scripts found there. Both lookups go through findEntry, which returns a path even for
 * something that does not exist yet, so callers must test for existence themselves. An empty path
 * means there is no application object.
 */
#include "ScriptIndex.h"

#include "Archive.h"
#include "LumevoApp.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// The entry of the folder with that name regardless of case; the name itself when none.
QString findEntry(const QDir& folder, const QString& name, QDir::Filters kind) {
    // The exact name is tried first, so it wins where entries differing only in case exist side by
    // side.
    if (folder.exists(name)) return folder.filePath(name);
    const QStringList entries = folder.entryList(kind | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
    return folder.filePath(name);
}
} // namespace

QString GetScriptFolder() {
    const CLumevoApp* app = AfxGetApp();
    if (!app) return QString();
    return findEntry(QDir(app->GetWorkingFolder()), QStringLiteral("Scripts"), QDir::Dirs);
}

QString GetScriptIndexPath() {
    const QString folder = GetScriptFolder();
    if (folder.isEmpty()) return QString();
    return findEntry(QDir(folder), QStringLiteral("Scripts.BIN"), QDir::Files);
}

void RebuildScriptIndex() {
    const QString indexPath = GetScriptIndexPath();
    // An existing index may hold the names in an order chosen elsewhere, which a rebuild by file
    // name would lose.
    if (indexPath.isEmpty() || QFileInfo::exists(indexPath)) return;
    const QDir folder(GetScriptFolder());
    if (!folder.exists()) return; // only saving a script makes the folder

    QStringList names;
    const QFileInfoList scripts = folder.entryInfoList({QStringLiteral("*.CRS")}, QDir::Files | QDir::Hidden,
                                                       QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& script : scripts)
        names.append(script.completeBaseName());

    QSaveFile file(indexPath);
    if (!file.open(QIODevice::WriteOnly)) return;
    try {
        CArchive archive(&file, CArchive::store);
        archive.WriteStringArray(names);
    } catch (const CArchiveException&) {
        file.cancelWriting();
        return;
    }
    file.commit();
}
