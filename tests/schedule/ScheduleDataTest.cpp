/*
 * Seeds home and away talk rows in a test database, runs LoadSchedule over them and checks the
 * resulting records, table rows and status texts. Mode 0 reads the home rows first, then joins
 * each away talk to the record of its date, writing a placeholder home row where the date has
 * none; mode 1 reads away talks alone and writes nothing. Results are checked by two routes, the
 * list m_arrSchedule in load order and Lookup by day key, which can differ when two rows share a
 * date. Rows, triggers and the talk history must be in place before the load that is to meet them.
 */
#include "ScheduleData.h"
#include "JournalRecord.h"
#include "ScheduleFixture.h"
#include "TalkHistoryData.h"
#include "TestMainWindow.h"
#include "TimeZoneGuard.h"

#include <ctime>

namespace {
class ScheduleDataTest : public ScheduleTest {
protected:
    // Clears the error first, so a text found in it afterwards comes from this load and not from
    // an earlier one in the same test.
    bool load(int mode, bool todayOnwards = false) {
        data.m_nEntryMode = mode;
        data.m_bTodayOnwards = todayOnwards;
        error.clear();
        return data.LoadSchedule(error);
    }
    // Reads in id order, so the strings follow the order of insertion. The cells of a row are
    // joined with a bar.
    QStringList homeRows() {
        return rows("SELECT [Last Given], [Talk Number], [Chairman], [Reader], [Speaker], [Congregation], "
                    "[Hospitality], [Conductor] FROM [Home Talks] ORDER BY [id]");
    }
    static QString key(int year, int month, int day) { return JournalDayKey(QDate(year, month, day)); }

    // A load replaces the records of the one before: loading one row twice still leaves a list of
    // one. Fetch records again after each load instead of keeping pointers across it.
    CScheduleData data;
    QString error;
};

} // namespace

// The zero date is midnight on 30 December 1899, day zero of OLE dates. It is a valid QDateTime,
// so isValid() cannot tell an unset date from a set one; code has to compare with this value.
TEST_F(ScheduleDataTest, NewRecordsHoldEmptyTextsZeroDatesAndNoAwayTalks) {
    const CTalkEntryRecord entry;
    EXPECT_TRUE(entry.Speaker.isEmpty());
    EXPECT_TRUE(entry.ThemeText.isEmpty());
    EXPECT_TRUE(entry.Date.isValid());
    EXPECT_EQ(entry.Date, QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(entry.OverrideTime, entry.Date);
    EXPECT_EQ(entry.TalkNumber, 0);
    EXPECT_EQ(entry.Id, 0);
    EXPECT_EQ(entry.Tentative, 0);
    EXPECT_EQ(entry.HasOverrideTime, 0);
    EXPECT_EQ(entry.InsertHomeRow, 0);
    EXPECT_TRUE(entry.AwayTalks.empty());
    const CAwayTalkRecord away;
    EXPECT_TRUE(away.MeetingTimeText.isEmpty());
    EXPECT_EQ(away.Date, entry.Date);
    EXPECT_EQ(away.EditState, 0);
    EXPECT_EQ(away.TalkNumber, 0);
}

// Each text column gets a value of its own, so two columns swapped in the reading code would show
// up as a wrong letter.
TEST_F(ScheduleDataTest, HomeRowsFillTheirRecordsWithEveryColumn) {
    exec(QStringLiteral(
             "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation], [Chairman], "
             "[Reader], [Hospitality], [Conductor], [Interpreter], [Miscellaneous], [Miscellaneous2], "
             "[Miscellaneous3], [Video Conference Host], [Video Conference CoHost], [Tentative], "
             "[OverrideTime]) "
             "VALUES (?, 45, 'John Brown', 'North', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', -1, "
             "'7:30 PM')"),
         {QDate(2024, 3, 3)});
    ASSERT_TRUE(load(0));
    ASSERT_EQ(data.m_arrSchedule.size(), 1u);
    const CTalkEntryRecord& entry = *data.m_arrSchedule.front();
    // Compares addresses: the map must lead to the very record in the list, not to a copy that
    // could drift from it.
    EXPECT_EQ(data.Lookup(key(2024, 3, 3)), &entry);
    EXPECT_EQ(entry.Date, QDateTime(QDate(2024, 3, 3), QTime(0, 0)));
    EXPECT_EQ(entry.TalkNumber, 45);
    EXPECT_EQ(entry.Speaker, QStringLiteral("John Brown"));
    EXPECT_EQ(entry.Congregation, QStringLiteral("North"));
    EXPECT_EQ(QStringList({entry.Chairman, entry.Reader, entry.Hospitality, entry.Conductor,
                           entry.Interpreter, entry.Miscellaneous, entry.Miscellaneous2, entry.Miscellaneous3,
                           entry.VideoConferenceHost, entry.VideoConferenceCoHost}),
              QStringList({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}));
    // The yes/no column stores yes as -1, while the record holds 1.
    EXPECT_EQ(entry.Tentative, 1);
    EXPECT_EQ(entry.HasOverrideTime, 1);
    // Only the time of day is compared; the stored '7:30 PM' becomes 19:30, and a non-empty text
    // is what turned HasOverrideTime on.
    EXPECT_EQ(entry.OverrideTime.time(), QTime(19, 30));
    EXPECT_GT(entry.Id, 0);
    EXPECT_EQ(data.m_nScheduleCount, 1);
}

TEST_F(ScheduleDataTest, AnAwayTalkWithoutHomeRowGetsOnePlaceholderRowOnce) {
    addAwayTalk(QDate(2024, 4, 7), QStringLiteral("South"), QStringLiteral("Adam Smith"), 12);
    ASSERT_TRUE(load(0));
    const QStringList written = homeRows();
    // Talk number 9999 marks the placeholder. Its six text cells come back as single blanks, yet
    // the Speaker of the loaded record below is empty.
    EXPECT_EQ(written, QStringList(QStringLiteral("2024-04-07 00:00:00|9999| | | | | | ")));
    const CTalkEntryRecord* day = data.Lookup(key(2024, 4, 7));
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->TalkNumber, 9999);
    // The record carries the id of the row just inserted, which is the highest in the table, so a
    // later update or delete by id finds that row.
    EXPECT_EQ(day->Id, app().GetMaxValue(QStringLiteral("[Home Talks]"), QStringLiteral("id")));
    EXPECT_TRUE(day->Speaker.isEmpty());
    ASSERT_EQ(day->AwayTalks.size(), 1u);
    EXPECT_EQ(day->AwayTalks.front()->Brother, QStringLiteral("Adam Smith"));
    EXPECT_EQ(day->AwayTalks.front()->TalkNumber, 12);

    // The next load finds the row and writes nothing.
    ASSERT_TRUE(load(0));
    EXPECT_EQ(homeRows(), written);
    ASSERT_EQ(data.m_arrSchedule.size(), 1u);
    EXPECT_EQ(data.m_arrSchedule.front()->AwayTalks.size(), 1u);
}

