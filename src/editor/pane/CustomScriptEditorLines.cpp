/*
 * Edits the script as rows of m_lines while keeping the commands in m_view in step with them. Each
 * inserted row carries a pointer to its command, and the last row is only a place to insert at, so
 * it is left out of the script text. Changes are built from two steps: GetSelectedLines takes rows
 * out and hands back their text, then InsertScriptText parses text and puts rows in at the
 * selection. When new text is refused, callers insert the removed text again, this time without
 * the variable check.
 */
#include "CustomScriptEditorPaneDialog.h"

#include "LumevoApp.h"
#include "Script.h"
#include "ScriptCommand.h"
#include "ScriptLineRules.h"
#include "ScriptListBox.h"
#include "ScriptParseViewWindow.h"
#include "ScriptRenderCore.h"
#include "ScriptRenderState.h"
#include "ScriptRenderView.h"
#include "Services.h"

#include <QItemSelectionModel>
#include <QListWidgetItem>
#include <algorithm>

namespace {
constexpr int DuplicateVariableId = 13037;
constexpr int UnbalancedInsertId = 13038;
constexpr int UnbalancedBlockId = 13039;
constexpr int NotEditableId = 32799;
// Stands for each further command of a line the parser made several of.
const QString ExtraCommand = QStringLiteral("\u00AC");

void showLineMessage(int id, MsgIcon icon) {
    CLumevoApp* app = AfxGetApp();
    CServices::message(app ? app->LoadString(id) : QString(), icon, MsgButtons::Ok, id);
}
} // namespace

CScriptCommand* CCustomScriptEditorPaneDialog::LineCommand(int line) const {
    return CScriptListBox::GetItemCommand(m_lines->item(line));
}

// Sorted because the selection model promises no order, while callers take first() and last() as
// the top and bottom rows and delete from the end backwards.
QList<int> CCustomScriptEditorPaneDialog::SelectedLines() const {
    QList<int> lines;
    for (const QModelIndex& index : m_lines->selectionModel()->selectedIndexes())
        lines.append(index.row());
    std::sort(lines.begin(), lines.end());
    return lines;
}

QString CCustomScriptEditorPaneDialog::GetIndentAtSelection() const {
    QStringList texts;
    for (int line = 0; line < m_lines->count(); ++line)
        texts.append(m_lines->item(line)->text());
    return ScriptLineRules::IndentAbove(texts, m_lines->currentRow());
}

bool CCustomScriptEditorPaneDialog::GetStateAtSelection(CScriptRenderState& state, QString& loopTable,
                                                        QString& indent, bool atLine, bool& sqlLoop,
                                                        QString& sql) const {
    const QList<int> selected = SelectedLines();
    if (!m_view || selected.isEmpty()) return false;
    quint8 sqlFlag = 0;
    // With atLine false the state is asked for the row above the selection, which is -1 when the
    // first row is selected.
    m_view->GetStateAtLine(atLine ? selected.first() : selected.first() - 1, state, loopTable, indent,
                           sqlFlag, sql);
    sqlLoop = sqlFlag != 0;
    return true;
}

void CCustomScriptEditorPaneDialog::SelectLines(const QList<int>& lines) {
    m_lines->clearSelection();
    // Rows outside the list are skipped. The Select flag adds each row to the selection, where a
    // plain setCurrentRow could replace the rows before it.
    for (const int line : lines)
        if (line >= 0 && line < m_lines->count()) m_lines->setCurrentRow(line, QItemSelectionModel::Select);
}

QString CCustomScriptEditorPaneDialog::GetScriptText() const {
    QString text;
    for (int line = 0; line + 1 < m_lines->count(); ++line)
        text += m_lines->item(line)->text() + QStringLiteral("\r\n");
    return text;
}

void CCustomScriptEditorPaneDialog::TrimTrailingBlanks() {
    QStringList texts;
    for (int line = 0; line < m_lines->count(); ++line)
        texts << m_lines->item(line)->text();
    // takeItem hands the item over to the caller, so it has to be deleted here. Only rows go; no
    // command is removed from the view.
    for (int drop = ScriptLineRules::SurplusTrailingBlanks(texts); drop > 0; --drop)
        delete m_lines->takeItem(m_lines->count() - 1);
}

