/*
 * Collects the settings of a loop that either counts or runs over a list of options. All choices
 * live in m_settings: OnInitDialog fills it from an existing command when updating, WriteControls
 * copies it to the controls, and ReadControls copies the controls back. UpdateControls derives
 * which inputs are enabled from the checked buttons and stores nothing. GetScriptCommand reads
 * m_settings, not the controls, so ReadControls has to run before it.
 */
#include "ControlPanelOptionCounterLoopDlg.h"

#include "FlowDialogCombos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CControlPanelOptionCounterLoopDlg::CControlPanelOptionCounterLoopDlg(QWidget* parent)
    : CControlPanelBaseDlg(parent, QStringLiteral("zvq-plain-option-loop.html")),
      m_variable(new QComboBox(this)),
      m_fromOptions(new QRadioButton(QStringLiteral("From options list:"), this)),
      m_counter(new QRadioButton(QStringLiteral("Counter:"), this)),
      m_fromVariable(new QRadioButton(QStringLiteral("From variable:"), this)),
      m_fromUserList(new QRadioButton(QStringLiteral("From user list:"), this)),
      m_optionVariable(new QComboBox(this)), m_userList(new QLineEdit(this)),
      m_hint(new QLabel(QStringLiteral("(Separate each option with a comma. Eg: Option 1,Option 2)"), this)),
      m_start(new QLineEdit(this)), m_end(new QLineEdit(this)), m_increment(new QLineEdit(this)),
      m_useRowCount(new QCheckBox(QStringLiteral("Use row count:"), this)), m_rowCount(new QComboBox(this)) {
    setObjectName(QStringLiteral("ControlPanelOptionCounterLoopDlg"));
    setWindowTitle(QStringLiteral("Insert Option / Counter Loop"));
    m_variable->setObjectName(QStringLiteral("variable"));
    m_fromOptions->setObjectName(QStringLiteral("fromOptions"));
    m_counter->setObjectName(QStringLiteral("counter"));
    m_fromVariable->setObjectName(QStringLiteral("fromVariable"));
    m_fromUserList->setObjectName(QStringLiteral("fromUserList"));
    m_optionVariable->setObjectName(QStringLiteral("optionVariable"));
    m_userList->setObjectName(QStringLiteral("userList"));
    m_start->setObjectName(QStringLiteral("start"));
    m_end->setObjectName(QStringLiteral("end"));
    m_increment->setObjectName(QStringLiteral("increment"));
    m_useRowCount->setObjectName(QStringLiteral("useRowCount"));
    m_rowCount->setObjectName(QStringLiteral("rowCount"));
    for (QComboBox* combo : {m_variable, m_optionVariable, m_rowCount})
        FlowDialogCombos::SetUpNameCombo(combo);
    m_hint->setWordWrap(true);

    // The four radio buttons share one parent, so without groups Qt would allow a single checked
    // button among them all. Two groups let the loop kind and the option source be chosen
    // independently.
    auto* source = new QButtonGroup(this);
    source->addButton(m_fromOptions);
    source->addButton(m_counter);
    auto* optionSource = new QButtonGroup(this);
    optionSource->addButton(m_fromVariable);
    optionSource->addButton(m_fromUserList);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Loop variable:"), this), 0, 0);
    grid->addWidget(m_variable, 0, 1, 1, 2);
    grid->addWidget(m_fromOptions, 1, 0, 1, 3);
    grid->addWidget(m_fromVariable, 2, 0);
    grid->addWidget(m_optionVariable, 2, 1, 1, 2);
    grid->addWidget(m_fromUserList, 3, 0);
    grid->addWidget(m_userList, 3, 1, 1, 2);
    grid->addWidget(m_hint, 4, 1, 1, 2);
    grid->addWidget(m_counter, 5, 0, 1, 3);
    // Ties each expression row to its field in LoopSettings through a member pointer, so one
    // handler serves the three buttons. A further expression needs an entry here as well as its
    // lines in WriteControls and ReadControls.
    const struct {
        const char* label;
        QLineEdit* edit;
        const char* button;
        QString FlowDialogTexts::LoopSettings::*field;
    } expressions[] = {
        {"Start expression: ", m_start, "editStart", &FlowDialogTexts::LoopSettings::start},
        {"End expression: ", m_end, "editEnd", &FlowDialogTexts::LoopSettings::end},
        {"Increment expression: ", m_increment, "editIncrement", &FlowDialogTexts::LoopSettings::increment},
    };
    // Rows 0 to 5 are taken above. The three expressions use rows 6 to 8, which leaves row 9 for
    // the row count.
    int row = 6;
    for (const auto& e : expressions) {
        auto* label = new QLabel(QString::fromLatin1(e.label), this);
        auto* button = new QPushButton(QStringLiteral("Expression"), this);
        button->setObjectName(QString::fromLatin1(e.button));
        // Typing is blocked here, so the text changes through the Expression button and
        // WriteControls.
        e.edit->setReadOnly(true);
        grid->addWidget(label, row, 0);
        grid->addWidget(e.edit, row, 1);
        grid->addWidget(button, row, 2);
        // UpdateControls switches these widgets on and off together, labels included.
        m_counterControls << label << e.edit << button;
        // The lambda runs long after the loop has ended, so it captures a copy of the member
        // pointer and not a reference to the local table.
        const auto field = e.field;
        connect(button, &QPushButton::clicked, this, [this, field] { EditExpressionOf(field); });
        ++row;
    }
    grid->addWidget(m_useRowCount, row, 0);
    grid->addWidget(m_rowCount, row, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(MakeButtons());
    setMinimumWidth(460);

    // The casts give the list one element type, which the loop needs to deduce it. Switching a
    // radio pair emits toggled from both buttons, so UpdateControls may run twice; it computes the
    // same states each time.
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(m_fromOptions), static_cast<QAbstractButton*>(m_counter),
          static_cast<QAbstractButton*>(m_fromVariable), static_cast<QAbstractButton*>(m_fromUserList),
          static_cast<QAbstractButton*>(m_useRowCount)})
        connect(button, &QAbstractButton::toggled, this, &CControlPanelOptionCounterLoopDlg::UpdateControls);
}

