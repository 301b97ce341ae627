/*
 * Evaluates script expressions and checks both the value and the message left on the current
 * command. The fixture makes a run active, and evaluate() and messages() then show the two
 * outcomes of the same call; the tables feed them one case at a time. Further tests call the steps
 * beneath evaluation directly: separating tokens, pairing brackets and finding a function name.
 * The last ones set bounds on nesting, value length and time, and check that a stop request ends
 * the work.
 */
#include "ScriptParser.h"
#include "ScriptRunContext.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>

namespace {

// The text an expression gives when it cannot be evaluated. It is an ordinary string, so tests
// also look at messages() to tell a reported failure from a silent one.
const QString kError = QStringLiteral("<ERROR>");

// A run with a current command, the variables $d, $e, $Name and the local congregation.
class ScriptExpressionFixture : public TessaryTest {
protected:
    // The base class is set up first because clock() belongs to the test environment. The fixed
    // time keeps results independent of the day of the run. The scope then makes m_run the active
    // run, through which errors find m_command.
    void SetUp() override {
        TessaryTest::SetUp();
        clock().set(QDateTime(QDate(2024, 1, 15), QTime(9, 30)));
        m_variables = {{"d", "#2024 01 31#"}, {"e", "#2024 03 01#"}, {"Name", "Smith"}};
        m_run.m_pCurrentCommand = &m_command;
        m_run.m_pVariableValues = &m_variables;
        m_scope = std::make_unique<CScriptRunScope>(m_run);
        SetCriteriaContextForTest();
    }
    // Undoes SetUp in reverse: the run stops being active before the environment is taken down.
    void TearDown() override {
        m_scope.reset();
        TessaryTest::TearDown();
    }
    // These names are not in m_variables, so a case that reads $LocalCong shows that the lookup
    // also goes to the run's criteria context.
    void SetCriteriaContextForTest() {
        m_run.m_mapCriteriaContext.insert("LocalCong", "Northside");
        m_run.m_mapCriteriaContext.insert("RangeStart", "#2024 01 01#");
        m_run.m_mapCriteriaContext.insert("RangeEnd", "#2024 12 31#");
    }
    // Passes no row, no talks and no assigned variable. The map goes in by pointer, so a test can
    // insert variables before it calls this.
    QString evaluate(const QString& expression) {
        return CScriptParser::EvaluateExpression(expression, &m_variables, nullptr, nullptr, QString());
    }
    // Lists the recorded texts in alphabetical order, not in the order in which they were
    // reported.
    QStringList messages() const {
        QStringList texts;
        for (const auto& [text, recorded] : CScriptParser::GetCommandErrors(&m_command))
            if (recorded) texts << text;
        return texts;
    }

