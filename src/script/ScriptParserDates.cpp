/*
 * Turns text into dates for scripts, and dates back into text. A text is tried first as a date the
 * user might type, then as a "#" literal, then as a plain day number, and the first reading that
 * works wins. Typed dates and literals are held to the years 100 to 9999. Formatting by keyword
 * goes through the same reading and hands the value back unchanged when it cannot be read as a
 * date.
 */
#include "ScriptParser.h"

#include "Database.h"
#include "DateFormatter.h"
#include "FormatUtility.h"
#include "LumevoApp.h"

namespace {
CArchiveDate validDate(const QDate& date, const QTime& time) {
    CArchiveDate result;
    result.value = CArchiveDate::ToOleDate(date, time);
    return result;
}

CArchiveDate invalidDate() {
    CArchiveDate result;
    result.status = CArchiveDate::invalid;
    return result;
}

bool hasDigit(const QString& text) {
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9') return true;
    return false;
}

// The text up to the first occurrence of the stop character; the text is left
// with what follows, leading white space removed.
QString takeUpTo(QString& text, QChar stop) {
    const qsizetype at = text.indexOf(stop);
    const QString part = at < 0 ? text : text.left(at);
    // Without the stop character the whole text is taken and nothing is left, so the calls after
    // it get an empty part.
    text = at < 0 ? QString() : text.mid(at + 1);
    qsizetype skip = 0;
    while (skip < text.size() && text[skip].isSpace())
        ++skip;
    text.remove(0, skip);
    return part;
}
} // namespace

// "#2024 3 5#" gives year 2024, then month 3, then day 5; whatever follows the second "#" is
// ignored.
CArchiveDate CScriptParser::ParseDateLiteral(const QString& text) {
    QString rest = text.mid(1); // the opening "#", not checked
    const int year = ToInt(takeUpTo(rest, u' '));
    const int month = ToInt(takeUpTo(rest, u' '));
    const int day = ToInt(takeUpTo(rest, u'#'));
    // Only a day that exists: no moving 30 February on to March.
    if (year < 100 || year > 9999 || !QDate::isValid(year, month, day)) return invalidDate();
    return validDate(QDate(year, month, day), QTime(0, 0));
}

bool CScriptParser::ParseUserDate(const QString& text, CArchiveDate& date, const QLocale& userLocale) {
    // A bare number is refused here, so ParseDateTime can read it as a day number further down.
    if (!hasDigit(text) || IsNumeric(text)) return false;
    QDate day;
    QTime time;
    if (!CDatabase::ParseDateText(text, day, time)) {
        const QDateTime parsed = CDateFormatter::ParseDateText(text, userLocale);
        if (!parsed.isValid()) return false;
        day = parsed.date();
        time = parsed.time();
    }
    if (day.year() < 100 || day.year() > 9999) return false;
    date = validDate(day, time);
    return true;
}

bool CScriptParser::ParseDateTime(const QString& text, CArchiveDate* date) {
    return ParseDateTime(text, date, QLocale::system());
}

bool CScriptParser::ParseDateTime(const QString& text, CArchiveDate* date, const QLocale& userLocale) {
    // Asked for every row of a run: a text without a digit is no date at once.
    if (text.isEmpty() || !hasDigit(text)) return false;
    CArchiveDate result;
    if (!ParseUserDate(text, result, userLocale)) {
        result = ParseDateLiteral(text);
        if (result.status != CArchiveDate::valid) {
            if (!IsNumeric(text)) return false;
            const double value = StringToDouble(text);
            QDate day;
            QTime time;
            if (!CArchiveDate::FromOleDate(value, day, time)) return false;
            // The literal attempt left an invalid status in the result, so it starts afresh. The
            // number itself is kept; day and time only prove that it converts.
            result = CArchiveDate();
            result.value = value;
        }
    }
    // With a null pointer the call is a mere test of the text.
    if (date) *date = result;
    return true;
}

QString CScriptParser::FormatDateKeyword(const QString& value, const QString& keyword,
                                         const QString& format) {
    CArchiveDate parsed;
    const bool shortDate = keyword == QLatin1String("#SHORTDATE");
    // "#CUSTOMDATE" without a format counts as no keyword, and the value comes back as it was.
    const bool customDate = keyword == QLatin1String("#CUSTOMDATE") && !format.isEmpty();
    const bool longDate = keyword == QLatin1String("#LONGDATE");
    if (!(shortDate || customDate || longDate) || !ParseDateTime(value, &parsed)) return value;
    QDate day;
    QTime time;
    if (!CArchiveDate::FromOleDate(parsed.value, day, time)) return value;
    CLumevoApp* app = AfxGetApp();
    if (shortDate) {
        QLocale runtime = QLocale::c();
        if (app) {
            app->ApplyLocale();
            runtime = app->GetRuntimeLocale();
        }
        return CDateFormatter::StrfTime(QDateTime(day, time), QStringLiteral("%x"), runtime,
                                        CDateFormatter::CodeSet::Date);
    }
    if (customDate) {
        QString pattern = format;
        pattern.remove(u'[');
        pattern.remove(u']');
        // Blanks in a format may arrive as "¬", which SeparateTokens puts there to keep the format
        // in one token.
        pattern.replace(u'¬', u' ');
        if (app) app->ApplyLocale();
        pattern.replace(QLatin1String("&speech"), QLatin1String("\""));
        return CFormatUtility::FormatDateForLanguage(day, CFormatUtility::ValidateDateFormat(pattern));
    }
    return CFormatUtility::FormatDayMonthYear(day);
}
