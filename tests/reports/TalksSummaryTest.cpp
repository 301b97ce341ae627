/*
 * Checks the talks summary from the list of dates through the setup page and the document rows to
 * the coloured grid. CTalkSummaryDates builds the weekly meeting dates of a year and adds other
 * days that have talks; the page offers these dates and, when left, puts the chosen ones into a
 * CTalkSummarySetup. The document makes one row for each date from that setup, and the view
 * spreads a row over as many lines as it has away talks. Settings, labels and both talk tables
 * belong to the base fixture's application and database, so tests prepare them before the step
 * that reads them.
 */
#include "ReportsFixture.h"

#include "GridCtrl.h"
#include "LogFont.h"
#include "LumevoView.h"
#include "MyMFCColorButton.h"
#include "TalkSummarySettings.h"
#include "TalkSummarySetup.h"
#include "TalkSummarySetupPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
const QString TalksSummarySection = QStringLiteral("TalksSummarySetup");
// The colour tests tell tentative talks apart by this value, so it must differ from the grid's
// normal text colour.
const QColor TalksSummaryTentativeColour(0, 0, 255);
} // namespace

class TalksSummaryTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // The shipped master labels give the English defaults.
        QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/resources/program/DefaultLabels.INI"),
                    QDir(programDir()).filePath(QStringLiteral("DefaultLabels.INI")));
    }
    // The congregation is fixed, so a grid or row check can tell the home side from the away side
    // by it. Tentative is stored as -1 for yes and 0 for no.
    void addHome(const QDate& date, const QString& speaker, int talk = 1, bool tentative = false) {
        exec(QStringLiteral(
                 "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation], "
                 "[Tentative]) VALUES (?, ?, ?, 'Home Cong', ?)"),
             {date, talk, speaker, tentative ? -1 : 0});
    }
    void addAway(const QDate& date, const QString& brother, int talk = 1, bool tentative = false) {
        exec(
            QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], [Brother], [Congregation], "
                           "[Tentative]) VALUES (?, ?, ?, 'Away Cong', ?)"),
            {date, talk, brother, tentative ? -1 : 0});
    }
    // Picks report type 6 with the given setup in place of the user's choice. The shared_ptr keeps
    // the lambda copyable although the setup can only be moved; the first call empties it, so the
    // chooser serves one OnNewDocument.
    std::unique_ptr<CLumevoDoc> summaryDocument(std::unique_ptr<CReportSetup> setup) {
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        auto shared = std::make_shared<std::unique_ptr<CReportSetup>>(std::move(setup));
        document->SetReportChooser([shared]() -> std::optional<CLumevoDoc::ReportChoice> {
            CLumevoDoc::ReportChoice choice;
            choice.type = 6;
            choice.setup = std::move(*shared);
            return choice;
        });
        document->SetStatisticsUpdater([] {});
        return document;
    }
    // Makes a setup with just the given dates, bypassing the page. AllDatesSelected is left alone,
    // so the rows come from MeetingDates. Meeting day 1 is Sunday here, since the setup counts
    // weekdays from 1.
    static std::unique_ptr<CTalkSummarySetup> datesSetup(const QList<QDate>& dates, bool highlight = false) {
        auto setup = std::make_unique<CTalkSummarySetup>();
        setup->TalkYear = 2023;
        setup->TalkMeetingDay = 1;
        setup->HighlightTentative = highlight;
        setup->TentativeTextColourCR = StoredFromColor(TalksSummaryTentativeColour);
        setup->HeadingDate = QStringLiteral("Date");
        // MeetingDates holds year, month and day as one number, for example 20230305, and not
        // QDate values.
        for (const QDate& date : dates)
            setup->MeetingDates.append(CTalkSummaryDates::DateToNumber(date));
        return setup;
    }
    // Row i of the document, not line i of the grid: a date with several away talks takes several
    // lines but stays one row. The row must be a CTalkSummaryRecord, as the cast is not checked.
    static const CTalkSummaryRecord& row(const CLumevoDoc& document, int i) {
        return *dynamic_cast<const CTalkSummaryRecord*>(document.GetRow(i));
    }
    // Reads the dates back from the number kept with each item, so the checks do not depend on how
    // the list words its dates.
    static QList<QDate> listed(const QListWidget& list) {
        QList<QDate> dates;
        for (int i = 0; i < list.count(); ++i) {
            QDate date;
            CLumevoApp::DateFromNumber(list.item(i)->data(Qt::UserRole).toUInt(), date);
            dates.append(date);
        }
        return dates;
    }
    static int selectedCount(const QListWidget& list) { return int(list.selectedItems().size()); }
    // A page shown for 2023 with Sunday meetings.
    std::unique_ptr<CTalkSummarySetupPage> shownPage(std::unique_ptr<CReportSetup>& record) {
        // Both settings must be written before CreateSetup, which reads them. The stored weekday
        // is an index from 0, so 0 is Sunday here while the setup calls the same day 1.
        app().SetNumberSetting(TalksSummarySection, QStringLiteral("TalkYear"), 2023);
        app().SetNumberSetting(TalksSummarySection, QStringLiteral("TalkMeetingDay"), 0);
        auto page = std::make_unique<CTalkSummarySetupPage>(app());
        // The caller owns the record and has to keep it until the page is left, because
        // OnKillActive fills in the setup created here.
        page->CreateSetup(record);
        EXPECT_TRUE(page->OnSetActive());
        return page;
    }
    template <typename Widget> static Widget* control(QWidget& page, const char* name) {
        return page.findChild<Widget*>(QLatin1String(name));
    }
};