// The first away talk creates the row and record for 7 April; the second must find that record by
// its date and not insert again.
TEST_F(ScheduleDataTest, TwoAwayTalksOfOneDateShareOnePlaceholderAndOneRecord) {
    addAwayTalk(QDate(2024, 4, 7), QStringLiteral("South"), QStringLiteral("Adam Smith"), 12);
    addAwayTalk(QDate(2024, 4, 7), QStringLiteral("East"), QStringLiteral("Carl Jones"), 3);
    ASSERT_TRUE(load(0));
    EXPECT_EQ(homeRows().size(), 1);
    ASSERT_EQ(data.m_arrSchedule.size(), 1u);
    ASSERT_EQ(data.m_arrSchedule.front()->AwayTalks.size(), 2u);
    // Away talks keep their order within a record: East was added second and sits at index 1.
    EXPECT_EQ(data.m_arrSchedule.front()->AwayTalks[1]->Congregation, QStringLiteral("East"));
}

TEST_F(ScheduleDataTest, AwayModeWritesNothingAndKeepsOnlyTheDate) {
    addHomeRow(QDate(2024, 4, 14), 45);
    addAwayTalk(QDate(2024, 4, 7), QStringLiteral("South"), QStringLiteral("Adam Smith"), 12);
    ASSERT_TRUE(load(1));
    // The one row is the seeded one of 14 April. The away talk of 7 April got no placeholder, and
    // 14 April gets no record below.
    EXPECT_EQ(homeRows().size(), 1);
    ASSERT_EQ(data.m_arrSchedule.size(), 1u);
    const CTalkEntryRecord& day = *data.m_arrSchedule.front();
    EXPECT_EQ(day.Date, QDateTime(QDate(2024, 4, 7), QTime(0, 0)));
    // These zeros are the defaults of a new record, as no home row is read to fill them.
    EXPECT_EQ(day.TalkNumber, 0);
    EXPECT_EQ(day.Id, 0);
    EXPECT_EQ(day.Tentative, 0);
    EXPECT_EQ(day.AwayTalks.size(), 1u);
}

