#include "FrameStartupUi.h"

#include "CommandLineInfo.h"
#include "LumevoApp.h"
#include "MainFrame.h"
#include "RibbonIcons.h"
#include "ShellFileTypes.h"
#include "SystemTrayIcon.h"

#include <QCoreApplication>

CFrameStartupUi::CFrameStartupUi(const CFrameServices& services) : m_services(services) {}

CFrameStartupUi::~CFrameStartupUi() = default;

void CFrameStartupUi::SetTrayIcon(std::unique_ptr<ITrayIcon> tray) {
    m_tray = std::move(tray);
}

bool CFrameStartupUi::CreateMainWindow(CLumevoApp& app) {
    m_app = &app;
    std::unique_ptr<ITrayIcon> tray = std::move(m_tray);
    if (!tray)
        tray = std::make_unique<CSystemTrayIcon>(
            [name = app.LoadString(57344)] { return CRibbonIcons::Icon(0, name, 32); });
    m_frame = std::make_unique<CMainFrame>(app, m_services, std::move(tray));
    if (m_closed) m_frame->SetClosedHandler(m_closed);
    if (!m_frame->Create()) {
        m_frame.reset();
        return false;
    }
    return true;
}

QWidget* CFrameStartupUi::MainWindow() const {
    return m_frame.get();
}

bool CFrameStartupUi::CloseForRestart() {
    if (!m_frame) return false;
    m_frame->CloseForRestart();
    return true;
}

void CFrameStartupUi::LoadMenus() {
    if (m_frame) m_frame->SetMenu(CFrameMenus::Menu::Main);
}

void CFrameStartupUi::EnableShellOpen() {
    // Dropped report files are taken by the frame; the desktop learns the file type at every start.
    CShellFileTypes().Register(QCoreApplication::applicationFilePath());
}

bool CFrameStartupUi::ProcessShellCommand(const CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::AppRegister:
        CShellFileTypes().Register(QCoreApplication::applicationFilePath());
        return false; // the program ends once the work is done
    case CCommandLineInfo::AppUnregister:
        CShellFileTypes().Unregister();
        return false;
    case CCommandLineInfo::FileOpen:
        // Without the report documents a named file cannot open yet; the program runs on.
        if (IReportDocuments* documents = m_app ? m_app->GetReportDocuments() : nullptr)
            return documents->OpenDocumentFile(info.m_strFileName);
        return true;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        // The file goes to the printer without a window; the program then ends.
        IReportDocuments* documents = m_app ? m_app->GetReportDocuments() : nullptr;
        m_shellCommandFailed =
            !documents || !documents->PrintDocumentFile(info.m_strFileName,
                                                        info.m_nShellCommand == CCommandLineInfo::FilePrintTo
                                                            ? info.m_strPrinterName
                                                            : QString());
        return false;
    }
    default:
        return true;
    }
}
