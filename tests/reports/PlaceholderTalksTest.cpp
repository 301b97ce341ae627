/*
 * Runs four report types over the same three talk dates and checks which of them reach the grid.
 * The set-up replaces the talk titles and categories with a small known set and then adds the
 * talks. A case supplies a report type with its setup; the document collects the rows, the view
 * turns them into a grid, and the test compares one grid column with the expected texts. The talk
 * lists must show only talk 3, while the Hospitality List drops just the date that has no home
 * speaker.
 */
#include "ReportsFixture.h"

#include "GridCtrl.h"
#include "HospitalitySetup.h"
#include "LumevoView.h"
#include "TalksByCatSetup.h"
#include "TalksListSetup.h"
#include "TalksReviewSetup.h"

#include <functional>
#include <memory>
#include <utility>

namespace {
struct PlaceholderReportCase {
    const char* name;
    int type;
    // A function rather than a finished setup, because the case has to be copyable and a
    // unique_ptr is not. A run of the test thus gets a setup of its own to hand over.
    std::function<std::unique_ptr<CReportSetup>()> setup;
    int column;
    // The texts of that column from the top row down. Rows without a talk number count too and
    // appear as empty strings, so a stray or missing row fails the comparison.
    QStringList shown;
};
} // namespace

// Talk 3 given on 3 March 2024, a date on 10 March that only carries away talks (9999) and
// one on 17 March whose talk is not chosen yet (1000), with the titles the schema upgrade keeps.
class PlaceholderTalksTest : public ReportsTest, public ::testing::WithParamInterface<PlaceholderReportCase> {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // With the old titles and categories gone, the three titles added below are the only ones
        // a report can find.
        exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        exec(QStringLiteral("DELETE FROM [Public Talk Categories]"));
        exec(QStringLiteral("INSERT INTO [Public Talk Categories] (Category, Description) VALUES ('NS', "
                            "'Not Specified')"));
        // The placeholders get a title and a category just like talk 3, so they cannot drop out of
        // a report merely because a lookup fails. The theme of 9999 is a single blank, not an
        // empty text.
        for (const auto& [number, theme] :
             {std::pair{3, "Faith"}, std::pair{1000, "To Be Arranged"}, std::pair{9999, " "}})
            exec(
                QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], Theme, Category) VALUES (?, "
                               "?, 'NS')"),
                {number, QString::fromLatin1(theme)});
        addHomeTalk(QDate(2024, 3, 3), QStringLiteral("North"), QStringLiteral("Ann"), 3);
        // Speaker and congregation are single blanks as well, so a test for an empty text alone
        // would not recognise this date.
        addHomeTalk(QDate(2024, 3, 10), QStringLiteral(" "), QStringLiteral(" "), 9999);
        addHomeTalk(QDate(2024, 3, 17), QStringLiteral("South"), QStringLiteral("Bob"), 1000);
    }
};

// A placeholder is never a talk given or heard: the lists of talks leave it out, and the
// Hospitality List has nobody to host on a date without a home talk.
TEST_P(PlaceholderTalksTest, IsNoTalkOfTheReport) {
    auto document = typedDocument(GetParam().type, GetParam().setup());
    ASSERT_TRUE(document->OnNewDocument());
    // The view is built after the document has its rows, and being declared later it is destroyed
    // before the document it refers to.
    CLumevoView view(*document);
    view.OnInitialUpdate();
    const CGridCtrl& grid = *view.Grid();
    QStringList shown;
    for (int row = 0; row < grid.GetRowCount(); ++row)
        shown << grid.GetItemText(row, GetParam().column);
    EXPECT_EQ(shown, GetParam().shown);
    // Report type 8 shows one grid row that the line count leaves out: two rows on show make one
    // line. The other types count each row shown, so the three rows of the category report make
    // three lines.
    EXPECT_EQ(document->GetLineCount(), document->GetReportType() == 8 ? shown.size() - 1 : shown.size());
}

INSTANTIATE_TEST_SUITE_P(
    Reports, PlaceholderTalksTest,
    ::testing::Values(PlaceholderReportCase{"TalksList", 1,
                                            [] {
                                                auto setup = std::make_unique<CTalksListSetup>();
                                                setup->IncludeNumber = setup->IncludeTheme = 1;
                                                setup->SortByNumber = setup->Ascending = 1;
                                                return setup;
                                            },
                                            0, QStringList{QStringLiteral("3")}},
                      PlaceholderReportCase{"TalksByCategory", 0,
                                            [] {
                                                auto setup = std::make_unique<CTalksByCatSetup>();
                                                setup->SortByNumber = 1;
                                                return setup;
                                            },
                                            0, QStringList{QString(), QString(), QStringLiteral("3")}},
                      PlaceholderReportCase{"TalksAnnualReview", 8,
                                            [] {
                                                auto setup = std::make_unique<CTalksReviewSetup>();
                                                // A span of the single year 2024 takes in all three
                                                // dates, so the year cannot be what keeps the
                                                // placeholders out.
                                                setup->YearMin = setup->YearMax = 2024;
                                                setup->TalkLimit = 9999;
                                                return setup;
                                            },
                                            0, QStringList{QString(), QStringLiteral("3")}},
                      PlaceholderReportCase{"HospitalityList", 5,
                                            [] {
                                                auto setup = std::make_unique<CHospitalitySetup>();
                                                // Bob stays in this list although his talk is still
                                                // 1000, because he is a visiting speaker on 17 March
                                                // all the same. Only 10 March has no row.
                                                setup->DisplayAll = true;
                                                return setup;
                                            },
                                            1, QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}}),
    [](const ::testing::TestParamInfo<PlaceholderReportCase>& each) { return std::string(each.param.name); });
