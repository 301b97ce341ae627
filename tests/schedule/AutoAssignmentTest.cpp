/*
 * Runs CAutoAssignment over small built schedules and checks which brother lands on each date.
 * Most of it is a table: a case builds its rows through a callback, gives the options and names
 * the column expected afterwards, and one parameterised test fills the rows and reads the column
 * back. The separate tests call BuildRotation, PickNextName and CollectBusyNames directly, and
 * check that CConflictMarking marks a double duty the assignment could not avoid. The candidates
 * are A, B and C, so an expected column can be worked out by hand as a rotation in which the name
 * just picked moves to the end.
 */
#include "AutoAssignment.h"
#include "AssignmentRowsBuilder.h"
#include "ConflictMarking.h"

#include <gtest/gtest.h>

namespace {
using R = CAssignmentRows;
const QStringList AutoAssignABC = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
const QString AutoAssignNone = QStringLiteral("(None)");

struct AutoAssignCase {
    const char* name;
    // A callback instead of finished rows, so the rows are built when the test runs and Run has a
    // fresh set to change.
    std::function<CAssignmentRows()> rows;
    AutoAssignOptions options;
    // Names in date order. A cell left unassigned is written as (None).
    QStringList expected;
    // Duties whose brothers lists are empty.
    std::vector<int> withoutBrothers = {};

