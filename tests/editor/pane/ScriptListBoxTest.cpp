/*
 * Checks the script list as it is seen: line and word colours, error underlines, item heights,
 * wheel scrolling and tool tips. A helper owns a shown list and the commands its items point to,
 * so a test can pair any text with any kind of command without parsing it. Colours are checked in
 * two ways, through the runs the list reports and by counting pixels in a grabbed picture. Sizes
 * depend on the font in use, so they are worked out from its metrics or checked only as lower
 * bounds, apart from the height cap.
 */
#include "ScriptListBox.h"
#include "LogFont.h"
#include "Screenshot.h"
#include "ScriptCommand.h"
#include "ScriptParser.h"

#include <QApplication>
#include <QColor>
#include <QHelpEvent>
#include <QImage>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
const QColor CommentColour = ColorFromStored(0x02008000);
const QColor ErrorColour = ColorFromStored(0x02FF0000);
const QColor NormalColour = ColorFromStored(0x02000000);
const QColor KeywordColour = ColorFromStored(0x02FF4040);
const QColor FunctionColour = ColorFromStored(0x02FF00FF);
const QColor VariableColour = ColorFromStored(0x0240C040);
// Passed to GetDisplayRuns as the line's own colour, so a run that comes back with it was given no
// syntax colour.
const QColor Base(10, 20, 30);

// A shown list of script lines with their commands; the commands' recorded errors go with it.
class ListOfLines {
public:
    ListOfLines() {
        // The fixed size settles where long lines wrap, and the list has to be shown for item
        // rectangles and grabbed pictures to mean anything.
        list.resize(600, 400);
        list.show();
    }
    ~ListOfLines() {
        // The parser keeps errors in a shared map keyed by command pointer. Entries left behind
        // would outlive these commands and could turn up under a later command at the same
        // address.
        for (const auto& command : commands)
            CScriptParser::ForgetCommandErrors(command.get());
    }
    CScriptCommand* Add(const QString& text, int type = -1, const QString& comment = {}) {
        CScriptCommand* command = nullptr;
        // The default type of -1 leaves the item without a command. SCRIPT_COMMENT stores the
        // given comment, and any other type makes an end-of-line command, whatever the text says.
        if (type >= 0) {
            commands.push_back(std::make_unique<CScriptCommand>());
            // The commands are held by unique_ptr, so the raw pointers stored in the items stay
            // good when the vector grows.
            command = commands.back().get();
            if (type == SCRIPT_COMMENT)
                command->SetComment(comment);
            else
                command->SetEndOfLine();
        }
        auto* item = new QListWidgetItem(text);
        CScriptListBox::SetItemCommand(item, command);
        list.addItem(item);
        return command;
    }
    // The runs of the item's display lines that show exactly that text.
    std::vector<ScriptListRun> Runs(int index, const QString& text) const {
        std::vector<ScriptListRun> found;
        for (const auto& line : list.GetDisplayRuns(index, Base))
            for (const ScriptListRun& run : line)
                if (run.text == text) found.push_back(run);
        // Only a run whose whole text matches is found; a word that sits inside a longer run gives
        // an empty result.
        return found;
    }
    // How many pixels of the item's picture have that colour.
    int Pixels(int index, const QColor& colour) {
        // Pending layout and paint events are run first, since the item's rectangle may be out of
        // date until then.
        QApplication::processEvents();
        const QImage image = list.viewport()->grab(list.visualItemRect(list.item(index))).toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).rgb() == colour.rgb()) ++count;
        return count;
    }

    CScriptListBox list;
    std::vector<std::unique_ptr<CScriptCommand>> commands;
};
} // namespace

TEST(ScriptListBoxTest, LineColourFollowsTheCommand) {
    ListOfLines lines;
    lines.Add("// note", SCRIPT_COMMENT, "// note");
    lines.Add("LOOP SQL SELECT", SCRIPT_COMMENT, "LOOP SQL SELECT");
    lines.Add("EOL", SCRIPT_EOL);
    lines.Add("nothing");
    // A comment command whose text lacks the slashes gets the error colour, as the second line
    // does. An item without a command, or an index of -1, falls back to the palette's text colour.
    const std::vector<QColor> expected{CommentColour, ErrorColour, NormalColour,
                                       lines.list.palette().color(QPalette::Text)};
    for (int i = 0; i < int(expected.size()); ++i)
        EXPECT_EQ(lines.list.GetLineColour(i), expected[size_t(i)]) << i;
    EXPECT_EQ(lines.list.GetLineColour(-1), lines.list.palette().color(QPalette::Text));
}

