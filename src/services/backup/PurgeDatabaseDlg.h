#pragma once
#include "DialogBase.h"
#include <QDate>

class CLumevoApp;
class QDateEdit;

// "Purge Database": deletes the home and away talks dated before a chosen day,
// then compacts the database.
class CPurgeDatabaseDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CPurgeDatabaseDlg(CLumevoApp& app, QWidget* parent = nullptr);

    QDate GetCutOff() const { return m_cutOff; }
    void SetCutOff(const QDate& day);

    // "&Purge": ends the dialog with IDOK whatever happened.
    void OnPurge();

private:
    bool DeleteHistory();

    CLumevoApp& m_app;
    QDateEdit* m_picker;
    QDate m_cutOff;
};
