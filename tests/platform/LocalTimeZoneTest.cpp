#include "LocalTimeZone.h"

#include <QDateTime>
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
