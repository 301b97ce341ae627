/*
 * Collects one entry, with an optional second field beside it. The setters only store texts and
 * flags; OnInitDialog copies them into the widgets at the first show, so they have to be called
 * before that. From then on each text change runs updateOk, and accept copies the fields back to
 * the strings that GetValue and GetSecondValue return. After a cancel those getters still give the
 * starting values.
 */
#include "EditDlg.h"

#include "CodeValidator.h"
#include "NameEdit.h"
#include "UiText.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CEditDlg::CEditDlg(QWidget* parent)
    : CDialogBase(parent, QStringLiteral("zvq-edit-entries.html")), m_prompt(new QLabel(this)),
      m_value(new CNameEdit(this)), m_secondPrompt(new QLabel(this)), m_second(new QLineEdit(this)) {
    setObjectName(QStringLiteral("EditDlg"));
    setWindowTitle(QStringLiteral("Edit Entry"));
    m_prompt->setObjectName(QStringLiteral("prompt"));
    m_prompt->setBuddy(m_value);
    m_value->setObjectName(QStringLiteral("value"));
    m_secondPrompt->setObjectName(QStringLiteral("secondPrompt"));
    m_secondPrompt->setBuddy(m_second);
    m_second->setObjectName(QStringLiteral("secondValue"));
    m_second->setMaxLength(MaxSecondLength);
    m_second->setValidator(new CCodeValidator(m_second));

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("okButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CEditDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CEditDlg::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &CEditDlg::ShowHelp);
    connect(m_value, &QLineEdit::textChanged, this, &CEditDlg::updateOk);
    connect(m_second, &QLineEdit::textChanged, this, &CEditDlg::updateOk);

    auto* fields = new QGridLayout;
    fields->addWidget(m_prompt, 0, 0);
    fields->addWidget(m_value, 1, 0);
    fields->addWidget(m_secondPrompt, 0, 1);
    fields->addWidget(m_second, 1, 1);
    fields->setColumnStretch(0, 3);
    fields->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

void CEditDlg::SetPrompt(int stringId) {
    m_strPrompt = LoadUiString(stringId);
}

void CEditDlg::SetSecondPrompt(int stringId) {
    m_strSecondPrompt = LoadUiString(stringId);
}

void CEditDlg::SetCaption(int stringId) {
    m_strCaption = LoadUiString(stringId);
}

void CEditDlg::SetValue(const QString& text, bool second) {
    (second ? m_strSecondValue : m_strValue) = text;
}

// Runs at the first show only; a setter called later changes the stored string but not the widget.
void CEditDlg::OnInitDialog() {
    m_prompt->setText(m_strPrompt);
    m_value->setText(m_strValue);
    m_secondPrompt->setText(m_strSecondPrompt);
    m_second->setText(m_strSecondValue);
    m_secondPrompt->setVisible(m_bShowSecond);
    m_second->setVisible(m_bShowSecond);
    if (!m_strCaption.isEmpty()) setWindowTitle(m_strCaption);
    m_value->SetRefuseFileNameChars(m_bRefuseFileNameChars);
    m_value->SetNoAutoCapitals(m_bNoAutoCapitals);
    m_value->SetAllowAnyCharacters(m_bAllowAnyCharacters);
    // Needed even though the fields are connected to updateOk: setting an empty text on an empty
    // field emits no textChanged, and OK would stay enabled.
    updateOk();
}

void CEditDlg::updateOk() {
    // Tests m_bShowSecond and not the widget's visibility, because child widgets do not count as
    // visible until the dialog itself is up. A hidden second field never holds OK back.
    m_ok->setEnabled(!m_value->text().isEmpty() && (!m_bShowSecond || !m_second->text().isEmpty()));
}

void CEditDlg::accept() {
    // Enter must not get past a disabled OK.
    if (!m_ok->isEnabled()) return;
    m_strValue = m_value->text();
    // Read even when the field is hidden; it then still holds the text put there by OnInitDialog.
    m_strSecondValue = m_second->text();
    CDialogBase::accept();
}
