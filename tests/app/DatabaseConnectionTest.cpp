/*
 * Exercises how the application object handles its database file: choosing a driver, opening and
 * closing, reading the stored password, logging backups and making temporary files. Tests that
 * need a file place it in a temporary directory and set its path on the app before acting. They
 * then read back the settings, the recorded message requests or the bytes of the log, so a silent
 * failure can be told from a reported one.
 */
#include "Archive.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <ctime>

namespace {

class DatabaseConnectionTest : public AppTest {
protected:
    QString dbPath() const { return QDir(tempDir()).filePath(QStringLiteral("Tessary.mdb")); }

    // The file is created before the app is pointed at it; opening is left to the test.
    void useNewDatabase() {
        CDatabase::Create(dbPath());
        app().SetDatabasePath(dbPath());
    }
};

TEST_F(DatabaseConnectionTest, DriverChoiceIsRecordedWhereEachChooserWritesIt) {
    const QString chosen = app().SelectOdbcDriver();
    // Rules out an empty name, which would let the comparisons below pass, since both settings
    // reads fall back to an empty string.
    EXPECT_TRUE(chosen.contains(QStringLiteral("(*.mdb, *.accdb)")));
    EXPECT_EQ(app().GetStringSetting("Preferences", "JET Connection Driver", ""), chosen);
    // Called before the Options entry is read, so that check covers the state after both choosers
    // have run.
    EXPECT_EQ(app().GetOdbcDriverName(), chosen);
    EXPECT_EQ(app().GetStringSetting("Options", "JET Connection Driver", ""), chosen);
}

TEST_F(DatabaseConnectionTest, OpenAndItsFailures) {
    app().SetDatabasePath(dbPath());
    EXPECT_FALSE(app().OpenDatabase()); // missing file: silently
    EXPECT_TRUE(messages().requests().isEmpty());

    // The path now exists but holds no database, so this failure is reported. Requests add up over
    // the test, so a count of 1 also confirms that the first attempt stayed silent.
    writeAll(dbPath(), "This is not a database at all, just some text.\n");
    EXPECT_FALSE(app().OpenDatabase());
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_TRUE(messages().requests().front().text.startsWith(QStringLiteral("Database error: ")));
    EXPECT_EQ(messages().requests().front().icon, MsgIcon::None);
    EXPECT_FALSE(app().GetDatabase()->IsOpen());

    // The text file has to go before a real database is created at the same path.
    QFile::remove(dbPath());
    useNewDatabase();
    ASSERT_TRUE(app().OpenDatabase());
    EXPECT_TRUE(app().OpenDatabase()); // already open
    app().CloseDatabase();
    EXPECT_FALSE(app().GetDatabase()->IsOpen());
}

TEST_F(DatabaseConnectionTest, PlainFileWithLeftoverStoredPasswordOpensAndClearsIt) {
    useNewDatabase();
    app().GetToolsLibrary().Create();
    QString stored;
    // With true, the plain text is turned into the stored form and put in the first argument.
    app().GetToolsLibrary().EncryptDecryptText(stored, QStringLiteral("old secret"), true);
    app().SetStringSetting("Preferences", "JET Connection Info", stored);
    ASSERT_TRUE(app().OpenDatabase());
    EXPECT_TRUE(messages().requests().isEmpty());
    // The fallback "x" tells an emptied entry from a missing one: the setting must read back as
    // empty text.
    EXPECT_EQ(app().GetStringSetting("Preferences", "JET Connection Info", "x"), QString());
}

TEST_F(DatabaseConnectionTest, UndecipherableStoredPasswordShows1682EachTime) {
    app().GetToolsLibrary().Create();
    app().SetStringSetting("Preferences", "JET Connection Info", QStringLiteral("not a stored form"));
    // With false the setting comes back as it stands. The two requests counted below match the two
    // decoding calls, so the first failure does not silence the second.
    EXPECT_EQ(app().GetDatabasePassword(false), QStringLiteral("not a stored form"));
    EXPECT_EQ(app().GetDatabasePassword(true), QString());
    EXPECT_EQ(app().GetDatabasePassword(true), QString());
    ASSERT_EQ(messages().requests().size(), 2);
    EXPECT_EQ(messages().requests().front().stringId, 1682);
    EXPECT_EQ(messages().requests().front().text, QStringLiteral("Unable to decrypt password!"));
    EXPECT_EQ(messages().requests().front().icon, MsgIcon::Error);
}

TEST_F(DatabaseConnectionTest, AccdbNames) {
    // Letter case is ignored, and the extension must end the name: "/x/T.accdb.bak" is not a
    // match, nor is an empty path.
    const struct {
        const char* path;
        bool accdb;
    } cases[] = {{"/x/Tessary.accdb", true}, {"/x/T.ACCDB", true},      {"/x/T.AcCdB", true},
                 {"/x/T.accdb.bak", false},  {"/x/Tessary.mdb", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(CLumevoApp::IsAccdbFile(QString::fromUtf8(c.path)), c.accdb) << c.path;
}

TEST_F(DatabaseConnectionTest, LogRecordsKeepTheBackupPathAndNeverThePassword) {
    const QString log = QDir(tempDir()).filePath(QStringLiteral("Tessary.log"));
    app().SetLogFilePath(log);
    // 3 + 297 gives 300 characters, too many for a one-byte length, so this record needs the
    // longer form.
    const QString longPath = QStringLiteral("/b/") + QString(297, u'x');
    app().WriteDatabaseLog(QStringLiteral("/b/first.zip"), QStringLiteral("STOREDFORM"));
    app().WriteDatabaseLog(longPath, QString());

    const QByteArray bytes = readAll(log);
    EXPECT_FALSE(bytes.contains("STOREDFORM"));
    // 12-byte date, then the 300-character path with its 16-bit length form.
    const qsizetype second = bytes.indexOf(QByteArray::fromHex("fffeffff2c01"));
    // 300 is 0x012C, stored low byte first as 2c 01. The match lies beyond 0 because the first
    // record comes before it.
    ASSERT_GT(second, 0);

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CArchive archive(&file, CArchive::load);
    // Reads must follow the order of writing: date, path, date, path. The final AtEnd check shows
    // that nothing else was stored with them.
    const CArchiveDate first = archive.ReadDate();
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.ToDateTime(Qt::UTC), clock().now().toUTC());
    EXPECT_EQ(archive.ReadString(), QStringLiteral("/b/first.zip"));
    // Read just to move on to the second path.
    archive.ReadDate();
    EXPECT_EQ(archive.ReadString(), longPath);
    EXPECT_TRUE(archive.AtEnd());
}

TEST_F(DatabaseConnectionTest, LogDateIsTheUtcMomentAlsoWhereLocalClocksSkipAnHour) {
    // 02:30 UTC on 10 March 2024 is a wall time New York's clocks skip.
    const QByteArray oldZone = qgetenv("TZ");
    qputenv("TZ", "America/New_York");
    // Makes the C library take up the changed TZ before the log is written.
    tzset();
    const QString log = QDir(tempDir()).filePath(QStringLiteral("Tessary.log"));
    app().SetLogFilePath(log);
    const QDateTime moment(QDate(2024, 3, 10), QTime(2, 30), Qt::UTC);
    clock().set(moment);
    app().WriteDatabaseLog(QStringLiteral("/b/first.zip"), QString());
    // A null value means TZ was not set at all, so it is removed again instead of being set to an
    // empty text.
    if (oldZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldZone);
    // The old zone is back before the ASSERT below, which could leave the test early and pass New
    // York time on to later tests.
    tzset();

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CArchive archive(&file, CArchive::load);
    EXPECT_EQ(archive.ReadDate().ToDateTime(Qt::UTC), moment);
}

TEST_F(DatabaseConnectionTest, TempFilesAreCreatedEmptyAndUnique) {
    const QString a = CLumevoApp::GetTempFilePath();
    const QString b = CLumevoApp::MakeTempFilePath();
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).isFile());
    EXPECT_EQ(QFileInfo(a).size(), 0);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QStringLiteral("ZVQ")));
    // Both calls are static and are given no directory, so the test deletes the files itself.
    QFile::remove(a);
    QFile::remove(b);
}

TEST_F(DatabaseConnectionTest, InstalledComponentQueries) {
    EXPECT_TRUE(app().IsJetEngineInstalled());
    EXPECT_TRUE(app().IsAccessRuntime15OrLater());
    EXPECT_TRUE(app().DetectWord());
    EXPECT_TRUE(app().IsWordAvailable());
}

} // namespace
