/*
 * Puts the script editor's contents into a dock widget and answers for them towards the frame and
 * the render view. The pane keeps no script state of its own: calls go on to the dialog made in
 * the constructor, and the line functions reach through it to its list box. Line numbers are
 * zero-based list rows, and the empty spacer that ends an open script is one of those rows.
 */
#include "CustomScriptEditorPane.h"

#include "CustomScriptEditorPaneDialog.h"
#include "ScriptListBox.h"
#include "ScriptParseViewWindow.h"

#include <QItemSelectionModel>
#include <QListWidgetItem>

namespace {
// Becomes part of the object name, by which QMainWindow's saveState and restoreState recognise a
// dock, so a layout saved under another number would not find this pane.
constexpr int PaneId = 35017;
}

CCustomScriptEditorPane::CCustomScriptEditorPane(QWidget* parent)
    : QDockWidget(parent), m_dialog(new CCustomScriptEditorPaneDialog(this)) {
    setObjectName(QStringLiteral("pane_%1").arg(PaneId));
    setWindowTitle(QStringLiteral("Custom Script Editor"));
    setWidget(m_dialog);
}

QString CCustomScriptEditorPane::GetScriptText() const {
    return m_dialog->GetScriptText();
}

QString CCustomScriptEditorPane::GetScriptName() const {
    return m_dialog->GetScriptName();
}

bool CCustomScriptEditorPane::IsScriptOpen() const {
    return m_dialog->IsScriptOpen();
}

bool CCustomScriptEditorPane::IsScriptModified() const {
    return m_dialog->IsScriptModified();
}

bool CCustomScriptEditorPane::IsScaleView() const {
    return m_dialog->IsScaleView();
}

void CCustomScriptEditorPane::ToggleScaleView() {
    m_dialog->SetScaleView(!m_dialog->IsScaleView());
}

QWidget* CCustomScriptEditorPane::GetScriptListBox() {
    return m_dialog->GetScriptListBox();
}

void CCustomScriptEditorPane::SetParseView(IScriptParseView* view, IScriptWindow* window) {
    // The cast gives null for a null view or one of another class, and the dialog then behaves as
    // it does without a view.
    m_dialog->SetParseView(dynamic_cast<CScriptParseView*>(view), window);
}

void CCustomScriptEditorPane::PrintScript() {
    m_dialog->PrintScript();
}

int CCustomScriptEditorPane::GetLineCount() const {
    // The spacer is counted too: an open script of three lines gives 4.
    return m_dialog->GetScriptListBox()->count();
}

CScriptCommand* CCustomScriptEditorPane::GetLineCommand(int line) const {
    return m_dialog->LineCommand(line);
}

QString CCustomScriptEditorPane::GetLineText(int line) const {
    const QListWidgetItem* item = m_dialog->GetScriptListBox()->item(line);
    // A row outside the list has no item and reads as empty text.
    return item ? item->text() : QString();
}

void CCustomScriptEditorPane::ReplaceLine(int line, const QString& text, CScriptCommand* command) {
    QListWidgetItem* item = m_dialog->GetScriptListBox()->item(line);
    if (!item) return;
    // A list entry holds one line without its break.
    QString shown = text;
    // "TEXT a\r\n" loses the \n first and then the \r; breaks further inside the text stay.
    while (shown.endsWith(u'\n') || shown.endsWith(u'\r'))
        shown.chop(1);
    item->setText(shown);
    CScriptListBox::SetItemCommand(item, command);
}

int CCustomScriptEditorPane::GetSelectedLine() const {
    // This is the current row, not the selection: it is -1 when there is none, and clearing the
    // selection leaves it as it was.
    return m_dialog->GetScriptListBox()->currentRow();
}

void CCustomScriptEditorPane::ClearSelection() {
    m_dialog->GetScriptListBox()->clearSelection();
}

void CCustomScriptEditorPane::SelectLine(int line) {
    CScriptListBox* list = m_dialog->GetScriptListBox();
    // The Select flag adds the row to the selection instead of replacing it, so ClearSelection has
    // to come first when only this line is wanted.
    if (line >= 0 && line < list->count()) list->setCurrentRow(line, QItemSelectionModel::Select);
}

int CCustomScriptEditorPane::GetTopIndex() const {
    CScriptListBox* list = m_dialog->GetScriptListBox();
    const QModelIndex top = list->indexAt(QPoint(1, 1));
    // An empty list has no row at that point and reports 0.
    return top.isValid() ? top.row() : 0;
}

void CCustomScriptEditorPane::SetTopIndex(int line) {
    CScriptListBox* list = m_dialog->GetScriptListBox();
    if (QListWidgetItem* item = list->item(line)) list->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void CCustomScriptEditorPane::ExtendSelectionToBlock() {
    // The list is widened in place between reading and setting the selection; a selection that
    // starts no block is simply set again.
    QList<int> lines = m_dialog->SelectedLines();
    m_dialog->ExtendSelectionToBlock(lines);
    m_dialog->SelectLines(lines);
}

void CCustomScriptEditorPane::GetSelectedLines(bool remove, QString& text) {
    m_dialog->GetSelectedLines(remove, text);
}

void CCustomScriptEditorPane::InsertScriptText(const QString& text) {
    // Lines taken out to be parsed again go back even when their variables are refused.
    if (!m_dialog->InsertScriptText(text, nullptr, true)) m_dialog->InsertScriptText(text, nullptr, false);
}
