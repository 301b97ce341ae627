#include "DateFormatter.h"

#include <QStringList>
#include <array>
#include <atomic>
#include <vector>

namespace {
// Null until a filter is set, and formats then pass unchanged. Atomic, so it can be set while
// another thread formats.
std::atomic<CDateFormatter::FormatFilter> g_dateFilter{nullptr};

// Our own names for the languages whose names Qt has no data for; Sunday first.
constexpr std::array<const char16_t*, 7> TwiDaysLong = {u"Kwasida", u"Dwoda", u"Benada",  u"Wukuda",
                                                        u"Yawda",   u"Fida",  u"Memeneda"};
constexpr std::array<const char16_t*, 7> TwiDaysShort = {u"Kwa", u"Dwo", u"Ben", u"Wuk",
                                                         u"Yaw", u"Fid", u"Mem"};
constexpr std::array<const char16_t*, 7> SamoanDaysLong = {
    u"Aso Sa", u"Aso Gafua", u"Aso Lua", u"Aso Lulu", u"Aso Tofi", u"Aso Faraile", u"Aso Toona'i"};
constexpr std::array<const char16_t*, 7> SamoanDaysShort = {u"Sa",  u"Gaf", u"Lua", u"Lul",
                                                            u"Tof", u"Far", u"Too"};
constexpr std::array<const char16_t*, 12> SamoanMonthsLong = {u"Ianuari", u"Fepuari", u"Mati",   u"Aperila",
                                                              u"Me",      u"Iuni",    u"Iulai",  u"Aokuso",
                                                              u"Setema",  u"Oketopa", u"Novema", u"Tesema"};
constexpr std::array<const char16_t*, 12> SamoanMonthsShort = {
    u"Ian", u"Fep", u"Mat", u"Ape", u"Me", u"Iun", u"Iul", u"Aok", u"Set", u"Oke", u"Nov", u"Tes"};

// Percent codes and the date picture parts they become, in the order they are replaced.
constexpr std::array<std::pair<const char16_t*, const char16_t*>, 11> PictureCodes = {{
    {u"%#m", u"M"},
    {u"%m", u"MM"},
    {u"%b", u"MMM"},
    {u"%B", u"MMMM"},
    {u"%#d", u"d"},
    {u"%d", u"dd"},
    {u"%a", u"ddd"},
    {u"%A", u"dddd"},
    {u"%#y", u"y"},
    {u"%y", u"yy"},
    {u"%Y", u"yyyy"},
}};

// The codes each strftime-style format may use; others print as written, which is
// also what the format filters make of them.
constexpr QStringView DatePlainCodes = u"aAbBcdHIjmMpSUwWxXyYzZ%";
// Codes that accept the # flag. It drops leading zeros from numbers and picks the long date for c
// and x; with another letter, as in %#a, the text prints unchanged.
constexpr QStringView DateHashCodes = u"cdHIjmMSUwWxyY";
// A time format knows clock codes only, so %d stays %d and the filler date passed along with a
// time cannot show.
constexpr QStringView TimePlainCodes = u"HIMpX%";
constexpr QStringView TimeHashCodes = u"HIM";

constexpr qsizetype MaxPictureResult = 259; // a 260-character buffer with its terminator
constexpr qsizetype MaxStrfTimeResult = 255;

QString str(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Sunday 7 becomes 0 and Monday stays 1, which fits both the name tables above and the strftime
// weekday number.
int sundayFirstIndex(const QDate& date) {
    return date.dayOfWeek() % 7; // Qt counts Monday 1 to Sunday 7
}

bool convertible(const QDate& date) {
    // The range of an automation date; anything else cannot be formatted.
    return date.isValid() && date.year() >= 100 && date.year() <= 9999;
}

// The names of one database language.
struct LanguageNames {
    int language = 0;
    QLocale locale;

    QString dayName(const QDate& date, bool full) const {
        const int index = sundayFirstIndex(date);
        if (language == CDateFormatter::LanguageTwi)
            return str(full ? TwiDaysLong[index] : TwiDaysShort[index]);
        if (language == CDateFormatter::LanguageSamoan)
            return str(full ? SamoanDaysLong[index] : SamoanDaysShort[index]);
        // The locale call wants Qt's own day number, not the Sunday-first index used for the
        // tables.
        return locale.dayName(date.dayOfWeek(), full ? QLocale::LongFormat : QLocale::ShortFormat);
    }
    QString monthName(int month, bool full, bool withDay) const {
        if (language == CDateFormatter::LanguageSamoan)
            return str(full ? SamoanMonthsLong[month - 1] : SamoanMonthsShort[month - 1]);
        const auto format = full ? QLocale::LongFormat : QLocale::ShortFormat;
        // Beside a day number a month takes its declined form (Russian "марта").
        return withDay ? locale.monthName(month, format) : locale.standaloneMonthName(month, format);
    }
};

std::optional<LanguageNames> namesFor(int language, QString localeName) {
    // The C locale is a filler here: Samoan days and months both come from the tables above.
    if (language == CDateFormatter::LanguageSamoan) return LanguageNames{language, QLocale::c()};
    if (language == CDateFormatter::LanguageTwi)
        return LanguageNames{language, QLocale(QStringLiteral("ak"))}; // Akan: Twi's month names
    if (localeName == QLatin1String("tl")) localeName = QStringLiteral("fil");
    // C is accepted only when asked for by name; an unknown name ends as no value and, further up,
    // as an empty date text.
    const QLocale locale(localeName);
    // QLocale falls back to C for a name it has no data for.
    if (locale.language() == QLocale::C && localeName.compare(QLatin1String("C"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return LanguageNames{language, locale};
}

// At least 1 for a position inside the text, so loops that step by it advance. In "dd.MM" from 0
// it is 2.
qsizetype runLength(const QString& text, qsizetype from) {
    qsizetype end = from;
    while (end < text.size() && text[end] == text[from])
        ++end;
    return end - from;
}

// Whether the picture shows a day number (d or dd) outside quoted text.
bool pictureHasDayNumber(const QString& picture) {
    bool quoted = false;
    for (qsizetype i = 0; i < picture.size();) {
        if (picture[i] == QLatin1Char('\'')) {
            quoted = !quoted;
            ++i;
        } else if (!quoted && picture[i] == QLatin1Char('d')) {
            const qsizetype n = runLength(picture, i);
            // d and dd are numbers, ddd and dddd are weekday names, so "ddd MMMM" has no day
            // number while "d MMMM" has one.
            if (n <= 2) return true;
            i += n;
        } else {
            ++i;
        }
    }
    return false;
}

// The width is a minimum: 5 at width 2 gives 05, 123 stays 123, and width 0 means no padding,
// which is how the # flag drops zeros.
QString number(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// The locale's long time without its time-zone part.
QString longTimeFormat(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        // A t inside quotes is literal text and stays. "HH:mm:ss t" becomes "HH:mm:ss " and the
        // final trim takes off the blank left behind.
        if (!quoted && c == QLatin1Char('t')) continue;
        result += c;
    }
    return result.trimmed();
}

bool isCLocale(const QLocale& locale) {
    return locale.language() == QLocale::C;
}

// The run-time library's C locale forms where the locale is C.
QString shortDate(const QDate& date, const QLocale& locale) {
    return isCLocale(locale) ? locale.toString(date, QStringLiteral("MM/dd/yy"))
                             : locale.toString(date, QLocale::ShortFormat);
}
QString longDate(const QDate& date, const QLocale& locale) {
    return isCLocale(locale) ? locale.toString(date, QStringLiteral("dddd, MMMM dd, yyyy"))
                             : locale.toString(date, QLocale::LongFormat);
}
QString longTime(const QTime& time, const QLocale& locale) {
    return isCLocale(locale) ? locale.toString(time, QStringLiteral("HH:mm:ss"))
                             : locale.toString(time, longTimeFormat(locale));
}

// StrfTime has checked the code against its set, so the default branch is reached by %% alone.
// noPad stands for the # flag.
QString strfCode(QChar code, bool noPad, const QDateTime& when, const QLocale& locale) {
    const QDate date = when.date();
    const QTime time = when.time();
    const auto num = [noPad](int value, int width) { return number(value, noPad ? 0 : width); };
    const int yday = date.dayOfYear() - 1;
    const int wday = sundayFirstIndex(date);
    switch (code.unicode()) {
    case 'a':
        return locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
    case 'A':
        return locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
    case 'b':
        return locale.standaloneMonthName(date.month(), QLocale::ShortFormat);
    case 'B':
        return locale.standaloneMonthName(date.month(), QLocale::LongFormat);
    case 'c':
        return (noPad ? longDate(date, locale) : shortDate(date, locale)) + QLatin1Char(' ') +
               longTime(time, locale);
    case 'd':
        return num(date.day(), 2);
    case 'H':
        return num(time.hour(), 2);
    case 'I':
        // Hours 0 and 12 both print 12 on the 12-hour clock, and 13 prints 01.
        return num(time.hour() % 12 == 0 ? 12 : time.hour() % 12, 2);
    case 'j':
        return num(date.dayOfYear(), 3);
    case 'm':
        return num(date.month(), 2);
    case 'M':
        return num(time.minute(), 2);
    case 'p':
        return time.hour() < 12 ? locale.amText() : locale.pmText();
    case 'S':
        return num(time.second(), 2);
    case 'U':
        // Weeks start on Sunday, and days before the first Sunday are week 0. Monday 1 January
        // 2024 gives (0 + 7 - 1) / 7 = 0, Sunday the 7th gives (6 + 7 - 0) / 7 = 1.
        return num((yday + 7 - wday) / 7, 2);
    case 'w':
        return num(wday, 1);
    case 'W':
        // The same count with weeks starting on Monday: (wday + 6) % 7 makes Monday 0, so 1
        // January 2024 gives (0 + 7 - 0) / 7 = 1.
        return num((yday + 7 - (wday + 6) % 7) / 7, 2);
    case 'x':
        return noPad ? longDate(date, locale) : shortDate(date, locale);
    case 'X':
        return longTime(time, locale);
    case 'y':
        return num(date.year() % 100, 2);
    case 'Y':
        return num(date.year(), 4);
    case 'z': {
        const int offset = when.offsetFromUtc() / 60;
        // The sign is taken off first, since division would carry it into both hours and minutes:
        // -210 minutes prints as -0330.
        const int magnitude = offset < 0 ? -offset : offset;
        return QLatin1Char(offset < 0 ? '-' : '+') + number(magnitude / 60, 2) + number(magnitude % 60, 2);
    }
    case 'Z':
        return when.timeZoneAbbreviation();
    default:
        return QStringLiteral("%"); // "%%"
    }
}

// A form with a two-digit year reads 1930 to 2029, as the system's conversion does.
QDate fixTwoDigitYear(QDate date, const QString& form) {
    // Qt reads yy as 19yy, so 05 arrives as 1905 and becomes 2005, while 30 stays 1930. Forms with
    // yyyy are left alone, since a typed 1905 is meant.
    if (date.isValid() && !form.contains(QLatin1String("yyyy")) && form.contains(QLatin1String("yy")) &&
        date.year() < 1930)
        date = date.addYears(100);
    return date;
}

QStringList userDateForms(const QLocale& locale) {
    QStringList forms;
    for (const auto format : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat}) {
        const QString form = locale.dateFormat(format);
        forms << form;
        // A two-digit form also gets a four-digit twin: dd.MM.yy adds dd.MM.yyyy. The yyyy test
        // matters, because replacing yy in such a form would double its year letters.
        if (!form.contains(QLatin1String("yyyy")) && form.contains(QLatin1String("yy")))
            forms << QString(form).replace(QLatin1String("yy"), QLatin1String("yyyy"));
    }
    forms << QStringLiteral("d MMMM yyyy") << QStringLiteral("MMMM d, yyyy") << QStringLiteral("d MMM yyyy")
          << QStringLiteral("MMM d, yyyy");
    forms.removeDuplicates();
    return forms;
}

QStringList userTimeForms(const QLocale& locale) {
    // The user's own forms come first; the fixed 24-hour and AM/PM forms after them are tried
    // whatever the locale.
    QStringList forms{locale.timeFormat(QLocale::ShortFormat),
                      longTimeFormat(locale),
                      QStringLiteral("H:mm"),
                      QStringLiteral("H:mm:ss"),
                      QStringLiteral("h:mm AP"),
                      QStringLiteral("h:mm:ss AP"),
                      QStringLiteral("h:mmAP"),
                      QStringLiteral("h AP")};
    forms.removeDuplicates();
    return forms;
}
} // namespace

void CDateFormatter::SetDateFormatFilter(FormatFilter filter) {
    g_dateFilter = filter;
}

QString CDateFormatter::ToDatePicture(const QString& format) {
    QString picture = format;
    // Plain text replacement: "%d %B %Y" becomes "dd MMMM yyyy". A code that is not in the table,
    // such as %H, stays in the picture and prints as written.
    for (const auto& [code, part] : PictureCodes)
        picture.replace(str(code), str(part));
    return picture;
}

std::optional<QString> CDateFormatter::FormatPicture(const QDate& date, const QString& picture,
                                                     int databaseLanguage, const QString& localeName) {
    const auto names = namesFor(databaseLanguage, localeName);
    if (!names) return std::nullopt;
    // Settled before the loop, because a month may come before the day number it belongs to, as in
    // "MMMM d".
    const bool withDay = pictureHasDayNumber(picture);
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture[i];
        if (c == QLatin1Char('\'')) {
            if (i + 1 < picture.size() && picture[i + 1] == QLatin1Char('\'')) {
                out += c; // '' is a quote character, inside quoted text or out
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            continue;
        }
        if (quoted) {
            out += c;
            ++i;
            continue;
        }
        // A run of one letter is a single field and its length picks the form: for the 5th, d
        // gives 5 and dd gives 05, while ddd is the short day name and dddd or longer the full
        // one.
        const qsizetype n = runLength(picture, i);
        switch (c.unicode()) {
        case 'd':
            out += n == 1   ? QString::number(date.day())
                   : n == 2 ? number(date.day(), 2)
                            : names->dayName(date, n >= 4);
            break;
        case 'M':
            out += n == 1   ? QString::number(date.month())
                   : n == 2 ? number(date.month(), 2)
                            : names->monthName(date.month(), n >= 4, withDay);
            break;
        case 'y':
            // One or two letters give the year within the century, 2005 as 5 or 05; three or more
            // give it in full.
            out += n == 1 ? QString::number(date.year() % 100)
                          : (n == 2 ? number(date.year() % 100, 2) : QString::number(date.year()));
            break;
        case 'g':
            out += QStringLiteral("A.D."); // the only era of the Gregorian calendar
            break;
        default:
            // Blanks, punctuation and letters without a meaning here print as they are, the ++a++
            // marks of FormatDateForLanguage included.
            out += QString(n, c);
            break;
        }
        i += n;
    }
    return out;
}

QString CDateFormatter::FormatDateForLanguage(const QDate& date, const QString& format, int databaseLanguage,
                                              const QString& localeName) {
    // This also guards the name tables: an invalid date has month 0, and month - 1 would index
    // before their start. FormatPicture leaves the check to its caller.
    if (!convertible(date)) return {};
    QString safe = format;
    safe.replace(QLatin1String("&speech"), QLatin1String("\""));
    // Read once into a local, so the null test and the call use the same pointer even if the
    // filter is changed meanwhile.
    if (const FormatFilter filter = g_dateFilter) safe = filter(safe);

    const bool twi = databaseLanguage == LanguageTwi;
    const bool samoan = databaseLanguage == LanguageSamoan;
    // These codes are hidden from ToDatePicture and filled in after formatting. For Twi on Sunday
    // the 5th, "%a %d" becomes "++a++ %d", then "++a++ dd", "++a++ 05" and at last "Kwa 05". A ddd
    // written directly gets the same name inside FormatPicture.
    if (twi || samoan) {
        safe.replace(QLatin1String("%a"), QLatin1String("++a++"));
        safe.replace(QLatin1String("%A"), QLatin1String("++A++"));
    }
    if (samoan) {
        safe.replace(QLatin1String("%b"), QLatin1String("++b++"));
        safe.replace(QLatin1String("%B"), QLatin1String("++B++"));
    }

    const auto text = FormatPicture(date, ToDatePicture(safe), databaseLanguage, localeName);
    // An unknown locale name and a text past the limit both end as an empty string. The length is
    // measured while the marks are still in the text.
    if (!text || text->size() > MaxPictureResult) return {};
    QString result = *text;
    if (twi || samoan) {
        const int day = sundayFirstIndex(date);
        result.replace(QLatin1String("++a++"), str(twi ? TwiDaysShort[day] : SamoanDaysShort[day]));
        result.replace(QLatin1String("++A++"), str(twi ? TwiDaysLong[day] : SamoanDaysLong[day]));
    }
    if (samoan) {
        const int month = date.month() - 1;
        result.replace(QLatin1String("++b++"), str(SamoanMonthsShort[month]));
        result.replace(QLatin1String("++B++"), str(SamoanMonthsLong[month]));
    }
    return result;
}

QString CDateFormatter::FormatDayMonthYear(const QDate& date, int databaseLanguage,
                                           const QString& localeName) {
    // This is already a picture, so ToDatePicture changes nothing, but the format filter still
    // sees it.
    return FormatDateForLanguage(date, QStringLiteral("dd MMMM yyyy"), databaseLanguage, localeName);
}

QString CDateFormatter::FormatDateText(const QString& dateText, const QString& format, int databaseLanguage,
                                       const QString& localeName, const QLocale& userLocale) {
    const QDateTime parsed = ParseDateText(dateText, userLocale);
    if (!parsed.isValid()) return {};
    return FormatDateForLanguage(parsed.date(), format, databaseLanguage, localeName);
}

QString CDateFormatter::FormatDateTextDayMonthYear(const QString& dateText, int databaseLanguage,
                                                   const QString& localeName, const QLocale& userLocale) {
    const QDateTime parsed = ParseDateText(dateText, userLocale);
    if (!parsed.isValid()) return {};
    return FormatDayMonthYear(parsed.date(), databaseLanguage, localeName);
}

QString CDateFormatter::FormatDateTextShort(const QString& dateText, const QLocale& runtimeLocale,
                                            const QLocale& userLocale) {
    const QDateTime parsed = ParseDateText(dateText, userLocale);
    // StrfTime has no range check of its own, so years outside 100 to 9999 are stopped here.
    if (!parsed.isValid() || !convertible(parsed.date())) return {};
    return StrfTime(parsed, QStringLiteral("%x"), runtimeLocale, CodeSet::Date);
}

QString CDateFormatter::FormatLocaleLongDate(const QDate& date, const QLocale& runtimeLocale) {
    if (!convertible(date)) return {};
    // The # flag asks for the long date. Midnight is there only because StrfTime takes a
    // QDateTime; %#x does not print it.
    return StrfTime(QDateTime(date, QTime(0, 0)), QStringLiteral("%#x"), runtimeLocale, CodeSet::Date);
}

QString CDateFormatter::FormatCustomTime(const QString& timeText, const QString& format,
                                         const QLocale& runtimeLocale, const QLocale& userLocale) {
    const QTime time = ParseTimeText(timeText, userLocale);
    if (!time.isValid()) return QStringLiteral("???");
    // A time alone sits on the automation calendar's day zero.
    const QString text = StrfTime(QDateTime(QDate(1899, 12, 30), time), format, runtimeLocale, CodeSet::Time);
    return text.size() > MaxStrfTimeResult ? QString() : text;
}

QString CDateFormatter::FormatMeetingTime(const QString& timeText, bool reformat, bool customTimeOn,
                                          const QString& customFormat, const QLocale& runtimeLocale,
                                          const QLocale& userLocale) {
    // The custom format wins over reformat. With neither set, the text goes back as it came,
    // unparsed, even if it is no time at all.
    if (customTimeOn) return FormatCustomTime(timeText, customFormat, runtimeLocale, userLocale);
    if (!reformat) return timeText;
    const QTime time = ParseTimeText(timeText, userLocale);
    if (!time.isValid()) return {};
    return userLocale.toString(time, longTimeFormat(userLocale));
}

QString CDateFormatter::FormatReportDate(const QDate& date, bool customDateOn, const QString& customFormat,
                                         int databaseLanguage, const QString& localeName,
                                         const QLocale& userLocale) {
    // The custom path gives an empty text both for a null date and for a year such as 50; the
    // lines below tell the two apart.
    if (customDateOn) return FormatDateForLanguage(date, customFormat, databaseLanguage, localeName);
    if (!date.isValid()) return {}; // a null date
    if (!convertible(date)) return QStringLiteral("Invalid DateTime");
    return userLocale.toString(date, QLocale::ShortFormat);
}

QString CDateFormatter::StrfTime(const QDateTime& when, const QString& format, const QLocale& locale,
                                 CodeSet codes) {
    const QStringView plain = codes == CodeSet::Date ? DatePlainCodes : TimePlainCodes;
    const QStringView hash = codes == CodeSet::Date ? DateHashCodes : TimeHashCodes;
    QString out;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = format[i];
        if (c != QLatin1Char('%')) {
            out += c;
            ++i;
        } else if (i + 1 >= n) {
            out += c; // a lone percent sign at the end
            ++i;
        } else if (format[i + 1] == QLatin1Char('#')) {
            if (i + 2 < n && hash.contains(format[i + 2])) {
                out += strfCode(format[i + 2], true, when, locale);
                i += 3;
            } else {
                // In "%#%H" at nine o'clock the second % takes no flag, so "%#" is written and
                // reading goes on at "%H", giving "%#09".
                out += QLatin1String("%#"); // what follows is read afresh
                i += 2;
            }
        } else {
            // The percent sign is itself a listed code, so "%%H" yields one percent sign, skips
            // both and prints "%H".
            const QChar code = format[i + 1];
            if (plain.contains(code))
                out += strfCode(code, false, when, locale);
            else
                out += QString(c) + code;
            i += 2;
        }
    }
    return out;
}

// The first form that fits wins, so 03/04/2024 is read in the user's order of day and month. Each
// date form is tried alone, then with each time form after one blank; a date alone gets midnight.
// An invalid QDateTime means that the text was blank or nothing fitted.
QDateTime CDateFormatter::ParseDateText(const QString& text, const QLocale& userLocale) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {};
    const QStringList dateForms = userDateForms(userLocale);
    const QStringList timeForms = userTimeForms(userLocale);
    for (const QString& dateForm : dateForms) {
        const QDate date = fixTwoDigitYear(userLocale.toDate(trimmed, dateForm), dateForm);
        if (date.isValid()) return QDateTime(date, QTime(0, 0));
        for (const QString& timeForm : timeForms) {
            const QDateTime both = userLocale.toDateTime(trimmed, dateForm + QLatin1Char(' ') + timeForm);
            if (both.isValid()) return QDateTime(fixTwoDigitYear(both.date(), dateForm), both.time());
        }
    }
    // The ISO forms, the database's own among them.
    for (const auto* form : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime parsed = QDateTime::fromString(trimmed, QLatin1String(form));
        if (parsed.isValid()) return parsed;
    }
    const QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODate);
    if (iso.isValid()) return iso;
    return {};
}

