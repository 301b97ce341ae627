/*
 * Runs a query through CDatabase and offers its rows behind a movable cursor. Open either copies
 * the whole result into memory or, with streamRows, keeps the statement open and holds one row at
 * a time. readRow packs each row as 8-byte slots followed by type tags in m_rows, while text and
 * blob contents go to m_bytes and are found through their slot. The Move methods set m_nCurrent
 * and then call locateRow, which points m_rowSlots and m_rowTypes at the row that the field
 * getters read through cell. Close hands both buffers to a process-wide pool, guarded by a mutex,
 * from which the next record set takes them.
 */
#include "Recordset.h"

#include "SqliteStatement.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <sqlite3.h>

namespace {
// Fills a string in place, so a caller that reuses one string reads without
// allocating.
void assignAscii(QString& out, const char* p, qsizetype n) {
    // A buffer shared or too small is replaced, not grown: growing copies the old text.
    if (out.isDetached() && out.capacity() >= n)
        out.resize(n);
    else
        out = QString(n, Qt::Uninitialized);
    // Either branch leaves an unshared string of exactly n characters, so the loop overwrites
    // every old or uninitialized one.
    QChar* d = out.data();
    for (qsizetype i = 0; i < n; ++i)
        d[i] = QChar(uchar(p[i]));
}

// Pure ASCII is copied in place into the caller's buffer; a single byte of 0x80 or more sends the
// whole text through the UTF-8 decoder, which makes a new string.
void assignUtf8(QString& out, const char* p, qsizetype n) {
    // Eight bytes at a time to find a non-ASCII byte.
    qsizetype i = 0;
    // Stops at the start of the first word with a high bit set, or when fewer than 8 bytes remain;
    // the byte loop goes on from there. For 13 ASCII bytes, one word is tested here and 5 bytes
    // singly.
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        // Copied rather than read through a cast pointer, since the text may start at any address.
        memcpy(&word, p + i, sizeof word);
        if (word & 0x8080808080808080ULL) break;
    }
    for (; i < n; ++i)
        if (uchar(p[i]) >= 0x80) {
            out = QString::fromUtf8(p, n);
            return;
        }
    assignAscii(out, p, n);
}

void assignNumber(QString& out, qint64 value) {
    // The longest value, -9223372036854775808, takes 20 characters.
    char buffer[24];
    char* end = buffer + sizeof buffer;
    char* p = end;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart: 0 -
    // quint64(value) gives 9223372036854775808 there without signed overflow.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    // Digits are written from the buffer's end backwards; testing after the first pass makes zero
    // come out as "0" and not as an empty text.
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) *--p = '-';
    assignAscii(out, p, end - p);
}

// Undoes the bit copy readRow makes when it stores a float in a slot.
double asDouble(quint64 bits) {
    double d;
    memcpy(&d, &bits, sizeof d);
    return d;
}

// Memory of closed snapshots, kept for the next ones: a few buffers, enough
// for a loop that opens a record set per row of another, and no more than
// kMaxKeptBytes in all.
struct SparePool {
    static constexpr size_t kMaxSpares = 4;
    static constexpr size_t kMaxKeptBytes = size_t(64) << 20;
    // Guards spares: reserve and release both hold it while they touch the list, as record sets on
    // different threads share the pool.
    std::mutex mutex;
    std::vector<std::pair<char*, size_t>> spares;
    // The extra place is for the buffer that release adds before it trims, so five may be listed
    // for a moment.
    SparePool() { spares.reserve(kMaxSpares + 1); } // handing back never allocates
    ~SparePool() {
        for (const auto& spare : spares)
            std::free(spare.first);
    }
};

SparePool& sparePool() {
    static SparePool pool;
    return pool;
}

CDBException noCurrentRecord() {
    return CDBException(QStringLiteral("No current record."), QStringLiteral("24000"));
}

