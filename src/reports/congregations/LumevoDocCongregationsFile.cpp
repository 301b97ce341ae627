/*
 * Stores the congregations report of a document in an archive and reads it back field by field in
 * the same order. Storing writes the newest layout straight from m_setup and m_rows. Loading asks
 * the file's version which fields to expect, builds the name, the setup and the rows in locals,
 * and hands them to the document only once everything has been read and checked. While the rows
 * are read, an upper bound of the grid lines they can fill is added up. The stored line count is
 * held against it, because the view later sizes the grid by that count.
 */
#include "LumevoDoc.h"

#include "Archive.h"
#include "CongregationsSetup.h"
#include "LumevoApp.h"

#include <algorithm>
#include <limits>

namespace {
// What the older files lack, by the version that brought it.
constexpr int CongregationsModeVersion = 102;
// From this version on the file holds CheckDates and NumMonths. Older files get the 12 months set
// before reading.
constexpr int CongregationsDatesVersion = 105;
constexpr int NotesFileVersion = 108;
// ShowBooked stands between NumMonths and the labels, so it has to be read at exactly that place.
constexpr int CongregationsBookedVersion = 125;
// The first eight labels came with the report mode, the other eight with the notes.
constexpr int CongregationsFirstLabels = 8;
const QString CongregationsSetupSection = QStringLiteral("CongregationsSetup");

// Only builds the exception; the callers throw it themselves.
CArchiveException CongregationsDamaged(const char* what) {
    return CArchiveException(CArchiveException::badFormat, QString::fromLatin1(what));
}

// Upper bounds of the grid lines the rows fill, whatever the file's version and date checks.
// A list of talk numbers takes n/15 + extra lines, as the loader reserves them.
quint64 CongregationsFileLines(const QStringList& list, quint64 extra) {
    // An empty list fills no line. With extra 1, 31 numbers give 31 / 15 + 1 = 3 lines, which is
    // exact, and 30 give 3 although they fill 2, so the bound is never too low.
    return list.isEmpty() ? 0 : quint64(list.size()) / 15 + extra;
}

// A speaker: his name, notes, last talk and a blank line, besides his lists.
constexpr quint64 CongregationsSpeakerLines = 4;
// A talk number: the separators before it, its line, a blank line and its first speaker or "None".
constexpr quint64 CongregationsTalkLines = 3 + 2 + 1;
// A congregation: the separators before it, five details, a blank line, the speakers' heading and "None".
constexpr quint64 CongregationsCongregationLines = 3 + 5 + 1 + 1 + 1;
// The blank line and the separator after the last record, with room to spare.
constexpr quint64 CongregationsClosingLines = 3;

// Old talks get one line more than the other lists because the view puts a heading line of its own
// above them.
quint64 CongregationsSpeakerListLines(const CCongregationSpeakerRecord& speaker) {
    return CongregationsFileLines(speaker.Favourites, 1) + CongregationsFileLines(speaker.Talks, 1) +
           CongregationsFileLines(speaker.OldTalks, 2);
}

// The field order is the file format: CongregationsReadRecord has to follow every change made
// here. Without speakers the record ends after the notes, and the reader is told so by the same
// report mode.
void CongregationsWriteRecord(CArchive& ar, const CCongregationRecord& row, bool withSpeakers) {
    ar.WriteString(row.Congregation);
    ar.WriteDate(row.LastInvited);
    ar.WriteString(row.Coordinator);
    ar.WriteString(row.Time);
    ar.WriteString(row.Notes);
    if (!withSpeakers) return;
    ar.WriteDword(quint32(row.Speakers.size()));
    for (const std::unique_ptr<CCongregationSpeakerRecord>& speaker : row.Speakers) {
        // A missing speaker is stored as a lone zero, so the count written above still matches the
        // number of entries.
        ar.WriteDword(speaker ? 1 : 0);
        if (!speaker) continue;
        ar.WriteString(speaker->Speaker);
        ar.WriteString(speaker->Notes);
        ar.WriteDword(quint32(speaker->NotHeard));
        ar.WriteString(speaker->LastTalkNumber);
        // The date is there only when a talk number is. The reader makes the same test on the
        // number it has just read; if the two differed, everything after it would be read out of
        // step.
        if (!speaker->LastTalkNumber.isEmpty()) ar.WriteDate(speaker->LastGiven);
        ar.WriteStringArray(speaker->Talks);
        ar.WriteStringArray(speaker->Favourites);
        ar.WriteStringArray(speaker->OldTalks);
    }
}

// Adds to fillable the grid lines of the record's speakers.
std::unique_ptr<CCongregationListRow> CongregationsReadRecord(CArchive& ar, int version, bool withSpeakers,
                                                              quint64& fillable) {
    auto row = std::make_unique<CCongregationListRow>();
    // The file does not hold whether a visit is booked, so the view shows the bare date of a
    // loaded row, without a box.
    row->BookedKnown = false;
    row->Congregation = ar.ReadString();
    row->LastInvited = ar.ReadDate().ToDateTime();
    if (version >= CongregationsModeVersion) {
        row->Coordinator = ar.ReadString();
        row->Time = ar.ReadString();
    } else {
        // Files before the report modes hold neither coordinator nor time; the time then gets this
        // fixed text.
        row->Time = QStringLiteral("10 AM");
    }
    if (version >= NotesFileVersion) row->Notes = ar.ReadString();
    if (!withSpeakers) return row;
    const quint32 count = ar.ReadDword();
    ar.RequireItems(count);
    for (quint32 i = 0; i < count; ++i) {
        // An entry marked zero is dropped, not kept as a null pointer, so the row may end up with
        // fewer speakers than the count.
        if (ar.ReadDword() == 0) continue;
        auto speaker = std::make_unique<CCongregationSpeakerRecord>();
        speaker->Speaker = ar.ReadString();
        if (version >= NotesFileVersion) {
            speaker->Notes = ar.ReadString();
            speaker->NotHeard = ar.ReadDword() != 0 ? 1 : 0;
            speaker->LastTalkNumber = ar.ReadString();
            if (!speaker->LastTalkNumber.isEmpty()) speaker->LastGiven = ar.ReadDate().ToDateTime();
            speaker->Talks = ar.ReadStringArray();
            speaker->Favourites = ar.ReadStringArray();
            speaker->OldTalks = ar.ReadStringArray();
        } else {
            // Older files hold just the name and the talks. The speaker then counts as not heard,
            // which the grid shows only while CheckDates is set.
            speaker->NotHeard = 1;
            speaker->Talks = ar.ReadStringArray();
        }
        // With 20 talks, no favourites and 3 old talks this adds 4 + (20 / 15 + 1) + 0 + (3 / 15 +
        // 2) = 8 lines.
        fillable += CongregationsSpeakerLines + CongregationsSpeakerListLines(*speaker);
        row->Speakers.push_back(std::move(speaker));
    }
    return row;
}
} // namespace

