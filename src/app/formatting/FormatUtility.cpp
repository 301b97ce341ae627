/*
 * Connects the date formatter and the theme lookup, which take everything as parameters, to the
 * running application. A date call first fetches either the database language with its locale name
 * or the run-time locale, then passes it on with the caller's arguments. Texts typed by the user
 * are read in the system locale, whatever language the result is printed in.
 */
#include "FormatUtility.h"

#include "DateFormatter.h"
#include "LanguageTable.h"
#include "LumevoApp.h"

namespace {
// The database language and its locale name, read afresh for every call: the
// user may switch the database between two reports. Without an application
// object (tools, tests of the bare class) the database counts as English.
struct DatabaseLanguage {
    int index = 0;
    QString localeName = CLanguageTable::DatabaseLocaleName(0);
};

// The locale name is derived from the index just read, so the two belong together. ApplyLocale
// comes before the read, as it does in runtimeLocale.
DatabaseLanguage databaseLanguage() {
    DatabaseLanguage language;
    if (CLumevoApp* app = AfxGetApp()) {
        app->ApplyLocale();
        language.index = app->GetDatabaseLanguage();
        language.localeName = CLanguageTable::DatabaseLocaleName(language.index);
    }
    return language;
}

QLocale runtimeLocale() {
    CLumevoApp* app = AfxGetApp();
    // Without an application object the C locale stands in, so callers get a usable locale in
    // either case.
    if (!app) return QLocale::c();
    app->ApplyLocale();
    return app->GetRuntimeLocale();
}
} // namespace

QString CFormatUtility::FormatDateForLanguage(const QDate& date, const QString& format) {
    const DatabaseLanguage language = databaseLanguage();
    return CDateFormatter::FormatDateForLanguage(date, format, language.index, language.localeName);
}

QString CFormatUtility::FormatDateText(const QString& dateText, const QString& format) {
    const DatabaseLanguage language = databaseLanguage();
    return CDateFormatter::FormatDateText(dateText, format, language.index, language.localeName,
                                          QLocale::system());
}

QString CFormatUtility::FormatDayMonthYear(const QDate& date) {
    const DatabaseLanguage language = databaseLanguage();
    return CDateFormatter::FormatDayMonthYear(date, language.index, language.localeName);
}

QString CFormatUtility::FormatDateTextDayMonthYear(const QString& dateText) {
    const DatabaseLanguage language = databaseLanguage();
    return CDateFormatter::FormatDateTextDayMonthYear(dateText, language.index, language.localeName,
                                                      QLocale::system());
}

QString CFormatUtility::FormatDateTextShort(const QString& dateText) {
    // Both arguments are a QLocale, so the compiler would not notice a swap: the first prints the
    // date, the second reads the text.
    return CDateFormatter::FormatDateTextShort(dateText, runtimeLocale(), QLocale::system());
}

QString CFormatUtility::FormatMeetingTime(const QString& timeText, bool reformat) {
    CLumevoApp* app = AfxGetApp();
    // The custom format takes precedence over reformat, which is ignored here. Past this line no
    // custom format applies, hence the false and the empty format passed below.
    if (app && app->UseCustomTimeFormat()) return app->FormatCustomTime(timeText);
    return CDateFormatter::FormatMeetingTime(timeText, reformat, false, QString(), runtimeLocale(),
                                             QLocale::system());
}

QString CFormatUtility::GetTalkTheme(quint16 talkNumber, const TalkThemeMap* themes) {
    return CTalkThemes::GetTalkTheme(talkNumber, themes);
}

QString CFormatUtility::GetTalkThemeFromText(const QString& talkNumberText, const TalkThemeMap* themes) {
    return CTalkThemes::GetTalkThemeFromText(talkNumberText, themes);
}
