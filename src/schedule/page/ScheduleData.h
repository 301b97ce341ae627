#pragma once
#include "TalkEntryRecord.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

class CRecordset;
class CTalkHistoryData;

// Day records by their date's key ("%Y-%m-%d"); the records belong to the schedule's list.
using ScheduleMap = QHash<QString, CTalkEntryRecord*>;

// The talk schedule in memory while the Away/Home Talks page shows it: one day
// record per meeting date with the home talk of that date and the away talks
// given on it, read from [Home Talks] and [Away Talks].
class CScheduleData {
public:
    static constexpr int NoTalkAssigned = 1000;
    static constexpr int PlaceholderTalk = 9999;
    // The status text changes once per this many rows.
    static constexpr int StatusRowStep = 10;
    static constexpr int HomeAwayMessageId = 12093;
    static constexpr int AwayMessageId = 12088;

    CScheduleData() = default;
    CScheduleData(const CScheduleData&) = delete;
    CScheduleData& operator=(const CScheduleData&) = delete;

    // Empties the schedule and reads it by entry mode and TodayOnwards. False,
    // with the database's text, when a read failed: what was read until then
    // stays, and a failed home read skips the away read.
    bool LoadSchedule(QString& error);
    // These throw CDBException.
    void LoadHomeTalks(int nMessageID, int& nCount);
    void LoadAwayTalks(int nMessageID, bool bInsertPlaceholders, int& nCount);
    // Writes a home row that only carries the away talks of the date and makes
    // the entry describe it.
    void InsertPlaceholderHomeTalk(CTalkEntryRecord& entry, const QDateTime& date);
    // One date's rows read into a new day record filed under its key: in entry
    // mode 0 its first home row, in mode 1 only its date; then its away talks.
    // Throws CDBException, filing nothing then.
    CTalkEntryRecord* LoadDay(const QDate& date, const QString& key);
    // The away talks of the date read anew into the record, dated as the record
    // is. Throws CDBException; the away talks read until then stay.
    void ReloadAwayTalks(CTalkEntryRecord& entry, const QDate& date);
    // Frees the day record and forgets it with its key.
    void RemoveDay(const CTalkEntryRecord* entry, const QString& key);
    // Frees every day record, those a later home row of their date displaced too.
    void ClearSchedule();

    // The day record of the key, null when the date has none.
    CTalkEntryRecord* Lookup(const QString& key) const { return m_mapSchedule.value(key); }

    // 0 home talks with the away talks of their dates, 1 away talks only.
    int m_nEntryMode = 0;
    bool m_bTodayOnwards = false;
    ScheduleMap m_mapSchedule;
    // Every day record in load order; it owns them.
    std::vector<std::unique_ptr<CTalkEntryRecord>> m_arrSchedule;
    int m_nScheduleCount = 0;
    // The sheet's talk history, not owned; null until given.
    CTalkHistoryData* m_pTalkHistoryData = nullptr;

private:
    class CRowReader;
    void Store(std::unique_ptr<CTalkEntryRecord> entry, const QString& key);
    void ShowProgress(int nMessageID, int nCount, int& nLastShown) const;
    void ReadAwayTalksOfDay(CTalkEntryRecord& entry, const QDate& date);

    // Values of one load read once: a date with its day's key, by its stored
    // form's digits or else by its text; override times by text; and the texts,
    // which the records share instead of each holding a copy of a repeated name.
    struct ReadDay {
        QDateTime date;
        QString key;
    };
    struct ReadValues {
        QHash<qint64, ReadDay> storedDates;
        QHash<QString, ReadDay> otherDates;
        QHash<QString, QDateTime> times;
        QSet<QString> texts;
    };
    ReadValues m_readValues;
};