TEST_F(TalksSummaryTest, SundaysOf2023AreFiftyThreeFromNewYear) {
    // 2023 both starts and ends on a Sunday: 1 January plus 52 weeks is 31 December, which makes
    // 53 dates.
    const QList<QDate> dates = CTalkSummaryDates::Build(app(), 2023, 1);
    ASSERT_EQ(dates.size(), 53);
    EXPECT_EQ(dates.first(), QDate(2023, 1, 1));
    EXPECT_EQ(dates.last(), QDate(2023, 12, 31));
}

TEST_F(TalksSummaryTest, OtherTalkDatesStandInOrderAndOnce) {
    addHome(QDate(2023, 3, 7), QStringLiteral("Tuesday Speaker"));
    addHome(QDate(2023, 6, 14), QStringLiteral("Both"));
    addAway(QDate(2023, 6, 14), QStringLiteral("Both Away"));
    addAway(QDate(2023, 3, 5), QStringLiteral("On a Sunday"));
    const QList<QDate> dates = CTalkSummaryDates::Build(app(), 2023, 1);
    // To the 53 Sundays come 7 March and 14 June. The home and away talks of 14 June share one
    // date, and 5 March is a Sunday already listed, so the total is 55.
    ASSERT_EQ(dates.size(), 55);
    const qsizetype tuesday = dates.indexOf(QDate(2023, 3, 7));
    ASSERT_GT(tuesday, 0);
    EXPECT_EQ(dates[tuesday - 1], QDate(2023, 3, 5));
    EXPECT_EQ(dates[tuesday + 1], QDate(2023, 3, 12));
    EXPECT_EQ(dates.count(QDate(2023, 6, 14)), 1);
    EXPECT_EQ(dates.count(QDate(2023, 3, 5)), 1);
}

TEST_F(TalksSummaryTest, TalksOutsideTheFirstAndLastMeetingAreLeftOut) {
    // The Sundays of 2024 run from 7 January to 29 December, 52 in all. 2 January and 30 December
    // lie outside them and are dropped; Saturday 28 December lies inside and makes 53.
    addHome(QDate(2024, 1, 2), QStringLiteral("Too early"));
    addAway(QDate(2024, 12, 30), QStringLiteral("Too late"));
    addHome(QDate(2024, 12, 28), QStringLiteral("Saturday"));
    const QList<QDate> dates = CTalkSummaryDates::Build(app(), 2024, 1);
    EXPECT_EQ(dates.first(), QDate(2024, 1, 7));
    EXPECT_EQ(dates.last(), QDate(2024, 12, 29));
    EXPECT_EQ(dates.size(), 53);
    EXPECT_TRUE(dates.contains(QDate(2024, 12, 28)));
}

