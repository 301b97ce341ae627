/*
 * Runs a query against SQLite and keeps the whole result in memory, so the statement is finished
 * before Open returns and the cursor is just a row number that the Move methods change. Open finds
 * each column's type, copies the rows into one flat run of cells, with text and blob bytes in a
 * shared buffer, and settles how each column is to be read. The value getters go through cell(),
 * which checks position and index, and convert by the column's kind. Open calls Close first, so
 * one record set can be opened again and again.
 */
#include "Recordset.h"

#include <QDateTime>
#include <QRegularExpression>
#include <limits>
#include <sqlite3.h>

namespace {

// Finalizes the statement on every way out of Open, including the throws in the middle of reading.
struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};

CDBException noCurrentRecord() { return CDBException(QStringLiteral("No current record."), QStringLiteral("24000")); }

// The table name recorded for a statement: the text between FROM and WHERE
// or ORDER BY of an updatable single-table SELECT.
QString recordedTableName(const QString& sql, bool wholeTable, bool readOnly) {
    if (wholeTable) return sql.trimmed();
    if (readOnly) return {};
    // Keywords are sought in an upper-case copy and the name is cut from the original, so it keeps
    // its case. They count only with a plain blank on both sides: a FROM next to a line break is
    // not found and gives an empty name.
    const QString upper = sql.toUpper();
    const qsizetype from = upper.indexOf(QLatin1String(" FROM "));
    if (from < 0 || upper.contains(QLatin1String(" GROUP BY ")) || upper.contains(QLatin1String(" UNION ")))
        return {};
    // The nearest ender after FROM closes the name; without one it runs to the end of the text.
    // "SELECT * FROM [Talks] WHERE ID = 1" gives "[Talks]", brackets included; from + 6 skips the
    // six characters of " FROM ".
    qsizetype end = upper.size();
    for (const char* ender : {" WHERE ", " ORDER BY "}) {
        const qsizetype at = upper.indexOf(QLatin1String(ender), from + 6);
        if (at >= 0 && at < end) end = at;
    }
    const QString table = sql.mid(from + 6, end - from - 6).trimmed();
    // A comma means several tables, for which no single name can be recorded.
    return table.contains(QLatin1Char(',')) ? QString() : table;
}

} // namespace

CRecordset::CRecordset(CDatabase* database) : m_pDatabase(database) {}

CRecordset::~CRecordset() = default;

