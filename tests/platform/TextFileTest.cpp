/*
 * Checks line-by-line reading and writing of text files in several encodings, and conversions
 * between text and code pages. Reading tests put exact bytes on disk and compare the lines that
 * come back; writing tests compare the raw bytes left on disk. A writer puts its text in place
 * when it is closed or destroyed, so that has to happen before the file is read.
 */
#include "CodePage.h"
#include "TestEnvironment.h"
#include "TextFileRead.h"
#include "TextFileWrite.h"

#include <QDir>
#include <QLocale>
#include <utility>
#include <vector>

namespace {
QByteArray bytes(const char* text, qsizetype size) {
    return QByteArray(text, size);
}
// The size is passed because the data can hold null bytes; it comes from sizeof, so the argument
// must be a literal.
#define B(literal) bytes(literal, sizeof(literal) - 1)

const QString Grinning = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600
// Its byte depends on the code page, 0x80 in 1252 and 0x88 in 1251, so it shows which page was
// applied.
const QString Euro = QString(QChar(0x20AC));

struct ReadCase {
    const char* name;
    QByteArray file;
    // 0 asks for the system's code page, which is 1252 under this fixture.
    unsigned codePage;
    // 0 is 8-bit text without a mark; 1 is UTF-16 big-endian, 2 UTF-16 little-endian and 3 UTF-8,
    // recognised by their marks.
    int encoding;
    QStringList lines;
};

QStringList readLines(const QString& path, unsigned codePage, int* encoding = nullptr) {
    CTextFileRead reader(path);
    EXPECT_TRUE(reader.IsOpen());
    // Asked before the first line is read: the encoding is known from opening the file.
    if (encoding) *encoding = reader.GetEncoding();
    reader.SetCodePage(codePage);
    QStringList lines;
    QString line;
    while (reader.ReadLine(line)) {
        lines.push_back(line);
        // Keeps a reader that reports lines without end from hanging the test.
        if (lines.size() > 10000) break;
    }
    EXPECT_TRUE(reader.Eof());
    return lines;
}
} // namespace

using TextFileTest = TessaryTest;

// CR LF counts as one line end, but LF CR as two, so A LF CR B gives an empty line in the middle.
// A line end at the very end is followed by one more, empty line, and an empty file gives one
// empty line.
TEST_F(TextFileTest, ReadsLinesInEachEncoding) {
    // With 1023 letters the CR is byte 1023 and the LF byte 1024, counted from 0, so the pair
    // straddles a multiple of 1024. In the last case the emoji takes bytes 1022 to 1025 after the
    // mark.
    const QString x1023(1023, QLatin1Char('x'));
    const QString x3000(3000, QLatin1Char('x'));
    // A null byte drops the rest of its line, not of the file. Two surrogates encoded as three
    // bytes apiece come back as one character, while a lead byte without its continuation becomes
    // U+FFFD and the letters after it are kept.
    const ReadCase cases[] = {
        {"CR LF", B("A\r\nB"), 0, 0, {"A", "B"}},
        {"lone CR", B("A\rB"), 0, 0, {"A", "B"}},
        {"lone LF", B("A\nB"), 0, 0, {"A", "B"}},
        {"LF LF", B("A\n\nB"), 0, 0, {"A", "", "B"}},
        {"CR CR", B("A\r\rB"), 0, 0, {"A", "", "B"}},
        {"LF CR", B("A\n\rB"), 0, 0, {"A", "", "B"}},
        {"trailing line end", B("A\r\n"), 0, 0, {"A", ""}},
        {"no trailing line end", B("A\r\nB"), 0, 0, {"A", "B"}},
        {"leading CR LF", B("\r\nA"), 0, 0, {"", "A"}},
        {"empty file", QByteArray(), 0, 0, {""}},
        {"one byte", B("A"), 0, 0, {"A"}},
        {"null byte ends the text", B("A\0B\nC"), 0, 0, {"A", "C"}},
        {"UTF-8 mark",
         B("\xEF\xBB\xBF"
           "A\xE2\x82\xAC\r\nB"),
         0,
         3,
         {"A" + Euro, "B"}},
        {"EF BB without BF", B("\xEF\xBBX"), 0, 0, {QString::fromUtf8("\xC3\xAF\xC2\xBBX")}},
        {"euro in 1252", B("\x80"), 0, 0, {Euro}},
        {"euro in 1251", B("\x88"), 1251, 0, {Euro}},
        {"UTF-16 LE",
         B("\xFF\xFE"
           "A\0\r\0\n\0B\0"),
         0,
         2,
         {"A", "B"}},
        {"UTF-16 BE", B("\xFE\xFF\0A\0\n\0B"), 0, 1, {"A", "B"}},
        {"UTF-16 odd last byte lost",
         B("\xFF\xFE"
           "A\0B"),
         0,
         2,
         {"A"}},
        {"UTF-8 four bytes", B("\xEF\xBB\xBF\xF0\x9F\x98\x80!"), 0, 3, {Grinning + "!"}},
        {"UTF-8 three-byte halves", B("\xEF\xBB\xBF\xED\xA0\xBD\xED\xB8\x80"), 0, 3, {Grinning}},
        {"UTF-8 stray continuation",
         B("\xEF\xBB\xBF\x80"
           "A"),
         0,
         3,
         {QChar(0xFFFD) + QString("A")}},
        {"UTF-8 four-byte lead before text",
         B("\xEF\xBB\xBF\xF0"
           "AB"),
         0,
         3,
         {QChar(0xFFFD) + QString("AB")}},
        {"UTF-8 five-byte lead",
         B("\xEF\xBB\xBF\xF8"
           "A"),
         0,
         3,
         {QChar(0xFFFD) + QString("A")}},
        {"CR LF across blocks", x1023.toLatin1() + B("\r\nB"), 0, 0, {x1023, "B"}},
        {"long line", x3000.toLatin1() + B("\r\ny"), 0, 0, {x3000, "y"}},
        {"four bytes across blocks",
         B("\xEF\xBB\xBF") + QByteArray(1022, 'x') + B("\xF0\x9F\x98\x80"),
         0,
         3,
         {QString(1022, QLatin1Char('x')) + Grinning}},
    };
    const QString path = QDir(tempDir()).filePath(QStringLiteral("read.txt"));
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, c.file);
        int encoding = -1;
        EXPECT_EQ(readLines(path, c.codePage, &encoding), c.lines);
        EXPECT_EQ(encoding, c.encoding);
    }
}