TEST_F(TalksSummaryTest, AWeekdayOutsideTheWeekMeansSunday) {
    // Build takes weekdays from 1 to 7, so 10 is out of range. The stored setting is an index from
    // 0 to 6, so 9 is out of range there, and it too ends up as Sunday.
    EXPECT_EQ(CTalkSummaryDates::Build(app(), 2023, 10), CTalkSummaryDates::Build(app(), 2023, 1));
    app().SetNumberSetting(TalksSummarySection, QStringLiteral("TalkMeetingDay"), 9);
    CTalkSummarySettings settings(app());
    settings.LoadSettings();
    EXPECT_EQ(settings.MeetingDayIndex, 0);
}

TEST_F(TalksSummaryTest, ADatabaseErrorIsShownAndTheWeeklyDatesStay) {
    addHome(QDate(2023, 3, 7), QStringLiteral("Tuesday Speaker"));
    exec(QStringLiteral("DROP TABLE [Away Talks]"));
    const QList<QDate> dates = CTalkSummaryDates::Build(app(), 2023, 1);
    // The home talk of 7 March is missing as well: a failure in reading the talks leaves the plain
    // 53 Sundays, not 54 dates.
    EXPECT_EQ(dates.size(), 53);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().first().icon, MsgIcon::Error);
}

TEST_F(TalksSummaryTest, ADatabaseErrorWhileLoadingKeepsTheRowAndGoesOn) {
    addHome(QDate(2023, 3, 5), QStringLiteral("Home"), 12);
    exec(QStringLiteral("DROP TABLE [Away Talks]"));
    auto document = summaryDocument(datesSetup({QDate(2023, 3, 5), QDate(2023, 3, 12)}));
    ASSERT_TRUE(document->OnNewDocument());
    // The away talks are read for each date, so the missing table fails once per row. That gives
    // two messages for two dates, while both rows stay and the first keeps the home talk it had
    // read.
    ASSERT_EQ(document->GetRowCount(), 2);
    EXPECT_EQ(document->GetLineCount(), 2);
    EXPECT_EQ(row(*document, 0).HomeSpeaker, QStringLiteral("Home"));
    EXPECT_EQ(messages().requests().size(), 2);
}

TEST_F(TalksSummaryTest, DateNumbersAreYearMonthDay) {
    // The number is year * 10000 + month * 100 + day: 20230000 + 300 + 5 = 20230305. This keeps
    // numbers in date order.
    EXPECT_EQ(CTalkSummaryDates::DateToNumber(QDate(2023, 3, 5)), 20230305u);
    // An invalid date does not give 0. Its result is what -1 for each part adds up to, -10000 -
    // 100 - 1 = -10101, wrapped into an unsigned number.
    EXPECT_EQ(CTalkSummaryDates::DateToNumber(QDate()), quint32(-10101));
}

// Takes one year below the accepted range and one above it. Both fall back to 1980, so a year that
// is too late does not become the nearest one allowed.
class TalksSummaryStoredYearTest : public TalksSummaryTest, public ::testing::WithParamInterface<int> {};

TEST_P(TalksSummaryStoredYearTest, AYearOutOfRangeShows1980) {
    app().SetNumberSetting(TalksSummarySection, QStringLiteral("TalkYear"), GetParam());
    CTalkSummarySetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    // The year is already corrected when the setup is created, before the page is activated and
    // fills its controls.
    EXPECT_EQ(dynamic_cast<CTalkSummarySetup*>(record.get())->TalkYear, 1980);
    page.OnSetActive();
    EXPECT_EQ(control<QComboBox>(page, "year")->currentText(), QStringLiteral("1980"));
}

