/*
 * Runs the real start-up sequence on database files it must refuse: files with the wrong tables, a
 * damaged file, and files that are no database at all. The fixture lays out a program folder and a
 * working folder, and each case then puts its own file where the program's database belongs.
 * Start-up must end with its exit code and one message, and leave the file byte for byte as it
 * was. Where a password is asked for, a timer plays the user, since the modal dialog blocks the
 * test.
 */
#include "TestEnvironment.h"

#include "Database.h"
#include "DatabaseFileCheck.h"
#include "DefaultDatabaseBuilder.h"
#include "StartupSequence.h"
#include "StartupSteps.h"
#include "StartupUi.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <functional>

namespace {
// Start-up as the program runs it, up to the main window, which these tests never reach.
class NoWindowUi : public CStartupUi {
public:
    // Start-up has to cope with getting no splash window; the rest of the user interface is
    // inherited unchanged.
    std::unique_ptr<ISplashWindow> CreateSplash() override { return nullptr; }
};

// A database file holding the tables named, each with a few rows.
void MakeDatabase(const QString& path, const QStringList& tables) {
    CDatabase::Create(path);
    CDatabase database;
    database.Open(path);
    for (const QString& table : tables) {
        // The tables carry the right names but not the program's columns. That is enough here,
        // because the check being tested goes by table names.
        database.ExecuteSQL(
            QStringLiteral("CREATE TABLE [%1] ([id] Autoincrement, [Name] VARCHAR(50) NULL)").arg(table));
        for (int row = 0; row < 3; ++row)
            database.ExecuteSQL(QStringLiteral("INSERT INTO [%1] ([Name]) VALUES (?)").arg(table),
                                {QStringLiteral("row %1").arg(row)});
    }
}

// The program's database with rows enough for several pages, then one page of
// a table overwritten: the file opens, but the engine's check finds the damage.
void MakeDamagedProgramDatabase(const QString& path) {
    MakeDatabase(path, CDatabaseFileCheck::CoreTables());
    {
        // The connection lives in its own block so that it is gone before the file is opened again
        // as plain bytes.
        CDatabase database;
        database.Open(path);
        // One transaction around the 400 rows spares a separate commit for each.
        database.BeginTrans();
        for (int row = 0; row < 400; ++row)
            database.ExecuteSQL(QStringLiteral("INSERT INTO [Congregations] ([Name]) VALUES (?)"),
                                {QStringLiteral("Congregation number %1").arg(row)});
        database.CommitTrans();
    }
    QFile file(path);
    // A failed assertion in a helper leaves only the helper, so the calling test would go on with
    // an undamaged file and fail at its own checks.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray header = file.read(100);
    // SQLite stores the page size in bytes 16 and 17 of its header, high byte first: 0x10 0x00
    // gives 4096. The casts keep a byte above 0x7F from turning negative.
    const int pageSize = (uchar(header[16]) << 8) | uchar(header[17]);
    // With several pages the last one is not the first, which holds the file header and the
    // schema. The file can therefore still be opened after the damage.
    ASSERT_GE(file.size(), 4 * pageSize);
    // The last page's header: no page type has this value.
    file.seek(file.size() - pageSize);
    file.write(QByteArray(100, '\x7F'));
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
QByteArray RandomBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(20240309);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Adds whole lines until the text is long enough, then cuts it to exactly the size asked for.
QByteArray TextFile(int size) {
    QByteArray text;
    while (text.size() < size)
        text += "Minutes of the meeting, nothing of note.\n";
    return text.left(size);
}
} // namespace

class StartupDatabaseCheckTest : public AppTest {
protected:
    // Builds what start-up expects to find: the support files, a default database in the program
    // folder and a working folder. The database itself is not made, only its path is worked out;
    // each test has to write the file before it calls run().
    void SetUp() override {
        AppTest::SetUp();
        qputenv("TESSARY_INSTANCE_DIR", QDir(tempDir()).filePath(QStringLiteral("run")).toUtf8());
        const QDir common(QStringLiteral(TESSARY_SOURCE_DIR "/resources/common"));
        for (const QString& name : common.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(common.filePath(name), QDir(commonDir()).filePath(name)));
        ASSERT_TRUE(QDir(programDir()).mkpath(QStringLiteral("Databases")));
        QString error;
        ASSERT_TRUE(CDefaultDatabaseBuilder::Build(
            app(), QDir(programDir()).filePath(QStringLiteral("Databases/English.mdb")), 0, error))
            << error.toStdString();
        ASSERT_TRUE(QDir().mkpath(app().GetWorkingFolder()));
        ASSERT_TRUE(app().CopyDefaultSupportFiles());
        m_database = QDir(app().GetWorkingFolder()).filePath(QStringLiteral("Tessary.mdb"));
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the variable must not outlast the test
        // that set it.
        qunsetenv("TESSARY_INSTANCE_DIR");
        AppTest::TearDown();
    }

