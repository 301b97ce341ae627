/*
 * Tests writing a transfer archive and importing one into a live data folder. The fixture opens a
 * database that holds a marker row, fullDataFolder() adds scripts, labels and styles, and the
 * archive comes either from BuildTransferArchive or from helpers that produce contents the program
 * would not write. An import ends as Imported, Refused or Failed. After the last two, the tests
 * compare snapshots of the data folder and expect the database to be open still; after a
 * successful import it is closed and has to be opened again.
 */
#include "TransferArchive.h"
#include "ArchiveProgress.h"
#include "Database.h"
#include "DatabaseFileCheck.h"
#include "RegBackup.h"
#include "TestEnvironment.h"
#include "TestZip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <list>
#include <zip.h>

namespace {

const QString kTransferPreferences = QStringLiteral("Preferences");

// What the tests compare of an archive. names and methods run in parallel in the order of the
// entries, so an index found in one is valid in the other.
struct ZipContents {
    QString comment;
    QStringList names;
    QString firstComment;
    QList<int> methods;
};

ZipContents readZip(const QString& path) {
    ZipContents contents;
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    // An archive that cannot be opened gives empty contents, which then fail the caller's
    // comparisons.
    if (!archive) return contents;
    int length = 0;
    const char* comment = zip_get_archive_comment(archive, &length, ZIP_FL_ENC_RAW);
    contents.comment = QString::fromUtf8(comment, length);
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        contents.names << QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        contents.methods << stat.comp_method;
        // The program's version is kept in the comment of the first entry, so the other entries'
        // comments are not read.
        if (i == 0) {
            zip_uint32_t size = 0;
            const char* text = zip_file_get_comment(archive, 0, &size, ZIP_FL_ENC_RAW);
            contents.firstComment = QString::fromUtf8(text, int(size));
        }
    }
    // Closes without writing anything. The texts libzip returned belong to the archive, so they
    // have been copied into QStrings by now.
    zip_discard(archive);
    return contents;
}

// An entry of the given size, all zeros, made as libzip reads it: the bytes
// are never held or written whole.
struct Zeros {
    zip_uint64_t size = 0;
    // Bytes handed out since the last open; never more than size.
    zip_uint64_t done = 0;
};

// A libzip source callback. The meaning of data and of the return value depends on the command: a
// byte count for a read, the size of the filled structure for a stat, and -1 for a command it does
// not know.
zip_int64_t ReadZeros(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* zeros = static_cast<Zeros*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        // Each open starts from the beginning, so the source can be read more than once.
        zeros->done = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // The last read is cut to what is left, and the one after it returns 0, which tells libzip
        // that the data has ended. With a size of 4096 and a buffer of 8192, the reads return 4096
        // and then 0.
        const zip_uint64_t n = std::min(length, zeros->size - zeros->done);
        std::memset(data, 0, n);
        zeros->done += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = zeros->size;
        // libzip looks at a field only when its bit is set in valid.
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(*stat);
    }
    // Nothing to release: the state is owned by the caller, not by the source.
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    // Reports two zero codes, the libzip error and the system error, which means no error.
    case ZIP_SOURCE_ERROR:
        std::memset(data, 0, length);
        return zip_int64_t(std::min<zip_uint64_t>(length, 2 * sizeof(int)));
    case ZIP_SOURCE_SUPPORTS:
        // The -1 ends the argument list. Seeking is not among the commands, so libzip reads the
        // zeros from front to back.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        return -1;
    }
}

// A transfer archive holding the database and one deflated entry of zeros.
void writeZerosZip(const QString& path, const QByteArray& database, const QString& name, zip_uint64_t size) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    const QByteArray comment = CTransferArchive::kComment.toUtf8();
    zip_set_archive_comment(archive, comment.constData(), zip_uint16_t(comment.size()));
    zip_file_add(archive, "Tessary.mdb",
                 zip_source_buffer(archive, database.constData(), zip_uint64_t(database.size()), 0), 0);
    // Lives on this function's stack and is read during zip_close, so the archive has to be closed
    // before the function returns.
    Zeros zeros{size};
    const zip_int64_t index =
        zip_file_add(archive, name.toUtf8().constData(), zip_source_function(archive, ReadZeros, &zeros), 0);
    ASSERT_GE(index, 0);
    // Zeros shrink to about a thousandth under deflate, which lets a tiny file stand for an entry
    // of hundreds of megabytes.
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    ASSERT_EQ(zip_close(archive), 0);
}

