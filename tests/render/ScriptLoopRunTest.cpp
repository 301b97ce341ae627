/*
 * These tests run whole scripts with SetScriptText and ParseScript and then look at the list of
 * executed commands. A loop leaves a start and an end entry for each row it passes, with the
 * output of its body between them, and Executed flattens that into short strings. Two tests go on
 * to call InsertScriptLines on the finished run, which must add the new output to every pass it
 * belongs to.
 */
#include "LoopQueryFixture.h"

namespace {

class ScriptLoopRunTest : public LoopQueryFixture {
protected:
    // Each executed command as its kind and row number, or a TEXT as its text.
    QStringList Executed() {
        // Kinds other than TEXT and LOOP are left out, so an IF shows only through the texts it
        // lets through.
        QStringList items;
        for (const CScriptCommand* command : core.ExecutedList()) {
            if (command->GetType() == SCRIPT_TEXT) {
                QString text, parameter;
                int paragraph = 0;
                command->GetText(text, parameter, paragraph);
                items << text;
            } else if (command->GetType() == SCRIPT_LOOP) {
                items << (command->IsBlockEnd() ? QStringLiteral("END")
                                                : QStringLiteral("LOOP %1").arg(command->m_nTalkNumber));
            }
        }
        return items;
    }
};

TEST_F(ScriptLoopRunTest, EmptyBodyGivesAPassAndAnEndPerRow) {
    core.SetScriptText("LOOP FROM Brothers\r\nEND_LOOP");
    core.ParseScript();
    EXPECT_EQ(Executed(), (QStringList{"LOOP 1", "END", "LOOP 2", "END", "LOOP 3", "END"}));

    core.SetScriptText("LOOP FROM Journal\r\nEND_LOOP");
    core.ParseScript();
    // With no row to read, the loop still leaves one start and end pair, numbered 0.
    EXPECT_EQ(Executed(), (QStringList{"LOOP 0", "END"}));
}

TEST_F(ScriptLoopRunTest, LineInsertedBeforeAFieldRunsOncePerRow) {
    core.SetScriptText("LOOP FROM Brothers SORTBY BrotherName\r\nFIELD BrotherName\r\nEND_LOOP");
    core.ParseScript();
    // The executed TEXT leads back to the command that serves as the insertion point. The search
    // does not stop at the first match, so this is the one from the last pass.
    CScriptCommand* field = nullptr;
    for (CScriptCommand* command : core.ExecutedList())
        if (command->GetType() == SCRIPT_TEXT) field = command->GetPreviousCommand();
    ASSERT_TRUE(field);

    QStringList lines{"FIELD BrotherID"};
    CScriptCommand* first = nullptr;
    EXPECT_EQ(core.InsertScriptLines(lines, field, &first, false), 0);
    EXPECT_TRUE(first);
    // The id stands before the name in all three passes, although the insertion point came from
    // one of them.
    EXPECT_EQ(Executed(), (QStringList{"LOOP 1", "1", "Dan", "END", "LOOP 2", "2", "Eli", "END", "LOOP 3",
                                       "3", "Fred", "END"}));
}

TEST_F(ScriptLoopRunTest, IfRunsItsBodyForTheRowsItHolds) {
    // STARTSWITH ignores case, so e accepts Eli. The second IF holds for no row, so no id may
    // appear.
    core.SetScriptText("LOOP FROM Brothers\r\nIF BrotherName STARTSWITH e\r\nFIELD BrotherName\r\nEND_IF\r\n"
                       "IF BrotherName IS Nobody\r\nFIELD BrotherID\r\nEND_IF\r\nEND_LOOP");
    core.ParseScript();
    const QStringList executed = Executed();
    EXPECT_TRUE(executed.contains("Eli"));
    EXPECT_FALSE(executed.contains("Dan"));
    // Compares whole entries, so LOOP 1 does not count as a match.
    EXPECT_FALSE(executed.contains("1"));
}

TEST_F(ScriptLoopRunTest, MisspeltTableInAnOuterLoopShowsItsErrorOnce) {
    core.SetScriptText("LOOP FROM Public Talk Titles NODATERANGE\r\nLOOP FROM Home Talkz\r\nFIELD id\r\n"
                       "END_LOOP\r\nEND_LOOP");
    core.ParseScript();
    // The inner loop fails again for each outer row but is the same source command, so it reports
    // once and the outer loop carries on.
    EXPECT_EQ(MessageCount(13049), 1);
    EXPECT_EQ(Executed().count("END"), 16);
}

} // namespace

namespace {

TEST_F(ScriptLoopRunTest, LinesInsertedLaterReadTheRowOfTheirPass) {
    core.SetScriptText(
        "LOOP FROM Brothers SORTBY BrotherName\r\nIF BrotherID ISMORE 1\r\nTEXT x\r\nEND_IF\r\n"
        "TEXT y\r\nEND_LOOP");
    core.ParseScript();
    CScriptCommand* inIf = nullptr;
    CScriptCommand* inLoop = nullptr;
    // The text tells the two places apart: x comes from the IF body, y from the loop body.
    for (CScriptCommand* command : core.ExecutedList())
        if (command->GetType() == SCRIPT_TEXT)
            (command->m_strText == "x" ? inIf : inLoop) = command->GetPreviousCommand();
    ASSERT_TRUE(inIf && inLoop);

    QStringList lines{"FIELD BrotherName"};
    CScriptCommand* first = nullptr;
    ASSERT_EQ(core.InsertScriptLines(lines, inIf, &first, false), 0);
    lines = QStringList{"FIELD RowNumber"};
    ASSERT_EQ(core.InsertScriptLines(lines, inLoop, &first, false), 0);
    QStringList texts;
    for (const CScriptCommand* command : core.ExecutedList())
        if (command->GetType() == SCRIPT_TEXT) texts << command->m_strText;
    // Row 1 fails the IF and gives only 1 y; row 2 gives Eli x 2 y and row 3 gives Fred x 3 y.
    // Lines that read the last row instead of their own pass's would repeat Fred and 3.
    EXPECT_EQ(texts.join(u' '), "1 y Eli x 2 y Fred x 3 y");
}

} // namespace
