/*
 * Checks how journal records are read and written, with the row read, ReadJournalRecord, as the
 * measure for the bulk read, LoadAll. Both must give the same dates and texts for a row, whatever
 * form the stored values take, and LoadAll must also match the database's own sort order. Insert
 * and Update are checked against the column texts that a plain query returns. Several tests add a
 * row through the fixture and then overwrite columns by SQL, to get stored values that addEntry
 * does not produce by itself.
 */
#include "JournalTable.h"
#include "DBException.h"
#include "Database.h"
#include "JournalFixture.h"
#include "LumevoApp.h"
#include "TimeZoneGuard.h"

#include <QByteArray>
#include <ctime>
#include <iterator>
#include <sqlite3.h>
#include <string>
#include <utility>

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class JournalTableTest : public JournalTest {};

// The record starts with values that differ from the stored row, so a read that cleared or filled
// it before finding out that the id is missing would show.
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
    // The id does exist, so the refusal can only come from the null record.
    EXPECT_FALSE(ReadJournalRecord(id, nullptr));
}

TEST_F(JournalTableTest, ARowIsReadWhole) {
    // The two times differ in date and in time of day, so a mix-up between the edit and calendar
    // columns would show.
    const QDateTime edited(QDate(2024, 2, 1), QTime(8, 15, 30));
    const QDateTime day(QDate(2024, 4, 7), QTime(10, 0));
    const int id =
        addEntry(QStringLiteral("St. John's"), QStringLiteral("Ask about May"), edited, true, day, true);
    CJournalRecord record;
    ASSERT_TRUE(ReadJournalRecord(id, &record));
    EXPECT_EQ(record.m_nJournalID, id);
    // addEntry takes one time for both, so the creation date equals the edit date here.
    EXPECT_EQ(record.m_dtDateCreate, edited);
    EXPECT_EQ(record.m_dtDateEdit, edited);
    EXPECT_EQ(record.m_strCongregation, QStringLiteral("St. John's"));
    EXPECT_EQ(record.m_strEntry, QStringLiteral("Ask about May"));
    EXPECT_TRUE(record.m_bFlag);
    EXPECT_EQ(record.m_dtDateCalendar, day);
    EXPECT_TRUE(record.m_bCalendarFlag);
}

TEST_F(JournalTableTest, AnEmptyCalendarDateReadsAsNow) {
    // The row is ten days old, so kJournalNow in the calendar date cannot have been taken from its
    // creation or edit date.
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
    // Insert leaves the new row's id in the record; the expected text below uses it, and Update
    // needs it to find the row again.
    CJournalTable::Insert(record);
    EXPECT_EQ(
        rows("SELECT [JournalID], [JournalDateCreate], [JournalDateEdit], [JournalCongregation], "
             "[JournalEntry], [JournalFlag], [JournalDateCalendar], [JournalCalendarFlag] FROM [Journal]"),
        QStringList{QStringLiteral("%1|2024-03-15 14:30:05|2024-03-15 14:30:05|St. John's|Brother "
                                   "O'Neil's talk|1|2024-03-30 14:30:05|0")
                        .arg(record.m_nJournalID)});

    record.m_strCongregation = QStringLiteral("King's Road");
    // 60 seconds turn 14:30:05 into 14:31:05 in the edit column, while the creation column has to
    // keep its old time.
    record.m_dtDateEdit = kJournalNow.addSecs(60);
    record.m_bCalendarFlag = true;
    CJournalTable::Update(record);
    EXPECT_EQ(
        rows("SELECT [JournalDateCreate], [JournalDateEdit], [JournalCongregation], [JournalCalendarFlag] "
             "FROM [Journal]"),
        QStringList{QStringLiteral("2024-03-15 14:30:05|2024-03-15 14:31:05|King's Road|1")});
}
TEST_F(JournalTableTest, LoadingReadsEveryStoredDateAsARowReadDoes) {
    // Dates with and without their time, midnight, the last second of a year, and no date.
    const char* const stored[] = {"2024-03-05 10:20:30", "2024-03-05",          "2024-03-05 00:00:00",
                                  "1999-12-31 23:59:59", "1899-12-30 00:00:00", ""};
    for (const char* text : stored) {
        // The date text also serves as the entry text, so the trace in the loop below names the
        // date that failed.
        const int id = addEntry(QStringLiteral("North"), QString::fromUtf8(text), kJournalNow);
        // Written as text, as an older file may hold them.
        sqlite3_stmt* update = nullptr;
        // ?1 stands in three places, so a single bind fills all three date columns.
        ASSERT_EQ(sqlite3_prepare_v2(app().GetDatabase()->GetHandle(),
                                     "UPDATE \"Journal\" SET JournalDateCreate = ?1, JournalDateEdit = ?1, "
                                     "JournalDateCalendar = ?1 WHERE JournalID = ?2",
                                     -1, &update, nullptr),
                  SQLITE_OK);
        // The empty text stands for no date and is stored as NULL. SQLITE_STATIC makes SQLite use
        // the text without copying it, which is fine for literals that outlast the statement.
        if (*text)
            sqlite3_bind_text(update, 1, text, -1, SQLITE_STATIC);
        else
            sqlite3_bind_null(update, 1);
        sqlite3_bind_int(update, 2, id);
        EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
        sqlite3_finalize(update);
    }
    const auto loaded = CJournalTable::LoadAll();
    ASSERT_EQ(loaded.size(), std::size(stored));
    for (const auto& record : loaded) {
        SCOPED_TRACE(record->m_strEntry.toStdString());
        CJournalRecord single;
        // Looked up by id and not by position, because LoadAll returns rows by last edit and not
        // in the order they were added.
        ASSERT_TRUE(ReadJournalRecord(record->m_nJournalID, &single));
        for (const auto& [got, expected] : {std::pair(record->m_dtDateCreate, single.m_dtDateCreate),
                                            std::pair(record->m_dtDateEdit, single.m_dtDateEdit),
                                            std::pair(record->m_dtDateCalendar, single.m_dtDateCalendar)}) {
            // Compared part by part, so two invalid results must also agree in whatever date and
            // time they hold.
            EXPECT_EQ(got.isValid(), expected.isValid());
            EXPECT_EQ(got.date(), expected.date());
            EXPECT_EQ(got.time(), expected.time());
        }
    }
}

