/*
 * Parses the bytes of an INI file into a list of text lines, answers lookups and edits on those
 * lines, and joins them back into bytes in the same encoding. Nothing is indexed: each lookup
 * scans the lines afresh for the section header and then for the key up to the next header, so an
 * edit needs no other bookkeeping. The line positions these scans give hold only until lines are
 * next inserted or removed. The static profile functions wrap this in one load, one operation and,
 * for changes, one save.
 */
#include "IniFile.h"

#include "CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr unsigned AnsiCodePage = 1252;

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section name of a "[name]" line.
std::optional<QStringView> headerName(QStringView line) {
    const QStringView text = line.trimmed();
    if (!text.startsWith(QLatin1Char('['))) return std::nullopt;
    // The last bracket closes the name, so "[a]b]" names "a]b" and text after it is ignored.
    // Without a closing bracket the rest of the line is the name: "[abc" reads as "abc".
    const qsizetype close = text.lastIndexOf(QLatin1Char(']'));
    return (close > 0 ? text.mid(1, close - 1) : text.mid(1)).trimmed();
}

// Both views point into the line they were cut from, so they must be copied before that line is
// changed or removed.
struct KeyLine {
    QStringView key;
    QStringView value;
};

// The key and value of a "key=value" line; comments and lines without "=" have none.
std::optional<KeyLine> keyLine(QStringView line) {
    const QStringView text = line.trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // The first equals sign divides the line: "a=b=c" has the key "a" and the value "b=c". An
    // empty value is still a value, not a missing key.
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0) return std::nullopt;
    return KeyLine{text.left(equals).trimmed(), text.mid(equals + 1).trimmed()};
}

bool hasLineBreak(QStringView text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// A value is one line: a line break in it would start a key or section of its own.
QString oneLine(const QString& value) {
    QString text = value;
    // The pair goes first, so that it becomes one blank and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString decodeUtf16(QByteArrayView bytes, QStringConverter::Encoding encoding) {
    // A last odd byte is no character.
    QStringDecoder decoder(encoding,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    // Clearing the lowest bit rounds the size down to an even number: 7 bytes decode as 6, three
    // UTF-16 units.
    return decoder.decode(bytes.first(bytes.size() & ~qsizetype(1)));
}

// Writes no byte-order mark; ToBytes puts it in front itself.
QByteArray encodeUnicode(const QString& text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    return encoder.encode(text);
}

// The cut a Windows buffer of the given size makes, without leaving half a surrogate pair.
QString cutToBuffer(QString text, int bufferSize) {
    // One place belongs to the terminating null: a size of 5 leaves 4 characters, and a size of 1,
    // 0 or less leaves none. If the fourth character were the first half of a surrogate pair, 3
    // would remain.
    const qsizetype max = bufferSize > 0 ? bufferSize - 1 : 0;
    if (text.size() > max) {
        text.truncate(max);
        if (!text.isEmpty() && text.back().isHighSurrogate()) text.chop(1);
    }
    return text;
}
} // namespace

// The encoding is settled first and the text split afterwards, so the rest of the class works on
// decoded lines alone. The marks are cut off here and only m_encoding remembers them.
CIniFile CIniFile::FromBytes(const QByteArray& bytes) {
    CIniFile file;
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        file.m_encoding = Encoding::Utf16LittleEndian;
        text = decodeUtf16(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16LE);
    } else if (bytes.startsWith("\xFE\xFF")) {
        file.m_encoding = Encoding::Utf16BigEndian;
        text = decodeUtf16(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16BE);
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        file.m_encoding = Encoding::Utf8WithMark;
        text = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    } else {
        // Without a mark: UTF-8 when the bytes are valid UTF-8 beyond ASCII, else 8-bit text.
        // Stateless, so that a sequence cut off at the end counts as an error.
        QStringDecoder utf8(QStringConverter::Utf8,
                            QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
        QString asUtf8 = utf8.decode(bytes);
        bool ascii = true;
        for (char byte : bytes)
            ascii = ascii && static_cast<unsigned char>(byte) < 0x80;
        // Pure ASCII, an empty file included, counts as 8-bit text, since both readings give the
        // same characters. It matters only once other text is set: "é" is then written as one byte
        // of the code page, not as UTF-8.
        if (!ascii && !utf8.hasError()) {
            file.m_encoding = Encoding::Utf8;
            text = std::move(asUtf8);
        } else {
            file.m_encoding = Encoding::Ansi;
            text = CCodePage::Decode(bytes, AnsiCodePage);
        }
    }

    // CR, LF and CR LF each end a line. The first one met becomes the line end that ToBytes puts
    // after every line; text with none keeps the CR LF default.
    bool lineEndSeen = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        file.m_lines.push_back(text.mid(start, i - start));
        qsizetype end = i + 1;
        if (c == QLatin1Char('\r') && end < text.size() && text[end] == QLatin1Char('\n')) ++end;
        if (!lineEndSeen) {
            file.m_lineEnd = text.mid(i, end - i);
            lineEndSeen = true;
        }
        // For "a\r\nb" the break is at 1 and end is 3; i goes to 2 so that the loop's own step
        // lands on 3, past the pair.
        i = end - 1;
        start = end;
    }
    // Text after the last break is a line too. When nothing is left over, the text ended with a
    // break or was empty, and the flag records that so ToBytes does not add or lose a final line
    // end.
    if (start < text.size()) file.m_lines.push_back(text.mid(start));
    file.m_endsWithLineEnd = start == text.size();
    return file;
}

