/*
 * Keeps the grid's rows and the list of their records in step. A row is tied to its record by the
 * key in its date cell, and RecordAt goes from row to key to record, so a sort needs no change to
 * m_records. Init has to run before rows are added, as it makes the columns and the heading row.
 * AppendRow serves a single record and AppendRows a whole load; both put their text into the grid
 * through WriteCells. Row numbers here count the heading row, so the first entry is row 1.
 */
#include "JournalGrid.h"

#include "DateFormatter.h"
#include "GridCtrl.h"
#include "LocalTimeZone.h"
#include "LumevoApp.h"
#include "UiText.h"

#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <optional>
#include <vector>

namespace {
constexpr int DateHeadingId = 12097;
constexpr int CongregationHeadingId = 12157;
constexpr int MemoHeadingId = 5009;
constexpr int ImageSize = 12;
constexpr qint64 EqualWithinMs = 500;

QPixmap Picture(const std::function<void(QPainter&)>& draw) {
    QPixmap picture(ImageSize, ImageSize);
    // A new pixmap's pixels are undefined until filled; transparent ones let the cell's background
    // show around the drawing.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return picture;
}
} // namespace

CJournalGrid::CJournalGrid(CGridCtrl& grid) : m_grid(grid) {}

CJournalGrid::~CJournalGrid() = default;

QList<QPixmap> CJournalGrid::Images() {
    const QPixmap dot = Picture([](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(160, 160, 160));
        painter.drawEllipse(QPointF(6, 6), 2.5, 2.5);
    });
    const QPixmap flag = Picture([](QPainter& painter) {
        painter.setPen(QPen(QColor(64, 64, 64), 1.2));
        painter.drawLine(QPointF(2.5, 1), QPointF(2.5, 11.5));
        QPainterPath cloth;
        cloth.moveTo(3, 1.5);
        cloth.lineTo(11, 4);
        cloth.lineTo(3, 7);
        cloth.closeSubpath();
        painter.fillPath(cloth, QColor(220, 0, 0));
    });
    // The order must match the Image enum, whose values WriteCells uses as picture numbers: 0 is
    // the dot, 1 the flag.
    return {dot, flag};
}

namespace {
QLocale RuntimeLocale() {
    const CLumevoApp* app = AfxGetApp();
    return app ? app->GetRuntimeLocale() : QLocale::system();
}
} // namespace

QString CJournalGrid::FormatDate(const QDateTime& date) {
    return CDateFormatter::StrfTime(date, QStringLiteral("%c"), RuntimeLocale(),
                                    CDateFormatter::CodeSet::Date);
}

void CJournalGrid::Init() {
    m_grid.SetEditable(false);
    m_grid.SetListMode(true);
    m_grid.SetSingleRowSelection(true);
    m_grid.SetTrackFocusCell(false);
    m_grid.SetFrameFocusCell(false);
    m_grid.SetImageList(Images());
    m_grid.setIconSize(QSize(ImageSize, ImageSize));
    m_grid.SetColumnCount(ColumnCount);
    m_grid.SetFixedRowCount(1);
    m_grid.SetRowCount(1);
    m_grid.SetItemText(0, FlagColumn, QString());
    m_grid.SetItemText(0, DateColumn, LoadUiString(DateHeadingId));
    m_grid.SetItemText(0, CongregationColumn, LoadUiString(CongregationHeadingId));
    m_grid.SetItemText(0, MemoColumn, LoadUiString(MemoHeadingId));
    m_grid.horizontalHeader()->setSectionsClickable(true);
}

void CJournalGrid::Clear() {
    m_grid.SetRowCount(1);
    // Keys start again at 1 after this, which works because no data row is left that holds an old
    // one.
    m_records.clear();
}

int CJournalGrid::AppendRow(std::unique_ptr<CJournalRecord> record) {
    const int row = m_grid.GetRowCount();
    m_grid.SetRowCount(row + 1);
    m_records.push_back(std::move(record));
    // The record is already in the list, so the list's size is its key: the fourth record has key
    // 4 and index 3. The key must be set before WriteRow, which finds the record by it.
    m_grid.SetItemData(row, DateColumn, qint64(m_records.size()));
    WriteRow(row);
    return row;
}

void CJournalGrid::AppendRows(std::vector<std::unique_ptr<CJournalRecord>> records) {
    // The rows are made at once, then written with the grid's redraw off.
    // Entries of one day or one time of day share their date text.
    int row = m_grid.GetRowCount();
    CLocaleDateTimeTexts dates(RuntimeLocale());
    long offset = 0;
    m_grid.SetRedraw(false);
    m_grid.SetRowCount(row + int(records.size()));
    m_records.reserve(m_records.size() + records.size());
    for (auto& record : records) {
        // Moving the unique_ptr into the list does not move the record itself, so this reference
        // stays good after the next line.
        const CJournalRecord& written = *record;
        m_records.push_back(std::move(record));
        m_grid.SetItemData(row, DateColumn, qint64(m_records.size()));
        // A last edit not made yet is the stored day and time wherever the local clock
        // shows them; on a day the clock skips them it is made, as it moves on.
        const CJournalDateTime& edit = written.m_dtDateEdit;
        WriteCells(row++, written,
                   edit.IsPending() && ShownByLocalClock(edit.Day(), edit.TimeOfDay(), offset)
                       ? dates.DateTime(edit.Day(), edit.TimeOfDay())
                       : dates.DateTime(edit.Get()));
    }
    m_grid.SetRedraw(true);
}

