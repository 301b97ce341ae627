/*
 * Checks the starting values of a talk title record, made with no date or with a given one.
 */
#include "TalkTitleRecord.h"
#include "CongregationRecord.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

namespace {
// The date goes into three fields alike, while the numbers start at zero and the theme and history
// empty, whichever constructor ran.
void ExpectDatesOf(const CTalkTitleRecord& record, const QDateTime& date) {
    EXPECT_EQ(record.LastHeard, date);
    EXPECT_EQ(record.OutlineDate, date);
    EXPECT_EQ(record.ExcludeFrom, date);
    EXPECT_EQ(record.TalkNumber, 0);
    EXPECT_EQ(record.TimesHeard, 0);
    EXPECT_TRUE(record.Theme.isEmpty());
    EXPECT_TRUE(record.History.empty());
}
} // namespace

TEST(TalkTitleRecordTest, ANewRecordHasTheZeroDateOrTheDateItIsMadeWith) {
    ExpectDatesOf(CTalkTitleRecord(), ZeroRecordDate());
    const QDateTime zero = ZeroRecordDate();
    ExpectDatesOf(CTalkTitleRecord(zero), zero);
    // A loader hands every record one zero date; the records share its value.
    const CTalkTitleRecord first(zero), second(zero);
    EXPECT_EQ(first.LastHeard, second.OutlineDate);
    // A date other than zero shows that the argument is really used.
    EXPECT_EQ(CTalkTitleRecord(QDateTime(QDate(2024, 3, 1), QTime(0, 0))).ExcludeFrom,
              QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
}