// The list is not sorted by date. 7 April is the earliest day, but its record is made only when
// the away talks are read, so it lands at index 2 behind 14 and 21 April.
TEST_F(ScheduleDataTest, AwayTalksJoinTheHomeRecordOfTheirDateAfterTheHomeRecords) {
    addHomeRow(QDate(2024, 4, 14), 45);
    addHomeRow(QDate(2024, 4, 21), 46);
    addAwayTalk(QDate(2024, 4, 7), QStringLiteral("South"), QStringLiteral("A"), 1);
    addAwayTalk(QDate(2024, 4, 14), QStringLiteral("South"), QStringLiteral("B"), 2);
    ASSERT_TRUE(load(0));
    ASSERT_EQ(data.m_arrSchedule.size(), 3u);
    EXPECT_EQ(data.m_arrSchedule[0]->TalkNumber, 45);
    EXPECT_EQ(data.m_arrSchedule[0]->AwayTalks.size(), 1u);
    EXPECT_EQ(data.m_arrSchedule[1]->TalkNumber, 46);
    EXPECT_EQ(data.m_arrSchedule[2]->TalkNumber, 9999);
    EXPECT_EQ(data.m_nScheduleCount, 3);
}

// The fixture's today is 10 March 2024. The limit includes that day and applies to both tables, so
// the talks numbered 2 and 4 stay while 1 and 3, of 9 March, drop out.
TEST_F(ScheduleDataTest, TodayOnwardsLoadsTodayButNotYesterday) {
    addHomeRow(QDate(2024, 3, 9), 1);
    addHomeRow(QDate(2024, 3, 10), 2);
    addAwayTalk(QDate(2024, 3, 9), QStringLiteral("South"), QStringLiteral("A"), 3);
    addAwayTalk(QDate(2024, 3, 10), QStringLiteral("South"), QStringLiteral("B"), 4);
    ASSERT_TRUE(load(0, true));
    ASSERT_EQ(data.m_arrSchedule.size(), 1u);
    EXPECT_EQ(data.m_arrSchedule.front()->TalkNumber, 2);
    ASSERT_EQ(data.m_arrSchedule.front()->AwayTalks.size(), 1u);
    EXPECT_EQ(data.m_arrSchedule.front()->AwayTalks.front()->TalkNumber, 4);
    EXPECT_EQ(data.Lookup(key(2024, 3, 9)), nullptr);
}

TEST_F(ScheduleDataTest, TwoHomeRowsOfOneDateTheMapKeepsTheLaterTheListBoth) {
    addHomeRow(QDate(2024, 4, 7), 10);
    addHomeRow(QDate(2024, 4, 7), 20);
    ASSERT_TRUE(load(0));
    ASSERT_EQ(data.m_arrSchedule.size(), 2u);
    // Both rows have the same day key, so the record read second, number 20, takes the place of
    // number 10 in the map.
    EXPECT_EQ(data.Lookup(key(2024, 4, 7))->TalkNumber, 20);
    // The count follows the distinct days in the map, not the list: two records here, but one day.
    EXPECT_EQ(data.m_nScheduleCount, 1);
    // List and map have to be emptied together, or Lookup could still find records that the list
    // has given up.
    data.ClearSchedule();
    EXPECT_TRUE(data.m_arrSchedule.empty());
    EXPECT_TRUE(data.m_mapSchedule.isEmpty());
}

// A NULL date does not drop the row. Its record is filed under a fixed day key, which differs from
// the 1899 zero date that a new record holds.
TEST_F(ScheduleDataTest, AnEmptyMeetingDateIsFiledUnderTheNoDateDay) {
    addHomeRow(QVariant(), 5);
    ASSERT_TRUE(load(0));
    ASSERT_NE(data.Lookup(QStringLiteral("1931-07-26")), nullptr);
}

TEST_F(ScheduleDataTest, TheStatusTextFirstShowsAtTheTenthRow) {
    CTestMainWindow window;
    // The window gathers the status texts in the order they are shown, so it has to be set before
    // the first load.
    app().SetMainWindowHost(&window);
    for (int day = 1; day <= 9; ++day)
        addHomeRow(QDate(2024, 1, day), day);
    ASSERT_TRUE(load(0));
    EXPECT_EQ(window.texts, QStringList(QStringLiteral("Ready")));
    // Texts pile up over several loads, so they are cleared before each new check.
    window.texts.clear();
    addAwayTalk(QDate(2024, 1, 1), QStringLiteral("South"), QStringLiteral("A"), 3);
    for (int day = 10; day <= 20; ++day)
        addHomeRow(QDate(2024, 1, day), day);
    ASSERT_TRUE(load(0));
    // Twenty home rows give a text at 10 and at 20 only. The later load in mode 1 reads a single
    // away talk, too few for a progress text, and shows just the closing one.
    EXPECT_EQ(window.texts,
              QStringList({QStringLiteral("Reading home/away entry 10 ..."),
                           QStringLiteral("Reading home/away entry 20 ..."), QStringLiteral("Ready")}));
    window.texts.clear();
    ASSERT_TRUE(load(1));
    EXPECT_EQ(window.texts, QStringList(QStringLiteral("Ready")));
}

