/*
 * Presses the update button of the home / away page with a fake calendar program behind it and
 * checks what the page hands over and what it reports back. The fixture fills a small schedule,
 * openFromToday() brings the page into the state in which the button is live, and the click
 * returns after the run, so its record can be read at once. During a run the fake calls
 * whileRunning, where tests look at the timer, show a message or try other controls. The fixture's
 * main window records status texts and progress values, which are compared as whole lists.
 */
#include "FakeCalendarBridge.h"
#include "FrameScheduleDialogs.h"
#include "LumevoApp.h"
#include "MaintenanceDlg.h"
#include "PageFixture.h"
#include "ScheduleStatementLog.h"
#include "TestMainWindow.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

namespace {
const QString kCalendarAdding =
    QStringLiteral("Adding home / away talks to your Google calendar (from today onwards).");
const QString kCalendarFinished =
    QStringLiteral("Finished adding your home / away talks to your Google calendar!");
const QString kCalendarFailed = QStringLiteral(
    "One or more errors were encountered when adding your home / away talks to your Google calendar!");

// The files moved into place in a folder while this lives: a save replaces the file whole.
class CalendarFolderWatch {
public:
    // IN_NONBLOCK lets movedIn() drain the queue and return; on a blocking descriptor its last
    // read would wait for another event.
    explicit CalendarFolderWatch(const QString& folder) : m_fd(inotify_init1(IN_NONBLOCK)) {
        // IN_MOVED_TO reports a rename into the folder, so a save counts once, and creating or
        // writing a temporary file beforehand adds nothing to the count.
        if (m_fd >= 0) inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO);
    }
    ~CalendarFolderWatch() {
        if (m_fd >= 0) close(m_fd);
    }
    // The object owns the descriptor; a copy would close the same number a second time.
    CalendarFolderWatch(const CalendarFolderWatch&) = delete;
    CalendarFolderWatch& operator=(const CalendarFolderWatch&) = delete;
    bool isWatching() const { return m_fd >= 0; }
    // The names moved in so far, once each time.
    QStringList movedIn() {
        // The kernel fills these bytes with inotify_event records that are read in place, so the
        // buffer needs their alignment.
        alignas(inotify_event) char buffer[4096];
        // One read can return several events; the outer loop ends when the queue is empty and read
        // gives -1.
        for (ssize_t size; (size = read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // len is the size of the name field with its padding and is zero without a name;
                // decoding stops at the terminating null, before the padding.
                if (event->len) m_names << QFile::decodeName(event->name);
                // Records differ in length: the next one begins after the fixed header plus this
                // record's name field.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        // The list keeps growing over calls, so a later call still includes the earlier names.
        return m_names;
    }

private:
    int m_fd;
    QStringList m_names;
};
} // namespace

// The page with the fake calendar program and a main window that records the status bar.
class CalendarUpdatePageTest : public HomeAwayPageTest {
protected:
    void SetUp() override {
        HomeAwayPageTest::SetUp();
        m_bridge.folder = app().GetWorkingFolder();
        app().SetMainWindowHost(&m_window);
        addCongregation(QStringLiteral("Home"), true);
        addCongregation(QStringLiteral("North"));
        // Has to follow both addCongregation() calls, since it sets the time on the rows that
        // exist by then. The 10:30 at the end of the expected DateAndTime values comes from here.
        exec(QStringLiteral("UPDATE Congregations SET [Time]='10:30 AM'"));
        addSpeaker(QStringLiteral("North"), QStringLiteral("John Brown"));
        addSpeaker(QStringLiteral("Home"), QStringLiteral("Adam Smith"));
        addTitle(12, QStringLiteral("Theme twelve"));
        addTitle(45, QStringLiteral("Theme forty-five"));
        // 3 March serves as the selected day and is not among the talks sent; the request holds
        // the home and away talks of 17 March and the away talk of 24 March.
        addHomeRow(QDate(2024, 3, 3), 12, QStringLiteral("John Brown"), QStringLiteral("North"));
        addHomeRow(QDate(2024, 3, 17), 12, QStringLiteral("John Brown"), QStringLiteral("North"));
        addAwayTalk(QDate(2024, 3, 17), QStringLiteral("North"), QStringLiteral("Adam Smith"), 45);
        addHomeRow(QDate(2024, 3, 24), 9999, QStringLiteral(" "), QStringLiteral(" "));
        addAwayTalk(QDate(2024, 3, 24), QStringLiteral("North"), QStringLiteral("Adam Smith"), 45);
    }
    void TearDown() override {
        // The window is a member of this fixture, so the application's pointer to it is cleared
        // while the window still exists.
        app().SetMainWindowHost(nullptr);
        HomeAwayPageTest::TearDown();
    }
    // The page from today onwards with the bridge, ready for the update.
    void openFromToday() {
        open();
        child<QCheckBox>("todayOnwards")->click();
        page().SetCalendarBridge(&m_bridge);
        // A failed ASSERT leaves this helper but not the test that called it, which then goes on
        // with a disabled button.
        ASSERT_TRUE(child("updateGoogleCalendar")->isEnabled());
    }

