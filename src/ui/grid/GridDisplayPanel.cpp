/*
 * Lays out, paints and hit-tests a paged grid of texts. CreateFonts measures m_sizeTitle and
 * m_sizeCell, GetContentSize turns them into a widget size, and Layout turns the actual size and
 * m_nPage into the rectangles that clicks and hover effects are tested against. A left click on a
 * live item goes to Notify, which asks the owner's handler first and turns the page only if the
 * click is left to the panel. A mouse move just stores the pointer position and requests a
 * repaint, in which PaintHovered picks out the item under the pointer. A new title, widest text or
 * point size changes the measured sizes only once CreateFonts runs again.
 */
#include "GridDisplayPanel.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
// One remembered pointer position for all panels, so that a move repaints
// only when the pointer really moved.
QPoint s_lastGridMouse(-1, -1);

QFont ArialFont(int points) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    font.setPointSize(points);
    return font;
}

// The height is the font's line height, not that of the particular text, so an empty text still
// gets a full line.
QSize Extent(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

// Text drawn from its top-left corner on the painter's background.
void DrawTextAt(QPainter& painter, const QPoint& at, const QString& text) {
    // Measures with the painter's current font, so callers set the font before they draw.
    const QSize size = Extent(painter.font(), text);
    painter.drawText(QRect(at, size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}
} // namespace

CGridDisplayPanel::CGridDisplayPanel(QWidget* parent)
    : QWidget(parent, parent ? Qt::Widget : Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("gridDisplayPanel"));
    // Without tracking, moves would arrive only while a button is held, and hover effects need
    // them at any time.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(0, 0, 100, 100);
    CreateFonts();
    UpdateArrows();
    SizeToContent();
}

void CGridDisplayPanel::CreateFonts() {
    m_fontTitle = ArialFont(m_nTitlePoints);
    m_fontCell = ArialFont(m_nCellPoints);
    m_sizeTitle = Extent(m_fontTitle, m_strTitle);
    m_sizeCell = Extent(m_fontCell, m_strWidest);
    Layout();
}

// Changes only m_strWidest; the column width follows when CreateFonts measures it. Of equally wide
// texts the first wins, and an empty list gives an empty text.
void CGridDisplayPanel::FindWidestText() {
    const QFontMetrics metrics(font());
    QString widest;
    int widestWidth = -1;
    for (const QString& text : m_arrCells) {
        const int width = metrics.horizontalAdvance(text);
        if (width > widestWidth) {
            widestWidth = width;
            widest = text;
        }
    }
    m_strWidest = widest;
}

// The 16 is two 8-pixel arrows, and 4 * m the margins outside and between arrows and title. The "-
// g" drops the gap after the last column or row. With m = g = 4, 7 columns, 6 rows, a 16x15 cell
// and a title 40 wide and 20 high, the width is max(72, 144) = 144 and the height 19 * 6 + 12 - 4
// + 20 = 142; headings add 19.
QSize CGridDisplayPanel::GetContentSize() const {
    const int m = m_nMargin;
    const int g = m_nCellGap;
    const int width =
        std::max(m_sizeTitle.width() + 16 + 4 * m, (m_sizeCell.width() + g) * m_nColumns - g + 2 * m);
    int height = (m_sizeCell.height() + g) * m_nRows;
    height += HasTitleLine() ? 3 * m - g + std::max(m_sizeTitle.height(), 8) : 2 * m - g;
    if (m_bHeadings) height += m_sizeCell.height() + g;
    return {width, height};
}

void CGridDisplayPanel::SizeToContent() {
    resize(GetContentSize());
    // A resize to the same size sends no resize event, and a hidden widget gets it later, so the
    // rectangles are brought up to date here.
    Layout();
    update();
}

// Rounds up: with 42 cells per page, 42 cells give 83 / 42 = 1 page, 43 give 84 / 42 = 2, and none
// give 0.
int CGridDisplayPanel::PageCount() const {
    const int perPage = CellsPerPage();
    if (perPage <= 0) return 0;
    return (int(m_arrCells.size()) + perPage - 1) / perPage;
}

// In mode 2 the arrows stay live on the first and last page too; Notify then still reports the
// click but leaves the page alone. With no cells, the page test turns both arrows off, as 0 < -1
// fails.
void CGridDisplayPanel::UpdateArrows() {
    if (m_nArrowMode == 2) {
        m_bPrevEnabled = m_bNextEnabled = true;
    } else if (m_nArrowMode == 3) {
        m_bPrevEnabled = m_bNextEnabled = false;
    } else {
        m_bPrevEnabled = m_nPage > 0;
        m_bNextEnabled = m_nPage < PageCount() - 1;
    }
}

void CGridDisplayPanel::ClampPage() {
    // The inner max keeps the upper bound at 0 when there are no pages, since std::clamp needs
    // bounds in order. Page 3 with 50 cells at 42 per page becomes page 1. The arrow flags are not
    // touched, so UpdateArrows has to follow.
    m_nPage = std::clamp(m_nPage, 0, std::max(PageCount() - 1, 0));
    Layout();
}

// The index counts through the whole list, not within the page, so a range may span pages.
bool CGridDisplayPanel::IsCellDisabled(int index) const {
    return std::any_of(m_arrDisabled.cbegin(), m_arrDisabled.cend(),
                       [index](const auto& range) { return index >= range.first && index <= range.second; });
}

QRect CGridDisplayPanel::CellRect(int row, int column) const {
    if (row < 0 || row >= m_arrCellRects.size() || column < 0 || column >= m_arrCellRects[row].size())
        return {};
    return m_arrCellRects[row][column];
}

void CGridDisplayPanel::Notify(int action, int row, int column, int index, const QString& text) {
    const GridDisplayNotify record{this, GridDisplayNotify::Code, action, row, column, index, text};
    if (m_notify && m_notify(record)) return;
    // Read after the handler has run, so a page the handler set itself is the starting point.
    // Title and cell clicks change nothing here and return below.
    const int before = m_nPage;
    if (action == GridDisplayNotify::PrevArrow && m_nPage >= 1)
        --m_nPage;
    else if (action == GridDisplayNotify::NextArrow && m_nPage < PageCount() - 1)
        ++m_nPage;
    if (m_nPage == before) return;
    UpdateArrows();
    Layout();
    update();
}

// Must run after any change of size, page, measured sizes or grid shape. Paging rebuilds the cell
// rectangles from scratch, so none from the former page remain.
void CGridDisplayPanel::Layout() {
    const int m = m_nMargin;
    const int g = m_nCellGap;
    const int cw = m_sizeCell.width();
    const int ch = m_sizeCell.height();
    const QRect client = rect();
    if (HasTitleLine()) {
        const int th = m_sizeTitle.height();
        m_rcTitle = QRect(client.left() + (client.width() - m_sizeTitle.width()) / 2, client.top() + m,
                          m_sizeTitle.width(), th);
        const int middle = client.top() + m + th / 2;
        m_rcPrev = QRect(client.left() + m, middle - 4, 8, 8);
        m_rcNext = QRect(client.left() + client.width() - m - 8, middle - 4, 8, 8);
        m_nHeadingsY = client.top() + th + 2 * m;
    } else {
        m_rcTitle = m_rcPrev = m_rcNext = QRect();
        m_nHeadingsY = client.top() + m;
    }
    // Spare width is shared out evenly and the remainder of the division stays at the right. With
    // 186 pixels for a content width of 144 and 7 columns, each column gets 6 more; for m = g = 4
    // and cells 16 wide, column 2 then starts at 26 * 2 + 4 = 56 and its rectangle 3 further on,
    // at 59.
    m_nExtra = m_nColumns > 0 ? (client.width() - GetContentSize().width()) / m_nColumns : 0;
    m_nCellsY = m_nHeadingsY + (m_bHeadings ? ch + g : 0);

    m_arrCellRects.clear();
    for (int row = 0; row < m_nRows; ++row) {
        QList<QRect> rects;
        for (int column = 0; column < m_nColumns; ++column) {
            // Cells run row by row, page after page: on page 1 of a 6 by 7 grid, row 2, column 3
            // is (6 + 2) * 7 + 3 = 59.
            const int index = (m_nPage * m_nRows + row) * m_nColumns + column;
            if (index >= m_arrCells.size()) {
                // A null rectangle keeps the column positions aligned on a partly filled page, and
                // it contains no point, so it cannot be hit.
                rects.append(QRect());
                continue;
            }
            // Centred on the cell's text, which sits in the middle of its column.
            const int x = (g + cw + m_nExtra) * column + m + client.left() + m_nExtra / 2;
            rects.append(QRect(x, m_nCellsY + (ch + g) * row, cw, ch));
        }
        m_arrCellRects.append(rects);
    }
}

void CGridDisplayPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void CGridDisplayPanel::paintEvent(QPaintEvent*) {
    // The public members can change without a Layout call, so the rectangles are renewed before
    // anything is drawn from them.
    Layout();
    QPainter painter(this);
    painter.fillRect(rect(), m_crBackground);
    if (m_bBorder) {
        painter.setPen(QPen(m_crBorder, 1));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the rectangle's width and height; shrinking
        // it keeps the right and bottom edges visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // Text fills its own background in this mode, and PaintHovered relies on that background
    // colour when it inverts an item.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(m_crBackground);
    if (HasTitleLine()) PaintTitleLine(painter);
    PaintCells(painter);
}

void CGridDisplayPanel::PaintTitleLine(QPainter& painter) {
    painter.setFont(m_fontTitle);
    painter.setPen(m_crTitleText);
    const bool titleLive = m_bTitleClickable && !m_strTitle.isEmpty();
    PaintHovered(painter, m_rcTitle, titleLive ? m_nTitleHover : HoverNone, 1,
                 [&] { DrawTextAt(painter, m_rcTitle.topLeft(), m_strTitle); });
    painter.setPen(m_crHeadings);
    if (m_bPrevEnabled)
        PaintHovered(painter, m_rcPrev, m_nArrowHover, 2, [&] { PaintArrow(painter, m_rcPrev, true); });
    if (m_bNextEnabled)
        PaintHovered(painter, m_rcNext, m_nArrowHover, 2, [&] { PaintArrow(painter, m_rcNext, false); });
}

// Draws eight one-pixel columns from the flat side to the tip, the last of them empty. Height 8
// covers middle - 4 to middle + 3; the -1 is there because drawLine includes both end points.
void CGridDisplayPanel::PaintArrow(QPainter& painter, const QRect& box, bool pointsLeft) {
    static constexpr int kHeights[] = {8, 6, 6, 4, 4, 2, 2, 0};
    const int middle = box.top() + 4;
    for (int i = 0; i < 8; ++i) {
        if (kHeights[i] == 0) continue;
        const int x = pointsLeft ? box.right() - i : box.left() + i;
        painter.drawLine(x, middle - kHeights[i] / 2, x, middle + kHeights[i] / 2 - 1);
    }
}

void CGridDisplayPanel::PaintCells(QPainter& painter) {
    painter.setFont(m_fontCell);
    const int cw = m_sizeCell.width();
    const int left = rect().left() + m_nMargin;
    auto columnX = [&](int column) { return (m_nCellGap + cw + m_nExtra) * column + left; };

    if (m_bHeadings) {
        painter.setPen(m_crHeadings);
        const QFontMetrics metrics(m_fontCell);
        for (int column = 0; column < std::min(m_nColumns, int(m_arrHeadings.size())); ++column) {
            const QString& heading = m_arrHeadings[column];
            const int x = columnX(column) + (cw - metrics.horizontalAdvance(heading) + m_nExtra) / 2;
            DrawTextAt(painter, QPoint(x, m_nHeadingsY), heading);
        }
        // The line lies at the top of the gap that Layout leaves between the headings and the
        // first row.
        const int lineY = m_nHeadingsY + m_sizeCell.height();
        painter.drawLine(left, lineY, rect().right() - m_nMargin, lineY);
    }

    for (int row = 0; row < m_nRows; ++row) {
        for (int column = 0; column < m_nColumns; ++column) {
            const int index = (m_nPage * m_nRows + row) * m_nColumns + column;
            if (index >= m_arrCells.size()) continue;
            const QRect cell = CellRect(row, column);
            const bool disabled = IsCellDisabled(index);
            const int marks = m_mapMarks.value(index, 0);
            // Keeps the pen, the bold font and the brush of one cell from reaching the next.
            painter.save();
            painter.setPen(disabled ? m_crDisabledText : m_crCellText);
            if (marks & MarkBold) {
                QFont bold = painter.font();
                bold.setWeight(QFont::Bold);
                painter.setFont(bold);
            }
            // Set after the disabled colour, so a colour mark wins over it.
            if (marks & MarkColour) painter.setPen(m_crMarkText);
            const QString& text = m_arrCells[index];
            // Measured after the bold font is set, so that bold text is centred by its real width.
            const int x =
                columnX(column) + (cw - QFontMetrics(painter.font()).horizontalAdvance(text) + m_nExtra) / 2;
            const int style = m_bCellsClickable && !disabled ? m_nCellHover : HoverNone;
            PaintHovered(painter, cell, style, 1, [&] { DrawTextAt(painter, QPoint(x, cell.top()), text); });
            if (marks & (MarkRectangle | MarkEllipse)) {
                painter.setBrush(Qt::NoBrush);
                // Lies one pixel outside the cell on all sides, clear of the text.
                const QRect around = cell.adjusted(-1, -1, 0, 0);
                if (marks & MarkRectangle) painter.drawRect(around);
                if (marks & MarkEllipse) painter.drawEllipse(around);
            }
            painter.restore();
        }
    }
}

// Expects the caller to have set pen and background: inversion swaps these two around draw() and
// then puts them back. The grow value widens the frame or fill and lowers the underline, so an
// item whose bottom is 24 is underlined at 25 with grow 1.
void CGridDisplayPanel::PaintHovered(QPainter& painter, const QRect& item, int style, int grow,
                                     const std::function<void()>& draw) {
    const bool hovered = style != HoverNone && item.contains(m_ptHover);
    const QColor text = painter.pen().color();
    const QColor back = painter.background().color();
    const QRect grown = item.adjusted(-grow, -grow, grow, grow);
    if (hovered && style == HoverInverted) {
        painter.fillRect(grown, text);
        painter.setPen(back);
        painter.setBackground(text);
    }
    draw();
    if (!hovered) return;
    if (style == HoverRectangle) {
        painter.save();
        painter.setPen(m_crHoverFrame);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(grown.adjusted(0, 0, -1, -1));
        painter.restore();
    } else if (style == HoverUnderline) {
        const int y = item.bottom() + grow;
        painter.drawLine(item.left(), y, item.right(), y);
    } else if (style == HoverInverted) {
        painter.setPen(text);
        painter.setBackground(back);
    }
}

// The first match wins and ends the search, so a click makes one report at most.
void CGridDisplayPanel::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    Layout();
    if (m_bPrevEnabled && m_rcPrev.contains(point))
        return Notify(GridDisplayNotify::PrevArrow, 0, 0, 0, QString());
    if (!m_strTitle.isEmpty() && m_bTitleClickable && m_rcTitle.contains(point))
        return Notify(GridDisplayNotify::Title, 0, 0, 0, m_strTitle);
    if (m_bNextEnabled && m_rcNext.contains(point))
        return Notify(GridDisplayNotify::NextArrow, 0, 0, 0, QString());
    if (!m_bCellsClickable) return;
    for (int row = 0; row < m_nRows; ++row) {
        for (int column = 0; column < m_nColumns; ++column) {
            const int index = (m_nPage * m_nRows + row) * m_nColumns + column;
            // Disabled and empty cells are passed over, so clicks on them are not reported.
            if (index >= m_arrCells.size() || IsCellDisabled(index) || m_arrCells[index].isEmpty()) continue;
            if (CellRect(row, column).contains(point))
                return Notify(GridDisplayNotify::Cell, row, column, index, m_arrCells[index]);
        }
    }
}

void CGridDisplayPanel::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    const QPoint point = event->position().toPoint();
    if (point == s_lastGridMouse) return;
    s_lastGridMouse = point;
    // Kept in widget coordinates, as the rectangles from Layout are, so PaintHovered can compare
    // them directly.
    m_ptHover = point;
    update();
}
