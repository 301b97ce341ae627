/*
 * Pins down the tab-delimited format from both sides: the writer's output is compared as raw text
 * and then read back, and hand-made files show how the reader treats line ends, comments,
 * malformed lines and encodings. The later tests take the prompt and export paths, where queued
 * file dialog answers stand in for the user and the recorded messages show what the user would be
 * told.
 */
#include "BrothersMaintPage.h"
#include "MaintPageFixture.h"
#include "TabDelimitedPrompts.h"
#include "TabDelimitedReader.h"
#include "TabDelimitedWriter.h"

#include <QFile>
#include <QPushButton>
#include <unistd.h>

namespace {
using LineKind = CTabDelimitedReader::Line;

class TabDelimitedFilesTest : public MaintPageTest {};

TEST_F(TabDelimitedFilesTest, WrittenValuesReadBackWithTabsAndLineEndsAsBlanks) {
    const QString path = scratchFile("out.txt");
    CTabDelimitedWriter writer(path);
    ASSERT_TRUE(writer.IsOpen());
    writer.WriteHeader(QStringLiteral("A\tB\n"));
    // CR and LF become a blank each, hence the two blanks between three and four.
    writer.WriteFields({QStringLiteral("one\ttwo"), QStringLiteral("three\r\nfour")});
    // A null string leaves nothing after the tab, yet the reader hands the empty field back as one
    // blank.
    writer.WriteFields({QStringLiteral("x"), QString()});
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(readUtf16File(path), QStringLiteral(";A\tB\n\r\none two\tthree  four\r\nx\t\r\n"));

    CTabDelimitedReader reader(path, 0);
    QStringList fields;
    EXPECT_EQ(reader.ReadFields(2, fields), LineKind::Fields);
    EXPECT_EQ(reader.GetLineNumber(), 3);
    EXPECT_EQ(fields, (QStringList{"one two", "three  four"}));
    EXPECT_EQ(reader.ReadFields(2, fields), LineKind::Fields);
    EXPECT_EQ(fields, (QStringList{"x", " "}));
    EXPECT_EQ(reader.ReadFields(2, fields), LineKind::End);
}

TEST_F(TabDelimitedFilesTest, CommentsAndEmptyLinesAreSkippedButCounted) {
    // Lines end in CRLF, LF or a lone CR: 1 is a comment, 2 and 3 are empty, 4 holds two fields, 5
    // is a comment, 6 has one field where two are asked for, and 7 ends with the file instead of a
    // line break.
    const QString path = writeUtf16File("in.txt", QStringLiteral(";a\tb\r\n\r\n\n a\tb\r;c\r\nc\r\nd\te"));
    CTabDelimitedReader reader(path, 0);
    QStringList fields;
    const struct {
        LineKind line;
        int number;
    } expected[] = {{LineKind::Fields, 4}, {LineKind::Malformed, 6}, {LineKind::Fields, 7}, {LineKind::End, 7}};
    for (const auto& e : expected) {
        EXPECT_EQ(reader.ReadFields(2, fields), e.line) << e.number;
        EXPECT_EQ(reader.GetLineNumber(), e.number);
    }
}

TEST_F(TabDelimitedFilesTest, TheEncodingComesFromTheMarkOrTheDatabaseLanguage) {
    // The byte C6 is Ж in the Russian code page and Æ in the Western one, so the language decides
    // while no mark is present. In the last case the UTF-8 mark outweighs the Russian language.
    // The UTF-16 arrays state their length because they hold zero bytes, at which a plain C string
    // would end.
    const struct {
        const char* what;
        QByteArray bytes;
        int language;
        QString text;
    } cases[] = {
        {"UTF-16 little-endian", QByteArray("\xFF\xFE\x16\x04\x0D\x00", 6), 0, QStringLiteral("Ж")},
        {"UTF-16 big-endian", QByteArray("\xFE\xFF\x04\x16\x00\x0D", 6), 0, QStringLiteral("Ж")},
        {"UTF-8", QByteArray("\xEF\xBB\xBF\xD0\x96\r\n"), 0, QStringLiteral("Ж")},
        {"8-bit, Russian database", QByteArray("\xC6\r\n"), 9, QStringLiteral("Ж")},
        {"8-bit, English database", QByteArray("\xC6\r\n"), 0, QStringLiteral("Æ")},
        {"8-bit with a mark, Russian database", QByteArray("\xEF\xBB\xBF\xC3\x86"), 9, QStringLiteral("Æ")},
    };
    for (const auto& c : cases) {
        const QString path = scratchFile("encoded.txt");
        writeAll(path, c.bytes);
        CTabDelimitedReader reader(path, c.language);
        QStringList fields;
        EXPECT_EQ(reader.ReadFields(1, fields), LineKind::Fields) << c.what;
        EXPECT_EQ(fields, QStringList{c.text}) << c.what;
    }
}

TEST_F(TabDelimitedFilesTest, AFileThatCannotBeOpenedIsNamedWithTheReason) {
    const QString path = scratchFile("missing.txt");
    EXPECT_EQ(CTabDelimitedPrompts::OpenImportFile(path), nullptr);
    ASSERT_EQ(messages().requests().size(), 1);
    const MessageRequest& shownMessage = messages().requests()[0];
    EXPECT_EQ(shownMessage.icon, MsgIcon::Error);
    EXPECT_EQ(shownMessage.text,
              QStringLiteral("The file \"%1\" cannot be opened.\n\nNo such file or directory").arg(path));
}

TEST_F(TabDelimitedFilesTest, AnExportThatCannotBeWrittenFailsCleanly) {
    exec(QStringLiteral("INSERT INTO [Brothers] ([BrotherName]) VALUES ('Adam')"));
    host(new CBrothersMaintPage);
    const QString locked = scratchFile("locked");
    QDir().mkpath(locked);
    // Read and execute let the owner enter the folder but not create a file in it.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    const QString notAFolder = scratchFile("plain");
    writeAll(notAFolder, "old");
    const struct {
        const char* what;
        QString path;
    } cases[] = {
        {"a folder without write permission", QDir(locked).filePath(QStringLiteral("out.txt"))},
        {"a folder that is a file", QDir(notAFolder).filePath(QStringLiteral("out.txt"))},
    };
    for (const auto& c : cases) {
        if (::geteuid() == 0 && c.path.startsWith(locked)) continue; // root writes anywhere
        fileDialogs().pushAnswer(c.path);
        clickButton(child<QPushButton>("export"));
        // shown() also empties the list of messages, so each round sees just its own.
        EXPECT_EQ(shown(), QStringList{"Error creating file."}) << c.what;
        EXPECT_FALSE(QFile::exists(c.path)) << c.what;
        // Looks for leftovers under other names too, such as a temporary file.
        EXPECT_TRUE(QDir(QFileInfo(c.path).path()).entryList(QDir::Files).isEmpty()) << c.what;
    }
    EXPECT_EQ(readAll(notAFolder), QByteArray("old"));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(TabDelimitedFilesTest, AnExportNameWithoutExtensionGetsTxt) {
    fileDialogs().pushAnswer(scratchFile("brothers"));
    QString path;
    ASSERT_TRUE(CTabDelimitedPrompts::ChooseExportFile(path));
    EXPECT_EQ(path, scratchFile("brothers.TXT"));
    const FileDialogRequest& request = fileDialogs().requests()[0];
    EXPECT_EQ(request.caption, QStringLiteral("Specify Export File"));
    EXPECT_EQ(request.filter, QStringLiteral("Tab-Delimited (*.TXT)"));
}

} // namespace