// Keeps the pointer, not a copy, so the command must stay alive until OnInitDialog has read it.
void CControlPanelOptionCounterLoopDlg::InitFromScriptCommand(bool update, const CScriptCommand* command) {
    m_pCommand = command;
    SetUpdateMode(update);
}

void CControlPanelOptionCounterLoopDlg::OnInitDialog() {
    CControlPanelBaseDlg::OnInitDialog();
    const QStringList names = FlowDialogCombos::ScriptVariableNames();
    FlowDialogCombos::FillNameCombo(m_variable, names);
    FlowDialogCombos::FillNameCombo(
        m_optionVariable, FlowDialogTexts::OptionVariableNames(FlowDialogCombos::CurrentScriptText(), names));
    FlowDialogCombos::FillNameCombo(m_rowCount, names);
    // For a new loop, or without a command, m_settings keeps its defaults, and these are what the
    // controls show.
    if (IsUpdateMode() && m_pCommand) m_settings = FlowDialogTexts::LoopSettingsFrom(*m_pCommand);
    WriteControls();
    // WriteControls triggers this only where a check changes, so the explicit call settles the
    // states when nothing toggles.
    UpdateControls();
}

// Checking one radio button of a group unchecks its partner, so setting the chosen one is enough.
void CControlPanelOptionCounterLoopDlg::WriteControls() {
    m_variable->setEditText(m_settings.variable);
    (m_settings.counter ? m_counter : m_fromOptions)->setChecked(true);
    (m_settings.fromUserList ? m_fromUserList : m_fromVariable)->setChecked(true);
    m_optionVariable->setEditText(m_settings.optionVariable);
    m_userList->setText(m_settings.userList);
    m_start->setText(m_settings.start);
    m_end->setText(m_settings.end);
    m_increment->setText(m_settings.increment);
    m_useRowCount->setChecked(m_settings.useRowCount);
    m_rowCount->setEditText(m_settings.rowCountVariable);
}

// Reads disabled inputs too, so text typed for one source survives a switch to the other. No input
// is refused here; the flags for the loop kind and the option source go to LoopCommand along with
// all the texts.
bool CControlPanelOptionCounterLoopDlg::ReadControls() {
    m_settings.variable = m_variable->currentText();
    m_settings.counter = m_counter->isChecked();
    m_settings.fromUserList = m_fromUserList->isChecked();
    m_settings.optionVariable = m_optionVariable->currentText();
    m_settings.userList = m_userList->text();
    m_settings.start = m_start->text();
    m_settings.end = m_end->text();
    m_settings.increment = m_increment->text();
    m_settings.useRowCount = m_useRowCount->isChecked();
    m_settings.rowCountVariable = m_rowCount->currentText();
    return true;
}

void CControlPanelOptionCounterLoopDlg::UpdateControls() {
    // Asking one button is enough, since WriteControls checks one of the pair and the group keeps
    // them exclusive: no options means a counter.
    const bool options = m_fromOptions->isChecked();
    m_fromVariable->setEnabled(options);
    m_fromUserList->setEnabled(options);
    // The source buttons keep their check while disabled. With Counter chosen and "From variable"
    // still checked, options is false and both inputs are off; going back to the options list
    // enables the variable again.
    m_optionVariable->setEnabled(options && m_fromVariable->isChecked());
    m_userList->setEnabled(options && m_fromUserList->isChecked());
    m_hint->setEnabled(m_userList->isEnabled());
    for (QWidget* widget : m_counterControls)
        widget->setEnabled(!options);
    // The row count depends on its own check box alone and can be used with both kinds of loop.
    m_rowCount->setEnabled(m_useRowCount->isChecked());
}

// Reads the controls first because WriteControls later overwrites them all from m_settings. If the
// user typed "A,B" as the list and then edited the start value, the list would otherwise fall back
// to its old text. When EditExpression returns false, the controls are left alone.
void CControlPanelOptionCounterLoopDlg::EditExpressionOf(QString FlowDialogTexts::LoopSettings::*field) {
    ReadControls();
    if (EditExpression(m_settings.*field)) WriteControls();
}

void CControlPanelOptionCounterLoopDlg::GetScriptCommand(QString& text) {
    text = FlowDialogTexts::LoopCommand(m_settings);
}
