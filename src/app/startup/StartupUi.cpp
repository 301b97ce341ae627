#include "StartupUi.h"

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

void CStartupUi::ShowMainWindow() {
    QWidget* window = MainWindow();
    if (!window) return;
    window->show();
    window->update();
}

bool CStartupUi::RaiseForOtherInstance() {
    QWidget* window = MainWindow();
    QWidget* target = QApplication::activeModalWidget();
    if (!target && window && window->isVisible()) target = window;
    if (!target) return false;
    // A minimised main window comes back with the dialog it holds.
    if (window && window->isMinimized()) window->showNormal();
    if (target->isMinimized()) target->showNormal();
    target->raise();
    target->activateWindow();
    return true;
}
