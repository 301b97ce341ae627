/*
 * Enables OK once both boxes hold the same non-empty text, then passes it to the host with an
 * empty current password, which stands for a database without one. The host's answer becomes the
 * result, so a failed change closes the dialog too.
 */
#include "DatabasePasswordAdd.h"

#include "DatabasePasswordRules.h"
#include "MessageBoxService.h"

#include <QLineEdit>

CDatabasePasswordAdd::CDatabasePasswordAdd(IDatabasePasswordHost& host, QWidget* parent)
    : CPasswordDialogBase(host, QStringLiteral("Add Database Password"),
                          QStringLiteral("zvq-database-security.html#ADD"), parent),
      m_password(AddPasswordRow(QStringLiteral("Password:"), QStringLiteral("passwordEdit"))),
      m_verification(AddPasswordRow(QStringLiteral("Verify:"), QStringLiteral("verifyEdit"))) {}

void CDatabasePasswordAdd::UpdateOk() {
    SetOkEnabled(CDatabasePasswordRules::CanAdd(m_password->text(), m_verification->text()));
}

void CDatabasePasswordAdd::OnOK() {
    done(m_host.ChangeDatabasePassword(QString(), m_password->text()) ? IDOK : IDABORT);
}
