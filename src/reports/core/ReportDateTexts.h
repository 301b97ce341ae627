#pragma once
#include "DateFormatter.h"
#include "LumevoApp.h"

#include <QDate>
#include <QLocale>
#include <QString>

// The report dates of one grid fill, as CLumevoApp::FormatReportDate writes them. The
// custom format's setting and the user's locale are looked up once for all the rows.
class CReportDateTexts {
public:
    explicit CReportDateTexts(const CLumevoApp& app)
        : m_app(app), m_custom(app.UseCustomDateFormat()), m_userLocale(QLocale::system()) {}

    QString Text(const QDate& date) const {
        if (m_custom) return m_app.FormatReportDate(date);
        return CDateFormatter::FormatReportDate(date, false, QString(), 0, QString(), m_userLocale);
    }

private:
    const CLumevoApp& m_app;
    bool m_custom;
    QLocale m_userLocale;
};