QByteArray CIniFile::ToBytes() const {
    QString text = m_lines.join(m_lineEnd);
    // A file without lines stays empty instead of becoming a single line end.
    if (m_endsWithLineEnd && !m_lines.isEmpty()) text += m_lineEnd;
    switch (m_encoding) {
    case Encoding::Utf16LittleEndian:
        return QByteArrayLiteral("\xFF\xFE") + encodeUnicode(text, QStringConverter::Utf16LE);
    case Encoding::Utf16BigEndian:
        return QByteArrayLiteral("\xFE\xFF") + encodeUnicode(text, QStringConverter::Utf16BE);
    case Encoding::Utf8WithMark:
        return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Ansi:
        break;
    }
    // SetValue passes each new line through makeRoomFor first, so text the code page lacks has
    // already moved the file to UTF-16 by now.
    return CCodePage::Encode(text, AnsiCodePage);
}

// Starts from an empty file, so nothing of an earlier load survives, even when this one fails. A
// missing file succeeds with the defaults, which makes a later Save create it as UTF-16.
bool CIniFile::Load(const QString& path) {
    *this = CIniFile();
    QFile file(path);
    if (!file.exists()) return true;
    if (!file.open(QIODevice::ReadOnly)) return false;
    *this = FromBytes(file.readAll());
    // After a read error the object may hold part of the file, so a caller that gets false must
    // not use or save it.
    return file.error() == QFileDevice::NoError;
}

// QSaveFile writes to a temporary file and commit puts it in place of the old one; on any earlier
// return the old file stays as it was.
bool CIniFile::Save(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = ToBytes();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Gives the line position of the first header with this name, or -1. A later section of the same
// name is therefore not seen by reads or by SetValue.
qsizetype CIniFile::findSection(const QString& section) const {
    const QStringView wanted = QStringView(section).trimmed();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const auto name = headerName(m_lines[i]);
        if (name && sameName(*name, wanted)) return i;
    }
    return -1;
}

// One past the section's last line: the next header, or the number of lines for the last section.
qsizetype CIniFile::sectionEnd(qsizetype header) const {
    for (qsizetype i = header + 1; i < m_lines.size(); ++i)
        if (headerName(m_lines[i])) return i;
    return m_lines.size();
}

