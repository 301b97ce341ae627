/*
 * Finds the user's data folder, which an environment variable can replace, and builds a log file's
 * path inside it.
 */
#include "UserDataFolder.h"

#include <QDir>
#include <QStandardPaths>

QString UserApplicationDataFolder() {
    const QString configured = qEnvironmentVariable("TESSARY_APPDATA_DIR");
    // An empty variable counts as unset.
    if (!configured.isEmpty()) return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString CalendarProgramLogPath() {
    return QDir::toNativeSeparators(
        QDir(UserApplicationDataFolder()).filePath(QStringLiteral("test-google-log.txt")));
}
