/*
 * Swallows user input for a fixed set of windows through an event filter on the application
 * object. The constructor records the top-level widgets of that moment and installs the filter;
 * the destructor takes it off again. An event is tested by its type first, then traced to the
 * widget it concerns, and is dropped when that widget's window is one of those recorded.
 */
#include "InputBlocker.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {
bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// The widget an event is for: the object itself, or the widget a shortcut or action belongs to.
const QWidget* TargetWidget(const QObject* object) {
    // A shortcut or action is no widget itself, so the parent chain is climbed; null when nothing
    // on it is a widget.
    for (; object; object = object->parent())
        if (object->isWidgetType()) return static_cast<const QWidget*>(object);
    return nullptr;
}
} // namespace

CInputBlocker::CInputBlocker() {
    // Held as QPointer, an entry turns null when its window is destroyed, so a new window at the
    // same address is not taken for a blocked one.
    for (QWidget* window : QApplication::topLevelWidgets())
        m_windows.push_back(window);
    if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
}

CInputBlocker::~CInputBlocker() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

bool CInputBlocker::IsBlocked(const QWidget* widget) const {
    const QWidget* window = widget->window();
    for (const QPointer<QWidget>& blocked : m_windows)
        if (blocked == window) return true;
    return false;
}

bool CInputBlocker::eventFilter(QObject* watched, QEvent* event) {
    if (!IsUserInput(event->type())) return false;
    const QWidget* widget = TargetWidget(watched);
    if (!widget || !IsBlocked(widget)) return false;
    // A close the user asked for is refused, not passed on.
    if (event->type() == QEvent::Close) event->ignore();
    return true;
}
