/*
 * Runs the frame's preferences and send commands against the real options sheet, while message
 * boxes, folder choices and program launches go to recording or scripted helpers. The sheet is
 * modal and blocks the command, so a test first arms a timer that works the sheet from inside its
 * event loop, then issues the command and checks the outcome once it returns. The results are read
 * from the frame's background, the log, the stored settings and the recorded launches. The dialogs
 * object must be in place before a frame is made and must outlive it.
 */
#include "FrameFixture.h"

#include "ApplicationRestarter.h"
#include "CommandActions.h"
#include "CommandIds.h"
#include "FrameBackground.h"
#include "FramePreferenceDialogs.h"
#include "OptionsGeneralPage.h"
#include "OptionsSheet.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeySequence>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

using namespace Cmd;

namespace {
// Calls the action once the sheet is up and modal.
void WhenSheetIsUp(QObject* owner, const std::function<void(COptionsSheet&)>& action) {
    // The timer belongs to the owner, so if no sheet ever appears it goes away with the frame
    // instead of firing into a later test.
    auto* timer = new QTimer(owner);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        // A tick that finds no modal widget, or one of another type, does nothing and leaves the
        // timer running for the next try 20 ms later.
        if (auto* sheet = dynamic_cast<COptionsSheet*>(QApplication::activeModalWidget())) {
            // Deletion waits until control is back in the event loop, so the captured action stays
            // valid while it runs, even though it may close the sheet.
            timer->deleteLater();
            action(*sheet);
        }
    });
    timer->start();
}

QComboBox* backgroundList(COptionsSheet& sheet) {
    // The list is found by its object name, and the result is null if the page has no such child.
    return sheet.GeneralPage()->findChild<QComboBox*>(QStringLiteral("BackgroundMode"));
}
} // namespace

// The frame with the real preferences sheet behind its commands.
class PreferencesCommandTest : public FullFrameTest {
protected:
    void SetUp() override {
        FullFrameTest::SetUp();
        m_dialogs = std::make_unique<CFramePreferenceDialogs>(app());
        // The services hold a plain pointer and m_dialogs keeps the ownership. It is set after the
        // base set-up and before a test makes its frame.
        m_services.preferences = m_dialogs.get();
    }
    void TearDown() override {
        // The frame goes first because its commands reach the dialogs through the services. The
        // dialogs go next, as they were built on app(), which belongs to the base fixture.
        m_frame.reset();
        m_dialogs.reset();
        FullFrameTest::TearDown();
    }
    std::unique_ptr<CFramePreferenceDialogs> m_dialogs;
};

TEST_F(PreferencesCommandTest, CancelLeavesTheBackgroundAndOkAppliesItAndRefreshesTheReports) {
    makeFullFrame();
    EXPECT_TRUE(frame().StateOf(ID_OPTIONS_PREFERENCES).enabled);
    EXPECT_TRUE(frame().StateOf(ID_FILE_SENDTOMICROSOFTOUTLOOK).enabled);
    EXPECT_EQ(frame().Actions().Action(ID_OPTIONS_PREFERENCES)->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+T")));
    // The test picks index 0, so it proves something only if the mode starts at another value.
    ASSERT_EQ(frame().Background().Mode(), 1);
    // Cancel has to come first: it must leave mode 1 in place, while OK changes it to 0 for good.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        log.clear();
        // Set inside the action, this shows that the sheet really came up. Without it, the Cancel
        // run would also pass if the command did nothing.
        bool seen = false;
        WhenSheetIsUp(&frame(), [&](COptionsSheet& sheet) {
            seen = true;
            EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Preferences"));
            EXPECT_EQ(sheet.GetActivePage()->Caption(), QStringLiteral("General"));
            EXPECT_EQ(sheet.GetActivePage(), sheet.GeneralPage());
            EXPECT_TRUE(sheet.ApplyButton()->isHidden());
            backgroundList(sheet)->setCurrentIndex(0);
            if (accept)
                sheet.accept();
            else
                sheet.reject();
        });
        frame().OnCommand(ID_OPTIONS_PREFERENCES);
        EXPECT_TRUE(seen);
        EXPECT_EQ(frame().Background().Mode(), accept ? 0 : 1);
        EXPECT_EQ(log.contains(QStringLiteral("refresh")), accept) << log.join(u',').toStdString();
    }
}

TEST_F(PreferencesCommandTest, SendToOutlookHandsTheFrameToTheSendFunction) {
    QWidget* sentFrom = nullptr;
    // The function stands in for the mail program and only notes which widget it was given.
    m_dialogs->SetSendToOutlook([&sentFrom](QWidget* parent) { sentFrom = parent; });
    makeFullFrame();
    frame().OnCommand(ID_FILE_SENDTOMICROSOFTOUTLOOK);
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_EQ(sentFrom, &frame());
}

TEST_F(PreferencesCommandTest, ANewDataFolderSavesThenHandsTheRestartToTheRestarter) {
    for (const bool launches : {true, false}) {
        SCOPED_TRACE(launches ? "started" : "not started");
        // Each run has its own folder, so the second choice also differs from the one the first
        // run stored.
        const QString folder = QDir(tempDir()).filePath(launches ? QStringLiteral("a") : QStringLiteral("b"));
        QDir().mkpath(folder);
        launcher().result = launches;
        // Launches of the first run stay on record, so the check below counts from here instead of
        // from zero.
        const qsizetype launchesBefore = launcher().launches().size();
        makeFullFrame();
        log.clear();
        // The answer must be queued before the click, because the click asks for the folder at
        // once.
        fileDialogs().pushAnswer(folder);
        // The action neither accepts nor rejects. Choosing a new folder must close the sheet by
        // itself, or the command below would not return.
        WhenSheetIsUp(&frame(), [](COptionsSheet& sheet) {
            sheet.GeneralPage()->findChild<QPushButton*>(QStringLiteral("selectWorkingFolder"))->click();
        });
        frame().OnCommand(ID_OPTIONS_PREFERENCES);
        // The folder is stored with native separators and one at the end, so a choice of ".../a"
        // is kept as ".../a/" on Unix.
        EXPECT_EQ(
            app().GetStringSetting(QStringLiteral("Preferences"), QStringLiteral("WorkingFolder"), QString()),
            QDir::toNativeSeparators(folder) + QDir::separator());
        EXPECT_FALSE(log.contains(QStringLiteral("refresh")));
        ASSERT_EQ(launcher().launches().size(), launchesBefore + 1);
        const LaunchRecord& launch = launcher().launches().last();
        const QString program = QCoreApplication::applicationFilePath();
        EXPECT_EQ(launch.target, CApplicationRestarter::RestarterPath(program));
        // The expected list is built by the same helper, so this checks which window, process and
        // program are handed over, not how they are written.
        EXPECT_EQ(launch.arguments,
                  CApplicationRestarter::Arguments(qint64(frame().winId()),
                                                   QCoreApplication::applicationPid(), program));
        QStringList texts;
        for (const MessageRequest& request : messages().requests())
            texts << request.text;
        const QString notice =
            QStringLiteral("The program will now close down and restart for the changes to take effect.");
        const QString failure = QStringLiteral("ERROR: Could not run application restarter.");
        // The notice comes before the launch is tried, so it appears in both runs. The error
        // follows it only when the launcher reports failure.
        EXPECT_EQ(texts, launches ? QStringList{notice} : (QStringList{notice, failure}));
        messages().clear();
        // The next run makes a new frame, so this one is dropped while the dialogs it uses still
        // exist.
        m_frame.reset();
    }
}
