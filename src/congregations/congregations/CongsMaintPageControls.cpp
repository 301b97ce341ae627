// The enabling rules, the context menus, sorting and the pickers of the page.
#include "CongsMaintPage.h"

#include "CongHyperlink.h"
#include "CongsListBox.h"
#include "DBException.h"
#include "FutureTalks.h"
#include "MyListBox.h"
#include "Services.h"
#include "SpeakerAssignmentsMenu.h"
#include "TimeChangesDlg.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>

// Works out which controls may be used, builds the two right-click menus, and handles sorting, the
// map picker and the meeting time dialog. UpdateControls first gives every direct child the same
// state, then overrides single controls from the selection, m_bModified and the future-talk
// checks, so the later lines win and it must run again when any of these change. The sort handlers
// settle unsaved edits before rows move. The two pickers read the page, change a member, write the
// page back and mark it modified.
void CCongsMaintPage::UpdateControls() {
    const bool any = m_lbCongregations->count() > 0;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setEnabled(any);

    if (!any) {
        // On an empty database only adding or importing a congregation makes sense, so these two
        // are switched back on after the blanket disable.
        m_newCongregation->setEnabled(true);
        m_import->setEnabled(true);
        CServices::message(QStringLiteral("There are no entries in this database currently."),
                           MsgIcon::Warning);
    } else {
        m_updateTable->setEnabled(true);
        m_export->setEnabled(true);
        // The index is checked before item() is dereferenced. A congregation with future talks
        // cannot be deleted, because those talks still refer to it.
        if (m_nCurrentCongregation >= 0 && m_nCurrentCongregation < m_lbCongregations->count())
            m_deleteCongregation->setEnabled(
                !CongregationHasFutureTalks(m_lbCongregations->item(m_nCurrentCongregation)->text()));
        m_find->setEnabled(true);
        m_modifyCongregation->setEnabled(true);
        m_findNext->setEnabled(false);
        // The single meeting time is editable only while no time changes are recorded; otherwise
        // OnMeetingTimeChanges is the way to edit it.
        m_meetingTime->setEnabled(m_strTimeChanges.isEmpty());

        // Unsaved edits belong to the congregation on show, so while they are pending the branch
        // below locks the speaker commands, the search and both links until the edits are applied
        // or dropped.
        if (!m_bModified) {
            m_newSpeaker->setEnabled(true);
            m_lbSpeakers->setEnabled(true);
            m_lbTalkNumbers->setEnabled(true);
            const QList<QListWidgetItem*> chosen = m_lbSpeakers->selectedItems();
            const bool speaker = !chosen.isEmpty();
            for (QWidget* control :
                 {static_cast<QWidget*>(m_modifySpeaker), static_cast<QWidget*>(m_changeCongregation),
                  static_cast<QWidget*>(m_availability), static_cast<QWidget*>(m_speakerLink)})
                control->setEnabled(speaker);
            if (!speaker) {
                m_deleteSpeaker->setEnabled(false);
            } else {
                const QString congregation =
                    m_nCurrentCongregation >= 0 && m_lbCongregations->item(m_nCurrentCongregation)
                        ? m_lbCongregations->item(m_nCurrentCongregation)->text()
                        : QString();
                // The check needs both name and congregation, since speakers in different
                // congregations may share a name.
                m_deleteSpeaker->setEnabled(!SpeakerHasFutureTalks(chosen.first()->text(), congregation));
            }
            m_modifyCongregation->setEnabled(true);
            m_congLink->EnableLink(true);
        } else {
            for (QWidget* control :
                 {static_cast<QWidget*>(m_find), static_cast<QWidget*>(m_findNext),
                  static_cast<QWidget*>(m_newSpeaker), static_cast<QWidget*>(m_deleteSpeaker),
                  static_cast<QWidget*>(m_lbTalkNumbers), static_cast<QWidget*>(m_lbSpeakers),
                  static_cast<QWidget*>(m_modifySpeaker), static_cast<QWidget*>(m_changeCongregation),
                  static_cast<QWidget*>(m_availability), static_cast<QWidget*>(m_modifyCongregation)})
                control->setEnabled(false);
            m_congLink->EnableLink(false);
            m_speakerLink->EnableLink(false);
        }
    }
    m_applyChanges->setEnabled(m_bModified);
    // Set last so that no branch above can enable it: the box only displays the selected speaker's
    // flag, which is changed in the speaker dialog.
    m_ministerialServant->setEnabled(false);
}

