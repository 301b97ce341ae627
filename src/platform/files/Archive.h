#pragma once
#include "ArchiveDate.h"
#include "ArchiveException.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// The binary stream of the program's files (report files, the script index,
// "Tessary.log", "Registry.BIN"): little-endian numbers, length-prefixed
// strings, counts and dates, one after the other without padding.
//
// One object either loads or stores. Every read checks the bytes that are
// left, so damaged or cut-off input raises CArchiveException instead of
// reading past the end or allocating what the input merely claims.
class CArchive {
public:
    enum Mode { load, store };

    // The device must be open for reading (load) or writing (store) and
    // outlive the archive.
    CArchive(QIODevice* device, Mode mode);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    QIODevice* GetFile() const { return m_device; }

    // --- Storing -------------------------------------------------------
    void WriteByte(quint8 value);
    void WriteWord(quint16 value);
    void WriteDword(quint32 value);
    void WriteInt16(qint16 value) { WriteWord(quint16(value)); }
    void WriteInt32(qint32 value) { WriteDword(quint32(value)); }
    void WriteUInt64(quint64 value);
    void WriteInt64(qint64 value) { WriteUInt64(quint64(value)); }
    void WriteDouble(double value);
    void WriteBytes(const QByteArray& bytes);
    // The UTF-16 form: FF FE FF, the length in characters, the UTF-16LE units.
    void WriteString(const QString& text);
    // 16-bit count below 0xFFFF, else FFFF and 32 bits, else FFFFFFFF and 64 bits.
    void WriteCount(quint64 count);
    void WriteDate(const CArchiveDate& date);
    void WriteDate(const QDateTime& when) { WriteDate(CArchiveDate::FromDateTime(when)); }
    void WriteStringArray(const QStringList& texts);

    // --- Loading -------------------------------------------------------
    quint8 ReadByte();
    quint16 ReadWord();
    quint32 ReadDword();
    qint16 ReadInt16() { return qint16(ReadWord()); }
    qint32 ReadInt32() { return qint32(ReadDword()); }
    quint64 ReadUInt64();
    qint64 ReadInt64() { return qint64(ReadUInt64()); }
    double ReadDouble();
    QByteArray ReadBytes(quint64 size);
    // Either form: UTF-16 after the mark, or 8-bit text in code page 1252.
    QString ReadString();
    quint64 ReadCount();
    CArchiveDate ReadDate();
    QStringList ReadStringArray();

    // True when a load has consumed every byte of the device.
    bool AtEnd() const;
    // Throws unless the rest of the input can hold count items of at least one
    // byte each: a count read from the input is checked before anything is sized from it.
    void RequireItems(quint64 count) const { RequireAvailable(count, "a list"); }

    // The schema the records being loaded were written with, for records that
    // do not carry their own; 0 (the default) means they do.
    void SetObjectSchema(quint32 schema) { m_nObjectSchema = schema; }
    quint32 GetObjectSchema() const { return m_nObjectSchema; }

    // Code page 1252 to Unicode; the five unassigned bytes keep their value.
    static QString FromCodePage1252(const QByteArray& bytes);

    CArchive& operator<<(quint8 v) {
        WriteByte(v);
        return *this;
    }
    CArchive& operator<<(quint16 v) {
        WriteWord(v);
        return *this;
    }
    CArchive& operator<<(qint16 v) {
        WriteInt16(v);
        return *this;
    }
    CArchive& operator<<(quint32 v) {
        WriteDword(v);
        return *this;
    }
    CArchive& operator<<(qint32 v) {
        WriteInt32(v);
        return *this;
    }
    CArchive& operator<<(quint64 v) {
        WriteUInt64(v);
        return *this;
    }
    CArchive& operator<<(qint64 v) {
        WriteInt64(v);
        return *this;
    }
    CArchive& operator<<(double v) {
        WriteDouble(v);
        return *this;
    }
    CArchive& operator<<(const QString& v) {
        WriteString(v);
        return *this;
    }
    CArchive& operator<<(const CArchiveDate& v) {
        WriteDate(v);
        return *this;
    }

    CArchive& operator>>(quint8& v) {
        v = ReadByte();
        return *this;
    }
    CArchive& operator>>(quint16& v) {
        v = ReadWord();
        return *this;
    }
    CArchive& operator>>(qint16& v) {
        v = ReadInt16();
        return *this;
    }
    CArchive& operator>>(quint32& v) {
        v = ReadDword();
        return *this;
    }
    CArchive& operator>>(qint32& v) {
        v = ReadInt32();
        return *this;
    }
    CArchive& operator>>(quint64& v) {
        v = ReadUInt64();
        return *this;
    }
    CArchive& operator>>(qint64& v) {
        v = ReadInt64();
        return *this;
    }
    CArchive& operator>>(double& v) {
        v = ReadDouble();
        return *this;
    }
    CArchive& operator>>(QString& v) {
        v = ReadString();
        return *this;
    }
    CArchive& operator>>(CArchiveDate& v) {
        v = ReadDate();
        return *this;
    }

private:
    void Write(const char* data, qint64 size);
    void Read(char* data, qint64 size);
    // Throws unless at least size bytes may still follow.
    void RequireAvailable(quint64 size, const char* what) const;
    QByteArray ReadChunked(quint64 size);
    void RequireMode(Mode mode) const;

    QIODevice* m_device;
    Mode m_mode;
    quint32 m_nObjectSchema = 0;
};
