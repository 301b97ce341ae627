/*
 * Rewrites the edited text to its upper-case letters and moves the caret with them.
 */
#include "CodeValidator.h"

QValidator::State CCodeValidator::validate(QString& input, int& position) const {
    QString code;
    int caret = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if (c.isLetter()) code += c.isUpper() ? QString(c) : QString(c).toUpper();
        // With "a1b" and the caret at 2, one letter precedes it, so it lands at 1.
        if (i + 1 == position) caret = int(code.size());
    }
    if (code.size() > MaxLetters) return Invalid;
    input = code;
    position = position <= 0 ? 0 : caret;
    return Acceptable;
}
