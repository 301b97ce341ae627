/*
 * Checks how a congregation's meeting time is found for a date, and how the texts behind it are
 * read. The cache takes its data from the database in Load and then chooses between an override
 * for that date, a schedule of changes and the regular time, with the clock deciding between the
 * last two. The fixture therefore sets the clock and stores its rows before it calls Load. The
 * tests at the end call ReadTimeText and ReadDateText directly with a fixed locale.
 */
#include "MeetingTimeCache.h"
#include "CongregationsFixture.h"
#include "DateTimeText.h"
#include "TimeChanges.h"

#include <QStringList>

namespace {

// Lets the tests write a schedule with visible pipes in place of the real separator.
QString changesText(const char* pipes) {
    return QString::fromUtf8(pipes).replace(u'|', TimeChangesSeparator);
}

class MeetingTimeCacheTest : public DefaultDatabaseTest {
protected:
    void SetUp() override {
        DefaultDatabaseTest::SetUp();
        // Dates up to this moment use the regular time, later ones the schedule, so the dates in
        // the tests are chosen around 15 January 2024.
        clock().set(QDateTime(QDate(2024, 1, 15), QTime(12, 0)));
        // North has both a regular time and a schedule; Home, added next, has no schedule.
        db().ExecuteSQL(QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Time], [Local], "
                                       "[CongMeetTimeChanges]) VALUES ('North', '10 AM', 0, ?)"),
                        {changesText("1000|01\\09\\2023|06|0930|06|1000")});
        db().ExecuteSQL(QStringLiteral(
            "INSERT INTO [Congregations] ([Congregations], [Time], [Local]) VALUES ('Home', '7:30 PM', -1)"));
        db().ExecuteSQL(
            QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], [Congregation], "
                           "[OverrideTime]) VALUES (#2024 3 1#, 5, 'North', '11:15 AM')"));
        // Comes after the inserts, because the lookups are answered from what Load has read.
        ASSERT_TRUE(m_cache.Load());
    }
    QTime at(const char* name, QDate date, bool useOverride = false) {
        return m_cache.GetMeetingTime(QString::fromUtf8(name), QDateTime(date, QTime(0, 0)), useOverride);
    }
    CMeetingTimeCache m_cache;
};

