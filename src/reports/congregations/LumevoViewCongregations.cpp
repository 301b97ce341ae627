/*
 * Fills the report grid from the document's congregation rows in one of three layouts, chosen by
 * the setup's ReportMode. FillCongregationsGrid checks that there is a grid and a fitting setup
 * and calls the layout. Each layout hands a function to CongregationsFillFrame, which empties the
 * grid, sizes it to the document's line count, runs the function with a CongregationsGridWriter
 * and then fits the columns. The layouts count their grid lines themselves, so a change in the
 * lines they write must also reach the code that works out the line count and its upper bound on
 * loading.
 */
#include "LumevoView.h"

#include "CongregationRecord.h"
#include "CongregationsSetup.h"
#include "GridCtrl.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "LumevoDoc.h"

namespace {
// Files before this version hold no notes.
constexpr int CongregationsNotesVersion = 108;
// The bound worked out when a file is loaded divides by 15 too, so both numbers have to change
// together.
constexpr int CongregationsTalksPerLine = 15;

// Writes cells in the general report font and colour, a speaker not heard in bold.
class CongregationsGridWriter {
public:
    // Font and colour are fetched once for the whole fill. Both fonts come from the same
    // description, whose weight is raised to 700 only after the normal one has been made. The grid
    // is held by reference and has to outlive the writer.
    CongregationsGridWriter(CGridCtrl& grid, const CLumevoApp& app) : m_grid(grid) {
        CLogFont logFont;
        app.GetReportFont(0, logFont, m_colour);
        // The height in a logical font may be negative, which means character height, so only its
        // size is passed on.
        m_font = logFont.ToQFont(CalcFontHeight(std::abs(logFont.lfHeight), &grid, 1.0));
        logFont.lfWeight = 700;
        m_heavy = logFont.ToQFont(CalcFontHeight(std::abs(logFont.lfHeight), &grid, 1.0));
    }
    void Put(int row, int column, const QString& text, bool heavy = false) {
        m_grid.SetItemCell(row, column, text, heavy ? m_heavy : m_font, m_colour);
    }
    // The empty row, the separator and the empty row before every record after the first.
    int Separate(int row, const QString& separator) {
        // The row passed in is the first free one. From row 5 the separator goes to 6 and the next
        // record starts at 8, leaving 5 and 7 empty.
        Put(row + 1, 1, separator);
        return row + 3;
    }

private:
    CGridCtrl& m_grid;
    QFont m_font;
    QFont m_heavy;
    QColor m_colour;
};

// A date that is not valid is not taken for "never invited" but goes on to FormatReportDate.
QString CongregationsDateText(const CLumevoApp& app, const CCongregationListRow& row, bool showBooked) {
    // Never invited: the loaders' mark, or the zero date a new congregation is given.
    if (row.LastInvited.isValid() &&
        (row.LastInvited.date().year() == 9999 || row.LastInvited.date() == ZeroRecordDate().date()))
        return QString();
    const QString date = app.FormatReportDate(row.LastInvited.date());
    // A row loaded from a file does not know its booking, so it gets no box, not even an empty
    // one.
    if (!showBooked || !row.BookedKnown) return date;
    return (row.Booked ? QStringLiteral("[X] ") : QStringLiteral("[ ] ")) + date;
}
} // namespace

// Only the first "%d" is replaced, and a label without one comes back unchanged: "%d months" with
// 12 gives "12 months". The label is searched, not used as a format, so other percent signs in it
// do no harm.
QString FormatMonthsLabel(const QString& label, int months) {
    QString text = label;
    const qsizetype mark = text.indexOf(QLatin1String("%d"));
    if (mark >= 0) text.replace(mark, 2, QString::number(months));
    return text;
}

// With n = 15, 32 items give lines of 15, 15 and 2; no items give no lines.
void CLumevoView::JoinInLines(const QStringList& items, QStringList& lines, int n) {
    lines.clear();
    // With a step of zero or less the loop below would never reach the end.
    if (n < 1) n = 1;
    for (qsizetype first = 0; first < items.size(); first += n)
        lines << items.mid(first, n).join(QStringLiteral(", "));
}

