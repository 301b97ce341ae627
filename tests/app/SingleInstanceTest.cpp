/*
 * Checks that a second copy of the program finds the first one and gets it to raise its window or
 * close. The first tests use several CSingleInstance objects in one process: one claims the name
 * and answers from the event loop of the test's thread, so the asking side runs on another thread
 * while WaitFor keeps that loop going. The later tests start the real executable and read its log
 * output. Copies meet only when they share the folder in TESSARY_INSTANCE_DIR, which is how
 * another user is imitated.
 */
#include "TestEnvironment.h"

#include "Database.h"
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <future>

namespace {
// The base name shared by the instances made here; Name() adds an underscore and a further part to
// it.
const QString kName = QStringLiteral("Tessary_20991641_5769_11d6_8911_00010315B5C4");
} // namespace

class SingleInstanceTest : public TessaryTest {
protected:
    // The base set-up runs first because the folder lies under tempDir(). The variable must be set
    // before an instance claims, and a folder of its own keeps a test clear of running copies and
    // of other tests.
    void SetUp() override {
        TessaryTest::SetUp();
        qputenv("TESSARY_INSTANCE_DIR", QDir(tempDir()).filePath(QStringLiteral("run")).toUtf8());
    }
    // The variable belongs to the whole process, so it is removed to keep later tests from
    // inheriting the folder.
    void TearDown() override {
        qunsetenv("TESSARY_INSTANCE_DIR");
        TessaryTest::TearDown();
    }
};

