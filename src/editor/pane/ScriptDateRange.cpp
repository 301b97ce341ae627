/*
 * Keeps an edited range beside the last applied copy: Load fills both from the settings, the
 * setters change the edited one, and Save writes that one whether or not it was committed.
 */
#include "ScriptDateRange.h"

#include "LumevoApp.h"

namespace {
const QString DateRangeSection = QStringLiteral("CustomReports");
}

void CScriptDateRange::Load(const CLumevoApp& app, const QDate& today) {
    m_current.start = app.GetDateSetting(DateRangeSection, QStringLiteral("StartDate"), today);
    m_current.end = app.GetDateSetting(DateRangeSection, QStringLiteral("EndDate"), today.addDays(1));
    // The start is settled first because the end's repair builds on it: 10 May to 3 May loads as
    // 10 May to 11 May.
    if (!m_current.start.isValid()) m_current.start = today;
    if (!m_current.end.isValid() || m_current.end < m_current.start)
        m_current.end = m_current.start.addDays(1);
    m_current.allEntries = app.GetNumberSetting(DateRangeSection, QStringLiteral("AllEntries"), 1) != 0;
    // Loaded values count as applied, so a Restore straight after Load changes nothing.
    m_applied = m_current;
}

void CScriptDateRange::Save(CLumevoApp& app) const {
    app.SetDateSetting(DateRangeSection, QStringLiteral("StartDate"), m_current.start);
    app.SetDateSetting(DateRangeSection, QStringLiteral("EndDate"), m_current.end);
    app.SetNumberSetting(DateRangeSection, QStringLiteral("AllEntries"), m_current.allEntries ? 1 : 0);
}

void CScriptDateRange::SetStart(const QDate& date) {
    m_current.start = date;
    if (m_current.end < date) m_current.end = date;
}

void CScriptDateRange::SetEnd(const QDate& date) {
    m_current.end = date;
    if (m_current.start > date) m_current.start = date;
}

void CScriptDateRange::GetTexts(QString& start, QString& end) const {
    // The dates themselves are kept, so unticking All Entries brings them back.
    if (m_current.allEntries) {
        start.clear();
        end.clear();
        return;
    }
    start = CLumevoApp::FormatSqlDate(m_current.start);
    end = CLumevoApp::FormatSqlDate(m_current.end);
}
