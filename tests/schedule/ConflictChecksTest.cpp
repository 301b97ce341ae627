/*
 * Checks which earlier or later talks are reported as conflicts with a schedule entry, and in what
 * order and wording. The table of cases drives CheckTalkEntryConflicts(): preferences and stored
 * talks go in first, then an entry built in memory is checked and its lines are compared with a
 * short pattern that ConflictExpected() expands into dates. Stored talks are placed by their
 * distance in days from one fixed entry date. Separate tests call GetConflictWindow() and
 * CheckHomeTalkConflicts() directly and cover a failing query.
 */
#include "ConflictChecks.h"
#include "ScheduleFixture.h"
#include "TalkEntryRecord.h"

#include <QLocale>

namespace {

// A row of the fixture: a home talk (speaker, congregation, talk) or an away
// talk (brother), so many days from the entry's date.
struct ConflictRow {
    // Chooses the table in addRow(): true stores an away talk, false a home talk.
    bool away;
    // Negative values lie before the entry: -31 from 2 June 2024 is 2 May 2024.
    int offset;
    const char* speaker;
    // Has an effect on home talks alone; addRow() stores away talks under "South" whatever stands
    // here.
    const char* congregation = "North";
    // No case enters talk 7, so a row that leaves this default cannot raise a talk number finding
    // and tests the speaker alone.
    int talk = 7;
};

// An away talk of the entry being checked, in contrast to ConflictRow, which describes what is
// already stored.
struct ConflictAway {
    const char* brother;
    // A talk with edit state 3 counts as deleted and is left out of the check.
    int editState = 0;
};

// One line of the table. The expected list follows the order of the findings: talk number, home
// speaker, home speaker as away speaker, away speaker, away speaker as home speaker, and last the
// finding for the same day. Groups are divided by a line with a single blank, and dates ascend
// within a group. The same-day finding brings this blank line even when it stands alone, so its
// case expects " " before the text.
struct ConflictCase {
    const char* name;
    // Preference keys with their values, set before the check; an empty list tests the defaults.
    // HomeType 0 with HomeUnit 10 gives 10 days, AwayType 1 with AwayUnit 2 gives two weeks, and
    // HomeType 5 with HomeUnit 2 gives two months of 31 days, so a talk 62 days away is reported
    // and one 63 days away is not.
    QList<QPair<const char*, int>> settings;
    QList<ConflictRow> rows;
    // A blank name stands for no speaker and gives no speaker groups, even if stored talks have a
    // blank name too.
    const char* speaker;
    // Decides whether the speaker is local: the findings that combine home and away talks need
    // "Home" here as well as CombinedDetection at 1.
    const char* congregation;
    // 1000, -1 and 9999 give no talk number group even when a stored talk has the same number.
    // Cases about speakers use 1000 to keep that group out.
    int talk;
    QList<ConflictAway> awayTalks;
    // With true the entry's own speaker and talk number are passed over and its away talks alone
    // are checked.
    bool awayOnly;
    // "@n" stands for the date line of the entry's date plus n days.
    QStringList expected;
};

// A fixed date makes the distances independent of the day on which the tests run. With 31 days
// either side the window reaches from 2 May to 3 July.
const QDate kConflictEntryDate(2024, 6, 2);

// Builds a date line as the check writes it: a tab and the date in the short format of the
// system's locale. Using the same locale here lets the tests pass on machines with other date
// formats.
QString ConflictDateLine(int offset) {
    return QLatin1Char('\t') +
           QLocale::system().toString(kConflictEntryDate.addDays(offset), QLocale::ShortFormat);
}

// Expands the pattern of a case. For "@-31" the text after the @ is read as -31 and becomes the
// line for 2 May 2024, while "@7" becomes 9 June. Headings and the " " between groups do not begin
// with @ and pass through as they are.
QStringList ConflictExpected(const QStringList& pattern) {
    QStringList lines;
    for (const QString& line : pattern)
        lines << (line.startsWith(QLatin1Char('@')) ? ConflictDateLine(line.mid(1).toInt()) : line);
    return lines;
}

// The headings are spelled out in full, with the number or name in brackets, so that a change of
// wording in the check shows up here.
const QString kConflictTalk5 =
    QStringLiteral("Home talk number [5] already heard or assigned on these dates:");
const QString kConflictHomeSam =
    QStringLiteral("Home talk speaker [Sam] already heard or assigned on these dates:");
const QString kConflictHomeAl =
    QStringLiteral("Home talk speaker [Al] already heard or assigned on these dates:");
const QString kConflictHomeAlAway =
    QStringLiteral("Home talk speaker [Al] already assigned as a away talk speaker on these dates:");
const QString kConflictAwayAl = QStringLiteral("Away talk speaker [Al] already assigned on these dates:");
const QString kConflictAwayBob = QStringLiteral("Away talk speaker [Bob] already assigned on these dates:");
const QString kConflictAwayAlHome =
    QStringLiteral("Away talk speaker [Al] already assigned as a home talk speaker on these dates:");
// This finding has no date lines after it, since it concerns the entry's own day.
const QString kConflictSameDayAl =
    QStringLiteral("Home talk speaker [Al] has also been assigned to give an away talk today!");

class ConflictChecksTest : public ScheduleTest {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        // The flag makes "Home" the local congregation, so that speakers entered with it count as
        // local and those from "North" as visitors.
        addCongregation(QStringLiteral("Home"), true);
        addCongregation(QStringLiteral("North"));
    }
    void addRow(const ConflictRow& row) {
        const QDate date = kConflictEntryDate.addDays(row.offset);
        // Stored talks go through the database, whereas entry() builds its record in memory; the
        // check compares one with the other.
        if (row.away)
            addAwayTalk(date, QStringLiteral("South"), QString::fromUtf8(row.speaker), row.talk);
        else
            addHomeRow(date, row.talk, QString::fromUtf8(row.speaker), QString::fromUtf8(row.congregation));
    }
    // Builds the entry to check without saving it. The stored talks therefore come from addRow()
    // or the test itself, and an entry cannot find itself as a conflict.
    static CTalkEntryRecord entry(const char* speaker, const char* congregation, int talk,
                                  const QList<ConflictAway>& awayTalks) {
        CTalkEntryRecord record;
        record.Speaker = QString::fromUtf8(speaker);
        record.Congregation = QString::fromUtf8(congregation);
        record.TalkNumber = talk;
        record.Date = QDateTime(kConflictEntryDate, QTime(0, 0));
        for (const ConflictAway& away : awayTalks) {
            auto talkAway = std::make_unique<CAwayTalkRecord>();
            // The away talks share the entry's date, so their windows are centred on the same day
            // as that of the home talk.
            talkAway->Date = record.Date;
            talkAway->Brother = QString::fromUtf8(away.brother);
            talkAway->Congregation = QStringLiteral("South");
            talkAway->EditState = away.editState;
            // Ownership of the away talk passes to the record, and talkAway is empty from here on.
            record.AwayTalks.push_back(std::move(talkAway));
        }
        return record;
    }
    // Must be called before the check or window call that is meant to follow the new value.
    void setPreference(const char* entry, int value) {
        app().SetNumberSetting(QStringLiteral("Preferences"), QString::fromLatin1(entry), value);
    }
};

