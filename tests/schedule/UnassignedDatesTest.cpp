/*
 * Checks the creation of placeholder talks for meeting dates that have none yet. The parameterised
 * part tests the pure date walk. The database part runs Create on the fixture's schedule and reads
 * both talk tables back as text rows in date order, while errors arrive through a callback and are
 * collected in a list. Together the tests fix which dates are filled, what a placeholder holds,
 * and how repeats, failures and commits behave.
 */
#include "UnassignedDates.h"
#include "ScheduleFixture.h"
#include "ScheduleStatementLog.h"

namespace {
// The meeting day counts from 0 for Sunday to 6 for Saturday; the cases with 7 and -1 expect no
// dates. Both ends of the period belong to it.
struct MeetingWalkCase {
    const char* name;
    QDate start, end;
    int meetingDay;
    QList<QDate> expected;
};

// GoogleTest finds this overload by argument type and prints the case's name in a failure instead
// of the bytes of the struct.
void PrintTo(const MeetingWalkCase& test, std::ostream* out) {
    *out << test.name;
}

class MeetingDatesTest : public ::testing::TestWithParam<MeetingWalkCase> {};

// For example, a walk from Monday 11 March to Saturday 23 March with day 0 gives only the 17th:
// the 10th lies before the start and the 24th after the end.
TEST_P(MeetingDatesTest, WalksTheWeeks) {
    const MeetingWalkCase& test = GetParam();
    EXPECT_EQ(CUnassignedDates::MeetingDates(test.start, test.end, test.meetingDay), test.expected);
}

// 10 March 2024 is a Sunday.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeetingDatesTest,
    ::testing::Values(
        MeetingWalkCase{"StartOnTheMeetingDayAndEndOnOne",
                        QDate(2024, 3, 10),
                        QDate(2024, 3, 24),
                        0,
                        {QDate(2024, 3, 10), QDate(2024, 3, 17), QDate(2024, 3, 24)}},
        MeetingWalkCase{
            "StartADayAfterTheMeetingDay", QDate(2024, 3, 11), QDate(2024, 3, 23), 0, {QDate(2024, 3, 17)}},
        MeetingWalkCase{"ShortPeriodWithoutTheMeetingDay", QDate(2024, 3, 11), QDate(2024, 3, 16), 0, {}},
        MeetingWalkCase{
            "SaturdayIsTheLastIndex", QDate(2024, 3, 10), QDate(2024, 3, 16), 6, {QDate(2024, 3, 16)}},
        MeetingWalkCase{"MondayIsIndexOne", QDate(2024, 3, 10), QDate(2024, 3, 11), 1, {QDate(2024, 3, 11)}},
        MeetingWalkCase{"DayOutsideTheWeekGivesNone", QDate(2024, 3, 10), QDate(2024, 4, 10), 7, {}},
        MeetingWalkCase{"NoSelectedDayGivesNone", QDate(2024, 3, 10), QDate(2024, 4, 10), -1, {}}),
    [](const ::testing::TestParamInfo<MeetingWalkCase>& each) { return std::string(each.param.name); });

class UnassignedDatesTest : public ScheduleTest {
protected:
    // The period covers three Sundays, 10, 17 and 24 March, which is why the tests expect three
    // rows for each kind. Options not set here keep their defaults, and tests change them on the
    // returned copy.
    UnassignedDatesOptions options(bool home, bool away) {
        UnassignedDatesOptions made;
        made.start = QDate(2024, 3, 10);
        made.end = QDate(2024, 3, 24);
        made.meetingDay = 0;
        made.createHome = home;
        made.createAway = away;
        return made;
    }
    void create(const UnassignedDatesOptions& made) {
        CUnassignedDates::Create(db(), made, [this](const QString& error) { m_errors << error; });
    }
    // The columns of a row are joined with a bar and an empty one leaves nothing between the bars.
    // The ordering by date lets the tests address a date by its index.
    QStringList homeRows() {
        return rows("SELECT [Last Given], [Talk Number], [Tentative], [Chairman], [Reader], [Speaker], "
                    "[Congregation], [Hospitality], [Conductor] FROM [Home Talks] ORDER BY [Last Given]");
    }
    QStringList awayRows() {
        return rows(
            "SELECT [Talk Date], [Talk Number], [Tentative], [Congregation], [Brother] FROM [Away Talks] "
            "ORDER BY [Talk Date]");
    }
    QStringList m_errors;
};

