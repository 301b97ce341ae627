/*
 * Checks the talks list report from its SQL statement to the exported Word file. A CTalksListSetup
 * says which columns to show and how to sort; TalksListStatement turns it into the query,
 * CLumevoDoc reads the rows in that order, and CLumevoView fills the grid, where a date sort can
 * reorder them by booked date. Other tests cover the setup page, the rule that moves the sort off
 * an excluded column, and a document read back from an archive. The document needs its rows before
 * a view is made, and the view needs OnInitialUpdate before its grid is read.
 */
#include "OfficeReadBack.h"
#include "ReportsFixture.h"
#include "Screenshot.h"

#include "Archive.h"
#include "GridCtrl.h"
#include "LumevoView.h"
#include "TalksListSettings.h"
#include "TalksListSetup.h"
#include "TalksListSetupPage.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {
const QString TalksListSection = QStringLiteral("TalksListSetup");

// Every column, booked dates, sorted by the given flag.
CTalksListSetup TalksListFullSetup() {
    // No sort flag is set here; each test that uses this setup adds the one it needs.
    CTalksListSetup setup;
    setup.IncludeNumber = setup.IncludeTheme = setup.IncludeCategory = setup.IncludeDate =
        setup.IncludeHeard = 1;
    setup.ShowBooked = 1;
    setup.Ascending = 1;
    return setup;
}
} // namespace

class TalksListTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        exec(QStringLiteral("DELETE FROM [Public Talk Categories]"));
    }
    // A null QVariant for heard makes a talk that was never heard. The code needs no row in the
    // category table.
    void addTalk(int number, const QString& theme, const QString& code, const QVariant& heard,
                 int times = 0) {
        exec(
            QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], Theme, Category, [Last Heared], "
                           "[Times Heared]) VALUES (?, ?, ?, ?, ?)"),
            {number, theme, code, heard, times});
    }
    std::unique_ptr<CLumevoDoc> talksListDocument(const CTalksListSetup& setup) {
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        // The document gets its own copy of the setup. The holder is shared because a lambda
        // owning a unique_ptr can't be copied, and the first call of the chooser empties it.
        auto shared =
            std::make_shared<std::unique_ptr<CReportSetup>>(std::make_unique<CTalksListSetup>(setup));
        document->SetReportChooser([shared]() -> std::optional<CLumevoDoc::ReportChoice> {
            CLumevoDoc::ReportChoice choice;
            choice.type = 1;
            choice.setup = std::move(*shared);
            return choice;
        });
        document->SetStatisticsUpdater([] {});
        return document;
    }
    static QStringList column(const CGridCtrl& grid, int column) {
        QStringList texts;
        for (int row = 0; row < grid.GetRowCount(); ++row)
            texts << grid.GetItemText(row, column);
        return texts;
    }
    // A talk heard long ago and booked for next month, one never heard, two heard on one day.
    void addBookedTalks() {
        // Talk 5 gets a home talk on 14 April 2024, later than its last heard date, so that date
        // replaces the one of 2019 when booked dates are shown. Talk 7 goes in before 6 for the
        // same day, so the tests can tell the query's order of ties from the order of insertion.
        addTalk(5, QStringLiteral("Booked"), QStringLiteral("C"), QDate(2019, 5, 5));
        addTalk(9, QStringLiteral("Never"), QStringLiteral("C"), QVariant());
        addTalk(7, QStringLiteral("Seven"), QStringLiteral("C"), QDate(2023, 6, 1));
        addTalk(6, QStringLiteral("Six"), QStringLiteral("C"), QDate(2023, 6, 1));
        addTalk(8, QStringLiteral("Eight"), QStringLiteral("C"), QDate(2024, 1, 7));
        addHomeTalk(QDate(2024, 4, 14), QStringLiteral("North"), QStringLiteral("Ann"), 5);
        // Before its last heard date: no booking.
        addHomeTalk(QDate(2023, 1, 1), QStringLiteral("North"), QStringLiteral("Ann"), 8);
    }
};

// sortFlag points to the setup field to switch on; null switches on none.
struct TalksListStatementCase {
    const char* name;
    int CTalksListSetup::*sortFlag;
    bool ascending;
    const char* statement;
};

