#include "LumevoView.h"

#include "GridCtrl.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "LumevoDoc.h"
#include "ReportDateTexts.h"
#include "ScheduleSetup.h"

#include <array>

namespace {
constexpr quint32 HomeTalksViewDefaultColour = 0xFF000000;
constexpr int HomeTalksHomeColumns = 10;
constexpr int HomeTalksAllColumns = 14;

// The grid's own colour for CLR_DEFAULT.
QColor HomeTalksColour(quint32 stored) {
    return stored == HomeTalksViewDefaultColour ? QColor() : ColorFromStored(stored);
}
} // namespace

quint32 CLumevoView::GetRowBackColour(const CScheduleSetup* setup, int index) {
    if (!setup) return HomeTalksViewDefaultColour;
    return index % 2 == 0 ? setup->BackRowEvenColourCR : setup->BackRowOddColourCR;
}

// Takes grid columns, not report columns. With firstCol 2 and count 3 it paints columns 2, 3 and
// 4; a count of 0 paints none.
void CLumevoView::SetRowBackColour(int row, int firstCol, int count, quint32 colour) {
    if (!m_grid) return;
    for (int column = firstCol; column < firstCol + count; ++column)
        m_grid->SetItemBkColour(row, column, HomeTalksColour(colour));
}

namespace {
// The grid column of each report column, -1 for a duty column the setup leaves out
// (from column 4, in their order); the count of grid columns.
int HomeTalksGridColumns(const CScheduleSetup& setup, bool withAway,
                         std::array<int, HomeTalksAllColumns>& at) {
    // Must keep the order of report columns 4 to 9, which the headings and texts in
    // FillHomeTalksGrid share.
    const int kept[] = {setup.IncludeChairmen,    setup.IncludeInterpreter,
                        setup.IncludeReaders,     setup.IncludeConductor,
                        setup.IncludeHospitality, setup.IncludeCustomBrotherAssignment};
    // With away talks and only chairmen and readers kept, columns 0 to 4 map to themselves, 6
    // becomes 5, 10 to 13 become 6 to 9, the rest are -1, and the count is 10.
    int next = 0;
    for (int column = 0; column < HomeTalksAllColumns; ++column) {
        const bool duty = column >= 4 && column < HomeTalksHomeColumns;
        const bool shown = column < HomeTalksHomeColumns || withAway;
        // The duty test comes first, so kept is indexed only with 0 to 5.
        at[size_t(column)] = shown && (!duty || kept[column - 4]) ? next++ : -1;
    }
    return next;
}
} // namespace