// The first two cases both give 10:00, one from the regular time and one from the schedule; 9:30
// can come only from the schedule.
TEST_F(MeetingTimeCacheTest, PastDatesUseTheRegularTimeAndLaterOnesTheSchedule) {
    const struct {
        const char* name;
        QDate date;
        QTime expected;
    } cases[] = {
        {"up to now: regular time", QDate(2024, 1, 10), QTime(10, 0)},
        {"later, before the first step", QDate(2024, 2, 20), QTime(10, 0)},
        {"later, first step in force", QDate(2024, 3, 1), QTime(9, 30)},
        {"later, second step in force", QDate(2024, 9, 1), QTime(10, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(at("North", c.date), c.expected) << c.name;
}

// Without a name, a date or a known congregation the result is a valid midnight, unlike the
// invalid time that an unreadable text gives.
TEST_F(MeetingTimeCacheTest, MissingDataGivesMidnight) {
    EXPECT_EQ(at("", QDate(2024, 1, 10)), QTime(0, 0));
    EXPECT_EQ(at("North", QDate()), QTime(0, 0));
    EXPECT_EQ(at("Nowhere", QDate(2024, 3, 1)), QTime(0, 0));
    EXPECT_EQ(at("north", QDate(2024, 1, 10)), QTime(0, 0)) << "names are compared exactly";
}

TEST_F(MeetingTimeCacheTest, AnOverrideWinsOnlyWhenAskedFor) {
    EXPECT_EQ(at("North", QDate(2024, 3, 1), true), QTime(11, 15));
    EXPECT_EQ(at("North", QDate(2024, 3, 1), false), QTime(9, 30));
    // The override belongs to 1 March alone, so a day later the schedule's 9:30 applies although
    // an override is asked for.
    EXPECT_EQ(at("North", QDate(2024, 3, 2), true), QTime(9, 30));
}

TEST_F(MeetingTimeCacheTest, AnUnreadableRegularTimeGivesAnInvalidTime) {
    // Put straight into the loaded data, so no row is needed. The date asked for lies before the
    // clock's, which leads to the regular time.
    m_cache.CongregationTimes.insert(QStringLiteral("Odd"), QStringLiteral("soon"));
    EXPECT_FALSE(at("Odd", QDate(2024, 1, 10)).isValid());
}

TEST_F(MeetingTimeCacheTest, AnUnparsableScheduleGivesItsFirstFieldWhenThatIsATime) {
    // Replaces North's loaded schedule with one that breaks off after the date. Its first field
    // 0930 still reads as 9:30, whereas 9930 below has no valid hour and ends in midnight.
    m_cache.CongregationTimeChanges.insert(QStringLiteral("North"), changesText("0930|01\\09\\2023"));
    EXPECT_EQ(at("North", QDate(2024, 3, 1)), QTime(9, 30));
    m_cache.CongregationTimeChanges.insert(QStringLiteral("North"), changesText("9930|01\\09\\2023"));
    EXPECT_EQ(at("North", QDate(2024, 3, 1)), QTime(0, 0));
}

TEST_F(MeetingTimeCacheTest, EachTimeTextIsReadOncePerLoad) {
    QStringList read;
    // Counts the readings while still doing the real work. The list is held by reference, so it
    // must exist for as long as lookups are made.
    m_cache.TimeReader = [&read](const QString& text) {
        read << text;
        return ReadTimeText(text);
    };
    m_cache.CongregationTimes.insert(QStringLiteral("Odd"), QStringLiteral("soon"));
    for (int day = 1; day <= 10; ++day) {
        EXPECT_EQ(at("North", QDate(2024, 1, day)), QTime(10, 0));
        EXPECT_EQ(at("Home", QDate(2024, 1, day)), QTime(19, 30));
        EXPECT_EQ(at("North", QDate(2024, 3, 1), true), QTime(11, 15));
        EXPECT_FALSE(at("Odd", QDate(2024, 1, day)).isValid());
    }
    // Forty lookups use four different texts: "10 AM", "7:30 PM", "11:15 AM" and "soon". The
    // unreadable one is remembered as well and not tried again each time.
    EXPECT_EQ(read.size(), 4) << read.join(u',').toStdString();

    // A new load reads its texts afresh.
    ASSERT_TRUE(m_cache.Load());
    EXPECT_EQ(at("North", QDate(2024, 1, 10)), QTime(10, 0));
    // One more than before: Load dropped the remembered times but kept the TimeReader, and only
    // "10 AM" has been asked for since.
    EXPECT_EQ(read.size(), 5);
}

// A German locale writes times in 24-hour form, so AM and PM must be understood without its help.
// The cases include both twelves: 12 PM is noon and 12:05 AM is 0:05.
TEST(DateTimeTextTest, TwelveHourTimesReadTheSameUnderAnyLocale) {
    const QLocale german(QLocale::German, QLocale::Germany);
    const struct {
        const char* text;
        QTime expected;
    } cases[] = {
        {"7:30 PM", QTime(19, 30)}, {"12 PM", QTime(12, 0)}, {"12:05 AM", QTime(0, 5)},
        {"10 AM", QTime(10, 0)},    {"12 AM", QTime(0, 0)},  {"19:30", QTime(19, 30)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadTimeText(QString::fromUtf8(c.text), german), c.expected) << c.text;
    // Invalid and not midnight, so a failure can be told from a real "12 AM".
    EXPECT_FALSE(ReadTimeText(QStringLiteral("soon"), german).isValid());
    EXPECT_FALSE(ReadTimeText(QString(), german).isValid());
}

TEST(DateTimeTextTest, DatabaseDatesReadInTheirOwnForm) {
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(ReadDateText(QStringLiteral("2024-03-09 00:00:00"), german),
              QDateTime(QDate(2024, 3, 9), QTime(0, 0)));
    // Day first, as the locale has it: 9 March and not 3 September.
    EXPECT_EQ(ReadDateText(QStringLiteral("09.03.2024"), german).date(), QDate(2024, 3, 9));
    EXPECT_FALSE(ReadDateText(QStringLiteral("someday"), german).isValid());
    EXPECT_FALSE(ReadDateText(QString(), german).isValid());
}

// Trimmed, each text has the 19 characters of the stored form, so length alone does not tell a
// proper date from 30 February, hour 24 or a letter among the seconds.
TEST(DateTimeTextTest, TextsOfTheStoredLengthReadAsTheStoredFormReadsThem) {
    const char* const texts[] = {"2024-03-09 07:45:30", " 2024-12-31 23:59:59 ", "0099-01-01 00:00:00",
                                 "2024-02-30 00:00:00", "2024-06-01 24:00:00",   "2024/06/01 10:00:00",
                                 "2024-06-01T10:00:00", "2024-06-01 10:00:6x",   "0000-01-01 00:00:00"};
    for (const char* text : texts) {
        // fromString wants the exact form, so the blanks go first; ReadDateText gets the text with
        // its blanks and has to cope with them.
        const QString trimmed = QString::fromLatin1(text).trimmed();
        const QDateTime stored = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QDateTime read = ReadDateText(QString::fromLatin1(text), QLocale::c());
        // The comparison covers the texts that Qt accepts in the stored form, among them the
        // padded one and the year 99.
        if (stored.isValid()) {
            EXPECT_EQ(read, stored) << text;
        }
    }
}

} // namespace
