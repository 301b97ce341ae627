#pragma once
#include "DialogBase.h"

#include <QStringList>

class QPlainTextEdit;
class QPushButton;

// "Duplicate Conflicts": shows the conflict lines read-only, for copying, and
// asks whether to store the entry anyway. No is the default button and has the
// focus, so Enter answers IDNO; Yes gives IDYES and Escape IDCANCEL.
class CDuplicatesDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CDuplicatesDlg(QWidget* parent = nullptr);

    // Before DoModal.
    void SetLines(const QStringList& lines) { m_arrLines = lines; }

protected:
    void OnInitDialog() override;

private:
    QPlainTextEdit* m_edit;
    QStringList m_arrLines;
    QPushButton* m_no;
    QPushButton* m_yes;
};