void CJournalGrid::WriteRow(int row) {
    const CJournalRecord* record = RecordAt(row);
    if (record) WriteCells(row, *record, FormatDate(record->m_dtDateEdit));
}

void CJournalGrid::WriteCells(int row, const CJournalRecord& record, const QString& date) {
    m_grid.SetItemImage(row, FlagColumn, record.m_bFlag ? FlaggedImage : PlainImage);
    m_grid.SetItemText(row, DateColumn, date);
    m_grid.SetItemText(row, CongregationColumn, record.m_strCongregation);
    m_grid.SetItemText(row, MemoColumn, record.m_strEntry);
}

void CJournalGrid::RemoveRow(int row) {
    if (row < m_grid.GetFixedRowCount() || row >= m_grid.GetRowCount()) return;
    // Read before the row goes, since the key is held in the row's own cell.
    const qint64 key = m_grid.GetItemData(row, DateColumn);
    // The table counts its rows without the heading: with one fixed row, grid row 3 is table row
    // 2.
    m_grid.removeRow(row - m_grid.GetFixedRowCount());
    // The place is emptied rather than erased; erasing it would shift the later records and make
    // their rows' keys point at the wrong ones.
    if (key >= 1 && key <= qint64(m_records.size())) m_records[size_t(key - 1)].reset();
}

CJournalRecord* CJournalGrid::RecordAt(int row) const {
    // Row numbers outside the data rows are allowed and give null, among them the -1 a caller may
    // pass for "no row".
    if (row < m_grid.GetFixedRowCount() || row >= m_grid.GetRowCount()) return nullptr;
    const qint64 key = m_grid.GetItemData(row, DateColumn);
    return key >= 1 && key <= qint64(m_records.size()) ? m_records[size_t(key - 1)].get() : nullptr;
}

int CJournalGrid::DataRowCount() const {
    return m_grid.GetRowCount() - m_grid.GetFixedRowCount();
}

void CJournalGrid::SortByColumn(int column, bool ascending) {
    // Each row's key is read once, so that the sort compares keys only.
    const size_t rows = size_t(m_grid.GetRowCount());
    // The vectors below also have a place for the heading row, left unfilled, so that a grid row
    // number indexes them directly.
    const int first = m_grid.GetFixedRowCount();
    switch (column) {
    case FlagColumn: {
        std::vector<int> images(rows);
        for (int row = first; row < int(rows); ++row)
            images[size_t(row)] = m_grid.GetItemImage(row, column);
        m_grid.SortItems(column, ascending,
                         [&images](int a, int b) { return images[size_t(a)] < images[size_t(b)]; });
        break;
    }
    case DateColumn: {
        // Half a second apart counts as equal; a row without a valid date is never before another.
        std::vector<std::optional<qint64>> edits(rows);
        for (int row = first; row < int(rows); ++row) {
            const CJournalRecord* record = RecordAt(row);
            if (record && record->m_dtDateEdit.isValid())
                edits[size_t(row)] = record->m_dtDateEdit.toMSecsSinceEpoch();
        }
        m_grid.SortItems(column, ascending, [&edits](int a, int b) {
            const auto& x = edits[size_t(a)];
            const auto& y = edits[size_t(b)];
            // With x at 1000 ms, a y of 1499 does not make x come first, and a y of 1500 does.
            return x && y && *y - *x >= EqualWithinMs;
        });
        break;
    }
    // Congregation and memo are sorted by the text in their cells.
    default: {
        // Code unit by code unit, so letter case counts.
        std::vector<QString> texts(rows);
        for (int row = first; row < int(rows); ++row)
            texts[size_t(row)] = m_grid.GetItemText(row, column);
        m_grid.SortItems(column, ascending,
                         [&texts](int a, int b) { return texts[size_t(a)] < texts[size_t(b)]; });
        break;
    }
    }
}

void CJournalGrid::Fit() {
    m_grid.AutoSizeRows();
    // Rows of one line in one font come out alike; that height made the rows' default
    // leaves the view no sizes to carry along when the rows are sorted or added again.
    const int rows = m_grid.rowCount();
    if (rows > 0) {
        const int height = m_grid.rowHeight(0);
        int row = 1;
        // Stops at the first row of another height. Heights 20, 20 and 34 end the loop at row 2 of
        // 3, so the default height is left alone; only when all are alike does it reach the row
        // count.
        while (row < rows && m_grid.rowHeight(row) == height)
            ++row;
        if (row == rows) m_grid.verticalHeader()->setDefaultSectionSize(height);
    }
    m_grid.AutoSizeColumns();
    const int last = ColumnCount - 1;
    int others = 0;
    for (int column = 0; column < last; ++column)
        others += m_grid.columnWidth(column);
    // Worked out after the columns are fitted, as it needs their new widths. In a view 600 wide
    // with 260 taken by the other columns, a memo column of 200 grows to 340, while one of 500
    // keeps its width.
    const int room = m_grid.viewport()->width() - others;
    if (room > m_grid.columnWidth(last)) m_grid.setColumnWidth(last, room);
}
