/*
 * Checks the talk request list: which talks a filter lets through, in which order they come, and
 * the tree built from them. SetUp fills the tables with four talks and three speakers whose dates
 * and quotes make the rules tell apart. A test starts from filter(), which admits all four talks,
 * changes the fields it is about, and has the list built from the database and today's date; it
 * then reads the flat records, the tree under Root(), or both, which describe the same talks.
 * Parameterised cases cover the filters, limits, sort orders and images.
 */
#include "ReportsFixture.h"

#include "TalkRequestList.h"

#include <QLocale>

// The default database with a few talks, congregations and speakers.
class TalkRequestListTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        // Doubled quotes are SQL's way to write one, so the category is O'C; with O'Hara and
        // O'Neil it shows whether the queries quote their values properly.
        exec(QStringLiteral("INSERT INTO [Public Talk Categories] ([Category], [Description]) VALUES "
                            "('O''C', 'Quoted')"));
        addTalk(11, QStringLiteral("Eleven"), QDate(2010, 1, 1), QStringLiteral("O'C"));
        addTalk(12, QStringLiteral("Theme"), QDate(2012, 5, 1), QStringLiteral("NS"));
        addTalk(13, QStringLiteral("Thirteen"), QDate(2015, 1, 1), QStringLiteral("NS"));
        // Number and date order differ here: talk 20 was heard in 2014, before talk 13 in 2015. It
        // is also the one talk that no speaker is given.
        addTalk(20, QStringLiteral("Twenty"), QDate(2014, 1, 1), QStringLiteral("NS"));
        addCongregation(QStringLiteral("North"));
        addCongregation(QStringLiteral("O'Hara"));
        addSpeaker(QStringLiteral("North"), QStringLiteral("Smith"));
        addSpeaker(QStringLiteral("North"), QStringLiteral("Adams"));
        addSpeaker(QStringLiteral("O'Hara"), QStringLiteral("O'Neil"));
        addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Smith"), 12);
        addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Adams"), 12);
        addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Adams"), 13);
        addSpeakerTalk(QStringLiteral("O'Hara"), QStringLiteral("O'Neil"), 11);
    }
    void addTalk(int number, const QString& theme, const QDate& heard, const QString& category) {
        exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Last Heared], "
                            "[Category]) VALUES (?, ?, ?, ?)"),
             {number, theme, heard, category});
    }
    CTalkRequestFilter filter() const {
        CTalkRequestFilter values;
        // Later than all four dates, and the limit below is above all four numbers, so without
        // bookings this filter leaves nothing out.
        values.NotHeardSince = QDate(2020, 1, 1);
        values.TalkLimit = QStringLiteral("100");
        return values;
    }
    // The numbers keep the order of the records, so a comparison checks the sorting along with the
    // selection.
    QList<int> talks(const CTalkRequestFilter& values) {
        CTalkRequestList list(app());
        list.Build(&db(), values, today());
        QList<int> numbers;
        for (int i = 0; i < list.GetRecordCount(); ++i)
            numbers << list.GetRecord(i)->TalkNumber;
        return numbers;
    }
    static QStringList texts(const CTalkRequestNode& node) {
        QStringList lines;
        for (const CTalkRequestNode& child : node.Children)
            lines << child.Text;
        return lines;
    }
};

// --- Which talks are listed ------------------------------------------------------------

struct TalkRequestQueryCase {
    // Becomes the end of the test's name, so it must be unique within the suite and hold only
    // letters, digits or underscores.
    const char* name;
    bool congregation;
    const char* congregationName;
    // By the cases below, 0 applies no further filter, 1 compares the category and 2 the speaker.
    int filterMode;
    const char* value; // nullptr: no entry selected
    QList<int> expected;
};

class TalkRequestQueryTest : public TalkRequestListTest,
                             public ::testing::WithParamInterface<TalkRequestQueryCase> {};

