/*
 * Checks the text helpers behind the insert commands, which indent a command's lines and split an
 * assignment, and ties the command ids to the button ids at compile time.
 */
#include "ScriptInsertProtocol.h"
#include "CommandIds.h"

#include <gtest/gtest.h>

// A command id that drifts from its button id stops the build here, not at run time.
static_assert(ScriptInsertCommand::BlankLines == Cmd::ID_BUTTON_SCRIPT_BLANK_LINES);
static_assert(ScriptInsertCommand::InsertComment == Cmd::ID_BUTTON_SCRIPT_INSERT_COMMENT);
static_assert(ScriptInsertCommand::LineSpacing == Cmd::ID_BUTTON_SCRIPT_LINE_SPACING);
static_assert(ScriptInsertCommand::EndOfLine == Cmd::ID_BUTTON_SCRIPT_INSERT_EOL);
static_assert(ScriptInsertCommand::EndOfPage == Cmd::ID_BUTTON_SCRIPT_END_OF_PAGE);
static_assert(ScriptInsertCommand::ScriptSpacer == Cmd::ID_BUTTON_SCRIPT_SPACER);
static_assert(ScriptInsertCommand::SetNewValue == Cmd::ID_BUTTON_SCRIPOT_SET_NEW_VALUE);
static_assert(ScriptInsertCommand::InsertSeparator == Cmd::ID_BUTTON_SCRIPT_INSERT_SEPARATOR);

TEST(ScriptInsertProtocolTest, EveryLineOfTheTextGetsTheIndentTheLastWithoutLineBreakToo) {
    // The indent goes in front of each line, not after each break. A lone line break is thus one
    // line and becomes a tab and a break, while an empty text has no line and stays empty.
    const struct {
        const char* text;
        const char* indent;
        const char* expected;
    } cases[] = {
        {"EOL\r\n", "", "EOL\r\n"},
        {"LOOP AS $i FROM 1 TO 2\r\nEND_LOOP", "\t\t\t", "\t\t\tLOOP AS $i FROM 1 TO 2\r\n\t\t\tEND_LOOP"},
        {"TEXT \"a\"\r\nEOL\r\n", "\t", "\tTEXT \"a\"\r\n\tEOL\r\n"},
        {"\r\n", "\t", "\t\r\n"},
        {"", "\t", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            ScriptInsertProtocol::IndentCommandText(QString::fromUtf8(c.text), QString::fromUtf8(c.indent)),
            QString::fromUtf8(c.expected))
            << c.text;
}

TEST(ScriptInsertProtocolTest, AnAssignmentSplitsAtItsFirstEqualsSign) {
    // Later equals signs belong to the value, so " $x=a = b " gives x and "a = b". A left side
    // without a dollar still splits, but yields an empty variable name.
    const struct {
        const char* text;
        bool split;
        const char* variable;
        const char* value;
    } cases[] = {
        {"$Total = $a + 1", true, "Total", "$a + 1"},
        {"Total = 5", true, "", "5"},
        {" $x=a = b ", true, "x", "a = b"},
        {"$Total", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        // Fresh strings for each row show that a failed split leaves both outputs empty.
        QString variable;
        QString value;
        EXPECT_EQ(ScriptInsertProtocol::SplitAssignment(QString::fromUtf8(c.text), variable, value), c.split)
            << c.text;
        EXPECT_EQ(variable, QString::fromUtf8(c.variable)) << c.text;
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.text;
    }
}