    void PrintTo(const AutoAssignCase& test, std::ostream* out) { *out << test.name; }
};

// With the defaults, names already there are overwritten, conflict avoidance is off and dates
// without a home speaker are left out. start is an index into A, B, C, so 1 begins with B.
AutoAssignOptions AutoAssignOptionsOf(int duty, int start, bool keep = false, bool avoid = false,
                                      int weeks = 2, bool includeAll = false) {
    AutoAssignOptions options;
    options.duty = duty;
    options.startingNames = AutoAssignABC;
    options.startingIndex = start;
    options.keep = keep;
    options.avoidConflicts = avoid;
    options.weeks = weeks;
    options.includeAllDates = includeAll;
    options.localCongregation = QStringLiteral("Local");
    return options;
}

// The number goes into the speaker's name, so the home talk makes none of A, B and C busy. Cases
// that need a busy brother add a duty or an away talk to the returned date.
AssignmentTestDate AutoAssignSpoken(int n) {
    AssignmentTestDate date;
    date.homeSpeaker = QStringLiteral("Speaker %1").arg(n);
    date.congregation = QStringLiteral("Visitors");
    return date;
}

class AutoAssignmentTableTest : public ::testing::TestWithParam<AutoAssignCase> {};

TEST_P(AutoAssignmentTableTest, FillsTheColumn) {
    const AutoAssignCase& test = GetParam();
    CAssignmentRows rows = test.rows();
    CAutoAssignment::BrothersByDuty brothers;
    // Every duty gets the same three brothers before the lists named by the case are emptied.
    brothers.fill(AutoAssignABC);
    for (int duty : test.withoutBrothers)
        brothers[size_t(duty)].clear();
    // Run writes into the rows passed in, so the column is read from the same object afterwards.
    CAutoAssignment(rows, brothers, test.options).Run();
    EXPECT_EQ(AssignmentColumnOf(rows, test.options.duty), test.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoAssignmentTableTest,
    ::testing::Values(
        AutoAssignCase{"PlainRotationFromTheStartingName",
                       [] {
                           // Index 1 gives the rotation B, C, A, and the fourth date starts it
                           // again.
                           return BuildAssignmentRows({AutoAssignSpoken(1), AutoAssignSpoken(2),
                                                       AutoAssignSpoken(3), AutoAssignSpoken(4),
                                                       AutoAssignSpoken(5)});
                       },
                       AutoAssignOptionsOf(R::Chairman, 1),
                       {"B", "C", "A", "B", "C"}},
        AutoAssignCase{"KeptNameUsesNoTurn",
                       [] {
                           AssignmentTestDate kept = AutoAssignSpoken(2);
                           // With keep on, X stays and the rotation waits: C, who follows B, gets
                           // the third date and is not passed over.
                           kept.duties = {{R::Chairman, "X"}};
                           return BuildAssignmentRows({AutoAssignSpoken(1), kept, AutoAssignSpoken(3),
                                                       AutoAssignSpoken(4), AutoAssignSpoken(5)});
                       },
                       AutoAssignOptionsOf(R::Chairman, 1, true),
                       {"B", "X", "C", "A", "B"}},
        AutoAssignCase{"KeepNoOverwritesNames",
                       [] {
                           AssignmentTestDate set = AutoAssignSpoken(2);
                           // keep is off, so X is replaced and the date uses B's turn like an
                           // empty cell would.
                           set.duties = {{R::Chairman, "X"}};
                           return BuildAssignmentRows({AutoAssignSpoken(1), set, AutoAssignSpoken(3)});
                       },
                       AutoAssignOptionsOf(R::Chairman, 0),
                       {"A", "B", "C"}},
        AutoAssignCase{"ConductorStandsInOnlyWhenBusy",
                       [] {
                           // Conductors do not rotate: A, the starting name, serves on each date
                           // he can. On the third date A gives the talk in the local congregation,
                           // so B stands in, and A is back on the fourth.
                           AssignmentTestDate local;
                           local.homeSpeaker = QStringLiteral("A");
                           local.congregation = QStringLiteral("Local");
                           return BuildAssignmentRows(
                               {AutoAssignSpoken(1), AutoAssignSpoken(2), local, AutoAssignSpoken(4)});
                       },
                       AutoAssignOptionsOf(R::Conductor, 0),
                       {"A", "A", "B", "A"}},
        AutoAssignCase{"EachSubstituteConductorIsTheFirstAfterTheStartingName",
                       [] {
                           // Two dates need a substitute and both get B. If substitutes rotated,
                           // the second would be C.
                           AssignmentTestDate local;
                           local.homeSpeaker = QStringLiteral("A");
                           local.congregation = QStringLiteral("Local");
                           return BuildAssignmentRows(
                               {AutoAssignSpoken(1), AutoAssignSpoken(2), local, AutoAssignSpoken(4), local});
                       },
                       AutoAssignOptionsOf(R::Conductor, 0),
                       {"A", "A", "B", "A", "B"}},
        AutoAssignCase{"ConductorGivingAnAwayTalkIsBusy",
                       [] {
                           // A is away on the second date, which makes him busy although a visitor
                           // gives the home talk.
                           AssignmentTestDate away = AutoAssignSpoken(2);
                           away.awaySpeakers = {QStringLiteral("A")};
                           return BuildAssignmentRows({AutoAssignSpoken(1), away});
                       },
                       AutoAssignOptionsOf(R::Conductor, 0, false, true),
                       {"A", "B"}},
        AutoAssignCase{"AvoidanceSkipsRecentBrothersAndTakesTheFirstWhenAllAreBusy",
                       [] {
                           // Date 1 takes A, leaving B, C, A. On date 2 B has hospitality, so C is
                           // taken and B, A, C remain. On date 3 all three are busy within the
                           // window of 2 but none serves that day, so the first, B, is taken. On
                           // date 4 A's turn on date 1 lies outside the window and he is free
                           // again.
                           AssignmentTestDate second = AutoAssignSpoken(2);
                           second.duties = {{R::Hospitality, "B"}};
                           return BuildAssignmentRows(
                               {AutoAssignSpoken(1), second, AutoAssignSpoken(3), AutoAssignSpoken(4)});
                       },
                       AutoAssignOptionsOf(R::Chairman, 0, false, true, 2),
                       {"A", "C", "B", "A"}},
        AutoAssignCase{"WhenAllAreBusyAroundABrotherFreeThatDayIsTaken",
                       [] {
                           // The window of 1 covers both dates. On date 1 A is busy through date 2
                           // and B through his own hospitality, so C is taken and the rotation
                           // becomes A, B, C. On date 2 all three are busy in the window, but on
                           // the day itself only A is, so B is preferred to the first in line.
                           AssignmentTestDate first = AutoAssignSpoken(1);
                           first.duties = {{R::Hospitality, "B"}};
                           AssignmentTestDate second = AutoAssignSpoken(2);
                           second.duties = {{R::Hospitality, "A"}};
                           return BuildAssignmentRows({first, second});
                       },
                       AutoAssignOptionsOf(R::Chairman, 0, false, true, 1),
                       {"C", "B"}},
        AutoAssignCase{"TheReaderOfADateIsNotItsChairmanToo",
                       [] {
                           // A window of 0 still counts the other duties of the same date, so A,
                           // who reads, is passed over for B.
                           AssignmentTestDate read = AutoAssignSpoken(1);
                           read.duties = {{R::Reader, "A"}};
                           return BuildAssignmentRows({read});
                       },
                       AutoAssignOptionsOf(R::Chairman, 0, false, true, 0),
                       {"B"}},
        AutoAssignCase{"AvoidanceIgnoresADutyWithoutBrothers",
                       [] {
                           // Hospitality has no brothers in this case, so the B written there does
                           // not count and he gets date 2. With that list filled, the same cell
                           // leads to C, as in the avoidance case above.
                           AssignmentTestDate second = AutoAssignSpoken(2);
                           second.duties = {{R::Hospitality, "B"}};
                           return BuildAssignmentRows({AutoAssignSpoken(1), second});
                       },
                       AutoAssignOptionsOf(R::Chairman, 0, false, true, 2),
                       {"A", "B"},
                       {R::Hospitality}},
        AutoAssignCase{"NoWeeksCountsOnlyTheDateItself",
                       [] {
                           // B interprets on date 2, so C reads there. B was passed over and stays
                           // at the front, and he gets date 3 because his duty on date 2 is
                           // outside a window of 0.
                           AssignmentTestDate second = AutoAssignSpoken(2);
                           second.duties = {{R::Interpreter, "B"}};
                           return BuildAssignmentRows({AutoAssignSpoken(1), second, AutoAssignSpoken(3)});
                       },
                       AutoAssignOptionsOf(R::Reader, 0, false, true, 0),
                       {"A", "C", "B"}},
        AutoAssignCase{
            "LockedAndPlaceholderDatesKeepTheirCells",
            [] {
                // Neither the locked date nor the placeholder uses a turn, so B follows A on the
                // last date. The four dates give three column entries.
                AssignmentTestDate locked = AutoAssignSpoken(2);
                locked.image = R::LockedBox;
                AssignmentTestDate placeholder;
                placeholder.placeholder = true;
                return BuildAssignmentRows({AutoAssignSpoken(1), locked, placeholder, AutoAssignSpoken(3)});
            },
            AutoAssignOptionsOf(R::Chairman, 0),
            {"A", AutoAssignNone, "B"}},
        AutoAssignCase{"DateWithoutHomeSpeakerIsLeftAlone",
                       [] {
                           // The empty braces make a date with no home speaker. It stays at (None)
                           // and B's turn passes to the third date.
                           return BuildAssignmentRows({AutoAssignSpoken(1), {}, AutoAssignSpoken(3)});
                       },
                       AutoAssignOptionsOf(R::Chairman, 0),
                       {"A", AutoAssignNone, "B"}},
        AutoAssignCase{"IncludeAllDatesAssignsDatesWithoutHomeSpeaker",
                       [] {
                           // The same three dates as in the case before, but now the empty one
                           // takes B and the last date moves on to C.
                           return BuildAssignmentRows({AutoAssignSpoken(1), {}, AutoAssignSpoken(3)});
                       },
                       AutoAssignOptionsOf(R::Chairman, 0, false, false, 2, true),
                       {"A", "B", "C"}}),
    [](const ::testing::TestParamInfo<AutoAssignCase>& each) { return std::string(each.param.name); });

TEST(AutoAssignmentTest, RotationBeginsAtTheStartingNameAndPickingCycles) {
    QStringList rotation;
    // Index 2 starts at C and wraps round to the names before it.
    CAutoAssignment::BuildRotation(rotation, 2, AutoAssignABC);
    EXPECT_EQ(rotation, QStringList({"C", "A", "B"}));
    // C is busy, so A is picked and moved to the end while C keeps his place at the front: C, A, B
    // becomes C, B, A.
    EXPECT_EQ(CAutoAssignment::PickNextName(rotation, 2, AutoAssignABC, {QStringLiteral("C")}), "A");
    EXPECT_EQ(rotation, QStringList({"C", "B", "A"}));
    // All busy: the first of the rotation anyway.
    EXPECT_EQ(CAutoAssignment::PickNextName(rotation, 2, AutoAssignABC,
                                            {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}),
              "C");
    rotation.clear();
    // An empty rotation is first filled from the starting index, so 1 gives B.
    EXPECT_EQ(CAutoAssignment::PickNextName(rotation, 1, AutoAssignABC, {}), "B");
}

TEST(AutoAssignmentTest, WithNoBrotherFreeThatDayTheFirstServesTwiceAndIsMarked) {
    AssignmentTestDate full = AutoAssignSpoken(1);
    // Each of the three has a duty on the date itself, so even the search for someone free that
    // day finds nobody and A, first in the rotation, serves again.
    full.duties = {{R::Hospitality, "A"}, {R::Reader, "B"}, {R::Interpreter, "C"}};
    CAssignmentRows rows = BuildAssignmentRows({full});
    CAutoAssignment::BrothersByDuty brothers;
    brothers.fill(AutoAssignABC);
    CAutoAssignment(rows, brothers, AutoAssignOptionsOf(R::Chairman, 0, false, true, 0)).Run();
    const int row = rows.m_homeRows[0];
    EXPECT_EQ(rows.Text(row, R::DutyColumn(R::Chairman)), QStringLiteral("A"));
    // Marking is a separate pass that has to follow the assignment. It marks both of A's cells,
    // the new one and the one he had.
    CConflictMarking(rows, brothers).Run();
    EXPECT_TRUE(rows.Row(row).marked[size_t(R::DutyColumn(R::Chairman))]);
    EXPECT_TRUE(rows.Row(row).marked[size_t(R::DutyColumn(R::Hospitality))]);
}

TEST(AutoAssignmentTest, BusyNamesLeaveOutTheCustomDutyAndCountChairmanOfLaterDatesOnlyWhenKept) {
    AssignmentTestDate first = AutoAssignSpoken(1);
    AssignmentTestDate second = AutoAssignSpoken(2);
    // Each name tells which duty it came from, so the expected sets show what was counted. M2
    // appears in neither set.
    second.duties = {{R::Chairman, "C2"}, {R::Reader, "R2"}, {R::Miscellaneous, "M2"}, {R::Host, "H2"}};
    second.awaySpeakers = {QStringLiteral("W1"), QStringLiteral("W2")};
    CAssignmentRows rows = BuildAssignmentRows({first, second});
    CAutoAssignment::BrothersByDuty brothers;
    brothers.fill(AutoAssignABC);
    CAutoAssignment assignment(rows, brothers, AutoAssignOptionsOf(R::Chairman, 0));
    CAutoAssignment::BusySet busy;
    const int firstRow = rows.m_homeRows[0];
    // Seen from date 1 with a window of 1, date 2 is a later date. With false its chairman C2 and
    // reader R2 are left out, while its home speaker, away speakers and host count.
    assignment.CollectBusyNames(firstRow, 0, 1, false, busy);
    EXPECT_EQ(busy, CAutoAssignment::BusySet({"Speaker 1", "Speaker 2", "W1", "W2", "H2"}));
    assignment.CollectBusyNames(firstRow, 0, 1, true, busy);
    EXPECT_EQ(busy, CAutoAssignment::BusySet({"Speaker 1", "Speaker 2", "W1", "W2", "H2", "C2", "R2"}));
    // Earlier dates always count with chairman and reader.
    assignment.CollectBusyNames(rows.m_homeRows[1], 1, 1, false, busy);
    EXPECT_TRUE(busy.contains("Speaker 1"));
    EXPECT_FALSE(busy.contains("C2"));
}
} // namespace
