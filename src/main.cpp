#include "AppStartupUi.h"
#include "AppWindowServices.h"
#include "CursorTrackingProgressWnd.h"
#include "LumevoApp.h"
#include "Services.h"
#include "StartupSequence.h"
#include "StartupSteps.h"
#include "UiFileDialog.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lumevo"));
    QApplication::setApplicationName(QStringLiteral("Tessary"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tessary"));

    CServices::setMessageBox(std::make_unique<WidgetMessageBox>());
    CServices::setFileDialog(std::make_unique<CUiFileDialog>());
    CServices::setLauncher(std::make_unique<DesktopProcessLauncher>());

    CLumevoApp app;
    app.SetProgressWindowFactory([] { return std::make_unique<CCursorTrackingProgressWnd>(); });
    CAppStartupSteps steps;
    CAppStartupUi ui;
    CStartupSequence startup(app, steps, ui);
    startup.SetArguments(QApplication::arguments().mid(1));

    int result = 0;
    if (startup.InitInstance())
        result = QApplication::exec();
    else
        result = startup.ExitCode();
    // Shut-down runs after an early end too.
    const int exitResult = startup.ExitInstance();
    return result != 0 ? result : exitResult;
}
