#include "TestEnvironment.h"

#include "Archive.h"
#include "ScriptIndex.h"
#include "StartupSequence.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace {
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
    const QByteArray content("\xFF\xFE[\0A\0]\0", 8);
    writeAll(master, content);
    QFile::setPermissions(master, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    const QString labels = app().GetDefaultLabelsPath();
    CStartupSequence::EnsureLabelsFile(app(), labels);
    EXPECT_EQ(readAll(labels), content);
    EXPECT_TRUE(QFileInfo(labels).isWritable());
}

TEST_F(LabelsFileTest, ExistingFileIsKeptAndMadeWritable) {
    const QString labels = app().GetDefaultLabelsPath();
    writeAll(labels, "mine");
    writeAll(QDir(programDir()).filePath(QStringLiteral("DefaultLabels.INI")), "master");
    QFile::setPermissions(labels, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    CStartupSequence::EnsureLabelsFile(app(), labels);
    EXPECT_EQ(readAll(labels), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo(labels).isWritable());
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
    EXPECT_EQ(readAll(GetScriptIndexPath()), QByteArray("\0\0", 2));
}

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
