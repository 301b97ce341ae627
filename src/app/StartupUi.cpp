#include "StartupUi.h"

#include "ApplicationLook.h"
#include "LumevoApp.h"
#include "PlaceholderMainWindow.h"
#include "SplashDlg.h"

#include <QApplication>

CStartupUi::CStartupUi() = default;

CStartupUi::~CStartupUi() = default;

std::unique_ptr<ISplashWindow> CStartupUi::CreateSplash() {
    auto splash = std::make_unique<CSplashDlg>();
    splash->show();
    splash->repaint();
    return splash;
}

bool CStartupUi::CreateMainWindow(CLumevoApp& app) {
    m_window = std::make_unique<CPlaceholderMainWindow>();
    CApplicationLook::Apply(app.GetApplicationLook(false));
    app.SetMainWindowHost(m_window.get());
    return true;
}

void CStartupUi::ShowMainWindow() {
    if (!m_window) return;
    m_window->show();
    m_window->update();
}

bool CStartupUi::RaiseForOtherInstance() {
    QWidget* target = QApplication::activeModalWidget();
    if (!target && m_window && m_window->isVisible()) target = m_window.get();
    if (!target) return false;
    if (target->isMinimized()) target->showNormal();
    target->raise();
    target->activateWindow();
    return true;
}
