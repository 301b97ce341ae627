/*
 * Runs start-up and shut-down on temporary folders and checks what they ask for, show and leave on
 * disk. StartupTest lays out an installation, and run() then starts a CStartupSequence with steps
 * and a user interface that note their calls in lists. Comparing whole lists proves the order of
 * the work, not just that it was done. Conditions for a failure must be set before run(), since
 * InitInstance does the entire start in one call. The parameterised suites repeat one test body
 * for fatal failures, for raising the window and for different settings of the data folder.
 */
#include "TestEnvironment.h"

#include "Archive.h"
#include "Database.h"
#include "DatabaseFileCheck.h"
#include "DefaultDatabaseBuilder.h"
#include "PrinterSettingsFile.h"
#include "PrinterSystem.h"
#include "Recordset.h"
#include "ScriptIndex.h"
#include "StartupSequence.h"
#include "StartupSteps.h"
#include "StartupUi.h"
#include "TestMainWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <functional>

namespace {
// Records what start-up asked of the steps built elsewhere, and fails where told.
class RecordingSteps : public IStartupSteps {
public:
    // Notes only the last part of the log folder, so the entry does not depend on where that
    // folder lies. An empty toolsError means success, so result and error text cannot disagree.
    bool CreateToolsLibrary(CLumevoApp&, const QString& logFolder, QString& error) override {
        calls << QStringLiteral("tools:") + QDir(logFolder).dirName();
        error = toolsError;
        return toolsError.isEmpty();
    }
    bool AskDatabasePassword(CLumevoApp&) override {
        calls << QStringLiteral("password");
        return passwordPassed;
    }
    bool UpgradeDatabaseTables(CLumevoApp&, QString& error) override {
        calls << QStringLiteral("upgrade");
        error = upgradeError;
        return upgradeError.isEmpty();
    }
    void ApplyMeetingTimeChanges(CLumevoApp&) override { calls << QStringLiteral("meetingTimes"); }
    bool UpdateStatistics(CLumevoApp&, int what, int how) override {
        calls << QStringLiteral("statistics:%1,%2").arg(what).arg(how);
        return statisticsPass;
    }
    void CheckExchangeConfirmations(CLumevoApp&, bool always) override {
        calls << QStringLiteral("exchange:%1").arg(always);
    }

    // Entries stand in call order. The defaults of the fields below let the steps pass; a test
    // changes one before run() to make that step fail.
    QStringList calls;
    QString toolsError;
    bool passwordPassed = true;
    QString upgradeError;
    bool statisticsPass = true;
};

class StartupRecordingSplash : public ISplashWindow {
public:
    explicit StartupRecordingSplash(QStringList& log) : m_log(log) {}
    void SetStatusText(const QString& text) override { m_log << QStringLiteral("splashStatus:") + text; }
    void SetVersion(int id) override { m_log << QStringLiteral("splashVersion:%1").arg(id); }

private:
    // Refers to the calls list of the RecordingUi that made the splash, so that splash entries
    // fall in order among the window entries. The RecordingUi must therefore outlive the splash.
    QStringList& m_log;
};

// The real main window; the hooks of the later windows recorded.
class RecordingUi : public CTestStartupUi {
public:
    std::unique_ptr<ISplashWindow> CreateSplash() override {
        calls << QStringLiteral("splash");
        return std::make_unique<StartupRecordingSplash>(calls);
    }
    bool CreateMainWindow(CLumevoApp& app) override {
        calls << QStringLiteral("mainWindow");
        return CTestStartupUi::CreateMainWindow(app);
    }
    void CreateReportTemplate() override { calls << QStringLiteral("template"); }
    void LoadMenus() override { calls << QStringLiteral("menus"); }
    void EnableShellOpen() override { calls << QStringLiteral("shellOpen"); }
    bool ProcessShellCommand(const CCommandLineInfo& info) override {
        calls << QStringLiteral("shell:%1:%2").arg(info.m_nShellCommand).arg(info.m_strFileName);
        return true;
    }
    void ShowTipAtStartup() override { calls << QStringLiteral("tip"); }

