/*
 * Encodes text into a small byte buffer and passes it on to a QSaveFile, which collects the output
 * apart from the target until commit. Write and WriteEndl turn text into bytes, writeByte empties
 * the buffer when it is full, and flushBuffer records the first failure. That error flag stays
 * set, and Close uses it to choose between committing and cancelling.
 */
#include "TextFileWrite.h"

#include "CodePage.h"

#include <QSaveFile>

CTextFileWrite::CTextFileWrite(const QString& fileName, int encoding) {
    // An encoding number outside 0 to 3 falls back to 8-bit text, which has no mark.
    m_encoding = (encoding >= Ansi && encoding <= Utf8) ? encoding : Ansi;
    m_buffer.reserve(BufferSize);
    auto file = std::make_unique<QSaveFile>(fileName);
    // m_opened stays false here, so Close reports failure, while Write and WriteEndl do nothing.
    if (!file->open(QIODevice::WriteOnly)) return;
    m_file = std::move(file);
    m_opened = true;
    switch (m_encoding) {
    case Utf16BigEndian:
        writeByte(0xFE);
        writeByte(0xFF);
        break;
    case Utf16LittleEndian:
        writeByte(0xFF);
        writeByte(0xFE);
        break;
    case Utf8:
        writeByte(0xEF);
        writeByte(0xBB);
        writeByte(0xBF);
        break;
    default:
        break;
    }
}

CTextFileWrite::~CTextFileWrite() {
    // A writer destroyed without an explicit Close still commits its file, but the result is lost.
    // Call Close to learn of a failure.
    Close();
}

bool CTextFileWrite::flushBuffer() {
    // A short write counts as a failure. The first error's text is kept, and the buffer is emptied
    // even then so that it cannot grow.
    if (!m_buffer.isEmpty() && m_file && m_file->write(m_buffer) != m_buffer.size()) {
        if (!m_error) m_errorText = m_file->errorString();
        m_error = true;
    }
    m_buffer.clear();
    return !m_error;
}

void CTextFileWrite::writeByte(quint8 byte) {
    if (m_buffer.size() >= BufferSize) flushBuffer();
    m_buffer.append(static_cast<char>(byte));
}

// Callers handle 8-bit text themselves, so the default case means UTF-8.
void CTextFileWrite::writeUnit(char16_t unit) {
    switch (m_encoding) {
    case Utf16BigEndian:
        writeByte(static_cast<quint8>(unit >> 8));
        writeByte(static_cast<quint8>(unit & 0xFF));
        break;
    case Utf16LittleEndian:
        writeByte(static_cast<quint8>(unit & 0xFF));
        writeByte(static_cast<quint8>(unit >> 8));
        break;
    default: // UTF-8, one unit of the Basic Multilingual Plane (or a lone surrogate half)
        if (unit < 0x80) {
            writeByte(static_cast<quint8>(unit));
        } else if (unit < 0x800) {
            // U+00E9 becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29.
            writeByte(static_cast<quint8>(0xC0 | (unit >> 6)));
            writeByte(static_cast<quint8>(0x80 | (unit & 0x3F)));
        } else {
            // U+20AC becomes E2 82 AC, six bits in each byte after the first.
            writeByte(static_cast<quint8>(0xE0 | (unit >> 12)));
            writeByte(static_cast<quint8>(0x80 | ((unit >> 6) & 0x3F)));
            writeByte(static_cast<quint8>(0x80 | (unit & 0x3F)));
        }
        break;
    }
}

void CTextFileWrite::Write(QStringView text) {
    if (!IsOpen()) return;
    if (m_encoding == Ansi) {
        // The converted text ends at its first null character.
        const qsizetype nul = text.indexOf(QChar(0));
        // The cut at a null applies to this call's text; a later Write still adds to the file.
        const QByteArray bytes = CCodePage::Encode(nul >= 0 ? text.left(nul) : text, m_codePage);
        for (char byte : bytes)
            writeByte(static_cast<quint8>(byte));
        return;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // Both halves must be in the same text to be joined, as in D83D DE00, which is written as
        // F0 9F 98 80. A half on its own goes to writeUnit and takes three bytes.
        if (m_encoding == Utf8 && QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            text[i + 1].isLowSurrogate()) {
            // Standard UTF-8: one four-byte sequence for the whole character.
            const char32_t code = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
            writeByte(static_cast<quint8>(0xF0 | (code >> 18)));
            writeByte(static_cast<quint8>(0x80 | ((code >> 12) & 0x3F)));
            writeByte(static_cast<quint8>(0x80 | ((code >> 6) & 0x3F)));
            writeByte(static_cast<quint8>(0x80 | (code & 0x3F)));
            ++i;
            continue;
        }
        writeUnit(unit);
    }
}

void CTextFileWrite::WriteEndl() {
    if (!IsOpen()) return;
    if (m_encoding == Ansi) {
        writeByte(0x0D);
        writeByte(0x0A);
        return;
    }
    writeUnit(u'\r');
    writeUnit(u'\n');
}

bool CTextFileWrite::Close() {
    // A repeated call, such as the destructor's, finds no file and returns the first outcome
    // again.
    if (!m_file) return m_opened && !m_error;
    auto* file = static_cast<QSaveFile*>(m_file.get());
    // Buffered bytes have to reach the file before the error test, since a failure in this last
    // write must still cancel the commit.
    flushBuffer();
    if (m_error)
        file->cancelWriting();
    else if (!file->commit()) {
        m_errorText = file->errorString();
        m_error = true;
    }
    CloseFile();
    return !m_error;
}
