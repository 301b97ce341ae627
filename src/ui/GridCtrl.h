#pragma once
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QTableWidget>
#include <functional>

// A rectangle of grid cells; rows and columns count the fixed ones too.
struct CCellRange {
    int minRow = -1, minCol = -1, maxRow = -1, maxCol = -1;
    bool IsValid() const { return minRow >= 0 && minCol >= 0 && maxRow >= minRow && maxCol >= minCol; }
    int GetRowSpan() const { return IsValid() ? maxRow - minRow + 1 : 0; }
    bool operator==(const CCellRange&) const = default;
};

// One cell; row numbers count the fixed row too.
struct CCellID {
    int row = -1, col = -1;
    bool IsValid() const { return row >= 0 && col >= 0; }
};

// The program's grid: a table whose row numbers include the fixed heading row,
// with text, a number and an image per cell, as the dialogs and reports use it.
class CGridCtrl : public QTableWidget {
    Q_OBJECT
public:
    enum GridLines { GVL_NONE = 0, GVL_HORZ = 1, GVL_VERT = 2, GVL_BOTH = 3 };

    explicit CGridCtrl(QWidget* parent = nullptr);

    void SetRowCount(int rows);
    int GetRowCount() const;
    void SetColumnCount(int columns);
    int GetColumnCount() const { return columnCount(); }
    // The heading row; at most one.
    void SetFixedRowCount(int rows);
    int GetFixedRowCount() const { return m_fixedRows; }

    void SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    void SetItemData(int row, int column, qint64 data);
    qint64 GetItemData(int row, int column) const;
    void SetImageList(const QList<QPixmap>& images) { m_images = images; }
    // -1 for no image.
    void SetItemImage(int row, int column, int image);
    int GetItemImage(int row, int column) const;
    // A cell's own font; the grid's font until one is set.
    void SetItemFont(int row, int column, const QFont& font);
    QFont GetItemFont(int row, int column) const;

    // Cell colours as stored colours (0x00BBGGRR); CLR_DEFAULT until one is set.
    static constexpr quint32 CLR_DEFAULT = 0xFF000000;
    void SetItemFgColour(int row, int column, quint32 colour);
    quint32 GetItemFgColour(int row, int column) const;
    void SetItemBkColour(int row, int column, quint32 colour);
    quint32 GetItemBkColour(int row, int column) const;

    void SetGridLines(GridLines lines);
    GridLines GetGridLines() const { return m_gridLines; }
    // Whole rows are selected.
    void SetListMode(bool listMode);
    void SetEditable(bool editable);
    void SetRowResize(bool resize);
    void SetColumnResize(bool resize);
    void AutoSizeRows();

    // One row at most is selected.
    void SetSingleRowSelection(bool single);
    // Whether the focus cell gets a frame, and whether its heading is highlighted.
    void SetFrameFocusCell(bool frame) { m_bFrameFocusCell = frame; }
    bool GetFrameFocusCell() const { return m_bFrameFocusCell; }
    void SetTrackFocusCell(bool track);

    // Sorts the rows below the fixed one with less(rowA, rowB), which compares two
    // rows by their current numbers; rows the comparison finds equal keep their
    // order, and the selected rows stay selected. The heading shows the sort.
    using RowLess = std::function<bool(int rowA, int rowB)>;
    void SortItems(int column, bool ascending, const RowLess& less);
    // -1 before the first sort.
    int GetSortColumn() const { return m_nSortColumn; }
    bool GetSortAscending() const { return m_bSortAscending; }

    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol);
    CCellRange GetSelectedCellRange() const;
    // The cell that has the keyboard focus; invalid when none has.
    CCellID GetFocusCell() const;
    void SetFocusCell(int row, int column);
    void RedrawCell(int row, int column);
    void EnsureVisible(int row, int column);

Q_SIGNALS:
    // A click on a cell, fixed ones excepted.
    void CellClicked(int row, int column);

private:
    bool isFixed(int row) const { return row < m_fixedRows; }
    QTableWidgetItem* cell(int row, int column) const;
    QTableWidgetItem* makeCell(int row, int column);

    int m_fixedRows = 0;
    GridLines m_gridLines = GVL_BOTH;
    QList<QPixmap> m_images;
    bool m_bFrameFocusCell = true;
    int m_nSortColumn = -1;
    bool m_bSortAscending = true;
};