INSTANTIATE_TEST_SUITE_P(Years, TalksSummaryStoredYearTest, ::testing::Values(1979, 2051),
                         [](const auto& each) { return "Year" + std::to_string(each.param); });

TEST_F(TalksSummaryTest, NothingStoredTakesTheClocksYearAndSunday) {
    CTalkSummarySetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    const auto* setup = dynamic_cast<CTalkSummarySetup*>(record.get());
    // With no stored year the setup takes 2024 from the application's clock, not from the
    // computer's date.
    EXPECT_EQ(setup->TalkYear, 2024);
    EXPECT_EQ(setup->TalkMeetingDay, 1);
    // Red sits in the lowest byte and blue in the third, so this is pure blue, with 02 in the top
    // byte.
    EXPECT_EQ(setup->TentativeTextColourCR, 0x02FF0000u);
    // The setup has no dates yet: they are put in when the page is left.
    EXPECT_TRUE(setup->MeetingDates.isEmpty());
    EXPECT_FALSE(setup->AllDatesSelected);
    EXPECT_EQ(setup->HeadingHomeSpeaker, QStringLiteral("Home Speaker"));
    page.OnSetActive();
    auto* days = control<QComboBox>(page, "meetingDay");
    ASSERT_EQ(days->count(), 7);
    // The list starts with Sunday at index 0, whereas Qt numbers Sunday as 7, so an index cannot
    // be used as a Qt weekday.
    EXPECT_EQ(days->itemText(0), QLocale::system().dayName(Qt::Sunday));
    EXPECT_EQ(days->itemText(6), QLocale::system().dayName(Qt::Saturday));
}

TEST_F(TalksSummaryTest, AChangedYearNeedsApplyAndThenAChoice) {
    std::unique_ptr<CReportSetup> record;
    auto page = shownPage(record);
    auto* list = control<QListWidget>(*page, "dates");
    // The first time the page is shown, it selects all 53 dates of the stored year.
    EXPECT_EQ(selectedCount(*list), 53);
    auto* apply = control<QPushButton>(*page, "apply");
    EXPECT_FALSE(apply->isEnabled());
    control<QComboBox>(*page, "year")->setCurrentText(QStringLiteral("2024"));
    EXPECT_TRUE(apply->isEnabled());
    // While a changed year waits for Apply, the list still shows the old year's dates. The page
    // therefore refuses to be left and shows message 12058.
    EXPECT_FALSE(page->OnKillActive());
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("12058")});
    EXPECT_EQ(messages().requests().last().icon, MsgIcon::Error);

    apply->click();
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(listed(*list).first(), QDate(2024, 1, 7));
    // Apply builds the list for the new year with nothing selected, unlike the first showing.
    // Leaving is refused again, this time with 12057, until dates are chosen.
    EXPECT_EQ(selectedCount(*list), 0);
    EXPECT_FALSE(page->OnKillActive());
    EXPECT_EQ(messageIds(), (QStringList{QStringLiteral("12058"), QStringLiteral("12057")}));
    // A refused leave stores nothing, so the setting still has the old year.
    EXPECT_EQ(app().GetNumberSetting(TalksSummarySection, QStringLiteral("TalkYear"), 0), 2023);

    control<QPushButton>(*page, "selectAll")->click();
    EXPECT_TRUE(page->OnKillActive());
    const auto* setup = dynamic_cast<CTalkSummarySetup*>(record.get());
    EXPECT_EQ(setup->TalkYear, 2024);
    // 2024 has 52 Sundays and no talks here, so selecting all gives 52 dates.
    EXPECT_EQ(setup->MeetingDates.size(), 52);
    EXPECT_EQ(app().GetNumberSetting(TalksSummarySection, QStringLiteral("TalkYear"), 0), 2024);
}

