/*
 * Exercises saving and loading script texts, and the index that lists them, on real files in the
 * Scripts folder under the app's working folder. Input files are either built in memory through an
 * archive or spelled out byte by byte where the layout or the damage matters. Outcomes are judged
 * by return values, the text or list handed back, the bytes on disk and the message requests the
 * fixture collects. Two further tests cover the marking of removed entries and the stripping of
 * enclosing characters.
 */
#include "TestEnvironment.h"
#include "UnwritableFolder.h"

#include "Archive.h"
#include "ScriptFile.h"
#include "ScriptIndex.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <functional>
#include <vector>

namespace {
QByteArray ScriptFileArchived(const std::function<void(CArchive&)>& write) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the archive before the buffer is read, so anything it holds
        // back until its end is still in the returned bytes.
        CArchive archive(&buffer, CArchive::store);
        write(archive);
    }
    return buffer.data();
}

QStringList ScriptFileListed(QListWidget& list) {
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.item(i)->text();
    return names;
}
} // namespace

class ScriptFileTest : public AppTest {
protected:
    QString scriptPath(const QString& file) {
        return QDir(app().GetWorkingFolder()).filePath("Scripts/" + file);
    }
};

TEST_F(ScriptFileTest, ScriptOfOneArchivedStringLoads) {
    // The file is named "Away" but loaded as "away", so on a case-sensitive file system the lookup
    // has to ignore case.
    writeAll(scriptPath("Away.CRS"),
             ScriptFileArchived([](CArchive& ar) { ar.WriteString("TEXT \"x\"\r\n"); }));
    QString text;
    EXPECT_TRUE(LoadScriptFile("away", text));
    EXPECT_EQ(text, "TEXT \"x\"\r\n");
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(ScriptFileTest, MissingOrDamagedScriptShowsTheErrorAndGivesNoText) {
    // Starting from a non-empty text shows that a failed load clears it instead of leaving the old
    // content.
    QString text = "old";
    EXPECT_FALSE(LoadScriptFile("Nowhere", text));
    EXPECT_TRUE(text.isEmpty());
    // The length byte announces five characters, but only one ("a", as 61 00) follows. The
    // explicit size of 6 is needed because the data contains a zero byte.
    writeAll(scriptPath("Cut.CRS"), QByteArray("\xFF\xFE\xFF\x05\x61\x00", 6));
    EXPECT_FALSE(LoadScriptFile("Cut", text));
    ASSERT_EQ(messages().requests().size(), 2);
    for (const auto& request : messages().requests())
        EXPECT_EQ(request.icon, MsgIcon::Error);
}

TEST_F(ScriptFileTest, IndexListsOnlyPlainNamesAndReadsNothingOutside) {
    // A well-formed script one level above the Scripts folder: if "../x" were followed, the load
    // below would succeed and return its text.
    writeAll(QDir(app().GetWorkingFolder()).filePath("x.CRS"),
             ScriptFileArchived([](CArchive& ar) { ar.WriteString("secret"); }));
    writeAll(scriptPath("Scripts.BIN"), ScriptFileArchived([](CArchive& ar) {
                 // Only "Home" is a plain name. The others hold a separator of either kind, a
                 // parent step or a drive prefix, or are empty.
                 ar.WriteStringArray({"Home", "..\\x", "../x", "..", "C:x", ""});
             }));
    QListWidget list;
    list.addItem("stale");
    FillScriptListBox(&list);
    EXPECT_EQ(ScriptFileListed(list), QStringList{"Home"});
    QString text;
    EXPECT_FALSE(LoadScriptFile("..\\x", text));
    EXPECT_FALSE(LoadScriptFile("../x", text));
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(ScriptFileTest, MissingIndexListsNothingQuietlyAndDamagedOneSaysSo) {
    QListWidget list;
    list.addItem("stale");
    FillScriptListBox(&list);
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(messages().requests().isEmpty());
    // The count says two strings, but the data ends after the first, "a". The list must stay
    // empty, so a partly read index contributes no names.
    writeAll(scriptPath("Scripts.BIN"), QByteArray("\x02\x00\xFF\xFE\xFF\x01\x61\x00", 8));
    FillScriptListBox(&list);
    EXPECT_EQ(list.count(), 0);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
}

TEST_F(ScriptFileTest, RemovedEntryIsMarkedByItsPosition) {
    // The position is padded to at least two digits: 3 becomes Script03, while 123 keeps its three
    // digits.
    RemoveScriptRegistryEntry(3);
    RemoveScriptRegistryEntry(123);
    EXPECT_EQ(app().GetStringSetting("Scripts", "Script03", ""), "***");
    EXPECT_EQ(app().GetStringSetting("Scripts", "Script123", ""), "***");
}

TEST_F(ScriptFileTest, SavedScriptIsOneArchivedStringInTheShortestLengthForm) {
    struct Case {
        QString text;
        QByteArray head;
    };
    // Lengths up to 254 fit in one byte. From 255 that byte is FF and a 16-bit length follows (FF
    // 00 is 255). At 65534 the 16-bit field is FF FF as well, and a 32-bit length follows (FE FF
    // 00 00).
    const std::vector<Case> cases{
        {"abc", QByteArray("\xFF\xFE\xFF\x03\x61\x00\x62\x00\x63\x00", 10)},
        {"", QByteArray("\xFF\xFE\xFF\x00", 4)},
        {QString(254, u'x'), QByteArray("\xFF\xFE\xFF\xFE", 4)},
        {QString(255, u'x'), QByteArray("\xFF\xFE\xFF\xFF\xFF\x00", 6)},
        {QString(65534, u'x'), QByteArray("\xFF\xFE\xFF\xFF\xFF\xFF\xFE\xFF\x00\x00", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        ASSERT_TRUE(SaveScriptFile("Saved", c.text));
        const QByteArray bytes = readAll(scriptPath("Saved.CRS"));
        EXPECT_TRUE(bytes.startsWith(c.head));
        // For "abc" the head is the whole file. Elsewhere two bytes per character follow it, so
        // 254 characters give 4 + 508 = 512 bytes.
        EXPECT_EQ(bytes.size(), c.text == "abc" ? 10 : c.head.size() + 2 * c.text.size());
        QString loaded = "old";
        EXPECT_TRUE(LoadScriptFile("Saved", loaded));
        EXPECT_EQ(loaded, c.text);
    }
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(ScriptFileTest, ScriptWithEightBitTextLoads) {
    // Without the FF FE FF prefix, the first byte is the length and the five characters take one
    // byte each.
    writeAll(scriptPath("Old.CRS"), QByteArray("\x05TEXT ", 6));
    QString text;
    EXPECT_TRUE(LoadScriptFile("Old", text));
    EXPECT_EQ(text, "TEXT ");
}

TEST_F(ScriptFileTest, FailedSaveSaysSoAndKeepsTheEarlierFile) {
    ASSERT_TRUE(SaveScriptFile("Kept", "TEXT \"first\"\r\n"));
    const QByteArray before = readAll(scriptPath("Kept.CRS"));
    {
        UnwritableFolder locked(QDir(app().GetWorkingFolder()).filePath("Scripts"));
        // Where the folder stays writable the save would succeed, so the test stops here with an
        // explanation.
        ASSERT_TRUE(locked.Holds()) << "the folder cannot be made unwritable here";
        EXPECT_FALSE(SaveScriptFile("Kept", "TEXT \"second\"\r\n"));
    }
    EXPECT_EQ(readAll(scriptPath("Kept.CRS")), before);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
    // Finding no other file shows that the failed save left no partial or temporary one behind.
    EXPECT_EQ(QDir(QDir(app().GetWorkingFolder()).filePath("Scripts")).entryList(QDir::Files),
              QStringList{"Kept.CRS"});
}

TEST_F(ScriptFileTest, SaveWritesNothingForANameThatIsNotPlain) {
    for (const char* name : {"../x", "..\\x", "..", "", "C:x"})
        EXPECT_FALSE(SaveScriptFile(name, "TEXT \"x\"\r\n")) << name;
    // This is where "../x" would have landed from the Scripts folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(app().GetWorkingFolder()).filePath("x.CRS")));
    EXPECT_TRUE(QDir(QDir(app().GetWorkingFolder()).filePath("Scripts")).entryList(QDir::Files).isEmpty());
}

TEST_F(ScriptFileTest, WrittenIndexListsThePlainNamesInOrder) {
    ASSERT_TRUE(SaveScriptFile("a", ""));
    // No script file was saved for "b", yet it is expected in the list: names are filtered by
    // their form, not by whether a file exists.
    WriteScriptIndex({"a", "../x", "b"});
    QBuffer buffer;
    buffer.setData(readAll(scriptPath("Scripts.BIN")));
    buffer.open(QIODevice::ReadOnly);
    // Reading the index directly shows that "../x" was already dropped on writing, not merely
    // hidden when the list is filled.
    CArchive archive(&buffer, CArchive::load);
    EXPECT_EQ(archive.ReadStringArray(), (QStringList{"a", "b"}));
    QListWidget list;
    FillScriptListBox(&list);
    EXPECT_EQ(ScriptFileListed(list), (QStringList{"a", "b"}));
}

TEST_F(ScriptFileTest, EnclosingCharactersAreStrippedOnlyInPairs) {
    struct Case {
        const char* text;
        bool allowEmpty;
        const char* result;
    };
    // An empty pair is stripped only when an empty result is allowed. A single quote stays as it
    // is, since one character cannot serve as both the opening and the closing one.
    const std::vector<Case> cases{
        {"\"word\"", false, "word"},
        {"\"\"", true, ""},
        {"\"\"", false, "\"\""},
        {"\"", true, "\""},
        {"\"word", true, "\"word"},
        {"word\"", true, "word\""},
        {"", true, ""},
        {"\"a\"", false, "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripEnclosingCharacters(c.text, u'"', u'"', c.allowEmpty), QString(c.result))
            << c.text << " " << c.allowEmpty;
    EXPECT_EQ(StripEnclosingCharacters("{x}", u'{', u'}', false), "x");
}
