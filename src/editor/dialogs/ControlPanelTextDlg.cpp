/*
 * Edits the text of a text command in either a one-line box or a multi-line box and keeps both
 * showing the same text. The shared state is m_strText, which holds script text with "\r\n"
 * breaks, while the multi-line box counts a break as one "\n"; the helpers below convert text and
 * positions between the two. Inserting a variable or an expression follows one path: CurrentText
 * takes text and selection in script form, TextCommandTexts works out the result, and
 * SetCurrentText writes it to both boxes. m_syncing stops the boxes from answering each other's
 * updates.
 */
#include "ControlPanelTextDlg.h"

#include "CriteriaValues.h"
#include "LumevoApp.h"
#include "TextCommandTexts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
// Expects text with bare "\n" breaks, as toPlainText returns it. Text that already has "\r\n"
// would end up with "\r\r\n".
QString toScript(QString text) {
    return text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}
QString fromScript(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
// A place in the shown text (one "\n" a break) as a place in the script text, and back.
int toScriptPosition(const QString& shown, int position) {
    // Each break before the position adds one character in script form. In "ab\ncd", position 4
    // lies before the "d"; one break precedes it, so the script position is 5.
    return position + int(shown.left(position).count(u'\n'));
}
int fromScriptPosition(const QString& script, int position) {
    // The reverse step: in "ab\r\ncd", position 5 has one "\r\n" before it and becomes 4.
    return position - int(script.left(position).count(QLatin1String("\r\n")));
}
} // namespace

CControlPanelTextDlg::CControlPanelTextDlg(QWidget* parent)
    : CControlPanelBaseDlg(parent, QStringLiteral("zvq-insert-text.html")), m_mode(new QButtonGroup(this)),
      m_line(new QLineEdit(this)), m_paragraph(new QPlainTextEdit(this)), m_variables(new QComboBox(this)) {
    setObjectName(QStringLiteral("ControlPanelTextDlg"));
    setWindowTitle(QStringLiteral("Insert Text"));
    auto* single = new QRadioButton(QStringLiteral("Single line:"), this);
    single->setObjectName(QStringLiteral("singleLine"));
    auto* paragraph =
        new QRadioButton(QStringLiteral("Paragraph (use CTRL + ENTER to insert new lines):"), this);
    paragraph->setObjectName(QStringLiteral("paragraph"));
    m_mode->addButton(single, 0);
    m_mode->addButton(paragraph, 1);
    m_line->setObjectName(QStringLiteral("lineText"));
    m_paragraph->setObjectName(QStringLiteral("paragraphText"));
    m_paragraph->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_paragraph->setTabChangesFocus(true);
    // Needed for eventFilter to see Enter before the multi-line box turns it into a new line.
    m_paragraph->installEventFilter(this);
    m_variables->setObjectName(QStringLiteral("variables"));
    auto* variableLabel = new QLabel(QStringLiteral("Variable name:"), this);
    variableLabel->setBuddy(m_variables);
    auto* expression = new QPushButton(QStringLiteral("Expression"), this);
    expression->setObjectName(QStringLiteral("editExpression"));

    auto* grid = new QGridLayout;
    grid->addWidget(single, 0, 0, 1, 3);
    grid->addWidget(m_line, 1, 0, 1, 3);
    grid->addWidget(paragraph, 2, 0, 1, 3);
    grid->addWidget(m_paragraph, 3, 0, 1, 3);
    grid->addWidget(variableLabel, 4, 0);
    grid->addWidget(m_variables, 4, 1);
    grid->addWidget(expression, 4, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(MakeButtons());
    resize(460, 300);

    // textEdited reports the user's typing but not setText, while the textChanged signal of the
    // multi-line box reports both. That is why ParagraphEdited depends on m_syncing.
    connect(m_line, &QLineEdit::textEdited, this, &CControlPanelTextDlg::LineEdited);
    connect(m_paragraph, &QPlainTextEdit::textChanged, this, &CControlPanelTextDlg::ParagraphEdited);
    // m_bParagraph must be updated first, as the two calls after it go by that flag.
    connect(m_mode, &QButtonGroup::idClicked, this, [this] {
        m_bParagraph = IsParagraph();
        EnableByMode();
        FocusEdit();
    });
    connect(m_variables, &QComboBox::activated, this, &CControlPanelTextDlg::VariableChosen);
    connect(expression, &QPushButton::clicked, this, &CControlPanelTextDlg::EditExpressionClicked);
}

void CControlPanelTextDlg::InitFromScriptCommand(const QString& text, bool paragraph) {
    m_strText = TextCommandTexts::TextForEditing(text, paragraph);
    m_bParagraph = paragraph;
    SetUpdateMode(true);
}

void CControlPanelTextDlg::OnInitDialog() {
    CControlPanelBaseDlg::OnInitDialog();
    m_mode->button(m_bParagraph ? 1 : 0)->setChecked(true);
    // Without the flag, setPlainText would run ParagraphEdited, which writes m_strText and the
    // one-line box again.
    m_syncing = true;
    m_line->setText(m_strText);
    m_paragraph->setPlainText(fromScript(m_strText));
    m_syncing = false;
    ScriptComboEntries entries;
    CLumevoApp* app = AfxGetApp();
    // Without an application object the script text and the name list are simply empty, and the
    // dialog still opens.
    FillVariableCombo([app] { return app ? app->GetCurrentScriptText() : QString(); },
                      [app](QStringList& names) {
                          if (app) app->GetScriptVariableNames(names);
                      },
                      entries, true, false, false);
    entries.items.sort(Qt::CaseInsensitive);
    m_variables->addItems(entries.items);
    // Adding items to an empty box selects the first one; clearing that shows that no variable has
    // been chosen yet.
    m_variables->setCurrentIndex(-1);
    EnableByMode();
    FocusEdit();
}

bool CControlPanelTextDlg::IsParagraph() const {
    return m_mode->checkedId() == 1;
}

void CControlPanelTextDlg::EnableByMode() {
    m_line->setEnabled(!m_bParagraph);
    m_paragraph->setEnabled(m_bParagraph);
}

void CControlPanelTextDlg::FocusEdit() {
    if (m_bParagraph) {
        m_paragraph->setFocus();
        // The smaller of caret and anchor is the start of the selection. A start of 0 is treated
        // as a caret not yet placed and moves to the end, so inserted variables follow the text;
        // any other place is kept when the user switches modes.
        if (std::min(m_paragraph->textCursor().position(), m_paragraph->textCursor().anchor()) == 0) {
            m_paragraph->moveCursor(QTextCursor::End);
            m_paragraph->ensureCursorVisible();
        }
    } else {
        m_line->setFocus();
        const int start = m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
        if (start == 0) m_line->end(false);
    }
}

// Without a selection, start and end are both the caret position.
void CControlPanelTextDlg::CurrentText(QString& text, int& start, int& end) const {
    if (m_bParagraph) {
        const QString shown = m_paragraph->toPlainText();
        const QTextCursor cursor = m_paragraph->textCursor();
        text = toScript(shown);
        start = toScriptPosition(shown, cursor.selectionStart());
        end = toScriptPosition(shown, cursor.selectionEnd());
    } else {
        text = m_line->text();
        start = m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
        end = m_line->hasSelectedText() ? m_line->selectionEnd() : start;
    }
}

// Expects text, start and end in script form, as CurrentText delivers them. Both boxes are filled
// under m_syncing, but just the one in use gets the selection and the focus.
void CControlPanelTextDlg::SetCurrentText(const QString& text, int start, int end) {
    m_strText = text;
    m_syncing = true;
    m_line->setText(text);
    m_paragraph->setPlainText(fromScript(text));
    m_syncing = false;
    if (m_bParagraph) {
        QTextCursor cursor = m_paragraph->textCursor();
        // The first call places the anchor and the second drags the caret to the end, which makes
        // the selection. Positions are converted because the box counts a break as one character.
        cursor.setPosition(fromScriptPosition(text, start));
        cursor.setPosition(fromScriptPosition(text, end), QTextCursor::KeepAnchor);
        m_paragraph->setTextCursor(cursor);
        m_paragraph->ensureCursorVisible();
        m_paragraph->setFocus();
    } else {
        m_line->setSelection(start, end - start);
        m_line->setFocus();
    }
}

void CControlPanelTextDlg::LineEdited(const QString& text) {
    if (m_syncing) return;
    m_syncing = true;
    m_strText = text;
    // Setting this text fires textChanged, and m_syncing keeps ParagraphEdited from writing back
    // into the line the user is typing in.
    m_paragraph->setPlainText(text);
    m_syncing = false;
}

void CControlPanelTextDlg::ParagraphEdited() {
    if (m_syncing) return;
    m_syncing = true;
    m_strText = toScript(m_paragraph->toPlainText());
    m_line->setText(m_strText);
    m_syncing = false;
}

bool CControlPanelTextDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_paragraph && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter is Insert, as in a one-line box; Ctrl+Enter starts a new line.
            if (key->modifiers() & Qt::ControlModifier)
                m_paragraph->insertPlainText(QStringLiteral("\n"));
            else
                accept();
            // Marks the key as handled, so the box does not add a line break of its own.
            return true;
        }
    }
    return CControlPanelBaseDlg::eventFilter(watched, event);
}

