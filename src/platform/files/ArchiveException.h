#pragma once
#include <QString>
#include <exception>

// Thrown by CArchive when a stream ends early, holds impossible values or
// cannot be written. The message is meant for the user.
class CArchiveException : public std::exception {
public:
    enum Cause { generic = 0, endOfFile, badFormat, writeFault };

    CArchiveException(Cause cause, QString message);

    Cause m_cause;
    QString GetErrorMessage() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};
