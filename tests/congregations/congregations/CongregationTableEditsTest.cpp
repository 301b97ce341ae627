/*
 * Checks inserting, reading, renaming and deleting congregations against a database in which two
 * of them have rows in all the related tables. SetUp ends by taking the text of namesEverywhere()
 * as m_before. A successful rename must turn that text into the same text with the new name, and a
 * failed operation must leave it equal. Failures are provoked with makeFail, which names a kind of
 * statement and a table, so that the tests can see earlier statements being undone.
 */
#include "CongregationTableEdits.h"
#include "CongregationCommandsFixture.h"
#include "DBException.h"
#include "NewCongregationValues.h"

namespace {

// The apostrophe is deliberate test data: it has to be doubled in SQL literals, as in 'St.
// John''s', and passed through unchanged everywhere else.
const QString kStJohns = QStringLiteral("St. John's");
const QString kNorth = QStringLiteral("North");
const QString kNewName = QStringLiteral("O'Neill Park");

// Two congregations, each with two speakers, their talks and unavailable
// dates, a home talk, an away talk and a journal entry.
class CongregationTableEditsTest : public CongregationDatabaseTest {
protected:
    void SetUp() override {
        CongregationDatabaseTest::SetUp();
        m_northId = addCongregation(kNorth, true);
        m_stJohnsId = addCongregation(kStJohns, false, QDate(2024, 2, 1));
        // Both congregations get the same set of rows, so damage to North shows when St. John's is
        // changed. The speakers' names contain the congregation's name, which reveals a rename
        // that reaches too far.
        for (const QString& congregation : {kStJohns, kNorth}) {
            const int first = addSpeaker(congregation, congregation + QStringLiteral(" Adam"));
            const int second = addSpeaker(congregation, congregation + QStringLiteral(" Ben"));
            addSpeakerTalk(congregation, congregation + QStringLiteral(" Adam"), 12);
            addSpeakerTalk(congregation, congregation + QStringLiteral(" Ben"), 34);
            addUnavailable(first, QDate(2024, 5, 1));
            addUnavailable(second, QDate(2024, 6, 1));
            addHomeTalk(QDate(2024, 3, 3), congregation, congregation + QStringLiteral(" Adam"));
            addAwayTalk(QDate(2024, 3, 10), congregation, QStringLiteral("Local Brother"));
            addJournal(congregation, QStringLiteral("Called"));
        }
        // Taken after the last row is added; anything added later would make the comparisons with
        // the snapshot fail.
        m_before = namesEverywhere();
    }
    // Every table that names a congregation, one after the other.
    QString namesEverywhere() {
        // Values within a table are separated by semicolons and tables by bars, so a lost, extra
        // or renamed entry in one of the six columns changes the text.
        return QStringList{column("Congregations", "Congregations"),
                           column("Congregation Speakers", "Congregation"),
                           column("Congregation Speaker Talks", "congregation"),
                           column("Home Talks", "Congregation"),
                           column("Away Talks", "Congregation"),
                           column("Journal", "JournalCongregation")}
            .join(u'|');
    }
    // St. John's as the page holds it: name, id and its speakers' ids.
    CCongregationRecord stJohns() {
        CCongregationRecord record;
        record.Congregation = kStJohns;
        record.Id = m_stJohnsId;
        // The ids are read from the database because they link the speakers to their rows in
        // [Speaker Availability], which are found by speakerid.
        for (const QString& id :
             rows("SELECT [id] FROM [Congregation Speakers] WHERE [Congregation]='St. John''s'")) {
            record.Speakers.push_back(std::make_unique<CCongregationSpeakerRecord>());
            record.Speakers.back()->Id = id.toInt();
        }
        return record;
    }
    int m_northId = 0;
    int m_stJohnsId = 0;
    QString m_before;
};

CNewCongregationValues newValues(const QString& name) {
    CNewCongregationValues values;
    values.Congregation = name;
    values.Coordinator = QStringLiteral("Dan O'Brien");
    values.Notes = QStringLiteral("Hall on the hill");
    values.CoordinatorNotes = QStringLiteral("Call after six");
    for (int i = 0; i < 5; ++i) {
        // Ten different texts, so that swapped entries or swapped lists are noticed when the
        // values are read back.
        values.Memos[i] = QStringLiteral("memo %1").arg(i + 1);
        values.CoordinatorMemos[i] = QStringLiteral("coordinator's memo %1").arg(i + 1);
    }
    return values;
}

TEST_F(CongregationTableEditsTest, ANewCongregationIsStoredAndReadBackIntact) {
    CNewCongregationValues values = newValues(QStringLiteral("St. Mary's"));
    values.MeetingTime = QTime(19, 30);
    values.TimeChanges = QStringLiteral("1000");
    // The 0 stands where the id of the old local congregation would go; this insert takes no mark
    // from anyone.
    CCongregationTableEdits::Insert(db(), values, 0);

    const QDateTime now(QDate(2024, 4, 15), QTime(12, 0));
    // The lookup uses lower case, yet the record must carry the name as it was stored.
    const auto record = CCongregationTableEdits::ReadCongregation(db(), QStringLiteral("st. mary's"), now);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Congregation, QStringLiteral("St. Mary's"));
    EXPECT_EQ(record->Coordinator, QStringLiteral("Dan O'Brien"));
    EXPECT_EQ(record->Notes, values.Notes);
    EXPECT_EQ(record->CoordinatorNotes, values.CoordinatorNotes);
    EXPECT_EQ(record->Memos, values.Memos);
    EXPECT_EQ(record->CoordinatorMemos, values.CoordinatorMemos);
    EXPECT_EQ(record->Time, QStringLiteral("7:30 PM"));
    EXPECT_EQ(record->TimeChanges, QStringLiteral("1000"));
    // The row was inserted without a last invited date. It must read back as the zero date and not
    // as the passed now, which is reserved for a date that cannot be read.
    EXPECT_EQ(record->LastInvited, ZeroRecordDate()) << "the default last invited date";
    EXPECT_EQ(record->Local, 0);
    EXPECT_EQ(record->Id, lastId(QStringLiteral("Congregations")));
    // An unknown name gives an empty result, not an exception.
    EXPECT_FALSE(CCongregationTableEdits::ReadCongregation(db(), QStringLiteral("Nowhere"), now));
}