TEST_P(TalkRequestQueryTest, ListsTheTalksOfItsFilter) {
    const TalkRequestQueryCase& c = GetParam();
    CTalkRequestFilter values = filter();
    values.CongregationChosen = c.congregation;
    values.TalkFilter = QString::fromUtf8(c.congregationName);
    values.FilterMode = c.filterMode;
    // Null leaves FilterValue as the filter was built, and the cases then expect the mode to have
    // no effect: category without an entry lists all four.
    if (c.value) values.FilterValue = QString::fromUtf8(c.value);
    EXPECT_EQ(talks(values), c.expected);
}

// A speaker counts only together with a congregation: mode 2 with Smith lists all four talks on
// its own, but just 12 once North is chosen. North with category O'C is empty because North's
// talks, 12 and 13, are both of NS.
INSTANTIATE_TEST_SUITE_P(
    Filters, TalkRequestQueryTest,
    ::testing::Values(
        TalkRequestQueryCase{"NoFilter", false, "", 0, nullptr, {11, 12, 13, 20}},
        TalkRequestQueryCase{"CategoryWithoutCongregation", false, "", 1, "NS", {12, 13, 20}},
        TalkRequestQueryCase{"CategoryCodeWithQuote", false, "", 1, "O'C", {11}},
        TalkRequestQueryCase{"CategoryWithoutEntry", false, "", 1, nullptr, {11, 12, 13, 20}},
        TalkRequestQueryCase{"SpeakerWithoutCongregation", false, "", 2, "Smith", {11, 12, 13, 20}},
        TalkRequestQueryCase{"Congregation", true, "North", 0, nullptr, {12, 13}},
        TalkRequestQueryCase{"CongregationWithQuote", true, "O'Hara", 0, nullptr, {11}},
        TalkRequestQueryCase{"CongregationAndCategory", true, "North", 1, "NS", {12, 13}},
        TalkRequestQueryCase{"CongregationAndQuotedCategory", true, "North", 1, "O'C", {}},
        TalkRequestQueryCase{"CongregationAndSpeaker", true, "North", 2, "Smith", {12}},
        TalkRequestQueryCase{"SpeakerWithQuote", true, "O'Hara", 2, "O'Neil", {11}},
        TalkRequestQueryCase{"CongregationAndSpeakerWithoutEntry", true, "North", 2, nullptr, {12, 13}}),
    [](const ::testing::TestParamInfo<TalkRequestQueryCase>& each) { return std::string(each.param.name); });

TEST_F(TalkRequestListTest, EachFilterKindHasItsOwnStatement) {
    CTalkRequestFilter values = filter();
    // The literal pins down the whole statement: heard strictly before the chosen date, a number
    // up to the limit, and no home talk from today (10 March 2024) on.
    const QString plain = CTalkRequestList::MakeTalkQuery(values, today());
    EXPECT_EQ(plain,
              QStringLiteral(
                  "select [Talk Number], Theme, [Last Heared], [Digital Media], Exclude, [Exclude From] "
                  "from [Public Talk Titles] where [Last Heared] < #2020 01 01# and [Talk Number] <= 100 "
                  "and [Talk Number] not in (select [Talk Number] from [Home Talks] where [Last Given] >= "
                  "#2024 03 10#) order by [Talk Number] asc"));
    values.FilterMode = 1;
    values.FilterValue = QStringLiteral("NS");
    EXPECT_TRUE(
        CTalkRequestList::MakeTalkQuery(values, today()).contains(QStringLiteral("[Category] = 'NS'")));
    // FilterMode is still 1 here, so category and congregation apply together, with the
    // congregation's subquery last before the order.
    values.CongregationChosen = true;
    values.TalkFilter = QStringLiteral("O'Hara");
    EXPECT_TRUE(CTalkRequestList::MakeTalkQuery(values, today())
                    .contains(QStringLiteral("[congregation] = 'O''Hara') order by")));
    values.FilterMode = 2;
    values.FilterValue = QStringLiteral("O'Neil");
    EXPECT_TRUE(CTalkRequestList::MakeTalkQuery(values, today())
                    .contains(QStringLiteral("[congregation] = 'O''Hara' and [speaker] = 'O''Neil')")));
    EXPECT_TRUE(CTalkRequestList::MakeSpeakersQuery(values, 11)
                    .contains(QStringLiteral("(([Congregation Speaker Talks].speaker)='O''Neil')")));
}

