#pragma once
#include "TimeChanges.h"

#include <QDate>
#include <QString>
#include <QTime>

// What the Time Changes Manager edits, apart from its window: the current
// meeting time, the date it is valid from and up to five changes. Indexes are
// those of the lists: a months index i means i + 1 months, a count index n
// means n + 2 changes.
struct CTimeChangesValues {
    static constexpr int Rows = TimeChangesRecord::MaxChanges;

    explicit CTimeChangesValues(const QDate& today);

    // Takes the text's values; false (nothing changed) when it cannot be read.
    bool LoadTimeChanges();
    // The text of the values, empty with no changes; false when a change keeps
    // the time before it. The text is replaced either way.
    bool BuildTimeChanges();
    int GetChangeCount() const { return CountIndex + 2; }

    QTime MeetingTime{10, 0};
    bool NoChanges = false;
    int CountIndex = 0;
    int MonthsIndex[Rows] = {11, 11, 11, 11, 11};
    QTime Times[Rows] = {QTime(10, 0), QTime(14, 0), QTime(18, 0), QTime(20, 0), QTime(10, 0)};
    QDate ValidFrom;
    QString Text;
};
