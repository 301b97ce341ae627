#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

// One backup of the database log, the last one made of its path.
struct CBackupHistoryEntry {
    QString path;
    QString password; // stored form; the log of this program keeps none
    QDateTime date;
};

// Reads the database log ("Tessary.log"): dates and backup paths, each path
// listed once (compared without regard to case) with its latest backup, newest first.
class CBackupHistory {
public:
    // False with the reason in error when the file cannot be opened or is damaged.
    static bool Read(const QString& logPath, QList<CBackupHistoryEntry>& entries, QString& error);
};
