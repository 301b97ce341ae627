/*
 * Exercises the Summary Info page, a grid of 19 items that can be ticked and moved, and the two
 * preference lists behind it. The fixture reads the order from the item data of the rows, clicks
 * cells with simulated mouse events and moves rows through the spin control. Unlike the Other
 * Settings page, changes are looked for in storage after the sheet is accepted, and a cancel must
 * leave the stored lists alone. The order list holds item numbers by position, while the visible
 * list is indexed by item number.
 */
#include "OtherPagesFixture.h"
#include "PreferencesSection.h"
#include "Screenshot.h"

#include "GridCtrl.h"

#include <QTest>

namespace {

// Item numbers run from 0 to 18, and without a stored order each stands at its own position.
QList<int> defaultOrder() {
    QList<int> order;
    for (int i = 0; i < 19; ++i)
        order << i;
    return order;
}
} // namespace

class SummaryPageTest : public OtherPagesTest {
protected:
    CGridCtrl& grid() { return *m_sheet->findChild<COptionsSummaryPage*>()->Grid(); }
    // Reads the item number attached to each row instead of its caption, since captions change
    // with the labels. Row 0 is the heading and is left out.
    QList<int> shownOrder() {
        QList<int> order;
        for (int row = 1; row < grid().GetRowCount(); ++row)
            order << int(grid().GetItemData(row, 0));
        return order;
    }
    // A click on a cell of a row below the heading, as the mouse gives it.
    void click(int row, int column) {
        // Grid rows count the heading but model rows do not. With one fixed row, grid row 2 is
        // model row 1.
        const QRect cell = grid().visualRect(grid().model()->index(row - grid().GetFixedRowCount(), column));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cell.center());
    }
    // A positive step is the up arrow and moves the selected row towards the top, a negative one
    // moves it down.
    void step(int arrowSteps) { m_sheet->findChild<CSummaryOrderSpin*>()->stepBy(arrowSteps); }
};

TEST_F(SummaryPageTest, WithNothingStoredTheItemsStandInNumberOrderAllTicked) {
    showSummary();
    // The 19 items and the heading row.
    ASSERT_EQ(grid().GetRowCount(), 20);
    EXPECT_EQ(grid().GetItemText(0, 0), QStringLiteral("Summary Info"));
    EXPECT_EQ(grid().GetItemText(0, 1), QStringLiteral("Visible"));
    EXPECT_EQ(shownOrder(), defaultOrder());
    // Image 2 is the ticked state and image 1 the unticked one.
    for (int row = 1; row <= 19; ++row)
        EXPECT_EQ(grid().GetItemImage(row, 1), 2) << row;
    // In the default order an item stands one row below its number: Theme is item 1 and so on row
    // 2.
    EXPECT_EQ(grid().GetItemText(2, 0), QStringLiteral("Theme"));
    EXPECT_EQ(grid().GetItemText(12, 0), QStringLiteral("Miscellaneous #1"));
    EXPECT_EQ(grid().GetItemText(13, 0), QStringLiteral("Miscellaneous #2"));
    EXPECT_EQ(grid().GetItemText(14, 0), QStringLiteral("Miscellaneous #3"));
    EXPECT_EQ(grid().GetSelectedCellRange(), (CCellRange{1, 0, 1, 1}));
    SaveScreenshot(*m_sheet, QStringLiteral("preferences-summary-info.png"));
}

// The labels are stored before the page is shown. The second custom duty names row 13 and the
// speaker label Memo3 names row 17.
TEST_F(SummaryPageTest, CaptionsFollowTheCustomDutyNamesAndSpeakerMemos) {
    app().SetDefaultLabel(QStringLiteral("OtherLabels"), QStringLiteral("CustomBrotherAssignment2"),
                          QStringLiteral("Sound"));
    app().SetDefaultLabel(QStringLiteral("SpeakerMem"), QStringLiteral("Memo3"), QStringLiteral("Phone"));
    showSummary();
    EXPECT_EQ(grid().GetItemText(13, 0), QStringLiteral("Sound"));
    EXPECT_EQ(grid().GetItemText(17, 0), QStringLiteral("Phone"));
}

