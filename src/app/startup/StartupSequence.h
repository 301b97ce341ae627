#pragma once
#include "CommandLineInfo.h"

#include <QElapsedTimer>
#include <QStringList>
#include <memory>

class CLumevoApp;
class CSingleInstance;
class CStartupUi;
class IStartupSteps;

// The program's start-up, step by step, and its shut-down. A step that fails
// has shown its message; InitInstance then answers false and ExitCode tells
// which step ended the start (0 when another copy of the program runs).
class CStartupSequence {
public:
    CStartupSequence(CLumevoApp& app, IStartupSteps& steps, CStartupUi& ui);
    ~CStartupSequence();
    CStartupSequence(const CStartupSequence&) = delete;
    CStartupSequence& operator=(const CStartupSequence&) = delete;

    // The arguments without the program name.
    void SetArguments(const QStringList& arguments) { m_arguments = arguments; }
    // How long the splash stays up at least.
    void SetMinimumSplashTime(int milliseconds) { m_minimumSplashMs = milliseconds; }

    bool InitInstance();
    int ExitInstance();
    int ExitCode() const { return m_exitCode; }
    const CCommandLineInfo& CommandLine() const { return m_commandLine; }

    // Step 23's file: copies the master, else writes only the byte-order mark.
    static void EnsureLabelsFile(CLumevoApp& app, const QString& labelsFile);

private:
    bool Fail(int step);
    bool SingleInstance();
    void CloseSplash();

    CLumevoApp& m_app;
    IStartupSteps& m_steps;
    CStartupUi& m_ui;
    QStringList m_arguments;
    CCommandLineInfo m_commandLine;
    std::unique_ptr<CSingleInstance> m_instance;
    QElapsedTimer m_splashShown;
    int m_minimumSplashMs = 2000;
    int m_exitCode = 0;
};
