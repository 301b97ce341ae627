#pragma once
#include <QDateTime>
#include <QString>

class CLumevoApp;

// The backup settings of section "Preferences", read all at once: what the
// program backs up at shutdown, whether it asks, where it goes, how often it
// reminds, and the date of the last backup. The preferences' backup page
// edits them through this class; the backup, the reminder and the restore
// dialog only read them.
class CBackupSettings {
public:
    explicit CBackupSettings(CLumevoApp& app);

    void ReadSettings();
    // False, with nothing written, when the password cannot be enciphered.
    bool WriteSettings();

    int GetBackupMode() const { return m_mode; }               // 0 automatically, 1 ask first
    int GetBackupDestination() const { return m_destination; } // 0 local folder, 1 FTP server
    int GetBackupWhat() const { return m_what; }               // 0 nothing, 1 transfer archive, 2 database
    int GetBackupPromptMode() const { return m_promptMode; }   // 0 never, 1 daily, 2 weekly, 3 monthly
    QString GetLocalPath() const { return m_localPath; }
    QString GetRemotePath() const { return m_remotePath; }
    // The password comes deciphered.
    void GetFtpLogin(QString& host, QString& user, QString& password) const;

    void SetBackupMode(int mode) { m_mode = mode; }
    void SetBackupDestination(int destination) { m_destination = destination; }
    void SetBackupWhat(int what) { m_what = what; }
    void SetBackupPromptMode(int mode) { m_promptMode = mode; }
    void SetLocalPath(const QString& path) { m_localPath = path; }
    void SetRemotePath(const QString& path) { m_remotePath = path; }
    void SetFtpLogin(const QString& host, const QString& user, const QString& password);

    // The time of the last successful backup, eight bytes of an OLE date; the
    // current time when none (or one of another size) is stored.
    static QDateTime GetLastBackupDate(CLumevoApp& app);
    static void SetLastBackupDate(CLumevoApp& app, const QDateTime& when);

private:
    CLumevoApp& m_app;
    int m_mode = 1;
    int m_destination = 0;
    int m_what = 0;
    int m_promptMode = 0;
    QString m_localPath;
    QString m_remotePath;
    QString m_host;
    QString m_user;
    QString m_password;
};
