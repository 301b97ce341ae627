#pragma once
#include "Archive.h"

#include <QBuffer>
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The bytes of a report file, put together by hand as the file holds them.
class ReportFileBytes {
public:
    ReportFileBytes() { m_buffer.open(QIODevice::WriteOnly | QIODevice::Append); }
    ReportFileBytes& dword(quint32 value) {
        m_archive.WriteDword(value);
        return *this;
    }
    ReportFileBytes& dwords(int count, quint32 value) {
        for (int i = 0; i < count; ++i)
            dword(value);
        return *this;
    }
    // A count, then the values.
    ReportFileBytes& countedDwords(const QList<quint32>& values) {
        m_archive.WriteCount(quint64(values.size()));
        for (const quint32 value : values)
            m_archive.WriteDword(value);
        return *this;
    }
    ReportFileBytes& text(const QString& value = QString()) {
        m_archive.WriteString(value);
        return *this;
    }
    // That many texts "L0", "L1", ...
    ReportFileBytes& texts(int count) {
        for (int i = 0; i < count; ++i)
            text(QStringLiteral("L%1").arg(i));
        return *this;
    }
    // A string in the 8-bit form: a one-byte length and the bytes.
    ReportFileBytes& narrowText(const QByteArray& value) {
        m_archive.WriteByte(quint8(value.size()));
        m_archive.WriteBytes(value);
        return *this;
    }
    // The setup of 1 to 31 March 2024 without Display All, after the line count.
    ReportFileBytes& marchSetup() {
        for (const quint32 part : {1u, 1u, 3u, 2024u, 31u, 3u, 2024u, 0u})
            dword(part);
        return *this;
    }
    ReportFileBytes& list(const QStringList& values) {
        m_archive.WriteStringArray(values);
        return *this;
    }
    ReportFileBytes& date(const QDate& value = QDate(2024, 3, 3)) {
        m_archive.WriteDate(QDateTime(value, QTime(0, 0)));
        return *this;
    }
    ReportFileBytes& count(quint64 value) {
        m_archive.WriteCount(value);
        return *this;
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    QBuffer m_buffer{&m_bytes};
    CArchive m_archive{&m_buffer, CArchive::store};
};
