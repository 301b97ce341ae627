/*
 * Shows the memo items as grid rows that can be ticked and moved, and writes the result back to
 * the caller's arrays on OK. Until then the grid alone holds the changes: column 0 carries the
 * item number as cell data beside its text, and column 1 carries the tick as an image index.
 * fillGrid loads the arrays into rows, MoveSelection swaps row contents, and accept reads the rows
 * from top to bottom. Row 0 is the heading, so position i is always row i + 1.
 */
#include "MemoOrderDlg.h"

#include "GridCtrl.h"
#include "LabelSettings.h"
#include "MessageBoxService.h"
#include "UiText.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int MemoHeadingId = 5009;
constexpr int VisibleHeadingId = 12154;
constexpr int CoordinatorId = 5010;

} // namespace

CMemoOrderDlg::CMemoOrderDlg(QWidget* parent) : CDialogBase(parent), m_grid(new CGridCtrl(this)) {
    setObjectName(QStringLiteral("MemoOrderDlg"));
    setWindowTitle(QStringLiteral("Memo"));
    m_grid->setObjectName(QStringLiteral("memoGrid"));

    auto* up = new QToolButton(this);
    up->setObjectName(QStringLiteral("moveUp"));
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(this);
    down->setObjectName(QStringLiteral("moveDown"));
    down->setArrowType(Qt::DownArrow);
    auto* label = new QLabel(QStringLiteral("Ad&just memo information order"), this);
    label->setBuddy(up);
    connect(up, &QToolButton::clicked, this, [this] { MoveSelection(-1); });
    connect(down, &QToolButton::clicked, this, [this] { MoveSelection(1); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMemoOrderDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CMemoOrderDlg::reject);

    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(label);
    bottom->addLayout(arrows);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(bottom);
    resize(360, 420);

    connect(m_grid, &CGridCtrl::CellClicked, this, &CMemoOrderDlg::onCellClicked);
}

// Only the pointers are kept. Both lists must outlive the dialog, since they are read when it
// opens and written in accept.
void CMemoOrderDlg::SetMemoArrays(QList<uint>* order, QList<uint>* enabled) {
    m_order = order;
    m_enabled = enabled;
}

bool CMemoOrderDlg::arraysUsable() const {
    // Shorter arrays or unknown items would be read or written outside the arrays.
    if (!m_order || !m_enabled || m_order->size() != ItemCount || m_enabled->size() != ItemCount)
        return false;
    return std::all_of(m_order->begin(), m_order->end(), [](uint item) { return item < ItemCount; });
}

int CMemoOrderDlg::DoModal() {
    if (!arraysUsable()) return IDCANCEL;
    return CDialogBase::DoModal();
}

void CMemoOrderDlg::OnInitDialog() {
    // Checked here as well as in DoModal, because the dialog can also be shown without DoModal;
    // the grid then stays empty.
    if (arraysUsable()) fillGrid();
}

void CMemoOrderDlg::fillGrid() {
    m_grid->SetColumnCount(2);
    m_grid->SetFixedRowCount(1);
    m_grid->SetRowCount(ItemCount + 1);
    m_grid->SetItemText(0, 0, LoadUiString(MemoHeadingId));
    m_grid->SetItemText(0, 1, LoadUiString(VisibleHeadingId));
    m_grid->SetGridLines(CGridCtrl::GVL_HORZ);
    m_grid->SetListMode(true);
    m_grid->SetEditable(false);
    m_grid->SetRowResize(false);
    m_grid->SetImageList(CGridCtrl::CheckBoxImages(*m_grid));

    QStringList congregationMemos, coordinatorMemos;
    GetMemoLabels(QStringLiteral("CongMem"), congregationMemos, false);
    GetMemoLabels(QStringLiteral("CoordMem"), coordinatorMemos, false);
    // The order of this list defines the item numbers: the text at index n names item n. The
    // congregation memos come first, which is what the test for items below 5 in the loop relies
    // on.
    QStringList texts = congregationMemos;
    texts << LoadUiString(CoordinatorId) << GetNotesLabel(QStringLiteral("CongMem"), false)
          << GetNotesLabel(QStringLiteral("CoordMem"), false) << coordinatorMemos;

    for (int position = 0; position < ItemCount; ++position) {
        const uint item = (*m_order)[position];
        const int row = position + 1;
        // value() gives an empty text when there are fewer labels than items, where an index would
        // run past the end.
        m_grid->SetItemText(row, 0, texts.value(int(item)));
        m_grid->SetItemData(row, 0, item);
        const bool tickable = !m_firstFiveOnly || item < 5;
        // The two arrays are indexed differently: order by position, enabled by item. If order
        // starts with 3, row 1 shows item 3 and its tick comes from enabled[3].
        m_grid->SetItemImage(row, 1, !tickable ? NoTick : (*m_enabled)[item] != 0 ? Ticked : Unticked);
    }
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->resizeColumnsToContents();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->AutoSizeRows();
    m_grid->SetSelectedRange(1, 0, 1, 1);
}

// Toggles the tick in the grid only. Clicks on the heading, on the text column or on a row without
// a tick box are ignored.
void CMemoOrderDlg::onCellClicked(int row, int column) {
    if (column != 1 || row < 1) return;
    const int image = m_grid->GetItemImage(row, 1);
    if (image == NoTick) return;
    m_grid->SetItemImage(row, 1, image == Ticked ? Unticked : Ticked);
    m_grid->RedrawCell(row, 1);
}

// Swaps the contents of the selected row with its neighbour and lets the selection follow, so
// repeated clicks carry the same item along. Item number, tick and text must move together,
// because accept relies on the number and the tick of the same row.
void CMemoOrderDlg::MoveSelection(int step) {
    const CCellRange selected = m_grid->GetSelectedCellRange();
    if (selected.GetRowSpan() != 1) return;
    const int row = selected.minRow;
    const int lastRow = m_grid->GetRowCount() - 1;
    int neighbour = row;
    // Row 1 cannot move up, since row 0 is the heading. From row 3 a step of -1 swaps with row 2;
    // the last row has nowhere to go down.
    if (step < 0 && row >= 2)
        neighbour = row - 1;
    else if (step > 0 && row < lastRow)
        neighbour = row + 1;
    if (neighbour == row) return;

    const qint64 data = m_grid->GetItemData(row, 0);
    const int image = m_grid->GetItemImage(row, 1);
    const QString text = m_grid->GetItemText(row, 0);
    m_grid->SetItemData(row, 0, m_grid->GetItemData(neighbour, 0));
    m_grid->SetItemImage(row, 1, m_grid->GetItemImage(neighbour, 1));
    m_grid->SetItemText(row, 0, m_grid->GetItemText(neighbour, 0));
    m_grid->SetItemData(neighbour, 0, data);
    m_grid->SetItemImage(neighbour, 1, image);
    m_grid->SetItemText(neighbour, 0, text);
    m_grid->SetSelectedRange(neighbour, 0, neighbour, 1);
    m_grid->EnsureVisible(neighbour, 0);
}

void CMemoOrderDlg::accept() {
    // The caller's lists may have changed size while the dialog was open; it then closes as
    // cancelled and writes nothing.
    if (!arraysUsable()) return CDialogBase::reject();
    for (int row = 1; row <= ItemCount; ++row) {
        // If row 1 holds item 4 with a tick, order[0] becomes 4 and enabled[4] becomes 1. A row
        // without a tick box writes 0, whatever the array held before.
        const auto item = uint(m_grid->GetItemData(row, 0));
        (*m_order)[row - 1] = item;
        (*m_enabled)[item] = m_grid->GetItemImage(row, 1) == Ticked ? 1 : 0;
    }
    CDialogBase::accept();
}