QTime CDateFormatter::ParseTimeText(const QString& text, const QLocale& userLocale) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {};
    for (const QString& form : userTimeForms(userLocale)) {
        const QTime time = userLocale.toTime(trimmed, form);
        if (time.isValid()) return time;
    }
    // Not a bare time: a date with a time yields its time, and a date alone yields midnight, which
    // counts as a valid time.
    const QDateTime both = ParseDateText(trimmed, userLocale);
    return both.isValid() ? both.time() : QTime();
}

namespace {
// A picture's numbers written straight, for the pictures whose letters are
// day, month and year numbers only; anything else is left to the locale.
bool readNumericPicture(const QString& picture, std::vector<CLocaleDateTimeTexts::DatePart>& parts);
} // namespace

// m_shortDate is the switch between two ways: filled, short dates are written digit by digit;
// empty, they come from the locale. The direct way needs the digits 0 to 9 and a picture made of
// numbers and separators.
CLocaleDateTimeTexts::CLocaleDateTimeTexts(const QLocale& locale) : m_locale(locale) {
    const QString picture =
        isCLocale(locale) ? QStringLiteral("MM/dd/yy") : locale.dateFormat(QLocale::ShortFormat);
    if (locale.zeroDigit() != QLatin1String("0") || !readNumericPicture(picture, m_shortDate)) {
        // A refused picture may have left parts behind, and leftover parts would turn the direct
        // way on.
        m_shortDate.clear();
        return;
    }
    // The locale's own short date must agree on days and months of one and two digits.
    for (const QDate& sample : {QDate(2024, 3, 5), QDate(1999, 12, 31), QDate(2001, 11, 2)}) {
        // The member function writes from the parts just read, while the :: function asks the
        // locale, so any difference in padding or order shows up here.
        if (shortDate(sample) != ::shortDate(sample, locale)) {
            m_shortDate.clear();
            return;
        }
    }
}

