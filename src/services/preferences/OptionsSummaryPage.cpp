/*
 * Shows the summary items as grid rows that the user can tick and move, and writes the order and
 * visibility back on OK. The grid is the only working copy: column 0 carries the item number as
 * cell data and column 1 the tick as an image index, so OnOK rebuilds both lists from the cells.
 * The grid is filled at the first activation, and OnOK stores nothing for a page that was never
 * shown. Row 0 is the header, so items occupy rows 1 to ItemCount.
 */
#include "OptionsSummaryPage.h"

#include "GridCtrl.h"
#include "LabelSettings.h"
#include "LumevoApp.h"
#include "PreferencesSection.h"
#include "SummaryInfoSettings.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Indexes into the check box image list set in fillGrid. A cell's image is the sole record of
// whether its item is visible.
constexpr int kShown = 2;
constexpr int kHidden = 1;

// The position is the item number that the stored order uses, so rearranging these captions would
// rename items already saved.
const char* const kFixedCaptions[11] = {"Speaker",  "Theme",   "Congregation", "Away Speaker",
                                        "Chairman", "Reader",  "Conductor",    "Hospitality",
                                        "Host",     "Co-host", "Interpreter"};
const char* const kCustomDuties[3] = {"CustomBrotherAssignment", "CustomBrotherAssignment2",
                                      "CustomBrotherAssignment3"};
constexpr int kCustomDutyDefaults[3] = {5085, 4, 5142}; // "Miscellaneous #1" to "#3"
} // namespace

CSummaryOrderSpin::CSummaryOrderSpin(QWidget* parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(UpDownArrows);
    setReadOnly(true);
}

// Qt passes a positive count for the up arrow, while row numbers grow downwards, hence the sign
// change: up gives steps 1, emits -1, and row 4 moves to row 3.
void CSummaryOrderSpin::stepBy(int steps) {
    Q_EMIT Stepped(-steps);
}

