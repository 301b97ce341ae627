/*
 * Checks how a backup replaces the live database, and how the backup history and the restore
 * dialog supply the file and password for it. The fixture opens a live Tessary.mdb holding a
 * one-row Marker table, so reading that row after a restore tells which file is now open. Restores
 * set the former live file aside as Tessary.bak beside it, and the tests follow both files through
 * success, failure and refusal. Outcomes are read from the last message id, such as 12068 after
 * success and 12067 after a failed upgrade. Conversion between the mdb and accdb modes is covered
 * with the same marker.
 */
#include "DatabaseRestore.h"
#include "Archive.h"
#include "BackupHistory.h"
#include "Database.h"
#include "DatabaseCopy.h"
#include "DefaultDatabaseBuilder.h"
#include "RestoreMDBDlg.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

const QString kRestorePreferences = QStringLiteral("Preferences");

class DatabaseRestoreTest : public AppTest {
protected:
    // The mode is set to 0 (mdb) and the path to the marked file before OpenDatabase, since the
    // tests count on starting from that file in that mode.
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(app().CreateToolsLibrary().isEmpty());
        m_data = app().GetWorkingFolder();
        m_live = QDir(m_data).filePath(QStringLiteral("Tessary.mdb"));
        build(m_live, QStringLiteral("live"));
        app().SetNumberSetting(kRestorePreferences, QStringLiteral("AccDbMode"), 0);
        app().SetDatabasePath(m_live);
        ASSERT_TRUE(app().OpenDatabase());
    }
    // A full database with a marker table.
    void build(const QString& path, const QString& marker) {
        // The helper returns void because ASSERT_TRUE leaves the function with a plain return. The
        // marker is bound as a parameter and must fit VARCHAR(20).
        QString error;
        ASSERT_TRUE(CDefaultDatabaseBuilder::Build(app(), path, 0, error)) << error.toStdString();
        CDatabase database;
        database.Open(path);
        database.ExecuteSQL(QStringLiteral("CREATE TABLE [Marker] ([Name] VARCHAR(20))"));
        database.ExecuteSQL(QStringLiteral("INSERT INTO [Marker] ([Name]) VALUES (?)"), {marker});
    }
    // Reads through the application's open database, so after a restore it shows the content of
    // whichever file took over.
    QStringList marker() { return rows("SELECT [Name] FROM [Marker]"); }
    bool restore(const CRestoreMDBDlg& dialog) {
        return CDatabaseRestore(app()).RestoreDatabase(dialog.GetSelectedBackupFile(),
                                                       dialog.GetSelectedPassword(), dialog.IsFtpBackup());
    }
    QString m_data, m_live;
};

TEST_F(DatabaseRestoreTest, SafetyPathReplacesOnlyTheFinalExtension) {
    EXPECT_EQ(CDatabaseRestore::SafetyPath(QStringLiteral("/d/x.mdb.data/Tessary.mdb")),
              QStringLiteral("/d/x.mdb.data/Tessary.bak"));
    // Only the last suffix goes, in upper case too: my.accdb.copy.ACCDB becomes my.accdb.copy.bak,
    // with the inner .accdb left alone.
    EXPECT_EQ(CDatabaseRestore::SafetyPath(QStringLiteral("/d/my.accdb.copy.ACCDB")),
              QStringLiteral("/d/my.accdb.copy.bak"));
    EXPECT_NE(CDatabaseRestore::SafetyPath(QStringLiteral("/d/Tessary.bak")),
              QStringLiteral("/d/Tessary.bak.x"));
}

