#pragma once
#include "Database.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// Name and ODBC type of one result column.
struct CODBCFieldInfo {
    QString m_strName;
    int m_nSQLType = SqlType::Unknown;
    quint32 m_nPrecision = 0; // text length limit where the schema gives one
    short m_nScale = 0;
    short m_nNullability = 1;
};

// The rows of one query on a CDatabase. An open takes a snapshot: the rows
// are read at once and kept, so the record set scrolls both ways, counts its
// rows at once and never holds the database busy. Opened with streamRows it
// keeps only the current row instead and reads the next one on MoveNext: it
// only moves forward, and counts the rows read so far. Values read as text follow
// ODBC's conversions: dates "yyyy-mm-dd hh:mm:ss", yes/no "1"/"0", integers
// as digits, NULL as "". Field names match exactly (case-sensitive); with
// duplicate names the first column of that name counts.
class CRecordset {
public:
    enum OpenType : quint32 { dynaset = 0, snapshot = 1, dynamic = 2, forwardOnly = 3 };
    enum OpenOptions : quint32 {
        none = 0,
        readOnly = 0x0004,
        appendOnly = 0x0008,
        executeDirect = 0x2000,
        // SQL a report script supplies: runs on the database's read-only connection.
        useScriptConnection = 0x10000,
        // Rows read one at a time as the record set moves on: memory stays flat
        // however many rows the statement yields.
        streamRows = 0x20000,
    };

    explicit CRecordset(CDatabase* database = nullptr);
    virtual ~CRecordset();
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    // Runs the statement (Access dialect; a bare table name means all its
    // rows). Throws CDBException when it fails; true once open.
    bool Open(quint32 openType = snapshot, const QString& sql = {}, quint32 options = none,
              const QVariantList& parameters = {});
    void Close();
    bool IsOpen() const { return m_bOpen; }
    QString GetSQL() const { return m_strSQL; }
    // The table name the record set records (empty for read-only, joined,
    // grouped or compound statements).
    QString GetTableName() const { return m_strTableName; }

    bool IsBOF() const { return m_nRows == 0 || m_nCurrent < 0; }
    bool IsEOF() const { return m_nRows == 0 || m_nCurrent >= m_nRows; }
    // Moving past either end throws, as ODBC's fetch does; on an empty record
    // set MoveFirst and MoveLast do nothing. A streamed record set throws for
    // any move but MoveNext (and MoveFirst while on its first row); its
    // MoveNext throws CDBException when the statement fails part way.
    void MoveNext();
    void MovePrev();
    void MoveFirst();
    void MoveLast();
    void Move(qint64 rows);
    qint64 GetRecordCount() const { return m_nRows; }
    bool IsStreaming() const { return m_bStreaming; }
    // The statement's rows, counted by running it again without reading their
    // values; no more than limit are counted.
    qint64 CountRows(qint64 limit) const;
    qint64 GetAbsolutePosition() const { return m_nCurrent; }

    short GetODBCFieldCount() const { return short(m_columns.size()); }
    void GetODBCFieldInfo(short index, CODBCFieldInfo& info) const;
    void GetODBCFieldInfo(const QString& name, CODBCFieldInfo& info) const; // throws for an unknown name
    // Index of the first field of that name, -1 when none.
    int GetFieldIndexByName(const QString& name) const;

    // The current row's value as text; an unknown field or no current row throws.
    void GetFieldValue(const QString& name, QString& value) const;
    void GetFieldValue(short index, QString& value) const;
    QString GetFieldValue(const QString& name) const;
    QString GetFieldValue(short index) const;
    // The current row's text cell as its stored UTF-8 bytes, for a reader that parses
    // them itself; false, leaving bytes alone, for a null, number or binary cell. The
    // bytes last until the record set moves on.
    bool GetFieldTextBytes(short index, QByteArrayView& bytes) const;
    // Typed and null-aware: invalid QVariant for NULL, qint64, double, QString,
    // QDateTime for dates, bool for yes/no, QByteArray for binary.
    QVariant GetFieldVariant(short index) const;
    QVariant GetFieldVariant(const QString& name) const;
    bool IsFieldNull(short index) const;

