/*
 * Turns an insert command id into script lines at the editor's selection, either from a fixed text
 * or from a modal dialog that builds the text. RunCommand picks the handler, the handler fills its
 * dialog from the surrounding state and from any line being re-edited, and the confirmed text ends
 * in InsertScriptCommand. OnEditScriptCommand is the second way in: it checks the line, sets
 * update mode and the edited command, then goes through RunCommand as well. The handlers share
 * both members, so they must be set before a handler runs and cleared once it is done, or a later
 * plain insert would replace a line.
 */
#include "ScriptInsertCommands.h"

#include "ControlPanelBlankLinesDlg.h"
#include "ControlPanelCommentDlg.h"
#include "ControlPanelCongMeetTimeDlg.h"
#include "ControlPanelDateDlg.h"
#include "ControlPanelFieldDlg.h"
#include "ControlPanelFontDlg.h"
#include "ControlPanelImageDlg.h"
#include "ControlPanelLineSpacingDlg.h"
#include "ControlPanelLoopDlg.h"
#include "ControlPanelOptionCounterLoopDlg.h"
#include "ControlPanelRequiresDlg.h"
#include "ControlPanelScriptIncludeDlg.h"
#include "ControlPanelSeparatorDlg.h"
#include "ControlPanelSetValueDlg.h"
#include "ControlPanelTabDlg.h"
#include "ControlPanelTextDlg.h"
#include "CustomScriptEditorPane.h"
#include "CustomScriptEditorPaneDialog.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "ScriptCommand.h"
#include "ScriptInsertProtocol.h"
#include "ScriptListBox.h"
#include "ScriptParseViewWindow.h"
#include "ScriptRenderCore.h"
#include "ScriptRenderState.h"
#include "ScriptRenderView.h"
#include "Services.h"

namespace {
// Serves both as the id of the string to load and as the id handed to the message box.
constexpr int LineNotEditableId = 12608;
}

// The pane is kept in a QPointer and turns null when it is destroyed, so the methods test it
// before use. The view stays null until SetParseView.
CScriptInsertCommands::CScriptInsertCommands(CCustomScriptEditorPane* pane, QWidget* parent)
    : m_pane(pane), m_parent(parent) {}

// Each id listed here has its case in RunCommand, so a new command needs an entry in both. The
// list is built on the first call and the same object is returned from then on.
const QList<int>& CScriptInsertCommands::CommandIds() {
    using namespace ScriptInsertCommand;
    // clang-format off
    static const QList<int> ids{EndOfLine,     EndOfPage,       ScriptSpacer, BlankLines,
                                InsertComment, LineSpacing,     RequestUser,  PlainOptionLoop,
                                ScriptInclude, InsertSeparator, SetNewValue,  ChangeFont,
                                InsertText,    InsertDate,      MeetTime,     InsertTab,
                                InsertField,   InsertImage,     DatabaseLoop, IfCondition,
                                LookupField};
    // clang-format on
    return ids;
}

// Returns only after the handler is done, its modal dialog included, which lets
// OnEditScriptCommand clear the edited command right after this call.
void CScriptInsertCommands::RunCommand(int id) {
    using namespace ScriptInsertCommand;
    switch (id) {
    // The three fixed texts need no dialog. They bring their own line end, and they do not touch
    // variables, so the view is not notified.
    case EndOfLine:
        InsertScriptCommand(QStringLiteral("EOL\r\n"), false);
        break;
    case EndOfPage:
        InsertScriptCommand(QStringLiteral("ENDPAGE\r\n"), false);
        break;
    case ScriptSpacer:
        InsertScriptCommand(QStringLiteral("\r\n"), false);
        break;
    case BlankLines:
        OnBlankLines();
        break;
    case LineSpacing:
        OnLineSpacing();
        break;
    case InsertComment:
        OnInsertComment();
        break;
    case InsertTab:
        OnInsertTab();
        break;
    case InsertText:
        OnInsertText();
        break;
    case InsertDate:
        OnInsertDate();
        break;
    case MeetTime:
        OnMeetTime();
        break;
    case InsertField:
        OnInsertField();
        break;
    case InsertImage:
        OnInsertImage();
        break;
    case ChangeFont:
        OnChangeFont();
        break;
    case RequestUser:
        OnRequestUser();
        break;
    case PlainOptionLoop:
        OnOptionCounterLoop();
        break;
    case ScriptInclude:
        OnScriptInclude();
        break;
    case InsertSeparator:
        OnInsertSeparator();
        break;
    case SetNewValue:
        OnSetNewValue();
        break;
    // One dialog serves all three, and the id tells OnDatabaseLoop which mode a new insert opens
    // in.
    case DatabaseLoop:
    case IfCondition:
    case LookupField:
        OnDatabaseLoop(id);
        break;
    default:
        // A command whose dialog the editor does not have changes nothing.
        break;
    }
    // Covers the ways out that leave the mode set: an id without a case, and InsertScriptCommand
    // returning early because there is no list box.
    m_bUpdateMode = false;
}