// Rewrites the size an entry declares, in its local and its central header alike.
void declareSize(const QString& path, const QString& name, quint32 size) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const QByteArray encoded = name.toUtf8();
    int patched = 0;
    // nameAt and sizeAt count from the start of the signature. A local header has its name at 30
    // and its uncompressed size at 22, a central one at 46 and 24.
    const auto patch = [&](const QByteArray& signature, int nameAt, int sizeAt) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4)) {
            // The same signature starts the headers of the other entries and could turn up inside
            // packed data, so the name has to match as well.
            if (bytes.mid(at + nameAt, encoded.size()) != encoded) continue;
            // ZIP stores numbers low byte first: 1000, which is 0x3e8, becomes e8 03 00 00.
            for (int i = 0; i < 4; ++i)
                bytes[at + sizeAt + i] = char((size >> (8 * i)) & 0xff);
            ++patched;
        }
    };
    patch(QByteArray("PK\x03\x04", 4), 30, 22);
    patch(QByteArray("PK\x01\x02", 4), 46, 24);
    // One local and one central header. Any other count means that an entry was missed or that
    // something else was overwritten.
    ASSERT_EQ(patched, 2);
    // readAll left the position at the end. The new bytes have the old length, so they cover the
    // file exactly.
    file.seek(0);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The most bytes the extraction reported for any entry, against its declared size.
class ExtractionProgress : public IArchiveProgress {
public:
    bool Callback(unsigned action, const QString&, quint64 done, quint64 total) override {
        // Kept as a flag and never reset, so one report beyond the total is still known after the
        // import has ended.
        if (action == Extracting && done > total) beyondDeclared = true;
        return true;
    }
    bool beyondDeclared = false;
};