// Joins the shared fixture with the table of cases. Tests that need no table stay on
// ConflictChecksTest, so that they run once and not for each case.
class ConflictCasesTest : public ConflictChecksTest, public ::testing::WithParamInterface<ConflictCase> {};

} // namespace

// Takes one case from its settings to its lines. For
// AwayTalkTwentyEightDaysAfterIsReportedTwentyNineNot the stored talks of Al lie 28, 29 and 0 days
// from the entry: the first is on the edge of the window and is reported, the second is outside,
// and the third falls on the entry's own date and is skipped. What remains is the heading for Al
// and the line for 30 June.
TEST_P(ConflictCasesTest, FindsTheLines) {
    const ConflictCase& c = GetParam();
    for (const auto& [key, value] : c.settings)
        setPreference(key, value);
    for (const ConflictRow& row : c.rows)
        addRow(row);
    // Starts with a stale line, which must be gone afterwards: the check replaces the list and
    // does not add to it.
    QStringList lines{QStringLiteral("left over")};
    const bool found =
        CheckTalkEntryConflicts(entry(c.speaker, c.congregation, c.talk, c.awayTalks), c.awayOnly, lines);
    // Compares the whole list, so that a missing blank line, a wrong order or an extra date fails
    // as well.
    EXPECT_EQ(lines, ConflictExpected(c.expected));
    // The result must agree with the list: true with lines, false without.
    EXPECT_EQ(found, !c.expected.isEmpty());
    // A query that failed would show a message, so this keeps an empty result from passing for the
    // wrong reason.
    EXPECT_EQ(MessageTexts(messages()), QStringList());
}

