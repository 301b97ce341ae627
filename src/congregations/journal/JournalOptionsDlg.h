#pragma once
#include "DialogBase.h"

class QListWidget;
class QPushButton;

// Keeps the default memo texts of the journal entry dialog. Every change is
// stored at once, so it stays however the dialog is closed; there is no Cancel.
// Each line's item data is its [JournalMemoID].
class CJournalOptionsDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CJournalOptionsDlg(QWidget* pParent = nullptr);

protected:
    void OnInitDialog() override;

private:
    void LoadList();
    void UpdateButtons();
    void OnAdd();
    void OnEdit();
    void OnDelete();

    QListWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_delete;
};
