/*
 * Checks the text rules for editing script lines and the paging of printed ones. Each rule is a
 * function from strings or row counts to a result, so the tests need no window, file or fixture.
 * The expected values spell out the edge cases: empty input, mixed tabs and blanks, and lines
 * taller than a page.
 */
#include "ScriptLineRules.h"
#include "ScriptPrintLayout.h"

#include <gtest/gtest.h>

using namespace ScriptLineRules;

// The comment mark goes in after the indent all lines share: with two and three tabs it follows
// the second, and the third tab stays behind it. Uncommenting takes off the slashes and at most
// one blank, so "//  X" keeps one.
TEST(ScriptLineRulesTest, CommentAndUncommentLines) {
    const struct {
        QStringList lines;
        QStringList commented;
        QStringList uncommented;
    } cases[] = {
        {{"\t\tTEXT", "\t\t\tEOL"}, {"\t\t// TEXT", "\t\t// \tEOL"}, {"\t\tTEXT", "\t\t\tEOL"}},
        {{"//X"}, {"// //X"}, {"X"}},
        {{"//  X"}, {"// //  X"}, {" X"}},
        {{"EOL", ""}, {"// EOL", "// "}, {"EOL", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommentLines(c.lines), c.commented) << c.lines.join('|').toStdString();
        EXPECT_EQ(UncommentLines(c.lines), c.uncommented) << c.lines.join('|').toStdString();
    }
    EXPECT_EQ(UncommentLines(CommentLines({"\t\tTEXT", "\t\t\tEOL"})),
              (QStringList{"\t\tTEXT", "\t\t\tEOL"}));
    // Empty text gives -1, which keeps it apart from text whose indent is 0. Tabs and blanks count
    // alike, so a tab and a blank make 2.
    EXPECT_EQ(GetCommonIndent(QString()), -1);
    EXPECT_EQ(GetCommonIndent(QStringLiteral("\t\tA\r\n\t B\r\n")), 2);
}

TEST(ScriptLineRulesTest, ReformatIndentsByBlockDepth) {
    EXPECT_EQ(ReformatLines({"LOOP AS $i FROM 1 TO 2", "TEXT \"a\"", "END-LOOP"}),
              (QStringList{"LOOP AS $i FROM 1 TO 2", "\tTEXT \"a\"", "END-LOOP"}));
    // Old indentation is replaced by one tab for each open block. A closing line stands level with
    // its opener, in either case and with a hyphen or an underscore, and an empty line gets no
    // tabs.
    EXPECT_EQ(ReformatLines({"  IF x", "LOOP y", "EOL", "", "end_loop", "END_IF", "EOL"}),
              (QStringList{"IF x", "\tLOOP y", "\t\tEOL", "", "\tend_loop", "END_IF", "EOL"}));
}

TEST(ScriptLineRulesTest, TrailingBlanksQuotesAndIndent) {
    // Two empty lines at the end may stay: of four, two are surplus.
    EXPECT_EQ(SurplusTrailingBlanks({"A", "", "", "", ""}), 2);
    EXPECT_EQ(SurplusTrailingBlanks({"A", "", ""}), 0);
    EXPECT_EQ(PlainQuotes(QStringLiteral("TEXT \u201Ca\u201D")), QStringLiteral("TEXT \"a\""));
    // The blank line above is skipped; the LOOP line gives its own tab plus one for the block it
    // opens.
    EXPECT_EQ(IndentAbove({"\tLOOP AS $i FROM 1 TO 2", "  ", "x"}, 2), QStringLiteral("\t\t"));
    EXPECT_EQ(IndentAbove({"\t TEXT"}, 1), QStringLiteral("\t"));
    EXPECT_EQ(IndentAbove({"\tTEXT"}, 0), QString());
}

TEST(ScriptLineRulesTest, ErrorItemsStopAtThreeWithACount) {
    // At most three items appear. Five errors give two texts and a count of the other three, while
    // exactly three are shown in full.
    const QString more = QStringLiteral("    + %i more errors. ");
    EXPECT_EQ(ErrorMenuTexts({"a", "b", "c", "d", "e"}, "Error:", more),
              (QStringList{"Error: a", "Error: b", "    + 3 more errors. "}));
    EXPECT_EQ(ErrorMenuTexts({"a", "b", "c"}, "Error:", more),
              (QStringList{"Error: a", "Error: b", "Error: c"}));
    EXPECT_EQ(ErrorMenuTexts({}, "Error:", more), QStringList{});
}

TEST(ScriptLineRulesTest, PaginationKeepsLinesWholeAndSlicesOnesTallerThanAPage) {
    using Slice = CScriptPrintLayout::Slice;
    using Pages = QList<CScriptPrintLayout::Page>;
    EXPECT_EQ(CScriptPrintLayout::Paginate({1}, 10), (Pages{{Slice{0, 0, 1}}}));
    // A slice is the line's index, its first row and its number of rows. Two lines of 4 fill 8 of
    // 10 rows, so the third, which would reach 12, moves whole to the next page.
    EXPECT_EQ(CScriptPrintLayout::Paginate({4, 4, 4}, 10),
              (Pages{{Slice{0, 0, 4}, Slice{1, 0, 4}}, {Slice{2, 0, 4}}}));
    // A line of 25 rows on pages of 10: its slices, then the next line on the last one's page.
    EXPECT_EQ(
        CScriptPrintLayout::Paginate({2, 25, 3}, 10),
        (Pages{{Slice{0, 0, 2}}, {Slice{1, 0, 10}}, {Slice{1, 10, 10}}, {Slice{1, 20, 5}, Slice{2, 0, 3}}}));
    // An exact multiple of the page height leaves no empty page at the end.
    EXPECT_EQ(CScriptPrintLayout::Paginate({300}, 100).size(), 3);
}
