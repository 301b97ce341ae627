#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

// One column definition of CREATE TABLE or ALTER TABLE ... ADD, translated,
// with the triggers that keep its stored form (yes/no as -1/0, dates in the
// full text form) to be created once the column exists.
struct CAccessSqlColumn {
    QString name;
    QString definition;   // "[name] TYPE constraints" in SQLite's dialect
    QStringList triggers; // CREATE TRIGGER statements
};

// The result of translating one Access-dialect statement.
struct CAccessSqlStatement {
    enum class Kind {
        Plain,       // sql runs as it stands
        CreateTable, // sql creates the table; triggers follow
        AlterAdd,    // add each of columns to table, one by one
        DropTables,  // drop every table of tables, as one unit
    };
    Kind kind = Kind::Plain;
    QString sql;
    QString table;                   // CreateTable, AlterAdd
    QList<CAccessSqlColumn> columns; // CreateTable (for its triggers), AlterAdd
    QStringList tables;              // DropTables
    QString error;                   // non-empty when the text cannot be translated
    QString errorState;              // ODBC state of that error
    bool ok() const { return error.isEmpty(); }
};

// Translates the Access dialect the program writes into SQLite's: date
// literals, TOP, '&', double-quoted strings, True/False, Access DDL types.
// Works on tokens, so quoted literals and [names] are never touched. Pure:
// no database needed, safe on any input.
class CAccessSqlTranslator {
public:
    static CAccessSqlStatement Translate(const QString& accessSql);

    // The text of a date literal's contents ("2024 03 09", "3/9/2024",
    // "2024 3 9 14:05:07") as 'YYYY-MM-DD HH:MM:SS' without quotes; empty when
    // it is no valid date.
    static QString ParseDateLiteral(QStringView text);

    // "[name]" when possible, otherwise a double-quoted name.
    static QString QuoteName(const QString& name);

    // Names of the collation and of the functions the translated SQL relies on.
    static constexpr const char* kCollation = "ACCESSTEXT";
    // Prefix of the layer's own schema objects (triggers, tables).
    static constexpr const char* kInternalPrefix = "__tessary_";
};
