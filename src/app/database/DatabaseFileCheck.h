#pragma once
#include <QString>
#include <QStringList>

class CDatabase;

// What a database must be before the program writes to it or puts it in the
// place of the user's database: a file that opened, holds the program's core
// tables and passes the engine's quick check. Start-up checks its database
// with it, the transfer import the database it would put in place.
class CDatabaseFileCheck {
public:
    enum class Result { Usable, NotProgramDatabase, Damaged };

    // The tables every layout of the program's database has had; the schema
    // upgrade adds to them and creates the rest.
    static const QStringList& CoreTables();

    // Checks an open database and writes nothing; error gets the reason
    // (the missing tables, or what the engine found).
    static Result Check(CDatabase& database, QString& error);
};