class TalksListStatementTest : public ::testing::TestWithParam<TalksListStatementCase> {};

TEST_P(TalksListStatementTest, OrderClause) {
    CTalksListSetup setup;
    // The member access and the call bind tighter than .*, so this reads the pointer from the
    // parameter first and then applies it to setup.
    if (GetParam().sortFlag) setup.*GetParam().sortFlag = 1;
    setup.Ascending = GetParam().ascending ? 1 : 0;
    EXPECT_EQ(CLumevoDoc::TalksListStatement(setup), QString::fromLatin1(GetParam().statement));
}

// The later keys settle ties: equal categories go by last heard date, then by talk number. In SQL
// a DESC applies to one key, so in the descending cases each key carries its own. With no flag the
// list falls back to the talk number, in the chosen direction.
INSTANTIATE_TEST_SUITE_P(
    Sorts, TalksListStatementTest,
    ::testing::Values(
        TalksListStatementCase{"NumberUp", &CTalksListSetup::SortByNumber, true,
                               "SELECT * FROM [Public Talk Titles] ORDER BY [Talk Number]"},
        TalksListStatementCase{"ThemeDown", &CTalksListSetup::SortByTheme, false,
                               "SELECT * FROM [Public Talk Titles] ORDER BY Theme DESC"},
        TalksListStatementCase{
            "CategoryUp", &CTalksListSetup::SortByCategory, true,
            "SELECT * FROM [Public Talk Titles] ORDER BY Category, [Last Heared], [Talk Number]"},
        TalksListStatementCase{
            "DateDown", &CTalksListSetup::SortByDate, false,
            "SELECT * FROM [Public Talk Titles] ORDER BY [Last Heared] DESC, [Talk Number] DESC"},
        TalksListStatementCase{
            "HeardDown", &CTalksListSetup::SortByHeard, false,
            "SELECT * FROM [Public Talk Titles] ORDER BY [Times Heared] DESC, [Last Heared] DESC, "
            "[Talk Number] DESC"},
        TalksListStatementCase{"NoFlagUp", nullptr, true,
                               "SELECT * FROM [Public Talk Titles] ORDER BY [Talk Number]"},
        TalksListStatementCase{"NoFlagDown", nullptr, false,
                               "SELECT * FROM [Public Talk Titles] ORDER BY [Talk Number] DESC"}),
    [](const ::testing::TestParamInfo<TalksListStatementCase>& each) {
        return std::string(each.param.name);
    });

// Grid columns are counted without the excluded ones: the times heard, fifth in a full list, lands
// in column 2 here. The row leaves excluded fields empty too, although the table holds both a
// category and a date.
TEST_F(TalksListTest, ExcludedColumnsLeaveNoGap) {
    addTalk(3, QStringLiteral("Faith"), QStringLiteral("C"), QDate(2020, 1, 5), 4);
    CTalksListSetup setup;
    setup.IncludeNumber = setup.IncludeTheme = setup.IncludeHeard = 1;
    setup.SortByNumber = setup.Ascending = 1;
    auto document = talksListDocument(setup);
    ASSERT_TRUE(document->OnNewDocument());
    EXPECT_EQ(document->GetReportName(), QStringLiteral("Talks List"));
    const auto* row = dynamic_cast<const CTalksListRow*>(document->GetRow(0));
    EXPECT_EQ(row->Category, QString());
    EXPECT_FALSE(row->LastHeard.isValid());
    CLumevoView view(*document);
    view.OnInitialUpdate();
    CGridCtrl* grid = view.Grid();
    ASSERT_EQ(grid->GetColumnCount(), 3);
    EXPECT_EQ(grid->GetItemText(0, 0), QStringLiteral("3"));
    EXPECT_EQ(grid->GetItemText(0, 1), QStringLiteral("Faith"));
    EXPECT_EQ(grid->GetItemText(0, 2), QStringLiteral("4"));
    EXPECT_EQ(grid->GetGridLines(), CGridCtrl::GVL_NONE);
}

