/*
 * Tests what happens when the frame closes: once by running CFrameCloseSequence against a
 * hand-written host, otherwise through close(), CloseForRestart() and RestartApplication() on a
 * frame from the fixture. The fakes behind the frame write to one shared log, so a test clears it,
 * closes, and compares the log with the message ids, the tray and the stored settings. A close
 * asked for by CloseForRestart() is carried out later, so processPosted() has to run before its
 * outcome can be checked. Loops that build a frame for each case drop the old one through m_frame
 * first.
 */
#include "FrameFixture.h"

#include "ApplicationRestarter.h"
#include "CommandIds.h"
#include "FrameCloseSequence.h"
#include "RibbonBar.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

using CloseSequenceTest = FullFrameTest;

namespace {
// A talk request list that writes two settings as it ends, noting what the
// settings file held at that moment.
class SettingsWritingCloseHost : public IFrameCloseHost {
public:
    explicit SettingsWritingCloseHost(CLumevoApp& app) : m_app(app) {}
    bool IsScriptWindowOpen() const override { return false; }
    // Both queries follow the destroyed flag, so the list counts as existing and visible right up
    // to DestroyTalkRequestList and as gone afterwards.
    bool TalkRequestListExists() const override { return !destroyed; }
    bool IsTalkRequestListVisible() const override { return !destroyed; }
    void HideTalkRequestList() override {}
    void DestroyTalkRequestList() override {
        m_app.SetNumberSetting(QStringLiteral("TalkWishList"), QStringLiteral("TalkSortField"), 3);
        m_app.SetStringSetting(QStringLiteral("TalkWishList"), QStringLiteral("TalkFilter"),
                               QStringLiteral("x"));
        // Reading the file by name, instead of asking the settings object, shows what has reached
        // the disk at this moment and not what is only held in memory.
        QFile file(m_app.Settings().FileName());
        // If the file can't be opened the copy stays empty, and the test then fails on its check
        // for ShowWindow=0 instead of passing unnoticed.
        if (file.open(QIODevice::ReadOnly)) fileWhenDestroyed = file.readAll();
        destroyed = true;
    }
    void RemoveTrayIcon() override {}
    bool IsRestarting() const override { return true; }
    void BackupAtShutdown() override {}

    bool destroyed = false;
    QByteArray fileWhenDestroyed;

private:
    // Held by reference, so the application object has to outlive the host.
    CLumevoApp& m_app;
};
} // namespace

// The talk request list's settings at shut-down reach the settings file in one
// write, after the list has ended, and all of them.
TEST_F(CloseSequenceTest, TheShutDownWritesTheListsSettingsInOneWrite) {
    // The old value 0 is a marker. The host reports a visible list, so the shut-down stores 1, and
    // whichever of the two is in the file tells whether the shut-down's write has happened yet.
    app().SetNumberSetting(QStringLiteral("TalkWishList"), QStringLiteral("ShowWindow"), 0);
    SettingsWritingCloseHost host(app());
    CFrameCloseSequence(app(), host).ShutDown();
    ASSERT_TRUE(host.destroyed);
    // Both settings had been set just before this copy was taken. The old ShowWindow and the
    // absent TalkSortField show that neither had gone to disk by then.
    EXPECT_TRUE(host.fileWhenDestroyed.contains("ShowWindow=0")) << host.fileWhenDestroyed.toStdString();
    EXPECT_FALSE(host.fileWhenDestroyed.contains("TalkSortField")) << host.fileWhenDestroyed.toStdString();
    QFile file(app().Settings().FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("ShowWindow=1")) << written.toStdString();
    EXPECT_TRUE(written.contains("TalkSortField=3")) << written.toStdString();
    EXPECT_TRUE(written.contains("TalkFilter=x")) << written.toStdString();
}

