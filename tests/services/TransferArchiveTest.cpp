/*
 * Builds transfer archives from a real data folder, imports them again and compares the folder,
 * settings and database before and after. The fixture prepares the folder, an open database with
 * one row and a private trash location. Archives come either from CTransferArchive or straight
 * from libzip, which lets a test choose comments, entry names and damage freely. Refused or failed
 * imports must leave the folder's bytes unchanged and the database open, whereas a successful
 * import closes the database, so a test that wants its rows must open it again.
 */
#include "TransferArchive.h"
#include "ArchiveProgress.h"
#include "Database.h"
#include "DatabaseFileCheck.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <list>
#include <zip.h>

namespace {

const QString kPreferences = QStringLiteral("Preferences");

// names and methods run in parallel: the same index means the same entry. firstComment belongs to
// entry 0.
struct ZipContents {
    QString comment;
    QStringList names;
    QString firstComment;
    QList<int> methods;
};

// Reads the archive with libzip itself, so the checks do not depend on the class under test. An
// archive that cannot be opened gives empty contents.
ZipContents readZip(const QString& path) {
    ZipContents contents;
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive) return contents;
    int length = 0;
    // The raw flag returns the comment bytes as stored, without libzip converting them from a
    // guessed encoding. The length is passed on because it, not a terminator, marks the end.
    const char* comment = zip_get_archive_comment(archive, &length, ZIP_FL_ENC_RAW);
    contents.comment = QString::fromUtf8(comment, length);
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        contents.names << QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        contents.methods << stat.comp_method;
        if (i == 0) {
            zip_uint32_t size = 0;
            const char* text = zip_file_get_comment(archive, 0, &size, ZIP_FL_ENC_RAW);
            contents.firstComment = QString::fromUtf8(text, int(size));
        }
    }
    // Closes the archive without writing anything back.
    zip_discard(archive);
    return contents;
}

// Writes an archive of the given names and contents, as another program might.
void writeZip(const QString& path, const QString& comment, const QList<QPair<QString, QByteArray>>& entries) {
    int code = 0;
    // Truncating lets a test write the same path again in a loop without keeping entries from the
    // round before.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    const QByteArray text = comment.toUtf8();
    zip_set_archive_comment(archive, text.constData(), zip_uint16_t(text.size()));
    // libzip does not copy these buffers and reads them as late as zip_close, so they must live
    // until then. A list keeps its elements in place while it grows, which a vector would not.
    std::list<QByteArray> keep;
    for (const auto& [name, bytes] : entries) {
        keep.push_back(bytes);
        zip_source_t* source =
            zip_source_buffer(archive, keep.back().constData(), zip_uint64_t(bytes.size()), 0);
        // The name goes in as the test gives it, so backslashes, `..` and odd letter case reach
        // the importer.
        zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_RAW);
    }
    // The archive is written here; until this call the entries are just registered.
    ASSERT_EQ(zip_close(archive), 0);
}

// Collects the names reported as Adding. A set is enough, since one file may be reported several
// times as its bytes advance.
class CountingProgress : public IArchiveProgress {
public:
    bool Callback(unsigned action, const QString& name, quint64 done, quint64 total) override {
        if (action == Adding) added.insert(name);
        EXPECT_LE(done, total);
        return true;
    }
    QSet<QString> added;
};

class TransferArchiveTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The trash of these tests is their own.
        m_oldHome = qgetenv("XDG_DATA_HOME");
        // It must exist: without it Qt puts the trash into the current folder.
        const QString xdg = QDir(tempDir()).filePath(QStringLiteral("xdg"));
        ASSERT_TRUE(QDir().mkpath(xdg));
        // The old value is saved above and put back in TearDown, because the environment belongs
        // to the whole process and would carry over into later tests.
        qputenv("XDG_DATA_HOME", xdg.toUtf8());
        m_data = app().GetWorkingFolder();
        ASSERT_TRUE(QDir().mkpath(m_data));
        m_database = QDir(m_data).filePath(QStringLiteral("Tessary.mdb"));
        // The file has to exist and its path has to be set before OpenDatabase can open it.
        CDatabase::Create(m_database);
        app().SetDatabasePath(m_database);
        ASSERT_TRUE(app().OpenDatabase());
        db().ExecuteSQL(QStringLiteral("CREATE TABLE [T] ([Name] VARCHAR(20))"));
        // Every table that CoreTables lists is created with just an id column, so the database has
        // the full set while the one row to look for sits in [T].
        for (const QString& table : CDatabaseFileCheck::CoreTables())
            db().ExecuteSQL(QStringLiteral("CREATE TABLE [%1] ([id] Autoincrement)").arg(table));
        db().ExecuteSQL(QStringLiteral("INSERT INTO [T] ([Name]) VALUES ('here')"));
    }
    void TearDown() override {
        // If the variable was not set before, m_oldHome is empty, and the XDG rules treat an empty
        // value like a missing one.
        qputenv("XDG_DATA_HOME", m_oldHome);
        AppTest::TearDown();
    }
    QString data(const QString& relative) const { return QDir(m_data).filePath(relative); }
    // Gives one or more files of each kind the archive carries: a script, the script index,
    // labels, and styles at two depths with both spellings of the extension. Colour 5 is the
    // setting that the round trip looks for afterwards.
    void fullDataFolder() {
        writeAll(data(QStringLiteral("Scripts/a.CRS")), "script a");
        writeAll(data(QStringLiteral("Scripts/Scripts.BIN")), "index");
        writeAll(data(QStringLiteral("DefaultLabels.INI")), "[L]\r\n");
        writeAll(data(QStringLiteral("CSS/Talk Request List/Blue.css")), "body{}");
        writeAll(data(QStringLiteral("CSS/Talk Request List/Dark/Night.CSS")), "p{}");
        app().SetNumberSetting(kPreferences, QStringLiteral("Colour"), 5);
    }
    // Every file below the data folder with its bytes.
    QMap<QString, QByteArray> snapshot() const {
        // Keys are paths relative to the data folder, and the map sorts them, so two snapshots
        // compare equal whatever order the folder is walked in. Hidden files count too, which
        // makes leftovers with a leading dot show up.
        QMap<QString, QByteArray> files;
        QDirIterator it(m_data, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            files.insert(QDir(m_data).relativeFilePath(file), readAll(file));
        }
        return files;
    }
    QString m_data;
    QString m_database;
    QByteArray m_oldHome;
};

TEST_F(TransferArchiveTest, WrittenArchiveHasCommentsOrderAndPassesUnzip) {
    fullDataFolder();
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("out.ZIP"));
    CTransferArchive archive(app());
    archive.SetVersionText(QStringLiteral("23.03"));
    CountingProgress progress;
    archive.SetProgress(&progress);
    QString error;
    ASSERT_TRUE(archive.BuildTransferArchive(zip, error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    const ZipContents contents = readZip(zip);
    // The comment of the whole archive marks the format, while the version text is stored as the
    // comment of the first entry.
    EXPECT_EQ(contents.comment, QStringLiteral("Quorvane Transfer Archive 3.00"));
    EXPECT_EQ(contents.firstComment, QStringLiteral("23.03"));
    // The order is part of the format: database, scripts, Registry.BIN, labels, the script index,
    // then styles. Scripts.BIN therefore stands apart from the other files of its folder.
    EXPECT_EQ(contents.names,
              QStringList({"Tessary.mdb", "Scripts/a.CRS", "Registry.BIN", "DefaultLabels.INI",
                           "Scripts/Scripts.BIN", "CSS/Talk Request List/Blue.css",
                           "CSS/Talk Request List/Dark/Night.CSS"}));
    EXPECT_EQ(contents.methods[0], ZIP_CM_DEFLATE);
    EXPECT_TRUE(progress.added.contains(QStringLiteral("Scripts/a.CRS")));

    QProcess unzip;
    // A second, independent reader checks every entry's checksum. The test needs the unzip program
    // on the path; waitForFinished returns false if it could not start.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), zip});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
}

TEST_F(TransferArchiveTest, MissingScriptsOrStylesKeepTheOrderOfTheRest) {
    writeAll(data(QStringLiteral("DefaultLabels.INI")), "[L]\r\n");
    writeAll(data(QStringLiteral("CSS/Talk Request List/Blue.css")), "body{}");
    CTransferArchive archive(app());
    EXPECT_EQ(archive.EntryNames(), QStringList({"Tessary.mdb", "Registry.BIN", "DefaultLabels.INI",
                                                 "CSS/Talk Request List/Blue.css"}));
    // Now the other half: styles gone, a script present. The same archive object gives the new
    // list, so EntryNames must look at the folder on each call.
    QFile::remove(data(QStringLiteral("CSS/Talk Request List/Blue.css")));
    writeAll(data(QStringLiteral("Scripts/b.crs")), "b");
    EXPECT_EQ(archive.EntryNames(),
              QStringList({"Tessary.mdb", "Scripts/b.crs", "Registry.BIN", "DefaultLabels.INI"}));
}

// Four bytes do not get smaller by deflating, so such a file goes in uncompressed.
TEST_F(TransferArchiveTest, TinyFilesAreStored) {
    writeAll(data(QStringLiteral("DefaultLabels.INI")), "abcd");
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("out.ZIP"));
    CTransferArchive archive(app());
    QString error;
    ASSERT_TRUE(archive.BuildTransferArchive(zip, error));
    const ZipContents contents = readZip(zip);
    // The position in names also selects the method of that entry.
    EXPECT_EQ(contents.methods[contents.names.indexOf(QStringLiteral("DefaultLabels.INI"))], ZIP_CM_STORE);
}

