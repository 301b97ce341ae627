/*
 * Tests the work done on the database at the start of a run: outline dates from an ini file,
 * statistics from past talks, due meeting-time changes, and the maps of meeting times. Each test
 * gets a new database with a few small tables, adds rows, sets the clock where the date matters,
 * calls one application method and compares the rows as text joined by "|". The failure tests drop
 * or reshape a table so that a statement must fail, then look at the return value, the messages,
 * the rows and the transaction depth. Who reports a failure differs between the methods, and the
 * tests pin that down.
 */
#include "TestEnvironment.h"

#include "MainWindowHost.h"
#include "MeetingTimeMaps.h"
#include "TestMainWindow.h"
#include "TimeChanges.h"

#include <QDir>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the global namespace,
// where QString is. It makes a failed comparison of string lists print readable text.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {
// The columns these tables have in a full database, trimmed to what the
// start-of-run work reads and writes.
const char* const kSchema[] = {
    "CREATE TABLE [Congregations] ([id] COUNTER, [Congregations] VARCHAR(100), [Time] VARCHAR(20), "
    "[Last Invited] TIMESTAMP, [Local] BIT, [CongMeetTimeChanges] VARCHAR(70))",
    "CREATE TABLE [Home Talks] ([id] COUNTER, [Last Given] TIMESTAMP, [Talk Number] INTEGER, "
    "[Speaker] VARCHAR(100), [Congregation] VARCHAR(100), [OverrideTime] VARCHAR(10))",
    "CREATE TABLE [Away Talks] ([id] COUNTER, [Talk Date] TIMESTAMP, [Talk Number] INTEGER, "
    "[Brother] VARCHAR(100), [Congregation] VARCHAR(100), [OverrideTime] VARCHAR(10))",
    "CREATE TABLE [Public Talk Titles] ([id] COUNTER, [Talk Number] INTEGER, [Theme] VARCHAR(255), "
    "[Category] VARCHAR(10), [Last Heared] TIMESTAMP, [Times Heared] INTEGER, [Outline Date] TIMESTAMP)",
};

// Lets the tests write a time-changes value with "|" between its fields; the separator the program
// really stores takes its place here.
QString T(const char* text) {
    return QString::fromLatin1(text).replace(u'|', TimeChangesSeparator);
}
} // namespace

class StartOfRunTest : public AppTest {
protected:
    // The order matters: the file must exist and its path be set before the application can open
    // it, and the tables need the open database.
    void SetUp() override {
        AppTest::SetUp();
        const QString path = QDir(tempDir()).filePath(QStringLiteral("test.mdb"));
        CDatabase::Create(path);
        app().SetDatabasePath(path);
        ASSERT_TRUE(app().OpenDatabase());
        for (const char* sql : kSchema)
            run(sql);
    }
    // Takes things down in the reverse order of SetUp, so the database is closed while the base
    // fixture is still in place.
    void TearDown() override {
        app().CloseDatabase();
        AppTest::TearDown();
    }

    void run(const QString& sql) { db().ExecuteSQL(sql); }
    void run(const char* sql) { run(QString::fromUtf8(sql)); }

    // Picks out the messages with the error icon, so other messages do not disturb the counts. The
    // cast is there to call messages() from a const method; the list is only read.
    QStringList errorTexts() const {
        QStringList texts;
        for (const MessageRequest& r : const_cast<StartOfRunTest*>(this)->messages().requests())
            if (r.icon == MsgIcon::Error) texts << r.text;
        return texts;
    }
};

// --- Outline dates -----------------------------------------------------------

class OutlineDatesTest : public StartOfRunTest {
protected:
    // Talk 1000 has no entry in any ini text used here, so it shows that the default date also
    // reaches talks beyond NumberTalks.
    void SetUp() override {
        StartOfRunTest::SetUp();
        for (int talk : {1, 2, 3, 1000})
            run(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (%1, 'T')")
                    .arg(talk));
    }
    void writeIni(const char* text) { writeAll(app().GetOutlineDatesPath(), QByteArray(text)); }
    // Gives one "talk|date" text per title, sorted by talk number, so a whole table can be
    // compared with a literal list.
    QStringList outlineDates() {
        return rows("SELECT [Talk Number], [Outline Date] FROM [Public Talk Titles] ORDER BY [Talk Number]");
    }
};

