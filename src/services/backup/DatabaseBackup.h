#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

class CFtpClient;
class CLumevoApp;
class ITrayIcon;
class QObject;

// The backup by the user's backup settings (at shutdown and from the
// reminder), the Backup Database command and the reminder's timer logic.
// The open database is always copied through SQLite's backup API, keyed with
// its own key, never as a file that may be in the middle of a write.
class CDatabaseBackup {
public:
    static constexpr int kReminderTimerId = 1;
    static constexpr int kReminderInterval = 1800000; // ms

    explicit CDatabaseBackup(CLumevoApp& app, QObject* owner = nullptr);

    // noPrompt skips the question of mode 1 (the reminder's click).
    void BackupDatabase(bool noPrompt);
    // Backup Database: a copy under a name the user gives; the last-backup date stays.
    void OnBackupDatabase();
    // The frame's reminder timer: shows the balloon when a backup is due.
    void OnTimer(int timerId, ITrayIcon& tray);
    // The tray icon's events: a click removes the icon and backs up.
    void OnTrayNotify(int event, ITrayIcon& tray);

    // "D%Y%m%d-T%H%M".
    static QString TimeStamp(const QDateTime& when);
    static QString DatabaseBackupName(const QDateTime& when, const QString& databasePath);
    static QString TransferBackupName(const QDateTime& when);
    // Whole days from last to now, rounded to the second; due on the day of a
    // backup and after the interval; never for a date in the future.
    static bool IsReminderDue(int promptMode, const QDateTime& last, const QDateTime& now);

    // Tests point the FTP client at their own server (port, certificates).
    void SetFtpSetup(std::function<void(CFtpClient&)> setup) { m_ftpSetup = std::move(setup); }

private:
    bool CopyDatabaseTo(const QString& target, QString& error);
    QByteArray DatabaseKey() const;

    CLumevoApp& m_app;
    QObject* m_owner;
    std::function<void(CFtpClient&)> m_ftpSetup;
};
