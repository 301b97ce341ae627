/*
 * Fetches the deciphered password on opening, compares the old password box with it at each change
 * of the text, and leaves the change itself to the host. Without a stored password it ends as
 * IDCANCEL before it is shown.
 */
#include "DatabasePasswordEdit.h"

#include "DatabasePasswordRules.h"
#include "MessageBoxService.h"

#include <QLineEdit>

CDatabasePasswordEdit::CDatabasePasswordEdit(IDatabasePasswordHost& host, QWidget* parent)
    : CPasswordDialogBase(host, QStringLiteral("Edit Database Password"),
                          QStringLiteral("zvq-database-security.html#EDIT"), parent),
      m_old(AddPasswordRow(QStringLiteral("Old password:"), QStringLiteral("oldPasswordEdit"))),
      m_new(AddPasswordRow(QStringLiteral("New password:"), QStringLiteral("passwordEdit"))),
      m_verification(AddPasswordRow(QStringLiteral("Verify new password:"), QStringLiteral("verifyEdit"))) {}

bool CDatabasePasswordEdit::OnOpen(int& result) {
    m_expected = m_host.GetDatabasePassword(true);
    result = IDCANCEL;
    return !m_expected.isEmpty();
}

void CDatabasePasswordEdit::UpdateOk() {
    SetOkEnabled(
        CDatabasePasswordRules::CanEdit(m_old->text(), m_new->text(), m_verification->text(), m_expected));
}

void CDatabasePasswordEdit::OnOK() {
    // The host expects the current password in stored form, so it is fetched again undeciphered;
    // m_expected would not do here.
    done(m_host.ChangeDatabasePassword(m_host.GetDatabasePassword(false), m_new->text()) ? IDOK : IDABORT);
}
