/*
 * Lets the user edit a comment of several lines that the script keeps on one. The edit box works
 * with bare line feeds and m_strComment with CR LF, while CommandDialogTexts converts to and from
 * the stored form. An event filter handles Enter before the edit box sees it.
 */
#include "ControlPanelCommentDlg.h"

#include "CommandDialogTexts.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

CControlPanelCommentDlg::CControlPanelCommentDlg(QWidget* parent)
    : CControlPanelBaseDlg(parent, QStringLiteral("zvq-insert-comment.html")),
      m_edit(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("ControlPanelCommentDlg"));
    setWindowTitle(QStringLiteral("Insert Comment"));
    m_edit->setObjectName(QStringLiteral("comment"));
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setTabChangesFocus(true);
    m_edit->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(new QLabel(QStringLiteral("(use CTRL + ENTER to insert new lines)"), this));
    layout->addWidget(MakeButtons());
    resize(420, 220);
}

void CControlPanelCommentDlg::InitFromScriptCommand(const QString& text) {
    m_strComment = CommandDialogTexts::CommentForEditing(text);
    SetUpdateMode(true);
}

void CControlPanelCommentDlg::OnInitDialog() {
    CControlPanelBaseDlg::OnInitDialog();
    // replace changes the string it is called on, so a copy is used and m_strComment keeps its CR
    // LF.
    QString shown = m_strComment;
    m_edit->setPlainText(shown.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    m_edit->setFocus();
    // The caret after the text, ready to go on typing.
    m_edit->moveCursor(QTextCursor::End);
    m_edit->ensureCursorVisible();
}

bool CControlPanelCommentDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter is OK, as in a one-line box; Ctrl+Enter starts a new line.
            if (key->modifiers() & Qt::ControlModifier)
                m_edit->insertPlainText(QStringLiteral("\n"));
            else
                accept();
            // Ends the key press here; passed on, it would let the edit box act on the same Enter
            // again.
            return true;
        }
    }
    return CControlPanelBaseDlg::eventFilter(watched, event);
}

bool CControlPanelCommentDlg::ReadControls() {
    // toPlainText separates lines with a bare line feed, so the replacement cannot double a
    // carriage return.
    m_strComment = m_edit->toPlainText().replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return true;
}

void CControlPanelCommentDlg::GetScriptCommand(QString& text) {
    text = CommandDialogTexts::CommentCommand(m_strComment);
}