// With the defaults: talk number and home speaker 31 days either side, away speaker 28.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConflictCasesTest,
    ::testing::Values(ConflictCase{"TalkGivenThirtyOneDaysBeforeIsReported",
                                   {},
                                   {{false, -31, "Sam", "North", 5}},
                                   "Al",
                                   "North",
                                   5,
                                   {},
                                   false,
                                   {kConflictTalk5, "@-31"}},
                      ConflictCase{"TalkThirtyTwoDaysAwayIsNot",
                                   {},
                                   {{false, -32, "Sam", "North", 5}, {false, 32, "Sam", "North", 5}},
                                   "Al",
                                   "North",
                                   5,
                                   {},
                                   false,
                                   {}},
                      ConflictCase{"WindowBoundsAreInclusiveOnBothSides",
                                   {},
                                   {{false, 31, "Sam", "North", 5}, {false, -31, "Sam", "North", 5}},
                                   "Al",
                                   "North",
                                   5,
                                   {},
                                   false,
                                   {kConflictTalk5, "@-31", "@31"}},
                      ConflictCase{"TheEntrysOwnDateIsNeverReported",
                                   {},
                                   {{false, 0, "Al", "North", 5}},
                                   "Al",
                                   "North",
                                   5,
                                   {},
                                   false,
                                   {}},
                      ConflictCase{"AwayTalkTwentyEightDaysAfterIsReportedTwentyNineNot",
                                   {},
                                   {{true, 28, "Al"}, {true, 29, "Al"}, {true, 0, "Al"}},
                                   "Sam",
                                   "North",
                                   1000,
                                   {{"Al"}},
                                   false,
                                   {kConflictAwayAl, "@28"}},
                      ConflictCase{"HomeTypeZeroCountsDays",
                                   {{"HomeType", 0}, {"HomeUnit", 10}},
                                   {{false, -10, "Sam"}, {false, 11, "Sam"}},
                                   "Sam",
                                   "North",
                                   1000,
                                   {},
                                   false,
                                   {kConflictHomeSam, "@-10"}},
                      ConflictCase{"AnyOtherTypeCountsMonthsOfThirtyOneDays",
                                   {{"HomeType", 5}, {"HomeUnit", 2}},
                                   {{false, 62, "Sam"}, {false, 63, "Sam"}},
                                   "Sam",
                                   "North",
                                   1000,
                                   {},
                                   false,
                                   {kConflictHomeSam, "@62"}},
                      ConflictCase{"AwayTypeOneCountsWeeks",
                                   {{"AwayType", 1}, {"AwayUnit", 2}},
                                   {{true, -14, "Al"}, {true, 15, "Al"}},
                                   "Sam",
                                   "North",
                                   1000,
                                   {{"Al"}},
                                   false,
                                   {kConflictAwayAl, "@-14"}},
                      ConflictCase{"TalkOneThousandGivesNoTalkGroup",
                                   {},
                                   {{false, -7, "Sam", "East", 1000}},
                                   "Al",
                                   "North",
                                   1000,
                                   {},
                                   false,
                                   {}},
                      ConflictCase{"TalkMinusOneGivesNoTalkGroup",
                                   {},
                                   {{false, -7, "Sam", "East", -1}},
                                   "Al",
                                   "North",
                                   -1,
                                   {},
                                   false,
                                   {}},
                      ConflictCase{"TalkNineThousandNineHundredNinetyNineGivesNoTalkGroup",
                                   {},
                                   {{false, -7, " ", " ", 9999}},
                                   " ",
                                   " ",
                                   9999,
                                   {},
                                   false,
                                   {}},
                      ConflictCase{"ABlankSpeakerGivesNoSpeakerGroups",
                                   {{"CombinedDetection", 1}},
                                   {{false, -7, " ", "Home", 1000}, {true, 7, " "}},
                                   " ",
                                   "Home",
                                   1000,
                                   {},
                                   false,
                                   {}},
                      ConflictCase{"AVisitingSpeakerNeverGivesTheCombinedFindings",
                                   {{"CombinedDetection", 1}},
                                   {{true, 7, "Al"}},
                                   "Al",
                                   "North",
                                   1000,
                                   {{"Al"}},
                                   false,
                                   {kConflictAwayAl, "@7"}},
                      ConflictCase{"ALocalSpeakerGivesEveryGroupInOrder",
                                   {{"CombinedDetection", 1}},
                                   {{true, 7, "Al"}, {true, 0, "Al"}, {false, -14, "Al", "Home", 1000}},
                                   "Al",
                                   "Home",
                                   1000,
                                   {{"Al"}},
                                   false,
                                   {kConflictHomeAl, "@-14", " ", kConflictHomeAlAway, "@7", " ",
                                    kConflictAwayAl, "@7", " ", kConflictAwayAlHome, "@-14", " ",
                                    kConflictSameDayAl}},
                      ConflictCase{"TheSameDayFindingAloneBeginsWithABlankLine",
                                   {{"CombinedDetection", 1}},
                                   {{true, 0, "Al"}},
                                   "Al",
                                   "Home",
                                   1000,
                                   {{"Al"}},
                                   false,
                                   {" ", kConflictSameDayAl}},
                      ConflictCase{"DeletedAndNamelessAwayTalksAreNotChecked",
                                   {{"CombinedDetection", 1}},
                                   {{true, 7, "Al"}, {true, 7, " "}},
                                   "Al",
                                   "Home",
                                   1000,
                                   {{"Al", 3}, {" "}, {""}},
                                   false,
                                   {kConflictHomeAlAway, "@7"}},
                      ConflictCase{"AwayOnlyChecksOnlyTheAwayTalks",
                                   {{"CombinedDetection", 1}},
                                   {{false, -7, "Al", "Home", 5}, {true, 7, "Bob"}},
                                   "Al",
                                   "Home",
                                   5,
                                   {{"Bob"}},
                                   true,
                                   {kConflictAwayBob, "@7"}},
                      ConflictCase{"DatesAscendWithinAGroupAndGroupsHaveOneBlankBetween",
                                   {},
                                   {{false, 20, "Ed", "East", 5},
                                    {false, -20, "Ed", "East", 5},
                                    {false, 3, "Ed", "East", 5},
                                    {false, 14, "Sam"}},
                                   "Sam",
                                   "North",
                                   5,
                                   {},
                                   false,
                                   {kConflictTalk5, "@-20", "@3", "@20", " ", kConflictHomeSam, "@14"}}),
    [](const ::testing::TestParamInfo<ConflictCase>& p) { return std::string(p.param.name); });

