/*
 * Checks the yearly review of home talks from the setup page through the document rows to the grid
 * cells. The tests add talks to Home Talks, build a CTalksReviewSetup either with range() or by
 * activating and leaving a CTalksReviewPage, and hand it to a document whose OnNewDocument counts
 * the talks by number and year. A CLumevoView then shows one row for each talk and one column for
 * each year. Stored settings, table contents and shown messages are shared through the application
 * object of the base fixture, so settings and rows must be written before the page or document
 * that reads them.
 */
#include "ReportsFixture.h"

#include "GridCtrl.h"
#include "LumevoView.h"
#include "Recordset.h"
#include "TalksReviewPage.h"
#include "TalksReviewSettings.h"
#include "TalksReviewSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QList>
#include <QVariant>

namespace {
// The page's stored choices are kept under this section, so a test can plant a value here before
// it creates the page.
const QString TalksReviewSection = QStringLiteral("TalksReviewSetup");
}

class TalksReviewTest : public ReportsTest {
protected:
    // Four titles exist in each test, which lets a limit below 4 show that higher talk numbers are
    // cut off. The base SetUp runs first because exec needs its database.
    void SetUp() override {
        ReportsTest::SetUp();
        for (int talk = 1; talk <= 4; ++talk)
            exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (?, ?)"),
                 {talk, QStringLiteral("Theme %1").arg(talk)});
    }
    void addGiven(const QDate& date, int talk, const QString& speaker, const QString& congregation) {
        exec(QStringLiteral(
                 "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation]) "
                 "VALUES (?, ?, ?, ?)"),
             {date, talk, speaker, congregation});
    }
    // Makes a setup without going through the page, so the years and limit reach the document just
    // as given. The margin is one extra column in front, which moves the year columns one place to
    // the right.
    static std::unique_ptr<CTalksReviewSetup> range(int from, int to, int limit, bool margin = true) {
        auto setup = std::make_unique<CTalksReviewSetup>();
        setup->YearMin = from;
        setup->YearMax = to;
        setup->TalkLimit = limit;
        setup->IncludeMargin = margin;
        return setup;
    }
    // Builds a document that picks report type 8 with the given setup instead of asking the user.
    // The setup sits behind a shared_ptr because a lambda that captured the unique_ptr itself
    // could not be copied. The first call of the chooser moves the setup out, so a second call
    // would hand over a null one; use a new document for each report.
    std::unique_ptr<CLumevoDoc> reviewDocument(std::unique_ptr<CReportSetup> setup) {
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        auto shared = std::make_shared<std::unique_ptr<CReportSetup>>(std::move(setup));
        document->SetReportChooser([shared]() -> std::optional<CLumevoDoc::ReportChoice> {
            CLumevoDoc::ReportChoice choice;
            choice.type = 8;
            choice.setup = std::move(*shared);
            return choice;
        });
        document->SetStatisticsUpdater([] {});
        return document;
    }
    // The document must hold talks review rows: the result of the cast is dereferenced without a
    // check, and i counts from 0 without the heading.
    static const CTalksReviewRow& row(const CLumevoDoc& document, int i) {
        return *dynamic_cast<const CTalksReviewRow*>(document.GetRow(i));
    }
    static QStringList items(const QComboBox& combo) {
        QStringList texts;
        for (int i = 0; i < combo.count(); ++i)
            texts << combo.itemText(i);
        return texts;
    }
    template <typename Widget> static Widget* control(QWidget& page, const char* name) {
        return page.findChild<Widget*>(QLatin1String(name));
    }
    // Asks the table for its highest number, so that the expectations on the page do not have to
    // repeat the 4 from SetUp.
    int highestTalkNumber() {
        return app().GetMaxValue(QStringLiteral("[Public Talk Titles]"), QStringLiteral("[Talk Number]"));
    }
};

