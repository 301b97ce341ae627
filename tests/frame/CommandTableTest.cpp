/*
 * Compares a written-out inventory of command texts and accelerators with CCommandTable, and the
 * table with what a frame really offers. The checks run both ways: the table must match the
 * inventory, the ribbon and menus may use only ids of the table, and the table's commands must
 * turn up somewhere in the frame. The last two tests follow commands on to their handlers, or to
 * the disabled state while the part they need is absent. An action carries its command id in
 * QAction::data(), which ties buttons and menu entries to table rows.
 */
#include "FrameFixture.h"

#include "CommandActions.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "FrameMenus.h"
#include "RibbonApplicationMenu.h"
#include "RibbonBar.h"
#include "RibbonButton.h"

#include <QAction>
#include <QMenu>
#include <QSet>

using namespace Cmd;

namespace {
// The inventory is kept apart from the table on purpose: a changed text or key has to be entered
// in both places, so a slip in the table doesn't pass unseen. The texts are read as UTF-8, which
// the language names need.
struct Expected {
    int id;
    const char* text;      // as ribbon and menus show it, without the mnemonic's marker
    const char* shortcuts; // the accelerators, ";" between them
};

// The commands of the ribbon, the menus and the accelerators with their texts and keys.
const Expected kInventory[] = {
    {ID_FILE_NEW, "New", "Ctrl+N"},
    {ID_FILE_OPEN, "Open...", "Ctrl+O"},
    {ID_FILE_CLOSE, "Close", ""},
    {ID_FILE_EXPORT, "Export", ""},
    {ID_FILE_SAVE, "Save", "Ctrl+S"},
    {ID_FILE_SAVE_AS, "Save As...", ""},
    {ID_FILE_TRANSFER, "Transfer", ""},
    {ID_FILE_TRANSFER_TO_PC, "Transfer to another PC", ""},
    {ID_FILE_TRANSFER_FROM_PC, "Transfer from another PC", ""},
    {ID_FILE_PRINT, "Print...", "Ctrl+P"},
    {ID_FILE_PRINT_DIRECT, "Quick Print", ""},
    {ID_FILE_PRINT_PREVIEW, "Print Preview", ""},
    {ID_FILE_PRINT_SETUP, "Print Setup...", ""},
    {ID_FILE_SENDTOMICROSOFTOUTLOOK, "Send to Microsoft Outlook", ""},
    {ID_APP_EXIT, "Exit", ""},
    {ID_APP_ABOUT, "About Tessary...", ""},
    {ID_EDIT_COPY, "Copy", "Ctrl+C;Ctrl+Ins"},
    {ID_EDIT_CUT, "Cut", "Ctrl+X;Shift+Del"},
    {ID_EDIT_PASTE, "Paste", "Ctrl+V;Shift+Ins"},
    {ID_EDIT_UNDO, "Undo", "Ctrl+Z;Alt+Backspace"},
    {ID_NEXT_PANE, "Next Pane", "F6"},
    {ID_PREV_PANE, "Previous Pane", "Shift+F6"},
    {ID_HELP, "Help", "F1"}, // F1 in the frame
    {ID_VIEW_TOOLBAR, "Toolbar", ""},
    {ID_VIEW_STATUS_BAR, "Status Bar", ""},
    {ID_VIEW_STARTUP_PANEL, "Startup Panel", ""},
    {ID_VIEW_TALK_REQUEST_LIST, "Talk Request List", ""},
    {ID_WINDOW_CASCADE, "Cascade", ""},
    {ID_WINDOW_TILE_HORZ, "Tile", ""},
    {ID_WINDOW_ARRANGE, "Arrange Icons", ""},
    {ID_BUTTON_WINDOWS, "Windows...", ""},
    {ID_BUTTON_STARTUP_MANAGE_CONGREGATIONS, "Manage Congregations", ""},
    {ID_BUTTON_STARTUP_MANAGE_ASSIGNMENTS, "Manage Talk Assignments", ""},
    {ID_BUTTON_STARTUP_CREATE_REPORT, "Create a Report", ""},
    {ID_BUTTON_STARTUP_MANAGE_REPORTS, "Manage Custom Reports", ""},
    {ID_BUTTON_STARTUP_JOURNAL, "Journal", ""},
    {ID_BUTTON_STARTUP_HELP, "Learn how to use Tessary", ""},
    {ID_MAINTENANCE_MAINTAIN_DATABASES, "Maintain Database", ""},
    {ID_MAINTENANCE_ASSIGNMENTS, "Assignment Editor", ""},
    {ID_MAINTENANCE_REARRANGEDATES, "Rearrange Dates", ""},
    {ID_MAINTENANCE_CREATEUNASSIGNEDDATEENTRIES, "Create", ""},
    {ID_MAINTENANCE_CHECK_TALK_EXCHANGES, "Check", ""},
    {ID_OPTIONS_DATABASE_PASSWORD_NEW, "Add Password", ""},
    {ID_OPTIONS_DATABASE_PASSWORD_EDIT, "Edit Password", ""},
    {ID_OPTIONS_DATABASE_PASSWORD_REMOVE, "Remove Password", ""},
    {ID_FILE_PURGEDATABASE, "Purge Database", ""},
    {ID_FILE_COMPACTDATABASE, "Compact Database", ""},
    {ID_BUTTON_CONVERT_DATABASE, "Convert Database", ""},
    {ID_FILE_CONVERT_TO_ACCDB, "Convert to Microsoft Access 2007 / 2010 (ACCDB format)", ""},
    {ID_FILE_CONVERT_TO_MDB, "Convert to Microsoft Access 2003 (MDB format)", ""},
    {ID_FILE_BACKUPDATABASE, "Backup Database", "Ctrl+B"},
    {ID_FILE_RESTOREDATABASE, "Restore Database", "Ctrl+R"},
    {ID_OPTIONS_PREFERENCES, "Preferences", "Ctrl+T"},
    {ID_BUTTON_LANGUAGE, "Language", ""},
    {ID_OPTIONS_LANGUAGE_ENGLISH, "English (English)", ""},
    {ID_OPTIONS_LANGUAGE_SPANISH, "Español (Spanish)", ""},
    {ID_OPTIONS_LANGUAGE_DEUTSCH, "Deutsch (German)", ""},
    {ID_OPTIONS_LANGUAGE_ITALIAN, "Italiano (Italian)", ""},
    {ID_OPTIONS_LANGUAGE_NEDERLANDS, "Nederlands (Dutch)", ""},
    {ID_OPTIONS_LANGUAGE_TURKISH, "Türkçe (Turkish)", ""},
    {ID_OPTIONS_LANGUAGE_PORTUGUESE, "Português Brasil (Portuguese Brazil)", ""},
    {ID_OPTIONS_LANGUAGE_SWEDISH, "Svenska (Swedish)", ""},
    {ID_OPTIONS_LANGUAGE_DANISH, "Dansk (Danish)", ""},
    {ID_OPTIONS_LANGUAGE_RUSSIAN, "Русский (Russian)", ""},
    {ID_OPTIONS_LANGUAGE_FINNISH, "Suomi (Finnish)", ""},
    {ID_OPTIONS_LANGUAGE_ALBANIAN, "Shqip (Albanian)", ""},
    {ID_OPTIONS_LANGUAGE_FRENCH, "Française (French)", ""},
    {ID_OPTIONS_LANGUAGE_GREEK, "Ελληνική (Greek)", ""},
    {ID_OPTIONS_LANGUAGE_ROMANIAN, "Română (Romanian)", ""},
    {ID_MENU_GUI, "Styles", ""},
    {33093, "Office XP", ""},
    {33094, "Office 2003", ""},
    {33095, "Office 2007 (Aqua Style)", ""},
    {33096, "Office 2007 (Black Style)", ""},
    {33097, "Office 2007 (Luna Blue Style)", ""},
    {33098, "Office 2007 (Silver Style)", ""},
    {33099, "Studio 2008", ""},
    {33100, "Studio 2005", ""},
    {33101, "Windows 2000", ""},
    {33102, "Windows XP", ""},
    {33103, "Windows 7", ""},
    {ID_TOOLS_SIBLING_PRODUCT, "Halvering", ""},
    {ID_MENU_HELP, "Help Topics", ""},
    {ID_HELP_TOPICS_REPORT, "Help Topics", ""},
    {ID_HELP_USE_LOCAL_HELP, "Make Help Documentation available offline", ""},
    {CG_IDS_TIPOFTHEDAYHELP, "Tip of the Day...", ""},
    {ID_HELP_GETTINGSTARTED, "Getting Started", ""},
    {ID_HELP_REPORTABUG, "Submit a Bug or Feature Request", ""},
    {ID_HELP_CURRENT_NEWS, "Current News (RSS feed)", ""},
    {ID_HELP_ANYDESK, "AnyDesk", ""},
    {ID_HELP_NEWSLETTER, "Newsletter", ""},
    {ID_HELP_USER_REVIEW, "Write Review", ""},
    {ID_BUTTON_CHECK_UPDATES, "Check for updates", ""},
    {ID_HELP_CHECKFORNEWTALKS, "Check for New Talks", ""},
    {ID_HELP_CHECKFORUPDATES, "Check for Updates", ""},
    {ID_BUTTON_SCRIPT_CHANGE_FONT, "Change Font", ""},
    {ID_BUTTON_SCRIPT_INSERT_TEXT, "Insert Text", ""},
    {ID_BUTTON_SCRIPT_INSERT_DATE, "Insert Date", ""},
    {ID_BUTTON_SCRIPT_INSERT_EOL, "End of Line", ""},
    {ID_BUTTON_SCRIPT_INSERT_IMAGE, "Insert Image", ""},
    {ID_BUTTON_SCRIPT_DATABASE_LOOP, "Database Loop", ""},
    {ID_BUTTON_SCRIPT_INSERT_FIELD, "Insert Field", ""},
    {ID_BUTTON_SCRIPT_LOOKUP_FIELD, "Lookup Field", ""},
    {ID_BUTTON_SCRIPT_MEET_TIME, "Meet Time", ""},
    {ID_BUTTON_SCRIPT_INSERT_TAB, "Insert Tab", ""},
    {ID_BUTTON_SCRIPT_BLANK_LINES, "Blank Lines", ""},
    {ID_BUTTON_SCRIPT_INSERT_SEPARATOR, "Insert Separator", ""},
    {ID_BUTTON_SCRIPT_LINE_SPACING, "Line Spacing", ""},
    {ID_BUTTON_SCRIPT_END_OF_PAGE, "End of Page", ""},
    {ID_BUTTON_SCRIPT_REQUEST_USER, "Request (User)", ""},
    {ID_BUTTON_SCRIPOT_SET_NEW_VALUE, "Set New Value", ""},
    {ID_BUTTON_SCRIPT_IF_CONDITION, "If Condition", ""},
    {ID_BUTTON_SCRIPT_PLAIN_OPTION_LOOP, "Plain / Option Loop", ""},
    {ID_BUTTON_SCRIPT_INSERT_COMMENT, "Insert Comment", ""},
    {ID_BUTTON_SCRIPT_INCLUDE, "Script INCLUDE", ""},
    {ID_BUTTON_SCRIPT_SPACER, "Script Spacer", ""},
    {ID_BUTTON_SCRIPT_CLOSE_EDITOR, "Close Editor", ""},
    {ID_BUTTON_SCRIPT_PRINT_SCRIPT, "Print Script", ""},
    {ID_BUTTON_SCRIPT_HELP, "Help", ""},
    {ID_BUTTON_SCRIPT_TUTORIAL, "Tutorial", ""},
    {ID_CHECK_SCRIPT_SCALE_VIEW, "Scale View", ""},
};

// Takes out each "&", so "&Save" becomes "Save". A doubled "&&", which Qt shows as one ampersand,
// disappears as well, so an expected text can't contain one.
QString Plain(const QString& text) {
    return QString(text).remove(u'&');
}

// Every command id the ribbon and both menus hold, with the menus' actions too.
QSet<int> IdsOf(const QList<QMenu*>& menus) {
    // A set, so a command that stands in several menus counts once.
    QSet<int> ids;
    for (QMenu* menu : menus)
        for (QAction* action : menu->actions()) {
            // An entry that opens a submenu adds no id itself; the function calls itself for the
            // submenu, to any depth. Separators are left out, since they carry no command and
            // would come back as id 0.
            if (action->menu())
                ids += IdsOf({action->menu()});
            else if (!action->isSeparator())
                ids << action->data().toInt();
        }
    return ids;
}
} // namespace

