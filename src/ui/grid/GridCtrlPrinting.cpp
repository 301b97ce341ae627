/*
 * Prints the grid at its screen sizes: everything is laid out in screen pixels, and one painter
 * scale turns these into device pixels. BeginPrinting measures the page, cuts the rows and the
 * columns into spans that fit, and keeps the result in the members that PrintPage and the two
 * print helpers read. A page is one row span combined with one column span, so the page count is
 * the product of the two. Print runs the whole sequence for a paged device; a caller with its own
 * painter calls BeginPrinting, then PrintPage for the pages it wants, then EndPrinting.
 */
#include "GridCtrl.h"

#include "UiText.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {
constexpr int PageTextId = 12369; // "Page "
constexpr int OfTextId = 12370;   // " of "

// Spans of consecutive sizes that fit into the room; one too big stands alone.
QList<std::pair<int, int>> GridPrintSpans(const QList<int>& sizes, int room) {
    // With sizes 30, 40, 50 and a room of 80, the third would make 120, so the spans are 0-1 and
    // 2-2.
    QList<std::pair<int, int>> spans;
    int first = 0, used = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        // The test i > first gives every span at least one entry, even when the room is zero or
        // negative.
        if (i > first && used + sizes[i] > room) {
            spans.push_back({first, i - 1});
            first = i;
            used = 0;
        }
        used += sizes[i];
    }
    if (first < sizes.size()) spans.push_back({first, int(sizes.size()) - 1});
    return spans;
}

// A font of the screen with its size in screen pixels, so that the painter's scale alone sizes it on paper.
QFont GridScreenFont(QFont font, const QWidget& screen) {
    // A 9 point font on a 96 dpi screen becomes 12 pixels; a font already sized in pixels stays as
    // it is.
    if (font.pixelSize() <= 0)
        font.setPixelSize(std::max(1, qRound(font.pointSizeF() * screen.logicalDpiY() / 72.0)));
    return font;
}
} // namespace

void CGridCtrl::SetHeaderFooterFont(const std::optional<QFont>& font, const QColor& colour) {
    m_headerFooterFont = font;
    m_headerFooterColour = colour.isValid() ? colour : QColor(Qt::black);
}

// Set before BeginPrinting and left alone until the last page: PrintPage reads the margins again,
// and other values would no longer match the room the pages were cut for.
void CGridCtrl::SetPrintMarginInfo(int header, int footer, int left, int right, int top, int bottom,
                                   int gap) {
    m_printMargins = {header, footer, left, right, top, bottom, gap};
}

int CGridCtrl::BeginPrinting(QPainter& painter) {
    QPaintDevice* device = painter.device();
    // What the screen shows, at the same size on paper.
    m_printScale = device && logicalDpiX() > 0 ? double(device->logicalDpiX()) / logicalDpiX() : 1.0;
    // The page in screen pixels: a device of 1200 dpi and a screen of 96 give a scale of 12.5, so
    // 10000 device pixels across become 800.
    m_printPage = device
                      ? QSize(qRound(device->width() / m_printScale), qRound(device->height() / m_printScale))
                      : QSize();
    const QFontMetrics metrics(GridScreenFont(font(), *this));
    m_lineHeight = metrics.height();
    m_charWidth = std::max(1, metrics.averageCharWidth());
    const QFontMetrics headerMetrics(GridScreenFont(m_headerFooterFont.value_or(font()), *this));
    const PrintMargins& m = m_printMargins;

    const int headingHeight = m_fixedRows > 0 ? horizontalHeader()->height() : 0;
    // Room for the rows of one page. What is subtracted here must match what PrintPage and
    // printHeaderFooter take up, or rows run into the footer.
    int room = m_printPage.height() - (m.top + m.bottom) * m_lineHeight - headingHeight;
    if (m_bPrintHeader) room -= m.header * headerMetrics.height() + m.gap * m_lineHeight;
    if (m_bPrintFooter) room -= m.footer * headerMetrics.height() + m.gap * m_lineHeight;
    QList<int> heights;
    for (int row = 0; row < rowCount(); ++row)
        heights << rowHeight(row);
    QList<int> widths;
    for (int column = 0; column < columnCount(); ++column)
        widths << columnWidth(column);

    m_rowPages.clear();
    for (const auto& [first, last] : GridPrintSpans(heights, room))
        m_rowPages.push_back({first, last});
    // A grid without rows still gets one page; the span 0 to -1 makes the row loop of PrintPage
    // run zero times, while title, heading and footer are drawn.
    if (m_rowPages.isEmpty()) m_rowPages.push_back({0, -1});
    m_columnPages.clear();
    for (const auto& [first, last] :
         GridPrintSpans(widths, m_printPage.width() - (m.left + m.right) * m_charWidth))
        m_columnPages.push_back({first, last});
    if (m_columnPages.isEmpty()) m_columnPages.push_back({0, -1});
    return GetPrintPageCount();
}

