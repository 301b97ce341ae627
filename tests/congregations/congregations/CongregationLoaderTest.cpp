/*
 * Checks three things against a test database: loading congregations with their speakers and
 * talks, asking whether a congregation or speaker still has future talks, and writing edits back.
 * The loader tests add rows, call load(), then look at m_records, m_known and m_local, which mean
 * nothing before that call. The future-talk tests put one talk into either the home or the away
 * table and ask one question about it. The writer tests read the rows back as text, to see that
 * the edits and the move of the local mark succeed or fail together.
 */
#include "CongregationLoader.h"
#include "CongregationDataFixture.h"
#include "CongregationWriter.h"
#include "DBException.h"
#include "FutureTalks.h"

namespace {

class CongregationLoaderTest : public CongregationDataTest {
protected:
    void load() { CCongregationLoader::Load(&db(), m_records, m_known, m_local); }
    // Returns a pointer borrowed from m_records, or null when no name is equal. The comparison
    // respects letter case, so the argument must be spelled as the record holds it.
    const CCongregationRecord* find(const char* name) const {
        for (const auto& record : m_records)
            if (record->Congregation == QLatin1String(name)) return record.get();
        return nullptr;
    }
    // Owns the loaded records. m_local and the results of find() point into it, so they last no
    // longer than its elements.
    CongregationRecords m_records;
    QHash<QString, QString> m_known;
    CCongregationRecord* m_local = nullptr;
};

TEST_F(CongregationLoaderTest, OnlyTheFirstLocalCongregationInNameOrderIsLocal) {
    addCongregation(QStringLiteral("Zeta"), true);
    addCongregation(QStringLiteral("Beta"), true);
    addCongregation(QStringLiteral("Alpha"));
    load();
    // Alpha was added last yet comes first, so the records follow name order. Both Beta and Zeta
    // are marked local in the database, and Beta wins by name although Zeta was added earlier.
    ASSERT_EQ(m_records.size(), 3u);
    EXPECT_EQ(m_records[0]->Congregation, QStringLiteral("Alpha"));
    EXPECT_EQ(m_local, find("Beta"));
    EXPECT_EQ(find("Beta")->Local, 1);
    EXPECT_EQ(find("Zeta")->Local, 0);
    EXPECT_EQ(find("Alpha")->Local, 0);
}

TEST_F(CongregationLoaderTest, ReadsSpeakersWithTheirTalksAndFavourites) {
    addCongregation(QStringLiteral("North"), false, QDate(2023, 5, 1));
    addSpeaker(QStringLiteral("North"), QStringLiteral("Ben"));
    addSpeaker(QStringLiteral("North"), QStringLiteral("Adam"));
    addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Adam"), 12, -1);
    // Talks are added as 12, then 3, to show that they are ordered as numbers: as text, "12" would
    // come before "3". The favourites run parallel to them, so the -1 given with talk 12 turns up
    // as "1" at index 1.
    addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Adam"), 3, 0);
    // No speaker gives talk 321, yet it must end up in m_known, which therefore cannot be built
    // from the speakers' talks alone.
    exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (321, 'T')"));
    load();
    const CCongregationRecord* north = find("North");
    ASSERT_NE(north, nullptr);
    EXPECT_EQ(north->LastInvited, QDateTime(QDate(2023, 5, 1), QTime(0, 0)));
    EXPECT_EQ(north->Time, QStringLiteral("10 AM"));
    // The test sets no memo, and still both lists have five entries, so a reader can index them
    // without checking for missing ones.
    EXPECT_EQ(north->Memos.size(), 5);
    EXPECT_EQ(north->CoordinatorMemos.size(), 5);
    ASSERT_EQ(north->Speakers.size(), 2u);
    const CCongregationSpeakerRecord& adam = *north->Speakers[0];
    EXPECT_EQ(adam.Speaker, QStringLiteral("Adam"));
    EXPECT_EQ(adam.Talks, (QStringList{"3", "12"}));
    EXPECT_EQ(adam.Favourites, (QStringList{"0", "1"}));
    EXPECT_TRUE(m_known.contains(QStringLiteral("321")));
    EXPECT_EQ(m_local, nullptr);
}

TEST_F(CongregationLoaderTest, NamesMatchAsTheDatabaseComparesThemWhateverTheirLetterCase) {
    addCongregation(QStringLiteral("North"));
    addCongregation(QStringLiteral("Nörth"));
    addSpeaker(QStringLiteral("north"), QStringLiteral("Adam"));
    addSpeaker(QStringLiteral("Nörth"), QStringLiteral("Eve"));
    // The three rows spell congregation and speaker in different letter case but belong to one
    // Adam. Their talks 7, 2 and 5 are merged and sorted to 2, 5, 7, and the favourite set on talk
    // 2 moves to the front with it.
    addSpeakerTalk(QStringLiteral("NORTH"), QStringLiteral("adam"), 7);
    addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Adam"), 2, 1);
    addSpeakerTalk(QStringLiteral("north"), QStringLiteral("ADAM"), 5);
    // Talk 9 names an Eve in the unaccented North, where no such speaker exists. It must not be
    // attached to the Eve of the accented congregation, whose list is expected to be empty.
    addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Eve"), 9);
    load();
    const CCongregationRecord* north = find("North");
    ASSERT_NE(north, nullptr);
    ASSERT_EQ(north->Speakers.size(), 1u);
    EXPECT_EQ(north->Speakers[0]->Speaker, QStringLiteral("Adam"));
    EXPECT_EQ(north->Speakers[0]->Talks, (QStringList{"2", "5", "7"}));
    EXPECT_EQ(north->Speakers[0]->Favourites, (QStringList{"1", "0", "0"}));
    // An accent makes another name.
    ASSERT_EQ(m_records.size(), 2u);
    // Reached by index because find() reads its argument as Latin-1, where the UTF-8 bytes of an
    // accented letter would not match.
    const CCongregationRecord* accented = m_records[1].get();
    ASSERT_EQ(accented->Congregation, QStringLiteral("Nörth"));
    ASSERT_EQ(accented->Speakers.size(), 1u);
    EXPECT_TRUE(accented->Speakers[0]->Talks.isEmpty());
}

TEST_F(CongregationLoaderTest, FavouritesOtherThanZeroOrOneLoadAsZero) {
    const struct {
        const char* text;
        const char* flag;
    } cases[] = {{"", "0"}, {"2", "0"}, {"-1", "0"}, {"0", "0"}, {"1", "1"}};
    for (const auto& c : cases)
        EXPECT_EQ(CCongregationLoader::FavouriteFlag(QString::fromLatin1(c.text)), QLatin1String(c.flag))
            << c.text;
}

TEST_F(CongregationLoaderTest, AnEmptyLastInvitedLoadsAsNow) {
    addCongregation(QStringLiteral("North"));
    load();
    ASSERT_EQ(m_records.size(), 1u);
    // The comparison is exact, so it depends on a clock that does not advance between load() and
    // this second reading.
    EXPECT_EQ(m_records[0]->LastInvited, clock().now());
}

TEST_F(CongregationLoaderTest, AnEmptyDatabaseGivesNoRecordsAndNoLocal) {
    load();
    EXPECT_TRUE(m_records.empty());
    EXPECT_EQ(m_local, nullptr);
    // An empty database is a normal state: nothing may be reported to the user.
    EXPECT_TRUE(messages().requests().isEmpty());
}

class FutureTalksTest : public CongregationDataTest {
protected:
    void SetUp() override {
        CongregationDataTest::SetUp();
        addCongregation(QStringLiteral("Home"), true);
        addCongregation(QStringLiteral("North"));
    }
};

// For a visiting congregation, home talks and away talks both count; for the local one, home talks
// alone. A local speaker is matched by name in both tables, a visiting speaker in the home talks
// alone, because an away talk under the same name belongs to someone else.
TEST_F(FutureTalksTest, CountOnlyTalksAfterTodayOfTheRightKind) {
    // One talk in the database, then the check of a congregation (speaker null) or of a speaker.
    const struct {
        const char* name;
        // Selects the table that receives the talk: true for [Home Talks], false for [Away Talks].
        bool home;
        // Days from today. The edge is 0, since a talk held today no longer counts as future.
        int days;
        const char* talkCongregation;
        const char* person;
        const char* congregation;
        // Null runs the check of the congregation, a name the check of that speaker within it.
        const char* speaker;
        bool future;
    } cases[] = {
        {"home talk today", true, 0, "North", "Sam", "North", nullptr, false},
        {"home talk tomorrow", true, 1, "North", "Sam", "North", nullptr, true},
        {"away talk to another congregation", false, 1, "North", "Al", "North", nullptr, true},
        {"away talk today", false, 0, "North", "Al", "North", nullptr, false},
        {"local: an away talk does not count", false, 1, "Home", "Al", "Home", nullptr, false},
        {"local: a home talk counts", true, 1, "Home", "Al", "Home", nullptr, true},
        {"local speaker: his away talk", false, 1, "North", "Al", "Home", "Al", true},
        {"local speaker: his home talk", true, 1, "Home", "Al", "Home", "Al", true},
        {"local speaker: today", false, 0, "North", "Al", "Home", "Al", false},
        {"visitor: an away talk under his name", false, 1, "Home", "Sam", "North", "Sam", false},
        {"visitor: his home talk", true, 1, "North", "Sam", "North", "Sam", true},
        {"visitor: his home talk today", true, 0, "North", "Sam", "North", "Sam", false},
        {"visitor: another speaker's talk", true, 1, "North", "Tom", "North", "Sam", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied before each case. Otherwise the home talk of tomorrow would
        // still be there and turn the later "away talk today" case true.
        exec(QStringLiteral("DELETE FROM [Home Talks]"));
        exec(QStringLiteral("DELETE FROM [Away Talks]"));
        const QDate date = today().addDays(c.days);
        if (c.home)
            addHomeTalk(date, QString::fromLatin1(c.talkCongregation), QString::fromLatin1(c.person));
        else
            addAwayTalk(date, QString::fromLatin1(c.talkCongregation), QString::fromLatin1(c.person));
        const QString congregation = QString::fromLatin1(c.congregation);
        EXPECT_EQ(c.speaker ? SpeakerHasFutureTalks(QString::fromLatin1(c.speaker), congregation)
                            : CongregationHasFutureTalks(congregation),
                  c.future);
    }
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(FutureTalksTest, NamesWithQuotesAreSafe) {
    addCongregation(QStringLiteral("Saint Mary's"));
    // The quotes stand in both names, so the two lookups must each handle them. A quote pasted raw
    // into the SQL would end the text early.
    addHomeTalk(today().addDays(3), QStringLiteral("Saint Mary's"), QStringLiteral("O'Brien"));
    EXPECT_TRUE(CongregationHasFutureTalks(QStringLiteral("Saint Mary's")));
    EXPECT_TRUE(SpeakerHasFutureTalks(QStringLiteral("O'Brien"), QStringLiteral("Saint Mary's")));
}

class CongregationWriterTest : public CongregationDataTest {};

TEST_F(CongregationWriterTest, WritesTheEditsAndMovesTheLocalMarkTogether) {
    const int a = addCongregation(QStringLiteral("A"), true);
    const int b = addCongregation(QStringLiteral("B"));
    CCongregationEdits edits;
    // The time of day is dropped on writing: 15:00 on 1 February is stored as midnight of that
    // day.
    edits.LastInvited = QDateTime(QDate(2024, 2, 1), QTime(15, 0));
    // The blanks at both ends are trimmed before storing, while the quote inside is kept.
    edits.Coordinator = QStringLiteral(" O'Neil ");
    // A "%2" inside the text must survive. Building the statement with chained QString::arg calls
    // could take it for a placeholder and replace it.
    edits.Notes = QStringLiteral("50%2 off");
    edits.MeetingTime = QTime(19, 30);
    edits.Local = true;
    // The filled entries sit at the ends of the lists, so reading back memo5 and CoordinatorMemo1
    // shows an index shifted by one.
    edits.Memos = QStringList{"m1", "", "", "", "m5"};
    edits.CoordinatorMemos = QStringList{"c1", "", "", "", ""};
    // The last argument is the id of the congregation that loses the local mark, here A.
    CCongregationWriter::Write(db(), b, edits, a);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Congregations], [Local] FROM [Congregations] ORDER BY [id]")),
              (QStringList{"A|0", "B|1"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Last Invited], [Coordinator], [Notes], [Time], [memo5], "
                                  "[CoordinatorMemo1] FROM [Congregations] WHERE [id]=%1")
                       .arg(b)),
              QStringList{"2024-02-01 00:00:00|O'Neil|50%2 off|7:30 PM|m5|c1"});
}

