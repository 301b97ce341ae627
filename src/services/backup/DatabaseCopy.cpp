/*
 * Copies an open SQLite database page by page into a temporary file, then renames that file to the
 * target. Until the rename, each failure returns early and the temporary file deletes itself.
 */
#include "DatabaseCopy.h"

#include "Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <sqlite3.h>

bool CDatabaseCopy::CopyOpenDatabase(CDatabase& database, const QByteArray& key, const QString& target,
                                     QString& error) {
    if (!database.IsOpen()) {
        error = QStringLiteral("The database is not open.");
        return false;
    }
    // Created in the target's own folder so that the rename stays within one file system.
    QTemporaryFile copy(QDir(QFileInfo(target).absolutePath()).filePath(QStringLiteral(".ZVQXXXXXX.tmp")));
    if (!copy.open()) {
        error = copy.errorString();
        return false;
    }
    copy.close();
    sqlite3* destination = nullptr;
    const QByteArray name = QFile::encodeName(copy.fileName());
    int rc = sqlite3_open_v2(name.constData(), &destination, SQLITE_OPEN_READWRITE, nullptr);
    // The key has to be set before the first page is written.
    if (rc == SQLITE_OK && !key.isEmpty()) rc = sqlite3_key(destination, key.constData(), int(key.size()));
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(destination, "main", database.GetHandle(), "main");
        if (!backup) {
            rc = sqlite3_errcode(destination);
        } else {
            // Minus one copies all pages in one step. Success is SQLITE_DONE, not SQLITE_OK, so
            // the result of finishing then takes its place.
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) rc = finished;
        }
    }
    // Read before the handle is closed, as the message belongs to it.
    if (rc != SQLITE_OK) error = QString::fromUtf8(sqlite3_errmsg(destination));
    sqlite3_close(destination);
    if (rc != SQLITE_OK) return false;
    if (std::rename(name.constData(), QFile::encodeName(target).constData()) != 0) {
        error = QStringLiteral("\"%1\" cannot be written.").arg(target);
        return false;
    }
    copy.setAutoRemove(false);
    return true;
}
