/*
 * Checks commands whose number comes from an expression evaluated when a getter reads it. A setter
 * stores a plain number first, then m_strValueExpression is set; the getter evaluates the
 * expression, limits the result to the range of its command, and falls back on the stored number
 * if evaluation fails. Errors are recorded against the command that owns the expression, with or
 * without an active run.
 */
#include "ScriptParser.h"
#include "ScriptRunContext.h"

#include <gtest/gtest.h>

namespace {

// Each error comes with a flag; only texts whose flag is set are returned.
QStringList ScriptCommandValuesMessages(const CScriptCommand* command) {
    QStringList texts;
    for (const auto& [text, recorded] : CScriptParser::GetCommandErrors(command))
        if (recorded) texts << text;
    return texts;
}

struct ScriptCommandValuesCase {
    const char* name;
    int type;
    // The number given to the setter, and the fallback when the expression is empty or fails.
    quint8 stored;
    const char* expression;
    int value;
};

// gtest finds this function by its name and argument type and uses it to show the parameter in
// failure messages.
void PrintTo(const ScriptCommandValuesCase& c, std::ostream* os) {
    *os << c.expression;
}

class ScriptCommandValuesTable : public ::testing::TestWithParam<ScriptCommandValuesCase> {};

TEST_P(ScriptCommandValuesTable, ReadsTheEvaluatedNumber) {
    const ScriptCommandValuesCase& c = GetParam();
    CScriptCommand command;
    if (c.type == SCRIPT_LINESPACING)
        command.SetLineSpacing(c.stored);
    else if (c.type == SCRIPT_BLANK)
        command.SetBlank(c.stored);
    else
        command.SetTab(true, c.stored, 2);
    command.m_strValueExpression = QString::fromUtf8(c.expression);
    bool absolute = false;
    quint8 position = 0, alignment = 0;
    command.GetTab(absolute, position, alignment);
    const int value = c.type == SCRIPT_LINESPACING ? command.GetLineSpacing()
                      : c.type == SCRIPT_BLANK     ? command.GetBlankCount()
                                                   : position;
    EXPECT_EQ(value, c.value);

    // A copy holds the number of the moment, with the expression.
    CScriptCommand copy(command);
    EXPECT_EQ(copy.m_strValueExpression, command.m_strValueExpression);
    EXPECT_EQ(c.type == SCRIPT_LINESPACING ? copy.m_nSize : copy.m_nCount, c.value);
}

// Line spacing is held in tenths and limited to 10 to 20: "1.5" gives 15 and "3" gives 20. The
// limit has to come before narrowing to a byte, since "26" means 260, which would wrap to 4. Blank
// counts and tab positions drop the fraction and are limited to 0 to 255.
const ScriptCommandValuesCase kScriptCommandValuesCases[] = {
    {"SpacingOneAndAHalf", SCRIPT_LINESPACING, 10, "1.5", 15},
    {"SpacingLimitedAbove", SCRIPT_LINESPACING, 10, "3", 20},
    {"SpacingLimitedBelow", SCRIPT_LINESPACING, 10, "0.5", 10},
    {"SpacingFailingKeepsStored", SCRIPT_LINESPACING, 15, "1 / 0", 15},
    {"SpacingStoredLimited", SCRIPT_LINESPACING, 30, "", 20},
    {"BlankFractionDropped", SCRIPT_BLANK, 1, "2.9", 2},
    {"SpacingPastTwoStaysDouble", SCRIPT_LINESPACING, 10, "26", 20},
    {"BlankPastTheLimitIsTheMost", SCRIPT_BLANK, 1, "300", 255},
    {"BlankNegativeIsNone", SCRIPT_BLANK, 1, "-1", 0},
    {"BlankFailingKeepsStored", SCRIPT_BLANK, 3, "$Nope", 3},
    {"BlankWithoutExpression", SCRIPT_BLANK, 4, "", 4},
    {"TabFromExpression", SCRIPT_TAB, 1, "2 * 3", 6},
    {"TabHugeIsTheLastStop", SCRIPT_TAB, 1, "1e300", 255},
    {"TabPastTheLastStop", SCRIPT_TAB, 1, "300", 255},
    {"TabNegativeIsTheFirstStop", SCRIPT_TAB, 1, "-4", 0},
};

// gtest builds test names from these, so each must be unique and free of blanks and punctuation.
std::string ScriptCommandValuesCaseName(const ::testing::TestParamInfo<ScriptCommandValuesCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Getters, ScriptCommandValuesTable, ::testing::ValuesIn(kScriptCommandValuesCases),
                         ScriptCommandValuesCaseName);

TEST(ScriptCommandValuesTest, EvaluationLeavesTheCurrentCommandAsItWas) {
    CScriptCommand running, blank;
    blank.SetBlank(2);
    blank.m_strValueExpression = QStringLiteral("$lines + 1");
    ScriptValueMap variables{{"lines", "4"}};
    blank.m_pEvalVariables = &variables;
    CScriptRunContext run;
    // Another command is made current, so a pointer left changed or an error charged to the wrong
    // command would show.
    run.m_pCurrentCommand = &running;
    CScriptRunScope scope(run);
    // With lines = 4 the expression gives 5; the argument 0 is just the fallback.
    EXPECT_EQ(blank.EvaluateNumber(0), 5);
    EXPECT_EQ(run.m_pCurrentCommand, &running);

    blank.m_strValueExpression = QStringLiteral("$other");
    EXPECT_EQ(blank.EvaluateNumber(7.5), 7.5);
    EXPECT_EQ(run.m_pCurrentCommand, &running);
    // The error belongs to the command whose expression failed.
    EXPECT_EQ(ScriptCommandValuesMessages(&blank), QStringList{QStringLiteral("No such variable ($other).")});
    EXPECT_TRUE(ScriptCommandValuesMessages(&running).isEmpty());
}

TEST(ScriptCommandValuesTest, OutsideARunErrorsAreStillRecorded) {
    CScriptCommand spacing;
    spacing.SetLineSpacing(12);
    spacing.m_strValueExpression = QStringLiteral("x / 2");
    // A text divided by 2 fails, so the stored 12 is returned, and the error is recorded though no
    // run context is active.
    EXPECT_EQ(spacing.GetLineSpacing(), 12);
    EXPECT_EQ(ScriptCommandValuesMessages(&spacing),
              QStringList{QStringLiteral("Cannot use this operator ('/') on non-numeric quantities.")});
    EXPECT_EQ(CScriptRunContext::Active(), nullptr);
}

} // namespace
