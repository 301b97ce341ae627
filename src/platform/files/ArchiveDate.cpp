#include "ArchiveDate.h"

#include <cmath>

namespace {
constexpr double kMinOleDate = -657434.0; // 1 January 100
constexpr double kMaxOleDate = 2958466.0; // the day after 31 December 9999
constexpr qint64 kMsPerDay = 86400000;
const QDate kOleEpoch(1899, 12, 30);
} // namespace

double CArchiveDate::ToOleDate(const QDate& date, const QTime& time) {
    const qint64 days = kOleEpoch.daysTo(date);
    const double fraction = double(time.isValid() ? time.msecsSinceStartOfDay() : 0) / double(kMsPerDay);
    // Before the epoch the whole part counts back while the fraction still
    // counts forward from midnight: 29 Dec 1899 06:00 is -1.25.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

bool CArchiveDate::FromOleDate(double value, QDate& date, QTime& time) {
    if (!std::isfinite(value) || value < kMinOleDate - 1.0 || value >= kMaxOleDate) return false;
    const double whole = std::trunc(value);
    qint64 ms = qRound64(std::fabs(value - whole) * double(kMsPerDay));
    date = kOleEpoch.addDays(qint64(whole));
    if (ms >= kMsPerDay) {
        // The time rounded up to midnight: the next calendar day, which before
        // the epoch is the whole part one nearer zero.
        ms -= kMsPerDay;
        date = date.addDays(1);
    }
    time = QTime::fromMSecsSinceStartOfDay(int(ms));
    return date.isValid() && date.year() >= 100 && date.year() <= 9999;
}

CArchiveDate CArchiveDate::FromDateTime(const QDateTime& when) {
    CArchiveDate result;
    // Outside the years 100 to 9999 there is no OLE date.
    if (!when.isValid() || when.date().year() < 100 || when.date().year() > 9999) {
        result.status = invalid;
        return result;
    }
    result.value = ToOleDate(when.date(), when.time());
    return result;
}

QDateTime CArchiveDate::ToDateTime(Qt::TimeSpec spec) const {
    QDate date;
    QTime time;
    if (status != valid || !FromOleDate(value, date, time)) return {};
    return QDateTime(date, time, spec);
}
