/*
 * Reads the date and time preferences and formats dates and times for display. A missing
 * preference counts as off.
 */
#include "DateFormatter.h"
#include "LumevoApp.h"
#include "ReportDateTexts.h"

#include <QLocale>

namespace {
const QString Preferences = QStringLiteral("Preferences");
} // namespace

bool CLumevoApp::UseCustomDateFormat() const {
    return GetNumberSetting(Preferences, QStringLiteral("CustomDateFormat"), 0) != 0;
}

bool CLumevoApp::UseCustomTimeFormat() const {
    return GetNumberSetting(Preferences, QStringLiteral("CustomTimeFormat"), 0) != 0;
}

QString CLumevoApp::FormatReportDate(const QDate& date) const {
    // Dates typed and shown outside reports follow the user's own locale.
    return CReportDateTexts::One(*this, date);
}

QString CLumevoApp::FormatCustomTime(const QString& timeText) {
    // Must come before GetRuntimeLocale, which only returns the locale the last ApplyLocale call
    // stored; without it a changed language or preference would not show in the time.
    ApplyLocale();
    return CDateFormatter::FormatCustomTime(
        timeText,
        GetStringSetting(Preferences, QStringLiteral("CustomTimeFormatString"), QStringLiteral("%#H:%M")),
        GetRuntimeLocale(), QLocale::system());
}

QString CLumevoApp::FormatLocaleLongDate(const QDate& date) {
    ApplyLocale();
    return CDateFormatter::FormatLocaleLongDate(date, GetRuntimeLocale());
}
