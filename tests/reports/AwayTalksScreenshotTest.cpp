/*
 * Stores five talks of March 2024, draws them once as a grid and once as slips, and saves the
 * pictures. Each view goes the same way: a setup makes a document, OnNewDocument fills it, and the
 * view is sized, filled and saved in that order. The only checks are that both documents load and
 * that no message appears.
 */
#include "AwayTalksFixture.h"
#include "Screenshot.h"

#include "LumevoView.h"

#include <QApplication>
#include <QDir>
#include <QImage>

// Not compared with anything: pictures of an Away Talks grid and of its slips, for people to look at.
class AwayTalksScreenshotTest : public AwayTalksTest {
protected:
    void SetUp() override {
        AwayTalksTest::SetUp();
        addMeetingCongregation(QStringLiteral("St. John's"), QStringLiteral("7:30 PM"));
        addMeetingCongregation(QStringLiteral("North"), QStringLiteral("10 AM"));
        setCongregationColumn(QStringLiteral("North"), QStringLiteral("memo1"),
                              QStringLiteral("Gate code 4711"));
        setCongregationColumn(QStringLiteral("North"), QStringLiteral("Coordinator"),
                              QStringLiteral("Ed Grey"));
        // The talks differ so that the pictures show the special cases: a tentative one for the
        // highlight, one with its own time of 6:15 PM, and number 555, which has no title.
        addAwayTalkRow(QDate(2024, 3, 3), QStringLiteral("St. John's"), QStringLiteral("John Brown"), 45);
        addAwayTalkRow(QDate(2024, 3, 10), QStringLiteral("North"), QStringLiteral("Adam Smith"), 12, true);
        addAwayTalkRow(QDate(2024, 3, 17), QStringLiteral("North"), QStringLiteral("Carl White"), 60, false,
                       QStringLiteral("6:15 PM"));
        addAwayTalkRow(QDate(2024, 3, 24), QStringLiteral("St. John's"), QStringLiteral("Dave Black"), 555);
        addAwayTalkRow(QDate(2024, 3, 31), QStringLiteral("North"), QStringLiteral("Ed Green"), 12);
    }
    void save(QWidget& widget, const char* name) { SaveScreenshot(widget, QLatin1String(name)); }
};

TEST_F(AwayTalksScreenshotTest, TheGridAndTheSlips) {
    auto setup = awaySetup(QDate(2024, 3, 1), QDate(2024, 3, 31));
    setup->ShowHorzGrid = true;
    setup->ShowVertGrid = true;
    setup->HighlightTentative = true;
    auto grid = awayDocument(std::move(setup));
    ASSERT_TRUE(grid->OnNewDocument());
    CLumevoView gridView(*grid);
    // Sized before OnInitialUpdate, so the first fill already works with the picture's width and
    // height.
    gridView.resize(720, 240);
    gridView.OnInitialUpdate();
    save(gridView, "away-talks-grid.png");

    // The first record was moved into the grid's document, so the slips need a new one.
    setup = awaySetup(QDate(2024, 3, 1), QDate(2024, 3, 31));
    setup->CreateAwaySlips = true;
    // Item 0 is memo1 and item 5 is Coordinator. North has both filled and St. John's has neither,
    // so the slips show memo lines with and without text.
    setup->MemoOrder = {0, 5};
    setup->MemoTexts = {"Gate", "Coordinator"};
    auto slips = awayDocument(std::move(setup));
    ASSERT_TRUE(slips->OnNewDocument());
    CLumevoView slipsView(*slips);
    slipsView.resize(1060, 820);
    slipsView.OnInitialUpdate();
    save(slipsView, "away-talk-slips-view.png");
    save(*slipsView.SlipsCanvas(), "away-talk-slips-canvas.png");
    EXPECT_EQ(MessageTexts(messages()), QStringList());
}