TEST(ScriptListBoxTest, WordsGetTheirSyntaxColours) {
    struct Case {
        const char* line;
        const char* word;
        QColor colour;
        bool bold;
    };
    // The same word can differ by place: LEFT is a function only with the parenthesis right behind
    // it, and FIELD is a keyword at the start of a line but a function before a parenthesis. A
    // dollar sign needs a name after it to count as a variable, so "$$" and "$ 4" stay plain.
    const std::vector<Case> cases{
        {"IF LEFT($a, 1) IS \"x\"", "LEFT", FunctionColour, true},
        {"IF LEFT ($a, 1) IS \"x\"", "LEFT", Base, false},
        {"IF FIELD(\"Name\") IS \"x\"", "FIELD", FunctionColour, true},
        {"FIELD \"Name\"", "FIELD", KeywordColour, true},
        {"IF $name IS 1", "$name", VariableColour, false},
        {"TEXT \"Dear $name\"", "$name", VariableColour, false},
        {"TEXT \"Dear &speech\"", "&speech", VariableColour, false},
        {"TEXT \"costs $$ or $ 4\"", "$", Base, false},
        {"IF FLOOR($a) IS 1", "FLOOR", Base, false},
        {"TEXT \"x\"", "TEXT", KeywordColour, true},
    };
    ListOfLines lines;
    for (const Case& c : cases)
        lines.Add(c.line, SCRIPT_EOL);
    for (int i = 0; i < int(cases.size()); ++i) {
        const Case& c = cases[size_t(i)];
        const auto runs = lines.Runs(i, c.word);
        // Without this check, a word that was never found would pass, as the loop below would have
        // nothing to test.
        ASSERT_FALSE(runs.empty()) << c.line;
        for (const ScriptListRun& run : runs) {
            EXPECT_EQ(run.colour, c.colour) << c.line;
            EXPECT_EQ(run.bold, c.bold) << c.line;
        }
    }
    // Index 7 is the "costs $$ or $ 4" row of the table, so this number must follow if rows are
    // added or moved above it.
    for (const auto& line : lines.list.GetDisplayRuns(7, Base))
        for (const ScriptListRun& run : line)
            EXPECT_NE(run.colour, VariableColour) << run.text.toStdString();
}

TEST(ScriptListBoxTest, SqlLinesShowTheirOwnCharacters) {
    ListOfLines lines;
    lines.Add("LOOP SQL \"SELECT [Name] FROM [Congregations] WHERE [Name] LIKE 'A%'\"", SCRIPT_EOL);
    QString shown;
    for (const auto& line : lines.list.GetDisplayRuns(0, Base)) {
        for (const ScriptListRun& run : line)
            shown += run.text;
        shown += u'\n';
    }
    // Each display line added a newline, including the last, which the formatted text does not
    // have. The comparison then shows that splitting into coloured runs neither loses nor changes
    // a character.
    shown.chop(1);
    EXPECT_EQ(shown, lines.list.FormatCommandText(lines.list.item(0)->text()));
}

TEST(ScriptListBoxTest, SelectedItemKeepsItsSyntaxColoursAndErrorsAreUnderlined) {
    ListOfLines lines;
    lines.Add("TEXT \"plain\"", SCRIPT_EOL);
    CScriptCommand* rejected = lines.Add("LOOP SQL Names", SCRIPT_COMMENT, "LOOP SQL Names");
    // The error is recorded by hand under the command's pointer, which is enough for the list to
    // underline the line with no parser run.
    CScriptParser::GetErrorMap()[rejected][QStringLiteral("bad")] = true;
    lines.list.item(0)->setSelected(true);
    const QColor highlight = lines.list.palette().color(QPalette::Highlight);
    EXPECT_GT(lines.Pixels(0, highlight), 0);
    EXPECT_GT(lines.Pixels(0, KeywordColour), 0);
    // Pure red is what the underline is looked for by: it must be absent from the line without
    // errors, and more than a stray few pixels must show on the rejected one.
    EXPECT_EQ(lines.Pixels(0, QColor(255, 0, 0)), 0);
    EXPECT_GT(lines.Pixels(1, QColor(255, 0, 0)), 10);
    EXPECT_GT(lines.Pixels(1, ErrorColour), 0);
    SaveScreenshot(lines.list, QStringLiteral("ScriptListSelected.png"));
}