TEST_F(TextFileTest, MissingFileIsClosedAndReadsNothing) {
    CTextFileRead reader(QDir(tempDir()).filePath(QStringLiteral("none.txt")));
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_TRUE(reader.Eof());
    // A failed read must leave the caller's string alone.
    QString line = QStringLiteral("kept");
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_EQ(line, QStringLiteral("kept"));
}

TEST_F(TextFileTest, WritesEachEncoding) {
    struct WriteCase {
        const char* name;
        int encoding;
        unsigned codePage;
        QString text;
        QByteArray expected;
    };
    // Every line ends in CR LF. The 8-bit form writes one question mark per character it lacks, so
    // an emoji gives one and not two for its surrogates. Sizes change at the limits of UTF-8:
    // U+07FF is DF BF, U+0800 already E0 A0 80.
    const WriteCase cases[] = {
        {"UTF-16 LE", 2, 0, "A",
         B("\xFF\xFE"
           "A\0\r\0\n\0")},
        {"UTF-16 BE", 1, 0, "A", B("\xFE\xFF\0A\0\r\0\n")},
        {"UTF-8", 3, 0, "A",
         B("\xEF\xBB\xBF"
           "A\r\n")},
        {"8-bit", 0, 0, "A", B("A\r\n")},
        {"euro in 1252", 0, 1252, Euro, B("\x80\r\n")},
        {"euro in 1251", 0, 1251, Euro, B("\x88\r\n")},
        {"missing from 1252", 0, 0, QString(QChar(0x4E2D)) + "b", B("?b\r\n")},
        {"outside the BMP in 1252", 0, 0, Grinning, B("?\r\n")},
        {"null ends 8-bit text", 0, 0, QString("A") + QChar(0) + "B", B("A\r\n")},
        {"outside the BMP in UTF-8", 3, 0, Grinning, B("\xEF\xBB\xBF\xF0\x9F\x98\x80\r\n")},
        {"outside the BMP in UTF-16", 2, 0, Grinning, B("\xFF\xFE\x3D\xD8\x00\xDE\r\0\n\0")},
        {"lone surrogate in UTF-8", 3, 0, QString(QChar(0xD83D)), B("\xEF\xBB\xBF\xED\xA0\xBD\r\n")},
        {"two-byte UTF-8", 3, 0, QString::fromUtf8("\xC3\xA9"), B("\xEF\xBB\xBF\xC3\xA9\r\n")},
        {"last two-byte UTF-8", 3, 0, QString(QChar(0x07FF)), B("\xEF\xBB\xBF\xDF\xBF\r\n")},
        {"first three-byte UTF-8", 3, 0, QString(QChar(0x0800)), B("\xEF\xBB\xBF\xE0\xA0\x80\r\n")},
        {"last three-byte UTF-8", 3, 0, QString(QChar(0xFFFF)), B("\xEF\xBB\xBF\xEF\xBF\xBF\r\n")},
    };
    const QString path = QDir(tempDir()).filePath(QStringLiteral("write.txt"));
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            CTextFileWrite writer(path, c.encoding);
            ASSERT_TRUE(writer.IsOpen());
            EXPECT_EQ(writer.GetEncoding(), c.encoding);
            writer.SetCodePage(c.codePage);
            writer.Write(c.text);
            writer.WriteEndl();
        } // the destructor closes
        EXPECT_EQ(readAll(path).toHex(' '), c.expected.toHex(' '));
    }
}

