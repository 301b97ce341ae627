/*
 * Pins down the static conversions of CScriptParser between text, numbers and dates, along with
 * its small helpers for splitting lines and checking names. Tables of named cases feed the
 * parameterized tests, and single tests cover functions with several results or side effects. The
 * number checks separate strict tests, which judge a whole text, from lenient readers, which take
 * the leading number and ignore the rest. Dates are compared as a QDate made from the OLE value,
 * so a failed parse shows up as an invalid day.
 */
#include "ScriptParser.h"

#include <QDate>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Gives an invalid QDate if the status is not valid or the value cannot be converted. The time of
// day is read but dropped.
QDate ScriptConversionsTestDay(const CArchiveDate& date) {
    QDate day;
    QTime time;
    if (date.status != CArchiveDate::valid || !CArchiveDate::FromOleDate(date.value, day, time)) return {};
    return day;
}

struct ScriptNumericCase {
    const char* name;
    const char* text;
    bool numeric;
};

class ScriptIsNumericTest : public ::testing::TestWithParam<ScriptNumericCase> {};

TEST_P(ScriptIsNumericTest, ReadsWholeDecimalNumbersOnly) {
    EXPECT_EQ(CScriptParser::IsNumeric(QString::fromUtf8(GetParam().text)), GetParam().numeric);
}

// Blanks are accepted before the number but not after it. The words nan and inf and hexadecimal
// digits are refused although the C library's strtod reads them, so a plain call to it could not
// replace IsNumeric.
INSTANTIATE_TEST_SUITE_P(
    Texts, ScriptIsNumericTest,
    ::testing::Values(
        ScriptNumericCase{"Integer", "12", true}, ScriptNumericCase{"LeadingBlank", " 12", true},
        ScriptNumericCase{"NegativeFraction", "-1.5", true}, ScriptNumericCase{"Plus", "+3", true},
        ScriptNumericCase{"Exponent", "1e3", true}, ScriptNumericCase{"LeadingPoint", ".5", true},
        ScriptNumericCase{"TrailingBlank", "12 ", false}, ScriptNumericCase{"Comma", "1,5", false},
        ScriptNumericCase{"Thousands", "1 000", false}, ScriptNumericCase{"Word", "abc", false},
        ScriptNumericCase{"Empty", "", false}, ScriptNumericCase{"Nan", "nan", false},
        ScriptNumericCase{"NanName", "Nan", false}, ScriptNumericCase{"Infinity", "inf", false},
        ScriptNumericCase{"Hexadecimal", "0x1A", false}, ScriptNumericCase{"Sign", "-", false},
        ScriptNumericCase{"Point", ".", false}, ScriptNumericCase{"OpenExponent", "1e", false}),
    [](const ::testing::TestParamInfo<ScriptNumericCase>& p) { return std::string(p.param.name); });

