/*
 * Checks the progress window that follows the pointer and draws one ring for each level.
 * CProgressLevels is tested first without a window: it decides which changes are worth a repaint,
 * and takes the time as an argument, so the test needs no waiting. The other tests show a real
 * window, set progress and compare its size, painted pixels, flags and position. Show comes before
 * SetProgress and the size checks, since it makes the window and clears the levels.
 */
#include "CursorTrackingProgressWnd.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
const QColor kRed(255, 0, 0);

// The colour at a distance from the window's centre, to the right (positive)
// or the left (negative) of it.
QColor ColourBeside(QWidget* window, int dx) {
    // The widget paints itself into the image, so nothing else on the screen can get in, and
    // see-through parts keep their alpha.
    const QImage image = window->grab().toImage();
    return image.pixelColor(window->width() / 2 + dx, window->height() / 2);
}
} // namespace

TEST(ProgressLevelsTest, QuickRepaintsRaiseTheStepAndZeroResetsIt) {
    CProgressLevels levels;
    struct Step {
        const char* what;
        int percent;
        qint64 now;
        bool repaint;
        int step; // afterwards
    };
    // A change is painted when it is at least the step, or reaches 0 or 100; a repaint within 100
    // ms of the one before raises the step by one. After 2 at 1050 the step is 2, so 3 is skipped,
    // while 4 at 1090 is painted and raises it to 3. At 1300 the 7 comes 210 ms later, so the step
    // stays 3. Going from 99 to 100 is painted though the step is 4.
    const std::vector<Step> steps = {
        {"first change", 1, 1000, true, 1},
        {"within 100 ms", 2, 1050, true, 2},
        {"one below the step", 3, 1060, false, 2},
        {"at the step, again quick", 4, 1090, true, 3},
        {"slow change keeps the step", 7, 1300, true, 3},
        {"big change", 99, 1310, true, 4},
        {"100 needs only one per cent", 100, 1400, true, 5},
        {"zero resets", 0, 1401, true, 1},
        {"one per cent repaints again", 1, 1402, true, 2},
        {"above 100 is 100", 250, 1600, true, 2},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(levels.Update(0, s.percent, s.now), s.repaint) << s.what;
        EXPECT_EQ(levels.Step(0), s.step) << s.what;
    }
    EXPECT_EQ(levels.Position(0), 100);
}

class CursorTrackingProgressTest : public AppTest {
protected:
    // m_progress is a member and would outlive the base class's TearDown, so its window is closed
    // first. A test that has already closed it does no harm: DestroyWindow then just returns
    // false.
    void TearDown() override {
        m_progress.DestroyWindow();
        AppTest::TearDown();
    }
    CCursorTrackingProgressWnd m_progress;
};

TEST_F(CursorTrackingProgressTest, DeepLevelFirstMakesAllLevelsAndGrows) {
    ASSERT_TRUE(m_progress.Show(kRed, QString()));
    QWidget* window = m_progress.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(32, 32));
    // Setting level 2 first also makes levels 0 and 1, both at 0, because the levels are numbered
    // without gaps.
    m_progress.SetProgress(2, 50);
    EXPECT_EQ(m_progress.Levels().Count(), 3);
    EXPECT_EQ(m_progress.Levels().Position(0), 0);
    EXPECT_EQ(m_progress.Levels().Position(1), 0);
    EXPECT_EQ(m_progress.Levels().Position(2), 50);
    // Three rings of 12 around a hole of 20, with 4 to spare on each side.
    EXPECT_EQ(window->size(), QSize(2 * 56 + 8, 2 * 56 + 8));

    // Level 2, the innermost ring (radius 20 to 32), is half full: the right half.
    EXPECT_EQ(ColourBeside(window, 26), kRed);
    EXPECT_EQ(ColourBeside(window, -26), QColor(Qt::white));
    // Levels 0 and 1 show no progress; the hole is see-through.
    EXPECT_EQ(ColourBeside(window, 38), QColor(Qt::white));
    // The offsets are the middles of the rings: 26 for 20 to 32, 38 for 32 to 44 and 50 for 44 to
    // 56. Level 0 is the outermost, so deeper levels lie further in.
    EXPECT_EQ(ColourBeside(window, 50), QColor(Qt::white));
    EXPECT_EQ(ColourBeside(window, 0).alpha(), 0);

    m_progress.SetProgress(0, 150);
    // 150 counts as 100, so the outermost ring is red on its left side too, which a half-full ring
    // leaves white.
    EXPECT_EQ(ColourBeside(window, -50), kRed);

    // A second Show keeps the window, with no levels.
    ASSERT_TRUE(m_progress.Show(QColor(0, 0, 255), QString()));
    EXPECT_EQ(m_progress.Window(), window);
    EXPECT_EQ(m_progress.Levels().Count(), 0);
    EXPECT_TRUE(m_progress.DestroyWindow());
    EXPECT_EQ(m_progress.Window(), nullptr);
    EXPECT_FALSE(m_progress.DestroyWindow());
}

