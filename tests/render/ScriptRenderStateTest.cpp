/*
 * Checks the state that layout carries from command to command and that each page keeps as its
 * starting point. Reset fills it with defaults and an empty line, AssignFrom copies it without the
 * pending line or the output, and ClearLine drops the line altogether. A page only refers to its
 * commands. The last test covers the escaping of line breaks in script text.
 */
#include "ScriptRenderState.h"
#include "DisplayPage.h"
#include "ScriptCommand.h"

#include <gtest/gtest.h>

TEST(ScriptRenderStateTest, ResetGivesTheDefaults) {
    CScriptRenderState state;
    state.Reset();
    EXPECT_EQ(state.Font.lfFaceName, QStringLiteral("Arial"));
    EXPECT_EQ(state.Font.lfHeight, 12);
    EXPECT_EQ(state.Font.lfWeight, 400);
    EXPECT_EQ(state.FontSize, 12);
    EXPECT_EQ(state.TextColour, 0x02000000u);
    EXPECT_EQ(state.HighlightColour, 0x02FFFFFFu);
    EXPECT_EQ(state.BannerColour, 0x02FFFFFFu);
    EXPECT_EQ(state.Alignment, 1);
    // Spacing is counted in tenths of a line, so 10 is single and 20 double.
    EXPECT_EQ(state.LineSpacing, 10u);
    ASSERT_TRUE(state.CurrentSnippet);
    ASSERT_TRUE(state.LineItems);
    EXPECT_TRUE(state.LineItems->empty());
    EXPECT_TRUE(state.LineTops.empty());
    EXPECT_EQ(state.CurrentSnippet->TextColour, 0x02000000u);
    EXPECT_EQ(state.CurrentSnippet->BackColour, 0x02FFFFFFu);
}

TEST(ScriptRenderStateTest, AssignFromLeavesNoItemsAndKeepsOutput) {
    CScriptRenderState source;
    source.Reset();
    source.Y = 40.5;
    source.Font.lfFaceName = QStringLiteral("Courier New");
    // Font, colours, position and line tops should be copied; the pending text and the queued item
    // below should not.
    source.LineTops = {10.0, 20.0};
    source.CurrentSnippet->SetFont(source.Font, 0x020000FF, 0x0200FF00, QString());
    source.CurrentSnippet->SetText(QStringLiteral("pending"));
    source.LineItems->push_back(std::make_unique<CTabSnippet>());

    CScriptRenderState target;
    target.Reset();
    // A made-up address is enough because it is only compared, never followed. It is cleared at
    // the end of the test, before the state is destroyed.
    auto* output = reinterpret_cast<CDCWrapper*>(0x1234);
    target.Output = output;
    target.LineItems->push_back(std::make_unique<CTextSnippet>());
    target.AssignFrom(source);

    EXPECT_EQ(target.Output, output);
    EXPECT_TRUE(target.LineItems->empty());
    EXPECT_DOUBLE_EQ(target.Y, 40.5);
    EXPECT_EQ(target.Font.lfFaceName, QStringLiteral("Courier New"));
    EXPECT_EQ(target.LineTops, source.LineTops);
    // The new snippet takes over font and colours but no text, so a page that starts from this
    // state does not repeat words from the line before.
    EXPECT_TRUE(target.CurrentSnippet->Text.isEmpty());
    EXPECT_EQ(target.CurrentSnippet->Font->lfFaceName, QStringLiteral("Courier New"));
    EXPECT_EQ(target.CurrentSnippet->TextColour, 0x020000FFu);
    EXPECT_EQ(target.CurrentSnippet->BackColour, 0x0200FF00u);
    EXPECT_EQ(target.CurrentCommand, nullptr);
    target.Output = nullptr;
}

TEST(ScriptRenderStateTest, ClearLineLeavesNoSnippetOrItems) {
    CScriptRenderState state;
    state.Reset();
    state.ClearLine();
    EXPECT_FALSE(state.CurrentSnippet);
    EXPECT_FALSE(state.LineItems);
    // After ClearLine both pointers are null, so a state must go through Reset, or AssignFrom,
    // before text is added to it.
    state.Reset();
    EXPECT_TRUE(state.CurrentSnippet && state.LineItems);
}

TEST(ScriptRenderStateTest, PageLeavesItsCommandsAlive) {
    CScriptCommand command;
    command.SetEndOfLine();
    {
        CDisplayPage page;
        page.AddCommand(&command);
        EXPECT_EQ(page.GetCommandCount(), 1);
        EXPECT_EQ(page.GetCommand(0), &command);
        // An index past the end gives null instead of failing.
        EXPECT_EQ(page.GetCommand(1), nullptr);
        EXPECT_EQ(page.StartState.Font.lfFaceName, QStringLiteral("Arial"));
    }
    // The command lives on the stack and is still readable after the page is gone, which shows
    // that the page does not delete what it was given.
    EXPECT_EQ(command.GetType(), SCRIPT_EOL);
}

TEST(ScriptRenderStateTest, LineBreaksEscapeAndBack) {
    const QString text = QStringLiteral("A\r\nB");
    // Each control character becomes a backslash and a letter, so the four characters here become
    // six, on a single line.
    EXPECT_EQ(EscapeLineBreaks(text), QStringLiteral("A\\r\\nB"));
    EXPECT_EQ(UnescapeLineBreaks(EscapeLineBreaks(text)), text);
}
