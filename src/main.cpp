#include "AppWindowServices.h"
#include "LumevoApp.h"
#include "Services.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lumevo"));
    QApplication::setApplicationName(QStringLiteral("Tessary"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tessary"));

    CServices::setMessageBox(std::make_unique<WidgetMessageBox>());
    CServices::setFileDialog(std::make_unique<WidgetFileDialog>());
    CServices::setLauncher(std::make_unique<DesktopProcessLauncher>());

    CLumevoApp app;
    // The data folder and its support files; a failure has shown its message.
    const QString dataFolder = app.GetWorkingFolder();
    if (const DWORD code = CLumevoApp::CreateFolder(dataFolder)) {
        app.ShowWindowsError(code, 312, dataFolder, QString());
        return 1;
    }
    if (!app.CopyDefaultSupportFiles()) return 1;
    // The database: the language's default one on a first start, brought up to date.
    if (!app.EnsureDefaultDatabase()) return 1;
    app.SetDatabasePath(QDir(dataFolder).filePath(app.GetDefaultDatabaseFileName(app.IsAccdbMode())));
    if (!app.OpenDatabase()) return 1;
    if (QString error; !app.UpgradeDatabaseTables(error)) {
        CServices::message(error, MsgIcon::Error);
        return 1;
    }

    // Placeholder main window until the main frame exists.
    QMainWindow window;
    window.setObjectName(QStringLiteral("mainWindow"));
    window.setWindowTitle(QStringLiteral("Tessary"));
    auto* label = new QLabel(QStringLiteral("Tessary"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
