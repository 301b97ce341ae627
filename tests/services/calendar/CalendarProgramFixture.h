#pragma once
#include "GoogleCalendarBridge.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// A data folder and a program folder for the calendar program; the program
// started from a test finds its settings beside the test's own.
class CalendarProgramTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
        m_hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QDir(settingsDir()).filePath(QStringLiteral("user")).toUtf8());
        CServices::setLauncher(std::make_unique<DesktopProcessLauncher>());
        QDir().mkpath(programDir());
        m_workingFolder = app().GetWorkingFolder();
    }
    void TearDown() override {
        if (m_hadConfigHome)
            qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
        AppTest::TearDown();
    }
    // The data files the bridge has left in the data folder.
    QStringList leftFiles() const {
        return QDir(m_workingFolder).entryList({QStringLiteral("GCA*.TMP")}, QDir::Files);
    }

    QString m_workingFolder;

private:
    QByteArray m_oldConfigHome;
    bool m_hadConfigHome = false;
};
