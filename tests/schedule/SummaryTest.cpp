/*
 * Checks the rows that sum up one schedule entry: their labels, values, order and number. The
 * fixture holds an entry and a theme map in memory, while the speaker's memos, the labels and the
 * display settings come from the application. build() passes these to BuildRows, and
 * CountSummaryRows is compared with the result, since the two must agree. Item ids run from 0 to
 * 18, and item 3, the away talks, takes two rows for each talk.
 */
#include "ScheduleFixture.h"
#include "ScheduleSummary.h"

namespace {
QStringList labelsOf(const QList<SummaryRow>& rows) {
    QStringList labels;
    for (const SummaryRow& row : rows)
        labels << row.label;
    return labels;
}

class SummaryTest : public ScheduleTest {
protected:
    // The base class comes first, as it prepares the application and database that build() needs.
    // The first away talk is complete and tentative; the second has just number 45, which has no
    // theme, so it covers the empty name and the missing title.
    void SetUp() override {
        ScheduleTest::SetUp();
        entry.Speaker = QStringLiteral("John Brown");
        entry.Congregation = QStringLiteral("North");
        entry.TalkNumber = 12;
        entry.Chairman = QStringLiteral("Adam Smith");
        themes.insert(12, QStringLiteral("Theme twelve"));
        themes.insert(3, QStringLiteral("Theme three"));
        auto away = std::make_unique<CAwayTalkRecord>();
        away->Brother = QStringLiteral("Carl Jones");
        away->Congregation = QStringLiteral("South");
        away->TalkNumber = 3;
        away->Tentative = 1;
        entry.AwayTalks.push_back(std::move(away));
        away = std::make_unique<CAwayTalkRecord>();
        away->TalkNumber = 45;
        entry.AwayTalks.push_back(std::move(away));
    }
    // Labels and memos are fetched at each call, so a test can change the entry, the labels or the
    // speaker's row right up to this point.
    QList<SummaryRow> build(int mode,
                            const CSummaryInfoSettings& settings = CSummaryInfoSettings::Defaults()) {
        return CScheduleSummary::BuildRows(
            entry, mode, settings, themes, CScheduleSummary::ItemLabels(),
            CScheduleSummary::GetSpeakerMemos(entry.Speaker, entry.Congregation));
    }
    // Goes through the stored settings instead of filling the object directly, so that the reading
    // and checking of the two texts is tested too.
    CSummaryInfoSettings readSettings(const QString& order, const QString& visible) {
        app().SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("SummeryInfoOrder"), order);
        app().SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("SummeryInfoVisible"), visible);
        return CSummaryInfoSettings::Read(app());
    }

    CTalkEntryRecord entry;
    TalkThemeMap themes;
};

const QString kAllShown = QStringLiteral("1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
} // namespace

// Of the 19 items, 18 take one row each and the away item takes two for each of the two talks: 18
// + 4 = 22. The away rows are therefore 3 to 6, with the label on the name row and an empty one on
// the theme row.
TEST_F(SummaryTest, EveryItemInIdOrderWithTwoRowsPerAwayTalk) {
    const QList<SummaryRow> rows = build(0);
    ASSERT_EQ(rows.size(), 22);
    EXPECT_EQ(CScheduleSummary::CountSummaryRows(&entry, 0, CSummaryInfoSettings::Defaults()), 22);
    EXPECT_EQ(labelsOf(rows).mid(0, 7),
              QStringList({"Spkr:", "Talk:", "Cong:", "Away 1:", "", "Away 2:", ""}));
    EXPECT_EQ(labelsOf(rows).mid(7, 10), QStringList({"Chrm:", "Read:", "Cond:", "Hosp:", "Host:", "Co-host:",
                                                      "Interp:", "Misc #1:", "Misc #2:", "Misc #3:"}));
    EXPECT_EQ(rows[0].value, QStringLiteral("John Brown"));
    EXPECT_EQ(rows[1].value, QStringLiteral("Theme twelve (12)"));
    EXPECT_EQ(rows[3].value, QStringLiteral("Carl Jones, South (Tentative)"));
    EXPECT_EQ(rows[4].value, QStringLiteral("Theme three (3)"));
    // An away talk without a brother shows no name, and a number without a title "???".
    EXPECT_EQ(rows[5].value, QString());
    EXPECT_EQ(rows[6].value, QStringLiteral("??? (45)"));
    EXPECT_EQ(rows[7].value, QStringLiteral("Adam Smith"));
}

