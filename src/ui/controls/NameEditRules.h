#pragma once
#include <QString>
#include <optional>

// What a name edit box does with one typed character, without a window: the
// character is refused, passed or replaced by its capital.
class CNameEditRules {
public:
    bool refuseFileNameChars = false;
    bool noAutoCapitals = false; // number mode
    bool allowAnyCharacters = false;
    bool arabic = false; // the database language leaves its text alone

    // The character to insert, or nothing when it is refused. text is the whole
    // text before the key (its end decides, not the caret); wholeSelected tells
    // that the key replaces all of it.
    std::optional<QChar> Filter(QChar c, const QString& text, bool wholeSelected) const;

    // Text inserted at once (pasted, dropped), taken as if typed key by key at
    // position over a selection of selectedLength characters. Answers the whole new
    // text (before itself when every key is refused) and the caret after the insert.
    QString Insert(const QString& before, int position, int selectedLength, const QString& inserted,
                   int* caret) const;

    static bool IsFileNameChar(QChar c);
};
