/*
 * Checks placeholder formatting, the loading of id-and-text tables, and arrays whose positions
 * carry meaning. Formatting runs through a static function, so its cases need no table object. The
 * loading test keeps one table through its steps and checks later loads against what earlier ones
 * left behind, so their order matters.
 */
#include "StringTable.h"
#include "VocabularyTables.h"

#include <gtest/gtest.h>

namespace {
struct FormatCase {
    const char* pattern;
    QList<CTextInsert> inserts;
    const char* expected;
};
} // namespace

// Numbered placeholders pick an insert by position, so %2 may come before %1, while printf-style
// ones take the inserts in turn. Width counts the sign: -42 under %05d gives -0042, five
// characters with two zeros. A huge width or precision leaves the placeholder as written instead
// of producing a huge text.
TEST(StringTableTest, FormatFillsInsertsByTheirOwnType) {
    const QList<FormatCase> cases = {
        {"%1 and %2", {QStringLiteral("a"), QStringLiteral("b")}, "a and b"},
        {"%2 before %1", {QStringLiteral("a"), QStringLiteral("b")}, "b before a"},
        {"Creating report (phase %d: %d%%)", {1, 50}, "Creating report (phase 1: 50%)"},
        {"version (%0.2f)", {3.14159}, "version (3.14)"},
        {"%5d|%-5d|%05d|%+d", {42, 42, -42, 5}, "   42|42   |-0042|+5"},
        {"%x %X %ld %I64d %u", {255, 255, 7, 8, 9}, "ff FF 7 8 9"},
        {"%.3s|%c|%s", {QStringLiteral("abcdef"), 65, "\xc3\x84"}, "abc|A|\xc3\x84"},
        // A placeholder of the wrong type shows the value as it is.
        {"%s files", {42}, "42 files"},
        {"%d files", {QStringLiteral("many")}, "many files"},
        {"%f", {QStringLiteral("x")}, "x"},
        // No value, or not understood: the placeholder stays as written.
        {"%s and %s", {QStringLiteral("x")}, "x and %s"},
        {"%1 %3", {QStringLiteral("x")}, "x %3"},
        {"%n %q %", {1}, "%n %q %"},
        {"%99999999d", {1}, "%99999999d"},
        {"%.999999f", {1.5}, "%.999999f"},
        {"100%", {}, "100%"},
        {"50%% done", {}, "50% done"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(CStringTable::Format(QString::fromUtf8(c.pattern), c.inserts),
                  QString::fromUtf8(c.expected))
            << c.pattern;
}

TEST(StringTableTest, TsvEscapesAndOverrides) {
    CStringTable table;
    // The table answers for 1474 before any LoadTsv. The text is kept to show below that a load
    // adds to the table and does not replace it.
    const QString english = table.Load(1474);
    ASSERT_TRUE(english.contains(QStringLiteral("%1")));
    EXPECT_TRUE(table.Contains(1474));
    EXPECT_TRUE(table.Load(999999).isEmpty());

    // In the data for id 7, backslash-n and backslash-t become a line feed and a tab, a doubled
    // backslash becomes one and leaves the n after it plain, and the unknown backslash-x stays.
    // The header and the line without a tab are passed over without failing the load.
    EXPECT_TRUE(table.LoadTsv("id\ttext\n7\ta\\nb\\tc\\\\n\\x\r\n-3\tminus\nbad line\n"));
    EXPECT_EQ(table.Load(7), QStringLiteral("a\nb\tc\\n\\x"));
    EXPECT_EQ(table.Load(-3), QStringLiteral("minus"));
    EXPECT_EQ(table.Load(1474), english); // untouched by the later load

    // A module saved with a byte-order mark and no header line keeps its first text.
    EXPECT_TRUE(table.LoadTsv("\xEF\xBB\xBF"
                              "8\tfirst\n9\tsecond\n"));
    EXPECT_EQ(table.Load(8), QStringLiteral("first"));
    EXPECT_EQ(table.Load(9), QStringLiteral("second"));

    // The length is given because the data starts with a null byte, where a constructor without it
    // would stop.
    EXPECT_FALSE(table.LoadTsv(QByteArray("\x00\xff\xfe garbage", 12)));
    EXPECT_FALSE(table.LoadTsvFile(QStringLiteral("/nonexistent/LumevoDEU.tsv")));
}

TEST(VocabularyTablesTest, OperatorsAndFontNames) {
    EXPECT_EQ(ConditionOperatorSymbols[0], QLatin1String("=="));
    EXPECT_EQ(ConditionOperatorSymbols[6], QLatin1String("=*"));
    EXPECT_EQ(ConditionOperatorSymbols[9], QLatin1String("=#"));
    EXPECT_EQ(ConditionOperatorWords[3], QLatin1String(" ISLESSOREQUAL "));
    EXPECT_EQ(ConditionOperatorWords[9], QLatin1String(" ENDSWITH "));
    // The blanks keep each word from matching inside another.
    for (size_t i = 0; i < ConditionOperatorWords.size(); ++i)
        for (size_t j = 0; j < ConditionOperatorWords.size(); ++j)
            if (i != j) {
                EXPECT_FALSE(QString(ConditionOperatorWords[j]).contains(ConditionOperatorWords[i]))
                    << i << " in " << j;
            }
    EXPECT_EQ(ReportFontSettingNames.colour[0], QLatin1String("GeneralFontColour"));
    EXPECT_EQ(ReportFontSettingNames.height[1], QLatin1String("SlipsFontHeight"));
    EXPECT_EQ(ReportFontSettingNames.faceName[1], QLatin1String("SlipsFontName"));
    EXPECT_EQ(ReportFontSettingNames.pitchAndFamily[0], QLatin1String("GeneralFontPandF"));
}