// Code F has a category row and shows Family; XQ has none and shows the code itself. No other
// column is included, so the category is column 0.
TEST_F(TalksListTest, CategoryShowsItsDescriptionOrItsOwnCode) {
    exec(QStringLiteral(
        "INSERT INTO [Public Talk Categories] (Category, Description) VALUES ('F', 'Family')"));
    addTalk(1, QStringLiteral("One"), QStringLiteral("F"), QDate(2020, 1, 5));
    addTalk(2, QStringLiteral("Two"), QStringLiteral("XQ"), QDate(2020, 1, 5));
    CTalksListSetup setup;
    setup.IncludeCategory = setup.SortByNumber = setup.Ascending = setup.ShowHorzGrid = 1;
    auto document = talksListDocument(setup);
    ASSERT_TRUE(document->OnNewDocument());
    CLumevoView view(*document);
    view.OnInitialUpdate();
    EXPECT_EQ(column(*view.Grid(), 0), (QStringList{"Family", "XQ"}));
    EXPECT_EQ(view.Grid()->GetGridLines(), CGridCtrl::GVL_HORZ);
}

// Two orders meet here. The document keeps the query's order by stored date, with the missing date
// first: 9, 5, 6, 7, 8. The grid sorts by the effective date, where talk 5 moves from 2019 to
// April 2024: 6, 7, 8, 5, 9.
TEST_F(TalksListTest, BookedTalkTakesItsPlaceInTheDateOrderWithACheckMark) {
    addBookedTalks();
    CTalksListSetup setup = TalksListFullSetup();
    setup.SortByDate = 1;
    auto document = talksListDocument(setup);
    ASSERT_TRUE(document->OnNewDocument());
    const auto* booked = dynamic_cast<const CTalksListRow*>(document->GetRow(1));
    EXPECT_EQ(booked->TalkNumber, 5);
    EXPECT_EQ(booked->Booked, 1);
    EXPECT_EQ(booked->LastHeard.date(), QDate(2024, 4, 14));
    const auto* never = dynamic_cast<const CTalksListRow*>(document->GetRow(0));
    // A missing date becomes 31 December 9999, which sorts after the real dates; the grid leaves
    // its cell empty.
    EXPECT_EQ(never->LastHeard.date(), QDate(9999, 12, 31));

    CLumevoView view(*document);
    view.OnInitialUpdate();
    CGridCtrl* grid = view.Grid();
    ASSERT_EQ(grid->GetColumnCount(), 6);
    // Talks heard on one day keep the order they were read in.
    EXPECT_EQ(column(*grid, 0), (QStringList{"6", "7", "8", "5", "9"}));
    EXPECT_EQ(grid->GetItemText(3, 3), app().FormatReportDate(QDate(2024, 4, 14)));
    EXPECT_EQ(grid->GetItemText(4, 3), QString());
    // The mark is an image in the extra sixth column, with no text. Row 2 is talk 8, whose home
    // talk of 2023 lies before its last heard date and so earns no mark.
    EXPECT_EQ(grid->GetItemImage(3, 5), 1);
    EXPECT_EQ(grid->GetItemImage(2, 5), 0);
    EXPECT_EQ(grid->GetItemText(3, 5), QString());
    EXPECT_EQ(grid->GetGridLines(), CGridCtrl::GVL_NONE);
}