// The text is asked for only after OK, so a cancelled dialog leaves the script as it was.
void CScriptInsertCommands::RunDialog(CControlPanelBaseDlg& dialog, bool insertEmpty, bool notify) {
    if (dialog.DoModal() == IDOK) {
        QString text;
        dialog.GetScriptCommand(text);
        // An empty text normally means there is nothing to insert. Only OnOptionCounterLoop asks
        // for insertEmpty, which hands its result on even when it is empty.
        if (insertEmpty || !text.isEmpty()) InsertScriptCommand(text, notify);
    }
    // A cancelled edit never reaches InsertScriptCommand, so the mode has to be dropped here.
    m_bUpdateMode = false;
}

// Handlers read type-specific data from the result, so the type test guards those getters. For a
// new insert there is no edited command, the answer is null and the dialog keeps its own defaults.
CScriptCommand* CScriptInsertCommands::EditedOfType(int type) const {
    return m_pEditCommand && m_pEditCommand->GetType() == type ? m_pEditCommand : nullptr;
}

void CScriptInsertCommands::OnBlankLines() {
    CControlPanelBlankLinesDlg dialog(m_parent);
    if (const CScriptCommand* edited = EditedOfType(SCRIPT_BLANK))
        dialog.InitFromScriptCommand(edited->GetBlankCount(), edited->m_strValueExpression);
    if (m_view) dialog.SetMaximum(m_view->GetNumTabStops());
    RunDialog(dialog);
}

void CScriptInsertCommands::OnLineSpacing() {
    // When re-editing, the state is taken after the line, so state.LineSpacing already includes
    // what that line sets. For a new insert it is the state before the line.
    auto [state, table, indent, sqlLoop, sql] = StateAtSelection(m_bUpdateMode);
    CControlPanelLineSpacingDlg dialog(m_parent);
    if (const CScriptCommand* edited = EditedOfType(SCRIPT_LINESPACING))
        dialog.InitFromScriptCommand(int(state.LineSpacing) - 10, edited->m_strValueExpression);
    RunDialog(dialog);
}

void CScriptInsertCommands::OnInsertComment() {
    CControlPanelCommentDlg dialog(m_parent);
    if (const CScriptCommand* edited = EditedOfType(SCRIPT_COMMENT)) {
        QString text;
        edited->GetBodyText(text);
        dialog.InitFromScriptCommand(text);
    }
    RunDialog(dialog);
}

void CScriptInsertCommands::OnInsertTab() {
    CControlPanelTabDlg dialog(m_parent);
    if (const CScriptCommand* edited = EditedOfType(SCRIPT_TAB)) {
        bool absolute = false;
        // Start values only; GetTab is given all three to fill in.
        quint8 position = 1;
        quint8 alignment = 1;
        edited->GetTab(absolute, position, alignment);
        dialog.InitFromScriptCommand(absolute, position, alignment, edited->m_strValueExpression,
                                     edited->m_bTabMeasured, edited->Extra().m_strTabUnits,
                                     edited->m_dTabValue);
    }
    if (m_view) dialog.SetMaximum(m_view->GetNumTabStops());
    RunDialog(dialog);
}

void CScriptInsertCommands::OnInsertText() {
    CControlPanelTextDlg dialog(m_parent);
    if (const CScriptCommand* edited = EditedOfType(SCRIPT_TEXT)) {
        QString text;
        QString written;
        int paragraph = 0;
        edited->GetText(text, written, paragraph);
        // The text as written, its variables and expressions not yet replaced by values.
        dialog.InitFromScriptCommand(written, paragraph != 0);
    }
    RunDialog(dialog);
}

void CScriptInsertCommands::OnInsertDate() {
    CControlPanelDateDlg dialog(m_parent);
    if (m_pane) dialog.SetDateRangeAvailable(m_pane->Dialog()->HasDateRange());
    if (const CScriptCommand* edited = EditedOfType(SCRIPT_DATE)) {
        quint8 kind = 0;
        quint8 source = 0;
        QString format;
        edited->GetDate(kind, source, format);
        dialog.InitFromScriptCommand(kind, source, format);
    }
    RunDialog(dialog);
}

