/*
 * Stores and loads the Home Talks report of a document: its name, its line count, one
 * CScheduleSetup and the rows with their away talks. One entry point picks the direction from the
 * archive. The writer tests no version and puts the fields in the order the reader expects from
 * version 130 on, while the reader uses the document's version to tell which fields are present
 * and does without the others. It builds setup and rows in locals and changes the document only
 * after the last check. A field added on one side needs the same place on the other.
 */
#include "LumevoDoc.h"

#include "Archive.h"
#include "LumevoApp.h"
#include "ScheduleSetup.h"

#include <limits>

namespace {
const QString HomeTalksLabelSection = QStringLiteral("ScheduleSetup");
constexpr quint32 HomeTalksDefaultColour = 0xFF000000;
// Stands in for the tentative colour of files below version 106; CScheduleSettings falls back to
// the same value.
constexpr quint32 HomeTalksBlue = 0x02FF0000;

// The first version that holds each heading, in the order of CScheduleSetup::Heading.
constexpr int HomeTalksHeadingVersions[CScheduleSetup::HeadingCount] = {101, 102, 102, 102, 102, 102,
                                                                        102, 102, 104, 104, 129, 130};

// Builds the exception but leaves the throw to the caller. The argument ends the sentence, as in
// "The Home Talks report in the file has no setup."
CArchiveException HomeTalksDamaged(const QString& what) {
    return CArchiveException(CArchiveException::badFormat,
                             QStringLiteral("The Home Talks report in the file %1.").arg(what));
}
} // namespace

void CLumevoDoc::SerializeHomeTalks(CArchive& ar) {
    if (ar.IsStoring())
        WriteHomeTalks(ar);
    else
        ReadHomeTalks(ar);
}

void CLumevoDoc::WriteHomeTalks(CArchive& ar) const {
    ar.WriteString(m_reportName);
    ar.WriteDword(quint32(m_lineCount));
    const auto* setup = dynamic_cast<const CScheduleSetup*>(m_setup.get());
    ar.WriteDword(setup ? 1 : 0);
    if (setup) {
        for (const int flag : {setup->ShowHorzGrid, setup->ShowVertGrid, setup->DisplayAll,
                               setup->IncludeAwayTalks, setup->IncludeChairmen, setup->IncludeReaders,
                               setup->IncludeHospitality, setup->IncludeConductor, setup->IncludeInterpreter,
                               setup->IncludeHomeTalkNumber, setup->IncludeCustomBrotherAssignment})
            ar.WriteInt32(flag);
        ar.WriteDword(setup->TextColourCR);
        ar.WriteInt32(setup->HighlightTentative);
        ar.WriteDword(setup->TentativeTextColourCR);
        for (const int part :
             {setup->FromDay, setup->FromMonth, setup->FromYear, setup->ToDay, setup->ToMonth, setup->ToYear})
            ar.WriteInt32(part);
        // The index alone tells which heading a text belongs to, so a new order of headings would
        // mix up the texts of files already stored.
        for (int i = 0; i < CScheduleSetup::HeadingCount; ++i)
            ar.WriteString(*setup->Heading(i));
        ar.WriteDword(setup->BackRowEvenColourCR);
        ar.WriteDword(setup->BackRowOddColourCR);
    }
    // Away talks are stored only when the setup shows them: with IncludeAwayTalks at 0, an entry
    // holding 3 of them is written with the count 0 and loads with none.
    const bool withAway = setup && setup->IncludeAwayTalks;
    // The count takes in slots that are not a CHomeTalksRow. Such a slot still gets its marker 0
    // below, which keeps count and markers in step for the reader.
    ar.WriteDword(quint32(m_rows.size()));
    for (const std::unique_ptr<CReportRow>& row : m_rows) {
        const auto* entry = dynamic_cast<const CHomeTalksRow*>(row.get());
        ar.WriteDword(entry ? 1 : 0);
        if (!entry) continue;
        ar.WriteDate(entry->Date);
        for (const QString* text :
             {&entry->Speaker, &entry->Chairman, &entry->Congregation, &entry->Reader, &entry->ThemeText,
              &entry->Hospitality, &entry->Conductor, &entry->Interpreter, &entry->Miscellaneous})
            ar.WriteString(*text);
        ar.WriteInt32(entry->Tentative);
        ar.WriteDword(withAway ? quint32(entry->AwayTalks.size()) : 0);
        if (!withAway) continue;
        for (const std::unique_ptr<CAwayTalkRecord>& away : entry->AwayTalks) {
            // The marker is 1 without a test, so AwayTalks must hold no null pointers.
            ar.WriteDword(1);
            ar.WriteDate(away->Date);
            ar.WriteString(away->Brother);
            ar.WriteString(away->Congregation);
            ar.WriteString(away->MeetingTimeText);
            ar.WriteInt32(away->TalkNumber);
            ar.WriteInt32(away->Tentative);
        }
    }
}

