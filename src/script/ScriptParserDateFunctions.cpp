/*
 * Carries out the number and date functions of the script language. Dates are read from text into
 * a count of whole seconds, Julian day times 86400 plus the time of day, moved or compared there,
 * and written back as yyyy-MM-dd HH:mm:ss. The value -1 stands for a date that could not be read
 * and comes out as "Invalid DateTime". The script functions check their arguments first, send
 * complaints through Report, and put calculated dates in quotes once CheckDateText accepts them.
 */
#include "DateFormatter.h"
#include "FormatUtility.h"
#include "ScriptFunctionHandlers.h"

#include <cmath>
#include <cstring>

namespace {
using ScriptFunctions::Report;

constexpr qint64 kSecondsPerDay = 86400;
// Julian day numbers of 1 January 100 and of 31 December 9999.
const qint64 kFirstDay = QDate(100, 1, 1).toJulianDay();
const qint64 kLastDay = QDate(9999, 12, 31).toJulianDay();

// Rounds to the nearest second, because a time kept as a fraction of a day may fall just short of
// it. 23:59:59.700 gives 86400 seconds and so carries into the next day.
qint64 toSeconds(const QDate& date, const QTime& time) {
    return date.toJulianDay() * kSecondsPerDay + time.msecsSinceStartOfDay() / 1000 +
           (time.msec() >= 500 ? 1 : 0);
}

bool inRange(qint64 seconds) {
    const qint64 day = seconds >= 0 ? seconds / kSecondsPerDay : -1;
    return day >= kFirstDay && day <= kLastDay;
}

// Needs a count that is not negative; FormatDateSeconds checks the range before it calls.
QDateTime fromSeconds(qint64 seconds) {
    const qint64 day = seconds / kSecondsPerDay;
    return QDateTime(QDate::fromJulianDay(day), QTime(0, 0).addSecs(int(seconds % kSecondsPerDay)));
}

// A date argument in any of its forms: the user's, a date literal or an OLE date number.
bool readArgumentDate(const QString& text, QDate& date, QTime& time) {
    // Reading the text and turning the number into a date can each fail, and both must succeed.
    CArchiveDate parsed;
    return CScriptParser::ParseDateTime(text, &parsed) && CArchiveDate::FromOleDate(parsed.value, date, time);
}

bool readArgumentSeconds(const QString& text, qint64& seconds) {
    QDate date;
    QTime time;
    if (!readArgumentDate(text, date, time)) return false;
    seconds = toSeconds(date, time);
    return true;
}

// Letter case matters: m is a minute, M a month. Y and M have no fixed length and are dealt with
// by the callers first; D and unknown units count as days.
qint64 unitSeconds(const QString& unit) {
    if (unit == QLatin1String("h")) return 3600;
    if (unit == QLatin1String("m")) return 60;
    if (unit == QLatin1String("s")) return 1;
    return kSecondsPerDay;
}

// The date moved by count units in one step; the result of count single steps.
QString moveDate(const QString& dateText, int count, const QString& unit, int direction) {
    qint64 seconds = 0;
    if (!readArgumentSeconds(dateText, seconds)) return ScriptFunctions::FormatDateSeconds(-1);
    // A negative count does not reverse the direction: the date comes back unmoved, in the
    // standard form.
    if (count <= 0) return ScriptFunctions::FormatDateSeconds(seconds);
    if (unit == QLatin1String("Y") || unit == QLatin1String("M")) {
        const QDateTime when = fromSeconds(seconds);
        const qint64 months = qint64(count) * (unit == QLatin1String("Y") ? 12 : 1) * direction;
        // Months are counted from year 0, so the carry into the year is a plain division.
        // 2024-11-15 plus 3 months gives 2024 * 12 + 10 + 3 = 24301, which is year 2025 and month
        // 2.
        const qint64 index = qint64(when.date().year()) * 12 + (when.date().month() - 1) + months;
        const qint64 year = index >= 0 ? index / 12 : -1;
        const int month = int(index - year * 12) + 1;
        // The day is not pulled back to the end of a shorter month, so 31 January plus one month
        // is invalid.
        if (year < 100 || year > 9999 || !QDate::isValid(int(year), month, when.date().day()))
            return ScriptFunctions::FormatDateSeconds(-1);
        return ScriptFunctions::FormatDateSeconds(
            toSeconds(QDate(int(year), month, when.date().day()), when.time()));
    }
    // The qint64 factor keeps a large count from overflowing int, as 30000 days are already
    // 2592000000 seconds.
    return ScriptFunctions::FormatDateSeconds(seconds + qint64(count) * unitSeconds(unit) * direction);
}

QString datedResult(const QString& text) {
    // Refused text is answered with the value CheckDateText writes into bad, without quotes added
    // here.
    QString bad;
    return CScriptParser::CheckDateText(text, bad) ? CScriptParser::Enclose(text, u'"') : bad;
}

// The one number argument of the simple number functions.
bool oneNumber(QString& result, const ScriptArguments& arguments, const char* label, double& value) {
    // On failure value stays as it was and result is left to Report, so callers must stop on
    // false.
    if (arguments.size() != 1 || !CScriptParser::IsNumeric(arguments[0])) {
        Report(result, 12603, QLatin1String(label));
        return false;
    }
    value = CScriptParser::ToNumber(arguments[0]);
    return true;
}

double roundHalfAway(double value) {
    // Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, where the floor form
    // would give -2.
    return value < 0 ? std::ceil(value - 0.5) : std::floor(value + 0.5);
}
} // namespace

