/*
 * Runs database and transfer backups to a local folder and to an FTP server started by the test,
 * and checks the reminder that offers them. Each test writes preferences, calls CDatabaseBackup,
 * and then looks at the messages shown, the files that arrived and the recorded time of the last
 * backup. The clock is fixed, so file names and times can be compared exactly. Database copies are
 * opened again and must contain the row that the fixture put in.
 */
#include "DatabaseBackup.h"
#include "BackupSettings.h"
#include "Database.h"
#include "FtpClient.h"
#include "FtpTestServer.h"
#include "PreferencesSection.h"
#include "TestEnvironment.h"
#include "TrayIcon.h"

#include <QDir>
#include <QFile>

namespace {

// Records balloons and mimics the icon's state: a balloon shows it, Remove hides it, and the
// recorded balloons stay for the checks. The event handler is dropped, so tests pass tray events
// to OnTrayNotify themselves.
class FakeTray : public ITrayIcon {
public:
    void ShowBalloon(const QString& title, const QString& text, const QString& tip) override {
        balloons << QStringList{title, text, tip};
        shown = true;
    }
    bool IsShown() const override { return shown; }
    void Remove() override { shown = false; }
    void SetEventHandler(std::function<void(int)>) override {}
    QList<QStringList> balloons;
    bool shown = false;
};

class DatabaseBackupTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The tools library holds the key for the FTP password; without it
        // CBackupSettings::WriteSettings stores nothing.
        ASSERT_TRUE(app().CreateToolsLibrary().isEmpty());
        // File names go down to the minute (T1430), while the 12 seconds let recordedBackupTime
        // see whether the full time was stored.
        clock().set(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 12)));
        m_data = app().GetWorkingFolder();
        m_database = QDir(m_data).filePath(QStringLiteral("Tessary.accdb"));
        CDatabase::Create(m_database);
        app().SetDatabasePath(m_database);
        ASSERT_TRUE(app().OpenDatabase());
        db().ExecuteSQL(QStringLiteral("CREATE TABLE [T] ([Name] VARCHAR(20))"));
        db().ExecuteSQL(QStringLiteral("INSERT INTO [T] ([Name]) VALUES ('kept')"));
        m_backups = QDir(tempDir()).filePath(QStringLiteral("backups"));
        QDir().mkpath(m_backups);
    }
    // As the tests use them: what is 0 for nothing, 1 for a transfer archive, 2 for the database;
    // mode 1 asks before a backup and 0 does not; destination is 0 for the local folder and 1 for
    // FTP; prompt is 0 for no reminder, then 1 daily, 2 weekly, 3 monthly.
    void settings(int what, int mode, int destination, int prompt = 0) {
        app().SetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownWhat"), what);
        app().SetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownMode"), mode);
        app().SetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownTo"), destination);
        app().SetNumberSetting(kPreferences, QStringLiteral("BackupPromptMode"), prompt);
        app().SetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownLocalPath"), m_backups + u'/');
    }
    // Looks at the stored value itself, because GetLastBackupDate answers with the present time
    // when nothing is stored.
    bool hasLastBackupDate() {
        return app().Settings().GetBinary(kPreferences, QStringLiteral("BackupLastBackupDate")).has_value();
    }
    QStringList backups() const { return QDir(m_backups).entryList(QDir::Files); }
    // Whether the last backup's time is the clock's time of the backup, read
    // on a later day so that the default (now) cannot pass for it.
    bool recordedBackupTime() {
        const QDateTime backedUp = clock().now();
        clock().set(backedUp.addDays(3));
        const QDateTime recorded = CBackupSettings::GetLastBackupDate(app());
        // Put back before comparing, since the tests go on using the clock for file names and due
        // dates.
        clock().set(backedUp);
        return recorded == backedUp;
    }
    // Rows of the backup opened with the key.
    QStringList rowsOf(const QString& path, const QByteArray& key) {
        // Uses a connection of its own, so the application's open database is not touched. A key
        // that does not fit makes this throw CDBException, which the test of the protected
        // database relies on.
        CDatabase copy;
        copy.Open(path, key);
        CRecordset rs(&copy);
        rs.Open(CRecordset::snapshot, QStringLiteral("SELECT [Name] FROM [T]"), CRecordset::readOnly);
        QStringList names;
        for (; !rs.IsEOF(); rs.MoveNext())
            names << rs.GetFieldValue(short(0));
        return names;
    }
    QString m_data, m_database, m_backups;
};

