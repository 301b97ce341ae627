/*
 * Moves numbers, texts, counts and dates between memory and a QIODevice as little-endian bytes.
 * Storing funnels into Write and loading into Read, where the mode is checked and a failed
 * transfer throws CArchiveException. Larger values are built from the small ones, so each Read
 * method must take its parts in the same order and widths as its Write twin. Lengths found in the
 * input pass RequireAvailable first, and ReadChunked then fetches the bytes piece by piece, so
 * memory grows with what really arrives.
 */
#include "Archive.h"

#include <QIODevice>
#include <QtEndian>
#include <cstring>
#include <limits>

namespace {
// Reads of unknown length from a sequential device grow by this much at a
// time, so a claimed length never becomes one big allocation.
constexpr qint64 kChunk = 64 * 1024;

// Bytes 0x80-0x9F of code page 1252; the rest matches Latin-1.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString endOfFileMessage() {
    return QStringLiteral("The file ends before its contents do; it is damaged or incomplete.");
}
} // namespace

// Only the pointer is kept: the archive neither opens, closes nor deletes the device.
CArchive::CArchive(QIODevice* device, Mode mode) : m_device(device), m_mode(mode) {}

// The message names the direction the caller asked for, not the one the archive has.
void CArchive::RequireMode(Mode mode) const {
    if (m_mode != mode)
        throw CArchiveException(CArchiveException::generic,
                                mode == load ? QStringLiteral("The archive is not open for reading.")
                                             : QStringLiteral("The archive is not open for writing."));
}

// --- Storing ---------------------------------------------------------------

void CArchive::Write(const char* data, qint64 size) {
    // Checked before the empty case, so even a write of no bytes throws on a loading archive.
    RequireMode(store);
    if (size == 0) return;
    // A partial write counts as a failure too. Bytes the device already took are not rolled back.
    if (m_device->write(data, size) != size)
        throw CArchiveException(
            CArchiveException::writeFault,
            QStringLiteral("The file could not be written: %1").arg(m_device->errorString()));
}

void CArchive::WriteByte(quint8 value) {
    Write(reinterpret_cast<const char*>(&value), 1);
}

void CArchive::WriteWord(quint16 value) {
    char bytes[2];
    // Fixes the byte order whatever the host: 0x1234 is stored as 34 12.
    qToLittleEndian(value, bytes);
    Write(bytes, 2);
}

void CArchive::WriteDword(quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    Write(bytes, 4);
}

void CArchive::WriteUInt64(quint64 value) {
    char bytes[8];
    qToLittleEndian(value, bytes);
    Write(bytes, 8);
}

// Stores the bit pattern itself, so negative zero and NaN come back unchanged. memcpy avoids
// reading a double through an integer pointer.
void CArchive::WriteDouble(double value) {
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteUInt64(bits);
}

void CArchive::WriteBytes(const QByteArray& bytes) {
    Write(bytes.constData(), bytes.size());
}

