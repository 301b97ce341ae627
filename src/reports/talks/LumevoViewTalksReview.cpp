#include "LumevoView.h"

#include "DateFormatter.h"
#include "GridCtrl.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "LumevoDoc.h"
#include "TalksReviewSetup.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

void CLumevoView::FillTalksReviewGrid() {
    CGridCtrl* grid = Grid();
    if (!grid) return;
    CLumevoDoc& document = GetDocument();
    const auto* setup = dynamic_cast<const CTalksReviewSetup*>(document.GetReportSetup());
    if (!setup) return;
    CLumevoApp& app = document.App();
    grid->SetRedraw(false);
    grid->DeleteNonFixedRows();
    const int lines = document.GetLineCount();
    const int margin = setup->IncludeMargin ? 1 : 0;
    const int years = setup->YearCount();
    grid->SetRowCount(lines + 1);
    grid->SetColumnCount(margin + 2 + years);
    grid->SetGridLines(CGridCtrl::GVL_BOTH);
    grid->SetWordBreak(true);
    CLogFont logFont;
    QColor colour;
    app.GetReportFont(0, logFont, colour);
    const QFont font = logFont.ToQFont(CalcFontHeight(std::abs(logFont.lfHeight), grid, 1.0));
    const auto put = [&](int line, int column, const QString& text) {
        // The grid has one line more than the document counts, so the line equal to the count is
        // still valid.
        if (line > lines || column >= margin + 2 + years) return;
        grid->SetItemCell(line, column, text, font, colour);
    };
    for (int column = 0; column < margin + 2 + years; ++column) {
        QString text;
        // The ten spaces give the margin a width when the columns are sized. With a margin and a
        // first year of 2020, column 3 is headed 2020 + 3 - 1 - 2 = 2020.
        if (column < margin)
            text = QString(10, QLatin1Char(' '));
        else if (column >= margin + 2)
            text = QString::number(setup->YearMin + column - margin - 2);
        put(0, column, text);
    }
    app.ApplyLocale();
    const QString format = setup->DateSetting == 0   ? QStringLiteral("%b %d")
                           : setup->DateSetting == 2 ? QStringLiteral("%b")
                                                     : QStringLiteral("%d %b");
    // Each format shows the month and the day alone, so a text serves that day in every year.
    QHash<int, QString> dayTexts;
    const auto dateText = [&](const QDateTime& when) {
        // A date that is not valid has no month and day to make a key from, so it is formatted
        // each time.
        if (!when.isValid())
            return CDateFormatter::StrfTime(when, format, app.GetRuntimeLocale(),
                                            CDateFormatter::CodeSet::Date);
        int year = 0, month = 0, dayOfMonth = 0;
        when.date().getDate(&year, &month, &dayOfMonth);
        // A day is at most 31, so a factor of 32 gives each day of the year its own key: 31
        // January is 63 and 1 February is 65.
        const int day = month * 32 + dayOfMonth;
        auto found = dayTexts.constFind(day);
        if (found == dayTexts.cend())
            found = dayTexts.insert(day, CDateFormatter::StrfTime(when, format, app.GetRuntimeLocale(),
                                                                  CDateFormatter::CodeSet::Date));
        return *found;
    };
    int line = 1;
    // The line moves on in the loop header, so a row of another type leaves its line empty and the
    // later rows keep their places.
    for (int i = 0; i < document.GetRowCount(); ++i, ++line) {
        const auto* row = dynamic_cast<const CTalksReviewRow*>(document.GetRow(i));
        if (!row) continue;
        for (int column = 0; column < margin; ++column)
            put(line, column, QString());
        put(line, margin, QString::number(row->TalkNumber));
        put(line, margin + 1, row->Theme);
        for (int k = 0; k < row->YearCount; ++k) {
            // A year past the end of the list counts as 0, and a count of 0 leaves the cell blank.
            const quint32 count = row->Counts.value(k);
            QString text;
            if (count != 0) {
                text = dateText(row->LastGiven.value(k));
                // With the count the text becomes, for example, "12 Mar (3)"; speaker and
                // congregation follow on lines of their own.
                if (setup->IncludeCount) text = QStringLiteral("%1 (%2)").arg(text, QString::number(count));
                if (setup->IncludeSpeaker)
                    text += QLatin1Char('\n') + row->Speakers.value(k) + QLatin1Char('\n') +
                            row->Congregations.value(k);
            }
            put(line, margin + 2 + k, text);
        }
    }
    if (lines != 0) {
        grid->AutoSizeColumns();
    }
    grid->SetRedraw(true);
}
