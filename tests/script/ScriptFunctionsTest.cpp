/*
 * Calls the script functions through whole expressions and checks the value and the recorded
 * message. The fixture supplies what they read: variables with their choice lists, a query row,
 * talk themes and an active run whose current command collects the errors. Five tables, for
 * dispatch, text, numbers, dates and looked-up values, go through one parameterized test. Separate
 * tests follow for behaviour that needs an assigned variable, a missing row or a direct
 * CallFunction. The catalogue tests at the end need no run, since they deal with function names,
 * help texts and the reading of talk numbers.
 */
#include "ScriptParser.h"
#include "ScriptRunContext.h"
#include "TestEnvironment.h"

namespace {

// A run with a current command, a row, talk titles and declared variables.
class ScriptFunctionsFixture : public TessaryTest {
protected:
    // The environment comes first because clock() depends on it. Choice lists are reached through
    // the run and not through the arguments of EvaluateExpression, so their pointer has to be set
    // here.
    void SetUp() override {
        TessaryTest::SetUp();
        clock().set(QDateTime(QDate(2024, 1, 15), QTime(9, 30)));
        m_run.m_pCurrentCommand = &m_command;
        m_run.m_pVariableValues = &m_variables;
        m_run.m_pVariableChoices = &m_choices;
        m_scope = std::make_unique<CScriptRunScope>(m_run);
    }
    void TearDown() override {
        // The run has to stop being active while the environment still exists.
        m_scope.reset();
        TessaryTest::TearDown();
    }
    // The last argument names the variable that the expression is assigned to. It is empty by
    // default, which means no assignment, and it matters for DEFAULT_VALUE() without an argument.
    QString evaluate(const QString& expression, const QString& assigned = QString()) {
        return CScriptParser::EvaluateExpression(expression, &m_variables, &m_row, &m_talks, assigned);
    }
    QStringList messages() const {
        QStringList texts;
        for (const auto& [text, recorded] : CScriptParser::GetCommandErrors(&m_command))
            if (recorded) texts << text;
        return texts;
    }

