/*
 * Gives an SQLite connection the functions and text comparison that Access SQL expects, written as
 * SQLite callbacks. Install walks one process-wide table of names, argument counts and callbacks,
 * registers the entries on a connection, then adds the collation. A typical callback answers NULL
 * for a NULL argument, reads its values through the arg helpers, and turns unusable input into an
 * SQL error, which fails the statement. Dates travel as text: argDate and argDay read a value into
 * a Qt date, and formatDateTime writes results back. Add extends the table, so it has to run
 * before Install for a connection to get the new entry.
 */
#include "SqlFunctionRegistry.h"

#include "AccessSqlTranslator.h"
#include "Database.h"
#include "Services.h"
#include "TextCollation.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace {

QString argText(sqlite3_value* v) {
    // The text must be fetched before its byte count: fetching may convert the value to UTF-8, and
    // the count then belongs to that converted form.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s) {
    // The length is in bytes, two per UTF-16 unit. SQLITE_TRANSIENT makes SQLite take its own
    // copy, needed because s is often a temporary that dies when the callback returns.
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

bool isNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// Callers may pass fewer than the real argument count, so that a NULL in a trailing optional
// argument does not make the whole result NULL.
bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i])) return true;
    return false;
}

void mismatch(sqlite3_context* ctx) {
    sqlite3_result_error(ctx, "Data type mismatch in criteria expression.", -1);
}

// Always writes four-digit years and padded fields, 19 characters for ordinary years. Such texts
// sort in date order, and argDate can read them back by position.
QString formatDateTime(const QDateTime& dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A value as a date: the stored text forms, an Access literal's contents, or
// an OLE automation day number.
std::optional<QDateTime> argDate(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const double days = sqlite3_value_double(v);
        // Rejects NaN, infinities and day numbers so large that they lie far outside the calendar
        // years in use, before the conversion to whole milliseconds.
        if (!std::isfinite(days) || std::fabs(days) > 3e6) return std::nullopt;
        const QDateTime base(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
        // Day 0 is 1899-12-30 and the fraction is the time of day: 1.5 gives 1899-12-31 12:00.
        // Rounding to the millisecond keeps a fraction such as 1/3 from landing just short of
        // 08:00.
        return base.addMSecs(qint64(std::llround(days * 86400000.0)));
    }
    case SQLITE_TEXT: {
        const QString text = argText(v).trimmed();
        // The stored form, read by position: a report's WHERE calls this for every row.
        QDate storedDate;
        QTime storedTime;
        if (text.size() == 19 && CDatabase::ParseDateText(text, storedDate, storedTime)) {
            // As the general parser reads it, unless the local clock skips that time.
            QDateTime dt(storedDate, storedTime);
            // When local time skips this hour, Qt gives an invalid or shifted value. The
            // comparison notices that and leaves the text to the general parser below.
            if (dt.isValid() && dt.date() == storedDate && dt.time() == storedTime) {
                // Changes only the label, not the date and clock fields. With every result in UTC,
                // later additions and differences are free of summer time shifts.
                dt.setTimeSpec(Qt::UTC);
                return dt;
            }
        }
        QString full;
        // Dashes at positions 4 and 7 mark a year-first text. A 10-character date gets midnight
        // added, and left(19) drops fractions: "2024-01-15T10:30:00.250" becomes "2024-01-15
        // 10:30:00". Other shapes are left to the translator's literal parser.
        if (text.size() >= 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-')) {
            QString iso = text;
            if (iso.size() > 10 && (iso[10] == QLatin1Char('T'))) iso[10] = QLatin1Char(' ');
            full = iso.size() == 10 ? iso + QStringLiteral(" 00:00:00") : iso.left(19);
        } else {
            full = CAccessSqlTranslator::ParseDateLiteral(text);
        }
        QDateTime dt = QDateTime::fromString(full, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid()) {
            // Second chance for a text without seconds, such as "2024-01-15 10:30", which the
            // first pattern refuses.
            dt = QDateTime::fromString(full, QStringLiteral("yyyy-MM-dd HH:mm"));
            if (!dt.isValid()) return std::nullopt;
        }
        dt.setTimeSpec(Qt::UTC);
        return dt;
    }
    default:
        return std::nullopt;
    }
}