    FakeCalendarBridge m_bridge;
    CTestMainWindow m_window;
};

// Adds one condition at a time: the check box alone leaves the button disabled, the bridge then
// enables it, and the entry mode at index 1 disables it again. IsCalendarSyncOn() needs the
// GoogleCalendarSync setting on top of the bridge.
TEST_F(CalendarUpdatePageTest, TheUpdateIsLiveOnlyWithTheCalendarProgramFromTodayInHomeAwayMode) {
    open();
    QPushButton* update = child("updateGoogleCalendar");
    EXPECT_FALSE(update->isEnabled());
    child<QCheckBox>("todayOnwards")->click();
    EXPECT_FALSE(update->isEnabled());
    EXPECT_FALSE(page().IsCalendarSyncOn());
    page().SetCalendarBridge(&m_bridge);
    EXPECT_TRUE(update->isEnabled());
    EXPECT_FALSE(page().IsCalendarSyncOn());
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("GoogleCalendarSync"), 1);
    EXPECT_TRUE(page().IsCalendarSyncOn());
    auto* mode = child<QComboBox>("entryMode");
    mode->setCurrentIndex(1);
    // Qt emits activated() for a choice by the user and not for setCurrentIndex(), so the test
    // emits it itself.
    Q_EMIT mode->activated(1);
    EXPECT_FALSE(update->isEnabled());
}

TEST_F(CalendarUpdatePageTest, TheScheduleDialogsHandTheirCalendarProgramToThePage) {
    CFrameScheduleDialogs dialogs;
    dialogs.SetCalendarBridge(&m_bridge);
    ICalendarBridge* given = nullptr;
    // Has to be in place before RunMaintenanceSheet(), because the sheet is looked at while that
    // call is running.
    whenShown<CMaintenanceDlg>(
        [&given](CMaintenanceDlg& sheet) { given = sheet.GetHomeAwayPage()->GetCalendarBridge(); });
    dialogs.RunMaintenanceSheet(nullptr, QStringLiteral("Database Maintenance"), 0);
    EXPECT_EQ(given, &m_bridge);
}

TEST_F(CalendarUpdatePageTest, SendsTheTalksFromTodayWithTheSelectedDayAsStartAndShowsProgress) {
    openFromToday();
    selectDay(QDate(2024, 3, 3));
    auto* timer = m_page->findChild<QTimer*>(QStringLiteral("calendarTimer"));
    ASSERT_NE(timer, nullptr);
    m_bridge.progress = {{QStringLiteral("Insert"), QStringLiteral("40")},
                         {QStringLiteral("insert"), QStringLiteral("50")},
                         {QStringLiteral("DeleteHome"), QStringLiteral("101")},
                         {QStringLiteral("DeleteAway"), QStringLiteral("7")}};
    QList<qsizetype> shownSoFar;
    bool timerRan = true;
    m_bridge.whileRunning = [&] {
        // One call with the timer stopped or at another interval turns timerRan false for good.
        timerRan = timerRan && timer->isActive() && timer->interval() == 5;
        // Called directly, so that the page takes in the current report without waiting for the
        // timer to fire.
        page().OnTimer();
        shownSoFar << m_window.progress.size();
    };
    // What loading the schedule showed is not part of the update.
    m_window.texts.clear();
    m_window.progress.clear();
    child("updateGoogleCalendar")->click();

    ASSERT_EQ(m_bridge.runs.size(), 1);
    const FakeCalendarBridge::Run& run = m_bridge.runs.first();
    EXPECT_EQ(run.verb, QStringLiteral("addtocalendar"));
    // The request file is already deleted here, as the check on run.path below shows; ini() gives
    // the content kept for the run.
    const CIniFile ini = run.ini();
    const QString settings = QStringLiteral("Settings");
    EXPECT_EQ(ini.Value(settings, QStringLiteral("StartDate")), QStringLiteral("2024-03-03"));
    EXPECT_EQ(ini.Value(settings, QStringLiteral("DeleteHomeTalks")), QStringLiteral("True"));
    EXPECT_EQ(ini.Value(settings, QStringLiteral("DeleteFutureDates")), QStringLiteral("True"));
    // The placeholder day sends only its away talk, numbered on.
    EXPECT_EQ(ini.Value(settings, QStringLiteral("NumberTalks")), QStringLiteral("3"));
    // Date and time stand together without a separator: 17 March 2024 with the stored '10:30 AM'
    // gives 2024-03-1710:30.
    EXPECT_EQ(ini.Value(QStringLiteral("Talk1"), QStringLiteral("DateAndTime")),
              QStringLiteral("2024-03-1710:30"));
    EXPECT_EQ(ini.Value(QStringLiteral("Talk1"), QStringLiteral("HomeTalk")), QStringLiteral("True"));
    EXPECT_EQ(ini.Value(QStringLiteral("Talk2"), QStringLiteral("HomeTalk")), QStringLiteral("False"));
    EXPECT_EQ(ini.Value(QStringLiteral("Talk3"), QStringLiteral("DateAndTime")),
              QStringLiteral("2024-03-2410:30"));

    // "Insert" at 40 shows; a name in other letters or a percentage past 100 shows nothing.
    EXPECT_TRUE(timerRan);
    // One entry per report: 40 is shown, so the length is 1; the next two reports add nothing; the
    // 7 of DeleteAway makes it 2.
    EXPECT_EQ(shownSoFar, QList<qsizetype>({1, 1, 1, 2}));
    // The 100 and the 0 come after the last report, when the run ends.
    EXPECT_EQ(m_window.progress, QList<int>({40, 7, 100, 0}));
    EXPECT_EQ(m_window.texts,
              QStringList({kCalendarAdding,
                           QStringLiteral("Deleting away talks from Google calendar (from today onwards)."),
                           kCalendarAdding, QStringLiteral("Ready")}));
    EXPECT_FALSE(timer->isActive());
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().first().text, kCalendarFinished);
    EXPECT_EQ(messages().requests().first().icon, MsgIcon::Information);
    EXPECT_FALSE(QFile::exists(run.path));
    EXPECT_TRUE(QDir(app().GetWorkingFolder()).entryList({QStringLiteral("GCA*")}, QDir::Files).isEmpty());
}