// Dates on days a clock changes, whichever of a loaded record's dates is asked for
// first: each is the local date and time made directly, as a row read makes it.
TEST_F(JournalTableTest, LoadedDatesOnClockChangeDaysAreTheirLocalDateAndTime) {
    // Midnight does not exist in São Paulo on the first date, as clocks jump from 00:00 to 01:00.
    // In Berlin 02:30 is skipped on 31 March and occurs twice on 27 October.
    const struct {
        const char* zone;
        QDate date;
        QTime time;
    } cases[] = {
        {"America/Sao_Paulo", QDate(2018, 11, 4), QTime(0, 0)},
        {"Europe/Berlin", QDate(2024, 3, 31), QTime(2, 30)},
        {"Europe/Berlin", QDate(2024, 10, 27), QTime(2, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.date.toString(Qt::ISODate).toStdString());
        // Has to be in force before the expected value is made and the rows are loaded, as both
        // depend on the local zone.
        const TimeZoneGuard zone(c.zone);
        // Each case starts with an empty table, so exactly one record is loaded.
        exec(QStringLiteral("DELETE FROM [Journal]"), {});
        const QString stored = QStringLiteral("%1 %2").arg(c.date.toString(Qt::ISODate),
                                                           c.time.toString(QStringLiteral("hh:mm:ss")));
        const int id = addEntry(QStringLiteral("North"), QStringLiteral("Visit"), kJournalNow);
        exec(QStringLiteral("UPDATE [Journal] SET [JournalDateCreate] = ?, [JournalDateEdit] = ?, "
                            "[JournalDateCalendar] = ? WHERE [JournalID] = ?"),
             {stored, stored, stored, id});
        const QDateTime expected(c.date, c.time);
        // The rows are loaded anew for each pass, so the date asked for first is one that nothing
        // has read yet.
        for (int first = 0; first < 3; ++first) {
            const auto loaded = CJournalTable::LoadAll();
            ASSERT_EQ(loaded.size(), 1u);
            CJournalRecord& record = *loaded.front();
            CJournalDateTime* dates[] = {&record.m_dtDateCreate, &record.m_dtDateEdit,
                                         &record.m_dtDateCalendar};
            // Puts another date in front: first = 2 gives calendar, edit, create, while first = 0
            // swaps the entry with itself and keeps the order.
            std::swap(dates[0], dates[first]);
            for (CJournalDateTime* date : dates) {
                const QDateTime& value = *date;
                EXPECT_EQ(value, expected);
                // Equality of two QDateTime values is about the instant; the checks below add the
                // date, time and time spec they show. For the hour that occurs twice, the
                // milliseconds tell which of the two was chosen.
                EXPECT_EQ(value.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
                EXPECT_EQ(value.date(), expected.date());
                EXPECT_EQ(value.time(), expected.time());
                EXPECT_EQ(value.timeSpec(), expected.timeSpec());
            }
        }
    }
}

// Rows come in the order the database's own sort of their last edit gives, rows of one
// last edit in stored order, whatever forms the stored edits take.
TEST_F(JournalTableTest, LoadingOrdersRowsByTheirLastEditAsTheDatabaseDoes) {
    // Counting rows from 1, the expected order is 2, 4, 1, 3, 6, 5: the two edits of 2023, the
    // three equal ones of March 2024 in stored order, then 2025.
    const QStringList full{QStringLiteral("2024-03-05 10:20:30"), QStringLiteral("2023-01-01 08:00:00"),
                           QStringLiteral("2024-03-05 10:20:30"), QStringLiteral("2023-01-01 08:00:00"),
                           QStringLiteral("2025-07-09 23:59:59"), QStringLiteral("2024-03-05 10:20:30")};
    // The database compares these as text, with NULL first and a shorter text before a longer one
    // that begins with it. That gives rows 2, 4, 1, 5, 3. Sorting by the parsed dates would make
    // rows 1, 3 and 5 equal and return them as 1, 3, 5.
    const QList<QVariant> mixed{QStringLiteral("2024-03-05"), QVariant(),
                                QStringLiteral("2024-03-05 00:00:00"), QStringLiteral("2024-03-04 23:59:59"),
                                QStringLiteral("2024-03-05")};
    QList<QVariant> fullValues;
    for (const QString& text : full)
        fullValues.append(text);
    for (const QList<QVariant>& edits : {fullValues, mixed}) {
        exec(QStringLiteral("DELETE FROM [Journal]"), {});
        for (const QVariant& edit : edits) {
            const int id = addEntry(QStringLiteral("North"), QStringLiteral("Visit"), kJournalNow);
            exec(QStringLiteral("UPDATE [Journal] SET [JournalDateEdit] = ? WHERE [JournalID] = ?"),
                 {edit, id});
        }
        QStringList loaded;
        for (const auto& record : CJournalTable::LoadAll())
            loaded.append(QString::number(record->m_nJournalID));
        // The expected order comes from the same ORDER BY with no second key, so ties are settled
        // by the database too.
        EXPECT_EQ(loaded, rows("SELECT [JournalID] FROM [Journal] ORDER BY [JournalDateEdit]"));
    }
}

// Texts that repeat from row to row and from column to column load as a row read reads
// them, each row with its own.
TEST_F(JournalTableTest, RepeatedTextsLoadAsEachRowHoldsThem) {
    // Picks texts that are easily taken for one another: the same text in both columns, one that
    // is the beginning of another ("Nort", "North"), one with a trailing blank, one with a letter
    // outside ASCII, and null beside empty.
    const struct {
        QVariant congregation;
        QVariant memo;
    } cases[] = {
        {QStringLiteral("North"), QStringLiteral("Visit")},
        {QStringLiteral("North"), QStringLiteral("North")},
        {QStringLiteral("Süd"), QStringLiteral("Visit")},
        {QStringLiteral("Nort"), QStringLiteral("Visit ")},
        {QStringLiteral("Süd"), QString()},
        {QString(), QStringLiteral("Visit")},
        {QStringLiteral("Nort"), QStringLiteral("")},
        {QStringLiteral("North"), QStringLiteral("Süd")},
    };
    for (const auto& c : cases) {
        const int id = addEntry(QStringLiteral("North"), QStringLiteral("Visit"), kJournalNow);
        exec(QStringLiteral("UPDATE [Journal] SET [JournalCongregation] = ?, [JournalEntry] = ? "
                            "WHERE [JournalID] = ?"),
             {c.congregation, c.memo, id});
    }
    const auto loaded = CJournalTable::LoadAll();
    ASSERT_EQ(loaded.size(), std::size(cases));
    // All rows share the last edit kJournalNow, so they load in stored order and loaded[i] belongs
    // to cases[i].
    for (size_t i = 0; i < loaded.size(); ++i) {
        SCOPED_TRACE(i);
        CJournalRecord single;
        ASSERT_TRUE(ReadJournalRecord(loaded[i]->m_nJournalID, &single));
        EXPECT_EQ(loaded[i]->m_strCongregation, single.m_strCongregation);
        EXPECT_EQ(loaded[i]->m_strEntry, single.m_strEntry);
        // Also compared with the input, since two reads could agree on the same wrong text. A null
        // and an empty QString compare equal, so those cases need no special handling.
        EXPECT_EQ(loaded[i]->m_strCongregation, cases[i].congregation.toString());
        EXPECT_EQ(loaded[i]->m_strEntry, cases[i].memo.toString());
    }
}

} // namespace
