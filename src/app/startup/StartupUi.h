#pragma once
#include "MainWindowHost.h"

#include <memory>

class CCommandLineInfo;
class CLumevoApp;
class QWidget;

// The windows of start-up: the splash window, built here, and the calls that
// belong to the main window, the report documents and the tip of the day,
// which the libraries that build those windows fill in. Without them there is
// no main window and start-up ends at its creation.
class CStartupUi {
public:
    CStartupUi();
    virtual ~CStartupUi();
    CStartupUi(const CStartupUi&) = delete;
    CStartupUi& operator=(const CStartupUi&) = delete;

    virtual std::unique_ptr<ISplashWindow> CreateSplash();
    // Creates the main window and registers it with the application object.
    virtual bool CreateMainWindow(CLumevoApp& /*app*/) { return false; }
    // The main window once it exists; null before.
    virtual QWidget* MainWindow() const { return nullptr; }
    virtual void ShowMainWindow();
    // A later start asks for the program: its active modal dialog, else the
    // main window, comes to the front. False when there is no window yet.
    virtual bool RaiseForOtherInstance();
    // The restarter asks this copy to close; true when the close has begun.
    virtual bool CloseForRestart() { return false; }

    virtual void CreateReportTemplate() {}
    virtual void LoadMenus() {}
    virtual void EnableShellOpen() {}
    // Opens or prints the report file named on the command line; false ends start-up.
    virtual bool ProcessShellCommand(const CCommandLineInfo& /*info*/) { return true; }
    // Whether the work of the last shell command failed, such as a print that did not start.
    virtual bool ShellCommandFailed() const { return false; }
    virtual void ShowTipAtStartup() {}
};