    CDatabase* m_pDatabase = nullptr;

    // A number no other record set of this run has had, for caches kept per record set.
    quint64 GetSerial() const { return m_nSerial; }
    // Called with its serial as each record set is destroyed, so such a cache
    // can drop the record set's entry; one handler, or none.
    using DestroyedHandler = void (*)(quint64 serial);
    static void SetDestroyedHandler(DestroyedHandler handler) { s_destroyed = handler; }

private:
    enum class Kind : quint8 { Text, Integer, Float, Date, Bit, Binary };
    enum class CellType : quint8 { Null, Integer, Float, Text, Blob };
    struct Column {
        QString name;
        int sqlType = SqlType::Unknown;
        int size = 0;
        Kind kind = Kind::Text;
        bool typed = false;      // type from the schema rather than from the values
        bool firstOfName = true; // no earlier column has this name
    };
    struct CellRef {
        CellType type;
        quint64 slot;
    };
    // A growing run of bytes whose memory goes back to a small pool shared by
    // all record sets when released, so the next snapshot writes into pages
    // that are mapped already instead of faulting in fresh ones.
    struct Buffer {
        char* data = nullptr;
        size_t size = 0;
        size_t capacity = 0;
        Buffer() = default;
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;
        ~Buffer() { release(); }
        // Room for bytes more at the end; data may move.
        char* append(size_t bytes) {
            if (capacity - size < bytes) reserve(bytes);
            char* at = data + size;
            size += bytes;
            return at;
        }
        void reserve(size_t more);
        void release();
    };
    // The snapshot is two buffers: fixed-size rows (a slot per column, then a
    // type byte per column) and the bytes of texts and blobs, which a slot
    // gives as offset (low half) and length (high half).
    const char* rowAt(qint64 row) const { return m_rows.data + size_t(row - m_nFirstKept) * m_rowStride; }
    // The statement's column names and types, and the row size they make.
    void readColumns(sqlite3_stmt* statement);
    // Appends the statement's current row to the buffers.
    void readRow(sqlite3_stmt* statement);
    // Steps a streamed statement to its next row; false at its end.
    bool stepStream();
    void assignColumnKinds();
    // Points m_rowSlots/m_rowTypes at the current row, or at nothing.
    void locateRow();
    CellType typeAt(qint64 row, int column) const;
    quint64 storeBytes(const void* data, int bytes);
    QByteArrayView bytesOf(quint64 slot) const {
        return QByteArrayView(m_bytes.data + quint32(slot), qsizetype(slot >> 32));
    }

    CellRef cell(short index) const;
    int requireField(const QString& name) const;

    static inline DestroyedHandler s_destroyed = nullptr;
    static quint64 NextSerial() {
        static quint64 last = 0;
        return ++last;
    }
    const quint64 m_nSerial = NextSerial();
    bool m_bOpen = false;
    QString m_strSQL;
    QString m_strTableName;
    std::vector<Column> m_columns;
    Buffer m_rows;
    Buffer m_bytes;
    size_t m_rowStride = 0;
    const quint64* m_rowSlots = nullptr;
    const CellType* m_rowTypes = nullptr;
    mutable int m_nNameHint = 0; // where the next name lookup starts
    qint64 m_nRows = 0;
    qint64 m_nCurrent = 0;
    // A streamed record set's statement (null once it has ended) and the row its buffer holds.
    bool m_bStreaming = false;
    sqlite3_stmt* m_stream = nullptr;
    qint64 m_nFirstKept = 0;
    QString m_strStatement;
    quint32 m_nOptions = 0;
    QVariantList m_parameters;
};