    // Messages are stored under this object's address. A test gets a fresh fixture and so starts
    // with no messages.
    CScriptCommand m_command;
    ScriptValueMap m_variables;
    CScriptRunContext m_run;
    // Declared after m_run so that it is destroyed first, even when TearDown has not reset it.
    std::unique_ptr<CScriptRunScope> m_scope;
};

struct ScriptExpressionCase {
    // Becomes part of the test's name, so it must be unique within its table and made of letters
    // and digits.
    const char* name;
    const char* expression;
    const char* value;
    const char* message; // "" when nothing is recorded
};

// Lets GoogleTest show the expression in its output where it would otherwise print the bytes of
// the struct.
void PrintTo(const ScriptExpressionCase& c, std::ostream* os) {
    *os << c.expression;
}

class ScriptExpressionTable : public ScriptExpressionFixture,
                              public ::testing::WithParamInterface<ScriptExpressionCase> {};

TEST_P(ScriptExpressionTable, GivesItsValueAndMessage) {
    const ScriptExpressionCase& c = GetParam();
    EXPECT_EQ(evaluate(QString::fromUtf8(c.expression)), QString::fromUtf8(c.value));
    const QString message = QString::fromUtf8(c.message);
    // Compares the whole list, so an unexpected extra message fails the case as surely as a
    // missing one.
    EXPECT_EQ(messages(), message.isEmpty() ? QStringList() : QStringList{message});
}

// Shared by the cases in which a term is missing. "1 2" is one of them: the 2 is taken as the
// operator, and then no term follows.
const char* const kEnd = "Found end of expression when expecting an expression term.";

// Operators have equal rank and work from left to right: 1 + 2 * 3 is 3 * 3 = 9, and 2 ^ 3 ^ 2 is
// 8 ^ 2 = 64. Plus joins texts unless both sides are numbers, and a text times a number is
// repeated. Minus counts a text as 0, so abc - 1 gives -1. A division by zero or a result out of
// range is reported with the message for non-numeric quantities. "- - 5" gives -5, since a second
// minus does not cancel the first.
const ScriptExpressionCase kOperatorCases[] = {
    {"NoPrecedence", "1 + 2 * 3", "9", ""},
    {"GroupFirst", "1 + (2 * 3)", "7", ""},
    {"SubtractLeftToRight", "10 - 2 - 3", "5", ""},
    {"PowerLeftToRight", "2 ^ 3 ^ 2", "64", ""},
    {"IntegerDivision", "7 \\ 2", "3", ""},
    {"IntegerDivisionTowardZero", "-7 \\ 2", "-3", ""},
    {"Remainder", "7 % 3", "1", ""},
    {"RemainderTakesLeftSign", "-7 % 3", "-1", ""},
    {"Division", "7 / 2", "3.5", ""},
    {"TokensSeparated", "1+2", "3", ""},
    {"TwoGroups", "(1 + 2) * (3 + 4)", "21", ""},
    {"DoubleParentheses", "((2))", "2", ""},
    {"NegatedFirstTerm", "- 5 + 1", "-4", ""},
    {"NegatedWrittenTogether", "-5 + 1", "-4", ""},
    {"NegationDoesNotCancel", "- - 5", "-5", ""},
    {"NegatedText", "-abc", "<ERROR>", "Can only negate numeric quantities."},
    {"WordPlusNumber", "abc + 1", "abc1", ""},
    {"QuotedNumberIsNumber", "\"5\" + 1", "6", ""},
    {"TextRepeated", "abc * 3", "abcabcabc", ""},
    {"TextRepeatedLessThanOnce", "abc * 0.5", "", ""},
    {"MultiplyByText", "3 * abc", "<ERROR>", "Cannot multiply by a non-numeric quantity ('abc')."},
    {"MinusOnText", "abc - 1", "-1", ""},
    {"DivideText", "abc / 2", "<ERROR>", "Cannot use this operator ('/') on non-numeric quantities."},
    {"UnknownOperator", "4 x 2", "<ERROR>", "Unknown / unsupported operator ('x')."},
    {"OperatorCharactersStayTogether", "4 ** 2", "<ERROR>", "Unknown / unsupported operator ('**')."},
    {"Empty", "", "<ERROR>", kEnd},
    {"EndsWithOperator", "1 +", "<ERROR>", kEnd},
    {"LoneMinus", "-", "<ERROR>", kEnd},
    {"TermWhereOperatorExpected", "1 2", "<ERROR>", kEnd},
    {"NumberAsOperator", "1 2 3", "<ERROR>", "Unknown / unsupported operator ('2')."},
    {"SpeechMarks", "&speech + \"Hi\" + &speech", "\"Hi\"", ""},
    {"DoubledApostrophes", "\"It''s\"", "It\"s", ""},
    {"CallWithBlankBeforeParenthesis", "ABS (-5)", "5", ""},
    {"GroupOfOne", "(5)", "5", ""},
    {"DigitIsNoFunctionName", "5 (2)", "<ERROR>", kEnd},
    {"UnmatchedParenthesis", "LEN(x + (y)", "<ERROR>", ""},
    {"CommaInsideLiteral", "UPPER_CASE(\"a,b\")", "A,B", ""},
    {"EmptyArgument", "LEFT(abc,)", "<ERROR>", kEnd},
    {"DivideByZero", "1 / 0", "<ERROR>", "Cannot use this operator ('/') on non-numeric quantities."},
    {"RemainderByZero", "5 % 0", "<ERROR>", "Cannot use this operator ('%') on non-numeric quantities."},
    {"IntegerDivisionByFraction", "5 \\ 0.5", "<ERROR>",
     "Cannot use this operator ('\\') on non-numeric quantities."},
    {"PowerOverflow", "10 ^ 400", "<ERROR>", "Cannot use this operator ('^') on non-numeric quantities."},
    {"RemainderBeyond32Bits", "5000000000 % 3", "<ERROR>",
     "Cannot use this operator ('%') on non-numeric quantities."},
    {"RepeatBeyond32Bits", "x * 5000000000", "<ERROR>",
     "Cannot use this operator ('*') on non-numeric quantities."},
    {"RepeatPastTheLimit", "x * 2000000", "<ERROR>",
     "Cannot use this operator ('*') on non-numeric quantities."},
    {"GroupValueIsNotReadAgain", "(\"1 +\") + 2", "1 +2", ""},
    {"QuoteInAFunctionValue", "UPPER_CASE(\"It''s\") + x", "IT\"Sx", ""},
};

// A date on the left moves by whole days: $d + 1.9 adds 1 day. Plus returns the bare date text,
// minus a quoted one. Two dates give the days between them: from 31 January to 1 March 2024 is 29
// + 1 = 30. On the right of a number a date is plain text, so 1 + $d joins the two and 5 - $d
// stays 5. A date literal written without quotes falls apart at its blanks, which is why '01' is
// reported as an operator.
const ScriptExpressionCase kTermCases[] = {
    {"Variable", "$Name", "Smith", ""},
    {"LocalCongregation", "$LocalCong", "Northside", ""},
    {"UnknownVariable", "$Nope", "<ERROR>", "No such variable ($Nope)."},
    {"DatePlusDays", "$d + 1", "2024-02-01 00:00:00", ""},
    {"DateMinusDays", "$d - 1", "\"2024-01-30 00:00:00\"", ""},
    {"DaysBetweenDates", "$e - $d", "30", ""},
    {"DatePlusFractionOfDays", "$d + 1.9", "2024-02-01 00:00:00", ""},
    {"DatePlusText", "$d + abc", "#2024 01 31#abc", ""},
    {"UnquotedDateLiteral", "#2024 01 31# + 1", "<ERROR>",
     "Cannot use this operator ('01') on non-numeric quantities."},
    {"DateKeyword", "$d#CUSTOMDATE[%d %B]", "31 January", ""},
    {"DatePastTheLastYear", "$d + 3000000", "Invalid DateTime", ""},
    {"NumberPlusDate", "1 + $d", "1#2024 01 31#", ""},
    {"NumberMinusDate", "5 - $d", "5", ""},
    {"DateMinusText", "$d - abc", "0", ""},
    {"TextMinusDate", "abc - $d", "0", ""},
    {"DateRepeated", "$d * 2", "#2024 01 31##2024 01 31#", ""},
    {"StoredDateMinusDays", "\"2024-03-01 10:30:00\" - 1", "\"2024-02-29 10:30:00\"", ""},
    {"DateMinusStoredDate", "$e - \"2024-01-01\"", "60", ""},
    {"NumberTextMinusDate", "\"12\" - $d", "12", ""},
};

// Names the test after its case, so that a failure or a filter shows "NoPrecedence" and not an
// index.
std::string ScriptExpressionCaseName(const ::testing::TestParamInfo<ScriptExpressionCase>& info) {
    return info.param.name;
}

// The two tables are separate instantiations of the same test, so a name has to be unique just
// within its own table.
INSTANTIATE_TEST_SUITE_P(Operators, ScriptExpressionTable, ::testing::ValuesIn(kOperatorCases),
                         ScriptExpressionCaseName);
INSTANTIATE_TEST_SUITE_P(Terms, ScriptExpressionTable, ::testing::ValuesIn(kTermCases),
                         ScriptExpressionCaseName);

// With a null variable map the criteria context is not consulted either, although it holds
// LocalCong.
TEST_F(ScriptExpressionFixture, WithoutVariablesEveryVariableIsUnknown) {
    EXPECT_EQ(CScriptParser::EvaluateExpression("$LocalCong", nullptr, nullptr, nullptr, QString()), kError);
    EXPECT_EQ(messages(), QStringList{"No such variable ($LocalCong)."});
}

TEST_F(ScriptExpressionFixture, NothingIsRecordedWhileTheRunScans) {
    // Set after the scope was opened: the flag is read when the error occurs, so changing it
    // during a run takes effect.
    m_run.m_bScanning = true;
    EXPECT_EQ(evaluate("1 / 0"), kError);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ScriptExpressionFixture, AVariableHoldingAnExpressionIsOnlyAText) {
    // The value looks like a group that contains its own variable. If the value were evaluated
    // again, it would never end; as a text it is returned unchanged, and + 1 joins a 1 to it.
    m_variables.insert("loop", "($loop)");
    EXPECT_EQ(evaluate("($loop)"), "($loop)");
    EXPECT_EQ(evaluate("(($loop)) + 1"), "($loop)1");
}

// Separated tokens have one blank between them, while signs such as <= and quoted texts stay
// whole. Inside the brackets of CUSTOMDATE the blank becomes ¬, so the date term remains one
// token.
TEST_F(ScriptExpressionFixture, TokensAreSeparatedByTheirKinds) {
    const struct {
        const char* text;
        const char* separated;
    } cases[] = {
        {"1+2*$x", "1 + 2 * $x"},
        {"ABS(-5)", "ABS ( - 5 )"},
        {"$d#CUSTOMDATE[%d %B]", "$d#CUSTOMDATE[%d¬%B]"},
        {"1.5+CURRENT.Name", "1.5 + CURRENT.Name"},
        {"Meeting_Time<=4", "Meeting_Time <= 4"},
        {"\"a b\"+1", "\"a b\" + 1"},
        {" a\t+\r\nb ", "a + b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CScriptParser::SeparateTokens(QString::fromUtf8(c.text)), QString::fromUtf8(c.separated))
            << c.text;
}

TEST_F(ScriptExpressionFixture, BracketsArePairedWithNesting) {
    qsizetype end = 0;
    QString inner;
    // The search starts at the opening bracket at index 1 and passes over the inner pair, so end
    // is 7, the index of the matching bracket.
    EXPECT_TRUE(CScriptParser::ExtractBracketed("f(a(b)c)d", 1, end, inner));
    EXPECT_EQ(end, 7);
    EXPECT_EQ(inner, "a(b)c");
    // Without a match the result is false, end is the length of the text (5) and inner holds the
    // rest after the opening bracket.
    EXPECT_FALSE(CScriptParser::ExtractBracketed("{a{b}", 0, end, inner, "{}"));
    EXPECT_EQ(end, 5);
    EXPECT_EQ(inner, "a{b}");
    // A pair text of another length means "()".
    EXPECT_FALSE(CScriptParser::ExtractBracketed("[x]", 0, end, inner, "[]x"));
    EXPECT_EQ(inner, "x]");
}

TEST_F(ScriptExpressionFixture, AFunctionNameStandsBeforeTheParenthesis) {
    // The position goes in and out: it starts on the S at 6 and is moved back to the A at 4. The
    // 10 is the index of the closing parenthesis, so the call text runs from 4 to 10 and keeps the
    // blank.
    qsizetype position = 6;
    QString call;
    EXPECT_TRUE(CScriptParser::GetFunctionNameAt("1 + ABS (2)", position, 10, call));
    EXPECT_EQ(position, 4);
    EXPECT_EQ(call, "ABS (2)");
    // From here the position is that of the opening parenthesis. A number or a variable before it
    // is not a function name.
    position = 2;
    EXPECT_FALSE(CScriptParser::GetFunctionNameAt("5 (2)", position, 4, call));
    position = 3;
    EXPECT_FALSE(CScriptParser::GetFunctionNameAt("$x (2)", position, 5, call));
}

TEST_F(ScriptExpressionFixture, DefaultValuesComeFromChoiceLists) {
    // The default is the first entry of a comma-separated list. A single entry without a comma
    // gives no default.
    ScriptValueMap choices{{"Answer", "Yes,No"}, {"Single", "Yes"}};
    m_run.m_pVariableChoices = &choices;
    EXPECT_EQ(CScriptParser::GetDefaultValue("Answer"), "Yes");
    EXPECT_EQ(CScriptParser::GetDefaultValue("Single"), "<NO DEFAULT>");
    EXPECT_EQ(CScriptParser::GetDefaultValue("Other"), "<NO DEFAULT>");
}

// Outside input must end quickly, with "<ERROR>" where it cannot be evaluated.
TEST_F(ScriptExpressionFixture, HostileExpressionsEndQuickly) {
    QElapsedTimer timer;
    timer.start();
    // Ten thousand levels are far beyond the nesting limit, so evaluation must give up early and
    // without a message.
    const QString nested = QString(10000, u'(') + u'1' + QString(10000, u')');
    EXPECT_EQ(evaluate(nested), kError);
    const QString calls = QString("ABS(").repeated(10000) + u'1' + QString(10000, u')');
    EXPECT_EQ(evaluate(calls), kError);
    const QString unmatched = QString("(1 + ").repeated(10000);
    EXPECT_EQ(evaluate(unmatched), kError);
    EXPECT_TRUE(messages().isEmpty());
    // The limit is 256 levels, and groups and calls count alike. In the mixed case 256 ones are
    // added to the innermost 1, which gives 257.
    EXPECT_EQ(evaluate(QString(256, u'(') + u'1' + QString(256, u')')), "1");
    EXPECT_EQ(evaluate(QString(257, u'(') + u'1' + QString(257, u')')), kError);
    EXPECT_EQ(evaluate(QString("ABS(").repeated(256) + u'1' + QString(256, u')')), "1");
    EXPECT_EQ(evaluate(QString("(1 + ").repeated(256) + u'1' + QString(256, u')')), "257");
    // Parentheses inside a quoted text are not nesting, so 300 of them are allowed.
    EXPECT_EQ(evaluate("\"" + QString(300, u'(') + "\""), QString(300, u'('));

    // Each operand fits, but the joined text would have 1,200,000 characters and pass the limit
    // for a value. Unlike too deep nesting, this is reported.
    m_variables.insert("x", QString(600000, u'x'));
    EXPECT_EQ(evaluate("$x + $x"), kError);
    EXPECT_EQ(messages(), QStringList{"Cannot use this operator ('+') on non-numeric quantities."});
    EXPECT_LT(timer.elapsed(), 5000);
}

// Each group is worked out once: 8,000 of them take a moment, not minutes.
TEST_F(ScriptExpressionFixture, ManyGroupsTakeTimeInProportionToTheirNumber) {
    const QString numbers = QString("(1) + ").repeated(8000) + "(1)";
    // A repeat adds "ab" and then "c", the first letter of "cd", so 4,000 of them give "abc" 4,000
    // times. Quoted texts and calls are included so that they are timed as well as plain numbers.
    const QString texts = QString("(\"ab\") + LEFT(\"cd\", 1) + ").repeated(4000) + "($Name)";
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(evaluate(numbers), "8001");
    EXPECT_EQ(evaluate(texts), QString("abc").repeated(4000) + "Smith");
    // Linear work takes a second or two even in a sanitizer build; the quadratic took minutes.
    EXPECT_LT(timer.elapsed(), 30000);
    EXPECT_TRUE(messages().isEmpty());
}

// The run's stop request (Escape) ends a long expression between two groups.
TEST_F(ScriptExpressionFixture, AStopRequestEndsALongExpression) {
    int asked = 0;
    // Answers true at the tenth question and at no other. A count of exactly 10 therefore proves
    // that evaluation stopped at once and did not ask again.
    m_run.m_fnStopRequested = [&asked] { return ++asked == 10; };
    EXPECT_EQ(evaluate(QString("(1) + ").repeated(1000) + "(1)"), kError);
    EXPECT_EQ(asked, 10);
    EXPECT_TRUE(messages().isEmpty());
    // With a request that is not granted, evaluation runs to its end.
    m_run.m_fnStopRequested = [] { return false; };
    EXPECT_EQ(evaluate("(1) + (2)"), "3");
}

} // namespace
