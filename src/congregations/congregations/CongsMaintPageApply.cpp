// Writing the shown congregation, the local mark and the pending-edits question.
#include "CongsMaintPage.h"

#include "CongregationWriter.h"
#include "CongsListBox.h"
#include "DBException.h"
#include "LumevoApp.h"
#include "Services.h"
#include "TalkHistoryData.h"
#include "TimeChanges.h"

#include <QPushButton>

// Carries edits of the shown congregation from the page to the database and then into memory. The
// first edit marks the page modified, and later ones return at once. Applying writes the page's
// values and settles which record is local, but leaves the other fields of the record alone; the
// callers copy those with StoreCongregationRecord after a successful apply. Until then the record
// still holds the old values, which is what lets an answer of No bring them back.
void CCongsMaintPage::SetPageModified() {
    if (m_bModified) return;
    SetModified(true);
    m_bModified = true;
    m_applyChanges->setEnabled(true);
    UpdateControls();
}

bool CCongsMaintPage::OnApply() {
    if (!m_bModified) return CMFCPropertyPage::OnApply();
    UpdateData(true);
    CCongregationRecord* record = CurrentRecord();
    CLumevoApp* app = AfxGetApp();
    if (!record || !app) {
        CServices::message(QStringLiteral("There was a problem while trying to access the data."),
                           MsgIcon::Error);
    } else {
        // Set only when the mark moves from another record to this one. If record 7 is ticked
        // while record 3 is local, 3's Id goes along with the write; if 7 was already local, or
        // none was, 0 is passed.
        CCongregationRecord* oldLocal =
            m_bLocal && m_pLocalCongregation != record ? m_pLocalCongregation : nullptr;
        CCongregationEdits edits;
        edits.LastInvited = m_dtLastInvited;
        edits.Coordinator = m_strCoordinator;
        edits.Notes = m_strNotes;
        edits.MeetingTime = m_dtMeetingTime;
        edits.Local = m_bLocal;
        edits.TimeChanges = m_strTimeChanges;
        edits.Memos = m_arrCongMemos;
        edits.LocationMap = m_strLocationMap;
        edits.CoordinatorNotes = m_strCoordinatorNotes;
        edits.CoordinatorMemos = m_arrCoordMemos;
        try {
            CCongregationWriter::Write(*app->GetDatabase(), record->Id, edits, oldLocal ? oldLocal->Id : 0);
        } catch (const CDBException& e) {
            // Nothing was written: the edits stay pending, and the records keep the stored values.
            CServices::message(e.m_strError, MsgIcon::Error);
            return false;
        }
        // Memory follows only after the write succeeded, so a refused write leaves the old local
        // record marked.
        if (oldLocal) {
            oldLocal->Local = 0;
            m_pLocalCongregation = nullptr;
        }
        // Unticking clears the pointer only if it named this record; another congregation's mark
        // is untouched.
        if (m_bLocal)
            m_pLocalCongregation = record;
        else if (m_pLocalCongregation == record)
            m_pLocalCongregation = nullptr;
    }
    m_bModified = false;
    m_applyChanges->setEnabled(false);
    return CMFCPropertyPage::OnApply();
}

void CCongsMaintPage::OnApplyChanges() {
    if (OnApply()) StoreCongregationRecord(m_nCurrentCongregation);
    UpdateControls();
}

// Changes memory only, so call it after the database has accepted the same values. A position of
// -1 or past the end does nothing.
void CCongsMaintPage::StoreCongregationRecord(int position) {
    if (position < 0 || position >= m_lbCongregations->count()) return;
    CCongregationRecord* record = RecordAt(position);
    if (!record) return;
    record->Local = m_bLocal ? 1 : 0;
    if (m_bLocal) m_pLocalCongregation = record;
    record->Coordinator = m_strCoordinator;
    record->Notes = m_strNotes;
    record->LastInvited = m_dtLastInvited;
    record->Time = FormatTimeOfDay(m_dtMeetingTime);
    record->TimeChanges = m_strTimeChanges;
    record->Memos = m_arrCongMemos;
    record->LocationMap = m_strLocationMap;
    record->CoordinatorNotes = m_strCoordinatorNotes;
    record->CoordinatorMemos = m_arrCoordMemos;
}

// Having no local congregation counts as success and writes nothing. The Id is needed for the
// write, so the pointer is dropped last.
bool CCongsMaintPage::ClearLocalCongregation() {
    if (!m_pLocalCongregation) return true;
    CLumevoApp* app = AfxGetApp();
    if (!app) return false;
    try {
        CCongregationWriter::ClearLocal(*app->GetDatabase(), m_pLocalCongregation->Id);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
    m_pLocalCongregation->Local = 0;
    m_pLocalCongregation = nullptr;
    return true;
}

bool CCongsMaintPage::QuerySaveChanges(bool bReload) {
    if (!m_bModified) return true;
    const int answer = CServices::message(
        QStringLiteral("The current entry has been modified - update the database with the new data?"),
        MsgIcon::Question, MsgButtons::YesNoCancel);
    if (answer == IDYES) {
        if (!OnApply()) return false;
        // The list selection may already be on another row while the page still shows the old one.
        // The edits must therefore be stored under the old index before the next line takes over
        // the new selection.
        StoreCongregationRecord(m_nCurrentCongregation);
        m_nCurrentCongregation = m_lbCongregations->GetCurSel();
        SelectCongregation(m_nCurrentCongregation);
        UpdateControls();
        return true;
    }
    if (answer == IDNO) {
        SetModified(false);
        m_bModified = false;
        if (bReload) {
            SelectCongregation(m_nCurrentCongregation);
            UpdateControls();
        }
        m_applyChanges->setEnabled(false);
        return true;
    }
    return false;
}

bool CCongsMaintPage::OnKillActive() {
    // The question comes first because a Yes can set or remove the local mark that the second test
    // reads.
    if (QuerySaveChanges(false) && !m_pLocalCongregation) {
        CServices::message(QStringLiteral("You must specify which congregation is your local congregation."),
                           MsgIcon::Error);
        return false;
    }
    if (m_pTalkHistory) m_pTalkHistory->LoadLocalSpeakerTalks();
    return true;
}