bool CRecordset::Open(quint32 openType, const QString& sql, quint32 options, const QVariantList& parameters) {
    Q_UNUSED(openType);
    Close();
    if (!m_pDatabase) throw CDBException(QStringLiteral("The record set has no database."), QStringLiteral("08003"));

    const QString trimmed = sql.trimmed();
    // A single word or one [name] stands for a whole table and is opened with SELECT * FROM in
    // front. The lone word SELECT is kept out, so that it reaches the engine as written.
    static const QRegularExpression bareName(QStringLiteral("^(\\[[^\\]]+\\]|\\w+)$"));
    const bool wholeTable = bareName.match(trimmed).hasMatch() &&
                            trimmed.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0;
    const QString statement = wholeTable ? QStringLiteral("SELECT * FROM ") + trimmed : sql;

    std::unique_ptr<sqlite3_stmt, StmtDeleter> stmt(
        m_pDatabase->PrepareQuery(statement, (options & useScriptConnection) != 0, parameters));
    sqlite3_stmt* s = stmt.get();
    sqlite3* db = sqlite3_db_handle(s);

    const int columnCount = sqlite3_column_count(s);
    m_columns.resize(size_t(columnCount));
    m_names.reserve(columnCount);
    for (int c = 0; c < columnCount; ++c) {
        Column& column = m_columns[size_t(c)];
        column.name = QString::fromUtf8(sqlite3_column_name(s, c));
        // The engine gives a declared type only for a result column that comes straight from a
        // table column. For an expression it is null, and the column stays untyped until the rows
        // have been read.
        const char* declared = sqlite3_column_decltype(s, c);
        if (declared) {
            column.sqlType = CDatabase::SqlTypeOfDeclaredType(QString::fromUtf8(declared), &column.size);
            column.typed = column.sqlType != SqlType::Unknown;
        }
        // With duplicate column names the first one keeps the name; the later ones can be reached
        // by index only.
        if (!m_names.contains(column.name)) m_names.insert(column.name, c);
    }

    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (int c = 0; c < columnCount; ++c) {
            Cell cell;
            cell.i = 0;
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER:
                cell.type = CellType::Integer;
                cell.i = sqlite3_column_int64(s, c);
                break;
            case SQLITE_FLOAT:
                cell.type = CellType::Float;
                cell.d = sqlite3_column_double(s, c);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const bool text = sqlite3_column_type(s, c) == SQLITE_TEXT;
                const void* data = text ? static_cast<const void*>(sqlite3_column_text(s, c)) : sqlite3_column_blob(s, c);
                const int bytes = sqlite3_column_bytes(s, c);
                // A cell holds its offset and length in 32 bits, so the shared buffer may not grow
                // past 4294967295 bytes. The test is made in 64 bits before the append, where the
                // sum cannot wrap round.
                if (quint64(m_text.size()) + quint64(bytes) > std::numeric_limits<quint32>::max()) {
                    Close();
                    throw CDBException(QStringLiteral("The query result is too large."), QStringLiteral("HY001"));
                }
                cell.type = text ? CellType::Text : CellType::Blob;
                // The cell keeps an offset and not a pointer, because the buffer may move when a
                // later append makes it grow.
                cell.t.offset = quint32(m_text.size());
                cell.t.length = quint32(bytes);
                m_text.append(static_cast<const char*>(data), bytes);
                break;
            }
            default:
                cell.type = CellType::Null;
            }
            m_cells.push_back(cell);
        }
        ++m_nRows;
    }
    if (rc != SQLITE_DONE) {
        // The message belongs to the connection and can change with its next call, so it is copied
        // into the exception before anything is cleaned up.
        const CDBException e = CDBException::FromEngine(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
        Close();
        throw e;
    }

    // Columns without a declared type (expressions) take the type of their values.
    for (int c = 0; c < columnCount; ++c) {
        Column& column = m_columns[size_t(c)];
        if (!column.typed) {
            column.sqlType = SqlType::WVarChar;
            // The first value that is not null decides for the whole column. A column with nulls
            // only, or a result without rows, stays text.
            for (qint64 r = 0; r < m_nRows; ++r) {
                const CellType t = m_cells[size_t(r * columnCount + c)].type;
                if (t == CellType::Null) continue;
                column.sqlType = t == CellType::Integer ? SqlType::Integer
                                 : t == CellType::Float ? SqlType::Double
                                 : t == CellType::Blob  ? SqlType::LongVarBinary
                                                        : SqlType::WVarChar;
                break;
            }
        }
        switch (column.sqlType) {
        case SqlType::Bit: column.kind = Kind::Bit; break;
        case SqlType::DateTime: column.kind = Kind::Date; break;
        case SqlType::Integer:
        case SqlType::SmallInt:
        case SqlType::TinyInt: column.kind = Kind::Integer; break;
        case SqlType::Double:
        case SqlType::Real:
        case SqlType::Numeric:
        case SqlType::Decimal: column.kind = Kind::Float; break;
        case SqlType::VarBinary:
        case SqlType::LongVarBinary: column.kind = Kind::Binary; break;
        default: column.kind = Kind::Text;
        }
    }

    m_strSQL = sql;
    m_strTableName = recordedTableName(sql, wholeTable, (options & readOnly) != 0);
    // Set last, after everything that can throw, so that a failed Open leaves the record set
    // closed. With no rows, position 0 equals the row count.
    m_nCurrent = 0;
    m_bOpen = true;
    return true;
}

// The text in m_strSQL is kept; the rows, columns, names and recorded table name go.
void CRecordset::Close() {
    m_bOpen = false;
    m_columns.clear();
    m_names.clear();
    m_cells.clear();
    m_text.clear();
    m_nRows = 0;
    m_nCurrent = 0;
    m_strTableName.clear();
}

void CRecordset::MoveNext() {
    if (!m_bOpen || IsEOF())
        throw CDBException(QStringLiteral("Attempt to scroll past end or before beginning of data."), QStringLiteral("HY109"));
    ++m_nCurrent;
}

void CRecordset::MovePrev() {
    if (!m_bOpen || IsBOF())
        throw CDBException(QStringLiteral("Attempt to scroll past end or before beginning of data."), QStringLiteral("HY109"));
    --m_nCurrent;
}

// On an empty result this and MoveLast do nothing, where MoveNext, MovePrev and Move may throw.
void CRecordset::MoveFirst() {
    if (m_nRows > 0) m_nCurrent = 0;
}

void CRecordset::MoveLast() {
    if (m_nRows > 0) m_nCurrent = m_nRows - 1;
}

void CRecordset::Move(qint64 rows) {
    if (!m_bOpen || m_nRows == 0)
        throw CDBException(QStringLiteral("Attempt to scroll past end or before beginning of data."), QStringLiteral("HY109"));
    // Position -1 lies before the first row and m_nRows behind the last one. With 5 rows and row 3
    // current, Move(10) stops at 5 and Move(-10) at -1.
    m_nCurrent = std::clamp<qint64>(m_nCurrent + rows, -1, m_nRows);
}