COptionsSummaryPage::COptionsSummaryPage(CLumevoApp& app, QWidget* parent)
    : CMFCPropertyPage(QStringLiteral("Summary Info"), QStringLiteral("zvq-summary-info.html"), parent),
      m_app(app), m_grid(new CGridCtrl), m_spin(new CSummaryOrderSpin) {
    setObjectName(QStringLiteral("OptionsSummaryPage"));
    m_grid->setObjectName(QStringLiteral("summaryInfoGrid"));
    m_spin->setObjectName(QStringLiteral("summaryOrderSpin"));
    // Making the width equal to the hinted height squeezes out the text field, which has nothing
    // to show.
    m_spin->setFixedWidth(m_spin->sizeHint().height());
    auto* spinLabel = new QLabel(QStringLiteral("Ad&just summary information order"));
    spinLabel->setBuddy(m_spin);
    auto* order = new QGroupBox(QStringLiteral("Summary information order:"));
    auto* orderLayout = new QHBoxLayout(order);
    orderLayout->addWidget(m_spin);
    orderLayout->addWidget(spinLabel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(order);
    connect(m_spin, &CSummaryOrderSpin::Stepped, this, &COptionsSummaryPage::MoveSelectedItem);
    connect(m_grid, &CGridCtrl::CellClicked, this, &COptionsSummaryPage::onCellClicked);
}

bool COptionsSummaryPage::OnSetActive() {
    // Filled once: moves and ticks live in the grid until OK.
    if (!m_filled) fillGrid();
    m_filled = true;
    return CMFCPropertyPage::OnSetActive();
}

void COptionsSummaryPage::fillGrid() {
    m_grid->SetImageList(CGridCtrl::CheckBoxImages(*m_grid));
    m_grid->SetColumnCount(2);
    m_grid->SetRowCount(CSummaryInfoSettings::ItemCount + 1);
    m_grid->SetFixedRowCount(1);
    m_grid->SetItemText(0, 0, QStringLiteral("Summary Info"));
    m_grid->SetItemText(0, 1, QStringLiteral("Visible"));
    m_grid->SetGridLines(CGridCtrl::GVL_HORZ);
    m_grid->SetEditable(false);
    m_grid->SetListMode(true);
    m_grid->SetSingleRowSelection(true);
    m_grid->SetRowResize(false);
    m_grid->SetColumnResize(false);
    m_grid->SetTrackFocusCell(false);
    m_grid->SetFrameFocusCell(false);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    // Read checks the lists whole: a repeated or missing item resets both.
    const CSummaryInfoSettings settings = CSummaryInfoSettings::Read(m_app);
    QStringList memos;
    GetMemoLabels(QStringLiteral("SpeakerMem"), memos, false);
    for (int row = 1; row <= CSummaryInfoSettings::ItemCount; ++row) {
        // Item numbers fall into three ranges: 0 to 10 have fixed captions, 11 to 13 the custom
        // duty labels, and 14 upwards the speaker memos. Item 12, for example, uses
        // kCustomDuties[1] with default 4, and item 15 uses memos[1]. A memo missing from the list
        // gives an empty caption.
        const int item = settings.order[row - 1];
        QString caption;
        if (item < 11)
            caption = QString::fromLatin1(kFixedCaptions[item]);
        else if (item < 14)
            caption = GetOtherLabel(QString::fromLatin1(kCustomDuties[item - 11]),
                                    kCustomDutyDefaults[item - 11], false);
        else
            caption = memos.value(item - 14);
        m_grid->SetItemText(row, 0, caption);
        // The number travels with the row because captions can be user labels and so cannot
        // identify an item.
        m_grid->SetItemData(row, 0, item);
        // Visibility is indexed by item, not by row: if order[0] is 5, row 1 shows "Reader" and
        // takes its tick from visible[5].
        m_grid->SetItemImage(row, 1, settings.visible[item] != 0 ? kShown : kHidden);
    }
    m_grid->AutoSizeRows();
    // Selecting the first item gives the arrows something to move straight away.
    m_grid->SetSelectedRange(1, 0, 1, 1);
}

// Only a click on an item's tick column toggles it; the header and the caption column are ignored.
void COptionsSummaryPage::onCellClicked(int row, int column) {
    if (column != 1 || row < 1) return;
    m_grid->SetItemImage(row, 1, m_grid->GetItemImage(row, 1) == kShown ? kHidden : kShown);
    m_grid->RedrawCell(row, 1);
}

// Swaps the selected row with its neighbour. Only the sign of the step counts, so a larger step
// still moves one row, and a move past either end does nothing.
void COptionsSummaryPage::MoveSelectedItem(int step) {
    const CCellRange selected = m_grid->GetSelectedCellRange();
    if (!selected.IsValid() || selected.minRow != selected.maxRow || step == 0) return;
    const int row = selected.minRow;
    const int last = CSummaryInfoSettings::ItemCount;
    if ((step < 0 && row <= 1) || (step > 0 && row >= last)) return;
    const int target = step < 0 ? row - 1 : row + 1;
    const QString text = m_grid->GetItemText(row, 0);
    const qint64 data = m_grid->GetItemData(row, 0);
    const int image = m_grid->GetItemImage(row, 1);
    // Caption, number and tick must change places together, or a row would show one item and store
    // another.
    m_grid->SetItemText(row, 0, m_grid->GetItemText(target, 0));
    m_grid->SetItemData(row, 0, m_grid->GetItemData(target, 0));
    m_grid->SetItemImage(row, 1, m_grid->GetItemImage(target, 1));
    m_grid->SetItemText(target, 0, text);
    m_grid->SetItemData(target, 0, data);
    m_grid->SetItemImage(target, 1, image);
    // The selection follows the item, so repeated presses keep moving the same one.
    m_grid->SetSelectedRange(target, 0, target, 1);
    m_grid->EnsureVisible(target, 0);
}

void COptionsSummaryPage::OnOK() {
    if (!m_filled) return;
    QList<int> order;
    QList<int> visible(CSummaryInfoSettings::ItemCount, 0);
    // The row sequence becomes the order list, while ticks go to the item's own slot: item 5
    // ticked in row 1 puts 5 first in the order and sets visible[5] to 1.
    for (int row = 1; row <= CSummaryInfoSettings::ItemCount; ++row) {
        const int item = int(m_grid->GetItemData(row, 0));
        order << item;
        if (item >= 0 && item < CSummaryInfoSettings::ItemCount)
            visible[item] = m_grid->GetItemImage(row, 1) == kShown ? 1 : 0;
    }
    m_app.WriteNumberListSetting(kPreferences, QStringLiteral("SummeryInfoOrder"), order);
    m_app.WriteNumberListSetting(kPreferences, QStringLiteral("SummeryInfoVisible"), visible);
}
