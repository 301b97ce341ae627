#pragma once
#include "DatabasePasswordHost.h"

#include <QDialog>
#include <QString>

class QFormLayout;
class QLineEdit;
class QPushButton;

// Shared frame of the database password dialogs: password rows, the case
// note, OK/Cancel and optionally Help (also F1). DoModal gives IDOK, IDABORT
// or IDCANCEL.
class CPasswordDialogBase : public QDialog {
public:
    int DoModal();

    void accept() override;
    void reject() override;

protected:
    CPasswordDialogBase(IDatabasePasswordHost& host, const QString& caption, const QString& helpTopic,
                        QWidget* parent);
    // Adds one password box; each change of it updates OK.
    QLineEdit* AddPasswordRow(const QString& label, const QString& objectName);
    void SetOkEnabled(bool enabled);

    // On opening: false ends the dialog at once with `result`.
    virtual bool OnOpen(int& result) = 0;
    virtual void UpdateOk() = 0;
    // OK was pressed while enabled; ends the dialog or keeps it open.
    virtual void OnOK() = 0;

    void keyPressEvent(QKeyEvent* event) override;

    IDatabasePasswordHost& m_host;

private:
    void ShowHelp();
    void PlaceInTheMiddle();

    QString m_helpTopic;
    QFormLayout* m_form = nullptr;
    QPushButton* m_ok = nullptr;
    QLineEdit* m_firstEdit = nullptr;
};