using CommandInventoryTest = FrameTest;

TEST_F(CommandInventoryTest, EveryCommandHasItsTextAndAccelerators) {
    makeFrame();
    // Distinct ids only. Since each of them must be found in the table, equal sizes at the end
    // mean that the table has no further row and no id twice. An id listed twice in the inventory
    // would make the sizes differ too.
    QSet<int> seen;
    for (const Expected& expected : kInventory) {
        SCOPED_TRACE(expected.id);
        const CCommandInfo* command = CCommandTable::Find(expected.id);
        // Stops the test here, because the pointer is dereferenced below.
        ASSERT_NE(command, nullptr);
        seen << expected.id;
        EXPECT_EQ(Plain(CCommandTable::Caption(*command)), QString::fromUtf8(expected.text));
        // The text is checked in the table and again on the frame's action, as the action is what
        // ribbon and menus show.
        QAction* action = frame().Actions().Action(expected.id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(Plain(action->text()), QString::fromUtf8(expected.text));
        // The keys are joined in the action's own order, so Copy has to give "Ctrl+C;Ctrl+Ins" and
        // not the reverse. PortableText keeps the names the same on every platform and in every
        // language.
        QStringList keys;
        for (const QKeySequence& key : action->shortcuts())
            keys << key.toString(QKeySequence::PortableText);
        EXPECT_EQ(keys.join(u';'), QString::fromLatin1(expected.shortcuts));
    }
    // The table holds nothing else, and each id once.
    EXPECT_EQ(CCommandTable::Commands().size(), seen.size());
}

TEST_F(CommandInventoryTest, RibbonAndMenusUseOnlyCommandsOfTheTable) {
    makeFrame();
    // Collects the ids from all places where the frame offers commands; the set is then compared
    // with the table in both directions.
    QSet<int> used;
    // findChildren searches the whole tree below the ribbon and doesn't ask whether a widget is
    // visible, so buttons on a category that isn't shown are included.
    for (const CRibbonButton* button : frame().Ribbon()->findChildren<CRibbonButton*>()) {
        used << button->Action()->data().toInt();
        // A button with a drop-down contributes its own id and those of the entries below it.
        if (button->menu()) used += IdsOf({button->menu()});
    }
    for (const CRibbonCheckBox* box : frame().Ribbon()->findChildren<CRibbonCheckBox*>())
        used << box->Action()->data().toInt();
    // Both menu sets are asked for by name, so it makes no difference which of them the frame is
    // using at the moment.
    used += IdsOf(frame().Menus(CFrameMenus::Menu::Main));
    used += IdsOf(frame().Menus(CFrameMenus::Menu::Report));
    // Commands can also be attached to the frame widget itself, without a button or menu entry.
    // Leaving these out would make such a command look unused in the last check.
    for (const QAction* action : frame().actions())
        used << action->data().toInt();
    for (const int id : used)
        EXPECT_NE(CCommandTable::Find(id), nullptr) << id;
    // Every command of the table stands somewhere, but the accelerators' own.
    for (const CCommandInfo& command : CCommandTable::Commands())
        EXPECT_TRUE(used.contains(command.id)) << command.symbol;
}

TEST_F(CommandInventoryTest, EachCommandReachesItsHandlerOrWaitsForANamedPart) {
    // Built without services, so commands that need another part must come out disabled.
    makeFrame();
    for (const CCommandInfo& command : CCommandTable::Commands()) {
        SCOPED_TRACE(command.symbol);
        if (command.need != CommandNeed::None) {
            // Nothing stands in for the missing part: the command is off and says what it waits for.
            EXPECT_FALSE(CCommandTable::NeedName(command.need).isEmpty());
            // The computed state and the action are both checked: a correct state is of no use if
            // it never reached the action the user sees.
            EXPECT_FALSE(frame().StateOf(command.id).enabled);
            EXPECT_FALSE(frame().Actions().Action(command.id)->isEnabled());
            // Whether such a command has a handler is not asked here.
            continue;
        }
        // From here on the command needs no other part, so its route alone decides who must serve
        // it.
        switch (command.route) {
        case CommandRoute::Frame:
        case CommandRoute::Application:
        case CommandRoute::DropDown:
            EXPECT_TRUE(frame().HasHandler(command.id));
            break;
        case CommandRoute::Focus:
            break; // the edit control with the focus serves it
        // A document command must name a need and so be dealt with above. One that gets here would
        // be enabled with nothing to serve it.
        case CommandRoute::Document:
            ADD_FAILURE() << "a document's command needs the report documents";
            break;
        }
    }
}

TEST_F(CommandInventoryTest, AnInsertCommandRunsWithTheEditorOnceItHasItsHandler) {
    // The order of these locals matters: the fakes hold the log by reference and the services
    // point to the fakes, so each has to be declared before its user.
    QStringList log;
    FakeReportWindows reports(log);
    FakeScriptWindows scripts(log);
    CFrameServices services;
    services.reports = &reports;
    services.scripts = &scripts;
    // All commands that wait for the script commands. The first gets a handler below and the last
    // doesn't, so there must be at least two for the comparison to mean anything.
    QList<int> ids;
    for (const CCommandInfo& command : CCommandTable::Commands())
        if (command.need == CommandNeed::ScriptCommands) ids << command.id;
    ASSERT_GT(ids.size(), 1);
    makeFrame(services);
    // The editor's windows are there now, but that isn't enough: without a handler the command
    // stays off.
    EXPECT_FALSE(frame().StateOf(ids.first()).enabled); // no dialog yet
    QList<int> ran;
    // The handler refers to locals of this test, so it must not run after they are gone.
    frame().SetCommandHandler(ids.first(), [&ran, &ids] { ran << ids.first(); });
    EXPECT_TRUE(frame().StateOf(ids.first()).enabled);
    // A handler enables its own command and not the whole group.
    EXPECT_FALSE(frame().StateOf(ids.last()).enabled);
    frame().Actions().Action(ids.first())->trigger();
    // Triggering a disabled QAction does nothing, so the list holds just the first id.
    frame().Actions().Action(ids.last())->trigger();
    EXPECT_EQ(ran, (QList<int>{ids.first()}));
    // The frame belongs to the fixture and would otherwise outlive the fakes on this test's stack.
    m_frame.reset(); // before the services it uses
}
