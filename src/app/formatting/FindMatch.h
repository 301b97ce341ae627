#pragma once

#include <QString>

// The find dialog's match rules, without regard to letter case: 0 the whole field,
// 1 any part of the field, 2 the start of the field.
inline bool MatchesFindText(int matchMode, const QString& text, const QString& pattern) {
    const QString upperText = text.toUpper();
    const QString upperPattern = pattern.toUpper();
    switch (matchMode) {
    case 0:
        return upperText == upperPattern;
    case 1:
        return upperText.contains(upperPattern);
    case 2:
        return upperText.startsWith(upperPattern);
    default:
        return false;
    }
}
