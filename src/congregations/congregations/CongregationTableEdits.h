#pragma once
#include "CongregationRecord.h"

#include <QDateTime>
#include <QString>
#include <memory>

class CDatabase;
struct CNewCongregationValues;

// The statements that add, rename and delete a congregation. Every change of
// several statements runs in one transaction, so a failure leaves every table
// as it was. All throw CDBException; the caller reports it.
class CCongregationTableEdits {
public:
    // True when [Congregations] has a row of that name, by the database's own
    // text comparison (letter case ignored).
    static bool NameExists(CDatabase& database, const QString& name);

    // Inserts the new row; with clearLocalId not 0 that row first loses its local mark.
    static void Insert(CDatabase& database, const CNewCongregationValues& values, int clearLocalId);

    // The row of that name as a new record, or null when there is none. A last
    // invited text that is not a date gives now.
    static std::unique_ptr<CCongregationRecord> ReadCongregation(CDatabase& database, const QString& name,
                                                                 const QDateTime& now);

    // Gives the row with the id the new name, and so every table that names it.
    static void Rename(CDatabase& database, int id, const QString& oldName, const QString& newName);

    // Deletes the congregation's row, its speakers, their talks and unavailable
    // dates (by the record's speakers) and its journal entries. The schedule
    // keeps the name.
    static void Delete(CDatabase& database, const CCongregationRecord& record);
};
