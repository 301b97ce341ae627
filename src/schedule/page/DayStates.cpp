/*
 * Converts between calendar days and month bit masks: FillDayStates walks day by day from start
 * and sets bits, MarkedDays turns them back into dates, and MonthsTouched gives the number of
 * masks a date range needs.
 */
#include "DayStates.h"

void FillDayStates(std::span<quint32> states, const QDate& start, const ScheduleMap& schedule,
                   const JournalDayMap& journal) {
    std::fill(states.begin(), states.end(), 0u);
    if (states.empty() || !start.isValid()) return;
    QDate day = start;
    size_t month = 0;
    int shownMonth = day.month();
    while (month < states.size()) {
        const QString key = JournalDayKey(day);
        const CTalkEntryRecord* entry = schedule.value(key);
        if ((entry && entry->TalkNumber != CScheduleData::NoTalkAssigned) || journal.contains(key))
            states[month] |= 1u << (day.day() - 1);
        day = day.addDays(1);
        if (!day.isValid()) return;
        // The index moves on with the month, so a start on 26 January fills only bits 25 to 30 of
        // states[0].
        if (day.month() != shownMonth) {
            ++month;
            shownMonth = day.month();
        }
    }
}

QSet<QDate> MarkedDays(std::span<const quint32> states, const QDate& start) {
    QSet<QDate> days;
    if (!start.isValid()) return days;
    const QDate first(start.year(), start.month(), 1);
    for (size_t month = 0; month < states.size(); ++month) {
        const QDate shown = first.addMonths(int(month));
        for (int bit = 0; bit < 31; ++bit) {
            const QDate day(shown.year(), shown.month(), bit + 1);
            // Bits past a short month's end, such as 30 February, give an invalid date and are
            // dropped.
            if ((states[month] >> bit & 1u) && day.isValid() && day >= start) days.insert(day);
        }
    }
    return days;
}

int MonthsTouched(const QDate& first, const QDate& last) {
    if (!first.isValid() || !last.isValid() || last < first) return 0;
    // November 2023 to January 2024 gives 12 + 1 - 11 + 1 = 3.
    return (last.year() - first.year()) * 12 + last.month() - first.month() + 1;
}
