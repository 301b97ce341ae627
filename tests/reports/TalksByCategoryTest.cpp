/*
 * Builds the talks-by-category report from rows that each test inserts, and checks the document's
 * rows, the grid's lines and the setup page. The page turns the stored SortBy into a setup, a
 * chooser hands that setup to the document, OnNewDocument fills the rows, and the view shows them
 * after OnInitialUpdate. A test that wants another order must therefore store SortBy before the
 * page makes its setup.
 */
#include "ReportsFixture.h"
#include "Screenshot.h"

#include "GridCtrl.h"
#include "LumevoView.h"
#include "TalksByCatSetup.h"
#include "TalksByCatSetupPage.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>

namespace {
const QString TalksByCatSection = QStringLiteral("TalksByCatSetup");
}

class TalksByCategoryTest : public ReportsTest {
protected:
    // Both tables are emptied after the base setup, so row indexes and line counts depend on
    // nothing but what a test inserts.
    void SetUp() override {
        ReportsTest::SetUp();
        exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        exec(QStringLiteral("DELETE FROM [Public Talk Categories]"));
    }
    void addCategory(const QString& code, const QString& description) {
        exec(QStringLiteral("INSERT INTO [Public Talk Categories] (Category, Description) VALUES (?, ?)"),
             {code, description});
    }
    void addTalk(int number, const QString& theme, const QString& code) {
        exec(QStringLiteral(
                 "INSERT INTO [Public Talk Titles] ([Talk Number], Theme, Category) VALUES (?, ?, ?)"),
             {number, theme, code});
    }
    // The setup that the page makes from the stored SortBy.
    std::unique_ptr<CReportSetup> storedSetup() {
        CTalksByCatSetupPage page(app());
        std::unique_ptr<CReportSetup> setup;
        page.CreateSetup(setup);
        return setup;
    }
    std::unique_ptr<CLumevoDoc> talksByCategoryDocument(std::unique_ptr<CReportSetup> setup) {
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        // A lambda that captured the unique_ptr itself could not be copied, so the setup sits
        // behind a shared_ptr. The first call of the chooser moves it out and a second would hand
        // over null, so a document made here is good for one OnNewDocument.
        auto shared = std::make_shared<std::unique_ptr<CReportSetup>>(std::move(setup));
        document->SetReportChooser([shared]() -> std::optional<CLumevoDoc::ReportChoice> {
            CLumevoDoc::ReportChoice choice;
            choice.type = 0;
            choice.setup = std::move(*shared);
            return choice;
        });
        document->SetStatisticsUpdater([] {});
        return document;
    }
    static QStringList themes(const CLumevoDoc& document, int row) {
        QStringList texts;
        // The cast is dereferenced at once, so row must be the index of an existing
        // CTalkCategoryRow.
        for (const auto& talk : dynamic_cast<const CTalkCategoryRow*>(document.GetRow(row))->Talks)
            texts << talk->Theme;
        return texts;
    }
    // Every grid line as its two cells joined by a bar.
    static QStringList gridLines(const CGridCtrl& grid) {
        QStringList lines;
        for (int row = 0; row < grid.GetRowCount(); ++row)
            lines << grid.GetItemText(row, 0) + QLatin1Char('|') + grid.GetItemText(row, 1);
        return lines;
    }
    // The code order C1, C2, C3'Q differs from the order of insertion and from that of the
    // descriptions, so a sort on the wrong column shows up. C2 gets no talk, and the quote in C3'Q
    // would end an SQL string literal early if the code were pasted in unescaped.
    void addThreeCategories() {
        addCategory(QStringLiteral("C1"), QStringLiteral("Zeal"));
        addCategory(QStringLiteral("C3'Q"), QStringLiteral("Bible"));
        addCategory(QStringLiteral("C2"), QStringLiteral("Family"));
        addTalk(12, QStringLiteral("Love"), QStringLiteral("C1"));
        addTalk(3, QStringLiteral("Faith"), QStringLiteral("C1"));
        addTalk(40, QStringLiteral("Scripture"), QStringLiteral("C3'Q"));
        // Neither of these belongs to the category with the quote in its code.
        addTalk(41, QStringLiteral("Other"), QStringLiteral("C3"));
        addTalk(42, QStringLiteral("Other"), QStringLiteral("Q"));
    }
};

TEST_F(TalksByCategoryTest, CategoriesInCodeOrderWithHeadingsBlankLinesAndNone) {
    addThreeCategories();
    auto document = talksByCategoryDocument(storedSetup());
    ASSERT_TRUE(document->OnNewDocument());
    EXPECT_EQ(document->GetReportName(), QStringLiteral("Talks By Category"));
    // Each category takes a heading and a blank line before its talks: 2 + 2 lines for Zeal, 2 + 1
    // for Family and 2 + 1 for Bible.
    EXPECT_EQ(document->GetLineCount(), 10);
    ASSERT_EQ(document->GetRowCount(), 3);
    // A category without talks still holds one entry, numbered -1, which the grid shows as (None)
    // with an empty number cell.
    const auto* none = dynamic_cast<const CTalkCategoryRow*>(document->GetRow(1));
    ASSERT_EQ(none->Talks.size(), 1u);
    EXPECT_EQ(none->Talks[0]->TalkNumber, -1);
    EXPECT_EQ(themes(*document, 2), QStringList{QStringLiteral("Scripture")});

    CLumevoView view(*document);
    view.OnInitialUpdate();
    CGridCtrl* grid = view.Grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetColumnCount(), 2);
    EXPECT_EQ(grid->GetFixedRowCount(), 0);
    EXPECT_EQ(grid->GetGridLines(), CGridCtrl::GVL_NONE);
    EXPECT_EQ(gridLines(*grid), (QStringList{"|Zeal", "|", "3|Faith", "12|Love", "|Family", "|", "|(None)",
                                             "|Bible", "|", "40|Scripture"}));
    // Row 0 is a heading and row 2 a talk.
    EXPECT_EQ(grid->GetItemFont(0, 1).weight(), QFont::Bold);
    EXPECT_EQ(grid->GetItemFont(2, 1).weight(), QFont::Normal);
    EXPECT_TRUE(messages().requests().isEmpty());
}