// A stored 26 July 1931 also means never heard: talk 4 comes after talk 6 with an empty date cell,
// though its date is the earlier one.
TEST_F(TalksListTest, ATalkOfTheNeverDateShowsNoDateAndSortsAsNeverHeard) {
    addTalk(4, QStringLiteral("Never"), QStringLiteral("C"), QDate(1931, 7, 26));
    addTalk(6, QStringLiteral("Six"), QStringLiteral("C"), QDate(2023, 6, 1));
    CTalksListSetup setup = TalksListFullSetup();
    setup.SortByDate = 1;
    auto document = talksListDocument(setup);
    ASSERT_TRUE(document->OnNewDocument());
    const QStringList dates = {app().FormatReportDate(QDate(2023, 6, 1)), QString()};
    {
        CLumevoView view(*document);
        view.OnInitialUpdate();
        EXPECT_EQ(column(*view.Grid(), 0), (QStringList{"6", "4"}));
        EXPECT_EQ(column(*view.Grid(), 3), dates);
    }
    // A file that holds the talk titles' date itself reads the same.
    dynamic_cast<CTalksListRow*>(document->GetRow(0))->LastHeard = QDateTime(QDate(1931, 7, 26), QTime(0, 0));
    // The row changed above is talk 4, first in the query's order by its 1931 date. The inner
    // scope destroys the archive and then its buffer, so the writing is over before the bytes are
    // read back.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        CArchive ar(&buffer, CArchive::store);
        document->Serialize(ar);
    }
    // This document runs no query; its rows come from the archive, so the 1931 date has to be
    // recognised on this path as well.
    CLumevoDoc reopened(app(), m_types);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    reopened.Serialize(ar);
    CLumevoView view(reopened);
    view.OnInitialUpdate();
    EXPECT_EQ(column(*view.Grid(), 0), (QStringList{"6", "4"}));
    EXPECT_EQ(column(*view.Grid(), 3), dates);
}

// 30 February does not exist, so that QDateTime is invalid. CompareRowDates takes the rows'
// addresses as integers and must rank the invalid date lower whichever side it is on, and equal to
// itself, or a sort would have no consistent order.
TEST_F(TalksListTest, AnUnreadableDateSortsBeforeEveryOther) {
    CTalksListRow unreadable;
    unreadable.LastHeard = QDateTime(QDate(2020, 2, 30), QTime(0, 0));
    CTalksListRow heard;
    heard.LastHeard = QDateTime(QDate(2020, 1, 5), QTime(0, 0));
    const auto data = [](const CTalksListRow& row) { return qint64(reinterpret_cast<quintptr>(&row)); };
    EXPECT_LT(CLumevoView::CompareRowDates(data(unreadable), data(heard)), 0);
    EXPECT_GT(CLumevoView::CompareRowDates(data(heard), data(unreadable)), 0);
    EXPECT_EQ(CLumevoView::CompareRowDates(data(unreadable), data(unreadable)), 0);
}

// The exact reverse of the ascending order, ties included: the query reads talk numbers descending
// too, so 7 comes before 6 on their shared day. Talk 9 leads because its date of 9999 is the
// latest.
TEST_F(TalksListTest, DescendingDateSortPutsTheNeverHeardFirst) {
    addBookedTalks();
    CTalksListSetup setup = TalksListFullSetup();
    setup.SortByDate = 1;
    setup.Ascending = 0;
    setup.ShowHorzGrid = setup.ShowVertGrid = 1;
    auto document = talksListDocument(setup);
    ASSERT_TRUE(document->OnNewDocument());
    CLumevoView view(*document);
    view.OnInitialUpdate();
    EXPECT_EQ(column(*view.Grid(), 0), (QStringList{"9", "5", "8", "7", "6"}));
    EXPECT_EQ(view.Grid()->GetGridLines(), CGridCtrl::GVL_BOTH);
}

// The booking of talk 5 exists but is ignored: its date stays 5 May 2019, Booked stays 0, and the
// grid drops the mark column, leaving five.
TEST_F(TalksListTest, WithoutBookedDatesTheDateIsTheLastHeard) {
    addBookedTalks();
    CTalksListSetup setup = TalksListFullSetup();
    setup.ShowBooked = 0;
    setup.SortByNumber = 1;
    auto document = talksListDocument(setup);
    ASSERT_TRUE(document->OnNewDocument());
    const auto* row = dynamic_cast<const CTalksListRow*>(document->GetRow(0));
    EXPECT_EQ(row->TalkNumber, 5);
    EXPECT_EQ(row->LastHeard.date(), QDate(2019, 5, 5));
    EXPECT_EQ(row->Booked, 0);
    CLumevoView view(*document);
    view.OnInitialUpdate();
    EXPECT_EQ(view.Grid()->GetColumnCount(), 5);
}

