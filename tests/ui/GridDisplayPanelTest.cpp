/*
 * Clicks through a CGridDisplayPanel with simulated mouse presses and checks what it reports, how
 * it turns pages and where it puts its cells. Fill writes the panel's public fields and then runs
 * the calls that derive page, arrows and size from them. A Recorder stands in for the owner: its
 * handler stores each note and returns takeOver, which decides whether the panel still acts on the
 * click itself. Click positions come from the panel's own rectangles, so the panel has to be
 * filled before anything is clicked.
 */
#include "GridDisplayPanel.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct Recorder {
    QList<GridDisplayNotify> notes;
    bool takeOver = false;
    // The returned function holds a pointer to this recorder, so the recorder must stay alive and
    // in place for as long as the panel may report to it.
    CGridDisplayPanel::NotifyHandler handler() {
        return [this](const GridDisplayNotify& note) {
            notes.append(note);
            return takeOver;
        };
    }
};

// A panel of the given cells, laid out and shown.
void Fill(CGridDisplayPanel& panel, const QStringList& cells, int rows, int columns) {
    // Writing the fields updates nothing by itself, so the calls below must follow. The page is
    // clamped before the arrows are updated, as their state depends on it. Fields such as the
    // title are to be set before Fill so that the size takes them in.
    panel.m_arrCells = cells;
    panel.m_nRows = rows;
    panel.m_nColumns = columns;
    panel.CreateFonts();
    panel.ClampPage();
    panel.UpdateArrows();
    panel.SizeToContent();
    panel.show();
}

QStringList Numbers(int count) {
    QStringList cells;
    for (int i = 1; i <= count; ++i)
        cells.append(QString::number(i));
    return cells;
}

void Click(CGridDisplayPanel& panel, const QRect& where) {
    QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, where.center());
}
} // namespace

TEST(GridDisplayPanelTest, FiftyOneCellsInFiveByTenMakeTwoPages) {
    CGridDisplayPanel panel;
    Fill(panel, Numbers(51), 5, 10);
    EXPECT_EQ(panel.PageCount(), 2);
    EXPECT_FALSE(panel.m_bPrevEnabled);
    EXPECT_TRUE(panel.m_bNextEnabled);

    // No handler is set yet, so this also shows that an arrow turns the page without an owner, and
    // the click leaves no note.
    Click(panel, panel.NextArrowRect());
    EXPECT_EQ(panel.m_nPage, 1);
    EXPECT_TRUE(panel.m_bPrevEnabled);
    EXPECT_FALSE(panel.m_bNextEnabled);
    // Page 1 holds the one cell left over.
    EXPECT_FALSE(panel.CellRect(0, 0).isEmpty());
    EXPECT_TRUE(panel.CellRect(0, 1).isEmpty());

    Recorder recorder;
    panel.SetNotifyHandler(recorder.handler());
    Click(panel, panel.CellRect(0, 0));
    ASSERT_EQ(recorder.notes.size(), 1);
    EXPECT_EQ(recorder.notes[0].code, 256);
    EXPECT_EQ(recorder.notes[0].action, GridDisplayNotify::Cell);
    // The index runs over all pages: 50 cells on page 0 plus position 0 on page 1. Numbers starts
    // at 1, hence the text "51".
    EXPECT_EQ(recorder.notes[0].index, 50);
    EXPECT_EQ(recorder.notes[0].text, QStringLiteral("51"));

    Click(panel, panel.PrevArrowRect());
    EXPECT_EQ(panel.m_nPage, 0);
    EXPECT_EQ(recorder.notes.last().action, GridDisplayNotify::PrevArrow);
    // A dead arrow is not hit.
    Click(panel, panel.PrevArrowRect());
    EXPECT_EQ(recorder.notes.size(), 2);
}

TEST(GridDisplayPanelTest, OwnerThatTakesTheClickKeepsThePage) {
    CGridDisplayPanel panel;
    Fill(panel, Numbers(51), 5, 10);
    Recorder recorder;
    recorder.takeOver = true;
    panel.SetNotifyHandler(recorder.handler());
    Click(panel, panel.NextArrowRect());
    ASSERT_EQ(recorder.notes.size(), 1);
    EXPECT_EQ(recorder.notes[0].action, GridDisplayNotify::NextArrow);
    EXPECT_TRUE(recorder.notes[0].text.isEmpty());
    // The arrow was reported, but the handler's true kept the panel from turning the page.
    EXPECT_EQ(panel.m_nPage, 0);
}

