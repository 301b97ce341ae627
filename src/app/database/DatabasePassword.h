#pragma once
#include "PasswordDialogBase.h"

#include <functional>

class QLabel;
class QLineEdit;

// The start-up prompt: goes on only with the database password. Without a
// password check it compares with the stored password and ends at once with
// IDOK when there is none. With a check (the stored password does not open the
// file) any non-empty text may be tried, and one the check refuses keeps the
// prompt open with the refusal's text under the password.
class CDatabasePassword : public CPasswordDialogBase {
public:
    explicit CDatabasePassword(IDatabasePasswordHost& host, QWidget* parent = nullptr);

    void SetPasswordCheck(std::function<bool(const QString&)> check, const QString& refusal) {
        m_check = std::move(check);
        m_refusalText = refusal;
    }
    QString GetPassword() const { return m_password; }

protected:
    bool OnOpen(int& result) override;
    void UpdateOk() override;
    void OnOK() override;

private:
    QLineEdit* m_edit;
    QLabel* m_refusal;
    QString m_refusalText;
    QString m_expected;
    QString m_password;
    std::function<bool(const QString&)> m_check;
};
