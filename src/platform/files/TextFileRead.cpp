/*
 * Turns a file's bytes into lines of text through three layers. readByte serves bytes from a
 * 1024-byte buffer, readUnit joins them into one unit of the encoding found by the constructor,
 * and ReadLine gathers units up to a line end. Each layer can hold something back for the next
 * call: bytes of a failed UTF-8 sequence, the second half of a surrogate pair, or the line end
 * that stopped a line. The end of the file is noticed when a byte beyond it is asked for, so m_eof
 * has to be tested after a read.
 */
#include "TextFileRead.h"

#include "CodePage.h"

#include <QFile>
#include <bit>

namespace {
constexpr char16_t CR = u'\r';
constexpr char16_t LF = u'\n';
constexpr char16_t Replacement = 0xFFFD;

bool isContinuation(quint8 byte) {
    return (byte & 0xC0) == 0x80;
}
} // namespace

CTextFileRead::CTextFileRead(const QString& fileName) {
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly)) {
        // With m_eof set and no file stored, the first ReadLine returns false at once.
        m_eof = true;
        return;
    }
    // Peeking leaves the position at the start, so a file without a mark loses none of its first
    // bytes.
    const QByteArray head = file->peek(3);
    int markSize = 0;
    if (head.startsWith("\xFF\xFE")) {
        m_encoding = Utf16LittleEndian;
        markSize = 2;
    } else if (head.startsWith("\xFE\xFF")) {
        m_encoding = Utf16BigEndian;
        markSize = 2;
    } else if (head == QByteArrayView("\xEF\xBB\xBF")) {
        m_encoding = Utf8;
        markSize = 3;
    }
    // The mark is not part of the text; without one the text starts at the first byte.
    file->read(markSize);
    m_file = std::move(file);
}

CTextFileRead::~CTextFileRead() {
    Close();
}

void CTextFileRead::Close() {
    CloseFile();
}

quint8 CTextFileRead::readByte() {
    if (m_aheadCount > 0) return m_ahead[--m_aheadCount];
    // m_bufferPos is the index of the byte handed out last, -1 straight after a refill. The 0
    // returned at the end looks like a real null byte; m_eof tells them apart.
    if (m_bufferPos + 1 >= m_bytesInBuffer) {
        const qint64 got = m_file ? m_file->read(m_buffer.data(), BufferSize) : 0;
        if (got < 0) m_error = true;
        if (got <= 0) {
            m_eof = true;
            return 0;
        }
        m_bytesInBuffer = static_cast<int>(got);
        m_bufferPos = -1;
    }
    return static_cast<quint8>(m_buffer[++m_bufferPos]);
}

char16_t CTextFileRead::readUtf8() {
    const quint8 lead = readByte();
    // The count of leading one bits gives the sequence length: 0xC3 gives 2, 0xE2 gives 3, 0xF0
    // gives 4. A stray continuation byte gives 1 and ends in the default case.
    switch (std::countl_one(lead)) {
    case 0:
        return lead;
    case 2: {
        const quint8 next = readByte();
        return static_cast<char16_t>(((lead & 0x1F) << 6) | (next & 0x3F));
    }
    case 3: {
        // Also reads the two three-byte halves of a surrogate pair that older files hold.
        const quint8 second = readByte();
        const quint8 third = readByte();
        // The cast to 16 bits drops the lead's marker bits. E2 82 AC becomes 0x2000 | 0x80 | 0x2C
        // = 0x20AC.
        return static_cast<char16_t>((lead << 12) | ((second & 0x3F) << 6) | (third & 0x3F));
    }
    case 4: {
        std::array<quint8, 3> tail{};
        for (int i = 0; i < 3; ++i) {
            tail[i] = readByte();
            if (m_eof) return 0;
            if (!isContinuation(tail[i])) {
                // Not a sequence after all: the bytes after the lead are read again.
                for (int j = i; j >= 0; --j)
                    m_ahead[m_aheadCount++] = tail[j];
                return Replacement;
            }
        }
        // F0 9F 98 80 gives 0x1F000 + 0x600 = 0x1F600, returned as D83D now and DE00 on the next
        // readUnit call.
        const char32_t code = (char32_t(lead & 0x07) << 18) | (char32_t(tail[0] & 0x3F) << 12) |
                              (char32_t(tail[1] & 0x3F) << 6) | char32_t(tail[2] & 0x3F);
        if (code < 0x10000 || code > 0x10FFFF) {
            for (int j = 2; j >= 0; --j)
                m_ahead[m_aheadCount++] = tail[j];
            return Replacement;
        }
        m_lowSurrogate = QChar::lowSurrogate(code);
        m_hasLowSurrogate = true;
        return QChar::highSurrogate(code);
    }
    default:
        return Replacement;
    }
}

char16_t CTextFileRead::readUnit() {
    if (m_pushedBack) {
        m_pushedBack = false;
        return m_pushedBackChar;
    }
    if (m_hasLowSurrogate) {
        m_hasLowSurrogate = false;
        return m_lowSurrogate;
    }
    switch (m_encoding) {
    case Utf16BigEndian: {
        // The first byte is read in a statement of its own, because the operands of | have no
        // fixed evaluation order.
        const quint8 high = readByte();
        return static_cast<char16_t>((high << 8) | readByte());
    }
    case Utf16LittleEndian: {
        const quint8 low = readByte();
        return static_cast<char16_t>(low | (readByte() << 8));
    }
    case Utf8:
        return readUtf8();
    default:
        return readByte();
    }
}

bool CTextFileRead::ReadLine(QString& line) {
    if (m_eof) return false;
    char16_t c = readUnit();
    if (m_firstLine) {
        m_firstLine = false;
    } else {
        // The previous line stopped at its line end, which was pushed back.
        if (c == CR) c = readUnit();
        // Skipping at most one CR and one LF keeps empty lines: after "a", the input LF LF "b"
        // yields an empty line and then "b".
        if (c == LF) c = readUnit();
    }

    QString text;
    QByteArray bytes;
    // The unit read when the end was reached is not text, so it is dropped. A file that ends in a
    // line end therefore yields one last empty line.
    while (!m_eof && c != CR && c != LF) {
        if (m_encoding == Ansi)
            bytes.append(static_cast<char>(c));
        else
            text.append(QChar(c));
        c = readUnit();
    }
    if (!m_eof) {
        m_pushedBack = true;
        m_pushedBackChar = c;
    }

    if (m_encoding == Ansi) {
        // The line's bytes are decoded together, so a character made of several bytes reaches the
        // decoder whole.
        text = CCodePage::Decode(bytes, m_codePage);
        const qsizetype nul = text.indexOf(QChar(0));
        if (nul >= 0) text.truncate(nul);
    }
    line = text;
    return true;
}
