/*
 * Starts the built program and its restarter as child processes and follows them by their output,
 * their exit codes and the owner of the single-instance lock. The children share a temporary run
 * folder and settings folder with this process, which is how the tests can see the lock and
 * prepare settings. A typical test waits for the main window, runs the restarter on that process
 * id, then polls until a different process holds the lock or has left its files. Copies launched
 * by the restarter are not children of the test, so clean-up finds them through the lock.
 */
#include "TestEnvironment.h"

#include "LumevoApp.h"
#include "OptionsSheet.h"
#include "ProcessState.h"
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <csignal>
#include <functional>
#include <memory>
#include <vector>

// The program and its restarter as real processes.
class RestartProcessTest : public TessaryTest {
protected:
    void SetUp() override {
        TessaryTest::SetUp();
        // Set before m_instance is made, and passed on to the children through their environment,
        // so that both sides use the same lock file.
        qputenv("TESSARY_INSTANCE_DIR", QDir(tempDir()).filePath(QStringLiteral("run")).toUtf8());
        InstallProgramFiles(QStringLiteral(TESSARY_EXECUTABLE));
        // No tip of the day at start-up: its modal dialog would hold the first copy in start-up.
        QSettings(QDir(settingsDir()).filePath(QStringLiteral("Lumevo/Tessary.conf")), QSettings::IniFormat)
            .setValue(QStringLiteral("Tip/StartUp"), 1);
        // This must be the name the program itself uses. With another one, LockPath() would lead
        // to a different file and lockOwner() would not see the running copy.
        m_instance =
            std::make_unique<CSingleInstance>(QStringLiteral("Tessary_20991641_5769_11d6_8911_00010315B5C4"));
    }
    // The lock owner is handled before the listed processes, since a copy launched by the
    // restarter is not in m_processes. The test for a pid above 0 also matters for kill(), where 0
    // would mean the whole process group of the test.
    void TearDown() override {
        // A copy the restarter started is asked to close, then ended if it will not.
        if (const qint64 pid = lockOwner(); pid > 0 && IsProcessRunning(pid)) {
            m_instance->AskRunningInstanceToClose(pid, 2000);
            if (!WaitFor([pid] { return !IsProcessRunning(pid); }, 10000)) ::kill(pid_t(pid), SIGKILL);
        }
        for (auto& process : m_processes) {
            // Killing a process that has already ended does nothing. The wait lets the others
            // finish before their QProcess objects are destroyed.
            process->kill();
            process->waitForFinished(5000);
        }
        m_processes.clear();
        // Cleared only after the processes are gone, so that later tests in this program do not
        // inherit the folder.
        qunsetenv("TESSARY_INSTANCE_DIR");
        TessaryTest::TearDown();
    }

