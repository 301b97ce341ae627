/*
 * Finds a talk's theme in the caller's map and answers "<ERROR>" when there is no map, no entry or
 * no theme. Talk numbers given as text pass through ReadLeadingInteger first, so text without
 * leading digits is looked up as talk 0.
 */
#include "TalkThemes.h"

#include "ScriptErrors.h"

#include <limits>

QString CTalkThemes::GetTalkTheme(quint16 talkNumber, const TalkThemeMap* themes) {
    const QString error = QStringLiteral("<ERROR>");
    if (!themes) return error;
    const auto found = themes->constFind(talkNumber);
    if (found == themes->constEnd()) return error;
    // An entry without a value is reported as well; a number absent from the map fails silently
    // above.
    if (found->has_value()) return **found;
    CScriptErrors::Report(UnrecognisedTalkNumber, {QString::number(talkNumber)});
    return error;
}

QString CTalkThemes::GetTalkThemeFromText(const QString& talkNumberText, const TalkThemeMap* themes) {
    // Talk numbers are 16-bit: the integer is cut to its low 16 bits, as the call passes it on.
    return GetTalkTheme(static_cast<quint16>(ReadLeadingInteger(talkNumberText)), themes);
}

int CTalkThemes::ReadLeadingInteger(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    // One above the largest int, so that "-2147483648" is still read exactly; the positive case is
    // cut back to 2147483647 at the end.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        value = std::min(value * 10 + (text[i].unicode() - '0'), limit); // saturate, no overflow
        ++i;
    }
    if (negative) return static_cast<int>(-value);
    return static_cast<int>(std::min(value, qint64(std::numeric_limits<int>::max())));
}
