/*
 * Draws the meeting dates with their home talk in columns 1 to 3 and their away talks in columns 4
 * to 6, below a bold heading line. A date takes as many lines as its row's LineCount says, the
 * same figure that LoadTalksSummary adds up for the size of the grid. Tentative talks get their
 * own colour when the setup asks for it.
 */
#include "LumevoView.h"

#include "GridCtrl.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "LumevoDoc.h"
#include "TalkSummarySetup.h"

void CLumevoView::FillTalksSummaryGrid() {
    CGridCtrl* grid = Grid();
    if (!grid) return;
    CLumevoDoc& document = GetDocument();
    const auto* setup = dynamic_cast<const CTalkSummarySetup*>(document.GetReportSetup());
    if (!setup) return;
    CLumevoApp& app = document.App();
    grid->SetRedraw(false);
    grid->DeleteNonFixedRows();
    grid->SetGridLines(CGridCtrl::GridLinesFor(setup->ShowHorzGrid, setup->ShowVertGrid));
    const int lines = document.GetLineCount();
    grid->SetRowCount(lines + 1);
    grid->SetColumnCount(7);
    CLogFont logFont;
    QColor colour;
    app.GetReportFont(0, logFont, colour);
    const QFont font = logFont.ToQFont(CalcFontHeight(std::abs(logFont.lfHeight), grid, 1.0));
    QFont bold = font;
    bold.setWeight(QFont::Bold);
    const QColor tentative = ColorFromStored(setup->TentativeTextColourCR);
    const auto put = [&](int line, int column, const QString& text, const QFont& cellFont,
                         const QColor& cellColour) {
        // A stored line count may fall short of the rows; what does not fit is left out.
        if (line > lines) return;
        grid->SetItemCell(line, column, text, cellFont, cellColour);
    };
    // The order here must match the column numbers used for the cells below.
    const QString headings[] = {setup->HeadingDate,     setup->HeadingHomeSpeaker, setup->HeadingHomeTalkNo,
                                setup->HeadingHomeCong, setup->HeadingAwaySpeaker, setup->HeadingAwayTalkNo,
                                setup->HeadingAwayCong};
    for (int column = 0; column < 7; ++column)
        put(0, column, headings[column], bold, colour);
    int line = 1;
    for (int i = 0; i < document.GetRowCount(); ++i) {
        const auto* row = dynamic_cast<const CTalkSummaryRecord*>(document.GetRow(i));
        if (!row) continue;
        put(line, 0, app.FormatReportDate(row->Date.date()), font, colour);
        if (row->HasHomeTalk) {
            const QColor& home = setup->HighlightTentative && row->HomeTentative ? tentative : colour;
            put(line, 1, row->HomeSpeaker, font, home);
            put(line, 2, row->HomeTalkNumber, font, home);
            put(line, 3, row->HomeCongregation, font, home);
        }
        if (row->HasAwayTalks) {
            for (qsizetype k = 0; k < row->AwaySpeakers.size(); ++k) {
                // Only a flag of exactly 1 marks an away talk as tentative, and a talk without a
                // flag takes the normal colour.
                const bool isTentative = k < row->AwayTentative.size() && row->AwayTentative[k] == 1;
                const QColor& away = setup->HighlightTentative && isTentative ? tentative : colour;
                put(line + int(k), 4, row->AwaySpeakers[k], font, away);
                put(line + int(k), 5, row->AwayTalkNumbers.value(k), font, away);
                put(line + int(k), 6, row->AwayCongregations.value(k), font, away);
            }
        }
        // The step counts even when some of the lines were left out, so later rows cannot move up
        // into the wrong place.
        line += row->LineCount();
    }
    if (lines != 0) {
        grid->AutoSizeColumns();
    }
    grid->SetRedraw(true);
}