// An empty talk table ends like a category report without categories, with false and message
// 12299.
TEST_F(TalksListTest, NoTalksMakeNoReport) {
    CTalksListSetup setup = TalksListFullSetup();
    setup.SortByNumber = 1;
    auto document = talksListDocument(setup);
    EXPECT_FALSE(document->OnNewDocument());
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("12299")});
}

// sortBy and expected are column indexes, from 0 for the number to 4 for the times heard; -1 is no
// sort.
struct TalksListSortMoveCase {
    const char* name;
    int sortBy;
    // Included columns, by CTalksListSettings::Column.
    int include[5];
    int expected;
};

class TalksListSortMoveTest : public ReportsTest,
                              public ::testing::WithParamInterface<TalksListSortMoveCase> {};

TEST_P(TalksListSortMoveTest, ExcludedSortColumnMovesOn) {
    CTalksListSettings settings(app());
    settings.SortBy = GetParam().sortBy;
    // The pointers follow the order of the include array, so index i means the same column in
    // both.
    int* includes[] = {&settings.IncludeNumber, &settings.IncludeTheme, &settings.IncludeCategory,
                       &settings.IncludeDate, &settings.IncludeHeard};
    for (int i = 0; i < 5; ++i)
        *includes[i] = GetParam().include[i];
    settings.CheckSortColumn();
    EXPECT_EQ(settings.SortBy, GetParam().expected);
}

// An excluded sort column passes the sort to the next included one, going round from 4 to 0. In
// HeardWrapsToCategory the search leaves 4, skips 0 and 1 and stops at 2. With nothing included
// the result is -1. Values outside 0 to 4 are left alone: -1 stays although every column is
// included, and 9 stays although none is.
INSTANTIATE_TEST_SUITE_P(
    Columns, TalksListSortMoveTest,
    ::testing::Values(TalksListSortMoveCase{"IncludedStays", 2, {1, 1, 1, 1, 1}, 2},
                      TalksListSortMoveCase{"CategoryToDate", 2, {1, 1, 0, 1, 1}, 3},
                      TalksListSortMoveCase{"CategoryToHeard", 2, {1, 1, 0, 0, 1}, 4},
                      TalksListSortMoveCase{"HeardWrapsToNumber", 4, {1, 1, 1, 1, 0}, 0},
                      TalksListSortMoveCase{"HeardWrapsToCategory", 4, {0, 0, 1, 1, 0}, 2},
                      TalksListSortMoveCase{"NothingIncluded", 3, {0, 0, 0, 0, 0}, -1},
                      TalksListSortMoveCase{"NoneStaysNone", -1, {1, 1, 1, 1, 1}, -1},
                      TalksListSortMoveCase{"OutOfRangeStays", 9, {0, 0, 0, 0, 0}, 9}),
    [](const ::testing::TestParamInfo<TalksListSortMoveCase>& each) { return std::string(each.param.name); });

// Sort 3 is the date, so excluding that column has two effects: the box for booked dates is
// cleared and disabled, as there is no date left to show them in, and the sort passes on to the
// times heard, column 4. Leaving the page writes both results to the record and to the settings.
TEST_F(TalksListTest, PageExcludingTheDateDisablesAndClearsBookedDates) {
    app().SetNumberSetting(TalksListSection, QStringLiteral("SortBy"), 3);
    CTalksListSetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    ASSERT_TRUE(page.OnSetActive());
    auto* booked = page.findChild<QCheckBox*>(QStringLiteral("check1147"));
    EXPECT_TRUE(booked->isEnabled());
    EXPECT_TRUE(booked->isChecked());
    EXPECT_FALSE(page.findChild<QCheckBox*>(QStringLiteral("check1004"))->isEnabled());
    EXPECT_FALSE(page.findChild<QCheckBox*>(QStringLiteral("check1005"))->isEnabled());

    page.findChild<QCheckBox*>(QStringLiteral("check1007"))->click();
    EXPECT_FALSE(booked->isEnabled());
    EXPECT_FALSE(booked->isChecked());
    EXPECT_FALSE(page.findChild<QRadioButton*>(QStringLiteral("radio1010"))->isEnabled());
    auto* heard = page.findChild<QRadioButton*>(QStringLiteral("radio1011"));
    EXPECT_TRUE(heard->isChecked());
    heard->click();
    EXPECT_TRUE(heard->isChecked());
    ASSERT_TRUE(page.OnKillActive());
    const auto* setup = dynamic_cast<const CTalksListSetup*>(record.get());
    EXPECT_EQ(setup->IncludeDate, 0);
    EXPECT_EQ(setup->ShowBooked, 0);
    EXPECT_EQ(setup->SortByHeard, 1);
    EXPECT_EQ(setup->SortByDate, 0);
    EXPECT_EQ(app().GetNumberSetting(TalksListSection, QStringLiteral("ShowBooked"), -5), 0);
    EXPECT_EQ(app().GetNumberSetting(TalksListSection, QStringLiteral("SortBy"), -5), 4);
}