// Inserts before the first selected row, or before the last row when nothing is selected; the view
// then gets no anchor command. The lines in given take precedence over text. A false answer means
// that nothing was inserted and a message has been shown, except when there is no view, which
// gives no message.
bool CCustomScriptEditorPaneDialog::InsertScriptText(const QString& text, const QStringList* given,
                                                     bool checkVariables) {
    const QList<int> selected = SelectedLines();
    int at = selected.isEmpty() ? m_lines->count() - 1 : selected.first();
    at = std::max(at, 0);
    CScriptCommand* anchor = selected.isEmpty() ? nullptr : LineCommand(at);
    QStringList lines = given ? *given : ScriptLineRules::SplitLines(text, true);
    if (!m_view) return false;

    CScriptCommand* first = nullptr;
    const int result = m_view->InsertScriptLines(lines, anchor, &first, checkVariables);
    bool inserted = false;
    if (result == 0 && first) {
        // The entries and the new commands match one to one in script order.
        CScript* block = first->GetOwnerScript();
        int index = block ? block->Find(first) : -1;
        CScriptCommand* command = first;
        // For the entries A, ExtraCommand, B and the commands c1, c2, c3, row A gets c1, the
        // marker only steps past c2, and row B gets c3. Stepping on for the marker too keeps later
        // rows from being tied to the wrong command.
        for (const QString& line : std::as_const(lines)) {
            if (line != ExtraCommand) {
                auto* item = new QListWidgetItem(line);
                CScriptListBox::SetItemCommand(item, command);
                m_lines->insertItem(at++, item);
            }
            command = block ? block->GetNextCommand(index, block) : nullptr;
        }
        m_view->GetRenderView()->Core().UpdateImageLines();
        m_view->update();
        inserted = true;
    } else if (result == 1) {
        // Counts as done although no row is added here, so callers do not put their old text back.
        inserted = true;
    } else if (result == -2) {
        showLineMessage(DuplicateVariableId, MsgIcon::Error);
    } else if (result == -1 || result == -3 || result == 0) {
        // A result of 0 without a first command ends up here as well.
        showLineMessage(UnbalancedInsertId, MsgIcon::Error);
    }
    // After an insertion this is the row below the new ones, otherwise the row where the text
    // would have gone.
    if (at < m_lines->count()) m_lines->setCurrentRow(at, QItemSelectionModel::Select);
    TrimTrailingBlanks();
    if (inserted) {
        SetModified(true);
        UpdateControls(false);
    }
    return inserted;
}

// Gives the text of the selected rows, each ended by a line break, and with remove set also takes
// them out of the list and the view. False means a message was shown, text is empty and nothing
// was changed. An empty selection is no failure: the answer is true with empty text.
bool CCustomScriptEditorPaneDialog::GetSelectedLines(bool remove, QString& text) {
    text.clear();
    QList<int> lines = SelectedLines();
    // The last row is never copied or removed, so a place to insert at remains even after
    // everything was selected.
    if (!lines.isEmpty() && lines.last() == m_lines->count() - 1) lines.removeLast();
    QList<const CScriptCommand*> commands;
    for (const int line : lines)
        commands.append(LineCommand(line));
    // Only removal needs a balanced selection; copying a block's opening line without its end is
    // allowed.
    if (!m_view || (remove && !lines.isEmpty() && ScriptLineRules::CountBlockBalance(commands) != 0)) {
        showLineMessage(UnbalancedBlockId, MsgIcon::Error);
        return false;
    }
    // Has to come before the deletion, while the row numbers still fit the list. RefreshScript
    // switches m_notify off to skip it.
    if (remove && m_notify) m_view->RemoveVariable(lines);
    for (const int line : lines)
        text += m_lines->item(line)->text() + QStringLiteral("\r\n");
    if (!remove || lines.isEmpty()) return true;

    // Commands nested deeper go with the block command that holds them.
    CScript* block = nullptr;
    // The rows are in ascending order, so this is the script of the topmost selected command that
    // has an owner.
    for (const CScriptCommand* command : commands)
        if (command && (block = command->GetOwnerScript())) break;
    QList<CScriptCommand*> removed;
    for (const int line : lines) {
        CScriptCommand* command = LineCommand(line);
        if (command && block && command->GetOwnerScript() == block) removed.append(command);
    }
    m_view->DeleteCommands(removed);
    // From the bottom up, as each removal shifts the rows below it: with rows 2 and 3, taking 2
    // first would turn 3 into 2.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        delete m_lines->takeItem(*it);
    // Selects the row that moved up into the gap, so that an InsertScriptText right afterwards
    // puts its lines where the removed ones stood.
    if (lines.first() < m_lines->count()) m_lines->setCurrentRow(lines.first(), QItemSelectionModel::Select);
    m_view->RecalcPageLayout();
    m_view->update();
    return true;
}

