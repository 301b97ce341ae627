/*
 * Runs Access-dialect SQL on a SQLite file through two connections: a read-write one for changes
 * and the catalogue, and a read-only one for queries that ask for the script connection. A text is
 * translated, prepared, given its parameters and stepped; failures of the engine come back as
 * CDBException. Prepared statements are kept under their Access text for reuse. Nested
 * transactions are numbered savepoints, and their count is checked against the engine's own state.
 * Open comes first, and queries handed out go back through ReleaseQuery before Close.
 */
#include "Database.h"

#include "AccessSqlTranslator.h"
#include "SqlFunctionRegistry.h"
#include "SqliteStatement.h"
#include "StatementCount.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace {
// Statements run for callers, for StatementCount().
quint64 s_statements = 0;

using StmtPtr = SqliteStatementPtr;

// Call this straight after the failed call: the next call on the same connection may replace the
// message and the code.
CDBException engineError(sqlite3* db) {
    return CDBException::FromEngine(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
}

CDBException openError(const QString& reason) {
    return CDBException(reason, QStringLiteral("08001"));
}

// Decides whether the rest of a text after its first statement can be ignored. "; \r\n" passes, a
// second statement does not. A null tail counts as blank.
bool onlyBlanks(const char* tail) {
    for (; tail && *tail; ++tail)
        if (!(*tail == ' ' || *tail == '\t' || *tail == '\r' || *tail == '\n' || *tail == ';')) return false;
    return true;
}

// The stored date form, written by position: statements bind a date per row.
int bindDate(sqlite3_stmt* stmt, int index, const QDate& date, const QTime& time) {
    // The array below has room for four digits of the year only, so other years take this slower
    // path.
    if (date.year() < 1 || date.year() > 9999) { // a text the date columns refuse
        const QString text = date.toString(u"yyyy-MM-dd") + QLatin1Char(' ') + time.toString(u"HH:mm:ss");
        return sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
    }
    char text[19];
    // Writes value right-aligned with leading zeros, last digit first: put(5, 3, 2) stores '3' at
    // 6, then '0' at 5. A value wider than width would lose its leading digits.
    const auto put = [&text](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    put(0, date.year(), 4);
    text[4] = '-';
    put(5, date.month(), 2);
    text[7] = '-';
    put(8, date.day(), 2);
    text[10] = ' ';
    put(11, time.hour(), 2);
    text[13] = ':';
    put(14, time.minute(), 2);
    text[16] = ':';
    put(17, time.second(), 2);
    // The array has no terminating zero, so its length of 19 is passed along. SQLITE_TRANSIENT
    // makes the engine copy the text, which is gone when this function returns.
    return sqlite3_bind_text(stmt, index, text, int(sizeof text), SQLITE_TRANSIENT);
}

// Binds the values by position. A failure throws with the earlier ones already bound; callers that
// keep the statement have to clear them.
void bindParameters(sqlite3* db, sqlite3_stmt* stmt, const QVariantList& parameters) {
    // SQLite treats an unbound parameter as NULL, so a missing value would go unnoticed without
    // this check.
    if (parameters.size() != sqlite3_bind_parameter_count(stmt))
        throw CDBException(QStringLiteral("The statement expects %1 parameters, %2 were given.")
                               .arg(sqlite3_bind_parameter_count(stmt))
                               .arg(parameters.size()),
                           QStringLiteral("07002"));
    // SQLite counts parameters from 1, not from 0.
    int index = 1;
    for (const QVariant& v : parameters) {
        int rc = SQLITE_OK;
        // Tested before the type, because a variant without a value has no type to choose by.
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, index);
        } else {
            switch (v.metaType().id()) {
            case QMetaType::Bool:
                // True is -1 as in Access, the form yes/no columns store; a 1 here would not
                // compare equal to it.
                rc = sqlite3_bind_int(stmt, index, v.toBool() ? -1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Long:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::UChar:
                rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
                break;
            case QMetaType::ULongLong:
            case QMetaType::ULong:
                rc = sqlite3_bind_int64(stmt, index, qint64(v.toULongLong()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, index, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDate:
                // A date alone gets midnight, so that all dates have the same 19 characters and
                // sort as text in order of time.
                rc = bindDate(stmt, index, v.toDate(), QTime(0, 0));
                break;
            case QMetaType::QDateTime: {
                const QDateTime when = v.toDateTime();
                rc = bindDate(stmt, index, when.date(), when.time());
                break;
            }
            case QMetaType::QTime:
                // A time alone is put on Access's day zero: 14:05 is bound as "1899-12-30
                // 14:05:00".
                rc = bindDate(stmt, index, QDate(1899, 12, 30), v.toTime());
                break;
            default: {
                const QString text = v.toString();
                rc = sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK) throw engineError(db);
        ++index;
    }
}

// Compiles exactly one statement. The result is never null, and the caller's pointer finalizes it
// when an exception passes.
StmtPtr prepare(sqlite3* db, const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, &tail) != SQLITE_OK)
        throw engineError(db);
    StmtPtr stmt(raw);
    // The engine compiles only the first statement and leaves the rest in tail; without this check
    // the rest would be dropped silently. utf8 must still be alive here, since tail points into
    // it.
    if (!onlyBlanks(tail))
        throw CDBException(QStringLiteral("Characters found after end of SQL statement."),
                           QStringLiteral("42000"));
    // Text that is empty or holds only a comment compiles without an error but yields no
    // statement.
    if (!stmt) throw CDBException(QStringLiteral("Invalid SQL statement."), QStringLiteral("42000"));
    return stmt;
}

// The script connection reads and nothing else.
int scriptAuthorizer(void*, int action, const char*, const char*, const char*, const char*) {
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

// The engine's global memory statistics cost a lock per allocation; nothing reads them.
void configureEngine() {
    // The engine takes this setting only before it is initialized, which the first open does. The
    // static makes it run once per process, and both openConnection and Create call it before they
    // open.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(configured);
}

// Opens one connection, keys it and reads the schema, so a wrong key fails here.
sqlite3* openConnection(const QString& path, const QByteArray& key, bool readOnly) {
    configureEngine();
    sqlite3* db = nullptr;
    // One thread uses the connections: no mutex on every call.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        // A failed open usually still hands out a handle, which has to be closed. It is null when
        // memory ran out, and closing null does nothing.
        sqlite3_close_v2(db);
        throw openError(QStringLiteral("The database file cannot be opened (%1).").arg(message));
    }
    // With this on, the engine's calls return detailed codes; FromEngine cuts them down to the
    // primary one where it needs that.
    sqlite3_extended_result_codes(db, 1);
    try {
        // The key has to be set before the first read of the file. Setting it does not prove it
        // right; the query below does.
        if (!key.isEmpty() && sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK)
            throw engineError(db);
        {
            StmtPtr check = prepare(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
            if (sqlite3_step(check.get()) != SQLITE_ROW) throw engineError(db);
        }
        QString error;
        if (!CSqlFunctionRegistry::Install(db, error)) throw CDBException(error, QStringLiteral("HY000"));
        // A locked file is retried for up to five seconds before the engine reports SQLITE_BUSY,
        // which becomes state HYT00.
        sqlite3_busy_timeout(db, 5000);
        if (readOnly) {
            if (sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr) != SQLITE_OK)
                throw engineError(db);
            sqlite3_set_authorizer(db, scriptAuthorizer, nullptr);
        }
    } catch (const CDBException& e) {
        // Read before the handle is closed, as the code belongs to the connection.
        const int code = sqlite3_errcode(db);
        sqlite3_close_v2(db);
        // A wrong key and a foreign file look the same to the engine, for in both cases the
        // decoded header makes no sense. Hence the message names both when a key was given.
        if (code == SQLITE_NOTADB)
            throw openError(
                key.isEmpty()
                    ? QStringLiteral("The file is not a database of this program.")
                    : QStringLiteral("The password is not correct, or the file is not a database."));
        throw;
    }
    return db;
}

} // namespace

// Counts calls to ExecuteSQL, PrepareQuery and PrepareKeptQuery, failed ones too once the database
// is open. A CREATE TABLE with five triggers counts once; savepoints and catalogue reads do not
// count.
quint64 StatementCount() {
    return s_statements;
}

CDatabase::CDatabase() = default;

CDatabase::~CDatabase() {
    Close();
}

// Checks the file by its first bytes and its size before the engine sees it, so that the usual
// mistakes get a clear message. The members are set only when both connections stand.
void CDatabase::Open(const QString& path, const QByteArray& key) {
    if (IsOpen())
        throw CDBException(QStringLiteral("The database is already open."), QStringLiteral("08002"));
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw openError(QStringLiteral("The database file \"%1\" does not exist.").arg(path));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw openError(QStringLiteral("The database file cannot be read (%1).").arg(file.errorString()));
    const qint64 size = file.size();
    const QByteArray header = file.read(100);
    file.close();
    if (size == 0) throw openError(QStringLiteral("The database file is empty."));
    // An Access file carries its format name in bytes 4 to 18, after four other bytes.
    const QByteArray signature = header.mid(4, 15);
    if (signature == "Standard Jet DB" || signature == "Standard ACE DB")
        throw openError(
            QStringLiteral("The file is a Microsoft Access database; this program opens only its own "
                           "database files."));
    // A file cut short in copying fails here: 10000 bytes are nine blocks of 1024 and 784 left
    // over.
    if (size % 1024 != 0)
        throw openError(
            QStringLiteral("The file is not a database of this program, or it is damaged (its size is "
                           "not a whole number of pages)."));

    // The signature is 16 bytes with its closing zero. An encrypted file does not show it, so its
    // absence is taken to mean that a key is needed.
    const bool plain = header.startsWith(QByteArrayLiteral("SQLite format 3\0"));
    if (!plain && key.isEmpty())
        throw openError(
            QStringLiteral("The database is protected by a password, and no password was given."));
    // A key applied to a plain file would make it unreadable, so it is dropped here and
    // m_bKeyIgnored records that.
    const QByteArray useKey = plain ? QByteArray() : key;

    m_db = openConnection(path, useKey, false);
    try {
        m_scriptDb = openConnection(path, useKey, true);
    } catch (...) {
        // Both connections or none: the first one is closed again when the second fails.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
    m_strPath = path;
    m_bKeyIgnored = plain && !key.isEmpty();
    m_nTransDepth = 0;
    // No version is known yet, so the first catalogue request reads the schema.
    m_nSchemaVersion = -1;
    m_catalogue.clear();
}

// Makes an empty database file and closes it again; using it takes a separate Open. An existing
// file is refused, which also means that the removal after a failure can only hit a file made
// here.
void CDatabase::Create(const QString& path, const QByteArray& key) {
    if (QFileInfo::exists(path)) throw openError(QStringLiteral("The file \"%1\" exists already.").arg(path));
    configureEngine();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool ok = rc == SQLITE_OK;
    QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    if (ok && !key.isEmpty()) ok = sqlite3_key(db, key.constData(), int(key.size())) == SQLITE_OK;
    // A first write makes the file and its header (encrypted with a key).
    if (ok) ok = sqlite3_exec(db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Fetched before the close, after which the handle can no longer be asked.
    if (!ok && db) message = QString::fromUtf8(sqlite3_errmsg(db));
    // Closed before the removal below, since Windows does not delete a file that is still open.
    sqlite3_close_v2(db);
    if (!ok) {
        QFile::remove(path);
        throw openError(QStringLiteral("The database file cannot be created (%1).").arg(message));
    }
}

void CDatabase::Close() {
    // Statements go before their connections: sqlite3_close_v2 keeps a connection alive, and its
    // file open, while one of its statements exists. Kept queries are finalized here even when in
    // use, so a pointer from PrepareKeptQuery must not be used or released afterwards.
    m_statements.clear();
    for (auto& queries : m_queries)
        queries.clear();
    if (m_scriptDb) sqlite3_close_v2(m_scriptDb);
    if (m_db) sqlite3_close_v2(m_db); // an open transaction is rolled back
    m_scriptDb = nullptr;
    m_db = nullptr;
    m_nTransDepth = 0;
    m_nSchemaVersion = -1;
    m_catalogue.clear();
    m_bKeyIgnored = false;
    m_strPath.clear();
}

void CDatabase::StatementDeleter::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

void CDatabase::execOne(const QString& sqliteSql, const QVariantList& parameters) {
    StmtPtr stmt = prepare(m_db, sqliteSql);
    run(stmt.get(), parameters);
}

// Runs a statement to its end and throws away any rows. The statement still belongs to the caller
// and can be run again even after an exception.
void CDatabase::run(sqlite3_stmt* stmt, const QVariantList& parameters) {
    // Ready for its next run however this one ends, and holding no values.
    const auto reset = qScopeGuard([stmt] {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    });
    bindParameters(m_db, stmt, parameters);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // The error is copied before anything else touches the connection; the reset on the way
        // out comes later still.
        const CDBException e = engineError(m_db);
        syncTransactionDepth();
        throw e;
    }
}

// Sets the depth to 0 when the engine has no transaction open although savepoints are still
// counted here. Autocommit is off as long as a savepoint is open, so finding it on proves they are
// gone.
void CDatabase::syncTransactionDepth() {
    // On a full disk or an I/O error the engine may roll back the whole
    // transaction by itself; our savepoints are gone with it.
    if (m_db && m_nTransDepth > 0 && sqlite3_get_autocommit(m_db)) {
        m_nTransDepth = 0;
        m_nSchemaVersion = -1;
    }
}

// Undoes the engine statements of one failed change. It returns normally when that worked, and the
// caller rethrows the first error; otherwise it throws that error with a warning added and the
// same state.
void CDatabase::endFailedStep(bool outermost, const CDBException& failure) {
    m_nSchemaVersion = -1;
    bool ended;
    if (outermost) {
        // The step is the whole transaction; a RELEASE that could not commit
        // (a reader holds the file) would leave it open for every later write.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        // The result of ROLLBACK is not used: it also fails when the engine has rolled back
        // already. Autocommit tells whether the transaction is really over.
        ended = sqlite3_get_autocommit(m_db) != 0;
    } else {
        // ROLLBACK TO undoes the work but leaves the savepoint open; RELEASE then removes it. The
        // caller's outer transaction goes on with its earlier changes.
        ended = sqlite3_exec(m_db, "ROLLBACK TO tessary_step", nullptr, nullptr, nullptr) == SQLITE_OK &&
                sqlite3_exec(m_db, "RELEASE tessary_step", nullptr, nullptr, nullptr) == SQLITE_OK;
        ended = ended || sqlite3_get_autocommit(m_db) != 0; // the engine rolled back everything
    }
    syncTransactionDepth();
    if (!ended)
        throw CDBException(failure.GetMessage() +
                               QStringLiteral(" The change could not be undone (%1); close and reopen the "
                                              "database before going on.")
                                   .arg(QString::fromUtf8(sqlite3_errmsg(m_db))),
                           failure.GetState());
}

// Runs one statement that returns no rows to the caller. Plain statements are kept and reused;
// table definitions become several engine statements inside one savepoint.
void CDatabase::ExecuteSQL(const QString& sql, const QVariantList& parameters) {
    if (!IsOpen()) throw CDBException(QStringLiteral("The database is not open."), QStringLiteral("08003"));
    ++s_statements;
    // The key is the text as the caller wrote it, so a hit skips translation as well as
    // preparation. Values put into the text instead of the parameters make each text a new entry.
    const auto cached = m_statements.find(sql);
    if (cached != m_statements.end()) {
        // The engine prepares it again by itself should the schema have changed.
        run(cached->second.get(), parameters);
        return;
    }
    const CAccessSqlStatement st = CAccessSqlTranslator::Translate(sql);
    if (!st.ok()) throw CDBException(st.error, st.errorState);
    if (st.kind == CAccessSqlStatement::Kind::Plain) {
        constexpr size_t kKeptStatements = 32;
        StmtPtr stmt = prepare(m_db, st.sql);
        // The 33rd different text empties the whole store and becomes its first entry. No kept
        // statement is running at this point, because run steps each one to its end.
        if (m_statements.size() >= kKeptStatements) m_statements.clear();
        sqlite3_stmt* const kept = stmt.get();
        // Stored before it runs: if run throws, the statement has been reset and stays usable, and
        // the map owns it.
        m_statements.emplace(sql, stmt.release());
        run(kept, parameters);
        return;
    }
    if (!parameters.isEmpty())
        throw CDBException(QStringLiteral("Parameters are not taken by table definitions."),
                           QStringLiteral("07002"));

    // Several engine statements for one change: all or nothing.
    const bool outermost = sqlite3_get_autocommit(m_db) != 0;
    // Outside a transaction this starts one, and its RELEASE commits; inside one it only nests. It
    // stands before the try because there is nothing to undo if it fails.
    execOne(QStringLiteral("SAVEPOINT tessary_step"));
    std::optional<CDBException> duplicate;
    try {
        switch (st.kind) {
        case CAccessSqlStatement::Kind::CreateTable:
            execOne(st.sql);
            for (const CAccessSqlColumn& c : st.columns)
                for (const QString& trigger : c.triggers)
                    execOne(trigger);
            break;
        case CAccessSqlStatement::Kind::AlterAdd:
            // A column that is there already does not stop the others.
            for (const CAccessSqlColumn& c : st.columns) {
                try {
                    execOne(QStringLiteral("ALTER TABLE ") + CAccessSqlTranslator::QuoteName(st.table) +
                            QStringLiteral(" ADD COLUMN ") + c.definition);
                } catch (const CDBException& e) {
                    // Only "column exists already" is put aside; any other error leaves the loop
                    // and undoes the columns added before it.
                    if (e.GetState() != QLatin1String("42S21")) throw;
                    if (!duplicate) duplicate = e;
                    // Skips the triggers too, as this column was not created by this statement.
                    continue;
                }
                for (const QString& trigger : c.triggers)
                    execOne(trigger);
            }
            break;
        case CAccessSqlStatement::Kind::DropTables:
            for (const QString& table : st.tables)
                execOne(QStringLiteral("DROP TABLE ") + CAccessSqlTranslator::QuoteName(table));
            break;
        case CAccessSqlStatement::Kind::Plain:
            break;
        }
        // Inside the try because the outermost RELEASE is the commit and can itself fail, for
        // example while another connection reads the file.
        execOne(QStringLiteral("RELEASE tessary_step"));
    } catch (const CDBException& e) {
        endFailedStep(outermost, e);
        throw;
    }
    // Thrown after the RELEASE, so the new columns stay despite the exception. Adding a, b and c
    // where b exists adds a and c, then reports 42S21 for b.
    if (duplicate) throw *duplicate;
}

// Opens the next level: the first call makes tessary_trans1, a nested one tessary_trans2. The
// count goes up only after the engine has accepted the savepoint, so an exception leaves it right.
bool CDatabase::BeginTrans() {
    if (!IsOpen()) return false;
    syncTransactionDepth();
    execOne(QStringLiteral("SAVEPOINT tessary_trans%1").arg(m_nTransDepth + 1));
    ++m_nTransDepth;
    return true;
}

// Ends the innermost level. Releasing level 2 only hands its changes to level 1; the file is
// committed when level 1 is released. False means there was nothing to commit, while a failed
// commit throws and keeps the level open.
bool CDatabase::CommitTrans() {
    syncTransactionDepth();
    if (!IsOpen() || m_nTransDepth == 0) return false;
    execOne(QStringLiteral("RELEASE tessary_trans%1").arg(m_nTransDepth));
    --m_nTransDepth;
    return true;
}

bool CDatabase::Rollback() {
    // If the engine has already undone everything, the depth drops to 0 here and the result is
    // false.
    syncTransactionDepth();
    if (!IsOpen() || m_nTransDepth == 0) return false;
    const QString name = QStringLiteral("tessary_trans%1").arg(m_nTransDepth);
    if (m_nTransDepth == 1) {
        // The outermost savepoint is the transaction: releasing it would still
        // write the pages back and count a change in the file's header.
        execOne(QStringLiteral("ROLLBACK"));
    } else {
        // Both are needed: without the RELEASE the savepoint would stay open below a count that no
        // longer includes it.
        execOne(QStringLiteral("ROLLBACK TO ") + name);
        execOne(QStringLiteral("RELEASE ") + name);
    }
    --m_nTransDepth;
    // The schema cookie goes back too and may later meet a cached number again
    // with another layout behind it: read the catalogue afresh.
    m_nSchemaVersion = -1;
    return true;
}

int CDatabase::GetTransactionDepth() const {
    // The method is const and cannot correct the count, so it asks the engine and gives 0 when no
    // transaction is open.
    return m_db && !sqlite3_get_autocommit(m_db) ? m_nTransDepth : 0;
}

// Gives the caller a bound statement that has not been stepped; the caller owns it and hands it to
// ReleaseQuery. Up to the final release() an exception finalizes it.
sqlite3_stmt* CDatabase::PrepareQuery(const QString& accessSql, bool scriptConnection,
                                      const QVariantList& parameters) {
    if (!IsOpen()) throw CDBException(QStringLiteral("The database is not open."), QStringLiteral("08003"));
    ++s_statements;
    const CAccessSqlStatement st = CAccessSqlTranslator::Translate(accessSql);
    if (!st.ok()) throw CDBException(st.error, st.errorState);
    sqlite3* db = scriptConnection ? m_scriptDb : m_db;
    if (st.kind != CAccessSqlStatement::Kind::Plain)
        throw CDBException(QStringLiteral("A record set needs a SELECT statement."), QStringLiteral("42000"));
    StmtPtr stmt = prepare(db, st.sql);
    // The kind is Plain for UPDATE or DELETE as well, so the engine is asked whether the statement
    // would write.
    if (!sqlite3_stmt_readonly(stmt.get()))
        throw CDBException(QStringLiteral("A record set needs a SELECT statement."), QStringLiteral("42000"));
    bindParameters(db, stmt.get(), parameters);
    return stmt.release();
}

// Like PrepareQuery, but the statement stays in the store after use. It must go back through
// ReleaseQuery and never be finalized by the caller.
sqlite3_stmt* CDatabase::PrepareKeptQuery(const QString& accessSql, bool scriptConnection,
                                          const QVariantList& parameters) {
    if (!IsOpen()) throw CDBException(QStringLiteral("The database is not open."), QStringLiteral("08003"));
    // Each connection has its own store, because a statement works only on the connection that
    // prepared it.
    auto& queries = m_queries[scriptConnection ? 1 : 0];
    const auto kept = queries.find(accessSql);
    if (kept != queries.end() && !kept->second.inUse) {
        ++s_statements;
        sqlite3_stmt* const stmt = kept->second.stmt.get();
        try {
            bindParameters(sqlite3_db_handle(stmt), stmt, parameters);
        } catch (...) {
            // Drops the values bound before the failure; inUse is still false, so the entry can
            // serve the next call.
            sqlite3_clear_bindings(stmt);
            throw;
        }
        kept->second.inUse = true;
        return stmt;
    }
    sqlite3_stmt* const stmt = PrepareQuery(accessSql, scriptConnection, parameters);
    // Two readers of the same text cannot share a statement, as each has its own position in the
    // rows. ReleaseQuery will not find this one in the store and finalizes it.
    if (kept != queries.end()) return stmt; // the kept one is being read: this one is not kept
    constexpr size_t kKeptQueries = 32;
    // Only idle entries are dropped, since callers still hold the others. The store can therefore
    // grow past 32 while many queries are open.
    if (queries.size() >= kKeptQueries)
        for (auto it = queries.begin(); it != queries.end();)
            it = it->second.inUse ? std::next(it) : queries.erase(it);
    KeptQuery entry;
    entry.stmt.reset(stmt);
    entry.inUse = true;
    queries.emplace(accessSql, std::move(entry));
    return stmt;
}

// Takes back a statement from either prepare method and recognizes a kept one by its address. Null
// is ignored.
void CDatabase::ReleaseQuery(sqlite3_stmt* stmt) {
    if (!stmt) return;
    for (auto& queries : m_queries)
        for (auto& [text, kept] : queries)
            if (kept.stmt.get() == stmt) {
                // Ready for its next run, holding no values and no read lock.
                sqlite3_reset(stmt);
                sqlite3_clear_bindings(stmt);
                kept.inUse = false;
                return;
            }
    sqlite3_finalize(stmt);
}

// Reads "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" and nothing else. On false, date and time keep their
// old values; the short form sets midnight.
bool CDatabase::ParseDateText(QStringView text, QDate& date, QTime& time) {
    // Read often (every date of every statistics row): digits by position.
    if (text.size() != 10 && text.size() != 19) return false;
    bool digits = true;
    // Builds the number digit by digit, "2024" as 2, 20, 202, 2024. Another character only clears
    // the flag, and the meaningless value is thrown away later.
    const auto number = [&text, &digits](qsizetype from, qsizetype count) {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9') digits = false;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    if (text[4] != u'-' || text[7] != u'-') return false;
    const QDate d(number(0, 4), number(5, 2), number(8, 2));
    QTime t(0, 0);
    if (text.size() == 19) {
        if (text[10] != u' ' || text[13] != u':' || text[16] != u':') return false;
        const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
        if (!QTime::isValid(hour, minute, second)) return false;
        t = QTime(hour, minute, second);
    }
    // The flag covers every number read above; isValid refuses days that do not exist, such as
    // 2024-02-30.
    if (!digits || !d.isValid()) return false;
    date = d;
    time = t;
    return true;
}

// --- Catalogue -------------------------------------------------------------

int CDatabase::SqlTypeOfDeclaredText(const char* declaredType, int* size) {
    auto known = m_declaredTypes.find(declaredType);
    if (known == m_declaredTypes.end()) {
        DeclaredType read;
        read.sqlType = SqlTypeOfDeclaredType(QString::fromUtf8(declaredType), &read.size);
        known = m_declaredTypes.emplace(declaredType, read).first;
    }
    if (size) *size = known->second.size;
    return known->second.sqlType;
}

// Maps a declared type to an SQL type by the first test that fits, so the order of the tests
// matters. size is 0 except for short text types, and an unrecognized name counts as short text
// with size 0.
int CDatabase::SqlTypeOfDeclaredType(const QString& declaredType, int* size) {
    if (size) *size = 0;
    const QString t = declaredType.trimmed().toUpper();
    if (t.isEmpty()) return SqlType::Unknown;
    auto starts = [&t](const char* s) { return t.startsWith(QLatin1String(s)); };
    if (starts("BIT") || starts("YESNO") || starts("BOOL") || starts("LOGICAL")) return SqlType::Bit;
    if (starts("DATETIME") || starts("TIMESTAMP") || starts("DATE") || starts("TIME"))
        return SqlType::DateTime;
    // Has to precede the tests for CHAR and LONG, which would make LONGCHAR a short text and
    // LONGTEXT an integer.
    if (starts("LONGTEXT") || starts("MEMO") || starts("CLOB") || starts("LONGCHAR") || starts("NTEXT"))
        return SqlType::WLongVarChar;
    if (t.contains(QLatin1String("CHAR")) || starts("TEXT") || starts("STRING")) {
        const qsizetype open = t.indexOf(QLatin1Char('('));
        int n = 255;
        if (open > 0) {
            bool ok = false;
            // For "VARCHAR(50)" the brackets are at 7 and 10, so two characters from 8 are read:
            // 50. Without a readable number the size stays 255, the longest Access text field.
            const int parsed =
                t.mid(open + 1, t.indexOf(QLatin1Char(')'), open) - open - 1).trimmed().toInt(&ok);
            if (ok) n = parsed;
        }
        if (size) *size = n;
        return SqlType::WVarChar;
    }
    // SMALLINT and TINYINT contain INT, so they are tested before the general integer line.
    if (starts("SMALLINT") || starts("SHORT")) return SqlType::SmallInt;
    if (starts("TINYINT") || starts("BYTE")) return SqlType::TinyInt;
    if (t.contains(QLatin1String("INT")) || starts("COUNTER") || starts("LONG")) return SqlType::Integer;
    if (starts("DOUBLE") || starts("FLOAT")) return SqlType::Double;
    if (starts("REAL") || starts("SINGLE")) return SqlType::Real;
    if (starts("CURRENCY") || starts("MONEY") || starts("NUMERIC")) return SqlType::Numeric;
    if (starts("DECIMAL")) return SqlType::Decimal;
    if (starts("LONGBINARY") || starts("BLOB") || starts("IMAGE")) return SqlType::LongVarBinary;
    if (starts("BINARY") || starts("VARBINARY")) return SqlType::VarBinary;
    return SqlType::WVarChar;
}

// Reloads tables and columns only when the engine's schema number has changed. The engine raises
// it with each change of the schema, whichever connection made it.
void CDatabase::refreshCatalogue() {
    if (!IsOpen()) throw CDBException(QStringLiteral("The database is not open."), QStringLiteral("08003"));
    int version = -1;
    {
        StmtPtr v = prepare(m_db, QStringLiteral("PRAGMA schema_version"));
        if (sqlite3_step(v.get()) == SQLITE_ROW) version = sqlite3_column_int(v.get(), 0);
    }
    // A number that could not be read stays -1 and never counts as up to date.
    if (version == m_nSchemaVersion && version != -1) return;
    m_catalogue.clear();
    QStringList names;
    {
        StmtPtr t = prepare(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (sqlite3_step(t.get()) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(t.get(), 0)));
    }
    for (const QString& name : names) {
        TableInfo info;
        info.name = name;
        QString quoted = name;
        // A quote inside a quoted name is doubled: a"b becomes "a""b".
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        StmtPtr c = prepare(m_db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted));
        while (sqlite3_step(c.get()) == SQLITE_ROW) {
            CDBColumnInfo column;
            // In the rows of table_info, column 1 is the name and column 2 the declared type.
            column.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(c.get(), 1)));
            column.declaredType =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(c.get(), 2)));
            column.sqlType = SqlTypeOfDeclaredType(column.declaredType, &column.size);
            info.columns << column;
        }
        // Keyed in lower case because table names are looked up without regard to case; info.name
        // keeps the real spelling.
        m_catalogue.insert(name.toLower(), info);
    }
    // Set last: if a read above throws, the old number stays and the next call loads again.
    m_nSchemaVersion = version;
}

