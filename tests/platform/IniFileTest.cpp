/*
 * Checks CIniFile against real files in the fixture's temporary folder. Reading tests write a file
 * once and ask for many keys, writing tests compare the whole file byte for byte after a single
 * change, and the last test covers deletion and refused names. Together they fix three things: how
 * names and values are matched and trimmed, which parts of a file a write leaves alone, and when a
 * file changes its encoding.
 */
#include "IniFile.h"
#include "TestEnvironment.h"

#include <QDir>

namespace {
// The explicit length keeps zero bytes inside a literal, which the UTF-16 samples are full of;
// minus 1 drops the ending zero. It works on string literals only, since sizeof of a pointer would
// give the pointer's size.
#define B(literal) QByteArray(literal, sizeof(literal) - 1)

// Gives the byte order mark and then each unit with its low byte first, so U+00E9 becomes E9 00. A
// character beyond U+FFFF is already two QChars and comes out as a surrogate pair.
QByteArray utf16le(const QString& text) {
    QByteArray out = B("\xFF\xFE");
    for (QChar c : text) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}
} // namespace

class IniFileTest : public TessaryTest {
protected:
    // Only names the file. Each test writes it first, or removes it where the case starts without
    // one.
    QString path() const { return QDir(tempDir()).filePath(QStringLiteral("test.ini")); }
};

TEST_F(IniFileTest, ReadsWithProfileRules) {
    // The file has Name twice in one section and once more in another: the first one in the asked
    // section counts, so "second" is never the answer.
    const QString file = QStringLiteral("; comment\r\n"
                                        "[Congregation]\r\n"
                                        "Name=Nordstadt\r\n"
                                        "  Coordinator  =  J. Smith  \r\n"
                                        "Quoted=\"  two words  \"\r\n"
                                        "Single='x'\r\n"
                                        "Half=\"open\r\n"
                                        "Empty=\r\n"
                                        "EmptyQuotes=\"\"\r\n"
                                        "EmptySingle=''\r\n"
                                        ";Hidden=1\r\n"
                                        "NoEquals\r\n"
                                        "Name=second\r\n"
                                        "Long=") +
                         QString(300, QLatin1Char('L')) + QStringLiteral("\r\n[Other]\r\nName=other\r\n");
    writeAll(path(), utf16le(file));
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
        // Counts the ending zero as well, so at most buffer - 1 characters come back: 5 cuts
        // "Nordstadt" to "Nord", 260 leaves 259 of the 300 letters, and 0 gives an empty text. A
        // default is cut in the same way.
        int buffer;
        QString expected;
    };
    // Quotes go only as a matching pair, so Half keeps its single mark, and blanks inside a pair
    // stay. A key that is there but empty gives the empty text and not the default, while a
    // commented line or one without an equals sign counts as no key at all.
    const Case cases[] = {
        {"Congregation", "Name", "", 260, "Nordstadt"},
        {"CONGREGATION", "name", "", 260, "Nordstadt"}, // names match without regard to case
        {" congregation ", " NAME ", "", 260, "Nordstadt"},
        {"Congregation", "Coordinator", "", 260, "J. Smith"},
        {"Congregation", "Quoted", "", 260, "  two words  "},
        {"Congregation", "Single", "", 260, "x"},
        {"Congregation", "Half", "", 260, "\"open"},
        {"Congregation", "Empty", "dflt", 260, ""},
        {"Congregation", "EmptyQuotes", "dflt", 260, ""},
        {"Congregation", "EmptySingle", "dflt", 260, ""},
        {"Congregation", ";Hidden", "dflt", 260, "dflt"},
        {"Congregation", "NoEquals", "dflt", 260, "dflt"},
        {"Congregation", "Missing", "dflt  ", 260, "dflt"}, // trailing blanks of the default go
        {"Nowhere", "Name", "0", 260, "0"},
        {"Other", "Name", "", 260, "other"},
        {"Congregation", "Long", "", 260, QString(259, QLatin1Char('L'))},
        {"Congregation", "Long", "", 12, QString(11, QLatin1Char('L'))},
        {"Congregation", "Name", "", 5, "Nord"},
        {"Congregation", "Missing", "abcdef", 4, "abc"},
        {"Congregation", "Name", "", 0, ""},
    };
    for (const Case& c : cases) {
        // The buffer size is part of the trace because Long and Name are asked for with several
        // sizes.
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "/" + std::to_string(c.buffer));
        EXPECT_EQ(CIniFile::GetPrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                                    QString::fromUtf8(c.defaultValue), c.buffer, path()),
                  c.expected);
    }
    // A file that does not exist is no error for the reader; the default comes back.
    EXPECT_EQ(CIniFile::GetPrivateProfileString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("d"),
                                                260, QDir(tempDir()).filePath(QStringLiteral("none.ini"))),
              QStringLiteral("d"));
}

