#include "DateFormatter.h"
#include "LumevoApp.h"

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
    return CDateFormatter::FormatReportDate(
        date, UseCustomDateFormat(),
        GetStringSetting(Preferences, QStringLiteral("CustomDateFormatString"), QStringLiteral("%#d %B %Y")),
        GetDatabaseLanguage(), GetDatabaseLocaleName(), QLocale::system());
}

QString CLumevoApp::FormatCustomTime(const QString& timeText) {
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
