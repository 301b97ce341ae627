/*
 * Steps through the rows of one SQL query and hands each cell over as the engine holds it, or as
 * text on request. The statement is borrowed from the database object and given back on
 * destruction, so that object must outlive the reader. Next() drives everything: it moves the
 * statement on and sets the column count that the cell methods check a column against. Before the
 * first row and after the last that count is zero, so cells read as Null, zero or empty instead of
 * reaching the engine. Text() builds on Cell(), which finds type and content in one go.
 */
#include "StatementReader.h"

#include "DBException.h"
#include "Database.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1Char>
#include <QString>

CStatementReader::CStatementReader(CDatabase* database, const QString& sql, const QVariantList& parameters)
    : m_database(database) {
    // Has to come before the prepare call, which goes through this pointer. The destructor does
    // not run when a constructor throws, so it can use the pointer unchecked.
    if (!m_database)
        throw CDBException(QStringLiteral("The record set has no database."), QStringLiteral("08003"));
    m_statement = m_database->PrepareKeptQuery(sql, false, parameters);
}

CStatementReader::~CStatementReader() {
    // Handed back to the database object rather than finalised here, since the statement is a kept
    // one.
    m_database->ReleaseQuery(m_statement);
}

bool CStatementReader::Next() {
    const int rc = sqlite3_step(m_statement);
    // Read after the first step, which prepares a kept statement anew should the schema have changed.
    m_columns = sqlite3_column_count(m_statement);
    if (rc == SQLITE_ROW) return true;
    // No current row from here on, at the end as after an error: with a count of zero inRange()
    // refuses every column.
    m_columns = 0;
    if (rc == SQLITE_DONE) return false;
    sqlite3* db = sqlite3_db_handle(m_statement);
    throw CDBException::FromEngine(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
}

int CStatementReader::ColumnIndex(const QString& name) const {
    const int count = sqlite3_column_count(m_statement);
    // Compares exactly, letter case included; of two columns with the same name the left one wins.
    for (int c = 0; c < count; ++c)
        if (QString::fromUtf8(sqlite3_column_name(m_statement, c)) == name) return c;
    return -1;
}

CStatementReader::Type CStatementReader::TypeOf(int column) const {
    if (!inRange(column)) return Type::Null;
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return Type::Integer;
    case SQLITE_FLOAT:
        return Type::Float;
    case SQLITE_TEXT:
        return Type::Text;
    case SQLITE_BLOB:
        return Type::Blob;
    default:
        return Type::Null;
    }
}

qint64 CStatementReader::Integer(int column) const {
    return inRange(column) ? sqlite3_column_int64(m_statement, column) : 0;
}

QByteArrayView CStatementReader::Bytes(int column) const {
    if (!inRange(column)) return {};
    // The pointer first, then its length, as the engine asks; a text's bytes come unconverted.
    const char* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    // An empty blob comes as a null pointer with length 0, which gives an empty view.
    return QByteArrayView(data, sqlite3_column_bytes(m_statement, column));
}

CStatementReader::Type CStatementReader::Cell(int column, QByteArrayView& bytes, qint64& integer) const {
    bytes = QByteArrayView();
    integer = 0;
    if (!inRange(column)) return Type::Null;
    sqlite3_value* value = sqlite3_column_value(m_statement, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        integer = sqlite3_value_int64(value);
        return Type::Integer;
    // Both outputs stay empty for a float; a caller that wants the number reads it itself, as
    // Text() does.
    case SQLITE_FLOAT:
        return Type::Float;
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        bytes = QByteArrayView(text, sqlite3_value_bytes(value));
        return Type::Text;
    }
    case SQLITE_BLOB: {
        const char* blob = static_cast<const char*>(sqlite3_value_blob(value));
        bytes = QByteArrayView(blob, sqlite3_value_bytes(value));
        return Type::Blob;
    }
    default:
        return Type::Null;
    }
}

int CStatementReader::DeclaredType(int column) const {
    if (!inRange(column)) return SqlType::Unknown;
    const char* declared = sqlite3_column_decltype(m_statement, column);
    int size = 0;
    // The call also reports a size, which is not needed here.
    return declared ? m_database->SqlTypeOfDeclaredText(declared, &size) : SqlType::Unknown;
}

QString CStatementReader::Text(int column, int declaredType) const {
    QByteArrayView bytes;
    qint64 integer = 0;
    const bool bit = declaredType == SqlType::Bit;
    switch (Cell(column, bytes, integer)) {
    case Type::Null:
        return QString();
    case Type::Integer:
        // Any non-zero value counts as yes: -1 gives "1" in a bit column and "-1" in others.
        return bit ? QString(QLatin1Char(integer ? '1' : '0')) : QString::number(integer);
    case Type::Float: {
        const double d = sqlite3_column_double(m_statement, column);
        // Fifteen significant digits hide binary rounding: 0.30000000000000004 gives "0.3".
        return bit ? QString(QLatin1Char(d != 0.0 ? '1' : '0')) : QString::number(d, 'g', 15);
    }
    case Type::Text: {
        QString text = QString::fromUtf8(bytes);
        // Only the length is tested: the ten bytes of "2024-03-05" become "2024-03-05 00:00:00",
        // while a text that already has a time is longer and stays as it is.
        if (declaredType == SqlType::DateTime && bytes.size() == 10) text += QStringLiteral(" 00:00:00");
        return text;
    }
    case Type::Blob:
        // Two digits a byte: the bytes 0A FF give "0AFF".
        return QString::fromLatin1(bytes.toByteArray().toHex().toUpper());
    }
    return QString();
}