TEST_F(CongregationTableEditsTest, MeetingTimesAreWrittenInTwelveHourText) {
    const struct {
        QTime time;
        // The cases cover a whole hour, which drops its minutes, an afternoon hour, and noon,
        // which stays 12 and keeps the leading zero of its minutes.
        const char* text;
    } cases[] = {{QTime(10, 0), "10 AM"}, {QTime(19, 30), "7:30 PM"}, {QTime(12, 5), "12:05 PM"}};
    int n = 0;
    for (const auto& c : cases) {
        CNewCongregationValues values = newValues(QStringLiteral("Hall %1").arg(++n));
        values.MeetingTime = c.time;
        CCongregationTableEdits::Insert(db(), values, 0);
        EXPECT_EQ(rows(QStringLiteral("SELECT [Time] FROM [Congregations] WHERE [id]=%1")
                           .arg(lastId(QStringLiteral("Congregations")))),
                  QStringList{QString::fromLatin1(c.text)});
    }
}

TEST_F(CongregationTableEditsTest, AnUnreadableLastInvitedDateReadsAsNow) {
    // A NULL date is the unreadable case: the caller's now takes its place, so the expected value
    // is fixed by the test.
    exec(QStringLiteral("UPDATE [Congregations] SET [Last Invited]=NULL WHERE [id]=?"), {m_stJohnsId});
    const QDateTime now(QDate(2024, 4, 15), QTime(12, 0));
    EXPECT_EQ(CCongregationTableEdits::ReadCongregation(db(), kStJohns, now)->LastInvited, now);
    EXPECT_EQ(CCongregationTableEdits::ReadCongregation(db(), kNorth, now)->Local, 1);
}

TEST_F(CongregationTableEditsTest, NamesAreComparedWithoutLetterCase) {
    EXPECT_TRUE(CCongregationTableEdits::NameExists(db(), QStringLiteral("ST. JOHN'S")));
    EXPECT_TRUE(CCongregationTableEdits::NameExists(db(), kNorth));
    // The beginning of a stored name is not a match; the whole name has to be equal.
    EXPECT_FALSE(CCongregationTableEdits::NameExists(db(), QStringLiteral("St. John")));
}