TEST_F(TransferArchiveTest, RoundTripReplacesFilesAndKeepsThisComputersFolder) {
    fullDataFolder();
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("out.ZIP"));
    CTransferArchive archive(app());
    QString error;
    ASSERT_TRUE(archive.BuildTransferArchive(zip, error));

    // Everything changed from here on happens after the archive was built, so each value shows
    // whether the import replaced it or left it alone.
    writeAll(data(QStringLiteral("Scripts/a.CRS")), "changed");
    writeAll(data(QStringLiteral("Extra.txt")), "not in the archive");
    app().SetNumberSetting(kPreferences, QStringLiteral("Colour"), 9);
    // The working folder belongs to this computer, so its present value must outlast an import
    // that brings back the other preferences.
    app().SetStringSetting(kPreferences, QStringLiteral("WorkingFolder"), m_data);
    ASSERT_EQ(archive.ImportTransferArchive(zip, error), CTransferArchive::ImportResult::Imported)
        << error.toStdString();
    // A successful import leaves the database closed, and the caller has to open it again, as is
    // done at the end of this test.
    EXPECT_FALSE(db().IsOpen());
    EXPECT_EQ(readAll(data(QStringLiteral("Scripts/a.CRS"))), "script a");
    // The import replaces the files it carries and does not clear the folder, so a file unknown to
    // the archive stays.
    EXPECT_EQ(readAll(data(QStringLiteral("Extra.txt"))), "not in the archive");
    // The settings travel in this entry and are applied, as Colour going from 9 back to 5 shows,
    // but the entry itself does not stay as a file.
    EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("Registry.BIN"))));
    EXPECT_EQ(app().GetNumberSetting(kPreferences, QStringLiteral("Colour"), 0), 5);
    EXPECT_EQ(app().GetStringSetting(kPreferences, QStringLiteral("WorkingFolder"), QString()), m_data);
    // Only the data and the trash: no staging folder is left behind.
    const QStringList hidden = QDir(m_data).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(hidden, QStringList({"CSS", "Scripts"}));
    app().SetDatabasePath(m_database);
    ASSERT_TRUE(app().OpenDatabase());
    EXPECT_EQ(rows("SELECT [Name] FROM [T]"), QStringList({"here"}));
}

