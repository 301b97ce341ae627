/*
 * Runs the schedule's dialogs modally, each as a local object that ends with its run method. The
 * bridge given earlier to SetCalendarBridge is handed on to the maintenance sheet's Home/Away page
 * and to the dates wizard.
 */
#include "FrameScheduleDialogs.h"

#include "AssignmentsDlg.h"
#include "CreateUnassignedDatesDlg.h"
#include "DatesWizardSheet.h"
#include "HomeAwayMaintPage.h"
#include "MaintenanceDlg.h"
#include "MessageBoxService.h"

bool CFrameScheduleDialogs::Offers(ScheduleDialog dialog) const {
    return dialog == ScheduleDialog::MaintenanceSheet || dialog == ScheduleDialog::Assignments ||
           dialog == ScheduleDialog::UnassignedDates || dialog == ScheduleDialog::RearrangeDates;
}

void CFrameScheduleDialogs::RunMaintenanceSheet(QWidget* parent, const QString& caption, int startPage) {
    CMaintenanceDlg sheet(caption, parent, startPage);
    // Must come before DoModal, which returns only once the sheet is closed.
    sheet.GetHomeAwayPage()->SetCalendarBridge(m_pCalendarBridge);
    sheet.DoModal();
}

bool CFrameScheduleDialogs::RunAssignments(QWidget* parent) {
    CAssignmentsDlg dialog(parent);
    return dialog.DoModal() == IDOK;
}

bool CFrameScheduleDialogs::RunRearrangeDates() {
    CDatesWizardSheet sheet(QStringLiteral("Wizard"), nullptr, 0);
    sheet.SetCalendarBridge(m_pCalendarBridge);
    sheet.DoModal();
    // Asked after the wizard has closed, whatever way it was left.
    return sheet.IsDataChanged();
}

void CFrameScheduleDialogs::RunCreateUnassignedDates() {
    CCreateUnassignedDatesDlg dialog;
    dialog.DoModal();
}
