/*
 * Converts between the stored time-changes text and the list indexes and times the dialog shows,
 * with a TimeChangesRecord as the step between. ValidFrom starts as 1 January of the given year.
 */
#include "TimeChangesValues.h"

CTimeChangesValues::CTimeChangesValues(const QDate& today) : ValidFrom(today.year(), 1, 1) {}

bool CTimeChangesValues::LoadTimeChanges() {
    TimeChangesRecord rec;
    if (!ParseTimeChanges(Text, rec)) return false;
    MeetingTime = rec.BaseTime;
    ValidFrom = rec.ValidFrom;
    CountIndex = rec.ChangeCount - 2;
    // Three changes of six months give CountIndex 1 and MonthsIndex 5 in rows 0 to 2; later rows
    // keep their values.
    for (int i = 0; i < rec.ChangeCount; ++i) {
        MonthsIndex[i] = rec.Months[i] - 1;
        Times[i] = rec.Times[i];
    }
    return true;
}

bool CTimeChangesValues::BuildTimeChanges() {
    if (NoChanges) {
        Text.clear();
        return true;
    }
    TimeChangesRecord rec;
    rec.BaseTime = MeetingTime;
    rec.ValidFrom = ValidFrom;
    rec.ChangeCount = GetChangeCount();
    for (int i = 0; i < rec.ChangeCount; ++i) {
        rec.Months[i] = MonthsIndex[i] + 1;
        rec.Times[i] = Times[i];
    }
    return EncodeTimeChanges(rec, Text);
}
