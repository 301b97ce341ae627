#pragma once
#include "GridCellModel.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CGridTextWidths;
class QPagedPaintDevice;
class QPainter;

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
// Its model holds each cell compactly, so that a grid of many rows fills quickly.
class CGridCtrl : public QTableView {
    Q_OBJECT
public:
    enum GridLines { GVL_NONE = 0, GVL_HORZ = 1, GVL_VERT = 2, GVL_BOTH = 3 };

    explicit CGridCtrl(QWidget* parent = nullptr);
    ~CGridCtrl() override;

    // The rows below the heading, as the view counts them.
    int rowCount() const;
    int columnCount() const;
    void setRowCount(int rows);
    void setColumnCount(int columns);
    void removeRow(int row);
    // Every cell and heading emptied; the rows and columns stay.
    void clear();

    void SetRowCount(int rows);
    int GetRowCount() const;
    void SetColumnCount(int columns);
    int GetColumnCount() const { return columnCount(); }
    // The heading row; at most one.
    void SetFixedRowCount(int rows);
    int GetFixedRowCount() const { return m_fixedRows; }

    void SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    // Whether anything was ever written to the cell.
    bool HasItem(int row, int column) const { return cell(row, column) != nullptr; }
    // Text, font and colours of a cell at once, as the four setters leave them.
    void SetItemCell(int row, int column, const QString& text, const QFont& font, const QColor& fgColour,
                     const QColor& bkColour = QColor());
    void SetItemData(int row, int column, qint64 data);
    qint64 GetItemData(int row, int column) const;
    void SetImageList(const QList<QPixmap>& images) { m_images = images; }
    // Images for an image list: none, an empty check box, a ticked one, as the style draws them.
    static QList<QPixmap> CheckBoxImages(const QWidget& widget);
    // -1 for no image.
    void SetItemImage(int row, int column, int image);
    int GetItemImage(int row, int column) const;
    // Where the cell's text sits; the view's own place until one is set.
    void SetItemAlignment(int row, int column, Qt::Alignment alignment);
    // A cell's own font; the grid's font until one is set.
    void SetItemFont(int row, int column, const QFont& font);
    QFont GetItemFont(int row, int column) const;
    // An empty row before the row (the rows from it move down); below the fixed row.
    void InsertRow(int row);
    void DeleteRow(int row);

    void DeleteColumn(int column);
    void DeleteNonFixedRows();
    // Each column as wide as its widest text, the heading's included.
    void AutoSizeColumns();
    // Long texts break onto further lines of their row instead of being cut short.
    void SetWordBreak(bool wordBreak);

    void SetGridLines(GridLines lines);
    // The lines of a report's "horizontal" and "vertical" grid choices.
    static GridLines GridLinesFor(bool horizontal, bool vertical) {
        return GridLines((horizontal ? GVL_HORZ : GVL_NONE) | (vertical ? GVL_VERT : GVL_NONE));
    }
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

