#pragma once
#include <QString>
#include <exception>

// A database error, thrown by value and caught by const reference.
// m_strError holds the engine's message and the ODBC state line;
// m_strStateNativeOrigin holds "State:<SQLSTATE>,Native:<code>,Origin:[Tessary][SQLite]",
// which callers search for states such as "42S01".
class CDBException : public std::exception {
public:
    CDBException(const QString& message, const QString& state, int nativeCode = 0, int retCode = -1);

    QString m_strError;
    QString m_strStateNativeOrigin;
    int m_nRetCode = -1; // SQL_ERROR unless said otherwise

    QString GetState() const { return m_state; }
    // The message alone, without the state line.
    QString GetMessage() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

    // SQLite's message and result code turned into the ODBC state Access reports.
    static CDBException FromEngine(const QString& message, int sqliteCode);

private:
    QString m_state;
    QString m_message;
    QByteArray m_what;
};