TEST_F(DatabaseBackupTest, NamesComeFromTheClock) {
    const QDateTime when(QDate(2024, 3, 15), QTime(14, 30));
    // The extension of a database backup comes from the live file, here `.accdb`, whereas a
    // transfer backup ends in `.ZIP` whatever the database is called.
    EXPECT_EQ(CDatabaseBackup::DatabaseBackupName(when, QStringLiteral("/d/Tessary.accdb")),
              QStringLiteral("ZVQ-DATABASE-D20240315-T1430.accdb"));
    EXPECT_EQ(CDatabaseBackup::TransferBackupName(when), QStringLiteral("ZVQ-TRANSFER-D20240315-T1430.ZIP"));
}

TEST_F(DatabaseBackupTest, WhatZeroDoesNothing) {
    // Mode 1 would ask and the daily prompt would remind, so the silence below comes from what
    // being 0, which overrides both.
    settings(0, 1, 0, 1);
    CDatabaseBackup backup(app());
    backup.BackupDatabase(false);
    FakeTray tray;
    backup.OnTimer(1, tray);
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_TRUE(tray.balloons.isEmpty());
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(DatabaseBackupTest, LocalDatabaseBackupAsksInModeOneAndStoresTheDate) {
    settings(2, 1, 0);
    CDatabaseBackup backup(app());
    messages().pushAnswer(IDNO);
    // False lets mode 1 ask first. No ends the backup without a file and without a date, so the
    // reminder stays due.
    backup.BackupDatabase(false);
    EXPECT_EQ(messages().requests().back().stringId, 5096);
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_FALSE(hasLastBackupDate());

    messages().clear();
    // True skips the question even in mode 1: the single message is the report of success.
    backup.BackupDatabase(true);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().back().stringId, 5099);
    EXPECT_EQ(backups(), QStringList{"ZVQ-DATABASE-D20240315-T1430.accdb"});
    EXPECT_TRUE(recordedBackupTime());
    EXPECT_EQ(rowsOf(QDir(m_backups).filePath(backups().front()), {}), QStringList{"kept"});
}

TEST_F(DatabaseBackupTest, LocalTransferBackupMovesTheArchive) {
    settings(1, 0, 0);
    CDatabaseBackup backup(app());
    backup.BackupDatabase(false);
    EXPECT_EQ(messages().requests().back().stringId, 5094);
    // The archive is the sole file in the target folder, so no partial or temporary file is left
    // beside it.
    EXPECT_EQ(backups(), QStringList{"ZVQ-TRANSFER-D20240315-T1430.ZIP"});
    EXPECT_TRUE(recordedBackupTime());
}

TEST_F(DatabaseBackupTest, BackupOfProtectedDatabaseStaysEncrypted) {
    // Done before the backup, so that the live file is already encrypted when it is copied.
    ASSERT_TRUE(app().ChangeDatabasePassword(QString(), QStringLiteral("secret")));
    settings(2, 0, 0);
    CDatabaseBackup backup(app());
    backup.BackupDatabase(false);
    ASSERT_EQ(backups().size(), 1);
    const QString file = QDir(m_backups).filePath(backups().front());
    // A plain SQLite file starts with this text; an encrypted one does not.
    EXPECT_FALSE(readAll(file).startsWith("SQLite format 3"));
    EXPECT_EQ(rowsOf(file, "secret"), QStringList{"kept"});
    // Without the key the copy cannot be read, so the backup has kept the password of the
    // original.
    EXPECT_THROW(rowsOf(file, {}), CDBException);
}

