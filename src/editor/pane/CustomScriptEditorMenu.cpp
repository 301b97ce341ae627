/*
 * Gives the line list its context menu and keys, and imports and prints script text. Menu entries
 * and keys lead to the same methods of the pane, but by separate routes: MakeContextMenu connects
 * actions, while eventFilter asks KeyAction for a function and runs it. Imported lines go in
 * through InsertScriptText like any other insertion. Most keys work only while a script is open.
 */
#include "CustomScriptEditorPaneDialog.h"

#include "LumevoApp.h"
#include "ScriptCommand.h"
#include "ScriptLineRules.h"
#include "ScriptListBox.h"
#include "ScriptParser.h"
#include "ScriptPrintLayout.h"
#include "Services.h"
#include "TextFileRead.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

namespace {
constexpr int MoreErrorsId = 13030;
constexpr int SelectImportFileId = 12258;
constexpr int CannotOpenId = 321007;
constexpr int RussianLanguage = 9;

// The commands of the line list's context menu.
enum LineCommand {
    SelectAll = 57642,
    DeleteLine = 1352,
    Cut = 57635,
    Copy = 57634,
    Paste = 57637,
    EditLineCommand = 1353,
    Spacer = 12577,
    QuickSaveCommand = 1354,
    QuickRestoreCommand = 1355,
    Comment = 38204,
    Uncomment = 38206,
    Reformat = 32784,
    UpdateVariableCommand = 32791,
    Refresh = 12575,
    Import = 33028,
};

bool isKey(const QKeyEvent& key, int code, Qt::KeyboardModifiers modifiers) {
    // Only these four modifiers are compared, so a key on the numeric pad matches too. They have
    // to match exactly: Ctrl+Shift+V is not taken for Ctrl+V.
    const Qt::KeyboardModifiers held =
        key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    return key.key() == code && held == modifiers;
}
} // namespace

// Builds the menu for the row at pos without showing it, or returns null when no script is open or
// it has no name. The menu deletes itself when it closes, so a caller must not keep the pointer
// beyond that.
QMenu* CCustomScriptEditorPaneDialog::MakeContextMenu(const QPoint& pos) {
    if (m_name.isEmpty() || !m_open) return nullptr;
    int line = m_lines->indexAt(pos).row();
    // A click below the rows counts as one on the last row.
    if (line < 0) line = m_lines->count() - 1;
    // A click inside the selection keeps it, so that a command can act on several rows; a click
    // outside moves the selection to the clicked row.
    if (line >= 0 && !m_lines->item(line)->isSelected()) {
        m_lines->clearSelection();
        m_lines->setCurrentRow(line, QItemSelectionModel::Select);
    }
    const int selected = int(SelectedLines().size());
    const CScriptCommand* command = line >= 0 ? LineCommand(line) : nullptr;

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("scriptLineMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The part of a text after the tab is only displayed as the key. No shortcut is set on the
    // action, as the keys arrive through KeyAction.
    const auto add = [this, menu](const char* text, int id, std::function<void()> act, bool enabled = true) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setData(id);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, std::move(act));
        return action;
    };
    add("Select &all\tCtrl+A", SelectAll, [this] { SelectAllLines(); });
    menu->addSeparator();
    add("&Delete\tDelete", DeleteLine, [this] { DeleteLines(); });
    add("Cu&t\tCtrl+X", Cut, [this] { CutLines(); });
    add("&Copy\tCtrl+C", Copy, [this] { CopyLines(); });
    add("&Paste\tCtrl+V", Paste, [this] { PasteLines(); });
    menu->addSeparator();
    if (command) {
        QStringList errors;
        // The errors of the clicked row's command are listed as plain entries that trigger
        // nothing.
        for (const auto& [message, shown] : CScriptParser::GetCommandErrors(command))
            errors << message;
        CLumevoApp* app = AfxGetApp();
        const QStringList items = ScriptLineRules::ErrorMenuTexts(
            errors, QStringLiteral("Error:"), app ? app->LoadString(MoreErrorsId) : QString());
        for (const QString& item : items)
            menu->addAction(item)->setObjectName(QStringLiteral("errorItem"));
    }
    // Editing and the spacer need exactly one selected row.
    add(
        "&Edit Line\tDouble Click", EditLineCommand, [this] { EditLine(); }, selected == 1);
    menu->addSeparator();
    add(
        "Insert Script Spacer\tCtrl+Space", Spacer, [this] { InsertSpacer(); }, selected == 1);
    menu->addSeparator();
    add("Quick save\tCtrl+S", QuickSaveCommand, [this] { QuickSave(); });
    add(
        "Quick restore\tCtrl+R", QuickRestoreCommand, [this] { QuickRestore(); }, m_quickPresent);
    menu->addSeparator();
    add("Comment Block\tCTRL+SHIFT+K", Comment, [this] { CommentBlock(true); });
    add("Uncomment Block\tCTRL+SHIFT+U", Uncomment, [this] { CommentBlock(false); });
    menu->addSeparator();
    add("Reformat Script", Reformat, [this] { ReformatScript(); });
    add(
        "&Update variable", UpdateVariableCommand, [this] { UpdateVariable(); },
        selected != 1 || (command && command->GetType() == SCRIPT_REQUIRES));
    add(
        "Refresh\tCtrl+F5", Refresh, [this] { RefreshScript(); }, !GetScriptText().isEmpty());
    menu->addSeparator();
    add("Import Text", Import, [this] { ImportText(); });
    return menu;
}

void CCustomScriptEditorPaneDialog::ShowContextMenu(const QPoint& pos) {
    // The position is relative to the list's viewport, while popup expects screen coordinates.
    if (QMenu* menu = MakeContextMenu(pos)) menu->popup(m_lines->viewport()->mapToGlobal(pos));
}

