#pragma once
#include "BrotherRecord.h"

#include <memory>
#include <vector>

class CDatabase;
class CLumevoApp;

// The statements of the brothers page on [Brothers]. Duties are written as -1
// and 0 and read back as text, true exactly when "1". Every call throws
// CDBException when the database fails.
class CBrothersTable {
public:
    // Every brother, by name.
    static std::vector<std::unique_ptr<CBrotherRecord>> Load(CDatabase& database);
    static void Update(CDatabase& database, const CBrotherRecord& brother);
    // Adds a brother with the table's default duties; returns his [BrotherID].
    static int Insert(CLumevoApp& app, const QString& name);
    static void Delete(CDatabase& database, int brotherId);
    // The INSERT of an imported brother, his duties as the file's ten duty
    // fields joined in file order.
    static QString ImportStatement(const QString& name, const QString& duties);
};