TEST(ScriptListBoxTest, ItemHeightGrowsWithDisplayLinesUpToTheCap) {
    ListOfLines lines;
    lines.Add("EOL", SCRIPT_EOL);
    QString conditions = QStringLiteral("IF $a IS 1");
    // With the first one this makes 30 conditions, each on its own display line, far more than the
    // cap leaves room for.
    for (int i = 0; i < 29; ++i)
        conditions += QStringLiteral(" AND $a IS 1");
    lines.Add(conditions, SCRIPT_EOL);
    QApplication::processEvents();
    const int lineHeight = QFontMetrics(lines.list.GetListFont()).height();
    EXPECT_EQ(lines.list.visualItemRect(lines.list.item(0)).height(), lineHeight + 2);
    EXPECT_EQ(lines.list.visualItemRect(lines.list.item(1)).height(), 255);
    // MeasureItem must agree with the height the view really gives the item, cap included.
    EXPECT_EQ(lines.list.MeasureItem(conditions), 255);
}

TEST(ScriptListBoxTest, EveryWheelEventScrollsOneLine) {
    ListOfLines lines;
    for (int i = 0; i < 100; ++i)
        lines.Add(QStringLiteral("EOL"), SCRIPT_EOL);
    QApplication::processEvents();
    QScrollBar* bar = lines.list.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 3);
    const QPoint at(10, 10);
    // The first two events scroll down because the bar starts at 0 and could not go up. A usual
    // wheel notch is 120, so 360 stands for three, yet the bar must still move by one line.
    for (const int delta : {-360, -120, 360}) {
        const int before = bar->value();
        QWheelEvent wheel(at, lines.list.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(lines.list.viewport(), &wheel);
        EXPECT_EQ(bar->value(), before + (delta < 0 ? 1 : -1)) << delta;
    }
}

TEST(ScriptListBoxTest, ToolTipShowsOnlyAnOverWideLine) {
    ListOfLines lines;
    lines.Add("\tEOL", SCRIPT_EOL);
    const QString wide = QStringLiteral("COLOUR ") + QString(200, u'X');
    lines.Add("\t" + wide, SCRIPT_EOL);
    QApplication::processEvents();
    for (int i = 0; i < 2; ++i) {
        const QPoint at = lines.list.visualItemRect(lines.list.item(i)).center();
        QHelpEvent help(QEvent::ToolTip, at, lines.list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(lines.list.viewport(), &help);
        // The short line is tried first, while no tip is showing. The tip for the wide line leaves
        // out its leading tab, so it is compared with the text before the tab was added.
        EXPECT_EQ(QToolTip::isVisible(), i == 1) << i;
        if (i == 1) {
            EXPECT_EQ(QToolTip::text(), wide);
        }
    }
    // The tool tip belongs to the whole application, so it is hidden here to keep it out of later
    // tests.
    QToolTip::hideText();
}

TEST(ScriptListBoxTest, LongLinesAreShownAsTheirDisplayLines) {
    ListOfLines lines;
    lines.Add("// Talks of the month", SCRIPT_COMMENT, "// Talks of the month");
    lines.Add("LOOP FROM \"Home Talks\" WHERE [Talk No] IS 5 SORTBY \"Date\"", SCRIPT_EOL);
    lines.Add("\tIF ($a IS 1 AND $b IS 2) OR LEFT($c, 1) IS \"3\"", SCRIPT_EOL);
    lines.Add("\t\tTEXT \"A sentence long enough to need more than one display line in a list of this width, "
              "so that it wraps between its words\"",
              SCRIPT_EOL);
    lines.Add("\tEND_IF", SCRIPT_EOL);
    lines.Add("END_LOOP", SCRIPT_EOL);
    QApplication::processEvents();
    const int lineHeight = QFontMetrics(lines.list.GetListFont()).height();
    EXPECT_EQ(lines.list.CountDisplayLines(lines.list.item(1)->text()), 3);
    // This line breaks before AND and before OR, which gives three display lines, each as high as
    // the font plus 2.
    EXPECT_EQ(lines.list.visualItemRect(lines.list.item(2)).height(), 3 * (lineHeight + 2));
    // How many rows the sentence takes depends on the font, so the test only asks that it wraps.
    EXPECT_GT(lines.list.CountDisplayLines(lines.list.item(3)->text()), 1);
    SaveScreenshot(lines.list, QStringLiteral("ScriptListDisplayLines.png"));
}