TEST_F(TalkRequestListTest, TalksBookedFromTodayOnAreNotListed) {
    // A booking dated today already hides talk 12, since the comparison includes today; deleting
    // the booking brings it back.
    addHomeTalk(today(), QStringLiteral("North"), QStringLiteral("Smith"), 12);
    addHomeTalk(today().addDays(-1), QStringLiteral("North"), QStringLiteral("Adams"), 13);
    // Booked only yesterday: listed while heard before the chosen date.
    EXPECT_EQ(talks(filter()), (QList<int>{11, 13, 20}));
    exec(QStringLiteral("DELETE FROM [Home Talks] WHERE [Talk Number]=12"));
    EXPECT_EQ(talks(filter()), (QList<int>{11, 12, 13, 20}));
}

TEST_F(TalkRequestListTest, ThePlaceholderTalksAreNeverOffered) {
    addTalk(1000, QStringLiteral("To Be Arranged"), QDate(2010, 1, 1), QStringLiteral("NS"));
    addTalk(9999, QString(), QDate(2010, 1, 1), QStringLiteral("NS"));
    CTalkRequestFilter values = filter();
    // Raised so that 1000 and 9999 both pass the limit; what keeps them out has to be a rule of
    // its own.
    values.TalkLimit = QStringLiteral("9999");
    EXPECT_EQ(talks(values), (QList<int>{11, 12, 13, 20}));
}

TEST_F(TalkRequestListTest, ATalkHeardOnTheChosenDateIsNotListed) {
    CTalkRequestFilter values = filter();
    // Talk 20 was heard on exactly this date and drops out because the comparison is strict; 13 is
    // later, so 11 and 12 remain.
    values.NotHeardSince = QDate(2014, 1, 1);
    EXPECT_EQ(talks(values), (QList<int>{11, 12}));
}

struct TalkRequestLimitCase {
    const char* name;
    const char* limit;
    QList<int> expected;
};

class TalkRequestLimitTest : public TalkRequestListTest,
                             public ::testing::WithParamInterface<TalkRequestLimitCase> {};

TEST_P(TalkRequestLimitTest, TheMaximumNumberIsAWholeNumberOrNothingIsListed) {
    CTalkRequestFilter values = filter();
    values.TalkLimit = QString::fromUtf8(GetParam().limit);
    CTalkRequestList list(app());
    list.Build(&db(), values, today());
    QList<int> numbers;
    for (int i = 0; i < list.GetRecordCount(); ++i)
        numbers << list.GetRecord(i)->TalkNumber;
    EXPECT_EQ(numbers, GetParam().expected);
    EXPECT_EQ(list.Root().Text, QStringLiteral("Talk request details"));
    // One child per record; a rejected limit still leaves the root with its heading. The casts
    // give both sizes the same signed type.
    EXPECT_EQ(int(list.Root().Children.size()), int(numbers.size()));
}

// Limit 12 includes talk 12 itself. Text with more than a number in it yields an empty list
// instead of reaching the statement as a condition.
INSTANTIATE_TEST_SUITE_P(Limits, TalkRequestLimitTest,
                         ::testing::Values(TalkRequestLimitCase{"Twelve", "12", {11, 12}},
                                           TalkRequestLimitCase{"Empty", "", {}},
                                           TalkRequestLimitCase{"InjectedCondition", "1 or 1=1", {}},
                                           TalkRequestLimitCase{"Text", "abc", {}}),
                         [](const ::testing::TestParamInfo<TalkRequestLimitCase>& each) {
                             return std::string(each.param.name);
                         });

struct TalkRequestSortCase {
    const char* name;
    // 0 sorts by number and 1 by date; for the order, 0 is ascending and 1 descending.
    int field;
    int order;
    QList<int> expected;
};

class TalkRequestSortTest : public TalkRequestListTest,
                            public ::testing::WithParamInterface<TalkRequestSortCase> {};

