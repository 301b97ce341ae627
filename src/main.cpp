#include "AppWindowServices.h"
#include "FrameStartupUi.h"
#include "LumevoApp.h"
#include "MainFrame.h"
#include "Services.h"
#include "StartupSequence.h"
#include "StartupSteps.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lumevo"));
    QApplication::setApplicationName(QStringLiteral("Tessary"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tessary"));
    // The program ends when its main frame has closed, not when some other window does.
    QApplication::setQuitOnLastWindowClosed(false);

    CServices::setMessageBox(std::make_unique<WidgetMessageBox>());
    CServices::setFileDialog(std::make_unique<WidgetFileDialog>());
    CServices::setLauncher(std::make_unique<DesktopProcessLauncher>());

    CLumevoApp app;
    CAppStartupSteps steps;
    CFrameStartupUi ui;
    CStartupSequence startup(app, steps, ui);
    startup.SetArguments(QApplication::arguments().mid(1));

    int result = 0;
    if (startup.InitInstance()) {
        ui.Frame()->SetClosedHandler([] { QCoreApplication::quit(); });
        result = QApplication::exec();
    } else {
        result = startup.ExitCode();
    }
    // Shut-down runs after an early end too.
    const int exitResult = startup.ExitInstance();
    return result != 0 ? result : exitResult;
}