    QStringList calls;
};

const QString kSource = QStringLiteral(TESSARY_SOURCE_DIR);
} // namespace

class StartupTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The environment belongs to the whole test process, so TearDown has to unset this again,
        // or a later test would see this one's folder.
        qputenv("TESSARY_INSTANCE_DIR", QDir(tempDir()).filePath(QStringLiteral("run")).toUtf8());
        // The installed support files and the English default database.
        const QDir common(kSource + QStringLiteral("/resources/common"));
        // These are copies, so a test can remove a file, as the SupportFile row does, without
        // touching the source tree.
        for (const QString& name : common.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(common.filePath(name), QDir(commonDir()).filePath(name)));
        ASSERT_TRUE(QDir(programDir()).mkpath(QStringLiteral("Databases")));
        // Tables with just an id column are enough here, because the steps that would work on
        // their content are only recorded. StartupDataFolderTest, which runs the real steps,
        // builds a full database instead.
        MakeDatabase(QDir(programDir()).filePath(QStringLiteral("Databases/English.mdb")),
                     CDatabaseFileCheck::CoreTables());
    }
    // A database holding the tables named.
    static void MakeDatabase(const QString& path, const QStringList& tables) {
        CDatabase::Create(path);
        CDatabase database;
        database.Open(path);
        for (const QString& table : tables)
            database.ExecuteSQL(QStringLiteral("CREATE TABLE [%1] ([id] Autoincrement)").arg(table));
    }
    void TearDown() override {
        // The sequence goes before the interface it refers to, and both go before the base class's
        // own TearDown, since they use app().
        m_sequence.reset();
        m_ui.reset();
        qunsetenv("TESSARY_INSTANCE_DIR");
        AppTest::TearDown();
    }

    // Starts with a new interface and sequence but with m_steps as the test has set it. The splash
    // time is 0 so that a start does not wait. m_sequence stays alive afterwards for ExitCode and
    // ExitInstance.
    bool run(const QStringList& arguments = {}) {
        m_ui = std::make_unique<RecordingUi>();
        m_sequence = std::make_unique<CStartupSequence>(app(), m_steps, *m_ui);
        m_sequence->SetArguments(arguments);
        m_sequence->SetMinimumSplashTime(0);
        return m_sequence->InitInstance();
    }
    QString dataFile(const QString& name) { return QDir(app().GetWorkingFolder()).filePath(name); }

    // The sequence refers to the steps and the interface, so it is declared last and destroyed
    // first.
    RecordingSteps m_steps;
    std::unique_ptr<RecordingUi> m_ui;
    std::unique_ptr<CStartupSequence> m_sequence;
};

TEST_F(StartupTest, WithoutArgumentsReachesMainWindowAndAsksTipAndExchange) {
    ASSERT_TRUE(run());
    // The whole list is compared, so a step added, dropped or moved fails here. The password is
    // asked before the tables are upgraded.
    EXPECT_EQ(m_steps.calls,
              (QStringList{QStringLiteral("tools:ZVQToolsLibraryErrorLogs"), QStringLiteral("password"),
                           QStringLiteral("upgrade"), QStringLiteral("meetingTimes"),
                           QStringLiteral("statistics:2,1"), QStringLiteral("exchange:0")}));
    const QString nothing = QString::number(CCommandLineInfo::FileNothing);
    // The splash entries come from the splash itself, through the shared list: its status text is
    // set and then cleared before the report template and the main window are made.
    EXPECT_EQ(m_ui->calls,
              (QStringList{QStringLiteral("splash"), QStringLiteral("splashVersion:13036"),
                           QStringLiteral("splashStatus:Restoring printer settings"),
                           QStringLiteral("splashStatus:"), QStringLiteral("template"),
                           QStringLiteral("mainWindow"), QStringLiteral("menus"), QStringLiteral("shellOpen"),
                           QStringLiteral("shell:") + nothing + QStringLiteral(":"), QStringLiteral("tip")}));
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_TRUE(app().GetDatabase()->IsOpen());
    EXPECT_FALSE(app().HasSplashWindow());
    ASSERT_NE(m_ui->MainWindow(), nullptr);
    EXPECT_TRUE(m_ui->MainWindow()->isVisible());
    EXPECT_EQ(app().GetMainWindowHost(), dynamic_cast<IMainWindowHost*>(m_ui->MainWindow()));
    EXPECT_EQ(app().GetApplicationLook(false), 33097u);
    EXPECT_EQ(app().GetDatabasePath(), dataFile(QStringLiteral("Tessary.mdb")));
    EXPECT_EQ(app().GetPrinterSettingsPath(), dataFile(QStringLiteral("prnsetup.dat")));
    EXPECT_EQ(app().GetLogFilePath(), dataFile(QStringLiteral("Tessary.log")));
    EXPECT_EQ(m_sequence->ExitInstance(), 0);
    EXPECT_FALSE(app().GetDatabase()->IsOpen());
}

