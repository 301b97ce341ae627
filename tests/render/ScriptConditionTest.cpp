/*
 * These tests check how CScriptRenderCore::TestClause answers the conditions of an IF. One table
 * pairs a clause and a row with the expected answer, and a single parameterised test runs every
 * entry on a fresh core. The plain tests cover what the table cannot: a list of several clauses,
 * errors filed under the current command, and very deep nesting. For the error tests the command
 * must be set in RunContext before TestClause runs, because the messages are read back by that
 * command's address.
 */
#include "ScriptParser.h"
#include "ScriptRenderCore.h"

#include <gtest/gtest.h>

namespace {

// One IF clause as the run hands it over, the row it is tested against and the answer.
struct ScriptConditionCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and use
    // only characters GoogleTest accepts there.
    const char* name;
    // Read as UTF-8 because of the ¬ marks. Operators occur both bare and between ¬¬ marks, and
    // the table holds cases of each form.
    const char* clause;
    // Field values by name; left empty when the clause uses only literals or variables.
    ScriptValueMap row;
    bool holds;
};

class ScriptConditionTest : public ::testing::TestWithParam<ScriptConditionCase> {};

// Known is the only variable the test sets, so $Known resolves while $Nobody stands for an unknown
// one.
TEST_P(ScriptConditionTest, Holds) {
    CScriptRenderCore core;
    core.VariableValues->insert("Known", "Smith");
    // The parameter is const, so the test passes the address of its own copy.
    ScriptValueMap row = GetParam().row;
    EXPECT_EQ(core.TestClause(QString(), {QString::fromUtf8(GetParam().clause)}, &row, false, QString()),
              GetParam().holds);
}

// As numbers 10 is above 9, though as text it sorts below; 2.004 and 2.001 both count as 2.00; 10
// is 4 times 2.5. OR binds tighter than AND: with Talk 5 and Speaker Baker, the second case reads
// as false AND (false OR true), which is false, where AND first would give true. An unknown
// variable on the right makes the comparison false, so NOT turns it true, but one on the left or
// an <ERROR> text makes the condition false whatever the operator or NOT says.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ScriptConditionTest,
    ::testing::Values(
        ScriptConditionCase{"NumbersInTextCompareAsNumbers", "Talk¬¬>>¬¬9", {{"Talk", "10"}}, true},
        ScriptConditionCase{"NumbersCountToTwoDecimals", "2.004==2.001", {}, true},
        ScriptConditionCase{"MarkedNumbersCountToTwoDecimals", "2.004¬¬==¬¬2.001", {}, true},
        ScriptConditionCase{"YesIsTrue", "Flag¬¬==¬¬TRUE", {{"Flag", "Yes"}}, true},
        ScriptConditionCase{"YesIsNeverLessThanTrue", "Flag<<TRUE", {{"Flag", "Yes"}}, false},
        ScriptConditionCase{"TenIsAMultipleOfTwoAndAHalf", "10=*2.5", {}, true},
        ScriptConditionCase{"TenIsNoMultipleOfThree", "10=*3", {}, false},
        ScriptConditionCase{"NothingIsAMultipleOfZero", "10=*0", {}, false},
        ScriptConditionCase{"NotBindsToOneConditionAndOrComesFirst",
                            "NOT Talk==7 AND Speaker==Baker OR Speaker==Nobody",
                            {{"Talk", "5"}, {"Speaker", "Baker"}},
                            true},
        ScriptConditionCase{"AndOfAFalseConditionAndAnOr",
                            "Talk==7 AND Speaker==Nobody OR Speaker==Baker",
                            {{"Talk", "5"}, {"Speaker", "Baker"}},
                            false},
        ScriptConditionCase{"EmptyFieldIsEmptyString", "Speaker==$EmptyString", {{"Speaker", ""}}, true},
        ScriptConditionCase{
            "FilledFieldIsNotEmptyString", "Speaker==$EmptyString", {{"Speaker", "Ann"}}, false},
        ScriptConditionCase{"StartsWithIgnoresCase", "Smithson#=smith", {}, true},
        ScriptConditionCase{"ContainsIsForTextsOnly", "1234##23", {}, false},
        ScriptConditionCase{
            "UnknownRightVariableUnderNotHolds", "NOT Speaker==$Nobody", {{"Speaker", "Ann"}}, true},
        ScriptConditionCase{"UnknownLeftVariableFails", "$Nobody!=x", {}, false},
        ScriptConditionCase{"VariableIsLookedUp", "$Known==SMITH", {}, true},
        ScriptConditionCase{"DatesCompareByDay", "#2024 02 01#>>#2024 01 31#", {}, true},
        ScriptConditionCase{"BareFieldIsNotZero", "Talk", {{"Talk", "0"}}, false},
        ScriptConditionCase{"GroupsAreTestedFirst",
                            "(Talk==7 OR Talk==5) AND Speaker==Baker",
                            {{"Talk", "5"}, {"Speaker", "Baker"}},
                            true},
        ScriptConditionCase{
            "FailedSubstitutionIsFalse", "NOT Speaker==<ERROR>", {{"Speaker", "Ann"}}, false}),
    [](const ::testing::TestParamInfo<ScriptConditionCase>& param) { return std::string(param.param.name); });