    // A combo cell offers its choices in a drop-down list, where only a choice can
    // be taken; a click opens it. No choices make the cell a plain text cell again.
    void SetCellCombo(int row, int column, const QStringList& choices);
    QStringList GetCellCombo(int row, int column) const;
    void SetItemReadOnly(int row, int column, bool readOnly);
    bool IsItemReadOnly(int row, int column) const;
    // Cell colours; an invalid colour is the grid's default.
    void SetItemBkColour(int row, int column, const QColor& colour = QColor());
    QColor GetItemBkColour(int row, int column) const;
    void SetItemFgColour(int row, int column, const QColor& colour = QColor());
    QColor GetItemFgColour(int row, int column) const;
    // Every cell below the heading gets the default colours back.
    void ResetItemColours();
    // A column of width 0 is hidden, and the mouse cannot widen it.
    void SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    // The heading row's height is that of the heading.
    void SetRowHeight(int row, int height);
    int GetRowHeight(int row) const;
    // Off while many cells change; on again repaints once.
    void SetRedraw(bool redraw);

    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol);
    CCellRange GetSelectedCellRange() const;
    // The cell that has the keyboard focus; invalid when none has.
    CCellID GetFocusCell() const;
    void SetFocusCell(int row, int column);
    void RedrawCell(int row, int column);
    void EnsureVisible(int row, int column);

    // --- Printing: the cells at their screen sizes, the heading row on every page,
    // the columns that do not fit on further pages, a title in the page header and
    // "Page n of m" in the footer.
    void SetPrintTitle(const QString& title) { m_printTitle = title; }
    QString GetPrintTitle() const { return m_printTitle; }
    void SetPrintHeader(bool header) { m_bPrintHeader = header; }
    void SetPrintFooter(bool footer) { m_bPrintFooter = footer; }
    // The font of header and footer; none: the grid's own.
    void SetHeaderFooterFont(const std::optional<QFont>& font, const QColor& colour = Qt::black);
    // Margins in lines (header, footer, top, bottom, gap) and characters (left, right).
    void SetPrintMarginInfo(int header, int footer, int left, int right, int top, int bottom, int gap);
    // Lays the grid out on the pages of the painter's device; the number of pages.
    int BeginPrinting(QPainter& painter);
    int GetPrintPageCount() const { return int(m_rowPages.size() * m_columnPages.size()); }
    // Page 1 to GetPrintPageCount, after BeginPrinting.
    void PrintPage(QPainter& painter, int page);
    void EndPrinting();
    // Every page onto the device; the number of pages.
    int Print(QPagedPaintDevice& device);

protected:
    // While the grid sizes its columns, texts of one line in plain characters are
    // measured from their characters, and only the widest are laid out.
    int sizeHintForColumn(int column) const override;

Q_SIGNALS:
    // A click on a cell, fixed ones excepted.
    void CellClicked(int row, int column);
    // As the view reports them: rows below the heading, from 0.
    void cellDoubleClicked(int row, int column);
    void cellEntered(int row, int column);
    // An edit of the cell begins, and the edit has stored its text.
    void CellBeginEdit(int row, int column);
    void CellEndEdit(int row, int column);

private:
    struct PrintSpan {
        int first = 0, last = -1;
    };
    void printCell(QPainter& painter, int row, int column, const QRect& rect) const;
    void printHeaderFooter(QPainter& painter, int page) const;

    bool isFixed(int row) const { return row < m_fixedRows; }
    // Null for a cell never written.
    const CGridCellModel::Cell* cell(int row, int column) const;
    // The cell to write, or null out of range; tell the model with changed().
    CGridCellModel::Cell* makeCell(int row, int column);
    void changed(int row, int column);
    struct RowSizer;
    int cellHeightHint(int row, int column) const;
    int plainRowHint(RowSizer& sizer, int row) const;

    int m_fixedRows = 0;
    QSet<int> m_zeroWidthColumns;
    GridLines m_gridLines = GVL_BOTH;
    QList<QPixmap> m_images;
    bool m_bFrameFocusCell = true;
    int m_nSortColumn = -1;
    bool m_bSortAscending = true;
    CGridCellModel* m_cells = nullptr;
    // Character and pair widths of the fonts whose texts were measured.
    CGridTextWidths& textWidths(const QFont& font) const;
    void forgetMeasuredTexts() const;
    mutable std::vector<std::pair<QFont, std::unique_ptr<CGridTextWidths>>> m_textWidths;

    QString m_printTitle;
    bool m_bPrintHeader = true;
    bool m_bPrintFooter = true;
    std::optional<QFont> m_headerFooterFont;
    QColor m_headerFooterColour = Qt::black;
    struct PrintMargins {
        int header = 1, footer = 1, left = 1, right = 1, top = 1, bottom = 1, gap = 1;
    } m_printMargins;
    // The layout of the print job in screen units, made by BeginPrinting.
    double m_printScale = 1.0;
    QSize m_printPage;
    int m_lineHeight = 0, m_charWidth = 0;
    QList<PrintSpan> m_rowPages, m_columnPages;
};
