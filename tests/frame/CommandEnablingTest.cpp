/*
 * Checks CCommandEnabling::Evaluate as a plain function of a command id and a CFrameState, with no
 * frame built. Cases start from Base(), change a few fields and ask whether commands come out
 * enabled or checked. The enabling cases are rows of a table and run as one parameterised test per
 * row, while the marks have tests of their own that go through an id range, the language table or
 * single commands. To cover a new enabling rule, add a row to Rules().
 */
#include "CommandEnabling.h"
#include "CommandIds.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace Cmd;

namespace {
// Everything there, nothing open: the state a rule starts from.
CFrameState Base() {
    // Fields not set here keep the defaults of CFrameState; the status bar, for one, starts as
    // visible.
    CFrameState state;
    state.language = 0;
    state.applicationLook = 33097;
    // With these parts marked as available, a command that comes out disabled in a row is held
    // back by the state under test and not by a missing part.
    for (const CommandNeed need :
         {CommandNeed::Reports, CommandNeed::Schedule, CommandNeed::Congregations, CommandNeed::Preferences,
          CommandNeed::ScriptEditor, CommandNeed::ScriptCommands, CommandNeed::Backup,
          CommandNeed::DatabaseFiles, CommandNeed::Transfer, CommandNeed::Updates, CommandNeed::TipOfTheDay})
        state.available.insert(need);
    return state;
}

// One row: change is applied to a fresh Base(), and then the two lists are checked. Ids in neither
// list are not looked at, so a row names just the commands its state is about.
struct Rule {
    const char* name;
    std::function<void(CFrameState&)> change;
    QList<int> enabled;
    QList<int> disabled;
};

const QList<Rule>& Rules() {
    // Built on the first call, so the table is ready whenever the suite asks for it, whatever
    // order the program's static objects are set up in.
    static const QList<Rule> rules = {
        {"NothingOpen",
         [](CFrameState&) {},
         {ID_BUTTON_LANGUAGE, ID_FILE_TRANSFER, ID_FILE_TRANSFER_TO_PC, ID_FILE_TRANSFER_FROM_PC,
          ID_FILE_COMPACTDATABASE, ID_FILE_CONVERT_TO_ACCDB, ID_OPTIONS_DATABASE_PASSWORD_NEW, ID_MENU_GUI,
          ID_BUTTON_CONVERT_DATABASE, ID_BUTTON_CHECK_UPDATES},
         {ID_FILE_CONVERT_TO_MDB, ID_OPTIONS_DATABASE_PASSWORD_EDIT, ID_OPTIONS_DATABASE_PASSWORD_REMOVE,
          ID_FILE_SAVE, ID_FILE_CLOSE, ID_TOOLS_SIBLING_PRODUCT, ID_WINDOW_CASCADE, ID_WINDOW_ARRANGE,
          ID_EDIT_COPY}},
        {"OpenReportDisablesLanguage",
         [](CFrameState& s) { s.openDocuments = 1; },
         {ID_FILE_TRANSFER},
         {ID_BUTTON_LANGUAGE}},
        {"ActiveReportEnablesItsCommands",
         [](CFrameState& s) {
             // The count and the active document are separate fields, and this row sets both. An
             // open report holds back the language button, as in the row before, and the active
             // one brings in save, close, print and export.
             s.openDocuments = 1;
             s.activeDocument = true;
         },
         {ID_FILE_SAVE, ID_FILE_CLOSE, ID_FILE_PRINT, ID_FILE_EXPORT},
         {ID_BUTTON_LANGUAGE}},
        {"ModifiedReportDisablesTransfer",
         [](CFrameState& s) {
             // Transfer stays enabled in the row with a report that is merely open, so here it is
             // the modification that turns it off.
             s.openDocuments = 1;
             s.anyReportModified = true;
         },
         {},
         {ID_FILE_TRANSFER, ID_FILE_TRANSFER_TO_PC, ID_FILE_TRANSFER_FROM_PC, ID_BUTTON_LANGUAGE}},
        {"EditedScriptDisablesLanguage",
         [](CFrameState& s) {
             // An edited script holds back the language button like a modified report does, but
             // leaves the transfer enabled.
             s.editorPane = true;
             s.scriptOpen = true;
             s.scriptModified = true;
         },
         {ID_FILE_TRANSFER, ID_BUTTON_SCRIPT_INSERT_TEXT, ID_BUTTON_SCRIPT_INSERT_SEPARATOR,
          ID_BUTTON_SCRIPT_PRINT_SCRIPT},
         {ID_BUTTON_LANGUAGE}},
        {"EditorWithoutScriptDisablesInserts",
         [](CFrameState& s) { s.editorPane = true; },
         {ID_BUTTON_LANGUAGE, ID_CHECK_SCRIPT_SCALE_VIEW, ID_BUTTON_SCRIPT_CLOSE_EDITOR,
          ID_BUTTON_SCRIPT_HELP},
         {ID_BUTTON_SCRIPT_CHANGE_FONT, ID_BUTTON_SCRIPT_SPACER, ID_BUTTON_SCRIPT_INSERT_SEPARATOR,
          ID_BUTTON_SCRIPT_PRINT_SCRIPT}},
        {"NoEditorPaneLeavesInsertsToTheirHandlers",
         [](CFrameState&) {},
         {ID_BUTTON_SCRIPT_CHANGE_FONT, ID_BUTTON_SCRIPT_SPACER, ID_BUTTON_SCRIPT_TUTORIAL},
         {ID_CHECK_SCRIPT_SCALE_VIEW, ID_BUTTON_SCRIPT_CLOSE_EDITOR, ID_BUTTON_SCRIPT_PRINT_SCRIPT}},
        {"OldAccessEngine",
         [](CFrameState& s) {
             // Editing and removing a password are off without a stored password anyway. One is
             // stored here so that the old engine alone accounts for their being disabled. Backup
             // and purge don't depend on the engine.
             s.accessRuntime15 = false;
             s.storedPassword = true;
         },
         {ID_FILE_BACKUPDATABASE, ID_FILE_PURGEDATABASE},
         {ID_FILE_COMPACTDATABASE, ID_FILE_CONVERT_TO_ACCDB, ID_FILE_CONVERT_TO_MDB,
          ID_OPTIONS_DATABASE_PASSWORD_NEW, ID_OPTIONS_DATABASE_PASSWORD_EDIT,
          ID_OPTIONS_DATABASE_PASSWORD_REMOVE}},
        {"AccdbDatabaseWithPassword",
         [](CFrameState& s) {
             // The reverse of the first row: the conversion offered is the one away from the
             // current format, and a stored password can be edited or removed but not added again.
             s.accdb = true;
             s.storedPassword = true;
         },
         {ID_FILE_CONVERT_TO_MDB, ID_OPTIONS_DATABASE_PASSWORD_EDIT, ID_OPTIONS_DATABASE_PASSWORD_REMOVE},
         {ID_FILE_CONVERT_TO_ACCDB, ID_OPTIONS_DATABASE_PASSWORD_NEW}},
        {"SiblingProductFound",
         [](CFrameState& s) { s.siblingInstalled = true; },
         {ID_TOOLS_SIBLING_PRODUCT},
         {}},
        {"DocumentWindowsOpen",
         [](CFrameState& s) { s.anyDocumentWindow = true; },
         {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ},
         {ID_WINDOW_ARRANGE}},
        {"FocusedEditWithSelection",
         [](CFrameState& s) {
             // The edit commands follow separate flags, so a selection that can be copied and cut
             // says nothing about paste or undo.
             s.canCopy = true;
             s.canCut = true;
         },
         {ID_EDIT_COPY, ID_EDIT_CUT},
         {ID_EDIT_PASTE, ID_EDIT_UNDO}},
        {"MissingPartsDisableTheirCommands",
         [](CFrameState& s) { s.available.clear(); },
         {ID_BUTTON_LANGUAGE, ID_MAINTENANCE_CHECK_TALK_EXCHANGES, ID_OPTIONS_DATABASE_PASSWORD_NEW,
          ID_APP_EXIT},
         {ID_FILE_NEW, ID_MAINTENANCE_MAINTAIN_DATABASES, ID_OPTIONS_PREFERENCES, ID_HELP_CHECKFORNEWTALKS,
          ID_FILE_BACKUPDATABASE, ID_FILE_TRANSFER_TO_PC, ID_BUTTON_STARTUP_MANAGE_REPORTS,
          CG_IDS_TIPOFTHEDAYHELP, ID_FILE_COMPACTDATABASE, ID_VIEW_TALK_REQUEST_LIST}},
    };
    return rules;
}

// Carries no state of its own; the row arrives through GetParam().
class EnablingRuleTest : public ::testing::TestWithParam<Rule> {};
} // namespace

