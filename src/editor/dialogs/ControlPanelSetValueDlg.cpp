/*
 * Lets the user pair a variable name with a new value and turns the pair into one script command.
 * The two strings m_strVariable and m_strValue carry the pair: InitFromScriptCommand fills them
 * when an existing command is edited, WriteControls shows them and ReadControls takes them back
 * from the boxes. GetScriptCommand builds its text from the strings, not from the boxes, so
 * ReadControls has to run before it.
 */
#include "ControlPanelSetValueDlg.h"

#include "FlowDialogCombos.h"
#include "FlowDialogTexts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CControlPanelSetValueDlg::CControlPanelSetValueDlg(QWidget* parent)
    : CControlPanelBaseDlg(parent, QStringLiteral("zvq-set-new-value.html")), m_value(new QLineEdit(this)),
      m_variable(new QComboBox(this)) {
    setObjectName(QStringLiteral("ControlPanelSetValueDlg"));
    setWindowTitle(QStringLiteral("Set New Value"));
    m_value->setObjectName(QStringLiteral("value"));
    // The value cannot be typed here; the user changes it through the Expression button, which
    // runs EditValueClicked.
    m_value->setReadOnly(true);
    m_variable->setObjectName(QStringLiteral("variable"));
    FlowDialogCombos::SetUpNameCombo(m_variable);
    auto* edit = new QPushButton(QStringLiteral("Expression"), this);
    edit->setObjectName(QStringLiteral("editExpression"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Variable:"), this), 0, 0);
    grid->addWidget(m_variable, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("New value:"), this), 1, 0);
    grid->addWidget(m_value, 1, 1);
    grid->addWidget(edit, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(MakeButtons());
    setMinimumWidth(400);

    connect(edit, &QPushButton::clicked, this, &CControlPanelSetValueDlg::EditValueClicked);
}

void CControlPanelSetValueDlg::InitFromScriptCommand(const QString& variable, const QString& value) {
    m_strVariable = variable;
    m_strValue = value;
    SetUpdateMode(true);
}

void CControlPanelSetValueDlg::OnInitDialog() {
    CControlPanelBaseDlg::OnInitDialog();
    FlowDialogCombos::FillNameCombo(m_variable,
                                    FlowDialogTexts::SetValueNames(FlowDialogCombos::ScriptVariableNames()));
    // The names are filled in first, so the stored variable is set last and stays in the box.
    if (IsUpdateMode()) WriteControls();
}

void CControlPanelSetValueDlg::WriteControls() {
    m_value->setText(m_strValue);
    m_variable->setEditText(m_strVariable);
}

bool CControlPanelSetValueDlg::ReadControls() {
    m_strValue = m_value->text();
    m_strVariable = m_variable->currentText();
    return true;
}

void CControlPanelSetValueDlg::EditValueClicked() {
    // The name in the variable box is saved first, because WriteControls sets both boxes and would
    // otherwise put back the older name.
    ReadControls();
    if (EditExpression(m_strValue)) WriteControls();
}

void CControlPanelSetValueDlg::GetScriptCommand(QString& text) {
    text = FlowDialogTexts::SetValueCommand(m_strVariable, m_strValue);
}