QString CLocaleDateTimeTexts::shortDate(const QDate& date) const {
    QString out;
    out.reserve(12);
    appendShortDate(date, out);
    return out;
}

void CLocaleDateTimeTexts::appendShortDate(const QDate& date, QString& out) const {
    // The day, month and year are worked out of the day number once, not once per part.
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // The year writer produces exactly four digits, so other years go to the locale, as does an
    // invalid date, whose year is 0 here.
    if (m_shortDate.empty() || year < 1000 || year > 9999) {
        // The :: is needed: inside the class the plain name finds the member, which takes no
        // locale.
        out += ::shortDate(date, m_locale);
        return;
    }
    // Width 1 writes a tens digit only from 10 on, so 5 gives 5 and 12 gives 12, while width 2
    // gives 05. Width 4 puts thousands and hundreds first, so 2024 is written 2, 0, 2, 4.
    const auto digits = [&out](int value, int width) {
        if (width == 4) {
            out += QLatin1Char(char('0' + value / 1000));
            out += QLatin1Char(char('0' + value / 100 % 10));
        }
        if (width >= 2 || value >= 10) out += QLatin1Char(char('0' + value / 10 % 10));
        out += QLatin1Char(char('0' + value % 10));
    };
    for (const DatePart& part : m_shortDate) {
        switch (part.kind) {
        case DatePart::Text:
            out += part.text;
            break;
        case DatePart::Day:
            digits(day, 1);
            break;
        case DatePart::Day2:
            digits(day, 2);
            break;
        case DatePart::Month:
            digits(month, 1);
            break;
        case DatePart::Month2:
            digits(month, 2);
            break;
        case DatePart::Year2:
            digits(year % 100, 2);
            break;
        case DatePart::Year4:
            digits(year, 4);
            break;
        }
    }
}