TEST(ScriptConversionsTest, StringToDoubleReadsTheLeadingNumber) {
    // Starts at -1, so that a count of 0 can only have been written by the call.
    int count = -1;
    EXPECT_EQ(CScriptParser::StringToDouble(QStringLiteral("12abc"), &count), 12.0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(CScriptParser::StringToDouble(QStringLiteral("abc"), &count), 0.0);
    EXPECT_EQ(count, 0);
    // An exponent without digits is not part of the number: just the "1" is read, and the count is
    // 1.
    EXPECT_EQ(CScriptParser::StringToDouble(QStringLiteral("1e"), &count), 1.0);
    EXPECT_EQ(count, 1);
    // Leading blanks, sign and exponent are read and the trailing x is ignored: -2.5 times 10 is
    // -25.
    EXPECT_EQ(CScriptParser::ToNumber(QStringLiteral(" -2.5e1x")), -25.0);
    // A number too large for a double becomes infinity, not 0 or an error.
    EXPECT_TRUE(std::isinf(CScriptParser::ToNumber(QStringLiteral("1e999"))));
    EXPECT_EQ(CScriptParser::ToInt(QStringLiteral(" -42abc")), -42);
    EXPECT_EQ(CScriptParser::ToInt(QStringLiteral("x")), 0);
}

struct ScriptFormatNumberCase {
    const char* name;
    double value;
    const char* text;
};

class ScriptFormatNumberTest : public ::testing::TestWithParam<ScriptFormatNumberCase> {};

// Rounds to four decimals and then drops trailing zeros with the point: 2.00004 becomes 2.0000 and
// then "2". The zeros of 100 must stay, large values get no exponent, and a tiny negative value
// keeps its sign as "-0".
TEST_P(ScriptFormatNumberTest, WritesFourDecimalsAtMost) {
    EXPECT_EQ(CScriptParser::FormatNumber(GetParam().value), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Values, ScriptFormatNumberTest,
                         ::testing::Values(ScriptFormatNumberCase{"Three", 3, "3"},
                                           ScriptFormatNumberCase{"TwoAndAHalf", 2.5, "2.5"},
                                           ScriptFormatNumberCase{"Third", 1.0 / 3, "0.3333"},
                                           ScriptFormatNumberCase{"TinyNegative", -0.00001, "-0"},
                                           ScriptFormatNumberCase{"NearlyTwo", 2.00004, "2"},
                                           ScriptFormatNumberCase{"Hundred", 100, "100"},
                                           ScriptFormatNumberCase{"Zero", 0, "0"},
                                           ScriptFormatNumberCase{"Large", 1e20, "100000000000000000000"}),
                         [](const ::testing::TestParamInfo<ScriptFormatNumberCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(ScriptConversionsTest, AWrittenNumberReadsBackAsANumber) {
    // A locale with a decimal comma must not turn 2.5 into a text.
    const QLocale before;
    // The default locale is shared by the whole process, so it is put back right after the one
    // call that needs it, before any check can fail.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = CScriptParser::FormatNumber(2.5);
    QLocale::setDefault(before);
    EXPECT_EQ(text, QStringLiteral("2.5"));
    EXPECT_TRUE(CScriptParser::IsNumeric(text));
}

// IsNumberArgument allows leading blanks and a minus, but no fraction and no trailing blank. For
// IsInteger the second argument decides whether a leading minus is allowed. An empty text fails in
// both.
TEST(ScriptConversionsTest, IntegerTests) {
    EXPECT_TRUE(CScriptParser::IsNumberArgument(QStringLiteral("7")));
    EXPECT_TRUE(CScriptParser::IsNumberArgument(QStringLiteral(" 7")));
    EXPECT_TRUE(CScriptParser::IsNumberArgument(QStringLiteral("-7")));
    EXPECT_FALSE(CScriptParser::IsNumberArgument(QStringLiteral("7.0")));
    EXPECT_FALSE(CScriptParser::IsNumberArgument(QStringLiteral("7 ")));
    EXPECT_FALSE(CScriptParser::IsNumberArgument(QString()));
    EXPECT_TRUE(CScriptParser::IsInteger(QStringLiteral("123"), false));
    EXPECT_FALSE(CScriptParser::IsInteger(QStringLiteral("-123"), false));
    EXPECT_TRUE(CScriptParser::IsInteger(QStringLiteral("-123"), true));
    EXPECT_FALSE(CScriptParser::IsInteger(QStringLiteral("12a"), true));
    EXPECT_FALSE(CScriptParser::IsInteger(QString(), true));
    EXPECT_TRUE(CScriptParser::IsInteger(QStringLiteral("-"), true));
}

struct ScriptLiteralCase {
    const char* name;
    const char* text;
    int year, month, day; // 0: invalid
};

class ScriptDateLiteralTest : public ::testing::TestWithParam<ScriptLiteralCase> {};

TEST_P(ScriptDateLiteralTest, ReadsYearMonthAndDay) {
    const QDate day =
        ScriptConversionsTestDay(CScriptParser::ParseDateLiteral(QString::fromUtf8(GetParam().text)));
    // Year 0 in the table marks a text that must be refused; month and day are then not looked at.
    if (GetParam().year == 0) {
        EXPECT_FALSE(day.isValid());
    } else {
        EXPECT_EQ(day, QDate(GetParam().year, GetParam().month, GetParam().day));
    }
}

// The first character is skipped without being checked, so x does as well as #. Parts are split at
// blanks, one or several, which is why the form with hyphens fails. Impossible days such as 30
// February are refused, not carried over into March.
INSTANTIATE_TEST_SUITE_P(
    Literals, ScriptDateLiteralTest,
    ::testing::Values(ScriptLiteralCase{"Padded", "#2024 01 31#", 2024, 1, 31},
                      ScriptLiteralCase{"OneDigitParts", "#2024 1 5#", 2024, 1, 5},
                      ScriptLiteralCase{"SeveralBlanks", "#2024  01  31#", 2024, 1, 31},
                      ScriptLiteralCase{"FirstCharacterUnseen", "x2024 01 31", 2024, 1, 31},
                      ScriptLiteralCase{"IsoForm", "2024-01-31", 0, 0, 0},
                      ScriptLiteralCase{"ThirtiethFebruary", "#2024 02 30#", 0, 0, 0},
                      ScriptLiteralCase{"ThirteenthMonth", "#2024 13 01#", 0, 0, 0},
                      ScriptLiteralCase{"TwoDigitYear", "#24 01 31#", 0, 0, 0},
                      ScriptLiteralCase{"Empty", "", 0, 0, 0}),
    [](const ::testing::TestParamInfo<ScriptLiteralCase>& p) { return std::string(p.param.name); });

struct ScriptDateTimeCase {
    const char* name;
    const char* text;
    bool date; // 31 January 2024 when true
};

class ScriptParseDateTimeTest : public ::testing::TestWithParam<ScriptDateTimeCase> {};

TEST_P(ScriptParseDateTimeTest, ReadsTheThreeForms) {
    CArchiveDate date;
    // The locale is passed in so that 31/01/2024 is read day first, whatever the settings of the
    // machine.
    const bool parsed = CScriptParser::ParseDateTime(QString::fromUtf8(GetParam().text), &date,
                                                     QLocale(QStringLiteral("en_GB")));
    EXPECT_EQ(parsed, GetParam().date);
    if (GetParam().date) {
        EXPECT_EQ(ScriptConversionsTestDay(date), QDate(2024, 1, 31));
    }
}

// A bare number is taken as an OLE date, counted in days from 30 December 1899, so 45322 is 31
// January 2024. A number beyond the range of dates is refused like a word.
INSTANTIATE_TEST_SUITE_P(Texts, ScriptParseDateTimeTest,
                         ::testing::Values(ScriptDateTimeCase{"DayFirst", "31/01/2024", true},
                                           ScriptDateTimeCase{"StoredForm", "2024-01-31 10:30:00", true},
                                           ScriptDateTimeCase{"Literal", "#2024 01 31#", true},
                                           ScriptDateTimeCase{"OleNumber", "45322", true},
                                           ScriptDateTimeCase{"Name", "Smith", false},
                                           ScriptDateTimeCase{"Empty", "", false},
                                           ScriptDateTimeCase{"Soon", "soon", false},
                                           ScriptDateTimeCase{"OutOfRange", "99999999", false}),
                         [](const ::testing::TestParamInfo<ScriptDateTimeCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(ScriptConversionsTest, StoredFormKeepsItsTime) {
    CArchiveDate date;
    ASSERT_TRUE(CScriptParser::ParseDateTime(QStringLiteral("2024-01-31 12:00:00"), &date));
    // The fraction of an OLE date is the time of day: noon adds 0.5 to day 45322.
    EXPECT_DOUBLE_EQ(date.value, 45322.5);
}

TEST(ScriptConversionsTest, FormatDateKeyword) {
    const QString value = QStringLiteral("#2024 01 31#");
    // The square brackets are removed and each ¬ becomes a blank, so [%d¬%B¬%Y] gives "31 January
    // 2024".
    EXPECT_EQ(
        CScriptParser::FormatDateKeyword(value, QStringLiteral("#CUSTOMDATE"), QStringLiteral("[%d¬%B¬%Y]")),
        QStringLiteral("31 January 2024"));
    // Each &speech stands for a double quote in the result.
    EXPECT_EQ(CScriptParser::FormatDateKeyword(value, QStringLiteral("#CUSTOMDATE"),
                                               QStringLiteral("[&speech%Y&speech]")),
              QStringLiteral("\"2024\""));
    EXPECT_EQ(CScriptParser::FormatDateKeyword(value, QStringLiteral("#LONGDATE"), QString()),
              QStringLiteral("31 January 2024"));
    // Keywords are case sensitive. An unknown keyword, a custom date without a format and a value
    // that is no date each return the value unchanged.
    EXPECT_EQ(CScriptParser::FormatDateKeyword(value, QStringLiteral("#shortdate"), QString()), value);
    EXPECT_EQ(CScriptParser::FormatDateKeyword(value, QStringLiteral("#CUSTOMDATE"), QString()), value);
    EXPECT_EQ(
        CScriptParser::FormatDateKeyword(QStringLiteral("soon"), QStringLiteral("#LONGDATE"), QString()),
        QStringLiteral("soon"));
    const QString shortDate =
        CScriptParser::FormatDateKeyword(value, QStringLiteral("#SHORTDATE"), QString());
    // Looks just for the day, so the order and separators of the short form are left open.
    EXPECT_TRUE(shortDate.contains(QStringLiteral("31"))) << shortDate.toStdString();
}

TEST(ScriptConversionsTest, TakeFirstWord) {
    QString line = QStringLiteral("  FONT Arial 12\r\n");
    // The line is changed in place: the word is taken off and the rest trimmed at both ends. A
    // line that starts with blanks yields an empty first word, and FONT stays in the line for the
    // next call.
    EXPECT_EQ(CScriptParser::TakeFirstWord(line), QString());
    EXPECT_EQ(line, QStringLiteral("FONT Arial 12"));
    line = QStringLiteral("FONT\tArial 12 ");
    // A tab separates words just as a blank does.
    EXPECT_EQ(CScriptParser::TakeFirstWord(line), QStringLiteral("FONT"));
    EXPECT_EQ(line, QStringLiteral("Arial 12"));
    line = QStringLiteral("EOL");
    EXPECT_EQ(CScriptParser::TakeFirstWord(line), QStringLiteral("EOL"));
    EXPECT_EQ(line, QString());
}

TEST(ScriptConversionsTest, VariableNames) {
    EXPECT_TRUE(CScriptParser::IsValidVariableName(QStringLiteral("My Var_1")));
    // A $ is allowed inside a name but not at its start, where expressions use it to mark a
    // variable.
    EXPECT_TRUE(CScriptParser::IsValidVariableName(QStringLiteral("a$b")));
    EXPECT_FALSE(CScriptParser::IsValidVariableName(QStringLiteral("$ab")));
    EXPECT_FALSE(CScriptParser::IsValidVariableName(QStringLiteral("a-b")));
    EXPECT_FALSE(CScriptParser::IsValidVariableName(QString()));
    // Fixes the size of the set of name characters, so adding or removing one has to be matched
    // here.
    EXPECT_EQ(CScriptParser::GetNameCharacters().size(), 64);
}

} // namespace
