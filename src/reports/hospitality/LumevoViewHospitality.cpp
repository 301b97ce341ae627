/*
 * Copies the document's hospitality rows into the grid, one grid line for each line of the
 * document, with date, speaker, congregation and hospitality as columns. The document must be
 * loaded or read first, since its line count sizes the grid. Drawing is off while cells change and
 * on again at the end.
 */
#include "LumevoView.h"

#include "GridCtrl.h"
#include "HospitalitySetup.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "LumevoDoc.h"
#include "ReportDateTexts.h"

void CLumevoView::FillHospitalityListGrid() {
    CGridCtrl* grid = Grid();
    if (!grid) return;
    CLumevoDoc& document = GetDocument();
    CLumevoApp& app = document.App();
    grid->SetRedraw(false);
    grid->DeleteNonFixedRows();
    const int lines = document.GetLineCount();
    grid->SetRowCount(lines);
    grid->SetColumnCount(4);
    grid->SetGridLines(CGridCtrl::GVL_BOTH);
    CLogFont logFont;
    QColor colour;
    app.GetReportFont(0, logFont, colour);
    const QFont font = logFont.ToQFont(CalcFontHeight(std::abs(logFont.lfHeight), grid, 1.0));
    const CReportDateTexts dates(app);
    for (int line = 0; line < lines; ++line) {
        const auto* row = dynamic_cast<const CHospitalityRecord*>(document.GetRow(line));
        if (!row) continue;
        const QString texts[] = {dates(row->LastGiven.date()), row->Speaker, row->Congregation,
                                 row->Hospitality};
        for (int column = 0; column < 4; ++column) {
            grid->SetItemCell(line, column, texts[column], font, colour);
        }
    }
    if (lines != 0) {
        // Widths are measured first because the next test compares them: with 80 for the speaker
        // and 100 for hospitality, the last column grows to 160.
        grid->AutoSizeColumns();
        // Room for what the hospitality notes say.
        if (grid->GetColumnWidth(3) < 2 * grid->GetColumnWidth(1))
            grid->SetColumnWidth(3, 2 * grid->GetColumnWidth(1));
    }
    grid->SetRedraw(true);
}
