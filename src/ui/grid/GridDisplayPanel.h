#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

class CGridDisplayPanel;
class QPainter;

// What the panel reports to its owner: a click on the left arrow (1), the
// title (2), the right arrow (3) or a cell (4). Row, column and index are 0
// except for a cell; the text is the cell's, the title's, or empty for an arrow.
struct GridDisplayNotify {
    static constexpr int Code = 256;
    enum Action { PrevArrow = 1, Title = 2, NextArrow = 3, Cell = 4 };
    CGridDisplayPanel* from = nullptr;
    int code = Code;
    int action = 0;
    int row = 0;
    int column = 0;
    int index = 0;
    QString text;
};

// A list of short texts shown as a grid of cells, a page at a time, under an
// optional title line with paging arrows and an optional row of headings.
// The owner sets the members, then calls CreateFonts, UpdateArrows and
// SizeToContent as needed (ClampPage first after a change of the cells).
class CGridDisplayPanel : public QWidget {
public:
    // Hover styles of the title, the arrows and the cells.
    enum Hover { HoverNone = 0, HoverRectangle = 1, HoverUnderline = 2, HoverInverted = 3 };
    // Cell marks, combined by bits.
    enum Mark { MarkBold = 1, MarkRectangle = 2, MarkEllipse = 4, MarkColour = 8 };
    // The answer is true when the owner took the click over: the panel then
    // skips its own action (turning the page).
    using NotifyHandler = std::function<bool(const GridDisplayNotify&)>;

    // With a parent the panel is a child window, else a frameless tool window.
    explicit CGridDisplayPanel(QWidget* parent = nullptr);

    void CreateFonts();
    void FindWidestText();
    QSize GetContentSize() const;
    void SizeToContent();
    void UpdateArrows();
    void ClampPage();
    bool IsCellDisabled(int index) const;
    int PageCount() const;
    // Reports a click and, unless the owner takes it over, pages.
    void Notify(int action, int row, int column, int index, const QString& text);
    void SetNotifyHandler(NotifyHandler handler) { m_notify = std::move(handler); }

    // The hit rectangles of the current page, in widget coordinates.
    QRect PrevArrowRect() const { return m_rcPrev; }
    QRect TitleRect() const { return m_rcTitle; }
    QRect NextArrowRect() const { return m_rcNext; }
    // The rectangle of the cell position; empty when the page has no cell there.
    QRect CellRect(int row, int column) const;

    QColor m_crBackground{255, 255, 255};
    QColor m_crTitleText{0, 0, 0};
    QColor m_crCellText{0, 0, 0};
    QColor m_crHeadings{128, 128, 128};
    QColor m_crDisabledText{192, 192, 192};
    QColor m_crBorder{0, 0, 0};
    QColor m_crHoverFrame{192, 192, 192};
    QColor m_crMarkText{255, 0, 0};
    int m_nMargin = 4;
    int m_nTitlePoints = 14;
    QSize m_sizeTitle{0, 0};
    int m_nCellGap = 4;
    int m_nCellPoints = 10;
    QSize m_sizeCell{0, 0};
    int m_nRows = 6;
    int m_nColumns = 7;
    int m_nPage = 0;
    bool m_bBorder = false;
    QString m_strTitle = QStringLiteral("TEST");
    QList<QString> m_arrCells;
    QString m_strWidest = QStringLiteral("88");
    bool m_bTitleClickable = false;
    bool m_bCellsClickable = true;
    QList<std::pair<int, int>> m_arrDisabled; // inclusive ranges of cell indexes
    bool m_bPrevEnabled = false;
    bool m_bNextEnabled = false;
    int m_nArrowMode = 1; // 1 by page position, 2 always live, 3 no arrows
    int m_nTitleHover = HoverNone;
    int m_nArrowHover = HoverNone;
    int m_nCellHover = HoverUnderline;
    QMap<int, int> m_mapMarks;
    bool m_bHeadings = false;
    QList<QString> m_arrHeadings;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool HasTitleLine() const { return !m_strTitle.isEmpty() || m_nArrowMode != 3; }
    int CellsPerPage() const { return m_nRows * m_nColumns; }
    // The hit rectangles for the present size and page.
    void Layout();
    void PaintTitleLine(QPainter& painter);
    void PaintArrow(QPainter& painter, const QRect& box, bool pointsLeft);
    void PaintCells(QPainter& painter);
    // Draws an item with the marks of the hover style when the pointer is on it.
    void PaintHovered(QPainter& painter, const QRect& item, int style, int grow,
                      const std::function<void()>& draw);

    QFont m_fontTitle;
    QFont m_fontCell;
    QRect m_rcPrev;
    QRect m_rcTitle;
    QRect m_rcNext;
    QList<QList<QRect>> m_arrCellRects;
    int m_nExtra = 0;     // extra width per column beyond the content
    int m_nHeadingsY = 0; // top of the headings, or of the cells without headings
    int m_nCellsY = 0;
    QPoint m_ptHover{-1, -1};
    NotifyHandler m_notify;
};