TEST_F(DatabaseRestoreTest, AccdbBackupOverMdbSwitchesTheModeAndKeepsTheBak) {
    const QString backup = QDir(tempDir()).filePath(QStringLiteral("ZVQ-DATABASE-D20240315-T1430.accdb"));
    build(backup, QStringLiteral("restored"));
    // This is plain text and not a database, so finding a Marker table in Tessary.bak later proves
    // that the former live file replaced it.
    writeAll(QDir(m_data).filePath(QStringLiteral("Tessary.bak")), "older safety copy");
    app().SetStringSetting(kRestorePreferences, QStringLiteral("JET Connection Info"), QStringLiteral("kept"));
    CDatabaseRestore restore(app());
    ASSERT_TRUE(restore.RestoreDatabase(backup, QString(), false));
    EXPECT_EQ(messages().requests().back().stringId, 12068);
    EXPECT_TRUE(app().IsAccdbMode());
    // The live name takes its extension from the backup: Tessary.mdb gives way to Tessary.accdb.
    // The old .mdb name must then be gone, because that file has become the .bak.
    EXPECT_EQ(app().GetDatabasePath(), QDir(m_data).filePath(QStringLiteral("Tessary.accdb")));
    EXPECT_EQ(marker(), QStringList{"restored"});
    EXPECT_FALSE(QFileInfo::exists(m_live));
    CDatabase safety;
    safety.Open(QDir(m_data).filePath(QStringLiteral("Tessary.bak")));
    EXPECT_TRUE(safety.HasTable(QStringLiteral("Marker")));
    // The restored file is plain, so the stored password it was restored with is a leftover and goes.
    EXPECT_EQ(
        app().GetStringSetting(kRestorePreferences, QStringLiteral("JET Connection Info"), QStringLiteral("x")),
        QString());
}

TEST_F(DatabaseRestoreTest, FailingUpgradePutsThePreviousFileBackOpen) {
    const QString backup = QDir(tempDir()).filePath(QStringLiteral("b.mdb"));
    build(backup, QStringLiteral("restored"));
    writeAll(QDir(m_data).filePath(QStringLiteral("Tessary.bak")), "older safety copy");
    CDatabaseRestore restore(app());
    // Stands in for the upgrade step and reports failure, which forces the restore to roll back
    // after the backup has been brought in.
    restore.SetUpgrade([](QString&) { return false; });
    EXPECT_FALSE(restore.RestoreDatabase(backup, QStringLiteral("sealed"), false));
    EXPECT_EQ(messages().requests().back().stringId, 12067);
    EXPECT_TRUE(db().IsOpen());
    EXPECT_EQ(app().GetDatabasePath(), m_live);
    EXPECT_EQ(marker(), QStringList{"live"});
    // The rollback covers the earlier safety copy as well, which must return with the same bytes.
    EXPECT_EQ(readAll(QDir(m_data).filePath(QStringLiteral("Tessary.bak"))), "older safety copy");
    // The password "sealed" given to the failed restore must not stay in the settings. The default
    // "x" tells a stored empty value from a missing one.
    EXPECT_EQ(
        app().GetStringSetting(kRestorePreferences, QStringLiteral("JET Connection Info"), QStringLiteral("x")),
        QString());
}

// Source and target are the same file here, so moving the live file aside first must not lose the
// source. The content survives and a .bak still appears.
TEST_F(DatabaseRestoreTest, TheLiveFileIsNeverItsOwnSafetyCopy) {
    CDatabaseRestore restore(app());
    ASSERT_TRUE(restore.RestoreDatabase(m_live, QString(), false));
    EXPECT_EQ(marker(), QStringList{"live"});
    EXPECT_TRUE(QFileInfo::exists(QDir(m_data).filePath(QStringLiteral("Tessary.bak"))));
}

// The chosen backup sits at the very path where the live file is to be set aside, so the two have
// to change places without either being overwritten first.
TEST_F(DatabaseRestoreTest, TheSafetyCopyChosenIsRestoredAndTheLiveFileBecomesIt) {
    const QString safety = QDir(m_data).filePath(QStringLiteral("Tessary.bak"));
    const QString linked = QDir(tempDir()).filePath(QStringLiteral("linked"));
    // The link gives the same file a second spelling, which a plain comparison of path strings
    // would take for a different file.
    ASSERT_TRUE(QFile::link(m_data, linked));
    struct Case {
        const char* name;
        QString chosen;
    };
    const Case cases[] = {
        {"by its own path", safety},
        {"through a linked folder", QDir(linked).filePath(QStringLiteral("Tessary.bak"))},
    };
    // Holds the marker expected in the .bak after the coming restore: "live" in the first round,
    // then "round 1", which is written into the restored database at the end of that round.
    QString current = QStringLiteral("live");
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(safety);
        build(safety, QStringLiteral("older"));
        CDatabaseRestore restore(app());
        ASSERT_TRUE(restore.RestoreDatabase(c.chosen, QString(), false));
        EXPECT_EQ(messages().requests().back().stringId, 12068);
        EXPECT_EQ(marker(), QStringList{"older"});
        CDatabase previous;
        previous.Open(safety);
        CRecordset rs(&previous);
        rs.Open(CRecordset::snapshot, QStringLiteral("SELECT [Name] FROM [Marker]"), CRecordset::readOnly);
        ASSERT_FALSE(rs.IsEOF());
        EXPECT_EQ(rs.GetFieldValue(short(0)), current);
        rs.Close();
        previous.Close();
        // What is restored next time is told apart from what is live now.
        current = QStringLiteral("round %1").arg(++round);
        db().ExecuteSQL(QStringLiteral("UPDATE [Marker] SET [Name] = ?"), {current});
        // No temporary file with the .ZVQ prefix may remain. QDir::Hidden is needed because names
        // that start with a dot are otherwise left out of the listing on Unix.
        EXPECT_EQ(QDir(m_data).entryList({QStringLiteral(".ZVQ*")}, QDir::Files | QDir::Hidden),
                  QStringList());
    }
}