TEST_F(TalksReviewTest, MarginAndThreeYearsMakeSixColumns) {
    // The columns are the margin, the talk number, the theme and one for each year from 2021 to
    // 2023: 1 + 2 + 3 = 6.
    auto document = reviewDocument(range(2021, 2023, 2));
    ASSERT_TRUE(document->OnNewDocument());
    EXPECT_EQ(document->GetReportName(), QStringLiteral("Talks Annual Review"));
    CLumevoView view(*document);
    view.OnInitialUpdate();
    CGridCtrl* grid = view.Grid();
    ASSERT_EQ(grid->GetColumnCount(), 6);
    // The grid has one row more than the document has lines, for the heading in row 0. Document
    // row 0 therefore starts at grid row 1.
    EXPECT_EQ(grid->GetRowCount(), document->GetLineCount() + 1);
    // The margin's heading is a run of spaces rather than an empty text, while the number and
    // theme columns have empty headings.
    const QStringList heading = {
        QStringLiteral("          "), QString(), QString(), QStringLiteral("2021"), QStringLiteral("2022"),
        QStringLiteral("2023")};
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(grid->GetItemText(0, column), heading[column]) << column;
    EXPECT_EQ(grid->GetItemText(1, 0), QString());
    EXPECT_EQ(grid->GetItemText(1, 1), QStringLiteral("1"));
    EXPECT_EQ(grid->GetItemText(1, 2), QStringLiteral("Theme 1"));
}

TEST_F(TalksReviewTest, ACellHoldsTheLatestDateTheCountAndItsSpeaker) {
    addGiven(QDate(2022, 3, 5), 1, QStringLiteral("Early Speaker"), QStringLiteral("North"));
    addGiven(QDate(2022, 11, 12), 1, QStringLiteral("Late Speaker"), QStringLiteral("South"));
    addGiven(QDate(2023, 1, 8), 2, QStringLiteral("Other"), QStringLiteral("East"));
    // Without the margin the year columns start at 2, so 2021 is column 2, 2022 is column 3 and
    // 2023 is column 4.
    auto setup = range(2021, 2023, 2, false);
    setup->IncludeCount = true;
    setup->IncludeSpeaker = true;
    setup->DateSetting = 1;
    auto document = reviewDocument(std::move(setup));
    ASSERT_TRUE(document->OnNewDocument());
    ASSERT_EQ(document->GetRowCount(), 2);
    const CTalksReviewRow& first = row(*document, 0);
    EXPECT_EQ(first.TalkNumber, 1);
    EXPECT_EQ(first.YearCount, 3);
    // The lists in a row are indexed by the year less YearMin. Both talks of 2022 land in slot
    // 2022 - 2021 = 1.
    EXPECT_EQ(first.Counts, (QList<quint32>{0, 2, 0}));
    EXPECT_EQ(first.LastGiven[1].date(), QDate(2022, 11, 12));
    // A year without a talk keeps ZeroDate in its slot, and the grid shows that slot as an empty
    // cell.
    EXPECT_EQ(first.LastGiven[0], CTalksReviewRow::ZeroDate());
    CLumevoView view(*document);
    view.OnInitialUpdate();
    CGridCtrl* grid = view.Grid();
    ASSERT_EQ(grid->GetColumnCount(), 5);
    // The date, speaker and congregation all come from the November talk; the March one adds only
    // to the count in brackets.
    EXPECT_EQ(grid->GetItemText(1, 3), QStringLiteral("12 Nov (2)\nLate Speaker\nSouth"));
    EXPECT_EQ(grid->GetItemText(1, 2), QString());
    EXPECT_EQ(grid->GetItemText(1, 4), QString());
    EXPECT_EQ(grid->GetItemText(2, 4), QStringLiteral("08 Jan (1)\nOther\nEast"));
}

struct TalksReviewFormatCase {
    const char* name;
    int setting;
    const char* text;
};

// Runs the same talk of 5 March through each date setting, so that the format is the only thing
// that differs.
class TalksReviewFormatTest : public TalksReviewTest,
                              public ::testing::WithParamInterface<TalksReviewFormatCase> {};

TEST_P(TalksReviewFormatTest, TheDateSettingChoosesTheFormat) {
    addGiven(QDate(2022, 3, 5), 1, QStringLiteral("A"), QStringLiteral("North"));
    auto setup = range(2022, 2022, 1, false);
    setup->DateSetting = GetParam().setting;
    auto document = reviewDocument(std::move(setup));
    ASSERT_TRUE(document->OnNewDocument());
    CLumevoView view(*document);
    view.OnInitialUpdate();
    // A single year without the margin puts its cell in column 2. Count and speaker are not asked
    // for, so the cell holds the date alone.
    EXPECT_EQ(view.Grid()->GetItemText(1, 2), QLatin1String(GetParam().text));
}

