/*
 * Shows the journal entries and carries each command from the dialog or question to the database
 * and then to the grid. Showing the page loads, fits and sorts the rows and selects the first.
 * Add, Edit and Delete change the grid's rows only after the database call has succeeded; a
 * CDBException is shown as a message and ends the command. Edit and Delete work on the focus row,
 * which SelectRow sets together with the selection. The sort column and direction are kept in the
 * application's settings.
 */
#include "JournalMaintPage.h"

#include "DBException.h"
#include "GridCtrl.h"
#include "JournalEntryDlg.h"
#include "JournalTable.h"
#include "LumevoApp.h"
#include "Services.h"
#include "UiText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int DeleteQuestionId = 12555;
const QString Section = QStringLiteral("Preferences");
const QString SortColumnEntry = QStringLiteral("JournalSortColumn");
const QString SortAscendEntry = QStringLiteral("JournalSortAscend");

void ShowError(const CDBException& e) {
    CServices::message(e.m_strError, MsgIcon::Error);
}
} // namespace

// m_grid is declared before m_rows, so the grid exists by the time m_rows takes its reference to
// it.
CJournalMaintPage::CJournalMaintPage(QWidget* parent)
    : CMFCPropertyPage(QStringLiteral("Journal"), QStringLiteral("zvq-journal-tab.html"), parent),
      m_grid(new CGridCtrl), m_rows(*m_grid), m_add(new QPushButton(QStringLiteral("Add"))),
      m_edit(new QPushButton(QStringLiteral("Edit"))), m_delete(new QPushButton(QStringLiteral("Delete"))) {
    setObjectName(QStringLiteral("JournalMaintPage"));
    m_grid->setObjectName(QStringLiteral("journalGrid"));
    m_add->setObjectName(QStringLiteral("add"));
    m_edit->setObjectName(QStringLiteral("edit"));
    m_delete->setObjectName(QStringLiteral("delete"));

    auto* commands = new QVBoxLayout;
    commands->addWidget(m_add);
    commands->addWidget(m_edit);
    commands->addWidget(m_delete);
    commands->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(commands);

    m_rows.Init();
    // Key presses are taken at the grid itself, size changes at its viewport, so both are watched.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    connect(m_add, &QPushButton::clicked, this, &CJournalMaintPage::OnAdd);
    connect(m_edit, &QPushButton::clicked, this, &CJournalMaintPage::OnEdit);
    connect(m_delete, &QPushButton::clicked, this, &CJournalMaintPage::OnDelete);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &CJournalMaintPage::OnGridClick);
    // The signal counts rows without the heading: table row 0 is grid row 1.
    connect(m_grid, &CGridCtrl::cellDoubleClicked, this,
            [this](int row, int) { OnGridDblClick(row + m_grid->GetFixedRowCount()); });
}

CJournalMaintPage::~CJournalMaintPage() = default;

bool CJournalMaintPage::OnSetActive() {
    CLumevoApp* app = AfxGetApp();
    // Without a stored choice the rows are sorted by the flag column, ascending.
    const int column = app ? app->GetNumberSetting(Section, SortColumnEntry, 0) : 0;
    const bool ascending = app ? app->GetNumberSetting(Section, SortAscendEntry, 1) != 0 : true;
    LoadGrid();
    FitGrid();
    SortByColumn(column, ascending);
    UpdateDeleteButton();
    // Selected after the sort, so that it is the first entry in the order shown.
    SelectRow(1);
    return CMFCPropertyPage::OnSetActive();
}

void CJournalMaintPage::LoadGrid() {
    std::vector<std::unique_ptr<CJournalRecord>> records;
    try {
        records = CJournalTable::LoadAll();
    } catch (const CDBException& e) {
        ShowError(e);
        return;
    }
    // Cleared only once the new records are in hand, so a failed read leaves the earlier rows in
    // place.
    m_rows.Clear();
    m_rows.AppendRows(std::move(records));
}

void CJournalMaintPage::FitGrid() {
    m_rows.Fit();
}

void CJournalMaintPage::SortByColumn(int column, bool ascending) {
    m_rows.SortByColumn(column, ascending);
    // Remembered for OnGridClick, which sorts the other way next time.
    m_bAscending = ascending;
    if (CLumevoApp* app = AfxGetApp()) {
        app->SetNumberSetting(Section, SortColumnEntry, column);
        app->SetNumberSetting(Section, SortAscendEntry, ascending ? 1 : 0);
    }
}

void CJournalMaintPage::UpdateDeleteButton() {
    m_delete->setEnabled(m_rows.DataRowCount() > 0);
}

void CJournalMaintPage::SelectRow(int row) {
    // After a delete, the old row number may be one past the end. With entries in rows 1 to 3,
    // deleting row 3 leaves a row count of 3, so row 2 is selected. When the only entry is
    // deleted, row becomes 0 and the selection is cleared.
    if (row == m_grid->GetRowCount()) row = m_grid->GetRowCount() - 1;
    if (row < 1) {
        m_grid->clearSelection();
        return;
    }
    m_grid->SetSelectedRange(row, CJournalGrid::FlagColumn, row, CJournalGrid::MemoColumn);
    m_grid->SetFocusCell(row, CJournalGrid::MemoColumn);
    m_grid->EnsureVisible(row, CJournalGrid::DateColumn);
}

