#pragma once
#include "ScriptTableRef.h"

#include <QString>
#include <QStringList>
#include <vector>

class CDatabase;

// Which tables and columns the database holds, for the script commands.
// Field filter of GetTableFieldNames: 0 all, 1 only dates, 2 only texts.
void GetDatabaseTableNames(QStringList& names, CDatabase* database);
std::vector<QString> GetTableColumnNames(CDatabase* database, const QString& table);
std::vector<ScriptTableRef> GetTableFieldNames(QStringList& names, const QString& table, CDatabase* database,
                                               int fieldFilter, bool rawSql, const QString& sql);
// The statement with each SQL keyword (SELECT, FROM, WHERE, ORDER, JOIN and the others) in
// capitals; words are found between blanks, tabs and line breaks, and nothing else changes.
QString TokenizeSqlKeywords(const QString& statement);
