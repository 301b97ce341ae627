#pragma once
#include "JournalRecord.h"

#include <QList>
#include <QPixmap>
#include <memory>
#include <vector>

class CGridCtrl;

// Fills and sorts the journal page's grid: a heading row, then one row per
// entry with its flag picture, last edit, congregation and memo. It owns each
// row's record; the date cell's item data is the key of the row's record, one
// more than its place in m_records (a key, not a pointer, so a row never points
// at a freed record; a removed row's place stays empty until the grid is cleared).
class CJournalGrid {
public:
    enum Column { FlagColumn, DateColumn, CongregationColumn, MemoColumn, ColumnCount };
    // The pictures of the flag column: a grey dot, and a red flag for an important entry.
    enum Image { PlainImage, FlaggedImage };

    explicit CJournalGrid(CGridCtrl& grid);
    ~CJournalGrid();
    CJournalGrid(const CJournalGrid&) = delete;
    CJournalGrid& operator=(const CJournalGrid&) = delete;

    // Columns, headings, pictures and the grid's settings.
    void Init();
    // Cuts the grid back to its heading row and frees the records.
    void Clear();
    // Appends a row for the record; returns its row number.
    int AppendRow(std::unique_ptr<CJournalRecord> record);
    // Appends a row for each record, in their order.
    void AppendRows(std::vector<std::unique_ptr<CJournalRecord>> records);
    // Writes the row's four cells from its record.
    void WriteRow(int row);
    // Removes the row and frees its record.
    void RemoveRow(int row);
    // The row's record; null for the heading row or a row without one.
    CJournalRecord* RecordAt(int row) const;
    int DataRowCount() const;
    // Sorts the entries on a column: the picture (dot before flag), the last edit
    // (half a second apart counts as equal), or the text, letter case mattering.
    void SortByColumn(int column, bool ascending);
    // Rows and columns fitted to their contents, the last column widened to the grid's width.
    void Fit();

    static QList<QPixmap> Images();
    // The last edit as the grid shows it, the locale's date and time ("%c").
    static QString FormatDate(const QDateTime& date);

private:
    void WriteCells(int row, const CJournalRecord& record, const QString& date);

    CGridCtrl& m_grid;
    std::vector<std::unique_ptr<CJournalRecord>> m_records;
};
