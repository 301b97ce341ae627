/*
 * Answers what tables, columns and column types a script can use, from a table name or from a
 * user's SELECT. Tables are looked up in the catalogue before their name goes into a query, and a
 * user's statement is only prepared, so its columns are known without running it. Most failures
 * become an empty list or type 0; GetTableColumnNames throws for an unknown table instead.
 * TokenizeSqlKeywords stands apart and works on text alone.
 */
#include "SchemaInspection.h"

#include "Database.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "SqlRewrite.h"

#include <memory>
#include <sqlite3.h>

namespace {
// Not owned; while it is null, GetTableFieldNames takes the fields of a user's statement straight
// from the database.
IScriptTableListBuilder* g_tableListBuilder = nullptr;

// Removes one pair only, so [[a]] gives [a]. The size test keeps a lone quote, first and last
// character at once, from counting as a pair.
QString StripPair(const QString& text, QChar open, QChar close) {
    if (text.size() >= 2 && text.front() == open && text.back() == close) return text.mid(1, text.size() - 2);
    return text;
}

// Filter 1 keeps date and time columns, 2 keeps text columns, and any other value lets every
// column pass.
bool PassesFilter(int sqlType, int filter) {
    switch (filter) {
    case 1:
        return sqlType == SqlType::DateTime;
    case 2:
        return sqlType == SqlType::WVarChar || sqlType == SqlType::VarChar;
    default:
        return true;
    }
}

QString FirstWordUpper(const QString& statement) {
    qsizetype end = 0;
    while (end < statement.size() && !statement.at(end).isSpace())
        ++end;
    return statement.left(end).toUpper();
}

bool IsSeparator(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Whether nothing but blanks and semicolons follows the first ";" outside quotes and
// brackets: a text of several statements gives no fields.
bool IsOneStatement(const QString& text) {
    // Holds the character that ends the current quote or bracket, null outside. SELECT 'a;b'; ;
    // passes, as the first semicolon is inside quotes and only blanks and semicolons follow the
    // second; SELECT 1; SELECT 2 fails at the second S.
    QChar closing;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!closing.isNull()) {
            if (c == closing) closing = QChar();
        } else if (c == u'\'' || c == u'"') {
            closing = c;
        } else if (c == u'[') {
            closing = u']';
        } else if (c == u';') {
            for (qsizetype j = i + 1; j < text.size(); ++j)
                if (!text.at(j).isSpace() && text.at(j) != u';') return false;
            return true;
        }
    }
    return true;
}

// Lets the unique_ptr below finalize the statement on every way out, an exception included.
struct PreparedDeleter {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

// The columns of a user's statement, prepared on the read-only script connection and
// never stepped: no row is read however large the tables, and nothing is changed.
// Throws when the statement cannot be prepared.
QList<CDBColumnInfo> StatementColumns(CDatabase* database, const QString& statement) {
    const std::unique_ptr<sqlite3_stmt, PreparedDeleter> stmt(database->PrepareQuery(statement, true, {}));
    QList<CDBColumnInfo> columns;
    const int count = sqlite3_column_count(stmt.get());
    for (int c = 0; c < count; ++c) {
        CDBColumnInfo column;
        column.name = QString::fromUtf8(sqlite3_column_name(stmt.get(), c));
        // SQLite gives null for a column that is an expression, such as COUNT(*); its type then
        // keeps the default of CDBColumnInfo.
        if (const char* declared = sqlite3_column_decltype(stmt.get(), c)) {
            column.declaredType = QString::fromUtf8(declared);
            column.sqlType = CDatabase::SqlTypeOfDeclaredType(column.declaredType, &column.size);
        }
        columns.append(column);
    }
    return columns;
}
} // namespace

// Writes the listed keywords in upper case and leaves all else, blanks included, as it is. Words
// are cut at blanks only: select a from b gives SELECT a FROM b, while (select keeps its case
// because the bracket belongs to the word.
QString TokenizeSqlKeywords(const QString& statement) {
    static const char* const keywords[] = {"FROM", "AS",    "WHERE",    "AND",    "OR",   "NOT",   "IS",
                                           "IN",   "ORDER", "BY",       "ASC",    "DESC", "INNER", "OUTER",
                                           "JOIN", "TOP",   "DISTINCT", "SELECT", "ALL",  "UNION", "ON"};
    QString result = statement;
    qsizetype at = 0;
    while (at < result.size()) {
        if (IsSeparator(result.at(at))) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < result.size() && !IsSeparator(result.at(end)))
            ++end;
        const QString word = result.mid(at, end - at);
        for (const char* keyword : keywords) {
            if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0) {
                // The replacement is as long as the word, so end still points behind it.
                result.replace(at, end - at, QLatin1String(keyword));
                break;
            }
        }
        at = end;
    }
    return result;
}

IScriptTableListBuilder* IScriptTableListBuilder::Instance() {
    return g_tableListBuilder;
}

void IScriptTableListBuilder::SetInstance(IScriptTableListBuilder* builder) {
    g_tableListBuilder = builder;
}

void GetDatabaseTableNames(QStringList& names, CDatabase* database) {
    names.clear();
    if (!database || !database->IsOpen()) return;
    try {
        names = database->GetTableNames();
    } catch (const CDBException&) {
        names.clear();
    }
}

