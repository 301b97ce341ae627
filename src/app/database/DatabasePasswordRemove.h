#pragma once
#include "PasswordDialogBase.h"

class QLineEdit;

// Removes the database password: IDOK when removed, IDABORT when it failed,
// IDCANCEL when cancelled or the database has no password.
class CDatabasePasswordRemove : public CPasswordDialogBase {
public:
    explicit CDatabasePasswordRemove(IDatabasePasswordHost& host, QWidget* parent = nullptr);

protected:
    bool OnOpen(int& result) override;
    void UpdateOk() override;
    void OnOK() override;

private:
    QLineEdit* m_edit;
    QString m_expected;
};