TEST_F(SingleInstanceTest, SecondClaimAsksTheFirstWhichRaises) {
    CSingleInstance first(kName);
    ASSERT_EQ(first.ClaimInstance(), CSingleInstance::Claim::First);
    EXPECT_TRUE(first.Name().startsWith(kName + QLatin1Char('_')));
    int asked = 0;
    // The handler's result decides the reply: true reaches the asking side as Raised, false as
    // NoAnswer. The expression counts the call and yields true.
    first.SetRaiseHandler([&asked] { return ++asked > 0; });

    CSingleInstance second(kName);
    ASSERT_EQ(second.ClaimInstance(), CSingleInstance::Claim::Other);
    // The first answers from its event loop while the second waits.
    auto answer = std::async(std::launch::async, [&second] { return second.AskRunningInstance(2000); });
    // Waiting zero milliseconds only polls the future, so this thread is free to run the event
    // loop that answers. The limit of 3000 ms is longer than the 2000 ms the request itself may
    // take.
    ASSERT_TRUE(WaitFor(
        [&answer] { return answer.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
        3000));
    EXPECT_EQ(answer.get(), CSingleInstance::Answer::Raised);
    EXPECT_EQ(asked, 1);
}

// A close request names a process, and the running copy obeys only when that is its own id. The
// next id and 0 are refused without calling the handler, so three requests leave the count at 1.
TEST_F(SingleInstanceTest, CloseRequestOnlyForThisProcess) {
    CSingleInstance first(kName);
    ASSERT_EQ(first.ClaimInstance(), CSingleInstance::Claim::First);
    int closes = 0;
    first.SetCloseHandler([&closes] { return ++closes > 0; });
    const struct {
        qint64 pid;
        bool closing;
    } cases[] = {{QCoreApplication::applicationPid() + 1, false},
                 {0, false},
                 {QCoreApplication::applicationPid(), true}};
    for (const auto& c : cases) {
        // The asking object makes no claim of its own; the shared name and folder are enough to
        // reach the first copy.
        CSingleInstance restarter(kName);
        auto answer = std::async(std::launch::async, [&restarter, &c] {
            return restarter.AskRunningInstanceToClose(c.pid, 2000);
        });
        ASSERT_TRUE(WaitFor(
            [&answer] { return answer.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
            3000));
        EXPECT_EQ(answer.get(), c.closing) << c.pid;
    }
    EXPECT_EQ(closes, 1);
}

TEST_F(SingleInstanceTest, NoWindowYetGivesNoAnswer) {
    CSingleInstance first(kName);
    ASSERT_EQ(first.ClaimInstance(), CSingleInstance::Claim::First);
    // The handler is reached but reports that it raised nothing, as a copy without a window would.
    first.SetRaiseHandler([] { return false; });
    CSingleInstance second(kName);
    ASSERT_EQ(second.ClaimInstance(), CSingleInstance::Claim::Other);
    auto answer = std::async(std::launch::async, [&second] { return second.AskRunningInstance(2000); });
    ASSERT_TRUE(WaitFor(
        [&answer] { return answer.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
        3000));
    EXPECT_EQ(answer.get(), CSingleInstance::Answer::NoAnswer);
}

TEST_F(SingleInstanceTest, PeerThatNeverAnswersIsGivenUpAfter200Ms) {
    CSingleInstance first(kName);
    ASSERT_EQ(first.ClaimInstance(), CSingleInstance::Claim::First);
    CSingleInstance second(kName);
    QElapsedTimer timer;
    timer.start();
    // This thread runs no event loop meanwhile: the first copy hangs.
    EXPECT_EQ(second.AskRunningInstance(200), CSingleInstance::Answer::NoAnswer);
    // The lower bound shows that the call really waited instead of failing at once, with 50 ms of
    // slack for timer precision. The upper bound leaves room for a slow machine but still catches
    // a wait that ignores the limit.
    EXPECT_GE(timer.elapsed(), 150);
    EXPECT_LT(timer.elapsed(), 1000);
}

TEST_F(SingleInstanceTest, OtherFolderIsAnotherUser) {
    CSingleInstance first(kName);
    ASSERT_EQ(first.ClaimInstance(), CSingleInstance::Claim::First);
    // The first instance still holds its claim under the same name, so the changed folder alone
    // lets the second one be First too.
    QTemporaryDir other;
    qputenv("TESSARY_INSTANCE_DIR", other.path().toUtf8());
    CSingleInstance second(kName);
    EXPECT_EQ(second.ClaimInstance(), CSingleInstance::Claim::First);
}

// The program itself, started twice.
class TwoProcessesTest : public SingleInstanceTest {
protected:
    void SetUp() override {
        SingleInstanceTest::SetUp();
        InstallProgramFiles(QStringLiteral(TESSARY_EXECUTABLE));
    }
    // The processes must be gone before the base class cleans up, since their settings and
    // instance folder belong to the test. kill() is used because it needs no cooperation from a
    // program that may still be starting.
    void TearDown() override {
        for (auto& process : m_processes) {
            process->kill();
            process->waitForFinished(5000);
        }
        m_processes.clear();
        SingleInstanceTest::TearDown();
    }

    // Starts the program with the test's settings folder, no real display and the start-up log
    // switched on, as the tests follow its progress by that log. The returned reference stays
    // valid when more processes start: the vector moves its pointers, not the QProcess objects.
    QProcess& start(const QString& instanceDir) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tessary.startup.info=true"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsDir());
        environment.insert(QStringLiteral("TESSARY_INSTANCE_DIR"), instanceDir);
        process->setProcessEnvironment(environment);
        // Both output channels are joined, so the log lines are found whichever one they are
        // written to.
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QStringLiteral(TESSARY_EXECUTABLE), {});
        EXPECT_TRUE(process->waitForStarted(5000));
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }
    QString instanceDir() const { return qEnvironmentVariable("TESSARY_INSTANCE_DIR"); }

    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(TwoProcessesTest, SecondStartRaisesTheFirstAndEnds) {
    QProcess& first = start(instanceDir());
    QByteArray firstOutput;
    ASSERT_TRUE(WaitForOutput(first, firstOutput, "main window shown", 20000)) << firstOutput.constData();

    QProcess& second = start(instanceDir());
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAll().contains("it raised its window: true"));
    // Both sides are checked: the second copy logs the answer it got, and the first logs that it
    // was asked.
    EXPECT_TRUE(WaitForOutput(first, firstOutput, "raised: true", 5000)) << firstOutput.constData();
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(TwoProcessesTest, SecondStartEndsWhileTheFirstIsStillStarting) {
    QProcess& first = start(instanceDir());
    // The lock file appears before the main window, so its arrival marks the moment when the name
    // is taken but nothing can be raised yet. The second copy must still end normally instead of
    // starting a rival.
    ASSERT_TRUE(WaitFor(
        [this] { return QDir(instanceDir()).entryList({QStringLiteral("*.lock")}).size() == 1; }, 10000));
    QProcess& second = start(instanceDir());
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAll().contains("it raised its window: false"));
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(TwoProcessesTest, CrashedRunAndOtherUserDoNotBlock) {
    QProcess& crashed = start(instanceDir());
    QByteArray output;
    ASSERT_TRUE(WaitForOutput(crashed, output, "main window shown", 20000)) << output.constData();
    crashed.kill(); // leaves its lock file and socket behind
    crashed.waitForFinished(5000);
    // Makes sure that the lock file really was left behind; otherwise the next start would prove
    // nothing about recovery.
    ASSERT_EQ(QDir(instanceDir()).entryList({QStringLiteral("*.lock")}).size(), 1);

    QProcess& next = start(instanceDir());
    QByteArray nextOutput;
    EXPECT_TRUE(WaitForOutput(next, nextOutput, "main window shown", 20000)) << nextOutput.constData();

    QTemporaryDir otherUser;
    // Started while the previous copy is still running, so its window shows that a claim in one
    // folder does not block another.
    QProcess& other = start(otherUser.path());
    QByteArray otherOutput;
    EXPECT_TRUE(WaitForOutput(other, otherOutput, "main window shown", 20000)) << otherOutput.constData();
}
