#include "StartupSequence.h"

#include "InstalledComponents.h"
#include "LumevoApp.h"
#include "PreferencesSection.h"
#include "ScriptIndex.h"
#include "Services.h"
#include "SingleInstance.h"
#include "StartupSteps.h"
#include "StartupUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QThread>

// Off unless asked for with QT_LOGGING_RULES="tessary.startup.info=true".
Q_LOGGING_CATEGORY(lcStartup, "tessary.startup", QtWarningMsg)

namespace {
// The database file can be opened only with Access 2010 or later in place.
bool AccessAvailable() {
    if (CInstalledComponents::Instance().Value(CInstalledComponents::Access) >= 14) return true;
    for (const char* progId : {"Access.Application.14", "Access.Application.15", "Access.Application.16"})
        if (CInstalledComponents::IsProgIdRegistered(QString::fromLatin1(progId))) return true;
    return false;
}
} // namespace

CStartupSequence::CStartupSequence(CLumevoApp& app, IStartupSteps& steps, CStartupUi& ui)
    : m_app(app), m_steps(steps), m_ui(ui) {}

CStartupSequence::~CStartupSequence() = default;

bool CStartupSequence::Fail(int step) {
    m_exitCode = step;
    return false;
}

bool CStartupSequence::SingleInstance() {
    m_instance = std::make_unique<CSingleInstance>(m_app.LoadString(12132));
    if (m_instance->ClaimInstance() != CSingleInstance::Claim::Other) {
        m_instance->SetRaiseHandler([this] {
            const bool raised = m_ui.RaiseForOtherInstance();
            qCInfo(lcStartup) << "asked by another start; raised:" << raised;
            return raised;
        });
        m_instance->SetCloseHandler([this] {
            const bool closing = m_ui.CloseForRestart();
            qCInfo(lcStartup) << "asked to close for a restart; closing:" << closing;
            return closing;
        });
        return true;
    }
    // The running copy comes to the front if it can; this one ends either way.
    const bool raised = m_instance->AskRunningInstance(200) == CSingleInstance::Answer::Raised;
    qCInfo(lcStartup) << "another copy runs; it raised its window:" << raised;
    m_instance.reset();
    return false;
}