// Setting 7 stands for a stored value that the page does not offer, and it falls back to day
// before month. The names become part of the test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Formats, TalksReviewFormatTest,
                         ::testing::Values(TalksReviewFormatCase{"MonthDay", 0, "Mar 05"},
                                           TalksReviewFormatCase{"DayMonth", 1, "05 Mar"},
                                           TalksReviewFormatCase{"Month", 2, "Mar"},
                                           TalksReviewFormatCase{"OtherIsDayMonth", 7, "05 Mar"}),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_F(TalksReviewTest, TalksAboveTheLimitAreLeftOut) {
    // Titles 1 to 4 exist but the limit is 3, so talk 4 gets no row. Talks 1 to 3 get one line
    // each although none was ever given, because rows come from the titles and not from Home
    // Talks.
    auto document = reviewDocument(range(2024, 2024, 3));
    ASSERT_TRUE(document->OnNewDocument());
    ASSERT_EQ(document->GetRowCount(), 3);
    EXPECT_EQ(row(*document, 2).TalkNumber, 3);
    EXPECT_EQ(document->GetLineCount(), 3);
}

TEST_F(TalksReviewTest, NoHomeTalksOffersTheClocksYearAndTheHighestTalk) {
    CTalksReviewPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    ASSERT_TRUE(page.OnSetActive());
    // With no talk to take a year from, both lists hold just the year of the application's clock,
    // which is 2024 in these tests.
    EXPECT_EQ(items(*control<QComboBox>(page, "yearMin")), QStringList{QStringLiteral("2024")});
    EXPECT_EQ(items(*control<QComboBox>(page, "yearMax")), QStringList{QStringLiteral("2024")});
    auto* limit = control<QComboBox>(page, "talkLimit");
    EXPECT_EQ(limit->currentText(), QString::number(highestTalkNumber()));
    EXPECT_TRUE(control<QCheckBox>(page, "includeMargin")->isChecked());
    // The three entries are the formats behind settings 0 to 2, each shown as a sample date; index
    // 1 is day before month.
    EXPECT_EQ(control<QComboBox>(page, "dateSetting")->count(), 3);
    EXPECT_EQ(control<QComboBox>(page, "dateSetting")->itemText(1), QStringLiteral("10 Mar"));
    // Leaving the page copies the choices into the setup made by CreateSetup and also stores them
    // as settings, which is why both are checked only after this call.
    EXPECT_TRUE(page.OnKillActive());
    const auto* setup = dynamic_cast<CTalksReviewSetup*>(record.get());
    EXPECT_EQ(setup->YearMin, 2024);
    EXPECT_EQ(setup->YearMax, 2024);
    EXPECT_EQ(setup->TalkLimit, highestTalkNumber());
    EXPECT_EQ(app().GetStringSetting(TalksReviewSection, QStringLiteral("YearMax"), QString()),
              QStringLiteral("2024"));
}

TEST_F(TalksReviewTest, YearsAreListedOnceInOrderAfterComingBack) {
    // The years are added out of order and 2023 twice, so neither row order nor plain copying
    // would give the expected list of 2021 and 2023.
    addGiven(QDate(2023, 1, 8), 1, QStringLiteral("A"), QStringLiteral("North"));
    addGiven(QDate(2021, 1, 10), 1, QStringLiteral("A"), QStringLiteral("North"));
    addGiven(QDate(2023, 5, 7), 2, QStringLiteral("B"), QStringLiteral("North"));
    CTalksReviewPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    page.OnSetActive();
    // A second activation fills the lists again. If they were not emptied first, each year would
    // appear twice.
    page.OnSetActive();
    const QStringList years = {QStringLiteral("2021"), QStringLiteral("2023")};
    EXPECT_EQ(items(*control<QComboBox>(page, "yearMin")), years);
    // With nothing stored, the range starts as wide as the talks allow: the first year listed and
    // the last.
    EXPECT_EQ(control<QComboBox>(page, "yearMin")->currentText(), QStringLiteral("2021"));
    EXPECT_EQ(control<QComboBox>(page, "yearMax")->currentText(), QStringLiteral("2023"));
    EXPECT_EQ(control<QComboBox>(page, "talkLimit")->count(),
              items(*control<QComboBox>(page, "talkLimit")).size());
}