// The five memos are items 14 to 18, so mid(14) takes exactly those. A memo without a name gets an
// empty label and not a lone colon.
TEST_F(SummaryTest, MemoLabelsAreTheUsersWithAColonAndNoneForAnUnnamedMemo) {
    app().SetDefaultLabel(QStringLiteral("SpeakerMem"), QStringLiteral("Memo1"), QStringLiteral("Phone"));
    const QStringList labels = CScheduleSummary::ItemLabels();
    ASSERT_EQ(labels.size(), 19);
    EXPECT_EQ(labels.mid(14), QStringList({"Phone:", "", "", "", ""}));
}

// Two away talks with two rows each give 4. A null entry is allowed when counting and gives 0.
TEST_F(SummaryTest, AwayModeShowsOnlyTheAwayRows) {
    const QList<SummaryRow> rows = build(1);
    EXPECT_EQ(labelsOf(rows), QStringList({"Away 1:", "", "Away 2:", ""}));
    EXPECT_EQ(CScheduleSummary::CountSummaryRows(&entry, 1, CSummaryInfoSettings::Defaults()), 4);
    EXPECT_EQ(CScheduleSummary::CountSummaryRows(nullptr, 0, CSummaryInfoSettings::Defaults()), 0);
}

TEST_F(SummaryTest, ATentativeHomeTalkAndATalkWithoutTitle) {
    entry.Tentative = 1;
    entry.TalkNumber = 45;
    const QList<SummaryRow> rows = build(0);
    EXPECT_EQ(rows[0].value, QStringLiteral("John Brown (Tentative)"));
    EXPECT_EQ(rows[1].value, QStringLiteral("??? (45)"));
}

struct SummaryPlaceholderCase {
    const char* name;
    int talk;
    const char* title; // nullptr: the talk has no title
    const char* shown;
};

class SummaryPlaceholderTest : public SummaryTest,
                               public ::testing::WithParamInterface<SummaryPlaceholderCase> {};

// A placeholder stands for no talk: the summary shows its title, never its number.
TEST_P(SummaryPlaceholderTest, ShowsTheTitleWithoutTheNumber) {
    entry.TalkNumber = GetParam().talk;
    // The same number goes into the home talk, shown in row 1, and the first away talk, whose
    // theme is in row 4, so both paths are checked.
    entry.AwayTalks[0]->TalkNumber = GetParam().talk;
    if (GetParam().title) themes.insert(quint16(GetParam().talk), QString::fromLatin1(GetParam().title));
    const QList<SummaryRow> rows = build(0);
    EXPECT_EQ(rows[1].value, QString::fromLatin1(GetParam().shown));
    EXPECT_EQ(rows[4].value, QString::fromLatin1(GetParam().shown));
}

// The names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Talks, SummaryPlaceholderTest,
                         ::testing::Values(SummaryPlaceholderCase{"AwayTalksOnly", 9999, " ", " "},
                                           SummaryPlaceholderCase{"AwayTalksOnlyUntitled", 9999, nullptr, ""},
                                           SummaryPlaceholderCase{"NoTalkYet", 1000, "To Be Arranged",
                                                                  "To Be Arranged"}),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_F(SummaryTest, TheSpeakersMemosFillTheLastRowsUnlessThereIsNoSpeaker) {
    addSpeaker(QStringLiteral("North"), QStringLiteral("John Brown"));
    exec(QStringLiteral(
        "UPDATE [Congregation Speakers] SET memo1='555-1234', memo5='car' WHERE Speaker='John Brown'"));
    EXPECT_EQ(CScheduleSummary::GetSpeakerMemos(QStringLiteral("John Brown"), QStringLiteral("North")),
              QStringList({"555-1234", "", "", "", "car"}));
    // The answer always has five texts, also when the speaker or congregation is blank or unknown,
    // so the rows keep their number.
    const QStringList none(5, QString());
    EXPECT_EQ(CScheduleSummary::GetSpeakerMemos(QStringLiteral(" "), QStringLiteral("North")), none);
    EXPECT_EQ(CScheduleSummary::GetSpeakerMemos(QStringLiteral("John Brown"), QStringLiteral(" ")), none);
    EXPECT_EQ(CScheduleSummary::GetSpeakerMemos(QStringLiteral("Nobody"), QStringLiteral("North")), none);
    // Quotes in the names stay values.
    EXPECT_EQ(CScheduleSummary::GetSpeakerMemos(QStringLiteral("O'Brien"), QStringLiteral("St. John's")),
              none);
    entry.Speaker = QStringLiteral(" ");
    // The last row is the fifth memo, which would be "car" if the blank speaker were still looked
    // up as John Brown.
    EXPECT_EQ(build(0).back().value, QString());
}