// The layouts use the grid and the setup without testing them, so they are to be called only
// through here.
void CLumevoView::FillCongregationsGrid() {
    const auto* setup = dynamic_cast<const CCongregationsSetup*>(GetDocument().GetReportSetup());
    if (!Grid() || !setup) return;
    switch (setup->ReportMode) {
    case CCongregationsSetup::SimpleMode:
        FillCongregationsSimple();
        break;
    case CCongregationsSetup::ByTalkNumberMode:
        FillCongregationsByTalk();
        break;
    case CCongregationsSetup::ByCongregationMode:
        FillCongregationsByCongregation();
        break;
    default:
        break;
    }
}

namespace {
// Steps every layout shares: the grid emptied and sized, the cells written, then sized.
template <typename Fill>
void CongregationsFillFrame(CGridCtrl& grid, const CLumevoDoc& document, int columns, Fill fill) {
    grid.SetRedraw(false);
    grid.DeleteNonFixedRows();
    const int lines = document.GetLineCount();
    // The size has to be set before the cells are written, since the writer addresses them by row
    // and column.
    grid.SetRowCount(lines);
    grid.SetColumnCount(columns);
    CongregationsGridWriter writer(grid, document.App());
    fill(writer);
    if (lines != 0) {
        grid.AutoSizeColumns();
    }
    grid.SetRedraw(true);
}
} // namespace

void CLumevoView::FillCongregationsSimple() {
    CLumevoDoc& document = GetDocument();
    const auto& setup = dynamic_cast<const CCongregationsSetup&>(*document.GetReportSetup());
    CongregationsFillFrame(*Grid(), document, 4, [&](CongregationsGridWriter& writer) {
        int line = 0;
        for (int i = 0; i < document.GetRowCount(); ++i) {
            const auto* row = dynamic_cast<const CCongregationListRow*>(document.GetRow(i));
            // A row of another type takes no grid line, which is why line is counted apart from i.
            if (!row) continue;
            writer.Put(line, 0, row->Congregation);
            writer.Put(line, 1, CongregationsDateText(document.App(), *row, setup.ShowBooked));
            writer.Put(line, 2, row->Coordinator);
            writer.Put(line, 3, row->Time);
            ++line;
        }
    });
}

void CLumevoView::FillCongregationsByTalk() {
    CLumevoDoc& document = GetDocument();
    const auto& setup = dynamic_cast<const CCongregationsSetup&>(*document.GetReportSetup());
    CongregationsFillFrame(*Grid(), document, 3, [&](CongregationsGridWriter& writer) {
        int line = 0;
        bool first = true;
        for (int i = 0; i < document.GetRowCount(); ++i) {
            const auto* row = dynamic_cast<const CTalkSpeakersRecord*>(document.GetRow(i));
            if (!row) continue;
            // The flag, not the index, tells the first record, because rows before it may have
            // been passed over.
            if (!first) line = writer.Separate(line, setup.LabelRecSep);
            first = false;
            writer.Put(line, 0, setup.LabelTalkNo);
            writer.Put(line, 1, row->TalkNumber);
            writer.Put(line, 2, row->Theme);
            // Leaves one empty row between the talk and its speakers.
            line += 2;
            writer.Put(line, 0, setup.LabelSpeakers);
            if (row->Speakers.isEmpty()) {
                writer.Put(line++, 1, setup.LabelNone);
            } else {
                for (qsizetype k = 0; k < row->Speakers.size(); ++k) {
                    writer.Put(line, 1, row->Speakers[k]);
                    // Congregations runs parallel to Speakers. Should it be shorter, value() gives
                    // an empty text where an index would be out of range.
                    writer.Put(line++, 2, row->Congregations.value(k));
                }
            }
        }
        // line is the first free row here, so one empty row stays above the closing separator.
        if (document.GetRowCount() > 1) writer.Put(line + 1, 1, setup.LabelRecSep);
    });
}

