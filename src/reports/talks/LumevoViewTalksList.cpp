/*
 * Fills a grid with one line per talk and only the columns that the setup asks for, and can sort
 * it by date. For the sort each line carries the address of its document row, which
 * CompareRowDates turns back into a row to compare the full dates and not the text shown. The
 * document's rows must therefore outlive the sort.
 */
#include "LumevoView.h"

#include "GridCtrl.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "LumevoDoc.h"
#include "TalksListSetup.h"

namespace {
constexpr int TalksListBlankImage = 0;
constexpr int TalksListCheckImage = 1;

const CTalksListRow* TalksListRowOf(qint64 data) {
    return reinterpret_cast<const CTalksListRow*>(quintptr(data));
}
} // namespace

// Returns a negative, zero or positive number for the order of two rows. A line without a row
// address counts as equal to any other.
int CLumevoView::CompareRowDates(qint64 first, qint64 second) {
    const CTalksListRow* a = TalksListRowOf(first);
    const CTalksListRow* b = TalksListRowOf(second);
    if (!a || !b) return 0;
    // A date that could not be read goes before the others, so that the order stays consistent.
    const bool aValid = a->LastHeard.isValid();
    const bool bValid = b->LastHeard.isValid();
    if (aValid != bValid) return aValid ? 1 : -1;
    return CompareDates(a->LastHeard, b->LastHeard);
}

void CLumevoView::FillTalksListGrid() {
    CGridCtrl* grid = Grid();
    if (!grid) return;
    CLumevoDoc& document = GetDocument();
    const auto* setup = dynamic_cast<const CTalksListSetup*>(document.GetReportSetup());
    if (!setup) return;
    CLumevoApp& app = document.App();
    grid->SetRedraw(false);
    grid->DeleteNonFixedRows();
    grid->SetGridLines(CGridCtrl::GridLinesFor(setup->ShowHorzGrid, setup->ShowVertGrid));
    const int lines = document.GetLineCount();
    grid->SetRowCount(lines);
    // The flags are added up as numbers, so each must be 0 or 1 for the width to match the cells
    // filled below. Number, theme and date alone give three columns.
    grid->SetColumnCount(setup->IncludeNumber + setup->IncludeTheme + setup->IncludeCategory +
                         setup->IncludeDate + setup->IncludeHeard + setup->ShowBooked);
    CLogFont logFont;
    QColor colour;
    app.GetReportFont(0, logFont, colour);
    const QFont font = logFont.ToQFont(CalcFontHeight(std::abs(logFont.lfHeight), grid, 1.0));
    const bool dateSort = setup->ShowBooked && setup->SortByDate;
    for (int line = 0; line < lines && line < document.GetRowCount(); ++line) {
        const auto* row = dynamic_cast<const CTalksListRow*>(document.GetRow(line));
        if (!row) continue;
        int column = 0;
        // The column moves on only when a field is shown, so the order of the calls below is the
        // order of the columns.
        const auto put = [&](const QString& text) {
            grid->SetItemCell(line, column, text, font, colour);
            ++column;
        };
        if (setup->IncludeNumber)
            put(row->TalkNumber == CTalksListRow::NotIncluded ? QString() : QString::number(row->TalkNumber));
        if (setup->IncludeTheme) put(row->Theme);
        if (setup->IncludeCategory) put(row->Category);
        // An unreadable date and any date in the year 9999 show as blank.
        if (setup->IncludeDate)
            put(!row->LastHeard.isValid() || row->LastHeard.date().year() == 9999
                    ? QString()
                    : app.FormatReportDate(row->LastHeard.date()));
        if (setup->IncludeHeard)
            put(row->TimesHeard == CTalksListRow::NotIncluded ? QString() : QString::number(row->TimesHeard));
        if (setup->ShowBooked) {
            grid->SetItemImage(line, column, row->Booked ? TalksListCheckImage : TalksListBlankImage);
            // The address goes on column 0, whichever field stands there, because the sort below
            // reads it from that column.
            if (dateSort) grid->SetItemData(line, 0, qint64(reinterpret_cast<quintptr>(row)));
        }
    }
    if (lines != 0) {
        grid->AutoSizeColumns();
        // The sort comes last because it needs the addresses on the lines.
        if (dateSort)
            grid->SortItems(0, setup->Ascending != 0, [grid](int a, int b) {
                return CompareRowDates(grid->GetItemData(a, 0), grid->GetItemData(b, 0)) < 0;
            });
    }
    grid->SetRedraw(true);
}
