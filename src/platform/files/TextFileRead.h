#pragma once
#include "TextFileBase.h"

#include <QByteArray>
#include <QString>
#include <array>

// Reads a text file line by line. The encoding comes from the byte-order mark
// (FF FE, FE FF, EF BB BF); without one the bytes are 8-bit text in the code
// page. CR LF, a lone CR and a lone LF each end one line.
class CTextFileRead : public CTextFileBase {
public:
    explicit CTextFileRead(const QString& fileName);
    ~CTextFileRead();

    bool Eof() const { return m_eof; }
    // The next line without its line end; false at the end of the file.
    bool ReadLine(QString& line);
    void Close();

private:
    quint8 readByte();
    char16_t readUtf8();
    // A byte for 8-bit text, a UTF-16 code unit otherwise.
    char16_t readUnit();

    static constexpr int BufferSize = 1024;
    std::array<char, BufferSize> m_buffer{};
    int m_bufferPos = -1;
    int m_bytesInBuffer = 0;
    bool m_eof = false;
    bool m_firstLine = true;
    bool m_pushedBack = false;
    char16_t m_pushedBackChar = 0;
    // Bytes read ahead while checking a four-byte UTF-8 sequence, last one first.
    std::array<quint8, 3> m_ahead{};
    int m_aheadCount = 0;
    // The second half of a character outside the Basic Multilingual Plane.
    bool m_hasLowSurrogate = false;
    char16_t m_lowSurrogate = 0;
};
