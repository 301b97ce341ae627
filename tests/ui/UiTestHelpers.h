/*
 * Drives widgets with made-up key and mouse events and prepares a database for tests. The events
 * go straight to the widget through sendEvent(), so its handlers have run by the time a helper
 * returns.
 */
#pragma once
#include "LumevoApp.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

// Types each character as its own key press and release.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // The character travels in the text alone; a handler that looks at the key code sees
        // Key_unknown.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Replaces what the clipboard held and does not put it back.
inline void pasteText(QLineEdit* edit, const QString& text) {
    QApplication::clipboard()->setText(text);
    edit->paste();
}

inline void click(QWidget* widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // The button that caused the event is named, but none is held down any more.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

inline void moveMouse(QWidget* widget, const QPoint& at) {
    // No button is held, so this is a hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Gives the open database a [Settings] row with this database language.
inline void setDatabaseLanguage(CLumevoApp& app, int language) {
    // Needs an open database that has no [Settings] table yet, as CREATE TABLE fails on an
    // existing one.
    app.GetDatabase()->ExecuteSQL(QStringLiteral(
        "CREATE TABLE [Settings] ([Language] INTEGER, [LastTalkNumberUpdate] VARCHAR(100) NULL)"));
    app.SetDatabaseLanguage(language);
}
