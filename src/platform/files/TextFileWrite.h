#pragma once
#include "TextFileBase.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

// Writes a text file in one of the four encodings, beginning with that
// encoding's byte-order mark (none for 8-bit text). The file replaces any old
// one only when it is closed whole, so a failure leaves the old file intact.
class CTextFileWrite : public CTextFileBase {
public:
    CTextFileWrite(const QString& fileName, int encoding);
    ~CTextFileWrite();

    void Write(QStringView text);
    void WriteEndl();
    // False when the file could not be written; the old file is then kept.
    bool Close();
    // Why the last write or the close failed; empty while nothing failed.
    QString GetErrorText() const { return m_errorText; }

private:
    void writeByte(quint8 byte);
    void writeUnit(char16_t unit);
    bool flushBuffer();

    static constexpr int BufferSize = 1024;
    QByteArray m_buffer;
    bool m_opened = false;
    QString m_errorText;
};
