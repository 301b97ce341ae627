/*
 * Sends the loaded schedule to the calendar program through a request file and shows its progress.
 * OnUpdateGoogleCalendar writes settings and talks into the file, then hands its path to the
 * bridge while a timer runs. OnTimer reads the progress back from that same file, and
 * m_strCalendarRequestFile, set only during the bridge call, tells it that an update is running.
 */
#include "HomeAwayMaintPage.h"

#include "CalendarBridge.h"
#include "CalendarRequests.h"
#include "GoogleCalendarSettings.h"
#include "IniFile.h"
#include "InputBlocker.h"
#include "LumevoApp.h"
#include "Services.h"
#include "UiText.h"
#include "WaitCursor.h"

#include <QFile>
#include <QTimer>

namespace {
constexpr int IdleMessageId = 57345; // "Ready"
constexpr int AddingTalksId = 5071;
constexpr int FinishedAddingId = 5074;
constexpr int AddingFailedId = 5075;
constexpr int DeletingHomeTalksId = 5204;
constexpr int DeletingAwayTalksId = 5205;
// The profile read's buffer of 261 characters with its terminating null.
constexpr int ActionBufferSize = 261;
} // namespace

void CHomeAwayMaintPage::SetCalendarBridge(ICalendarBridge* bridge) {
    m_pCalendarBridge = bridge;
    // The update button depends on whether there is a bridge, so it is set anew at once.
    UpdateControls();
}

bool CHomeAwayMaintPage::IsCalendarSyncOn() const {
    return m_pCalendarBridge && CGoogleCalendarSettings::GetGoogleCalendarSync() != 0;
}

void CHomeAwayMaintPage::OnUpdateGoogleCalendar() {
    if (!m_pCalendarBridge) return;
    CLumevoApp* app = AfxGetApp();
    const WaitCursor wait;
    const CCalendarRequestFile request(*m_pCalendarBridge);
    bool added = false;
    // Without a valid request file nothing is sent; added stays false and the failure message
    // below appears.
    if (request.IsValid()) {
        if (app) app->ResetProgress(false);
        const QString& file = request.Path();
        {
            // Written whole once: a save per key would grow with the square of the talks.
            CCalendarRequestText text(file);
            WriteCalendarSettings(true, m_schedule.m_nEntryMode == 0, true, m_dtCurrentDate, text);
            for (const auto& entry : m_schedule.m_arrSchedule) {
                if (!entry) continue;
                WriteHomeTalkEvent(entry.get(), text);
                for (const auto& away : entry->AwayTalks)
                    if (away) WriteAwayTalkEvent(away.get(), text);
            }
            text.Save();
        }
        // Set before the timer starts, because OnTimer does nothing while the path is empty.
        m_strCalendarRequestFile = file;
        m_calendarTimer->start();
        {
            // A click meanwhile could start a second command or free the day records in use.
            const CInputBlocker block;
            added = m_pCalendarBridge->AddToCalendar(file);
        }
        m_calendarTimer->stop();
        m_strCalendarRequestFile.clear();
    }
    // The bridge's result alone decides the message; the progress display is reset after either
    // one.
    if (added) {
        if (app) app->SetProgress(AddingTalksId, 100);
        CServices::message(LoadUiString(FinishedAddingId), MsgIcon::Information, MsgButtons::Ok,
                           FinishedAddingId);
    } else {
        CServices::message(LoadUiString(AddingFailedId), MsgIcon::Information, MsgButtons::Ok,
                           AddingFailedId);
    }
    if (app) app->SetProgress(IdleMessageId, -1);
}

void CHomeAwayMaintPage::OnTimer() {
    if (m_strCalendarRequestFile.isEmpty() || !QFile::exists(m_strCalendarRequestFile)) return;
    const QString section = QStringLiteral("Progress");
    // As unsigned, a negative number becomes huge: -1 turns into 4294967295 and fails the check
    // for more than 100 below.
    const unsigned percent = unsigned(
        CIniFile::GetPrivateProfileInt(section, QStringLiteral("Percent"), 0, m_strCalendarRequestFile));
    const QString action = CIniFile::GetPrivateProfileString(section, QStringLiteral("Action"), QString(),
                                                             ActionBufferSize, m_strCalendarRequestFile);
    // Until an action has been written there is nothing to show, and the display keeps its last
    // state.
    if (action.isEmpty() || percent > 100) return;
    int messageId = 0;
    if (action == QStringLiteral("DeleteHome"))
        messageId = DeletingHomeTalksId;
    else if (action == QStringLiteral("DeleteAway"))
        messageId = DeletingAwayTalksId;
    else if (action == QStringLiteral("Insert"))
        messageId = AddingTalksId;
    // An action other than the three above leaves the display unchanged.
    if (messageId != 0)
        if (CLumevoApp* app = AfxGetApp()) app->SetProgress(messageId, int(percent));
}