TEST_F(TalksSummaryTest, AllDatesChosenTakesNewTalkDatesOnRefresh) {
    std::unique_ptr<CReportSetup> record;
    auto page = shownPage(record);
    ASSERT_TRUE(page->OnKillActive());
    auto* setup = dynamic_cast<CTalkSummarySetup*>(record.get());
    // This must be checked before record is moved into the document. The flag tells a later
    // refresh to build the dates again instead of reusing the chosen list.
    EXPECT_TRUE(setup->AllDatesSelected);
    auto document = summaryDocument(std::move(record));
    ASSERT_TRUE(document->OnNewDocument());
    EXPECT_EQ(document->GetRowCount(), 53);
    addAway(QDate(2023, 3, 8), QStringLiteral("Wednesday"));
    // The away talk was added after the report was made, so only a fresh list of dates can contain
    // it.
    document->RefreshReport(false);
    ASSERT_EQ(document->GetRowCount(), 54);
    // The Sundays from 1 January to 5 March take rows 0 to 9, so Wednesday 8 March becomes row 10
    // and pushes the later ones down.
    EXPECT_EQ(row(*document, 10).Date.date(), QDate(2023, 3, 8));
    EXPECT_EQ(row(*document, 10).AwaySpeakers, QStringList{QStringLiteral("Wednesday")});
}

TEST_F(TalksSummaryTest, ChosenDatesStayChosenOnRefresh) {
    std::unique_ptr<CReportSetup> record;
    auto page = shownPage(record);
    // Leaving out a single date is enough to turn the choice into a fixed list. The refresh then
    // keeps 53 - 1 = 52 rows, starting at 8 January, and does not take up the new talk of 8 March.
    control<QListWidget>(*page, "dates")->item(0)->setSelected(false);
    ASSERT_TRUE(page->OnKillActive());
    EXPECT_FALSE(dynamic_cast<CTalkSummarySetup*>(record.get())->AllDatesSelected);
    auto document = summaryDocument(std::move(record));
    ASSERT_TRUE(document->OnNewDocument());
    addAway(QDate(2023, 3, 8), QStringLiteral("Wednesday"));
    document->RefreshReport(false);
    ASSERT_EQ(document->GetRowCount(), 52);
    EXPECT_EQ(row(*document, 0).Date.date(), QDate(2023, 1, 8));
}

TEST_F(TalksSummaryTest, AnEditedHeadingSurvivesASwitchAndIsStoredOnLeaving) {
    std::unique_ptr<CReportSetup> record;
    auto page = shownPage(record);
    auto* heading = control<QComboBox>(*page, "heading");
    auto* text = control<QLineEdit>(*page, "headingText");
    // The eight headings are the report title at index 0 and the seven grid columns after it, in
    // grid order.
    ASSERT_EQ(heading->count(), 8);
    EXPECT_EQ(heading->itemText(3), QStringLiteral("Home Talk No Heading"));
    EXPECT_EQ(text->text(), QStringLiteral("Talks Summary"));
    heading->setCurrentIndex(3);
    text->setText(QStringLiteral("No."));
    // One text field serves all headings, so the page has to put the typed text aside before it
    // loads another heading's.
    heading->setCurrentIndex(5);
    EXPECT_EQ(text->text(), QStringLiteral("Away Speaker"));
    heading->setCurrentIndex(3);
    EXPECT_EQ(text->text(), QStringLiteral("No."));
    // Until the page is left the edit lives only in the page; the stored label is still the old
    // one. OnKillActive then writes it to both the setup and the labels.
    EXPECT_NE(app().GetDefaultLabel(TalksSummarySection, QStringLiteral("HeadingHomeTalkNo")),
              QStringLiteral("No."));
    ASSERT_TRUE(page->OnKillActive());
    EXPECT_EQ(dynamic_cast<CTalkSummarySetup*>(record.get())->HeadingHomeTalkNo, QStringLiteral("No."));
    EXPECT_EQ(app().GetDefaultLabel(TalksSummarySection, QStringLiteral("HeadingHomeTalkNo")),
              QStringLiteral("No."));
}