TEST_F(DatabaseBackupTest, BackupCommandRefusesTheLiveFileUnderAnyName) {
    const QString linked = QDir(tempDir()).filePath(QStringLiteral("linked"));
    // Gives the data folder a second path, so comparing path texts alone would not recognise the
    // live file.
    ASSERT_TRUE(QFile::link(m_data, linked));
    // The folder has to exist, or the path through `sub/..` could not be followed on Linux.
    QDir().mkpath(QDir(m_data).filePath(QStringLiteral("sub")));
    struct Case {
        const char* name;
        QString path;
    };
    const Case cases[] = {
        {"in another case", QDir(m_data).filePath(QStringLiteral("TESSARY.ACCDB"))},
        {"through a linked folder", QDir(linked).filePath(QStringLiteral("Tessary.accdb"))},
        {"with a dotted folder", QDir(m_data).filePath(QStringLiteral("sub/../Tessary.accdb"))},
    };
    // Kept to show that the live file is untouched: writing a copy onto its own source could
    // destroy both.
    const QByteArray live = readAll(m_database);
    CDatabaseBackup backup(app());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fileDialogs().pushAnswer(c.path);
        backup.OnBackupDatabase();
        EXPECT_EQ(messages().requests().back().stringId, 12063);
        EXPECT_EQ(readAll(m_database), live);
    }

    const QString target = QDir(m_backups).filePath(QStringLiteral("copy.accdb"));
    fileDialogs().pushAnswer(target);
    backup.OnBackupDatabase();
    EXPECT_EQ(messages().requests().back().stringId, 12061);
    EXPECT_EQ(rowsOf(target, {}), QStringList{"kept"});
    // A copy made by this command does not count as the scheduled backup, so the reminder is not
    // put off by it.
    EXPECT_FALSE(hasLastBackupDate());
}

TEST_F(DatabaseBackupTest, FtpUploadArrivesWholeAndAMissingFolderUploadsNothing) {
    const QString root = QDir(tempDir()).filePath(QStringLiteral("ftproot"));
    QDir().mkpath(root + QStringLiteral("/in"));
    FtpTestServer server;
    QString message;
    // FAIL returns from the test, with the server's own message as the reason.
    if (!server.start(root, tempDir(), {}, message)) FAIL() << message.toStdString();
    settings(2, 0, 1);
    app().SetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownHostname"),
                           QStringLiteral("127.0.0.1"));
    app().SetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownUsername"),
                           QString::fromLatin1(FtpTestServer::kUser));
    // SetFtpLogin takes all three values together, so host and user are read back first and passed
    // on with the password, which has to go through the enciphering.
    CBackupSettings stored(app());
    QString host, user, password;
    stored.GetFtpLogin(host, user, password);
    stored.SetFtpLogin(host, user, QString::fromLatin1(FtpTestServer::kPassword));
    stored.SetRemotePath(QStringLiteral("/missing"));
    stored.WriteSettings();
    CDatabaseBackup backup(app());
    // Lets the test point the client at the port its server got, which is not known beforehand.
    backup.SetFtpSetup([&](CFtpClient& ftp) { ftp.SetPort(server.port()); });

    backup.BackupDatabase(false);
    // The remote folder does not exist: the upload must fail with an error, record no date and not
    // fall back to another folder such as `/in`.
    EXPECT_EQ(messages().requests().back().icon, MsgIcon::Error);
    EXPECT_FALSE(hasLastBackupDate());
    EXPECT_TRUE(QDir(root + QStringLiteral("/in")).isEmpty());

    stored.SetRemotePath(QStringLiteral("/in"));
    stored.WriteSettings();
    // The same backup object now uses the new folder, so the settings are read at each backup and
    // not once in the constructor.
    backup.BackupDatabase(false);
    EXPECT_EQ(messages().requests().back().stringId, 5100);
    EXPECT_TRUE(hasLastBackupDate());
    const QString arrived = root + QStringLiteral("/in/ZVQ-DATABASE-D20240315-T1430.accdb");
    // Opening the uploaded copy and reading its row shows that the file arrived whole, not just
    // that a file of that name exists.
    EXPECT_EQ(rowsOf(arrived, {}), QStringList{"kept"});
}