class CountingProgress : public IArchiveProgress {
public:
    bool Callback(unsigned action, const QString& name, quint64 done, quint64 total) override {
        // A set, because a large file is reported many times under the same name.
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
        // Created before the variable points to it.
        ASSERT_TRUE(QDir().mkpath(xdg));
        qputenv("XDG_DATA_HOME", xdg.toUtf8());
        m_data = app().GetWorkingFolder();
        ASSERT_TRUE(QDir().mkpath(m_data));
        m_database = QDir(m_data).filePath(QStringLiteral("Tessary.mdb"));
        CDatabase::Create(m_database);
        app().SetDatabasePath(m_database);
        ASSERT_TRUE(app().OpenDatabase());
        // The row 'here' marks this database, so a test can tell by a query that the right one is
        // open.
        db().ExecuteSQL(QStringLiteral("CREATE TABLE [T] ([Name] VARCHAR(20))"));
        // Several tests put this very file into an archive, and the import rejects a database
        // without the program's tables.
        for (const QString& table : CDatabaseFileCheck::CoreTables())
            db().ExecuteSQL(QStringLiteral("CREATE TABLE [%1] ([id] Autoincrement)").arg(table));
        db().ExecuteSQL(QStringLiteral("INSERT INTO [T] ([Name]) VALUES ('here')"));
    }
    void TearDown() override {
        // If the variable was unset before, it comes back empty, which the XDG rules treat the
        // same way.
        qputenv("XDG_DATA_HOME", m_oldHome);
        AppTest::TearDown();
    }
    QString data(const QString& relative) const { return QDir(m_data).filePath(relative); }
    // Gives an archive one of each kind of content. The extensions differ in case and one style
    // lies a folder deeper, so the search for files has to cope with both. Colour is the setting
    // that travels in Registry.BIN.
    void fullDataFolder() {
        writeAll(data(QStringLiteral("Scripts/a.CRS")), "script a");
        writeAll(data(QStringLiteral("Scripts/Scripts.BIN")), "index");
        writeAll(data(QStringLiteral("DefaultLabels.INI")), "[L]\r\n");
        writeAll(data(QStringLiteral("CSS/Talk Request List/Blue.css")), "body{}");
        writeAll(data(QStringLiteral("CSS/Talk Request List/Dark/Night.CSS")), "p{}");
        app().SetNumberSetting(kTransferPreferences, QStringLiteral("Colour"), 5);
    }
    // Every file below the data folder with its bytes.
    QMap<QString, QByteArray> snapshot() const {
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
    // The archive gets only the address, so the progress object has to outlive the build.
    archive.SetProgress(&progress);
    QString error;
    ASSERT_TRUE(archive.BuildTransferArchive(zip, error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    const ZipContents contents = readZip(zip);
    EXPECT_EQ(contents.comment, QStringLiteral("Quorvane Transfer Archive 3.00"));
    EXPECT_EQ(contents.firstComment, QStringLiteral("23.03"));
    // The order is fixed and not alphabetical: the database, the scripts, the settings, the
    // labels, the script index and then the styles.
    EXPECT_EQ(contents.names,
              QStringList({"Tessary.mdb", "Scripts/a.CRS", "Registry.BIN", "DefaultLabels.INI",
                           "Scripts/Scripts.BIN", "CSS/Talk Request List/Blue.css",
                           "CSS/Talk Request List/Dark/Night.CSS"}));
    EXPECT_EQ(contents.methods[0], ZIP_CM_DEFLATE);
    EXPECT_TRUE(progress.added.contains(QStringLiteral("Scripts/a.CRS")));

    // A second program tests the checksums, so a mistake shared by libzip's writing and reading
    // would not pass. The test needs unzip on the path; without it waitForFinished returns false.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), zip});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
}

TEST_F(TransferArchiveTest, TheFirstEntryCarriesTheProgramsVersion) {
    fullDataFolder();
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("version.zip"));
    CTransferArchive archive(app());
    QString error;
    ASSERT_TRUE(archive.BuildTransferArchive(zip, error)) << error.toStdString();
    const QString comment = readZip(zip).firstComment;
    // SetVersionText is not called here, so the text has to come from the program's own string.
    EXPECT_EQ(comment, app().LoadString(12044));
    // A version number, as the update check reads it.
    bool number = false;
    EXPECT_GT(comment.toDouble(&number), 0.0) << comment.toStdString();
    EXPECT_TRUE(number);
}

TEST_F(TransferArchiveTest, MissingScriptsOrStylesKeepTheOrderOfTheRest) {
    writeAll(data(QStringLiteral("DefaultLabels.INI")), "[L]\r\n");
    writeAll(data(QStringLiteral("CSS/Talk Request List/Blue.css")), "body{}");
    CTransferArchive archive(app());
    // EntryNames lists what would be packed without writing an archive. It is asked twice on one
    // object with the files changed in between, so the list has to be read from the folder each
    // time.
    EXPECT_EQ(archive.EntryNames(), QStringList({"Tessary.mdb", "Registry.BIN", "DefaultLabels.INI",
                                                 "CSS/Talk Request List/Blue.css"}));
    QFile::remove(data(QStringLiteral("CSS/Talk Request List/Blue.css")));
    // The lower-case extension counts as a script too.
    writeAll(data(QStringLiteral("Scripts/b.crs")), "b");
    EXPECT_EQ(archive.EntryNames(),
              QStringList({"Tessary.mdb", "Scripts/b.crs", "Registry.BIN", "DefaultLabels.INI"}));
}

TEST_F(TransferArchiveTest, TinyFilesAreStored) {
    writeAll(data(QStringLiteral("DefaultLabels.INI")), "abcd");
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("out.ZIP"));
    CTransferArchive archive(app());
    QString error;
    ASSERT_TRUE(archive.BuildTransferArchive(zip, error));
    const ZipContents contents = readZip(zip);
    // Deflate cannot make four bytes smaller, so they are expected to be stored as they are.
    EXPECT_EQ(contents.methods[contents.names.indexOf(QStringLiteral("DefaultLabels.INI"))], ZIP_CM_STORE);
}

TEST_F(TransferArchiveTest, RoundTripReplacesFilesAndKeepsThisComputersFolder) {
    fullDataFolder();
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("out.ZIP"));
    CTransferArchive archive(app());
    QString error;
    ASSERT_TRUE(archive.BuildTransferArchive(zip, error));

