#pragma once

#include <memory>
#include <sqlite3.h>

// A prepared statement finalised when it goes out of scope.
struct SqliteStatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using SqliteStatementPtr = std::unique_ptr<sqlite3_stmt, SqliteStatementDeleter>;
