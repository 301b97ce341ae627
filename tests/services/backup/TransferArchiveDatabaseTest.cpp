/*
 * Tests which databases an archive import accepts, and how it asks for the password of an
 * encrypted one. Helpers make the database bytes: plain, encrypted, damaged or random. writeZip
 * packs them into the archive at m_zip, a PromptDriver is started to answer the modal prompt, and
 * import() then runs. The fixture sets up a live data folder with an open database, and snapshot()
 * taken before and after shows whether a failed import left that folder untouched.
 */
#include "TransferArchive.h"

#include "Database.h"
#include "DatabaseFileCheck.h"
#include "RegBackup.h"
#include "TestEnvironment.h"
#include "TestZip.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <functional>
#include <list>
#include <zip.h>

namespace {

const QString kArchivePreferences = QStringLiteral("Preferences");
const QString kPasswordEntry = QStringLiteral("JET Connection Info");
const QString kRefusal =
    QStringLiteral("The password is wrong, or the file is not a database of this program.");

// A database file of the tables named, each with a row; encrypted with a password.
QByteArray DatabaseBytes(const QString& folder, const QStringList& tables, const QByteArray& password = {}) {
    // The random number keeps files apart when one test calls this several times with the same
    // folder.
    const QString path =
        QDir(folder).filePath(QStringLiteral("made-%1.db").arg(QRandomGenerator::global()->generate()));
    CDatabase::Create(path, password);
    {
        // The inner scope ends the connection before the file is read below, so the bytes are
        // those of a finished database.
        CDatabase database;
        database.Open(path, password);
        for (const QString& table : tables) {
            database.ExecuteSQL(
                QStringLiteral("CREATE TABLE [%1] ([id] Autoincrement, [Name] VARCHAR(50) NULL)").arg(table));
            database.ExecuteSQL(QStringLiteral("INSERT INTO [%1] ([Name]) VALUES ('archived')").arg(table));
        }
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The program's tables with rows enough for several pages, one of them overwritten.
QByteArray DamagedDatabaseBytes(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("damaged.db"));
    CDatabase::Create(path);
    {
        CDatabase database;
        database.Open(path);
        for (const QString& table : CDatabaseFileCheck::CoreTables())
            database.ExecuteSQL(
                QStringLiteral("CREATE TABLE [%1] ([id] Autoincrement, [Name] VARCHAR(50) NULL)").arg(table));
        // One transaction holds the 400 inserts, so they are not committed one by one.
        database.BeginTrans();
        for (int row = 0; row < 400; ++row)
            database.ExecuteSQL(QStringLiteral("INSERT INTO [Congregations] ([Name]) VALUES (?)"),
                                {QStringLiteral("Congregation number %1").arg(row)});
        database.CommitTrans();
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QByteArray bytes = file.readAll();
    // The last page's header: no page type has this value.
    const int pageSize = (uchar(bytes[16]) << 8) | uchar(bytes[17]);
    // Bytes 16 and 17 of an SQLite file hold the page size, high byte first: 0x10 0x00 gives 4096.
    // The first 100 bytes of the last page are replaced by 100 others, so the length stays the
    // same and the header on page one stays intact. The file therefore still looks like a
    // database, and the damage is left for the check to find.
    bytes.replace(bytes.size() - pageSize, 100, QByteArray(100, '\x7F'));
    return bytes;
}

QByteArray RandomBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes in every run, so the junk cases cannot pass one day and
    // fail the next.
    QRandomGenerator generator(1700);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// "Registry.BIN" holding only a stored database password.
QByteArray SettingsWithPassword(const QString& stored) {
    CRegBackup settings;
    // The entry is added for an empty text as well, which is how the "not stored" cases are made.
    settings.AddStringValue(kArchivePreferences, kPasswordEntry, stored);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    settings.Save(buffer);
    return buffer.data();
}

// Answers the password prompt: each text in turn, then Cancel when the
// prompt is still open. Records what the prompt said after each try.
class PromptDriver {
public:
    explicit PromptDriver(QStringList answers) : m_answers(std::move(answers)) {
        m_timer.setInterval(5);
        // The prompt runs its own event loop inside the import call, which does not return until
        // the prompt closes. A timer on the same thread still fires in that loop and can reach the
        // dialog. The lambda holds this, so the driver has to stay where it was built.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Act(); });
        m_timer.start();
    }
    int shown() const { return m_shown; }
    // One text for each answer that left the prompt open; empty when no refusal was visible. An
    // accepted answer adds nothing.
    QStringList said;

private:
    void Act() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Until a modal dialog is up the timer keeps running and tries again 5 ms later.
        if (!dialog) return;
        // The timer is not started again, so one driver answers one dialog and shown() is at most
        // 1.
        m_timer.stop();
        ++m_shown;
        auto* refusal = dialog->findChild<QLabel*>(QStringLiteral("refusalLabel"));
        for (const QString& answer : std::as_const(m_answers)) {
            dialog->findChild<QLineEdit*>(QStringLiteral("passwordEdit"))->setText(answer);
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
            // A closed dialog means the answer was accepted; further answers are not used.
            if (!dialog->isVisible()) return;
            said << (refusal && refusal->isVisibleTo(dialog) ? refusal->text() : QString());
        }
        // Without this the import would wait forever on a prompt whose answers have run out. With
        // an empty answer list, an unexpected prompt is counted and cancelled at once, and the
        // test then fails on shown().
        dialog->reject();
    }

    QTimer m_timer;
    QStringList m_answers;
    int m_shown = 0;
};

class TransferArchiveDatabaseTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Kept for TearDown, since the environment belongs to the whole process and would carry
        // over into later tests.
        m_oldHome = qgetenv("XDG_DATA_HOME");
        const QString xdg = QDir(tempDir()).filePath(QStringLiteral("xdg"));
        ASSERT_TRUE(QDir().mkpath(xdg));
        qputenv("XDG_DATA_HOME", xdg.toUtf8());
        // The tools library has to exist before sealed() or GetConnectionInfo can use it.
        ASSERT_TRUE(app().CreateToolsLibrary().isEmpty());
        m_data = app().GetWorkingFolder();
        ASSERT_TRUE(QDir().mkpath(m_data));
        m_database = QDir(m_data).filePath(QStringLiteral("Tessary.mdb"));
        // The file must be in place before the path is set and OpenDatabase is called. It holds
        // the program's tables, so any refusal in a test comes from the archive and not from the
        // live database.
        writeAll(m_database, DatabaseBytes(tempDir(), CDatabaseFileCheck::CoreTables()));
        writeAll(QDir(m_data).filePath(QStringLiteral("DefaultLabels.INI")), "[Labels]\r\n");
        app().SetDatabasePath(m_database);
        ASSERT_TRUE(app().OpenDatabase());
        m_zip = QDir(tempDir()).filePath(QStringLiteral("in.ZIP"));
    }
    void TearDown() override {
        qputenv("XDG_DATA_HOME", m_oldHome);
        AppTest::TearDown();
    }
    // Maps each file's path relative to the data folder to its bytes. Hidden files and subfolders
    // are included, so files left in a staging folder would make two snapshots differ; empty
    // folders do not show.
    QMap<QString, QByteArray> snapshot() const {
        QMap<QString, QByteArray> files;
        QDirIterator it(m_data, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            files.insert(QDir(m_data).relativeFilePath(file), readAll(file));
        }
        return files;
    }
    CTransferArchive::ImportResult import(QString& error) {
        CTransferArchive archive(app());
        return archive.ImportTransferArchive(m_zip, error);
    }
    // Gives the password in the form the settings store it, made by the same library that the
    // import uses to read it back.
    QString sealed(const QString& password) {
        QString stored;
        app().GetToolsLibrary().EncryptDecryptText(stored, password, true);
        return stored;
    }