// The table name recorded for a statement: the text between FROM and WHERE
// or ORDER BY of an updatable single-table SELECT.
QString recordedTableName(const QString& sql, bool wholeTable, bool readOnly) {
    if (wholeTable) return sql.trimmed();
    // An empty result means that no single updatable table is known.
    if (readOnly) return {};
    // Searched in place: an upper-cased copy may differ in length ("ß" gives "SS").
    const auto find = [&sql](const char* word, qsizetype start = 0) {
        return sql.indexOf(QLatin1String(word), start, Qt::CaseInsensitive);
    };
    const qsizetype from = find(" FROM ");
    if (from < 0 || find(" GROUP BY ") >= 0 || find(" UNION ") >= 0) return {};
    // The nearest ender wins. In "SELECT a FROM Items WHERE b=1 ORDER BY a", " FROM " is at 8, so
    // the name starts at 14; " WHERE " at 19 comes before " ORDER BY ", and the 5 characters
    // between give "Items".
    qsizetype end = sql.size();
    for (const char* ender : {" WHERE ", " ORDER BY "}) {
        const qsizetype at = find(ender, from + 6);
        if (at >= 0 && at < end) end = at;
    }
    const QString table = sql.mid(from + 6, end - from - 6).trimmed();
    // A comma means several tables, so no one name can stand for the statement.
    return table.contains(QLatin1Char(',')) ? QString() : table;
}

} // namespace

CRecordset::CRecordset(CDatabase* database) : m_pDatabase(database) {}

// A stream not read to its end still owns a prepared statement, which has to be finalized here.
// The hook, when set, gets the serial number and not the object.
CRecordset::~CRecordset() {
    if (m_stream) sqlite3_finalize(m_stream);
    if (s_destroyed) s_destroyed(m_nSerial);
}