TEST_F(DatabaseBackupTest, FtpBackupSendsWhatTheSettingsNameAndRecordsTheTime) {
    const QString root = QDir(tempDir()).filePath(QStringLiteral("ftproot"));
    QDir().mkpath(root + QStringLiteral("/in"));
    FtpTestServer server;
    QString message;
    if (!server.start(root, tempDir(), {}, message)) FAIL() << message.toStdString();
    // An empty arrives means that the backup has to fail and nothing may reach the server.
    struct Case {
        const char* name;
        int what;
        int port;
        int messageId;
        QString arrives;
    };
    const Case cases[] = {
        {"database", 2, server.port(), 5100, QStringLiteral("ZVQ-DATABASE-D20240315-T1430.accdb")},
        {"transfer archive", 1, server.port(), 5091, QStringLiteral("ZVQ-TRANSFER-D20240315-T1430.ZIP")},
        {"no server", 2, FtpTestServer::closedPort(), 5090, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one server and one set of preferences, so date, remote folder and
        // messages are cleared first; otherwise a result of the case before could pass for this
        // one.
        app().Settings().Remove(kPreferences, QStringLiteral("BackupLastBackupDate"));
        QDir(root + QStringLiteral("/in")).removeRecursively();
        QDir().mkpath(root + QStringLiteral("/in"));
        messages().clear();
        settings(c.what, 0, 1);
        CBackupSettings stored(app());
        stored.SetFtpLogin(QStringLiteral("127.0.0.1"), QString::fromLatin1(FtpTestServer::kUser),
                           QString::fromLatin1(FtpTestServer::kPassword));
        stored.SetRemotePath(QStringLiteral("/in"));
        stored.WriteSettings();
        CDatabaseBackup backup(app());
        // The third case uses a port where nobody listens, which makes the connection fail
        // although host and login are the same.
        backup.SetFtpSetup([&c](CFtpClient& ftp) { ftp.SetPort(c.port); });
        backup.BackupDatabase(false);
        ASSERT_EQ(messages().requests().size(), 1);
        const QStringList arrived = QDir(root + QStringLiteral("/in")).entryList(QDir::Files);
        if (c.arrives.isEmpty()) {
            EXPECT_EQ(messages().requests().back().icon, MsgIcon::Error);
            // Just the start is compared, with the second argument left empty, because the text
            // that follows there is the reason for the failure.
            EXPECT_TRUE(MessageTexts(messages())
                            .back()
                            .startsWith(app().FormatString(5090, {QStringLiteral("127.0.0.1"), QString()})));
            EXPECT_FALSE(hasLastBackupDate());
            EXPECT_TRUE(arrived.isEmpty());
            continue;
        }
        EXPECT_EQ(messages().requests().back().stringId, c.messageId);
        EXPECT_EQ(arrived, QStringList{c.arrives});
        EXPECT_TRUE(recordedBackupTime());
        // With FTP as the destination no copy may be left in the local backup folder, although its
        // path is set.
        EXPECT_TRUE(backups().isEmpty());
        const QString file = root + QStringLiteral("/in/") + c.arrives;
        // A database copy is opened and read; an archive is recognised by the signature that
        // starts a ZIP file's first entry.
        if (c.what == 2)
            EXPECT_EQ(rowsOf(file, {}), QStringList{"kept"});
        else
            EXPECT_TRUE(readAll(file).startsWith("PK\x03\x04"));
    }
}

TEST_F(DatabaseBackupTest, ReminderByIntervalAndDays) {
    const QDateTime now(QDate(2024, 3, 15), QTime(14, 30));
    struct Case {
        const char* name;
        int prompt;
        QDateTime last;
        bool due;
    };
    // The limits themselves count as due: 7 days for weekly and 30 for monthly, while 29 days are
    // not enough. A last backup in the future is not due, and prompt 0 stays silent even after 100
    // days.
    const Case cases[] = {
        {"weekly, 3 days ago", 2, now.addDays(-3), false},
        {"weekly, 7 days ago", 2, now.addDays(-7), true},
        {"weekly, earlier today", 2, now.addSecs(-3600), true},
        {"daily, yesterday", 1, now.addDays(-1), true},
        {"daily, in the future", 1, now.addDays(2), false},
        {"monthly, 29 days", 3, now.addDays(-29), false},
        {"monthly, 30 days", 3, now.addDays(-30), true},
        {"never", 0, now.addDays(-100), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDatabaseBackup::IsReminderDue(c.prompt, c.last, now), c.due) << c.name;
}

TEST_F(DatabaseBackupTest, TimerShowsOneBalloonAndAClickBacksUpWithoutAsking) {
    settings(2, 1, 0, 2);
    // Eight days ago is past the seven of the weekly prompt, so the reminder is due from the
    // start.
    CBackupSettings::SetLastBackupDate(app(), clock().now().addDays(-8));
    CDatabaseBackup backup(app());
    FakeTray tray;
    // Timer 2 is not the reminder's timer and must be ignored.
    backup.OnTimer(2, tray);
    EXPECT_TRUE(tray.balloons.isEmpty());
    backup.OnTimer(1, tray);
    // The second tick finds the reminder already shown and must not add another balloon.
    backup.OnTimer(1, tray);
    ASSERT_EQ(tray.balloons.size(), 1);
    EXPECT_EQ(tray.balloons[0], QStringList({"Tessary", app().LoadString(5105),
                                             QStringLiteral("Tessary\r\n") + app().LoadString(5105)}));
    // A tray event other than a click on the balloon leaves the icon in place.
    backup.OnTrayNotify(0x200, tray);
    EXPECT_TRUE(tray.shown);
    // The click counts as consent: the icon goes and the backup runs without the question that
    // mode 1 would ask, so the report 5099 is the one message.
    backup.OnTrayNotify(ITrayIcon::BalloonClicked, tray);
    EXPECT_FALSE(tray.shown);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().back().stringId, 5099);
    EXPECT_EQ(backups().size(), 1);
}

TEST_F(DatabaseBackupTest, LastBackupDateNeedsEightBytes) {
    // A value of any other size, missing bytes as well as extra ones, is not read as a date, and
    // the present time is returned instead.
    for (const int size : {0, 4, 16}) {
        app().Settings().SetBinary(kPreferences, QStringLiteral("BackupLastBackupDate"),
                                   QByteArray(size, '\1'));
        EXPECT_EQ(CBackupSettings::GetLastBackupDate(app()), clock().now()) << size;
    }
    // Far from the fixed clock, so the fallback to the present time cannot pass for the stored
    // date.
    const QDateTime when(QDate(2023, 1, 2), QTime(3, 4, 5));
    CBackupSettings::SetLastBackupDate(app(), when);
    EXPECT_EQ(app().Settings().GetBinary(kPreferences, QStringLiteral("BackupLastBackupDate"))->size(), 8);
    EXPECT_EQ(CBackupSettings::GetLastBackupDate(app()), when);
}

TEST_F(DatabaseBackupTest, DefaultsAndTheFtpPasswordIsStoredEnciphered) {
    // Created before any backup preference is written, so the getters show the defaults: no
    // backup, ask first, local folder, no reminder, and the working folder as the target.
    CBackupSettings defaults(app());
    EXPECT_EQ(defaults.GetBackupWhat(), 0);
    EXPECT_EQ(defaults.GetBackupMode(), 1);
    EXPECT_EQ(defaults.GetBackupDestination(), 0);
    EXPECT_EQ(defaults.GetBackupPromptMode(), 0);
    EXPECT_EQ(defaults.GetLocalPath(), app().GetWorkingFolder());
    defaults.SetFtpLogin(QStringLiteral("h"), QStringLiteral("u"), QStringLiteral("pw"));
    defaults.WriteSettings();
    const QString stored =
        app().GetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownPassword"), QString());
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(stored, QStringLiteral("pw"));
    QString host, user, password;
    // Read through a new object, so the password has to be deciphered from the stored text.
    CBackupSettings(app()).GetFtpLogin(host, user, password);
    EXPECT_EQ(password, QStringLiteral("pw"));
}

} // namespace
