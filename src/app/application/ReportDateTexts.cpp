/*
 * Turns dates into report text, either in the user's custom format or in the system's short form.
 * For the short form, CShortDateWriter takes the locale's pattern apart once and then assembles
 * each date from the pieces, which spares a locale call per date. It checks itself against the
 * locale when built, and refuses what it cannot reproduce. CReportDateTexts tries it first and
 * passes refused dates to CDateFormatter, so the writer may decline but must not give a different
 * text.
 */
#include "ReportDateTexts.h"

#include "DateFormatter.h"
#include "LanguageTable.h"
#include "LumevoApp.h"

namespace {
// Fills the buffer from its end, since the digits come out last one first: 7 with 2 digits gives
// "07". The value must not be negative, and value and digits must fit eight characters; callers
// here need at most four.
void appendNumber(QString& text, int value, int digits) {
    char buffer[8];
    int at = int(sizeof buffer);
    do {
        buffer[--at] = char('0' + value % 10);
        value /= 10;
        --digits;
    } while (value > 0 || digits > 0);
    text.append(QLatin1String(buffer + at, qsizetype(sizeof buffer) - at));
}
} // namespace

// Splits the pattern into runs of equal characters: "dd/MM/yyyy" gives Day2, '/', Month2, '/',
// Year4. An early return leaves before m_usable is set to true.
CShortDateWriter::CShortDateWriter(const QLocale& locale) {
    const QString form = locale.dateFormat(QLocale::ShortFormat);
    for (qsizetype i = 0; i < form.size();) {
        const QChar c = form[i];
        qsizetype run = 1;
        while (i + run < form.size() && form[i + run] == c)
            ++run;
        Field field = Field::Literal;
        if (c == QLatin1Char('d') && run <= 4) {
            const Field days[] = {Field::Day, Field::Day2, Field::DayName, Field::LongDayName};
            field = days[run - 1];
        } else if (c == QLatin1Char('M') && run <= 4) {
            const Field months[] = {Field::Month, Field::Month2, Field::MonthName, Field::LongMonthName};
            field = months[run - 1];
        } else if (c == QLatin1Char('y') && (run == 2 || run == 4)) {
            field = run == 2 ? Field::Year2 : Field::Year4;
        } else if (c.isLetter() || c == QLatin1Char('\'') || c.unicode() < 0x20) {
            return; // names, quoted text and the like stay with the locale
        } else {
            for (qsizetype k = 0; k < run; ++k)
                m_pieces.push_back({Field::Literal, c});
            i += run;
            continue;
        }
        m_pieces.push_back({field, QChar()});
        i += run;
    }
    // Qt counts weekdays from 1 for Monday and months from 1, hence the shift by one here and in
    // Write.
    for (int day = 1; day <= 7; ++day) {
        m_dayNames[0][day - 1] = locale.dayName(day, QLocale::ShortFormat);
        m_dayNames[1][day - 1] = locale.dayName(day, QLocale::LongFormat);
    }
    for (int month = 1; month <= 12; ++month) {
        m_monthNames[0][month - 1] = locale.monthName(month, QLocale::ShortFormat);
        m_monthNames[1][month - 1] = locale.monthName(month, QLocale::LongFormat);
    }
    // The locale's digits, names and form must give the same text: a date of each
    // month, days of one and two digits and every weekday among them.
    m_usable = true;
    QString text;
    for (int month = 1; month <= 12; ++month) {
        // The days run from 5 in January to 27 in December, in 2001 for odd months and 1999 for
        // even ones.
        const QDate sample(month % 2 ? 2001 : 1999, month, month * 2 + 3);
        if (!Write(sample, text) || text != locale.toString(sample, QLocale::ShortFormat)) {
            m_usable = false;
            return;
        }
    }
}

// On false the text is left untouched and the caller must format the date another way. Years
// outside 1000 to 9999 are refused, as are invalid dates.
bool CShortDateWriter::Write(const QDate& date, QString& text) const {
    if (!m_usable) return false;
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid() || year < 1000 || year > 9999) return false;
    text.clear();
    text.reserve(qsizetype(m_pieces.size()) + 16);
    for (const Piece& piece : m_pieces) {
        switch (piece.field) {
        case Field::Literal:
            text.append(piece.literal);
            break;
        case Field::Day:
            appendNumber(text, day, 1);
            break;
        case Field::Day2:
            appendNumber(text, day, 2);
            break;
        case Field::DayName:
            text.append(m_dayNames[0][date.dayOfWeek() - 1]);
            break;
        case Field::LongDayName:
            text.append(m_dayNames[1][date.dayOfWeek() - 1]);
            break;
        case Field::MonthName:
            text.append(m_monthNames[0][month - 1]);
            break;
        case Field::LongMonthName:
            text.append(m_monthNames[1][month - 1]);
            break;
        case Field::Month:
            appendNumber(text, month, 1);
            break;
        case Field::Month2:
            appendNumber(text, month, 2);
            break;
        case Field::Year2:
            // The padding matters here: 2005 leaves 5, which is written as "05".
            appendNumber(text, year % 100, 2);
            break;
        case Field::Year4:
            appendNumber(text, year, 4);
            break;
        }
    }
    return true;
}

CReportDateTexts::CReportDateTexts(const CLumevoApp& app) : CReportDateTexts(app, true) {}

CReportDateTexts::CReportDateTexts(const CLumevoApp& app, bool manyDates)
    : m_custom(app.UseCustomDateFormat()), m_userLocale(QLocale::system()) {
    // Building the writer formats twelve sample dates, which pays off only for many dates; One
    // therefore passes false.
    if (manyDates && !m_custom) m_short.emplace(m_userLocale);
    // Only the custom format reads the database's language.
    if (!m_custom) return;
    m_format = app.GetStringSetting(QStringLiteral("Preferences"), QStringLiteral("CustomDateFormatString"),
                                    QStringLiteral("%#d %B %Y"));
    m_language = app.GetDatabaseLanguage();
    m_localeName = CLanguageTable::DatabaseLocaleName(m_language);
}

QString CReportDateTexts::One(const CLumevoApp& app, const QDate& date) {
    return CReportDateTexts(app, false)(date);
}

// Without a custom format, the format, language and locale name passed on are still at their
// defaults.
QString CReportDateTexts::operator()(const QDate& date) const {
    if (m_short) {
        QString text;
        if (m_short->Write(date, text)) return text;
    }
    return CDateFormatter::FormatReportDate(date, m_custom, m_format, m_language, m_localeName, m_userLocale);
}