    QProcessEnvironment environment() const {
        // Starting from the system environment keeps PATH and the run folder set in SetUp(). The
        // offscreen platform lets the program show its window without a display, and
        // XDG_CONFIG_HOME points it at the settings file that SetUp() prepared.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tessary.startup.info=true"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsDir());
        return environment;
    }
    QProcess& start(const QString& program, const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment());
        // Qt usually logs to standard error. Merging the channels lets a test read those lines
        // together with the normal output.
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(program, arguments);
        // An ASSERT cannot be used here, because it returns without a value and this function must
        // return a reference.
        EXPECT_TRUE(process->waitForStarted(5000));
        m_processes.push_back(std::move(process));
        // The reference stays valid when a later start() makes the vector grow, since only the
        // owning pointers move and not the processes.
        return *m_processes.back();
    }
    // The process that holds the single-instance lock, 0 when none does.
    qint64 lockOwner() const {
        // This object only reads who holds the lock. It never takes it, so its destruction leaves
        // the file alone.
        QLockFile lock(m_instance->LockPath());
        qint64 pid = 0;
        QString host, application;
        return lock.getLockInfo(&pid, &host, &application) ? pid : 0;
    }

    std::unique_ptr<CSingleInstance> m_instance;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(RestartProcessTest, TheRestarterEndsTheRunningCopyAndStartsANewOne) {
    QProcess& old = start(QStringLiteral(TESSARY_EXECUTABLE), {});
    QByteArray output;
    // The restarter may be run only once the program is fully up. By then the copy must also hold
    // the lock, which the next check confirms.
    ASSERT_TRUE(WaitForOutput(old, output, "main window shown", 20000)) << output.constData();
    const qint64 oldPid = old.processId();
    ASSERT_EQ(lockOwner(), oldPid);

    // The second argument is the process to end and the third is the program to start afterwards.
    QProcess& restarter =
        start(QStringLiteral(TESSARY_RESTARTER),
              {QStringLiteral("0"), QString::number(oldPid), QStringLiteral(TESSARY_EXECUTABLE)});
    // The old copy closes on the restarter's request, as an Exit.
    const bool ended = WaitFor([&] { return old.state() == QProcess::NotRunning; }, 20000);
    // The closing message is written after the line waited for above, so the rest of the output is
    // collected before it is searched.
    output += old.readAll();
    ASSERT_TRUE(ended) << output.constData();
    EXPECT_TRUE(output.contains("asked to close for a restart; closing: true")) << output.constData();
    EXPECT_EQ(old.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(old.exitCode(), 0);

    // The restarter is expected to end by itself and not to wait for the program it launched.
    ASSERT_TRUE(WaitFor([&] { return restarter.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(restarter.exitCode(), 0) << restarter.readAll().constData();

    // A new copy holds the lock and answers as the running program.
    ASSERT_TRUE(WaitFor(
        [&] {
            // The pid is read once per try so that all conditions speak of the same process.
            // Comparing it with oldPid rules out a lock file that still names the ended copy, and
            // the Raised answer shows that the new one is already listening.
            const qint64 pid = lockOwner();
            return pid > 0 && pid != oldPid && IsProcessRunning(pid) &&
                   m_instance->AskRunningInstance(500) == CSingleInstance::Answer::Raised;
        },
        20000));
    EXPECT_FALSE(IsProcessRunning(oldPid));
}

TEST_F(RestartProcessTest, ACopyThatDoesNotEndIsReportedAndNothingStarts) {
    // A process that is no copy of the program: it neither answers nor ends.
    QProcess& stranger = start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QProcessEnvironment waitBriefly = environment();
    // The shorter wait makes the restarter give up long before the sleep of 30 seconds ends, so
    // the stranger can still be found running afterwards.
    waitBriefly.insert(QStringLiteral("TESSARY_RESTART_WAIT_MS"), QStringLiteral("800"));
    // Kept apart from start(), because that merges the channels and this test looks at standard
    // error alone.
    QProcess restarter;
    restarter.setProcessEnvironment(waitBriefly);
    restarter.start(
        QStringLiteral(TESSARY_RESTARTER),
        {QStringLiteral("0"), QString::number(stranger.processId()), QStringLiteral(TESSARY_EXECUTABLE)});
    ASSERT_TRUE(restarter.waitForFinished(20000));
    // Exit code 1 means the running copy did not end. Wrong arguments give 2, as the next test
    // shows.
    EXPECT_EQ(restarter.exitCode(), 1);
    EXPECT_TRUE(restarter.readAllStandardError().contains("not restarted"));
    // The restarter may ask a process to close but must not end it by force.
    EXPECT_EQ(stranger.state(), QProcess::Running);
    EXPECT_EQ(lockOwner(), 0);
}

TEST_F(RestartProcessTest, WrongArgumentsStartNothing) {
    // The cases are no arguments at all, a process id that is not a number, and a program file
    // that does not exist. The last has a numeric id, so only the path can be the reason for
    // refusing it.
    const QStringList cases[] = {
        {},
        {QStringLiteral("0"), QStringLiteral("x"), QStringLiteral(TESSARY_EXECUTABLE)},
        {QStringLiteral("0"), QStringLiteral("1"), QDir(tempDir()).filePath(QStringLiteral("missing"))},
    };
    for (const QStringList& arguments : cases) {
        QProcess restarter;
        restarter.start(QStringLiteral(TESSARY_RESTARTER), arguments);
        ASSERT_TRUE(restarter.waitForFinished(10000));
        EXPECT_EQ(restarter.exitCode(), 2) << arguments.join(u' ').toStdString();
    }
}

TEST_F(RestartProcessTest, ADataFolderChosenInThePreferencesIsUsedByTheRestartedCopy) {
    QProcess& old = start(QStringLiteral(TESSARY_EXECUTABLE), {});
    QByteArray output;
    ASSERT_TRUE(WaitForOutput(old, output, "main window shown", 20000)) << output.constData();
    const QString folder = QDir(tempDir()).filePath(QStringLiteral("new data"));
    // The folder exists before it is chosen, and the space in its name has to survive the settings
    // and the restart.
    ASSERT_TRUE(QDir().mkpath(folder));
    // The sheet of this process writes the settings store that the program reads.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir());
    {
        // setPath() affects only QSettings objects made later, so the app and the sheet are
        // created after the change and are gone before the path is changed again.
        CLumevoApp app;
        COptionsSheet sheet(app, QStringLiteral("Preferences"));
        sheet.show();
        fileDialogs().pushAnswer(folder);
        sheet.findChild<QPushButton*>(QStringLiteral("selectWorkingFolder"))->click();
        // The sheet is used here without the frame's command, so it only notes the request. The
        // test runs the restarter itself further down.
        EXPECT_TRUE(sheet.IsRestartRequested());
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QDir(settingsDir()).filePath(QStringLiteral("user")));
    // The database must be missing now, or finding it at the end would not prove that the
    // restarted copy made it.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Tessary.mdb"))));

    // The process id is read while the old copy is still running, since QProcess reports 0 once it
    // has ended.
    QProcess& restarter =
        start(QStringLiteral(TESSARY_RESTARTER),
              {QStringLiteral("0"), QString::number(old.processId()), QStringLiteral(TESSARY_EXECUTABLE)});
    ASSERT_TRUE(WaitFor([&] { return old.state() == QProcess::NotRunning; }, 20000));
    ASSERT_TRUE(WaitFor([&] { return restarter.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(restarter.exitCode(), 0) << restarter.readAll().constData();
    // The new copy sets up its database in the new folder.
    EXPECT_TRUE(WaitFor(
        [&] { return QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Tessary.mdb"))); }, 20000));
}
