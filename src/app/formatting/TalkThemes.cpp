#include "TalkThemes.h"

#include "ScriptErrors.h"
#include "TextNumbers.h"

#include <limits>

QString CTalkThemes::GetTalkTheme(quint16 talkNumber, const TalkThemeMap* themes) {
    const QString error = QStringLiteral("<ERROR>");
    if (!themes) return error;
    const auto found = themes->constFind(talkNumber);
    if (found == themes->constEnd()) return error;
    if (found->has_value()) return **found;
    CScriptErrors::Report(UnrecognisedTalkNumber, {QString::number(talkNumber)});
    return error;
}

QString CTalkThemes::GetTalkThemeFromText(const QString& talkNumberText, const TalkThemeMap* themes) {
    // Talk numbers are 16-bit: the integer is cut to its low 16 bits, as the call passes it on.
    return GetTalkTheme(static_cast<quint16>(ReadLeadingInteger(talkNumberText)), themes);
}

int CTalkThemes::ReadLeadingInteger(QStringView text) {
    return WideAtoi(text);
}
