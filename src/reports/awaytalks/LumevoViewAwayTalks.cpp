/*
 * Shows the away talks either as lines of a grid or as slips drawn with a painter.
 * FillAwayTalksGrid picks the way: without a grid it deals the document's rows out to groups of
 * slips, for one printed page or for all groups in turn; with a grid it writes a line for each
 * row. The rectangles come from CAwayTalkSlipLayout, and the drawing helpers turn them into lines
 * and text. DrawSlipCutGuides changes the rectangle it is given, so callers work out the slip area
 * again after it.
 */
#include "LumevoView.h"

#include "AwayTalkReportRecord.h"
#include "AwayTalkSlipLayout.h"
#include "AwayTalksSetup.h"
#include "GridCtrl.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "LumevoDoc.h"
#include "ReportDateTexts.h"

#include <QPainter>
#include <QPalette>

namespace {
// A heading without the colons a slip label may end in.
QString AwayTalksHeading(QString label) {
    // Strips each trailing colon, so "Time::" becomes "Time" and a label of colons alone becomes
    // empty; a colon inside the text stays.
    while (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    return label;
}

} // namespace

// The page number matters only when there is no grid: from 1 up it selects a single printed page,
// while 0 or less draws all groups one after another. Without a grid, a missing painter or a setup
// of another type means nothing is drawn.
void CLumevoView::FillAwayTalksGrid(QPainter* painter, int page) {
    CLumevoDoc& document = GetDocument();
    const auto* setup = dynamic_cast<const CAwayTalksSetup*>(document.GetReportSetup());
    CGridCtrl* grid = Grid();
    if (!grid) {
        if (!painter || !setup) return;
        const int rows = document.GetRowCount();
        if (page > 0) {
            // One group per printed page, on the page's printable area.
            QRect area(0, 0, painter->device()->width(), painter->device()->height());
            // The call overwrites area with the cut guide rectangle, but the slips are placed on
            // the full page, hence the reset right after it.
            DrawSlipCutGuides(*painter, area);
            area = QRect(0, 0, painter->device()->width(), painter->device()->height());
            for (int slot = 0; slot < CAwayTalkSlipLayout::SlotsPerGroup; ++slot) {
                // Pages count from 1 and rows from 0: page 1 begins at row 0, page 2 at row
                // SlotsPerGroup.
                const int row = CAwayTalkSlipLayout::SlotsPerGroup * (page - 1) + slot;
                // Rows fill the slots in order, so the first one past the end means the rest of
                // the group is empty too.
                if (row >= rows) break;
                DrawAwayTalkSlip(*painter, area, slot,
                                 dynamic_cast<const CAwayTalkReportRecord*>(document.GetRow(row)));
            }
            return;
        }
        for (int group = 0; group < CAwayTalkSlipLayout::GroupCount(rows); ++group) {
            QRect guides = CAwayTalkSlipLayout::ScreenGroupArea(group);
            DrawSlipCutGuides(*painter, guides);
            const QRect area = CAwayTalkSlipLayout::ScreenGroupArea(group);
            // The separator lies on the group's top edge; the first group has none above it to be
            // parted from.
            if (group > 0) DrawSlipGroupSeparator(*painter, area);
            for (int slot = 0; slot < CAwayTalkSlipLayout::SlotsPerGroup; ++slot) {
                const int row = CAwayTalkSlipLayout::SlotsPerGroup * group + slot;
                if (row >= rows) break;
                DrawAwayTalkSlip(*painter, area, slot,
                                 dynamic_cast<const CAwayTalkReportRecord*>(document.GetRow(row)));
            }
        }
        return;
    }
    // Leaving here, before redraw is switched off, keeps the grid as it was.
    if (!setup) return;

    CLumevoApp& app = document.App();
    grid->SetRedraw(false);
    grid->SetFixedRowCount(1);
    grid->DeleteNonFixedRows();
    grid->SetGridLines(CGridCtrl::GridLinesFor(setup->ShowHorzGrid, setup->ShowVertGrid));
    const int lines = document.GetLineCount();
    grid->SetRowCount(lines + 1);
    grid->SetColumnCount(6);
    CLogFont logFont;
    QColor colour;
    app.GetReportFont(0, logFont, colour);
    const QFont font = logFont.ToQFont(CalcFontHeight(std::abs(logFont.lfHeight), grid, 1.0));
    QFont headingFont = font;
    headingFont.setWeight(QFont::Bold);

    // The order must match the texts array built for each row below, since both are indexed by the
    // same column number.
    const QString headings[] = {setup->LabelDate,  setup->LabelCong,    setup->LabelTalkNo,
                                setup->LabelTheme, setup->LabelBrother, setup->LabelTime};
    for (int column = 0; column < 6; ++column) {
        grid->SetItemText(0, column, AwayTalksHeading(headings[column]));
        grid->SetItemFgColour(0, column, colour);
        grid->SetItemFont(0, column, headingFont);
    }
    const QColor tentativeColour = ColorFromStored(setup->TentativeTextColourCR);
    const CReportDateTexts reportDate(app);
    // The rows come by date: a date the row before had is not written again.
    QDate lastDay;
    QString lastDayText;
    bool anyDay = false;
    for (int line = 0; line < lines; ++line) {
        const auto* row = dynamic_cast<const CAwayTalkReportRecord*>(document.GetRow(line));
        // A skipped row leaves its grid line blank and doesn't move later rows up, because gridRow
        // follows line.
        if (!row) continue;
        const int gridRow = line + 1;
        // Stays empty for a valid year 9999 date-time. Such a row also leaves lastDay alone, so
        // the cached text can still serve the next row.
        QString date;
        // The day first: only a year 9999 row needs its local date-time.
        if (row->Date.date().year() != 9999 || !row->Date.isValid()) {
            const QDate day = row->Date.date();
            // anyDay is needed because lastDay starts out null: a first row with an invalid date
            // would compare equal to it and never reach reportDate.
            if (!anyDay || day != lastDay) {
                lastDayText = reportDate(day);
                lastDay = day;
                anyDay = true;
            }
            // A repeated day still shows its date in the cell; only the formatting is skipped.
            date = lastDayText;
        }
        // One pass over the pattern: a theme may hold "%1" of its own.
        const QString theme =
            setup->TalkParenthesis
                ? QStringLiteral("%1 (%2)").arg(row->ThemeText, QString::number(row->TalkNumber))
                : row->ThemeText;
        const QString texts[] = {date,  row->Congregation, QString::number(row->TalkNumber),
                                 theme, row->Brother,      row->MeetingTimeText};
        const QColor& textColour = setup->HighlightTentative && row->Tentative ? tentativeColour : colour;
        for (int column = 0; column < 6; ++column) {
            if (column == 2 && setup->TalkParenthesis) {
                // The number stands in the theme; the column goes.
                grid->SetItemFont(gridRow, column, font);
                grid->SetItemFgColour(gridRow, column, textColour);
                continue;
            }
            grid->SetItemCell(gridRow, column, texts[column], font, textColour);
        }
    }
    // Removed only after the loop, so that indexes 0 to 5 mean the same columns for the headings
    // and every row.
    if (setup->TalkParenthesis) grid->DeleteColumn(2);
    if (lines != 0) {
        grid->AutoSizeColumns();
    }
    grid->SetRedraw(true);
}

void CLumevoView::DrawAwayTalkSlip(QPainter& painter, const QRect& area, int slot,
                                   const CAwayTalkReportRecord* row) {
    const auto* setup = dynamic_cast<const CAwayTalksSetup*>(GetDocument().GetReportSetup());
    // Checked before save(), so that leaving here keeps the painter's save and restore calls
    // paired.
    if (!row || !setup) return;
    CLumevoApp& app = GetDocument().App();
    QPaintDevice& device = *painter.device();
    painter.save();
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);