// Needs no current row, so it also works on an empty result. After Close there are no columns left
// and any index throws.
void CRecordset::GetODBCFieldInfo(short index, CODBCFieldInfo& info) const {
    if (index < 0 || index >= short(m_columns.size()))
        throw CDBException(QStringLiteral("Invalid field index %1.").arg(index), QStringLiteral("07009"));
    const Column& c = m_columns[size_t(index)];
    info = CODBCFieldInfo();
    info.m_strName = c.name;
    info.m_nSQLType = c.sqlType;
    info.m_nPrecision = quint32(c.size);
}

void CRecordset::GetODBCFieldInfo(const QString& name, CODBCFieldInfo& info) const {
    GetODBCFieldInfo(short(requireField(name)), info);
}

int CRecordset::GetFieldIndexByName(const QString& name) const { return m_names.value(name, -1); }

// Turns the -1 of an unknown name into an exception, so the overloads by name can pass the result
// on as an index.
int CRecordset::requireField(const QString& name) const {
    const int index = GetFieldIndexByName(name);
    if (index < 0)
        throw CDBException(QStringLiteral("Invalid field name: %1").arg(name), QStringLiteral("42S22"));
    return index;
}

const CRecordset::Cell& CRecordset::cell(short index) const {
    if (!m_bOpen || IsEOF() || IsBOF()) throw noCurrentRecord();
    if (index < 0 || index >= short(m_columns.size()))
        throw CDBException(QStringLiteral("Invalid field index %1.").arg(index), QStringLiteral("07009"));
    // Cells lie row after row: with 3 columns, row 2 and index 1 are at 2 * 3 + 1 = 7.
    return m_cells[size_t(m_nCurrent) * m_columns.size() + size_t(index)];
}

void CRecordset::GetFieldValue(short index, QString& value) const {
    const Cell& c = cell(index);
    const Column& column = m_columns[size_t(index)];
    switch (c.type) {
    case CellType::Null:
        value.clear();
        return;
    case CellType::Integer:
        if (column.kind == Kind::Bit)
            value = c.i ? QStringLiteral("1") : QStringLiteral("0");
        else
            value = QString::number(c.i);
        return;
    case CellType::Float:
        if (column.kind == Kind::Bit)
            value = c.d != 0.0 ? QStringLiteral("1") : QStringLiteral("0");
        else
            value = QString::number(c.d, 'g', 15);
        return;
    case CellType::Text:
        value = QString::fromUtf8(m_text.constData() + c.t.offset, qsizetype(c.t.length));
        // A date of ten characters has no time, so midnight is added: "2024-05-01" reads as
        // "2024-05-01 00:00:00". GetFieldVariant relies on this, as it parses the full form only.
        if (column.kind == Kind::Date && c.t.length == 10) value += QStringLiteral(" 00:00:00");
        return;
    case CellType::Blob:
        // Two upper-case hex digits per byte: the bytes 10 and 255 give "0AFF". The raw view
        // spares a copy of the blob and is gone before the buffer can change.
        value = QString::fromLatin1(QByteArray::fromRawData(m_text.constData() + c.t.offset, qsizetype(c.t.length))
                                        .toHex()
                                        .toUpper());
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

// Null gives an invalid variant and a Bit column a bool. A blob is copied, so the variant may
// outlive the record set.
QVariant CRecordset::GetFieldVariant(short index) const {
    const Cell& c = cell(index);
    const Column& column = m_columns[size_t(index)];
    switch (c.type) {
    case CellType::Null:
        return {};
    case CellType::Integer:
        if (column.kind == Kind::Bit) return QVariant(c.i != 0);
        return QVariant(c.i);
    case CellType::Float:
        if (column.kind == Kind::Bit) return QVariant(c.d != 0.0);
        return QVariant(c.d);
    case CellType::Text: {
        const QString text = GetFieldValue(index);
        if (column.kind == Kind::Date) {
            const QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // Text in a date column that does not parse as a date is handed out unchanged as text.
            if (dt.isValid()) return QVariant(dt);
        }
        return QVariant(text);
    }
    case CellType::Blob:
        return QVariant(QByteArray(m_text.constData() + c.t.offset, qsizetype(c.t.length)));
    }
    return {};
}

QVariant CRecordset::GetFieldVariant(const QString& name) const { return GetFieldVariant(short(requireField(name))); }

bool CRecordset::IsFieldNull(short index) const { return cell(index).type == CellType::Null; }
