#pragma once
#include "MainWindowHost.h"

#include <memory>

class CCommandLineInfo;
class CLumevoApp;
class CPlaceholderMainWindow;

// The windows of start-up: the splash window and the main window, which are
// built here, and the calls that belong to the report documents, the main
// frame, the tip of the day; those do nothing until their windows exist.
class CStartupUi {
public:
    CStartupUi();
    virtual ~CStartupUi();
    CStartupUi(const CStartupUi&) = delete;
    CStartupUi& operator=(const CStartupUi&) = delete;

    virtual std::unique_ptr<ISplashWindow> CreateSplash();
    // Creates the main window and registers it with the application object.
    virtual bool CreateMainWindow(CLumevoApp& app);
    virtual void ShowMainWindow();
    // A later start asks for the program: its active modal dialog, else the
    // main window, comes to the front. False when there is no window yet.
    virtual bool RaiseForOtherInstance();

    virtual void CreateReportTemplate() {}
    virtual void LoadMenus() {}
    virtual void EnableShellOpen() {}
    // Opens or prints the report file named on the command line.
    virtual bool ProcessShellCommand(const CCommandLineInfo& /*info*/) { return true; }
    virtual void ShowTipAtStartup() {}

    CPlaceholderMainWindow* MainWindow() const { return m_window.get(); }

private:
    std::unique_ptr<CPlaceholderMainWindow> m_window;
};