// A value as a day, for functions that read only the date. The stored forms are read by
// position without a local time: a stored midnight the local clock skips (a change to
// summer time at midnight) is still its day. Anything else is read as argDate reads it.
std::optional<QDate> argDay(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const unsigned char* p = sqlite3_value_text(v);
        const int bytes = sqlite3_value_bytes(v);
        // Only the two stored lengths, date alone and date with time, take this path. Nothing is
        // trimmed here, so a padded text goes on to argDate.
        if (p && (bytes == 10 || bytes == 19)) {
            char16_t wide[19];
            bool ascii = true;
            for (int i = 0; i < bytes; ++i) {
                // Each byte is widened to one UTF-16 unit, which is right only for ASCII. The flag
                // keeps any other text from being parsed in this form.
                ascii = ascii && p[i] < 0x80;
                wide[i] = char16_t(p[i]);
            }
            QDate date;
            QTime time;
            if (ascii && CDatabase::ParseDateText(QStringView(wide, bytes), date, time)) return date;
        }
    }
    const auto d = argDate(v);
    if (!d) return std::nullopt;
    return d->date();
}

void fnNow(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, formatDateTime(CServices::clock().now()));
}

void fnDate(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, formatDateTime(QDateTime(CServices::clock().today(), QTime(0, 0))));
}

// The time of day on the day dates count from, as Access keeps a time.
void fnTime(sqlite3_context* ctx, int, sqlite3_value**) {
    // Day 0 of the OLE count stands in for the missing date, so the result read back as a day
    // number would be a pure fraction below 1.
    resultText(ctx, formatDateTime(QDateTime(QDate(1899, 12, 30), CServices::clock().now().time())));
}

// Part chooses the piece at compile time: 0 is the year, 1 the month, anything else the day. One
// body thus serves three table entries with the same NULL and error handling.
template <int Part> void fnDatePiece(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const auto date = argDay(argv[0]);
    if (!date) return mismatch(ctx);
    sqlite3_result_int(ctx, Part == 0 ? date->year() : Part == 1 ? date->month() : date->day());
}

// 1 for the first day of the week; Sunday first unless told otherwise.
int weekdayOf(const QDate& date, int firstDay) {
    const int sundayBased = date.dayOfWeek() % 7; // Sunday 0
    // Adding 7 before the remainder keeps it from going negative. With Monday first (2), a Sunday
    // gives (0 - 1 + 7) % 7 + 1 = 7 and a Wednesday (3 - 1 + 7) % 7 + 1 = 3.
    return (sundayBased - (firstDay - 1) + 7) % 7 + 1;
}

void fnWeekday(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const auto d = argDay(argv[0]);
    int firstDay = argc > 1 && !isNull(argv[1]) ? sqlite3_value_int(argv[1]) : 1;
    // A first day of 0 or NULL counts as Sunday. Values outside 1 to 7 are an error, since
    // weekdayOf relies on that range.
    if (firstDay == 0) firstDay = 1;
    if (!d || firstDay < 1 || firstDay > 7) return mismatch(ctx);
    sqlite3_result_int(ctx, weekdayOf(*d, firstDay));
}

// Decides a condition for fnIIf. NULL is false, and so is text that is neither "true", "yes" nor a
// non-zero number: "-1" is true, "0" and "abc" are false.
bool truthy(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(v) != 0;
    case SQLITE_FLOAT:
        return sqlite3_value_double(v) != 0.0;
    default: {
        const QString t = argText(v).trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            return true;
        return t.toDouble() != 0.0;
    }
    }
}

