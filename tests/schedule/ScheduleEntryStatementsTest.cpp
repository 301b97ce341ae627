/*
 * Checks the SQL that CScheduleEntryStatements builds for a schedule entry and what running it
 * leaves in the database. The first test and the neighbour query test compare whole statement
 * texts without a database; the others save, delete or search through the fixture's database and
 * read the result back. Two helpers build the records, and an away talk's EditState chooses its
 * statement: 1 updates, 2 inserts, 3 deletes and 0 does nothing. Mode 0 works on home and away
 * talks together, while mode 1 leaves the home table alone.
 */
#include "ScheduleEntryStatements.h"
#include "DBException.h"
#include "ScheduleFixture.h"
#include "TalkEntryRecord.h"

namespace {

// Home entry and away talks share this date, as an entry's away talks belong to its day. The
// statements write it as #2024 05 19#.
const QDateTime kStatementsDate(QDate(2024, 5, 19), QTime(0, 0));

// Every text field gets its own value, so a column paired with the wrong field shows in the
// statement. Tentative and the override time keep their defaults of a new record, and tests change
// them where needed.
CTalkEntryRecord StatementsEntry() {
    CTalkEntryRecord entry;
    entry.Date = kStatementsDate;
    entry.TalkNumber = 12;
    entry.Congregation = QStringLiteral("North");
    entry.Chairman = QStringLiteral("A");
    entry.Reader = QStringLiteral("B");
    entry.Interpreter = QStringLiteral("C");
    entry.Hospitality = QStringLiteral("D");
    entry.Conductor = QStringLiteral("E");
    entry.Miscellaneous = QStringLiteral("F");
    entry.Miscellaneous2 = QStringLiteral("G");
    entry.Miscellaneous3 = QStringLiteral("H");
    entry.VideoConferenceHost = QStringLiteral("I");
    entry.VideoConferenceCoHost = QStringLiteral("J");
    entry.Speaker = QStringLiteral("Sam");
    entry.Id = 7;
    return entry;
}

// The id matters only for states 1 and 3, whose statements select by it; a talk to be inserted can
// leave it at 0.
std::unique_ptr<CAwayTalkRecord> StatementsAway(const QString& brother, int state, int id = 0) {
    auto away = std::make_unique<CAwayTalkRecord>();
    away->Date = kStatementsDate;
    away->TalkNumber = 45;
    away->Congregation = QStringLiteral("East");
    away->Brother = brother;
    away->EditState = state;
    away->Id = id;
    return away;
}

} // namespace

TEST(ScheduleEntryStatementsTest, TheStatementsAreWrittenColumnByColumn) {
    CTalkEntryRecord entry = StatementsEntry();
    // The entry's id 7 does not appear, since the insert leaves it to the database. Without an
    // override time the last value is an empty text. The double blanks before two of the column
    // names belong to the exact text.
    EXPECT_EQ(
        CScheduleEntryStatements::HomeInsert(entry),
        QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], Congregation, Chairman, "
                       "Reader, Interpreter, Hospitality, Conductor, Miscellaneous,  Miscellaneous2,  "
                       "Miscellaneous3, [Video Conference Host], [Video Conference CoHost], Speaker, "
                       "Tentative, OverrideTime) VALUES (#2024 05 19#, 12, 'North', 'A', 'B', 'C', 'D', "
                       "'E', 'F', 'G', 'H', 'I', 'J', 'Sam', 0, '')"));
    // A tentative flag of 1 must be written as -1, the value the yes/no column uses for yes.
    entry.Tentative = 1;
    entry.HasOverrideTime = 1;
    // Only the time of day reaches the statement: 19:05 becomes '7:05 PM', and the 1899 date is
    // dropped.
    entry.OverrideTime = QDateTime(QDate(1899, 12, 30), QTime(19, 5));
    EXPECT_EQ(CScheduleEntryStatements::HomeUpdate(entry),
              QStringLiteral("UPDATE [Home Talks] SET [Talk Number]=12, Chairman='A', Reader='B', "
                             "Interpreter='C', Miscellaneous='F', Miscellaneous2='G', Miscellaneous3='H', "
                             "Congregation='North', Speaker='Sam', Hospitality='D', Conductor='E', "
                             "[Video Conference Host]='I', [Video Conference CoHost]='J', Tentative=-1, "
                             "[Last Given]=#2024 05 19#, OverrideTime='7:05 PM' WHERE id=7"));

    // State 2 inserts even though this talk has id 9, so the state decides and not the id.
    const auto away = StatementsAway(QStringLiteral("Adam"), 2, 9);
    EXPECT_EQ(CScheduleEntryStatements::AwayStatement(*away),
              QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], Congregation, Brother, "
                             "Tentative, OverrideTime) VALUES (#2024 05 19#, 45, 'East', 'Adam', 0, '')"));
    away->EditState = 1;
    away->Tentative = 1;
    EXPECT_EQ(
        CScheduleEntryStatements::AwayStatement(*away),
        QStringLiteral("UPDATE [Away Talks] SET [Talk Date]=#2024 05 19#, [Talk Number]=45, "
                       "Congregation='East', Brother='Adam', Tentative=-1, OverrideTime='' WHERE id=9"));
    away->EditState = 3;
    EXPECT_EQ(CScheduleEntryStatements::AwayStatement(*away),
              QStringLiteral("DELETE FROM [Away Talks] WHERE id=9"));
    // An unchanged talk gives an empty text, which means there is nothing to run.
    away->EditState = 0;
    EXPECT_TRUE(CScheduleEntryStatements::AwayStatement(*away).isEmpty());
    // Selects by date alone, so it takes all away talks of the day, whatever their ids.
    EXPECT_EQ(CScheduleEntryStatements::AwayDeleteOfDate(kStatementsDate),
              QStringLiteral("DELETE FROM [Away Talks] WHERE [Talk Date]=#2024 05 19#"));
    EXPECT_EQ(CScheduleEntryStatements::HomeDelete(7), QStringLiteral("DELETE FROM [Home Talks] WHERE id=7"));
}

