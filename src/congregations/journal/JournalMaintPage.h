#pragma once
#include "JournalGrid.h"
#include "MFCPropertyPage.h"

class CGridCtrl;
class QPushButton;

// The "Journal" page of the maintenance sheet: every journal entry in a grid,
// with Add, Edit and Delete. The grid is read anew each time the page is shown,
// sorted as last chosen; between times each command changes its row in place.
class CJournalMaintPage : public CMFCPropertyPage {
    Q_OBJECT
public:
    explicit CJournalMaintPage(QWidget* parent = nullptr);
    ~CJournalMaintPage() override;

    bool OnSetActive() override;

    void OnAdd();
    void OnEdit();
    void OnDelete();

    CGridCtrl* Grid() const { return m_grid; }

protected:
    // Delete and Enter in the grid; a new size of the grid's area fits the grid to it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadGrid();
    void FitGrid();
    void SortByColumn(int column, bool ascending);
    void UpdateDeleteButton();
    void SelectRow(int row);
    void AddRow(std::unique_ptr<CJournalRecord> record);
    void UpdateRow(int row);
    void OnGridClick(int column);
    void OnGridDblClick(int row);
    // The focus cell's row when it is a data row, else -1.
    int FocusDataRow() const;

    CGridCtrl* m_grid;
    CJournalGrid m_rows;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_delete;
    bool m_bAscending = true;
};
