/*
 * Tests the dialog that orders the 13 memo items and chooses which are visible. The fixture owns
 * two lists, passes their addresses to the dialog in open(), and then works the grid, the arrow
 * buttons and OK as a user would. The dialog edits its own state and writes to the lists only on
 * OK, so tests compare them afterwards. The first list gives the item at each position, while the
 * second is indexed by item number and not by row.
 */
#include "MemoOrderDlg.h"
#include "GridCtrl.h"
#include "TestEnvironment.h"
#include "UiTestHelpers.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QToolButton>
#include <numeric>

namespace {
// Item i stands at position i, from 0 to 12.
QList<uint> identityOrder() {
    QList<uint> order(CMemoOrderDlg::ItemCount);
    std::iota(order.begin(), order.end(), 0u);
    return order;
}
} // namespace

class MemoOrderDlgTest : public AppTest {
protected:
    QList<uint> order = identityOrder();
    QList<uint> enabled = QList<uint>(CMemoOrderDlg::ItemCount, 0);

    // The dialog keeps the addresses and writes through them on OK, so both lists must outlive it.
    void open(CMemoOrderDlg& dialog) {
        dialog.SetMemoArrays(&order, &enabled);
        dialog.show();
    }
    // Rows are counted as in the grid, where row 0 is the heading. The model has no heading row,
    // hence row - 1: grid row 3 is model row 2. The rectangle is in viewport coordinates, so the
    // click goes to the viewport.
    static void clickCell(CMemoOrderDlg& dialog, int row, int column) {
        CGridCtrl* grid = dialog.Grid();
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, column));
        click(grid->viewport(), cell.center());
    }
    static void arrow(CMemoOrderDlg& dialog, const char* name) {
        dialog.findChild<QToolButton*>(QString::fromLatin1(name))->click();
    }
    static void ok(CMemoOrderDlg& dialog) {
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
};

TEST_F(MemoOrderDlgTest, UnusableArraysCancelAtOnce) {
    CMemoOrderDlg none;
    // DoModal must return by itself here, since nothing in the test would close an open dialog.
    EXPECT_EQ(none.DoModal(), IDCANCEL);
    EXPECT_FALSE(none.isVisible());

    QList<uint> shortOrder{0, 1, 2};
    CMemoOrderDlg tooShort;
    tooShort.SetMemoArrays(&shortOrder, &enabled);
    EXPECT_EQ(tooShort.DoModal(), IDCANCEL);

    QList<uint> unknownItem = identityOrder();
    // Valid items run from 0 to 12, so 13 is the first number out of range, in a list of the right
    // length.
    unknownItem[4] = 13;
    CMemoOrderDlg unknown;
    unknown.SetMemoArrays(&unknownItem, &enabled);
    EXPECT_EQ(unknown.DoModal(), IDCANCEL);
    EXPECT_EQ(enabled, QList<uint>(13, 0));
}

TEST_F(MemoOrderDlgTest, RowsShowTheLabelsInTheGivenOrder) {
    app().SetDefaultLabel(QStringLiteral("CongMem"), QStringLiteral("Memo1"), QStringLiteral("Hall phone"));
    app().SetDefaultLabel(QStringLiteral("CoordMem"), QStringLiteral("Memo5"), QStringLiteral("Mobile"));
    app().SetDefaultLabel(QStringLiteral("CongMem"), QStringLiteral("Notes"), QStringLiteral("About us"));
    // Row 1 now shows item 12 and row 13 shows item 0.
    std::reverse(order.begin(), order.end());
    enabled[12] = 1;
    enabled[0] = 1;
    CMemoOrderDlg dialog;
    open(dialog);
    CGridCtrl* grid = dialog.Grid();
    // Thirteen items and the heading row.
    ASSERT_EQ(grid->GetRowCount(), 14);
    EXPECT_EQ(grid->GetItemText(0, 0), QStringLiteral("Memo"));
    EXPECT_EQ(grid->GetItemText(0, 1), QStringLiteral("Visible"));
    const QStringList expected{"Mobile",      "", "", "", "", "Coordinator Notes", "About us",
                               "Coordinator", "", "", "", "", "Hall phone"};
    for (int row = 1; row <= 13; ++row) {
        EXPECT_EQ(grid->GetItemText(row, 0), expected[row - 1]) << row;
        // The data of a cell is its item number: 13 - 1 = 12 in the first row, 13 - 13 = 0 in the
        // last.
        EXPECT_EQ(grid->GetItemData(row, 0), 13 - row) << row;
        EXPECT_EQ(grid->GetItemImage(row, 1),
                  row == 1 || row == 13 ? CMemoOrderDlg::Ticked : CMemoOrderDlg::Unticked)
            << row;
    }
    // Row 1 is selected across both columns as soon as the dialog opens, so the arrows have a row
    // to act on.
    EXPECT_EQ(grid->GetSelectedCellRange(), (CCellRange{1, 0, 1, 1}));
}