TEST_F(CloseSequenceTest, RefusedWhileTheScriptEditorIsOpenThenCloses) {
    makeFullFrame().show();
    CMyCustomScriptWnd& editor = openEditor();
    // Whatever building the frame and opening the editor logged or asked is dropped, so the checks
    // below see the close alone.
    log.clear();
    messages().clear();
    EXPECT_FALSE(frame().close());
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("306")});
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Information);
    EXPECT_TRUE(log.isEmpty()) << log.join(u',').toStdString(); // nothing asked, nothing backed up
    EXPECT_TRUE(frame().isVisible());

    editor.close();
    // Runs what the editor's closing may have left in the event queue before the frame is asked
    // again.
    processPosted();
    log.clear();
    EXPECT_TRUE(frame().close());
    // The save question has to come before the backup. The 0 is the fake's record of noPrompt
    // being false, so this backup is allowed to ask.
    EXPECT_EQ(log, (QStringList{QStringLiteral("saveAll"), QStringLiteral("backup:0")}));
    EXPECT_FALSE(app().IsAskBeforeSave());
}

TEST_F(CloseSequenceTest, ACancelledSaveKeepsTheFrameAndChangesNothing) {
    makeFullFrame().show();
    log.clear();
    // Plays a user who cancels the save question. The sequence must stop there: no backup is
    // logged, the tray icon stays and later closes will still ask.
    documents().saveAnswer = false;
    EXPECT_FALSE(frame().close());
    EXPECT_EQ(log, QStringList{QStringLiteral("saveAll")});
    EXPECT_TRUE(frame().isVisible());
    EXPECT_EQ(tray().removals, 0);
    // Nothing earlier in the test stores this key, so its mere presence would show that the list's
    // visibility had been written in spite of the cancel.
    EXPECT_FALSE(app().Settings().Contains(QStringLiteral("TalkWishList"), QStringLiteral("ShowWindow")));
    EXPECT_TRUE(app().IsAskBeforeSave());
}

TEST_F(CloseSequenceTest, AfterARestartTheBackupAtShutdownIsSkipped) {
    makeFullFrame().show();
    frame().RestartApplication();
    ASSERT_EQ(launcher().launches().size(), 1);
    EXPECT_TRUE(frame().close());
    EXPECT_FALSE(log.contains(QStringLiteral("backup:0")));
    // A restart leaves out the backup only; the tray icon still has to go, and exactly once.
    EXPECT_EQ(tray().removals, 1);
}

TEST_F(CloseSequenceTest, TheTalkRequestListsVisibilityIsStored) {
    // Each pass stores a start value, lets the frame open with it, toggles the list and closes.
    // With visible = true the setting goes from 1 to a shown list, the command hides it, and the
    // close must store 0.
    for (const bool visible : {true, false}) {
        SCOPED_TRACE(visible);
        app().SetNumberSetting(QStringLiteral("TalkWishList"), QStringLiteral("ShowWindow"), visible ? 1 : 0);
        makeFullFrame().show();
        processPosted();
        ASSERT_NE(frame().TalkRequestWindow(), nullptr);
        EXPECT_EQ(frame().TalkRequestWindow()->isVisible(), visible);
        // The user turns it round, and that is what the next start shows.
        frame().OnCommand(Cmd::ID_VIEW_TALK_REQUEST_LIST);
        EXPECT_EQ(frame().TalkRequestWindow()->isVisible(), !visible);
        EXPECT_TRUE(frame().close());
        // The default of -1 keeps a setting that was never written apart from a stored 0 or 1.
        EXPECT_EQ(app().GetNumberSetting(QStringLiteral("TalkWishList"), QStringLiteral("ShowWindow"), -1),
                  visible ? 0 : 1);
        EXPECT_EQ(frame().TalkRequestWindow(), nullptr); // destroyed
        m_frame.reset();
        // A completed close leaves this flag off in the application object, which outlives the
        // frame, so the next pass would otherwise start without the save question.
        app().SetAskBeforeSave(true);
    }
}