// Returns what a key does in the pane, or an empty function when the key is not one of its own.
// The caller also uses the mere presence of a function to claim a key, so nothing may be carried
// out here.
std::function<void()> CCustomScriptEditorPaneDialog::KeyAction(const QKeyEvent& key, QObject* target) {
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // A function that does nothing, not an empty one: the key is claimed and goes no further.
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) return [] {};
    // Shift+R renames only while no script is open, as the Rename button does.
    if (isKey(key, Qt::Key_R, shift))
        return [this] {
            // Tested when the key is carried out, so Shift+R is claimed while a script is open as
            // well, but then has no effect.
            if (!m_open) RenameScript();
        };
    // Stands before the test for an open script and before the table, so that Delete in the script
    // list removes the script and not the selected lines.
    if (isKey(key, Qt::Key_Delete, none) && target == m_scripts) return [this] { DeleteScript(); };
    if (!m_open) return nullptr;
    struct Binding {
        int key;
        Qt::KeyboardModifiers modifiers;
        void (CCustomScriptEditorPaneDialog::*act)();
    };
    // Holds the methods without parameters; CommentBlock takes one and is bound separately below.
    static const Binding bindings[] = {
        {Qt::Key_Space, ctrl, &CCustomScriptEditorPaneDialog::InsertSpacer},
        {Qt::Key_V, ctrl, &CCustomScriptEditorPaneDialog::PasteLines},
        {Qt::Key_Insert, shift, &CCustomScriptEditorPaneDialog::PasteLines},
        {Qt::Key_X, ctrl, &CCustomScriptEditorPaneDialog::CutLines},
        {Qt::Key_Delete, shift, &CCustomScriptEditorPaneDialog::CutLines},
        {Qt::Key_Delete, none, &CCustomScriptEditorPaneDialog::DeleteLines},
        {Qt::Key_A, ctrl, &CCustomScriptEditorPaneDialog::SelectAllLines},
        {Qt::Key_C, ctrl, &CCustomScriptEditorPaneDialog::CopyLines},
        {Qt::Key_R, ctrl, &CCustomScriptEditorPaneDialog::QuickRestore},
        {Qt::Key_S, ctrl, &CCustomScriptEditorPaneDialog::QuickSave},
        {Qt::Key_F5, ctrl, &CCustomScriptEditorPaneDialog::RefreshScript},
    };
    for (const Binding& binding : bindings)
        if (isKey(key, binding.key, binding.modifiers)) return [this, act = binding.act] { (this->*act)(); };
    if (isKey(key, Qt::Key_K, ctrl | shift)) return [this] { CommentBlock(true); };
    if (isKey(key, Qt::Key_U, ctrl | shift)) return [this] { CommentBlock(false); };
    return nullptr;
}

bool CCustomScriptEditorPaneDialog::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys for widgets outside the pane or in another window take their normal course.
    if (!widget || (widget != this && !isAncestorOf(widget)) || widget->window() != window())
        return QWidget::eventFilter(watched, event);
    const std::function<void()> action = KeyAction(*static_cast<QKeyEvent*>(event), watched);
    if (!action) return QWidget::eventFilter(watched, event);
    // The pane's keys come before the frame's shortcuts of the same keys.
    event->accept();
    // Qt sends ShortcutOverride first and, once that is accepted, delivers the same key as a
    // KeyPress. Acting on both would paste or delete twice.
    if (type == QEvent::KeyPress) action();
    return true;
}

void CCustomScriptEditorPaneDialog::ImportText() {
    CLumevoApp* app = AfxGetApp();
    if (!app || !m_open) return;
    const QString path = CServices::fileDialog().getOpenFileName(
        app->LoadString(SelectImportFileId),
        QDir(app->GetProgramFolder()).filePath(QStringLiteral("Sample Scripts")),
        QStringLiteral("Text Files (*.TXT)"));
    if (path.isEmpty()) return;
    CTextFileRead file(path);
    if (!file.IsOpen()) {
        // Opened only to obtain the system's reason for the failure, which goes into the message.
        QFile probe(path);
        probe.open(QIODevice::ReadOnly);
        CServices::message(app->FormatString(CannotOpenId, {path, probe.errorString()}), MsgIcon::Error,
                           MsgButtons::Ok, CannotOpenId);
        return;
    }
    // An ANSI file does not say which code page it uses, so the database language decides. This
    // has to be set before the first line is read.
    if (file.GetEncoding() == CTextFileBase::Ansi && app->GetDatabaseLanguage() == RussianLanguage)
        file.SetCodePage(1251);
    QStringList lines;
    QString line;
    while (file.ReadLine(line))
        lines << line;
    file.Close();
    // The lines are handed over as they were read, so the text argument stays empty and is not
    // split.
    if (!lines.isEmpty()) InsertScriptText(QString(), &lines, true);
    SetModified(true);
    UpdateControls(false);
}

void CCustomScriptEditorPaneDialog::PrintScript() {
    CLumevoApp* app = AfxGetApp();
    const QStringList lines = ScriptLineRules::SplitLines(GetScriptText(), false);
    if (!app || lines.isEmpty()) return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // The whole script is always printed on a printer, so the choices for a file, a selection or a
    // page range are switched off.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (app->DoPrintDialog(dialog) != IDOK) return;
    WaitCursor wait;
    printer.setDocName(QStringLiteral("Custom Report Script"));
    // Positions now count from the edge of the paper and not from the printable area.
    printer.setFullPage(true);
    // A failed layout discards the print job, so that no partial script is left to print.
    if (!CScriptPrintLayout::Print(printer, lines, m_caption, CServices::clock().now())) printer.abort();
}
