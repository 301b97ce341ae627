#pragma once
#include "PasswordDialogBase.h"

class QLineEdit;

// Changes the database password: IDOK when changed, IDABORT when it failed,
// IDCANCEL when cancelled or the database has no password.
class CDatabasePasswordEdit : public CPasswordDialogBase {
public:
    explicit CDatabasePasswordEdit(IDatabasePasswordHost& host, QWidget* parent = nullptr);

protected:
    bool OnOpen(int& result) override;
    void UpdateOk() override;
    void OnOK() override;

private:
    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_verification;
    QString m_expected;
};
