#pragma once
#include "FrameServices.h"
#include "StartupUi.h"

#include <memory>

class CMainFrame;
class ITrayIcon;

// Start-up's windows with the main frame: it creates the frame, selects its
// menu, registers the report files' type with the desktop and carries out the
// command line's shell command.
class CFrameStartupUi : public CStartupUi {
public:
    explicit CFrameStartupUi(const CFrameServices& services = {});
    ~CFrameStartupUi() override;

    bool CreateMainWindow(CLumevoApp& app) override;
    QWidget* MainWindow() const override;
    bool CloseForRestart() override;
    void LoadMenus() override;
    void EnableShellOpen() override;
    bool ProcessShellCommand(const CCommandLineInfo& info) override;

    CMainFrame* Frame() const { return m_frame.get(); }
    // The tray icon for the frame; the desktop's own unless a test gives one.
    void SetTrayIcon(std::unique_ptr<ITrayIcon> tray);

private:
    CFrameServices m_services;
    CLumevoApp* m_app = nullptr;
    std::unique_ptr<ITrayIcon> m_tray;
    std::unique_ptr<CMainFrame> m_frame;
};
