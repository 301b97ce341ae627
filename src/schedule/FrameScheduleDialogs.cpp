/*
 * Opens the maintenance sheet as a modal dialog; the calls for the other schedule dialogs return
 * false or do nothing.
 */
#include "FrameScheduleDialogs.h"

#include "HomeAwayMaintPage.h"
#include "MaintenanceDlg.h"

bool CFrameScheduleDialogs::Offers(ScheduleDialog dialog) const {
    return dialog == ScheduleDialog::MaintenanceSheet;
}

void CFrameScheduleDialogs::RunMaintenanceSheet(QWidget* parent, const QString& caption, int startPage) {
    CMaintenanceDlg sheet(caption, parent, startPage);
    // The bridge must be set before DoModal, which returns only once the sheet is closed.
    sheet.GetHomeAwayPage()->SetCalendarBridge(m_pCalendarBridge);
    sheet.DoModal();
}

bool CFrameScheduleDialogs::RunAssignments(QWidget*) {
    return false;
}

bool CFrameScheduleDialogs::RunRearrangeDates() {
    return false;
}

void CFrameScheduleDialogs::RunCreateUnassignedDates() {}
