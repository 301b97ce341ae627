#pragma once
#include "LumevoApp.h"
#include "MainWindowHost.h"
#include "StartupUi.h"

#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <memory>

// A main window for the application core's tests: it records the status texts
// and progress values it is given.
class CTestMainWindow : public QMainWindow, public IMainWindowHost {
public:
    ~CTestMainWindow() override {
        CLumevoApp* app = AfxGetApp();
        if (app && app->GetMainWindowHost() == this) app->SetMainWindowHost(nullptr);
    }
    void SetStatusPaneText(const QString& text) override { texts << text; }
    void SetStatusProgress(int percent) override { progress << percent; }
    void ShowStatusProgress(bool displayText) override { resets << displayText; }

    QStringList texts;
    QList<int> progress;
    QList<bool> resets;
};

// Start-up's windows with that main window.
class CTestStartupUi : public CStartupUi {
public:
    bool CreateMainWindow(CLumevoApp& app) override {
        m_window = std::make_unique<CTestMainWindow>();
        app.SetMainWindowHost(m_window.get());
        return true;
    }
    QWidget* MainWindow() const override { return m_window.get(); }

private:
    std::unique_ptr<CTestMainWindow> m_window;
};
