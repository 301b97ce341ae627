/*
 * Reads tab-delimited lines of congregations and their speakers into records, then turns the
 * records into INSERT statements. Read comes first and takes congregation lines up to the
 * separator, speaker lines after it. Both end up in m_congregations, keyed by congregation name,
 * with the speakers held inside their congregation's record. The records in m_listed stand for
 * what the database holds already; an overlap with them stops the reading when adding and is only
 * noted otherwise. AddStatements then walks the map without changing it.
 */
#include "CongregationsTabImport.h"

#include "CongregationsTabFile.h"
#include "LumevoApp.h"
#include "SortedList.h"
#include "TabDelimitedImport.h"
#include "TabDelimitedReader.h"
#include "UiText.h"

namespace {
constexpr int ParseErrorId = 12032;
constexpr int UnknownTalkId = 12129;
// Must match the memo columns named in both INSERT texts of AddStatements, or columns and values
// no longer pair up.
constexpr int MemoCount = 5;

QString Quoted(const QString& value) {
    return QLatin1Char('\'') + CLumevoApp::MakeSqlText(value) + QLatin1Char('\'');
}

// Serves both the listed records and those built from the file; null entries are skipped.
bool HasSpeaker(const CCongregationRecord& congregation, const QString& name) {
    for (const auto& speaker : congregation.Speakers)
        if (speaker && CSortedList::Compare(speaker->Speaker, name) == 0) return true;
    return false;
}
} // namespace

// Parents come before children, the same order in which AddStatements writes the rows of a
// congregation.
QStringList CCongregationsTabImport::Tables() {
    return {QStringLiteral("Congregations"), QStringLiteral("Congregation Speakers"),
            QStringLiteral("Congregation Speaker Talks")};
}

CCongregationsTabImport::CCongregationsTabImport(bool adding, const QList<const CCongregationRecord*>& listed,
                                                 const QSet<QString>& knownTalks)
    : m_bAdding(adding), m_listed(listed), m_knownTalks(knownTalks) {}

CCongregationsTabImport::~CCongregationsTabImport() = default;

// Always answers false, so a reader can record the message and stop in one return. Id 0 goes with
// texts that are built here and not loaded from the string table.
bool CCongregationsTabImport::Fail(int stringId, const QString& message) {
    m_nMessageId = stringId;
    m_strMessage = message;
    return false;
}

// The result points into the caller's records, which must therefore outlive the reading.
const CCongregationRecord* CCongregationsTabImport::Listed(const QString& name) const {
    for (const CCongregationRecord* record : m_listed)
        if (record && CSortedList::Equal(record->Congregation, name)) return record;
    return nullptr;
}

// Stops at the first bad line; records from the lines before it stay in the map.
bool CCongregationsTabImport::Read(CTabDelimitedReader& reader) {
    QString line;
    while (reader.ReadLine(line))
        if (!ReadLine(line, reader.GetLineNumber())) return false;
    return true;
}

bool CCongregationsTabImport::ReadLine(const QString& line, int lineNumber) {
    // Only the first separator switches sections. A second one would be split and read as a
    // speaker line.
    if (!m_bSpeakerSection && line == CCongregationsTabFile::Separator()) {
        m_bSpeakerSection = true;
        return true;
    }
    if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) return true;
    const int count = m_bSpeakerSection ? CCongregationsTabFile::SpeakerFieldCount
                                        : CCongregationsTabFile::CongregationFieldCount;
    QStringList fields;
    if (!CLumevoApp::SplitFields(line, count, fields, QLatin1Char('\t')))
        return Fail(ParseErrorId, CStringTable::Format(LoadUiString(ParseErrorId), {lineNumber}));
    return m_bSpeakerSection ? ReadSpeakerLine(fields, lineNumber) : ReadCongregationLine(fields, lineNumber);
}

bool CCongregationsTabImport::ReadCongregationLine(const QStringList& fields, int lineNumber) {
    auto record = std::make_unique<CCongregationRecord>();
    // The result is kept, not acted on yet: the overlap and repeat checks below come first and
    // need only the name.
    const bool changesRead = CCongregationsTabFile::ReadCongregation(fields, *record);
    const QString name = record->Congregation;
    if (Listed(name)) {
        m_bOverlaps = true;
        if (m_bAdding)
            return Fail(0, QStringLiteral("Congregation \"%1\" on line %2 already exists in database.")
                               .arg(name)
                               .arg(lineNumber));
    }
    // The first line for a name wins. A repeat is skipped before its changes are judged, so it
    // cannot cause a parse error.
    if (m_congregations.count(name)) return true;
    if (!changesRead)
        return Fail(ParseErrorId, CStringTable::Format(LoadUiString(ParseErrorId), {lineNumber}));
    m_dates[name] = CCongregationsTabFile::SqlDate(fields.value(2));
    // The key is the copy taken above, because the record is moved away in this same call.
    m_congregations.emplace(name, std::move(record));
    return true;
}