TEST_F(CalendarUpdatePageTest, AScheduleOfAnyLengthIsWrittenOnceWithTheMeetingTimesReadOnce) {
    // Eight weeks with a home and an away talk add 16 to the fixture's three, which makes 19. The
    // last date is 24 March plus 56 days, 19 May.
    for (int week = 1; week <= 8; ++week) {
        const QDate date = QDate(2024, 3, 24).addDays(7 * week);
        addHomeRow(date, 12, QStringLiteral("John Brown"), QStringLiteral("North"));
        addAwayTalk(date, QStringLiteral("North"), QStringLiteral("Adam Smith"), 45);
    }
    openFromToday();
    selectDay(QDate(2024, 3, 3));
    // The watch and the statement log start after the page is open, so that loading the schedule
    // does not count.
    CalendarFolderWatch watch(m_bridge.folder);
    ASSERT_TRUE(watch.isWatching());
    const ScheduleStatementLog log(db());
    child("updateGoogleCalendar")->click();

    ASSERT_EQ(m_bridge.runs.size(), 1);
    const CIniFile ini = m_bridge.runs.first().ini();
    EXPECT_EQ(ini.Value(QStringLiteral("Settings"), QStringLiteral("NumberTalks")), QStringLiteral("19"));
    EXPECT_EQ(ini.Value(QStringLiteral("Talk19"), QStringLiteral("DateAndTime")),
              QStringLiteral("2024-05-1910:30"));
    const QString request = QFileInfo(m_bridge.runs.first().path).fileName();
    // Saving the request again for each talk would raise this count above one.
    EXPECT_EQ(watch.movedIn().count(request), 1) << watch.movedIn().join(' ').toStdString();
    EXPECT_EQ(log.reading(QStringLiteral("CongMeetTimeChanges")), 1);
}

TEST_F(CalendarUpdatePageTest, AFailedRunIsReportedAfterTheCalendarProgramsOwnMessage) {
    openFromToday();
    m_bridge.result = false;
    m_bridge.whileRunning = [] {
        CServices::message(QStringLiteral("Google calendar update failed, error: RESULT_ERROR"),
                           MsgIcon::Information);
    };
    child("updateGoogleCalendar")->click();
    // The program's own message was shown during the run and so stands first. The later call of
    // shown() returns just the new message, so the list starts afresh between the two clicks.
    const QStringList texts = shown();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts.last(), kCalendarFailed);
    EXPECT_EQ(m_window.texts.last(), QStringLiteral("Ready"));
    EXPECT_FALSE(QFile::exists(m_bridge.runs.first().path));

    // No request file at all is a failed update too.
    m_bridge.makeFiles = false;
    child("updateGoogleCalendar")->click();
    EXPECT_EQ(shown(), QStringList({kCalendarFailed}));
    // Still the one run from before: without a request file the program is not started.
    EXPECT_EQ(m_bridge.runs.size(), 1);
}

TEST_F(CalendarUpdatePageTest, AClickDuringTheRunDoesNothing) {
    openFromToday();
    QPushButton* deleteEntry = child("deleteEntry");
    // Enabled by hand, so that the missing clicks cannot come from a disabled button.
    deleteEntry->setEnabled(true);
    int clicks = 0;
    QObject::connect(deleteEntry, &QPushButton::clicked, [&clicks] { ++clicks; });
    auto* todayOnwards = child<QCheckBox>("todayOnwards");
    m_bridge.whileRunning = [&] {
        // Simulated mouse and key events pass through Qt's event delivery, where input can be held
        // back; click() would reach the button directly.
        QTest::mouseClick(deleteEntry, Qt::LeftButton);
        QTest::mouseClick(todayOnwards, Qt::LeftButton);
        QTest::keyClick(deleteEntry, Qt::Key_Space);
    };
    child("updateGoogleCalendar")->click();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(todayOnwards->isChecked());
    // The same click counts after the run, which shows that input is let through again.
    QTest::mouseClick(deleteEntry, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}
