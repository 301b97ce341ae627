/*
 * Checks how the render core keeps the variables of a script in step with the editor, the
 * variables pane and the commands already executed. Two fakes stand in for editor and pane: they
 * hold plain data and count the calls, so a test can see what the core asked for. Variables enter
 * through REQUIRES lines, which fill the core's maps of prompts, values and choices. Later tests
 * change values or image sizes and look at what is written back to the editor lines. AttachEditor
 * or SetVariablesPane has to come before the calls that should reach the fakes.
 */
#include "RequiredVariablesPane.h"
#include "Script.h"
#include "ScriptEditorLines.h"
#include "ScriptParser.h"
#include "ScriptRenderCore.h"
#include "TestEnvironment.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The editor's lines as a plain list; insertions and removals are only noted.
class RenderVariablesEditor : public IScriptEditorLines {
public:
    struct Line {
        QString text;
        CScriptCommand* command;
    };
    int GetLineCount() const override { return int(lines.size()); }
    // The line is range-checked, and a line that does not exist has no command. The commands
    // belong to the tests; the list only points to them.
    CScriptCommand* GetLineCommand(int line) const override {
        return line >= 0 && line < lines.size() ? lines.at(line).command : nullptr;
    }
    QString GetLineText(int line) const override { return lines.value(line).text; }
    // Unlike the reading calls this one does not check the range, so the line must already exist.
    void ReplaceLine(int line, const QString& text, CScriptCommand* command) override {
        lines[line] = {text, command};
    }
    // The latest selected line counts, and -1 stands for no selection. SelectLine adds to the
    // selection, so the core has to clear it first to select a single line.
    int GetSelectedLine() const override { return selection.isEmpty() ? -1 : selection.back(); }
    void ClearSelection() override { selection.clear(); }
    void SelectLine(int line) override { selection << line; }
    int GetTopIndex() const override { return top; }
    void SetTopIndex(int line) override { top = line; }
    void ExtendSelectionToBlock() override { ++extended; }
    // The text names the selected line, which lets a test read from the inserted texts which lines
    // were run again. Nothing is really removed, so line numbers stay the same during a run.
    void GetSelectedLines(bool remove, QString& text) override {
        removed += remove ? 1 : 0;
        text = QStringLiteral("line %1").arg(GetSelectedLine());
    }
    void InsertScriptText(const QString& text) override {
        inserted << text;
        // Lets a test call back into the core in the middle of an insertion.
        if (onInsert) onInsert();
    }

    QList<Line> lines;
    QList<int> selection;
    int top = 0;
    int extended = 0;
    int removed = 0;
    QStringList inserted;
    std::function<void()> onInsert;
};

class RenderVariablesPane : public IRequiredVariables {
public:
    // Counts the rebuilds of the pane; the maps passed in are not looked at.
    void AddVariable(ScriptVariableMap*, ScriptVariableMap*, ScriptVariableMap*, QObject*) override {
        ++rebuilt;
    }
    ScriptVariableMap* GetVariableValues() const override { return values; }
    bool HasMissingValues() const override { return missing; }
    void FocusVariable(const QString& key) override { focused = key; }

    ScriptVariableMap* values = nullptr;
    bool missing = false;
    int rebuilt = 0;
    QString focused;
};

class ScriptRenderVariablesTest : public AppTest {
protected:
    // Parses a declaration straight into the core's own maps, as a script line would, and keeps
    // the command alive for the test. The prompt is the same for every name.
    CScriptCommand* Requires(const QString& name) {
        m_commands.push_back(std::make_unique<CScriptCommand>());
        CScriptParser::ParseRequires(m_commands.back().get(), QStringLiteral("\"Who\" AS $") + name, true,
                                     m_core.GetVariablePrompts(), m_core.GetVariableValues(),
                                     m_core.GetVariableChoices());
        return m_commands.back().get();
    }

    CScriptRenderCore m_core;
    RenderVariablesEditor m_editor;
    RenderVariablesPane m_pane;
    std::vector<std::unique_ptr<CScriptCommand>> m_commands;
};

} // namespace

