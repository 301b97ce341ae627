/*
 * Checks the functions behind the away talk lists without a dialog: loaders that read titles,
 * speakers, unavailable brothers and earlier talks from a test database, and helpers that change
 * talks in memory or store one. Each loader test adds rows that belong in the result next to rows
 * that differ in one respect and must stay out. A separate table follows an away talk's edit state
 * through steps of modifying and deleting, with a second record beside it that must not change.
 */
#include "AwayTalkLists.h"
#include "AwayTalkEdits.h"
#include "DBException.h"
#include "LastGivenByList.h"
#include "ScheduleFixture.h"
#include "TalkEntryRecord.h"

#include <QLocale>

namespace {

class AwayTalkListsTest : public ScheduleTest {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        addCongregation(QStringLiteral("Home"), true);
        addCongregation(QStringLiteral("North"));
    }
    // Added to Home, the congregation the loaders are asked for. Pass false for away to get a
    // local brother who must not be listed as an away speaker.
    int addLocalBrother(const QString& name, bool away = true) {
        const int id = addSpeaker(QStringLiteral("Home"), name);
        exec(QStringLiteral("UPDATE [Congregation Speakers] SET [AwaySpeaker]=? WHERE [id]=?"),
             {away ? -1 : 0, id});
        return id;
    }
    static QDateTime at(int year, int month, int day) {
        return QDateTime(QDate(year, month, day), QTime(0, 0));
    }
};

struct AwayTalkEditCase {
    const char* name;
    // States seen in the table: 0 untouched, 1 modified, 2 added, 3 deleted. -1 is no state but
    // marks a record that goes through AddAwayTalk.
    int loadedState;         // -1: added in the dialog
    // A 'd' has to come last, because the record may no longer exist after it.
    std::vector<char> steps; // 'm' modify, 'd' delete
    int expectedState;       // -1: dropped from the list
};

// googletest finds this through the argument's namespace and prints the case name in failures in
// place of the raw bytes.
void PrintTo(const AwayTalkEditCase& edit, std::ostream* os) {
    *os << edit.name;
}

class AwayTalkEditStates : public ::testing::TestWithParam<AwayTalkEditCase> {};

} // namespace

TEST_F(AwayTalkListsTest, TheTalkTitlesListExcludedTalksOnlyBeforeTheirExclusionAndNoteMedia) {
    addTitle(1000, QStringLiteral("No talk"));
    addTitle(40, QStringLiteral("Faith"));
    addTitle(7, QStringLiteral("Hope"));
    // A title without text is still listed and still gets an entry among the themes.
    addTitle(8, QString());
    addTitle(9, QStringLiteral("Excluded later"));
    addTitle(10, QStringLiteral("Excluded on the day"));
    exec(QStringLiteral(
        "UPDATE [Public Talk Titles] SET [Digital Media]=-1 WHERE [Talk Number] IN (7, 1000)"));
    // The list is loaded for 2 June. Talk 9 is excluded from the 3rd and stays in; talk 10 is
    // excluded from the 2nd itself and drops out.
    exec(QStringLiteral(
             "UPDATE [Public Talk Titles] SET [Exclude]=-1, [Exclude From]=? WHERE [Talk Number]=9"),
         {QDate(2024, 6, 3)});
    exec(QStringLiteral(
             "UPDATE [Public Talk Titles] SET [Exclude]=-1, [Exclude From]=? WHERE [Talk Number]=10"),
         {QDate(2024, 6, 2)});
    CAwayTalkTitles titles;
    LoadAwayTalkTitles(&db(), at(2024, 6, 2), titles);
    // Talk 1000 is reported by this flag and kept out of Numbers and DigitalMedia, although its
    // media column is set. Its theme can still be looked up.
    EXPECT_TRUE(titles.HasNoTalk);
    // In number order, although 40 was added before 7.
    EXPECT_EQ(titles.Numbers, (QStringList{"7", "8", "9", "40"}));
    EXPECT_EQ(titles.Themes.value(QStringLiteral("1000")), QStringLiteral("No talk"));
    EXPECT_TRUE(titles.Themes.contains(QStringLiteral("8")));
    EXPECT_EQ(titles.DigitalMedia.keys(), QStringList{"7"});
}

