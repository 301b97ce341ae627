/*
 * Checks two sets of pure functions without opening a window: the rules that turn the schedule's
 * state into the states of its controls, and the date changes that keep a day inside a shorter
 * month or year. The rules run from a table whose expected values come from one small helper.
 */
#include "HomeAwayControlRules.h"

#include <gtest/gtest.h>

namespace {
struct RuleCase {
    const char* name;
    int count;
    bool selected;
    int mode;
    bool todayOnwards;
    HomeAwayControlStates expected;
};

// The selection alone decides five of the fields: delete, modify and summary follow it, while the
// new entry and the "no summary" note are its opposite. The other three fields are given one by
// one.
HomeAwayControlStates States(bool find, bool selected, bool importExport, bool calendar) {
    HomeAwayControlStates s;
    s.find = find;
    s.deleteEntry = selected;
    s.newEntryShown = !selected;
    s.modifyEntryShown = selected;
    s.summaryShown = selected;
    s.noSummaryShown = !selected;
    s.importExport = importExport;
    s.updateGoogleCalendar = calendar;
    return s;
}

class ControlRulesTest : public ::testing::TestWithParam<RuleCase> {};
} // namespace

TEST_P(ControlRulesTest, Apply) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(HomeAwayControlRules(c.count, c.selected, c.mode, c.todayOnwards), c.expected);
}

// Between them the cases pin import and export to mode 0 without the today-onwards view, and the
// calendar update to mode 0 with it. Find depends on the count: off at 0, on at 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlRulesTest,
    ::testing::Values(RuleCase{"EmptySchedule", 0, false, 0, false, States(false, false, true, false)},
                      RuleCase{"SelectedDay", 3, true, 0, false, States(true, true, true, false)},
                      RuleCase{"TodayOnwardsHomeAway", 3, false, 0, true, States(true, false, false, true)},
                      RuleCase{"AwayMode", 3, true, 1, false, States(true, true, false, false)},
                      RuleCase{"AwayModeTodayOnwards", 3, false, 1, true, States(true, false, false, false)}),
    [](const ::testing::TestParamInfo<RuleCase>& p) { return std::string(p.param.name); });

// The day is cut back only when it does not exist: 31 January becomes 29 February in 2024 but 28
// February in 2023, while 15 March simply becomes 15 July.
TEST(DateChangeTest, AMonthOrYearTooShortForTheDayTakesItsLastDay) {
    EXPECT_EQ(DateInMonth(QDate(2024, 1, 31), 2), QDate(2024, 2, 29));
    EXPECT_EQ(DateInMonth(QDate(2023, 1, 31), 2), QDate(2023, 2, 28));
    EXPECT_EQ(DateInMonth(QDate(2024, 3, 31), 4), QDate(2024, 4, 30));
    EXPECT_EQ(DateInMonth(QDate(2024, 3, 15), 7), QDate(2024, 7, 15));
    EXPECT_EQ(DateInYear(QDate(2024, 2, 29), 2023), QDate(2023, 2, 28));
    EXPECT_EQ(DateInYear(QDate(2024, 2, 29), 2028), QDate(2028, 2, 29));
}
