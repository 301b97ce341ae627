/*
 * Builds one criterion for the loop dialog that owns it: a field or variable on the left, an
 * operator, and a value whose control depends on the field type. m_nFieldType drives both the
 * operator list and the visible value control, so a handler that changes the left side must bring
 * the type up to date before it refreshes them. User edits go through MarkChanged, which tells the
 * owner and enables Update. The finished criterion is not assembled here; OnAddOrUpdate calls the
 * owner, and the dialog then only hides. SetOwner has to come first, since field types, choice
 * lists and the expression editor are all reached through the owner.
 */
#include "AddUpdateCriteriaDlg.h"

#include "ControlPanelLoopDlg.h"
#include "LoopDialogTexts.h"
#include "ScriptParser.h"
#include "SortedList.h"
#include "UiText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int DateFormatId = 1024;

// The size test comes first because front() and back() must not be called on an empty string. "{}"
// counts as braced.
bool IsBracedExpression(const QString& text) {
    return text.size() >= 2 && text.front() == u'{' && text.back() == u'}';
}
} // namespace

CAddUpdateCriteriaDlg::CAddUpdateCriteriaDlg(QWidget* parent)
    : QDialog(parent), m_field(new QComboBox(this)),
      m_leftVariable(new QCheckBox(QStringLiteral("Varia&ble"), this)), m_leftVariables(new QComboBox(this)),
      m_leftExpression(new QPushButton(QStringLiteral("Expression"), this)), m_operators(new QComboBox(this)),
      m_currentRow(new QCheckBox(QStringLiteral("&Current row"), this)),
      m_currentRowField(new QComboBox(this)),
      m_valueVariable(new QCheckBox(QStringLiteral("Varia&ble"), this)),
      m_valueVariables(new QComboBox(this)), m_text(new QLineEdit(this)), m_number(new QLineEdit(this)),
      m_date(new QDateEdit(this)), m_yesNo(new QComboBox(this)), m_choice(new QComboBox(this)),
      m_valueExpression(new QPushButton(QStringLiteral("Expression"), this)),
      m_addNew(new QPushButton(QStringLiteral("&Add New"), this)),
      m_update(new QPushButton(QStringLiteral("&Update"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("AddUpdateCriteriaDlg"));
    setWindowTitle(QStringLiteral("Add / Update Criteria"));
    const struct {
        QWidget* widget;
        const char* name;
    } names[] = {{m_field, "field"},
                 {m_leftVariable, "leftVariable"},
                 {m_leftVariables, "leftVariables"},
                 {m_leftExpression, "leftExpression"},
                 {m_operators, "operators"},
                 {m_currentRow, "currentRow"},
                 {m_currentRowField, "currentRowField"},
                 {m_valueVariable, "valueVariable"},
                 {m_valueVariables, "valueVariables"},
                 {m_text, "textValue"},
                 {m_number, "numberValue"},
                 {m_date, "dateValue"},
                 {m_yesNo, "yesNo"},
                 {m_choice, "choice"},
                 {m_valueExpression, "valueExpression"},
                 {m_addNew, "addNew"},
                 {m_update, "update"},
                 {m_cancel, "cancel"}};
    for (const auto& n : names)
        n.widget->setObjectName(QString::fromLatin1(n.name));
    m_yesNo->addItems({QStringLiteral("YES"), QStringLiteral("NO")});
    // The choices are suggestions: other text can be typed as well, and NoInsert keeps it from
    // joining the list.
    m_choice->setEditable(true);
    m_choice->setInsertPolicy(QComboBox::NoInsert);
    m_date->setDisplayFormat(LoadUiString(DateFormatId));
    m_date->setCalendarPopup(true);
    m_date->setDate(QDate::currentDate());
    // Stays disabled until MarkChanged reports the first change.
    m_update->setEnabled(false);
    // Enter must not end the builder behind the loop dialog's back.
    for (QPushButton* button : {m_leftExpression, m_valueExpression, m_addNew, m_update, m_cancel})
        button->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Field:"), this), 0, 0);
    // The field and the left-hand variable share one place, as do the value controls.
    grid->addWidget(m_field, 0, 1);
    grid->addWidget(m_leftVariables, 0, 1);
    grid->addWidget(m_leftVariable, 0, 2);
    grid->addWidget(m_leftExpression, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Operator:"), this), 1, 0);
    grid->addWidget(m_operators, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Value:"), this), 2, 0);
    // All seven value controls sit in the same cell, so ShowValueControls has to keep the unused
    // ones hidden.
    for (QWidget* value : std::initializer_list<QWidget*>{m_currentRowField, m_valueVariables, m_text,
                                                          m_number, m_date, m_yesNo, m_choice})
        grid->addWidget(value, 2, 1);
    grid->addWidget(m_valueVariable, 2, 2);
    grid->addWidget(m_valueExpression, 2, 3);
    grid->addWidget(m_currentRow, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 260);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_addNew);
    buttons->addWidget(m_update);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The signals are connected after the start values are set, so that setting today's date does
    // not count as a change. activated, clicked and textEdited come from the user only, which lets
    // code fill those controls quietly.
    connect(m_field, &QComboBox::activated, this, [this] {
        OnFieldChanged();
        MarkChanged();
    });
    connect(m_leftVariable, &QCheckBox::clicked, this, &CAddUpdateCriteriaDlg::OnLeftVariableClicked);
    connect(m_leftVariables, &QComboBox::activated, this, &CAddUpdateCriteriaDlg::OnLeftVariableSelected);
    connect(m_currentRow, &QCheckBox::clicked, this, &CAddUpdateCriteriaDlg::OnCurrentRowClicked);
    connect(m_valueVariable, &QCheckBox::clicked, this, &CAddUpdateCriteriaDlg::OnValueVariableClicked);
    connect(m_number, &QLineEdit::textEdited, this, &CAddUpdateCriteriaDlg::OnNumberEdited);
    connect(m_valueExpression, &QPushButton::clicked, this, &CAddUpdateCriteriaDlg::OnValueExpression);
    connect(m_leftExpression, &QPushButton::clicked, this, &CAddUpdateCriteriaDlg::OnLeftExpression);
    connect(m_addNew, &QPushButton::clicked, this, [this] { OnAddOrUpdate(true); });
    connect(m_update, &QPushButton::clicked, this, [this] { OnAddOrUpdate(false); });
    connect(m_cancel, &QPushButton::clicked, this, &CAddUpdateCriteriaDlg::reject);
    connect(m_text, &QLineEdit::textEdited, this, &CAddUpdateCriteriaDlg::MarkChanged);
    // Unlike the signals above, dateChanged and the currentTextChanged of the choice box also fire
    // when code changes the value.
    connect(m_date, &QDateEdit::dateChanged, this, &CAddUpdateCriteriaDlg::MarkChanged);
    for (QComboBox* combo : {m_yesNo, m_currentRowField, m_operators, m_valueVariables})
        connect(combo, &QComboBox::activated, this, &CAddUpdateCriteriaDlg::MarkChanged);
    connect(m_choice, &QComboBox::currentTextChanged, this, &CAddUpdateCriteriaDlg::MarkChanged);
}

// The handlers test the owner for null. Without one, field types are not looked up, the expression
// buttons do nothing and Add New and Update merely hide the dialog.
void CAddUpdateCriteriaDlg::SetOwner(CControlPanelLoopDlg* owner, CDatabase* database) {
    m_pOwner = owner;
    m_pDatabase = database;
}

// Gives the operator code stored with the entry, not its row, and -1 when nothing is selected.
int CAddUpdateCriteriaDlg::SelectedOperator() const {
    const int index = m_operators->currentIndex();
    return index < 0 ? -1 : m_operators->itemData(index).toInt();
}

// A code that is not in the list makes findData answer -1, which clears the selection.
void CAddUpdateCriteriaDlg::SelectOperator(int op) {
    m_operators->setCurrentIndex(m_operators->findData(op));
}

// m_strNumber is the last accepted text, which OnNumberEdited puts back after a bad edit, so the
// two have to change together.
void CAddUpdateCriteriaDlg::SetNumberText(const QString& text) {
    m_strNumber = text;
    m_number->setText(text);
}

void CAddUpdateCriteriaDlg::FillOperatorCombo() {
    // The code is remembered rather than the row, because the same operator can sit in another row
    // for another type. If the new type does not offer it, the box ends up with no selection.
    const int selected = SelectedOperator();
    // The earlier blocking state is put back at the end instead of simply unblocking, so a caller
    // that blocks signals itself is not disturbed.
    const bool blocked = m_operators->blockSignals(true);
    m_operators->clear();
    for (const int op : LoopDialogTexts::OperatorsForType(m_nFieldType))
        m_operators->addItem(LoadUiString(LoopDialogTexts::OperatorNameId(op)), op);
    SelectOperator(selected);
    m_operators->blockSignals(blocked);
}

// Picks the one value control to show. A ticked variable box wins over the current row box, and
// only when both are clear does the field type decide.
void CAddUpdateCriteriaDlg::ShowValueControls() {
    using LoopDialogTexts::FieldKind;
    const bool outside = m_pOwner && m_pOwner->IsIfOutsideLoop();
    const bool leftVariable = m_leftVariable->isChecked() || outside;
    // A variable on the left counts as type 12. This overwrites the field's own type, which has to
    // be looked up again when the left side goes back to a field.
    if (leftVariable) m_nFieldType = 12;
    m_field->setHidden(leftVariable);
    m_leftVariables->setHidden(!leftVariable);
    m_leftExpression->setHidden(!leftVariable);

    QWidget* shown = nullptr;
    if (m_valueVariable->isChecked()) {
        shown = m_valueVariables;
    } else if (m_currentRow->isChecked()) {
        shown = m_currentRowField;
    } else {
        switch (LoopDialogTexts::KindOfType(m_nFieldType)) {
        case FieldKind::Numeric:
            shown = m_number;
            break;
        case FieldKind::Date:
            // Once an expression has replaced the date, it can only be shown as text, as the date
            // control cannot hold it.
            shown = m_bDateAsText ? static_cast<QWidget*>(m_text) : m_date;
            break;
        case FieldKind::YesNo:
            shown = m_yesNo;
            break;
        case FieldKind::Text:
            shown = m_pOwner && m_pOwner->HasChoiceList() ? static_cast<QWidget*>(m_choice) : m_text;
            break;
        }
    }
    for (QWidget* value : std::initializer_list<QWidget*>{m_currentRowField, m_valueVariables, m_text,
                                                          m_number, m_date, m_yesNo, m_choice})
        value->setHidden(value != shown);
    // Expressions can be written only into the text and number boxes, or in place of a date, so
    // the button goes away with the other controls.
    m_valueExpression->setHidden(shown != m_text && shown != m_number && shown != m_date);
}

void CAddUpdateCriteriaDlg::UpdateChoiceList(bool fill) {
    if (m_pOwner && m_pOwner->HasChoiceList()) {
        if (fill) {
            // clear() also empties the edit line, so the typed text is saved and put back after
            // the list is filled.
            const QString typed = m_choice->currentText();
            m_choice->clear();
            m_choice->addItems(m_pOwner->GetVariableChoiceList());
            m_choice->setEditText(typed);
        }
        ShowValueControls();
        m_text->hide();
        m_number->hide();
        m_choice->show();
    } else {
        m_choice->hide();
        ShowValueControls();
    }
}

// The owner learns that the criterion has unsaved edits, and Update becomes available.
void CAddUpdateCriteriaDlg::MarkChanged() {
    if (m_pOwner) m_pOwner->SetCriteriaChanged(true);
    m_update->setEnabled(true);
}

void CAddUpdateCriteriaDlg::OnFieldChanged() {
    // Without a selected field, a database or an owner there is nothing to look the type up in,
    // and the previous type stays.
    if (m_field->currentIndex() >= 0 && m_pDatabase && m_pOwner)
        m_nFieldType = m_leftVariable->isChecked() ? 12 : m_pOwner->FieldTypeOf(m_field->currentText());
    // A new field starts with the date control again, even if the last one held an expression.
    m_bDateAsText = false;
    // Runs before the operators are filled, because it may still set the type to 12.
    ShowValueControls();
    FillOperatorCombo();
}

void CAddUpdateCriteriaDlg::OnLeftVariableClicked() {
    // For an IF outside a loop the left side has to be a variable, so a click that clears the box
    // is undone.
    if (m_pOwner && m_pOwner->IsIfOutsideLoop()) m_leftVariable->setChecked(true);
    // Back to a field: the type is still 12 from the variable, so the field's own type is fetched
    // before the operators and value control follow it.
    if (!m_leftVariable->isChecked()) {
        m_nFieldType = m_pOwner ? m_pOwner->FieldTypeOf(m_field->currentText()) : 0;
        FillOperatorCombo();
    }
    ShowValueControls();
    UpdateChoiceList(true);
    if (m_leftVariable->isChecked()) {
        m_nFieldType = 12;
        FillOperatorCombo();
    }
    MarkChanged();
}

void CAddUpdateCriteriaDlg::OnLeftVariableSelected() {
    UpdateChoiceList(true);
    MarkChanged();
}

void CAddUpdateCriteriaDlg::OnCurrentRowClicked() {
    // The current row and a variable exclude each other as the value. Ticking this box therefore
    // clears the variable box and locks it.
    if (m_currentRow->isChecked()) {
        m_valueVariable->setChecked(false);
        m_valueVariable->setEnabled(false);
    } else if (m_valueVariables->count() > 0) {
        m_valueVariable->setEnabled(true);
        m_leftVariable->setEnabled(!(m_pOwner && m_pOwner->IsIfOutsideLoop()));
    }
    ShowValueControls();
    MarkChanged();
}

void CAddUpdateCriteriaDlg::OnValueVariableClicked() {
    // setChecked does not emit clicked, so OnCurrentRowClicked does not run in turn.
    if (m_valueVariable->isChecked()) m_currentRow->setChecked(false);
    ShowValueControls();
    UpdateChoiceList(true);
    MarkChanged();
}

// Accepts a whole number in the 64-bit range or anything that starts with "{", and otherwise puts
// the last accepted text back: typing "x" after "12" shows "12" again.
void CAddUpdateCriteriaDlg::OnNumberEdited(const QString& text) {
    bool integer = false;
    if (!text.isEmpty()) {
        text.toLongLong(&integer, 10);
        // A plus sign in front and blanks are refused here, whatever the conversion makes of them.
        integer = integer && !text.startsWith(u'+') && !text.contains(u' ');
    }
    if (text.startsWith(u'{') || integer) {
        m_strNumber = text;
        MarkChanged();
        return;
    }
    // setText does not emit textEdited, so putting the text back does not call this handler again.
    // It does move the cursor, which is set to the end.
    m_number->setText(m_strNumber);
    m_number->setCursorPosition(int(m_strNumber.size()));
}

void CAddUpdateCriteriaDlg::OnValueExpression() {
    if (!m_pOwner) return;
    // The text box is also the target while the date is shown. isHidden asks for the control's own
    // flag, so the answer does not depend on the dialog being on screen.
    QLineEdit* edit = m_number->isHidden() ? m_text : m_number;
    QString expression = CScriptParser::StripDelimiters(edit->text(), u'{', u'}');
    // The expression is edited without its braces and gets them back below. When the owner's
    // editor answers false, nothing changes.
    if (!m_pOwner->EditExpression(expression)) return;
    edit->setText(u'{' + expression + u'}');
    // Needed because setText skips OnNumberEdited; otherwise the next bad edit would bring back
    // the number from before the expression.
    if (edit == m_number) m_strNumber = m_number->text();
    // The expression takes the place of the date control, and the flag makes later calls of
    // ShowValueControls keep it that way.
    if (edit == m_text && !m_date->isHidden()) {
        m_bDateAsText = true;
        m_date->hide();
        m_text->show();
    }
    MarkChanged();
}

void CAddUpdateCriteriaDlg::OnLeftExpression() {
    if (!m_pOwner) return;
    QString expression = m_leftVariables->currentText();
    if (IsBracedExpression(expression)) expression = CScriptParser::StripDelimiters(expression, u'{', u'}');
    if (!m_pOwner->EditExpression(expression)) return;
    const QString item = u'{' + expression + u'}';
    int index = m_leftVariables->findText(item);
    if (index < 0) {
        // A lone variable needs no expression entry: for "$Name" there may be no item "{$Name}",
        // but the plain item "Name" is then selected instead.
        const QString bare = expression.trimmed();
        if (bare.startsWith(u'$')) index = m_leftVariables->findText(bare.mid(1));
    }
    if (index < 0) {
        // The old expression entry makes room, so the list holds one at a time beside the
        // variables. Counting down keeps the remaining indices valid while items are removed.
        for (int i = m_leftVariables->count() - 1; i >= 0; --i)
            if (IsBracedExpression(m_leftVariables->itemText(i))) m_leftVariables->removeItem(i);
        index = CSortedList::AddString(m_leftVariables, item);
    }
    m_leftVariables->setCurrentIndex(index);
    UpdateChoiceList(true);
    MarkChanged();
}

void CAddUpdateCriteriaDlg::OnAddOrUpdate(bool add) {
    if (m_pOwner) {
        // The owner is enabled before it is asked to add or update, not only later through
        // hideEvent.
        m_pOwner->setEnabled(true);
        if (add)
            m_pOwner->AddCriterion();
        else
            m_pOwner->UpdateCriterion();
    }
    // Hiding instead of accepting leaves the controls as they are for the next use.
    hide();
}

void CAddUpdateCriteriaDlg::reject() {
    QDialog::reject();
    hide();
}

void CAddUpdateCriteriaDlg::keyPressEvent(QKeyEvent* event) {
    // Return and Enter stop here and do not reach QDialog, which would click a default button.
    // Other keys go on, so Escape still closes through reject.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CAddUpdateCriteriaDlg::hideEvent(QHideEvent* event) {
    // However the builder goes away, the loop dialog takes input again.
    if (m_pOwner) m_pOwner->setEnabled(true);
    QDialog::hideEvent(event);
}
