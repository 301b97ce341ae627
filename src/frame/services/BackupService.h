#pragma once

class ITrayIcon;
class QWidget;

// The database backup and the database's files, as the main frame runs them:
// the backup at shut-down, the reminder from its 30-minute timer and the tray
// icon, and the commands of backup, restore, compact, convert and transfer.
class IBackupService {
public:
    virtual ~IBackupService() = default;
    // The backup the settings ask for; noPrompt skips the question first.
    virtual void BackupDatabase(bool noPrompt) = 0;
    // The 30-minute tick of the backup reminder; a due backup puts a balloon in the tray.
    virtual void OnReminderTimer(ITrayIcon& tray) = 0;
    // An event of the tray icon: a click removes the icon and backs up without the question.
    virtual void OnTrayNotify(int event, ITrayIcon& tray) = 0;

    // Backup Database: a copy under a name the user gives.
    virtual void OnBackupDatabase(QWidget* parent) = 0;
    // True when the restored database is open; the reports then show it.
    virtual bool OnRestoreDatabase(QWidget* parent) = 0;
    virtual void OnCompactDatabase(QWidget* parent) = 0;
    virtual void OnPurgeDatabase(QWidget* parent) = 0;
    virtual void OnConvertToAccdb(QWidget* parent) = 0;
    virtual void OnConvertToMdb(QWidget* parent) = 0;
    virtual void OnTransferToAnotherPc(QWidget* parent) = 0;
    // True when an archive was imported; the program must then restart.
    virtual bool OnTransferFromAnotherPc(QWidget* parent) = 0;
};