void fnIIf(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // SQLite has worked out both branches before this call, so an error in the branch not chosen
    // still fails the statement. The chosen value is passed on with its own type.
    sqlite3_result_value(ctx, truthy(argv[0]) ? argv[1] : argv[2]);
}

void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (!isNull(argv[0])) return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
    // With no replacement given, NULL becomes empty text rather than 0, even where the value comes
    // from a number column.
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

// Access '&': NULL joins as empty text; only when every part is NULL is the result NULL.
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Works on UTF-8 bytes directly, which saves converting each part to UTF-16 and back. 'a',
    // NULL, 'b' gives "ab", while an empty text joined with NULL gives empty text and not NULL.
    QByteArray joined;
    bool allNull = true;
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i])) continue;
        allNull = false;
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
        if (p) joined.append(p, sqlite3_value_bytes(argv[i]));
    }
    if (allNull) return sqlite3_result_null(ctx);
    sqlite3_result_text64(ctx, joined.constData(), sqlite3_uint64(joined.size()), SQLITE_TRANSIENT,
                          SQLITE_UTF8);
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    // Counts UTF-16 units, the same units fnLeft, fnRight and fnMid cut by. A character outside
    // the basic plane therefore counts as two.
    sqlite3_result_int(ctx, int(argText(argv[0]).size()));
}

qint64 argInt(sqlite3_value* v) {
    return sqlite3_value_int64(v);
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const qint64 n = argInt(argv[1]);
    if (n < 0) return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    // The cap keeps a huge count within qsizetype on every platform. Asking for more than the text
    // holds yields the whole text.
    resultText(ctx, argText(argv[0]).left(qsizetype(std::min<qint64>(n, std::numeric_limits<int>::max()))));
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const qint64 n = argInt(argv[1]);
    if (n < 0) return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    resultText(ctx, argText(argv[0]).right(qsizetype(std::min<qint64>(n, std::numeric_limits<int>::max()))));
}

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const qint64 start = argInt(argv[1]);
    // Without a third argument the length is effectively unlimited, and the min below cuts it to
    // the text's own size.
    const qint64 length = argc > 2 ? argInt(argv[2]) : std::numeric_limits<int>::max();
    if (start < 1 || length < 0) return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    const QString s = argText(argv[0]);
    if (start > s.size()) return sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
    // SQL positions start at 1 and Qt's at 0: Mid('abcdef', 3, 2) becomes mid(2, 2), which is
    // "cd".
    resultText(ctx, s.mid(qsizetype(start - 1), qsizetype(std::min<qint64>(length, s.size()))));
}

void fnUCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toUpper());
}

void fnLCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toLower());
}

template <bool Front, bool Back> void fnTrim(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const QString s = argText(argv[0]);
    // b and e bound the part that is kept. Only the space character is dropped, not tabs or line
    // breaks. For an all-blank text the two meet and the result is empty.
    qsizetype b = 0, e = s.size();
    if (Front)
        while (b < e && s[b] == QLatin1Char(' '))
            ++b;
    if (Back)
        while (e > b && s[e - 1] == QLatin1Char(' '))
            --e;
    resultText(ctx, s.mid(b, e - b));
}

void fnInStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // InStr([start,] text, sought [, compare])
    const bool hasStart = argc >= 3 && sqlite3_value_type(argv[0]) != SQLITE_TEXT;
    // With three arguments the first one's type settles the form: text means (text, sought,
    // compare), anything else means (start, text, sought). A number searched with a compare
    // argument would therefore be taken as a start position.
    const int first = hasStart ? 1 : 0;
    // Looks at the start, text and sought arguments only. A NULL compare argument is allowed and
    // leaves the default, which ignores case.
    if (anyNull(std::min(argc, first + 2), argv)) return sqlite3_result_null(ctx);
    const qint64 start = hasStart ? argInt(argv[0]) : 1;
    if (start < 1) return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    const QString text = argText(argv[first]);
    const QString sought = argText(argv[first + 1]);
    Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    if (argc > first + 2 && !isNull(argv[first + 2]) && sqlite3_value_int(argv[first + 2]) == 0)
        cs = Qt::CaseSensitive;
    // A start one past the end is still allowed, so an empty sought text is found there; anything
    // further is simply not found.
    if (start > text.size() + 1) return sqlite3_result_int(ctx, 0);
    if (sought.isEmpty()) return sqlite3_result_int64(ctx, start);
    // indexOf gives -1 when nothing matches, so adding 1 yields both the 1-based position and 0
    // for not found. InStr(3, 'banana', 'an') searches from index 2, finds index 3 and returns 4.
    sqlite3_result_int64(ctx, text.indexOf(sought, qsizetype(start - 1), cs) + 1);
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_result_value(ctx, argv[0]);
    QString s = argText(argv[0]);
    // Blanks are removed everywhere, not just at the ends, so "1 2.50x" is read as "12.50x" and
    // gives 12.5.
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('\t'));
    s.remove(QLatin1Char('\n'));
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
    bool digits = false;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    if (digits && i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        // The exponent is taken only when a digit follows it. "1e5" is read whole, while "1e" and
        // "1e+" stop before the e and give 1.
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) ++j;
        if (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
            i = j;
            while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128)
                ++i;
        }
    }
    const double value = digits ? s.left(i).toDouble() : 0.0;
    // Whole values come back as SQL integers. The limit of 9e15 lies just under 2^53, below which
    // a double holds each whole number exactly.
    if (value == std::trunc(value) && std::fabs(value) < 9e15)
        sqlite3_result_int64(ctx, qint64(value));
    else
        sqlite3_result_double(ctx, value);
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    case SQLITE_FLOAT:
        // Fifteen digits hide binary rounding noise: 0.1 + 0.2 gives "0.3". A whole float gives
        // "2", where SQLite's own conversion would write "2.0".
        return resultText(ctx, QString::number(sqlite3_value_double(argv[0]), 'g', 15));
    default:
        return resultText(ctx, argText(argv[0]));
    }
}

// CInt and CLng round halves to even, as Access does.
template <qint64 Low, qint64 High> void fnConvertInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double value = 0;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        value = sqlite3_value_double(argv[0]);
        break;
    default: {
        bool ok = false;
        value = argText(argv[0]).trimmed().toDouble(&ok);
        if (!ok) return mismatch(ctx);
    }
    }
    const double rounded = std::nearbyint(value); // default rounding mode: half to even
    // The range is checked after rounding, so for CInt 32767.4 passes as 32767 while 32767.5
    // rounds to 32768 and overflows. NaN and infinity are stopped here as well, before the cast to
    // an integer.
    if (!std::isfinite(rounded) || rounded < double(Low) || rounded > double(High))
        return sqlite3_result_error(ctx, "Overflow", -1);
    sqlite3_result_int64(ctx, qint64(rounded));
}

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second, Invalid };

// Maps the interval codes that DateAdd, DateDiff and DatePart share. "m" is months and "n"
// minutes; an unknown code becomes Invalid, which all three callers reject before their switch, so
// their default branch means seconds.
Interval intervalOf(const QString& s) {
    const QString t = s.trimmed().toLower();
    if (t == QLatin1String("yyyy")) return Interval::Year;
    if (t == QLatin1String("q")) return Interval::Quarter;
    if (t == QLatin1String("m")) return Interval::Month;
    if (t == QLatin1String("y")) return Interval::DayOfYear;
    if (t == QLatin1String("d")) return Interval::Day;
    if (t == QLatin1String("w")) return Interval::Weekday;
    if (t == QLatin1String("ww")) return Interval::Week;
    if (t == QLatin1String("h")) return Interval::Hour;
    if (t == QLatin1String("n")) return Interval::Minute;
    if (t == QLatin1String("s")) return Interval::Second;
    return Interval::Invalid;
}