    QString m_data;
    QString m_database;
    QString m_zip;
    QByteArray m_oldHome;
};

struct RefusedCase {
    const char* name;
    // A function and not ready bytes, because the parameters are built before a test has its
    // temporary folder; the test calls it with that folder.
    std::function<QByteArray(const QString& scratch)> database;
    QStringList typed; // at the password prompt, when there is one
    QString error;     // how the error begins
};

class TransferArchiveRefusedDatabaseTest : public TransferArchiveDatabaseTest,
                                           public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(TransferArchiveRefusedDatabaseTest, NothingMovesAndTheReasonIsGiven) {
    const RefusedCase& c = GetParam();
    // The labels file is valid and differs from the "[Labels]" text in the data folder. If the
    // import moved it before judging the database, the snapshots would differ.
    writeZip(m_zip, CTransferArchive::kComment,
             {{QStringLiteral("Tessary.mdb"), c.database(tempDir())},
              {QStringLiteral("DefaultLabels.INI"), "[Other]\r\n"}});
    const auto before = snapshot();
    // Must exist before import() is called, as that call blocks while the prompt is open.
    PromptDriver prompt(c.typed);
    QString error;
    EXPECT_EQ(import(error), CTransferArchive::ImportResult::Failed);
    // Only the beginning is compared, because some messages go on with details from the database
    // check.
    EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
    EXPECT_EQ(prompt.shown(), c.typed.isEmpty() ? 0 : 1);
    // One prompt takes all the tries: "guess" and "another" give shown() 1 and two refusals.
    EXPECT_EQ(prompt.said, QStringList(c.typed.size(), kRefusal));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(db().IsOpen());
}