TEST_P(TalkRequestSortTest, SortsTheTalks) {
    CTalkRequestFilter values = filter();
    values.TalkSortField = GetParam().field;
    values.TalkSortOrder = GetParam().order;
    EXPECT_EQ(talks(values), GetParam().expected);
}

// By date the talks run 2010, 2012, 2014, 2015, which gives 11, 12, 20, 13. Field 7 and order -3
// are outside the range and fall back to number ascending.
INSTANTIATE_TEST_SUITE_P(
    Orders, TalkRequestSortTest,
    ::testing::Values(TalkRequestSortCase{"NumberAscending", 0, 0, {11, 12, 13, 20}},
                      TalkRequestSortCase{"NumberDescending", 0, 1, {20, 13, 12, 11}},
                      TalkRequestSortCase{"DateAscending", 1, 0, {11, 12, 20, 13}},
                      TalkRequestSortCase{"DateDescending", 1, 1, {13, 20, 12, 11}},
                      TalkRequestSortCase{"OutOfRangeUsesTheFirst", 7, -3, {11, 12, 13, 20}}),
    [](const ::testing::TestParamInfo<TalkRequestSortCase>& each) { return std::string(each.param.name); });

// --- The tree ------------------------------------------------------------------------------

TEST_F(TalkRequestListTest, EachTalkHasItsLastDateSpeakersAndHistory) {
    // -1 stands for true here, and brings the title and the not-available note into Smith's line.
    exec(QStringLiteral("UPDATE [Congregation Speakers] SET [MinisterialServant]=-1, [notavail]=-1 "
                        "WHERE [Speaker]='Smith'"));
    // Twelve talks from 2000 to 2011 against ten history lines: the newest ten are kept, newest
    // first, so the list runs from 2011 down to 2002.
    for (int i = 0; i < 12; ++i)
        addHomeTalk(QDate(2000 + i, 2, 1), QStringLiteral("North"), QStringLiteral("Adams"), 12);
    CTalkRequestFilter values = filter();
    // Limits the list to talks 11 and 12, so that talk 12 is child 1 and record 1.
    values.TalkLimit = QStringLiteral("12");
    values.IncludeTalkHistory = true;
    CTalkRequestList list(app());
    list.Build(&db(), values, today());
    ASSERT_EQ(list.GetRecordCount(), 2);
    const CTalkRequestNode& talk = list.Root().Children[1];
    EXPECT_EQ(talk.Text, QStringLiteral("Talk # 12 Theme"));
    EXPECT_EQ(talk.Image, TalkImageNote);
    ASSERT_EQ(talk.Children.size(), 3u);
    // The expected date goes through the app's own formatting, so the test does not depend on the
    // date format in use.
    EXPECT_EQ(talk.Children[0].Text,
              QStringLiteral("Last given: %1").arg(app().FormatReportDate(QDate(2012, 5, 1))));
    EXPECT_EQ(talk.Children[0].Image, TalkImageDetail);
    const CTalkRequestNode& speakers = talk.Children[1];
    EXPECT_EQ(speakers.Text, QStringLiteral("Available speakers who give this public talk"));
    EXPECT_EQ(speakers.Image, TalkImageHeading);
    EXPECT_EQ(texts(speakers),
              (QStringList{QStringLiteral("Adams - North"),
                           QStringLiteral("Smith (Ministerial Servant) - North (Currently not "
                                          "available)")}));
    // A speaker node carries the index of its talk's record, here 1; the history line checked
    // below carries -1.
    EXPECT_EQ(speakers.Children[0].Record, 1);
    const CTalkRequestRecord* record = list.GetRecord(1);
    EXPECT_EQ(record->Theme, QStringLiteral("Theme"));
    EXPECT_EQ(record->LastHeard.date(), QDate(2012, 5, 1));
    EXPECT_EQ(record->SpeakerLines, texts(speakers));
    // Names, congregations and unavailable flags run parallel to the speaker lines, one entry per
    // speaker at the same index.
    EXPECT_EQ(record->SpeakerNames, (QStringList{QStringLiteral("Adams"), QStringLiteral("Smith")}));
    EXPECT_EQ(record->SpeakerCongregations, (QStringList{QStringLiteral("North"), QStringLiteral("North")}));
    EXPECT_EQ(record->SpeakerUnavailable, (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    const CTalkRequestNode& history = talk.Children[2];
    EXPECT_EQ(history.Text, QStringLiteral("Talk History"));
    ASSERT_EQ(history.Children.size(), 10u);
    EXPECT_EQ(history.Children[0].Text,
              QStringLiteral("%1 - Adams - North").arg(app().FormatReportDate(QDate(2011, 2, 1))));
    EXPECT_EQ(history.Children[9].Text,
              QStringLiteral("%1 - Adams - North").arg(app().FormatReportDate(QDate(2002, 2, 1))));
    EXPECT_EQ(record->HistoryLines, texts(history));
    EXPECT_EQ(history.Children[0].Record, -1);

    // A talk never given at home: the heading alone; nobody gives talk 11 there but O'Neil.
    const CTalkRequestNode& eleven = list.Root().Children[0];
    ASSERT_EQ(eleven.Children.size(), 3u);
    EXPECT_TRUE(eleven.Children[2].Children.empty());
    EXPECT_EQ(texts(eleven.Children[1]), QStringList{QStringLiteral("O'Neil - O'Hara")});
}

TEST_F(TalkRequestListTest, ATalkNobodyGivesSaysSo) {
    CTalkRequestFilter values = filter();
    values.IncludeTalkHistory = false;
    CTalkRequestList list(app());
    list.Build(&db(), values, today());
    ASSERT_EQ(list.GetRecordCount(), 4);
    const CTalkRequestNode& twenty = list.Root().Children[3];
    ASSERT_EQ(twenty.Children.size(), 2u);
    ASSERT_EQ(twenty.Children[1].Children.size(), 1u);
    EXPECT_EQ(twenty.Children[1].Children[0].Text,
              QStringLiteral("There are no speakers who give this public talk"));
    EXPECT_EQ(twenty.Children[1].Children[0].Image, TalkImageBlank);
    EXPECT_EQ(twenty.Children[1].Children[0].Record, -1);
    // The notice exists in the tree alone: its node has no record, and the record's speaker lines
    // stay empty.
    EXPECT_TRUE(list.GetRecord(3)->SpeakerLines.isEmpty());
}

struct TalkRequestImageCase {
    const char* name;
    // excluded, dated and media set the talk's columns; image and withDate are what its node must
    // then show.
    bool excluded;
    bool dated;
    bool media;
    int image;
    bool withDate;
};

class TalkRequestImageTest : public TalkRequestListTest,
                             public ::testing::WithParamInterface<TalkRequestImageCase> {};

TEST_P(TalkRequestImageTest, MarksExcludedAndMediaTalks) {
    const TalkRequestImageCase& c = GetParam();
    // An undated case binds a null variant, which stores NULL in the date column.
    exec(QStringLiteral("UPDATE [Public Talk Titles] SET [Exclude]=?, [Digital Media]=?, [Exclude From]=? "
                        "WHERE [Talk Number]=12"),
         {c.excluded ? -1 : 0, c.media ? -1 : 0, c.dated ? QVariant(QDate(2023, 6, 5)) : QVariant()});
    CTalkRequestFilter values = filter();
    values.TalkLimit = QStringLiteral("12");
    CTalkRequestList list(app());
    list.Build(&db(), values, today());
    ASSERT_EQ(list.GetRecordCount(), 2);
    const CTalkRequestNode& talk = list.Root().Children[1];
    EXPECT_EQ(talk.Image, c.image);
    // The exclusion date is expected in the system locale's short form, unlike the last date,
    // which goes through FormatReportDate.
    const QString date = QLocale::system().toString(QDate(2023, 6, 5), QLocale::ShortFormat);
    EXPECT_EQ(talk.Text, c.withDate ? QStringLiteral("Talk # 12 Theme (Excluded from: %1)").arg(date)
                                    : QStringLiteral("Talk # 12 Theme"));
}

// Exclusion outranks media for the image, and the date shows up in the text only when the talk is
// excluded: a date alone leaves the plain note.
INSTANTIATE_TEST_SUITE_P(
    Images, TalkRequestImageTest,
    ::testing::Values(TalkRequestImageCase{"Plain", false, false, false, TalkImageNote, false},
                      TalkRequestImageCase{"Media", false, false, true, TalkImageMedia, false},
                      TalkRequestImageCase{"ExcludedWithDate", true, true, false, TalkImageExcluded, true},
                      TalkRequestImageCase{"ExcludedWithMedia", true, true, true, TalkImageExcluded, true},
                      TalkRequestImageCase{"ExcludedWithoutDate", true, false, false, TalkImageExcluded,
                                           false},
                      TalkRequestImageCase{"DateWithoutExclusion", false, true, false, TalkImageNote, false}),
    [](const ::testing::TestParamInfo<TalkRequestImageCase>& each) { return std::string(each.param.name); });

TEST_F(TalkRequestListTest, SpeakersFollowTheirSortOrder) {
    addSpeaker(QStringLiteral("O'Hara"), QStringLiteral("Brown"));
    addSpeakerTalk(QStringLiteral("O'Hara"), QStringLiteral("Brown"), 12);
    CTalkRequestFilter values = filter();
    values.TalkLimit = QStringLiteral("12");
    // Takes values by reference, so each call builds a new list from the settings as they are by
    // then; the fallback line makes a missing talk 12 fail readably.
    const auto lines = [&] {
        CTalkRequestList list(app());
        list.Build(&db(), values, today());
        for (int i = 0; i < list.GetRecordCount(); ++i)
            if (list.GetRecord(i)->TalkNumber == 12) return list.GetRecord(i)->SpeakerLines;
        return QStringList{QStringLiteral("talk 12 not listed")};
    };
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("Adams - North"), QStringLiteral("Brown - O'Hara"),
                                    QStringLiteral("Smith - North")}));
    values.SpeakerSortOrder = 1;
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("Smith - North"), QStringLiteral("Brown - O'Hara"),
                                    QStringLiteral("Adams - North")}));
    // Field 0 puts the congregation first, so Brown of O'Hara comes after both speakers of North.
    values.SpeakerSortField = 0;
    values.SpeakerSortOrder = 0;
    EXPECT_EQ(lines().last(), QStringLiteral("Brown - O'Hara"));
    // With a congregation, only its speakers; with a speaker, only he.
    values.CongregationChosen = true;
    values.TalkFilter = QStringLiteral("North");
    EXPECT_EQ(lines().size(), 2);
    values.FilterMode = 2;
    values.FilterValue = QStringLiteral("Smith");
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Smith - North")});
}

