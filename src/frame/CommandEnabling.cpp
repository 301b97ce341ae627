/*
 * Decides whether a command is enabled and checked, purely from its table entry and the state
 * passed in. Evaluate works in layers: first the command's need, then its route, then rules for
 * single ids, and last the script, language and visual style rules. Most later steps narrow the
 * earlier result, but some replace it outright, so the order matters.
 */
#include "CommandEnabling.h"

#include "CommandIds.h"

using namespace Cmd;

namespace {
bool available(const CCommandInfo& command, const CFrameState& state) {
    return command.need == CommandNeed::None || state.available.contains(command.need);
}
} // namespace

CCommandState CCommandEnabling::Evaluate(int id, const CFrameState& state) {
    CCommandState result;
    const CCommandInfo* command = CCommandTable::Find(id);
    // An id that is not in the table comes back enabled and unchecked, the defaults of
    // CCommandState.
    if (!command) return result;
    // A command whose part of the program is not there has nothing to run.
    result.enabled = available(*command, state);

    switch (command->route) {
    case CommandRoute::Document:
        // The document's own rules refine this once one is active.
        result.enabled = result.enabled && state.activeDocument;
        break;
    case CommandRoute::Focus:
        // Replaces the need check above: the focused control alone decides. Any Focus command
        // other than copy, cut and paste follows canUndo.
        result.enabled = id == ID_EDIT_COPY    ? state.canCopy
                         : id == ID_EDIT_CUT   ? state.canCut
                         : id == ID_EDIT_PASTE ? state.canPaste
                                               : state.canUndo;
        break;
    default:
        break;
    }

    const bool access = state.accessRuntime15;
    switch (id) {
    case ID_FILE_COMPACTDATABASE:
        result.enabled = result.enabled && access;
        break;
    case ID_FILE_CONVERT_TO_ACCDB:
        // The two conversions exclude each other through accdb, so at most one is enabled. The
        // password commands below are paired the same way through storedPassword.
        result.enabled = result.enabled && access && !state.accdb;
        break;
    case ID_FILE_CONVERT_TO_MDB:
        result.enabled = result.enabled && access && state.accdb;
        break;
    case ID_OPTIONS_DATABASE_PASSWORD_NEW:
        result.enabled = result.enabled && access && !state.storedPassword;
        break;
    case ID_OPTIONS_DATABASE_PASSWORD_EDIT:
    case ID_OPTIONS_DATABASE_PASSWORD_REMOVE:
        result.enabled = result.enabled && access && state.storedPassword;
        break;
    case ID_FILE_TRANSFER:
    case ID_FILE_TRANSFER_TO_PC:
    case ID_FILE_TRANSFER_FROM_PC:
        result.enabled = result.enabled && !state.anyReportModified;
        break;
    case ID_BUTTON_LANGUAGE:
        // Set outright, without regard to the command's need. One open document is enough to
        // disable it, and so is a modified script in the editor pane.
        result.enabled = state.openDocuments == 0 && !(state.editorPane && state.scriptModified);
        break;
    case ID_HELP_USE_LOCAL_HELP:
        result.checked = state.downloadHelpDocumentation;
        break;
    case ID_VIEW_TALK_REQUEST_LIST:
        result.checked = state.talkRequestListVisible;
        break;
    case ID_VIEW_STATUS_BAR:
        result.checked = state.statusBarVisible;
        break;
    case ID_TOOLS_SIBLING_PRODUCT:
        result.enabled = state.siblingInstalled;
        break;
    case ID_CHECK_SCRIPT_SCALE_VIEW:
        result.enabled = result.enabled && state.editorPane;
        // scaleView counts only while the pane exists, so a leftover true value shows no check
        // mark.
        result.checked = state.editorPane && state.scaleView;
        break;
    case ID_BUTTON_SCRIPT_CLOSE_EDITOR:
    case ID_BUTTON_SCRIPT_PRINT_SCRIPT:
        result.enabled = result.enabled && state.editorPane;
        break;
    case ID_WINDOW_ARRANGE:
        result.enabled = state.minimisedDocumentWindow;
        break;
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
        result.enabled = state.anyDocumentWindow;
        break;
    default:
        break;
    }

    // The insert commands and Print Script: with the pane there, only while a script is open in it.
    const bool insertCommand = id == ID_BUTTON_SCRIPT_INSERT_SEPARATOR ||
                               id == ID_BUTTON_SCRIPT_PRINT_SCRIPT ||
                               (id >= ID_BUTTON_SCRIPT_CHANGE_FONT && id <= ID_BUTTON_SCRIPT_SPACER);
    // Without the pane, the insert commands keep the result reached so far, while Print Script has
    // already been disabled in the switch. The range test above relies on the numeric order of the
    // ids.
    if (insertCommand && state.editorPane) result.enabled = result.enabled && state.scriptOpen;

    const int language = CCommandTable::LanguageOf(id);
    // Zero is a valid language index; -1 marks other commands, whose check state stays untouched.
    if (language >= 0) result.checked = language == state.language;
    // The stored look is itself a command id, so it is compared with id directly.
    if (id >= ID_MENU_GUI_FIRST && id <= ID_MENU_GUI_LAST)
        result.checked = unsigned(id) == state.applicationLook;
    return result;
}
