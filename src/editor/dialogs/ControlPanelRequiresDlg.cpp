/*
 * Asks for a variable, its prompt and an optional list of values, and turns them into a request
 * command. The members hold the state: ReadState pulls it from the controls, WriteControls pushes
 * it back, and the handlers for the check box and the variable change it in between. A name that
 * belongs to a dynamic list brings its own prompt and locks the value list and the Dynamic box.
 * m_bWriting marks changes made by the code, so that the variable handlers ignore them.
 */
#include "ControlPanelRequiresDlg.h"

#include "CriteriaValues.h"
#include "DynamicListNames.h"
#include "FlowDialogCombos.h"
#include "FlowDialogTexts.h"
#include "ScriptParser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Messages that ReadControls shows for a refused variable name and for an empty prompt.
constexpr int BadVariableNameId = 1695;
constexpr int NoPromptId = 229;
// This prompt text marks a dynamic request: InitFromScriptCommand recognises it and DynamicClicked
// writes it.
const QString DynamicPrompt = QStringLiteral(":dynamic:");
} // namespace

CControlPanelRequiresDlg::CControlPanelRequiresDlg(QWidget* parent)
    : CControlPanelBaseDlg(parent, QStringLiteral("zvq-request-user.html")),
      m_dynamic(new QCheckBox(QStringLiteral("Dynamic"), this)),
      m_promptLabel(new QLabel(QStringLiteral("Variable prompt:"), this)), m_prompt(new QLineEdit(this)),
      m_valuesLabel(new QLabel(QStringLiteral("Optional set of values (comma separated):"), this)),
      m_values(new QLineEdit(this)), m_variable(new QComboBox(this)) {
    setObjectName(QStringLiteral("ControlPanelRequiresDlg"));
    setWindowTitle(QStringLiteral("Request (User)"));
    m_dynamic->setObjectName(QStringLiteral("dynamic"));
    m_prompt->setObjectName(QStringLiteral("prompt"));
    m_values->setObjectName(QStringLiteral("values"));
    m_variable->setObjectName(QStringLiteral("variable"));
    FlowDialogCombos::SetUpNameCombo(m_variable);
    m_promptLabel->setBuddy(m_prompt);
    m_valuesLabel->setBuddy(m_values);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Variable:"), this), 0, 0);
    grid->addWidget(m_variable, 0, 1);
    grid->addWidget(m_promptLabel, 1, 0);
    grid->addWidget(m_prompt, 1, 1);
    grid->addWidget(m_dynamic, 2, 1);
    grid->addWidget(m_valuesLabel, 3, 0, 1, 2);
    grid->addWidget(m_values, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(MakeButtons());
    setMinimumWidth(420);

    // The clicked signal comes from the user's action and not from setChecked, so WriteControls
    // can set the box without running DynamicClicked again.
    connect(m_dynamic, &QCheckBox::clicked, this, &CControlPanelRequiresDlg::DynamicClicked);
    connect(m_variable, &QComboBox::currentIndexChanged, this, &CControlPanelRequiresDlg::VariableSelected);
    connect(m_variable, &QComboBox::editTextChanged, this, &CControlPanelRequiresDlg::VariableTyped);
}

void CControlPanelRequiresDlg::InitFromScriptCommand(const QString& variable, const QString& prompt,
                                                     const QString& valueList) {
    m_strVariable = variable;
    m_strPrompt = prompt;
    // A dynamic list name never keeps a value list, even if the line carried one.
    m_strValueList = IsDynamicListName(variable) ? QString() : valueList;
    m_bDynamic = prompt == DynamicPrompt;
    SetUpdateMode(true);
}

void CControlPanelRequiresDlg::OnInitDialog() {
    CControlPanelBaseDlg::OnInitDialog();
    ScriptComboEntries entries;
    FillVariableCombo(
        &FlowDialogCombos::CurrentScriptText,
        [](QStringList& names) { names = FlowDialogCombos::ScriptVariableNames(); }, entries, false, true,
        false);
    // Filling the combo box can emit its change signals. Without the flag the handlers would call
    // ReadState and replace the stored prompt and values with the still empty controls.
    m_bWriting = true;
    FlowDialogCombos::FillNameCombo(m_variable, entries.items);
    m_bWriting = false;
    if (IsUpdateMode()) {
        if (IsDynamicListName(m_strVariable)) {
            EnableValueList(false);
            m_dynamic->setEnabled(false);
        }
        // The prompt of a dynamic request is the fixed marker, so its field is shown but cannot be
        // edited.
        EnablePrompt(!m_bDynamic);
        WriteControls();
    }
}

void CControlPanelRequiresDlg::WriteControls() {
    m_bWriting = true;
    m_dynamic->setChecked(m_bDynamic);
    m_prompt->setText(m_strPrompt);
    m_values->setText(m_strValueList);
    // Setting the text again would move the cursor to the end while the user is typing, so equal
    // text is left alone.
    if (m_variable->currentText() != m_strVariable) m_variable->setEditText(m_strVariable);
    m_bWriting = false;
}

void CControlPanelRequiresDlg::EnableValueList(bool enable) {
    m_valuesLabel->setEnabled(enable);
    m_values->setEnabled(enable);
}

void CControlPanelRequiresDlg::EnablePrompt(bool enable) {
    m_promptLabel->setEnabled(enable);
    m_prompt->setEnabled(enable);
}

// Ticking the box replaces the prompt with the marker, and unticking it empties the prompt; a
// prompt typed earlier is not restored. ReadState comes first so that the variable and values
// typed so far survive WriteControls.
void CControlPanelRequiresDlg::DynamicClicked() {
    ReadState();
    EnablePrompt(!m_bDynamic);
    m_strPrompt = m_bDynamic ? DynamicPrompt : QString();
    WriteControls();
}

void CControlPanelRequiresDlg::VariableSelected(int index) {
    // An index of -1 means that no entry is selected, so there is no name to apply.
    if (m_bWriting || index < 0) return;
    ReadState();
    // Takes the picked entry itself, whatever text ReadState found in the edit field.
    m_strVariable = m_variable->itemText(index);
    ApplyVariable();
}

void CControlPanelRequiresDlg::ApplyVariable() {
    // A prompt that is not empty is the sign of a dynamic list name here.
    const QString prompt = FlowDialogTexts::DynamicListPrompt(m_strVariable);
    if (!prompt.isEmpty()) {
        m_strPrompt = prompt;
        // The dynamic lists bring their own values.
        m_strValueList.clear();
        EnableValueList(false);
        EnablePrompt(true);
        m_bDynamic = false;
        m_dynamic->setEnabled(false);
    } else {
        // An ordinary name keeps the prompt and values that ReadState found, and unlocks their
        // inputs.
        EnableValueList(true);
        m_dynamic->setEnabled(true);
    }
    WriteControls();
}

void CControlPanelRequiresDlg::VariableTyped(const QString& text) {
    if (m_bWriting) return;
    ReadState();
    if (IsDynamicListName(text)) {
        ApplyVariable();
        return;
    }
    // Typing on past a dynamic list name ends the lock that ApplyVariable set. The prompt it
    // brought stays in the field.
    m_dynamic->setEnabled(true);
    if (!m_dynamic->isChecked()) EnableValueList(true);
}

// Makes no checks, so the handlers can call it while a name is half typed. ReadControls adds the
// checks.
void CControlPanelRequiresDlg::ReadState() {
    m_bDynamic = m_dynamic->isChecked();
    m_strPrompt = m_prompt->text();
    m_strValueList = m_values->text();
    m_strVariable = m_variable->currentText();
}

bool CControlPanelRequiresDlg::ReadControls() {
    ReadState();
    // The checks stop at the first failure, put the focus on the field concerned and return false.
    if (!CScriptParser::IsValidVariableName(m_strVariable)) {
        ShowMessage(BadVariableNameId, MsgIcon::Error);
        m_variable->setFocus();
        return false;
    }
    // A dynamic request passes this test because its prompt holds the marker.
    if (m_strPrompt.isEmpty()) {
        ShowMessage(NoPromptId, MsgIcon::Error);
        m_prompt->setFocus();
        return false;
    }
    // Text in a disabled value field does not count.
    if (!m_values->isEnabled()) m_strValueList.clear();
    return true;
}

void CControlPanelRequiresDlg::GetScriptCommand(QString& text) {
    text = FlowDialogTexts::RequiresCommand(m_strVariable, m_strPrompt, m_strValueList);
}
