/*
 * Decides what a name box accepts, one character at a time. Insert runs pasted text through Filter
 * key by key, so typing and pasting obey the same rules.
 */
#include "NameEditRules.h"

namespace {
// What the C library calls punctuation: every visible character that is no letter or digit.
bool isPunctuation(QChar c) {
    return c.isPunct() || c.isSymbol();
}

// "Mc" counts only after a space: the letter after "Anna Mc" becomes a capital, but not the one
// after a text that is just "Mc".
bool needsCapital(const QString& text) {
    return text.endsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char('/')) ||
           text.endsWith(QLatin1Char('-')) || text.endsWith(QLatin1Char('\'')) ||
           text.endsWith(QLatin1String(" Mc"));
}
} // namespace

bool CNameEditRules::IsFileNameChar(QChar c) {
    return QStringLiteral("\\/:*?\"<>|").contains(c);
}

std::optional<QChar> CNameEditRules::Filter(QChar c, const QString& text, bool wholeSelected) const {
    // Tested first, so either switch also lifts the file name rule and number mode.
    if (arabic || allowAnyCharacters) return c;
    if (refuseFileNameChars && IsFileNameChar(c)) return std::nullopt;
    if (noAutoCapitals) {
        if (c.isLetter() || isPunctuation(c)) return std::nullopt;
        // A number cannot begin with 0, yet 10 and 100 can be typed.
        if (c == QLatin1Char('0') && (text.isEmpty() || text == QLatin1String("0"))) return std::nullopt;
        return c;
    }
    if (!c.isLetter() && !isPunctuation(c) && !c.isSpace()) return c;
    if (text.isEmpty() || wholeSelected) {
        if (c == QLatin1Char(' ')) return std::nullopt;
        return c.isLetter() ? c.toUpper() : c;
    }
    if (c.isLetter() && !c.isUpper() && needsCapital(text)) return c.toUpper();
    return c;
}

QString CNameEditRules::Insert(const QString& before, int position, int selectedLength,
                               const QString& inserted, int* caret) const {
    const QString head = before.left(position);
    const QString tail = before.mid(position + selectedLength);
    const bool wholeSelected = selectedLength > 0 && selectedLength == before.size();
    QString typed;
    for (const QChar key : inserted) {
        // Until a key gets through, the selection stands and the keys see the text as it was.
        const std::optional<QChar> c =
            typed.isEmpty() ? Filter(key, before, wholeSelected) : Filter(key, head + typed + tail, false);
        // With " b" pasted into an empty box the space is refused, typed stays empty, and b still
        // counts as the first key and becomes B.
        if (c) typed += *c;
    }
    if (typed.isEmpty()) {
        // With every key refused the selected text stays, and the caret goes to its end.
        if (caret) *caret = position + selectedLength;
        return before;
    }
    if (caret) *caret = int(head.size() + typed.size());
    return head + typed + tail;
}