// Number and theme are excluded through the stored settings, the other three columns by clicks on
// the page.
TEST_F(TalksListTest, PageWithEveryColumnExcludedSortsByNothing) {
    app().SetNumberSetting(TalksListSection, QStringLiteral("IncludeNumber"), 0);
    app().SetNumberSetting(TalksListSection, QStringLiteral("IncludeTheme"), 0);
    app().SetNumberSetting(TalksListSection, QStringLiteral("SortBy"), 2);
    // Order 1 means descending, as the checks on Ascending and DESC below show.
    app().SetNumberSetting(TalksListSection, QStringLiteral("Order"), 1);
    CTalksListSetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    page.OnSetActive();
    for (const char* box : {"check1006", "check1007", "check1008"})
        page.findChild<QCheckBox*>(QLatin1String(box))->click();
    EXPECT_EQ(page.Settings().SortBy, -1);
    for (const char* button : {"radio1002", "radio1003", "radio1009", "radio1010", "radio1011"})
        EXPECT_FALSE(page.findChild<QRadioButton*>(QLatin1String(button))->isChecked()) << button;
    // Including a column again picks no sort by itself.
    page.findChild<QCheckBox*>(QStringLiteral("check1008"))->click();
    // A sort of -1 is no position to search from, so it stays when a column returns.
    EXPECT_EQ(page.Settings().SortBy, -1);
    ASSERT_TRUE(page.OnKillActive());
    const auto& setup = dynamic_cast<const CTalksListSetup&>(*record);
    EXPECT_EQ(setup.SortByNumber + setup.SortByTheme + setup.SortByCategory + setup.SortByDate +
                  setup.SortByHeard,
              0);
    EXPECT_EQ(setup.Ascending, 0);
    // Without a sort flag the query still has an order, by talk number, and keeps the descending
    // direction.
    EXPECT_EQ(CLumevoDoc::TalksListStatement(setup),
              QStringLiteral("SELECT * FROM [Public Talk Titles] ORDER BY [Talk Number] DESC"));
    EXPECT_EQ(app().GetNumberSetting(TalksListSection, QStringLiteral("SortBy"), -5), -1);
}

namespace {
struct TalksListWord {
    QString text;
    double left = 0, top = 0;
};

// The words of the PDF's pages where pdftotext -bbox puts them.
QList<TalksListWord> TalksListWords(const QString& pdf) {
    // The last argument sends the XHTML to standard output, which is read once the tool ends or 60
    // seconds have passed. If the tool can't be started, the output is empty and so is the list.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    const QString xhtml = QString::fromUtf8(process.readAllStandardOutput());
    // The captures are left, top and text. Pages are not told apart and character entities are not
    // decoded.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QList<TalksListWord> words;
    for (const QRegularExpressionMatch& match : word.globalMatch(xhtml))
        words.append({match.captured(3), match.captured(1).toDouble(), match.captured(2).toDouble()});
    return words;
}
} // namespace