    // Changed after the archive was built, so that getting "script a" back proves the file was
    // replaced. Colour works alike: 5 in the archive, 9 now, and 5 again after the import.
    writeAll(data(QStringLiteral("Scripts/a.CRS")), "changed");
    writeAll(data(QStringLiteral("Extra.txt")), "not in the archive");
    app().SetNumberSetting(kTransferPreferences, QStringLiteral("Colour"), 9);
    // Unlike Colour, this setting belongs to the computer and must survive the import of the
    // archived settings.
    app().SetStringSetting(kTransferPreferences, QStringLiteral("WorkingFolder"), m_data);
    ASSERT_EQ(archive.ImportTransferArchive(zip, error), CTransferArchive::ImportResult::Imported)
        << error.toStdString();
    // A successful import leaves the database closed, so the path is set and the database opened
    // again before the query at the end.
    EXPECT_FALSE(db().IsOpen());
    EXPECT_EQ(readAll(data(QStringLiteral("Scripts/a.CRS"))), "script a");
    EXPECT_EQ(readAll(data(QStringLiteral("Extra.txt"))), "not in the archive");
    // Registry.BIN is read into the settings and is not meant to stay behind as a file.
    EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("Registry.BIN"))));
    EXPECT_EQ(app().GetNumberSetting(kTransferPreferences, QStringLiteral("Colour"), 0), 5);
    EXPECT_EQ(app().GetStringSetting(kTransferPreferences, QStringLiteral("WorkingFolder"), QString()),
              m_data);
    // Only the data and the trash: no staging folder is left behind.
    const QStringList hidden = QDir(m_data).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(hidden, QStringList({"CSS", "Scripts"}));
    app().SetDatabasePath(m_database);
    ASSERT_TRUE(app().OpenDatabase());
    EXPECT_EQ(rows("SELECT [Name] FROM [T]"), QStringList({"here"}));
}

TEST_F(TransferArchiveTest, WrongCommentIsRefusedAndChangesNothing) {
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("in.ZIP"));
    // A shorter version number, other letter case and no comment at all: the comment has to match
    // to the character. The message is the same for each.
    for (const QString& comment : {QStringLiteral("Quorvane Transfer Archive 3.0"),
                                   QStringLiteral("quorvane transfer archive 3.00"), QString()}) {
        SCOPED_TRACE(comment.toStdString());
        writeZip(zip, comment, {{QStringLiteral("DefaultLabels.INI"), "new"}});
        const auto before = snapshot();
        CTransferArchive archive(app());
        QString error;
        EXPECT_EQ(archive.ImportTransferArchive(zip, error), CTransferArchive::ImportResult::Refused);
        EXPECT_EQ(error, app().LoadString(12185));
        EXPECT_TRUE(db().IsOpen());
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(TransferArchiveTest, UnsafeEntriesAreRefusedAndNothingIsWritten) {
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("in.ZIP"));
    // A step up, an absolute path, a step up hidden behind a folder, a drive letter and a
    // backslash. "Scripts/../../x" resolves to "../x", so looking at the first part alone is not
    // enough. The harmless labels file comes first: had it been written before the bad name was
    // seen, the snapshot would show it.
    for (const QString& name :
         {QStringLiteral("../x"), QStringLiteral("/x"), QStringLiteral("Scripts/../../x"),
          QStringLiteral("C:\\x"), QStringLiteral("..\\x")}) {
        SCOPED_TRACE(name.toStdString());
        writeZip(zip, CTransferArchive::kComment,
                 {{QStringLiteral("DefaultLabels.INI"), "new"}, {name, "outside"}});
        const auto before = snapshot();
        CTransferArchive archive(app());
        QString error;
        EXPECT_EQ(archive.ImportTransferArchive(zip, error), CTransferArchive::ImportResult::Refused);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(snapshot(), before);
        // The snapshot covers the data folder alone, so the place outside it where "../x" would
        // land is checked separately.
        EXPECT_FALSE(QFileInfo::exists(QDir(m_data).filePath(QStringLiteral("../x"))));
        EXPECT_TRUE(db().IsOpen());
    }
}

TEST_F(TransferArchiveTest, BothSeparatorsAndCasesLandInOneScriptFolder) {
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("in.ZIP"));
    // Names with backslashes and in other letter case, as an archive from another system may have
    // them.
    writeZip(zip, CTransferArchive::kComment,
             {{QStringLiteral("TESSARY.MDB"), readAll(m_database)},
              {QStringLiteral("Scripts\\a.CRS"), "a"},
              {QStringLiteral("scripts\\Scripts.BIN"), "index"},
              {QStringLiteral("css\\Talk Request List\\x.css"), "css"}});
    CTransferArchive archive(app());
    QString error;
    ASSERT_EQ(archive.ImportTransferArchive(zip, error), CTransferArchive::ImportResult::Imported)
        << error.toStdString();
    // On a file system that tells case apart, "Scripts" and "scripts" would give two folders;
    // exactly one of each kind is expected, under the program's own spelling.
    EXPECT_EQ(QDir(m_data).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"CSS", "Scripts"}));
    EXPECT_EQ(readAll(data(QStringLiteral("Scripts/a.CRS"))), "a");
    EXPECT_EQ(readAll(data(QStringLiteral("Scripts/Scripts.BIN"))), "index");
    EXPECT_TRUE(QFileInfo::exists(data(QStringLiteral("CSS/Talk Request List/x.css"))));
    EXPECT_TRUE(QFileInfo::exists(m_database));
}