TEST_F(OutlineDatesTest, PathAndSectionFollowTheDataFolderAndDatabaseLanguage) {
    EXPECT_EQ(app().GetOutlineDatesPath(),
              QDir(app().GetWorkingFolder()).filePath(QStringLiteral("OutlineDates.ini")));
    // The test tables include no [Settings], so this is also the section used when the database
    // names no language.
    EXPECT_EQ(app().GetOutlineDatesSection(), QStringLiteral("OutlineDates-ENG"));
}

// Each title must end up with a date. In the first case talks 1 and 2 take theirs from the English
// section; the entry for talk 3 stands in the German one, so talk 3 gets the default. An
// impossible date such as 30 February counts as no entry, and later entries are still read.
TEST_F(OutlineDatesTest, DatesFromTheSectionOthersGet26July1931) {
    const struct {
        const char* name;
        const char* ini; // nullptr: no file
        QStringList expected;
    } cases[] = {
        {"dated",
         "[OutlineDates-ENG]\r\nNumberTalks=2\r\nTalk1=2001-1-31\r\nTalk2=2010-12-1\r\n"
         "[OutlineDates-DEU]\r\nNumberTalks=3\r\nTalk3=1999-9-9\r\n",
         {"1|2001-01-31 00:00:00", "2|2010-12-01 00:00:00", "3|1931-07-26 00:00:00",
          "1000|1931-07-26 00:00:00"}},
        {"entry that is no date is skipped",
         "[OutlineDates-ENG]\r\nNumberTalks=3\r\nTalk1=2001-02-30\r\nTalk2=soon\r\nTalk3=2014-09-01\r\n",
         {"1|1931-07-26 00:00:00", "2|1931-07-26 00:00:00", "3|2014-09-01 00:00:00",
          "1000|1931-07-26 00:00:00"}},
        {"no section",
         "[OutlineDates-ITA]\r\nNumberTalks=1\r\nTalk1=2001-1-31\r\n",
         {"1|1931-07-26 00:00:00", "2|1931-07-26 00:00:00", "3|1931-07-26 00:00:00",
          "1000|1931-07-26 00:00:00"}},
        {"no file",
         nullptr,
         {"1|1931-07-26 00:00:00", "2|1931-07-26 00:00:00", "3|1931-07-26 00:00:00",
          "1000|1931-07-26 00:00:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left behind, in the table and on disk. Otherwise a run that
        // wrote nothing could pass on old dates.
        run("UPDATE [Public Talk Titles] SET [Outline Date]=NULL");
        QFile::remove(app().GetOutlineDatesPath());
        if (c.ini) writeIni(c.ini);
        // A missing file or section is no failure: the result is true, no message is shown and the
        // titles get the default date.
        EXPECT_TRUE(app().ApplyOutlineDates());
        EXPECT_EQ(outlineDates(), c.expected);
        EXPECT_TRUE(messages().requests().isEmpty());
    }
}

// Both sections are in the file with different talks, so reading the wrong one would show: talk 3
// is dated only in the English section and must get the default here. The [Settings] table is made
// after the database was opened, so the language cannot have been settled at opening.
TEST_F(OutlineDatesTest, GermanDatabaseReadsTheGermanSection) {
    run("CREATE TABLE [Settings] ([Language] INTEGER, [LastTalkNumberUpdate] INTEGER)");
    run("INSERT INTO [Settings] ([Language], [LastTalkNumberUpdate]) VALUES (2, 0)");
    ASSERT_EQ(app().GetDatabaseLanguage(), 2);
    writeIni("[OutlineDates-ENG]\r\nNumberTalks=3\r\nTalk3=1999-9-9\r\n"
             "[OutlineDates-DEU]\r\nNumberTalks=2\r\nTalk1=2001-1-31\r\nTalk2=2010-12-1\r\n");
    EXPECT_EQ(app().GetOutlineDatesSection(), QStringLiteral("OutlineDates-DEU"));
    EXPECT_TRUE(app().ApplyOutlineDates());
    EXPECT_EQ(outlineDates(), QStringList({"1|2001-01-31 00:00:00", "2|2010-12-01 00:00:00",
                                           "3|1931-07-26 00:00:00", "1000|1931-07-26 00:00:00"}));
}

TEST_F(OutlineDatesTest, FailedStatementsAreEachShownAndNothingIsWritten) {
    // An old layout without the column: every statement fails.
    run("DROP TABLE [Public Talk Titles]");
    run("CREATE TABLE [Public Talk Titles] ([id] COUNTER, [Talk Number] INTEGER, [Theme] VARCHAR(255))");
    writeIni("[OutlineDates-ENG]\r\nNumberTalks=2\r\nTalk1=2001-1-31\r\nTalk2=2010-12-1\r\n");
    EXPECT_FALSE(app().ApplyOutlineDates());
    // One message for each of the two dated entries: the first failure does not keep the second
    // entry from being tried.
    EXPECT_EQ(errorTexts().size(), 2); // the default step is skipped after a failure
    // An open transaction left behind would swallow the work that follows, so the depth must be
    // back at zero after a failure.
    EXPECT_EQ(db().GetTransactionDepth(), 0);
}

// --- Statistics ----------------------------------------------------------------

class StatisticsTest : public StartOfRunTest {
protected:
    // Sets the clock to 10 April and stores talks on both sides of it. Congregation B and talk 8
    // start without a date, to show that the statistics leave such rows alone although they have
    // past talks. The name O'Neil tests the quoting.
    void SetUp() override {
        StartOfRunTest::SetUp();
        clock().set(QDateTime(QDate(2024, 4, 10), QTime(10, 0)));
        run("INSERT INTO [Congregations] ([Congregations], [Last Invited]) VALUES ('A', #2024 1 1#)");
        run("INSERT INTO [Congregations] ([Congregations], [Last Invited]) VALUES ('B', NULL)");
        run("INSERT INTO [Congregations] ([Congregations], [Last Invited]) VALUES ('C', #2024 2 20#)");
        run("INSERT INTO [Congregations] ([Congregations], [Last Invited]) VALUES ('O''Neil', #2024 1 1#)");
        run("INSERT INTO [Public Talk Titles] ([Talk Number], [Last Heared], [Times Heared]) VALUES (7, "
            "#2023 11 1#, 0)");
        run("INSERT INTO [Public Talk Titles] ([Talk Number], [Last Heared], [Times Heared]) VALUES (8, "
            "NULL, 5)");
        run("INSERT INTO [Public Talk Titles] ([Talk Number], [Last Heared], [Times Heared]) VALUES (42, "
            "#2024 1 1#, 3)");
        // Talks count when they are before today: those of 10 and 11 April do not, whatever the
        // time of day on the clock.
        const char* talks[][3] = {
            {"2024 4 5", "42", "A"}, {"2024 3 1", "42", "A"},     {"2023 12 1", "7", "A"},
            {"2024 3 15", "7", "B"}, {"2024 3 20", "8", "B"},     {"2024 4 10", "42", "C"}, // today
            {"2024 4 11", "7", "C"}, {"2024 2 2", "7", "O'Neil"},
        };
        // MakeSqlText prepares the name for use between quotes; the bare apostrophe in O'Neil
        // would end the literal too early.
        for (const auto& t : talks)
            run(QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Congregation]) "
                               "VALUES (#%1#, %2, '%3')")
                    .arg(QString::fromLatin1(t[0]), QString::fromLatin1(t[1]),
                         CLumevoApp::MakeSqlText(QString::fromUtf8(t[2]))));
    }
    // Sorted by id, which is the order of insertion, so the lists below can be compared position
    // by position.
    QStringList congregations() {
        return rows("SELECT [Congregations], [Last Invited] FROM [Congregations] ORDER BY [id]");
    }
    QStringList titles() {
        return rows(
            "SELECT [Talk Number], [Last Heared], [Times Heared] FROM [Public Talk Titles] ORDER BY [id]");
    }
};

