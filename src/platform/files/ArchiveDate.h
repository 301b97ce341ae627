#pragma once
#include <QDateTime>

// A date as archives hold it: a status and an OLE automation date, the days
// since 30 December 1899 with the time of day as the fraction.
struct CArchiveDate {
    enum Status : qint32 { valid = 0, invalid = 1, null = 2 };

    qint32 status = valid;
    double value = 0.0;

    // An invalid QDateTime, or one outside the years 100 to 9999, gives the
    // invalid status.
    static CArchiveDate FromDateTime(const QDateTime& when);
    // The wall-clock date and time in the given zone; invalid unless the status is
    // valid and the value lies between the years 100 and 9999.
    QDateTime ToDateTime(Qt::TimeSpec spec = Qt::LocalTime) const;

    static double ToOleDate(const QDate& date, const QTime& time);
    // False for a value outside the OLE range or not a number.
    static bool FromOleDate(double value, QDate& date, QTime& time);

    bool operator==(const CArchiveDate&) const = default;
};