    // Runs start-up with the program's own steps; its exit code.
    int run() {
        // Start-up is expected to stop early, hence the false from InitInstance. The exit code is
        // read before ExitInstance cleans up, and whatever happened, no database may be left open.
        // A splash time of zero saves waiting.
        CAppStartupSteps steps;
        NoWindowUi ui;
        CStartupSequence sequence(app(), steps, ui);
        sequence.SetMinimumSplashTime(0);
        EXPECT_FALSE(sequence.InitInstance());
        const int code = sequence.ExitCode();
        sequence.ExitInstance();
        EXPECT_FALSE(app().GetDatabase()->IsOpen());
        return code;
    }
    // Replaces the path, which differs with each temporary folder, by a fixed word so that
    // messages can be compared with literals. Messages show native separators, so the path is
    // converted first.
    QString shown(const QString& text) const {
        QString plain = text;
        return plain.replace(QDir::toNativeSeparators(m_database), QStringLiteral("<database>"));
    }

    QString m_database;
};

namespace {
// The file is described by a function and not made at once, because the cases are built before any
// fixture has a folder to put it in.
struct UnusableCase {
    const char* name;
    std::function<void(const QString&)> make;
    int stringId;
    QString message; // how the text begins, with the path as <database>
};
} // namespace

class StartupUnusableDatabaseTest : public StartupDatabaseCheckTest,
                                    public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(StartupUnusableDatabaseTest, EndsBeforeAnythingIsWrittenAndSaysWhy) {
    const UnusableCase& c = GetParam();
    c.make(m_database);
    // Read after the file is made and before start-up sees it, so the comparison covers just what
    // start-up does.
    const QByteArray before = readAll(m_database);
    EXPECT_EQ(run(), 13);
    // Not a byte of the file changed, and no journal was left beside it.
    EXPECT_EQ(readAll(m_database), before);
    // The wildcard also matches names with something added, such as a journal, so the one expected
    // entry proves that nothing lies beside the database.
    EXPECT_EQ(QDir(app().GetWorkingFolder()).entryList({QStringLiteral("Tessary.mdb*")}, QDir::Files),
              QStringList{QStringLiteral("Tessary.mdb")});
    ASSERT_EQ(messages().requests().size(), 1) << MessageTexts(messages()).join(u'\n').toStdString();
    EXPECT_EQ(messages().requests()[0].stringId, c.stringId);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
    const QString text = shown(messages().requests()[0].text);
    // Only the beginning is compared, since the message about a damaged page goes on with the
    // findings of the engine's check.
    EXPECT_TRUE(text.startsWith(c.message)) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartupUnusableDatabaseTest,
    ::testing::Values(
        UnusableCase{
            "OtherProgramsSqliteFile",
            [](const QString& path) { MakeDatabase(path, {QStringLiteral("Recipes")}); }, 330002,
            QStringLiteral("\"<database>\" is not a database of this program: it lacks the program's "
                           "tables [Home Talks], [Away Talks], [Public Talk Titles], [Public Talk "
                           "Categories], [Congregations], [Congregation Speakers]. It has been left "
                           "as it was.")},
        UnusableCase{
            "SharesOneTableName",
            [](const QString& path) {
                // One table name in common is not enough to pass; the message then lists just the
                // five that are lacking.
                MakeDatabase(path, {QStringLiteral("Congregations"), QStringLiteral("Invoices")});
            },
            330002,
            QStringLiteral("\"<database>\" is not a database of this program: it lacks the program's "
                           "tables [Home Talks], [Away Talks], [Public Talk Titles], [Public Talk "
                           "Categories], [Congregation Speakers]. It has been left as it was.")},
        UnusableCase{
            "SharesAllButOneTable",
            [](const QString& path) {
                // Takes the program's own list less one name, to show that a single lacking table
                // is enough for refusal.
                QStringList tables = CDatabaseFileCheck::CoreTables();
                tables.removeAll(QStringLiteral("Away Talks"));
                MakeDatabase(path, tables);
            },
            330002,
            QStringLiteral("\"<database>\" is not a database of this program: it lacks the program's "
                           "tables [Away Talks]. It has been left as it was.")},
        UnusableCase{"DamagedPage", MakeDamagedProgramDatabase, 330003,
                     QStringLiteral("The database \"<database>\" is damaged. The check found:\n")}),
    [](const ::testing::TestParamInfo<UnusableCase>& param) { return std::string(param.param.name); });

namespace {
struct NotADatabaseCase {
    const char* name;
    QByteArray bytes;
};
} // namespace

class StartupNotADatabaseTest : public StartupDatabaseCheckTest,
                                public ::testing::WithParamInterface<NotADatabaseCase> {};

// Such a file looks encrypted, so start-up asks for its password.
TEST_P(StartupNotADatabaseTest, EveryPasswordIsSaidToFailAndCancelSaysTheProgramCloses) {
    // Start-up does not return while the password dialog is open, so the timer is set going first
    // and does its work from within the dialog's own event loop.
    writeAll(m_database, GetParam().bytes);
    QStringList refusals;
    int tries = 0;
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Ticks before the dialog appears do nothing.
        if (!dialog) return;
        auto* refusal = dialog->findChild<QLabel*>(QStringLiteral("refusalLabel"));
        // Nothing is said before a try.
        if (tries == 0) {
            EXPECT_TRUE(refusal && refusal->isHidden());
        }
        // Each tick makes one wrong guess and returns, so the three tries are spread over three
        // ticks. The refusal text is noted right after the click; an absent or hidden label adds
        // an empty text, which fails the comparison at the end.
        if (tries < 3) {
            ++tries;
            dialog->findChild<QLineEdit*>(QStringLiteral("passwordEdit"))
                ->setText(QStringLiteral("guess %1").arg(tries));
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
            // Still asking, and saying why.
            EXPECT_TRUE(dialog->isVisible());
            refusals << (refusal && refusal->isVisibleTo(dialog) ? refusal->text() : QString());
            return;
        }
        // The fourth tick stops the timer before it cancels, so no later tick can act on a dialog
        // that is closing.
        driver.stop();
        dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    });
    driver.start();
    EXPECT_EQ(run(), 13);
    driver.stop();
    // If the dialog never came up, start-up would still return and this count would show it.
    EXPECT_EQ(tries, 3);
    const QString refused =
        QStringLiteral("The password is wrong, or the file is not a database of this program.");
    EXPECT_EQ(refusals, QStringList(3, refused));
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 330001);
    EXPECT_EQ(shown(messages().requests()[0].text),
              QStringLiteral("The database \"<database>\" was not opened. The program will close."));
    // Neither the wrong passwords nor the cancelling may have changed the file.
    EXPECT_EQ(readAll(m_database), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, StartupNotADatabaseTest,
                         ::testing::Values(NotADatabaseCase{"RandomBytes", RandomBytes(4096)},
                                           NotADatabaseCase{"TextFile", TextFile(4096)}),
                         [](const ::testing::TestParamInfo<NotADatabaseCase>& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the case names have no spaces.
                             return std::string(param.param.name);
                         });