// Only the restarter this copy started closes it without the questions and the backup;
// any other request naming the process closes it as the user's Exit does.
TEST_F(CloseSequenceTest, ACloseRequestSkipsTheQuestionsOnlyAfterThisCopyStartedItsRestarter) {
    const struct {
        const char* name;
        bool restarterStarted;
        // The log expected from the close, in order. An empty list means that neither the save
        // question nor the backup was reached.
        QStringList closing;
    } cases[] = {
        {"bare request", false, {QStringLiteral("saveAll"), QStringLiteral("backup:0")}},
        {"after the restarter started", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeFullFrame().show();
        if (c.restarterStarted) {
            frame().RestartApplication();
            ASSERT_EQ(launcher().launches().size(), 1);
        }
        // With a modified document there is something to ask about, so the empty log of the
        // restarter case shows that the question was skipped and not merely unnecessary.
        documents().modified = true;
        log.clear();
        frame().CloseForRestart();
        EXPECT_TRUE(frame().isVisible()); // the close comes after the answer has gone out
        processPosted();
        EXPECT_FALSE(frame().isVisible());
        // A bare request closes the frame without turning it into a restarting one.
        EXPECT_EQ(frame().IsRestarting(), c.restarterStarted);
        EXPECT_EQ(log, c.closing);
        m_frame.reset();
        app().SetAskBeforeSave(true);
    }
}

TEST_F(CloseSequenceTest, ABareCloseRequestRefusedAtTheSaveQuestionKeepsTheFrame) {
    makeFullFrame().show();
    documents().modified = true;
    documents().saveAnswer = false;
    log.clear();
    frame().CloseForRestart();
    processPosted();
    EXPECT_TRUE(frame().isVisible());
    EXPECT_EQ(log, QStringList{QStringLiteral("saveAll")});
    // The refused request must leave no restart state behind, or the next close would skip the
    // questions and the backup.
    EXPECT_FALSE(frame().IsRestarting());
}

TEST_F(CloseSequenceTest, ARestartCloseRefusedForTheScriptEditorStillAsksLater) {
    makeFullFrame().show();
    openEditor();
    frame().CloseForRestart();
    processPosted();
    EXPECT_TRUE(frame().isVisible());
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("306")});
    // The flag is still on after the refusal, so a later close puts the save question as usual.
    EXPECT_TRUE(app().IsAskBeforeSave());
}

TEST_F(CloseSequenceTest, TheTimerAndTheTraysEventsReachTheBackupWithTheFramesTray) {
    makeFullFrame();
    log.clear();
    fireReminderTimer();
    EXPECT_TRUE(tray().IsShown());
    // The fake backup removes the icon it is handed when the event is a click. A mouse move is
    // none, so the icon stays; the balloon click then takes it away, which also proves that the
    // frame passed on its own tray.
    tray().notify(0x200); // the mouse moving over the icon
    EXPECT_TRUE(tray().IsShown());
    tray().notify(ITrayIcon::BalloonClicked);
    EXPECT_FALSE(tray().IsShown());
    // The fake writes event numbers in hexadecimal, so 0x200 appears as 200.
    EXPECT_EQ(log, (QStringList{QStringLiteral("reminder"), QStringLiteral("tray:200"),
                                QStringLiteral("tray:405")}));
}

TEST_F(CloseSequenceTest, TheFrameComesBackAsItWasClosed) {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        bool maximised;
        QSize size;
    } cases[] = {{true, QSize(900, 600)}, {false, QSize(820, 560)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maximised);
        makeFullFrame().showNormal();
        frame().resize(c.size);
        // Placed relative to the available area, so that a task bar or a second screen doesn't
        // shift the window out of the usable part.
        frame().move(work.topLeft() + QPoint(30, 20));
        if (c.maximised) frame().showMaximized();
        processPosted();
        ASSERT_TRUE(frame().close());
        m_frame.reset();

        makeFullFrame();
        // The maximised state must already be set before show(), so the frame opens in it and
        // isn't changed afterwards.
        EXPECT_EQ(frame().windowState().testFlag(Qt::WindowMaximized), c.maximised);
        frame().show();
        processPosted();
        EXPECT_EQ(frame().isMaximized(), c.maximised);
        // The size of a maximised frame depends on the screen. For that case the size is compared
        // only after showNormal(), which must bring back the 900 x 600 from before maximising.
        if (!c.maximised) {
            EXPECT_EQ(frame().size(), c.size);
        }
        frame().showNormal();
        processPosted();
        EXPECT_EQ(frame().size(), c.size);
        m_frame.reset();
    }
}
