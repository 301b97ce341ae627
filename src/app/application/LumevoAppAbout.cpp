/*
 * Shows the About dialog modally over whichever window is active.
 */
#include "AboutDlg.h"
#include "LumevoApp.h"

#include <QApplication>

void CLumevoApp::OnAppAbout() {
    CAboutDlg dialog(QApplication::activeWindow());
    dialog.exec();
}
