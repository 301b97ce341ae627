/*
 * Checks the text replacements a script line goes through: $ variables, CURRENT row references,
 * expressions in braces, and string literals swapped for placeholders and back. Most of the
 * functions edit the string in place, so the tests set up a text, call once and compare the whole
 * result. The fixture fixes the clock and supplies the variables. Several tests make sure that
 * replaced text is not read again, which keeps values that refer to themselves from looping, and
 * the last one limits the time taken on long lines.
 */
#include "ScriptParser.h"
#include "ScriptRunContext.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>

namespace {

class ScriptSubstitutionTest : public TessaryTest {
protected:
    void SetUp() override {
        TessaryTest::SetUp();
        // $Today is read from this clock, so the expected date texts hold only for 15 January
        // 2024.
        clock().set(QDateTime(QDate(2024, 1, 15), QTime(9, 30)));
    }
    // The text after SubstituteVariables, and its result.
    std::pair<QString, int> substitute(const QString& text, bool checkMode = false, bool keepEmpty = false) {
        // SubstituteVariables changes its argument, so it works on a copy and the caller's text
        // stays as it was.
        QString result = text;
        const int found = CScriptParser::SubstituteVariables(
            result, "Northside", "#2024 01 01#", "#2024 12 31#", &m_variables, checkMode, keepEmpty);
        return {result, found};
    }
    ScriptValueMap m_variables{{"a", "A"}, {"b", "B"}, {"a+1", "Plus"}, {"Unset", "???"}};
};

struct ScriptSubstitutionCase {
    const char* name;
    const char* text;
    const char* result;
    int found;
    bool checkMode;
    bool keepEmpty;
};

void PrintTo(const ScriptSubstitutionCase& c, std::ostream* os) {
    *os << c.text;
}

class ScriptSubstitutionTable : public ScriptSubstitutionTest,
                                public ::testing::WithParamInterface<ScriptSubstitutionCase> {};

TEST_P(ScriptSubstitutionTable, ReplacesTheReferences) {
    const ScriptSubstitutionCase& c = GetParam();
    const auto [text, found] = substitute(QString::fromUtf8(c.text), c.checkMode, c.keepEmpty);
    EXPECT_EQ(text, QString::fromUtf8(c.result));
    EXPECT_EQ(found, c.found);
}

const ScriptSubstitutionCase kSubstitutionCases[] = {
    {"Period", "From $RangeStart to $RangeEnd", "From #2024 01 01# to #2024 12 31#", 1, false, false},
    {"NoVariables", "no variables", "no variables", 0, false, false},
    {"PlusBelongsToTheName", "$a+1", "Plus", 1, false, false},
    {"CommaAndPointEndNames", "$a, $b.", "A, B.", 1, false, false},
    {"LongDate", "$Today#LONGDATE", "15 January 2024", 1, false, false},
    {"CustomDateWithBlanks", "$Today#CUSTOMDATE[%d %B %Y]!", "15 January 2024!", 1, false, false},
    {"UnknownNameKeepsItsDollar", "$Nobody#LONGDATE", "$Nobody", 1, false, false},
    {"VariableWithoutValue", "$Unset#LONGDATE", "???", 1, false, false},
    {"LoneDollarAtEnd", "Total $", "Total $", 0, false, false},
    {"LoneDollarBeforeBlank", "$ alone", "$ alone", 0, false, false},
    {"DoubleDollar", "$$Today", "$#2024 01 15#", 1, false, false},
    {"CheckMode", "[$x] IS $y#SHORTDATE", "[AValidFieldName] IS AValidFieldName", 1, true, false},
    {"EmptyStringKept", "$emptystring", "$emptystring", 1, false, true},
    {"EmptyStringIsABlank", "$emptystring", " ", 1, false, false},
    {"SpeechMarks", "Say &speech hi &speech", "Say \" hi \"", 0, false, false},
    {"EqualsEndsTheName", "$a==x", "A==x", 1, false, false},
    {"StartsWithSymbolEndsTheName", "$a#=x", "A#=x", 1, false, false},
    {"EndsWithSymbolEndsTheName", "$a=#x", "A=#x", 1, false, false},
    {"LocalCongregation", "$LocalCong:", "Northside:", 1, false, false},
};

std::string ScriptSubstitutionCaseName(const ::testing::TestParamInfo<ScriptSubstitutionCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Variables, ScriptSubstitutionTable, ::testing::ValuesIn(kSubstitutionCases),
                         ScriptSubstitutionCaseName);

TEST_F(ScriptSubstitutionTest, RowReferencesBecomeSqlValues) {
    const ScriptValueMap row{{"Name", "O'Brien"}, {"Number", "12"}, {"Given", "2024-01-31"}};
    // The field may be written plain, in double quotes or in brackets. The value decides the SQL
    // form: text is quoted with inner quotes doubled, 12 stays bare and the date goes between #
    // signs.
    QString text = "[Name] = CURRENT.Name AND [No] = CURRENT.\"Number\" AND [D] = CURRENT.[Given]";
    CScriptParser::SubstituteCurrentFields(text, &row);
    EXPECT_EQ(text, "[Name] = 'O''Brien' AND [No] = 12 AND [D] = #2024-01-31#");

    // A field the row lacks becomes an empty literal, CURRENT without a field becomes '*', and
    // lower-case current is no reference at all.
    text = "[X] = CURRENT.Missing AND [Y] = CURRENT AND [Z] = current.Name";
    CScriptParser::SubstituteCurrentFields(text, &row);
    EXPECT_EQ(text, "[X] = '' AND [Y] = '*' AND [Z] = current.Name");

    text = "[X] = CURRENT.Name";
    // A null row is treated like a row without the field.
    CScriptParser::SubstituteCurrentFields(text, nullptr);
    EXPECT_EQ(text, "[X] = ''");
}

TEST_F(ScriptSubstitutionTest, ARowValueHoldingAReferenceStaysAsItIs) {
    // The value looks like a reference to itself, so scanning the replaced text again would never
    // finish.
    const ScriptValueMap row{{"Name", "CURRENT.Name"}};
    QString text = "[Name] = CURRENT.Name";
    CScriptParser::SubstituteCurrentFields(text, &row);
    EXPECT_EQ(text, "[Name] = 'CURRENT.Name'");
}

TEST_F(ScriptSubstitutionTest, SqlValues) {
    EXPECT_EQ(CScriptParser::QuoteSqlValue("12.5"), "12.5");
    EXPECT_EQ(CScriptParser::QuoteSqlValue(""), "''");
    EXPECT_EQ(CScriptParser::QuoteSqlValue("  "), "'  '");
    // The outer quotes are taken as delimiters and only the inner one is doubled. A plain word
    // such as Smith comes back bare, so text that must be a literal has to arrive quoted.
    EXPECT_EQ(CScriptParser::QuoteSqlValue("'O'Brien'"), "'O''Brien'");
    EXPECT_EQ(CScriptParser::QuoteSqlValue("Smith"), "Smith");
}

TEST_F(ScriptSubstitutionTest, BracedExpressions) {
    const struct {
        const char* text;
        bool noPadding;
        const char* result;
    } cases[] = {
        {"A{1+1}B", false, "A 2 B"}, {"A{1+1}B", true, "A2B"}, {"{{x}} {1+1}", false, "{x} {1+1}"},
        {"{1+1", false, "{1+1"},     {"{1}{2}", true, "12"},   {"{$v}", true, "{$v}"},
    };
    // The value of v is its own expression, so {$v} must be expanded once and no further.
    ScriptValueMap variables{{"v", "{$v}"}};
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        CScriptParser::ExpandBracedExpressions(text, &variables, nullptr, nullptr, c.noPadding);
        EXPECT_EQ(text, QString::fromUtf8(c.result)) << c.text;
    }
}

