/*
 * Keeps one override cursor up while a shared count of instances is above zero. Constructor and
 * destructor change the atomic count on their own thread, then have the cursor brought in line on
 * the application's thread, at once or through its event queue.
 */
#include "PersistentWaitCursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <atomic>

namespace {
std::atomic<int> g_count{0};
bool g_shown = false; // user-interface thread only

// Brings the cursor in line with the count; runs on the user-interface thread.
void applyCursor() {
    const bool active = CPersistentWaitCursor::IsActive();
    // Override cursors stack in Qt, so only a change between zero and non-zero may push or pop
    // one. A queued call reads the count as it is when it runs, so late calls find nothing to do.
    if (active == g_shown) return;
    g_shown = active;
    if (active)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void updateCursor() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!qobject_cast<QGuiApplication*>(application)) return;
    if (QThread::currentThread() == application->thread())
        applyCursor();
    else
        QMetaObject::invokeMethod(application, &applyCursor, Qt::QueuedConnection);
}
} // namespace

CPersistentWaitCursor::CPersistentWaitCursor() {
    g_count.fetch_add(1);
    updateCursor();
}

CPersistentWaitCursor::~CPersistentWaitCursor() {
    g_count.fetch_sub(1);
    updateCursor();
}

bool CPersistentWaitCursor::IsActive() {
    return g_count.load() > 0;
}
