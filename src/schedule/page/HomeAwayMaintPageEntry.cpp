// New, Modify and Delete Entry of the Away/Home Talks page.
#include "HomeAwayMaintPage.h"

#include "CalendarRequests.h"
#include "DBException.h"
#include "HomeTalkEntryDlg.h"
#include "LumevoApp.h"
#include "MyMonthCalCtrl.h"
#include "ScheduleEntryStatements.h"
#include "Services.h"
#include "TalkHistoryData.h"
#include "UiText.h"

#include <QMetaObject>

namespace {
constexpr int ReadyId = 57345;
constexpr int DateBeforeTodayId = 12192;
constexpr int NoMoreRecordsId = 13047;
constexpr int DeleteAwayTalksTooId = 1056;
constexpr int SeveralAwayTalksId = 12053;
// Kinds of a calendar delete request.
constexpr int DeleteHomeAndAway = 0;
constexpr int DeleteHome = 1;
constexpr int DeleteAway = 2;

void ShowDatabaseError(const CDBException& e) {
    CServices::message(e.m_strError, MsgIcon::Error);
}

void ShowReady() {
    if (CLumevoApp* app = AfxGetApp()) app->SetProgress(ReadyId, -1);
}

// Three results carry an entry to save: IDOK stays on the day, the other two save and then move to
// a neighbouring date. With any other result the callers drop what was typed.
bool IsSavingResult(int result) {
    return result == IDOK || result == CHomeTalkEntryDlg::ResultPrevious ||
           result == CHomeTalkEntryDlg::ResultNext;
}

bool AskYesNo(int id) {
    return CServices::message(LoadUiString(id), MsgIcon::Question, MsgButtons::YesNo, id) == IDYES;
}
} // namespace

// Looks in both directions before the dialog opens, so that its two buttons match the dates that
// exist. The key and date found are thrown away, since MoveToNeighbourDate searches again after
// the save. False means that the search failed and its error was shown; the callers then give up
// the command.
bool CHomeAwayMaintPage::EnableNeighbourDates(CHomeTalkEntryDlg& dialog) {
    QString key;
    QDate date;
    bool bNext = false;
    bool bPrevious = false;
    try {
        bNext = FindNeighbourDate(false, key, date);
        bPrevious = FindNeighbourDate(true, key, date);
    } catch (const CDBException& e) {
        ShowDatabaseError(e);
        return false;
    }
    dialog.EnablePreviousNext(bPrevious, bNext);
    return true;
}

// Stores a new entry for the current day and then brings the rest in line with it: talk history,
// calendar, the day's record and the selection. A failed save ends the command before these steps.
void CHomeAwayMaintPage::OnNewEntry() {
    CLumevoApp* app = AfxGetApp();
    if (!app || !app->GetDatabase()) return;
    // With the list limited to today onwards, an earlier day takes no new entry. The comparison is
    // strict: on 10 May, 9 May is refused and 10 May itself passes.
    if (m_schedule.m_bTodayOnwards && m_dtCurrentDate.isValid() &&
        CServices::clock().today() > m_dtCurrentDate) {
        CServices::message(LoadUiString(DateBeforeTodayId), MsgIcon::Error, MsgButtons::Ok,
                           DateBeforeTodayId);
        ShowReady();
        return;
    }
    CHomeTalkEntryDlg dialog;
    dialog.SetTalkHistoryData(m_schedule.m_pTalkHistoryData);
    dialog.SetTalkDate(QDateTime(m_dtCurrentDate, QTime(0, 0)));
    if (m_schedule.m_nEntryMode == 1) dialog.SetAwayTalksOnly(true);
    if (app->GetReuseCongSetting() != 0) dialog.SetDefaultCongregation(m_strLastCongregation);
    if (!EnableNeighbourDates(dialog)) {
        ShowReady();
        return;
    }
    const int result = dialog.DoModal();
    // The entry is used through this pointer down to the calendar step, so the dialog must stay in
    // scope as long.
    const CTalkEntryRecord* pEntry = IsSavingResult(result) ? dialog.GetTalkEntry() : nullptr;
    if (!pEntry) {
        ShowReady();
        return;
    }

    const int mode = m_schedule.m_nEntryMode;
    try {
        // The last argument tells a new entry (true) from a changed one (false, as in
        // OnModifyEntry).
        CScheduleEntryStatements::SaveEntry(*app->GetDatabase(), *pEntry, mode, true);
    } catch (const CDBException& e) {
        // Nothing of the entry was stored, so nothing else follows it.
        ShowDatabaseError(e);
        RefreshDayStates();
        ShowReady();
        return;
    }
    // Remembered once the save has succeeded, so a failed one does not change the congregation
    // offered next time.
    m_strLastCongregation = pEntry->Congregation;
    // The entry is stored by now. An error in this block is shown and skips the block's remaining
    // steps, but the day states are still refreshed below.
    try {
        if (mode == 0 && m_schedule.m_pTalkHistoryData)
            m_schedule.m_pTalkHistoryData->SetLastGiven(pEntry->TalkNumber, pEntry->Date);
        // Stored first: the calendar program only mirrors what the tables hold.
        if (IsCalendarSyncOn()) AddDateToCalendar(*m_pCalendarBridge, pEntry, mode, m_dtCurrentDate);
        // Reads the day back from the tables, so that its new record is filed before the selection
        // is renewed.
        LoadCurrentEntry();
        if (result == IDOK) {
            SelectCurrentDay();
            UpdateControls();
        } else {
            MoveToNeighbourDate(result == CHomeTalkEntryDlg::ResultPrevious);
        }
    } catch (const CDBException& e) {
        ShowDatabaseError(e);
    }
    RefreshDayStates();
    ShowReady();
}