TEST_F(TransferArchiveTest, WrongCommentIsRefusedAndChangesNothing) {
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("in.ZIP"));
    // One digit short, another letter case, and no comment at all: the match has to be exact.
    for (const QString& comment : {QStringLiteral("Quorvane Transfer Archive 3.0"),
                                   QStringLiteral("quorvane transfer archive 3.00"), QString()}) {
        SCOPED_TRACE(comment.toStdString());
        writeZip(zip, comment, {{QStringLiteral("DefaultLabels.INI"), "new"}});
        const auto before = snapshot();
        CTransferArchive archive(app());
        QString error;
        EXPECT_EQ(archive.ImportTransferArchive(zip, error), CTransferArchive::ImportResult::Refused);
        EXPECT_EQ(error, app().LoadString(12185));
        // A refusal must not cost the user the open database, so the comment has to be checked
        // before the database is closed.
        EXPECT_TRUE(db().IsOpen());
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(TransferArchiveTest, UnsafeEntriesAreRefusedAndNothingIsWritten) {
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("in.ZIP"));
    // A step to the parent, an absolute path, a parent step in the middle, a drive letter, and a
    // parent step with a backslash, which is an ordinary name character on Linux and has to be
    // recognised all the same.
    for (const QString& name :
         {QStringLiteral("../x"), QStringLiteral("/x"), QStringLiteral("Scripts/../../x"),
          QStringLiteral("C:\\x"), QStringLiteral("..\\x")}) {
        SCOPED_TRACE(name.toStdString());
        // A harmless entry comes before the bad one. If names were checked one by one during
        // extraction, DefaultLabels.INI would already hold \"new\" when the bad name was met, and
        // the snapshots would differ.
        writeZip(zip, CTransferArchive::kComment,
                 {{QStringLiteral("DefaultLabels.INI"), "new"}, {name, "outside"}});
        const auto before = snapshot();
        CTransferArchive archive(app());
        QString error;
        EXPECT_EQ(archive.ImportTransferArchive(zip, error), CTransferArchive::ImportResult::Refused);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(snapshot(), before);
        // The snapshot covers just what lies below the data folder, so a file written beside it
        // needs a check of its own.
        EXPECT_FALSE(QFileInfo::exists(QDir(m_data).filePath(QStringLiteral("../x"))));
        EXPECT_TRUE(db().IsOpen());
    }
}

TEST_F(TransferArchiveTest, BothSeparatorsAndCasesLandInOneScriptFolder) {
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("in.ZIP"));
    // Backslashes and mixed case as an archive from Windows may have them. The database entry
    // carries the real bytes of the current file, since an import with a broken database fails.
    writeZip(zip, CTransferArchive::kComment,
             {{QStringLiteral("TESSARY.MDB"), readAll(m_database)},
              {QStringLiteral("Scripts\\a.CRS"), "a"},
              {QStringLiteral("scripts\\Scripts.BIN"), "index"},
              {QStringLiteral("css\\Talk Request List\\x.css"), "css"}});
    CTransferArchive archive(app());
    QString error;
    ASSERT_EQ(archive.ImportTransferArchive(zip, error), CTransferArchive::ImportResult::Imported)
        << error.toStdString();
    // On a file system that tells case apart, a second folder named `scripts` or `css` would show
    // up in this list.
    EXPECT_EQ(QDir(m_data).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"CSS", "Scripts"}));
    EXPECT_EQ(readAll(data(QStringLiteral("Scripts/a.CRS"))), "a");
    EXPECT_EQ(readAll(data(QStringLiteral("Scripts/Scripts.BIN"))), "index");
    EXPECT_TRUE(QFileInfo::exists(data(QStringLiteral("CSS/Talk Request List/x.css"))));
    // The entry was called TESSARY.MDB but must arrive under the name the application opens.
    EXPECT_TRUE(QFileInfo::exists(m_database));
}

