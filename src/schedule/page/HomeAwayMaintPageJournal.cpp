/*
 * Adds, edits and deletes the journal entries of the current day from the calendar's menu, and
 * puts icons on that menu. OnJournalCommand passes a menu command to its handler; the handler
 * works on m_journalDays through CScheduleJournal and refreshes the day states after a success. An
 * entry is addressed by its index within the day, which is the same order that OnJournalMenu uses
 * to mark the flagged ones. A CDBException is caught here: the commands show it, and the menu
 * treats the row as not flagged.
 */
#include "HomeAwayMaintPage.h"

#include "DBException.h"
#include "JournalEntryDlg.h"
#include "JournalTable.h"
#include "MyMonthCalCtrl.h"
#include "ScheduleImages.h"
#include "ScheduleJournal.h"
#include "Services.h"
#include "UiText.h"

#include <QMenu>

namespace {
constexpr int DeleteQuestionId = 12555;

CScheduleJournal::Values ValuesOf(const CJournalEntryDlg& dialog) {
    CScheduleJournal::Values values;
    values.congregation = dialog.GetCongregation();
    values.entry = dialog.GetEntry();
    values.important = dialog.GetImportantFlag();
    dialog.GetCalendarDate(values.calendarDate);
    values.calendarFlag = dialog.GetCalendarFlag();
    return values;
}

void ShowError(const CDBException& e) {
    CServices::message(e.m_strError, MsgIcon::Error);
}

// Whether the journal row is flagged as important; a row that cannot be read is not.
bool IsFlagged(int journalId) {
    CJournalRecord row;
    try {
        // The flag is looked at only if the read succeeded, as the && stops at a false result.
        return ReadJournalRecord(journalId, &row) && row.m_bFlag;
    } catch (const CDBException&) {
        return false;
    }
}
} // namespace

void CHomeAwayMaintPage::OnJournalCommand(int command, int entry) {
    // The menu item carries the entry's own index, whatever the number of entries.
    switch (command) {
    case CMyMonthCalCtrl::AddJournalEntry:
        OnAddJournalEntry();
        break;
    case CMyMonthCalCtrl::EditJournalEntry:
        OnEditJournalEntry(entry);
        break;
    case CMyMonthCalCtrl::DeleteJournalEntry:
        OnDeleteJournalEntry(entry);
        break;
    default:
        break;
    }
}

// The day is copied before the dialog opens, so the entry goes to the day the command began on
// even if m_dtCurrentDate changes meanwhile.
void CHomeAwayMaintPage::OnAddJournalEntry() {
    ControlsToMembers();
    const QDate day = m_dtCurrentDate;
    CJournalEntryDlg dialog(this);
    dialog.SetCalendarDate(QDateTime(day, QTime(0, 0)));
    dialog.SetCalendarFlag(true);
    dialog.SetEditMode(false, true);
    if (dialog.DoModal() != IDOK) return;
    try {
        CScheduleJournal::AddEntry(m_journalDays, day, ValuesOf(dialog));
    } catch (const CDBException& e) {
        ShowError(e);
        return;
    }
    RefreshDayStates();
}

void CHomeAwayMaintPage::OnEditJournalEntry(int index) {
    ControlsToMembers();
    const QDate day = m_dtCurrentDate;
    // An id of 0 stands for no entry at this index, and the command ends without a dialog.
    const int id = CScheduleJournal::EntryId(m_journalDays, day, index);
    if (id == 0) return;
    CJournalRecord row;
    try {
        // A row deleted elsewhere meanwhile ends the command quietly.
        if (!ReadJournalRecord(id, &row)) return;
    } catch (const CDBException& e) {
        ShowError(e);
        return;
    }
    CJournalEntryDlg dialog(this);
    dialog.SetImportantFlag(row.m_bFlag);
    dialog.SetCalendarDate(row.m_dtDateCalendar);
    dialog.SetCongregation(row.m_strCongregation);
    dialog.SetEntry(row.m_strEntry);
    dialog.SetCalendarFlag(row.m_bCalendarFlag);
    dialog.SetEditMode(true, false);
    if (dialog.DoModal() != IDOK) return;
    try {
        // The entry is addressed by day and index again, not by the id read above, so the day's
        // list must keep its order while the dialog is open.
        CScheduleJournal::EditEntry(m_journalDays, day, index, ValuesOf(dialog));
    } catch (const CDBException& e) {
        ShowError(e);
        return;
    }
    RefreshDayStates();
}

void CHomeAwayMaintPage::OnDeleteJournalEntry(int index) {
    ControlsToMembers();
    const QDate day = m_dtCurrentDate;
    // Checked before the question, so that nobody is asked about an entry that is not there.
    if (CScheduleJournal::EntryId(m_journalDays, day, index) == 0) return;
    if (CServices::message(LoadUiString(DeleteQuestionId), MsgIcon::Question, MsgButtons::YesNo,
                           DeleteQuestionId) != IDYES)
        return;
    try {
        CScheduleJournal::DeleteEntry(m_journalDays, day, index);
    } catch (const CDBException& e) {
        ShowError(e);
        return;
    }
    RefreshDayStates();
}

// Relies on the order of the menu: add, edit and delete as its first three items, the last two
// with a submenu that lists the day's entries in the order of their ids.
void CHomeAwayMaintPage::OnJournalMenu(QMenu* menu) {
    using ScheduleImages::JournalImage;
    using ScheduleImages::JournalMenuImage;
    const QList<QAction*> items = menu->actions();
    if (items.size() < 3) return;
    items[0]->setIcon(JournalMenuImage(JournalImage::Add));
    items[1]->setIcon(JournalMenuImage(JournalImage::Edit));
    items[2]->setIcon(JournalMenuImage(JournalImage::Delete));
    ControlsToMembers();
    const auto day = m_journalDays.constFind(JournalDayKey(m_dtCurrentDate));
    if (day == m_journalDays.cend()) return;
    const QList<int> ids = day->m_arrDayJournalIDs;
    const auto mark = [&ids](QMenu* submenu, JournalImage image) {
        if (!submenu) return;
        const QList<QAction*> entries = submenu->actions();
        // Stops at the shorter list: with five menu items and three ids, items 0 to 2 are looked
        // at. Each of them costs one read of its journal row.
        for (int n = 0; n < entries.size() && n < ids.size(); ++n)
            if (IsFlagged(ids[n])) entries[n]->setIcon(JournalMenuImage(image));
    };
    mark(items[1]->menu(), JournalImage::FlaggedEdit);
    mark(items[2]->menu(), JournalImage::FlaggedDelete);
}
