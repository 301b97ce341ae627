#pragma once
#include <QString>

class CLumevoApp;

// Start-up steps that other parts of the application core carry out. Each
// default goes on as if the step had succeeded, so start-up runs before those
// parts are connected.
class IStartupSteps {
public:
    virtual ~IStartupSteps() = default;
    // The tools library client and its error-log folder; on failure error gets
    // the text to show.
    virtual bool CreateToolsLibrary(CLumevoApp& /*app*/, const QString& /*errorLogFolder*/,
                                    QString& /*error*/) {
        return true;
    }
    // Opens the database; false when it stays closed (the reason has been shown).
    virtual bool OpenDatabase(CLumevoApp& app);
    // The database password prompt; false when it was not passed.
    virtual bool AskDatabasePassword(CLumevoApp& /*app*/) { return true; }
    // Brings the tables up to date; on failure error gets the text to show.
    virtual bool UpgradeDatabaseTables(CLumevoApp& /*app*/, QString& /*error*/) { return true; }
    virtual void ApplyMeetingTimeChanges(CLumevoApp& /*app*/) {}
    virtual bool UpdateStatistics(CLumevoApp& /*app*/, int /*what*/, int /*how*/) { return true; }
    virtual void CheckExchangeConfirmations(CLumevoApp& /*app*/, bool /*always*/) {}
};

// The steps as the application core carries them out.
class CAppStartupSteps : public IStartupSteps {
public:
    bool CreateToolsLibrary(CLumevoApp& app, const QString& errorLogFolder, QString& error) override;
    bool OpenDatabase(CLumevoApp& app) override;
    bool AskDatabasePassword(CLumevoApp& app) override;
    bool UpgradeDatabaseTables(CLumevoApp& app, QString& error) override;
    void ApplyMeetingTimeChanges(CLumevoApp& app) override;
    bool UpdateStatistics(CLumevoApp& app, int what, int how) override;
    void CheckExchangeConfirmations(CLumevoApp& app, bool always) override;
};
