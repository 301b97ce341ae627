/*
 * Puts names into the rows of a schedule, runs the conflict marking over them and compares the
 * marked cells with an expected list. Each table case supplies one date and may empty the brother
 * lists of some duties; the marks are then read back from the rows themselves. A separate test
 * runs the marking twice over the same rows, because the marks stay in the rows and outlive the
 * object that set them.
 */
#include "ConflictMarking.h"
#include "AssignmentRowsBuilder.h"

#include <gtest/gtest.h>

namespace {
using R = CAssignmentRows;

struct MarkingCase {
    const char* name;
    AssignmentTestDate date;
    // "row,column" of every marked cell, rows and columns as the grid counts them.
    QStringList expected;
    std::vector<int> withoutBrothers = {};

    void PrintTo(const MarkingCase& test, std::ostream* out) { *out << test.name; }
};

// The default speaker matches no other name in the table, so column 1 stays unmarked unless a case
// sets it. The same speaker also stands on the date before, which shows that one name on two dates
// is no conflict.
AssignmentTestDate ConflictDate(const std::vector<std::pair<int, QString>>& duties,
                                const QStringList& away = {},
                                const QString& speaker = QStringLiteral("Visitor")) {
    AssignmentTestDate date;
    date.homeSpeaker = speaker;
    date.duties = duties;
    date.awaySpeakers = away;
    return date;
}

// Goes row by row, then by column. The comparison respects order, so an expected list must be
// sorted the same way, "2,4" before "3,2".
QStringList ConflictMarksOf(const CAssignmentRows& rows) {
    QStringList marks;
    for (int row = 1; row <= rows.Count(); ++row)
        for (int column = 0; column < R::ColumnCount; ++column)
            if (rows.Row(row).marked[size_t(column)]) marks << QStringLiteral("%1,%2").arg(row).arg(column);
    return marks;
}

class ConflictMarkingTableTest : public ::testing::TestWithParam<MarkingCase> {};

TEST_P(ConflictMarkingTableTest, MarksTheCells) {
    const MarkingCase& test = GetParam();
    // A date before keeps the row numbers honest: the tested date starts at row 2.
    CAssignmentRows rows = BuildAssignmentRows({ConflictDate({{R::Chairman, "Z"}}), test.date});
    CConflictMarking::BrothersByDuty brothers;
    // "someone" is none of the tested names and conflicts are still marked, so what counts in
    // these cases is whether a duty's list is empty.
    brothers.fill({QStringLiteral("someone")});
    for (int duty : test.withoutBrothers)
        brothers[size_t(duty)].clear();
    CConflictMarking(rows, brothers).Run();
    EXPECT_EQ(ConflictMarksOf(rows), test.expected);
}

// Away talks take one row each, starting at the date's first row: with {"P", "X"}, P is in row 2
// and X in row 3, so a chairman X gives "2,4" and "3,2".
INSTANTIATE_TEST_SUITE_P(
    Cases, ConflictMarkingTableTest,
    ::testing::Values(
        MarkingCase{
            "ChairmanIsReader", ConflictDate({{R::Chairman, "X"}, {R::Reader, "X"}}), {"2,4", "2,5"}},
        MarkingCase{
            "ChairmanGivesTheSecondAwayTalk", ConflictDate({{R::Chairman, "X"}}, {"P", "X"}), {"2,4", "3,2"}},
        MarkingCase{"OneBrotherInTwoAwayTalks", ConflictDate({}, {"X", "X"}), {"2,2", "3,2"}},
        MarkingCase{"NamesDifferingInCaseOnly",
                     ConflictDate({{R::Chairman, "john"}, {R::Reader, "John"}}),
                     {"2,4", "2,5"}},
        MarkingCase{"NoneIsNeverMarked", ConflictDate({}, {}, QStringLiteral("(None)")), {}},
        MarkingCase{"CustomDutyIsChairman",
                     ConflictDate({{R::Chairman, "X"}, {R::Miscellaneous, "X"}}),
                     {"2,4", "2,8"}},
        MarkingCase{
            "HomeSpeakerGivesAnAwayTalk", ConflictDate({}, {"X"}, QStringLiteral("X")), {"2,1", "2,2"}},
        MarkingCase{"AwaySpeakerIsCoHost", ConflictDate({{R::CoHost, "X"}}, {"P", "X"}), {"2,10", "3,2"}},
        MarkingCase{"InterpreterWithoutBrothersTakesNoPart",
                     ConflictDate({{R::Interpreter, "X"}, {R::Chairman, "X"}}),
                     {},
                     {R::Interpreter}},
        MarkingCase{"InterpreterWithBrothersTakesPart",
                     ConflictDate({{R::Interpreter, "X"}, {R::Chairman, "X"}}),
                     {"2,3", "2,4"}}),
    [](const ::testing::TestParamInfo<MarkingCase>& each) { return std::string(each.param.name); });

TEST(ConflictMarkingTest, ARunForgetsTheMarksOfTheLastOne) {
    CAssignmentRows rows = BuildAssignmentRows({ConflictDate({{R::Chairman, "X"}, {R::Reader, "X"}})});
    CConflictMarking::BrothersByDuty brothers;
    brothers.fill({QStringLiteral("someone")});
    CConflictMarking(rows, brothers).Run();
    EXPECT_EQ(ConflictMarksOf(rows).size(), 2);
    // Ends the conflict in row 1, the only date here, so a mark found after the second run could
    // only be left over from the first.
    rows.SetText(1, R::DutyColumn(R::Reader), QStringLiteral("Y"));
    CConflictMarking(rows, brothers).Run();
    EXPECT_TRUE(ConflictMarksOf(rows).isEmpty());
}
} // namespace
