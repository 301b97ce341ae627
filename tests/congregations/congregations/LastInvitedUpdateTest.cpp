/*
 * Checks how CLastInvitedUpdate moves a congregation's last invited day forward to its latest home
 * talk before today. SetUp stores congregations and talks around a fixed time and reads the
 * records back. UpdateRecords then gets pointers to these records, and the tests compare its
 * return value, the stored rows and the records in memory, which have to agree.
 */
#include "LastInvitedUpdate.h"
#include "CongregationCommandsFixture.h"
#include "CongregationTableEdits.h"

namespace {

QDateTime invitedDay(int y, int m, int d) {
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// Now is 15 April 2024 at noon.
class LastInvitedUpdateTest : public CongregationDatabaseTest {
protected:
    void SetUp() override {
        CongregationDatabaseTest::SetUp();
        m_now = QDateTime(QDate(2024, 4, 15), QTime(12, 0));
        // Of North's talks, 1 March is not after its day and 15 and 20 April are not before today.
        // That leaves 10 March and 2 April, and the later one wins.
        addCongregation(QStringLiteral("North"), true, QDate(2024, 3, 1));
        for (const QDate& date : {QDate(2024, 3, 1), QDate(2024, 3, 10), QDate(2024, 4, 2),
                                  QDate(2024, 4, 15), QDate(2024, 4, 20)})
            addHomeTalk(date, QStringLiteral("North"), QString());
        // South has nothing to take: one talk is before its day and the other is today.
        addCongregation(QStringLiteral("South"), false, QDate(2024, 1, 1));
        addHomeTalk(QDate(2023, 12, 1), QStringLiteral("South"), QString());
        addHomeTalk(QDate(2024, 4, 15), QStringLiteral("South"), QString());
        // The day itself is still to come.
        addCongregation(QStringLiteral("Future"), false, QDate(2024, 5, 1));
        addHomeTalk(QDate(2024, 5, 10), QStringLiteral("Future"), QString());
        for (const char* name : {"North", "South", "Future"})
            m_records.push_back(
                CCongregationTableEdits::ReadCongregation(db(), QString::fromLatin1(name), m_now));
        for (const auto& record : m_records)
            m_list.push_back(record.get());
    }
    QStringList stored() {
        return rows("SELECT [Congregations], [Last Invited] FROM [Congregations] ORDER BY [id]");
    }

    QDateTime m_now;
    std::vector<std::unique_ptr<CCongregationRecord>> m_records;
    // Points into m_records, which owns the records.
    std::vector<CCongregationRecord*> m_list;
};

TEST_F(LastInvitedUpdateTest, TheLatestHomeTalkAfterTheDayAndBeforeTodayIsStored) {
    EXPECT_EQ(CLastInvitedUpdate::UpdateRecords(db(), m_list, m_now), 1);
    EXPECT_EQ(stored(), (QStringList{"North|2024-04-02 00:00:00", "South|2024-01-01 00:00:00",
                                     "Future|2024-05-01 00:00:00"}));
    EXPECT_EQ(m_records[0]->LastInvited, invitedDay(2024, 4, 2));
    EXPECT_EQ(m_records[1]->LastInvited, invitedDay(2024, 1, 1));
    EXPECT_EQ(m_records[2]->LastInvited, invitedDay(2024, 5, 1));

    // North's day is now 2 April and no later talk lies before today.
    EXPECT_EQ(CLastInvitedUpdate::UpdateRecords(db(), m_list, m_now), 0) << "a second run";
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(LastInvitedUpdateTest, RecordsWithoutAValidDateOrStillToComeAreNotAsked) {
    m_records[0]->LastInvited = QDateTime();
    // With the schedule gone any query would fail; none is made.
    exec(QStringLiteral("DROP TABLE [Home Talks]"));
    // South is left out because its valid past day would cause a query. The null entry must be
    // skipped.
    EXPECT_EQ(CLastInvitedUpdate::UpdateRecords(db(), {m_list[0], nullptr, m_list[2]}, m_now), 0);
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(LastInvitedUpdateTest, AFailingUpdateIsShownAndTheOthersGoOn) {
    // Moved back in the row and in the record, so that South's talk of 1 December 2023 now counts
    // as newer.
    exec(QStringLiteral(
        "UPDATE [Congregations] SET [Last Invited]=#2023 11 1# WHERE [Congregations]='South'"));
    m_records[1]->LastInvited = invitedDay(2023, 11, 1);
    // Fails for North only. North comes first in the list, so South's update shows that the run
    // continues.
    ASSERT_EQ(sqlite3_exec(db().GetHandle(),
                           "CREATE TEMP TRIGGER [FailNorth] BEFORE UPDATE ON [Congregations] WHEN "
                           "OLD.[Congregations]='North' BEGIN SELECT RAISE(ABORT, 'made to fail'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Only the successful update is counted.
    EXPECT_EQ(CLastInvitedUpdate::UpdateRecords(db(), m_list, m_now), 1);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().front().icon, MsgIcon::Error);
    EXPECT_TRUE(messages().requests().front().text.contains(QStringLiteral("made to fail")));
    EXPECT_EQ(m_records[0]->LastInvited, invitedDay(2024, 3, 1)) << "the failed record keeps its date";
    EXPECT_EQ(m_records[1]->LastInvited, invitedDay(2023, 12, 1));
}

} // namespace
