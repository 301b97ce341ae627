#pragma once
#include "LumevoApp.h"
#include "Services.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class QByteArray;
class QProcess;

// Runs the event loop until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int milliseconds);
// Collects the process's output into output until it holds text or the time is up.
bool WaitForOutput(QProcess& process, QByteArray& output, const char* text, int milliseconds);
// The texts of the message boxes asked for so far, in order.
QStringList MessageTexts(const ScriptedMessageBox& messages);

// Gives each test its own settings store, data folder, program folder and
// machine-wide folder, and scripted message boxes, file dialogs and launcher.
class TessaryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString dataDir() const;    // the user's application-data location (data folder parent)
    QString programDir() const; // where installed resources live
    QString commonDir() const;  // the machine-wide folder
    QString tempDir() const;    // scratch space
    QString settingsDir() const;

    ScriptedMessageBox& messages() { return *m_messages; }
    ScriptedFileDialog& fileDialogs() { return *m_fileDialogs; }
    RecordingProcessLauncher& launcher() { return *m_launcher; }
    FixedClock& clock() { return *m_clock; }

    // Puts the machine-wide support files and the built default database where a
    // copy of the program started by a test looks for them.
    void InstallProgramFiles(const QString& executable);

    static QByteArray readAll(const QString& path);
    static void writeAll(const QString& path, const QByteArray& bytes);

private:
    std::unique_ptr<QTemporaryDir> m_root;
    ScriptedMessageBox* m_messages = nullptr;
    ScriptedFileDialog* m_fileDialogs = nullptr;
    RecordingProcessLauncher* m_launcher = nullptr;
    FixedClock* m_clock = nullptr;
};

// The same, with an application object made after the folders are in place.
class AppTest : public TessaryTest {
protected:
    void SetUp() override;
    void TearDown() override;
    CLumevoApp& app() { return *m_app; }
    CDatabase& db() { return *m_app->GetDatabase(); }
    // A new empty database in the scratch folder, opened as the application's.
    void openNewDatabase();
    // Every row of a query, one line per row with its fields joined by '|'.
    QStringList rows(const QString& sql);
    QStringList rows(const char* sql) { return rows(QString::fromUtf8(sql)); }

private:
    std::unique_ptr<CLumevoApp> m_app;
};