// Flags 3 and 18 are 0, which hides the away item with its four rows and the fifth memo with its
// one: 22 - 5 = 17. In away mode nothing is left to show, hence 0.
TEST_F(SummaryTest, TheChosenOrderAndHiddenItems) {
    CSummaryInfoSettings settings =
        readSettings(QStringLiteral("2 0 1 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18"),
                     QStringLiteral("1 1 1 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0"));
    EXPECT_EQ(settings.order.mid(0, 3), QList<int>({2, 0, 1}));
    const QList<SummaryRow> rows = build(0, settings);
    EXPECT_EQ(labelsOf(rows).mid(0, 4), QStringList({"Cong:", "Spkr:", "Talk:", "Chrm:"}));
    EXPECT_EQ(rows.size(), 17);
    EXPECT_EQ(CScheduleSummary::CountSummaryRows(&entry, 0, settings), 17);
    EXPECT_EQ(CScheduleSummary::CountSummaryRows(&entry, 1, settings), 0);
}

// The default order is 46 characters long. "000 2" takes the place of "0 1 2" and keeps that
// length with 18 numbers instead of 19; "-1" at the front is made up for by joining 17 and 18 into
// "1718".
struct BrokenSettings {
    const char* name;
    const char* order;
    const char* visible;
};

class BrokenSummarySettingsTest : public SummaryTest, public ::testing::WithParamInterface<BrokenSettings> {};

// One bad list discards both. In the ZeroTwice case the flags are valid and hide item 1, yet the
// defaults must come back for them as well.
TEST_P(BrokenSummarySettingsTest, ShowAllItemsInIdOrder) {
    const CSummaryInfoSettings settings =
        readSettings(QString::fromLatin1(GetParam().order), QString::fromLatin1(GetParam().visible));
    const CSummaryInfoSettings defaults = CSummaryInfoSettings::Defaults();
    EXPECT_EQ(settings.order, defaults.order);
    EXPECT_EQ(settings.visible, defaults.visible);
    EXPECT_EQ(labelsOf(build(0, settings)).mid(0, 3), QStringList({"Spkr:", "Talk:", "Cong:"}));
}

// Each list keeps the default's length of text, so only the check of its numbers can refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSummarySettingsTest,
    ::testing::Values(BrokenSettings{"EighteenNumbers", "000 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18",
                                     "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"},
                      BrokenSettings{"AnIdOf25", "25 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 1",
                                     "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"},
                      BrokenSettings{"ZeroTwice", "0 0 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18",
                                     "1 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"},
                      BrokenSettings{"ANegativeId", "-1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 1718",
                                     "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"},
                      BrokenSettings{"EighteenFlags", "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18",
                                     "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 111"}),
    [](const ::testing::TestParamInfo<BrokenSettings>& p) { return std::string(p.param.name); });

// Three ids are too few, and the order is replaced as a whole instead of being filled up with the
// missing ones.
TEST_F(SummaryTest, AnOrderOfAnotherLengthIsTheDefault) {
    const CSummaryInfoSettings settings = readSettings(QStringLiteral("0 1 2"), kAllShown);
    EXPECT_EQ(settings.order, CSummaryInfoSettings::Defaults().order);
}
