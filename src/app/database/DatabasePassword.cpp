/*
 * Runs in one of two modes, chosen by whether SetPasswordCheck was called before DoModal. Without
 * a check, OnOpen fetches the expected password and OK stays disabled until the typed text equals
 * it. With one, OK needs only some text, and OnOK lets the check decide whether the dialog closes.
 */
#include "DatabasePassword.h"

#include "DatabasePasswordRules.h"
#include "MessageBoxService.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

CDatabasePassword::CDatabasePassword(IDatabasePasswordHost& host, QWidget* parent)
    : CPasswordDialogBase(host, QStringLiteral("Password"), QString(), parent),
      m_edit(AddPasswordRow(QStringLiteral("Password:"), QStringLiteral("passwordEdit"))),
      m_refusal(new QLabel(this)) {
    m_refusal->setObjectName(QStringLiteral("refusalLabel"));
    m_refusal->setWordWrap(true);
    m_refusal->hide();
    // Under the password box, above the case note.
    static_cast<QBoxLayout*>(layout())->insertWidget(1, m_refusal);
}

bool CDatabasePassword::OnOpen(int& result) {
    if (m_check) return true;
    m_expected = m_host.GetDatabasePassword(true);
    result = IDOK;
    return !m_expected.isEmpty();
}

void CDatabasePassword::UpdateOk() {
    const QString typed = m_edit->text();
    SetOkEnabled(m_check ? !typed.isEmpty() : CDatabasePasswordRules::CanOpen(typed, m_expected));
}

void CDatabasePassword::OnOK() {
    // Stored before the check runs, so GetPassword can also return a refused text after a cancel:
    // the result must be IDOK before it is used.
    m_password = m_edit->text();
    if (m_check && !m_check(m_password)) {
        m_refusal->setText(m_refusalText);
        m_refusal->setVisible(!m_refusalText.isEmpty());
        QApplication::beep();
        m_edit->selectAll();
        m_edit->setFocus();
        return;
    }
    done(IDOK);
}
