/*
 * Launches a helper program from the folder of the running one. Start derives the helper's path
 * and arguments from the running program's own path, and shows an error message before each return
 * of false.
 */
#include "ApplicationRestarter.h"

#include "Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString CApplicationRestarter::FileName() {
#ifdef Q_OS_WIN
    return QStringLiteral("AppRestarter.exe");
#else
    return QStringLiteral("AppRestarter");
#endif
}

// Just the folder of programPath counts: on Windows "C:/App/Main.exe" gives
// "C:/App/AppRestarter.exe".
QString CApplicationRestarter::RestarterPath(const QString& programPath) {
    return QFileInfo(programPath).dir().filePath(FileName());
}

QStringList CApplicationRestarter::Arguments(qint64 window, qint64 processId, const QString& programPath) {
    return {QString::number(window), QString::number(processId), QDir::toNativeSeparators(programPath)};
}

bool CApplicationRestarter::Start(qint64 window) {
    const QString program = QCoreApplication::applicationFilePath();
    if (program.isEmpty()) {
        CServices::message(
            QStringLiteral("ERROR: Could not obtain full filespec of this application to restart it."),
            MsgIcon::Error);
        return false;
    }
    if (!CServices::launcher().startDetached(
            RestarterPath(program), Arguments(window, QCoreApplication::applicationPid(), program))) {
        CServices::message(QStringLiteral("ERROR: Could not run application restarter."), MsgIcon::Error);
        return false;
    }
    // The helper has been launched at this point; this process is still running.
    return true;
}