// One expected text serves both tables, because the home Speaker and the away Brother have to
// follow the same rule.
struct ScheduleEntryNameCase {
    const char* name;
    QString given;
    QString stored;
};

class ScheduleEntryStoredNameTest : public ScheduleTest,
                                    public ::testing::WithParamInterface<ScheduleEntryNameCase> {};

TEST_P(ScheduleEntryStoredNameTest, NamesAreStoredAsMakeSqlTextLeavesThem) {
    CTalkEntryRecord entry = StatementsEntry();
    entry.Speaker = GetParam().given;
    entry.AwayTalks.push_back(StatementsAway(GetParam().given, 2));
    // Mode 0 with the last argument true inserts the home row along with the away talk.
    CScheduleEntryStatements::SaveEntry(db(), entry, 0, true);
    EXPECT_EQ(rows("SELECT [Speaker] FROM [Home Talks]"), QStringList{GetParam().stored});
    EXPECT_EQ(rows("SELECT [Brother] FROM [Away Talks]"), QStringList{GetParam().stored});
}

// Blanks and tabs around a name are cut off, but a name that is just one blank is kept. The quote
// in O'Neil is doubled only inside the SQL text, so the stored name has one again. The lambda's
// names become part of the test names, so they hold only letters.
INSTANTIATE_TEST_SUITE_P(Names, ScheduleEntryStoredNameTest,
                         ::testing::Values(ScheduleEntryNameCase{"Trimmed", QStringLiteral("  Sam Brown \t"),
                                                                 QStringLiteral("Sam Brown")},
                                           ScheduleEntryNameCase{"QuotesDoubled", QStringLiteral("O'Neil"),
                                                                 QStringLiteral("O'Neil")},
                                           ScheduleEntryNameCase{"SingleBlankKept", QStringLiteral(" "),
                                                                 QStringLiteral(" ")},
                                           ScheduleEntryNameCase{"EmptyStaysEmpty", QString(), QString()}),
                         [](const auto& each) { return std::string(each.param.name); });

// The time counts only when hasOverride is 1: the first case passes 19:05 without the flag and
// expects an empty text.
struct ScheduleEntryTimeCase {
    const char* name;
    int tentative;
    int hasOverride;
    QTime time;
    const char* stored;
};

class ScheduleEntryStoredTimeTest : public ScheduleTest,
                                    public ::testing::WithParamInterface<ScheduleEntryTimeCase> {};

TEST_P(ScheduleEntryStoredTimeTest, TentativeAndOverrideTimeAreStoredAsTheScheduleReadsThem) {
    CTalkEntryRecord entry = StatementsEntry();
    entry.Tentative = GetParam().tentative;
    entry.HasOverrideTime = GetParam().hasOverride;
    entry.OverrideTime = QDateTime(QDate(1899, 12, 30), GetParam().time);
    auto away = StatementsAway(QStringLiteral("Adam"), 2);
    away->Tentative = GetParam().tentative;
    away->HasOverrideTime = GetParam().hasOverride;
    away->OverrideTime = entry.OverrideTime;
    entry.AwayTalks.push_back(std::move(away));
    CScheduleEntryStatements::SaveEntry(db(), entry, 0, true);
    // The yes/no column as the program compares it.
    const QString where = QStringLiteral(" WHERE [Tentative]=%1").arg(GetParam().tentative ? -1 : 0);
    const QStringList expected{QString::fromLatin1(GetParam().stored)};
    EXPECT_EQ(rows(QStringLiteral("SELECT [OverrideTime] FROM [Home Talks]") + where), expected);
    EXPECT_EQ(rows(QStringLiteral("SELECT [OverrideTime] FROM [Away Talks]") + where), expected);
}

