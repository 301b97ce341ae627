/*
 * Hands the start-up tip request to the tip dialog, with the main window.
 */
#include "AppStartupUi.h"

#include "TipDlg.h"

void CAppStartupUi::ShowTipAtStartup() {
    CTipDlg::ShowTipAtStartup(MainWindow());
}
