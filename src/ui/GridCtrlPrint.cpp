/*
 * Prints the grid over as many pages as its visible columns and rows need. Columns and rows are
 * first grouped into bands that fit one page, and then each pair of a row band and a column band
 * becomes a page with the heading repeated on top. All measuring is done in screen pixels; the
 * painter's scale turns them into printer dots.
 */
#include "GridCtrl.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <vector>

namespace {
// Consecutive items whose sizes fit the room together; an item larger than the
// room gets a band of its own and is cut at the edge.
std::vector<std::vector<int>> GridCtrlBands(const std::vector<int>& items, const std::vector<int>& sizes,
                                            int room) {
    // Both lists must have the same length. With a room of 100, sizes 60, 30, 120 and 20 give
    // three bands: 60 with 30, then 120 alone, then 20.
    std::vector<std::vector<int>> bands;
    int used = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (bands.empty() || (used + sizes[i] > room && used > 0)) {
            bands.emplace_back();
            used = 0;
        }
        bands.back().push_back(items[i]);
        used += sizes[i];
    }
    return bands;
}
} // namespace

// Returns the number of pages printed, or 0 when no column is visible or the printer cannot be
// started.
int CGridCtrl::Print(QPrinter& printer) {
    // The visible columns and the rows below the heading, at their screen sizes.
    std::vector<int> columns, widths, rows, heights;
    for (int column = 0; column < columnCount(); ++column) {
        // Hidden columns have no width and would only add empty cells.
        if (GetColumnWidth(column) <= 0) continue;
        columns.push_back(column);
        widths.push_back(GetColumnWidth(column));
    }
    for (int row = m_fixedRows; row < GetRowCount(); ++row) {
        rows.push_back(row);
        heights.push_back(GetRowHeight(row));
    }
    if (columns.empty()) return 0;

    QPainter painter;
    if (!painter.begin(&printer)) return 0;
    // What is one pixel on the screen is as long on paper.
    const double scaleX = double(printer.logicalDpiX()) / std::max(1, logicalDpiX());
    const double scaleY = double(printer.logicalDpiY()) / std::max(1, logicalDpiY());
    const QFontMetrics metrics(font());
    const int charWidth = metrics.averageCharWidth();
    const int lineHeight = metrics.height();
    const PrintMargins& margins = m_printMargins;
    const int left = margins.left * charWidth;
    const int top = (margins.top + margins.header + margins.gap) * lineHeight;
    // Back to screen pixels: at 600 dpi against a 96 dpi screen the scale is 6.25, so 4960 dots
    // become 793 pixels.
    const int pageWidth = int(printer.width() / scaleX);
    const int pageHeight = int(printer.height() / scaleY);
    const int headingHeight = m_fixedRows > 0 ? GetRowHeight(0) : 0;
    const int roomWidth = std::max(1, pageWidth - left - margins.right * charWidth);
    // The heading's height is taken off because it is drawn on each page; the floor of 1 keeps the
    // room positive when margins exceed the paper.
    const int roomHeight =
        std::max(1, pageHeight - top - (margins.bottom + margins.footer) * lineHeight - headingHeight);

    const auto columnBands = GridCtrlBands(columns, widths, roomWidth);
    auto rowBands = GridCtrlBands(rows, heights, roomHeight);
    // A grid without rows still prints its heading.
    if (rowBands.empty()) rowBands.emplace_back();

    // A font in pixels is scaled with the painter, so the text keeps its screen size.
    QFont printFont = font();
    printFont.setPixelSize(std::max(1, QFontInfo(font()).pixelSize()));
    const QColor lines = palette().color(QPalette::Mid);
    const QColor headingFill = palette().color(QPalette::Button);

    const auto drawCell = [&](int row, int column, const QRect& rect) {
        const bool heading = row < m_fixedRows;
        const QTableWidgetItem* source = cell(row, column);
        const QColor fill = heading ? headingFill : GetItemBkColour(row, column);
        painter.fillRect(rect, fill.isValid() ? fill : QColor(Qt::white));
        painter.setPen(lines);
        // drawRect paints its right and bottom lines one pixel outside the given size, hence the
        // shrinking.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        QRect textRect = rect.adjusted(3, 0, -3, 0);
        const int image = heading ? -1 : GetItemImage(row, column);
        // An index outside the image list prints as no image.
        if (image >= 0 && image < m_images.size() && !m_images[image].isNull()) {
            const QPixmap& pixmap = m_images[image];
            painter.drawPixmap(textRect.left(), rect.top() + (rect.height() - pixmap.height()) / 2, pixmap);
            textRect.setLeft(textRect.left() + pixmap.width() + 3);
        }
        const QString text = source ? source->text() : QString();
        if (text.isEmpty()) return;
        QFont cellFont = heading ? printFont : GetItemFont(row, column);
        if (!heading) cellFont.setPixelSize(std::max(1, QFontInfo(cellFont).pixelSize()));
        painter.setFont(cellFont);
        const QColor ink = heading ? QColor() : GetItemFgColour(row, column);
        painter.setPen(ink.isValid() ? ink : QColor(Qt::black));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetrics(cellFont).elidedText(text, Qt::ElideRight, textRect.width()));
    };

    int pages = 0;
    // Pages run across first: two row bands and three column bands give six pages, the first three
    // showing the same rows.
    for (const std::vector<int>& rowBand : rowBands) {
        for (const std::vector<int>& columnBand : columnBands) {
            // begin has already opened the first page.
            if (pages > 0) printer.newPage();
            ++pages;
            // Without save and restore, the scale and offset would add up from page to page.
            painter.save();
            painter.scale(scaleX, scaleY);
            // Comes after the scale, so the margins count in screen pixels.
            painter.translate(left, top);
            // Cuts a row or column larger than the page, keeping it out of the margins.
            painter.setClipRect(QRect(0, 0, roomWidth, roomHeight + headingHeight));
            int x = 0;
            for (int column : columnBand) {
                const int width = GetColumnWidth(column);
                int y = 0;
                if (m_fixedRows > 0) {
                    drawCell(0, column, QRect(x, 0, width, headingHeight));
                    y = headingHeight;
                }
                for (int row : rowBand) {
                    const int height = GetRowHeight(row);
                    drawCell(row, column, QRect(x, y, width, height));
                    y += height;
                }
                x += width;
            }
            painter.restore();
        }
    }
    painter.end();
    return pages;
}
