/*
 * Derives the page's control states from plain values and moves a date to another month or year,
 * shortening the day where needed.
 */
#include "HomeAwayControlRules.h"

namespace {
// Lowers the day at most tries times until the date exists.
QDate FirstExisting(int year, int month, int day, int tries) {
    QDate date(year, month, day);
    for (int i = 0; i < tries && !date.isValid() && day > 1; ++i)
        date = QDate(year, month, --day);
    return date;
}
} // namespace

HomeAwayControlStates HomeAwayControlRules(int scheduleCount, bool hasSelectedRecord, int entryMode,
                                           bool todayOnwards) {
    HomeAwayControlStates states;
    states.find = scheduleCount != 0;
    states.deleteEntry = hasSelectedRecord;
    states.newEntryShown = !hasSelectedRecord;
    states.modifyEntryShown = hasSelectedRecord;
    states.summaryShown = hasSelectedRecord;
    states.noSummaryShown = !hasSelectedRecord;
    // Import/export and the calendar update exclude each other: both need entry mode 0, but
    // opposite todayOnwards values.
    states.importExport = entryMode == 0 && !todayOnwards;
    states.updateGoogleCalendar = entryMode == 0 && todayOnwards;
    return states;
}

QDate DateInMonth(const QDate& selected, int month) {
    // Three steps cover the worst case, 31 January to February 2023: 30, 29, 28.
    return FirstExisting(selected.year(), month, selected.day(), 3);
}

QDate DateInYear(const QDate& selected, int year) {
    // Only 29 February can fail here, and one step reaches 28.
    return FirstExisting(year, selected.month(), selected.day(), 1);
}