TEST_F(TalksSummaryTest, TheColourFollowsHighlightingAndIsStored) {
    std::unique_ptr<CReportSetup> record;
    auto page = shownPage(record);
    auto* colour = control<CMyMFCColorButton>(*page, "colour");
    // The colour button can be used only while highlighting is on, and highlighting is off when
    // nothing is stored.
    EXPECT_FALSE(colour->isEnabled());
    control<QCheckBox>(*page, "highlight")->click();
    EXPECT_TRUE(colour->isEnabled());
    colour->SetColor(QColor(255, 0, 0));
    ASSERT_TRUE(page->OnKillActive());
    const auto* setup = dynamic_cast<CTalkSummarySetup*>(record.get());
    EXPECT_TRUE(setup->HighlightTentative);
    // Red is the lowest byte and the top byte is 02. The setup and the stored setting hold the
    // same number.
    EXPECT_EQ(setup->TentativeTextColourCR, 0x020000FFu);
    EXPECT_EQ(app().GetNumberSetting(TalksSummarySection, QStringLiteral("TentativeTextColourCR"), 0),
              0x020000FF);
}

TEST_F(TalksSummaryTest, RowsHoldTheHomeTalkAndEveryAwayTalk) {
    // Two home talks share this date, but a row has room for one, and the first one added is kept.
    // Its number 9999 comes out as an empty text, while an away talk with 9999 keeps the number.
    addHome(QDate(2023, 3, 5), QStringLiteral("Placeholder"), 9999);
    addHome(QDate(2023, 3, 5), QStringLiteral("Second"), 12);
    addAway(QDate(2023, 3, 5), QStringLiteral("Away One"), 9999, true);
    addAway(QDate(2023, 3, 5), QStringLiteral("Away Two"), 45);
    auto document = summaryDocument(datesSetup({QDate(2023, 3, 5), QDate(2023, 3, 12)}));
    ASSERT_TRUE(document->OnNewDocument());
    ASSERT_EQ(document->GetRowCount(), 2);
    // 5 March needs two lines for its two away talks and 12 March one line although it has no
    // talk: 2 + 1 = 3 lines from 2 rows.
    EXPECT_EQ(document->GetLineCount(), 3);
    const CTalkSummaryRecord& first = row(*document, 0);
    EXPECT_TRUE(first.HasHomeTalk);
    EXPECT_EQ(first.HomeSpeaker, QStringLiteral("Placeholder"));
    EXPECT_EQ(first.HomeTalkNumber, QString());
    EXPECT_EQ(first.HomeCongregation, QStringLiteral("Home Cong"));
    EXPECT_EQ(first.AwaySpeakers, (QStringList{QStringLiteral("Away One"), QStringLiteral("Away Two")}));
    EXPECT_EQ(first.AwayTalkNumbers, (QStringList{QStringLiteral("9999"), QStringLiteral("45")}));
    // The away lists run in step, so index 0 in each describes the same talk. The database's -1
    // for tentative arrives here as 1.
    EXPECT_EQ(first.AwayTentative, (QList<quint32>{1, 0}));
    const CTalkSummaryRecord& second = row(*document, 1);
    EXPECT_FALSE(second.HasHomeTalk);
    EXPECT_FALSE(second.HasAwayTalks);
    EXPECT_EQ(second.Date.date(), QDate(2023, 3, 12));
}

