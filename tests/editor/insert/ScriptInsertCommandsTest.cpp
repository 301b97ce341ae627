/*
 * Puts script text into an editor through the insert commands and re-edits lines that are already
 * there. The fixture's factory supplies a subclass that notes each command id before the real work
 * runs, so a test can see which command a line was routed to. A re-edit goes from edit() through
 * OnEditScriptCommand to RunCommand, which may open a dialog. The answer to that dialog is
 * therefore queued with onDialog before edit() is called, and the state is checked once it
 * returns.
 */
#include "ControlPanelBlankLinesDlg.h"
#include "InsertFixture.h"
#include "ScriptCommand.h"
#include "ScriptInsertProtocol.h"
#include "SliderCtrlLinkedEdit.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// Records each insert command run and whether it had the edited command.
class RecordingInsertCommands : public CScriptInsertCommands {
public:
    using CScriptInsertCommands::CScriptInsertCommands;
    void RunCommand(int id) override {
        // EditCommand() is read before the base class runs, because it is null again once the
        // re-edit has ended.
        runs.append({id, EditCommand() != nullptr});
        CScriptInsertCommands::RunCommand(id);
    }
    QList<std::pair<int, bool>> runs;
};
} // namespace

class ScriptInsertCommandsTest : public InsertTest {
protected:
    std::unique_ptr<CScriptInsertCommands> makeCommands() override {
        return std::make_unique<RecordingInsertCommands>(&pane(), nullptr);
    }
    // The cast holds as long as makeCommands() builds a RecordingInsertCommands.
    RecordingInsertCommands& recorder() { return static_cast<RecordingInsertCommands&>(insert()); }
    // The line is selected first, so the selection and the command passed on belong to the same
    // line.
    void edit(int line) {
        dlg().SelectLines({line});
        insert().OnEditScriptCommand(dlg().LineCommand(line));
    }
};

TEST_F(ScriptInsertCommandsTest, TheIndentComesFromTheLineAboveAndEveryInsertedLineGetsIt) {
    newScript(QStringLiteral("Indent"));
    dlg().SelectLines({0});
    insert().InsertScriptCommand(QStringLiteral("TEXT \"top\"\r\n"), false);
    EXPECT_EQ(insert().InsertIndent(), QString());
    EXPECT_TRUE(insert().IsCommandInserted());
    paste(QStringLiteral("\t\tLOOP AS $i FROM 1 TO 2\r\n\t\tEND_LOOP\r\n"));
    ASSERT_EQ(lineTexts().mid(0, 3),
              (QStringList{"TEXT \"top\"", "\t\tLOOP AS $i FROM 1 TO 2", "\t\tEND_LOOP"}));
    // Inserting before END_LOOP puts the LOOP line above. It has two tabs and opens a block, so
    // the new lines get three.
    dlg().SelectLines({2});
    insert().InsertScriptCommand(QStringLiteral("TEXT \"a\"\r\nEOL"), false);
    EXPECT_EQ(insert().InsertIndent(), QStringLiteral("\t\t\t"));
    // The inserted EOL had no line break of its own, yet END_LOOP still stands on a separate line.
    EXPECT_EQ(lineTexts().mid(1, 4),
              (QStringList{"\t\tLOOP AS $i FROM 1 TO 2", "\t\t\tTEXT \"a\"", "\t\t\tEOL", "\t\tEND_LOOP"}));

    // Without a pane there is nowhere to insert, so the call has to return with nothing marked as
    // inserted.
    CScriptInsertCommands withoutPane(nullptr, nullptr);
    withoutPane.InsertScriptCommand(QStringLiteral("EOL\r\n"), false);
    EXPECT_FALSE(withoutPane.IsCommandInserted());
}