TEST_F(TalkRequestListTest, NoMatchingTalkLeavesTheRootAlone) {
    CTalkRequestFilter values = filter();
    // Earlier than the first date in the table, 2010, so no talk was heard before it.
    values.NotHeardSince = QDate(2000, 1, 1);
    CTalkRequestList list(app());
    list.Build(&db(), values, today());
    EXPECT_EQ(list.Root().Text, QStringLiteral("Talk request details"));
    EXPECT_TRUE(list.Root().Children.empty());
    EXPECT_EQ(list.GetRecordCount(), 0);
}

TEST_F(TalkRequestListTest, AFailingSpeakersQueryEndsOnlyItsGroup) {
    // Makes the speakers query fail while the talk and history queries still work. The speakers
    // group is missing from the node, which keeps its last date and the history, and no message is
    // shown.
    exec(QStringLiteral("DROP TABLE [Congregation Speaker Talks]"));
    CTalkRequestList list(app());
    list.Build(&db(), filter(), today());
    ASSERT_EQ(list.GetRecordCount(), 4);
    ASSERT_EQ(list.Root().Children[0].Children.size(), 2u);
    EXPECT_EQ(list.Root().Children[0].Children[1].Text, QStringLiteral("Talk History"));
    EXPECT_TRUE(messages().requests().isEmpty());
}
