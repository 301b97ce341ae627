/*
 * Turns the lines of a talks file into day records keyed by date, stopping at the first line that
 * cannot be accepted. ReadLine skips blank and ';' lines, checks the field count and hands the
 * rest to the home or away reader, depending on whether the separator has been passed. Home lines
 * create the records and away lines attach to them, so the home section has to come first. The
 * section flag and the records are not reset, so one object serves one file.
 */
#include "HomeAwayTalksImport.h"

#include "HomeAwayTalksFile.h"
#include "TabDelimitedReader.h"
#include "TalkTitlesFileReader.h"
#include "TextNumbers.h"

QStringList CHomeAwayTalksImport::Tables() {
    return {QStringLiteral("Home Talks"), QStringLiteral("Away Talks")};
}

QDate CHomeAwayTalksImport::ReadDate(const QString& field) {
    const QDate date = CTalkTitlesFileReader::ReadDate(field).date();
    // Years the tables' date form can hold.
    return date.isValid() && date.year() >= 1 && date.year() <= 9999 ? date : QDate();
}

CHomeAwayTalksImport::CHomeAwayTalksImport(bool replace, const QSet<QDate>& loadedDates,
                                           const QSet<QString>& talkNumbers, const QString& separator)
    : m_bReplace(replace), m_loadedDates(loadedDates), m_talkNumbers(talkNumbers), m_strSeparator(separator) {
}

CHomeAwayTalksImport::~CHomeAwayTalksImport() = default;

// Returns false so that a check can record its reason and end the reading in one return statement.
bool CHomeAwayTalksImport::Fail(Status status, int line) {
    m_status = status;
    m_nLine = line;
    return false;
}

bool CHomeAwayTalksImport::Read(CTabDelimitedReader& reader) {
    QString line;
    while (reader.ReadLine(line))
        if (!ReadLine(line, reader.GetLineNumber())) return false;
    return true;
}

bool CHomeAwayTalksImport::ReadLine(const QString& line, int lineNumber) {
    // The separator counts once. A second one is treated as an ordinary away line and, having a
    // single field, stops the import as Malformed.
    if (!m_bAwaySection && line == m_strSeparator) {
        m_bAwaySection = true;
        return true;
    }
    if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) return true;
    const int count =
        m_bAwaySection ? CHomeAwayTalksFile::AwayFieldCount : CHomeAwayTalksFile::HomeFieldCount;
    // Split here rather than by the shared splitter, which turns an empty field
    // into a blank: a duty nobody holds is written empty and stays empty.
    const QStringList fields = line.split(QLatin1Char('\t'));
    // Empty fields count as well: a home line whose last three duties are empty must still end in
    // their tabs, as 13 tabs make the 14 fields.
    if (fields.size() != count) return Fail(Status::Malformed, lineNumber);
    return m_bAwaySection ? ReadAwayLine(fields, lineNumber) : ReadHomeLine(fields, lineNumber);
}

bool CHomeAwayTalksImport::ReadDateField(const QString& field, int lineNumber, QDate& date) {
    date = ReadDate(field);
    if (!date.isValid()) return Fail(Status::Malformed, lineNumber);
    // The key is rebuilt from the parsed date, so "2024-3-5" in the file is reported as
    // "2024-03-05".
    m_strDateKey = CHomeAwayTalksFile::DateText(date);
    return true;
}

bool CHomeAwayTalksImport::KnownTalk(const QString& field, int lineNumber) {
    // Compared as text: "045" is not the talk "45".
    if (m_talkNumbers.contains(field)) return true;
    // No talk number: written empty, or "0" by earlier versions.
    if (field.isEmpty() || field == QLatin1String("0")) return true;
    m_nBadNumber = WideAtoi(field);
    return Fail(Status::UnknownTalk, lineNumber);
}

bool CHomeAwayTalksImport::ReadHomeLine(const QStringList& fields, int lineNumber) {
    QDate date;
    if (!ReadDateField(fields[10], lineNumber, date)) return false;
    if (m_loadedDates.contains(date)) {
        // The overlap is noted in replace mode too, where it does not stop the reading; otherwise
        // a home line for a loaded day ends the import.
        m_bOverlaps = true;
        if (!m_bReplace) return Fail(Status::HomeDateExists, lineNumber);
    }
    if (!KnownTalk(fields[0], lineNumber)) return false;
    // The first home line of a day counts.
    if (m_entries.count(date)) return true;
    auto entry = std::make_unique<CTalkEntryRecord>();
    // This flag makes AddStatements write a home row; a record that only carries away talks goes
    // without it.
    entry->InsertHomeRow = 1;
    entry->TalkNumber = WideAtoi(fields[0]);
    entry->Chairman = fields[1];
    entry->Interpreter = fields[2];
    entry->Reader = fields[3];
    entry->Conductor = fields[4];
    entry->Hospitality = fields[5];
    entry->VideoConferenceHost = fields[6];
    entry->VideoConferenceCoHost = fields[7];
    entry->Congregation = fields[8];
    entry->Speaker = fields[9];
    entry->Date = QDateTime(date, QTime(0, 0));
    entry->Miscellaneous = fields[11];
    entry->Miscellaneous2 = fields[12];
    entry->Miscellaneous3 = fields[13];
    m_entries.emplace(date, std::move(entry));
    return true;
}

bool CHomeAwayTalksImport::ReadAwayLine(const QStringList& fields, int lineNumber) {
    if (!KnownTalk(fields[0], lineNumber)) return false;
    QDate date;
    if (!ReadDateField(fields[3], lineNumber, date)) return false;
    auto found = m_entries.find(date);
    if (found == m_entries.end()) {
        // Added to a day the tables keep, which carries the away talks.
        if (m_bReplace || !m_loadedDates.contains(date)) return Fail(Status::NoHomeTalk, lineNumber);
        auto carrier = std::make_unique<CTalkEntryRecord>();
        carrier->Date = QDateTime(date, QTime(0, 0));
        found = m_entries.emplace(date, std::move(carrier)).first;
    }
    auto away = std::make_unique<CAwayTalkRecord>();
    away->TalkNumber = WideAtoi(fields[0]);
    away->Brother = fields[1];
    away->Congregation = fields[2];
    away->Date = QDateTime(date, QTime(0, 0));
    // Several away talks on one day collect in the same record, in the order of the file.
    found->second->AwayTalks.push_back(std::move(away));
    return true;
}
