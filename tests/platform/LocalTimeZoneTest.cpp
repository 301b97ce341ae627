#include "LocalTimeZone.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <ctime>
#include <gtest/gtest.h>

// Pinning names the same zone: local times convert as before.
TEST(LocalTimeZoneTest, PinningKeepsLocalTimesAndAGivenZone) {
    const QByteArray before = qgetenv("TZ");
    qunsetenv("TZ");
    const QDateTime local(QDate(2024, 7, 1), QTime(12, 0));
    const qint64 unpinned = local.toSecsSinceEpoch();
    PinLocalTimeZone();
    EXPECT_EQ(QDateTime(QDate(2024, 7, 1), QTime(12, 0)).toSecsSinceEpoch(), unpinned);
    qputenv("TZ", "Europe/Berlin");
    PinLocalTimeZone();
    EXPECT_EQ(qgetenv("TZ"), QByteArray("Europe/Berlin"));
    if (before.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    tzset();
}

// Never shown where the clock skips the time, nor for what the check leaves to the
// caller (years outside it, part seconds); a repeated hour is shown.
TEST(LocalTimeZoneTest, ShownByLocalClockOnlyWhereTheClockShowsTheTime) {
    const QByteArray before = qgetenv("TZ");
    const bool wasSet = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const struct {
        QDate date;
        QTime time;
        bool shown;
    } cases[] = {
        {QDate(2024, 3, 31), QTime(1, 59, 59), true},
        {QDate(2024, 3, 31), QTime(2, 0), false},
        {QDate(2024, 3, 31), QTime(2, 59, 59), false},
        {QDate(2024, 3, 31), QTime(3, 0), true},
        {QDate(2024, 10, 27), QTime(2, 30), true},
        {QDate(2024, 7, 1), QTime(12, 0), true},
        {QDate(1999, 12, 31), QTime(23, 59, 59), true},
        {QDate(1970, 6, 1), QTime(12, 0), false},
        {QDate(2037, 6, 1), QTime(12, 0), false},
        {QDate(2024, 7, 1), QTime(12, 0, 0, 5), false},
        {QDate(), QTime(12, 0), false},
        {QDate(2024, 7, 1), QTime(), false},
    };
    // Not shown from any offset it starts from; shown from the offset in force then.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + " " + c.time.toString().toStdString());
        if (c.shown) {
            long offset = QDateTime(c.date, c.time).offsetFromUtc();
            EXPECT_TRUE(ShownByLocalClock(c.date, c.time, offset));
        } else {
            for (const long start : {0L, 3600L, 7200L, -36000L}) {
                long offset = start;
                EXPECT_FALSE(ShownByLocalClock(c.date, c.time, offset));
            }
        }
    }
    if (wasSet)
        qputenv("TZ", before);
    else
        qunsetenv("TZ");
    tzset();
}