// Grows a single row to the whole block it opens; a list of any other size stays as it is.
// BlockEnd answers with an offset from the start, so row 4 with the answer 3 becomes rows 4 to 7.
void CCustomScriptEditorPaneDialog::ExtendSelectionToBlock(QList<int>& indexes) const {
    if (indexes.size() != 1) return;
    const int start = indexes.first();
    QList<const CScriptCommand*> commands;
    for (int line = start; line < m_lines->count() - 1; ++line)
        commands.append(LineCommand(line));
    const int end = start + ScriptLineRules::BlockEnd(commands);
    indexes.clear();
    for (int line = start; line <= end; ++line)
        indexes.append(line);
}

void CCustomScriptEditorPaneDialog::ReplaceSelectedLines(const QString& text, bool checkVariables) {
    QList<int> selected = SelectedLines();
    if (!selected.isEmpty() && selected.last() == m_lines->count() - 1) selected.removeLast();
    const QString head = text.trimmed().toUpper();
    const CScriptCommand* firstCommand = selected.isEmpty() ? nullptr : LineCommand(selected.first());
    // LOOKUP_FIELD does not match "LOOP" and so takes the plain way, as it has no block. Lines
    // from an include are also replaced plainly.
    const bool blockForm = (head.startsWith(QLatin1String("LOOP")) || head.left(2) == QLatin1String("IF")) &&
                           !selected.isEmpty() && !(firstCommand && firstCommand->IsFromInclude());
    QString old;
    if (!blockForm) {
        if (!GetSelectedLines(true, old)) return;
        if (!InsertScriptText(text, nullptr, checkVariables)) InsertScriptText(old, nullptr, false);
        return;
    }
    // The block's inner lines stay: only its first and END lines are replaced.
    const int start = selected.first();
    QList<int> block{start};
    ExtendSelectionToBlock(block);
    QString inner;
    // For a block in rows 4 to 8, rows 5 to 7 are taken out first. The opening and END lines then
    // stand next to each other in rows 4 and 5 and can be removed as a balanced pair.
    if (block.size() >= 3) {
        SelectLines(block.mid(1, block.size() - 2));
        if (!GetSelectedLines(true, inner)) return;
    }
    SelectLines({start, start + 1});
    if (!GetSelectedLines(true, old)) {
        // The opening and END lines are still there, so the inner lines go back in front of the
        // END line.
        SelectLines({start + 1});
        InsertScriptText(inner, nullptr, false);
        return;
    }
    if (!InsertScriptText(text, nullptr, checkVariables)) InsertScriptText(old, nullptr, false);
    // Whether the new pair or the old one was inserted, its END line is now at start + 1, and the
    // inner lines belong before it.
    SelectLines({start + 1});
    InsertScriptText(inner, nullptr, false);
}

void CCustomScriptEditorPaneDialog::NotifyVarValuesChanged() {
    if (m_view && m_notify) m_view->OnVarValuesChanged(0, 0);
}

void CCustomScriptEditorPaneDialog::LinesRemoved(bool toClipboard, const QString& text) {
    if (toClipboard) CLumevoApp::CopyTextToClipboard(text);
    NotifyVarValuesChanged();
    SetModified(true);
    UpdateControls(false);
    m_lines->setFocus();
}

void CCustomScriptEditorPaneDialog::CopyLines() {
    QString text;
    if (GetSelectedLines(false, text)) CLumevoApp::CopyTextToClipboard(text);
}

void CCustomScriptEditorPaneDialog::CutLines() {
    QString text;
    if (GetSelectedLines(true, text)) LinesRemoved(true, text);
}

void CCustomScriptEditorPaneDialog::DeleteLines() {
    QString text;
    if (GetSelectedLines(true, text)) LinesRemoved(false, text);
}

void CCustomScriptEditorPaneDialog::PasteLines() {
    // A single selected row only marks the place and is kept; two or more are replaced by the
    // paste.
    const bool replace = SelectedLines().size() > 1;
    const QString text = ScriptLineRules::PlainQuotes(CLumevoApp::GetClipboardText());
    QString old;
    if (replace && !GetSelectedLines(true, old)) return;
    // Lines replaced by a paste that is refused come back.
    if (!InsertScriptText(text, nullptr, true) && !old.isEmpty()) InsertScriptText(old, nullptr, false);
    NotifyVarValuesChanged();
}