// The pointer leads into m_catalogue and holds only until the catalogue is next refreshed or
// cleared, so use it at once and do not store it.
const CDatabase::TableInfo* CDatabase::findTable(const QString& table) {
    refreshCatalogue();
    const auto it = m_catalogue.constFind(table.toLower());
    return it == m_catalogue.constEnd() ? nullptr : &it.value();
}

QStringList CDatabase::GetTableNames() {
    refreshCatalogue();
    QStringList names;
    for (const TableInfo& t : std::as_const(m_catalogue)) {
        // Leaves out the engine's tables and the layer's own. HasTable and GetColumns do not
        // filter and still find them by name.
        if (t.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
            t.name.startsWith(QLatin1String(CAccessSqlTranslator::kInternalPrefix), Qt::CaseInsensitive))
            continue;
        names << t.name;
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QList<CDBColumnInfo> CDatabase::GetColumns(const QString& table) {
    const TableInfo* t = findTable(table);
    return t ? t->columns : QList<CDBColumnInfo>();
}

bool CDatabase::HasTable(const QString& table) {
    return findTable(table) != nullptr;
}

// Returns the column name as the table spells it: asking for "NAME" gives "Name" if it was created
// so. Empty when the table or the column does not exist.
QString CDatabase::FindColumn(const QString& table, const QString& column) {
    if (const TableInfo* t = findTable(table))
        for (const CDBColumnInfo& c : t->columns)
            if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c.name;
    return {};
}

// Unknown stands for a missing table, a missing column and a column declared without a type alike.
int CDatabase::GetColumnSqlType(const QString& table, const QString& column) {
    if (const TableInfo* t = findTable(table))
        for (const CDBColumnInfo& c : t->columns)
            if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c.sqlType;
    return SqlType::Unknown;
}