// A full hour loses its minutes, so 10:00 is stored as 10 AM while 19:05 keeps them as 7:05 PM.
INSTANTIATE_TEST_SUITE_P(Values, ScheduleEntryStoredTimeTest,
                         ::testing::Values(ScheduleEntryTimeCase{"NoOverride", 0, 0, QTime(19, 5), ""},
                                           ScheduleEntryTimeCase{"EveningOverride", 1, 1, QTime(19, 5),
                                                                 "7:05 PM"},
                                           ScheduleEntryTimeCase{"FullHour", 0, 1, QTime(10, 0), "10 AM"}),
                         [](const auto& each) { return std::string(each.param.name); });

class ScheduleEntrySaveTest : public ScheduleTest {};

// An entry is saved as a whole or not at all. The home row and Adam's talk are fine by themselves,
// and only the 60-character name fails, yet both tables must end up empty.
TEST_F(ScheduleEntrySaveTest, AFailingSecondAwayTalkLeavesTheWholeEntryUnwritten) {
    CTalkEntryRecord entry = StatementsEntry();
    entry.AwayTalks.push_back(StatementsAway(QStringLiteral("Adam"), 2));
    entry.AwayTalks.push_back(StatementsAway(QString(60, u'x'), 2));
    EXPECT_THROW(CScheduleEntryStatements::SaveEntry(db(), entry, 0, true), CDBException);
    EXPECT_TRUE(rows("SELECT * FROM [Home Talks]").isEmpty());
    EXPECT_TRUE(rows("SELECT * FROM [Away Talks]").isEmpty());
}