TEST_F(ScriptRenderVariablesTest, VariableNamesLeaveOutTheRequiredOnes) {
    m_core.GetVariableValues()->insert(QStringLiteral("NumTabStops"), QStringLiteral("37"));
    m_core.DeclareVariable(QStringLiteral("\"Speaker\" AS $Speaker"));
    ASSERT_TRUE(m_core.GetVariablePrompts()->contains(QStringLiteral("Speaker")));
    // Starts with an old entry to show that the list is replaced, not added to. Speaker is missing
    // from the result because it has a prompt.
    QStringList names{QStringLiteral("old")};
    m_core.GetVariableNames(names);
    EXPECT_EQ(names, QStringList{QStringLiteral("NumTabStops")});
}

TEST_F(ScriptRenderVariablesTest, DetachingHandsOutOnlyWhatThatCollectionFound) {
    std::unique_ptr<ScriptValueMap> prompts, values, choices;
    // Without any REQUIRES line the result is 0, and a null pointer is accepted for a map the
    // caller does not want.
    EXPECT_EQ(m_core.DetachVariableMaps(&prompts, &values, nullptr), 0);
    m_core.SetScriptText(QStringLiteral("REQUIRES \"First\" AS $A VALUES \"x,y\""));
    ASSERT_EQ(m_core.DetachVariableMaps(&prompts, &values, &choices), 1);
    EXPECT_EQ(prompts->keys(), QStringList{QStringLiteral("A")});
    EXPECT_EQ(choices->value(QStringLiteral("A")), QStringLiteral("x,y"));
    m_core.SetScriptText(QStringLiteral("REQUIRES \"Second\" AS $B"));
    // The second script declares B alone, without choices. Anything left over from A would show up
    // in these maps.
    ASSERT_EQ(m_core.DetachVariableMaps(&prompts, &values, &choices), 1);
    EXPECT_EQ(prompts->keys(), QStringList{QStringLiteral("B")});
    EXPECT_EQ(values->keys(), QStringList{QStringLiteral("B")});
    EXPECT_TRUE(choices->isEmpty());
    EXPECT_EQ(m_core.EditorMode, 0);
    EXPECT_TRUE(m_core.GetVariableValues()->isEmpty());
}

TEST_F(ScriptRenderVariablesTest, RemoveVariableOnlyInEditorMode) {
    m_core.AttachEditor(&m_editor, &m_pane);
    CScriptCommand* speaker = Requires(QStringLiteral("Speaker"));
    m_editor.lines = {{QStringLiteral("REQUIRES \"Who\" AS $Speaker"), speaker}};
    // A copy, not a reference, since the map itself is what the call might change.
    const ScriptValueMap values = *m_core.GetVariableValues();
    m_core.SetEditorMode(0);
    // Outside editor mode the call must change nothing, although the line and its command are the
    // same as in the second call.
    m_core.RemoveVariable({0});
    EXPECT_EQ(*m_core.GetVariableValues(), values);
    EXPECT_TRUE(m_core.GetVariablePrompts()->contains(QStringLiteral("Speaker")));
    m_core.SetEditorMode(1);
    m_core.RemoveVariable({0});
    EXPECT_FALSE(m_core.GetVariableValues()->contains(QStringLiteral("Speaker")));
    EXPECT_FALSE(m_core.GetVariablePrompts()->contains(QStringLiteral("Speaker")));
    // The count covers both calls, so it also shows that the one without effect did not rebuild
    // the pane.
    EXPECT_EQ(m_pane.rebuilt, 1);
}

TEST_F(ScriptRenderVariablesTest, UpdateVariableShowsThePaneOnTheVariable) {
    int shown = 0;
    m_core.ShowVariablesPane = [&] { ++shown; };
    CScriptCommand* speaker = Requires(QStringLiteral("Speaker"));
    m_core.UpdateVariable(speaker);
    // Without a pane there is nothing to show, so the callback is not run. Once a pane is set, it
    // is shown first-hand and gets the variable name without the dollar sign.
    EXPECT_EQ(shown, 0);
    m_core.SetVariablesPane(&m_pane);
    m_core.UpdateVariable(speaker);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(m_pane.focused, QStringLiteral("Speaker"));
}