// The early returns all come before SetRedraw(false). One added between there and the end would
// leave the grid with its redraw off.
void CLumevoView::FillHomeTalksGrid() {
    CGridCtrl* grid = Grid();
    if (!grid) return;
    CLumevoDoc& document = GetDocument();
    const auto* setup = dynamic_cast<const CScheduleSetup*>(document.GetReportSetup());
    if (!setup) return;
    CLumevoApp& app = document.App();
    grid->SetRedraw(false);
    grid->DeleteNonFixedRows();
    grid->SetGridLines(CGridCtrl::GridLinesFor(setup->ShowHorzGrid, setup->ShowVertGrid));
    const bool withAway = setup->IncludeAwayTalks != 0;
    const bool highlight = setup->HighlightTentative != 0;
    // One row more for the headings; ReadHomeTalks caps the count so that this sum can't overflow.
    grid->SetRowCount(document.GetLineCount() + 1);
    // Left-out columns are never made: taking a column out of a full table moves every cell.
    std::array<int, HomeTalksAllColumns> at{};
    grid->SetColumnCount(HomeTalksGridColumns(*setup, withAway, at));

    CLogFont logFont;
    QColor fontColour;
    app.GetReportFont(0, logFont, fontColour);
    const QFont font = logFont.ToQFont(CalcFontHeight(std::abs(logFont.lfHeight), grid, 1.0));
    QFont bold = font;
    bold.setWeight(QFont::Bold);
    // A row's background is made a colour once for all its cells.
    const auto cell = [&](int line, int column, const QString& text, const QColor& back, const QColor& fore,
                          const QFont& cellFont) {
        // Text for a left-out column is dropped here, so callers can run through the report
        // columns without asking the setup.
        if (at[size_t(column)] >= 0) grid->SetItemCell(line, at[size_t(column)], text, cellFont, fore, back);
    };
    const auto rowBack = [&](int line, int firstColumn, int count, const QColor& back) {
        for (int column = firstColumn; column < firstColumn + count; ++column)
            if (at[size_t(column)] >= 0) grid->SetItemBkColour(line, at[size_t(column)], back);
    };

    // In report column order, like the texts of each entry below; a change to one needs the same
    // change to the other and to kept.
    const QString headings[] = {setup->HeadingDate,        setup->HeadingSpeaker,
                                setup->HeadingTheme,       setup->HeadingFrom,
                                setup->HeadingChairman,    setup->HeadingInterpreter,
                                setup->HeadingReader,      setup->HeadingConductor,
                                setup->HeadingHospitality, setup->HeadingCustomBrotherAssignment};
    const QColor headingBack = HomeTalksColour(setup->BackRowOddColourCR);
    for (int column = 0; column < HomeTalksHomeColumns; ++column)
        cell(0, column, headings[column], headingBack, fontColour, bold);
    if (withAway) {
        // One heading serves the whole away part. The other three cells get an empty text so that
        // they still carry the background.
        cell(0, HomeTalksHomeColumns, setup->HeadingAwaySpeaker, headingBack, fontColour, bold);
        for (int column = HomeTalksHomeColumns + 1; column < HomeTalksAllColumns; ++column)
            cell(0, column, QString(), headingBack, fontColour, bold);
    }

    const QColor tentativeColour = ColorFromStored(setup->TentativeTextColourCR);
    const CReportDateTexts reportDate(app);
    // Used for away talks only; home talks are drawn in the colour of the report font.
    const QColor awayColour = ColorFromStored(setup->TextColourCR);
    int line = 1;
    for (int i = 0; i < document.GetRowCount(); ++i) {
        const auto* entry = dynamic_cast<const CHomeTalksRow*>(document.GetRow(i));
        if (!entry) continue;
        const QColor back = HomeTalksColour(GetRowBackColour(setup, line - 1));
        const QColor homeColour = highlight && entry->Tentative ? tentativeColour : fontColour;
        // Held in a local because texts keeps its address until the cells are written.
        const QString date = reportDate(entry->Date.date());
        // The row's own texts go to the grid without a copy of each on the way.
        const QString* const texts[] = {&date,
                                        &entry->Speaker,
                                        &entry->ThemeText,
                                        &entry->Congregation,
                                        &entry->Chairman,
                                        &entry->Interpreter,
                                        &entry->Reader,
                                        &entry->Conductor,
                                        &entry->Hospitality,
                                        &entry->Miscellaneous};
        // Only columns 1 to 3, the speaker, theme and congregation, turn to the tentative colour;
        // the date and the duties keep the font's.
        for (int column = 0; column < HomeTalksHomeColumns; ++column)
            cell(line, column, *texts[column], back, column >= 1 && column <= 3 ? homeColour : fontColour,
                 font);
        if (!withAway) {
            ++line;
            continue;
        }
        // No away talk will write these four cells, so they are given the background alone.
        if (entry->AwayTalks.empty()) rowBack(line, HomeTalksHomeColumns, 4, back);
        for (size_t k = 0; k < entry->AwayTalks.size(); ++k) {
            const CAwayTalkRecord& away = *entry->AwayTalks[k];
            const int awayLine = line + int(k);
            const QColor awayBack = HomeTalksColour(GetRowBackColour(setup, awayLine - 1));
            if (k > 0) rowBack(awayLine, 0, HomeTalksHomeColumns, awayBack);
            const QColor colour = highlight && away.Tentative ? tentativeColour : awayColour;
            const QString number = QString::number(away.TalkNumber);
            const QString* const awayTexts[] = {&away.Brother, &number, &away.Congregation,
                                                &away.MeetingTimeText};
            for (int column = 0; column < 4; ++column)
                cell(awayLine, HomeTalksHomeColumns + column, *awayTexts[column], awayBack, colour, font);
        }
        // An entry without away talks still uses up the line of its home talk.
        line += std::max<int>(1, int(entry->AwayTalks.size()));
    }
    // Widths follow from the texts, so this has to come after the fill.
    if (document.GetLineCount() != 0) {
        grid->AutoSizeColumns();
    }
    grid->SetRedraw(true);
}
