#pragma once
#include "BackupService.h"

class CLumevoApp;

// The main frame's backup, restore, compact, convert and transfer commands,
// the backup at shut-down and the reminder, over the services that do the work.
class CFrameBackupService : public IBackupService {
public:
    explicit CFrameBackupService(CLumevoApp& app) : m_app(app) {}

    void BackupDatabase(bool noPrompt) override;
    void OnReminderTimer(ITrayIcon& tray) override;
    void OnTrayNotify(int event, ITrayIcon& tray) override;

    void OnBackupDatabase(QWidget* parent) override;
    bool OnRestoreDatabase(QWidget* parent) override;
    void OnCompactDatabase(QWidget* parent) override;
    void OnPurgeDatabase(QWidget* parent) override;
    void OnConvertToAccdb(QWidget* parent) override;
    void OnConvertToMdb(QWidget* parent) override;
    void OnTransferToAnotherPc(QWidget* parent) override;
    bool OnTransferFromAnotherPc(QWidget* parent) override;

private:
    CLumevoApp& m_app;
};