void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(3, argv)) return sqlite3_result_null(ctx);
    const auto d = argDate(argv[2]);
    const Interval iv = intervalOf(argText(argv[0]));
    if (!d || iv == Interval::Invalid) return mismatch(ctx);
    // Fractions are cut toward zero: 1.9 adds 1 and -1.9 subtracts 1.
    const qint64 n = qint64(std::trunc(sqlite3_value_double(argv[1])));
    // This bound keeps the products below, up to n * 3600, well inside 64 bits.
    if (std::llabs(n) > 4000000000LL) return sqlite3_result_error(ctx, "Overflow", -1);
    QDateTime r;
    switch (iv) {
    case Interval::Year:
        // The clamp makes the narrowing to int lossless. From a year between 100 and 9999 a step
        // of 10000 years leaves that range either way, so a clamped request still ends in the
        // error below.
        r = d->addYears(int(std::clamp<qint64>(n, -10000, 10000)));
        break;
    case Interval::Quarter:
        r = d->addMonths(int(std::clamp<qint64>(n * 3, -120000, 120000)));
        break;
    case Interval::Month:
        // Qt moves a day the target month lacks back to that month's last day: 2024-01-31 plus one
        // month is 2024-02-29.
        r = d->addMonths(int(std::clamp<qint64>(n, -120000, 120000)));
        break;
    case Interval::DayOfYear:
    case Interval::Day:
    // The weekday code adds plain calendar days, exactly like "d"; weekends are not skipped.
    case Interval::Weekday:
        r = d->addDays(n);
        break;
    case Interval::Week:
        r = d->addDays(n * 7);
        break;
    case Interval::Hour:
        r = d->addSecs(n * 3600);
        break;
    case Interval::Minute:
        r = d->addSecs(n * 60);
        break;
    default:
        r = d->addSecs(n);
        break;
    }
    // Results are held to years 100 through 9999, which also keeps the year at four digits in the
    // text form.
    if (!r.isValid() || r.date().year() < 100 || r.date().year() > 9999)
        return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    resultText(ctx, formatDateTime(r));
}

void fnDateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(3, argv)) return sqlite3_result_null(ctx);
    const auto a = argDate(argv[1]);
    const auto b = argDate(argv[2]);
    const Interval iv = intervalOf(argText(argv[0]));
    int firstDay = argc > 3 && !isNull(argv[3]) ? sqlite3_value_int(argv[3]) : 1;
    if (firstDay == 0) firstDay = 1;
    if (!a || !b || iv == Interval::Invalid || firstDay < 1 || firstDay > 7) return mismatch(ctx);
    const QDate da = a->date(), db = b->date();
    qint64 r = 0;
    switch (iv) {
    case Interval::Year:
        // Year, quarter and month count calendar boundaries, not elapsed time: 2023-12-31 to
        // 2024-01-01 is 1 for each of them. The result is negative when the second date is the
        // earlier one.
        r = db.year() - da.year();
        break;
    case Interval::Quarter:
        r = (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
        break;
    case Interval::Month:
        r = (db.year() * 12 + db.month()) - (da.year() * 12 + da.month());
        break;
    case Interval::DayOfYear:
    case Interval::Day:
        r = da.daysTo(db);
        break;
    case Interval::Weekday:
        // Whole seven-day spans between the dates, whatever weekday they fall on. The first-day
        // argument matters only to the week interval.
        r = da.daysTo(db) / 7;
        break;
    case Interval::Week: {
        // Counts first days of the week crossed.
        const QDate wa = da.addDays(-(weekdayOf(da, firstDay) - 1));
        const QDate wb = db.addDays(-(weekdayOf(db, firstDay) - 1));
        // Both dates were moved back to the start of their week, so the division is exact. With
        // Sunday first, Saturday 2024-01-06 moves to 2023-12-31 and Sunday 2024-01-07 stays: 7 / 7
        // = 1, though only a day passed.
        r = wa.daysTo(wb) / 7;
        break;
    }
    case Interval::Hour:
    case Interval::Minute: {
        // Counts hour or minute boundaries crossed.
        const bool hours = iv == Interval::Hour;
        auto cut = [hours](const QDateTime& t) {
            // Drops the smaller units so that 10:59 to 11:01 becomes 10:00 to 11:00 and counts one
            // hour.
            return QDateTime(t.date(), QTime(t.time().hour(), hours ? 0 : t.time().minute()), Qt::UTC);
        };
        r = cut(*a).secsTo(cut(*b)) / (hours ? 3600 : 60);
        break;
    }
    default:
        r = a->secsTo(*b);
        break;
    }
    sqlite3_result_int64(ctx, r);
}

void fnDatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    const auto d = argDate(argv[1]);
    const Interval iv = intervalOf(argText(argv[0]));
    int firstDay = argc > 2 && !isNull(argv[2]) ? sqlite3_value_int(argv[2]) : 1;
    if (firstDay == 0) firstDay = 1;
    if (!d || iv == Interval::Invalid || firstDay < 1 || firstDay > 7) return mismatch(ctx);
    const QDate date = d->date();
    int r = 0;
    switch (iv) {
    case Interval::Year:
        r = date.year();
        break;
    case Interval::Quarter:
        r = (date.month() - 1) / 3 + 1;
        break;
    case Interval::Month:
        r = date.month();
        break;
    case Interval::DayOfYear:
        r = date.dayOfYear();
        break;
    case Interval::Day:
        r = date.day();
        break;
    case Interval::Weekday:
        r = weekdayOf(date, firstDay);
        break;
    case Interval::Week: {
        const QDate jan1(date.year(), 1, 1);
        // Week 1 is the one holding January 1, even if it began in the old year. For 2024 with
        // Sunday first it starts on 2023-12-31, so January 6 is in week 1 and January 7 in week 2.
        const QDate weekStart = jan1.addDays(-(weekdayOf(jan1, firstDay) - 1));
        r = int(weekStart.daysTo(date) / 7) + 1;
        break;
    }
    case Interval::Hour:
        r = d->time().hour();
        break;
    case Interval::Minute:
        r = d->time().minute();
        break;
    default:
        r = d->time().second();
        break;
    }
    sqlite3_result_int(ctx, r);
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    // Stays a null QChar when there is no ESCAPE clause, which Like takes to mean that no
    // character escapes.
    QChar escape;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        escape = e[0];
    }
    // like(pattern, text): SQLite passes X LIKE Y as like(Y, X).
    sqlite3_result_int(ctx, CSqlFunctionRegistry::Like(argText(argv[0]), argText(argv[1]), escape) ? 1 : 0);
}

int collate(void*, int lenA, const void* a, int lenB, const void* b) {
    // SQLite hands over byte lengths, and the texts need not end in a zero byte, so the lengths
    // must be passed along. An index using this collation is stored in this order; if the order
    // changes, such an index has to be rebuilt.
    return CTextCollation::CompareUtf8(static_cast<const char*>(a), lenA, static_cast<const char*>(b), lenB);
}

