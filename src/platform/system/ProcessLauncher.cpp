/*
 * Passes launches on to Qt's desktop and process classes. The waiting variant spins a local event
 * loop until the process ends or fails to start.
 */
#include "ProcessLauncher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QProcess>

bool DesktopProcessLauncher::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool DesktopProcessLauncher::startDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool DesktopProcessLauncher::runAndWait(const QString& program, const QStringList& arguments, int* exitCode) {
    QProcess process;
    QEventLoop loop;
    bool started = true;
    // Both handlers are connected before the start, because a failure may be reported from within
    // start() itself; the loop is then skipped, as a quit before exec() would be lost.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            started = false;
            loop.quit();
        }
    });
    process.start(program, arguments);
    // The window keeps painting and answering while the program runs.
    if (process.state() != QProcess::NotRunning || started) loop.exec();
    if (!started) return false;
    // True means only that the program ran; its exit code does not change the result.
    if (exitCode) *exitCode = process.exitCode();
    return true;
}
