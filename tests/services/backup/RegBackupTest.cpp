/*
 * Checks the binary file that carries settings from one store to another: its exact bytes, its
 * round trip and what a restore accepts. Records are added by hand or gathered from a
 * CSettingsStore, saved, and then loaded or restored into a store. The layout is a version, a slot
 * count and then the slots, with integers in four little-endian bytes. A damaged file must throw
 * and leave no records, while a readable one is filtered value by value as it is restored.
 */
#include "RegBackup.h"
#include "Archive.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"

#include <QBuffer>
#include <QDir>

namespace {

class RegBackupTest : public TessaryTest {
protected:
    QString file() const { return QDir(tempDir()).filePath(QStringLiteral("Registry.BIN")); }
};

QByteArray saved(const CRegBackup& backup) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    backup.Save(buffer);
    return buffer.data();
}

void loadBytes(CRegBackup& backup, const QByteArray& bytes) {
    QBuffer buffer;
    // setData has to come before open, because QBuffer ignores it on an open buffer.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    backup.Load(buffer);
}

TEST_F(RegBackupTest, EmptySettingsGiveVersionAndZeroCount) {
    CSettingsStore settings;
    CRegBackup backup;
    ASSERT_TRUE(backup.BackupRegistry(settings, file()));
    // 64000000 is the version, 0x64 or 100, and the four zero bytes after it are the slot count.
    EXPECT_EQ(readAll(file()), QByteArray::fromHex("6400000000000000"));
}

TEST_F(RegBackupTest, StringRecordLayout) {
    CRegBackup backup;
    backup.AddStringValue(QStringLiteral("Preferences"), QStringLiteral("X"), QStringLiteral("ab"));
    // After version 100 and count 1 comes a slot marker of 1, then section, entry, kind 1 for text
    // and the value. A string is fffeff, a length in characters and UTF-16 little-endian units:
    // "Preferences" has 11 characters, hence 0b and 22 bytes. The explicit sizes are needed
    // because the literals contain zero bytes.
    const QByteArray expected = QByteArray::fromHex("64000000"
                                                    "01000000"
                                                    "01000000"
                                                    "fffeff0b") +
                                QByteArray("P\0r\0e\0f\0e\0r\0e\0n\0c\0e\0s\0", 22) +
                                QByteArray::fromHex("fffeff01") + QByteArray("X\0", 2) +
                                QByteArray::fromHex("01000000fffeff02") + QByteArray("a\0b\0", 4);
    EXPECT_EQ(saved(backup), expected);
}

TEST_F(RegBackupTest, EmptyBinaryValueHasLengthAndNoBytes) {
    CRegBackup backup;
    backup.AddBinaryValue(QString(), QStringLiteral("B"), QByteArray());
    // The record ends with kind 3 for binary and a length of 0, with nothing after it.
    EXPECT_TRUE(saved(backup).endsWith(QByteArray::fromHex("0300000000000000")));
}

TEST_F(RegBackupTest, RoundTripThroughSettingsKeepsKinds) {
    {
        CSettingsStore settings;
        settings.SetNumber(QStringLiteral("Preferences"), QStringLiteral("Number"), -5);
        // The text "5" looks like a number, so it would show up a restore that guessed the kind
        // from the content.
        settings.SetString(QStringLiteral("Preferences"), QStringLiteral("Digits"), QStringLiteral("5"));
        settings.SetBinary(QStringLiteral("Tip"), QStringLiteral("Blob"), QByteArray("\x01\x00\x02", 3));
        settings.SetString(QString(), QStringLiteral("TopLevel"), QStringLiteral("t"));
        CRegBackup backup;
        ASSERT_TRUE(backup.BackupRegistry(settings, file()));
        EXPECT_EQ(backup.GetCount(), 4);
        // The values are removed from the store so that what is read back below can only have come
        // from the file. The block also ends this store before the second one is created.
        settings.Remove(QStringLiteral("Preferences"), QStringLiteral("Number"));
        settings.Remove(QStringLiteral("Preferences"), QStringLiteral("Digits"));
        settings.Remove(QStringLiteral("Tip"), QStringLiteral("Blob"));
        settings.Remove(QString(), QStringLiteral("TopLevel"));
    }
    CSettingsStore settings;
    CRegBackup backup;
    ASSERT_TRUE(backup.RestoreRegistry(settings, file()));
    EXPECT_EQ(settings.GetKind(QStringLiteral("Preferences"), QStringLiteral("Number")),
              CSettingsStore::Kind::Number);
    EXPECT_EQ(settings.GetNumber(QStringLiteral("Preferences"), QStringLiteral("Number"), 0), -5);
    EXPECT_EQ(settings.GetKind(QStringLiteral("Preferences"), QStringLiteral("Digits")),
              CSettingsStore::Kind::Text);
    EXPECT_EQ(settings.GetBinary(QStringLiteral("Tip"), QStringLiteral("Blob")),
              QByteArray("\x01\x00\x02", 3));
    EXPECT_EQ(settings.GetString(QString(), QStringLiteral("TopLevel"), QString()), QStringLiteral("t"));
}