TEST_F(TalksSummaryTest, TheGridGivesEachAwayTalkALineAndColoursOnlyTentativeTalks) {
    addHome(QDate(2023, 3, 5), QStringLiteral("Home Tentative"), 9999, true);
    addAway(QDate(2023, 3, 5), QStringLiteral("Away One"), 9999, false);
    addAway(QDate(2023, 3, 5), QStringLiteral("Away Two"), 45, true);
    auto document = summaryDocument(datesSetup({QDate(2023, 3, 5), QDate(2023, 3, 12)}, true));
    ASSERT_TRUE(document->OnNewDocument());
    CLumevoView view(*document);
    view.OnInitialUpdate();
    CGridCtrl* grid = view.Grid();
    // One heading row, two lines for 5 March and one for 12 March make four. Columns 1 to 3 hold
    // the home talk and 4 to 6 an away talk.
    ASSERT_EQ(grid->GetRowCount(), 4);
    ASSERT_EQ(grid->GetColumnCount(), 7);
    EXPECT_EQ(grid->GetItemText(0, 0), QStringLiteral("Date"));
    EXPECT_EQ(grid->GetItemFont(0, 0).weight(), QFont::Bold);
    EXPECT_EQ(grid->GetItemText(1, 0), app().FormatReportDate(QDate(2023, 3, 5)));
    EXPECT_EQ(grid->GetItemText(1, 1), QStringLiteral("Home Tentative"));
    EXPECT_EQ(grid->GetItemText(1, 2), QString());
    EXPECT_EQ(grid->GetItemText(1, 3), QStringLiteral("Home Cong"));
    EXPECT_EQ(grid->GetItemText(1, 5), QStringLiteral("9999"));
    // The second line of a date carries only its away talk. The date and home cells stay empty
    // rather than being repeated.
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(grid->GetItemText(2, column), QString()) << column;
    EXPECT_EQ(grid->GetItemText(2, 4), QStringLiteral("Away Two"));
    EXPECT_EQ(grid->GetItemText(3, 0), app().FormatReportDate(QDate(2023, 3, 12)));
    for (int column = 1; column < 7; ++column)
        EXPECT_EQ(grid->GetItemText(3, column), QString()) << column;

    // Colour is chosen for each talk and not for the line: the tentative home talk is coloured,
    // but the date beside it and the firm away talk on the same line are not.
    EXPECT_NE(grid->GetItemFgColour(1, 0), TalksSummaryTentativeColour);
    EXPECT_EQ(grid->GetItemFgColour(1, 1), TalksSummaryTentativeColour);
    EXPECT_NE(grid->GetItemFgColour(1, 4), TalksSummaryTentativeColour);
    EXPECT_EQ(grid->GetItemFgColour(2, 4), TalksSummaryTentativeColour);
    // The setup asks for neither horizontal nor vertical lines, so the grid draws none.
    EXPECT_EQ(grid->GetGridLines(), CGridCtrl::GVL_NONE);
}

TEST_F(TalksSummaryTest, WithoutHighlightingTentativeTalksKeepTheFontColour) {
    addHome(QDate(2023, 3, 5), QStringLiteral("Home Tentative"), 12, true);
    auto setup = datesSetup({QDate(2023, 3, 5)});
    setup->ShowHorzGrid = true;
    auto document = summaryDocument(std::move(setup));
    ASSERT_TRUE(document->OnNewDocument());
    CLumevoView view(*document);
    view.OnInitialUpdate();
    // The talk is tentative, but without highlighting its cell has the same colour as the date
    // cell, though the setup does carry a tentative colour.
    EXPECT_EQ(view.Grid()->GetItemFgColour(1, 1), view.Grid()->GetItemFgColour(1, 0));
    EXPECT_EQ(view.Grid()->GetGridLines(), CGridCtrl::GVL_HORZ);
}

TEST_F(TalksSummaryTest, TheReportTitleIsThePrintTitle) {
    auto setup = datesSetup({QDate(2023, 3, 5)});
    setup->ReportTitle = QStringLiteral("Summary 2023");
    auto document = summaryDocument(std::move(setup));
    ASSERT_TRUE(document->OnNewDocument());
    // The title set by the user goes to the print title only; the report name stays the fixed name
    // of the report type.
    EXPECT_EQ(document->GetReportName(), QStringLiteral("Talks Summary"));
    CLumevoView view(*document);
    view.OnInitialUpdate();
    EXPECT_EQ(view.Grid()->GetPrintTitle(), QStringLiteral("Summary 2023"));
}