// A file on the command line turns the shell command from FileNothing into FileOpen, and the two
// extras of a plain start, the tip and the exchange check, are left out.
TEST_F(StartupTest, FileArgumentOpensItWithoutTipOrExchangeCheck) {
    const QString report = QDir(tempDir()).filePath(QStringLiteral("talks.zvd"));
    ASSERT_TRUE(run({report}));
    EXPECT_TRUE(
        m_ui->calls.contains(QStringLiteral("shell:%1:%2").arg(CCommandLineInfo::FileOpen).arg(report)));
    EXPECT_FALSE(m_ui->calls.contains(QStringLiteral("tip")));
    EXPECT_FALSE(m_steps.calls.contains(QStringLiteral("exchange:0")));
}

TEST_F(StartupTest, EmbeddingShowsNoSplash) {
    ASSERT_TRUE(run({QStringLiteral("/Embedding")}));
    EXPECT_FALSE(m_ui->calls.contains(QStringLiteral("splash")));
}

TEST_F(StartupTest, StatisticsFailureIsShownAndStartGoesOn) {
    m_steps.statisticsPass = false;
    ASSERT_TRUE(run());
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 32796);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(m_ui->calls.contains(QStringLiteral("mainWindow")));
}

// One way for a start to fail. setUp brings the failure about before the start, step is the exit
// code expected, and icon is compared only if message has text, so it has no effect in the
// PasswordCancelled row.
struct FatalCase {
    const char* name;
    // Takes the base fixture because StartupFatalTest is declared further down. Rows that need its
    // helpers cast to it, which holds because the suite is instantiated for that class alone.
    std::function<void(StartupTest&, RecordingSteps&)> setUp;
    int step;
    QString message; // text or main instruction shown; empty: nothing shown
    MsgIcon icon;
};

