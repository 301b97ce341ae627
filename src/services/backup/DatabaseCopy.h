#pragma once
#include <QByteArray>
#include <QString>

class CDatabase;

// A consistent copy of the open database, made through SQLite's backup API
// rather than as a file that may be in the middle of a write. The copy is
// keyed with the database's own key, so a password-protected database never
// becomes a plain file; it is written under a temporary name and takes the
// target's name only when complete.
class CDatabaseCopy {
public:
    static bool CopyOpenDatabase(CDatabase& database, const QByteArray& key, const QString& target,
                                 QString& error);
};