TEST_F(CongregationTableEditsTest, ANewLocalCongregationTakesTheMarkInOneTransaction) {
    CNewCongregationValues values = newValues(QStringLiteral("East"));
    values.Local = 1;
    // North is passed as the holder of the mark, and afterwards East must be the sole marked row.
    CCongregationTableEdits::Insert(db(), values, m_northId);
    EXPECT_EQ(rows("SELECT [Congregations] FROM [Congregations] WHERE [Local] <> 0"), QStringList{"East"});

    values.Congregation = QStringLiteral("West");
    // Set after East has been stored, so that the failure hits West's insert alone. East's id goes
    // in as the old holder, and its mark has to come back.
    makeFail("INSERT", "Congregations");
    EXPECT_THROW(CCongregationTableEdits::Insert(db(), values, lastId(QStringLiteral("Congregations"))),
                 CDBException);
    EXPECT_EQ(rows("SELECT [Congregations] FROM [Congregations] WHERE [Local] <> 0"), QStringList{"East"})
        << "a failed insert leaves the old local congregation marked";
}

TEST_F(CongregationTableEditsTest, RenamingChangesTheNameInEveryTableThatNamesIt) {
    CCongregationTableEdits::Rename(db(), m_stJohnsId, kStJohns, kNewName);
    QString expected = m_before;
    // Both the old and the new name sort after North, so a plain replacement in the snapshot gives
    // the right text even where values are listed in order.
    expected.replace(kStJohns, kNewName);
    EXPECT_EQ(namesEverywhere(), expected);
    // Guards the test itself: if the snapshot did not contain the old name, the comparison above
    // would prove nothing.
    EXPECT_NE(expected, m_before);
    EXPECT_EQ(rows("SELECT [speaker] FROM [Congregation Speaker Talks] WHERE [congregation]='O''Neill Park' "
                   "ORDER BY [talkno]"),
              (QStringList{"St. John's Adam", "St. John's Ben"}))
        << "the speakers keep their names";
}

TEST_F(CongregationTableEditsTest, ARenameThatFailsPartWayChangesNothing) {
    makeFail("UPDATE", "Home Talks"); // the fourth statement
    // The statements before the failing one have already changed their tables, so an unchanged
    // snapshot means that they were rolled back.
    EXPECT_THROW(CCongregationTableEdits::Rename(db(), m_stJohnsId, kStJohns, kNewName), CDBException);
    EXPECT_EQ(namesEverywhere(), m_before);
}

TEST_F(CongregationTableEditsTest, DeletingRemovesSpeakersTalksDatesAndJournalButNotTheSchedule) {
    CCongregationTableEdits::Delete(db(), stJohns());
    EXPECT_EQ(column("Congregations", "Congregations"), kNorth);
    EXPECT_EQ(column("Congregation Speakers", "Speaker"), QStringLiteral("North Adam;North Ben"));
    EXPECT_EQ(column("Congregation Speaker Talks", "speaker"), QStringLiteral("North Adam;North Ben"));
    // Counts the dates that still belong to an existing speaker. Together with the plain count
    // that follows, it shows that North's two dates remain and that no orphan is left behind.
    EXPECT_EQ(rows("SELECT Count(*) FROM [Speaker Availability] WHERE [speakerid] IN "
                   "(SELECT [id] FROM [Congregation Speakers])"),
              QStringList{"2"});
    EXPECT_EQ(rows("SELECT Count(*) FROM [Speaker Availability]"), QStringList{"2"});
    EXPECT_EQ(column("Journal", "JournalCongregation"), kNorth);
    // Talks already on the schedule keep the name of the deleted congregation.
    EXPECT_EQ(column("Home Talks", "Congregation"), QStringLiteral("North;St. John's"));
    EXPECT_EQ(column("Away Talks", "Congregation"), QStringLiteral("North;St. John's"));
}

TEST_F(CongregationTableEditsTest, ADeleteThatFailsAtItsLastStatementChangesNothing) {
    makeFail("DELETE", "Journal");
    EXPECT_THROW(CCongregationTableEdits::Delete(db(), stJohns()), CDBException);
    EXPECT_EQ(namesEverywhere(), m_before);
    // Two congregations with two speakers each and one date per speaker make four.
    EXPECT_EQ(rows("SELECT Count(*) FROM [Speaker Availability]"), QStringList{"4"});
}

} // namespace
