#pragma once
#include <QString>
#include <functional>

class CLumevoApp;
class QObject;

// Restore, compact and convert of the open database. A restore keeps the
// current file as ".bak" until the restored copy has opened and been
// upgraded, and goes back to it on any failure.
class CDatabaseRestore {
public:
    explicit CDatabaseRestore(CLumevoApp& app, QObject* owner = nullptr);

    // Replaces the database with the chosen backup, after the question. The
    // password is the one the restore dialog selected (empty keeps the stored
    // one); an FTP backup stores none. True when the restored copy is open.
    bool RestoreDatabase(const QString& chosen, const QString& selectedPassword, bool ftpBackup);
    // The command: the restore dialog, then the restore.
    bool OnRestoreDatabase();
    void OnCompactDatabase();
    // targetName in the data folder; "/accdb" converts to ACCDB, anything else to MDB.
    bool ConvertDatabase(const QString& targetName, const QString& switchText);
    bool OnConvertToAccdb();
    bool OnConvertToMdb();

    // The previous path with only its final extension replaced by ".bak".
    static QString SafetyPath(const QString& previous);

    // The schema upgrade of the restored copy; tests make it fail.
    void SetUpgrade(std::function<bool(QString&)> upgrade) { m_upgrade = std::move(upgrade); }

private:
    void SetAccdbMode(bool accdb);

    CLumevoApp& m_app;
    QObject* m_owner;
    std::function<bool(QString&)> m_upgrade;
};
