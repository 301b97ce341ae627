#pragma once
#include "DBException.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

// ODBC SQL type codes the layer reports.
namespace SqlType {
constexpr int Unknown = 0;
constexpr int Numeric = 2;
constexpr int Decimal = 3;
constexpr int Integer = 4;
constexpr int SmallInt = 5;
constexpr int Real = 7;
constexpr int Double = 8;
constexpr int DateTime = 11;
constexpr int VarChar = 12;
constexpr int LongVarBinary = -4;
constexpr int VarBinary = -3;
constexpr int TinyInt = -6;
constexpr int Bit = -7;
constexpr int WVarChar = -9;
constexpr int WLongVarChar = -10;
} // namespace SqlType

struct CDBColumnInfo {
    QString name;         // as the schema spells it
    QString declaredType; // SQLite's declared type ("VARCHAR(50)", "BIT", ...)
    int sqlType = SqlType::Unknown;
    int size = 0; // text length limit, 0 when none
};

// The application's database connection: a SQLCipher file that takes the
// Access dialect the program writes (translated by CAccessSqlTranslator).
// Failures throw CDBException (by value; catch by const reference; show
// GetMessage() or m_strError, test states in m_strStateNativeOrigin).
// All calls from one thread.
//
// Besides the read-write connection it holds a second, read-only connection
// for SQL that report scripts supply (CRecordset::useScriptConnection);
// Open and Close handle both, so a closed database holds no file open.
//
// Stored forms: yes/no columns hold -1/0 (read as "1"/"0"), dates the text
// "YYYY-MM-DD HH:MM:SS", text columns compare without regard to case.
// Names from outside (scripts, files) are to be checked with HasTable /
// FindColumn before they go into SQL text.
class CDatabase {
public:
    CDatabase();
    ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Opens an existing file. A plain SQLite file opens without a key (then
    // KeyWasIgnored() tells that a stored password should be cleared); an
    // encrypted one needs its key. The header is checked first, so an Access
    // file, an empty or a truncated file fail with a clear reason.
    void Open(const QString& path, const QByteArray& key = {});
    // Makes a new, empty database file (encrypted when a key is given); the
    // file must not exist. Does not open it.
    static void Create(const QString& path, const QByteArray& key = {});
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    QString GetDatabasePath() const { return m_strPath; }
    // True after Open found a plain file though a key was given.
    bool KeyWasIgnored() const { return m_bKeyIgnored; }

    // Runs one Access-dialect statement; "?" marks take the parameters in order
    // (QDate/QDateTime become the stored date text, bool -1/0).
    void ExecuteSQL(const QString& sql, const QVariantList& parameters = {});

    // Transactions nest: inner levels are savepoints.
    bool BeginTrans();
    bool CommitTrans();
    bool Rollback();
    // Follows the engine: a transaction it rolled back by itself counts no more.
    int GetTransactionDepth() const;
    bool CanTransact() const { return true; }

    // Catalogue: user tables (not sqlite_% nor the layer's own), sorted; the
    // columns of one table (name matched without regard to case, as SQL does).
    QStringList GetTableNames();
    QList<CDBColumnInfo> GetColumns(const QString& table);
    bool HasTable(const QString& table);
    // The schema's spelling of a column, empty when the table has no such column.
    QString FindColumn(const QString& table, const QString& column);
    int GetColumnSqlType(const QString& table, const QString& column);

    // The ODBC type of an SQLite declared type ("VARCHAR(50)" gives -9 and size 50).
    static int SqlTypeOfDeclaredType(const QString& declaredType, int* size = nullptr);
    // The same for a type as the engine spells it: each spelling is read once, as record
    // sets open the same tables again and again.
    int SqlTypeOfDeclaredText(const char* declaredType, int* size);

    // Reads the stored date form "YYYY-MM-DD HH:MM:SS", or "YYYY-MM-DD" alone
    // (midnight); false, leaving both untouched, for any other text or a date
    // or time that does not exist.
    static bool ParseDateText(QStringView text, QDate& date, QTime& time);

    // The raw connections, for the tools library (export, rekey) and CRecordset.
    sqlite3* GetHandle() const { return m_db; }
    sqlite3* GetScriptHandle() const { return m_scriptDb; }

    // Translates and prepares one statement that returns rows; the caller
    // finalizes it. Used by CRecordset.
    sqlite3_stmt* PrepareQuery(const QString& accessSql, bool scriptConnection,
                               const QVariantList& parameters);
    // As PrepareQuery, for a statement read to its end at once: the prepared statement
    // of a text the connection has seen is used again. The caller hands it back with
    // ReleaseQuery and reads its columns after its first step (the engine prepares it
    // anew then should the schema have changed).
    sqlite3_stmt* PrepareKeptQuery(const QString& accessSql, bool scriptConnection,
                                   const QVariantList& parameters);
    void ReleaseQuery(sqlite3_stmt* stmt);

private:
    struct TableInfo {
        QString name;
        QList<CDBColumnInfo> columns;
    };

    void execOne(const QString& sqliteSql, const QVariantList& parameters = {});
    // Binds, runs to the end and resets a prepared statement.
    void run(sqlite3_stmt* stmt, const QVariantList& parameters);
    void syncTransactionDepth();
    // Ends the savepoint of a multi-statement change that failed, or throws
    // when it cannot.
    void endFailedStep(bool outermost, const CDBException& failure);
    void refreshCatalogue();
    const TableInfo* findTable(const QString& table);

    sqlite3* m_db = nullptr;
    sqlite3* m_scriptDb = nullptr;
    QString m_strPath;
    bool m_bKeyIgnored = false;
    int m_nTransDepth = 0;
    int m_nSchemaVersion = -1;
    QHash<QString, TableInfo> m_catalogue; // by lower-case name
    // Statements prepared once for SQL run again and again (an UPDATE per row
    // with bound values), by their Access text; emptied when full.
    struct StatementDeleter {
        void operator()(sqlite3_stmt* stmt) const;
    };
    std::unordered_map<QString, std::unique_ptr<sqlite3_stmt, StatementDeleter>> m_statements;
    // The statements of PrepareKeptQuery, by connection (main, script) and Access text.
    struct KeptQuery {
        std::unique_ptr<sqlite3_stmt, StatementDeleter> stmt;
        bool inUse = false;
    };
    std::unordered_map<QString, KeptQuery> m_queries[2];
    struct DeclaredType {
        int sqlType = 0;
        int size = 0;
    };
    std::unordered_map<std::string, DeclaredType> m_declaredTypes;
};
