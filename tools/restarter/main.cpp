// The restarter: started by the program with the handle of its main window, its
// process id and its program path, it asks that copy to close, waits until the
// process has ended and its single-instance lock is free, and starts the
// program again. When the wait runs out it reports and stops.
#include "ProcessState.h"
#include "SingleInstance.h"
#include "StringTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QThread>
#include <cstdio>

namespace {
constexpr int kAskTimeoutMs = 5000;
constexpr int kDefaultWaitMs = 60000;
constexpr int kInstanceName = 12132;

int Report(const QString& text, int code) {
    std::fprintf(stderr, "AppRestarter: %s\n", qPrintable(text));
    return code;
}

// The lock is free when it can be taken; it is given back at once.
bool LockIsFree(const QString& path) {
    QLockFile lock(path);
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) return false;
    lock.unlock();
    return true;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 3)
        return Report(QStringLiteral("usage: AppRestarter <window> <process id> <program path>"), 2);
    bool number = false;
    const qint64 pid = arguments[1].toLongLong(&number);
    if (!number || pid <= 0) return Report(QStringLiteral("not a process id: %1").arg(arguments[1]), 2);
    const QFileInfo program(arguments[2]);
    if (!program.isFile() || !program.isExecutable())
        return Report(QStringLiteral("not a program: %1").arg(arguments[2]), 2);

    bool waitOk = false;
    int waitMs = qEnvironmentVariableIntValue("TESSARY_RESTART_WAIT_MS", &waitOk);
    if (!waitOk || waitMs <= 0) waitMs = kDefaultWaitMs;

    // The copy to close is the user's own, found the way a second start finds it.
    const CSingleInstance instance(CStringTable().Load(kInstanceName));
    if (IsProcessRunning(pid) && !instance.AskRunningInstanceToClose(pid, kAskTimeoutMs))
        Report(QStringLiteral("the program did not agree to close; waiting for it to end"), 0);

    const QDeadlineTimer deadline(waitMs);
    while (IsProcessRunning(pid) || !LockIsFree(instance.LockPath())) {
        if (deadline.hasExpired())
            return Report(
                QStringLiteral("the program did not end within %1 seconds; not restarted").arg(waitMs / 1000),
                1);
        QThread::msleep(100);
    }
    // The new copy outlives the restarter: it gets no stream that ends with it.
    QProcess restarted;
    restarted.setProgram(program.absoluteFilePath());
    restarted.setWorkingDirectory(program.absolutePath());
    restarted.setStandardInputFile(QProcess::nullDevice());
    restarted.setStandardOutputFile(QProcess::nullDevice());
    restarted.setStandardErrorFile(QProcess::nullDevice());
    if (!restarted.startDetached())
        return Report(QStringLiteral("could not start %1").arg(program.absoluteFilePath()), 1);
    return 0;
}
