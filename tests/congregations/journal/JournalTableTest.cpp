#include "JournalTable.h"
#include "DBException.h"
#include "JournalFixture.h"

namespace {

class JournalTableTest : public JournalTest {};

TEST_F(JournalTableTest, ReadingAMissingIdLeavesTheRecordUntouched) {
    addEntry(QStringLiteral("North"), QStringLiteral("Visit"), kJournalNow);
    CJournalRecord record;
    record.m_nJournalID = 77;
    record.m_strEntry = QStringLiteral("kept");
    record.m_dtDateCalendar = kJournalNow.addDays(-3);
    EXPECT_FALSE(ReadJournalRecord(9999, &record));
    EXPECT_EQ(record.m_nJournalID, 77);
    EXPECT_EQ(record.m_strEntry, QStringLiteral("kept"));
    EXPECT_EQ(record.m_dtDateCalendar, kJournalNow.addDays(-3));
}

TEST_F(JournalTableTest, ReadingWithoutARecordIsRefused) {
    const int id = addEntry(QStringLiteral("North"), QStringLiteral("Visit"), kJournalNow);
    EXPECT_FALSE(ReadJournalRecord(id, nullptr));
}

TEST_F(JournalTableTest, ARowIsReadWhole) {
    const QDateTime edited(QDate(2024, 2, 1), QTime(8, 15, 30));
    const QDateTime day(QDate(2024, 4, 7), QTime(10, 0));
    const int id =
        addEntry(QStringLiteral("St. John's"), QStringLiteral("Ask about May"), edited, true, day, true);
    CJournalRecord record;
    ASSERT_TRUE(ReadJournalRecord(id, &record));
    EXPECT_EQ(record.m_nJournalID, id);
    EXPECT_EQ(record.m_dtDateCreate, edited);
    EXPECT_EQ(record.m_dtDateEdit, edited);
    EXPECT_EQ(record.m_strCongregation, QStringLiteral("St. John's"));
    EXPECT_EQ(record.m_strEntry, QStringLiteral("Ask about May"));
    EXPECT_TRUE(record.m_bFlag);
    EXPECT_EQ(record.m_dtDateCalendar, day);
    EXPECT_TRUE(record.m_bCalendarFlag);
}

TEST_F(JournalTableTest, AnEmptyCalendarDateReadsAsNow) {
    const int id = addEntry(QStringLiteral("North"), QStringLiteral("Visit"), kJournalNow.addDays(-10));
    CJournalRecord record;
    ASSERT_TRUE(ReadJournalRecord(id, &record));
    EXPECT_EQ(record.m_dtDateCalendar, kJournalNow);
    EXPECT_FALSE(record.m_bFlag);
    EXPECT_FALSE(record.m_bCalendarFlag);
}

TEST_F(JournalTableTest, InsertAndUpdateKeepApostrophesAndTimes) {
    CJournalRecord record;
    record.m_dtDateCreate = record.m_dtDateEdit = kJournalNow;
    record.m_strCongregation = QStringLiteral("St. John's");
    record.m_strEntry = QStringLiteral("Brother O'Neil's talk");
    record.m_dtDateCalendar = QDateTime(QDate(2024, 3, 30), QTime(14, 30, 5));
    record.m_bFlag = true;
    CJournalTable::Insert(record);
    EXPECT_EQ(
        rows("SELECT [JournalID], [JournalDateCreate], [JournalDateEdit], [JournalCongregation], "
             "[JournalEntry], [JournalFlag], [JournalDateCalendar], [JournalCalendarFlag] FROM [Journal]"),
        QStringList{QStringLiteral("%1|2024-03-15 14:30:05|2024-03-15 14:30:05|St. John's|Brother "
                                   "O'Neil's talk|1|2024-03-30 14:30:05|0")
                        .arg(record.m_nJournalID)});

    record.m_strCongregation = QStringLiteral("King's Road");
    record.m_dtDateEdit = kJournalNow.addSecs(60);
    record.m_bCalendarFlag = true;
    CJournalTable::Update(record);
    EXPECT_EQ(
        rows("SELECT [JournalDateCreate], [JournalDateEdit], [JournalCongregation], [JournalCalendarFlag] "
             "FROM [Journal]"),
        QStringList{QStringLiteral("2024-03-15 14:30:05|2024-03-15 14:31:05|King's Road|1")});
}
} // namespace
