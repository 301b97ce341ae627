#pragma once
#include "DialogBase.h"

#include <QStringList>

class QListWidget;

// "Choose Congregation": picks one of the given congregation names, listed in
// the sorted-list order whatever the order given.
class CChooseCongDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CChooseCongDlg(QWidget* parent = nullptr);

    // The texts of every item of the list, in its order.
    void SetCongregationList(const QListWidget* list);
    // The name to preselect: the first item that begins with it, ignoring case.
    void SetSelection(const QString& name) { m_strSelection = name; }
    // After OK: the selected item's text, empty when none was selected.
    QString GetSelection() const { return m_strSelection; }

protected:
    void OnInitDialog() override;

private:
    void OnSelChangeList();

    QListWidget* m_list;
    QString m_strSelection;
    QStringList m_arrCongregations;
};
