#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// A private-profile (INI) file with the Windows profile rules: section and key
// names match without regard to case, a missing key reads as the caller's
// default, a quoted value loses its quotes, a value longer than the caller's
// buffer is cut, a new key goes at the end of its section and a new section at
// the end of the file. The file keeps its encoding (UTF-16 with byte-order
// mark, UTF-8 with or without one, or 8-bit code page 1252) and its line ends;
// lines the rules do not read (comments, stray text) are kept as they stand.
// Only text the 8-bit code page cannot hold turns such a file into UTF-16
// little-endian with its mark, every line kept.
class CIniFile {
public:
    enum class Encoding { Ansi, Utf8, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian };

    // An empty file; a new file is UTF-16 little-endian with its mark, the form
    // of the program's own profile files.
    CIniFile() = default;
    static CIniFile FromBytes(const QByteArray& bytes);
    QByteArray ToBytes() const;

    // False when the file exists but cannot be read; a missing file loads empty.
    bool Load(const QString& path);
    // Replaces the file whole or not at all.
    bool Save(const QString& path) const;

    Encoding GetEncoding() const { return m_encoding; }
    // The stored value as it stands in the file (trimmed, quotes kept); nullopt when absent.
    std::optional<QString> Value(const QString& section, const QString& key) const;
    // False when the names could not be written as a section or key line.
    bool SetValue(const QString& section, const QString& key, const QString& value);
    bool RemoveKey(const QString& section, const QString& key);
    bool RemoveSection(const QString& section);
    // What the profile read of GetPrivateProfileString gives, from this file.
    QString GetProfileString(const QString& section, const QString& key, const QString& defaultValue,
                             int bufferSize) const;
    // The names of the sections, and the key names of the section reads see, as the file spells them.
    QStringList SectionNames() const;
    QStringList KeyNames(const QString& section) const;

    // The profile functions; each call reads the file afresh. bufferSize counts
    // the terminating null of the Windows buffer: at most bufferSize - 1
    // characters come back.
    static QString GetPrivateProfileString(const QString& section, const QString& key,
                                           const QString& defaultValue, int bufferSize, const QString& path);
    // The value's number (decimal or 0x hexadecimal, optional sign); the default
    // when the key is missing or empty.
    static int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                                    const QString& path);
    static bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                                          const QString& path);
    static bool DeletePrivateProfileKey(const QString& section, const QString& key, const QString& path);
    static bool DeletePrivateProfileSection(const QString& section, const QString& path);

private:
    qsizetype findSection(const QString& section) const;
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findKey(qsizetype header, const QString& key) const;
    void makeRoomFor(const QString& line);

    QStringList m_lines;
    Encoding m_encoding = Encoding::Utf16LittleEndian;
    QString m_lineEnd = QStringLiteral("\r\n");
    bool m_endsWithLineEnd = true;
};