// The message names just the missing tables: a file that has [Congregations] gets the first case's
// list without that name. Of the junk files, 4096 bytes lead to the password prompt while 1536
// bytes fail without one. The last lambda makes the case name part of the test name, so names have
// to consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Databases, TransferArchiveRefusedDatabaseTest,
    ::testing::Values(
        RefusedCase{
            "OtherProgramsSqliteFile",
            [](const QString& scratch) { return DatabaseBytes(scratch, {QStringLiteral("Recipes")}); },
            {},
            QStringLiteral("The archive's database is not a database of this program: it lacks the "
                           "program's tables [Home Talks], [Away Talks], [Public Talk Titles], [Public "
                           "Talk Categories], [Congregations], [Congregation Speakers].")},
        RefusedCase{
            "SharesOneTableName",
            [](const QString& scratch) { return DatabaseBytes(scratch, {QStringLiteral("Congregations")}); },
            {},
            QStringLiteral("The archive's database is not a database of this program: it lacks the "
                           "program's tables [Home Talks], [Away Talks], [Public Talk Titles], [Public "
                           "Talk Categories], [Congregation Speakers].")},
        RefusedCase{"DamagedPage",
                    DamagedDatabaseBytes,
                    {},
                    QStringLiteral("The archive's database is damaged. The check found:\n")},
        // Whole pages without the plain header: it may be encrypted, so its password is asked for.
        RefusedCase{"JunkOf4096Bytes",
                    [](const QString&) { return RandomBytes(4096); },
                    {QStringLiteral("guess"), QStringLiteral("another")},
                    QStringLiteral("The archive's database is protected by a password, and no password that "
                                   "opens it was given.")},
        RefusedCase{"JunkOf1536Bytes",
                    [](const QString&) { return RandomBytes(1536); },
                    {},
                    QStringLiteral("The archive's database cannot be opened: ")}),
    [](const ::testing::TestParamInfo<RefusedCase>& param) { return std::string(param.param.name); });

TEST_F(TransferArchiveDatabaseTest, EncryptedDatabaseOpensWithTheArchivesPasswordOrOneTyped) {
    // Made once, and compared byte for byte with the live file after each successful import.
    const QByteArray encrypted = DatabaseBytes(tempDir(), CDatabaseFileCheck::CoreTables(), "right");
    const struct {
        const char* what;
        QString stored; // in the archive's settings
        QStringList typed;
        bool imported;
    } cases[] = {
        {"the archive's password opens it", sealed(QStringLiteral("right")), {}, true},
        {"not stored, typed after a wrong one",
         QString(),
         {QStringLiteral("wrong"), QStringLiteral("right")},
         true},
        {"stored elsewhere, typed",
         QStringLiteral("not a stored form here"),
         {QStringLiteral("right")},
         true},
        {"not stored, cancelled", QString(), {QStringLiteral("wrong")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An open database must be closed before its file is overwritten. Each case starts again
        // from a plain live database, whatever the case before it left.
        app().CloseDatabase();
        writeAll(m_database, DatabaseBytes(tempDir(), CDatabaseFileCheck::CoreTables()));
        // A case that imported leaves a password in the settings, and the fresh database has none,
        // so the entry is emptied before opening.
        app().SetStringSetting(kArchivePreferences, kPasswordEntry, QString());
        ASSERT_TRUE(app().OpenDatabase());
        writeZip(m_zip, CTransferArchive::kComment,
                 {{QStringLiteral("Tessary.mdb"), encrypted},
                  {QStringLiteral("Registry.BIN"), SettingsWithPassword(c.stored)}});
        const auto before = snapshot();
        PromptDriver prompt(c.typed);
        QString error;
        EXPECT_EQ(import(error), c.imported ? CTransferArchive::ImportResult::Imported
                                            : CTransferArchive::ImportResult::Failed)
            << error.toStdString();
        EXPECT_EQ(prompt.shown(), c.typed.isEmpty() ? 0 : 1);
        // "wrong" is refused once and "right" closes the prompt without a text, so wrong followed
        // by right gives exactly one refusal.
        EXPECT_EQ(prompt.said, QStringList(c.typed.contains(QStringLiteral("wrong")) ? 1 : 0, kRefusal));
        // After a cancelled prompt the old files and the open connection must still be there; the
        // checks below apply to an imported database.
        if (!c.imported) {
            EXPECT_EQ(snapshot(), before);
            EXPECT_TRUE(db().IsOpen());
            continue;
        }
        // The database goes in still encrypted, which is why its password has to reach the
        // settings as well.
        EXPECT_EQ(readAll(m_database), encrypted);
        // The next start opens it with the stored password.
        QString plain;
        app().GetToolsLibrary().GetConnectionInfo(
            plain, app().GetStringSetting(kArchivePreferences, kPasswordEntry, {}));
        EXPECT_EQ(plain, QStringLiteral("right"));
    }
}

} // namespace