void CLumevoDoc::SerializeCongregationsList(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(m_reportName);
        ar.WriteDword(quint32(m_lineCount));
        const auto* setup = dynamic_cast<const CCongregationsSetup*>(m_setup.get());
        ar.WriteDword(setup ? 1 : 0);
        if (!setup) return;
        // The loader reads these flags back one by one in this order, each as a number that is
        // zero or not.
        for (const bool flag : {setup->SortAscending, setup->SortByCongregation, setup->SortByLastInvited})
            ar.WriteDword(flag ? 1 : 0);
        ar.WriteDword(quint32(setup->ReportMode));
        ar.WriteDword(setup->CheckDates ? 1 : 0);
        ar.WriteDword(quint32(setup->NumMonths));
        ar.WriteDword(setup->ShowBooked ? 1 : 0);
        for (int i = 0; i < CCongregationsSetup::LabelCount; ++i)
            ar.WriteString(setup->Label(i));
        const int mode = setup->ReportMode;
        if (mode != CCongregationsSetup::SimpleMode) ar.WriteStringArray(setup->Selection);
        // A mode outside the known range ends the data here, without a row count.
        if (mode < CCongregationsSetup::SimpleMode || mode > CCongregationsSetup::ByCongregationMode) return;
        ar.WriteDword(quint32(m_rows.size()));
        for (const std::unique_ptr<CReportRow>& entry : m_rows) {
            if (mode == CCongregationsSetup::ByTalkNumberMode) {
                const auto* row = dynamic_cast<const CTalkSpeakersRecord*>(entry.get());
                // A row of another type is stored as a zero mark alone, which keeps the row count
                // above true.
                ar.WriteDword(row ? 1 : 0);
                if (!row) continue;
                ar.WriteString(row->TalkNumber);
                ar.WriteString(row->Theme);
                ar.WriteStringArray(row->Congregations);
                ar.WriteStringArray(row->Speakers);
            } else {
                const auto* row = dynamic_cast<const CCongregationListRow*>(entry.get());
                ar.WriteDword(row ? 1 : 0);
                if (row) CongregationsWriteRecord(ar, *row, mode == CCongregationsSetup::ByCongregationMode);
            }
        }
        return;
    }
    // Read whole before the document takes any of it.
    const int version = GetVersion();
    const QString name = ar.ReadString();
    const quint32 lines = ar.ReadDword();
    ar.RequireItems(lines);
    // Without a setup neither the report mode nor the layout of the rows is known, so reading
    // cannot go on.
    if (ar.ReadDword() == 0) throw CongregationsDamaged("The Congregations List in the file has no setup.");
    auto setup = std::make_unique<CCongregationsSetup>();
    // Every label gets its default first, because older files bring none or only the first eight.
    for (int i = 0; i < CCongregationsSetup::LabelCount; ++i)
        *setup->Labels(i) = App().GetDefaultLabel(CongregationsSetupSection,
                                                  QLatin1String(CCongregationsSetup::LabelKeys[i]));
    setup->NumMonths = 12;
    setup->SortAscending = ar.ReadDword() != 0;
    setup->SortByCongregation = ar.ReadDword() != 0;
    setup->SortByLastInvited = ar.ReadDword() != 0;
    if (version >= CongregationsModeVersion) {
        setup->ReportMode = ar.ReadInt32();
        // The mode decides the row type, the bound and whether a selection follows, so it is
        // checked before any of them is used.
        if (setup->ReportMode < CCongregationsSetup::SimpleMode ||
            setup->ReportMode > CCongregationsSetup::ByCongregationMode)
            throw CongregationsDamaged("The Congregations List in the file has an unknown report mode.");
        if (version >= CongregationsDatesVersion) {
            setup->CheckDates = ar.ReadDword() != 0;
            setup->NumMonths = ar.ReadInt32();
        }
        if (version >= CongregationsBookedVersion) setup->ShowBooked = ar.ReadDword() != 0;
        // A file of version 107 brings eight labels and keeps the defaults for the others; one of
        // version 108 brings them all.
        const int labels =
            version >= NotesFileVersion ? CCongregationsSetup::LabelCount : CongregationsFirstLabels;
        for (int i = 0; i < labels; ++i)
            *setup->Labels(i) = ar.ReadString();
        if (setup->ReportMode != CCongregationsSetup::SimpleMode) setup->Selection = ar.ReadStringArray();
    }
    const int mode = setup->ReportMode;
    const quint32 count = ar.ReadDword();
    ar.RequireItems(count);
    // The grid lines the rows fill, each at its most.
    quint64 fillable = mode == CCongregationsSetup::SimpleMode ? 0 : CongregationsClosingLines;
    std::vector<std::unique_ptr<CReportRow>> rows;
    for (quint32 i = 0; i < count; ++i) {
        if (ar.ReadDword() == 0) {
            // In the other two modes an entry marked zero is simply passed over.
            if (mode == CCongregationsSetup::ByCongregationMode)
                throw CongregationsDamaged("The Congregations List in the file has an empty congregation.");
            continue;
        }
        if (mode == CCongregationsSetup::ByTalkNumberMode) {
            auto row = std::make_unique<CTalkSpeakersRecord>();
            row->TalkNumber = ar.ReadString();
            row->Theme = ar.ReadString();
            row->Congregations = ar.ReadStringArray();
            row->Speakers = ar.ReadStringArray();
            // The six lines already include the first speaker or "None": four speakers make 6 + 4
            // - 1 = 9, none makes 6. The maximum of one also keeps the unsigned subtraction from
            // going below zero.
            fillable += CongregationsTalkLines + std::max<quint64>(1, quint64(row->Speakers.size())) - 1;
            rows.push_back(std::move(row));
        } else {
            // The simple layout puts each row on one line. For a congregation the speakers' lines
            // are added while its record is read.
            fillable += mode == CCongregationsSetup::SimpleMode ? 1 : CongregationsCongregationLines;
            rows.push_back(CongregationsReadRecord(
                ar, version, mode == CCongregationsSetup::ByCongregationMode, fillable));
        }
    }
    // Fewer lines than the bound are accepted, since it counts each row at its most. Three simple
    // rows allow 3 lines, so a count of 4 is refused.
    if (lines > fillable)
        throw CongregationsDamaged("The Congregations List in the file has more lines than its rows fill.");
    // Nothing is read from the archive after this point, so a file refused above leaves the
    // document's rows, name and setup as they were.
    ClearCongregationsListRows();
    m_reportName = name;
    // The file holds an unsigned count and the document a signed one, so larger values are cut to
    // the greatest int.
    m_lineCount = int(std::min<quint32>(lines, quint32(std::numeric_limits<int>::max())));
    m_setup = std::move(setup);
    for (std::unique_ptr<CReportRow>& row : rows)
        AddRow(std::move(row));
}
