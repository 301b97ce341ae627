#include "TestEnvironment.h"

#include "Archive.h"
#include "ScriptFile.h"
#include "ScriptIndex.h"

#include <QBuffer>
#include <QDir>
#include <QListWidget>
#include <functional>

namespace {
QByteArray ScriptFileArchived(const std::function<void(CArchive&)>& write) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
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
    writeAll(scriptPath("Away.CRS"),
             ScriptFileArchived([](CArchive& ar) { ar.WriteString("TEXT \"x\"\r\n"); }));
    QString text;
    EXPECT_TRUE(LoadScriptFile("away", text));
    EXPECT_EQ(text, "TEXT \"x\"\r\n");
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(ScriptFileTest, MissingOrDamagedScriptShowsTheErrorAndGivesNoText) {
    QString text = "old";
    EXPECT_FALSE(LoadScriptFile("Nowhere", text));
    EXPECT_TRUE(text.isEmpty());
    writeAll(scriptPath("Cut.CRS"), QByteArray("\xFF\xFE\xFF\x05\x61\x00", 6));
    EXPECT_FALSE(LoadScriptFile("Cut", text));
    ASSERT_EQ(messages().requests().size(), 2);
    for (const auto& request : messages().requests())
        EXPECT_EQ(request.icon, MsgIcon::Error);
}

TEST_F(ScriptFileTest, IndexListsOnlyPlainNamesAndReadsNothingOutside) {
    writeAll(QDir(app().GetWorkingFolder()).filePath("x.CRS"),
             ScriptFileArchived([](CArchive& ar) { ar.WriteString("secret"); }));
    writeAll(scriptPath("Scripts.BIN"), ScriptFileArchived([](CArchive& ar) {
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
    writeAll(scriptPath("Scripts.BIN"), QByteArray("\x02\x00\xFF\xFE\xFF\x01\x61\x00", 8));
    FillScriptListBox(&list);
    EXPECT_EQ(list.count(), 0);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
}

TEST_F(ScriptFileTest, RemovedEntryIsMarkedByItsPosition) {
    RemoveScriptRegistryEntry(3);
    RemoveScriptRegistryEntry(123);
    EXPECT_EQ(app().GetStringSetting("Scripts", "Script03", ""), "***");
    EXPECT_EQ(app().GetStringSetting("Scripts", "Script123", ""), "***");
}
