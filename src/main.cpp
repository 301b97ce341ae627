#include "AppWindowServices.h"
#include "ConfirmTalkDlg.h"
#include "CursorTrackingProgressWnd.h"
#include "FrameBackupService.h"
#include "FrameCongregationDialogs.h"
#include "FramePreferenceDialogs.h"
#include "FrameScheduleDialogs.h"
#include "FrameScriptEditorWindows.h"
#include "FrameServices.h"
#include "FrameStartupUi.h"
#include "FrameUpdateService.h"
#include "GoogleCalendarBridge.h"
#include "LocalTimeZone.h"
#include "LumevoApp.h"
#include "MainFrame.h"
#include "ReportTemplate.h"
#include "ScriptTableListBuilder.h"
#include "ScriptViewFactory.h"
#include "SendOutlookDlg.h"
#include "Services.h"
#include "StartupSequence.h"
#include "StartupSteps.h"
#include "TipDlg.h"
#include "UiFileDialog.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <utility>

int main(int argc, char* argv[]) {
    PinLocalTimeZone();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lumevo"));
    QApplication::setApplicationName(QStringLiteral("Tessary"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tessary"));
    // The program ends when its main frame has closed, not when some other window does.
    QApplication::setQuitOnLastWindowClosed(false);

    CServices::setMessageBox(std::make_unique<WidgetMessageBox>());
    CServices::setFileDialog(std::make_unique<CUiFileDialog>());
    CServices::setLauncher(std::make_unique<DesktopProcessLauncher>());

    CLumevoApp app;
    CScriptTableListBuilder scriptTableLists;
    IScriptTableListBuilder::SetInstance(&scriptTableLists);
    // Before the report types are listed: the custom report needs its views.
    CScriptViewFactory scriptViews;
    SetScriptViewFactory(&scriptViews);
    app.SetProgressWindowFactory([] { return std::make_unique<CCursorTrackingProgressWnd>(); });
    app.SetExchangeConfirmDialog(std::make_unique<CExchangeConfirmPrompt>());
    CAppStartupSteps steps;
    CFrameBackupService backup(app);
    CFrameUpdateService updates(app);
    CFrameServices services;
    services.backup = &backup;
    services.updates = &updates;
    CFramePreferenceDialogs preferences(app);
    services.preferences = &preferences;
    preferences.SetSendToOutlook([&app](QWidget* parent) {
        CSendOutlookDlg dialog(app, parent);
        dialog.DoModal();
    });
    CFrameCongregationDialogs congregationDialogs;
    services.congregations = &congregationDialogs;
    CFrameScheduleDialogs scheduleDialogs;
    // Asks the application for its folders at each run: the data folder is settled during start-up.
    CGoogleCalendarBridge calendarBridge;
    scheduleDialogs.SetCalendarBridge(&calendarBridge);
    services.schedule = &scheduleDialogs;
    CFrameScriptEditorWindows scriptEditorWindows;
    services.scripts = &scriptEditorWindows;
    // The report template, kept by the application object, also makes the frame's report windows.
    auto reportTemplate = std::make_unique<CReportTemplate>(app);
    services.reports = reportTemplate.get();
    app.SetReportDocuments(std::move(reportTemplate));
    CFrameStartupUi* frameUi = nullptr;
    services.showTipOfTheDay = [&frameUi] { CTipDlg::ShowTipOfTheDay(frameUi->MainWindow()); };
    CFrameStartupUi ui(services);
    frameUi = &ui;
    CStartupSequence startup(app, steps, ui);
    startup.SetArguments(QApplication::arguments().mid(1));

    bool frameClosed = false;
    ui.SetClosedHandler([&frameClosed] {
        frameClosed = true;
        QCoreApplication::quit();
    });
    int result = 0;
    if (startup.InitInstance()) {
        if (CMainFrame* frame = ui.Frame())
            scriptEditorWindows.RegisterInsertCommands([frame](int id, std::function<void()> handler) {
                frame->SetCommandHandler(id, std::move(handler));
            });
        // A measured start ends once its window is up and the events of showing it are handled.
        if (qEnvironmentVariableIntValue("TESSARY_QUIT_WHEN_SHOWN") == 1)
            QTimer::singleShot(0, &application, &QCoreApplication::quit);
        if (!frameClosed) result = QApplication::exec();
    } else {
        result = startup.ExitCode();
    }
    // Shut-down runs after an early end too.
    const int exitResult = startup.ExitInstance();
    return result != 0 ? result : exitResult;
}