// The header must be a position findSection found; callers turn away -1 first, as it would search
// the lines above the first section.
qsizetype CIniFile::findKey(qsizetype header, const QString& key) const {
    const QStringView wanted = QStringView(key).trimmed();
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const auto line = keyLine(m_lines[i]);
        if (line && sameName(line->key, wanted)) return i;
    }
    return -1;
}

// Must see every line before it is stored. The lines are held as Unicode text, so changing
// m_encoding is enough to convert the whole file at the next ToBytes.
void CIniFile::makeRoomFor(const QString& line) {
    // Writing "?" in place of the user's text would lose it for good.
    if (m_encoding == Encoding::Ansi && !CCodePage::CanEncode(line, AnsiCodePage))
        m_encoding = Encoding::Utf16LittleEndian;
}

std::optional<QString> CIniFile::Value(const QString& section, const QString& key) const {
    const qsizetype header = findSection(section);
    if (header < 0) return std::nullopt;
    const qsizetype index = findKey(header, key);
    if (index < 0) return std::nullopt;
    // findKey returns only lines that keyLine could read, so the result is there to dereference.
    return keyLine(m_lines[index])->value.toString();
}

bool CIniFile::SetValue(const QString& section, const QString& key, const QString& value) {
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    // Names that would read back as something else are refused.
    if (sectionName.isEmpty() || hasLineBreak(sectionName) || sectionName.contains(QLatin1Char(']')))
        return false;
    // With the key "a=b" and the value "c", the line would read back as key "a" with value "b=c";
    // a leading bracket would make it a header and a leading semicolon a comment.
    if (keyName.isEmpty() || hasLineBreak(keyName) || keyName.contains(QLatin1Char('=')) ||
        keyName.startsWith(QLatin1Char('[')) || keyName.startsWith(QLatin1Char(';')))
        return false;
    const QString text = oneLine(value);

    const qsizetype header = findSection(sectionName);
    if (header < 0) {
        const QString sectionLine = QLatin1Char('[') + sectionName + QLatin1Char(']');
        const QString line = keyName + QLatin1Char('=') + text;
        makeRoomFor(sectionLine);
        makeRoomFor(line);
        m_lines.push_back(sectionLine);
        m_lines.push_back(line);
        // The join already separates the new section from a last line that had no line end; the
        // flag gives the new last line one as well.
        m_endsWithLineEnd = true;
        return true;
    }
    const qsizetype index = findKey(header, keyName);
    if (index >= 0) {
        // The key keeps its spelling in the file.
        const QString line = keyLine(m_lines[index])->key.toString() + QLatin1Char('=') + text;
        makeRoomFor(line);
        m_lines[index] = line;
        return true;
    }
    // After the section's last line that is not blank.
    qsizetype last = header;
    const qsizetype end = sectionEnd(header);
    // Keeps blank lines between sections below the new key. With "[A]", "x=1", a blank line and
    // "[B]", last becomes 1 and the key goes in at 2, before the blank. In an empty section last
    // stays at the header.
    for (qsizetype i = header + 1; i < end; ++i)
        if (!m_lines[i].trimmed().isEmpty()) last = i;
    const QString line = keyName + QLatin1Char('=') + text;
    makeRoomFor(line);
    m_lines.insert(last + 1, line);
    // True only when the new line became the last of the file; otherwise the old last line keeps
    // its ending as it was.
    if (last + 1 == m_lines.size() - 1) m_endsWithLineEnd = true;
    return true;
}

bool CIniFile::RemoveKey(const QString& section, const QString& key) {
    // Reads see the first section of the name only, so a repeated key there goes too.
    const qsizetype header = findSection(section);
    if (header < 0) return false;
    bool removed = false;
    // Lines are removed only below the header, so its position stays right throughout the loop.
    for (qsizetype index; (index = findKey(header, key)) >= 0; removed = true)
        m_lines.removeAt(index);
    return removed;
}