void CControlPanelTextDlg::VariableChosen(int index) {
    TextCommandTexts::EditedText edited;
    // Text and selection are read at this moment, so the name goes where the user last left the
    // caret or selection.
    CurrentText(edited.text, edited.selectionStart, edited.selectionEnd);
    const QString name = index >= 0 ? m_variables->itemText(index) : m_variables->currentText();
    const TextCommandTexts::EditedText result = TextCommandTexts::PlaceVariable(edited, name);
    SetCurrentText(result.text, result.selectionStart, result.selectionEnd);
}

void CControlPanelTextDlg::EditExpressionClicked() {
    TextCommandTexts::EditedText edited;
    CurrentText(edited.text, edited.selectionStart, edited.selectionEnd);
    int start = 0;
    int end = 0;
    QString expression;
    // If the selection starts at an expression, that expression opens for editing; otherwise the
    // editor starts empty. Nothing in the text changes unless EditExpression succeeds.
    if (TextCommandTexts::FindExpressionAt(edited.text, edited.selectionStart, start, end))
        expression = edited.text.mid(start, end - start);
    if (!EditExpression(expression)) return;
    const TextCommandTexts::EditedText result = TextCommandTexts::PlaceExpression(edited, expression);
    SetCurrentText(result.text, result.selectionStart, result.selectionEnd);
}

bool CControlPanelTextDlg::ReadControls() {
    m_bParagraph = IsParagraph();
    // Read from the box in use, with the breaks of the multi-line box turned back into "\r\n" for
    // the command.
    m_strText = m_bParagraph ? toScript(m_paragraph->toPlainText()) : m_line->text();
    return true;
}

void CControlPanelTextDlg::GetScriptCommand(QString& text) {
    text = TextCommandTexts::TextCommand(m_strText, m_bParagraph);
}