TEST_F(TransferArchiveTest, OlderFormatClearsAccdbModeAndPassword) {
    fullDataFolder();
    // Set before the build, so the values are in the archive as well as on this computer. The
    // import has to clear them, and not merely skip the archived ones.
    app().SetNumberSetting(kTransferPreferences, QStringLiteral("AccDbMode"), 1);
    app().SetStringSetting(kTransferPreferences, QStringLiteral("JET Connection Info"),
                           QStringLiteral("sealed"));
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("out.ZIP"));
    CTransferArchive archive(app());
    QString error;
    ASSERT_TRUE(archive.BuildTransferArchive(zip, error));
    // The same entries under the older comment.
    int code = 0;
    // Opened without the create and truncate flags, so the entries stay and just the archive
    // comment changes.
    zip_t* raw = zip_open(QFile::encodeName(zip).constData(), 0, &code);
    const QByteArray older = CTransferArchive::kOlderComment.toUtf8();
    zip_set_archive_comment(raw, older.constData(), zip_uint16_t(older.size()));
    ASSERT_EQ(zip_close(raw), 0);

    ASSERT_EQ(archive.ImportTransferArchive(zip, error), CTransferArchive::ImportResult::Imported)
        << error.toStdString();
    // The defaults -1 and "x" would show up if an entry were missing. The test thus asks for a
    // stored 0 and a stored empty text.
    EXPECT_EQ(app().GetNumberSetting(kTransferPreferences, QStringLiteral("AccDbMode"), -1), 0);
    EXPECT_EQ(app().GetStringSetting(kTransferPreferences, QStringLiteral("JET Connection Info"),
                                     QStringLiteral("x")),
              QString());
}

TEST_F(TransferArchiveTest, ArchiveFailingHalfWayLeavesTheDataFolderWhole) {
    fullDataFolder();
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("in.ZIP"));
    QByteArray big(200000, 'z');
    writeZip(zip, CTransferArchive::kComment,
             {{QStringLiteral("DefaultLabels.INI"), "new labels"}, {QStringLiteral("Scripts/a.CRS"), big}});
    // Damage the second entry's data so that its check fails on extraction.
    QByteArray bytes = readAll(zip);
    // The name is 13 characters long and its first occurrence is in the local header, right before
    // the data. Going 40 bytes further lands inside the packed bytes, and past any extra field of
    // moderate length.
    const qsizetype at = bytes.indexOf("Scripts/a.CRS") + 13 + 40;
    // XOR with a nonzero value changes every one of the 16 bytes, whatever they were.
    for (qsizetype i = at; i < at + 16; ++i)
        bytes[i] = char(bytes[i] ^ 0x5a);
    writeAll(zip, bytes);
    const auto before = snapshot();
    CTransferArchive archive(app());
    QString error;
    // Refused and Failed are both accepted, as the damage may be noticed at either stage; what
    // matters is that nothing changed.
    EXPECT_NE(archive.ImportTransferArchive(zip, error), CTransferArchive::ImportResult::Imported);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(db().IsOpen());
}

TEST_F(TransferArchiveTest, ArchiveWithBrokenDatabaseChangesNothing) {
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("in.ZIP"));
    writeZip(zip, CTransferArchive::kComment, {{QStringLiteral("Tessary.mdb"), "not a database at all"}});
    const auto before = snapshot();
    CTransferArchive archive(app());
    QString error;
    // Failed and not Refused: comment and entry names are in order, and only the content of the
    // database is bad.
    EXPECT_EQ(archive.ImportTransferArchive(zip, error), CTransferArchive::ImportResult::Failed);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(db().IsOpen());
}