// The using lines make protected members public, because the setUp functions of the rows are
// lambdas outside the class.
class StartupFatalTest : public StartupTest, public ::testing::WithParamInterface<FatalCase> {
public:
    using StartupTest::commonDir;
    using StartupTest::MakeDatabase;
    using StartupTest::programDir;
    using StartupTest::tempDir;
    void SetWorkingFolder(const QString& folder) {
        app().SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("WorkingFolder"), folder);
    }
    // A database whose first page, the one with the table list, is overwritten.
    void WriteDamagedDatabase() {
        const QString path = dataFile(QStringLiteral("Tessary.mdb"));
        CDatabase::Create(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GE(file.size(), 1024);
        // The 100 bytes of the SQLite file header stay as they are, so the file still passes for a
        // database, and 924 bytes from there reach up to 1024. What breaks is the start of the
        // table list, which is noticed only when it is read and gives the native error 11.
        file.seek(100);
        file.write(QByteArray(924, '\xA5'));
    }
    // The data folder as an earlier start left it; the database's path.
    QString PrepareDataFolder() {
        // With the folder and support files already there, the start has nothing left to install,
        // so the snapshot of ExpectNothingWritten can stay equal. EXPECT is used because a failed
        // ASSERT returns without a value, which a function with a result does not allow.
        EXPECT_TRUE(QDir().mkpath(app().GetWorkingFolder()));
        EXPECT_TRUE(app().CopyDefaultSupportFiles());
        return dataFile(QStringLiteral("Tessary.mdb"));
    }
    // Every folder and file under the data folder, with the files' bytes.
    QMap<QString, QByteArray> DataFolderContent() {
        // A folder gets a fixed text as its value, so even a new empty folder shows as an extra
        // key. Hidden entries count too, and so would a journal left beside the database.
        QMap<QString, QByteArray> content;
        QDirIterator it(app().GetWorkingFolder(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            content.insert(entry.filePath(),
                           entry.isFile() ? readAll(entry.filePath()) : QByteArray("<folder>"));
        }
        return content;
    }
    // The failed start is to leave the data folder as it is now; cleanUp runs after the check.
    void ExpectNothingWritten(std::function<void()> cleanUp = {}) {
        // The snapshot is taken here, when this method is called, not when afterRun runs. A row
        // must therefore call it last, after its own files are written. cleanUp follows the
        // comparison so that it cannot affect the result.
        afterRun = [this, before = DataFolderContent(), cleanUp] {
            EXPECT_TRUE(DataFolderContent() == before);
            if (cleanUp) cleanUp();
        };
    }

    // A row's own look at what the failed start left.
    std::function<void()> afterRun;
};

TEST_P(StartupFatalTest, ShowsItsMessageEndsAndShutsDown) {
    const FatalCase& fatal = GetParam();
    // Must come before run(), which does the whole start. afterRun, if the row set it, waits until
    // after ExitInstance, so it also covers writes made while shutting down.
    fatal.setUp(*this, m_steps);
    EXPECT_FALSE(run());
    EXPECT_EQ(m_sequence->ExitCode(), fatal.step);
    if (fatal.message.isEmpty()) {
        EXPECT_TRUE(messages().requests().isEmpty());
    } else {
        ASSERT_EQ(messages().requests().size(), 1);
        const MessageRequest& shown = messages().requests()[0];
        // A task dialog carries its message in mainInstruction, other messages in text. The
        // database path depends on the temporary folder, so it is replaced by <database>, the form
        // used in the rows; an empty path leaves nothing to search for.
        QString text = shown.isTaskDialog ? shown.mainInstruction : shown.text;
        if (!app().GetDatabasePath().isEmpty())
            text.replace(QDir::toNativeSeparators(app().GetDatabasePath()), QStringLiteral("<database>"));
        EXPECT_EQ(text, fatal.message);
        EXPECT_EQ(shown.icon, fatal.icon);
    }
    EXPECT_FALSE(m_ui->calls.contains(QStringLiteral("mainWindow")));
    // ExitInstance gives 0 even after a failed start; the step that failed is told by ExitCode. It
    // has to work whether or not the start got as far as opening the database.
    EXPECT_EQ(m_sequence->ExitInstance(), 0);
    EXPECT_FALSE(app().GetDatabase()->IsOpen());
    EXPECT_FALSE(app().HasSplashWindow());
    if (afterRun) afterRun();
}

// The last lambda makes each row's name the end of its test name. Google Test wants these to be
// unique and made of letters and digits, so a new row needs such a name too.
INSTANTIATE_TEST_SUITE_P(
    Steps, StartupFatalTest,
    ::testing::Values(
        FatalCase{"DataFolder",
                  [](StartupTest& fixture, RecordingSteps&) {
                      auto& test = static_cast<StartupFatalTest&>(fixture);
                      // A plain file stands where a folder would be needed, so a data folder below
                      // it cannot be created.
                      const QString blocker = QDir(test.tempDir()).filePath(QStringLiteral("file"));
                      QFile(blocker).open(QIODevice::WriteOnly);
                      test.SetWorkingFolder(blocker + QStringLiteral("/data"));
                  },
                  7, QStringLiteral("Creating Working Data Folder"), MsgIcon::Error},
        FatalCase{"SupportFile",
                  [](StartupTest& fixture, RecordingSteps&) {
                      auto& test = static_cast<StartupFatalTest&>(fixture);
                      QFile::remove(QDir(test.commonDir()).filePath(QStringLiteral("Simple.CSS")));
                  },
                  8, QStringLiteral("Installing Application Files"), MsgIcon::Error},
        FatalCase{"DefaultDatabase",
                  [](StartupTest& fixture, RecordingSteps&) {
                      auto& test = static_cast<StartupFatalTest&>(fixture);
                      QDir(QDir(test.programDir()).filePath(QStringLiteral("Databases"))).removeRecursively();
                  },
                  9, QStringLiteral("The default database does not exist!"), MsgIcon::Error},
        FatalCase{"DamagedDatabase",
                  [](StartupTest& fixture, RecordingSteps&) {
                      auto& test = static_cast<StartupFatalTest&>(fixture);
                      test.WriteDamagedDatabase();
                  },
                  13,
                  QStringLiteral("Database error: database disk image is malformed\n"
                                 "State:HY000,Native:11,Origin:[Tessary][SQLite]"),
                  MsgIcon::None},
        FatalCase{
            "DatabaseIsAFolder",
            [](StartupTest& fixture, RecordingSteps&) {
                auto& test = static_cast<StartupFatalTest&>(fixture);
                ASSERT_TRUE(QDir().mkpath(test.PrepareDataFolder()));
                test.ExpectNothingWritten();
            },
            13,
            QStringLiteral("\"<database>\" is a folder, not a database file. Move or rename the folder, "
                           "and start the program again."),
            MsgIcon::Error},
        FatalCase{"NotThisProgramsDatabase",
                  [](StartupTest& fixture, RecordingSteps&) {
                      auto& test = static_cast<StartupFatalTest&>(fixture);
                      // A sound SQLite file with one unrelated table lacks all the core tables, so
                      // the message has to list them all.
                      test.MakeDatabase(test.PrepareDataFolder(), {QStringLiteral("Recipes")});
                      test.ExpectNothingWritten();
                  },
                  13,
                  QStringLiteral("\"<database>\" is not a database of this program: it lacks the program's "
                                 "tables [Home Talks], [Away Talks], [Public Talk Titles], [Public Talk "
                                 "Categories], [Congregations], [Congregation Speakers]. It has been left as "
                                 "it was."),
                  MsgIcon::Error},
        FatalCase{
            "ReadOnlyDatabaseFile",
            [](StartupTest& fixture, RecordingSteps&) {
                auto& test = static_cast<StartupFatalTest&>(fixture);
                const QString database = test.PrepareDataFolder();
                // The core tables are present, so the missing write permission is the one thing
                // wrong.
                test.MakeDatabase(database, CDatabaseFileCheck::CoreTables());
                const auto permissions = QFile::permissions(database);
                QFile::setPermissions(database, QFileDevice::ReadOwner | QFileDevice::ReadUser |
                                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
                test.ExpectNothingWritten([=] { QFile::setPermissions(database, permissions); });
            },
            13,
            QStringLiteral("The database \"<database>\" cannot be changed, because the file or its folder "
                           "is read-only. Allow changes to both, and start the program again."),
            MsgIcon::Error},
        FatalCase{
            "ReadOnlyDataFolder",
            [](StartupTest& fixture, RecordingSteps&) {
                auto& test = static_cast<StartupFatalTest&>(fixture);
                const QString database = test.PrepareDataFolder();
                test.MakeDatabase(database, CDatabaseFileCheck::CoreTables());
                const QString folder = QFileInfo(database).path();
                const auto permissions = QFile::permissions(folder);
                // Read and execute permission still allow the folder to be entered and listed, but
                // nothing can be created in it. SQLite needs to do that for the journal it keeps
                // beside the database, so a writable database file alone is not enough.
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ReadUser | QFileDevice::ExeUser);
                // The old permissions have to come back, or the files in the temporary folder
                // could not be removed. The captures are copies because this runs after setUp has
                // returned.
                test.ExpectNothingWritten([=] { QFile::setPermissions(folder, permissions); });
            },
            13,
            QStringLiteral("The database \"<database>\" cannot be changed, because the file or its folder "
                           "is read-only. Allow changes to both, and start the program again."),
            MsgIcon::Error},
        FatalCase{"ToolsLibrary",
                  [](StartupTest&, RecordingSteps& steps) { steps.toolsError = QStringLiteral("No key"); },
                  12, QStringLiteral("No key"), MsgIcon::None},
        FatalCase{"PasswordCancelled",
                  [](StartupTest&, RecordingSteps& steps) { steps.passwordPassed = false; }, 19, QString(),
                  MsgIcon::None},
        FatalCase{
            "Upgrade",
            [](StartupTest&, RecordingSteps& steps) { steps.upgradeError = QStringLiteral("Table locked"); },
            25, QStringLiteral("Table locked"), MsgIcon::Error}),
    [](const ::testing::TestParamInfo<FatalCase>& param) { return std::string(param.param.name); });

namespace {
// One printer, which the saved settings name.
class OnePrinter : public IPrinterSystem {
public:
    QStringList printerNames() const override { return {QStringLiteral("Office")}; }
    QString defaultPrinterName() const override { return QStringLiteral("Office"); }
    std::optional<CPrinterSetup> defaultSetup(const QString& name) const override {
        CPrinterSetup setup;
        setup.printerName = name;
        return setup;
    }
    std::optional<QMarginsF> unprintableMargins(const CPrinterSetup&) const override { return QMarginsF(); }
};
} // namespace

TEST_F(StartupTest, ShutDownFreesCachesClosesDatabaseAndSavesPrinterSettings) {
    ASSERT_TRUE(run());
    CDatabase* database = app().GetDatabase();
    database->ExecuteSQL(QStringLiteral("CREATE TABLE [Names] ([Name] VARCHAR(20))"));
    database->ExecuteSQL(QStringLiteral("INSERT INTO [Names] ([Name]) VALUES ('first')"));
    database->ExecuteSQL(QStringLiteral("INSERT INTO [Names] ([Name]) VALUES ('second')"));
    // One recordset tells the cache from the data: after MoveNext the value is still "first", from
    // the cache, and after ExitInstance the same call on the same row gives "second".
    CRecordset names(database);
    names.Open(CRecordset::snapshot, QStringLiteral("SELECT [Name] FROM [Names] ORDER BY [Name]"));
    EXPECT_EQ(app().GetFieldValueText(&names, QStringLiteral("Name")), QStringLiteral("first"));
    names.MoveNext();
    // Cached until the caches are freed.
    EXPECT_EQ(app().GetFieldValueText(&names, QStringLiteral("Name")), QStringLiteral("first"));

    app().SetPrinterSystem(std::make_unique<OnePrinter>());
    CPrinterSetup setup;
    setup.printerName = QStringLiteral("Office");
    setup.copies = 3;
    app().SetPrinterSetup(setup);
    const QString printerFile = app().GetPrinterSettingsPath();
    // The file must be missing now, or finding it later would not prove that ExitInstance wrote
    // it.
    ASSERT_FALSE(QFile::exists(printerFile));

    m_sequence->ExitInstance();
    EXPECT_EQ(app().GetFieldValueText(&names, QStringLiteral("Name")), QStringLiteral("second"));
    EXPECT_FALSE(database->IsOpen());
    QFile saved(printerFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    CPrinterSetup read;
    EXPECT_TRUE(CPrinterSettingsFile::Read(saved, read));
    EXPECT_EQ(read.printerName, QStringLiteral("Office"));
    EXPECT_EQ(read.copies, 3);
}

TEST_F(StartupTest, SplashStaysUpAtLeastTwoSeconds) {
    // Does not use run(), which sets the minimum splash time to 0; here the sequence keeps its own
    // default. InitInstance itself has to take the 2000 ms, as the splash is already gone when it
    // returns.
    m_ui = std::make_unique<RecordingUi>();
    m_sequence = std::make_unique<CStartupSequence>(app(), m_steps, *m_ui);
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(m_sequence->InitInstance());
    EXPECT_GE(timer.elapsed(), 2000);
    EXPECT_FALSE(app().HasSplashWindow());
}

namespace {
struct RaiseCase {
    const char* name;
    bool minimised;
    bool modalDialog;
};
} // namespace

class RaiseTest : public AppTest, public ::testing::WithParamInterface<RaiseCase> {};

TEST_P(RaiseTest, LaterStartBringsTheWindowBack) {
    const RaiseCase& raise = GetParam();
    CTestStartupUi ui;
    EXPECT_FALSE(ui.RaiseForOtherInstance()); // no window yet
    ASSERT_TRUE(ui.CreateMainWindow(app()));
    ui.ShowMainWindow();
    if (raise.minimised) ui.MainWindow()->showMinimized();
    // Declared after ui, so it is destroyed first and leaves its parent in time. Otherwise the
    // window would delete a dialog that lives on the stack.
    QDialog dialog(ui.MainWindow());
    if (raise.modalDialog) {
        // Qt applies a change of modality only when a window is next shown, so this comes before
        // show(). show() returns at once, where exec() would block the test.
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
    }
    EXPECT_TRUE(ui.RaiseForOtherInstance());
    EXPECT_FALSE(ui.MainWindow()->isMinimized());
    EXPECT_EQ(dialog.isVisible(), raise.modalDialog);
}

INSTANTIATE_TEST_SUITE_P(Windows, RaiseTest,
                         ::testing::Values(RaiseCase{"Shown", false, false},
                                           RaiseCase{"Minimised", true, false},
                                           RaiseCase{"MinimisedWithDialog", true, true}),
                         [](const ::testing::TestParamInfo<RaiseCase>& param) {
                             return std::string(param.param.name);
                         });

namespace {
struct DataFolderCase {
    const char* name;
    const char* setting; // the stored "WorkingFolder"; nullptr: none stored
    // If this is true, setting only has to be non-null: its text is not used, and the test stores
    // a path of its own.
    bool ownFolder;      // the setting names a folder; else the default folder serves
};
} // namespace

// The program's own steps on a shipped default database, wherever the data folder is.
class StartupDataFolderTest : public StartupTest, public ::testing::WithParamInterface<DataFolderCase> {
protected:
    // The base class has already put a small database at this path. Build then makes the full
    // default one there for the real steps to work on.
    void SetUp() override {
        StartupTest::SetUp();
        QString error;
        ASSERT_TRUE(CDefaultDatabaseBuilder::Build(
            app(), QDir(programDir()).filePath(QStringLiteral("Databases/English.mdb")), 0, error))
            << error.toStdString();
    }
};

TEST_P(StartupDataFolderTest, OpensTheDatabaseOfTheDataFolder) {
    const DataFolderCase& c = GetParam();
    const QString own = QDir(tempDir()).filePath(QStringLiteral("Congregation Data"));
    if (c.setting)
        app().SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("WorkingFolder"),
                               c.ownFolder ? own : QString::fromLatin1(c.setting));
    // With no setting, an empty one or one of two blanks, the folder Tessary under dataDir() is
    // expected.
    const QString folder = c.ownFolder ? own : QDir(dataDir()).filePath(QStringLiteral("Tessary"));

    CAppStartupSteps steps;
    RecordingUi ui;
    CStartupSequence sequence(app(), steps, ui);
    sequence.SetMinimumSplashTime(0);
    const bool started = sequence.InitInstance();
    // Gathered before the assertion so that a failed start reports its messages as well as its
    // step. Adding mainInstruction to text covers task dialogs too.
    QStringList shown;
    for (const MessageRequest& request : messages().requests())
        shown << request.text + request.mainInstruction;
    ASSERT_TRUE(started) << "step " << sequence.ExitCode() << ": " << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(app().GetDatabase()->IsOpen());
    const QString database = QDir(folder).filePath(QStringLiteral("Tessary.mdb"));
    EXPECT_EQ(QFileInfo(app().GetDatabasePath()).absoluteFilePath(), database);
    EXPECT_TRUE(QFileInfo(database).isFile());
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath(QStringLiteral("DefaultLabels.INI"))).isFile());
    // TearDown knows only m_sequence, so this local sequence has to be shut down here.
    sequence.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(
    Folders, StartupDataFolderTest,
    ::testing::Values(DataFolderCase{"NoneStored", nullptr, false}, DataFolderCase{"Configured", "", true},
                      DataFolderCase{"Empty", "", false}, DataFolderCase{"Blank", "  ", false}),
    [](const ::testing::TestParamInfo<DataFolderCase>& param) { return std::string(param.param.name); });
