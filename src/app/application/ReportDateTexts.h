#pragma once
#include <QDate>
#include <QLocale>
#include <QString>

class CLumevoApp;

// Report dates as CLumevoApp::FormatReportDate writes them, with the settings it reads
// taken once: a report formats a date for each of its rows, and the settings do not
// change while it is filled.
class CReportDateTexts {
public:
    explicit CReportDateTexts(const CLumevoApp& app);
    QString operator()(const QDate& date) const;

private:
    bool m_custom = false;
    QString m_format;
    int m_language = 0;
    QString m_localeName;
    QLocale m_userLocale;
};