TEST_F(IniFileTest, ReadsNumbers) {
    writeAll(path(), B("[S]\r\nA=12x\r\nB= -5\r\nC=0x1F\r\nD=\r\nE=abc\r\nF=4294967295\r\n"));
    // Digits are read up to the first other character, so 12x gives 12, and abc gives 0. The
    // prefix 0x switches to hexadecimal: 1F is 16 + 15 = 31. 4294967295 wraps to -1 in 32 bits.
    // The default 77 is used for an empty value and for a missing key, but not for text without
    // digits.
    const std::pair<const char*, int> cases[] = {{"A", 12}, {"B", -5}, {"C", 31}, {"D", 77},
                                                 {"E", 0},  {"F", -1}, {"G", 77}};
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(CIniFile::GetPrivateProfileInt(QStringLiteral("s"), QString::fromLatin1(key), 77, path()),
                  expected)
            << key;
}

TEST_F(IniFileTest, WritesKeepTheFileLayout) {
    struct Case {
        const char* name;
        // Empty means that the file does not exist before the write.
        QByteArray before;
        const char* section;
        const char* key;
        const char* value;
        QByteArray after;
    };
    // A new key goes behind the last line of its section and before the blank line that follows
    // it. A replaced line keeps the spelling of its key but loses the blanks around the equals
    // sign. A line break in a value, CR LF included, turns into one blank, so that "[Evil]" cannot
    // start a section. An encoding stays as long as it can hold the new text; an 8-bit file that
    // cannot is rewritten whole as UTF-16 with a mark, its old letters converted: E4 becomes
    // U+00E4. A new file starts as UTF-16.
    const Case cases[] = {
        {"new key at the end of its section", B("[A]\r\nk1=1\r\n\r\n[B]\r\nx=1\r\n"), "a", "k2", "2",
         B("[A]\r\nk1=1\r\nk2=2\r\n\r\n[B]\r\nx=1\r\n")},
        {"new section at the end of the file", B("[A]\r\nk=1"), "C", "z", "3",
         B("[A]\r\nk=1\r\n[C]\r\nz=3\r\n")},
        {"existing key keeps its spelling and place", B("[a]\r\nKey = 1\r\nb=2\r\n"), "A", "KEY", "new",
         B("[a]\r\nKey=new\r\nb=2\r\n")},
        {"comments and stray lines stay", B(";c\r\n[A]\r\nstray\r\nk=1\r\n"), "A", "m", "v",
         B(";c\r\n[A]\r\nstray\r\nk=1\r\nm=v\r\n")},
        {"LF line ends stay", B("[A]\nk=1\n"), "A", "m", "2", B("[A]\nk=1\nm=2\n")},
        {"empty value", B(""), "S", "k", "", B("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0\r\0\n\0")},
        {"line break in a value stays on one line", B("[A]\r\n"), "A", "k", "a\r\nb\n[Evil]\rx",
         B("[A]\r\nk=a b [Evil] x\r\n")},
        {"UTF-8 without mark stays UTF-8", B("[A]\r\nk=\xC3\xA9\r\n"), "A", "m", "\xE2\x82\xAC",
         B("[A]\r\nk=\xC3\xA9\r\nm=\xE2\x82\xAC\r\n")},
        {"UTF-8 with mark stays UTF-8", B("\xEF\xBB\xBF[A]\r\n"), "A", "m", "\xF0\x9F\x98\x80",
         B("\xEF\xBB\xBF[A]\r\nm=\xF0\x9F\x98\x80\r\n")},
        {"UTF-8 cut off at the end is 8-bit", B("[A]\r\nk=\xC3"), "A", "m", "1",
         B("[A]\r\nk=\xC3\r\nm=1\r\n")},
        {"8-bit stays 8-bit for text its code page holds", B("[A]\r\nk=\xE9\r\n"), "A", "m",
         "\xE2\x82\xAC\xC3\xA4", B("[A]\r\nk=\xE9\r\nm=\x80\xE4\r\n")},
        {"ASCII file becomes UTF-16 for a Cyrillic value", B("; labels\r\n[Labels]\r\nTitle=Talks\r\n"),
         "Labels", "Next", "\xD0\x94\xD0\xBE\xD0\xBA\xD0\xBB\xD0\xB0\xD0\xB4",
         utf16le(
             QString::fromUtf8("; labels\r\n[Labels]\r\nTitle=Talks\r\nNext=\xD0\x94\xD0\xBE\xD0\xBA\xD0\xBB"
                               "\xD0\xB0\xD0\xB4\r\n"))},
        {"8-bit file becomes UTF-16 for a Cyrillic value of an existing key",
         B("[Labels]\r\nTitle=Vortr\xE4ge\r\nNext=1\r\n"), "labels", "TITLE",
         "\xD0\x94\xD0\xBE\xD0\xBA\xD0\xBB\xD0\xB0\xD0\xB4",
         utf16le(QString::fromUtf8(
             "[Labels]\r\nTitle=\xD0\x94\xD0\xBE\xD0\xBA\xD0\xBB\xD0\xB0\xD0\xB4\r\nNext=1\r\n"))},
        {"8-bit file becomes UTF-16 for a Greek key, its letters and LF line ends kept", B("[A]\nk=\xE9\n"),
         "A", "\xCE\xBF\xCE\xBC\xCE\xB9\xCE\xBB\xCE\xAF\xCE\xB1", "1",
         utf16le(QString::fromUtf8("[A]\nk=\xC3\xA9\n\xCE\xBF\xCE\xBC\xCE\xB9\xCE\xBB\xCE\xAF\xCE\xB1=1\n"))},
        {"ASCII file becomes UTF-16 for a Chinese section", B("[A]\r\nk=1"), "\xE8\xAE\xB2\xE6\xBC\x94", "k",
         "v", utf16le(QString::fromUtf8("[A]\r\nk=1\r\n[\xE8\xAE\xB2\xE6\xBC\x94]\r\nk=v\r\n"))},
        {"UTF-16 BE stays UTF-16 BE", B("\xFE\xFF\0[\0A\0]"), "A", "k", "\xE2\x82\xAC",
         B("\xFE\xFF\0[\0A\0]\0\r\0\n\0k\0=\x20\xAC\0\r\0\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the previous case is still there, so it has to be removed for a case that
        // starts without one.
        if (c.before.isEmpty())
            QFile::remove(path());
        else
            writeAll(path(), c.before);
        EXPECT_TRUE(CIniFile::WritePrivateProfileString(
            QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value), path()));
        // Compared as hex text, so that a failure shows zero bytes, marks and line ends that would
        // be invisible otherwise.
        EXPECT_EQ(readAll(path()).toHex(' ').toStdString(), c.after.toHex(' ').toStdString());
    }
}

TEST_F(IniFileTest, Utf16FileStaysUtf16AfterWrites) {
    // The first write replaces a value and the second adds a line, so both ways of changing the
    // file have to keep the mark and the two-byte units.
    writeAll(path(), utf16le(QStringLiteral("[Labels]\r\nTitle=Old\r\n")));
    const QString text = QString::fromUtf8("Vortr\xC3\xA4ge \xE2\x82\xAC");
    ASSERT_TRUE(
        CIniFile::WritePrivateProfileString(QStringLiteral("LABELS"), QStringLiteral("title"), text, path()));
    ASSERT_TRUE(CIniFile::WritePrivateProfileString(QStringLiteral("Labels"), QStringLiteral("Next"),
                                                    QStringLiteral("1"), path()));
    // Title keeps the spelling it has in the file, although the write asked for "title".
    EXPECT_EQ(readAll(path()),
              utf16le(QStringLiteral("[Labels]\r\nTitle=") + text + QStringLiteral("\r\nNext=1\r\n")));
    EXPECT_EQ(CIniFile::GetPrivateProfileString(QStringLiteral("labels"), QStringLiteral("TITLE"), QString(),
                                                260, path()),
              text);
}

TEST_F(IniFileTest, DeletesAndRefusesNamesThatWouldNotReadBack) {
    // Section A holds k twice in different case, and section B appears twice, also in different
    // case, so that the deletions below have to find more than the first match.
    const QByteArray before = B("[A]\r\nk=1\r\nm=2\r\nK=3\r\n[B]\r\nx=1\r\n[C]\r\ny=1\r\n[b]\r\nz=1\r\n");
    writeAll(path(), before);
    // Each of these names would be read back as something else: an equals sign ends the key early,
    // a closing bracket ends the section name, a leading bracket or semicolon makes the line a
    // section or a comment, and a line break splits it.
    for (const auto& [section, key] : {std::pair{"A", "a=b"},
                                       {"A", ""},
                                       {"", "k"},
                                       {"x]y", "k"},
                                       {"A", "[B]"},
                                       {"A", ";k"},
                                       {"A\nB", "k"},
                                       {"A", "k\rz"}})
        EXPECT_FALSE(CIniFile::WritePrivateProfileString(QString::fromUtf8(section), QString::fromUtf8(key),
                                                         QStringLiteral("v"), path()))
            << section << "/" << key;
    // A refused write leaves the file as it was, byte for byte.
    EXPECT_EQ(readAll(path()), before);

    // Takes out both k=1 and K=3. The next call removes [B] and [b] together with their keys.
    EXPECT_TRUE(CIniFile::DeletePrivateProfileKey(QStringLiteral("a"), QStringLiteral("K"), path()));
    EXPECT_TRUE(CIniFile::DeletePrivateProfileSection(QStringLiteral("b"), path()));
    // There is no section Z, yet the call succeeds: deleting what is not there leaves the wanted
    // state.
    EXPECT_TRUE(CIniFile::DeletePrivateProfileKey(QStringLiteral("Z"), QStringLiteral("K"), path()));
    EXPECT_EQ(readAll(path()), B("[A]\r\nm=2\r\n[C]\r\ny=1\r\n"));

    // Nothing to delete in a missing file: no file is made.
    const QString none = QDir(tempDir()).filePath(QStringLiteral("none.ini"));
    EXPECT_TRUE(CIniFile::DeletePrivateProfileKey(QStringLiteral("A"), QStringLiteral("k"), none));
    EXPECT_FALSE(QFile::exists(none));
    // A file in a missing folder cannot be written.
    EXPECT_FALSE(
        CIniFile::WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"),
                                            QDir(tempDir()).filePath(QStringLiteral("no/such/dir.ini"))));
}