TEST_P(EnablingRuleTest, EnablesAndDisables) {
    const Rule& rule = GetParam();
    // A copy for each test, so one row's change can't reach the next.
    CFrameState state = Base();
    rule.change(state);
    for (const int id : rule.enabled)
        EXPECT_TRUE(CCommandEnabling::Evaluate(id, state).enabled) << id;
    for (const int id : rule.disabled)
        EXPECT_FALSE(CCommandEnabling::Evaluate(id, state).enabled) << id;
}

INSTANTIATE_TEST_SUITE_P(Rules, EnablingRuleTest, ::testing::ValuesIn(Rules()),
                         [](const ::testing::TestParamInfo<Rule>& param) {
                             // The row's name becomes part of the test's name. GoogleTest accepts
                             // only letters, digits and underscores there, and two rows must not
                             // share a name.
                             return std::string(param.param.name);
                         });

namespace {
// Collects the checked ids from first to last, both included, in ascending order. Comparing the
// whole list catches a second mark as well as a missing one.
QList<int> Checked(const CFrameState& state, int first, int last) {
    QList<int> checked;
    for (int id = first; id <= last; ++id)
        if (CCommandEnabling::Evaluate(id, state).checked) checked << id;
    return checked;
}
} // namespace

TEST(EnablingMarks, ExactlyOneLookCarriesTheRadioMark) {
    CFrameState state = Base();
    for (unsigned look = ID_MENU_GUI_FIRST; look <= ID_MENU_GUI_LAST; ++look) {
        state.applicationLook = look;
        // The state stores a look as the id of its menu command, so the one id marked must equal
        // the look just set.
        EXPECT_EQ(Checked(state, ID_MENU_GUI_FIRST, ID_MENU_GUI_LAST), QList<int>{int(look)});
    }
    // A value outside the range of looks must mark nothing, and must not fall back to some default
    // entry.
    state.applicationLook = 12;
    EXPECT_TRUE(Checked(state, ID_MENU_GUI_FIRST, ID_MENU_GUI_LAST).isEmpty());
}

