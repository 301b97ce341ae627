/*
 * Lays out talks grouped by category in two columns, numbers on the left and themes on the right,
 * under bold category headings. The document supplies the rows and the line count that sizes the
 * grid. Text for a line beyond that count is dropped.
 */
#include "LumevoView.h"

#include "GridCtrl.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "LumevoDoc.h"
#include "TalksByCatSetup.h"

void CLumevoView::FillTalksByCategoryGrid() {
    CGridCtrl* grid = Grid();
    if (!grid) return;
    CLumevoDoc& document = GetDocument();
    CLumevoApp& app = document.App();
    grid->SetRedraw(false);
    grid->DeleteNonFixedRows();
    const int lines = document.GetLineCount();
    grid->SetRowCount(lines);
    grid->SetColumnCount(2);
    grid->SetGridLines(CGridCtrl::GVL_NONE);
    CLogFont logFont;
    QColor colour;
    app.GetReportFont(0, logFont, colour);
    const QFont font = logFont.ToQFont(CalcFontHeight(std::abs(logFont.lfHeight), grid, 1.0));
    QFont headingFont = font;
    headingFont.setWeight(QFont::Bold);
    const auto put = [&](int line, int column, const QString& text, const QFont& cellFont) {
        if (line >= lines) return;
        grid->SetItemCell(line, column, text, cellFont, colour);
    };
    int line = 0;
    for (int i = 0; i < document.GetRowCount(); ++i) {
        const auto* row = dynamic_cast<const CTalkCategoryRow*>(document.GetRow(i));
        if (!row) continue;
        put(line, 1, row->Description, headingFont);
        line += 2;
        for (const std::unique_ptr<CTalkTitleRecord>& talk : row->Talks) {
            if (!talk) continue;
            // A talk number of -1 shows as a blank cell.
            put(line, 0, talk->TalkNumber == -1 ? QString() : QString::number(talk->TalkNumber), font);
            put(line, 1, talk->Theme, font);
            ++line;
        }
    }
    if (lines != 0) {
        grid->AutoSizeColumns();
    }
    grid->SetRedraw(true);
}