// A null database gives an empty list, an unknown table an exception, so a caller can tell a wrong
// name from having no database.
std::vector<QString> GetTableColumnNames(CDatabase* database, const QString& table) {
    std::vector<QString> names;
    if (!database) return names;
    // The name comes from script text: only a table the catalogue knows is named, and
    // the catalogue answers without reading the table's rows.
    if (!database->HasTable(table))
        throw CDBException::FromEngine(QStringLiteral("no such table: %1").arg(table), 1);
    for (const CDBColumnInfo& column : database->GetColumns(table))
        names.push_back(column.name);
    return names;
}

// Has two kinds of answer. When the builder supplies tables, they are returned and names holds
// their labels, each once and unfiltered. Otherwise the return value is empty and names holds the
// columns that pass fieldFilter.
std::vector<ScriptTableRef> GetTableFieldNames(QStringList& names, const QString& table, CDatabase* database,
                                               int fieldFilter, bool rawSql, const QString& sql) {
    names.clear();
    // A user's text gives fields only when it is one SELECT.
    if (rawSql && (FirstWordUpper(sql.trimmed()) != QStringLiteral("SELECT") || !IsOneStatement(sql)))
        return {};
    // An empty list from the builder is no failure: the columns of the statement are then read
    // below.
    if (rawSql && IScriptTableListBuilder::Instance()) {
        const QList<ScriptTableRef> tables =
            IScriptTableListBuilder::Instance()->BuildTableList(table, rawSql, sql);
        if (!tables.isEmpty()) {
            for (const ScriptTableRef& ref : tables)
                if (!names.contains(ref.label)) names.append(ref.label);
            return std::vector<ScriptTableRef>(tables.begin(), tables.end());
        }
    }
    if (!database) return {};
    if (rawSql) {
        try {
            for (const CDBColumnInfo& column : StatementColumns(database, RemoveWhereClauses(sql).trimmed()))
                if (PassesFilter(column.sqlType, fieldFilter)) names.append(column.name);
        } catch (const CDBException&) {
            names.clear();
        }
        return {};
    }
    // Looked up outside the try block, so an exception from the catalogue reaches the caller,
    // while one from reading the table does not.
    if (!database->HasTable(table)) return {};
    try {
        CRecordset recordset(database);
        if (recordset.Open(CRecordset::dynamic, QStringLiteral("SELECT TOP 1 * FROM [%1]").arg(table),
                           CRecordset::none)) {
            CODBCFieldInfo info;
            for (short i = 0; i < recordset.GetODBCFieldCount(); ++i) {
                recordset.GetODBCFieldInfo(i, info);
                if (PassesFilter(info.m_nSQLType, fieldFilter)) names.append(info.m_strName);
            }
        }
    } catch (const std::exception&) {
        // The names keep what was found before the failure.
    }
    return {};
}

// Goes through the comma-separated tables in order, and the first one that gives the field a type
// decides. 0 means that no type was found.
int CLumevoApp::GetFieldSqlType(CDatabase* database, const QString& tables, const QString& field, bool rawSql,
                                const QString& sql) {
    const QString name = StripPair(field, u'"', u'"');
    // Answered before the database is looked at, so it has a type even without one.
    if (name == QStringLiteral("$RowNumber")) return SqlType::Integer;
    if (!database) return 0;

    QStringList parts;
    QString rest = tables.trimmed();
    while (!rest.isEmpty()) {
        const qsizetype comma = rest.indexOf(u',');
        QString part = (comma < 0 ? rest : rest.left(comma)).trimmed();
        // Quotes come off before brackets: "[Home Talks]" becomes [Home Talks] and then Home
        // Talks. The list was already cut at each comma, so a table name must not contain one.
        part = StripPair(StripPair(part, u'"', u'"'), u'[', u']');
        parts.append(part);
        rest = comma < 0 ? QString() : rest.mid(comma + 1).trimmed();
    }

    for (const QString& table : parts) {
        // The statement is looked at only inside the loop, so an empty table list gives 0 for a
        // user's statement too. Column names are compared with case.
        if (rawSql) {
            // Every listed table names the same statement: its columns answer once.
            if (!IsOneStatement(sql)) return 0;
            try {
                for (const CDBColumnInfo& column : StatementColumns(database, RemoveWhereClauses(sql)))
                    if (column.name == name) return column.sqlType;
            } catch (const CDBException&) {
                // A statement that cannot be prepared has no such field.
            }
            return 0;
        }
        // Table names come from script text: only known tables are queried.
        if (!database->HasTable(table)) continue;
        try {
            CRecordset recordset(database);
            if (!recordset.Open(CRecordset::snapshot, QStringLiteral("SELECT TOP 1 * FROM [%1]").arg(table),
                                CRecordset::readOnly))
                continue;
            int type = 0;
            // An empty result still has typed columns: the type must not depend on rows.
            const bool known = recordset.IsEOF()
                                   ? recordset.GetFieldIndexByName(name) >= 0
                                   : GetFieldValueText(&recordset, name) != QStringLiteral("<ERROR>");
            if (known) {
                CODBCFieldInfo info;
                recordset.GetODBCFieldInfo(name, info);
                type = info.m_nSQLType;
            }
            // A table without the field leaves type at 0, and the search goes on with the next
            // one.
            if (type != 0) return type;
        } catch (const CDBException&) {
            // The next table is tried.
        }
    }
    return 0;
}