struct TalksByCategoryOrderCase {
    const char* name;
    int storedSortBy;
    QStringList themes;
};

class TalksByCategoryOrderTest : public TalksByCategoryTest,
                                 public ::testing::WithParamInterface<TalksByCategoryOrderCase> {};

// By number the talks run 1, 2, 10, that is Gamma, Beta, Alpha, and by theme the reverse.
// Comparing the numbers as text would put 10 before 2 and fail the first case.
TEST_P(TalksByCategoryOrderTest, StoredSortByOrdersEachCategory) {
    addCategory(QStringLiteral("A"), QStringLiteral("All"));
    addTalk(2, QStringLiteral("Beta"), QStringLiteral("A"));
    addTalk(10, QStringLiteral("Alpha"), QStringLiteral("A"));
    addTalk(1, QStringLiteral("Gamma"), QStringLiteral("A"));
    app().SetNumberSetting(TalksByCatSection, QStringLiteral("SortBy"), GetParam().storedSortBy);
    auto document = talksByCategoryDocument(storedSetup());
    ASSERT_TRUE(document->OnNewDocument());
    EXPECT_EQ(themes(*document, 0), GetParam().themes);
}

INSTANTIATE_TEST_SUITE_P(SortBy, TalksByCategoryOrderTest,
                         ::testing::Values(TalksByCategoryOrderCase{"Number", 0, {"Gamma", "Beta", "Alpha"}},
                                           TalksByCategoryOrderCase{"Theme", 1, {"Alpha", "Beta", "Gamma"}},
                                           TalksByCategoryOrderCase{
                                               "OutOfRangeIsTheme", 7, {"Alpha", "Beta", "Gamma"}}),
                         [](const ::testing::TestParamInfo<TalksByCategoryOrderCase>& each) {
                             return std::string(each.param.name);
                         });

// The categories drive the report: the talk exists, but with no category row OnNewDocument returns
// false, leaves no lines and gives message 12299.
TEST_F(TalksByCategoryTest, NoCategoriesMakeNoReport) {
    addTalk(1, QStringLiteral("Lost"), QStringLiteral("X"));
    auto document = talksByCategoryDocument(storedSetup());
    EXPECT_FALSE(document->OnNewDocument());
    EXPECT_EQ(document->GetLineCount(), 0);
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("12299")});
}

// The setup pointer looks into record, and OnKillActive changes the flags seen through it, so
// record must stay alive until the page is left.
TEST_F(TalksByCategoryTest, PageShowsAndStoresTheChoice) {
    CTalksByCatSetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    const auto* setup = dynamic_cast<const CTalksByCatSetup*>(record.get());
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->SortByNumber, 1);
    EXPECT_EQ(setup->SortByTheme, 0);
    ASSERT_TRUE(page.OnSetActive());
    auto* number = page.findChild<QRadioButton*>(QStringLiteral("radio1002"));
    auto* theme = page.findChild<QRadioButton*>(QStringLiteral("radio1003"));
    EXPECT_TRUE(number->isChecked());
    theme->click();
    EXPECT_FALSE(number->isChecked());
    theme->click();
    EXPECT_TRUE(theme->isChecked());
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(setup->SortByNumber, 0);
    EXPECT_EQ(setup->SortByTheme, 1);
    // The fallback -5 differs from the expected 1, so a setting that was never written fails the
    // check.
    EXPECT_EQ(app().GetNumberSetting(TalksByCatSection, QStringLiteral("SortBy"), -5), 1);
}

// A stored 4 matches neither button, and leaving the page replaces it with -1 for no choice.
TEST_F(TalksByCategoryTest, StoredValueOfNeitherChecksNoButton) {
    app().SetNumberSetting(TalksByCatSection, QStringLiteral("SortBy"), 4);
    CTalksByCatSetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    page.OnSetActive();
    EXPECT_FALSE(page.findChild<QRadioButton*>(QStringLiteral("radio1002"))->isChecked());
    EXPECT_FALSE(page.findChild<QRadioButton*>(QStringLiteral("radio1003"))->isChecked());
    page.OnKillActive();
    EXPECT_EQ(app().GetNumberSetting(TalksByCatSection, QStringLiteral("SortBy"), -5), -1);
}

// Not compared with anything: a picture for people to look at.
TEST_F(TalksByCategoryTest, Screenshot) {
    addThreeCategories();
    auto document = talksByCategoryDocument(storedSetup());
    ASSERT_TRUE(document->OnNewDocument());
    CLumevoView view(*document);
    view.resize(480, 320);
    view.OnInitialUpdate();
    view.show();
    // Showing the view only queues its painting; processing the events draws it before the picture
    // is taken.
    QApplication::processEvents();
    SaveScreenshot(view, QStringLiteral("talks-by-category.png"));
}