TEST_F(DatabaseRestoreTest, FailedRestoreOfTheSafetyCopyLeavesItAndTheLiveFileAsTheyWere) {
    const QString safety = QDir(m_data).filePath(QStringLiteral("Tessary.bak"));
    build(safety, QStringLiteral("older"));
    // Taken as raw bytes before the attempt, so that the later comparison notices a rewritten file
    // even if its rows were equal.
    const QByteArray chosen = readAll(safety);
    CDatabaseRestore restore(app());
    restore.SetUpgrade([](QString&) { return false; });
    EXPECT_FALSE(restore.RestoreDatabase(safety, QString(), false));
    EXPECT_EQ(messages().requests().back().stringId, 12067);
    EXPECT_EQ(marker(), QStringList{"live"});
    EXPECT_EQ(readAll(safety), chosen);
    EXPECT_EQ(QDir(m_data).entryList({QStringLiteral(".ZVQ*")}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(DatabaseRestoreTest, ProtectedBackupFromTheHistoryOpensWithItsOwnPassword) {
    app().SetLogFilePath(QDir(tempDir()).filePath(QStringLiteral("Tessary.log")));
    ASSERT_TRUE(app().ChangeDatabasePassword(QString(), QStringLiteral("first")));
    // This is the password in its stored form, the one the history line carries and the one
    // expected in the settings once the backup is live.
    const QString sealed = app().GetDatabasePassword(false);
    const QString backup = QDir(tempDir()).filePath(QStringLiteral("b.mdb"));
    QString error;
    ASSERT_TRUE(CDatabaseCopy::CopyOpenDatabase(db(), "first", backup, error)) << error.toStdString();
    // A history line that carries the backup's password in its stored form.
    {
        // The block destroys the archive before the file, in reverse order of declaration, so the
        // log is complete when the dialog reads it. The line has the form path, question mark,
        // stored password.
        QFile log(app().GetLogFilePath());
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        CArchive ar(&log, CArchive::store);
        ar.WriteDate(QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC));
        ar.WriteString(backup + u'?' + sealed);
    }
    // The live database has another password since.
    db().ExecuteSQL(QStringLiteral("UPDATE [Marker] SET [Name] = 'changed'"));
    // The old password is passed in stored form and the new one as plain text. The marker was
    // changed just before, so reading "live" at the end can only come from the backup.
    ASSERT_TRUE(app().ChangeDatabasePassword(sealed, QStringLiteral("second")));

    CRestoreMDBDlg dialog(app());
    dialog.OnRowClicked(0);
    dialog.OnRestore();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSelectedBackupFile(), backup);
    // A password prompt would mean the chosen password was not used.
    int prompts = 0;
    // A modal prompt would run its own event loop and hang the test. This timer still fires inside
    // such a loop, counts the dialog and rejects it.
    QTimer guard;
    guard.setInterval(5);
    QObject::connect(&guard, &QTimer::timeout, [&prompts] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++prompts;
            modal->reject();
        }
    });
    guard.start();
    EXPECT_TRUE(restore(dialog));
    guard.stop();
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(marker(), QStringList{"live"});
    // The stored password has to go back to the backup's own, or the restored file could not be
    // opened again with the settings.
    EXPECT_EQ(app().GetDatabasePassword(false), sealed);
}