TEST_F(TalksReviewTest, AStoredYearNoLongerListedKeepsThePageSilently) {
    addGiven(QDate(2023, 1, 8), 1, QStringLiteral("A"), QStringLiteral("North"));
    // Years are stored as text, while the talk limit below is stored as a number. 2019 is not
    // among the listed years, as the only talk is from 2023.
    app().SetStringSetting(TalksReviewSection, QStringLiteral("YearMin"), QStringLiteral("2019"));
    CTalksReviewPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    page.OnSetActive();
    auto* minimum = control<QComboBox>(page, "yearMin");
    // The page selects nothing rather than the nearest year. Leaving is then refused without a
    // message until the user picks a listed year.
    EXPECT_EQ(minimum->currentIndex(), -1);
    EXPECT_FALSE(page.OnKillActive());
    EXPECT_TRUE(messages().requests().isEmpty());
    minimum->setCurrentIndex(0);
    EXPECT_TRUE(page.OnKillActive());
}

TEST_F(TalksReviewTest, AnUpsideDownRangeIsTakenInOrder) {
    for (int year : {2021, 2022, 2023})
        addGiven(QDate(year, 6, 6), 1, QStringLiteral("A"), QStringLiteral("North"));
    // The stored range runs backwards, from 2023 to 2021. Both years are listed, so leaving
    // succeeds, and the page swaps them as it fills the setup.
    app().SetStringSetting(TalksReviewSection, QStringLiteral("YearMin"), QStringLiteral("2023"));
    app().SetStringSetting(TalksReviewSection, QStringLiteral("YearMax"), QStringLiteral("2021"));
    app().SetNumberSetting(TalksReviewSection, QStringLiteral("TalkLimit"), 1);
    CTalksReviewPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    page.OnSetActive();
    ASSERT_TRUE(page.OnKillActive());
    const auto* setup = dynamic_cast<CTalksReviewSetup*>(record.get());
    EXPECT_EQ(setup->YearMin, 2021);
    EXPECT_EQ(setup->YearMax, 2023);
    // Record is moved into the document, so the setup pointer above must not be used to reach a
    // record after the document has consumed it. The grid confirms that the swapped range gives
    // rising year columns.
    auto document = reviewDocument(std::move(record));
    ASSERT_TRUE(document->OnNewDocument());
    CLumevoView view(*document);
    view.OnInitialUpdate();
    ASSERT_EQ(view.Grid()->GetColumnCount(), 6);
    EXPECT_EQ(view.Grid()->GetItemText(0, 3), QStringLiteral("2021"));
    EXPECT_EQ(view.Grid()->GetItemText(0, 5), QStringLiteral("2023"));
}

TEST_F(TalksReviewTest, ALimitOfNoTalksMakesNoReport) {
    // With a limit of 0 no title qualifies. OnNewDocument then reports message 12299 and returns
    // false, so there is no document to show.
    auto document = reviewDocument(range(2024, 2024, 0));
    EXPECT_FALSE(document->OnNewDocument());
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("12299")});
}

TEST_F(TalksReviewTest, AListErrorIsShownAndTheYearsReadStay) {
    addGiven(QDate(2022, 1, 9), 1, QStringLiteral("A"), QStringLiteral("North"));
    // The years come from Home Talks and the limits from the titles. Dropping only the titles
    // makes the second list fail after the first has been filled, so 2022 stays and the limit list
    // is empty.
    exec(QStringLiteral("DROP TABLE [Public Talk Titles]"));
    CTalksReviewPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    page.OnSetActive();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().first().icon, MsgIcon::Error);
    EXPECT_EQ(items(*control<QComboBox>(page, "yearMin")), QStringList{QStringLiteral("2022")});
    EXPECT_EQ(control<QComboBox>(page, "talkLimit")->count(), 0);
    // An empty limit list leaves nothing selected, and the page cannot be left without a limit.
    EXPECT_FALSE(page.OnKillActive());
}

