/*
 * Checks that dialogs and property sheets store their place when they go away, reopen there, and
 * refuse to shrink below their first size, and that controls follow their parent's edges. The
 * placement tests work through the application's settings: a dialog is closed or destroyed and the
 * entries read back, or entries are stored first and a dialog shown. Placing on several screens is
 * tested with made-up screen lists, and the control layout with plain widgets, so neither needs a
 * particular desktop.
 */
#include "MFCPropertyPage.h"
#include "ResizeControls.h"
#include "ResizingDialog.h"
#include "ResizingMFCPropertySheet.h"
#include "TestEnvironment.h"
#include "WindowPlacement.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString Section = QStringLiteral("AutoAssign");

class SmallDialog : public CResizingDialog {
public:
    SmallDialog() : CResizingDialog(Section, 167) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Brothers to assign"), this));
    }
};

class TwoPageSheet : public CResizingMFCPropertySheet {
public:
    TwoPageSheet()
        : CResizingMFCPropertySheet(QStringLiteral("MaintainDB"), QStringLiteral("Maintain"), nullptr) {
        AddPage(new CMFCPropertyPage(QStringLiteral("Brothers")));
        AddPage(new CMFCPropertyPage(QStringLiteral("Congregations")));
    }
};
} // namespace

class PlacementTest : public AppTest {
protected:
    int stored(const char* entry, const QString& section = Section) {
        // A missing entry reads as -1.
        return app().GetNumberSetting(section, QString::fromLatin1(entry), -1);
    }
    // The order is top, left, bottom, right, and the last two are edges, not a height and a width.
    void store(int top, int left, int bottom, int right, int showCmd) {
        app().SetNumberSetting(Section, QStringLiteral("Top"), top);
        app().SetNumberSetting(Section, QStringLiteral("Left"), left);
        app().SetNumberSetting(Section, QStringLiteral("Bottom"), bottom);
        app().SetNumberSetting(Section, QStringLiteral("Right"), right);
        app().SetNumberSetting(Section, QStringLiteral("ShowCmd"), showCmd);
    }
};

TEST_F(PlacementTest, ClosedAsLeftReopensSo) {
    const struct {
        const char* what;
        Qt::WindowState state;
        int showCmd;
    } cases[] = {
        {"maximised", Qt::WindowMaximized, 3},
        {"minimised", Qt::WindowMinimized, 2},
        {"normal", Qt::WindowNoState, 1},
    };
    for (const auto& c : cases) {
        {
            SmallDialog dialog;
            dialog.show();
            // Place and size are set before the state, so that they become the normal rectangle
            // the dialog returns to.
            dialog.move(100, 120);
            dialog.resize(300, 200);
            dialog.setWindowState(c.state);
            dialog.reject();
        }
        EXPECT_EQ(stored("ShowCmd"), c.showCmd) << c.what;
        // The normal rectangle, whatever the state.
        EXPECT_EQ(stored("Top"), 120) << c.what;
        EXPECT_EQ(stored("Left"), 100) << c.what;
        // The edges are exclusive: 120 + 200 = 320 and 100 + 300 = 400, not the 319 and 399 that
        // QRect would give.
        EXPECT_EQ(stored("Bottom"), 320) << c.what;
        EXPECT_EQ(stored("Right"), 400) << c.what;

        SmallDialog again;
        again.show();
        EXPECT_EQ(again.windowState(), c.state) << c.what;
        // Only the normal state shows the stored rectangle directly, so place and size are
        // compared just there.
        if (c.state == Qt::WindowNoState) {
            EXPECT_EQ(again.frameGeometry().topLeft(), QPoint(100, 120));
            EXPECT_EQ(again.size(), QSize(300, 200));
        }
    }
}

TEST_F(PlacementTest, NothingStoredLeavesTheDialogAlone) {
    store(10, 10, 300, -1, 3); // one edge missing counts as nothing
    SmallDialog dialog;
    dialog.show();
    // The stored ShowCmd of 3 is dropped along with the incomplete rectangle, so the dialog does
    // not open maximised.
    EXPECT_EQ(dialog.windowState(), Qt::WindowNoState);
    EXPECT_EQ(dialog.size(), dialog.MinimumTrackSize());
}

TEST_F(PlacementTest, CornerOffEveryScreenComesBackWithItsSize) {
    // The rectangle is -6500 + 7000 = 500 wide and -4600 + 5000 = 400 high, which is the size
    // expected below.
    store(-5000, -7000, -4600, -6500, 1);
    SmallDialog dialog;
    dialog.show();
    const QRect work = CWindowPlacement::CurrentScreens().first().workArea;
    EXPECT_EQ(dialog.frameGeometry().topLeft(), work.topLeft());
    EXPECT_EQ(dialog.size(), QSize(500, 400));
}

