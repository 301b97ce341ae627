#include "ReportDateTexts.h"

#include "DateFormatter.h"
#include "LanguageTable.h"
#include "LumevoApp.h"

CReportDateTexts::CReportDateTexts(const CLumevoApp& app)
    : m_custom(app.UseCustomDateFormat()), m_userLocale(QLocale::system()) {
    // Only the custom format reads the database's language.
    if (!m_custom) return;
    m_format = app.GetStringSetting(QStringLiteral("Preferences"), QStringLiteral("CustomDateFormatString"),
                                    QStringLiteral("%#d %B %Y"));
    m_language = app.GetDatabaseLanguage();
    m_localeName = CLanguageTable::DatabaseLocaleName(m_language);
}

QString CReportDateTexts::operator()(const QDate& date) const {
    return CDateFormatter::FormatReportDate(date, m_custom, m_format, m_language, m_localeName, m_userLocale);
}