TEST_F(AwayTalkListsTest, TheAwaySpeakersAreTheLocalOnesWhoGoOutWithTheirTalksAndFavourites) {
    const int adam = addLocalBrother(QStringLiteral("Adam"));
    addLocalBrother(QStringLiteral("Bert"), false);
    // Bert is local but does not go out, and Carl belongs to another congregation, so Adam alone
    // remains.
    addSpeaker(QStringLiteral("North"), QStringLiteral("Carl"));
    exec(QStringLiteral("UPDATE [Congregation Speakers] SET [MinisterialServant]=-1, [Notes]='Early' WHERE "
                        "[id]=?"),
         {adam});
    addSpeakerTalk(QStringLiteral("Home"), QStringLiteral("Adam"), 40, -1);
    addSpeakerTalk(QStringLiteral("Home"), QStringLiteral("Adam"), 7, 0);
    addSpeakerTalk(QStringLiteral("Home"), QStringLiteral("Adam"), 12, 0);
    std::vector<std::unique_ptr<CCongregationSpeakerRecord>> speakers;
    LoadAwaySpeakers(&db(), QStringLiteral("Home"), speakers);
    ASSERT_EQ(speakers.size(), 1u);
    EXPECT_EQ(speakers[0]->Speaker, QStringLiteral("Adam"));
    EXPECT_EQ(speakers[0]->Notes, QStringLiteral("Early"));
    EXPECT_EQ(speakers[0]->MinisterialServant, 1);
    EXPECT_EQ(speakers[0]->Id, adam);
    // Added as 40, 7, 12 and returned in number order; sorted as text, 7 would come last.
    EXPECT_EQ(speakers[0]->Talks, (QStringList{"7", "12", "40"}));
    EXPECT_EQ(speakers[0]->Favourites, QStringList{"40"}) << "a yes reads as 1";
}

TEST_F(AwayTalkListsTest, OnlyOneMarksAFavourite) {
    // The text -1 is no favourite, although -1 is stored as a yes: the loader has already turned
    // it into 1, as the test above shows.
    for (const auto& [text, favourite] : {std::pair{"1", true}, std::pair{"0", false}, std::pair{"-1", false},
                                          std::pair{"", false}, std::pair{"2", false}})
        EXPECT_EQ(IsFavouriteFlag(QString::fromLatin1(text)), favourite) << text;
}

TEST_F(AwayTalkListsTest, TheUnavailableLocalSpeakersAreTheNeverAvailableAndThoseAwayOnTheDate) {
    const int adam = addLocalBrother(QStringLiteral("Adam"));
    const int bert = addLocalBrother(QStringLiteral("Bert"));
    const int carl = addLocalBrother(QStringLiteral("Carl"));
    addLocalBrother(QStringLiteral("Dave"));
    const int north = addSpeaker(QStringLiteral("North"), QStringLiteral("Ed"));
    // Ed gets this flag and an entry on the date too, so his congregation is all that keeps him
    // out.
    exec(QStringLiteral("UPDATE [Congregation Speakers] SET [notavail]=-1 WHERE [id] IN (?, ?)"),
         {adam, north});
    // Carl is away on 9 June, a week after the date asked for, and so counts as available.
    for (const auto& [id, date] : {std::pair{bert, QDate(2024, 6, 2)}, std::pair{carl, QDate(2024, 6, 9)},
                                   std::pair{north, QDate(2024, 6, 2)}})
        exec(QStringLiteral("INSERT INTO [Speaker Availability] ([speakerid], [date]) VALUES (?, ?)"),
             {id, date});
    QHash<QString, QString> names;
    LoadUnavailableLocalSpeakers(&db(), QStringLiteral("Home"), at(2024, 6, 2), names);
    QStringList keys = names.keys();
    // A QHash has no fixed order, so the keys are sorted before they are compared.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"Adam", "Bert"}));
    EXPECT_EQ(names.value(QStringLiteral("Bert")), QStringLiteral("Bert"));
}

TEST_F(AwayTalkListsTest, AnAssignedTalkIsOneRowThatIsNoFavouriteAndGoesInNumberOrder) {
    // The apostrophe must reach the table as part of the name and not end a text in the SQL.
    AddAssignedTalk(&db(), QStringLiteral("Home"), QStringLiteral("O'Neil"), QStringLiteral("23"));
    EXPECT_EQ(
        rows("SELECT [congregation], [speaker], [talkno], [Favourite] FROM [Congregation Speaker Talks]"),
        QStringList{"Home|O'Neil|23|0"});
    QStringList talks{"5", "12", "40"};
    // 23 goes between 12 and 40, 99 to the end and 1 to the front. Numbers are compared, not text,
    // or 5 would not stay ahead of 12.
    InsertTalkInOrder(talks, QStringLiteral("23"));
    InsertTalkInOrder(talks, QStringLiteral("99"));
    InsertTalkInOrder(talks, QStringLiteral("1"));
    EXPECT_EQ(talks, (QStringList{"1", "5", "12", "23", "40", "99"}));
}