// Dates in other stored forms than the database layer's own count in the year the
// database's Year gives them.
TEST_F(TalksReviewTest, DatesInEveryStoredFormCountInTheirYear) {
    // The mix covers text with and without a time, whole and fractional numbers, and a NULL that
    // must not be counted. Even positions go to talk 1 and odd ones to talk 2, so each talk gets
    // several forms.
    const QList<QVariant> stored = {QStringLiteral("2021-03-01"),
                                    QStringLiteral("2022-03-05T10:00:00"),
                                    QStringLiteral("2022-03-06 00:00"),
                                    44000,
                                    45000.5,
                                    QStringLiteral("2023-03-07"),
                                    QStringLiteral("2023-12-31 23:59:59"),
                                    QVariant()};
    for (int i = 0; i < stored.size(); ++i)
        exec(QStringLiteral(
                 "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation]) "
                 "VALUES (?, ?, ?, ?)"),
             {stored[i], i % 2 + 1, QStringLiteral("Speaker %1").arg(i), QStringLiteral("North")});
    auto document = reviewDocument(range(2020, 2024, 2, false));
    ASSERT_TRUE(document->OnNewDocument());
    ASSERT_EQ(document->GetRowCount(), 2);
    // The expected counts come from the database's own Year function, so the test compares two
    // ways of reading the same values and needs no hand-worked year for the numeric ones.
    QHash<int, QList<quint32>> expected;
    CRecordset years(app().GetDatabase());
    years.Open(CRecordset::snapshot,
               QStringLiteral("SELECT [Talk Number], Year([Last Given]) FROM [Home Talks] "
                              "WHERE [Last Given] IS NOT NULL"),
               CRecordset::readOnly);
    for (; !years.IsEOF(); years.MoveNext()) {
        QList<quint32>& counts = expected[years.GetFieldValue(short(0)).toInt()];
        // Five slots match the range 2020 to 2024 asked for above. resize fills new slots with 0
        // and keeps counts already there; a date in 2022 goes to slot 2022 - 2020 = 2.
        counts.resize(5);
        ++counts[years.GetFieldValue(short(1)).toInt() - 2020];
    }
    EXPECT_EQ(row(*document, 0).Counts, expected.value(1));
    EXPECT_EQ(row(*document, 1).Counts, expected.value(2));
    // Slot 2 is 2022. Of the values given to talk 2, only the one at position 1 falls in that
    // year, so its speaker must be the one shown.
    EXPECT_EQ(row(*document, 1).Speakers[2], QStringLiteral("Speaker 1"));
}

// Talks given more than once on the same day show the speaker the date order puts first,
// whatever order the rows were written in.
TEST_F(TalksReviewTest, TheLastGivenOfEqualDatesIsTheOneTheDateOrderPutsFirst) {
    const QDateTime day(QDate(2022, 5, 8), QTime(10, 0));
    // Positions 0, 2 and 4 tie for the latest time, one is an hour earlier and one a week earlier.
    // Talk 2 takes the list from the back, which swaps the two earlier times while the ties stay
    // with the same speakers.
    const QList<QDateTime> when = {day, day.addSecs(-3600), day, day.addDays(-7), day};
    for (int i = 0; i < when.size(); ++i)
        for (int talk : {1, 2})
            exec(QStringLiteral(
                     "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation]) "
                     "VALUES (?, ?, ?, ?)"),
                 {when[talk == 1 ? i : when.size() - 1 - i], talk, QStringLiteral("Speaker %1").arg(i),
                  QStringLiteral("Congregation %1").arg(i)});
    // This clears one date of each talk after it was written: the one a week earlier for talk 1
    // and the one an hour earlier for talk 2. Four dated rows remain for each.
    exec(QStringLiteral("UPDATE [Home Talks] SET [Last Given] = NULL WHERE [Speaker] = 'Speaker 3'"));
    QHash<int, QStringList> expected;
    CRecordset latest(app().GetDatabase());
    latest.Open(CRecordset::snapshot,
                QStringLiteral("SELECT [Talk Number], Speaker, Congregation FROM [Home Talks] "
                               "ORDER BY [Last Given] DESC"),
                CRecordset::readOnly);
    // Keeps only the first row met for each talk, which in descending date order is its latest.
    // How ties are ordered is left to the database, so the report must agree with this query and
    // not with the order of writing.
    for (; !latest.IsEOF(); latest.MoveNext())
        if (!expected.contains(latest.GetFieldValue(short(0)).toInt()))
            expected.insert(latest.GetFieldValue(short(0)).toInt(),
                            {latest.GetFieldValue(short(1)), latest.GetFieldValue(short(2))});
    auto document = reviewDocument(range(2022, 2022, 2, false));
    ASSERT_TRUE(document->OnNewDocument());
    ASSERT_EQ(document->GetRowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const CTalksReviewRow& given = row(*document, i);
        EXPECT_EQ(QStringList({given.Speakers[0], given.Congregations[0]}), expected.value(i + 1)) << i;
        // The time of day is kept as well as the date, so the talk at 9:00 on the same day does
        // not count as equal to those at 10:00.
        EXPECT_EQ(given.LastGiven[0], day) << i;
        EXPECT_EQ(given.Counts[0], 4u) << i;
    }
}
