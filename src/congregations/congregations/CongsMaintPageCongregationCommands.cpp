// The congregation commands of the page: new, rename, delete, memos, last
// invited dates and finding. The statements are CCongregationTableEdits' and
// CLastInvitedUpdate's; the search is CCongregationFinder's.
#include "CongsMaintPage.h"

#include "CongregationTableEdits.h"
#include "CongsListBox.h"
#include "DBException.h"
#include "DBFindDlg.h"
#include "EditDlg.h"
#include "LastInvitedUpdate.h"
#include "LumevoApp.h"
#include "NewCongregationDlg.h"
#include "Services.h"
#include "SortedList.h"
#include "UiText.h"
#include "WaitCursor.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
// Carries out the page's congregation commands. New, rename and delete write the database first
// and touch the records and the list only once that succeeded; a CDBException is shown and ends
// the command. The memo command writes nothing itself but puts its values into the page as pending
// edits, to be applied later. List items are added and removed with the list's signals blocked, so
// no selection handler runs while list and records are out of step. Finding passes the records in
// row order to m_finder, which keeps the criteria between steps.
constexpr int ModifyCongregationPromptId = 12650;
constexpr int NoEntriesFoundId = 12015;
constexpr int NoMoreRecordsId = 12016;

const QString kAlreadyExists = QStringLiteral("This entry already exists in the database.");

void ShowDatabaseError(const CDBException& e) {
    CServices::message(e.m_strError, MsgIcon::Error);
}
} // namespace

void CCongsMaintPage::OnNewCongregation() {
    // Passing true puts the stored values back after a No, since the page goes on showing this
    // congregation if the dialog is cancelled.
    if (!QuerySaveChanges(true)) return;
    CNewCongregationDlg dialog(this);
    if (dialog.DoModal() != IDOK) return;
    CLumevoApp* app = AfxGetApp();
    if (!app) return;
    // The old local congregation loses its mark with the insert or not at all.
    CCongregationRecord* oldLocal = dialog.GetValues().Local ? m_pLocalCongregation : nullptr;
    try {
        CCongregationTableEdits::Insert(*app->GetDatabase(), dialog.GetValues(), oldLocal ? oldLocal->Id : 0);
    } catch (const CDBException& e) {
        ShowDatabaseError(e);
        return;
    }
    // Repeats in memory what the insert did in the database. The pointer stays null until
    // AddCongregationToList meets the new row with its local mark.
    if (oldLocal) {
        oldLocal->Local = 0;
        m_pLocalCongregation = nullptr;
    }
    // The row is already in the database here, so a failure now only means that it could not be
    // read back and listed.
    try {
        const CCongregationRecord* record = AddCongregationToList(dialog.GetCongregation());
        SelectCongregationByName(record ? record->Congregation : dialog.GetCongregation());
        m_bModified = false;
        UpdateControls();
    } catch (const CDBException& e) {
        ShowDatabaseError(e);
    }
}

CCongregationRecord* CCongsMaintPage::AddCongregationToList(const QString& name) {
    CLumevoApp* app = AfxGetApp();
    if (!app) return nullptr;
    std::unique_ptr<CCongregationRecord> read =
        CCongregationTableEdits::ReadCongregation(*app->GetDatabase(), name, CServices::clock().now());
    if (!read) return nullptr;
    // List items do not own their records, so the page has to take ownership before the item is
    // made.
    CCongregationRecord* record = AdoptRecord(std::move(read));
    if (record->Local) m_pLocalCongregation = record;
    // In any sort mode other than 0 the new item has to be put in its place by Resort. Painting is
    // held back meanwhile so that the interim position does not show.
    const bool byDate = m_lbCongregations->GetSortMode() != 0;
    if (byDate) m_lbCongregations->setUpdatesEnabled(false);
    {
        const QSignalBlocker quiet(m_lbCongregations);
        m_lbCongregations->AddCongregation(record);
    }
    if (byDate) {
        m_lbCongregations->Resort();
        m_lbCongregations->setUpdatesEnabled(true);
    }
    return record;
}