TEST_F(UnassignedDatesTest, HomePlaceholdersHoldBlanksAndToBeArranged) {
    UnassignedDatesOptions made = options(true, false);
    made.homeTentative = true;
    create(made);
    const QStringList home = homeRows();
    ASSERT_EQ(home.size(), 3);
    // 1000 is the number written for a talk to be arranged, and the 1 after it comes from
    // homeTentative. The six text columns each hold a single blank rather than nothing.
    EXPECT_EQ(home[0], QStringLiteral("2024-03-10 00:00:00|1000|1| | | | | | "));
    EXPECT_TRUE(awayRows().isEmpty());
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(UnassignedDatesTest, WithoutToBeArrangedTheTalkNumberIsLeftOut) {
    UnassignedDatesOptions made = options(false, true);
    made.awayToBeArranged = false;
    create(made);
    const QStringList away = awayRows();
    ASSERT_EQ(away.size(), 3);
    // Without the to-be-arranged option nothing stands between the first two bars, and the
    // tentative flag is 0.
    EXPECT_EQ(away[2], QStringLiteral("2024-03-24 00:00:00||0| | "));
    // Moving the end a week later leaves 31 March as the one date without a row, so the changed
    // options show up at index 3.
    made.end = QDate(2024, 3, 31);
    made.awayToBeArranged = true;
    made.awayTentative = true;
    create(made);
    EXPECT_EQ(awayRows().value(3), QStringLiteral("2024-03-31 00:00:00|1000|1| | "));
}

TEST_F(UnassignedDatesTest, ASecondRunCreatesNothing) {
    create(options(true, true));
    const QStringList home = homeRows();
    const QStringList away = awayRows();
    create(options(true, true));
    EXPECT_EQ(homeRows(), home);
    EXPECT_EQ(awayRows(), away);
}

// An away talk on the 17th does not stop a home placeholder for that day, nor does the home talk
// on the 24th stop an away one. The existing rows keep their own values, 15 and Brother.
TEST_F(UnassignedDatesTest, EachKindIsDecidedOnItsOwn) {
    addAwayTalk(QDate(2024, 3, 17), QStringLiteral("Elsewhere"), QStringLiteral("Brother"), 12);
    addHomeTalk(QDate(2024, 3, 24), QStringLiteral("Visitors"), QStringLiteral("Speaker"), 15);
    create(options(true, true));
    EXPECT_EQ(
        rows("SELECT [Last Given], [Talk Number] FROM [Home Talks] ORDER BY [Last Given]"),
        QStringList({"2024-03-10 00:00:00|1000", "2024-03-17 00:00:00|1000", "2024-03-24 00:00:00|15"}));
    EXPECT_EQ(rows("SELECT [Talk Date], [Brother] FROM [Away Talks] ORDER BY [Talk Date]"),
              QStringList({"2024-03-10 00:00:00| ", "2024-03-17 00:00:00|Brother", "2024-03-24 00:00:00| "}));
}

TEST_F(UnassignedDatesTest, NeitherKindCreatesNothing) {
    create(options(false, false));
    EXPECT_TRUE(homeRows().isEmpty());
    EXPECT_TRUE(awayRows().isEmpty());
}

TEST_F(UnassignedDatesTest, AFailedInsertIsReportedAndTheLaterDatesAreMade) {
    // RAISE(ABORT) undoes only the refused statement and leaves an open transaction alive, so the
    // rows for the 10th and 24th can still be committed. The pattern ends in % because the stored
    // date carries a time.
    rawSql("CREATE TRIGGER refuse BEFORE INSERT ON [Home Talks] WHEN NEW.[Last Given] LIKE '2024-03-17%' "
           "BEGIN SELECT RAISE(ABORT, 'no room on the 17th'); END;");
    create(options(true, false));
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors[0].contains(QStringLiteral("no room on the 17th"))) << m_errors[0].toStdString();
    EXPECT_EQ(rows("SELECT [Last Given] FROM [Home Talks] ORDER BY [Last Given]"),
              QStringList({"2024-03-10 00:00:00", "2024-03-24 00:00:00"}));
}
TEST_F(UnassignedDatesTest, APeriodOfAnyLengthIsCommittedOnce) {
    // The periods hold 3 and 53 Sundays. The second is 364 days long, so it has 52 weeks plus the
    // first day.
    for (const QDate& end : {QDate(2024, 3, 24), QDate(2025, 3, 9)}) {
        // Both tables are emptied so that the dates of the first pass do not count as taken in the
        // second.
        exec(QStringLiteral("DELETE FROM [Home Talks]"));
        exec(QStringLiteral("DELETE FROM [Away Talks]"));
        UnassignedDatesOptions made = options(true, true);
        made.end = end;
        // The log starts after the deletes, so it counts the commits of Create alone.
        const ScheduleStatementLog log(db());
        create(made);
        EXPECT_EQ(log.commits, 1) << end.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(homeRows().size(), CUnassignedDates::MeetingDates(made.start, end, 0).size());
        EXPECT_EQ(awayRows().size(), homeRows().size());
    }
    EXPECT_TRUE(m_errors.isEmpty());
}
} // namespace
