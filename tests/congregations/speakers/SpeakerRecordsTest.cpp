/*
 * Checks how speaker records are inserted, modified, deleted, moved and read, together with the
 * rows in other tables that depend on them. The success tests compare stored values with expected
 * lines. The failure tests let one statement in the middle be refused and expect all tables to be
 * as before, with a single error reported. The talk workers are the exception: called on their
 * own, they keep the rows that could be written.
 */
#include "SpeakerRecords.h"
#include "SpeakerFixture.h"

namespace {

const QString Home = QStringLiteral("Home");
const QString North = QStringLiteral("North");
const QString John = QStringLiteral("John Smith");

// Lets expected rows be written as plain literals; textList({"3|0", "7|-1"}) stands for two rows
// of two fields as raw returns them.
QStringList textList(std::initializer_list<const char*> texts) {
    QStringList result;
    for (const char* text : texts)
        result << QString::fromUtf8(text);
    return result;
}

class SpeakerRecordsTest : public SpeakerDatabaseTest {
protected:
    // A modification of John that adds and removes no talks until the test fills those lists.
    // Entry.AwaySpeaker is left alone, so the away mark the fixture gave him is expected to become
    // 0 when the entry is written.
    CSpeakerChange johnChange(const QString& newName, bool local) {
        CSpeakerChange change;
        change.Id = m_john;
        change.OldName = John;
        change.Congregation = Home;
        // Decides whether a rename also reaches Away Talks, Hospitality and Brothers. It is passed
        // in rather than read from the database, so a test can treat John of Home as a visiting
        // speaker.
        change.LocalCongregation = local;
        change.Entry.Speaker = newName;
        change.Entry.Notes = QStringLiteral("Notes");
        change.Entry.Memos = textList({"m1", "m2", "m3", "m4", "m5"});
        return change;
    }
    // Selects by his old name, so after a successful rename this list would be empty.
    QStringList johnTalks() {
        return raw(
            "SELECT [talkno], [Favourite] FROM [Congregation Speaker Talks] WHERE [speaker] = 'John Smith' "
            "ORDER BY [talkno]");
    }
};

TEST_F(SpeakerRecordsTest, ANewSpeakerIsInsertedWithHisTalksAndFavourites) {
    CSpeakerEntry entry;
    // The apostrophe would end an SQL text early if the name were pasted into a statement
    // unescaped.
    entry.Speaker = QStringLiteral("O'Brien");
    entry.Notes = QStringLiteral("Elder");
    entry.MinisterialServant = true;
    entry.Memos = textList({"a", "b", "c", "d", "e"});
    // Maps a talk number to its favourite value in the stored form, "-1" for yes. Talk 5 has no
    // entry and is therefore stored with 0.
    SpeakerFavourites favourites{{QStringLiteral("12"), QStringLiteral("-1")}};
    ASSERT_TRUE(CSpeakerRecords::InsertSpeaker(db(), North, entry, textList({"5", "12"}), favourites));
    EXPECT_EQ(raw("SELECT [Congregation], [Speaker], [Notes], [AwaySpeaker], [MinisterialServant], [memo1], "
                  "[memo5] "
                  "FROM [Congregation Speakers] WHERE [Speaker] = 'O''Brien'"),
              textList({"North|O'Brien|Elder|0|-1|a|e"}));
    EXPECT_EQ(raw("SELECT [congregation], [talkno], [Favourite] FROM [Congregation Speaker Talks] "
                  "WHERE [speaker] = 'O''Brien' ORDER BY [talkno]"),
              textList({"North|5|0", "North|12|-1"}));
    // Inserting takes the entry for 12 out of the map, so what remains there is still to be
    // written.
    EXPECT_TRUE(favourites.isEmpty());
}

TEST_F(SpeakerRecordsTest, ANewSpeakerWhoseTalkCannotBeWrittenIsNotInserted) {
    // Talk 5 passes the trigger and talk 12 does not. The speaker's row and talk 5 must both be
    // gone afterwards, not just the refused row.
    refuse("Congregation Speaker Talks", "INSERT", "NEW.talkno = 12");
    const QStringList before = everything();
    CSpeakerEntry entry;
    entry.Speaker = QStringLiteral("Tom");
    SpeakerFavourites favourites;
    EXPECT_FALSE(CSpeakerRecords::InsertSpeaker(db(), North, entry, textList({"5", "12"}), favourites));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(errors().size(), 1);
}

// One kind of speaker and the names expected after the rename in the three tables that hold no
// congregation of his to match on.
struct RenameCase {
    const char* name;
    bool local;
    const char* awayBrother;
    const char* hospitality;
    const char* brother;
};

// The base is already a test fixture, so the parameter is added through WithParamInterface instead
// of TestWithParam, which would bring in a second one.
class SpeakerRenameTest : public SpeakerRecordsTest, public ::testing::WithParamInterface<RenameCase> {};

// Old and new name differ only in letter case, so a comparison that ignores case would take them
// as equal and skip the rename.
TEST_P(SpeakerRenameTest, AChangeOfLetterCaseRenamesHimInTheScheduleTables) {
    const RenameCase& c = GetParam();
    SpeakerFavourites favourites;
    ASSERT_TRUE(
        CSpeakerRecords::ModifySpeaker(db(), johnChange(QStringLiteral("JOHN SMITH"), c.local), favourites));
    EXPECT_EQ(
        raw("SELECT [Speaker], [Notes], [AwaySpeaker], [memo3] FROM [Congregation Speakers] WHERE [id] = " +
            QByteArray::number(m_john)),
        textList({"JOHN SMITH|Notes|0|m3"}));
    // DISTINCT gives a single line only if both of his home talks were renamed; one left behind
    // would add "John Smith" as a second line.
    EXPECT_EQ(raw("SELECT DISTINCT [Speaker] FROM [Home Talks] WHERE [Congregation] = 'Home'"),
              textList({"JOHN SMITH"}));
    EXPECT_EQ(
        raw("SELECT DISTINCT [speaker] FROM [Congregation Speaker Talks] WHERE [congregation] = 'Home'"),
        textList({"JOHN SMITH"}));
    EXPECT_EQ(raw("SELECT [Brother] FROM [Away Talks]"), textList({c.awayBrother}));
    EXPECT_EQ(raw("SELECT [name] FROM [Hospitality]"), textList({c.hospitality}));
    EXPECT_EQ(raw("SELECT [BrotherName] FROM [Brothers]"), textList({c.brother}));
    // Peter's home talk lies in the same table and must keep its name.
    EXPECT_EQ(raw("SELECT [Speaker] FROM [Home Talks] WHERE [Congregation] = 'North'"),
              textList({"Peter Brown"}));
    EXPECT_TRUE(messages().requests().isEmpty());
}

// Both cases start from the same rows and differ only in the local flag. For the visiting speaker
// the rows in the three tables keep the old name, though it matches his.
INSTANTIATE_TEST_SUITE_P(
    Congregations, SpeakerRenameTest,
    ::testing::Values(RenameCase{"LocalSpeaker", true, "JOHN SMITH", "JOHN SMITH", "JOHN SMITH"},
                      RenameCase{"VisitingSpeaker", false, "John Smith", "John Smith", "John Smith"}),
    [](const ::testing::TestParamInfo<RenameCase>& p) { return std::string(p.param.name); });

TEST_F(SpeakerRecordsTest, AddedTalksAreInsertedRemovedOnesDeletedAndOnlyKeptOnesUpdated) {
    // Updating a talk that was just inserted or deleted would fail.
    refuse("Congregation Speaker Talks", "UPDATE", "OLD.talkno IN (7, 12)");
    CSpeakerChange change = johnChange(John, true);
    change.AddedTalks = textList({"12"});
    change.RemovedTalks = textList({"7"});
    // John starts with 3|0 and 7|-1. Talk 7 is deleted, 12 is inserted with its -1, and 3 is kept
    // and updated from 0 to -1, which gives 3|-1 and 12|-1.
    SpeakerFavourites favourites{{QStringLiteral("3"), QStringLiteral("-1")},
                                 {QStringLiteral("7"), QStringLiteral("0")},
                                 {QStringLiteral("12"), QStringLiteral("-1")}};
    ASSERT_TRUE(CSpeakerRecords::ModifySpeaker(db(), change, favourites));
    EXPECT_EQ(johnTalks(), textList({"3|-1", "12|-1"}));
    // The entries for the inserted 12 and the deleted 7 have been taken out before the update, so
    // only the kept talk 3 is left in the map.
    EXPECT_EQ(favourites.keys(), textList({"3"}));
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(SpeakerRecordsTest, AFailureInTheRenamesLeavesEveryTableUnchanged) {
    // Works only with a local speaker: a visiting one's rename leaves Brothers alone, and the
    // trigger would never run.
    refuse("Brothers", "UPDATE");
    const QStringList before = everything();
    CSpeakerChange change = johnChange(QStringLiteral("John Smythe"), true);
    change.AddedTalks = textList({"12"});
    SpeakerFavourites favourites;
    EXPECT_FALSE(CSpeakerRecords::ModifySpeaker(db(), change, favourites));
    EXPECT_EQ(everything(), before);
    // ASSERT, because constFirst on an empty list is not allowed.
    ASSERT_EQ(errors().size(), 1);
    // The word comes from the trigger, which shows that the engine's own text reaches the message.
    EXPECT_TRUE(errors().constFirst().contains(QStringLiteral("refused")));
}

TEST_F(SpeakerRecordsTest, AFailingTalkRowUndoesTheWholeModification) {
    // Here a talk row fails instead of a rename, and the new name must be undone along with it.
    refuse("Congregation Speaker Talks", "DELETE");
    const QStringList before = everything();
    CSpeakerChange change = johnChange(QStringLiteral("John Smythe"), true);
    change.RemovedTalks = textList({"3"});
    SpeakerFavourites favourites;
    EXPECT_FALSE(CSpeakerRecords::ModifySpeaker(db(), change, favourites));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(errors().size(), 1);
}

// Unlike InsertSpeaker, the worker undoes nothing by itself: 5 is refused, yet 4 and 6 stay beside
// the fixture's 3 and 7. Its false result is what lets a caller decide to undo the whole change.
TEST_F(SpeakerRecordsTest, TheTalkWorkersWriteEveryRowTheyCanAndTellWhetherAllWere) {
    refuse("Congregation Speaker Talks", "INSERT", "NEW.talkno = 5");
    SpeakerFavourites favourites;
    EXPECT_FALSE(CSpeakerRecords::InsertSpeakerTalks(db(), John, Home, textList({"4", "5", "6"}), favourites));
    EXPECT_EQ(johnTalks(), textList({"3|0", "4|0", "6|0", "7|-1"}));
    EXPECT_EQ(errors().size(), 1);
    // The trigger stops only talk 5, so a later call with 8 succeeds; the earlier failure is not
    // carried over.
    EXPECT_TRUE(CSpeakerRecords::InsertSpeakerTalks(db(), John, Home, textList({"8"}), favourites));
}

TEST_F(SpeakerRecordsTest, DeletingASpeakerRemovesHisRowsAndOnlyHisAvailability) {
    // The last argument chooses the extent: false removes the speaker, his talks and his days,
    // true removes his talks only.
    ASSERT_TRUE(CSpeakerRecords::DeleteSpeakerRows(db(), m_john, John, Home, false));
    EXPECT_TRUE(
        rows(QStringLiteral("SELECT * FROM [Congregation Speakers] WHERE [id] = %1").arg(m_john)).isEmpty());
    EXPECT_TRUE(johnTalks().isEmpty());
    // Peter has a day on the same date as John, so deleting by date instead of by id would be
    // noticed here.
    EXPECT_EQ(rows("SELECT DISTINCT [speakerid] FROM [Speaker Availability]"),
              QStringList{QString::number(m_peter)});
    EXPECT_EQ(rows("SELECT [speaker] FROM [Congregation Speaker Talks]"), textList({"Peter Brown"}));
}

TEST_F(SpeakerRecordsTest, DeletingOnlyHisTalksKeepsHisRowAndDays) {
    ASSERT_TRUE(CSpeakerRecords::DeleteSpeakerRows(db(), m_john, John, Home, true));
    EXPECT_TRUE(johnTalks().isEmpty());
    EXPECT_EQ(
        rows(QStringLiteral("SELECT [Speaker] FROM [Congregation Speakers] WHERE [id] = %1").arg(m_john)),
        textList({"John Smith"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [Speaker Availability] WHERE [speakerid] = %1").arg(m_john))
                  .size(),
              3);
}

TEST_F(SpeakerRecordsTest, AFailedDeleteLeavesEveryRow) {
    // This relies on John having days, since a DELETE that matches no row would not set off the
    // trigger.
    refuse("Speaker Availability", "DELETE");
    const QStringList before = everything();
    EXPECT_FALSE(CSpeakerRecords::DeleteSpeakerRows(db(), m_john, John, Home, false));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(errors().size(), 1);
}

TEST_F(SpeakerRecordsTest, MovingTakesHisTalksAndHomeTalksAndClearsHisAwayMark) {
    // Copied before the move because neither table should follow him: days hang on his id, which
    // stays the same, and away talks keep the congregation they were entered with.
    const QStringList days = raw("SELECT * FROM [Speaker Availability] ORDER BY [id]");
    const QStringList away = raw("SELECT * FROM [Away Talks]");
    ASSERT_TRUE(CSpeakerRecords::MoveSpeaker(db(), m_john, John, Home, North));
    EXPECT_EQ(raw("SELECT [Congregation], [AwaySpeaker] FROM [Congregation Speakers] WHERE [id] = " +
                  QByteArray::number(m_john)),
              textList({"North|0"}));
    EXPECT_EQ(raw("SELECT DISTINCT [congregation] FROM [Congregation Speaker Talks] WHERE [speaker] = 'John "
                  "Smith'"),
              textList({"North"}));
    // No DISTINCT here: the two lines stand for his two home talks, both of which must have moved.
    EXPECT_EQ(raw("SELECT [Congregation] FROM [Home Talks] WHERE [Speaker] = 'John Smith'"),
              textList({"North", "North"}));
    EXPECT_EQ(raw("SELECT * FROM [Speaker Availability] ORDER BY [id]"), days);
    EXPECT_EQ(raw("SELECT * FROM [Away Talks]"), away);
}

TEST_F(SpeakerRecordsTest, AFailedMoveLeavesEveryRow) {
    // The refused table is only one of those a move writes, so his own row and his talks must
    // still be under Home.
    refuse("Home Talks", "UPDATE");
    const QStringList before = everything();
    EXPECT_FALSE(CSpeakerRecords::MoveSpeaker(db(), m_john, John, Home, North));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(errors().size(), 1);
}

TEST_F(SpeakerRecordsTest, ReadingASpeakerGivesHisRowAndTalks) {
    exec(QStringLiteral(
             "UPDATE [Congregation Speakers] SET [Notes] = 'N', [MinisterialServant] = -1, [memo2] = 'x' "
             "WHERE [id] = ?"),
         {m_john});
    const auto record = CSpeakerRecords::ReadSpeaker(db(), John, Home);
    // Stops the test here if nothing was found, before the record is used.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Id, m_john);
    EXPECT_EQ(record->Speaker, John);
    EXPECT_EQ(record->Notes, QStringLiteral("N"));
    // Stored as -1 but read as 1; the same holds for MinisterialServant and for the favourites
    // below.
    EXPECT_EQ(record->AwaySpeaker, 1);
    EXPECT_EQ(record->MinisterialServant, 1);
    // All five places are kept in order, and memos without a value come back empty, so "x" stays
    // at the second place.
    EXPECT_EQ(record->Memos, textList({"", "x", "", "", ""}));
    // The name alone is not enough; under another congregation he is not found and the result is
    // null.
    EXPECT_EQ(CSpeakerRecords::ReadSpeaker(db(), John, North), nullptr);

    QStringList talks;
    QStringList favourites;
    CSpeakerRecords::ReadSpeakerTalks(db(), John, Home, talks, favourites);
    EXPECT_EQ(talks, textList({"3", "7"}));
    // Runs parallel to talks: "1" belongs to talk 7. Writing uses "-1" for a favourite, so these
    // values are not in the form that SpeakerFavourites takes.
    EXPECT_EQ(favourites, textList({"0", "1"}));
}

} // namespace
