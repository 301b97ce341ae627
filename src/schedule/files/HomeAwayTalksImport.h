#pragma once
#include "TalkEntryRecord.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class CDatabase;
class CTabDelimitedImport;
class CTabDelimitedReader;

// Reads a home and away talks file into day records, checked against the talk
// numbers of the talk titles and the dates of the loaded schedule, and gives the
// statements that write them into [Home Talks] and [Away Talks]. Dates are
// compared as dates, so "2024-3-5" and "2024-03-05" are one day.
class CHomeAwayTalksImport {
public:
    // The tables a replace empties, in this order.
    static QStringList Tables();
    // Every [Talk Number] of the talk titles as the database gives it. Throws CDBException.
    static void LoadTalkNumbers(CDatabase& database, QSet<QString>& numbers);
    // The three numbers of "%d-%d-%d", year, month and day, when they make a real
    // date of the years 1 to 9999; else a date that is not valid.
    static QDate ReadDate(const QString& field);

    // replace: the tables are emptied first; loadedDates: the days of the loaded
    // schedule; talkNumbers: as LoadTalkNumbers gives them; separator: the line that
    // ends the home section.
    CHomeAwayTalksImport(bool replace, const QSet<QDate>& loadedDates, const QSet<QString>& talkNumbers,
                         const QString& separator);
    ~CHomeAwayTalksImport();

    // Why reading stopped.
    enum class Status { Read, Malformed, UnknownTalk, HomeDateExists, NoHomeTalk };

    // The whole file; false when the import must end with nothing changed,
    // GetStatus() and the values below then tell why.
    bool Read(CTabDelimitedReader& reader);
    // One line of the file, numbered from 1.
    bool ReadLine(const QString& line, int lineNumber);
    Status GetStatus() const { return m_status; }
    // The line that stopped the reading, its date as "%Y-%m-%d", its talk number.
    int GetLine() const { return m_nLine; }
    const QString& GetDateKey() const { return m_strDateKey; }
    int GetBadNumber() const { return m_nBadNumber; }

    // A home line of the file has a date of the loaded schedule.
    bool Overlaps() const { return m_bOverlaps; }

    // The day records read, by date: those flagged InsertHomeRow came from a home
    // line, the others only carry away talks for a day the tables hold.
    const std::map<QDate, std::unique_ptr<CTalkEntryRecord>>& Entries() const { return m_entries; }

    // One statement for each home row and each away talk, which fail alone
    // (HomeAwayTalksImportStatements.cpp).
    void AddStatements(CTabDelimitedImport& import) const;

private:
    bool ReadHomeLine(const QStringList& fields, int lineNumber);
    bool ReadAwayLine(const QStringList& fields, int lineNumber);
    // The date of the field, false when it is none.
    bool ReadDateField(const QString& field, int lineNumber, QDate& date);
    bool KnownTalk(const QString& field, int lineNumber);
    bool Fail(Status status, int line);

    bool m_bReplace;
    QSet<QDate> m_loadedDates;
    QSet<QString> m_talkNumbers;
    QString m_strSeparator;
    bool m_bAwaySection = false;
    bool m_bOverlaps = false;
    Status m_status = Status::Read;
    int m_nLine = 0;
    QString m_strDateKey;
    int m_nBadNumber = 0;
    std::map<QDate, std::unique_ptr<CTalkEntryRecord>> m_entries;
};