TEST_F(TransferArchiveTest, OlderFormatClearsAccdbModeAndPassword) {
    fullDataFolder();
    // Both values are set before the archive is built, so they are in place on both sides of the
    // import and have to be cleared by it.
    app().SetNumberSetting(kPreferences, QStringLiteral("AccDbMode"), 1);
    app().SetStringSetting(kPreferences, QStringLiteral("JET Connection Info"), QStringLiteral("sealed"));
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("out.ZIP"));
    CTransferArchive archive(app());
    QString error;
    ASSERT_TRUE(archive.BuildTransferArchive(zip, error));
    // The same entries under the older comment.
    int code = 0;
    // Opened without flags, the existing archive keeps its entries and gets just a new comment.
    zip_t* raw = zip_open(QFile::encodeName(zip).constData(), 0, &code);
    const QByteArray older = CTransferArchive::kOlderComment.toUtf8();
    zip_set_archive_comment(raw, older.constData(), zip_uint16_t(older.size()));
    ASSERT_EQ(zip_close(raw), 0);

    ASSERT_EQ(archive.ImportTransferArchive(zip, error), CTransferArchive::ImportResult::Imported)
        << error.toStdString();
    // The defaults -1 and \"x\" differ from what is expected, so a setting that was merely missing
    // would fail; both have to be stored as 0 and as an empty text.
    EXPECT_EQ(app().GetNumberSetting(kPreferences, QStringLiteral("AccDbMode"), -1), 0);
    EXPECT_EQ(
        app().GetStringSetting(kPreferences, QStringLiteral("JET Connection Info"), QStringLiteral("x")),
        QString());
}

TEST_F(TransferArchiveTest, ArchiveFailingHalfWayLeavesTheDataFolderWhole) {
    fullDataFolder();
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("in.ZIP"));
    QByteArray big(200000, 'z');
    // The first entry is intact and changes a file that exists, so an importer that wrote straight
    // into the data folder would leave \"new labels\" behind when the second entry fails.
    writeZip(zip, CTransferArchive::kComment,
             {{QStringLiteral("DefaultLabels.INI"), "new labels"}, {QStringLiteral("Scripts/a.CRS"), big}});
    // Damage the second entry's data so that its check fails on extraction.
    QByteArray bytes = readAll(zip);
    // The first match is the name in the entry's local header, since the central directory comes
    // at the end. The 13 skips the name itself and the 40 leads well into the compressed data
    // behind it.
    const qsizetype at = bytes.indexOf("Scripts/a.CRS") + 13 + 40;
    // XOR with a value other than zero changes each of the 16 bytes whatever it held.
    for (qsizetype i = at; i < at + 16; ++i)
        bytes[i] = char(bytes[i] ^ 0x5a);
    writeAll(zip, bytes);
    const auto before = snapshot();
    CTransferArchive archive(app());
    QString error;
    // Either refusal or failure will do here; what counts is that nothing was changed.
    EXPECT_NE(archive.ImportTransferArchive(zip, error), CTransferArchive::ImportResult::Imported);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(db().IsOpen());
}

TEST_F(TransferArchiveTest, ArchiveWithBrokenDatabaseChangesNothing) {
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("in.ZIP"));
    // Comment and entry name are right, so the archive is accepted as such and the import stops at
    // the database contents: Failed, not Refused.
    writeZip(zip, CTransferArchive::kComment, {{QStringLiteral("Tessary.mdb"), "not a database at all"}});
    const auto before = snapshot();
    CTransferArchive archive(app());
    QString error;
    EXPECT_EQ(archive.ImportTransferArchive(zip, error), CTransferArchive::ImportResult::Failed);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(db().IsOpen());
}

TEST_F(TransferArchiveTest, CommandsAskForTheFileAndConfirm) {
    // Without an extension on purpose: the command has to add `.ZIP` itself.
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("cmd"));
    CTransferArchive archive(app());
    fileDialogs().pushAnswer(zip);
    archive.OnTransferToAnotherPc();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().back().stringId, 12182);
    EXPECT_TRUE(QFileInfo::exists(zip + QStringLiteral(".ZIP")));

    fileDialogs().pushAnswer(zip + QStringLiteral(".ZIP"));
    // Answers are queued before the call because the command takes them while it runs. With No it
    // returns false and must stop before closing the database.
    messages().pushAnswer(IDNO);
    EXPECT_FALSE(archive.OnTransferFromAnotherPc());
    EXPECT_TRUE(db().IsOpen());

    fileDialogs().pushAnswer(zip + QStringLiteral(".ZIP"));
    messages().pushAnswer(IDYES);
    // True reports that the import took place, which the message 12186 confirms to the user.
    EXPECT_TRUE(archive.OnTransferFromAnotherPc());
    EXPECT_EQ(messages().requests().back().stringId, 12186);
}

} // namespace