void CScriptInsertCommands::OnMeetTime() {
    // Only the enclosing loop matters here: its table, or its SQL text when it is an SQL loop. The
    // state is taken before the line, in update mode too.
    auto [state, table, indent, sqlLoop, sql] = StateAtSelection(false);
    CControlPanelCongMeetTimeDlg dialog(m_parent);
    dialog.SetLoopTable(table);
    dialog.SetSqlLoop(sqlLoop, sql);
    if (CLumevoApp* app = AfxGetApp()) dialog.SetDatabase(app->GetDatabase());
    if (const CScriptCommand* edited = EditedOfType(SCRIPT_CONG_MEET_TIME)) {
        QString congregation;
        QString date;
        edited->GetCongMeetTime(congregation, date);
        dialog.InitFromScriptCommand(congregation, date);
    }
    RunDialog(dialog);
}

void CScriptInsertCommands::OnInsertField() {
    auto [state, table, indent, sqlLoop, sql] = StateAtSelection(false);
    QStringList variables;
    if (m_view) m_view->GetVariableNames(variables);
    CControlPanelFieldDlg dialog(m_parent);
    dialog.SetLoopTable(table);
    dialog.SetSqlLoop(sqlLoop, sql);
    if (CLumevoApp* app = AfxGetApp()) dialog.SetDatabase(app->GetDatabase());
    CScriptCommand* edited = EditedOfType(SCRIPT_FIELD);
    // Field and talk theme lines share this dialog. The field type is tried first, then the talk
    // theme, and for a new insert both are null.
    dialog.InitFromScriptCommand(m_bUpdateMode, edited ? edited : EditedOfType(SCRIPT_TALK_THEME));
    dialog.SetVariableNames(variables);
    RunDialog(dialog);
}

void CScriptInsertCommands::OnInsertImage() {
    auto [state, table, indent, sqlLoop, sql] = StateAtSelection(false);
    CControlPanelImageDlg dialog(m_parent);
    dialog.SetLoopTable(table);
    dialog.SetSqlLoop(sqlLoop, sql);
    if (CLumevoApp* app = AfxGetApp()) dialog.SetDatabase(app->GetDatabase());
    if (m_view) dialog.SetRenderView(m_view->GetRenderView());
    const CScriptCommand* edited = EditedOfType(SCRIPT_FONT);
    // An image line has the same type as a font line and differs only in the name "$IMAGE", so the
    // type test alone is not enough.
    if (edited && edited->m_strName == QLatin1String("$IMAGE")) {
        // The flag tells the dialog whether the reference begins with "CURRENT."; the reference
        // itself is passed whole, prefix included.
        const QString reference = edited->GetParameterText();
        dialog.InitFromScriptCommand(reference, edited->m_nSize,
                                     reference.startsWith(QLatin1String("CURRENT.")));
    }
    RunDialog(dialog);
}

void CScriptInsertCommands::OnChangeFont() {
    // A re-edited line shows the attributes it produces.
    auto [state, table, indent, sqlLoop, sql] = StateAtSelection(m_bUpdateMode);
    CControlPanelFontDlg dialog(m_parent);
    dialog.SetCurrentFont(state.Font, state.FontSize, state.Alignment, state.TextColour, state.BannerColour,
                          state.HighlightColour);
    dialog.SetUpdateMode(m_bUpdateMode);
    if (dialog.DoModal() == IDOK) {
        // Reset for this run, because the test after the loop must see only what this dialog
        // inserted.
        m_bCommandInserted = false;
        // The builders compare with the state before the line, not with the one shown, since the
        // old line is about to go. If the size was 12 and the line sets 14, the dialog opens at
        // 14; going back to 12 with the same font leaves no difference, and the font builder
        // answers just "FONT ".
        const CScriptRenderState before = StateAtSelection(false).state;
        QString texts[5];
        dialog.GetFontCommand(texts[0], before.Font, before.FontSize);
        dialog.GetColourCommand(texts[1], before.TextColour);
        dialog.GetBannerCommand(texts[2], before.BannerColour);
        dialog.GetHighlightCommand(texts[3], before.HighlightColour);
        dialog.GetAlignCommand(texts[4], before.Alignment);
        // A builder answers its bare keyword when nothing differs.
        const char* const bare[] = {"FONT ", "COLOUR ", "BANNER ", "HIGHLIGHT ", "ALIGN "};
        // The bare keywords must stay in the order of the builders above, since both are matched
        // by index. When re-editing a line with a new colour and a new alignment, COLOUR replaces
        // the line and ends update mode, and ALIGN is then inserted as a line of its own.
        for (int i = 0; i < 5; ++i)
            if (texts[i] != QLatin1String(bare[i])) InsertScriptCommand(texts[i], false);
        // A re-edited line that no longer changes anything becomes an empty comment.
        if (m_bUpdateMode && !m_bCommandInserted) InsertScriptCommand(QStringLiteral("// \r\n"), false);
    }
    m_bUpdateMode = false;
}