TEST_F(PlacementTest, PlacedOnTheNearestScreen) {
    // A second screen to the right whose work area starts 30 pixels down (a task bar at the top).
    const QList<CWindowPlacement::Screen> screens{
        {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)},
        {QRect(1920, 0, 1280, 1024), QRect(1920, 30, 1280, 994)},
    };
    // Stored places are relative to the work area, so on the second screen top 10 becomes 10 + 30
    // = 40. A rectangle off every screen goes to the top left corner of the nearest work area: x =
    // 4000 lies past the second screen's edge at 3200 and gives (1920, 30), while y = -900 above
    // the first gives (0, 0). The size is kept in each case.
    const struct {
        const char* what;
        QRect stored, placed;
    } cases[] = {
        {"inside the first", QRect(100, 50, 400, 300), QRect(100, 50, 400, 300)},
        {"work-area coordinates of the second", QRect(2000, 10, 400, 300), QRect(2000, 40, 400, 300)},
        {"beyond the second's right edge", QRect(4000, 500, 400, 300), QRect(1920, 30, 400, 300)},
        {"above the first", QRect(300, -900, 400, 300), QRect(0, 0, 400, 300)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWindowPlacement::PlaceOnScreens(c.stored, screens), c.placed) << c.what;
}

TEST_F(PlacementTest, NeverSmallerThanFirstShown) {
    SmallDialog dialog;
    dialog.show();
    const QSize first = dialog.size();
    EXPECT_EQ(dialog.MinimumTrackSize(), first);
    // Far below the minimum, so the dialog has to hold its first size.
    dialog.resize(10, 10);
    EXPECT_EQ(dialog.size(), first);

    TwoPageSheet sheet;
    sheet.show();
    const QSize sheetMinimum = sheet.MinimumTrackSize();
    sheet.resize(10, 10);
    EXPECT_EQ(sheet.size(), sheetMinimum);
    EXPECT_EQ(sheet.minimumSize(), sheetMinimum);
    sheet.reject();
    // The sheet stores under its own section, not the one the dialogs here use.
    EXPECT_EQ(stored("ShowCmd", QStringLiteral("MaintainDB")), 1);
}

TEST_F(PlacementTest, SheetIsTwentyPixelsLargerThanItsLayoutAtLeast) {
    TwoPageSheet sheet;
    // Lays the sheet out before it is shown, because showing it is what adds the 20 pixels.
    sheet.adjustSize();
    const QSize laidOut = sheet.size();
    sheet.show();
    EXPECT_EQ(sheet.MinimumTrackSize(), laidOut + QSize(20, 20));
}

TEST_F(PlacementTest, ModelessDialogDestroyedWhileShownKeepsItsPlace) {
    {
        QWidget owner;
        auto* dialog = new SmallDialog;
        // Qt::Dialog keeps it a window of its own although it now has a parent. The owner deletes
        // it at the end of the block, without any call to close or reject.
        dialog->setParent(&owner, Qt::Dialog);
        dialog->show();
        dialog->move(40, 50);
        dialog->resize(320, 240);
    }
    EXPECT_EQ(stored("Left"), 40);
    // Bottom is the top plus the height, 50 + 240 = 290.
    EXPECT_EQ(stored("Bottom"), 290);
}

TEST(ResizeControlsTest, ModesFollowTheParentsRightAndBottomEdges) {
    const struct {
        const char* what;
        quint16 mode;
        bool right, bottom;
        // The parent grows by 50 across and 30 down, and the mode decides whether the control's
        // size or its position takes up each amount. With no right distance recorded the control
        // reaches the parent's edge, so its width becomes 450 - 10 = 440.
        QRect after;
    } cases[] = {
        {"stretch horizontally", 0, true, true, QRect(10, 10, 150, 20)},
        {"stretch vertically", 1, true, true, QRect(10, 10, 100, 50)},
        {"stretch both", 2, true, true, QRect(10, 10, 150, 50)},
        {"move horizontally", 3, true, true, QRect(60, 10, 100, 20)},
        {"move vertically", 4, true, true, QRect(10, 40, 100, 20)},
        {"move both", 5, true, true, QRect(60, 40, 100, 20)},
        {"no right distance recorded", 0, false, true, QRect(10, 10, 440, 20)},
    };
    for (const auto& c : cases) {
        QWidget parent;
        parent.resize(400, 300);
        auto* control = new QWidget(&parent);
        control->setGeometry(10, 10, 100, 20);
        CResizeControls layout(&parent);
        layout.AddControl(control, c.right, c.bottom, 5);
        layout.AddControl(control, c.right, c.bottom, c.mode); // the last values count

        parent.resize(450, 330);
        layout.Resize();
        EXPECT_EQ(control->geometry(), QRect(10, 10, 100, 20)) << c.what << ": nothing before RecordLayout";

        // The parent goes back to its first size so that the layout is recorded there. The
        // control's right edge at 110 is then 290 from the parent's, and at a width of 450 it
        // belongs at 160.
        parent.resize(400, 300);
        layout.RecordLayout();
        parent.resize(450, 330);
        layout.Resize();
        EXPECT_EQ(control->geometry(), c.after) << c.what;
    }
}

TEST(ResizeControlsTest, ControlThatIsGoneIsSkipped) {
    QWidget parent;
    parent.resize(200, 100);
    auto* gone = new QWidget(&parent);
    auto* kept = new QWidget(&parent);
    kept->setGeometry(0, 0, 50, 50);
    CResizeControls layout(&parent);
    layout.AddControl(gone, 1, 1, 2);
    layout.AddControl(kept, 1, 1, 2);
    layout.RecordLayout();
    // Deleting a child also takes it out of its parent, so the parent won't delete it again. The
    // layout was told about it and has to notice that it is gone.
    delete gone;
    parent.resize(300, 150);
    layout.Resize();
    // The kept control grows by the parent's 100 and 50 although the entry before it is gone.
    EXPECT_EQ(kept->geometry(), QRect(0, 0, 150, 100));
}
