/*
 * Checks date, time and talk-title texts by calling the formatters with fixed inputs and comparing
 * whole strings. Many checks are table rows holding a name, a call and the expected text, which a
 * loop runs one after another. Some calls take two QLocale values, one for the run-time locale and
 * one for the user's. The script-error reporter and the date-format filter are process-wide state,
 * so a test that sets one clears it before it ends.
 */
#include "DateFormatter.h"
#include "ScriptErrors.h"
#include "TalkThemes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
using F = CDateFormatter;
// Day and month both have one digit, so padded and unpadded codes give different texts: %d is 05
// and %#d is 5.
const QDate March5(2024, 3, 5); // a Tuesday
// Passed as the user's locale: it reads 3/5/24 month first, as 5 March, and writes 19:30 as
// 7:30:00 PM.
const QLocale US(QStringLiteral("en_US"));
const QLocale C = QLocale::c();

// The language number and the locale name are independent arguments, so a row has to pass a pair
// that belongs together, such as 9 with ru.
QString date(const QDate& d, const char* format, int language, const char* locale) {
    return F::FormatDateForLanguage(d, QString::fromUtf8(format), language, QString::fromLatin1(locale));
}

// Gives the situations a lookup must tell apart: 0 and 12 have a title, 40 is listed without one,
// and a number such as 99 is absent. The map is a static local, so the pointer handed to the
// lookups stays valid.
const TalkThemeMap& themes() {
    static const TalkThemeMap map{
        {0, QStringLiteral("Talk zero")}, {12, QStringLiteral("Talk twelve")}, {40, std::nullopt}};
    return map;
}

// Both sides are functions, so nothing is formatted while the table is built, and an expectation
// can itself ask QLocale for a name.
struct Case {
    const char* what;
    std::function<QString()> call;
    std::function<QString()> expected;
};

QString text(const char* value) {
    return QString::fromUtf8(value);
}
} // namespace