TEST_F(DatabaseRestoreTest, MissingFileOrNoChangesNothing) {
    CDatabaseRestore restore(app());
    messages().pushAnswer(IDNO);
    EXPECT_FALSE(
        restore.RestoreDatabase(QDir(tempDir()).filePath(QStringLiteral("b.mdb")), QString(), false));
    EXPECT_FALSE(
        restore.RestoreDatabase(QDir(tempDir()).filePath(QStringLiteral("none.mdb")), QString(), false));
    EXPECT_EQ(messages().requests().back().stringId, 12064);
    EXPECT_TRUE(db().IsOpen());
    // The absence of a .bak shows that both calls gave up before the live file was set aside.
    EXPECT_FALSE(QFileInfo::exists(QDir(m_data).filePath(QStringLiteral("Tessary.bak"))));
}

TEST_F(DatabaseRestoreTest, ConvertToAccdbAndBack) {
    CDatabaseRestore restore(app());
    ASSERT_TRUE(restore.OnConvertToAccdb());
    EXPECT_EQ(messages().requests().back().stringId, 1680);
    EXPECT_TRUE(app().IsAccdbMode());
    EXPECT_EQ(marker(), QStringList{"live"});
    // Converting to accdb leaves the original .mdb in place, which is why the way back has to ask
    // about overwriting it.
    EXPECT_TRUE(QFileInfo::exists(m_live));

    messages().pushAnswer(IDNO); // Tessary.mdb exists
    EXPECT_FALSE(restore.OnConvertToMdb());
    EXPECT_EQ(messages().requests().back().stringId, 1679);
    EXPECT_TRUE(app().IsAccdbMode());

    // With no refusal queued this time, the same call goes through and ends with 1681.
    ASSERT_TRUE(restore.OnConvertToMdb());
    EXPECT_EQ(messages().requests().back().stringId, 1681);
    EXPECT_FALSE(app().IsAccdbMode());
    EXPECT_EQ(marker(), QStringList{"live"});
}

TEST_F(DatabaseRestoreTest, HistoryListsEachPathOnceWithItsLatestBackup) {
    const QString log = QDir(tempDir()).filePath(QStringLiteral("Tessary.log"));
    {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        CArchive ar(&file, CArchive::store);
        // An entry is a date followed by a string, and the reader depends on that order.
        const auto pair = [&](int day, const QString& text) {
            ar.WriteDate(QDateTime(QDate(2024, 3, day), QTime(12, 0), Qt::UTC));
            ar.WriteString(text);
        };
        pair(1, QStringLiteral("/b/One.mdb?old"));
        pair(2, QStringLiteral("/b/two.mdb"));
        // Differs from the first path only in case, so it replaces that entry. The result takes
        // the new spelling, the date of 3 March and an empty password instead of "old", and it
        // comes ahead of two.mdb from 2 March.
        pair(3, QStringLiteral("/B/ONE.mdb?"));
    }
    QList<CBackupHistoryEntry> entries;
    QString error;
    ASSERT_TRUE(CBackupHistory::Read(log, entries, error));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].path, QStringLiteral("/B/ONE.mdb"));
    EXPECT_EQ(entries[0].password, QString());
    EXPECT_EQ(entries[0].date.toUTC().date(), QDate(2024, 3, 3));
    EXPECT_EQ(entries[1].path, QStringLiteral("/b/two.mdb"));
    EXPECT_FALSE(CBackupHistory::Read(QDir(tempDir()).filePath(QStringLiteral("none.log")), entries, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(DatabaseRestoreTest, DialogNeedsASelectionAndBrowseEndsIt) {
    app().SetLogFilePath(QDir(tempDir()).filePath(QStringLiteral("none.log")));
    CRestoreMDBDlg dialog(app());
    // isHidden is used because the dialog is never shown: isVisible would be false for the grid
    // whether or not it had been hidden.
    EXPECT_TRUE(dialog.findChild<QTableWidget*>(QStringLiteral("historyGrid"))->isHidden());
    EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("ftpCheck"))->isEnabled());
    dialog.OnRestore();
    EXPECT_EQ(messages().requests().back().icon, MsgIcon::Information);
    // The result is still 0, so pressing restore without a selection only informs the user and
    // does not accept the dialog.
    EXPECT_EQ(dialog.result(), 0);
    fileDialogs().pushAnswer(QStringLiteral("/x/b.mdb"));
    dialog.OnBrowse();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSelectedBackupFile(), QStringLiteral("/x/b.mdb"));
    // A browsed file has no history line to take a password from, so the password stays empty.
    EXPECT_TRUE(dialog.GetSelectedPassword().isEmpty());
}

} // namespace
