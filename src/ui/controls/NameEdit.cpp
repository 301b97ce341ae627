/*
 * Passes a line edit's input through CNameEditRules on two paths. A typed character is filtered in
 * keyPressEvent before it enters, while other changes by the user, such as a paste, are corrected
 * in onTextChanged afterwards. The remembered selection tells that correction what the new text
 * replaced, and two flags keep it away from typed keys and from its own result.
 */
#include "NameEdit.h"

#include "LumevoApp.h"

#include <QKeyEvent>
#include <utility>

namespace {
constexpr int ArabicLanguage = 26;
}

CNameEdit::CNameEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &CNameEdit::onTextChanged);
    connect(this, &QLineEdit::selectionChanged, this, &CNameEdit::rememberSelection);
    connect(this, &QLineEdit::cursorPositionChanged, this, &CNameEdit::rememberSelection);
}

void CNameEdit::rememberSelection() {
    m_selectionStart = hasSelectedText() ? selectionStart() : cursorPosition();
    m_selectionLength = int(selectedText().size());
}

CNameEditRules CNameEdit::currentRules() const {
    CNameEditRules rules = m_rules;
    const CLumevoApp* app = AfxGetApp();
    // Read at each call, so a change of the database language counts from the next input on.
    rules.arabic = app && app->GetDatabaseLanguage() == ArabicLanguage;
    return rules;
}

void CNameEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool character = typed.size() == 1 && typed[0].isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    // Undo and redo bring back what was typed before; it is not typed again.
    const bool history = event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
    if (!character) {
        // A paste by shortcut also comes this way, but with m_typing false, so onTextChanged
        // filters it.
        m_typing = history;
        QLineEdit::keyPressEvent(event);
        m_typing = false;
        return;
    }
    const bool wholeSelected = hasSelectedText() && selectedText().size() == text().size();
    const std::optional<QChar> c = currentRules().Filter(typed[0], text(), wholeSelected);
    if (!c) {
        // Accepting the refused key keeps it from travelling on to the parent widget.
        event->accept();
        return;
    }
    m_typing = true;
    if (*c == typed[0]) {
        QLineEdit::keyPressEvent(event);
    } else {
        QKeyEvent capital(event->type(), event->key(), event->modifiers(), QString(*c), event->isAutoRepeat(),
                          ushort(event->count()));
        QLineEdit::keyPressEvent(&capital);
    }
    m_typing = false;
}

void CNameEdit::onTextChanged(const QString& now) {
    // Stored before the early return, so m_lastText also follows typed keys and program text and
    // is right for the next change.
    const QString before = std::exchange(m_lastText, now);
    // Typed keys were filtered on the way in; text set by the program is taken as it is.
    if (m_typing || m_adjusting || !isModified()) return;

    // Whatever else changed the text (paste, drop) replaced the selection it had;
    // when the change does not fit that, the part between the common beginning
    // and the common end.
    qsizetype head = m_selectionStart;
    qsizetype replaced = m_selectionLength;
    const qsizetype kept = before.size() - replaced;
    // Pasting "XY" over "bc" in "abcd" gives "aXYd": head 1, replaced 2, kept 2, so one character
    // must agree at each end.
    const bool fits = head + replaced <= before.size() && now.size() >= kept &&
                      QStringView(now).left(head) == QStringView(before).left(head) &&
                      QStringView(now).right(kept - head) == QStringView(before).right(kept - head);
    if (!fits) {
        const qsizetype shorter = std::min(before.size(), now.size());
        head = 0;
        while (head < shorter && before[head] == now[head])
            ++head;
        qsizetype tail = 0;
        // The limit keeps the two common parts from overlapping: "aa" grown to "aaa" gives head 2,
        // tail 0 and one inserted character.
        while (tail < shorter - head && before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
            ++tail;
        replaced = before.size() - head - tail;
    }
    const QString inserted = now.mid(head, now.size() - (before.size() - replaced));
    if (inserted.isEmpty()) return;

    int caret = 0;
    const QString filtered = currentRules().Insert(before, int(head), int(replaced), inserted, &caret);
    if (filtered == now) return;
    m_adjusting = true;
    setText(filtered);
    setCursorPosition(caret);
    // setText clears the modified flag, although the user did change the text.
    setModified(true);
    m_adjusting = false;
}
