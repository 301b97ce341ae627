#include "StartupUi.h"

#include "ApplicationLook.h"
#include "LumevoApp.h"
#include "PlaceholderMainWindow.h"
#include "SplashDlg.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QWindow>

CStartupUi::CStartupUi() = default;

CStartupUi::~CStartupUi() = default;

std::unique_ptr<ISplashWindow> CStartupUi::CreateSplash() {
    auto splash = std::make_unique<CSplashDlg>();
    splash->show();
    // Start-up runs no event loop before its main window: wait here until the
    // window system has put the splash on screen, or it would never be drawn.
    const QDeadlineTimer deadline(1000);
    while (!splash->windowHandle()->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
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
    // A minimised main window comes back with the dialog it holds.
    if (m_window && m_window->isMinimized()) m_window->showNormal();
    if (target->isMinimized()) target->showNormal();
    target->raise();
    target->activateWindow();
    return true;
}
