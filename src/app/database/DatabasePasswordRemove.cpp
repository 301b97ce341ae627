/*
 * Asks for the present password before the host removes it: OnOpen fetches the deciphered one, and
 * OK is enabled while the typed text equals it.
 */
#include "DatabasePasswordRemove.h"

#include "DatabasePasswordRules.h"
#include "MessageBoxService.h"

#include <QLineEdit>

CDatabasePasswordRemove::CDatabasePasswordRemove(IDatabasePasswordHost& host, QWidget* parent)
    : CPasswordDialogBase(host, QStringLiteral("Remove Database Password"),
                          QStringLiteral("zvq-database-security.html#REMOVE"), parent),
      m_edit(AddPasswordRow(QStringLiteral("Password:"), QStringLiteral("passwordEdit"))) {}

bool CDatabasePasswordRemove::OnOpen(int& result) {
    m_expected = m_host.GetDatabasePassword(true);
    result = IDCANCEL;
    return !m_expected.isEmpty();
}

void CDatabasePasswordRemove::UpdateOk() {
    SetOkEnabled(CDatabasePasswordRules::CanRemove(m_edit->text(), m_expected));
}

void CDatabasePasswordRemove::OnOK() {
    // The empty new password is what requests removal; the current one goes in stored form, not as
    // typed.
    done(m_host.ChangeDatabasePassword(m_host.GetDatabasePassword(false), QString()) ? IDOK : IDABORT);
}