TEST(ScriptConditionClauseTest, EveryClauseMustHoldAndNoneNeverHolds) {
    CScriptRenderCore core;
    // An empty list is false, not true for want of a failing clause.
    EXPECT_FALSE(core.TestClause(QString(), {}, nullptr, false, QString()));
    EXPECT_TRUE(core.TestClause(QString(), {"1==1", "2>>1"}, nullptr, false, QString()));
    EXPECT_FALSE(core.TestClause(QString(), {"1==1", "2<<1"}, nullptr, false, QString()));
}

TEST(ScriptConditionClauseTest, UnreadableConditionIsRecordedAgainstTheIf) {
    CScriptRenderCore core;
    CScriptCommand command;
    // Locals are destroyed in reverse order, so the scope ends while command and core still exist.
    CScriptRunScope scope(core.RunContext);
    core.RunContext.m_pCurrentCommand = &command;
    ScriptValueMap row{{"Speaker", "Smith"}};
    // A single = is no operator here, so the whole text is taken for a field name and looked up in
    // the row.
    EXPECT_FALSE(core.TestClause(QString(), {"Speaker = Smith"}, &row, false, QString()));
    EXPECT_TRUE(core.TestClause(QString(), {"[Speaker]"}, &row, false, QString()));
    const ScriptErrorMessages& errors = CScriptParser::GetCommandErrors(&command);
    // Two clauses were tested but only the first left a message; the bracketed field was found.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.begin()->first, "The query did not contain a field named 'Speaker = Smith'.");
    // The errors are found by the command's address, so they are dropped before this local ends
    // and its address can serve another command.
    CScriptParser::ForgetCommandErrors(&command);
}

TEST(ScriptConditionClauseTest, UnknownVariableIsRecordedAgainstTheIf) {
    CScriptRenderCore core;
    CScriptCommand command;
    CScriptRunScope scope(core.RunContext);
    core.RunContext.m_pCurrentCommand = &command;
    EXPECT_FALSE(core.TestClause(QString(), {"$Nobody==x"}, nullptr, false, QString()));
    const ScriptErrorMessages& errors = CScriptParser::GetCommandErrors(&command);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.begin()->first, "No such variable ($Nobody).");
    CScriptParser::ForgetCommandErrors(&command);
}

TEST(ScriptConditionClauseTest, DeepParenthesesGiveFalseWithoutACrash) {
    CScriptRenderCore core;
    // For depth 2 this gives ((a==a)). The inner condition is true, so a false answer can come
    // only from the depth.
    const auto nested = [](int depth) { return QString(depth, u'(') + "a==a" + QString(depth, u')'); };
    EXPECT_TRUE(core.TestClause(QString(), {nested(200)}, nullptr, false, QString()));
    EXPECT_FALSE(core.TestClause(QString(), {nested(1000)}, nullptr, false, QString()));
}

} // namespace