// The languages 11 and 30 have no command, so no entry may be marked for them.
TEST(EnablingMarks, OneLanguageCheckedOrNoneForALanguageWithoutCommand) {
    const struct {
        int language;
        QList<int> checked;
    } cases[] = {
        {0, {ID_OPTIONS_LANGUAGE_ENGLISH}},
        {13, {ID_OPTIONS_LANGUAGE_ALBANIAN}},
        {19, {ID_OPTIONS_LANGUAGE_GREEK}},
        {22, {ID_OPTIONS_LANGUAGE_ROMANIAN}},
        {11, {}},
        {30, {}},
    };
    for (const auto& c : cases) {
        CFrameState state = Base();
        state.language = c.language;
        // Gathered over the whole language table, so a wrong extra mark shows up too. At most one
        // id is expected, which is why the table's order doesn't matter to the comparison.
        QList<int> checked;
        for (const CCommandTable::LanguageCommand& language : CCommandTable::LanguageCommands())
            if (CCommandEnabling::Evaluate(language.id, state).checked) checked << language.id;
        EXPECT_EQ(checked, c.checked) << c.language;
    }
}

TEST(EnablingMarks, ChecksFollowTheirState) {
    const struct {
        int id;
        std::function<void(CFrameState&)> set;
    } cases[] = {
        {ID_HELP_USE_LOCAL_HELP, [](CFrameState& s) { s.downloadHelpDocumentation = true; }},
        {ID_VIEW_TALK_REQUEST_LIST, [](CFrameState& s) { s.talkRequestListVisible = true; }},
        {ID_CHECK_SCRIPT_SCALE_VIEW,
         [](CFrameState& s) {
             // The command belongs to the editor and is disabled without its pane, so the row sets
             // the pane along with the scale view.
             s.editorPane = true;
             s.scaleView = true;
         }},
    };
    for (const auto& c : cases) {
        CFrameState state = Base();
        // The unchecked start is tested first; without it, a command that was permanently checked
        // would pass.
        EXPECT_FALSE(CCommandEnabling::Evaluate(c.id, state).checked) << c.id;
        c.set(state);
        EXPECT_TRUE(CCommandEnabling::Evaluate(c.id, state).checked) << c.id;
    }
    // The status bar starts out checked, so it can't go through the loop above, which expects an
    // unchecked start. It is tested the other way round.
    CFrameState state = Base();
    EXPECT_TRUE(CCommandEnabling::Evaluate(ID_VIEW_STATUS_BAR, state).checked);
    state.statusBarVisible = false;
    EXPECT_FALSE(CCommandEnabling::Evaluate(ID_VIEW_STATUS_BAR, state).checked);
}