// Changes the current day's entry. Unlike OnNewEntry it needs an m_pCurrentEntry, and it updates
// the fields of that record instead of filing another one.
void CHomeAwayMaintPage::OnModifyEntry() {
    CLumevoApp* app = AfxGetApp();
    if (!m_pCurrentEntry || !app || !app->GetDatabase()) {
        ShowReady();
        return;
    }
    CHomeTalkEntryDlg dialog;
    if (m_schedule.m_nEntryMode == 1) dialog.SetAwayTalksOnly(true);
    dialog.SetTalkHistoryData(m_schedule.m_pTalkHistoryData);
    dialog.SetTalkEntry(*m_pCurrentEntry);
    dialog.SetModifyMode(true);
    if (!EnableNeighbourDates(dialog)) {
        ShowReady();
        return;
    }
    const int result = dialog.DoModal();
    const CTalkEntryRecord* pEntry = IsSavingResult(result) ? dialog.GetTalkEntry() : nullptr;
    if (!pEntry) {
        ShowReady();
        return;
    }

    const int mode = m_schedule.m_nEntryMode;
    try {
        CScheduleEntryStatements::SaveEntry(*app->GetDatabase(), *pEntry, mode, false);
    } catch (const CDBException& e) {
        ShowDatabaseError(e);
        RefreshDayStates();
        ShowReady();
        return;
    }
    try {
        // Taken before UpdateCurrentEntry overwrites the record. If talk 12 is changed to 30, talk
        // 12 is refreshed and talk 30 gets this entry's date; with the number unchanged the
        // history is left alone.
        const int oldTalk = m_pCurrentEntry->TalkNumber;
        if (mode == 0 && pEntry->TalkNumber != oldTalk && m_schedule.m_pTalkHistoryData) {
            m_schedule.m_pTalkHistoryData->RefreshTalk(oldTalk);
            m_schedule.m_pTalkHistoryData->SetLastGiven(pEntry->TalkNumber, pEntry->Date);
        }
        if (IsCalendarSyncOn()) AddDateToCalendar(*m_pCalendarBridge, pEntry, mode, m_dtCurrentDate);
        UpdateCurrentEntry(pEntry);
        if (result == IDOK) {
            SelectCurrentDay();
            UpdateControls();
        } else {
            MoveToNeighbourDate(result == CHomeTalkEntryDlg::ResultPrevious);
        }
    } catch (const CDBException& e) {
        ShowDatabaseError(e);
    }
    RefreshDayStates();
    ShowReady();
}

// Deletes from the tables first and lets history, calendar and the page's records follow. If the
// table delete fails, these three are left as they are.
void CHomeAwayMaintPage::OnDeleteEntry() {
    CLumevoApp* app = AfxGetApp();
    if (!m_pCurrentEntry || !app || !app->GetDatabase()) return;
    const int mode = m_schedule.m_nEntryMode;
    const size_t awayTalks = m_pCurrentEntry->AwayTalks.size();
    // Mode 0 asks from the first away talk on, mode 1 from the second. A day with one away talk
    // therefore asks in mode 0 and not in mode 1.
    if (mode == 0 && awayTalks >= 1 && !AskYesNo(DeleteAwayTalksTooId)) return;
    if (mode == 1 && awayTalks >= 2 && !AskYesNo(SeveralAwayTalksId)) return;

    try {
        CScheduleEntryStatements::DeleteEntry(*app->GetDatabase(), *m_pCurrentEntry, mode);
    } catch (const CDBException& e) {
        ShowDatabaseError(e);
        RefreshDayStates();
        return;
    }
    try {
        // Mode 1 keeps DeleteAway. In mode 0 the count taken before the delete decides: no away
        // talk gives DeleteHome, two give DeleteHomeAndAway.
        int kind = DeleteAway;
        if (mode == 0) {
            if (m_schedule.m_pTalkHistoryData)
                m_schedule.m_pTalkHistoryData->RefreshTalk(m_pCurrentEntry->TalkNumber);
            kind = awayTalks == 0 ? DeleteHome : DeleteHomeAndAway;
        }
        if (IsCalendarSyncOn())
            DeleteTalkFromCalendar(*m_pCalendarBridge, kind, m_pCurrentEntry->Date.date(), QString());
        // Comes after the history and calendar steps, because they still read the talk number and
        // the date from the record destroyed here.
        RemoveCurrentEntry();
        SelectCurrentDay();
        UpdateControls();
    } catch (const CDBException& e) {
        ShowDatabaseError(e);
    }
    RefreshDayStates();
}

