#pragma once
#include "DialogBase.h"

#include <QList>

class CGridCtrl;

// Lets the user tick the memo items a report or calendar entry shows and put
// them in order. Edits the caller's two arrays in place, and only on OK.
class CMemoOrderDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int ItemCount = 13;
    enum TickImage { NoTick = 0, Unticked = 1, Ticked = 2 };

    explicit CMemoOrderDlg(QWidget* parent = nullptr);

    // order[i] is the item shown at position i; enabled[item] is non-zero when ticked.
    void SetMemoArrays(QList<uint>* order, QList<uint>* enabled);
    // Only the five congregation memos can be ticked.
    void SetFirstFiveOnly(bool firstFiveOnly) { m_firstFiveOnly = firstFiveOnly; }

    // IDCANCEL at once, without showing anything, unless both arrays hold 13 entries
    // and the order names items 0 to 12.
    int DoModal() override;
    void accept() override;

    // A step of the up-down arrows: negative moves the selected row up.
    void MoveSelection(int step);
    CGridCtrl* Grid() const { return m_grid; }

protected:
    void OnInitDialog() override;

private:
    bool arraysUsable() const;
    void fillGrid();
    void onCellClicked(int row, int column);

    QList<uint>* m_order = nullptr;
    QList<uint>* m_enabled = nullptr;
    bool m_firstFiveOnly = false;
    CGridCtrl* m_grid;
};
