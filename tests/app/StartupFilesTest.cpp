/*
 * Checks two start-up jobs that leave a file behind: putting the user's labels file in place, and
 * writing the index of script names. The labels tests hand a path straight to EnsureLabelsFile,
 * without running a whole start, then read the file back and look at the messages shown. The index
 * tests fill a Scripts folder under the working folder, call RebuildScriptIndex and compare the
 * stored bytes or names. Both jobs must keep the content of a file that already exists.
 */
#include "TestEnvironment.h"

#include "Archive.h"
#include "IniProfileFile.h"
#include "ScriptIndex.h"
#include "StartupSequence.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Decodes a whole index with CArchive, reading from a QBuffer over the bytes. The AtEnd check
// makes each use also prove that nothing follows the string array.
QStringList readIndex(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive archive(&buffer, CArchive::load);
    QStringList names = archive.ReadStringArray();
    EXPECT_TRUE(archive.AtEnd());
    return names;
}
} // namespace

using LabelsFileTest = AppTest;

TEST_F(LabelsFileTest, MissingEverywhereGivesOnlyTheByteOrderMark) {
    const QString labels = app().GetDefaultLabelsPath();
    CStartupSequence::EnsureLabelsFile(app(), labels);
    EXPECT_EQ(readAll(labels), QByteArray("\xFF\xFE", 2));
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(LabelsFileTest, ReadOnlyMasterIsCopiedAndMadeWritable) {
    const QString master = QDir(programDir()).filePath(QStringLiteral("DefaultLabels.INI"));
    // The length has to be given because the bytes hold zeros, at which a plain C string would
    // end: two bytes of byte order mark and three UTF-16LE characters of two bytes each, 2 + 3 * 2
    // = 8.
    const QByteArray content("\xFF\xFE[\0A\0]\0", 8);
    writeAll(master, content);
    // QFile::copy gives a copy the permissions of its source, so a copy of this master needs write
    // permission added before it can be changed.
    QFile::setPermissions(master, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    const QString labels = app().GetDefaultLabelsPath();
    CStartupSequence::EnsureLabelsFile(app(), labels);
    EXPECT_EQ(readAll(labels), content);
    EXPECT_TRUE(QFileInfo(labels).isWritable());
}

TEST_F(LabelsFileTest, ExistingFileIsKeptAndMadeWritable) {
    const QString labels = app().GetDefaultLabelsPath();
    writeAll(labels, "mine");
    // The master differs from the user's file, so an overwrite would show up as "master".
    writeAll(QDir(programDir()).filePath(QStringLiteral("DefaultLabels.INI")), "master");
    QFile::setPermissions(labels, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    CStartupSequence::EnsureLabelsFile(app(), labels);
    EXPECT_EQ(readAll(labels), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo(labels).isWritable());
}

TEST_F(LabelsFileTest, TheBuildShipsTheMasterWithTheLabelStoresTexts) {
    const QByteArray shipped = readAll(
        QFileInfo(QStringLiteral(TESSARY_EXECUTABLE)).dir().filePath(QStringLiteral("DefaultLabels.INI")));
    EXPECT_EQ(shipped, readAll(QStringLiteral(TESSARY_SOURCE_DIR "/resources/program/DefaultLabels.INI")));
    ASSERT_TRUE(shipped.startsWith(QByteArray("\xFF\xFE", 2))); // UTF-16LE

    // A first start copies it, and the user's copy then has every text.
    writeAll(QDir(programDir()).filePath(QStringLiteral("DefaultLabels.INI")), shipped);
    const QString labels = app().GetDefaultLabelsPath();
    CStartupSequence::EnsureLabelsFile(app(), labels);
    CIniProfileFile user(labels, int(CDefaultLabels::MaxLabelLength) + 1);
    const CDefaultLabels store(user, nullptr);
    // The key Notes occurs in three groups with a different text in each, so a lookup that ignored
    // the group would fail.
    const struct {
        const char* group;
        const char* key;
        const char* text;
    } cases[] = {
        {"CongMem", "Notes", "Notes"},
        {"CoordMem", "Notes", "Coordinator Notes"},
        {"SpeakerMem", "Notes", "Speaker Notes"},
        {"OtherLabels", "CustomBrotherAssignment", "Miscellaneous #1"},
        {"OtherLabels", "CustomBrotherAssignmentAbbreviated", "Misc #1"},
        {"OtherLabels", "CustomBrotherAssignment2", "Miscellaneous #2"},
        {"OtherLabels", "CustomBrotherAssignmentAbbreviated2", "Misc #2"},
        {"OtherLabels", "CustomBrotherAssignment3", "Miscellaneous #3"},
        {"OtherLabels", "CustomBrotherAssignmentAbbreviated3", "Misc #3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store.GetDefaultLabel(QString::fromLatin1(c.group), QString::fromLatin1(c.key), 0),
                  QString::fromLatin1(c.text))
            << c.group << "/" << c.key;
}

TEST_F(LabelsFileTest, FileThatCannotBeMadeWarnsAndGoesOn) {
    const QString labels = QDir(tempDir()).filePath(QStringLiteral("missing/DefaultLabels.INI"));
    CStartupSequence::EnsureLabelsFile(app(), labels);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 13043);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Warning);
    EXPECT_FALSE(QFile::exists(labels));
}

class ScriptIndexTest : public AppTest {
protected:
    QDir data() { return QDir(app().GetWorkingFolder()); }
};

TEST_F(ScriptIndexTest, WrittenOnceFromTheScriptsPresent) {
    // The names cover the rules for an entry: the extension matches in either case, notes.txt is
    // left out, and only the last suffix is cut, so Summary.v2.CRS becomes Summary.v2. Sorting
    // ignores case: away comes before Home, although 'H' (72) is below 'a' (97) in byte order.
    for (const char* name : {"Home.CRS", "away.crs", "notes.txt", "Summary.v2.CRS"})
        writeAll(data().filePath(QStringLiteral("Scripts/") + QLatin1String(name)), "x");
    RebuildScriptIndex();
    const QString index = data().filePath(QStringLiteral("Scripts/Scripts.BIN"));
    EXPECT_EQ(GetScriptIndexPath(), index);
    EXPECT_EQ(readIndex(readAll(index)),
              (QStringList{QStringLiteral("away"), QStringLiteral("Home"), QStringLiteral("Summary.v2")}));

    // An existing index is never checked against the folder.
    writeAll(data().filePath(QStringLiteral("Scripts/Later.CRS")), "x");
    const QByteArray before = readAll(index);
    RebuildScriptIndex();
    EXPECT_EQ(readAll(index), before);
}

TEST_F(ScriptIndexTest, EmptyFolderGivesCountZeroAndMissingFolderNothing) {
    RebuildScriptIndex();
    EXPECT_FALSE(QFile::exists(GetScriptIndexPath()));
    ASSERT_TRUE(data().mkdir(QStringLiteral("Scripts")));
    RebuildScriptIndex();
    // An empty string array is just its count, a zero stored in two bytes.
    EXPECT_EQ(readAll(GetScriptIndexPath()), QByteArray("\0\0", 2));
}

// Lower-case names on disk must be found and returned in their own spelling. The folder count at
// the end works because QDir name filters ignore case by default: a second folder called Scripts
// would make it 2.
TEST_F(ScriptIndexTest, FolderAndIndexInAnotherCaseAreTheSame) {
    writeAll(data().filePath(QStringLiteral("scripts/One.CRS")), "x");
    writeAll(data().filePath(QStringLiteral("scripts/scripts.bin")), QByteArray());
    EXPECT_EQ(GetScriptFolder(), data().filePath(QStringLiteral("scripts")));
    EXPECT_EQ(GetScriptIndexPath(), data().filePath(QStringLiteral("scripts/scripts.bin")));
    // A zero-length index exists, so it stays as it is.
    RebuildScriptIndex();
    EXPECT_TRUE(readAll(GetScriptIndexPath()).isEmpty());
    // No second folder is made beside it.
    EXPECT_EQ(data().entryList({QStringLiteral("scripts")}, QDir::Dirs).size(), 1);
}