TEST_F(ConflictChecksTest, TheWindowsFollowTheirKindsPreferences) {
    // A time other than midnight shows whether the bounds keep it: 2 May and 3 July, both at
    // 19:30.
    const QDateTime date(kConflictEntryDate, QTime(19, 30));
    QDateTime from, to;
    GetConflictWindow(ConflictWindowHomeSpeaker, date, from, to);
    EXPECT_EQ(from, date.addDays(-31));
    EXPECT_EQ(to, date.addDays(31)) << "the time of day is kept";
    // Reuses from and to, so the away kind must overwrite the bounds of the home kind: 28 days
    // back is 5 May.
    GetConflictWindow(ConflictWindowAwaySpeaker, date, from, to);
    EXPECT_EQ(from, date.addDays(-28));
    // Type 0 counts days, so together with a unit of 3 the window ends on 5 June.
    setPreference("TalkType", 0);
    setPreference("TalkUnit", 3);
    // 7 is passed as a kind without preferences of its own, to reach the fallback to TalkType and
    // TalkUnit.
    GetConflictWindow(7, date, from, to);
    EXPECT_EQ(to, date.addDays(3)) << "any other kind uses the talk number's keys";
}

// The last argument of CheckHomeTalkConflicts() says whether away talks on the given date are
// skipped. The talk stored here lies on 2 June itself, so true leaves the list empty and false
// reports it with offset 0.
TEST_F(ConflictChecksTest, WithoutSkippingALocalSpeakersAwayTalkOnTheDateIsReported) {
    // Without this preference the away talks of a home speaker are not looked up, and both calls
    // would give an empty list.
    setPreference("CombinedDetection", 1);
    addAwayTalk(kConflictEntryDate, QStringLiteral("South"), QStringLiteral("Al"));
    const QDateTime date(kConflictEntryDate, QTime(0, 0));
    QStringList lines;
    CheckHomeTalkConflicts(QStringLiteral("Al"), QStringLiteral("Home"), 1000, date, lines, true);
    // Has to stay before the second call, which fills the same list.
    EXPECT_EQ(lines, QStringList());
    CheckHomeTalkConflicts(QStringLiteral("Al"), QStringLiteral("Home"), 1000, date, lines, false);
    EXPECT_EQ(lines, (QStringList{kConflictHomeAlAway, ConflictDateLine(0)}));
}