TEST_F(CongregationWriterTest, AFailedUpdateLeavesBothRowsAsTheyWere) {
    const int a = addCongregation(QStringLiteral("A"), true);
    const int b = addCongregation(QStringLiteral("B"));
    CCongregationEdits edits;
    edits.LastInvited = clock().now();
    edits.Coordinator = QString(60, u'x'); // longer than the column takes
    edits.Local = true;
    EXPECT_THROW(CCongregationWriter::Write(db(), b, edits, a), CDBException);
    // A still has its mark and B has none, so clearing the old mark must not outlive the failed
    // update of the new local row.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT [Congregations], [Local], [Coordinator] FROM [Congregations] ORDER BY [id]")),
              (QStringList{"A|1|", "B|0|"}));
}

TEST_F(CongregationWriterTest, MeetingTimesAreWrittenInTwelveHourForm) {
    // A whole hour is written without minutes, so 19:00 gives "7 PM", whereas 19:30 keeps them.
    EXPECT_TRUE(
        CCongregationWriter::MakeUpdateSql(1, {.MeetingTime = QTime(19, 0)}).contains("[Time]='7 PM'"));
    EXPECT_TRUE(
        CCongregationWriter::MakeUpdateSql(1, {.MeetingTime = QTime(19, 30)}).contains("[Time]='7:30 PM'"));
}

} // namespace
