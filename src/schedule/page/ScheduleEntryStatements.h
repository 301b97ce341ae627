#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

class CDatabase;
struct CAwayTalkRecord;
struct CTalkEntryRecord;

// The statements that store, delete and walk one date of the schedule: the
// date's home row in [Home Talks] and its away talks in [Away Talks]. Names go
// through MakeSqlText, dates through FormatSqlDate.
class CScheduleEntryStatements {
public:
    // The meeting time as stored: FormatTimeOfDay's text with an override, else empty.
    static QString OverrideText(int hasOverrideTime, const QDateTime& overrideTime);

    static QString HomeInsert(const CTalkEntryRecord& entry);
    static QString HomeUpdate(const CTalkEntryRecord& entry);
    static QString HomeDelete(int id);
    static QString AwayInsert(const CAwayTalkRecord& away);
    static QString AwayUpdate(const CAwayTalkRecord& away);
    static QString AwayDelete(int id);
    static QString AwayDeleteOfDate(const QDateTime& date);
    // The away talk's statement by its edit state; empty for an unchanged one.
    static QString AwayStatement(const CAwayTalkRecord& away);

    // A new (bNew) or changed entry as the home talk entry dialog left it: in
    // entry mode 0 its home row and its away talks, in mode 1 its away talks
    // only, all or nothing. Throws CDBException with the first failure.
    static void SaveEntry(CDatabase& database, const CTalkEntryRecord& entry, int nEntryMode, bool bNew);
    // Deletes the entry's home row (mode 0 only) and, when it has away talks,
    // every away talk of its date, all or nothing. Throws CDBException.
    static void DeleteEntry(CDatabase& database, const CTalkEntryRecord& entry, int nEntryMode);

    // The query for the scheduled date before (bPrevious) or after the current
    // one: [Home Talks] in entry mode 0, [Away Talks] in mode 1; with
    // bTodayOnwards nothing before today is reached going back.
    static QString NeighbourDateQuery(bool bPrevious, int nEntryMode, bool bTodayOnwards,
                                      const QDate& current, const QDate& today);
    // Runs it: true with the date and its day key when there is one. Throws CDBException.
    static bool FindNeighbourDate(CDatabase& database, bool bPrevious, int nEntryMode, bool bTodayOnwards,
                                  const QDate& current, const QDate& today, QString& strKey, QDate& date);
};
