/*
 * Checks how FormatCommandText turns a script line into display rows: breaks before clauses,
 * wrapping between words, the height cap and the amount of measuring done. The fixed-pitch measure
 * makes widths plain character counts, so expected rows can be written out by hand. Continuation
 * rows open with a mark, or with the comment sign in comments. The last test swaps in a measure
 * that counts the characters it is given.
 */
#include "ScriptCommandLayout.h"
#include "LayoutFixture.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {
// Wider than any row in the table of cases, so the breaks expected there come from the clause
// rules and not from wrapping.
constexpr int WideList = 1000;

QString Laid(const QString& text, int width = WideList) {
    return FormatCommandText(text, FixedLayoutMeasure(), width);
}

QString Repeated(const QString& piece, int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}
} // namespace

TEST(ScriptCommandLayoutTest, LinesAreLaidOutClauseByClause) {
    struct Case {
        const char* name;
        QString text;
        QString display;
    };
    // Continuation rows line up under the first clause. In "clauses" the mark and four blanks
    // reach column 5, where FROM starts after "LOOP ". In "nested loop" the mark is followed by
    // the line's own tab, which runs to column 8 and absorbs the mark's width, so five blanks are
    // needed to reach column 13.
    const std::vector<Case> cases{
        {"conditions", "IF ($a IS 1 AND $b IS 2) OR $c IS 3",
         "IF ($a IS 1 \n»       AND $b IS 2) \n»   OR $c IS 3"},
        {"clauses", "LOOP FROM \"Home Talks\" WHERE [Talk No] IS 5 SORTBY \"Date\"",
         "LOOP FROM \"Home Talks\" \n»    WHERE [Talk No] IS 5 \n»    SORTBY \"Date\""},
        {"sql", "LOOP SQL \"SELECT * FROM Congregations WHERE Name LIKE 'A%' ORDER BY Name\"",
         "LOOP SQL \"SELECT * \n»    FROM Congregations \n»    WHERE Name LIKE 'A%' \n»    ORDER BY Name\""},
        {"nested if", "\tIF ($a IS 1 AND $b IS 2) OR $c IS 3",
         "\tIF ($a IS 1 \n»\t       AND $b IS 2) \n»\t   OR $c IS 3"},
        {"nested loop", "\tLOOP FROM \"Talks\" WHERE [No] IS 5",
         "\tLOOP FROM \"Talks\" \n»\t     WHERE [No] IS 5"},
        {"one clause break", "LOOP   FROM \"Talks\" SORTBY \"Date\" ROW_COUNT 5",
         "LOOP FROM \"Talks\" \n»    SORTBY \"Date\" ROW_COUNT 5"},
        {"joins", "LOOP SQL \"SELECT * FROM A INNER JOIN B ON A.x=B.x OUTER JOIN C ON B.y=C.y\"",
         "LOOP SQL \"SELECT * \n»    FROM A \n»        INNER JOIN B ON A.x=B.x \n»        OUTER JOIN C ON "
         "B.y=C.y\""},
        {"isnot", "IF $a ISNOT 1 AND $b IS 2", "IF $a ISNOT 1 \n»       AND $b IS 2"},
        {"parenthesis spacing", "IF FLOOR($a) IS 1", "IF FLOOR ($a) IS 1"},
        {"comment break", "// one\\r\\ntwo", "// one\n// two"},
        {"paragraph break", "PARAGRAPH \"a{x\\r\\ny}\\r\\nb\"", "PARAGRAPH \"a{x\\r\\ny}\n»          b\""},
        {"text keeps the break", "TEXT \"a\\r\\nb\"", "TEXT \"a\\r\\nb\""},
        {"unclosed literal", "IF $a IS \"x", "IF $a IS \"x\""},
        {"typed mark", "IF $a ¬ IS \"x\" AND $b IS \"¬\"", "IF $a ¬ IS \"x\" \n»   AND $b IS \"¬\""},
        {"ordinary", "FONT \"Arial\", 12", "FONT \"Arial\", 12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Laid(c.text), c.display) << c.name;
}

TEST(ScriptCommandLayoutTest, TextWrapsBetweenWordsToTheWidth) {
    // The opening TEXT and quote take 6 units and "one two three" 13, making 19; " four" would
    // pass 20, so it moves down. The second row, with its mark, blanks and closing quote, is
    // exactly 20 and still fits.
    EXPECT_EQ(Laid("TEXT \"one two three four five six\"", 20),
              "TEXT \"one two three\n»     four five six\"");
    // A word wider than the list keeps a row to itself instead of being cut, and a wrapped comment
    // repeats its tab and slashes.
    EXPECT_EQ(Laid("\t// aaaaaaaaaaaaaaaaaaaaaaaa b", 12), "\t// aaaaaaaaaaaaaaaaaaaaaaaa\n\t// b");
    EXPECT_EQ(Laid("TEXT \"" + QString(30, u'x') + "\"", 20), "TEXT \"" + QString(30, u'x') + "\"");
}

TEST(ScriptCommandLayoutTest, LayoutHigherThanTheCapEndsInAnEllipsis) {
    // The 41 conditions would need 41 rows of 10 units. The expected count uses integer division,
    // so a row that fits the cap only in part is left out.
    const QString laid = Laid("IF $a IS 1" + Repeated(" AND $a IS 1", 40));
    EXPECT_EQ(laid.count(u'\n') + 1, MaxScriptItemHeight / FixedLayoutMeasure::RowHeight);
    EXPECT_TRUE(laid.endsWith(QStringLiteral(" \u2026"))) << laid.right(40).toStdString();
}

// Counts the characters the layout hands to the measure: its work grows with them.
class CountingMeasure : public FixedLayoutMeasure {
public:
    // Mutable because the measuring methods are const. The base BlockSize does not call LineWidth,
    // so one call never counts its characters twice.
    mutable qint64 measured = 0;
    int LineWidth(const QString& text) const override {
        measured += text.size();
        return FixedLayoutMeasure::LineWidth(text);
    }
    QSize BlockSize(const QString& text, int available) const override {
        measured += text.size();
        return FixedLayoutMeasure::BlockSize(text, available);
    }
};

TEST(ScriptCommandLayoutTest, HugeLinesLayOutInBoundedWork) {
    const std::vector<QString> lines{
        "TEXT \"" + Repeated("word ", 40000) + "\"",
        "IF $a IS " + Repeated("\"x\" AND ", 20000),
        "LOOP SQL \"SELECT * FROM T WHERE " + Repeated("A='x' OR ", 20000) + "\"",
        "// " + Repeated("a\\r\\n", 50000),
        "IF " + Repeated("(", 20000) + Repeated(" AND (", 1000),
    };
    for (const QString& line : lines) {
        const CountingMeasure measure;
        // The limit grows in step with the line: the first one has 200,007 characters and may cost
        // about 100 million measured ones. Work that grew with the square of the length would pass
        // it.
        const QString laid = FormatCommandText(line, measure, 400);
        // Without the stops at the height cap the nested IF alone measures over 3,000 times its length.
        EXPECT_LE(measure.measured, 500 * line.size()) << line.left(20).toStdString();
        // The ellipsis and its blank are two characters; left on, they could wrap the last row and
        // make the block measure too high.
        QString kept = laid;
        if (kept.endsWith(QStringLiteral(" \u2026"))) kept.chop(2);
        EXPECT_LE(FixedLayoutMeasure().BlockSize(kept, 400).height(), MaxScriptItemHeight);
    }
}
