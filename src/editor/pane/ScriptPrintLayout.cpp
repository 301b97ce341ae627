/*
 * Prints a list of text lines as numbered pages on a paged device. Print measures how many wrapped
 * rows each trimmed line takes, hands those counts to Paginate, and draws the resulting slices
 * page by page between a caption and a footer. Measuring and drawing must share the font, width
 * and text flags, because slices are placed by the row counts taken while measuring.
 */
#include "ScriptPrintLayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRect>
#include <algorithm>

namespace {
// Three rows above the lines for the caption and three below for the footer.
constexpr int HeaderRows = 3;
constexpr int FooterRows = 3;
constexpr int TextFlags = Qt::TextWordWrap | Qt::TextExpandTabs;

// Leading indentation stays. A line of nothing but white space becomes empty, which Print counts
// as one row without measuring it.
QString trimmedLineEnd(const QString& line) {
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    return line.left(end);
}
} // namespace

QList<CScriptPrintLayout::Page> CScriptPrintLayout::Paginate(const QList<int>& rowsPerLine, int rowsPerPage) {
    QList<Page> pages;
    rowsPerPage = std::max(1, rowsPerPage);
    Page page;
    int used = 0;
    const auto nextPage = [&] {
        pages.append(page);
        page.clear();
        used = 0;
    };
    for (int line = 0; line < rowsPerLine.size(); ++line) {
        const int rows = std::max(1, rowsPerLine.at(line));
        if (used + rows <= rowsPerPage) {
            page.append({line, 0, rows});
            used += rows;
            continue;
        }
        // A page with nothing on it is not closed, so a tall first line leaves no blank sheet
        // before it.
        if (used > 0) nextPage();
        // Taller than a page: page-sized slices, the last one shared with what follows.
        for (int first = 0; first < rows; first += rowsPerPage) {
            const int slice = std::min(rowsPerPage, rows - first);
            if (used > 0) nextPage();
            page.append({line, first, slice});
            used = slice;
        }
    }
    // An empty list still yields one empty page, which Print gives its caption and "Page 1 of 1".
    if (!page.isEmpty() || pages.isEmpty()) pages.append(page);
    return pages;
}

bool CScriptPrintLayout::Print(QPagedPaintDevice& device, const QStringList& lines, const QString& caption,
                               const QDateTime& printedAt) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // Device pixels per millimetre, the fractions dropped.
    const int perMmX = std::max(1, device.width() / std::max(1, device.widthMM()));
    const int perMmY = std::max(1, device.height() / std::max(1, device.heightMM()));
    // With 4960 pixels across 210 mm, a millimetre counts as 23 pixels and the 25 mm side margin
    // as 575.
    const QRect area(QPoint(25 * perMmX, int(12.5 * perMmY)),
                     QPoint(device.width() - 25 * perMmX, device.height() - int(12.5 * perMmY)));

    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setWeight(QFont::Normal);
    font.setPixelSize(std::max(1, qRound(10.0 * device.logicalDpiY() / 72.0)));
    painter.setFont(font);
    const QFontMetrics metrics(font, &device);
    const int lineHeight = std::max(1, metrics.height());
    const int rowsPerPage = std::max(1, area.height() / lineHeight - HeaderRows - FooterRows);

    QStringList text;
    QList<int> rows;
    for (const QString& line : lines) {
        text.append(trimmedLineEnd(line));
        if (text.last().isEmpty()) {
            rows.append(1);
            continue;
        }
        const QRect needed =
            painter.boundingRect(QRect(0, 0, area.width(), lineHeight), TextFlags, text.last());
        // Rounded up: 41 pixels at a line height of 20 take 3 rows.
        rows.append(std::max(1, (needed.height() + lineHeight - 1) / lineHeight));
    }
    const QList<Page> pages = Paginate(rows, rowsPerPage);

    const QLocale locale;
    const QString date = locale.toString(printedAt, QLocale::ShortFormat);
    for (int number = 0; number < pages.size(); ++number) {
        if (number > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        const QRect header(area.left(), area.top(), area.width(), HeaderRows * lineHeight);
        painter.drawText(header, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, caption);
        int used = 0;
        for (const Slice& slice : pages.at(number)) {
            const QRect band(area.left(), area.top() + (used + HeaderRows) * lineHeight, area.width(),
                             slice.rows * lineHeight);
            // A slice shows its rows of the whole wrapped line.
            painter.save();
            painter.setClipRect(band);
            // The whole line is laid out again, moved up by the rows already printed: with
            // firstRow 5 and a line height of 20 it starts 100 pixels above the band, and the clip
            // hides what lies outside.
            painter.drawText(QRect(band.left(), band.top() - slice.firstRow * lineHeight, band.width(),
                                   rows.at(slice.line) * lineHeight),
                             TextFlags, text.at(slice.line));
            painter.restore();
            used += slice.rows;
        }
        const QRect footer(area.left(), area.bottom() - FooterRows * lineHeight, area.width(),
                           FooterRows * lineHeight);
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, date);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine,
                         QStringLiteral("Page %1 of %2").arg(number + 1).arg(pages.size()));
    }
    return painter.end();
}
