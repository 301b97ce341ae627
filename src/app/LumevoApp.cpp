#include "LumevoApp.h"

#include "DateFormatter.h"
#include "FormatUtility.h"

#include <QLocale>

namespace {
CLumevoApp* g_app = nullptr;
}

CLumevoApp* AfxGetApp() {
    return g_app;
}

CLumevoApp::CLumevoApp()
    : m_settings(std::make_unique<CSettingsStore>()), m_strings(std::make_unique<CStringTable>()),
      m_runtimeLocale(std::make_unique<QLocale>()) {
    g_app = this;
    // User date formats pass the filter before they become date pictures.
    CDateFormatter::SetDateFormatFilter(&CFormatUtility::ValidateDateFormat);
}

CLumevoApp::~CLumevoApp() {
    if (g_app == this) g_app = nullptr;
}

// The status bar, splash window and progress belong to windows that do not
// exist yet; until they do these calls have nowhere to go.
void CLumevoApp::SetSplashStatus(int) {}
void CLumevoApp::SetSplashStatusText(const QString&) {}
void CLumevoApp::SetStatusBarText(const QString&) {}
void CLumevoApp::SetStatusBarMessage(int) {}
void CLumevoApp::SetProgress(int, int) {}
void CLumevoApp::ResetProgress() {}
