/*
 * Runs the checks made before a talk entry is accepted, and shows the assignment menus of the
 * speaker and congregation lists. ConfirmConflicts reads the controls, refuses unset fields, asks
 * about an unavailable speaker, copies the choices into *m_pEntry and only then looks for
 * conflicts, since CheckConflicts works on that record. When m_bAwayOnly is set, just the conflict
 * check remains.
 */
#include "HomeTalkEntryDlg.h"

#include "ConflictChecks.h"
#include "CongregationAssignmentsMenu.h"
#include "DBException.h"
#include "DuplicatesDlg.h"
#include "LumevoApp.h"
#include "MyComboBox.h"
#include "Services.h"
#include "UiText.h"

#include <QComboBox>
#include <QLocale>
#include <QMenu>

namespace {
constexpr int kNotAllFieldsSetId = 12051;
constexpr int kSpeakerNotAvailableId = 12378;
} // namespace

QString CHomeTalkEntryDlg::SelectedName(const QComboBox* combo, int index) const {
    // "(None)" stands for no name, which the schedule stores as a single blank.
    return index <= 0 ? QStringLiteral(" ") : combo->itemText(index);
}

// True means the entry may stand. The record is filled before the conflicts are shown, so it
// already holds the new values when the user answers IDNO there.
bool CHomeTalkEntryDlg::ConfirmConflicts() {
    ControlsToMembers();
    CLumevoApp* app = AfxGetApp();
    if (!m_bAwayOnly) {
        for (const int index :
             {m_nTalk, m_nSpeaker, m_nCongregation, m_nReader, m_nChairman, m_nConductor, m_nHospitality,
              m_nInterpreter, m_nCustom1, m_nCustom2, m_nCustom3, m_nHost, m_nCoHost}) {
            // Index 0 is "(None)" and counts as a choice; -1 means nothing was chosen. FillNewDate
            // leaves -1 in duties without a default, so the user has to decide on them here.
            if (index != -1) continue;
            CServices::message(LoadUiString(kNotAllFieldsSetId), MsgIcon::Error, MsgButtons::Ok,
                               kNotAllFieldsSetId);
            return false;
        }
        if (app && m_speaker->IsItemInIdList(m_nSpeaker)) {
            const QString date = QLocale::system().toString(m_dtDate.date(), QLocale::ShortFormat);
            if (CServices::message(app->FormatString(kSpeakerNotAvailableId, QStringList{date}),
                                   MsgIcon::Question, MsgButtons::YesNo, kSpeakerNotAvailableId) != IDYES)
                return false;
        }
        CTalkEntryRecord& entry = *m_pEntry;
        entry.Speaker = SelectedName(m_speaker, m_nSpeaker);
        entry.Chairman = SelectedName(m_chairman, m_nChairman);
        entry.Reader = SelectedName(m_reader, m_nReader);
        entry.Conductor = SelectedName(m_conductor, m_nConductor);
        entry.Hospitality = SelectedName(m_hospitality, m_nHospitality);
        entry.Interpreter = SelectedName(m_interpreter, m_nInterpreter);
        entry.VideoConferenceHost = SelectedName(m_host, m_nHost);
        entry.VideoConferenceCoHost = SelectedName(m_coHost, m_nCoHost);
        entry.Miscellaneous = SelectedName(m_custom1, m_nCustom1);
        entry.Miscellaneous2 = SelectedName(m_custom2, m_nCustom2);
        entry.Miscellaneous3 = SelectedName(m_custom3, m_nCustom3);
        entry.Congregation = SelectedName(m_congregation, m_nCongregation);
        // The talk is stored as a number: the list text "45" becomes 45.
        entry.TalkNumber = m_talk->itemText(m_nTalk).toInt();
        entry.Date = m_dtDate;
        entry.Tentative = m_bTentative;
        // FillExistingDate takes the stored time back only when this flag is set, and otherwise
        // uses the local meeting time.
        entry.HasOverrideTime = m_bOverrideTime;
        // The shown time, whether or not it overrides the congregation's.
        entry.OverrideTime = QDateTime(ZeroRecordDate().date(), m_dtMeetingTime);
    }

    // A duplicate setting of 0 turns the conflict check off.
    if (!app || app->GetDuplicateSetting() == 0) return true;
    QStringList lines;
    if (!CheckConflicts(lines)) return true;
    CDuplicatesDlg conflicts(this);
    conflicts.SetLines(lines);
    // Only IDNO rejects the entry; every other result accepts it despite the conflicts.
    return conflicts.DoModal() != IDNO;
}

// False means that there is nothing to show, and ConfirmConflicts then skips the dialog.
bool CHomeTalkEntryDlg::CheckConflicts(QStringList& lines) {
    return CheckTalkEntryConflicts(*m_pEntry, m_bAwayOnly, lines);
}

void CHomeTalkEntryDlg::OnContextMenu(QWidget* list, const QPoint& position) {
    ControlsToMembers();
    QMenu menu;
    QMenu* popup = nullptr;
    try {
        // Index 0 is "(None)" and -1 is no choice, so neither has a menu. A speaker also needs a
        // congregation, because the assignments are looked up by both names.
        if (list == m_speaker && m_nCongregation >= 1 && m_nSpeaker >= 1)
            popup = BuildSpeakerAssignmentsMenu(menu, m_speaker->itemText(m_nSpeaker),
                                                m_congregation->itemText(m_nCongregation), true);
        else if (list == m_congregation && m_nCongregation >= 1)
            popup = BuildCongregationAssignmentsMenu(menu, m_congregation->itemText(m_nCongregation), true);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return;
    }
    // Still null when the click came from another list or nothing was selected.
    if (!popup) return;
    QIcon icons[3];
    LoadAssignmentsMenuBitmaps(icons);
    SetAssignmentsMenuBitmaps(icons, popup);
    // Information only: choosing an entry does nothing.
    popup->exec(list->mapToGlobal(position));
}
