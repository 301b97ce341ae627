#pragma once
#include "DialogBase.h"

#include <QList>
#include <QStringList>

class QListWidget;

// "Select Speakers...": the speakers to export, all selected at first. OK
// needs at least one selected name.
class CSelectSpeakersDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CSelectSpeakersDlg(QWidget* parent = nullptr);

    // The names to offer: the texts of the list's items, in list order.
    void SetSpeakerList(const QListWidget* list);
    // The list positions of the selected names, ascending.
    void GetSelection(QList<int>& selection) const { selection = m_selection; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    QListWidget* m_list;
    QStringList m_names;
    QList<int> m_selection;
};
