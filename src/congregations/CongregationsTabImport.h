#pragma once
#include "CongregationRecord.h"

#include <QList>
#include <QSet>
#include <QString>

#include <map>
#include <memory>

class CTabDelimitedImport;
class CTabDelimitedReader;

// Reads the lines of a tab-delimited congregations file into congregation
// records with their speakers, and gives the statements that write them into
// [Congregations], [Congregation Speakers] and [Congregation Speaker Talks].
// Names are compared as they will be stored, without blanks at their ends.
class CCongregationsTabImport {
public:
    // The tables a replace empties.
    static QStringList Tables();

    // listed: the records of the page's congregation list; knownTalks: the talk
    // numbers of the talk titles; adding: the file is added to the tables, so
    // nothing it holds may be in them already.
    CCongregationsTabImport(bool adding, const QList<const CCongregationRecord*>& listed,
                            const QSet<QString>& knownTalks);
    ~CCongregationsTabImport();

    // The whole file; false when the import must end with nothing changed,
    // Message() and MessageId() then tell why.
    bool Read(CTabDelimitedReader& reader);
    // One line of the file, numbered from 1.
    bool ReadLine(const QString& line, int lineNumber);
    const QString& Message() const { return m_strMessage; }
    int MessageId() const { return m_nMessageId; }

    // The file names a congregation or speaker the tables already hold.
    bool Overlaps() const { return m_bOverlaps; }

    // One group of statements per congregation: its row when the file brought
    // it, then each speaker's row and his talk rows.
    void AddStatements(CTabDelimitedImport& import) const;

    // The records read, by congregation name.
    const std::map<QString, std::unique_ptr<CCongregationRecord>>& Congregations() const {
        return m_congregations;
    }

private:
    bool ReadCongregationLine(const QStringList& fields, int lineNumber);
    bool ReadSpeakerLine(const QStringList& fields, int lineNumber);
    bool Fail(int stringId, const QString& message);
    const CCongregationRecord* Listed(const QString& name) const;

    bool m_bAdding;
    QList<const CCongregationRecord*> m_listed;
    QSet<QString> m_knownTalks;
    bool m_bSpeakerSection = false;
    bool m_bOverlaps = false;
    QString m_strMessage;
    int m_nMessageId = 0;
    std::map<QString, std::unique_ptr<CCongregationRecord>> m_congregations;
    // The [Last Invited] literal of each congregation line, as the file gives the date.
    std::map<QString, QString> m_dates;
};