TEST_F(CursorTrackingProgressTest, LongCaptionWidensTheWindow) {
    ASSERT_TRUE(m_progress.Show(kRed, 12588)); // "Cleaning up memory..."
    m_progress.SetProgress(0, 10);
    const QSize caption = m_progress.CaptionExtent();
    // One ring is 2 * 32 = 64 across. The caption must be wider than that, or the ring and not the
    // text would set the width checked next.
    EXPECT_GT(caption.width(), 2 * 32);
    // The window is built from half extents, so an odd caption width loses a pixel: 101 gives 2 *
    // 50 + 8 = 108.
    EXPECT_EQ(m_progress.Window()->width(), 2 * (caption.width() / 2) + 8);
    EXPECT_EQ(m_progress.Window()->height(), 2 * (caption.height() + 32) + 8);
}

TEST_F(CursorTrackingProgressTest, NeverTakesAClick) {
    ASSERT_TRUE(m_progress.Show(kRed, QString()));
    QWidget* window = m_progress.Window();
    // The window system passes every click through to the window below.
    EXPECT_TRUE(window->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(window->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
}

TEST_F(CursorTrackingProgressTest, FollowsThePointerOnlyOverTheProgramsWindows) {
    QWidget own;
    own.setGeometry(100, 100, 300, 300);
    own.show();
    ASSERT_TRUE(m_progress.Show(kRed, QString()));
    m_progress.SetProgress(1, 20);
    QWidget* window = m_progress.Window();
    EXPECT_TRUE(window->isVisible());

    const int edge = own.frameGeometry().right();
    QCursor::setPos(edge - 10, 260);
    m_progress.FollowPointer();
    EXPECT_EQ(window->pos(), QPoint(edge - 10 - window->width() / 2, 260 - window->height() / 2));

    // Elsewhere it stays where it was, also while the pointer is still over
    // the progress window itself, and catches up on return.
    const QPoint before = window->pos();
    for (const QPoint& away : {QPoint(edge + 20, 260), QPoint(edge + 300, 600)}) {
        QCursor::setPos(away);
        m_progress.FollowPointer();
        EXPECT_EQ(window->pos(), before);
    }
    // Shows that the first point away really lay under the progress window. Two levels make it 2 *
    // 44 + 8 = 96 wide; centred on edge - 10 it reaches edge + 37, past edge + 20.
    EXPECT_TRUE(window->frameGeometry().contains(QPoint(edge + 20, 260)));
    QCursor::setPos(120, 130);
    m_progress.FollowPointer();
    EXPECT_EQ(window->pos(), QPoint(120 - window->width() / 2, 130 - window->height() / 2));
}

TEST_F(CursorTrackingProgressTest, ApplicationHandsOutOneWindowEach) {
    // The factory is set before the first window is asked for. The cast below shows that the
    // window came from it; repeated calls give the same object, while the page window is another.
    app().SetProgressWindowFactory([] { return std::make_unique<CCursorTrackingProgressWnd>(); });
    ICursorTrackingProgress& render = app().GetRenderProgressWnd();
    EXPECT_EQ(&render, &app().GetRenderProgressWnd());
    EXPECT_NE(&render, &app().GetPageProgressWnd());
    ASSERT_NE(dynamic_cast<CCursorTrackingProgressWnd*>(&render), nullptr);
    EXPECT_TRUE(render.Show(kRed, 12587));
    EXPECT_TRUE(render.DestroyWindow());
}
