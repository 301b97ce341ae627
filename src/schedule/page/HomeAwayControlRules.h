#pragma once
#include <QDate>

// Which controls of the Away/Home Talks page are shown and enabled, from the
// schedule's state alone.
struct HomeAwayControlStates {
    bool find = false;
    bool deleteEntry = false;
    bool newEntryShown = false;
    bool modifyEntryShown = false;
    bool summaryShown = false;
    bool noSummaryShown = false;
    bool importExport = false;
    bool updateGoogleCalendar = false;
    bool operator==(const HomeAwayControlStates&) const = default;
};

HomeAwayControlStates HomeAwayControlRules(int scheduleCount, bool hasSelectedRecord, int entryMode,
                                           bool todayOnwards);

// The selected day moved into another month (1 to 12) or year: the same day,
// or the last day of a shorter month.
QDate DateInMonth(const QDate& selected, int month);
QDate DateInYear(const QDate& selected, int year);