TEST_F(ScriptSubstitutionTest, Delimiters) {
    EXPECT_EQ(CScriptParser::StripDelimiters("\"ab\"", u'"', u'"'), "ab");
    // A single quote mark cannot be both opening and closing delimiter, so it stays.
    EXPECT_EQ(CScriptParser::StripDelimiters("\"", u'"', u'"'), "\"");
    // Only the first and last characters are looked at, not whether they form a pair.
    EXPECT_EQ(CScriptParser::StripDelimiters("(a)(b)", u'(', u')'), "a)(b");
}

TEST_F(ScriptSubstitutionTest, LiteralsAreProtectedAndRestored) {
    PlaceholderTable table;
    // The last literal is not closed: it runs to the end of the text and is recorded with a
    // closing quote, so the restored text is one character longer than the original.
    QString text = "say \"a (b\" and \"c, d\" and \"open";
    CScriptParser::ProtectStringLiterals(text, table, u'"', u'"');
    EXPECT_EQ(text, "say ¬STRING_TOKEN0¬ and ¬STRING_TOKEN1¬ and ¬STRING_TOKEN2¬");
    EXPECT_EQ(table["¬STRING_TOKEN2¬"], "\"open\"");
    CScriptParser::RestoreStringLiterals(text, table);
    EXPECT_EQ(text, "say \"a (b\" and \"c, d\" and \"open\"");

    // A literal recorded inside another comes back too; one naming itself stays named.
    table = {{"¬STRING_TOKEN0¬", "\"x\""}, {"¬STRING_TOKEN1¬", "[¬STRING_TOKEN0¬ ¬STRING_TOKEN1¬]"}};
    text = "¬STRING_TOKEN1¬";
    CScriptParser::RestoreStringLiterals(text, table);
    EXPECT_EQ(text, "[\"x\" ¬STRING_TOKEN1¬]");
}

