/*
 * Spares the C library repeated work on local times, by naming the zone file once and by testing a
 * date and time with at most two conversions.
 */
#include "LocalTimeZone.h"

#include <QByteArray>
#include <QFile>
#include <ctime>

void PinLocalTimeZone() {
    if (!qEnvironmentVariableIsEmpty("TZ") || !QFile::exists(QStringLiteral("/etc/localtime"))) return;
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    // Makes the C library take up the new value at once, as localtime_r need not look at TZ
    // itself.
    tzset();
}

bool ShownByLocalClock(const QDate& date, const QTime& time, long& offset) {
    // The year, month and day are worked out of the day number once.
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (year < 1971 || year > 2036 || !time.isValid()) return false;
    const int clock = time.msecsSinceStartOfDay();
    if (clock % 1000 != 0) return false;
    const int seconds = clock / 1000;
    const qint64 local = (date.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * 86400 + seconds;
    // The second try uses the offset the first one found: at UTC+1 with offset 0, noon first shows
    // as 13:00, then matches with 3600.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto moment = std::time_t(local - offset);
        std::tm parts{};
        if (!localtime_r(&moment, &parts)) return false;
        if (parts.tm_year + 1900 == year && parts.tm_mon + 1 == month && parts.tm_mday == day &&
            parts.tm_hour == time.hour() && parts.tm_min == time.minute() && parts.tm_sec == time.second())
            return true;
        offset = parts.tm_gmtoff;
    }
    return false;
}
