/*
 * Gives the script command dialogs their shared buttons, message boxes and OK handling.
 * MakeButtons creates the OK button that OnInitDialog later relabels, so a dialog builds its
 * layout with it before it is shown. OK reaches accept, where the dialog's own ReadControls
 * decides whether it may close. EditExpression, IsExpression and FillCombo are helpers that leave
 * this class's members alone.
 */
#include "ControlPanelBaseDlg.h"

#include "CriteriaValues.h"
#include "ExpressionEditorDlg.h"
#include "LumevoApp.h"
#include "ScriptParser.h"
#include "Services.h"
#include "UiText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>

namespace {
constexpr int ApplicationTitleId = 57344;
constexpr int UpdateId = 12310;
} // namespace

CControlPanelBaseDlg::CControlPanelBaseDlg(QWidget* parent, const QString& helpTopic)
    : CDialogBase(parent, helpTopic) {}

QDialogButtonBox* CControlPanelBaseDlg::MakeButtons() {
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("Insert"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancel"));
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    help->setObjectName(QStringLiteral("help"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CControlPanelBaseDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CControlPanelBaseDlg::reject);
    connect(help, &QPushButton::clicked, this, &CControlPanelBaseDlg::ShowHelp);
    return buttons;
}

// m_ok stays null in a dialog that has not called MakeButtons, hence the test before the
// relabelling.
void CControlPanelBaseDlg::OnInitDialog() {
    if (m_bUpdateMode && m_ok) m_ok->setText(LoadUiString(UpdateId));
}

void CControlPanelBaseDlg::accept() {
    if (!ReadControls()) return;
    CDialogBase::accept();
}

// Writes to expression only after OK, so Cancel leaves the caller's text as it was. The enclosing
// braces are not put back here.
bool CControlPanelBaseDlg::EditExpression(QString& expression) {
    CExpressionEditorDlg editor(this);
    editor.m_strExpression = CScriptParser::StripDelimiters(expression, u'{', u'}');
    if (editor.DoModal() != IDOK) return false;
    expression = editor.m_strExpression;
    return true;
}

bool CControlPanelBaseDlg::IsExpression(const QString& text, double maximum) {
    if (text.isEmpty()) return false;
    int used = 0;
    // used receives how much of the text was read as a number, so trailing characters make it an
    // expression. With a maximum of 50, "12" gives false, while "60" and "12x" give true.
    const double number = CScriptParser::StringToDouble(text, &used);
    return used != text.size() || number < 1.0 || number > maximum;
}

int CControlPanelBaseDlg::ShowMessage(int stringId, MsgIcon icon, MsgButtons buttons) {
    return ShowMessage(LoadUiString(stringId), icon, buttons, stringId);
}

int CControlPanelBaseDlg::ShowMessage(const QString& text, MsgIcon icon, MsgButtons buttons, int stringId) {
    MessageRequest request;
    request.text = text;
    request.stringId = stringId;
    request.icon = icon;
    request.buttons = buttons;
    request.caption = LoadUiString(ApplicationTitleId);
    return CServices::messageBox().show(request);
}

void CControlPanelBaseDlg::FillCombo(QComboBox* combo, const ScriptComboEntries& entries) {
    combo->clear();
    combo->addItems(entries.items);
    // A selection beyond the last entry, as with an empty list, becomes -1 and shows nothing
    // selected.
    combo->setCurrentIndex(entries.selection < combo->count() ? entries.selection : -1);
}