// Follows the course of RunDialog by hand, because the inserted text is needed once more to
// declare the variable.
void CScriptInsertCommands::OnRequestUser() {
    CControlPanelRequiresDlg dialog(m_parent);
    if (const CScriptCommand* edited = EditedOfType(SCRIPT_REQUIRES)) {
        QString name;
        QString prompt;
        QString value;
        QString values;
        edited->GetRequires(name, prompt, value, values);
        dialog.InitFromScriptCommand(name, prompt, values);
    }
    if (dialog.DoModal() == IDOK) {
        QString text;
        dialog.GetScriptCommand(text);
        if (!text.isEmpty()) {
            // Inserting comes first, with notify set. DeclareVariable then gets the text behind
            // the keyword, so "REQUIRES NAME" is passed as "NAME"; this counts on the dialog's
            // text starting with exactly that keyword and one blank.
            InsertScriptCommand(text, true);
            // The new variable has its prompt and value at once, before the view reads them again.
            if (m_view && m_view->GetRenderView())
                m_view->GetRenderView()->Core().DeclareVariable(text.mid(int(qstrlen("REQUIRES "))));
        }
    }
    m_bUpdateMode = false;
}

void CScriptInsertCommands::OnOptionCounterLoop() {
    CControlPanelOptionCounterLoopDlg dialog(m_parent);
    dialog.InitFromScriptCommand(m_bUpdateMode, EditedOfType(SCRIPT_LOOP));
    RunDialog(dialog, true);
}

void CScriptInsertCommands::OnScriptInclude() {
    CControlPanelScriptIncludeDlg dialog(m_parent);
    dialog.SetCurrentScriptName(m_pane ? m_pane->Dialog()->GetScriptName() : QString());
    // An include line is stored as a loop with a marker command attached, and the marker's
    // parameter text is what the dialog starts from. Without a marker it starts empty.
    if (const CScriptCommand* edited = EditedOfType(SCRIPT_LOOP)) {
        const CScriptCommand* attached = edited->m_pMarkerCommand.get();
        dialog.InitFromScriptCommand(attached ? attached->GetParameterText() : QString());
    }
    RunDialog(dialog);
}

void CScriptInsertCommands::OnInsertSeparator() {
    // The dialog gets the text and banner colours in force at the line, converted from their
    // stored form.
    auto [state, table, indent, sqlLoop, sql] = StateAtSelection(m_bUpdateMode);
    CControlPanelSeparatorDlg dialog(m_parent);
    dialog.SetColours(ColorFromStored(state.TextColour), ColorFromStored(state.BannerColour));
    if (const CScriptCommand* edited = EditedOfType(SCRIPT_SEPARATOR)) {
        quint8 width = 0;
        quint8 style = 0;
        edited->GetSeparator(width, style);
        dialog.InitFromScriptCommand(width, style);
    }
    RunDialog(dialog);
}

void CScriptInsertCommands::OnSetNewValue() {
    CControlPanelSetValueDlg dialog(m_parent);
    if (const CScriptCommand* edited = EditedOfType(SCRIPT_ASSIGNMENT)) {
        QString text;
        edited->GetBodyText(text);
        QString variable;
        QString value;
        // A body without "=" cannot be split, and the dialog then opens as for a new assignment.
        if (ScriptInsertProtocol::SplitAssignment(text, variable, value))
            dialog.InitFromScriptCommand(variable, value);
    }
    RunDialog(dialog);
}

