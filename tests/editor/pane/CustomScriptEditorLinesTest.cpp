/*
 * Drives the script pane's line editing through the fixture and compares the rows of its list, the
 * selection and the ids of the message boxes that came up. One table test opens a new script per
 * case, fills it, selects rows, runs a single operation and closes the script again. Further tests
 * cover refresh, quick restore and the context menu. The list ends with an empty spacer row, so
 * the expected texts end with an empty string that the starting lines leave out.
 */
#include "PaneFixture.h"
#include "ScriptCommand.h"
#include "ScriptLineRules.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <functional>
#include <vector>

namespace {
const QString Loop = QStringLiteral("LOOP AS $i FROM 1 TO 2");
const QString Text = QStringLiteral("TEXT \"a\"");

QList<int> ids(const ScriptedMessageBox& box) {
    QList<int> result;
    for (const MessageRequest& request : box.requests())
        result << request.stringId;
    return result;
}
} // namespace

TEST_F(PaneTest, LineEditingOperations) {
    // Rows in select and selectedAfter count from 0, before and after act. Lines inserted above a
    // selected row push the selection down: two lines put in above row 1 leave it on row 3. An
    // empty selectedAfter beside a non-empty select means that the selection is not checked.
    const struct Case {
        const char* what;
        QStringList start;
        QList<int> select;
        std::function<void(CCustomScriptEditorPaneDialog&)> act;
        QStringList expected;
        QList<int> selectedAfter;
        QList<int> messages;
    } cases[] = {
        {"insertion without a selection goes before the spacer",
         {Text},
         {},
         [](auto& d) { d.InsertScriptText(QStringLiteral("EOL\r\n"), nullptr, true); },
         {Text, "EOL", ""},
         {},
         {}},
        {"a block inserted above a selected line keeps that line selected",
         {Text, "EOL"},
         {1},
         [](auto& d) { d.InsertScriptText(Loop + QStringLiteral("\r\nEND_LOOP\r\n"), nullptr, true); },
         {Text, Loop, "END_LOOP", "EOL", ""},
         {3},
         {}},
        {"a LOOP line alone is not deleted",
         {Loop, Text, "END_LOOP"},
         {0},
         [](auto& d) { d.DeleteLines(); },
         {Loop, Text, "END_LOOP", ""},
         {0},
         {13039}},
        {"a whole block is deleted",
         {Loop, Text, "END_LOOP", "EOL"},
         {0, 1, 2},
         [](auto& d) { d.DeleteLines(); },
         {"EOL", ""},
         {0},
         {}},
        {"comment block puts the marker after the common indent",
         {"\t\t" + Text, "\t\t\tEOL"},
         {0, 1},
         [](auto& d) { d.CommentBlock(true); },
         {"\t\t// " + Text, "\t\t// \tEOL", ""},
         {2},
         {}},
        {"uncomment block restores them",
         {"\t\t// " + Text, "\t\t// \tEOL"},
         {0, 1},
         [](auto& d) { d.CommentBlock(false); },
         {"\t\t" + Text, "\t\t\tEOL", ""},
         {2},
         {}},
        {"uncomment drops one space after the slashes",
         {"//  EOL"},
         {0},
         [](auto& d) { d.CommentBlock(false); },
         {" EOL", ""},
         {1},
         {}},
        {"reformat indents the block's inner lines only",
         {Loop, "  " + Text, "\tEND_LOOP"},
         {1},
         [](auto& d) { d.ReformatScript(); },
         {Loop, "\t" + Text, "END_LOOP", ""},
         {1},
         {}},
        {"reformat without a selection selects nothing",
         {Loop, Text, "END_LOOP"},
         {},
         [](auto& d) { d.ReformatScript(); },
         {Loop, "\t" + Text, "END_LOOP", ""},
         {},
         {}},
        {"paste makes curly quotes plain and replaces two selected lines",
         {"EOL", "EOL", Text},
         {0, 1},
         [](auto& d) {
             // The one pasted line replaces both selected rows, and the selection moves to row 1,
             // the line after it. The closing line break adds no blank row.
             CLumevoApp::CopyTextToClipboard(QStringLiteral("TEXT \u201Cb\u201D\r\n"));
             d.PasteLines();
         },
         {"TEXT \"b\"", Text, ""},
         {1},
         {}},
        {"paste with one line selected goes before it",
         {"EOL"},
         {0},
         [](auto& d) {
             // A single selected row marks a place and is not replaced: EOL moves from row 0 to
             // row 1 and stays selected.
             CLumevoApp::CopyTextToClipboard(Text);
             d.PasteLines();
         },
         {Text, "EOL", ""},
         {1},
         {}},
        {"three trailing blank lines end as two",
         {Text},
         {},
         [](auto& d) { d.InsertScriptText(QStringLiteral("EOL\r\n\r\n\r\n\r\n"), nullptr, true); },
         {Text, "EOL", "", ""},
         {},
         {}},
        {"a spacer goes in before the selected line",
         {Text},
         {0},
         [](auto& d) { d.InsertSpacer(); },
         {"", Text, ""},
         {1},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newScript(QStringLiteral("Lines"));
        ASSERT_TRUE(dlg().InsertScriptText(ScriptLineRules::JoinLines(c.start), nullptr, true));
        dlg().SelectLines(c.select);
        messages().clear();
        c.act(dlg());
        EXPECT_EQ(lineTexts(), c.expected);
        if (!c.selectedAfter.isEmpty() || c.select.isEmpty()) {
            QList<int> selected = dlg().SelectedLines();
            // The last row is the spacer, and it is taken out of both lists, so a selection there
            // counts as none. Commenting two lines expects row 2, the last of three rows, so both
            // sides must end up empty.
            selected.removeAll(lines().count() - 1);
            QList<int> expected = c.selectedAfter;
            expected.removeAll(lines().count() - 1);
            // As vectors: Qt's compare of two empty lists hands memcmp a null pointer.
            EXPECT_EQ(std::vector<int>(selected.begin(), selected.end()),
                      std::vector<int>(expected.begin(), expected.end()));
        }
        EXPECT_EQ(ids(messages()), c.messages);
        // Every line but the spacer keeps the command made of its text.
        for (int line = 0; line + 1 < lines().count(); ++line)
            if (!lines().item(line)->text().trimmed().isEmpty()) {
                EXPECT_NE(dlg().LineCommand(line), nullptr) << line;
            }
        // Queued before CloseScript, which may ask about the changed script. Each case opens a
        // script under the same name, so one left open would spoil the next case.
        messages().pushAnswer(IDYES);
        dlg().CloseScript();
        ASSERT_FALSE(dlg().IsScriptOpen());
        messages().clear();
    }
}

TEST_F(PaneTest, RefreshParsesAgainAndKeepsClipboardLinesAndSelection) {
    newScript(QStringLiteral("Refresh"));
    ASSERT_TRUE(
        dlg().InsertScriptText(ScriptLineRules::JoinLines({Loop, Text, "END_LOOP", "EOL"}), nullptr, true));
    dlg().SelectLines({1, 3});
    // Text stands without indent inside the loop, so equal rows also show that a refresh does not
    // reformat.
    const QStringList before = lineTexts();
    CScriptCommand* oldCommand = dlg().LineCommand(1);
    CLumevoApp::CopyTextToClipboard(QStringLiteral("on the clipboard"));
    dlg().RefreshScript();
    EXPECT_EQ(CLumevoApp::GetClipboardText(), QStringLiteral("on the clipboard"));
    EXPECT_EQ(lineTexts(), before);
    EXPECT_EQ(dlg().SelectedLines(), (QList<int>{1, 3}));
    // Looked up again by row, since parsing again may replace the command object. Row 1 holds the
    // TEXT line.
    ASSERT_NE(dlg().LineCommand(1), nullptr);
    EXPECT_EQ(dlg().LineCommand(1)->GetType(), SCRIPT_TEXT);
    (void)oldCommand;
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(PaneTest, NewScriptHasNothingToQuickRestore) {
    saveScripts({{"Old", "TEXT \"old\"\r\n"}});
    scripts().setCurrentRow(0);
    dlg().EditScript();
    ASSERT_TRUE(dlg().IsScriptOpen());
    dlg().QuickSave();
    dlg().CloseScript();
    newScript(QStringLiteral("Fresh"));
    QMenu* menu = dlg().MakeContextMenu(QPoint(2, 2));
    ASSERT_NE(menu, nullptr);
    QAction* restore = nullptr;
    for (QAction* action : menu->actions())
        if (action->data().toInt() == 1355) restore = action;
    ASSERT_NE(restore, nullptr);
    EXPECT_FALSE(restore->isEnabled());
    delete menu;
    // Called directly as well, since a disabled entry only blocks the menu. The script must still
    // hold nothing but its spacer.
    dlg().QuickRestore();
    EXPECT_EQ(lineTexts(), QStringList{""});
}

TEST_F(PaneTest, ContextMenuShowsTheLinesErrorsAndEditLineRefusesAnEndLine) {
    newScript(QStringLiteral("Menu"));
    // Five unknown functions, five errors recorded for the one command.
    ASSERT_TRUE(dlg().InsertScriptText(
        ScriptLineRules::JoinLines({"TEXT {NOA(1)} {NOB(1)} {NOC(1)} {NOD(1)} {NOE(1)}", Loop, "END_LOOP"}),
        nullptr, true));
    QStringList errorItems;
    int editLineAt = -1;
    // Opens the menu at the middle of a row and notes its error entries and where entry 1353
    // stands. The caller owns the returned menu and must delete it.
    const auto popup = [&](int line) {
        errorItems.clear();
        const QPoint at = lines().visualItemRect(lines().item(line)).center();
        QMenu* menu = dlg().MakeContextMenu(at);
        EXPECT_NE(menu, nullptr);
        // A fatal ASSERT cannot be used in a lambda that returns a value. The cast gives both
        // returns the type QMenu*, as the deduced types must agree.
        if (!menu) return static_cast<QMenu*>(nullptr);
        const QList<QAction*> actions = menu->actions();
        for (int i = 0; i < actions.size(); ++i) {
            if (actions[i]->objectName() == QLatin1String("errorItem")) errorItems << actions[i]->text();
            if (actions[i]->data().toInt() == 1353) editLineAt = i;
        }
        return menu;
    };
    delete popup(0);
    // Two errors are spelled out and a third entry counts the rest: 5 - 2 = 3. The size is
    // asserted first because the entries are indexed below.
    ASSERT_EQ(errorItems.size(), 3);
    EXPECT_TRUE(errorItems[0].startsWith(QStringLiteral("Error: ")));
    EXPECT_TRUE(errorItems[1].startsWith(QStringLiteral("Error: ")));
    EXPECT_EQ(errorItems[2], QStringLiteral("    + 3 more errors. "));

    QMenu* menu = popup(2);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(errorItems.isEmpty());
    ASSERT_GE(editLineAt, 0);
    messages().clear();
    // The position belongs to this menu, so it is used before the delete. Row 2 is END_LOOP, and
    // trying to edit it must give exactly one message.
    menu->actions()[editLineAt]->trigger();
    delete menu;
    EXPECT_EQ(ids(messages()), QList<int>{32799});
}