TEST_F(MemoOrderDlgTest, MovingARowAndOkWritesBothArrays) {
    enabled[2] = 1;
    CMemoOrderDlg dialog;
    open(dialog);
    // Row 3 holds item 2. Moved up, it lands in row 2, and the order becomes 0, 2, 1, 3 and so on.
    clickCell(dialog, 3, 0);
    arrow(dialog, "moveUp");
    // The selection goes along with the moved row, so a further press would move the same item.
    EXPECT_EQ(dialog.Grid()->GetSelectedCellRange().minRow, 2);
    clickCell(dialog, 5, 1); // ticks item 4
    ok(dialog);
    EXPECT_EQ(dialog.result(), IDOK);
    QList<uint> expectedOrder = identityOrder();
    std::swap(expectedOrder[1], expectedOrder[2]);
    EXPECT_EQ(order, expectedOrder);
    // Ticks belong to items: item 2 keeps its tick at index 2 although it now stands at position
    // 1.
    QList<uint> expectedEnabled(13, 0);
    expectedEnabled[2] = 1;
    expectedEnabled[4] = 1;
    EXPECT_EQ(enabled, expectedEnabled);
}

TEST_F(MemoOrderDlgTest, ArrowsStopAtTheEnds) {
    CMemoOrderDlg dialog;
    open(dialog);
    // Row 1 is selected and cannot go higher, so this press must leave the order alone.
    arrow(dialog, "moveUp"); // row 1
    clickCell(dialog, 13, 0);
    // Ignored at the last row. The move up that follows puts item 12 at position 11, which is the
    // only change expected.
    arrow(dialog, "moveDown");
    EXPECT_EQ(dialog.Grid()->GetSelectedCellRange().minRow, 13);
    arrow(dialog, "moveUp");
    ok(dialog);
    QList<uint> expectedOrder = identityOrder();
    std::swap(expectedOrder[11], expectedOrder[12]);
    EXPECT_EQ(order, expectedOrder);
}

TEST_F(MemoOrderDlgTest, CancelWritesNothing) {
    CMemoOrderDlg dialog;
    open(dialog);
    // A tick and a move are made first, so that there is something to discard.
    clickCell(dialog, 1, 1);
    arrow(dialog, "moveDown");
    dialog.reject();
    EXPECT_EQ(dialog.result(), IDCANCEL);
    EXPECT_EQ(order, identityOrder());
    EXPECT_EQ(enabled, QList<uint>(13, 0));
}

TEST_F(MemoOrderDlgTest, FirstFiveOnly) {
    // All 13 start enabled, so the zeros written on OK can be told from zeros that were there
    // before.
    enabled = QList<uint>(13, 1);
    CMemoOrderDlg dialog;
    dialog.SetFirstFiveOnly(true);
    open(dialog);
    for (int row = 1; row <= 13; ++row)
        EXPECT_EQ(dialog.Grid()->GetItemImage(row, 1),
                  row <= 5 ? CMemoOrderDlg::Ticked : CMemoOrderDlg::NoTick);
    clickCell(dialog, 6, 1); // the coordinator: no tick box
    EXPECT_EQ(dialog.Grid()->GetItemImage(6, 1), CMemoOrderDlg::NoTick);
    clickCell(dialog, 2, 1);
    ok(dialog);
    // Item 1 was unticked by the click on row 2. Items 5 to 12 have no tick box and are written as
    // 0, whatever they held before.
    EXPECT_EQ(enabled, (QList<uint>{1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}