void CLumevoView::FillCongregationsByCongregation() {
    CLumevoDoc& document = GetDocument();
    const CLumevoApp& app = document.App();
    const auto& setup = dynamic_cast<const CCongregationsSetup&>(*document.GetReportSetup());
    // Documents of older versions show no notes lines, for congregations and speakers alike.
    const bool notes = document.GetVersion() >= CongregationsNotesVersion;
    CongregationsFillFrame(*Grid(), document, 2, [&](CongregationsGridWriter& writer) {
        int line = 0;
        bool first = true;
        QStringList lines;
        // Writes a list over as many rows as it needs, with the label beside the first only. An
        // empty list writes nothing, not even its label. The rows go to the shared line counter.
        const auto putList = [&](const QString& label, const QStringList& items) {
            JoinInLines(items, lines, CongregationsTalksPerLine);
            for (qsizetype k = 0; k < lines.size(); ++k) {
                if (k == 0) writer.Put(line, 0, label);
                writer.Put(line++, 1, lines[k]);
            }
        };
        for (int i = 0; i < document.GetRowCount(); ++i) {
            const auto* row = dynamic_cast<const CCongregationListRow*>(document.GetRow(i));
            if (!row) continue;
            if (!first) line = writer.Separate(line, setup.LabelRecSep);
            first = false;
            writer.Put(line, 0, setup.LabelCong);
            writer.Put(line++, 1, row->Congregation);
            writer.Put(line, 0, setup.LabelCoord);
            writer.Put(line++, 1, row->Coordinator);
            writer.Put(line, 0, setup.LabelInvited);
            writer.Put(line++, 1, CongregationsDateText(app, *row, setup.ShowBooked));
            writer.Put(line, 0, setup.LabelTime);
            writer.Put(line++, 1, row->Time);
            if (notes) {
                writer.Put(line, 0, setup.LabelNotes);
                writer.Put(line++, 1, row->Notes);
            }
            ++line;
            writer.Put(line++, 0, setup.LabelSpeakers);
            if (row->Speakers.empty()) {
                writer.Put(line++, 1, setup.LabelNone);
                // A congregation without speakers ends right after "None", while each speaker
                // below leaves an empty row behind.
                continue;
            }
            for (const std::unique_ptr<CCongregationSpeakerRecord>& speaker : row->Speakers) {
                if (!speaker) continue;
                // The stored mark counts only while dates are checked; then the name turns bold
                // and the months label stands beside it.
                const bool notHeard = setup.CheckDates && speaker->NotHeard;
                writer.Put(line, 0, speaker->Speaker, notHeard);
                if (notHeard) writer.Put(line, 1, FormatMonthsLabel(setup.LabelNotHeard, setup.NumMonths));
                ++line;
                if (notes) {
                    writer.Put(line, 0, setup.LabelNotes);
                    writer.Put(line++, 1, speaker->Notes);
                }
                if (setup.CheckDates) {
                    writer.Put(line, 0, setup.LabelLastTalkNo);
                    // Both values go into one arg() call, so a percent sign within the first is
                    // not taken for a place to fill.
                    writer.Put(
                        line++, 1,
                        speaker->LastTalkNumber.isEmpty()
                            ? setup.LabelNotAvailable
                            : QStringLiteral("%1 (%2)").arg(app.FormatReportDate(speaker->LastGiven.date()),
                                                            speaker->LastTalkNumber));
                }
                putList(setup.LabelFavTalks, speaker->Favourites);
                putList(setup.LabelAvailTalks, speaker->Talks);
                // The heading row and the joined rows are what the extra 2 in the loader's bound
                // stands for.
                if (!speaker->OldTalks.isEmpty()) {
                    writer.Put(line++, 0, setup.LabelOldTalks1);
                    putList(FormatMonthsLabel(setup.LabelOldTalks2, setup.NumMonths), speaker->OldTalks);
                }
                ++line;
            }
        }
        if (document.GetRowCount() > 1) writer.Put(line + 1, 1, setup.LabelRecSep);
    });
}