void CGridCtrl::PrintPage(QPainter& painter, int page) {
    // Without a layout the page count is 0, so this also keeps the divisions below from dividing
    // by zero.
    if (page < 1 || page > GetPrintPageCount()) return;
    // All rows of the first columns, then all rows of the columns that follow.
    const PrintSpan rows = m_rowPages[(page - 1) % m_rowPages.size()];
    // With 3 row spans and 2 column spans, page 4 takes row span 0 and column span 1.
    const PrintSpan columns = m_columnPages[(page - 1) / m_rowPages.size()];
    const PrintMargins& m = m_printMargins;
    // Saved and restored for each page, since the scale would otherwise multiply with that of the
    // page before.
    painter.save();
    painter.scale(m_printScale, m_printScale);
    printHeaderFooter(painter, page);

    const QFontMetrics headerMetrics(GridScreenFont(m_headerFooterFont.value_or(font()), *this));
    int y = m.top * m_lineHeight;
    if (m_bPrintHeader) y += m.header * headerMetrics.height() + m.gap * m_lineHeight;
    const int left = m.left * m_charWidth;
    if (m_fixedRows > 0) {
        const int height = horizontalHeader()->height();
        int x = left;
        for (int column = columns.first; column <= columns.last; ++column) {
            printCell(painter, 0, column, QRect(x, y, columnWidth(column), height));
            x += columnWidth(column);
        }
        y += height;
    }
    for (int row = rows.first; row <= rows.last; ++row) {
        int x = left;
        for (int column = columns.first; column <= columns.last; ++column) {
            // The spans and rowHeight count rows below the heading, printCell counts the heading
            // too, hence the added m_fixedRows.
            printCell(painter, row + m_fixedRows, column, QRect(x, y, columnWidth(column), rowHeight(row)));
            x += columnWidth(column);
        }
        y += rowHeight(row);
    }
    painter.restore();
}

// Paints in layers: background, lines, image, text. Heading cells get a full frame whatever grid
// lines are chosen.
void CGridCtrl::printCell(QPainter& painter, int row, int column, const QRect& rect) const {
    const CGridCellModel::Cell* source = cell(row, column);
    if (source && source->hasBg) painter.fillRect(rect, QColor::fromRgba(source->bg));
    const bool heading = isFixed(row);
    if (heading || m_gridLines != GVL_NONE) {
        // Width 0 is a cosmetic pen, one device pixel wide whatever the painter's scale.
        painter.setPen(QPen(Qt::black, 0));
        if (heading || m_gridLines == GVL_BOTH)
            painter.drawRect(rect);
        else if (m_gridLines == GVL_HORZ)
            painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        else
            painter.drawLine(rect.topRight(), rect.bottomRight());
    }
    // A cell never written has its lines by now, and nothing else to draw.
    if (!source) return;
    QRect textRect = rect.adjusted(2, 1, -2, -1);
    if (const int image = GetItemImage(row, column); image >= 0 && image < m_images.size()) {
        const QPixmap& picture = m_images[image];
        painter.drawPixmap(textRect.left(), textRect.top() + (textRect.height() - picture.height()) / 2,
                           picture);
        // The text starts 2 pixels right of the image, and the narrower rectangle also shortens
        // the width it is elided to.
        textRect.setLeft(textRect.left() + picture.width() + 2);
    }
    // Set before the text is elided, because painter.fontMetrics() measures with the painter's
    // current font.
    painter.setFont(GridScreenFont(GetItemFont(row, column), *this));
    const QColor ink = GetItemFgColour(row, column);
    painter.setPen(ink.isValid() ? ink : palette().color(QPalette::Text));
    int flags = source->hasAlignment ? source->alignment : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (wordWrap()) flags |= Qt::TextWordWrap;
    const QString shown = GetItemText(row, column);
    const QString text =
        wordWrap() ? shown : painter.fontMetrics().elidedText(shown, textElideMode(), textRect.width());
    painter.drawText(textRect, flags, text);
}

void CGridCtrl::printHeaderFooter(QPainter& painter, int page) const {
    const PrintMargins& m = m_printMargins;
    const QFont text = GridScreenFont(m_headerFooterFont.value_or(font()), *this);
    const int height = QFontMetrics(text).height();
    const int left = m.left * m_charWidth;
    const int width = m_printPage.width() - (m.left + m.right) * m_charWidth;
    painter.setFont(text);
    painter.setPen(m_headerFooterColour);
    // An empty title draws nothing, but its lines stay reserved, as the layout looks at
    // m_bPrintHeader alone.
    if (m_bPrintHeader && !m_printTitle.isEmpty())
        painter.drawText(QRect(left, m.top * m_lineHeight, width, m.header * height),
                         Qt::AlignHCenter | Qt::AlignVCenter, m_printTitle);
    if (m_bPrintFooter) {
        const QString footer = LoadUiString(PageTextId) + QString::number(page) + LoadUiString(OfTextId) +
                               QString::number(GetPrintPageCount());
        // Measured up from the page's lower edge, so the footer keeps its place on a page with few
        // rows.
        const int top = m_printPage.height() - m.bottom * m_lineHeight - m.footer * height;
        painter.drawText(QRect(left, top, width, m.footer * height), Qt::AlignHCenter | Qt::AlignVCenter,
                         footer);
    }
}

// Dropping the spans sets the page count to 0, and PrintPage then draws nothing until the next
// BeginPrinting.
void CGridCtrl::EndPrinting() {
    m_rowPages.clear();
    m_columnPages.clear();
}

int CGridCtrl::Print(QPagedPaintDevice& device) {
    QPainter painter(&device);
    const int pages = BeginPrinting(painter);
    for (int page = 1; page <= pages; ++page) {
        // The painter starts out on the first page, so a new one is begun only before the second
        // and later pages.
        if (page > 1) device.newPage();
        PrintPage(painter, page);
    }
    EndPrinting();
    return pages;
}