void CCongsMaintPage::OnMemo() {
    if (m_nCurrentCongregation == -1) return;
    UpdateData(true);
    CCongregationRecord* record = CurrentRecord();
    if (!record) return;
    // The dialog shows the record; it is lent the page's pending values and
    // gets its own back, so that it keeps what the database holds until the
    // page's edits are applied.
    const QStringList memos = record->Memos;
    const QStringList coordinatorMemos = record->CoordinatorMemos;
    const QString notes = record->Notes;
    const QString coordinatorNotes = record->CoordinatorNotes;
    record->Memos = m_arrCongMemos;
    record->CoordinatorMemos = m_arrCoordMemos;
    record->Notes = m_strNotes;
    record->CoordinatorNotes = m_strCoordinatorNotes;

    CNewCongregationDlg dialog(this);
    dialog.SetRecord(record);
    const int answer = dialog.DoModal();
    // Restored before the answer is looked at, so the record is back to its own values after OK as
    // well as Cancel.
    record->Memos = memos;
    record->CoordinatorMemos = coordinatorMemos;
    record->Notes = notes;
    record->CoordinatorNotes = coordinatorNotes;
    if (answer != IDOK) return;

    m_arrCongMemos.clear();
    m_arrCoordMemos.clear();
    // Both lists are rebuilt with exactly five entries, indexes 0 to 4, whether or not a memo has
    // text.
    for (int i = 0; i < 5; ++i) {
        m_arrCongMemos << dialog.GetMemo(i);
        m_arrCoordMemos << dialog.GetCoordinatorMemo(i);
    }
    m_strCoordinatorNotes = dialog.GetCoordinatorNotes();
    m_strNotes = dialog.GetNotes();
    UpdateMemoToolTip(m_congMemoTip, m_notes, m_arrCongMemoLabels, &m_arrCongMemos);
    UpdateMemoToolTip(m_coordMemoTip, m_coordNotes, m_arrCoordMemoLabels, &m_arrCoordMemos);
    // Marked explicitly, because filling the controls through UpdateData(false) does not count as
    // an edit.
    SetPageModified();
    UpdateData(false);
}

void CCongsMaintPage::OnModifyCongregation() {
    const QListWidgetItem* current = m_lbCongregations->item(m_nCurrentCongregation);
    if (!current) return;
    CEditDlg dialog;
    dialog.SetPrompt(ModifyCongregationPromptId);
    dialog.SetValue(current->text());
    if (dialog.DoModal() != IDOK) return;
    // The converted name is the one compared, written and listed, so all three steps work on the
    // same text.
    const QString name = CSortedList::StoredName(dialog.GetValue());
    // Every item counts, the current one too: a change of letter case alone is refused.
    if (CSortedList::FindStringExact(m_lbCongregations, name) >= 0) {
        CServices::message(kAlreadyExists, MsgIcon::Error);
        return;
    }
    CCongregationRecord* record = CurrentRecord();
    CLumevoApp* app = AfxGetApp();
    if (!record || !app) return;
    try {
        CCongregationTableEdits::Rename(*app->GetDatabase(), record->Id, record->Congregation, name);
    } catch (const CDBException& e) {
        ShowDatabaseError(e);
        return;
    }
    ReplaceCongregationListItem(m_nCurrentCongregation, name, record);
}

// The item is taken out and added again so that it lands where its new name belongs. The record
// itself survives, since the item only points to it; takeItem hands the item over, hence the
// delete.
void CCongsMaintPage::ReplaceCongregationListItem(int index, const QString& name,
                                                  CCongregationRecord* record) {
    if (!record || index < 0 || index >= m_lbCongregations->count()) return;
    {
        const QSignalBlocker quiet(m_lbCongregations);
        delete m_lbCongregations->takeItem(index);
        record->Congregation = name;
        m_lbCongregations->SetCurSel(m_lbCongregations->AddCongregation(record));
    }
    if (m_lbCongregations->GetSortMode() != 0) m_lbCongregations->Resort();
    // The row has to be read again because the item may have moved: if the first of three names is
    // changed to sort last, row 0 becomes row 2.
    m_nCurrentCongregation = m_lbCongregations->GetCurSel();
}

void CCongsMaintPage::OnDeleteCongregation() {
    if (CServices::message(
            QStringLiteral("Are you sure you want to permanently delete the selected congregation "
                           "and all its associated speaker data?"),
            MsgIcon::Question, MsgButtons::YesNo) != IDYES)
        return;
    const int selected = m_lbCongregations->GetCurSel();
    CCongregationRecord* record = RecordAt(selected);
    CLumevoApp* app = AfxGetApp();
    if (!record || !app) return;
    try {
        CCongregationTableEdits::Delete(*app->GetDatabase(), *record);
    } catch (const CDBException& e) {
        ShowDatabaseError(e);
        return;
    }
    RemoveCongregationListItem(selected, record);
    // The index is unchanged but now names the next congregation. With rows 0 to 4, deleting row 2
    // shows the former row 3, while deleting row 4 is clamped to row 3.
    SelectCongregation(m_nCurrentCongregation);
    m_bModified = false;
    UpdateControls();
}

