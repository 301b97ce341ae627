// The schedule page with our own calendar program, the bridge made as the
// program makes it at start-up.
#include "GoogleCalendarBridge.h"
#include "ICalendar.h"
#include "LumevoApp.h"
#include "PageFixture.h"
#include "TestMainWindow.h"

#include <QCheckBox>
#include <QFile>

namespace {
// Compared as the whole list of shown messages, so a further message beside it fails the test too.
const QString kUpdateFinished =
    QStringLiteral("Finished adding your home / away talks to your Google calendar!");
} // namespace

// Nothing between page and calendar file is faked here: a click makes the bridge start the
// installed program, and the tests then read the TalkCalendar.ics found in the working folder.
class CalendarProgramEndToEndTest : public HomeAwayPageTest {
protected:
    void SetUp() override {
        HomeAwayPageTest::SetUp();
        // The program started from here finds its settings beside the test's own.
        m_hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        // An unset and an empty variable both read as empty bytes, so the flag taken above is what
        // tells TearDown whether to restore or unset it.
        m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QDir(settingsDir()).filePath(QStringLiteral("user")).toUtf8());
        // Puts the launcher that starts real processes in place before a test can click a button.
        CServices::setLauncher(std::make_unique<DesktopProcessLauncher>());
        QDir().mkpath(programDir());
        const QString installed = QDir(programDir()).filePath(CGoogleCalendarBridge::ProgramFileName());
        // QFile::copy does not overwrite, so the program folder must not hold the file yet. A
        // failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARY_CALENDAR_PROGRAM), installed));
        QFile::setPermissions(installed,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        app().SetMainWindowHost(&m_window);
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("GoogleCalendarSync"), 1);
        addCongregation(QStringLiteral("Home"), true);
        addCongregation(QStringLiteral("North"));
        // Without a WHERE both congregations meet at 10:30, which is why home and away talks are
        // expected at the same time.
        exec(QStringLiteral("UPDATE Congregations SET [Time]='10:30 AM'"));
        addSpeaker(QStringLiteral("North"), QStringLiteral("John Brown"));
        addSpeaker(QStringLiteral("Home"), QStringLiteral("Adam Smith"));
        // Semicolon and comma are escaped in iCalendar text, so this theme shows whether writing
        // and reading undo each other.
        addTitle(12, QStringLiteral("Faith; hope, love"));
        addTitle(45, QStringLiteral("Theme forty-five"));
        addHomeRow(QDate(2024, 3, 17), 12, QStringLiteral("John Brown"), QStringLiteral("North"));
        addAwayTalk(QDate(2024, 3, 17), QStringLiteral("North"), QStringLiteral("Adam Smith"), 45);
        addHomeRow(QDate(2024, 3, 24), 12, QStringLiteral("John Brown"), QStringLiteral("North"));
    }
    void TearDown() override {
        // The application holds a pointer to a member of this fixture, so it is cleared before the
        // fixture goes.
        app().SetMainWindowHost(nullptr);
        HomeAwayPageTest::TearDown();
        if (m_hadConfigHome)
            qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    void openFromToday() {
        open();
        child<QCheckBox>("todayOnwards")->click();
        page().SetCalendarBridge(&m_bridge);
        ASSERT_TRUE(child("updateGoogleCalendar")->isEnabled());
    }
    // Reads the file afresh on each call. A file that cannot be read fails the test and gives an
    // empty list, so callers need no check.
    QList<CICalEvent> events() {
        QFile file(QDir(app().GetWorkingFolder()).filePath(QStringLiteral("TalkCalendar.ics")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const auto calendar = ReadICalendar(file.readAll());
        EXPECT_TRUE(calendar);
        return calendar ? calendar->events : QList<CICalEvent>();
    }
    // Sorted, so the order of events in the file does not matter; at equal times "away" comes
    // before "home".
    static QStringList starts(const QList<CICalEvent>& list) {
        QStringList out;
        for (const CICalEvent& event : list)
            out << event.start.toString(Qt::ISODate) +
                       (event.homeTalk ? QStringLiteral(" home") : QStringLiteral(" away"));
        out.sort();
        return out;
    }

    // Made as at start-up: it asks the application for its folders.
    CGoogleCalendarBridge m_bridge;
    CTestMainWindow m_window;

private:
    QByteArray m_oldConfigHome;
    bool m_hadConfigHome = false;
};

TEST_F(CalendarProgramEndToEndTest, UpdatesPutOneEventPerTalkAndDeleteEntryRemovesItsDate) {
    openFromToday();
    // Drops earlier progress, so the 100 found below comes from this update.
    m_window.progress.clear();
    child("updateGoogleCalendar")->click();
    EXPECT_EQ(shown(), QStringList{kUpdateFinished});
    EXPECT_TRUE(m_window.progress.contains(100));
    const QStringList all = {QStringLiteral("2024-03-17T10:30:00 away"),
                             QStringLiteral("2024-03-17T10:30:00 home"),
                             QStringLiteral("2024-03-24T10:30:00 home")};
    EXPECT_EQ(starts(events()), all);
    bool themeKept = false;
    for (const CICalEvent& event : events())
        themeKept = themeKept || event.summary.contains(QStringLiteral("Faith; hope, love"));
    EXPECT_TRUE(themeKept);

    // Again from the same day: the events are replaced, not doubled.
    child("updateGoogleCalendar")->click();
    EXPECT_EQ(shown(), QStringList{kUpdateFinished});
    EXPECT_EQ(starts(events()), all);

    // 17 March has a home and an away talk, so deleting the entry must take two of the three
    // events and leave 24 March.
    selectDay(QDate(2024, 3, 17));
    ASSERT_NE(page().CurrentEntry(), nullptr);
    // The answer has to be queued before the click, since the question is asked while the click is
    // handled.
    messages().pushAnswer(IDYES);
    child("deleteEntry")->click();
    EXPECT_EQ(starts(events()), QStringList{QStringLiteral("2024-03-24T10:30:00 home")});
    EXPECT_TRUE(QDir(app().GetWorkingFolder()).entryList({QStringLiteral("GCA*")}, QDir::Files).isEmpty());
}
