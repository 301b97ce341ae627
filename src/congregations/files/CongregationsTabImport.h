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

    // Why reading stopped.
    enum class Status {
        Read,
        Malformed,
        UnknownTalk,
        CongregationExists,
        SpeakerExists,
        CongregationNotValid
    };

    // The whole file; false when the import must end with nothing changed,
    // GetStatus() and the values below then tell why.
    bool Read(CTabDelimitedReader& reader);
    // One line of the file, numbered from 1.
    bool ReadLine(const QString& line, int lineNumber);
    Status GetStatus() const { return m_status; }
    // The line that stopped the reading, the congregation or speaker it names, the unknown talk number.
    int GetLine() const { return m_nLine; }
    const QString& GetName() const { return m_strName; }
    int GetBadNumber() const { return m_nBadNumber; }

    // The file names a congregation or speaker the tables already hold.
    bool Overlaps() const { return m_bOverlaps; }

    // One group of statements per congregation: its row when the file brought
    // it, then each speaker's row and his talk rows (CongregationsTabImportStatements.cpp).
    void AddStatements(CTabDelimitedImport& import) const;

    // The records read, by congregation name folded to one letter case: the
    // first line of a name counts, a later one in other letter case is skipped.
    const std::map<QString, std::unique_ptr<CCongregationRecord>>& Congregations() const {
        return m_congregations;
    }

private:
    bool ReadCongregationLine(const QStringList& fields, int lineNumber);
    bool ReadSpeakerLine(const QStringList& fields, int lineNumber);
    bool Fail(Status status, int line, const QString& name = {});
    const CCongregationRecord* Listed(const QString& name) const;

    bool m_bAdding;
    QList<const CCongregationRecord*> m_listed;
    QSet<QString> m_knownTalks;
    bool m_bSpeakerSection = false;
    bool m_bOverlaps = false;
    Status m_status = Status::Read;
    int m_nLine = 0;
    QString m_strName;
    int m_nBadNumber = 0;
    std::map<QString, std::unique_ptr<CCongregationRecord>> m_congregations;
    // The [Last Invited] literal of each congregation, by the same key, as the file gives the date.
    std::map<QString, QString> m_dates;
};
