/*
 * Asks for a whole number and keeps the dialog open until the text converts and lies within the
 * limits. Title, prompt and number are put into the widgets at the first show, so the setters for
 * the texts belong before it. No help topic is passed to the base, which leaves F1 without effect
 * here.
 */
#include "GetNumberDlg.h"

#include "Services.h"
#include "UiText.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
constexpr int NotAnIntegerId = 61712;
}

CGetNumberDlg::CGetNumberDlg(QWidget* parent)
    : CDialogBase(parent), m_prompt(new QLabel(this)), m_edit(new QLineEdit(this)) {
    setObjectName(QStringLiteral("GetNumberDlg"));
    m_edit->setObjectName(QStringLiteral("number"));
    // Digits only: a minus sign cannot be typed, while an empty field is still allowed and is
    // caught in accept.
    m_edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edit));
    m_edit->installEventFilter(this);
    m_prompt->setObjectName(QStringLiteral("prompt"));
    m_prompt->setBuddy(m_edit);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGetNumberDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGetNumberDlg::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(m_prompt);
    row->addWidget(m_edit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

void CGetNumberDlg::SetLimits(int lower, int upper) {
    m_nLower = lower;
    m_nUpper = upper;
}

void CGetNumberDlg::OnInitDialog() {
    setWindowTitle(m_strTitle);
    m_prompt->setText(m_strPrompt);
    m_edit->setText(QString::number(m_nNumber));
    m_edit->setFocus();
}

// Selects the whole number whenever the field gains focus, so that typing replaces the starting
// value.
bool CGetNumberDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::FocusIn) m_edit->selectAll();
    return CDialogBase::eventFilter(watched, event);
}

void CGetNumberDlg::accept() {
    bool isInteger = false;
    // Fails for an empty field and for digits beyond the range of int, such as 3000000000.
    const int number = m_edit->text().toInt(&isInteger);
    if (!isInteger) {
        CServices::message(LoadUiString(NotAnIntegerId), MsgIcon::Warning, MsgButtons::Ok, NotAnIntegerId);
        m_edit->setFocus();
        return;
    }
    m_nNumber = number;
    // Both limits are inclusive: with 1 and 10, 10 is taken and 11 keeps the dialog open.
    if ((m_nLower != NoLimit && number < m_nLower) || (m_nUpper != NoLimit && number > m_nUpper)) return;
    CDialogBase::accept();
}
