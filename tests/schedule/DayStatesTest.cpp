/*
 * Checks how a schedule and a day journal become one 32-bit mask per month, and how those masks
 * become a set of marked dates again. Tests fill the two maps, both keyed by JournalDayKey; marked
 * sizes the masks for the range, has them filled and reads them back.
 */
#include "DayStates.h"

#include <gtest/gtest.h>

namespace {
class DayStatesTest : public ::testing::Test {
protected:
    CTalkEntryRecord& add(const QDate& date, int talk) {
        records.push_back(std::make_unique<CTalkEntryRecord>());
        records.back()->Date = QDateTime(date, QTime(0, 0));
        records.back()->TalkNumber = talk;
        // The map gets a bare pointer. It stays good while records grows, because the unique_ptr
        // moves and the record does not.
        schedule.insert(JournalDayKey(date), records.back().get());
        return *records.back();
    }
    QSet<QDate> marked(const QDate& first, const QDate& last) {
        std::vector<quint32> states(size_t(MonthsTouched(first, last)));
        FillDayStates(states, first, schedule, journal);
        return MarkedDays(states, first);
    }
    std::vector<std::unique_ptr<CTalkEntryRecord>> records;
    ScheduleMap schedule;
    JournalDayMap journal;
};
} // namespace

TEST_F(DayStatesTest, ATalkStillToBeAssignedIsMarkedOnlyWithAJournalEntry) {
    add(QDate(2024, 3, 3), CScheduleData::NoTalkAssigned);
    add(QDate(2024, 3, 10), CScheduleData::NoTalkAssigned);
    add(QDate(2024, 3, 17), CScheduleData::PlaceholderTalk);
    add(QDate(2024, 3, 24), 45);
    journal[JournalDayKey(QDate(2024, 3, 10))].m_arrDayJournalIDs << 1;
    // A journal entry marks its day even when no talk is scheduled there.
    journal[JournalDayKey(QDate(2024, 3, 12))].m_arrDayJournalIDs << 2;
    EXPECT_EQ(marked(QDate(2024, 3, 1), QDate(2024, 3, 31)),
              QSet<QDate>({QDate(2024, 3, 10), QDate(2024, 3, 12), QDate(2024, 3, 17), QDate(2024, 3, 24)}));
}

TEST_F(DayStatesTest, EachMonthOfTheRangeHasItsOwnStateFromTheFirstShownDay) {
    // March 2024 as six weeks from Monday 26 February to Sunday 7 April.
    add(QDate(2024, 2, 25), 1); // before the first shown day
    add(QDate(2024, 2, 26), 2);
    add(QDate(2024, 3, 31), 3);
    add(QDate(2024, 4, 7), 4); // a greyed day of the next month
    add(QDate(2024, 4, 8), 5);
    const QDate first(2024, 2, 26), last(2024, 4, 7);
    ASSERT_EQ(MonthsTouched(first, last), 3);
    std::vector<quint32> states(3);
    FillDayStates(states, first, schedule, journal);
    // Day d is bit d - 1 of its month: 26 February is bit 25, 31 March bit 30. The first shown day
    // cuts off 25 February, but the last one cuts nothing, so 8 April (bit 7) is marked too.
    EXPECT_EQ(states, (std::vector<quint32>{1u << 25, 1u << 30, (1u << 6) | (1u << 7)}));
    EXPECT_EQ(MarkedDays(states, first),
              QSet<QDate>({QDate(2024, 2, 26), QDate(2024, 3, 31), QDate(2024, 4, 7), QDate(2024, 4, 8)}));
}

TEST_F(DayStatesTest, NoStatesOrNoStartMarkNothing) {
    add(QDate(2024, 3, 3), 1);
    std::vector<quint32> none;
    FillDayStates(none, QDate(2024, 3, 1), schedule, journal);
    // The 7 plays old marks, which an invalid start date must still clear.
    std::vector<quint32> one{7};
    FillDayStates(one, QDate(), schedule, journal);
    EXPECT_EQ(one, std::vector<quint32>{0});
}