bool CIniFile::RemoveSection(const QString& section) {
    // Every section of the name, so that none of its keys reads back.
    bool removed = false;
    // Comments and blank lines up to the next header go with the section. Each removal shifts the
    // lines, so the search starts over.
    for (qsizetype header; (header = findSection(section)) >= 0; removed = true)
        m_lines.remove(header, sectionEnd(header) - header);
    return removed;
}

QString CIniFile::GetProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                   int bufferSize) const {
    const std::optional<QString> value = Value(section, key);
    if (!value) {
        // Windows drops trailing blanks of the default.
        QString text = defaultValue;
        while (!text.isEmpty() && text.back() == QLatin1Char(' '))
            text.chop(1);
        return cutToBuffer(text, bufferSize);
    }
    QString text = *value;
    // One matching outer pair is removed, and before the cut, so the quotes take no room in the
    // buffer. A lone quote or a mixed pair stays. The default above is never unquoted.
    if (text.size() >= 2 && (text.front() == QLatin1Char('"') || text.front() == QLatin1Char('\'')) &&
        text.back() == text.front())
        text = text.mid(1, text.size() - 2);
    return cutToBuffer(text, bufferSize);
}

// In file order; a name that occurs twice is listed twice.
QStringList CIniFile::SectionNames() const {
    QStringList names;
    for (const QString& line : m_lines)
        if (const auto name = headerName(line)) names.push_back(name->toString());
    return names;
}

QStringList CIniFile::KeyNames(const QString& section) const {
    QStringList names;
    const qsizetype header = findSection(section);
    if (header < 0) return names;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (const auto line = keyLine(m_lines[i])) names.push_back(line->key.toString());
    return names;
}

QString CIniFile::GetPrivateProfileString(const QString& section, const QString& key,
                                          const QString& defaultValue, int bufferSize, const QString& path) {
    CIniFile file;
    // A file that cannot be read gives the default, like a missing one; the fresh object drops
    // whatever a failed read left behind.
    if (!file.Load(path)) file = CIniFile();
    return file.GetProfileString(section, key, defaultValue, bufferSize);
}

int CIniFile::GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                                   const QString& path) {
    // At most 31 characters are looked at. The empty default makes a missing key and an empty
    // value look alike, and both give defaultValue.
    const QString text = GetPrivateProfileString(section, key, QString(), 32, path);
    if (text.isEmpty()) return defaultValue;
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i + 1 < text.size() && text[i] == QLatin1Char('0') &&
        (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // 32-bit arithmetic that wraps, as the Windows conversion does.
    quint32 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (base == 16 && u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (base == 16 && u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        // The number ends at the first character that is no digit of the base: "12abc" gives 12. A
        // value with no digits at all gives 0, not the default.
        if (digit < 0 || digit >= base) break;
        value = value * static_cast<quint32>(base) + static_cast<quint32>(digit);
    }
    // Negation wraps as well: "-1" becomes 4294967295 unsigned, which is -1 as an int. "0x1F"
    // gives 1 * 16 + 15 = 31.
    return static_cast<int>(negative ? 0u - value : value);
}

bool CIniFile::WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                                         const QString& path) {
    CIniFile file;
    // A file that exists but cannot be read is left alone rather than replaced.
    if (!file.Load(path)) return false;
    // Refused names stop before Save, so the file on disk is not touched.
    return file.SetValue(section, key, value) && file.Save(path);
}

bool CIniFile::DeletePrivateProfileKey(const QString& section, const QString& key, const QString& path) {
    CIniFile file;
    if (!file.Load(path)) return false;
    // Nothing to remove counts as success and writes nothing, so a missing file is not created.
    return !file.RemoveKey(section, key) || file.Save(path);
}

bool CIniFile::DeletePrivateProfileSection(const QString& section, const QString& path) {
    CIniFile file;
    if (!file.Load(path)) return false;
    return !file.RemoveSection(section) || file.Save(path);
}