TEST_F(TransferArchiveTest, CommandsAskForTheFileAndConfirm) {
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("cmd"));
    CTransferArchive archive(app());
    // The name has no extension, and the command is expected to add ".ZIP". Answers are queued
    // before the command, which asks while it runs.
    fileDialogs().pushAnswer(zip);
    archive.OnTransferToAnotherPc();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().back().stringId, 12182);
    EXPECT_TRUE(QFileInfo::exists(zip + QStringLiteral(".ZIP")));

    fileDialogs().pushAnswer(zip + QStringLiteral(".ZIP"));
    // No ends the import before anything is touched, so the database stays open for the second try
    // below.
    messages().pushAnswer(IDNO);
    EXPECT_FALSE(archive.OnTransferFromAnotherPc());
    EXPECT_TRUE(db().IsOpen());

    fileDialogs().pushAnswer(zip + QStringLiteral(".ZIP"));
    messages().pushAnswer(IDYES);
    EXPECT_TRUE(archive.OnTransferFromAnotherPc());
    EXPECT_EQ(messages().requests().back().stringId, 12186);
}

TEST_F(TransferArchiveTest, TransferCommandRefusesTheLiveDatabaseAsTheArchive) {
    const QString linked = QDir(tempDir()).filePath(QStringLiteral("linked"));
    // A link to the whole data folder gives the database a second path that shares no text with
    // the first.
    ASSERT_TRUE(QFile::link(m_data, linked));
    struct Case {
        const char* name;
        QString path;
    };
    // Three spellings of one file. Comparing the paths as text would catch the first alone, and
    // saving over the others would destroy the database being archived.
    const Case cases[] = {
        {"the database itself", m_database},
        {"through a linked folder", QDir(linked).filePath(QStringLiteral("Tessary.mdb"))},
        {"with a dotted folder", QDir(m_data).filePath(QStringLiteral("Scripts/../Tessary.mdb"))},
    };
    // The dotted path passes through Scripts, and the system resolves ".." only when that folder
    // exists.
    QDir().mkpath(data(QStringLiteral("Scripts")));
    const QByteArray live = readAll(m_database);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the message of the case before, so the count of 1 belongs to this one.
        messages().clear();
        fileDialogs().pushAnswer(c.path);
        CTransferArchive(app()).OnTransferToAnotherPc();
        ASSERT_EQ(messages().requests().size(), 1);
        EXPECT_EQ(messages().requests().back().stringId, 12063);
        EXPECT_EQ(readAll(m_database), live);
        // The bytes being the same is not enough; the open connection must also still answer.
        EXPECT_EQ(rows("SELECT [Name] FROM [T]"), QStringList({"here"}));
    }
}

// Settings that belong to this computer, against the values an archive from
// another one carries.
struct OwnSetting {
    const char* name;
    QString entry;
    // The type of the value decides how it is stored and read back: an int as a number, anything
    // else as text.
    QVariant here;
    QVariant there;
};