void CLumevoDoc::ReadHomeTalks(CArchive& ar) {
    // Read whole before the document takes any of it; every count is checked against the
    // bytes that are left, as each line, row and away talk takes at least one.
    const int version = GetVersion();
    // At version 104, since(104) holds and since(106) does not, so hospitality is read and the
    // tentative flags are not.
    const auto since = [version](int first) { return version >= first; };
    const QString name = ar.ReadString();
    const quint32 lines = ar.ReadDword();
    ar.RequireItems(lines);
    if (ar.ReadDword() == 0) throw HomeTalksDamaged(QStringLiteral("has no setup"));
    auto setup = std::make_unique<CScheduleSetup>();
    setup->ShowHorzGrid = ar.ReadInt32();
    setup->ShowVertGrid = ar.ReadInt32();
    setup->DisplayAll = ar.ReadInt32();
    setup->IncludeAwayTalks = ar.ReadInt32();
    // A field the file lacks must not be read at all, since each read moves the archive on and
    // would shift every later value. Chairmen and readers fall back to shown, the duties added
    // later to left out.
    setup->IncludeChairmen = since(102) ? ar.ReadInt32() : 1;
    setup->IncludeReaders = since(102) ? ar.ReadInt32() : 1;
    setup->IncludeHospitality = since(104) ? ar.ReadInt32() : 0;
    setup->IncludeConductor = since(104) ? ar.ReadInt32() : 0;
    setup->IncludeInterpreter = since(129) ? ar.ReadInt32() : 0;
    setup->IncludeHomeTalkNumber = since(116) ? ar.ReadInt32() : 0;
    setup->IncludeCustomBrotherAssignment = since(130) ? ar.ReadInt32() : 0;
    setup->TextColourCR = ar.ReadDword();
    setup->HighlightTentative = since(106) ? ar.ReadInt32() : 0;
    setup->TentativeTextColourCR = since(106) ? ar.ReadDword() : HomeTalksBlue;
    for (int* part : {&setup->FromDay, &setup->FromMonth, &setup->FromYear, &setup->ToDay, &setup->ToMonth,
                      &setup->ToYear})
        *part = ar.ReadInt32();
    // Each heading has its own first version: a file of version 104 holds headings 0 to 9, while
    // 10 and 11 come from the default labels. A heading added without a version in the table would
    // get 0 there and be read from old files too.
    for (int i = 0; i < CScheduleSetup::HeadingCount; ++i)
        *setup->Heading(i) =
            since(HomeTalksHeadingVersions[i])
                ? ar.ReadString()
                : m_app.GetDefaultLabel(HomeTalksLabelSection, CScheduleSetup::HeadingKey(i));
    setup->BackRowEvenColourCR = since(126) ? ar.ReadDword() : HomeTalksDefaultColour;
    setup->BackRowOddColourCR = since(126) ? ar.ReadDword() : HomeTalksDefaultColour;

    const quint32 count = ar.ReadDword();
    ar.RequireItems(count);
    std::vector<std::unique_ptr<CHomeTalksRow>> rows;
    // The grid shows an entry on one line, or with the away talks on one per away talk; a line
    // for every entry and every away talk bounds what any count of them can need.
    const bool withAway = setup->IncludeAwayTalks != 0;
    // 64 bits wide, as the sum over all entries and away talks need not fit in the 32 bits of a
    // single count.
    quint64 fillable = 0;
    for (quint32 i = 0; i < count; ++i) {
        // An empty slot makes no row.
        if (ar.ReadDword() == 0) continue;
        auto entry = std::make_unique<CHomeTalksRow>();
        entry->Date = ar.ReadDate().ToDateTime();
        entry->Speaker = ar.ReadString();
        entry->Chairman = ar.ReadString();
        entry->Congregation = ar.ReadString();
        entry->Reader = ar.ReadString();
        entry->ThemeText = ar.ReadString();
        if (since(104)) {
            entry->Hospitality = ar.ReadString();
            entry->Conductor = ar.ReadString();
        }
        if (since(129)) entry->Interpreter = ar.ReadString();
        if (since(130)) entry->Miscellaneous = ar.ReadString();
        // Below version 106 the row keeps the value it was constructed with.
        if (since(106)) entry->Tentative = ar.ReadInt32();
        const quint32 awayCount = ar.ReadDword();
        ar.RequireItems(awayCount);
        for (quint32 k = 0; k < awayCount; ++k) {
            if (ar.ReadDword() == 0) continue;
            auto away = std::make_unique<CAwayTalkRecord>();
            away->Date = ar.ReadDate().ToDateTime();
            away->Brother = ar.ReadString();
            away->Congregation = ar.ReadString();
            away->MeetingTimeText = ar.ReadString();
            away->TalkNumber = ar.ReadInt32();
            if (since(106)) away->Tentative = ar.ReadInt32();
            entry->AwayTalks.push_back(std::move(away));
        }
        // Entries with 3 and 0 away talks add 4 and 1, so 5 lines are allowed although the grid
        // fills only 3 + 1. With away talks left out the same two entries allow 2.
        fillable += 1 + (withAway ? quint64(entry->AwayTalks.size()) : 0);
        rows.push_back(std::move(entry));
    }
    // The line count sets the number of grid rows, so a larger one would make rows that nothing
    // fills.
    if (lines > fillable) throw HomeTalksDamaged(QStringLiteral("has more lines than its rows fill"));
    // Nothing below reads the archive, so a read that fails above leaves the old report in place.
    ClearHomeTalksRows();
    m_reportName = name;
    // The grid adds its heading line to the count.
    m_lineCount = int(std::min<quint32>(lines, quint32(std::numeric_limits<int>::max() - 1)));
    m_setup = std::move(setup);
    for (std::unique_ptr<CHomeTalksRow>& row : rows)
        AddRow(std::move(row));
}