TEST_F(ScheduleEntrySaveTest, AwayModeWritesNoHomeRowAndDeletesNone) {
    // The id is kept for the deletes further down, which need the row's real id and not the
    // helper's 7.
    const int home = addHomeRow(kStatementsDate, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    addAwayTalk(kStatementsDate.date(), QStringLiteral("East"), QStringLiteral("Adam"));
    addAwayTalk(kStatementsDate.date(), QStringLiteral("West"), QStringLiteral("Carl"));
    addAwayTalk(kStatementsDate.date().addDays(7), QStringLiteral("West"), QStringLiteral("Carl"));
    CTalkEntryRecord entry = StatementsEntry();
    // If mode 1 did write the home row, this name would replace Sam in the check below.
    entry.Speaker = QStringLiteral("Changed");
    entry.AwayTalks.push_back(StatementsAway(QStringLiteral("Dan"), 2));
    CScheduleEntryStatements::SaveEntry(db(), entry, 1, false);
    EXPECT_EQ(rows("SELECT [Speaker] FROM [Home Talks]"), QStringList{"Sam"});
    // Three seeded talks and Dan's new one make four; saving leaves the talks already stored for
    // that day in place.
    EXPECT_EQ(rows("SELECT count(*) FROM [Away Talks]"), QStringList{"4"});

    // With the real id set, a delete in mode 1 that wrongly touched the home table would hit this
    // row, so its survival proves something.
    entry.Id = home;
    // Removes every away talk of 19 May, Adam, Carl and Dan, though the entry itself lists only
    // Dan. Carl's talk of 26 May has another date and stays.
    CScheduleEntryStatements::DeleteEntry(db(), entry, 1);
    EXPECT_EQ(rows("SELECT [Speaker] FROM [Home Talks]"), QStringList{"Sam"});
    EXPECT_EQ(rows("SELECT [Brother] FROM [Away Talks]"), QStringList{"Carl"}) << "the next week's stays";
    // The same entry in mode 0 also deletes the home row by its id.
    CScheduleEntryStatements::DeleteEntry(db(), entry, 0);
    EXPECT_TRUE(rows("SELECT * FROM [Home Talks]").isEmpty());
}

struct ScheduleEntryNeighbourCase {
    const char* name;
    bool previous;
    int mode;
    bool todayOnwards;
    const char* sql;
};

class ScheduleEntryNeighbourQueryTest : public ::testing::TestWithParam<ScheduleEntryNeighbourCase> {};

// The entry lies on 19 May and today is 10 March, so each date in the expected text can be traced
// to its argument.
TEST_P(ScheduleEntryNeighbourQueryTest, TheQueryFollowsDirectionModeAndTodayOnwards) {
    const ScheduleEntryNeighbourCase& c = GetParam();
    EXPECT_EQ(CScheduleEntryStatements::NeighbourDateQuery(c.previous, c.mode, c.todayOnwards,
                                                           QDate(2024, 5, 19), QDate(2024, 3, 10)),
              QString::fromLatin1(c.sql));
}

// Today limits only the search backwards. Both next queries are asked with todayOnwards true and
// still have no lower bound. The comparison with the entry's date is strict, so the entry never
// finds itself, and the descending order makes TOP 1 the nearest earlier date.
INSTANTIATE_TEST_SUITE_P(
    Queries, ScheduleEntryNeighbourQueryTest,
    ::testing::Values(
        ScheduleEntryNeighbourCase{
            "PreviousAwayFromToday", true, 1, true,
            "SELECT TOP 1 [Talk Date] FROM [Away Talks] WHERE (([Talk Date] >= #2024 03 10# AND "
            "[Talk Date] < #2024 05 19#)) ORDER BY [Talk Date] DESC"},
        ScheduleEntryNeighbourCase{
            "PreviousAway", true, 1, false,
            "SELECT TOP 1 [Talk Date] FROM [Away Talks] WHERE (([Talk Date] < #2024 05 19#)) ORDER BY "
            "[Talk Date] DESC"},
        ScheduleEntryNeighbourCase{
            "PreviousHomeFromToday", true, 0, true,
            "SELECT TOP 1 [Last Given] FROM [Home Talks] WHERE (([Last Given] >= #2024 03 10# AND "
            "[Last Given] < #2024 05 19#)) ORDER BY [Last Given] DESC"},
        ScheduleEntryNeighbourCase{
            "PreviousHome", true, 0, false,
            "SELECT TOP 1 [Last Given] FROM [Home Talks] WHERE (([Last Given] < #2024 05 19#)) ORDER BY "
            "[Last Given] DESC"},
        ScheduleEntryNeighbourCase{
            "NextAway", false, 1, true,
            "SELECT TOP 1 [Talk Date] FROM [Away Talks] WHERE ((([Talk Date]) > #2024 05 19#)) ORDER "
            "BY [Talk Date]"},
        ScheduleEntryNeighbourCase{
            "NextHome", false, 0, true,
            "SELECT TOP 1 [Last Given] FROM [Home Talks] WHERE ((([Last Given]) > #2024 05 19#)) "
            "ORDER BY [Last Given]"}),
    [](const auto& each) { return std::string(each.param.name); });

// The dates of the two tables interleave around 17 March, so a search in the wrong table would
// return a wrong date and not just fail.
TEST_F(ScheduleEntrySaveTest, NeighboursComeFromTheModesOwnTable) {
    addHomeRow(QDate(2024, 3, 3), 12);
    addHomeRow(QDate(2024, 3, 31), 12);
    addAwayTalk(QDate(2024, 3, 24), QStringLiteral("East"), QStringLiteral("Adam"));
    addAwayTalk(QDate(2024, 3, 10), QStringLiteral("East"), QStringLiteral("Adam"));
    QString key;
    QDate date;
    // Key and date are reset before each search, so a result left from the one before cannot pass
    // for a new one.
    auto find = [&](bool previous, int mode, bool todayOnwards) {
        key.clear();
        date = QDate();
        return CScheduleEntryStatements::FindNeighbourDate(db(), previous, mode, todayOnwards,
                                                           QDate(2024, 3, 17), today(), key, date);
    };
    // The away talk of 24 March is nearer, but mode 0 looks only at home talks and so goes on to
    // the 31st.
    ASSERT_TRUE(find(false, 0, false));
    EXPECT_EQ(date, QDate(2024, 3, 31));
    EXPECT_EQ(key, QStringLiteral("2024-03-31"));
    ASSERT_TRUE(find(true, 0, false));
    EXPECT_EQ(date, QDate(2024, 3, 3));
    EXPECT_FALSE(find(true, 0, true)) << "3 March lies before today";
    // A search without a hit leaves the key as it was, here the cleared one.
    EXPECT_TRUE(key.isEmpty());
    ASSERT_TRUE(find(false, 1, false));
    EXPECT_EQ(date, QDate(2024, 3, 24));
    // The lower bound is today, 10 March, and includes it, unlike the strict bound at the starting
    // date.
    ASSERT_TRUE(find(true, 1, true));
    EXPECT_EQ(date, QDate(2024, 3, 10)) << "today itself is reached";
    // An empty table is an ordinary miss: the search returns false and does not throw.
    exec(QStringLiteral("DELETE FROM [Away Talks]"));
    EXPECT_FALSE(find(false, 1, false));
}