// Every pointer to the record goes before the record does: the local pointer, the list item, then
// the speaker items. DeleteRecord must stay last.
void CCongsMaintPage::RemoveCongregationListItem(int index, CCongregationRecord* record) {
    if (!record || index < 0 || index >= m_lbCongregations->count()) return;
    if (record->Local) m_pLocalCongregation = nullptr;
    {
        const QSignalBlocker quiet(m_lbCongregations);
        delete m_lbCongregations->takeItem(index);
    }
    {
        // The speaker items point into the record.
        const QSignalBlocker quiet(m_lbSpeakers);
        m_lbSpeakers->clear();
    }
    DeleteRecord(record);
}

void CCongsMaintPage::OnUpdateTable() {
    // Read once, so that all records are measured against the same moment.
    const QDateTime now = CServices::clock().now();
    int updated = 0;
    CLumevoApp* app = AfxGetApp();
    if (app && QuerySaveChanges(false)) {
        const WaitCursor wait;
        std::vector<CCongregationRecord*> records;
        for (int row = 0; row < m_lbCongregations->count(); ++row)
            records.push_back(RecordAt(row));
        updated = CLastInvitedUpdate::UpdateRecords(*app->GetDatabase(), records, now);
        // The shown congregation may be among the updated ones, so its fields are filled again
        // from the record.
        if (updated > 0) {
            SelectCongregation(m_nCurrentCongregation);
            UpdateControls();
        }
    }
    CServices::message(QStringLiteral("%1 records have been updated.").arg(updated), MsgIcon::Information);
}

void CCongsMaintPage::OnFind() {
    CDBFindDlg dialog(this);
    dialog.EnableDateSearch(false);
    if (dialog.DoModal() != IDOK) return;
    // Reached only after OK; a cancelled dialog leaves the previous criteria in place for Find
    // Next.
    m_finder.SetCriteria(dialog.GetFindType(), dialog.GetMatchMode(), dialog.GetFindText(),
                         dialog.GetFindNumber());
    FindNextMatch();
}

void CCongsMaintPage::OnFindNext() {
    FindNextMatch();
}

void CCongsMaintPage::FindNextMatch() {
    // Collected anew at each step, in row order, because the index reported with a hit is used as
    // a list row. Sorting or deleting between two steps would make an older collection point to
    // wrong rows.
    std::vector<const CCongregationRecord*> congregations;
    for (int row = 0; row < m_lbCongregations->count(); ++row)
        congregations.push_back(RecordAt(row));
    const CCongregationFinder::Result result = m_finder.FindNextMatch(
        congregations, [this](int congregation, const CCongregationSpeakerRecord* speaker) {
            ShowFindHit(congregation, speaker);
        });
    // Find Next stays available only while steps produce hits. NoMore and NotFound both disable it
    // and differ only in the message shown.
    m_findNext->setEnabled(result == CCongregationFinder::Result::Found);
    if (result == CCongregationFinder::Result::NoMore)
        CServices::message(LoadUiString(NoMoreRecordsId), MsgIcon::Information, MsgButtons::Ok,
                           NoMoreRecordsId);
    else if (result == CCongregationFinder::Result::NotFound)
        CServices::message(LoadUiString(NoEntriesFoundId), MsgIcon::Information, MsgButtons::Ok,
                           NoEntriesFoundId);
}

// The congregation must be selected first, as that fills the speaker list searched below. A null
// speaker means there is no speaker to select. Rows are matched by record pointer, so two speakers
// with the same name are not confused.
void CCongsMaintPage::ShowFindHit(int congregation, const CCongregationSpeakerRecord* speaker) {
    SelectCongregation(congregation);
    if (speaker) {
        // The speaker list is in name order, which need not be the record's order.
        for (int row = 0; row < m_lbSpeakers->count(); ++row) {
            if (SpeakerRecord(m_lbSpeakers, row) == speaker) {
                SelectSpeaker(row);
                break;
            }
        }
    }
    UpdateControls();
}
