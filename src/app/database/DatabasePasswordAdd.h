#pragma once
#include "PasswordDialogBase.h"

class QLineEdit;

// Adds a password to a database that has none: IDOK when added, IDABORT when it failed.
class CDatabasePasswordAdd : public CPasswordDialogBase {
public:
    explicit CDatabasePasswordAdd(IDatabasePasswordHost& host, QWidget* parent = nullptr);

protected:
    bool OnOpen(int&) override { return true; }
    void UpdateOk() override;
    void OnOK() override;

private:
    QLineEdit* m_password;
    QLineEdit* m_verification;
};