TEST_F(AwayTalkListsTest, LastGivenByListsTheFiveLatestBeforeTheDateLatestFirst) {
    // Six talks from 26 May back to 21 April. The limit of five drops the oldest, Speaker 6.
    for (int week = 1; week <= 6; ++week)
        addHomeRow(QDate(2024, 6, 2).addDays(-7 * week), 23, QStringLiteral("Speaker %1").arg(week),
                   QStringLiteral("North"));
    // The date itself does not count as earlier, so this talk stays out, like the one on 9 June.
    addHomeRow(QDate(2024, 6, 2), 23, QStringLiteral("Same day"), QStringLiteral("North"));
    addHomeRow(QDate(2024, 6, 9), 23, QStringLiteral("Later"), QStringLiteral("North"));
    // More recent than the six above, but a different talk, so it must not take the first place.
    addHomeRow(QDate(2024, 5, 30), 24, QStringLiteral("Other talk"), QStringLiteral("North"));
    QStringList lines;
    ReadLastGivenBy(&db(), QStringLiteral("23"), at(2024, 6, 2), lines);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("%1 - Speaker 1 (North)")
                            .arg(QLocale::system().toString(QDate(2024, 5, 26), QLocale::ShortFormat)));
    EXPECT_TRUE(lines[4].contains(QStringLiteral("Speaker 5")));

    lines.clear();
    ReadLastGivenBy(&db(), QStringLiteral("77"), at(2024, 6, 2), lines);
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(AwayTalkListsTest, ALoaderKeepsWhatItReadWhenTheDatabaseFails) {
    exec(QStringLiteral("DROP TABLE [Home Talks]"));
    QStringList lines{QStringLiteral("kept")};
    // The list may be changed only once reading has succeeded, so the line it held before the
    // failure is still there.
    EXPECT_THROW(ReadLastGivenBy(&db(), QStringLiteral("23"), at(2024, 6, 2), lines), CDBException);
    EXPECT_EQ(lines, QStringList{"kept"});
}

TEST_P(AwayTalkEditStates, TheStateLeftForTheCaller) {
    const AwayTalkEditCase& edit = GetParam();
    CTalkEntryRecord entry;
    auto first = std::make_unique<CAwayTalkRecord>();
    first->Brother = QStringLiteral("Kept");
    entry.AwayTalks.push_back(std::move(first));
    // The list owns records through unique_ptr, so this address stays valid when the vector grows,
    // and it can show below that the same record is still there.
    CAwayTalkRecord* kept = entry.AwayTalks[0].get();
    CAwayTalkRecord* talk = nullptr;
    if (edit.loadedState < 0) {
        // Ownership moves into the entry, and the returned pointer is used for the following
        // steps.
        talk = AddAwayTalk(entry, std::make_unique<CAwayTalkRecord>());
    } else {
        entry.AwayTalks.push_back(std::make_unique<CAwayTalkRecord>());
        talk = entry.AwayTalks.back().get();
        talk->EditState = edit.loadedState;
    }
    bool dropped = false;
    for (const char step : edit.steps) {
        if (step == 'm') MarkAwayTalkModified(*talk);
        // True means the record was taken out of the list. False means it stayed there, marked as
        // deleted.
        if (step == 'd') dropped = RemoveAwayTalk(entry, talk);
    }
    if (edit.expectedState < 0) {
        EXPECT_TRUE(dropped);
        // talk points to a destroyed record in this branch, so only the list is examined.
        ASSERT_EQ(entry.AwayTalks.size(), 1u);
    } else {
        EXPECT_FALSE(dropped);
        ASSERT_EQ(entry.AwayTalks.size(), 2u);
        EXPECT_EQ(talk->EditState, edit.expectedState);
    }
    EXPECT_EQ(entry.AwayTalks[0].get(), kept) << "the other record stays put";
    EXPECT_EQ(kept->EditState, 0);
}

INSTANTIATE_TEST_SUITE_P(AwayTalkLists, AwayTalkEditStates,
                         ::testing::Values(AwayTalkEditCase{"Added", -1, {}, 2},
                                           AwayTalkEditCase{"AddedThenModified", -1, {'m'}, 2},
                                           AwayTalkEditCase{"LoadedThenModified", 0, {'m'}, 1},
                                           AwayTalkEditCase{"LoadedThenDeleted", 0, {'d'}, 3},
                                           AwayTalkEditCase{"ModifiedThenDeleted", 0, {'m', 'd'}, 3},
                                           AwayTalkEditCase{"AddedThenDeleted", -1, {'d'}, -1},
                                           AwayTalkEditCase{"AddedModifiedThenDeleted", -1, {'m', 'd'}, -1}),
                         [](const ::testing::TestParamInfo<AwayTalkEditCase>& param) {
                             return std::string(param.param.name);
                         });