std::vector<CSqlFunction>& registry() {
    // A function-local static is built on first use, so Add works however early it is called. A
    // name is listed once per accepted argument count, with -1 for any number. The clock functions
    // pass false because their results change between calls. The "like" entries take over the LIKE
    // operator itself.
    static std::vector<CSqlFunction> functions = {
        {"Now", 0, fnNow, false},
        {"Date", 0, fnDate, false},
        {"Time", 0, fnTime, false},
        {"AccessConcat", -1, fnConcat},
        {"Year", 1, fnDatePiece<0>},
        {"Month", 1, fnDatePiece<1>},
        {"Day", 1, fnDatePiece<2>},
        {"Weekday", 1, fnWeekday},
        {"Weekday", 2, fnWeekday},
        {"IIf", 3, fnIIf},
        {"Nz", 1, fnNz},
        {"Nz", 2, fnNz},
        {"Len", 1, fnLen},
        {"AccessLeft", 2, fnLeft},
        {"AccessRight", 2, fnRight},
        {"Mid", 2, fnMid},
        {"Mid", 3, fnMid},
        {"UCase", 1, fnUCase},
        {"LCase", 1, fnLCase},
        {"Trim", 1, fnTrim<true, true>},
        {"LTrim", 1, fnTrim<true, false>},
        {"RTrim", 1, fnTrim<false, true>},
        {"InStr", 2, fnInStr},
        {"InStr", 3, fnInStr},
        {"InStr", 4, fnInStr},
        {"Val", 1, fnVal},
        {"CStr", 1, fnCStr},
        {"CInt", 1, fnConvertInt<-32768, 32767>},
        {"CLng", 1, fnConvertInt<-2147483648LL, 2147483647LL>},
        {"DateAdd", 3, fnDateAdd},
        {"DateDiff", 3, fnDateDiff},
        {"DateDiff", 4, fnDateDiff},
        {"DatePart", 2, fnDatePart},
        {"DatePart", 3, fnDatePart},
        {"like", 2, fnLike},
        {"like", 3, fnLike},
    };
    return functions;
}

} // namespace

void CSqlFunctionRegistry::Add(const CSqlFunction& function) {
    registry().push_back(function);
}

bool CSqlFunctionRegistry::Install(sqlite3* db, QString& error) {
    // Functions belong to one connection, so each connection needs its own Install. The first
    // failure stops the walk with SQLite's message in error; entries registered before it stay in
    // place.
    for (const CSqlFunction& f : registry()) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(db, f.name, f.argCount, flags, nullptr, f.body, nullptr, nullptr,
                                       nullptr) != SQLITE_OK) {
            error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
    }
    if (sqlite3_create_collation_v2(db, CAccessSqlTranslator::kCollation, SQLITE_UTF8, nullptr, collate,
                                    nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

int CSqlFunctionRegistry::CompareText(QStringView a, QStringView b) {
    return CTextCollation::Compare(a, b);
}

bool CSqlFunctionRegistry::Like(QStringView pattern, QStringView text, QChar escape) {
    // Folding both sides up front makes the match ignore case beyond ASCII too. The escape
    // character is folded as well, or a letter used as escape would no longer be recognised in the
    // pattern.
    const QString p = pattern.toString().toCaseFolded();
    const QString t = text.toString().toCaseFolded();
    const QChar folded = escape.isNull() ? QChar() : QString(escape).toCaseFolded().at(0);
    // Greedy matching with one backtrack point per '%': linear in practice, never exponential.
    qsizetype pi = 0, ti = 0, starP = -1, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            const QChar c = p[pi];
            // An escaped character must match literally; on a mismatch control drops to the
            // backtracking below, so an escaped '%' or '_' never acts as a wildcard. An escape at
            // the very end of the pattern has nothing to protect and is treated as an ordinary
            // character.
            if (!folded.isNull() && c == folded && pi + 1 < p.size()) {
                if (p[pi + 1] == t[ti]) {
                    pi += 2;
                    ++ti;
                    continue;
                }
            } else if (c == QLatin1Char('%')) {
                // Remembers the pattern position after the '%' and the text position where it
                // began, at first letting it match nothing. A later '%' replaces the earlier one,
                // whose shortest match already leaves the most text for the rest.
                starP = ++pi;
                starT = ti;
                continue;
            } else if (c == QLatin1Char('_') || c == t[ti]) {
                ++pi;
                ++ti;
                continue;
            }
        }
        if (starP < 0) return false;
        // Lets the last '%' swallow one more character and tries again. For "a%bc" against "abbc",
        // the first b matches but c meets the second b; the retry from there matches "bc" and
        // succeeds.
        pi = starP;
        ti = ++starT;
    }
    // The text is used up, so whatever is left of the pattern may only be '%' signs, which match
    // nothing: "abc%" matches "abc", while "abc_" does not.
    while (pi < p.size() && p[pi] == QLatin1Char('%'))
        ++pi;
    return pi == p.size();
}