// Returns true or throws. An earlier result is closed first, so the same object can be opened
// again, and m_bOpen is set only after the rows are in, so a failed open leaves the record set
// closed.
bool CRecordset::Open(quint32 openType, const QString& sql, quint32 options, const QVariantList& parameters) {
    Q_UNUSED(openType);
    Close();
    if (!m_pDatabase)
        throw CDBException(QStringLiteral("The record set has no database."), QStringLiteral("08003"));

    const QString trimmed = sql.trimmed();
    // A single word or one bracketed name stands for a whole table: "[Order Lines]" becomes
    // "SELECT * FROM [Order Lines]". The word SELECT alone is excluded and goes to the engine as
    // it is.
    static const QRegularExpression bareName(QStringLiteral("^(\\[[^\\]]+\\]|\\w+)$"));
    const bool wholeTable = bareName.match(trimmed).hasMatch() &&
                            trimmed.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0;
    const QString statement = wholeTable ? QStringLiteral("SELECT * FROM ") + trimmed : sql;

    const bool scriptConnection = (options & useScriptConnection) != 0;
    // Kept so that CountRows can run the same statement again for a stream.
    m_strStatement = statement;
    m_nOptions = options;
    m_parameters = parameters;
    if (options & streamRows) {
        // The smart pointer owns the statement until release() passes it to m_stream, so it is
        // finalized should readColumns throw.
        SqliteStatementPtr stmt(m_pDatabase->PrepareQuery(statement, scriptConnection, parameters));
        readColumns(stmt.get());
        m_bStreaming = true;
        m_stream = stmt.release();
        try {
            // The first row is fetched now, so the record set opens on it. In a stream m_nRows
            // counts the rows read so far, not the size of the result.
            if (stepStream()) m_nRows = 1;
        } catch (...) {
            Close();
            throw;
        }
    } else {
        // Read to its end here, so the database keeps the prepared statement for the next open.
        CDatabase* const database = m_pDatabase;
        sqlite3_stmt* const s = database->PrepareKeptQuery(statement, scriptConnection, parameters);
        // Hands the statement back on every way out, the throwing ones included.
        const auto release = qScopeGuard([database, s] { database->ReleaseQuery(s); });
        sqlite3* db = sqlite3_db_handle(s);
        // The columns are read after the first step, which prepares a kept statement anew
        // should the schema have changed since.
        int rc = sqlite3_step(s);
        readColumns(s);
        try {
            for (; rc == SQLITE_ROW; rc = sqlite3_step(s)) {
                readRow(s);
                ++m_nRows;
            }
        } catch (...) {
            Close(); // too large to keep: nothing half-read stays
            throw;
        }
        if (rc != SQLITE_DONE) {
            // The message is copied before anything else uses the connection, which could replace
            // it.
            const CDBException e =
                CDBException::FromEngine(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
            Close();
            throw e;
        }
    }
    // Has to follow the reading of rows, as columns without a declared type are judged by their
    // values.
    assignColumnKinds();

    m_strSQL = sql;
    m_strTableName = recordedTableName(sql, wholeTable, (options & readOnly) != 0);
    m_nCurrent = 0;
    m_bOpen = true;
    // Comes last, since locateRow finds no row while m_bOpen is false.
    locateRow();
    return true;
}

void CRecordset::readColumns(sqlite3_stmt* s) {
    const int columnCount = sqlite3_column_count(s);
    m_columns.assign(size_t(columnCount), Column());
    for (int c = 0; c < columnCount; ++c) {
        Column& column = m_columns[size_t(c)];
        column.name = QString::fromUtf8(sqlite3_column_name(s, c));
        // False for later duplicates: "SELECT a.ID, b.ID" can give two columns named ID, and a
        // lookup by name must find the first.
        column.firstOfName = true;
        for (int earlier = 0; earlier < c; ++earlier)
            if (m_columns[size_t(earlier)].name == column.name) column.firstOfName = false;
        const char* declared = sqlite3_column_decltype(s, c);
        // The engine gives no declared type for an expression; such a column stays untyped until
        // assignColumnKinds.
        if (declared) {
            column.sqlType = m_pDatabase->SqlTypeOfDeclaredText(declared, &column.size);
            column.typed = column.sqlType != SqlType::Unknown;
        }
    }
    // Rounded up to a multiple of 8 so that the next row's slots stay aligned. With three columns
    // and one-byte tags, 27 bytes become 32.
    m_rowStride = (size_t(columnCount) * (sizeof(quint64) + sizeof(CellType)) + 7) & ~size_t(7);
}

// Appends one row in the layout set by m_rowStride, so readColumns has to run first. The pointers
// into m_rows stay good through the loop because storeBytes can only move m_bytes. Types are taken
// per cell, since SQLite lets the values of one column differ in type.
void CRecordset::readRow(sqlite3_stmt* s) {
    const int columnCount = int(m_columns.size());
    quint64* slots = reinterpret_cast<quint64*>(m_rows.append(m_rowStride));
    CellType* types = reinterpret_cast<CellType*>(slots + columnCount);
    for (int c = 0; c < columnCount; ++c) {
        // The cell is found once; its type and contents are read from it (the connection
        // is this thread's alone while it steps).
        sqlite3_value* value = sqlite3_column_value(s, c);
        switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            types[c] = CellType::Integer;
            slots[c] = quint64(sqlite3_value_int64(value));
            break;
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(value);
            types[c] = CellType::Float;
            memcpy(&slots[c], &d, sizeof d);
            break;
        }
        case SQLITE_TEXT: {
            // The text is asked for before its length, because fetching it may convert the value
            // and so change the byte count.
            const unsigned char* text = sqlite3_value_text(value);
            types[c] = CellType::Text;
            slots[c] = storeBytes(text, sqlite3_value_bytes(value));
            break;
        }
        case SQLITE_BLOB: {
            const void* blob = sqlite3_value_blob(value);
            types[c] = CellType::Blob;
            slots[c] = storeBytes(blob, sqlite3_value_bytes(value));
            break;
        }
        default:
            types[c] = CellType::Null;
            slots[c] = 0;
        }
    }
}

