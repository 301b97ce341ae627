#pragma once

// The database backup of the settings, as the main frame runs it at shut-down,
// from its 30-minute timer and from the tray icon.
class IBackupService {
public:
    virtual ~IBackupService() = default;
    // The backup the settings ask for; noPrompt skips the question first.
    virtual void BackupDatabase(bool noPrompt) = 0;
    // The 30-minute tick of the backup reminder.
    virtual void OnReminderTimer() = 0;
};
