/*
 * Builds congregation records from the lines of a two-section file and stops at the first line it
 * cannot accept. Congregation lines create the map entries; after the separator, each speaker line
 * is attached to the entry of its congregation. The records passed to the constructor stand for
 * what the tables hold: when adding, a clash with them ends the reading, otherwise it only sets
 * the overlap flag. A failure leaves its status, line and name in the object for the caller to
 * query.
 */
#include "CongregationsTabImport.h"

#include "CongregationsTabFile.h"
#include "LumevoApp.h"
#include "SortedList.h"
#include "TabDelimitedReader.h"

namespace {
bool HasSpeaker(const CCongregationRecord& congregation, const QString& name) {
    for (const auto& speaker : congregation.Speakers)
        if (speaker && CSortedList::Compare(speaker->Speaker, name) == 0) return true;
    return false;
}

// The key of the maps: names are one congregation whatever their letter case, as in the tables.
QString Key(const QString& name) {
    return name.toCaseFolded();
}
} // namespace

QStringList CCongregationsTabImport::Tables() {
    return {QStringLiteral("Congregations"), QStringLiteral("Congregation Speakers"),
            QStringLiteral("Congregation Speaker Talks")};
}

// Only the pointers in the list are copied, so the records must stay alive while lines are being
// read.
CCongregationsTabImport::CCongregationsTabImport(bool adding, const QList<const CCongregationRecord*>& listed,
                                                 const QSet<QString>& knownTalks)
    : m_bAdding(adding), m_listed(listed), m_knownTalks(knownTalks) {}

CCongregationsTabImport::~CCongregationsTabImport() = default;

// Returns false so that a caller can note the reason and give up in one statement.
bool CCongregationsTabImport::Fail(Status status, int line, const QString& name) {
    m_status = status;
    m_nLine = line;
    m_strName = name;
    return false;
}

const CCongregationRecord* CCongregationsTabImport::Listed(const QString& name) const {
    for (const CCongregationRecord* record : m_listed)
        if (record && CSortedList::Equal(record->Congregation, name)) return record;
    return nullptr;
}

// The section reached is kept in the object and not reset here, so each file needs an object of
// its own.
bool CCongregationsTabImport::Read(CTabDelimitedReader& reader) {
    QString line;
    while (reader.ReadLine(line))
        if (!ReadLine(line, reader.GetLineNumber())) return false;
    return true;
}

bool CCongregationsTabImport::ReadLine(const QString& line, int lineNumber) {
    // Tested before the line is split, as the separator does not have a congregation line's
    // fields. Once in the speaker section, the same text is treated as an ordinary line.
    if (!m_bSpeakerSection && line == CCongregationsTabFile::Separator()) {
        m_bSpeakerSection = true;
        return true;
    }
    if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) return true;
    const int count = m_bSpeakerSection ? CCongregationsTabFile::SpeakerFieldCount
                                        : CCongregationsTabFile::CongregationFieldCount;
    QStringList fields;
    if (!CLumevoApp::SplitFields(line, count, fields, QLatin1Char('\t')))
        return Fail(Status::Malformed, lineNumber);
    return m_bSpeakerSection ? ReadSpeakerLine(fields, lineNumber) : ReadCongregationLine(fields, lineNumber);
}

bool CCongregationsTabImport::ReadCongregationLine(const QStringList& fields, int lineNumber) {
    auto record = std::make_unique<CCongregationRecord>();
    // The result is held back until the name has been checked, so a repeated congregation is
    // skipped even if its time changes are unreadable.
    const bool changesRead = CCongregationsTabFile::ReadCongregation(fields, *record);
    const QString name = record->Congregation;
    if (Listed(name)) {
        m_bOverlaps = true;
        if (m_bAdding) return Fail(Status::CongregationExists, lineNumber, name);
    }
    if (m_congregations.count(Key(name))) return true;
    if (!changesRead) return Fail(Status::Malformed, lineNumber);
    // Stored under the same key as the record, because AddStatements fetches the date with at(),
    // which throws if the key is missing.
    m_dates[Key(name)] = CCongregationsTabFile::SqlDate(fields.value(2));
    m_congregations.emplace(Key(name), std::move(record));
    return true;
}

bool CCongregationsTabImport::ReadSpeakerLine(const QStringList& fields, int lineNumber) {
    auto speaker = std::make_unique<CCongregationSpeakerRecord>();
    int badNumber = 0;
    if (!CCongregationsTabFile::ReadSpeaker(fields, m_knownTalks, *speaker, badNumber)) {
        // Kept apart from Fail, which takes no number.
        m_nBadNumber = badNumber;
        return Fail(Status::UnknownTalk, lineNumber);
    }
    // The map keys are made from stored names, so this name must take the same form before the
    // lookup.
    const QString congregation = CCongregationsTabFile::StoredName(fields.value(0));
    const CCongregationRecord* listed = Listed(congregation);
    if (listed && HasSpeaker(*listed, speaker->Speaker)) {
        m_bOverlaps = true;
        if (m_bAdding) return Fail(Status::SpeakerExists, lineNumber, speaker->Speaker);
    }
    auto found = m_congregations.find(Key(congregation));
    // Unless speakers are being added to a listed congregation, the file must have brought the
    // congregation itself in its first section; being listed is not enough in a replace.
    if (!m_bAdding || !listed) {
        if (found == m_congregations.end())
            return Fail(Status::CongregationNotValid, lineNumber, congregation);
    } else if (found == m_congregations.end()) {
        // Carries speakers for a congregation the table holds already.
        auto carrier = std::make_unique<CCongregationRecord>();
        carrier->Congregation = congregation;
        // Without the mark AddStatements writes only the speakers. Later speakers of the same
        // congregation find this carrier in the map.
        carrier->NewCongregation = 0;
        found = m_congregations.emplace(Key(congregation), std::move(carrier)).first;
    }
    CCongregationRecord& record = *found->second;
    // A speaker repeated under one congregation is dropped without an error, and his first line
    // counts.
    if (!HasSpeaker(record, speaker->Speaker)) record.Speakers.push_back(std::move(speaker));
    return true;
}