// Returns true when a new row is in the buffers; at the end or on failure the statement is gone
// and later calls return false. The previous row is overwritten, so views got from GetFieldUtf8 do
// not outlast a step.
bool CRecordset::stepStream() {
    if (!m_stream) return false;
    // Only the new row is kept: the buffers are refilled from their start.
    m_rows.size = 0;
    m_bytes.size = 0;
    const int rc = sqlite3_step(m_stream);
    if (rc == SQLITE_ROW) {
        readRow(m_stream);
        return true;
    }
    sqlite3* db = sqlite3_db_handle(m_stream);
    // Built before the finalize, while the connection still holds this step's message, and thrown
    // only if the rows did not simply end.
    const CDBException e =
        CDBException::FromEngine(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
    // Ended: the read lock goes at once, not when the record set is closed.
    sqlite3_finalize(m_stream);
    m_stream = nullptr;
    if (rc != SQLITE_DONE) throw e;
    return false;
}

// A snapshot knows its count. A stream runs its query a second time in a separate statement, which
// leaves the cursor where it is, and stops at the limit, so a limit of 1 answers cheaply whether
// there are rows.
qint64 CRecordset::CountRows(qint64 limit) const {
    if (!m_bStreaming) return std::min(m_nRows, limit);
    if (!m_pDatabase || !m_bOpen) return 0;
    SqliteStatementPtr stmt(
        m_pDatabase->PrepareQuery(m_strStatement, (m_nOptions & useScriptConnection) != 0, m_parameters));
    qint64 rows = 0;
    // With a limit of 0 no step is made, and this start value keeps the check after the loop from
    // taking that for an error.
    int rc = SQLITE_ROW;
    while (rows < limit && (rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
        ++rows;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        sqlite3* db = sqlite3_db_handle(stmt.get());
        throw CDBException::FromEngine(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
    }
    return rows;
}

// A stream has only its first row to judge by, so an expression that is null there is treated as
// text.
void CRecordset::assignColumnKinds() {
    // Columns without a declared type (expressions) take the type of their values.
    for (int c = 0; c < int(m_columns.size()); ++c) {
        Column& column = m_columns[size_t(c)];
        if (!column.typed) {
            column.sqlType = SqlType::WVarChar;
            for (qint64 r = m_nFirstKept; r < m_nRows; ++r) {
                const CellType t = typeAt(r, c);
                if (t == CellType::Null) continue;
                // The first value that is not null decides for the column. With NULL, 3, 2.5 the
                // column reports Integer, yet 2.5 still reads as "2.5", because the getters go by
                // each cell's own type.
                column.sqlType = t == CellType::Integer ? SqlType::Integer
                                 : t == CellType::Float ? SqlType::Double
                                 : t == CellType::Blob  ? SqlType::LongVarBinary
                                                        : SqlType::WVarChar;
                break;
            }
        }
        switch (column.sqlType) {
        case SqlType::Bit:
            column.kind = Kind::Bit;
            break;
        case SqlType::DateTime:
            column.kind = Kind::Date;
            break;
        case SqlType::Integer:
        case SqlType::SmallInt:
        case SqlType::TinyInt:
            column.kind = Kind::Integer;
            break;
        case SqlType::Double:
        case SqlType::Real:
        case SqlType::Numeric:
        case SqlType::Decimal:
            column.kind = Kind::Float;
            break;
        case SqlType::VarBinary:
        case SqlType::LongVarBinary:
            column.kind = Kind::Binary;
            break;
        default:
            column.kind = Kind::Text;
        }
    }
}

// May be called on a closed record set. Open uses it both to start afresh and to drop a half-read
// result.
void CRecordset::Close() {
    m_bOpen = false;
    if (m_stream) sqlite3_finalize(m_stream);
    m_stream = nullptr;
    m_bStreaming = false;
    m_nFirstKept = 0;
    m_strStatement.clear();
    m_parameters.clear();
    m_columns.clear();
    m_rows.release();
    m_bytes.release();
    m_rowStride = 0;
    // These point into the buffer just handed back; as null they make the getters throw instead of
    // reading it.
    m_rowSlots = nullptr;
    m_rowTypes = nullptr;
    m_nNameHint = 0;
    m_nRows = 0;
    m_nCurrent = 0;
    m_strTableName.clear();
}

// Makes room for more bytes beyond size. The block may move, so earlier pointers into it no longer
// hold.
void CRecordset::Buffer::reserve(size_t more) {
    if (!data) {
        // The largest spare serves best: a big snapshot then needs no growing.
        SparePool& pool = sparePool();
        // Held for the choice only; a spare that is too small is grown below, outside the lock.
        const std::lock_guard lock(pool.mutex);
        if (!pool.spares.empty()) {
            const auto largest =
                std::max_element(pool.spares.begin(), pool.spares.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
            data = largest->first;
            capacity = largest->second;
            pool.spares.erase(largest);
        }
    }
    if (capacity - size >= more) return;
    constexpr size_t kFirst = 64 * 1024;
    // At least doubled, which keeps repeated appends cheap: with 65536 bytes of which 65000 are
    // used, 1000 more need 66000 and get 131072.
    const size_t needed = size + more;
    if (needed < size) throw std::bad_alloc();
    size_t grown = std::max({kFirst, capacity * 2, needed});
    // Large blocks are mapped by the C library, and grow without copying.
    char* moved = static_cast<char*>(std::realloc(data, grown));
    // After a failed realloc the old block is still valid and still owned by data.
    if (!moved) throw std::bad_alloc();
    data = moved;
    capacity = grown;
}

// Passes ownership of the block to the pool and leaves the buffer empty, so a second call does
// nothing.
void CRecordset::Buffer::release() {
    if (!data) return;
    SparePool& pool = sparePool();
    const std::lock_guard lock(pool.mutex);
    pool.spares.emplace_back(data, capacity);
    data = nullptr;
    size = capacity = 0;
    const auto kept = [&pool] {
        size_t bytes = 0;
        for (const auto& spare : pool.spares)
            bytes += spare.second;
        return bytes;
    };
    const auto smaller = [](const auto& a, const auto& b) { return a.second < b.second; };
    // Too many: the smallest goes; too much: the largest.
    while (pool.spares.size() > SparePool::kMaxSpares || kept() > SparePool::kMaxKeptBytes) {
        const auto drop = pool.spares.size() > SparePool::kMaxSpares
                              ? std::min_element(pool.spares.begin(), pool.spares.end(), smaller)
                              : std::max_element(pool.spares.begin(), pool.spares.end(), smaller);
        std::free(drop->first);
        pool.spares.erase(drop);
    }
}

// Works for any row still kept, whereas m_rowTypes serves the current one alone.
CRecordset::CellType CRecordset::typeAt(qint64 row, int column) const {
    return reinterpret_cast<const CellType*>(rowAt(row) + m_columns.size() * sizeof(quint64))[column];
}

// To be called after each change of m_nCurrent or of the rows. Null pointers stand for "no current
// row", which is what cell tests.
void CRecordset::locateRow() {
    if (!m_bOpen || IsEOF() || IsBOF()) {
        m_rowSlots = nullptr;
        m_rowTypes = nullptr;
        return;
    }
    m_rowSlots = reinterpret_cast<const quint64*>(rowAt(m_nCurrent));
    m_rowTypes = reinterpret_cast<const CellType*>(m_rowSlots + m_columns.size());
}

// Packs the offset into the low 32 bits and the length into the high 32: 5 bytes stored at offset
// 16 give 0x0000000500000010. Offsets stay right when the buffer moves, which pointers would not.
quint64 CRecordset::storeBytes(const void* data, int bytes) {
    const size_t offset = m_bytes.size;
    // Tested before anything is appended, as the end of the contents must fit in 32 bits; the
    // total counts for a whole snapshot, but for one row in a stream.
    if (offset + size_t(bytes) > std::numeric_limits<quint32>::max())
        throw CDBException(QStringLiteral("The query's result is too large to keep."),
                           QStringLiteral("HY001"));
    if (bytes > 0) memcpy(m_bytes.append(size_t(bytes)), data, size_t(bytes));
    return quint64(offset) | (quint64(quint32(bytes)) << 32);
}

// Stepping off the last row is allowed and ends the rows; the next call after that throws.
void CRecordset::MoveNext() {
    if (!m_bOpen || IsEOF())
        throw CDBException(QStringLiteral("Attempt to scroll past end or before beginning of data."),
                           QStringLiteral("HY109"));
    if (m_bStreaming) {
        // The step overwrites the row these point to; should it throw, the getters then report no
        // current record.
        m_rowSlots = nullptr;
        m_rowTypes = nullptr;
        bool more = false;
        try {
            more = stepStream();
        } catch (...) {
            m_nCurrent = m_nRows; // a failed read ends the rows
            throw;
        }
        // From row 0 with m_nRows 1, a further row gives m_nCurrent 1, m_nFirstKept 1 and m_nRows
        // 2. Without one, m_nCurrent equals m_nRows, the position after the end.
        m_nCurrent = m_nRows;
        if (more) {
            m_nFirstKept = m_nCurrent;
            ++m_nRows;
        }
        locateRow();
        return;
    }
    ++m_nCurrent;
    locateRow();
}

namespace {
CDBException forwardOnlyError() {
    return CDBException(QStringLiteral("The record set only moves forward."), QStringLiteral("HY106"));
}
} // namespace

// From the first row this goes to -1, before the beginning; from the end it returns to the last
// row.
void CRecordset::MovePrev() {
    if (m_bStreaming) throw forwardOnlyError();
    if (!m_bOpen || IsBOF())
        throw CDBException(QStringLiteral("Attempt to scroll past end or before beginning of data."),
                           QStringLiteral("HY109"));
    --m_nCurrent;
    locateRow();
}

void CRecordset::MoveFirst() {
    // A stream accepts this as long as it has not left its first row, where the call changes
    // nothing.
    if (m_bStreaming && m_nCurrent != 0) throw forwardOnlyError();
    if (m_nRows > 0) m_nCurrent = 0;
    locateRow();
}

void CRecordset::MoveLast() {
    if (m_bStreaming) throw forwardOnlyError();
    // An empty result keeps its position and does not throw, unlike in Move.
    if (m_nRows > 0) m_nCurrent = m_nRows - 1;
    locateRow();
}

void CRecordset::Move(qint64 rows) {
    if (m_bStreaming) throw forwardOnlyError();
    if (!m_bOpen || m_nRows == 0)
        throw CDBException(QStringLiteral("Attempt to scroll past end or before beginning of data."),
                           QStringLiteral("HY109"));
    // A move too far stops just outside the rows: from row 2 of 5, Move(10) gives 5 and Move(-10)
    // gives -1.
    m_nCurrent = std::clamp<qint64>(m_nCurrent + rows, -1, m_nRows);
    locateRow();
}

// Needs no current row, so the columns of an empty result can be read too.
void CRecordset::GetODBCFieldInfo(short index, CODBCFieldInfo& info) const {
    if (index < 0 || index >= short(m_columns.size()))
        throw CDBException(QStringLiteral("Invalid field index %1.").arg(index), QStringLiteral("07009"));
    const Column& c = m_columns[size_t(index)];
    // Clears whatever a reused info object held before.
    info = CODBCFieldInfo();
    info.m_strName = c.name;
    info.m_nSQLType = c.sqlType;
    info.m_nPrecision = quint32(c.size);
}

void CRecordset::GetODBCFieldInfo(const QString& name, CODBCFieldInfo& info) const {
    GetODBCFieldInfo(short(requireField(name)), info);
}

// Compares names with regard to case and returns -1 when none matches. Reading ID, Name, Date in
// order moves the hint 0, 1, 2 and back to 0 for the next row, so each lookup hits at once. The
// hint changes although the method is const.
int CRecordset::GetFieldIndexByName(const QString& name) const {
    // Fields are mostly read in column order: try the one after the last
    // found first. Otherwise a scan beats hashing for the few columns a
    // statement has; the first match counts.
    const int count = int(m_columns.size());
    const int hint = m_nNameHint;
    // Names the caller took from the field info share their data with ours.
    const auto same = [&name](const QString& column) {
        return (column.constData() == name.constData() && column.size() == name.size()) || column == name;
    };
    // Without the firstOfName test, two columns named ID would answer the first request with 0 and
    // the second with 1.
    if (hint < count && m_columns[size_t(hint)].firstOfName && same(m_columns[size_t(hint)].name)) {
        m_nNameHint = hint + 1 < count ? hint + 1 : 0;
        return hint;
    }
    for (int i = 0; i < count; ++i)
        if (m_columns[size_t(i)].name == name) {
            m_nNameHint = i + 1 < count ? i + 1 : 0;
            return i;
        }
    return -1;
}

int CRecordset::requireField(const QString& name) const {
    const int index = GetFieldIndexByName(name);
    if (index < 0)
        throw CDBException(QStringLiteral("Invalid field name: %1").arg(name), QStringLiteral("42S22"));
    return index;
}

// The getters reach the current row through here. The row is tested first, so past the end even a
// bad index reports "No current record."
inline CRecordset::CellRef CRecordset::cell(short index) const {
    if (!m_rowSlots) throw noCurrentRecord();
    if (index < 0 || index >= short(m_columns.size()))
        throw CDBException(QStringLiteral("Invalid field index %1.").arg(index), QStringLiteral("07009"));
    return CellRef{m_rowTypes[index], m_rowSlots[index]};
}

// The text depends on the cell's stored type, with the column's kind adjusting yes/no and date
// values. Null and empty text both give an empty string; IsFieldNull tells them apart.
void CRecordset::GetFieldValue(short index, QString& value) const {
    const CellRef c = cell(index);
    const Column& column = m_columns[size_t(index)];
    switch (c.type) {
    case CellType::Null:
        // Keeps the caller's buffer for the next value.
        if (value.isDetached())
            value.resize(0);
        else
            value = QString();
        return;
    case CellType::Integer:
        // Any value but zero counts as yes, so a stored -1 reads as "1".
        if (column.kind == Kind::Bit)
            assignAscii(value, c.slot ? "1" : "0", 1);
        else
            assignNumber(value, qint64(c.slot));
        return;
    case CellType::Float: {
        const double d = asDouble(c.slot);
        // Other floats get 15 significant digits, which hides binary rounding: 0.30000000000000004
        // reads as "0.3".
        if (column.kind == Kind::Bit)
            value = d != 0.0 ? QStringLiteral("1") : QStringLiteral("0");
        else
            value = QString::number(d, 'g', 15);
        return;
    }
    case CellType::Text: {
        const QByteArrayView bytes = bytesOf(c.slot);
        assignUtf8(value, bytes.data(), bytes.size());
        if (column.kind == Kind::Date && bytes.size() == 10) value += QStringLiteral(" 00:00:00");
        return;
    }
    case CellType::Blob:
        // Two hexadecimal digits per byte: the bytes 10 and 255 read as "0AFF".
        value = QString::fromLatin1(bytesOf(c.slot).toByteArray().toHex().toUpper());
        return;
    }
}

void CRecordset::GetFieldValue(const QString& name, QString& value) const {
    GetFieldValue(short(requireField(name)), value);
}

QString CRecordset::GetFieldValue(const QString& name) const {
    QString value;
    GetFieldValue(name, value);
    return value;
}

QString CRecordset::GetFieldValue(short index) const {
    QString value;
    GetFieldValue(index, value);
    return value;
}

// Gives typed values: bool for yes/no columns, QDateTime for dates, and an invalid QVariant for
// null.
QVariant CRecordset::GetFieldVariant(short index) const {
    const CellRef c = cell(index);
    const Column& column = m_columns[size_t(index)];
    switch (c.type) {
    case CellType::Null:
        return {};
    case CellType::Integer:
        if (column.kind == Kind::Bit) return QVariant(c.slot != 0);
        return QVariant(qint64(c.slot));
    case CellType::Float:
        if (column.kind == Kind::Bit) return QVariant(asDouble(c.slot) != 0.0);
        return QVariant(asDouble(c.slot));
    case CellType::Text: {
        const QString text = GetFieldValue(index);
        QDate date;
        QTime time;
        // Text in a date column that is no valid date is returned as the string it is.
        if (column.kind == Kind::Date && CDatabase::ParseDateText(text, date, time))
            return QVariant(QDateTime(date, time));
        return QVariant(text);
    }
    case CellType::Blob:
        // A copy, so the value outlives the row.
        return QVariant(bytesOf(c.slot).toByteArray());
    }
    return {};
}

QVariant CRecordset::GetFieldVariant(const QString& name) const {
    return GetFieldVariant(short(requireField(name)));
}

bool CRecordset::IsFieldNull(short index) const {
    return cell(index).type == CellType::Null;
}

// Gives the stored bytes without copying; they belong to the record set and last until Close or,
// in a stream, the next MoveNext. False, with an empty view, means that the value has to be read
// with GetFieldValue.
bool CRecordset::GetFieldUtf8(short index, QByteArrayView& bytes) const {
    const CellRef c = cell(index);
    bytes = QByteArrayView();
    if (c.type != CellType::Text) return false;
    const QByteArrayView stored = bytesOf(c.slot);
    // A date without its time reads with one.
    if (m_columns[size_t(index)].kind == Kind::Date && stored.size() == 10) return false;
    bytes = stored;
    return true;
}