TEST_F(TransferArchiveTest, ImportKeepsThisComputersFolderAndBackupDestination) {
    const QString backups = QDir(tempDir()).filePath(QStringLiteral("backups"));
    const OwnSetting cases[] = {
        {"data folder", QStringLiteral("WorkingFolder"), m_data, QStringLiteral("/other/computer/data/")},
        {"backup destination", QStringLiteral("BackupAtShutdownTo"), 0, 1},
        {"FTP host", QStringLiteral("BackupAtShutdownHostname"), QStringLiteral("ftp.here.example"),
         QStringLiteral("ftp.elsewhere.example")},
        {"FTP user", QStringLiteral("BackupAtShutdownUsername"), QStringLiteral("me"),
         QStringLiteral("them")},
        {"FTP password", QStringLiteral("BackupAtShutdownPassword"), QStringLiteral("sealed here"),
         QStringLiteral("sealed there")},
        {"remote folder", QStringLiteral("BackupAtShutdownRemotePath"), QStringLiteral("/mine"),
         QStringLiteral("/theirs")},
        {"local folder", QStringLiteral("BackupAtShutdownLocalPath"), backups,
         QStringLiteral("/media/theirs")},
    };
    CRegBackup other;
    // Not one of the computer's own settings. It has to change to 7, which shows that the archived
    // settings were read and the others were held back on purpose.
    other.AddNumberValue(kTransferPreferences, QStringLiteral("Colour"), 7);
    for (const OwnSetting& c : cases) {
        if (c.there.typeId() == QMetaType::Int)
            other.AddNumberValue(kTransferPreferences, c.entry, quint32(c.there.toInt()));
        else
            other.AddStringValue(kTransferPreferences, c.entry, c.there.toString());
    }
    const QString registry = QDir(tempDir()).filePath(QStringLiteral("Registry.BIN"));
    ASSERT_TRUE(other.Save(registry));
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("in.ZIP"));
    writeZip(zip, CTransferArchive::kComment,
             {{QStringLiteral("Tessary.mdb"), readAll(m_database)},
              {QStringLiteral("Registry.BIN"), readAll(registry)}});
    // The local values are set after the archive's settings were saved, and each differs from its
    // archived counterpart.
    for (const OwnSetting& c : cases) {
        if (c.here.typeId() == QMetaType::Int)
            app().SetNumberSetting(kTransferPreferences, c.entry, c.here.toInt());
        else
            app().SetStringSetting(kTransferPreferences, c.entry, c.here.toString());
    }

    CTransferArchive archive(app());
    QString error;
    ASSERT_EQ(archive.ImportTransferArchive(zip, error), CTransferArchive::ImportResult::Imported)
        << error.toStdString();
    EXPECT_EQ(app().GetNumberSetting(kTransferPreferences, QStringLiteral("Colour"), 0), 7);
    for (const OwnSetting& c : cases) {
        SCOPED_TRACE(c.name);
        // The default of -1 matters because the backup destination here is 0: a default of 0 would
        // hide a lost setting.
        if (c.here.typeId() == QMetaType::Int)
            EXPECT_EQ(app().GetNumberSetting(kTransferPreferences, c.entry, -1), c.here.toInt());
        else
            EXPECT_EQ(app().GetStringSetting(kTransferPreferences, c.entry, QString()), c.here.toString());
    }
}

TEST_F(TransferArchiveTest, MoveFailingAfterOneFilePutsTheReplacedOnesBack) {
    writeAll(data(QStringLiteral("DefaultLabels.INI")), "old labels");
    // A file where the second entry needs a folder: that move fails, the first has been made.
    writeAll(data(QStringLiteral("CSS")), "a file, not a folder");
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("in.ZIP"));
    writeZip(zip, CTransferArchive::kComment,
             {{QStringLiteral("DefaultLabels.INI"), "new labels"},
              {QStringLiteral("CSS/Talk Request List/x.css"), "css"}});
    const auto before = snapshot();
    CTransferArchive archive(app());
    QString error;
    EXPECT_EQ(archive.ImportTransferArchive(zip, error), CTransferArchive::ImportResult::Failed);
    EXPECT_FALSE(error.isEmpty());
    // The first entry had already replaced the labels file, so equal snapshots mean that "old
    // labels" was put back and the new file is gone.
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(db().IsOpen());
}

TEST_F(TransferArchiveTest, ReplacedFilesTheTrashRefusesAreKeptInTheDataFolder) {
    fullDataFolder();
    // The kept folder is named after the time of the import: 6 May 2024, 07:08 becomes
    // D20240506-T0708. A running clock would make the name unpredictable.
    clock().set(QDateTime(QDate(2024, 5, 6), QTime(7, 8)));
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("out.ZIP"));
    CTransferArchive archive(app());
    QString error;
    ASSERT_TRUE(archive.BuildTransferArchive(zip, error));
    writeAll(data(QStringLiteral("Scripts/a.CRS")), "changed here");
    const QByteArray live = readAll(m_database);
    // A data folder on a disk without a trash.
    archive.SetTrash([](const QString&) { return false; });
    fileDialogs().pushAnswer(zip);
    messages().pushAnswer(IDYES);
    ASSERT_TRUE(archive.OnTransferFromAnotherPc());

    const QString kept = data(QStringLiteral("ZVQ-REPLACED-D20240506-T0708"));
    EXPECT_EQ(archive.GetKeptFolder(), kept);
    // The kept folder repeats the layout of the data folder, with the contents from just before
    // the import.
    EXPECT_EQ(readAll(QDir(kept).filePath(QStringLiteral("Scripts/a.CRS"))), "changed here");
    EXPECT_EQ(readAll(QDir(kept).filePath(QStringLiteral("Tessary.mdb"))), live);
    EXPECT_EQ(readAll(data(QStringLiteral("Scripts/a.CRS"))), "script a");
    const QStringList texts = MessageTexts(messages());
    ASSERT_GE(texts.size(), 2);
    // The user is told where the old files are before the usual closing message, so the path is in
    // the last text but one.
    EXPECT_TRUE(texts[texts.size() - 2].contains(kept)) << texts[texts.size() - 2].toStdString();
    EXPECT_EQ(messages().requests().back().stringId, 12186);
}