void CCustomScriptEditorPaneDialog::SelectAllLines() {
    if (m_lines->count() == 1)
        m_lines->setCurrentRow(0, QItemSelectionModel::Select);
    else if (m_lines->count() > 1)
        m_lines->selectAll();
}

void CCustomScriptEditorPaneDialog::InsertSpacer() {
    InsertScriptText(QStringLiteral(" "), nullptr, false);
}

void CCustomScriptEditorPaneDialog::EditLine() {
    const QList<int> selected = SelectedLines();
    if (selected.size() != 1 || !m_view) return;
    CScriptCommand* command = LineCommand(selected.first());
    // END lines have nothing of their own to edit, and a row may have no command at all.
    if (!command || command->IsBlockEnd()) {
        showLineMessage(NotEditableId, MsgIcon::Information);
        return;
    }
    m_view->PostEditCommand(command, true);
}

void CCustomScriptEditorPaneDialog::UpdateVariable() {
    const QList<int> selected = SelectedLines();
    if (selected.size() != 1 || !m_view) return;
    CScriptCommand* command = LineCommand(selected.first());
    if (command && command->GetType() == SCRIPT_REQUIRES) m_view->UpdateVariable(command);
}

void CCustomScriptEditorPaneDialog::QuickSave() {
    m_quickText = GetScriptText();
    // A flag of its own, because an empty script is also a state that can be saved and restored.
    m_quickPresent = true;
}

void CCustomScriptEditorPaneDialog::QuickRestore() {
    if (!m_quickPresent) return;
    SelectAllLines();
    QString old;
    if (!GetSelectedLines(true, old)) return;
    // Only the last row is selected by now, and ReplaceSelectedLines drops it from its selection.
    // It therefore takes the plain way and inserts the saved text whole, even when that begins
    // with LOOP or IF.
    ReplaceSelectedLines(m_quickText, false);
    SetModified(true);
    UpdateControls(false);
}

// Takes the selected lines out, changes their text and inserts them at the same place, so that the
// commands are parsed anew. False only when the removal was refused; the answer is also true when
// the original lines had to be put back.
bool CCustomScriptEditorPaneDialog::CommentBlock(bool comment) {
    QString text;
    if (!GetSelectedLines(true, text)) return false;
    const QStringList lines = ScriptLineRules::SplitLines(text, false);
    const QStringList changed =
        comment ? ScriptLineRules::CommentLines(lines) : ScriptLineRules::UncommentLines(lines);
    if (!InsertScriptText(ScriptLineRules::JoinLines(changed), nullptr, true))
        InsertScriptText(text, nullptr, false);
    return true;
}

void CCustomScriptEditorPaneDialog::ReformatScript() {
    const QList<int> selected = SelectedLines();
    QStringList texts;
    for (int line = 0; line + 1 < m_lines->count(); ++line)
        texts << m_lines->item(line)->text();
    // The results are written back by index, so ReformatLines must return one line for each given
    // line, in the same order. Only the texts of the rows change; their commands stay.
    const QStringList indented = ScriptLineRules::ReformatLines(texts);
    for (int line = 0; line < indented.size(); ++line)
        m_lines->item(line)->setText(indented.at(line));
    // Without a selection none is made.
    SelectLines(selected.isEmpty() ? QList<int>{} : QList<int>{selected.first()});
    SetModified(true);
    UpdateControls(false);
}

void CCustomScriptEditorPaneDialog::RefreshScript() {
    if (!m_open || !m_view) return;
    QList<bool> wasSelected;
    for (int line = 0; line < m_lines->count(); ++line)
        wasSelected << m_lines->item(line)->isSelected();
    // Kept because InsertScriptText marks the script as modified, which parsing the same text
    // again should not do.
    const bool modified = m_modified;
    // Parsed again from the lines' text, without going through the clipboard.
    m_lines->setUpdatesEnabled(false);
    // While this is off, GetSelectedLines does not call RemoveVariable for lines that are about to
    // come back.
    m_notify = false;
    m_lines->selectAll();
    QString text;
    if (GetSelectedLines(true, text) && !InsertScriptText(text, nullptr, true))
        InsertScriptText(text, nullptr, false);
    m_notify = true;
    m_lines->setUpdatesEnabled(true);
    m_lines->clearSelection();
    // The selection is restored by row number, as the items themselves are new; the second bound
    // covers a list that came back shorter.
    for (int line = 0; line < wasSelected.size() && line < m_lines->count(); ++line)
        if (wasSelected.at(line)) m_lines->setCurrentRow(line, QItemSelectionModel::Select);
    SetModified(modified);
    UpdateControls(false);
}