TEST_F(ScriptSubstitutionTest, RestoringStopsAtTheValueLimit) {
    // Each literal holds the one before twice: fully restored, it would double thirty times.
    PlaceholderTable table{{"¬STRING_TOKEN0¬", "\"ab\""}};
    // Each level has twice the length of the one before plus 2 for its quotes: 4, 10, 22 and so
    // on, which would end at about 6.4 billion characters.
    for (int i = 1; i <= 30; ++i) {
        const QString before = QStringLiteral("¬STRING_TOKEN%1¬").arg(i - 1);
        table[QStringLiteral("¬STRING_TOKEN%1¬").arg(i)] = u'"' + before + before + u'"';
    }
    QString text = "¬STRING_TOKEN30¬";
    CScriptParser::RestoreStringLiterals(text, table);
    EXPECT_LE(text.size(), 2 * CScriptParser::MaxValueLength);
}

// A megabyte of references is read once along the line: seconds at most, not minutes.
TEST_F(ScriptSubstitutionTest, LongLinesTakeTimeInProportionToTheirLength) {
    // One timer covers all four replacements below, including building and comparing the strings.
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(substitute(QString("$a ").repeated(175000)).first, QString("A ").repeated(175000));
    // A format left open ends the name at its "[", and the next name starts right after.
    const QString open = QString("$a#[").repeated(125000);
    EXPECT_EQ(substitute(open).first, QString("A[").repeated(125000));

    // Each piece is 50 characters long, so the text has 500,000 in all, and with noPadding set {1}
    // shrinks to a bare 1.
    QString braced = QString("{1}" + QString(47, u'x')).repeated(10000);
    CScriptParser::ExpandBracedExpressions(braced, &m_variables, nullptr, nullptr, true);
    EXPECT_EQ(braced, QString("1" + QString(47, u'x')).repeated(10000));
    // The blanks end the field name h, and as 5 is a number it goes in without quotes.
    QString sql = QString("CURRENT.h" + QString(41, u' ')).repeated(10000);
    const ScriptValueMap row{{"h", "5"}};
    CScriptParser::SubstituteCurrentFields(sql, &row);
    EXPECT_EQ(sql, QString("5" + QString(41, u' ')).repeated(10000));
    // Linear work takes a few seconds even in a sanitizer build; the quadratic took minutes.
    EXPECT_LT(timer.elapsed(), 30000);
}

} // namespace
