#pragma once
#include "DialogBase.h"

#include <QStringList>

class QListWidget;

// Shows the caller's strings in a sorted list.
class CPopupDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CPopupDlg(QWidget* parent = nullptr);

    // Not owned; read when the dialog opens. Without strings the list stays empty.
    void SetStrings(const QStringList* strings) { m_pStrings = strings; }

protected:
    void OnInitDialog() override;

private:
    const QStringList* m_pStrings = nullptr;
    QListWidget* m_list;
};