    const QSize perCentimetre = CAwayTalkSlipLayout::UnitsPerCentimetre(device);
    const QRect frame = CAwayTalkSlipLayout::Frame(CAwayTalkSlipLayout::Quarter(area, slot), perCentimetre);
    // The outline covers the frame's edges as the device counts them.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    const QRect text = CAwayTalkSlipLayout::TextArea(frame, perCentimetre);

    CLogFont logFont;
    QColor colour;
    // Slips ask for report font 1, the grid for font 0.
    app.GetReportFont(1, logFont, colour);
    painter.setFont(logFont.ToQFont(CalcFontHeight(std::abs(logFont.lfHeight), &device, 1.0)));
    painter.setPen(colour);
    painter.setBackgroundMode(Qt::TransparentMode);

    const QString date = app.FormatReportDate(row->Date.date());
    for (const CAwayTalkSlipLayout::Line& line : CAwayTalkSlipLayout::Lines(*setup, *row, date)) {
        const QRect band = CAwayTalkSlipLayout::Band(text, line.first, line.bands);
        // Wrapped text starts at the top of its band and runs downwards; a single line is centred
        // both ways.
        const int flags = line.wordWrap ? int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap)
                                        : int(Qt::AlignCenter | Qt::TextSingleLine);
        painter.drawText(band, flags, line.text);
    }
    painter.restore();
}

// The rectangle goes in as the group's area and comes out as the cut guide area. The two dotted
// lines cross at its middle and split it into quarters.
void CLumevoView::DrawSlipCutGuides(QPainter& painter, QRect& area) {
    painter.save();
    painter.setPen(QPen(palette().color(QPalette::Disabled, QPalette::Text), 1, Qt::DotLine));
    area =
        CAwayTalkSlipLayout::CutGuideArea(area, CAwayTalkSlipLayout::UnitsPerCentimetre(*painter.device()));
    // Integer division rounds an odd size down: x 10 with width 101 gives 10 + 50 = 60.
    const int middleX = area.x() + area.width() / 2;
    const int middleY = area.y() + area.height() / 2;
    painter.drawLine(middleX, area.y(), middleX, area.y() + area.height());
    painter.drawLine(area.x(), middleY, area.x() + area.width(), middleY);
    painter.restore();
}

void CLumevoView::DrawSlipGroupSeparator(QPainter& painter, const QRect& area) {
    painter.save();
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(area.x(), area.y(), area.x() + area.width(), area.y());
    painter.restore();
}
