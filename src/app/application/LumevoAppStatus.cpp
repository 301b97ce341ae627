/*
 * Passes status texts and progress from the application object to the splash and the main window's
 * status bar, and keeps the chosen look. Splash and status bar calls do nothing while their window
 * is absent, so callers need no check of their own. The two cursor progress objects are made on
 * first use and then kept.
 */
#include "LumevoApp.h"

#include "PreferencesSection.h"

namespace {
constexpr int kIdleMessage = 57345; // "Ready"
const QString kLookEntry = QStringLiteral("ApplicationLook");
constexpr unsigned kInitialLook = 33097; // Office 2007 (Luna Blue Style)
} // namespace

// The caches are freed while the database is still open.
int CLumevoApp::ExitInstance() {
    FreeRecordsetCaches();
    CloseDatabase();
    SavePrinterSettings();
    DestroySplashWindow();
    return 0;
}

bool CLumevoApp::SaveAllModified() {
    if (!m_bAskBeforeSave || !m_reportDocuments) return true;
    return m_reportDocuments->SaveAllModified();
}

// Only a reload reads the stored setting, so a look set with save false is lost at the next
// reload.
unsigned CLumevoApp::GetApplicationLook(bool reload) {
    if (reload) m_nApplicationLook = unsigned(GetNumberSetting(kPreferences, kLookEntry, int(kInitialLook)));
    return m_nApplicationLook;
}

void CLumevoApp::SetApplicationLook(unsigned look, bool save) {
    m_nApplicationLook = look;
    if (save) SetNumberSetting(kPreferences, kLookEntry, int(look));
}

void CLumevoApp::SetSplashWindow(std::unique_ptr<ISplashWindow> splash) {
    m_pSplash = std::move(splash);
}

void CLumevoApp::DestroySplashWindow() {
    m_pSplash.reset();
}

void CLumevoApp::SetSplashStatus(int stringId) {
    if (m_pSplash) m_pSplash->SetStatusText(LoadString(stringId));
}

void CLumevoApp::SetSplashStatusText(const QString& text) {
    if (m_pSplash) m_pSplash->SetStatusText(text);
}

void CLumevoApp::SetStatusBarText(const QString& text) {
    if (m_mainWindow) m_mainWindow->SetStatusPaneText(text);
}

// A value of -1 stands for "no value", so it cannot be shown as a number.
void CLumevoApp::SetStatusBarMessage(int stringId, int value) {
    if (stringId == kIdleMessage || value == -1)
        SetStatusBarText(LoadString(stringId));
    else
        SetStatusBarText(FormatString(stringId, {value}));
}

// The idle message or a percent of -1 ends the progress: (57345, 40) sets the bar to 0 and then
// hides its percentage text. A stringId of -1 keeps the present text, so (-1, 40) just moves the
// bar to 40.
void CLumevoApp::SetProgress(int stringId, int percent) {
    if (!m_mainWindow) return;
    const bool ending = stringId == kIdleMessage || percent == -1;
    const int shown = ending ? 0 : percent;
    if (stringId != -1) m_mainWindow->SetStatusPaneText(FormatString(stringId, {shown}));
    m_mainWindow->SetStatusProgress(shown);
    if (ending) m_mainWindow->ShowStatusProgress(false);
}

void CLumevoApp::ResetProgress(bool displayText) {
    if (m_mainWindow) m_mainWindow->ShowStatusProgress(displayText);
}

ICursorTrackingProgress& CLumevoApp::GetRenderProgressWnd() {
    // The object made first stays, so a factory set later has no effect here. Without a factory
    // the base class stands in, whose calls do nothing.
    if (!m_renderProgress)
        m_renderProgress =
            m_progressWindowFactory ? m_progressWindowFactory() : std::make_unique<ICursorTrackingProgress>();
    return *m_renderProgress;
}

ICursorTrackingProgress& CLumevoApp::GetPageProgressWnd() {
    if (!m_pageProgress)
        m_pageProgress =
            m_progressWindowFactory ? m_progressWindowFactory() : std::make_unique<ICursorTrackingProgress>();
    return *m_pageProgress;
}