TEST_F(TextFileTest, CharacterOutsideTheBmpRoundTripsAsOneCharacter) {
    const QString path = QDir(tempDir()).filePath(QStringLiteral("emoji.txt"));
    // 0 is left out, since the 8-bit form would write a question mark for this character.
    for (int encoding : {1, 2, 3}) {
        SCOPED_TRACE(encoding);
        CTextFileWrite writer(path, encoding);
        writer.Write(Grinning);
        writer.WriteEndl();
        writer.Write(QStringLiteral("next"));
        // Closed by hand, as the writer is still in scope when the file is read back.
        ASSERT_TRUE(writer.Close());
        const QStringList lines = readLines(path, 0);
        ASSERT_EQ(lines, QStringList({Grinning, QStringLiteral("next")}));
        EXPECT_EQ(lines[0].toUcs4(), QList<uint>({0x1F600}));
    }
}

TEST_F(TextFileTest, OldFileStaysUntilTheNewOneIsWhole) {
    const QString path = QDir(tempDir()).filePath(QStringLiteral("export.txt"));
    writeAll(path, "old");
    CTextFileWrite writer(path, 2);
    writer.Write(QString(2000, QLatin1Char('z')));
    EXPECT_EQ(readAll(path), QByteArray("old"));
    EXPECT_TRUE(writer.Close());
    EXPECT_FALSE(writer.IsOpen());
    // Two bytes of mark and 2000 letters of two bytes; no line end was asked for.
    EXPECT_EQ(readAll(path).size(), 2 + 4000);

    // In a missing folder opening fails, writing is ignored and Close returns false, so a check of
    // Close alone also notices a failed open.
    CTextFileWrite nowhere(QDir(tempDir()).filePath(QStringLiteral("no/such/folder/x.txt")), 3);
    EXPECT_FALSE(nowhere.IsOpen());
    nowhere.Write(QStringLiteral("ignored"));
    EXPECT_FALSE(nowhere.Close());
}

TEST_F(TextFileTest, WindowsCodePagesAreAvailable) {
    for (unsigned codePage = 1250; codePage <= 1258; ++codePage)
        EXPECT_TRUE(CCodePage::IsAvailable(codePage)) << codePage;
    EXPECT_EQ(CCodePage::Resolve(0), 1252u);
    EXPECT_EQ(CCodePage::Encode(Euro, 1253), QByteArray("\x80"));
}

TEST(CodePageTest, TheSystemCodePageIsTheOneWindowsGivesTheLocale) {
    // Script and territory count, not language alone: Serbian is 1250 in Latin and 1251 in
    // Cyrillic letters, Chinese 936 in CN and 950 in TW.
    const std::vector<std::pair<const char*, unsigned>> cases = {
        {"en_GB", 1252}, {"de_DE", 1252}, {"ru_RU", 1251},      {"uk_UA", 1251},      {"bg_BG", 1251},
        {"pl_PL", 1250}, {"sq_AL", 1250}, {"sr_Latn_RS", 1250}, {"sr_Cyrl_RS", 1251}, {"el_GR", 1253},
        {"tr_TR", 1254}, {"ar_SA", 1256}, {"vi_VN", 1258},      {"ja_JP", 932},       {"zh_CN", 936},
        {"zh_TW", 950},  {"C", 1252}};
    for (const auto& [name, codePage] : cases)
        EXPECT_EQ(CCodePage::AnsiCodePageFor(QLocale(QString::fromLatin1(name))), codePage) << name;
    EXPECT_EQ(CCodePage::Resolve(0), CCodePage::AnsiCodePageFor(QLocale::system()));
    // In 1251 the letters from U+0410 on start at byte C0, so U+0418 becomes C8 and U+0432 becomes
    // E2.
    const QString cyrillic = QStringLiteral("\u0418\u0432\u0430\u043D");
    EXPECT_EQ(CCodePage::Encode(cyrillic, 1251), QByteArray("\xC8\xE2\xE0\xED"));
    EXPECT_EQ(CCodePage::Encode(cyrillic, CCodePage::Utf8), cyrillic.toUtf8());
    EXPECT_TRUE(CCodePage::CanEncode(cyrillic, CCodePage::Utf8));
    EXPECT_FALSE(CCodePage::CanEncode(cyrillic, 1252));
}