bool CStartupSequence::InitInstance() {
    // 1, 2: the command line is parsed in step 16; there is no OLE to start.
    // 3: one copy per user.
    if (!SingleInstance()) return Fail(0);
    // 4, 5: help comes as HTML pages and the settings store knows its place.

    // 6: the language, the user's choice else the machine's.
    int language = m_app.GetNumberSetting(kPreferences, QStringLiteral("Language"), -999);
    if (language == -999) language = int(m_app.GetMachineSetting(kPreferences, QStringLiteral("Language")));
    m_app.LoadLanguageResources(language);
    m_app.ApplyLocale();

    // 7-9: the data folder, its support files and the database.
    const QString folder = m_app.GetWorkingFolder(false);
    if (const DWORD code = CLumevoApp::CreateFolder(folder)) {
        m_app.ShowWindowsError(code, 312, folder, QString());
        return Fail(7);
    }
    if (!m_app.CopyDefaultSupportFiles()) return Fail(8);
    if (!m_app.EnsureDefaultDatabase()) return Fail(9);

    // 10, 11: the driver and an engine for it.
    m_app.SelectOdbcDriver();
    const bool jet = m_app.IsJetEngineInstalled();
    const bool runtime = m_app.IsAccessRuntime15OrLater();
    if (!jet && !runtime) {
        CServices::message(m_app.LoadString(12613), MsgIcon::Error, MsgButtons::Ok, 12613);
        return Fail(11);
    }

    // 12: the tools library.
    QString error;
    const QString logFolder = QDir(folder).filePath(QStringLiteral("ZVQToolsLibraryErrorLogs"));
    if (!m_steps.CreateToolsLibrary(m_app, logFolder, error)) {
        CServices::message(error, MsgIcon::None);
        return Fail(12);
    }

    // 13: the database, when its file is there.
    bool accdb = false;
    QString storedPassword;
    m_app.SetDatabasePath(m_app.GetDatabaseFilePath(accdb, storedPassword));
    if (m_app.DatabaseFileExists(m_app.GetDatabasePath())) {
        if (!AccessAvailable()) {
            CServices::message(QStringLiteral("Install Access Runtime"), MsgIcon::Error);
            return Fail(13);
        }
        if (!m_app.CheckDatabaseFile()) return Fail(13);
        if (!m_steps.OpenDatabase(m_app)) return Fail(13);
        if (!m_app.CheckProgramDatabase()) return Fail(13);
    }

    // 14-16.
    m_app.CheckOdbcTracing(0);
    m_commandLine = CCommandLineInfo();
    m_commandLine.ParseCommandLine(m_arguments);

    // 17, 18: the visual style and the splash.
    m_app.GetApplicationLook(true);
    if (m_commandLine.m_bShowSplash) {
        m_splashShown.start();
        if (std::unique_ptr<ISplashWindow> splash = m_ui.CreateSplash()) {
            splash->SetVersion(13036);
            m_app.SetSplashWindow(std::move(splash));
        }
    }

    // 19: the database password.
    if (!m_steps.AskDatabasePassword(m_app)) return Fail(19);

    // 20: the recent-file list and the framework's managers belong to the main frame.
    // 21: the files of the data folder.
    const QDir data(folder);
    m_app.SetLogFilePath(data.filePath(QStringLiteral("Tessary.log")));
    m_app.SetDatabasePath(data.filePath(m_app.GetDefaultDatabaseFileName(m_app.IsAccdbMode())));
    m_app.SetPrinterSettingsPath(data.filePath(QStringLiteral("prnsetup.dat")));

    // 22-24.
    m_app.FindSiblingProduct();
    EnsureLabelsFile(m_app, m_app.GetDefaultLabelsPath());
    RebuildScriptIndex();

    // 25, 26: the tables and the statistics.
    error.clear();
    if (!m_steps.UpgradeDatabaseTables(m_app, error)) {
        CServices::message(error, MsgIcon::Error);
        return Fail(25);
    }
    m_steps.ApplyMeetingTimeChanges(m_app);
    if (!m_steps.UpdateStatistics(m_app, 2, 1))
        CServices::message(m_app.LoadString(32796), MsgIcon::Error, MsgButtons::Ok, 32796);

    // 27-30.
    m_app.DetectWord();
    m_app.LoadPrinterSettings();
    m_app.SetSplashStatusText(QString());
    CloseSplash();

    // 31-34: the report template, the main window and its menus.
    m_ui.CreateReportTemplate();
    if (!m_ui.CreateMainWindow(m_app)) return Fail(32);
    m_ui.LoadMenus();
    m_ui.EnableShellOpen();

    // 35, 36: no empty report at start; a named file opens.
    if (m_commandLine.m_nShellCommand == CCommandLineInfo::FileNew)
        m_commandLine.m_nShellCommand = CCommandLineInfo::FileNothing;
    if (!m_ui.ProcessShellCommand(m_commandLine)) {
        // Registering, unregistering and printing end the program once their work is done.
        const CCommandLineInfo::ShellCommand command = m_commandLine.m_nShellCommand;
        const bool done = command == CCommandLineInfo::AppRegister ||
                          command == CCommandLineInfo::AppUnregister ||
                          command == CCommandLineInfo::FilePrint || command == CCommandLineInfo::FilePrintTo;
        return Fail(done && !m_ui.ShellCommandFailed() ? 0 : 36);
    }

    // 37-39.
    m_ui.ShowMainWindow();
    qCInfo(lcStartup) << "main window shown";
    const bool nothingOpened = m_commandLine.m_nShellCommand == CCommandLineInfo::FileNothing;
    if (nothingOpened) m_ui.ShowTipAtStartup();
    if (nothingOpened) m_steps.CheckExchangeConfirmations(m_app, false);
    return true;
}

void CStartupSequence::CloseSplash() {
    if (!m_app.HasSplashWindow()) return;
    const qint64 left = m_minimumSplashMs - m_splashShown.elapsed();
    if (left > 0) QThread::msleep(static_cast<unsigned long>(left));
    m_app.DestroySplashWindow();
}

int CStartupSequence::ExitInstance() {
    return m_app.ExitInstance();
}

void CStartupSequence::EnsureLabelsFile(CLumevoApp& app, const QString& labelsFile) {
    if (!QFileInfo::exists(labelsFile)) {
        // QFile::copy refuses an existing target, so a file made meanwhile stays.
        QFile::copy(QDir(app.GetProgramFolder(false)).filePath(QStringLiteral("DefaultLabels.INI")),
                    labelsFile);
        if (!QFileInfo::exists(labelsFile)) {
            QSaveFile file(labelsFile);
            const bool written =
                file.open(QIODevice::WriteOnly) && file.write("\xFF\xFE", 2) == 2 && file.commit();
            if (!written) CServices::message(app.LoadString(13043), MsgIcon::Warning, MsgButtons::Ok, 13043);
        }
    }
    // The master may be installed read-only; the user's copy takes changes.
    if (QFileInfo::exists(labelsFile))
        QFile::setPermissions(labelsFile, QFile::permissions(labelsFile) | QFileDevice::WriteOwner |
                                              QFileDevice::WriteUser);
}