// The export is checked through other programs: LibreOffice turns the file into a PDF, whose text
// gives the title and dates and whose word positions give the column widths. Without these tools
// the test fails instead of being skipped.
TEST_F(TalksListTest, AWordExportReadsBackTitledDatedAndInTheGridsColumnWidths) {
    ASSERT_TRUE(OfficeReadBack::Available()) << "the test command installs LibreOffice and poppler";
    const QString theme = QStringLiteral("Widest theme of the list, kept on one line by its column");
    addTalk(12, theme, QStringLiteral("C"), QDate(2023, 6, 1));
    addTalk(45, QStringLiteral("Peace"), QStringLiteral("C"), QDate(2024, 1, 7));
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("DisplayWordDocs"), 0);
    CTalksListSetup setup;
    setup.IncludeNumber = setup.IncludeTheme = setup.IncludeDate = 1;
    auto document = talksListDocument(setup);
    ASSERT_TRUE(document->OnNewDocument());
    const QString file = QDir(tempDir()).filePath(QStringLiteral("talks.doc"));
    {
        CLumevoView view(*document);
        view.OnInitialUpdate();
        view.ExportWordDocument(file);
    }
    // Midnight may pass during the conversion, so the day is taken before and after it, and either
    // one is accepted in the text.
    const QDate before = QDate::currentDate();
    const QString pdf = OfficeReadBack::ConvertToPdf(file, tempDir());
    ASSERT_FALSE(pdf.isEmpty());
    const QDate after = QDate::currentDate();
    const QString text = OfficeReadBack::PdfText(pdf);

    ASSERT_FALSE(document->GetReportName().isEmpty());
    EXPECT_TRUE(text.contains(document->GetReportName())) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Tessary"))) << text.toStdString();
    // The reader brings the footer's date up to date, in the user's format of the report's dates.
    const auto shortDate = [](const QDate& date) {
        return QLocale::system().toString(date, QLocale::ShortFormat);
    };
    EXPECT_TRUE(text.contains(shortDate(before)) || text.contains(shortDate(after))) << text.toStdString();
    EXPECT_TRUE(text.contains(theme)) << text.toStdString();

    // On the first talk's line the columns start where the grid's widths put them: the
    // theme's column far wider than the number's.
    const QList<TalksListWord> words = TalksListWords(pdf);
    const auto number = std::find_if(words.begin(), words.end(), [](const TalksListWord& word) {
        return word.text == QLatin1String("12");
    });
    ASSERT_NE(number, words.end());
    // The PDF's words end at spaces, so a date written with spaces is looked for by its first
    // part.
    const QString dateStart = app().FormatReportDate(QDate(2023, 6, 1)).section(QLatin1Char(' '), 0, 0);
    // A value of -1 means not found yet, and the ASSERT_GT lines below fail on it.
    double themeLeft = -1, dateLeft = -1;
    for (const TalksListWord& word : words) {
        // Tops that differ by at most 2 units count as one line: 100 and 101.5 match, 100 and 103
        // don't.
        if (std::abs(word.top - number->top) > 2) continue;
        if (word.text == QLatin1String("Widest")) themeLeft = word.left;
        // Takes the first match listed after the theme's start, so an equal word before the theme
        // is passed over.
        if (word.text == dateStart && themeLeft >= 0 && dateLeft < 0) dateLeft = word.left;
    }
    ASSERT_GT(themeLeft, number->left);
    ASSERT_GT(dateLeft, themeLeft);
    // With the number at 50 and the theme at 80, the date has to start beyond 170: the theme's
    // column must be more than three times as wide as the 30 of the number's.
    EXPECT_GT(dateLeft - themeLeft, 3 * (themeLeft - number->left))
        << number->left << " " << themeLeft << " " << dateLeft;
}

// Not compared with anything: a picture for people to look at.
TEST_F(TalksListTest, Screenshot) {
    // With this row the category column shows the description; without it the bare code C would
    // appear.
    exec(QStringLiteral(
        "INSERT INTO [Public Talk Categories] (Category, Description) VALUES ('C', 'Christian life')"));
    addBookedTalks();
    CTalksListSetup setup = TalksListFullSetup();
    setup.SortByDate = 1;
    setup.ShowHorzGrid = setup.ShowVertGrid = 1;
    auto document = talksListDocument(setup);
    ASSERT_TRUE(document->OnNewDocument());
    CLumevoView view(*document);
    view.resize(560, 220);
    view.OnInitialUpdate();
    view.show();
    QApplication::processEvents();
    SaveScreenshot(view, QStringLiteral("talks-list.png"));
}
