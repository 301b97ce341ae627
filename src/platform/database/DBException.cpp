/*
 * Turns failures into exceptions that carry an ODBC state. FromEngine picks the state from the
 * wording of the message first and from the result code second, and the constructor then builds
 * the combined texts that callers show or search.
 */
#include "DBException.h"

#include <sqlite3.h>

CDBException::CDBException(const QString& message, const QString& state, int nativeCode, int retCode)
    : m_nRetCode(retCode), m_state(state), m_message(message) {
    m_strStateNativeOrigin =
        QStringLiteral("State:%1,Native:%2,Origin:[Tessary][SQLite]").arg(state).arg(nativeCode);
    m_strError = message + QLatin1Char('\n') + m_strStateNativeOrigin;
    // what() returns a pointer into this array, so the bytes are made once here and live as long
    // as the exception.
    m_what = m_strError.toUtf8();
}

CDBException CDBException::FromEngine(const QString& message, int sqliteCode) {
    // The low byte of an extended result code is its primary code: 2067, a broken UNIQUE rule,
    // gives 19, SQLITE_CONSTRAINT.
    const int primary = sqliteCode & 0xff;
    QString state = QStringLiteral("HY000");
    // Wording goes first because SQLite reports these cases with the general SQLITE_ERROR, which
    // alone would leave HY000.
    if (message.startsWith(QLatin1String("table ")) && message.endsWith(QLatin1String(" already exists")))
        state = QStringLiteral("42S01");
    else if (message.startsWith(QLatin1String("index ")) &&
             message.endsWith(QLatin1String(" already exists")))
        state = QStringLiteral("42S11");
    else if (message.startsWith(QLatin1String("duplicate column name")))
        state = QStringLiteral("42S21");
    else if (message.startsWith(QLatin1String("no such table")))
        state = QStringLiteral("42S02");
    else if (message.startsWith(QLatin1String("no such column")))
        state = QStringLiteral("42S22");
    else if (message.startsWith(QLatin1String("Data type mismatch")))
        state = QStringLiteral("22018");
    else if (message.contains(QLatin1String("syntax error")) ||
             message.startsWith(QLatin1String("no such function")))
        state = QStringLiteral("42000");
    else if (primary == SQLITE_CONSTRAINT)
        state = QStringLiteral("23000");
    else if (primary == SQLITE_AUTH || primary == SQLITE_READONLY || primary == SQLITE_PERM)
        state = QStringLiteral("42000");
    else if (primary == SQLITE_NOTADB || primary == SQLITE_CANTOPEN)
        state = QStringLiteral("08001");
    else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        state = QStringLiteral("HYT00");
    // The native code stays the full extended one.
    return CDBException(message, state, sqliteCode);
}
