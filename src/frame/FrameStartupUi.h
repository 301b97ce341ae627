#pragma once
#include "AppStartupUi.h"
#include "FrameServices.h"

#include <functional>
#include <memory>

class CMainFrame;
class ITrayIcon;

// Start-up's windows with the main frame: it creates the frame, selects its
// menu, registers the report files' type with the desktop and carries out the
// command line's shell command; the tip of the day follows at start-up.
class CFrameStartupUi : public CAppStartupUi {
public:
    explicit CFrameStartupUi(const CFrameServices& services = {});
    ~CFrameStartupUi() override;

    bool CreateMainWindow(CLumevoApp& app) override;
    QWidget* MainWindow() const override;
    bool CloseForRestart() override;
    void LoadMenus() override;
    void EnableShellOpen() override;
    bool ProcessShellCommand(const CCommandLineInfo& info) override;
    bool ShellCommandFailed() const override { return m_shellCommandFailed; }

    CMainFrame* Frame() const { return m_frame.get(); }
    // The tray icon for the frame; the desktop's own unless a test gives one.
    void SetTrayIcon(std::unique_ptr<ITrayIcon> tray);
    // Called when the frame has closed, also while start-up still runs (a
    // restart request can arrive while the tip of the day is up).
    void SetClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }

private:
    CFrameServices m_services;
    CLumevoApp* m_app = nullptr;
    std::unique_ptr<ITrayIcon> m_tray;
    std::unique_ptr<CMainFrame> m_frame;
    std::function<void()> m_closed;
    bool m_shellCommandFailed = false;
};