TEST(GridDisplayPanelTest, OnlyCellsWithTextThatAreEnabledAreReported) {
    CGridDisplayPanel panel;
    // Takes out "d" and "e", at indexes 3 and 4. Cell 1 has no text, so five clicks leave two
    // notes, for indexes 0 and 2.
    panel.m_arrDisabled = {{3, 4}};
    Fill(panel,
         {QStringLiteral("a"), QString(), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")}, 1,
         5);
    Recorder recorder;
    panel.SetNotifyHandler(recorder.handler());
    for (int column = 0; column < 5; ++column)
        Click(panel, panel.CellRect(0, column));
    ASSERT_EQ(recorder.notes.size(), 2);
    EXPECT_EQ(recorder.notes[0].index, 0);
    EXPECT_EQ(recorder.notes[1].index, 2);
    EXPECT_EQ(recorder.notes[1].column, 2);
    EXPECT_EQ(recorder.notes[1].text, QStringLiteral("c"));

    // Cells that do not react, and a title that does.
    recorder.notes.clear();
    // Both flags take effect on the next click, without another Fill. The test sets no title, so
    // the text reported is the one a new panel starts with.
    panel.m_bCellsClickable = false;
    panel.m_bTitleClickable = true;
    Click(panel, panel.CellRect(0, 0));
    Click(panel, panel.TitleRect());
    ASSERT_EQ(recorder.notes.size(), 1);
    EXPECT_EQ(recorder.notes[0].action, GridDisplayNotify::Title);
    EXPECT_EQ(recorder.notes[0].text, QStringLiteral("TEST"));
}

TEST(GridDisplayPanelTest, WithoutCellsNothingIsHit) {
    CGridDisplayPanel panel;
    Fill(panel, {}, 6, 7);
    EXPECT_EQ(panel.PageCount(), 0);
    EXPECT_FALSE(panel.m_bPrevEnabled || panel.m_bNextEnabled);
    Recorder recorder;
    panel.SetNotifyHandler(recorder.handler());
    // Clicks every 6 pixels across the whole panel, which covers the title and arrow areas as well
    // as the 6 by 7 empty positions.
    for (int y = 0; y < panel.height(); y += 6)
        for (int x = 0; x < panel.width(); x += 6)
            QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    EXPECT_TRUE(recorder.notes.isEmpty());
}

TEST(GridDisplayPanelTest, NoTitleLineLeavesTheCellsOneMarginBelowTheTop) {
    CGridDisplayPanel panel;
    panel.m_strTitle.clear();
    panel.m_nArrowMode = 3;
    Fill(panel, Numbers(3), 1, 3);
    EXPECT_EQ(panel.CellRect(0, 0).top(), panel.m_nMargin);
    // One row of cells with a margin above and one below, and nothing added for a title.
    EXPECT_EQ(panel.height(), panel.m_sizeCell.height() + 2 * panel.m_nMargin);

    // With a title line the cells start below it.
    panel.m_strTitle = QStringLiteral("Pages");
    // Filling again recomputes the layout of the same panel. Only the title has changed, and it
    // alone brings the line back, with a second margin between it and the cells.
    Fill(panel, Numbers(3), 1, 3);
    EXPECT_EQ(panel.CellRect(0, 0).top(), panel.m_sizeTitle.height() + 2 * panel.m_nMargin);
}

TEST(GridDisplayPanelTest, ColourMarkDrawsTheCellInTheMarkColour) {
    CGridDisplayPanel panel;
    // The key is the cell's index. Both cells show the same text, so cell 0 serves as the unmarked
    // comparison.
    panel.m_mapMarks.insert(1, CGridDisplayPanel::MarkColour | CGridDisplayPanel::MarkBold);
    Fill(panel, {QStringLiteral("88"), QStringLiteral("88")}, 1, 2);
    const QImage image = panel.grab().toImage();
    auto hasRed = [&](const QRect& area) {
        // The bounds are inclusive because QRect's bottom and right are the last pixels inside it.
        // One pixel strong in red and weak in green is enough, which passes over white, grey and
        // black.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 80) return true;
        return false;
    };
    EXPECT_FALSE(hasRed(panel.CellRect(0, 0)));
    EXPECT_TRUE(hasRed(panel.CellRect(0, 1)));
}