// Returns false when there is nothing to sort, which tells OnContextMenu not to open a menu.
bool CCongsMaintPage::BuildCongregationListMenu(QMenu& menu) {
    if (m_lbCongregations->count() == 0) return false;
    QAction* byName =
        menu.addAction(QStringLiteral("Sort by Congregation"), this, &CCongsMaintPage::OnSortByCongregation);
    QAction* byDate =
        menu.addAction(QStringLiteral("Sort by Last Invited"), this, &CCongsMaintPage::OnSortByLastInvited);
    byName->setCheckable(true);
    byDate->setCheckable(true);
    // Mode 0 is by name and any other mode counts as last invited, so exactly one of the two
    // entries carries the tick.
    const bool name = m_lbCongregations->GetSortMode() == 0;
    byName->setChecked(name);
    byDate->setChecked(!name);
    return true;
}

bool CCongsMaintPage::BuildSpeakerMenu(QMenu& menu) {
    const int congregation = m_lbCongregations->GetCurSel();
    const QList<QListWidgetItem*> chosen = m_lbSpeakers->selectedItems();
    // Both a congregation and a speaker are needed, because the assignments are looked up by the
    // two names together.
    if (congregation < 0 || chosen.isEmpty()) return false;
    QMenu* popup = BuildSpeakerAssignmentsMenu(menu, chosen.first()->text(),
                                               m_lbCongregations->item(congregation)->text(), true);
    if (!popup) return false;
    QIcon icons[3];
    LoadAssignmentsMenuBitmaps(icons);
    SetAssignmentsMenuBitmaps(icons, popup);
    return true;
}

// The builders fill the menu and report whether it is worth showing. A window that is neither of
// the two lists leaves shown false. A database error while building is reported and no half-built
// menu opens.
void CCongsMaintPage::OnContextMenu(QWidget* window, const QPoint& globalPosition) {
    QMenu menu(this);
    bool shown = false;
    try {
        if (window == m_lbCongregations)
            shown = BuildCongregationListMenu(menu);
        else if (window == m_lbSpeakers)
            shown = BuildSpeakerMenu(menu);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return;
    }
    if (shown) menu.exec(globalPosition);
}

void CCongsMaintPage::OnSortByCongregation() {
    // The sort mode must not change if the user backs out of the save question, so this comes
    // first.
    if (!QuerySaveChanges(false)) return;
    m_lbCongregations->SetSortMode(0);
    // Row numbers shift when the list is reordered, so the current index has to be taken from
    // Resort rather than kept.
    m_nCurrentCongregation = m_lbCongregations->Resort();
}

void CCongsMaintPage::OnSortByLastInvited() {
    if (!QuerySaveChanges(false)) return;
    m_lbCongregations->SetSortMode(1);
    m_nCurrentCongregation = m_lbCongregations->Resort();
}

void CCongsMaintPage::OnBrowseLocationMap() {
    // Pulls in what the user has typed; without it the UpdateData(false) below would overwrite
    // pending edits with old member values.
    UpdateData(true);
    // Each filter's description as it stands, then the patterns the file dialog reads.
    const QString filter = QStringLiteral("GIF image (*.gif);;"
                                          "JPEG image (*.jpg, *.jpeg) (*.jpg *.jpeg);;"
                                          "PNG image (*.png);;"
                                          "TIFF image (*.tif, *.tiff (*.tif *.tiff);;"
                                          "Windows BMP image (*.bmp)");
    const QString path = CServices::fileDialog().getOpenFileName(QString(), QString(), filter);
    // An empty path means the dialog was cancelled, so the old map stays and the page is not
    // marked modified.
    if (path.isEmpty()) return;
    m_strLocationMap = path;
    UpdateData(false);
    SetPageModified();
}

void CCongsMaintPage::OnMeetingTimeChanges() {
    UpdateData(true);
    CTimeChangesDlg dialog(this);
    dialog.SetTimeChanges(m_strTimeChanges);
    // The plain meeting time is handed over only when there are no time changes to start from.
    if (m_strTimeChanges.isEmpty()) dialog.SetMeetingTime(m_dtMeetingTime);
    if (dialog.DoModal() != IDOK) return;
    m_strTimeChanges = dialog.GetTimeChanges();
    dialog.GetMeetingTime(m_dtMeetingTime);
    UpdateData(false);
    SetPageModified();
}
