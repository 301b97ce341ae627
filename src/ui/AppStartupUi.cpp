/*
 * Hands the main window to the tip dialog at startup.
 */
#include "AppStartupUi.h"

#include "PlaceholderMainWindow.h"
#include "TipDlg.h"

void CAppStartupUi::ShowTipAtStartup() {
    CTipDlg::ShowTipAtStartup(MainWindow());
}