const QStringList kCongregationsBefore = {"A|2024-01-01 00:00:00", "B|", "C|2024-02-20 00:00:00",
                                          "O'Neil|2024-01-01 00:00:00"};
// A takes its latest past talk, 5 April. B keeps its empty date, and C keeps 20 February because
// its talks are today and tomorrow.
const QStringList kCongregationsAfter = {"A|2024-04-05 00:00:00", "B|", "C|2024-02-20 00:00:00",
                                         "O'Neil|2024-02-02 00:00:00"};
const QStringList kTitlesBefore = {"7|2023-11-01 00:00:00|0", "8||5", "42|2024-01-01 00:00:00|3"};
// Talk 7 was held on 1 December, 2 February and 15 March, all after its stored date, so 0 becomes
// 3. Talk 42 adds 1 March and 5 April to its 3 and gets 5. Talk 8 has no stored date and keeps its
// count.
const QStringList kTitlesAfter = {"7|2024-03-15 00:00:00|3", "8||5", "42|2024-04-05 00:00:00|5"};

// The first argument chooses the tables: 0 the congregations, 1 the titles, 2 both. Other values
// such as 3 and -1 update nothing and still return true.
TEST_F(StatisticsTest, WhatSelectsTheTablesThatAreUpdated) {
    const struct {
        int what;
        int mode;
        QStringList congregations;
        QStringList titles;
    } cases[] = {
        {2, 1, kCongregationsAfter, kTitlesAfter},    {0, 2, kCongregationsAfter, kTitlesBefore},
        {1, 0, kCongregationsBefore, kTitlesAfter},   {3, 1, kCongregationsBefore, kTitlesBefore},
        {-1, 2, kCongregationsBefore, kTitlesBefore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs inside a transaction that is rolled back, so the next one starts from the
        // same rows. This relies on UpdateStatistics working within an open transaction without
        // making its changes final.
        ASSERT_TRUE(db().BeginTrans());
        EXPECT_TRUE(app().UpdateStatistics(c.what, c.mode));
        EXPECT_EQ(congregations(), c.congregations);
        EXPECT_EQ(titles(), c.titles);
        ASSERT_TRUE(db().Rollback());
    }
}

// The counts are added to, not worked out anew, so a repeated run must not count a talk twice. The
// stored date guards against that: a talk up to that date has been counted already.
TEST_F(StatisticsTest, ASecondRunTheSameDayChangesNothingTheNextDayCountsToday) {
    ASSERT_TRUE(app().UpdateStatistics(2, 1));
    ASSERT_TRUE(app().UpdateStatistics(2, 1));
    EXPECT_EQ(congregations(), kCongregationsAfter);
    EXPECT_EQ(titles(), kTitlesAfter);

    // Midnight is the earliest moment at which the talk of 10 April is past. Talk 42 goes from 5
    // to 6 and C moves to 10 April, while the talk of 11 April is now today's and still waits.
    clock().set(QDateTime(QDate(2024, 4, 11), QTime(0, 0)));
    ASSERT_TRUE(app().UpdateStatistics(2, 1));
    EXPECT_EQ(congregations(), QStringList({"A|2024-04-05 00:00:00", "B|", "C|2024-04-10 00:00:00",
                                            "O'Neil|2024-02-02 00:00:00"}));
    EXPECT_EQ(titles(), QStringList({"7|2024-03-15 00:00:00|3", "8||5", "42|2024-04-10 00:00:00|6"}));
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(StatisticsTest, AFailureEndsTheRunAndKeepsTheTableAsItWas) {
    // The first step fails, so the second is not run either.
    run("DROP TABLE [Congregations]");
    // The argument 2 asks for both tables, and the congregations come first. Their failure must
    // leave the titles untouched, although that table is intact.
    EXPECT_FALSE(app().UpdateStatistics(2, 2));
    EXPECT_EQ(titles(), kTitlesBefore);
    EXPECT_EQ(db().GetTransactionDepth(), 0);
    EXPECT_TRUE(messages().requests().isEmpty()); // the caller reports
}

TEST_F(StatisticsTest, AFailedUpdateRollsBackTheUpdatesBeforeIt) {
    // A one-character count cannot grow past 9: talk 42's update fails after talk 7's.
    run("DROP TABLE [Public Talk Titles]");
    // Talk 7 goes from 0 to 3, which fits in one character. Talk 42 would go from 9 to 11, which
    // does not, so the error comes when one row has already been changed.
    run("CREATE TABLE [Public Talk Titles] ([id] COUNTER, [Talk Number] INTEGER, [Last Heared] TIMESTAMP, "
        "[Times Heared] VARCHAR(1))");
    run("INSERT INTO [Public Talk Titles] ([Talk Number], [Last Heared], [Times Heared]) VALUES (7, #2023 11 "
        "1#, '0')");
    run("INSERT INTO [Public Talk Titles] ([Talk Number], [Last Heared], [Times Heared]) VALUES (42, #2024 1 "
        "1#, '9')");
    const QStringList before = titles();
    EXPECT_FALSE(app().UpdateStatistics(1, 0));
    EXPECT_EQ(titles(), before);
    EXPECT_EQ(db().GetTransactionDepth(), 0);
    // With room to count, the same run goes through.
    run("UPDATE [Public Talk Titles] SET [Times Heared]='0' WHERE [Talk Number]=42");
    EXPECT_TRUE(app().UpdateStatistics(1, 0));
    // Talk 7 ends at 3 and not at 6, which confirms that nothing of the failed run was kept.
    EXPECT_EQ(titles(), QStringList({"7|2024-03-15 00:00:00|3", "42|2024-04-05 00:00:00|2"}));
}

namespace {
// Writes into a list that belongs to the test, because the application takes over the splash
// window and the texts are read after it has been given up.
class RecordingSplash : public ISplashWindow {
public:
    explicit RecordingSplash(QStringList& texts) : m_texts(texts) {}
    void SetStatusText(const QString& text) override { m_texts << text; }
    void SetVersion(int) override {}

private:
    QStringList& m_texts;
};

using RecordingMainWindow = CTestMainWindow;
} // namespace

// The second argument chooses where progress goes: 1 to the splash window, 2 to the status bar, 0
// nowhere. The status bar goes back to "Ready" after each table, the splash window does not. Both
// receivers are in place in each case, so a text sent to the wrong one is noticed.
TEST_F(StatisticsTest, ProgressGoesToTheSplashOrTheStatusBar) {
    const QString congregations = QStringLiteral("Updating Congregations database table");
    const QString titles = QStringLiteral("Updating Public Talk Titles database table");
    const QString ready = QStringLiteral("Ready");
    const struct {
        int what;
        int mode;
        QStringList splash;
        QStringList statusBar;
    } cases[] = {
        {2, 1, {congregations, titles}, {}},
        {2, 2, {}, {congregations, ready, titles, ready}},
        {1, 2, {}, {titles, ready}},
        {2, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        QStringList splash;
        app().SetSplashWindow(std::make_unique<RecordingSplash>(splash));
        RecordingMainWindow window;
        app().SetMainWindowHost(&window);
        ASSERT_TRUE(db().BeginTrans());
        EXPECT_TRUE(app().UpdateStatistics(c.what, c.mode));
        ASSERT_TRUE(db().Rollback());
        // The application holds a plain pointer to a window that is local to this loop, so it has
        // to be taken away before the window goes out of scope.
        app().SetMainWindowHost(nullptr);
        app().SetSplashWindow(nullptr);
        EXPECT_EQ(splash, c.splash);
        EXPECT_EQ(window.texts, c.statusBar);
    }
}

// --- Meeting-time changes --------------------------------------------------------

TEST_F(StartOfRunTest, DueMeetingTimeChangesAreApplied) {
    // One step makes the new time the current one, swaps the two times in the stored text and
    // moves its date on by half a year. From 0900 at 1 January 2023, three steps give 1100, 0900
    // and 1100 again, and the entry dated 1 July 2024 is left pending. [Time] follows as "11 AM".
    clock().set(QDateTime(QDate(2024, 7, 2), QTime(10, 0)));
    const struct {
        const char* name;
        const char* changes; // nullptr: NULL
        const char* time;
        const char* changesAfter;
        const char* timeAfter;
    } cases[] = {
        {"due", "1930|01\\01\\2024|06|1000|06|1930", "7:30 PM", "1000|01\\07\\2024|06|1930|06|1000", "10 AM"},
        {"three steps due", "0900|01\\01\\2023|06|1100|06|0900", "9 AM", "1100|01\\07\\2024|06|0900|06|1100",
         "11 AM"},
        {"not yet due", "1000|01\\09\\2024|06|0930|06|1000", "10 AM", "1000|01\\09\\2024|06|0930|06|1000",
         "10 AM"},
        {"not readable", "garbage", "6 PM", "garbage", "6 PM"},
        {"empty", "", "6 PM", "", "6 PM"},
        {"null", nullptr, "6 PM", "", "6 PM"},
    };
    for (const auto& c : cases)
        db().ExecuteSQL(
            QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Time], [CongMeetTimeChanges]) "
                           "VALUES (?, ?, ?)"),
            {QString::fromLatin1(c.name), QString::fromLatin1(c.time),
             c.changes ? QVariant(T(c.changes)) : QVariant()});
    // The expected rows come from the same table of cases. A NULL reads back as empty text, so the
    // last case expects "" for its changes.
    QStringList expected;
    for (const auto& c : cases)
        expected << QStringLiteral("%1|%2|%3")
                        .arg(QString::fromLatin1(c.name), QString::fromLatin1(c.timeAfter),
                             T(c.changesAfter));
    const QString query = QStringLiteral(
        "SELECT [Congregations], [Time], [CongMeetTimeChanges] FROM [Congregations] ORDER BY [id]");
    app().ApplyMeetingTimeChanges();
    EXPECT_EQ(rows(query), expected);
    app().ApplyMeetingTimeChanges(); // nothing more is due
    EXPECT_EQ(rows(query), expected);
    // Text that cannot be read as a change is left as it is and is not reported.
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(StartOfRunTest, MeetingTimeChangeFailureIsShown) {
    run("DROP TABLE [Congregations]");
    // The table has no [Time] column, so a due change cannot be carried out.
    // ApplyMeetingTimeChanges shows the error itself, unlike UpdateStatistics, which leaves that
    // to its caller.
    run("CREATE TABLE [Congregations] ([id] COUNTER, [Congregations] VARCHAR(100), [CongMeetTimeChanges] "
        "VARCHAR(70))");
    db().ExecuteSQL(
        QStringLiteral(
            "INSERT INTO [Congregations] ([Congregations], [CongMeetTimeChanges]) VALUES ('A', ?)"),
        {T("1930|01\\01\\2020|06|1000|06|1930")});
    app().ApplyMeetingTimeChanges();
    EXPECT_EQ(errorTexts().size(), 1);
}

// --- Meeting-time maps -------------------------------------------------------------

TEST_F(StartOfRunTest, MeetingTimeMapsHoldTimesChangesAndOverrides) {
    // The three maps treat empty values differently: an empty time is kept, as South shows, while
    // empty changes and empty or NULL overrides are left out. Override keys are the date as
    // day-month-year plus the congregation. Home talks use the local one, North, though their rows
    // here name none.
    const QString changes = T("1000|01\\09\\2023|06|0930|06|1000");
    db().ExecuteSQL(
        QStringLiteral(
            "INSERT INTO [Congregations] ([Congregations], [Time], [Local], [CongMeetTimeChanges]) "
            "VALUES ('North', '10 AM', -1, ?)"),
        {changes});
    run("INSERT INTO [Congregations] ([Congregations], [Time], [Local], [CongMeetTimeChanges]) VALUES "
        "('South', '', 0, '')");
    run("INSERT INTO [Home Talks] ([Last Given], [OverrideTime]) VALUES (#2024 3 7#, '9 AM')");
    run("INSERT INTO [Home Talks] ([Last Given], [OverrideTime]) VALUES (#2024 3 14#, '')");
    run("INSERT INTO [Home Talks] ([Last Given], [OverrideTime]) VALUES (#2024 3 21#, NULL)");
    run("INSERT INTO [Away Talks] ([Talk Date], [Congregation], [OverrideTime]) VALUES (#2024 3 10#, "
        "'South', '6 PM')");
    run("INSERT INTO [Away Talks] ([Talk Date], [Congregation], [OverrideTime]) VALUES (#2024 3 10#, "
        "'South', '7 PM')");

    // The maps start with a stale entry each, because loading must replace the old content and not
    // add to it.
    QHash<QString, QString> times{{"stale", "x"}}, changeMap{{"stale", "x"}}, overrides{{"stale", "x"}};
    EXPECT_TRUE(app().LoadMeetingTimeMaps(times, changeMap, overrides));
    EXPECT_EQ(times, (QHash<QString, QString>{{"North", "10 AM"}, {"South", ""}}));
    EXPECT_EQ(changeMap, (QHash<QString, QString>{{"North", changes}}));
    // A later row with the same key replaces the earlier one.
    EXPECT_EQ(overrides,
              (QHash<QString, QString>{{"07-03-2024-North", "9 AM"}, {"10-03-2024-South", "7 PM"}}));
}

TEST_F(StartOfRunTest, AFailedMeetingTimeQueryIsShownAndTheOthersStillRun) {
    run("INSERT INTO [Congregations] ([Congregations], [Time], [Local]) VALUES ('North', '10 AM', -1)");
    run("INSERT INTO [Home Talks] ([Last Given], [OverrideTime]) VALUES (#2024 3 7#, '9 AM')");
    // Only the query for away talks can fail now. The result is false and one error is shown, yet
    // the times and the overrides from home talks must still be filled in.
    run("DROP TABLE [Away Talks]");
    QHash<QString, QString> times, changes, overrides;
    EXPECT_FALSE(LoadMeetingTimeMaps(times, changes, overrides));
    EXPECT_EQ(errorTexts().size(), 1);
    EXPECT_EQ(times.value(QStringLiteral("North")), QStringLiteral("10 AM"));
    EXPECT_EQ(overrides.value(QStringLiteral("07-03-2024-North")), QStringLiteral("9 AM"));
}