void CHomeAwayMaintPage::OnCalendarDblClk(const QPoint& point) {
    if (!m_calendar->HitTest(point).IsDay()) return;
    // The first click chose the day. The calendar handles the second click
    // after this returns, so the command runs then, on the day chosen now.
    const QDate day = m_dtCurrentDate;
    // The page is the context object, so Qt drops the queued call if the page is destroyed first.
    // The day is captured by value, as m_dtCurrentDate can change before the call runs.
    QMetaObject::invokeMethod(
        this,
        [this, day] {
            if (m_dtCurrentDate != day) {
                m_calendar->SetCurSel(day);
                SetCurrentDate(day);
                SelectCurrentDay();
                UpdateControls();
            }
            if (m_pCurrentEntry)
                OnModifyEntry();
            else
                OnNewEntry();
        },
        Qt::QueuedConnection);
}

// Searches from the current date with the page's own mode and today filter. Without a database it
// reports no neighbour. A CDBException passes through, so a caller must be ready to catch it.
bool CHomeAwayMaintPage::FindNeighbourDate(bool bPrevious, QString& strKey, QDate& date) {
    CLumevoApp* app = AfxGetApp();
    if (!app || !app->GetDatabase()) return false;
    return CScheduleEntryStatements::FindNeighbourDate(
        *app->GetDatabase(), bPrevious, m_schedule.m_nEntryMode, m_schedule.m_bTodayOnwards, m_dtCurrentDate,
        CServices::clock().today(), strKey, date);
}

// Moves to the nearest entry before or after the current date and opens it for change. It catches
// no CDBException itself: OnNewEntry and OnModifyEntry call it inside their second try block.
void CHomeAwayMaintPage::MoveToNeighbourDate(bool bPrevious) {
    QString key;
    QDate date;
    if (!FindNeighbourDate(bPrevious, key, date)) {
        CServices::message(LoadUiString(NoMoreRecordsId), MsgIcon::None, MsgButtons::Ok, NoMoreRecordsId);
        SelectCurrentDay();
        UpdateControls();
        return;
    }
    // The calendar's selection and the page's date are moved together, so that the two agree when
    // the day is selected.
    m_calendar->SetCurSel(date);
    SetCurrentDate(date);
    SelectCurrentDay();
    UpdateControls();
    // The next date opens once this command and its dialog are gone.
    QMetaObject::invokeMethod(this, &CHomeAwayMaintPage::OnModifyEntry, Qt::QueuedConnection);
}

void CHomeAwayMaintPage::LoadCurrentEntry() {
    m_schedule.LoadDay(m_dtCurrentDate, m_strCurrentKey);
}

// Copies the edited fields into the existing record, so pointers to that record stay valid. Date
// and Id are not taken over. In mode 1 no field is copied, and just the away talks are read again
// from the tables.
void CHomeAwayMaintPage::UpdateCurrentEntry(const CTalkEntryRecord* pEntry) {
    if (!m_pCurrentEntry || !pEntry) return;
    CTalkEntryRecord& entry = *m_pCurrentEntry;
    if (m_schedule.m_nEntryMode == 0) {
        entry.Speaker = pEntry->Speaker;
        entry.Chairman = pEntry->Chairman;
        entry.Conductor = pEntry->Conductor;
        entry.Congregation = pEntry->Congregation;
        entry.Hospitality = pEntry->Hospitality;
        entry.Reader = pEntry->Reader;
        entry.Interpreter = pEntry->Interpreter;
        entry.Miscellaneous = pEntry->Miscellaneous;
        entry.Miscellaneous2 = pEntry->Miscellaneous2;
        entry.Miscellaneous3 = pEntry->Miscellaneous3;
        entry.VideoConferenceHost = pEntry->VideoConferenceHost;
        entry.VideoConferenceCoHost = pEntry->VideoConferenceCoHost;
        entry.TalkNumber = pEntry->TalkNumber;
        entry.Tentative = pEntry->Tentative;
        entry.HasOverrideTime = pEntry->HasOverrideTime;
        entry.OverrideTime = pEntry->OverrideTime;
    }
    m_schedule.ReloadAwayTalks(entry, m_dtCurrentDate);
}

void CHomeAwayMaintPage::RemoveCurrentEntry() {
    if (!m_pCurrentEntry) return;
    const CTalkEntryRecord* entry = m_pCurrentEntry;
    // Cleared first, because RemoveDay destroys the record and this pointer would then refer to
    // freed memory.
    m_pCurrentEntry = nullptr;
    m_schedule.RemoveDay(entry, m_strCurrentKey);
}
