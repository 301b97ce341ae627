/*
 * Checks each key press in a watched line edit before the edit box sees it: eventFilter passes the
 * key to Accepts and swallows the press when the answer is false. Accepts judges the key and the
 * character before the caret, so the contents of a paste are not examined.
 */
#include "TalkNumbersFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
bool IsDialogKey(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return true;
    default:
        return false;
    }
}
} // namespace

bool CTalkNumbersFilter::Accepts(const QString& text, int caret, int key, Qt::KeyboardModifiers modifiers,
                                 const QString& typed) {
    if (typed.isEmpty() || IsDialogKey(key)) return true;
    // The start of the text counts as after a separator, so no comma can open the list; after
    // "12," a star passes but a second comma does not.
    const bool afterSeparator = caret <= 0 || caret > text.size() || text.at(caret - 1) == QLatin1Char(',') ||
                                text.at(caret - 1) == QLatin1Char(' ');
    if (typed == QLatin1String(",")) return !afterSeparator;
    // This comes before the modifier tests, because the Shift rule would refuse a star typed with
    // Shift.
    if (typed == QLatin1String("*") || typed == QLatin1String(" ")) return afterSeparator;
    if (modifiers & Qt::ControlModifier)
        return key == Qt::Key_A || key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_X;
    if (modifiers & Qt::ShiftModifier) return typed == QLatin1String("-") || typed == QLatin1String(".");
    if (key == Qt::Key_Backspace) return true;
    const QChar c = typed.size() == 1 ? typed.at(0) : QChar();
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
}

bool CTalkNumbersFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (edit && !Accepts(edit->text(), edit->cursorPosition(), key->key(), key->modifiers(), key->text()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