TEST_F(ScriptRenderVariablesTest, ChangedValuesRunTheLinesWithExpressionsAgainOnce) {
    m_core.AttachEditor(&m_editor, &m_pane);
    ScriptValueMap entered{{QStringLiteral("Who"), QStringLiteral("Smith")}};
    m_pane.values = &entered;
    m_pane.missing = true;
    int shown = 0;
    m_core.ShowVariablesPane = [&] { ++shown; };
    CScriptCommand plain, text, loop, end;
    // Three of the four commands have expressions, but only the text and the loop are run again on
    // their own. The end of the loop goes along with the selection that is extended from the
    // loop's first line, hence one extension and two insertions.
    text.SetHasExpressions(true);
    loop.SetLoop(QStringLiteral("Brothers"), {}, {}, QString(), true, false);
    loop.SetHasExpressions(true);
    end.SetEndLoop();
    end.SetHasExpressions(true);
    m_editor.lines = {{"a", &plain}, {"b", &text}, {"c", &loop}, {"d", &end}};
    m_editor.top = 2;
    m_editor.selection = {1};
    auto* executed = new CScriptCommand;
    m_core.ExecutedList().append(executed);
    // A second notice while the first is handled does nothing.
    m_editor.onInsert = [&] { m_core.OnVarValuesChanged(); };

    EXPECT_EQ(m_core.OnVarValuesChanged(), 0);
    EXPECT_EQ(m_editor.inserted, (QStringList{QStringLiteral("line 1"), QStringLiteral("line 2")}));
    EXPECT_EQ(m_editor.removed, 2);
    EXPECT_EQ(m_editor.extended, 1);
    // Running lines again moves selection and scroll position, so both have to be back where the
    // user left them.
    EXPECT_EQ(m_editor.top, 2);
    EXPECT_EQ(m_editor.selection, QList<int>{1});
    ScriptValueMap values;
    // Commands executed earlier also receive the entered values, not just the lines that were run
    // again.
    executed->GetVariableValues(values);
    EXPECT_EQ(values.value(QStringLiteral("Who")), QStringLiteral("Smith"));
    // A value is still missing, so the pane is shown, and just once in spite of the nested
    // notices.
    EXPECT_EQ(shown, 1);
}

TEST_F(ScriptRenderVariablesTest, TitleGivesTheScriptName) {
    QString name;
    m_core.SetReportTitle(QStringLiteral("Monthly list [Away Summary]"));
    m_core.GetTitleScriptName(name);
    // A name in brackets at the end wins over the rest of the title; without brackets the whole
    // title is used, with the spaces around it removed.
    EXPECT_EQ(name, QStringLiteral("Away Summary"));
    m_core.SetReportTitle(QStringLiteral(" Monthly list "));
    m_core.GetTitleScriptName(name);
    EXPECT_EQ(name, QStringLiteral("Monthly list"));
}

TEST_F(ScriptRenderVariablesTest, ImageLinesTakeTheSizeTheRunGaveThem) {
    const QString path = tempDir() + QStringLiteral("/wide.png");
    // The picture is 3000 pixels wide against a page of 800, so it cannot keep its 100 percent.
    QImage wide(3000, 20, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(path));
    m_core.AttachEditor(&m_editor, nullptr);
    m_core.SetPageSetup(9, 1, QMarginsF(20, 20, 20, 20));
    QImage page(800, 1100, QImage::Format_RGB32);
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    // The first run sets up the page geometry before the lines are inserted. The second one, after
    // the insertion, lays out the executed commands and reduces the size of the image.
    m_core.RecalcPageLayout(&page);
    const QString line = QStringLiteral("  IMAGE 100% \"") + path + u'"';
    QStringList lines{line, QStringLiteral("TEXT x")};
    CScriptCommand* first = nullptr;
    ASSERT_EQ(m_core.InsertScriptLines(lines, nullptr, &first, true), 0);
    m_core.RecalcPageLayout(&page);
    CScriptCommand* second = m_core.GetParsedScript()->GetAt(1);
    m_editor.lines = {{line, first}, {QStringLiteral("TEXT x"), second}};
    // Carries the reduced size from the executed command back to the parsed one and rewrites the
    // editor line. The two leading spaces stay, a line end is added, and the line keeps its
    // command.
    m_core.UpdateImageLines();
    const quint8 size = m_core.ExecutedList().at(0)->m_nSize;
    ASSERT_LT(size, 100);
    EXPECT_EQ(first->m_nSize, size);
    EXPECT_EQ(m_editor.lines.at(0).text, QStringLiteral("  IMAGE %1% \"%2\"\r\n").arg(size).arg(path));
    EXPECT_EQ(m_editor.lines.at(0).command, first);
    // Lines without an image keep their text unchanged, even without a line end.
    EXPECT_EQ(m_editor.lines.at(1).text, QStringLiteral("TEXT x"));
}
