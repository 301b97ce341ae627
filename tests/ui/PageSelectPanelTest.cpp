/*
 * Drives a strip of page buttons with simulated mouse clicks and checks the page it turns to, the
 * notifications its owner gets and the grid list it opens. The fixture puts the panel in a host
 * window and routes its notifications to a recorder, whose answer decides whether the panel goes
 * on with a click. Pages sets the page state and rebuilds the list, so it has to run before a test
 * clicks or reads the list.
 */
#include "PageSelectPanel.h"
#include "GridDisplayPanel.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using Panel = CPageSelectPanel;

struct Recorder {
    QList<std::pair<int, int>> notes; // code, value
    // The answer to each notification. True in reply to code 257 stops the panel from turning the
    // page.
    bool takeOver = false;
    // The handler captures this, so the recorder must stay where it is while the panel can still
    // call it.
    Panel::NotifyHandler handler() {
        return [this](const PageSelectNotify& note) {
            notes.append({note.code, note.value});
            return takeOver;
        };
    }
};

class PageSelectPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_host.resize(600, 100);
        m_host.move(100, 400);
        m_panel = new Panel(&m_host);
        m_panel->SetNotifyHandler(m_recorder.handler());
        m_host.show();
    }
    // The fields are written directly, so RebuildPageGrid has to follow to bring the list into
    // line with them.
    void Pages(int count, int current, int minListPages = -1) {
        m_panel->m_nPageCount = count;
        m_panel->m_nCurrentPage = current;
        m_panel->m_nMinListPages = minListPages;
        m_panel->RebuildPageGrid();
        m_panel->update();
    }
    void Click(int button) {
        QTest::mouseClick(m_panel, Qt::LeftButton, Qt::NoModifier, m_panel->ButtonRect(button).center());
    }
    CGridDisplayPanel& List() { return m_panel->PageList(); }

    QWidget m_host;
    Panel* m_panel = nullptr;
    Recorder m_recorder;
};
} // namespace

TEST_F(PageSelectPanelTest, DefaultSizeHoldsFiveButtons) {
    EXPECT_EQ(m_panel->size(), QSize(312, 40));
    m_panel->m_bShowFirst = false;
    m_panel->m_bShowLast = false;
    m_panel->SizeToContent();
    // Each hidden button gives back 36 pixels, so the width goes from 312 to 240.
    EXPECT_EQ(m_panel->width(), 312 - 2 * 36);
    EXPECT_TRUE(m_panel->ButtonRect(Panel::First).isEmpty());
    // With First gone, Previous takes the leftmost place instead of leaving a gap.
    EXPECT_EQ(m_panel->ButtonRect(Panel::Previous).left(), 4);
}

