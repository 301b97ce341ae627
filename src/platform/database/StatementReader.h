#pragma once
#include <QByteArrayView>
#include <QString>
#include <QVariant>

class CDatabase;
struct sqlite3_stmt;

// The rows of one query read straight from the engine, one at a time and forward
// only, for a loader that turns each row into its own records: nothing of a row
// is kept past the next step. Cells are read as the engine stores them; a caller
// that needs the record set's text conversions uses CRecordset instead.
class CStatementReader {
public:
    enum class Type { Null, Integer, Float, Text, Blob };

    // Runs the statement (Access dialect) on the database's main connection.
    // Throws CDBException when it cannot be prepared.
    CStatementReader(CDatabase* database, const QString& sql, const QVariantList& parameters = {});
    ~CStatementReader();
    CStatementReader(const CStatementReader&) = delete;
    CStatementReader& operator=(const CStatementReader&) = delete;

    // Steps to the next row; false at the end. Throws CDBException when the
    // statement fails part way.
    bool Next();
    // Index of the first column of that name, -1 when none; valid after the first Next.
    int ColumnIndex(const QString& name) const;

    // The current row's cells; a column out of range reads as Null.
    Type TypeOf(int column) const;
    qint64 Integer(int column) const;
    // A text or blob cell's bytes, valid until the next step.
    QByteArrayView Bytes(int column) const;
    // The cell's type with its bytes (text, blob) or value (integer), the cell found
    // once: for a loader that reads every cell of many rows.
    Type Cell(int column, QByteArrayView& bytes, qint64& integer) const;
    // The column's declared type as the record set reads it (SqlType), Unknown when
    // it has none; valid after the first Next.
    int DeclaredType(int column) const;
    // The cell's text as CRecordset::GetFieldValue gives it, for a column of that
    // declared type: a number as its digits (1 or 0 in a yes/no column), a date
    // without its time with one, a blob as hexadecimal.
    QString Text(int column, int declaredType) const;

private:
    bool inRange(int column) const { return column >= 0 && column < m_columns; }

    CDatabase* m_database;
    sqlite3_stmt* m_statement = nullptr;
    int m_columns = 0;
};
