#include "LumevoApp.h"
#include "Services.h"
#include "StartupSteps.h"

#include <QDir>

bool IStartupSteps::OpenDatabase(CLumevoApp& app) {
    return app.OpenDatabase();
}

bool CAppStartupSteps::CreateToolsLibrary(CLumevoApp& app, const QString& /*errorLogFolder*/,
                                          QString& error) {
    // The application places the error log in the same data-folder subfolder.
    error = app.CreateToolsLibrary();
    return error.isEmpty();
}

bool CAppStartupSteps::OpenDatabase(CLumevoApp& app) {
    switch (app.OpenDatabaseWithPrompt()) {
    case CLumevoApp::OpenResult::Opened:
        return true;
    case CLumevoApp::OpenResult::Cancelled:
        // Without it the start ends here; the user is to know that it does.
        CServices::message(app.FormatString(330001, {QDir::toNativeSeparators(app.GetDatabasePath())}),
                           MsgIcon::Warning, MsgButtons::Ok, 330001);
        return false;
    case CLumevoApp::OpenResult::Failed:
        break;
    }
    return false;
}

bool CAppStartupSteps::AskDatabasePassword(CLumevoApp& app) {
    // The splash is up: the prompt belongs to it, or a window manager keeps it behind.
    return app.ConfirmDatabasePassword(app.GetSplashWidget());
}

bool CAppStartupSteps::UpgradeDatabaseTables(CLumevoApp& app, QString& error) {
    return app.UpgradeDatabaseTables(error);
}

void CAppStartupSteps::ApplyMeetingTimeChanges(CLumevoApp& app) {
    app.ApplyMeetingTimeChanges();
}

bool CAppStartupSteps::UpdateStatistics(CLumevoApp& app, int what, int how) {
    return app.UpdateStatistics(what, how);
}

void CAppStartupSteps::CheckExchangeConfirmations(CLumevoApp& app, bool always) {
    app.CheckExchangeConfirmations(always);
}