// The form of a month name depends on what else the format holds. Russian has a form for use
// beside a day number, so %#d %B gives 5 марта, while %B %Y gives март 2024. A weekday name from
// %A doesn't count as a day number, so %A %B keeps the plain form.
TEST(DateFormatterTest, Cases) {
    const std::vector<Case> cases = {
        // The database language's names.
        {"English, default custom format", [] { return date(March5, "%#d %B %Y", 0, "en"); },
         [] { return text("5 March 2024"); }},
        {"English, padded codes", [] { return date(March5, "%d/%m/%y %a %b", 0, "en"); },
         [] { return text("05/03/24 Tue Mar"); }},
        {"Samoan names from our tables",
         [] { return date(QDate(2024, 8, 6), "%A %#d %B", F::LanguageSamoan, "sm"); },
         [] { return text("Aso Lua 6 Aokuso"); }},
        {"Samoan short names", [] { return date(QDate(2024, 8, 6), "%a %b", F::LanguageSamoan, "sm"); },
         [] { return text("Lua Aok"); }},
        {"Twi short day on a Sunday", [] { return date(QDate(2024, 3, 10), "%a", F::LanguageTwi, "tw"); },
         [] { return text("Kwa"); }},
        {"Twi months from Akan", [] { return date(March5, "%A %B", F::LanguageTwi, "tw"); },
         [] { return text("Benada ") + QLocale(QStringLiteral("ak")).standaloneMonthName(3); }},
        {"Tagalog through Filipino", [] { return date(March5, "%B", 17, "tl"); },
         [] { return QLocale(QStringLiteral("fil")).standaloneMonthName(3); }},
        {"Declined month beside a day", [] { return date(March5, "%#d %B", 9, "ru"); },
         [] { return text("5 марта"); }},
        {"Declined month beside a padded day", [] { return F::FormatDayMonthYear(March5, 9, text("ru")); },
         [] { return text("05 марта 2024"); }},
        {"Plain month without a day", [] { return date(March5, "%B %Y", 9, "ru"); },
         [] { return text("март 2024"); }},
        {"A day name is no day number", [] { return date(March5, "%A %B", 9, "ru"); },
         [] { return text("вторник март"); }},
        {"&speech becomes a double quote", [] { return date(March5, "&speech%#d&speech", 0, "en"); },
         [] { return text("\"5\""); }},
        {"Quoted text is copied", [] { return date(March5, "'day' %#d 'of' %B", 0, "en"); },
         [] { return text("day 5 of March"); }},
        {"Two quotes give one", [] { return date(March5, "%#d''%#m", 0, "en"); }, [] { return text("5'3"); }},
        {"Bare picture letters keep their meaning", [] { return date(March5, "d/M/y gg", 0, "en"); },
         [] { return text("5/3/24 A.D."); }},
        {"Unknown locale", [] { return date(March5, "%#d %B", 28, "srn"); }, [] { return QString(); }},
        {"Invalid date", [] { return date(QDate(), "%#d", 0, "en"); }, [] { return QString(); }},
        {"Year outside the date range", [] { return date(QDate(99, 1, 1), "%Y", 0, "en"); },
         [] { return QString(); }},
        {"Day month year picture", [] { return F::FormatDayMonthYear(March5, 0, QStringLiteral("en")); },
         [] { return text("05 March 2024"); }},
        // Date texts the user typed.
        {"Unparsable date text",
         [] { return F::FormatDateText(text("not a date"), text("%#d"), 0, text("en"), US); },
         [] { return QString(); }},
        {"Date text in the user's short form",
         [] { return F::FormatDateText(text("3/5/24"), text("%#d %B %Y"), 0, text("en"), US); },
         [] { return text("5 March 2024"); }},
        {"Two-digit year 29 is in the 2000s",
         [] { return F::FormatDateText(text("1/1/29"), text("%Y-%m-%d"), 0, text("en"), US); },
         [] { return text("2029-01-01"); }},
        {"Two-digit year 30 is in the 1900s",
         [] { return F::FormatDateText(text("1/1/30"), text("%Y-%m-%d"), 0, text("en"), US); },
         [] { return text("1930-01-01"); }},
        {"Date text in the database's ISO form",
         [] { return F::FormatDateText(text("2024-03-05 00:00:00"), text("%#d %B %Y"), 0, text("en"), US); },
         [] { return text("5 March 2024"); }},
        {"Short date of a text", [] { return F::FormatDateTextShort(text("2024-03-05"), C, US); },
         [] { return text("03/05/24"); }},
        {"Short date in a run-time locale other than the user's",
         [] { return F::FormatDateTextShort(text("3/5/24"), QLocale(text("de")), US); },
         [] { return text("05.03.24"); }},
        {"Short date of nonsense", [] { return F::FormatDateTextShort(text("xyz"), C, US); },
         [] { return QString(); }},
        {"Report date without custom format",
         [] { return F::FormatReportDate(March5, false, text("%Y"), 0, text("en"), US); },
         [] { return text("3/5/24"); }},
        {"Report date of a null date",
         [] { return F::FormatReportDate(QDate(), false, text("%Y"), 0, text("en"), US); },
         [] { return QString(); }},
        {"Report date outside the date range",
         [] { return F::FormatReportDate(QDate(99, 1, 1), false, text("%Y"), 0, text("en"), US); },
         [] { return text("Invalid DateTime"); }},
        {"Report date with custom format",
         [] { return F::FormatReportDate(March5, true, text("%Y"), 0, text("en"), US); },
         [] { return text("2024"); }},
        // The run-time locale's strftime.
        {"Long date of the run-time locale",
         [] { return F::FormatLocaleLongDate(March5, QLocale(text("de"))); },
         [] { return text("Dienstag, 5. März 2024"); }},
        {"Long date in C", [] { return F::FormatLocaleLongDate(March5, C); },
         [] { return text("Tuesday, March 05, 2024"); }},
        {"Numeric codes, with and without #",
         [] {
             // The time has one-digit parts to show the padding: %H%M%S gives 070409 and %#H gives
             // 7. 5 March is day 31 + 29 + 5 = 65 of the leap year, so %j gives 065 and %#j gives
             // 65. Nine Sundays and ten Mondays have passed by then, hence 09 for %U and 10 for
             // %W.
             return F::StrfTime(QDateTime(March5, QTime(7, 4, 9)),
                                text("%#d/%#m/%Y %j %#j %H%M%S %#H %U %W %w %%"), C, F::CodeSet::Date);
         },
         [] { return text("5/3/2024 065 65 070409 7 09 10 2 %"); }},
        {"Codes outside the list print as written",
         [] { return F::StrfTime(QDateTime(March5, QTime()), text("%Q %#q %#a 100%"), C, F::CodeSet::Date); },
         [] { return text("%Q %#q %#a 100%"); }},
        {"A # sequence at the end",
         [] { return F::StrfTime(QDateTime(March5, QTime()), text("%#"), C, F::CodeSet::Date); },
         [] { return text("%#"); }},
        {"Custom time", [] { return F::FormatCustomTime(text("19:05"), text("%#H:%M"), C, US); },
         [] { return text("19:05"); }},
        {"Custom time, 12-hour",
         [] { return F::FormatCustomTime(text("7:05 PM"), text("%I:%M %p|%#I"), C, US); },
         [] { return text("07:05 PM|7"); }},
        {"Custom time keeps date codes as text",
         [] { return F::FormatCustomTime(text("19:05"), text("%d %#S"), C, US); },
         [] { return text("%d %#S"); }},
        {"Bad time with custom format on",
         [] { return F::FormatMeetingTime(text("abc"), false, true, text("%#H:%M"), C, US); },
         [] { return text("???"); }},
        {"Bad time with custom format off, no reformat",
         [] { return F::FormatMeetingTime(text("abc"), false, false, text("%#H:%M"), C, US); },
         [] { return text("abc"); }},
        {"Bad time reformatted",
         [] { return F::FormatMeetingTime(text("abc"), true, false, QString(), C, US); },
         [] { return QString(); }},
        {"Time reformatted in the user's locale",
         [] { return F::FormatMeetingTime(text("19:30"), true, false, QString(), C, US); },
         [] { return text("7:30:00 PM"); }},
        // Talk numbers.
        {"Talk number with a leading blank",
         [] { return CTalkThemes::GetTalkThemeFromText(text(" 12"), &themes()); },
         [] { return text("Talk twelve"); }},
        {"Talk number without digits is talk 0",
         [] { return CTalkThemes::GetTalkThemeFromText(text("abc"), &themes()); },
         [] { return text("Talk zero"); }},
        {"Talk not listed", [] { return CTalkThemes::GetTalkThemeFromText(text("99"), &themes()); },
         [] { return text("<ERROR>"); }},
        {"No talk map", [] { return CTalkThemes::GetTalkTheme(12, nullptr); },
         [] { return text("<ERROR>"); }},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure. A null and an empty
    // QString both become an empty std::string, so the table doesn't tell them apart.
    for (const Case& c : cases)
        EXPECT_EQ(c.call().toStdString(), c.expected().toStdString()) << c.what;
}

// The days lie on both sides of a week change. 31 December 2023 is a Sunday with 364 days of the
// year before it: %U is (364 + 7 - 0) / 7 = 53, and %W, which counts Sunday as day 6 of its week,
// is (364 + 7 - 6) / 7 = 52.
TEST(DateFormatterTest, WeekNumbersTurnOnTheirFirstDay) {
    // %U counts weeks from the year's first Sunday, %W from its first Monday; days before are week 0.
    const std::pair<QDate, const char*> cases[] = {
        {QDate(2022, 1, 1), "Sat 00 00"}, {QDate(2023, 1, 1), "Sun 01 00"},
        {QDate(2023, 1, 2), "Mon 01 01"}, {QDate(2023, 12, 31), "Sun 53 52"},
        {QDate(2024, 1, 1), "Mon 00 01"}, {QDate(2024, 1, 6), "Sat 00 01"},
        {QDate(2024, 1, 7), "Sun 01 01"}, {QDate(2024, 12, 31), "Tue 52 53"},
    };
    for (const auto& [day, expected] : cases)
        EXPECT_EQ(F::StrfTime(QDateTime(day, QTime(12, 0)), text("%a %U %W"), C, F::CodeSet::Date),
                  text(expected))
            << day.toString(Qt::ISODate).toStdString();
}

namespace {
struct RecordingReporter : IScriptErrorReporter {
    QList<std::pair<int, QStringList>> errors;
    void ReportError(int stringId, const QStringList& inserts) override {
        errors.append({stringId, inserts});
    }
};
} // namespace

TEST(DateFormatterTest, TalkWithoutThemeReportsScriptError) {
    RecordingReporter reporter;
    CScriptErrors::SetReporter(&reporter);
    EXPECT_EQ(CTalkThemes::GetTalkTheme(40, &themes()), QStringLiteral("<ERROR>"));
    EXPECT_EQ(CTalkThemes::GetTalkTheme(99, &themes()), QStringLiteral("<ERROR>")); // not listed: no error
    // The registered pointer refers to a local object. It is taken out before the ASSERT below,
    // which would leave the test at once and could keep a destroyed reporter registered.
    CScriptErrors::SetReporter(nullptr);
    ASSERT_EQ(reporter.errors.size(), 1);
    EXPECT_EQ(reporter.errors[0].first, 12592);
    EXPECT_EQ(reporter.errors[0].second, QStringList{QStringLiteral("40")});
    EXPECT_EQ(CTalkThemes::GetTalkTheme(40, &themes()), QStringLiteral("<ERROR>")); // no reporter: dropped
}

// Reading skips leading blanks, takes one sign and stops at the first character that is no digit,
// so -7x gives -7 and x1 gives 0. Values beyond int are held at its limits: 99999999999 becomes
// 2147483647 instead of wrapping round.
TEST(DateFormatterTest, LeadingIntegerReadsLikeWtoi) {
    const std::vector<std::pair<const char*, int>> cases = {{" 12", 12},
                                                            {"-7x", -7},
                                                            {"+3", 3},
                                                            {"", 0},
                                                            {"x1", 0},
                                                            {"99999999999", 2147483647},
                                                            {"-99999999999", -2147483648}};
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(CTalkThemes::ReadLeadingInteger(QString::fromLatin1(input)), expected) << input;
}

// The filter's result is what gets formatted: %#d becomes %#d 'ok', whose quotes are then read as
// marking literal text, giving 5 ok. Run on the finished text instead, it would leave the quotes
// in.
TEST(DateFormatterTest, RegisteredFilterRunsBeforeThePicture) {
    CDateFormatter::SetDateFormatFilter(
        [](const QString& format) { return format + QStringLiteral(" 'ok'"); });
    EXPECT_EQ(date(March5, "%#d", 0, "en"), QStringLiteral("5 ok"));
    // The filter is static state, so leaving it set would add ok to dates formatted by later
    // tests.
    CDateFormatter::SetDateFormatFilter(nullptr);
    EXPECT_EQ(date(March5, "%#d", 0, "en"), QStringLiteral("5"));
}

// CLocaleDateTimeTexts must agree with StrfTime and %c for the same moment, whatever it was asked
// before. The days include dates on which European and American zones change their clocks, when
// 2:30 or 1:30 may not exist or may occur twice.
TEST(DateFormatterTest, SharedDateTimeTextsMatchTheLocaleDateAndTime) {
    // Days and times repeat so that later values are answered from what was made before.
    const QDate days[] = {
        QDate(2024, 3, 31), QDate(2024, 10, 27), QDate(2024, 3, 10), QDate(2024, 11, 3), QDate(1899, 12, 30),
        QDate(2000, 2, 29), QDate(9999, 12, 31), QDate(100, 1, 1),   QDate(2024, 3, 31), QDate()};
    // 00:00:00.001 is a millisecond from midnight, so code that treats midnight specially is
    // tested just beside it. For a valid date, QDateTime turns the invalid QTime into midnight.
    const QTime times[] = {QTime(0, 0),       QTime(2, 30),    QTime(1, 30), QTime(12, 0), QTime(23, 59, 59),
                           QTime(0, 0, 0, 1), QTime(13, 5, 7), QTime(0, 0),  QTime()};
    const char* locales[] = {"C", "en_US", "en_GB", "de_DE", "ja_JP", "ar_EG", "fa_IR", "ko_KR", "hi_IN"};
    for (const char* name : locales) {
        const QLocale locale =
            QString::fromLatin1(name) == QLatin1String("C") ? C : QLocale(QString::fromLatin1(name));
        // One object serves both passes, so the second pass asks again for the 10 days times 9
        // times it has already answered.
        CLocaleDateTimeTexts texts(locale);
        for (int pass = 0; pass < 2; ++pass)
            for (const QDate& day : days)
                for (const QTime& time : times) {
                    const QDateTime when(day, time);
                    EXPECT_EQ(texts.DateTime(when), F::StrfTime(when, text("%c"), locale, F::CodeSet::Date))
                        << name << ' ' << day.toString(Qt::ISODate).toStdString() << ' '
                        << time.toString(Qt::ISODateWithMs).toStdString();
                }
    }
}