TEST_F(TransferArchiveTest, ArchivesBeyondTheLimitsAreRefusedBeforeAnythingIsWritten) {
    const QByteArray database = readAll(m_database);
    const QString many = QDir(tempDir()).filePath(QStringLiteral("many.ZIP"));
    QList<QPair<QString, QByteArray>> entries{{QStringLiteral("Tessary.mdb"), database}};
    // 10000 scripts and the database make 10001 entries, one more than allowed.
    for (int i = 0; i < 10000; ++i)
        entries.push_back({QStringLiteral("Scripts/%1.CRS").arg(i), QByteArray()});
    writeZip(many, CTransferArchive::kComment, entries);
    const QString big = QDir(tempDir()).filePath(QStringLiteral("big.ZIP"));
    writeZerosZip(big, database, QStringLiteral("DefaultLabels.INI"), zip_uint64_t(256) << 20);
    // The archive itself stays below 1 MB, so its size on disk says nothing about the space it
    // needs when unpacked.
    ASSERT_LT(QFileInfo(big).size(), 1 << 20);
    const QString huge = QDir(tempDir()).filePath(QStringLiteral("huge.ZIP"));
    writeZerosZip(huge, database, QStringLiteral("DefaultLabels.INI"), 4096);
    // The entry holds 4096 bytes but declares 4294967280, which is 16 short of 4 GB. Together with
    // the database, the declared sizes pass the limit of 4096 MB, so the sum has to be kept in
    // more than 32 bits.
    declareSize(huge, QStringLiteral("DefaultLabels.INI"), 0xfffffff0u);

    struct Case {
        const char* name;
        QString zip;
        qint64 free;
        QString error;
    };
    // So much free space that the first and third cases can fail only on the limit they are meant
    // for.
    const qint64 plenty = qint64(1) << 50;
    // The second message gives 257 and 64: 256 MB of zeros and the database, rounded up to whole
    // megabytes, against the free space.
    const Case cases[] = {
        {"10,001 entries", many, plenty, app().FormatString(330050, {10001, 10000})},
        {"256 MB with 64 MB free", big, qint64(64) << 20, app().FormatString(330052, {257, 64})},
        {"over 4 GB in all", huge, plenty, app().FormatString(330051, {4096})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = snapshot();
        CTransferArchive archive(app());
        // Takes the place of the disk's real free space. It refers to the case, which outlives the
        // archive.
        archive.SetFreeSpace([&c](const QString&) { return c.free; });
        ExtractionProgress progress;
        archive.SetProgress(&progress);
        QString error;
        EXPECT_EQ(archive.ImportTransferArchive(c.zip, error), CTransferArchive::ImportResult::Refused);
        // The whole text is compared, so being refused for another reason does not pass.
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(db().IsOpen());
    }
}

TEST_F(TransferArchiveTest, ExtractionStopsWhereAnEntryPassesItsDeclaredSize) {
    const QString zip = QDir(tempDir()).filePath(QStringLiteral("bomb.ZIP"));
    writeZerosZip(zip, readAll(m_database), QStringLiteral("DefaultLabels.INI"), zip_uint64_t(256) << 20);
    // The declared 1000 bytes pass the checks made beforehand, although 256 MB would come out. The
    // excess can be noticed only while unpacking, which is why the result is Failed and not
    // Refused.
    declareSize(zip, QStringLiteral("DefaultLabels.INI"), 1000);
    const auto before = snapshot();
    CTransferArchive archive(app());
    ExtractionProgress progress;
    archive.SetProgress(&progress);
    QString error;
    EXPECT_EQ(archive.ImportTransferArchive(zip, error), CTransferArchive::ImportResult::Failed);
    EXPECT_EQ(error, app().FormatString(330053, {QStringLiteral("DefaultLabels.INI")}));
    // No report may go above the declared total, so extraction has to stop before it counts the
    // surplus bytes.
    EXPECT_FALSE(progress.beyondDeclared);
    // Whatever was unpacked up to that point must be gone again.
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(db().IsOpen());
}

} // namespace
