#pragma once
#include "JournalRecord.h"
#include "ScheduleData.h"

#include <QDate>
#include <QSet>
#include <span>

// The marked days of a run of months, one state per month from the month of
// start on: bit day - 1 set for a day the calendar shows in bold.

// Marks, from start to the end of the last month, the days with a talk (any
// day record but one whose talk is still to be assigned) and the days with a
// calendar journal entry.
void FillDayStates(std::span<quint32> states, const QDate& start, const ScheduleMap& schedule,
                   const JournalDayMap& journal);

// The dates the states mark, from start on.
QSet<QDate> MarkedDays(std::span<const quint32> states, const QDate& start);

// How many months the days from first to last touch.
int MonthsTouched(const QDate& first, const QDate& last);