// "Hi" becomes FF FE FF 02 48 00 69 00. With 300 characters the length part is FF 2C 01, the
// leading FF saying that one byte was not enough.
void CArchive::WriteString(const QString& text) {
    const quint64 length = quint64(text.size());
    WriteByte(0xFF);
    WriteWord(0xFFFE);
    if (length < 0xFF) {
        WriteByte(quint8(length));
    } else {
        WriteByte(0xFF);
        // FFFE in the place of a 16-bit length is the UTF-16 mark, so it is never written as a
        // length: 65534 characters already take the 32-bit form.
        if (length < 0xFFFE) {
            WriteWord(quint16(length));
        } else {
            WriteWord(0xFFFF);
            if (length < 0xFFFFFFFFull) {
                WriteDword(quint32(length));
            } else {
                WriteDword(0xFFFFFFFF);
                WriteUInt64(length);
            }
        }
    }
    // The length counts UTF-16 units, so a character stored as a surrogate pair counts as two and
    // takes four bytes.
    QByteArray units(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<quint16>(text.utf16(), text.size(), units.data());
    WriteBytes(units);
}

// Unlike a text length, FFFE is an ordinary 16-bit count here: 65534 gives FE FF, while 65535
// gives FF FF and then FF FF 00 00.
void CArchive::WriteCount(quint64 count) {
    if (count < 0xFFFF) {
        WriteWord(quint16(count));
        return;
    }
    WriteWord(0xFFFF);
    if (count < 0xFFFFFFFFull) {
        WriteDword(quint32(count));
        return;
    }
    WriteDword(0xFFFFFFFF);
    WriteUInt64(count);
}

// The value is written whatever the status says, so a date always takes 12 bytes.
void CArchive::WriteDate(const CArchiveDate& date) {
    WriteInt32(date.status);
    WriteDouble(date.value);
}

void CArchive::WriteStringArray(const QStringList& texts) {
    WriteCount(quint64(texts.size()));
    for (const QString& text : texts)
        WriteString(text);
}

// --- Loading ---------------------------------------------------------------

void CArchive::RequireAvailable(quint64 size, const char* what) const {
    if (m_device->isSequential()) return; // checked chunk by chunk while reading
    // A position beyond the end would give a negative rest, which the cast below would turn into a
    // huge number; hence the floor of 0.
    const qint64 left = qMax<qint64>(0, m_device->size() - m_device->pos());
    if (size > quint64(left))
        throw CArchiveException(CArchiveException::badFormat,
                                QStringLiteral("The file is damaged: it gives %1 as the size of %2, "
                                               "but only %3 bytes follow.")
                                    .arg(size)
                                    .arg(QLatin1String(what))
                                    .arg(left));
}

// A device may hand over fewer bytes than asked for, so this loops until the request is filled. A
// read that returns 0 counts as the end of the file, just like an error.
void CArchive::Read(char* data, qint64 size) {
    RequireMode(load);
    qint64 done = 0;
    while (done < size) {
        const qint64 got = m_device->read(data + done, size - done);
        if (got <= 0) throw CArchiveException(CArchiveException::endOfFile, endOfFileMessage());
        done += got;
    }
}

// 150000 bytes arrive in parts of 65536, 65536 and 18928. If the input ends early, at most one
// part was allocated in vain.
QByteArray CArchive::ReadChunked(quint64 size) {
    QByteArray result;
    while (quint64(result.size()) < size) {
        const qint64 part = qint64(qMin<quint64>(size - quint64(result.size()), quint64(kChunk)));
        const qsizetype old = result.size();
        // Compared by subtraction, because the sum itself could overflow.
        if (qint64(old) > std::numeric_limits<qsizetype>::max() - part)
            throw CArchiveException(CArchiveException::badFormat,
                                    QStringLiteral("The file is damaged: a block is too large."));
        // The buffer may move when it grows, so data() must be called after the resize.
        result.resize(old + qsizetype(part));
        Read(result.data() + old, part);
    }
    return result;
}

quint8 CArchive::ReadByte() {
    quint8 value;
    Read(reinterpret_cast<char*>(&value), 1);
    return value;
}

quint16 CArchive::ReadWord() {
    char bytes[2];
    Read(bytes, 2);
    return qFromLittleEndian<quint16>(bytes);
}

quint32 CArchive::ReadDword() {
    char bytes[4];
    Read(bytes, 4);
    return qFromLittleEndian<quint32>(bytes);
}

quint64 CArchive::ReadUInt64() {
    char bytes[8];
    Read(bytes, 8);
    return qFromLittleEndian<quint64>(bytes);
}

double CArchive::ReadDouble() {
    const quint64 bits = ReadUInt64();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The mode is checked here because a size of 0 never reaches Read, and a large one would be
// reported as damage instead of wrong use.
QByteArray CArchive::ReadBytes(quint64 size) {
    RequireMode(load);
    RequireAvailable(size, "a block");
    return ReadChunked(size);
}

QString CArchive::ReadString() {
    // The length comes in growing forms; the 16-bit value FFFE in the place of
    // a 16-bit length marks UTF-16 text, whose length then starts over.
    bool wide = false;
    // 05 announces five 8-bit characters, FF 2C 01 announces 300 of them, and FF FE FF 05
    // announces five UTF-16 units.
    quint64 length = ReadByte();
    if (length == 0xFF) {
        quint16 word = ReadWord();
        if (word == 0xFFFE) {
            wide = true;
            length = ReadByte();
            // Refills word so that the block below serves both forms. With a shorter length word
            // still holds FFFE, but that block is then skipped.
            if (length == 0xFF) word = ReadWord();
        }
        if (length == 0xFF) {
            length = word;
            if (word == 0xFFFF) {
                length = ReadDword();
                if (length == 0xFFFFFFFFull) length = ReadUInt64();
            }
        }
    }
    // Keeps length * 2 from overflowing and lets the length fit qsizetype in the casts below.
    if (wide && length > quint64(std::numeric_limits<qsizetype>::max() / 2))
        throw CArchiveException(CArchiveException::badFormat,
                                QStringLiteral("The file is damaged: a text is too long."));
    const quint64 bytes = wide ? length * 2 : length;
    RequireAvailable(bytes, "a text");
    const QByteArray data = ReadChunked(bytes);
    if (!wide) return FromCodePage1252(data);
    // ReadChunked has returned exactly two bytes per unit or thrown, so the conversion cannot run
    // past data.
    QString text(qsizetype(length), Qt::Uninitialized);
    qFromLittleEndian<quint16>(data.constData(), qsizetype(length), text.data());
    return text;
}

// The count comes back unchecked; test it against the remaining input before sizing anything from
// it, as ReadStringArray does.
quint64 CArchive::ReadCount() {
    const quint16 word = ReadWord();
    if (word != 0xFFFF) return word;
    const quint32 dword = ReadDword();
    if (dword != 0xFFFFFFFF) return dword;
    return ReadUInt64();
}

CArchiveDate CArchive::ReadDate() {
    CArchiveDate date;
    date.status = ReadInt32();
    date.value = ReadDouble();
    return date;
}

QStringList CArchive::ReadStringArray() {
    const quint64 count = ReadCount();
    // Every element takes at least one byte, which bounds a believable count.
    RequireAvailable(count, "a list");
    // No space is reserved from count: on a sequential device RequireAvailable lets every number
    // through.
    QStringList texts;
    for (quint64 i = 0; i < count; ++i)
        texts.append(ReadString());
    return texts;
}

bool CArchive::AtEnd() const {
    return m_device->atEnd();
}

QString CArchive::FromCodePage1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        // char may be signed; without the cast 0x80 could be negative and miss the table. As it
        // is, 0x80 picks entry 0, U+20AC.
        const auto b = quint8(c);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}