QString CLocaleDateTimeTexts::DateTime(const QDateTime& when) {
    const QDate date = when.date();
    const QTime time = when.time();
    // An invalid part has no key of its own; it takes the general path.
    if (!date.isValid() || !time.isValid())
        return CDateFormatter::StrfTime(when, QStringLiteral("%c"), m_locale, CDateFormatter::CodeSet::Date);
    return DateTime(date, time);
}

QString CLocaleDateTimeTexts::DateTime(const QDate& date, const QTime& time) {
    if (!date.isValid() || !time.isValid())
        return CDateFormatter::StrfTime(QDateTime(date, time), QStringLiteral("%c"), m_locale,
                                        CDateFormatter::CodeSet::Date);
    // A short date of numbers is quicker made again than found in a table; the rows of
    // one day mostly come together, so the last day's text is kept.
    const qint64 julianDay = date.toJulianDay();
    // Clock texts are made once per millisecond of the day and then reused. The call changes the
    // tables and the last-day fields without a lock, so one object must not serve two threads at
    // once.
    auto clock = m_times.constFind(time.msecsSinceStartOfDay());
    if (clock == m_times.constEnd())
        clock = m_times.insert(time.msecsSinceStartOfDay(), longTime(time, m_locale));
    QString text;
    if (!m_shortDate.empty()) {
        // The day is written straight into the text; the text is kept whole for its day.
        if (julianDay == m_lastDay && !m_lastDayText.isNull()) {
            // With "03/05/24 10:00:00" kept and a length of 8, the first 8 characters are taken
            // and the new clock text follows. The null test above covers the first call, before
            // there is a text.
            text.reserve(m_lastDayLength + 1 + clock->size());
            text += QStringView(m_lastDayText).left(m_lastDayLength);
        } else {
            // Room for a date such as 05/03/2024 and a little more; a longer one just makes the
            // string grow.
            text.reserve(12 + 1 + clock->size());
            appendShortDate(date, text);
            m_lastDay = julianDay;
            // Measured before the clock text is added, so it marks where the date ends and stays
            // right for later rows of that day.
            m_lastDayLength = text.size();
        }
        text += QLatin1Char(' ');
        text += *clock;
        // QString shares its data on assignment, so keeping the whole text copies no characters.
        m_lastDayText = text;
        return text;
    }
    // For locales whose short date is not written directly, the slower locale text is made once
    // per day number and kept.
    auto known = m_dates.constFind(julianDay);
    if (known == m_dates.constEnd()) known = m_dates.insert(julianDay, shortDate(date));
    text.reserve(known->size() + 1 + clock->size());
    text += *known;
    text += QLatin1Char(' ');
    text += *clock;
    return text;
}

