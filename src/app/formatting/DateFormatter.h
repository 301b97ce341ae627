#pragma once
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

// Dates and meeting times as reports print them. The database language decides
// the names (its locale, or the program's own names for Twi and Samoan); the
// run-time locale serves the strftime-style formats. Every locale comes in as a
// parameter, so nothing here reads the application object.
//
// A date that cannot be formatted (invalid, or outside the years 100 to 9999)
// gives an empty text rather than an exception.
class CDateFormatter {
public:
    // Turns a user's date format into one safe to use (the date format filter).
    using FormatFilter = QString (*)(const QString&);

    static constexpr int LanguageTwi = 16;
    static constexpr int LanguageSamoan = 23;

    // Which percent codes a strftime-style format may use: the date list or the time list.
    enum class CodeSet { Date, Time };

    // The filter that makes a user's date format safe before it becomes a date
    // picture; registered once by its owner. Without one the format is used as written.
    static void SetDateFormatFilter(FormatFilter filter);

    // --- The database language ------------------------------------------
    // The date in the database language: &speech, the filter, the program's own
    // names, the percent codes as a date picture, then the picture with the names
    // of the language. "" for an invalid date or a locale that has no data.
    static QString FormatDateForLanguage(const QDate& date, const QString& format, int databaseLanguage,
                                         const QString& localeName);
    // FormatDateForLanguage with the picture "dd MMMM yyyy".
    static QString FormatDayMonthYear(const QDate& date, int databaseLanguage, const QString& localeName);
    // A date text parsed in the user's locale, then FormatDateForLanguage; "" when it does not parse.
    static QString FormatDateText(const QString& dateText, const QString& format, int databaseLanguage,
                                  const QString& localeName, const QLocale& userLocale);
    static QString FormatDateTextDayMonthYear(const QString& dateText, int databaseLanguage,
                                              const QString& localeName, const QLocale& userLocale);

    // --- The run-time locale (strftime-style) -----------------------------
    // A date text as the short date ("%x") of the run-time locale; "" when it does not parse.
    static QString FormatDateTextShort(const QString& dateText, const QLocale& runtimeLocale,
                                       const QLocale& userLocale);
    // The long date ("%#x") of the run-time locale.
    static QString FormatLocaleLongDate(const QDate& date, const QLocale& runtimeLocale);
    // A time text in the custom time format; "???" when it does not parse.
    static QString FormatCustomTime(const QString& timeText, const QString& format,
                                    const QLocale& runtimeLocale, const QLocale& userLocale);
    // A meeting time: the custom format when it is on, else unchanged or in the user's locale.
    static QString FormatMeetingTime(const QString& timeText, bool reformat, bool customTimeOn,
                                     const QString& customFormat, const QLocale& runtimeLocale,
                                     const QLocale& userLocale);
    // A report date: the custom format in the database language when it is on, else the
    // user's short date ("Invalid DateTime" for a date outside the years 100 to 9999).
    static QString FormatReportDate(const QDate& date, bool customDateOn, const QString& customFormat,
                                    int databaseLanguage, const QString& localeName,
                                    const QLocale& userLocale);

    // --- Building blocks ---------------------------------------------------
    // The percent codes of a format replaced by date picture parts, in their fixed order.
    static QString ToDatePicture(const QString& format);
    // A date picture (d, M, y, g, quoted text) with the database language's names;
    // nullopt when the language's locale has no data.
    static std::optional<QString> FormatPicture(const QDate& date, const QString& picture,
                                                int databaseLanguage, const QString& localeName);
    // Our own strftime: the codes of the set, the "#" flag (no leading zero, long
    // date for %#x and long date and time for %#c); anything else prints as written.
    static QString StrfTime(const QDateTime& when, const QString& format, const QLocale& locale,
                            CodeSet codes);
    // A date the user typed, in the user's locale with ISO forms as fallback; invalid when none fits.
    static QDateTime ParseDateText(const QString& text, const QLocale& userLocale);
    // A time the user typed, or the time of a date and time; invalid when none fits.
    static QTime ParseTimeText(const QString& text, const QLocale& userLocale);
};

// StrfTime's "%c" in one locale for many date-times, as a list fill needs it: the
// date text is made once per distinct day and the time text once per distinct
// time, so a long list asks the locale only for the values it has not seen.
class CLocaleDateTimeTexts {
public:
    explicit CLocaleDateTimeTexts(const QLocale& locale);
    // The same text as CDateFormatter::StrfTime(when, "%c", locale, CodeSet::Date).
    QString DateTime(const QDateTime& when);
    // The same for a local date-time made of the date and time, where the local clock
    // shows them (so that it keeps them as they are).
    QString DateTime(const QDate& date, const QTime& time);

    // One part of a short date picture: a day, month or year number, or literal text.
    struct DatePart {
        enum Kind { Text, Day, Day2, Month, Month2, Year2, Year4 } kind;
        QString text;
    };

private:
    QString shortDate(const QDate& date) const;
    void appendShortDate(const QDate& date, QString& out) const;

    QLocale m_locale;
    // The short date picture when it shows numbers only in ASCII digits; empty otherwise.
    std::vector<DatePart> m_shortDate;
    QHash<qint64, QString> m_dates; // by Julian day, when the locale makes each
    qint64 m_lastDay = 0;           // the day last made from the numeric picture
    QString m_lastDayText;          // a text of that day, whose first m_lastDayLength characters are the day
    qsizetype m_lastDayLength = 0;
    QHash<int, QString> m_times; // by milliseconds since midnight
};
