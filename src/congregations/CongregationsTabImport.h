#pragma once
#include "CongregationRecord.h"

#include <QList>
#include <QSet>
#include <QString>

#include <map>
#include <memory>

class CDatabase;

// Reads the lines of a tab-delimited congregations file and writes what they
// hold into [Congregations], [Congregation Speakers] and [Congregation Speaker
// Talks], replacing the three tables or adding to them, in one transaction.
// Names are compared as they will be stored, without blanks at their ends.
class CCongregationsTabImport {
public:
    // listed: the records of the page's congregation list; knownTalks: the talk numbers of the talk titles.
    CCongregationsTabImport(bool replace, const QList<const CCongregationRecord*>& listed,
                            const QSet<QString>& knownTalks);
    ~CCongregationsTabImport();

    // One line of the file, numbered from 1. False when the import must end with
    // nothing changed; Message() then tells why.
    bool ReadLine(const QString& line, int lineNumber);
    const QString& Message() const { return m_strMessage; }

    // The file names a congregation or speaker the tables already hold.
    bool Overlaps() const { return m_bOverlaps; }
    // After Store: the old data were kept (adding, or appending after a failed delete).
    bool KeptOldData() const { return !m_bReplace; }

    // Empties the tables when replacing, then inserts the records read; false
    // when a delete failed and the file overlaps the tables (nothing changed).
    // allInserted tells whether every insert succeeded; the questions and
    // notices of the way go through the message service.
    bool Store(CDatabase& database, bool& allInserted);

    // The records read, by congregation name.
    const std::map<QString, std::unique_ptr<CCongregationRecord>>& Congregations() const {
        return m_congregations;
    }

private:
    bool ReadCongregationLine(const QStringList& fields, int lineNumber);
    bool ReadSpeakerLine(const QStringList& fields, int lineNumber);
    bool Fail(const QString& message);
    const CCongregationRecord* Listed(const QString& name) const;
    bool InsertImportedCongregations(CDatabase& database);

    bool m_bReplace;
    QList<const CCongregationRecord*> m_listed;
    QSet<QString> m_knownTalks;
    bool m_bSpeakerSection = false;
    bool m_bOverlaps = false;
    QString m_strMessage;
    std::map<QString, std::unique_ptr<CCongregationRecord>> m_congregations;
};