TEST_F(ScriptInsertCommandsTest, ALineIsReEditedThroughTheCommandOfItsType) {
    // The INCLUDE line pasted below names this script.
    saveScripts({{QStringLiteral("Other"), QStringLiteral("TEXT \"o\"\r\n")}});
    newScript(QStringLiteral("Edits"));
    paste(
        QStringLiteral("FONT Arial 12\r\nLOOP AS $i FROM 1 TO 3\r\nEND_LOOP\r\nEOL\r\nENDPAGE\r\n// note\r\n"
                       "INCLUDE \"Other\"\r\n"));
    using namespace ScriptInsertCommand;
    const auto setName = [](CScriptCommand& c, const char* name) { c.m_strName = QString::fromLatin1(name); };
    // Several rows share a line: 0 serves image, font and colour, and 5 serves four rows. A change
    // alters the command in memory, so each row that makes one also carries the undo that restores
    // it.
    const struct {
        const char* name;
        int line;
        std::function<void(CScriptCommand&)> change;
        std::function<void(CScriptCommand&)> undo;
        int command; // 0: refused
        // The expected EditCommand() state during the run: the ChangeFont rows run without the
        // edited command, the other accepted rows with it.
        bool withCommand;
    } cases[] = {
        {"image", 0, [&](CScriptCommand& c) { setName(c, "$IMAGE"); },
         [&](CScriptCommand& c) { setName(c, "Arial"); }, InsertImage, true},
        {"font", 0, nullptr, nullptr, ChangeFont, false},
        {"colour", 0, [](CScriptCommand& c) { c.m_nType = SCRIPT_COLOUR; },
         [](CScriptCommand& c) { c.m_nType = SCRIPT_FONT; }, ChangeFont, false},
        {"counted loop", 1, nullptr, nullptr, PlainOptionLoop, true},
        {"if", 1, [](CScriptCommand& c) { c.m_bIf = 1; }, [](CScriptCommand& c) { c.m_bIf = 0; },
         DatabaseLoop, true},
        {"include", 6, nullptr, nullptr, ScriptInclude, true},
        {"comment", 5, nullptr, nullptr, InsertComment, true},
        {"eol", 3, nullptr, nullptr, 0, false},
        {"endpage", 4, nullptr, nullptr, 0, false},
        {"line", 5, [](CScriptCommand& c) { c.m_nType = SCRIPT_LINE; },
         [](CScriptCommand& c) { c.m_nType = SCRIPT_COMMENT; }, 0, false},
        {"empty comment", 5, [](CScriptCommand& c) { c.m_strText.clear(); },
         [](CScriptCommand& c) { c.m_strText = QStringLiteral("// note"); }, 0, false},
        {"type 18", 5, [](CScriptCommand& c) { c.m_nType = 18; },
         [](CScriptCommand& c) { c.m_nType = SCRIPT_COMMENT; }, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptCommand* command = dlg().LineCommand(c.line);
        ASSERT_NE(command, nullptr);
        if (c.change) c.change(*command);
        recorder().runs.clear();
        messages().clear();
        // Refused rows open no dialog, so no handler is queued for them. A new row with another
        // command id has to be added to this condition.
        if (c.command == InsertComment || c.command == PlainOptionLoop || c.command == ScriptInclude ||
            c.command == InsertImage || c.command == ChangeFont || c.command == DatabaseLoop)
            onDialog<CControlPanelBaseDlg>([](CControlPanelBaseDlg& dialog) { dialog.reject(); });
        edit(c.line);
        // Undone before the checks, so that the next row on this line starts from the pasted
        // state.
        if (c.undo) c.undo(*command);
        EXPECT_FALSE(insert().IsUpdateMode());
        EXPECT_EQ(insert().EditCommand(), nullptr);
        if (c.command == 0) {
            EXPECT_TRUE(recorder().runs.isEmpty());
            EXPECT_EQ(messageIds(), QList<int>{12608});
        } else {
            EXPECT_EQ(recorder().runs, (QList<std::pair<int, bool>>{{c.command, c.withCommand}}));
            EXPECT_TRUE(messages().requests().isEmpty());
        }
    }
    // After a refusal the next insert inserts.
    const QStringList before = lineTexts();
    dlg().SelectLines({3});
    insert().InsertScriptCommand(QStringLiteral("TEXT \"n\"\r\n"), false);
    EXPECT_EQ(lineTexts().size(), before.size() + 1);
    EXPECT_EQ(lineTexts().at(3), QStringLiteral("TEXT \"n\""));
    EXPECT_EQ(lineTexts().at(4), QStringLiteral("EOL"));
}

TEST_F(ScriptInsertCommandsTest, CancelKeepsTheLineAndAConfirmedReEditReplacesOnlyIt) {
    newScript(QStringLiteral("Blank"));
    paste(QStringLiteral("TEXT \"a\"\r\nBLANK *4\r\nEOL\r\n"));
    onDialog<CControlPanelBlankLinesDlg>([](CControlPanelBlankLinesDlg& dialog) {
        // The dialog opens filled from the line: BLANK *4 gives a count of 4, and the button reads
        // Update.
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("count"))->text(), QStringLiteral("4"));
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("ok"))->text(), QStringLiteral("Update"));
        dialog.reject();
    });
    edit(1);
    EXPECT_FALSE(insert().IsUpdateMode());
    // The last entry is the empty line after the final pasted line break.
    EXPECT_EQ(lineTexts(), (QStringList{"TEXT \"a\"", "BLANK *4", "EOL", ""}));

    onDialog<CControlPanelBlankLinesDlg>([](CControlPanelBlankLinesDlg& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("count"))->setText(QStringLiteral("3"));
        dialog.accept();
    });
    edit(1);
    EXPECT_FALSE(insert().IsUpdateMode());
    EXPECT_EQ(lineTexts(), (QStringList{"TEXT \"a\"", "BLANK *3", "EOL", ""}));
    // The replaced line must carry a parsed command again, or it could not be edited a second
    // time.
    ASSERT_NE(dlg().LineCommand(1), nullptr);
    EXPECT_EQ(dlg().LineCommand(1)->GetType(), SCRIPT_BLANK);
}
