#pragma once
#include "TalkThemes.h"

#include <QDate>
#include <QString>

// Date, time and talk-theme formatting for reports and scripts. Never
// instantiated: every function is called on the class. The date functions print
// in the database language of the running application.
class CFormatUtility {
public:
    virtual ~CFormatUtility() = default;

    // User formats use strftime's percent codes. These filters never reject a
    // format: every percent sequence they do not know becomes literal text.
    static QString ValidateDateFormat(const QString& format);
    static QString ValidateTimeFormat(const QString& format);

    // The date in the database language; "" for a date that cannot be formatted
    // or a language whose names are unknown.
    static QString FormatDateForLanguage(const QDate& date, const QString& format);
    // A date text the user typed, then FormatDateForLanguage; "" when it does not parse.
    static QString FormatDateText(const QString& dateText, const QString& format);
    static QString FormatDayMonthYear(const QDate& date);
    static QString FormatDateTextDayMonthYear(const QString& dateText);
    // A date text as the run-time locale's short date; "" when it does not parse.
    static QString FormatDateTextShort(const QString& dateText);
    // The custom time format when it is on; else the text as it is, or in the
    // user's locale when reformat is set.
    static QString FormatMeetingTime(const QString& timeText, bool reformat);

    // Themes as CLumevoApp::LoadTalkThemeMap reads them; "<ERROR>" when the number is unknown.
    static QString GetTalkTheme(quint16 talkNumber, const TalkThemeMap* themes);
    static QString GetTalkThemeFromText(const QString& talkNumberText, const TalkThemeMap* themes);
};
