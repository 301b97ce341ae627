#pragma once
#include <QHash>
#include <QString>
#include <optional>

// Talk themes by talk number; a number may be listed without a theme.
using TalkThemeMap = QHash<quint16, std::optional<QString>>;

// Turns talk numbers into the themes reports print.
class CTalkThemes {
public:
    static constexpr int UnrecognisedTalkNumber = 12592; // string id of the script error
    // The schedule's placeholder talk numbers: no talk assigned yet, and a home date that
    // only carries the away talks of its date. Neither is a talk anyone gives or hears.
    static constexpr int NoTalkAssigned = 1000;
    static constexpr int AwayTalksOnly = 9999;
    static bool IsPlaceholderTalk(int talkNumber) {
        return talkNumber == NoTalkAssigned || talkNumber == AwayTalksOnly;
    }

    // The theme, or "<ERROR>" when there is no map or the number is not in it. A
    // number listed without a theme also reports the script error.
    static QString GetTalkTheme(quint16 talkNumber, const TalkThemeMap* themes);
    // The text read as a number the way _wtoi reads it (leading blanks and a sign
    // allowed, 0 without digits), then GetTalkTheme.
    static QString GetTalkThemeFromText(const QString& talkNumberText, const TalkThemeMap* themes);
    static int ReadLeadingInteger(QStringView text);
};
