/*
 * Checks that the wait cursor stays up while at least one of its objects lives: when nested,
 * during another window's event loop, and when made on another thread. IsActive follows the
 * objects at once, while the visible cursor is checked after the interface thread has processed
 * its events.
 */
#include "PersistentWaitCursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {
bool waitCursorShown() {
    // Qt returns null when no override cursor is set, hence the test before shape() is read.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}
} // namespace

TEST(PersistentWaitCursorTest, NestedCursorsLastUntilTheOuterOneEnds) {
    EXPECT_FALSE(CPersistentWaitCursor::IsActive());
    {
        CPersistentWaitCursor outer;
        {
            CPersistentWaitCursor inner;
            EXPECT_TRUE(waitCursorShown());
        }
        EXPECT_TRUE(CPersistentWaitCursor::IsActive());
        EXPECT_TRUE(waitCursorShown());
    }
    EXPECT_FALSE(CPersistentWaitCursor::IsActive());
    EXPECT_FALSE(waitCursorShown());
}

TEST(PersistentWaitCursorTest, StaysWhileAnotherWindowRunsItsEvents) {
    CPersistentWaitCursor cursor;
    QDialog box;
    // Fires once exec() runs its loop, so the box closes by itself and the test goes on.
    QTimer::singleShot(0, &box, &QDialog::accept);
    box.exec();
    EXPECT_TRUE(waitCursorShown());
}

TEST(PersistentWaitCursorTest, CursorsMadeOnAnotherThreadShowOnTheInterfaceThread) {
    std::unique_ptr<CPersistentWaitCursor> cursor;
    // The join makes sure the object exists before IsActive is asked.
    std::thread([&] { cursor = std::make_unique<CPersistentWaitCursor>(); }).join();
    EXPECT_TRUE(CPersistentWaitCursor::IsActive());
    QCoreApplication::processEvents();
    EXPECT_TRUE(waitCursorShown());
    std::thread([&] { cursor.reset(); }).join();
    EXPECT_FALSE(CPersistentWaitCursor::IsActive());
    QCoreApplication::processEvents();
    EXPECT_FALSE(waitCursorShown());
}
