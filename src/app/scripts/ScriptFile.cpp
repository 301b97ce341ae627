/*
 * Loads, saves and lists scripts, and turns a script name into a path through GetScriptFilePath,
 * whose empty result marks a name to reject. Scripts and their index are read and written as
 * archives, and archive exceptions are caught here, so callers see a result or a message. Writers
 * go through QSaveFile, where nothing replaces the old file until commit.
 */
#include "ScriptFile.h"

#include "Archive.h"
#include "ArchiveException.h"
#include "LumevoApp.h"
#include "ScriptIndex.h"
#include "Services.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSaveFile>

// Separators, colons, null characters and the names "." and ".." are refused before the name is
// joined to the folder. An exact match wins over one in another case. With no match the path is
// still returned, so that a new script can be created there.
QString GetScriptFilePath(const QString& name) {
    const QString folder = GetScriptFolder();
    if (folder.isEmpty() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(u'/') || name.contains(u'\\') || name.contains(u':') || name.contains(QChar(0)))
        return QString();
    const QDir dir(folder);
    const QString fileName = name + QStringLiteral(".CRS");
    if (dir.exists(fileName)) return dir.filePath(fileName);
    // A script folder brought from a system that ignores case.
    const QStringList entries = dir.entryList({QStringLiteral("*.CRS")}, QDir::Files | QDir::Hidden);
    // "Report.crs" on disk is found for the name "REPORT", so a save replaces that file instead of
    // adding a second one that differs only in case.
    for (const QString& entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return dir.filePath(fileName);
}

bool LoadScriptFile(const QString& name, QString& text) {
    text.clear();
    // A refused name gives an empty path, so opening fails and takes the same error route as a
    // missing file.
    QFile file(GetScriptFilePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        CServices::message(file.errorString().left(260), MsgIcon::Error);
        return false;
    }
    try {
        CArchive archive(&file, CArchive::load);
        text = archive.ReadString();
    } catch (const CArchiveException& e) {
        text.clear();
        CServices::message(e.GetErrorMessage(), MsgIcon::Error);
        return false;
    }
    return true;
}

bool SaveScriptFile(const QString& name, const QString& text) {
    const QString path = GetScriptFilePath(name);
    if (path.isEmpty()) return false;
    const QString folder = GetScriptFolder();
    // mkdir makes only the last folder level. Its result is not checked, because a folder that is
    // still missing makes the open below fail with a message.
    if (!QDir(folder).exists()) QDir().mkdir(folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        CServices::message(file.errorString().left(260), MsgIcon::Error);
        return false;
    }
    try {
        // The archive lives only inside the try block, so it is destroyed before commit puts the
        // new file in place.
        CArchive archive(&file, CArchive::store);
        archive.WriteString(text);
    } catch (const CArchiveException& e) {
        file.cancelWriting();
        CServices::message(e.GetErrorMessage(), MsgIcon::Error);
        return false;
    }
    if (!file.commit()) {
        CServices::message(file.errorString().left(260), MsgIcon::Error);
        return false;
    }
    return true;
}

void FillScriptListBox(QListWidget* list) {
    if (!list) return;
    // Cleared before the index is opened, so a failed read leaves an empty list and not the old
    // names.
    list->clear();
    QFile file(GetScriptIndexPath());
    if (!file.open(QIODevice::ReadOnly)) return;
    QStringList names;
    try {
        CArchive archive(&file, CArchive::load);
        names = archive.ReadStringArray();
    } catch (const CArchiveException& e) {
        CServices::message(e.GetErrorMessage(), MsgIcon::Error);
        return;
    }
    // The index travels in transfer archives: a name must not lead out of the folder.
    for (const QString& name : names)
        if (!GetScriptFilePath(name).isEmpty()) list->addItem(name);
}

void WriteScriptIndex(const QStringList& names) {
    // Names are filtered on writing as well as on reading. An empty list still writes an index,
    // one that holds no names.
    QStringList plain;
    for (const QString& name : names)
        if (!GetScriptFilePath(name).isEmpty()) plain.append(name);
    const QString path = GetScriptIndexPath();
    if (path.isEmpty()) return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    try {
        CArchive archive(&file, CArchive::store);
        archive.WriteStringArray(plain);
    } catch (const CArchiveException&) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

void RemoveScriptRegistryEntry(int index) {
    if (CLumevoApp* app = AfxGetApp())
        app->SetStringSetting(QStringLiteral("Scripts"),
                              QStringLiteral("Script%1").arg(index, 2, 10, QLatin1Char('0')),
                              QStringLiteral("***"));
}

QString StripEnclosingCharacters(const QString& text, QChar open, QChar close, bool allowEmpty) {
    // With '[' and ']', "[a]" gives "a" and "[[a]]" gives "[a]". A single character is never
    // stripped, even when open and close are the same and it matches both.
    const qsizetype length = text.size();
    if ((length > 2 || (length == 2 && allowEmpty)) && text.front() == open && text.back() == close)
        return text.mid(1, length - 2);
    return text;
}
