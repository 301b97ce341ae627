#pragma once
#include "JournalRecord.h"

#include <QDate>
#include <QString>

// The journal entries of the calendar's days on the Away/Home Talks page: each
// change writes its one [Journal] row first and only then brings the day
// records and their tool tips up to date, so a statement that throws
// CDBException leaves the map as it was.
class CScheduleJournal {
public:
    // What the entry dialog gives back.
    struct Values {
        QString congregation;
        QString entry;
        bool important = false;
        QDateTime calendarDate;
        bool calendarFlag = true;
    };

    // A new row for the day; the day's record, made when missing, lists it last.
    static void AddEntry(JournalDayMap& map, const QDate& day, const Values& values);
    // Rewrites entry index of the day; false, changing nothing, when there is no such entry.
    // An entry moved to another day goes last on that day's list; one no longer
    // on the calendar leaves the map.
    static bool EditEntry(JournalDayMap& map, const QDate& day, int index, const Values& values);
    // Deletes the row of entry index of the day; false when there is no such entry.
    static bool DeleteEntry(JournalDayMap& map, const QDate& day, int index);
    // The id of entry index of the day, 0 when there is none.
    static int EntryId(const JournalDayMap& map, const QDate& day, int index);

private:
    static void RemoveEntry(JournalDayMap& map, const QString& key, int index);
    static void AppendEntry(JournalDayMap& map, const QString& key, int id, const Values& values);
};