int CJournalMaintPage::FocusDataRow() const {
    const CCellID focus = m_grid->GetFocusCell();
    return focus.IsValid() && focus.row >= m_grid->GetFixedRowCount() ? focus.row : -1;
}

void CJournalMaintPage::AddRow(std::unique_ptr<CJournalRecord> record) {
    // The new row goes to the end whatever the sort order; it takes its sorted place at the next
    // sort.
    const int row = m_rows.AppendRow(std::move(record));
    FitGrid();
    SelectRow(row);
    UpdateDeleteButton();
}

void CJournalMaintPage::UpdateRow(int row) {
    m_rows.WriteRow(row);
    FitGrid();
    UpdateDeleteButton();
}

void CJournalMaintPage::OnAdd() {
    // Taken before the dialog opens, so both dates tell when Add was chosen, not when OK was
    // pressed.
    const QDateTime now = CServices::clock().now();
    CJournalEntryDlg dialog(this);
    if (dialog.DoModal() != IDOK) return;
    auto record = std::make_unique<CJournalRecord>();
    record->m_bFlag = dialog.GetImportantFlag();
    record->m_dtDateCreate = now;
    record->m_dtDateEdit = now;
    record->m_strCongregation = dialog.GetCongregation();
    record->m_strEntry = dialog.GetEntry();
    record->m_bCalendarFlag = dialog.GetCalendarFlag();
    dialog.GetCalendarDate(record->m_dtDateCalendar);
    try {
        CJournalTable::Insert(*record);
    } catch (const CDBException& e) {
        ShowError(e);
        // The record has not reached the grid yet, so it is freed on return and no row appears.
        return;
    }
    AddRow(std::move(record));
}

void CJournalMaintPage::OnEdit() {
    const int row = FocusDataRow();
    CJournalRecord* record = m_rows.RecordAt(row);
    // Without a focused entry the row is -1, for which RecordAt gives null.
    if (!record || !CJournalTable::IsDatabaseOpen()) return;
    CJournalEntryDlg dialog(this);
    dialog.SetCongregation(record->m_strCongregation);
    dialog.SetEntry(record->m_strEntry);
    dialog.SetImportantFlag(record->m_bFlag);
    dialog.SetCalendarDate(record->m_dtDateCalendar);
    dialog.SetCalendarFlag(record->m_bCalendarFlag);
    // Edit mode makes the dialog select the congregation set above instead of the first item; the
    // second argument leaves the calendar date open to change.
    dialog.SetEditMode(true, false);
    // The dialog holds copies, so until OK the record is unchanged.
    if (dialog.DoModal() != IDOK) return;
    record->m_strCongregation = dialog.GetCongregation();
    record->m_strEntry = dialog.GetEntry();
    record->m_bFlag = dialog.GetImportantFlag();
    dialog.GetCalendarDate(record->m_dtDateCalendar);
    record->m_bCalendarFlag = dialog.GetCalendarFlag();
    // Unlike in OnAdd, the time is taken after the dialog has closed.
    record->m_dtDateEdit = CServices::clock().now();
    try {
        CJournalTable::Update(*record);
    } catch (const CDBException& e) {
        // The row keeps its old text; the record keeps what was entered, for the next Edit.
        ShowError(e);
        return;
    }
    UpdateRow(row);
}

void CJournalMaintPage::OnDelete() {
    const int row = FocusDataRow();
    const CJournalRecord* record = m_rows.RecordAt(row);
    if (!record) return;
    if (CServices::message(LoadUiString(DeleteQuestionId), MsgIcon::Question, MsgButtons::YesNo,
                           DeleteQuestionId) != IDYES ||
        !CJournalTable::IsDatabaseOpen())
        return;
    try {
        CJournalTable::Delete(record->m_nJournalID);
    } catch (const CDBException& e) {
        ShowError(e);
        return;
    }
    // This frees the record, so the pointer read above must not be used from here on.
    m_rows.RemoveRow(row);
    UpdateDeleteButton();
    // The same number now stands for the entry that followed the deleted one, or is one past the
    // end, which SelectRow corrects.
    SelectRow(row);
    FitGrid();
}

void CJournalMaintPage::OnGridClick(int column) {
    // The direction turns round at each click, even on another column: after an ascending sort by
    // date, a click on the memo heading sorts the memos descending.
    SortByColumn(column, !m_bAscending);
    m_grid->viewport()->update();
}

void CJournalMaintPage::OnGridDblClick(int row) {
    // The row number serves only to rule out the heading; OnEdit itself takes the focus row.
    if (row >= m_grid->GetFixedRowCount()) OnEdit();
}

bool CJournalMaintPage::eventFilter(QObject* watched, QEvent* event) {
    // The grid's own area, which has its new size only after the page's.
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize) FitGrid();
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            if (m_delete->isEnabled()) OnDelete();
            // The key counts as handled even while the button is disabled, so the grid does not
            // get it.
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnEdit();
            return true;
        }
    }
    return CMFCPropertyPage::eventFilter(watched, event);
}