    CScriptCommand m_command;
    // Assigned has a value but no choice list, and Single has a list of one entry. Together with
    // Size they cover the different answers of DEFAULT_VALUE.
    ScriptValueMap m_variables{
        {"d", "#2024 01 31#"}, {"Size", "Medium"}, {"Assigned", "x"}, {"Single", "One"}};
    ScriptValueMap m_choices{{"Size", "Small,Medium,Large"}, {"Single", "Small"}};
    // Field names are matched with their letter case: Name is found, name is not. Number holds
    // text, yet it takes part in arithmetic.
    ScriptValueMap m_row{{"Name", "Smith"}, {"Number", "12"}, {"RowNumber", "3"}};
    // Talk 13 is present without a theme, while 99 is absent altogether. Both give an error value,
    // but just the first is reported.
    TalkThemeMap m_talks{{12, QString("Who Is God?")}, {13, std::nullopt}};
    // Holds pointers to the members above, so it is declared after them. The scope follows because
    // it refers to the run.
    CScriptRunContext m_run;
    std::unique_ptr<CScriptRunScope> m_scope;
};

struct ScriptFunctionCase {
    // GoogleTest accepts letters and digits here and needs the name to be unique within its table.
    const char* name;
    const char* expression;
    const char* value;
    const char* message; // "" when nothing is recorded
};

// Makes the output show the script call in place of the bytes of the struct.
void PrintTo(const ScriptFunctionCase& c, std::ostream* os) {
    *os << c.expression;
}

class ScriptFunctionTable : public ScriptFunctionsFixture,
                            public ::testing::WithParamInterface<ScriptFunctionCase> {};

// A new fixture is built for each case, so the message list starts empty and the comparison covers
// just this expression.
TEST_P(ScriptFunctionTable, GivesItsValueAndMessage) {
    const ScriptFunctionCase& c = GetParam();
    EXPECT_EQ(evaluate(QString::fromUtf8(c.expression)), QString::fromUtf8(c.value));
    const QString message = QString::fromUtf8(c.message);
    EXPECT_EQ(messages(), message.isEmpty() ? QStringList() : QStringList{message});
}

std::string ScriptFunctionCaseName(const ::testing::TestParamInfo<ScriptFunctionCase>& info) {
    return info.param.name;
}

// Names are matched in any letter case. Messages give a known function in lower case but an
// unknown one as typed. A count must be a whole number: "+2" and " 2" are accepted, while 2.5, a
// word and an empty text are reported as a wrong number of parameters, although the number is
// right. Arguments are evaluated from the inside out: LEN("abc") is 3, LEFT then gives "abc", and
// UPPER_CASE turns that into "ABC".
const ScriptFunctionCase kDispatchCases[] = {
    {"MixedCase", "Left(\"abc\", 2)", "ab", ""},
    {"LowerCase", "left(\"abc\", 2)", "ab", ""},
    {"UpperCase", "LEFT(\"abc\", 2)", "ab", ""},
    {"UnknownFunction", "LEFTX(\"abc\", 2)", "<ERROR>", "No such function (LEFTX() )."},
    {"UnknownKeepsItsCase", "Foo(1)", "<ERROR>", "No such function (Foo() )."},
    {"LeftWithOneArgument", "LEFT(\"abc\")", "<ERROR>", "Wrong number of parameters for left(). "},
    {"LeftWithThreeArguments", "LEFT(\"abc\", 1, 2)", "<ERROR>", "Wrong number of parameters for left(). "},
    {"LeftWithFraction", "LEFT(\"abc\", 2.5)", "<ERROR>", "Wrong number of parameters for left(). "},
    {"LeftWithWord", "LEFT(\"abc\", two)", "<ERROR>", "Wrong number of parameters for left(). "},
    {"LeftWithEmptyText", "LEFT(\"abc\", \"\")", "<ERROR>", "Wrong number of parameters for left(). "},
    {"LeftWithPlusSign", "LEFT(\"abc\", \"+2\")", "ab", ""},
    {"LeftWithLeadingBlank", "LEFT(\"abc\", \" 2\")", "ab", ""},
    {"NestedCalls", "UPPER_CASE(LEFT(\"abcdef\", LEN(\"abc\")))", "ABC", ""},
    {"CallInsideExpression", "LEN(\"abc\") * 2 + 1", "7", ""},
};

// Positions start at 0, and searches ignore case unless the last argument is 0. LAST_INDEX_OF
// returns where the match ends: in abcbc the last bc covers 3 and 4, so the result is 4, and with
// a limit of 3 it is 2. A start past the end is an error, except in an empty text, which gives -1.
// ELLIPSIS cuts at a blank and may exceed its limit by one: "abc ..." has 7 characters for a limit
// of 6. In "ab cde f" the blanks at 2 and 6 are equally far from 4, and NEAREST_SPACE takes the
// earlier one.
const ScriptFunctionCase kTextCases[] = {
    {"IndexOf", "INDEX_OF(b, abc)", "1", ""},
    {"IndexOfIgnoresCase", "INDEX_OF(B, abc)", "1", ""},
    {"IndexOfWithCase", "INDEX_OF(B, abc, 0, 0)", "-1", ""},
    {"IndexOfFromStart", "INDEX_OF(b, abcb, 2)", "3", ""},
    {"IndexOfFromLast", "INDEX_OF(b, abcb, 3)", "3", ""},
    {"IndexOfPastEnd", "INDEX_OF(b, abcb, 4)", "<ERROR>", "Parameter out of range for index_of(). "},
    {"IndexOfBeforeStart", "INDEX_OF(b, abcb, -1)", "<ERROR>", "Parameter out of range for index_of(). "},
    {"IndexOfInEmptyText", "INDEX_OF(b, \"\", 7)", "-1", ""},
    {"IndexOfEmptySubstring", "INDEX_OF(\"\", abc, 2)", "2", ""},
    {"LastIndexOf", "LAST_INDEX_OF(b, abcb)", "3", ""},
    {"LastIndexOfEndsAtLastCharacter", "LAST_INDEX_OF(bc, abcbc)", "4", ""},
    {"LastIndexOfBefore", "LAST_INDEX_OF(bc, abcbc, 3)", "2", ""},
    {"LastIndexOfMissing", "LAST_INDEX_OF(x, abc)", "-1", ""},
    {"LastIndexOfEmptySubstring", "LAST_INDEX_OF(\"\", abc, 1)", "1", ""},
    {"LastIndexOfPastEnd", "LAST_INDEX_OF(b, abc, 3)", "<ERROR>",
     "Parameter out of range for last_index_of(). "},
    {"CountWithoutOverlap", "COUNT(aa, aaaa)", "2", ""},
    {"CountIgnoresCase", "COUNT(A, banana)", "3", ""},
    {"CountWithCase", "COUNT(A, banana, 0)", "0", ""},
    {"CountEmptySubstring", "COUNT(\"\", banana)", "0", ""},
    {"LeftLongerThanText", "LEFT(abc, 5)", "abc", ""},
    {"LeftNegative", "LEFT(abc, -1)", "", ""},
    {"Right", "RIGHT(abcdef, 2)", "ef", ""},
    {"MidToEnd", "MID(abcdef, 2)", "cdef", ""},
    {"MidCount", "MID(abcdef, 2, 2)", "cd", ""},
    {"MidNegativeStart", "MID(abcdef, -3, 2)", "ab", ""},
    {"MidPastEnd", "MID(abcdef, 9)", "", ""},
    {"MidNegativeCount", "MID(abcdef, 1, -1)", "", ""},
    {"Len", "LEN(\"a b\")", "3", ""},
    {"LenEmpty", "LEN(\"\")", "0", ""},
    {"Trim", "TRIM(\"  a b \")", "a b", ""},
    {"LowerCaseText", "LOWER_CASE(\"AbC\")", "abc", ""},
    {"EllipsisAtWord", "ELLIPSIS(\"The quick brown fox\", 10)", "The ...", ""},
    {"EllipsisOneLonger", "ELLIPSIS(\"abc def\", 6)", "abc ...", ""},
    {"EllipsisNoBlank", "ELLIPSIS(abcdefghij, 5)", " ...", ""},
    {"EllipsisShortEnough", "ELLIPSIS(abc, 3)", "abc", ""},
    {"EllipsisEmptyNegative", "ELLIPSIS(\"\", -1)", " ...", ""},
    {"EllipsisEmptyZero", "ELLIPSIS(\"\", 0)", "", ""},
    {"NextSpace", "NEXT_SPACE(\"ab cd\", 0)", "2", ""},
    {"NextSpaceNone", "NEXT_SPACE(\"ab cd\", 3)", "5", ""},
    {"NextSpaceEmpty", "NEXT_SPACE(\"\", 0)", "0", ""},
    {"PrevSpace", "PREV_SPACE(\"ab cd\", 4)", "2", ""},
    {"PrevSpaceNone", "PREV_SPACE(\"ab cd\", 1)", "-1", ""},
    {"PrevSpacePastEnd", "PREV_SPACE(\"ab cd\", 99)", "2", ""},
    {"NearestSpaceNext", "NEAREST_SPACE(\"ab cd ef\", 4)", "5", ""},
    {"NearestSpacePrevious", "NEAREST_SPACE(\"ab cd ef\", 1)", "2", ""},
    {"NearestSpaceTieTakesThePrevious", "NEAREST_SPACE(\"ab cde f\", 4)", "2", ""},
    {"NearestSpaceNoBlank", "NEAREST_SPACE(abcd, 1)", "-1", ""},
    {"ReplaceIgnoresCase", "REPLACE(A, x, banana)", "bxnxnx", ""},
    {"ReplaceWithCase", "REPLACE(A, x, banana, 0)", "banana", ""},
    {"ReplaceShorter", "REPLACE(an, a, banana)", "baaa", ""},
    {"ReplacementNotSearchedAgain", "REPLACE(a, aa, aaa)", "aaaaaa", ""},
    {"ReplaceEmptySubstring", "REPLACE(\"\", x, abc)", "abc", ""},
    {"SpanTo", "SPAN_TO(\"Hello World\", o)", "Hell", ""},
    {"SpanToIgnoresCase", "SPAN_TO(\"Hello World\", O)", "Hell", ""},
    {"SpanToMissing", "SPAN_TO(\"Hello World\", x)", "-1", ""},
    {"TitleCase", "TITLE_CASE(\"hELLO wORLD\")", "Hello World", ""},
    {"TitleCaseApostrophe", "TITLE_CASE(\"don't stop\")", "Don't Stop", ""},
    {"TitleCaseHyphen", "TITLE_CASE(\"o'neil-smith\")", "O'neil-Smith", ""},
    {"TitleCaseDigits", "TITLE_CASE(\"3rd-party\")", "3rd-Party", ""},
    {"TitleCaseEmpty", "TITLE_CASE(\"\")", "", ""},
    {"TabAbsolute", "TAB(5)", "$TAB =5> ", ""},
    {"TabRelative", "TAB(5, REL)", "$TAB 5> ", ""},
    {"TabAbsoluteLeft", "TAB(5, ABS, LEFT)", "$TAB <=5 ", ""},
    {"TabRelativeLeft", "TAB(5, \"rel\", \"left\")", "$TAB <5 ", ""},
    {"TabAbsoluteCentre", "TAB(5, ABS, CENTRE)", "$TAB <=5> ", ""},
    {"TabRelativeCenter", "TAB(5, RELATIVE, CENTER)", "$TAB <5> ", ""},
    {"TabNegative", "TAB(-2)", "$TAB =-2> ", ""},
    {"TabNoInteger", "TAB(x)", "<ERROR>", "Invalid integer (x) supplied to tab(). "},
    {"TabNoArgument", "TAB()", "<ERROR>", "Wrong number of parameters for tab(). "},
    {"TabFourArguments", "TAB(1, 2, 3, 4)", "<ERROR>", "Wrong number of parameters for tab(). "},
};

// INT and ROUND take a half away from zero, so -2.5 becomes -3, whereas CEIL gives -2 and FLOOR
// -3. SGN treats a value very close to zero as 0. Negative places round before the decimal point:
// ROUND(1234, -2) is 1200. Places must be whole, and 400 is refused because a power of ten that
// large does not fit in a double. A text argument is reported with the same message as a wrong
// count.
const ScriptFunctionCase kNumberCases[] = {
    {"Abs", "ABS(-2.5)", "2.5", ""},
    {"Ceil", "CEIL(-2.5)", "-2", ""},
    {"Floor", "FLOOR(-2.5)", "-3", ""},
    {"IntHalfUp", "INT(2.5)", "3", ""},
    {"IntHalfAwayFromZero", "INT(-2.5)", "-3", ""},
    {"IntDown", "INT(2.4)", "2", ""},
    {"SgnNearZero", "SGN(0.000001)", "0", ""},
    {"SgnNegative", "SGN(-3)", "-1", ""},
    {"AbsOfText", "ABS(x)", "<ERROR>", "Wrong number of parameters for abs(). "},
    {"AbsOfTwo", "ABS(1, 2)", "<ERROR>", "Wrong number of parameters for abs(). "},
    {"AbsOfNone", "ABS()", "<ERROR>", "Wrong number of parameters for abs(). "},
    {"Round", "ROUND(2.567, 2)", "2.57", ""},
    {"RoundToHundreds", "ROUND(1234, -2)", "1200", ""},
    {"RoundHalfAway", "ROUND(-2.5, 0)", "-3", ""},
    {"RoundFractionPlaces", "ROUND(2.5, 1.5)", "<ERROR>", "Wrong number of parameters for round(). "},
    {"RoundBeyondDoubles", "ROUND(2.5, 400)", "<ERROR>", "Wrong number of parameters for round(). "},
};

// Units depend on letter case: M is months and m is minutes, though d works like the default day.
// One month after 31 January would be 31 February, so the value is a bad date, without a message;
// two months give 31 March. A count of 0 or less leaves the date unchanged. Years are subtracted
// by their numbers: 1 January 2025 less 31 December 2024 is 1. MAKE_DATE takes three or six
// arguments. A text that is no date is reported, in contrast to a date that does not exist.
const ScriptFunctionCase kDateCases[] = {
    {"DateAddDay", "DATE_ADD($d, 1)", "2024-02-01 00:00:00", ""},
    {"DateAddMonthToMissingDay", "DATE_ADD($d, 1, M)", "<Bad Date> (Invalid DateTime)", ""},
    {"DateAddTwoMonths", "DATE_ADD($d, 2, M)", "2024-03-31 00:00:00", ""},
    {"DateAddMinute", "DATE_ADD($d, 1, m)", "2024-01-31 00:01:00", ""},
    {"DateAddLowerCaseDay", "DATE_ADD($d, 1, d)", "2024-02-01 00:00:00", ""},
    {"DateAddZero", "DATE_ADD($d, 0)", "2024-01-31 00:00:00", ""},
    {"DateAddNegative", "DATE_ADD($d, -1)", "2024-01-31 00:00:00", ""},
    {"DateAddYears", "DATE_ADD(\"#2024 02 29#\", 4, Y)", "2028-02-29 00:00:00", ""},
    {"DateAddFraction", "DATE_ADD($d, 1.5)", "<ERROR>", "Invalid integer (1.5) supplied to date_add(). "},
    {"DateAddNoDate", "DATE_ADD(soon, 1)", "<Bad Date> (soon)",
     "Invalid date ('soon') supplied to date_add(). "},
    {"DateAddHuge", "DATE_ADD(\"#2024 01 01#\", 2000000000)", "<Bad Date> (Invalid DateTime)", ""},
    {"DateAddHugeMonths", "DATE_ADD(\"#2024 01 01#\", 2000000000, M)", "<Bad Date> (Invalid DateTime)", ""},
    {"DateAddOneArgument", "DATE_ADD($d)", "<ERROR>", "Wrong number of parameters for date_add(). "},
    {"DateSubtractDays", "DATE_SUBTRACT(\"#2024 03 01#\", \"#2024 02 01#\")", "29", ""},
    {"DateSubtractMonths", "DATE_SUBTRACT(\"#2024 03 01#\", \"#2024 02 01#\", M)", "1", ""},
    {"DateSubtractYears", "DATE_SUBTRACT(\"#2025 01 01#\", \"#2024 12 31#\", Y)", "1", ""},
    {"DateSubtractHours", "DATE_SUBTRACT(\"#2024 01 01#\", \"#2024 01 02#\", h)", "-24", ""},
    {"DateSubtractCount", "DATE_SUBTRACT(\"#2024 03 01#\", 1)", "2024-02-29 00:00:00", ""},
    {"DateSubtractNoDate", "DATE_SUBTRACT($d, soon)", "<Bad Date> (soon)",
     "Invalid date ('soon') supplied to date_subtract(). "},
    {"DatePartYear", "DATE_PART($d, Y)", "2024", ""},
    {"DatePartOtherUnit", "DATE_PART($d, x)", "31", ""},
    {"DatePartOneArgument", "DATE_PART($d)", "<ERROR>", "Wrong number of parameters for date_part(). "},
    {"DatePartNoDate", "DATE_PART(soon, Y)", "<ERROR>", "Wrong number of parameters for date_part(). "},
    {"FormatDateCustom", "FORMAT_DATE($d, \"CUSTOMDATE[%d %B]\")", "31 January", ""},
    {"FormatDateCustomKeyword", "FORMAT_DATE($d, \"#CUSTOMDATE[%d %B]\")", "31 January", ""},
    {"FormatDatePlainFormat", "FORMAT_DATE($d, \"%d %B\")", "31 January", ""},
    {"FormatDateLong", "FORMAT_DATE($d, LONGDATE)", "31 January 2024", ""},
    {"FormatDateNoDate", "FORMAT_DATE(soon, LONGDATE)", "<Bad Date> (soon)",
     "Invalid date ('soon') supplied to format_date(). "},
    {"FormatTimeNoTime", "FORMAT_TIME(late)", "<ERROR>", "Invalid time ('late') supplied to format_time(). "},
    {"FormatTimeUnquoted", "FORMAT_TIME(19:30)", "<ERROR>", "Unknown / unsupported operator (':')."},
    {"MakeDate", "MAKE_DATE(2024, 2, 29)", "2024-02-29 00:00:00", ""},
    {"MakeDateWithTime", "MAKE_DATE(2024, 2, 29, 10, 5, 7)", "2024-02-29 10:05:07", ""},
    {"MakeDateMissingDay", "MAKE_DATE(2023, 2, 29)", "<Bad Date> (2023-02-29 00:00:00)", ""},
    {"MakeDateTwoArguments", "MAKE_DATE(2024, 2)", "<ERROR>", "Wrong number of parameters for make_date(). "},
    {"MakeDateFourArguments", "MAKE_DATE(2024, 2, 29, 10)", "<ERROR>",
     "Wrong number of parameters for make_date(). "},
    {"MakeDateFraction", "MAKE_DATE(2024, 2, 2.5)", "<ERROR>",
     "Wrong number of parameters for make_date(). "},
};

// DEFAULT_VALUE accepts its variable with or without the dollar sign, quoted or not. A known
// variable without a list of at least two choices gives "<NO DEFAULT>", an unknown one an error.
// Talk numbers use their low 16 bits: 65548 is 65536 + 12, so it finds talk 12. An absent talk
// gives the error text silently, whereas a talk without a theme is reported. FIELD(Number) + 1
// shows that the text "12" from the row is added as a number and gives 13.
const ScriptFunctionCase kValueCases[] = {
    {"DefaultWithDollar", "DEFAULT_VALUE($Size)", "Small", ""},
    {"DefaultWithoutDollar", "DEFAULT_VALUE(Size)", "Small", ""},
    {"DefaultQuoted", "DEFAULT_VALUE(\"$Size\")", "Small", ""},
    {"DefaultSingleChoice", "DEFAULT_VALUE($Single)", "<NO DEFAULT>", ""},
    {"DefaultAssignedOnly", "DEFAULT_VALUE($Assigned)", "<NO DEFAULT>", ""},
    {"DefaultUndeclared", "DEFAULT_VALUE($Colour)", "<ERROR>", "No such variable ($Colour)."},
    {"DefaultNoArgumentNotAssigned", "TRIM(DEFAULT_VALUE())", "<ERROR>",
     "Wrong number of parameters for default_value(). "},
    {"Field", "FIELD(Name)", "Smith", ""},
    {"FieldNumber", "FIELD(Number) + 1", "13", ""},
    {"FieldRowNumber", "FIELD(RowNumber)", "3", ""},
    {"FieldIsCaseSensitive", "FIELD(name)", "<ERROR>", "The query did not contain a field named 'name'."},
    {"FieldTwoArguments", "FIELD(Name, Number)", "<ERROR>", "Wrong number of parameters for field(). "},
    {"TalkTheme", "TALK_THEME(12)", "Who Is God?", ""},
    {"TalkThemeLow16Bits", "TALK_THEME(65548)", "Who Is God?", ""},
    {"TalkThemeMissing", "TALK_THEME(99)", "<ERROR>", ""},
    {"TalkThemeWithoutTheme", "TALK_THEME(13)", "<ERROR>", "Unrecognised talk number."},
    {"TalkThemeNoInteger", "TALK_THEME(12a)", "<ERROR>", "Invalid integer (12a) supplied to talk_theme(). "},
    {"TalkThemeFraction", "TALK_THEME(1.5)", "<ERROR>", "Invalid integer (1.5) supplied to talk_theme(). "},
    {"TalkThemeNoArgument", "TALK_THEME()", "<ERROR>", "Wrong number of parameters for talk_theme(). "},
};

// The prefix separates the tables in test names and filters, for example Dispatch from Text, while
// the same test body serves them all.
INSTANTIATE_TEST_SUITE_P(Dispatch, ScriptFunctionTable, ::testing::ValuesIn(kDispatchCases),
                         ScriptFunctionCaseName);
INSTANTIATE_TEST_SUITE_P(Text, ScriptFunctionTable, ::testing::ValuesIn(kTextCases), ScriptFunctionCaseName);
INSTANTIATE_TEST_SUITE_P(Number, ScriptFunctionTable, ::testing::ValuesIn(kNumberCases),
                         ScriptFunctionCaseName);
INSTANTIATE_TEST_SUITE_P(Date, ScriptFunctionTable, ::testing::ValuesIn(kDateCases), ScriptFunctionCaseName);
INSTANTIATE_TEST_SUITE_P(Value, ScriptFunctionTable, ::testing::ValuesIn(kValueCases),
                         ScriptFunctionCaseName);

// Without an argument the function stands for the variable being assigned, but just when the call
// is the entire expression. Inside TRIM or after 1 + it fails.
TEST_F(ScriptFunctionsFixture, AnAssignmentTakesItsOwnDefault) {
    EXPECT_EQ(evaluate("DEFAULT_VALUE()", "Size"), "Small");
    // An assigned variable without choices is an error here, whereas DEFAULT_VALUE($Assigned)
    // gives "<NO DEFAULT>".
    EXPECT_EQ(evaluate("DEFAULT_VALUE()", "Assigned"), "<ERROR>");
    EXPECT_EQ(evaluate("TRIM(DEFAULT_VALUE())", "Size"), "<ERROR>");
    EXPECT_EQ(evaluate("1 + (DEFAULT_VALUE())", "Size"), "<ERROR>");
}

// Calls CallFunction directly because evaluate() returns texts without their quotes. The quotes
// show that the error text is handed back as an ordinary literal, which an enclosing expression
// can go on using.
TEST_F(ScriptFunctionsFixture, AMissingTalkIsATextValue) {
    QString result;
    CScriptParser::CallFunction(result, "talk_theme", {"99"}, nullptr, &m_talks, QString());
    EXPECT_EQ(result, "\"<ERROR>\"");
    // A null talk map is treated like one that lacks the talk: same value, no message.
    CScriptParser::CallFunction(result, "TALK_THEME", {"12"}, nullptr, nullptr, QString());
    EXPECT_EQ(result, "\"<ERROR>\"");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ScriptFunctionsFixture, FieldWithoutARow) {
    // With a null row the message is the one for a field that the query lacks.
    EXPECT_EQ(CScriptParser::EvaluateExpression("FIELD(Name)", &m_variables, nullptr, nullptr, QString()),
              "<ERROR>");
    // The number of arguments is checked even when there is no row, so this gives the other
    // message.
    EXPECT_EQ(CScriptParser::EvaluateExpression("FIELD()", &m_variables, nullptr, nullptr, QString()),
              "<ERROR>");
    // The messages come back sorted by text, which here happens to match the order of the calls.
    EXPECT_EQ(messages(), (QStringList{"The query did not contain a field named 'Name'.",
                                       "Wrong number of parameters for field(). "}));
}

TEST_F(ScriptFunctionsFixture, ATimeIsFormattedAsAMeetingTime) {
    // The exact text is not fixed here; it has to agree with FormatTimeText. The checks for an
    // empty or error value come first, since two equal failures would otherwise pass the
    // comparison.
    const QString time = evaluate("FORMAT_TIME(\"19:30\")");
    EXPECT_FALSE(time.isEmpty());
    EXPECT_NE(time, "<ERROR>");
    EXPECT_EQ(time, CScriptParser::FormatTimeText("19:30"));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ScriptFunctionsFixture, FormatDateKeywordsInAnyLetterCase) {
    // Serves as the reference for the other spellings: with or without # and in any letter case
    // the keyword must give the same text. The short form itself is not spelled out.
    const QString shortDate = evaluate("FORMAT_DATE($d, \"#SHORTDATE\")");
    EXPECT_EQ(evaluate("FORMAT_DATE($d, SHORTDATE)"), shortDate);
    for (const char* call : {"FORMAT_DATE($d, shortdate)", "FORMAT_DATE($d, \"#ShortDate\")"})
        EXPECT_EQ(evaluate(call), shortDate) << call;
    // The long and custom forms have a fixed expected text. In the custom one the keyword may be
    // in lower case, but the format in the brackets keeps its case, as %B and %b differ.
    EXPECT_EQ(evaluate("FORMAT_DATE($d, longdate)"), "31 January 2024");
    EXPECT_EQ(evaluate("FORMAT_DATE($d, \"customdate[%d %B]\")"), "31 January");
}

TEST_F(ScriptFunctionsFixture, ReplaceStopsAtTheValueLimit) {
    // Tripling 400,000 characters would give 1,200,000, which is over the limit for a value.
    // Doubling gives 800,000, which is allowed; LEN keeps that comparison short.
    m_variables.insert("big", QString(400000, u'a'));
    EXPECT_EQ(evaluate("REPLACE(a, aaa, $big)"), "<ERROR>");
    EXPECT_EQ(messages(), QStringList{"Parameter out of range for replace(). "});
    EXPECT_EQ(evaluate("LEN(REPLACE(a, aa, $big))"), "800000");
}

// Help depends on how many names begin with the typed text, in any letter case. Several matches
// are listed by name in alphabetical order, and a single one shows its parameters: "in" fits
// index_of and int, "int" just the latter. Nothing typed, no match or a leading blank gives an
// empty help text.
TEST(ScriptFunctionCatalogueTest, HelpListsTheMatchingFunctions) {
    const struct {
        const char* typed;
        const char* help;
    } cases[] = {
        {"l", "last_index_of() left() len() lower_case() "},
        {"LEFT", "left(string, count) "},
        {"in", "index_of() int() "},
        {"int", "int(number) "},
        {"t", "tab() talk_theme() title_case() trim() "},
        {"date_add", "date_add(date, count[, unit_string = \"D\"] ) "},
        {"", ""},
        {"xyz", ""},
        {" left", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CScriptParser::GetFunctionHelp(QString::fromUtf8(c.typed)), QString::fromUtf8(c.help))
            << c.typed;
}

TEST(ScriptFunctionCatalogueTest, FunctionNames) {
    // Surrounding blanks and letter case are ignored, but the name must be complete: LEF is
    // refused although LEFT exists.
    EXPECT_TRUE(CScriptParser::IsFunctionName(" count "));
    EXPECT_TRUE(CScriptParser::IsFunctionName("span_to"));
    EXPECT_TRUE(CScriptParser::IsFunctionName("Replace"));
    EXPECT_FALSE(CScriptParser::IsFunctionName("LEFTX"));
    EXPECT_FALSE(CScriptParser::IsFunctionName("LEF"));
    // In contrast to IsFunctionName, this comparison respects letter case, so the caller has to
    // bring both texts to the same case. An empty text does not count as a prefix.
    EXPECT_TRUE(CScriptParser::IsNamePrefix("LE", "LEFT"));
    EXPECT_FALSE(CScriptParser::IsNamePrefix("le", "LEFT"));
    EXPECT_FALSE(CScriptParser::IsNamePrefix("", "LEFT"));
}

// An empty text reads as 0 and a leading blank is skipped, but a lone sign or trailing letters
// give no number at all. That keeps 12a from being taken as talk 12.
TEST(ScriptFunctionCatalogueTest, TalkNumbersAreReadWhole) {
    EXPECT_EQ(CScriptParser::ParseTalkNumber(""), 0);
    EXPECT_EQ(CScriptParser::ParseTalkNumber(" -12"), -12);
    EXPECT_EQ(CScriptParser::ParseTalkNumber("12a"), std::nullopt);
    EXPECT_EQ(CScriptParser::ParseTalkNumber("-"), std::nullopt);
    // A number too large for an int is held at the largest int and not refused.
    EXPECT_EQ(CScriptParser::ParseTalkNumber("99999999999"), std::numeric_limits<int>::max());
    // Removes a leading dollar sign if there is one, so names with and without it lead to the same
    // variable.
    EXPECT_EQ(CScriptParser::StripVariablePrefix("$x"), "x");
    EXPECT_EQ(CScriptParser::StripVariablePrefix("x"), "x");
}

} // namespace