TEST_F(ConflictChecksTest, ANameWithAQuoteIsMatchedNotSpliced) {
    // Speaker and congregation both contain a quote, so either one would end a text literal early
    // if it were pasted into the statement. The row lies seven days before the entry, on 26 May,
    // and must be found by its exact names. Talk 1000 keeps the talk number group out.
    addHomeRow(kConflictEntryDate.addDays(-7), 1000, QStringLiteral("O'Neil"), QStringLiteral("St. John's"));
    QStringList lines;
    CheckHomeTalkConflicts(QStringLiteral("O'Neil"), QStringLiteral("St. John's"), 1000,
                           QDateTime(kConflictEntryDate, QTime(0, 0)), lines, true);
    EXPECT_EQ(
        lines,
        (QStringList{QStringLiteral("Home talk speaker [O'Neil] already heard or assigned on these dates:"),
                     ConflictDateLine(-7)}));
}

TEST_F(ConflictChecksTest, AFailingQueryIsShownAndTheOtherChecksGoOn) {
    // The talk number matches but the congregation does not: Sam of East is another speaker than
    // Sam of North, so the talk group is expected and a speaker group is not.
    addHomeRow(kConflictEntryDate.addDays(-7), 5, QStringLiteral("Sam"), QStringLiteral("East"));
    // Takes away the table that the check for the entry's away talk reads, so that this query
    // fails while the home talks can still be read.
    rawSql("ALTER TABLE [Away Talks] RENAME TO [Away Talks Gone]");
    QStringList lines;
    // Still true, because the finding for talk 5 counts in spite of the failure.
    EXPECT_TRUE(CheckTalkEntryConflicts(entry("Sam", "North", 5, {{"Al"}}), false, lines));
    EXPECT_EQ(lines, (QStringList{kConflictTalk5, ConflictDateLine(-7)}));
    // The failing query shows one error message and adds no line to the list.
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
}