TEST_F(ScheduleDataTest, AFailedPlaceholderEndsTheLoadAndKeepsWhatWasRead) {
    addHomeRow(QDate(2024, 4, 14), 45);
    addAwayTalk(QDate(2024, 4, 7), QStringLiteral("South"), QStringLiteral("A"), 1);
    // The trigger refuses every insert into the table, so it can only be created after the home
    // row of 14 April has been seeded.
    rawSql("CREATE TRIGGER refuse BEFORE INSERT ON [Home Talks] BEGIN SELECT RAISE(ABORT, 'no room'); END;");
    EXPECT_FALSE(load(0));
    EXPECT_TRUE(error.contains(QStringLiteral("no room"))) << error.toStdString();
    // No record for 7 April is left behind: a day whose placeholder could not be written must not
    // appear in the schedule.
    ASSERT_EQ(data.m_arrSchedule.size(), 1u);
    EXPECT_EQ(data.m_arrSchedule.front()->TalkNumber, 45);
    EXPECT_EQ(data.m_nScheduleCount, 1);
}

TEST_F(ScheduleDataTest, APlaceholderCountsAsGivenInTheTalkHistory) {
    // The title has to exist before the history loads, because the test later fetches the entry
    // for 9999 from what was loaded.
    addTitle(9999, QStringLiteral("Placeholder"));
    CTalkHistoryData history;
    history.Load();
    // The load reports to the history through this pointer, so it is set before loading. Writing
    // the placeholder then moves LastGiven of talk 9999 to 7 April.
    data.m_pTalkHistoryData = &history;
    addAwayTalk(QDate(2024, 4, 7), QStringLiteral("South"), QStringLiteral("A"), 1);
    ASSERT_TRUE(load(0));
    TalkHistoryStatus* status = history.Talks.at(QStringLiteral("9999")).get();
    EXPECT_EQ(status->LastGiven.date(), QDate(2024, 4, 7));
}