void CScriptInsertCommands::OnDatabaseLoop(int id) {
    using namespace ScriptInsertCommand;
    // The loop around the line, not a re-edited loop itself.
    auto [state, table, indent, sqlLoop, sql] = StateAtSelection(false);
    const CScriptCommand* edited = EditedOfType(SCRIPT_LOOP);
    // A re-edited IF line arrives with the DatabaseLoop id, because EditCommandFor does not tell
    // the two apart. The command's own flag therefore decides as well as the id.
    const bool ifMode = id == IfCondition || (edited && edited->m_bIf);
    const CScriptCommand* attached = edited ? edited->m_pMarkerCommand.get() : nullptr;
    // The id counts only for a new insert. An existing line is a lookup when a field command is
    // attached to it.
    const bool lookupMode =
        (id == LookupField && !m_bUpdateMode) || (attached && attached->GetType() == SCRIPT_FIELD);
    CControlPanelLoopDlg dialog(m_parent);
    dialog.SetLoopTable(table);
    dialog.SetEnclosingSql(sqlLoop, sql);
    if (CLumevoApp* app = AfxGetApp()) dialog.SetDatabase(app->GetDatabase());
    dialog.InitFromScriptCommand(m_bUpdateMode, edited);
    if (m_view && m_view->GetRenderView()) {
        const CScriptRenderCore& core = m_view->GetRenderView()->Core();
        dialog.SetVariableValues(core.GetVariableValues());
        dialog.SetVariableChoices(core.GetVariableChoices());
        // Variable values and choices go to the dialog in either mode, the list of names only
        // outside IF mode.
        if (!ifMode) {
            QStringList names;
            m_view->GetVariableNames(names);
            dialog.SetVariableNames(names);
        }
    }
    dialog.SetIfMode(ifMode);
    dialog.SetLookupMode(lookupMode);
    RunDialog(dialog);
}

// The state is reset first, so without a pane the caller gets a plain default state, empty table
// and SQL texts and no SQL loop.
CScriptInsertCommands::SelectionState CScriptInsertCommands::StateAtSelection(bool atLine) const {
    SelectionState at;
    at.state.Reset();
    if (m_pane)
        m_pane->Dialog()->GetStateAtSelection(at.state, at.table, at.indent, atLine, at.sqlLoop, at.sql);
    return at;
}

void CScriptInsertCommands::InsertScriptCommand(const QString& text, bool notify) {
    // This early return leaves update mode and m_bCommandInserted as they were, so the callers
    // clear the mode themselves.
    if (!m_pane || !m_pane->GetScriptListBox()) return;
    CCustomScriptEditorPaneDialog& editor = *m_pane->Dialog();
    // Read before the text goes in, while the selection is still the line that sets the indent,
    // and kept for InsertIndent.
    m_strInsertIndent = editor.GetIndentAtSelection();
    const QString indented = ScriptInsertProtocol::IndentCommandText(text, m_strInsertIndent);
    if (m_bUpdateMode) {
        editor.ReplaceSelectedLines(indented, notify);
        // Further texts of the same command go in after the replaced line.
        m_bUpdateMode = false;
    } else {
        editor.InsertScriptText(indented, nullptr, true);
    }
    // Comes after the script has changed, so that the view reads its variables with the new line
    // in place.
    if (notify && m_view) m_view->OnVarValuesChanged(0, 0);
    // Hands the keyboard back to the script list after the dialog.
    m_pane->GetScriptListBox()->setFocus();
    m_bCommandInserted = true;
}

void CScriptInsertCommands::OnEditScriptCommand(CScriptCommand* command) {
    if (!command || !m_pane) return;
    // The line may have been parsed anew since the request was queued: only a command
    // the editor still shows is edited.
    const CCustomScriptEditorPaneDialog& editor = *m_pane->Dialog();
    const QList<int> selected = editor.SelectedLines();
    // Exactly one line may be selected, because the replacement works on the selection and must
    // hit the line of this command. The pointer is only compared here and is first read through
    // further down.
    if (selected.size() != 1 || editor.LineCommand(selected.first()) != command) return;

    m_bUpdateMode = true;
    const ScriptInsertProtocol::EditDispatch dispatch = ScriptInsertProtocol::EditCommandFor(*command);
    // A zero id means that no dialog edits this kind of line. The user is told so, and the mode is
    // taken back because RunCommand does not run.
    if (dispatch.commandId == 0) {
        CLumevoApp* app = AfxGetApp();
        CServices::message(app ? app->LoadString(LineNotEditableId) : QString(), MsgIcon::Information,
                           MsgButtons::Ok, LineNotEditableId);
        m_bUpdateMode = false;
    } else {
        // For a font or colour line the edited command stays null, and OnChangeFont works from
        // update mode and the selection state alone.
        if (dispatch.editedCommand) m_pEditCommand = command;
        RunCommand(dispatch.commandId);
    }
    // The pointer must not outlive the edit, since the line it belongs to may just have been
    // replaced.
    m_pEditCommand = nullptr;
}