bool CCongregationsTabImport::ReadSpeakerLine(const QStringList& fields, int lineNumber) {
    auto speaker = std::make_unique<CCongregationSpeakerRecord>();
    int badNumber = 0;
    if (!CCongregationsTabFile::ReadSpeaker(fields, m_knownTalks, *speaker, badNumber))
        return Fail(UnknownTalkId,
                    CStringTable::Format(LoadUiString(UnknownTalkId), {badNumber, lineNumber}));
    const QString congregation = CCongregationsTabFile::StoredName(fields.value(0));
    const CCongregationRecord* listed = Listed(congregation);
    if (listed && HasSpeaker(*listed, speaker->Speaker)) {
        m_bOverlaps = true;
        if (m_bAdding)
            return Fail(0,
                        QStringLiteral("Congregation speaker \"%1\" on line %2 already exists in database.")
                            .arg(speaker->Speaker)
                            .arg(lineNumber));
    }
    auto found = m_congregations.find(congregation);
    // A speaker normally needs a congregation line earlier in the file. Only when adding may the
    // congregation come from the database instead, as its own line would have been refused as an
    // overlap.
    if (!m_bAdding || !listed) {
        if (found == m_congregations.end())
            return Fail(
                0,
                QStringLiteral("Congregation %1 is not valid on line %2.").arg(congregation).arg(lineNumber));
    } else if (found == m_congregations.end()) {
        // Carries speakers for a congregation the table holds already.
        auto carrier = std::make_unique<CCongregationRecord>();
        carrier->Congregation = congregation;
        // Keeps AddStatements from inserting the congregation again; only the speakers and talks
        // are written.
        carrier->NewCongregation = 0;
        found = m_congregations.emplace(congregation, std::move(carrier)).first;
    }
    CCongregationRecord& record = *found->second;
    // A speaker repeated under one congregation is dropped together with the talks on that line;
    // the first one stays.
    if (!HasSpeaker(record, speaker->Speaker)) record.Speakers.push_back(std::move(speaker));
    return true;
}

// Hands over one group per congregation, ordered congregation, speakers, talks, so a parent row
// precedes its children. A new congregation with two speakers of three talks each gives 1 + 2 + 6
// = 9 statements.
void CCongregationsTabImport::AddStatements(CTabDelimitedImport& import) const {
    for (const auto& [name, record] : m_congregations) {
        QStringList statements;
        if (record->NewCongregation) {
            // One arg call fills all the places in a single pass, so a "%1" inside a note is not
            // replaced again. The date goes in unquoted, as SqlDate returned it. A carrier has no
            // entry in m_dates, where at() would throw, but it never gets here.
            QString sql =
                QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Coordinator], [Notes], "
                               "[Local], [Last Invited], [Time], [CongMeetTimeChanges], [memo1], [memo2], "
                               "[memo3], [memo4], [memo5], [CoordinatorNotes], [CoordinatorMemo1], "
                               "[CoordinatorMemo2], [CoordinatorMemo3], [CoordinatorMemo4], "
                               "[CoordinatorMemo5]) VALUES (%1, %2, %3, 0, %4, %5, %6")
                    .arg(Quoted(name), Quoted(record->Coordinator), Quoted(record->Notes), m_dates.at(name),
                         Quoted(record->Time), Quoted(record->TimeChanges));
            // A missing memo gives an empty text, so the count always fits: 7 values above, 5
            // memos, the coordinator's notes and 5 more memos make the 18 columns.
            for (int i = 0; i < MemoCount; ++i)
                sql += QStringLiteral(", ") + Quoted(record->Memos.value(i));
            sql += QStringLiteral(", ") + Quoted(record->CoordinatorNotes);
            for (int i = 0; i < MemoCount; ++i)
                sql += QStringLiteral(", ") + Quoted(record->CoordinatorMemos.value(i));
            statements << sql + QLatin1Char(')');
        }
        for (const auto& speaker : record->Speakers) {
            if (!speaker) continue;
            // Access stores a true Yes/No value as -1. Four values here and five memos fill the
            // nine columns.
            QString sql = QStringLiteral("INSERT INTO [Congregation Speakers] ([Congregation], [Speaker], "
                                         "[MinisterialServant], [Notes], [memo1], [memo2], [memo3], [memo4], "
                                         "[memo5]) VALUES (%1, %2, %3, %4")
                              .arg(Quoted(name), Quoted(speaker->Speaker),
                                   speaker->MinisterialServant ? QStringLiteral("-1") : QStringLiteral("0"),
                                   Quoted(speaker->Notes));
            for (int i = 0; i < MemoCount; ++i)
                sql += QStringLiteral(", ") + Quoted(speaker->Memos.value(i));
            statements << sql + QLatin1Char(')');
            // Favourites runs parallel to Talks by index. With three talks and one favourite
            // entry, the second and third talk get "0".
            for (qsizetype i = 0; i < speaker->Talks.size(); ++i)
                statements << QStringLiteral(
                                  "INSERT INTO [Congregation Speaker Talks] (congregation, speaker, "
                                  "talkno, Favourite) VALUES (%1, %2, %3, %4)")
                                  .arg(Quoted(name), Quoted(speaker->Speaker), Quoted(speaker->Talks[i]),
                                       Quoted(speaker->Favourites.value(i, QStringLiteral("0"))));
        }
        // A record marked as not new and without speakers yields nothing, and no empty group is
        // passed on.
        if (!statements.isEmpty()) import.AddInsertGroup(statements);
    }
}