// Meeting dates on days a clock changes: a midnight or an hour that does not
// exist, and an hour that comes twice. Each reads as that local date and time
// made directly, for the home row and the away talk of the date alike.
TEST_F(ScheduleDataTest, DatesOnDaylightSavingDaysReadAsTheirLocalDateAndTime) {
    // In São Paulo and Havana the clocks skip midnight on these days. In Berlin 02:30 is missing
    // on 31 March and comes twice on 27 October; the last case is an ordinary midnight on such a
    // day.
    const struct {
        const char* zone;
        const char* stored;
        QDate date;
        QTime time;
    } cases[] = {
        {"America/Sao_Paulo", "2018-11-04 00:00:00", QDate(2018, 11, 4), QTime(0, 0)},
        {"America/Havana", "2024-03-10 00:00:00", QDate(2024, 3, 10), QTime(0, 0)},
        {"Europe/Berlin", "2024-03-31 02:30:00", QDate(2024, 3, 31), QTime(2, 30)},
        {"Europe/Berlin", "2024-10-27 02:30:00", QDate(2024, 10, 27), QTime(2, 30)},
        {"Europe/Berlin", "2024-10-27 00:00:00", QDate(2024, 10, 27), QTime(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.stored);
        // The guard needs a name to live until the end of the loop body. Both the load and the
        // expected value have to be worked out in the same zone.
        const TimeZoneGuard zone(c.zone);
        // All cases share one database, so rows of the case before would add records and break the
        // sizes checked below.
        rawSql("DELETE FROM [Home Talks]; DELETE FROM [Away Talks];");
        const QString stored = QString::fromLatin1(c.stored);
        addHomeRow(stored, 7);
        addAwayTalk(c.date, QStringLiteral("South"), QStringLiteral("A"), 3);
        // The helper takes only a date, so the exact text with its time, such as 02:30:00, is
        // written afterwards. The table holds one row, so no WHERE is needed.
        exec(QStringLiteral("UPDATE [Away Talks] SET [Talk Date] = ?"), {stored});
        ASSERT_TRUE(load(0));
        ASSERT_EQ(data.m_arrSchedule.size(), 1u);
        const CTalkEntryRecord& day = *data.m_arrSchedule.front();
        // Qt decides what a missing local time becomes, so validity and time are compared with
        // this value and not with the table's time.
        const QDateTime expected(c.date, c.time);
        EXPECT_EQ(day.Date, expected);
        EXPECT_EQ(day.Date.isValid(), expected.isValid());
        // Milliseconds tell the two 02:30s of 27 October apart: they show the same clock time but
        // lie an hour apart.
        EXPECT_EQ(day.Date.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        EXPECT_EQ(day.Date.date(), c.date);
        EXPECT_EQ(day.Date.time(), expected.time());
        EXPECT_EQ(data.Lookup(key(c.date.year(), c.date.month(), c.date.day())), &day);
        ASSERT_EQ(day.AwayTalks.size(), 1u);
        EXPECT_EQ(day.AwayTalks.front()->Date, expected);
        EXPECT_EQ(day.AwayTalks.front()->Date.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        EXPECT_EQ(day.OverrideTime, QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    }
}

// Names and numbers read as their texts do: a NULL name stays null, an empty
// one empty, a repeated one equal in every record; a number or flag stored as
// text reads as that text does.
TEST_F(ScheduleDataTest, NamesAndNumbersReadAsTheirStoredTexts) {
    // SQLite lets a cell hold text whatever the column's type, so ' 12abc' and 'yes' reach the
    // reader unconverted.
    rawSql("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Chairman], [Reader], "
           "[Tentative]) VALUES ('2024-04-07 00:00:00', ' 12abc', 'Ann', NULL, '', 'yes');"
           "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Chairman], [Reader], "
           "[Tentative]) VALUES ('2024-04-14 00:00:00', 99999999999, 'Ann', 'Ann', 'Bob', 0);");
    ASSERT_TRUE(load(0));
    ASSERT_EQ(data.m_arrSchedule.size(), 2u);
    const CTalkEntryRecord& first = *data.m_arrSchedule[0];
    const CTalkEntryRecord& second = *data.m_arrSchedule[1];
    // The leading blank is skipped and the digits are read up to the first letter, giving 12.
    EXPECT_EQ(first.TalkNumber, 12);
    EXPECT_EQ(first.Tentative, 1);
    EXPECT_TRUE(first.Chairman.isNull());
    EXPECT_TRUE(first.Reader.isEmpty());
    // Null and empty are both isEmpty(), so only isNull() separates the NULL Chairman from the ''
    // Reader.
    EXPECT_FALSE(first.Reader.isNull());
    EXPECT_EQ(first.Speaker, QStringLiteral("Ann"));
    EXPECT_EQ(second.Speaker, QStringLiteral("Ann"));
    EXPECT_EQ(second.Chairman, QStringLiteral("Ann"));
    EXPECT_EQ(second.Reader, QStringLiteral("Bob"));
    // 99999999999 does not fit an int and is held at the largest one, 2147483647, instead of
    // wrapping round.
    EXPECT_EQ(second.TalkNumber, std::numeric_limits<int>::max());
    EXPECT_EQ(second.Tentative, 0);
}

// A column's cells come as stored texts, as another kind of cell and again as the first
// text: each row reads its own value, as a record set gives it.
TEST_F(ScheduleDataTest, ATextAfterACellOfAnotherKindReadsAsItself) {
    // Each column has the blob between texts 'Ann': Speaker in the second row, Chairman in the
    // third. A reader that reuses the previous text when cells look alike would give a wrong name
    // there or in the row after.
    rawSql("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Chairman]) VALUES "
           "('2024-04-07 00:00:00', 1, 'Ann', 'Ann'), ('2024-04-14 00:00:00', 2, X'426F62', 'Ann'), "
           "('2024-04-21 00:00:00', 3, 'Ann', X'426F62'), ('2024-04-28 00:00:00', 4, 'Ann', 'Ann');");
    ASSERT_TRUE(load(0));
    QStringList loaded;
    for (const auto& entry : data.m_arrSchedule)
        loaded << entry->Speaker + u'|' + entry->Chairman;
    // The expected texts come from a plain query, so the test fixes that both ways of reading
    // agree.
    EXPECT_EQ(loaded, rows("SELECT [Speaker], [Chairman] FROM [Home Talks] ORDER BY [Last Given]"));
    // The same blob must read alike in either column: the Chairman of the third row equals the
    // Speaker of the second, taken from before the bar.
    EXPECT_EQ(loaded.value(2), QStringLiteral("Ann|") + loaded.value(1).section(u'|', 0, 0));
}
