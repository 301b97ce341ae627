/*
 * Checks that a CInputBlocker holds back mouse, keyboard and close requests for windows already
 * open, for as long as the object lives. Each test opens an InputBlockerWindow, puts a blocker in
 * scope and sends events to the widgets; the click count and the check box show what got through.
 * The order matters, since a window opened after the blocker still takes input.
 */
#include "InputBlocker.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// A window with a button that counts its clicks and a check box.
struct InputBlockerWindow {
    QWidget window;
    // Button and box are created without a parent; adding them to the layout hands them to the
    // window, which deletes them.
    QPushButton* button = new QPushButton(QStringLiteral("&Delete"));
    QCheckBox* box = new QCheckBox(QStringLiteral("Box"));
    int clicks = 0;
    InputBlockerWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(button);
        layout->addWidget(box);
        // The lambda holds this, so the object must stay where it was constructed.
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
    }
};
} // namespace

TEST(InputBlockerTest, OpenWindowsTakeNoInputWhileItLasts) {
    InputBlockerWindow open;
    {
        const CInputBlocker block;
        QTest::mouseClick(open.button, Qt::LeftButton);
        QTest::keyClick(open.button, Qt::Key_Space);
        QTest::mouseClick(open.box, Qt::LeftButton);
        // Alt+D is the shortcut that the ampersand in "&Delete" gives the button.
        QTest::keyClick(&open.window, Qt::Key_D, Qt::AltModifier);
        EXPECT_EQ(open.clicks, 0);
        EXPECT_FALSE(open.box->isChecked());
        // Nor can the user close it.
        EXPECT_FALSE(open.window.close());
        EXPECT_TRUE(open.window.isVisible());
    }
    // The blocker went out of scope at the brace above, so the same clicks work again.
    QTest::mouseClick(open.button, Qt::LeftButton);
    QTest::mouseClick(open.box, Qt::LeftButton);
    EXPECT_EQ(open.clicks, 1);
    EXPECT_TRUE(open.box->isChecked());
}

TEST(InputBlockerTest, TimersAndWindowsOpenedMeanwhileGoOn) {
    InputBlockerWindow open;
    const CInputBlocker block;
    bool fired = false;
    // A zero timer fires at the next pass of the event loop, which processEvents runs.
    QTimer::singleShot(0, [&fired] { fired = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired);
    // A message of the running work, opened after the block began, still takes a click.
    InputBlockerWindow later;
    QTest::mouseClick(later.button, Qt::LeftButton);
    EXPECT_EQ(later.clicks, 1);
    QTest::mouseClick(open.button, Qt::LeftButton);
    EXPECT_EQ(open.clicks, 0);
}
