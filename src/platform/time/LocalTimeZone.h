#pragma once
#include <QDate>
#include <QTime>

// Names the system's zone in TZ when nothing does. Without TZ the C library checks the
// zone file again on every local time conversion, which makes reading a long schedule
// spend most of its time in file-system calls; the zone is the same one either way.
void PinLocalTimeZone();

// Whether the local clock shows the date and time at some moment, so that it makes a
// valid local date-time; found by one conversion from a moment near it, which is
// cheaper than making the date-time. False where that does not show it (it may
// still be valid), and for years the C library's local time may treat apart.
// offset is the last offset from UTC seen, and is updated.
bool ShownByLocalClock(const QDate& date, const QTime& time, long& offset);