TEST_F(RegBackupTest, RestoreClearsPasswordUnlessFileHasOneAndKeepsOtherValues) {
    CSettingsStore settings;
    // The file saved below has no such entry, yet the restore must empty this value. An old
    // password would otherwise remain beside settings it does not belong to.
    settings.SetString(QStringLiteral("Preferences"), QStringLiteral("JET Connection Info"),
                       QStringLiteral("old"));
    settings.SetNumber(QStringLiteral("Preferences"), QStringLiteral("Untouched"), 7);
    CRegBackup backup;
    backup.AddNumberValue(QStringLiteral("Preferences"), QStringLiteral("Other"), 1);
    ASSERT_TRUE(backup.Save(file()));
    ASSERT_TRUE(backup.RestoreRegistry(settings, file()));
    EXPECT_EQ(settings.GetString(QStringLiteral("Preferences"), QStringLiteral("JET Connection Info"),
                                 QStringLiteral("x")),
              QString());
    // Apart from the password, a setting that the file does not mention keeps its value, here 7.
    EXPECT_EQ(settings.GetNumber(QStringLiteral("Preferences"), QStringLiteral("Untouched"), 0), 7);

    // Once the file has a password of its own, that one is stored instead of an empty value.
    backup.AddStringValue(QStringLiteral("Preferences"), QStringLiteral("JET Connection Info"),
                          QStringLiteral("new"));
    ASSERT_TRUE(backup.Save(file()));
    ASSERT_TRUE(backup.RestoreRegistry(settings, file()));
    EXPECT_EQ(
        settings.GetString(QStringLiteral("Preferences"), QStringLiteral("JET Connection Info"), QString()),
        QStringLiteral("new"));
}

TEST_F(RegBackupTest, RestoreNeverTakesWebAddresses) {
    CSettingsStore settings;
    settings.SetString(QStringLiteral("Preferences"), QStringLiteral("OnlineHelpAddress"),
                       QStringLiteral("https://tessary.example/help/"));
    CRegBackup backup;
    backup.AddStringValue(QStringLiteral("Preferences"), QStringLiteral("OnlineHelpAddress"),
                          QStringLiteral("https://elsewhere.example/"));
    // This entry is new to the store, so its absence afterwards shows that an address is refused
    // even where there is nothing to overwrite.
    backup.AddStringValue(QStringLiteral("Preferences"), QStringLiteral("Mirror"),
                          QStringLiteral("http://x.example/"));
    // A slash in the section name would make the parts ambiguous: A/B with Slash reads the same as
    // section A with entry B/Slash. The restore must not create the latter.
    backup.AddStringValue(QStringLiteral("A/B"), QStringLiteral("Slash"), QStringLiteral("v"));
    backup.AddStringValue(QStringLiteral("Preferences"), QStringLiteral("Name"), QStringLiteral("kept"));
    ASSERT_TRUE(backup.Save(file()));
    // Skipped records do not make the restore fail: it still returns true and takes the ordinary
    // value "kept".
    ASSERT_TRUE(backup.RestoreRegistry(settings, file()));
    EXPECT_EQ(
        settings.GetString(QStringLiteral("Preferences"), QStringLiteral("OnlineHelpAddress"), QString()),
        QStringLiteral("https://tessary.example/help/"));
    EXPECT_FALSE(settings.Contains(QStringLiteral("Preferences"), QStringLiteral("Mirror")));
    EXPECT_FALSE(settings.Contains(QStringLiteral("A"), QStringLiteral("B/Slash")));
    EXPECT_EQ(settings.GetString(QStringLiteral("Preferences"), QStringLiteral("Name"), QString()),
              QStringLiteral("kept"));
}

TEST_F(RegBackupTest, DamagedFilesAreRefusedWhole) {
    CRegBackup good;
    good.AddStringValue(QStringLiteral("S"), QStringLiteral("E"), QStringLiteral("text"));
    good.AddBinaryValue(QStringLiteral("S"), QStringLiteral("B"), QByteArray(10, 'x'));
    const QByteArray bytes = saved(good);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Cutting three bytes leaves 7 of the 10 that the last record announces. The oversized count
    // is 0x7fffffff with no slots behind it, and the third case promises three slots but ends
    // after one marker. The last announces 0x00ffffff, or 16777215, bytes of binary data and
    // supplies none, so lengths must be checked against what is left in the file.
    const Case cases[] = {
        {"truncated", bytes.left(bytes.size() - 3)},
        {"oversized count", QByteArray::fromHex("64000000ffffff7f")},
        {"count beyond slots", QByteArray::fromHex("640000000300000001000000")},
        {"binary length beyond file", QByteArray::fromHex("6400000001000000"
                                                          "01000000"
                                                          "fffeff00"
                                                          "fffeff01") +
                                          QByteArray("E\0", 2) + QByteArray::fromHex("03000000ffffff00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRegBackup backup;
        // An earlier record is present so that a count of 0 proves two things: the old content is
        // gone, and nothing read before the damage was kept.
        backup.AddNumberValue(QStringLiteral("Old"), QStringLiteral("Value"), 1);
        EXPECT_THROW(loadBytes(backup, c.bytes), CArchiveException);
        EXPECT_EQ(backup.GetCount(), 0);
    }
}

TEST_F(RegBackupTest, OtherVersionsAndEmptySlotsRead) {
    // Version 7 is accepted although saving writes 100. Of the two slots, the first has marker 0
    // and holds nothing; the second has an empty section, entry N, kind 4 for number and the value
    // 9.
    const QByteArray bytes = QByteArray::fromHex("07000000"
                                                 "02000000"
                                                 "00000000"
                                                 "01000000"
                                                 "fffeff00"
                                                 "fffeff01") +
                             QByteArray("N\0", 2) + QByteArray::fromHex("0400000009000000");
    CRegBackup backup;
    loadBytes(backup, bytes);
    // The empty slot is dropped and not kept as a gap, so the count is 1 and the number record is
    // at index 0.
    ASSERT_EQ(backup.GetCount(), 1);
    EXPECT_EQ(backup.GetRecord(0)->number, 9u);
}

} // namespace