namespace {
// "d.M.yy" becomes Day, ".", Month, ".", Year2. A false result may leave the list half filled; the
// constructor clears it.
bool readNumericPicture(const QString& picture, std::vector<CLocaleDateTimeTexts::DatePart>& parts) {
    using Part = CLocaleDateTimeTexts::DatePart;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture[i];
        const qsizetype n = runLength(picture, i);
        if (c == QLatin1Char('d') && n <= 2) {
            parts.push_back({n == 1 ? Part::Day : Part::Day2, {}});
        } else if (c == QLatin1Char('M') && n <= 2) {
            parts.push_back({n == 1 ? Part::Month : Part::Month2, {}});
        } else if (c == QLatin1Char('y') && (n == 2 || n == 4)) {
            parts.push_back({n == 2 ? Part::Year2 : Part::Year4, {}});
        } else if (c.isLetter() || c == QLatin1Char('\'') || c.isDigit()) {
            return false; // names, other fields, quoted text or the locale's digits
        } else {
            // Neighbouring separators join into one Text part: ". " is two runs but a single
            // entry.
            if (parts.empty() || parts.back().kind != Part::Text) parts.push_back({Part::Text, {}});
            parts.back().text += QString(n, c);
        }
        i += n;
    }
    // An empty picture is refused, since an empty list already stands for the locale's way.
    return !parts.empty();
}
} // namespace