TEST_F(SummaryPageTest, HidingThemeAndMovingItLastIsStoredOnOk) {
    showSummary();
    // A click in the second column switches the tick, so the visible Theme becomes hidden.
    click(2, 1);
    EXPECT_EQ(grid().GetItemImage(2, 1), 1);
    grid().SetSelectedRange(2, 0, 2, 1);
    // From row 2 to row 19 takes 17 steps. This works because the selection travels with the moved
    // row, so each step acts on Theme again.
    for (int i = 0; i < 17; ++i)
        step(-1); // the down arrow
    EXPECT_EQ(grid().GetSelectedCellRange(), (CCellRange{19, 0, 19, 1}));
    EXPECT_EQ(grid().GetItemText(19, 0), QStringLiteral("Theme"));
    EXPECT_EQ(grid().GetItemImage(19, 1), 1);
    // One step up and one down bring Theme back to the last row, so the stored order is the same
    // as without them.
    step(1); // the up arrow
    step(-1);
    m_sheet->accept();
    const QList<int> order = numberList(QStringLiteral("SummeryInfoOrder"));
    ASSERT_EQ(order.size(), 19);
    EXPECT_EQ(order.last(), 1);
    EXPECT_EQ(order.first(), 0);
    // With item 1 at the end, item 2 moves up to the second position.
    EXPECT_EQ(order[1], 2);
    const QList<int> visible = numberList(QStringLiteral("SummeryInfoVisible"));
    ASSERT_EQ(visible.size(), 19);
    // Theme is item 1, so its mark is at index 1 although the row now stands last.
    EXPECT_EQ(visible[1], 0);
    EXPECT_EQ(visible.count(0), 1);
}

TEST_F(SummaryPageTest, MovesPastTheEndsOrWithTwoRowsSelectedDoNothing) {
    struct Case {
        const char* name;
        int first, last, arrowSteps;
    };
    // The first row cannot go up, the last cannot go down, and a selection of rows 4 and 5 does
    // not move at all.
    const Case cases[] = {{"row 1 up", 1, 1, 1}, {"row 19 down", 19, 19, -1}, {"two rows", 4, 5, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh sheet, so a wrong move in one case cannot disturb the next.
        m_sheet.reset();
        showSummary();
        grid().SetSelectedRange(c.first, 0, c.last, 1);
        step(c.arrowSteps);
        EXPECT_EQ(shownOrder(), defaultOrder());
    }
}

TEST_F(SummaryPageTest, BrokenStoredListsResetBoth) {
    // A number out of range, one repeated, and a list of 18 (shorter than the default text).
    const char* const orders[] = {"100 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18",
                                  "1 0 0 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18",
                                  "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17"};
    for (const char* order : orders) {
        SCOPED_TRACE(order);
        // The order is the broken list. The visible list below it has 19 entries that hide all
        // items, so finding all of them ticked shows that a bad order resets the visible list as
        // well.
        app().SetStringSetting(kPreferences, QStringLiteral("SummeryInfoOrder"), QString::fromLatin1(order));
        app().SetStringSetting(kPreferences, QStringLiteral("SummeryInfoVisible"),
                               QStringLiteral("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"));
        m_sheet.reset();
        showSummary();
        EXPECT_EQ(shownOrder(), defaultOrder());
        for (int row = 1; row <= 19; ++row)
            EXPECT_EQ(grid().GetItemImage(row, 1), 2) << row;
    }
}

TEST_F(SummaryPageTest, CancelStoresNothing) {
    app().SetStringSetting(kPreferences, QStringLiteral("SummeryInfoOrder"),
                           QStringLiteral("1 0 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18"));
    showSummary();
    EXPECT_EQ(grid().GetItemText(1, 0), QStringLiteral("Theme"));
    // Hides Theme and moves it down, so that both lists differ from storage when the sheet is
    // cancelled.
    click(1, 1);
    step(-1);
    m_sheet->reject();
    EXPECT_EQ(textPreference(QStringLiteral("SummeryInfoOrder")),
              QStringLiteral("1 0 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18"));
    EXPECT_EQ(textPreference(QStringLiteral("SummeryInfoVisible")), QStringLiteral("<none>"));
}