TEST_F(PageSelectPanelTest, HundredTwentyPagesMakeThreeListPages) {
    Pages(120, 1);
    EXPECT_EQ(List().m_nRows, 5);
    EXPECT_EQ(List().m_nColumns, 10);
    EXPECT_EQ(List().m_strWidest, QStringLiteral("888"));
    // 5 rows of 10 make 50 cells, so 120 pages need three list pages, the last with 20 entries.
    EXPECT_EQ(List().PageCount(), 3);
    EXPECT_EQ(List().m_strTitle, QStringLiteral("1 - 50 / 120"));

    Click(Panel::Display);
    ASSERT_TRUE(List().isVisible());
    for (const char* title : {"51 - 100 / 120", "101 - 120 / 120"}) {
        QTest::mouseClick(&List(), Qt::LeftButton, Qt::NoModifier, List().NextArrowRect().center());
        // Lets work queued by the click finish before the title is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(List().m_strTitle, QLatin1String(title));
    }
    QTest::mouseClick(&List(), Qt::LeftButton, Qt::NoModifier, List().PrevArrowRect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(List().m_strTitle, QStringLiteral("51 - 100 / 120"));
}

TEST_F(PageSelectPanelTest, SevenPagesMakeOneRowOfSeven) {
    Pages(7, 1, 6);
    EXPECT_EQ(List().m_nRows, 1);
    // The row has as many cells as there are pages, so it is not filled up to ten columns.
    EXPECT_EQ(List().m_arrCells.size(), 7);
    EXPECT_EQ(List().m_strTitle, QStringLiteral("1 - 7 / 7"));
}

TEST_F(PageSelectPanelTest, OnePageLeavesEveryButtonInert) {
    Pages(1, 1, 6);
    for (int button : {Panel::First, Panel::Previous, Panel::Display, Panel::Next, Panel::Last})
        Click(button);
    // Not even code 257 is sent, so the owner never hears of a click on a button that can do
    // nothing.
    EXPECT_TRUE(m_recorder.notes.isEmpty());
    EXPECT_FALSE(List().isVisible());
}

TEST_F(PageSelectPanelTest, ButtonsTurnPagesAndReportBeforeAndAfter) {
    Pages(10, 5);
    struct Case {
        const char* what;
        int button;
        int page;
    };
    // The cases build on each other: from page 5 the clicks lead to 6, 10, 9 and 1. Reordering
    // them changes the expected pages.
    const std::vector<Case> cases = {{"next", Panel::Next, 6},
                                     {"last", Panel::Last, 10},
                                     {"previous", Panel::Previous, 9},
                                     {"first", Panel::First, 1}};
    for (const Case& c : cases) {
        m_recorder.notes.clear();
        Click(c.button);
        EXPECT_EQ(m_panel->m_nCurrentPage, c.page) << c.what;
        // Code 257 carries the button before the page turns, and 258 carries the new page
        // afterwards.
        const QList<std::pair<int, int>> expected = {{257, c.button}, {258, c.page}};
        EXPECT_EQ(m_recorder.notes, expected) << c.what;
    }
}

TEST_F(PageSelectPanelTest, DeadButtonsAreInert) {
    Pages(10, 10);
    Click(Panel::Last);
    Click(Panel::Next);
    EXPECT_TRUE(m_recorder.notes.isEmpty());
    EXPECT_EQ(m_panel->m_nCurrentPage, 10);
}

TEST_F(PageSelectPanelTest, PressOnOneButtonAndReleaseOnAnotherIsNoClick) {
    Pages(10, 5);
    // Both buttons are live on page 5 of 10, so only the change of button between press and
    // release can prevent the click.
    QTest::mousePress(m_panel, Qt::LeftButton, Qt::NoModifier, m_panel->ButtonRect(Panel::Next).center());
    QTest::mouseRelease(m_panel, Qt::LeftButton, Qt::NoModifier, m_panel->ButtonRect(Panel::Last).center());
    EXPECT_TRUE(m_recorder.notes.isEmpty());
    EXPECT_EQ(m_panel->m_nCurrentPage, 5);
}

TEST_F(PageSelectPanelTest, OwnerThatTakesTheButtonOverKeepsThePage) {
    Pages(10, 5);
    m_recorder.takeOver = true;
    Click(Panel::Next);
    // The 258 is missing because the page never turned.
    const QList<std::pair<int, int>> expected = {{257, Panel::Next}};
    EXPECT_EQ(m_recorder.notes, expected);
    EXPECT_EQ(m_panel->m_nCurrentPage, 5);
}

TEST_F(PageSelectPanelTest, PickingFromTheListTurnsToThatPage) {
    Pages(30, 1, 6);
    Click(Panel::Display);
    ASSERT_TRUE(List().isVisible());
    // Opening the list sends both codes too, with 258 carrying the unchanged page 1.
    const QList<std::pair<int, int>> opened = {{257, Panel::Display}, {258, 1}};
    EXPECT_EQ(m_recorder.notes, opened);

    m_recorder.notes.clear();
    // Rows and columns count from 0, so row 1, column 2 of a ten-column grid is page 1 * 10 + 2 +
    // 1 = 13.
    QTest::mouseClick(&List(), Qt::LeftButton, Qt::NoModifier, List().CellRect(1, 2).center());
    EXPECT_EQ(m_panel->m_nCurrentPage, 13);
    EXPECT_FALSE(List().isVisible());
    // A pick in the list reports only the new page, with no 257 before it.
    const QList<std::pair<int, int>> picked = {{258, 13}};
    EXPECT_EQ(m_recorder.notes, picked);
}

TEST_F(PageSelectPanelTest, ListOpensWhereItFits) {
    Pages(120, 1);
    const QRect work = m_panel->screen()->availableGeometry();
    // Near the top of the screen the list goes below the strip.
    m_host.move(work.left() + 10, work.top());
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_panel->ListOpensAbove());
    Click(Panel::Display);
    const QRect strip(m_panel->mapToGlobal(QPoint(0, 0)), m_panel->size());
    // The list overlaps the strip by the margin instead of starting right below it.
    EXPECT_EQ(List().geometry().top(), strip.top() + strip.height() - m_panel->m_nMargin);
    EXPECT_EQ(List().geometry().center().x(), strip.center().x());
    Click(Panel::Display);
    EXPECT_FALSE(List().isVisible());

    m_host.move(work.left() + 10, work.bottom() - m_host.height());
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_panel->ListOpensAbove());
    Click(Panel::Display);
    const QRect low(m_panel->mapToGlobal(QPoint(0, 0)), m_panel->size());
    // QRect::bottom() is top + height - 1, so 1 is added to get the real lower edge.
    EXPECT_EQ(List().geometry().bottom() + 1, low.top() + m_panel->m_nMargin);

    // The host is still at the bottom, where the list would open above, so this shows that a fixed
    // position overrides the fit.
    m_panel->m_nListPosition = Panel::Below;
    EXPECT_FALSE(m_panel->ListOpensAbove());
}