bool ScriptFunctions::ReadDateSeconds(const QString& text, qint64& seconds) {
    CArchiveDate parsed;
    // The user's own date form is tried first, so text that fits both forms is read the user's
    // way.
    if (!CScriptParser::ParseUserDate(text, parsed, QLocale::system())) {
        parsed = CScriptParser::ParseDateLiteral(text);
        if (parsed.status != CArchiveDate::valid) return false;
    }
    QDate date;
    QTime time;
    if (!CArchiveDate::FromOleDate(parsed.value, date, time)) return false;
    seconds = toSeconds(date, time);
    return true;
}

QString ScriptFunctions::FormatDateSeconds(qint64 seconds) {
    if (!inRange(seconds)) return QStringLiteral("Invalid DateTime");
    return fromSeconds(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

qint64 ScriptFunctions::WholeDaysBetween(qint64 first, qint64 second) {
    // Cuts toward zero: 36 hours are 1 day, and -36 hours are -1.
    return (first - second) / kSecondsPerDay;
}

QString CScriptParser::AddDateUnits(const QString& date, int count, const QString& unit) {
    return moveDate(date, count, unit, 1);
}

QString CScriptParser::SubtractDateUnits(const QString& date, int count, const QString& unit) {
    return moveDate(date, count, unit, -1);
}

double CScriptParser::DateDifference(const QString& first, const QString& second, const QString& unit) {
    qint64 a = 0, b = 0;
    // 0 is also the answer for two equal dates, so callers that must tell the cases apart have to
    // check the texts first, as DateSubtract does.
    if (!readArgumentSeconds(first, a) || !readArgumentSeconds(second, b)) return 0;
    if (unit == QLatin1String("Y") || unit == QLatin1String("M")) {
        const QDate x = fromSeconds(a).date(), y = fromSeconds(b).date();
        // Years and months compare the calendar parts alone: from 2024-12-31 to 2025-01-01 is 1 in
        // either unit, though a single day has passed.
        const int years = x.year() - y.year();
        return unit == QLatin1String("Y") ? years : years * 12 + x.month() - y.month();
    }
    // Divided as integers, so 90 minutes in hours are 1.
    return double((a - b) / unitSeconds(unit));
}

bool CScriptParser::CheckDateText(const QString& text, QString& badValue) {
    CArchiveDate parsed;
    if (ParseUserDate(text, parsed, QLocale::system())) return true;
    badValue = MakeBadDateValue(text);
    return false;
}

bool CScriptParser::IsTimeText(const QString& text) {
    return !text.isEmpty() && CDateFormatter::ParseTimeText(text, QLocale::system()).isValid();
}

QString CScriptParser::FormatTimeText(const QString& text) {
    // Empty text means that this is no time, and FormatTime relies on that.
    return IsTimeText(text) ? CFormatUtility::FormatMeetingTime(text, true) : QString();
}

// --- Number functions ---------------------------------------------------------------

void ScriptFunctions::Abs(QString& result, const ScriptArguments& arguments) {
    double x = 0;
    if (oneNumber(result, arguments, "abs()", x)) result = CScriptParser::FormatNumber(std::fabs(x));
}

void ScriptFunctions::Ceil(QString& result, const ScriptArguments& arguments) {
    double x = 0;
    if (oneNumber(result, arguments, "ceil()", x)) result = CScriptParser::FormatNumber(std::ceil(x));
}

void ScriptFunctions::Floor(QString& result, const ScriptArguments& arguments) {
    double x = 0;
    if (oneNumber(result, arguments, "floor()", x)) result = CScriptParser::FormatNumber(std::floor(x));
}

void ScriptFunctions::Int(QString& result, const ScriptArguments& arguments) {
    double x = 0;
    // Rounds instead of cutting, so int(2.7) is 3.
    if (oneNumber(result, arguments, "int()", x)) result = CScriptParser::FormatNumber(roundHalfAway(x));
}

void ScriptFunctions::Sgn(QString& result, const ScriptArguments& arguments) {
    double x = 0;
    if (!oneNumber(result, arguments, "sgn()", x)) return;
    // Values nearer to zero than 0.00001 count as zero, which absorbs the small remains of
    // floating-point sums.
    result = CScriptParser::FormatNumber(std::fabs(x) < 0.00001 ? 0 : (x > 0 ? 1 : -1));
}

void ScriptFunctions::Round(QString& result, const ScriptArguments& arguments) {
    if (arguments.size() != 2 || !CScriptParser::IsNumeric(arguments[0]) ||
        !CScriptParser::IsNumberArgument(arguments[1])) {
        Report(result, 12603, QStringLiteral("round()"));
        return;
    }
    // round(12.37, 1) scales to 123.7, rounds to 124 and scales back to 12.4.
    const double scale = std::pow(10.0, CScriptParser::ToInt(arguments[1]));
    const double value = roundHalfAway(CScriptParser::ToNumber(arguments[0]) * scale) / scale;
    // A scale beyond the double range gives no number at all.
    if (!std::isfinite(value)) {
        Report(result, 12603, QStringLiteral("round()"));
        return;
    }
    result = CScriptParser::FormatNumber(value);
}

// --- Date functions -----------------------------------------------------------------

void ScriptFunctions::DateAdd(QString& result, const ScriptArguments& arguments) {
    if (arguments.size() < 2 || arguments.size() > 3) {
        Report(result, 12603, QStringLiteral("date_add()"));
        return;
    }
    if (!CScriptParser::ParseDateTime(arguments[0])) {
        Report(result, CScriptParser::BadDateMessage, arguments[0], QStringLiteral("date_add()"));
        // Set after Report, which also receives result, so that the bad date value is what the
        // script gets.
        result = CScriptParser::MakeBadDateValue(arguments[0]);
        return;
    }
    if (!CScriptParser::IsNumberArgument(arguments[1])) {
        Report(result, 13032, arguments[1], QStringLiteral("date_add()"));
        return;
    }
    const QString unit = arguments.size() == 3 ? arguments[2] : QStringLiteral("D");
    result = datedResult(CScriptParser::AddDateUnits(arguments[0], CScriptParser::ToInt(arguments[1]), unit));
}

void ScriptFunctions::DateSubtract(QString& result, const ScriptArguments& arguments) {
    if (arguments.size() < 2 || arguments.size() > 3) {
        Report(result, 12603, QStringLiteral("date_subtract()"));
        return;
    }
    const QString unit = arguments.size() == 3 ? arguments[2] : QStringLiteral("D");
    for (size_t i = 0; i < 2; ++i) {
        // A number is recognised before a date is tried, so an OLE date number in second place is
        // taken as a count of units.
        if (i == 1 && CScriptParser::IsNumberArgument(arguments[1])) break;
        if (!CScriptParser::ParseDateTime(arguments[i])) {
            Report(result, CScriptParser::BadDateMessage, arguments[i], QStringLiteral("date_subtract()"));
            result = CScriptParser::MakeBadDateValue(arguments[i]);
            return;
        }
    }
    if (CScriptParser::IsNumberArgument(arguments[1])) {
        result = datedResult(
            CScriptParser::SubtractDateUnits(arguments[0], CScriptParser::ToInt(arguments[1]), unit));
        return;
    }
    // Two dates give first minus second: 2024-03-10 and 2024-03-01 give "9" in days.
    const double difference = CScriptParser::DateDifference(arguments[0], arguments[1], unit);
    result = CScriptParser::Enclose(CScriptParser::FormatNumber(difference), u'"');
}

void ScriptFunctions::DatePart(QString& result, const ScriptArguments& arguments) {
    QDate date;
    QTime time;
    if (arguments.size() != 2 || !readArgumentDate(arguments[0], date, time)) {
        Report(result, 12603, QStringLiteral("date_part()"));
        return;
    }
    const QString& unit = arguments[1];
    // The day is the answer for D and for a unit that none of the tests knows.
    int part = date.day();
    if (unit == QLatin1String("Y"))
        part = date.year();
    else if (unit == QLatin1String("M"))
        part = date.month();
    else if (unit == QLatin1String("h"))
        part = time.hour();
    else if (unit == QLatin1String("m"))
        part = time.minute();
    else if (unit == QLatin1String("s"))
        part = time.second();
    result = CScriptParser::FormatNumber(part);
}

void ScriptFunctions::FormatDate(QString& result, const ScriptArguments& arguments) {
    if (arguments.size() != 2) {
        Report(result, 12603, QStringLiteral("format_date()"));
        return;
    }
    if (!CScriptParser::ParseDateTime(arguments[0])) {
        Report(result, CScriptParser::BadDateMessage, arguments[0], QStringLiteral("format_date()"));
        result = CScriptParser::MakeBadDateValue(arguments[0]);
        return;
    }
    const QString& argument = arguments[1];
    // The keywords in any letter case: "shortdate" read as a custom format would only
    // turn its "d" into the day.
    const QString upper = argument.toUpper();
    QString keyword = QStringLiteral("#CUSTOMDATE"), format = argument;
    if (upper == QLatin1String("SHORTDATE") || upper == QLatin1String("LONGDATE")) {
        keyword = u'#' + upper;
        format.clear();
    } else if (upper == QLatin1String("#SHORTDATE") || upper == QLatin1String("#LONGDATE")) {
        keyword = upper;
        format.clear();
    } else if (argument.endsWith(u']')) {
        for (const char* head : {"CUSTOMDATE[", "#CUSTOMDATE["}) {
            // The head is compared in upper case, but the format is cut from the argument itself
            // because MM and mm mean different things. CUSTOMDATE[dd MMM] has 18 characters, so 18
            // - 11 - 1 = 6 are taken from position 11.
            if (upper.startsWith(QLatin1String(head))) {
                const qsizetype from = qsizetype(strlen(head));
                format = argument.mid(from, argument.size() - from - 1);
                break;
            }
        }
    }
    result = CScriptParser::Enclose(CScriptParser::FormatDateKeyword(arguments[0], keyword, format), u'"');
}

void ScriptFunctions::FormatTime(QString& result, const ScriptArguments& arguments) {
    if (arguments.size() != 1) {
        Report(result, 12603, QStringLiteral("format_time()"));
        return;
    }
    const QString time = CScriptParser::FormatTimeText(arguments[0]);
    if (time.isEmpty()) {
        Report(result, 13035, arguments[0], QStringLiteral("format_time()"));
        return;
    }
    result = CScriptParser::Enclose(time, u'"');
}

void ScriptFunctions::MakeDate(QString& result, const ScriptArguments& arguments) {
    // The count is limited to 3 or 6 here, which also keeps the copying within parts. With three
    // arguments the time stays 00:00:00.
    bool integers = arguments.size() == 3 || arguments.size() == 6;
    for (const QString& argument : arguments)
        integers = integers && CScriptParser::IsNumberArgument(argument);
    if (!integers) {
        Report(result, 12603, QStringLiteral("make_date()"));
        return;
    }
    int parts[6] = {0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < arguments.size(); ++i)
        parts[i] = CScriptParser::ToInt(arguments[i]);
    // Ranges such as that of the month are not tested here; the text is left to datedResult to
    // accept or refuse.
    const QString text = QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", parts[0], parts[1], parts[2],
                                           parts[3], parts[4], parts[5]);
    result = datedResult(text);
}
