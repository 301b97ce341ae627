#pragma once
#include <QString>
#include <sqlite3.h>

using SqlFunctionBody = void (*)(sqlite3_context*, int, sqlite3_value**);

// One scalar function SQL text may call; argCount -1 takes any number.
struct CSqlFunction {
    const char* name;
    int argCount;
    SqlFunctionBody body;
    bool deterministic = true;
};

// The functions, the collation and the like() every connection of the
// database layer gets: the Access functions the program's SQL and report
// scripts use. Later subsystems add theirs with Add() before a database opens.
class CSqlFunctionRegistry {
public:
    static void Add(const CSqlFunction& function);
    // Installs everything on a connection; false (with the engine's message) on failure.
    static bool Install(sqlite3* db, QString& error);

    // Case-insensitive, Unicode-aware ordering of the text collation; 0 for
    // texts that differ only in letter case.
    static int CompareText(QStringView a, QStringView b);
    // Access LIKE: % and _ wildcards, letter case ignored.
    static bool Like(QStringView pattern, QStringView text, QChar escape = QChar());
};
