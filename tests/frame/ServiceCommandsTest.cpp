#include "FrameFixture.h"
#include "Screenshot.h"

#include "CommandActions.h"
#include "CommandIds.h"
#include "Database.h"
#include "FrameBackupService.h"
#include "FrameUpdateService.h"
#include "HTTPDownloadDlg.h"
#include "HttpTestServer.h"
#include "PurgeDatabaseDlg.h"
#include "Recordset.h"
#include "RestoreMDBDlg.h"
#include "RibbonBar.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Cmd;

namespace {
const QString kPreferences = QStringLiteral("Preferences");
// ID_FILE_CONVERT_TO_MDB is left out, because it belongs to accdb mode: the tests below run it
// only with AccDbMode at 1 or after a conversion to accdb.
const QList<int> kBackupCommands = {
    ID_FILE_BACKUPDATABASE,   ID_FILE_RESTOREDATABASE, ID_FILE_COMPACTDATABASE, ID_FILE_PURGEDATABASE,
    ID_FILE_CONVERT_TO_ACCDB, ID_FILE_TRANSFER_TO_PC,  ID_FILE_TRANSFER_FROM_PC};
const QList<int> kUpdateCommands = {ID_HELP_CHECKFORUPDATES, ID_HELP_USE_LOCAL_HELP};

// Calls the action while a modal dialog of that type is up, until it returns true;
// the owner's end ends the waiting too.
template <class Dialog> void WhenModal(QObject* owner, const std::function<bool(Dialog&)>& action) {
    // Being a child of the owner, the timer is deleted with it, so a dialog that never appears
    // leaves no timer running past the frame.
    auto* timer = new QTimer(owner);
    timer->setInterval(20);
    // This function returns before the first tick, so pointer and action are captured by value.
    // Variables the action itself captures by reference must outlive the command that opens the
    // dialog.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        // The cast gives null when no modal widget is up or when it is of another type, such as a
        // message box. Then, as when the action returns false, the next tick 20 ms later tries
        // again. deleteLater is used because the timer is still emitting its signal here.
        if (auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            dialog && action(*dialog))
            timer->deleteLater();
    });
    timer->start();
}
} // namespace

using ServiceCommandsTest = FullFrameTest;

TEST_F(ServiceCommandsTest, EachServiceEnablesItsCommands) {
    const struct {
        const char* name;
        bool backup;
        bool updates;
    } cases[] = {{"Neither", false, false},
                 {"BackupOnly", true, false},
                 {"UpdatesOnly", false, true},
                 {"Both", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null pointer stands for a missing service. It is set before the frame is made, so the
        // frame starts out with this combination.
        m_services.backup = c.backup ? &m_backup : nullptr;
        m_services.updates = c.updates ? &m_updates : nullptr;
        makeFullFrame();
        for (const int id : kBackupCommands) {
            // Both the frame's own record of the command and the QAction that the user interface
            // shows are checked, as one could be updated without the other.
            EXPECT_EQ(frame().StateOf(id).enabled, c.backup) << id;
            EXPECT_EQ(frame().Actions().Action(id)->isEnabled(), c.backup) << id;
        }
        for (const int id : kUpdateCommands) {
            EXPECT_EQ(frame().StateOf(id).enabled, c.updates) << id;
            EXPECT_EQ(frame().Actions().Action(id)->isEnabled(), c.updates) << id;
        }
        // The next round changes the service pointers, so the frame that worked with the old ones
        // goes first.
        m_frame.reset();
    }
}

TEST_F(ServiceCommandsTest, EachCommandReachesItsServiceWithTheFrameAsParent) {
    // The log column is the whole expected log in order. The restore row is longer because the
    // frame itself follows a successful restore with a refresh and a reload of the list.
    const struct {
        int id;
        bool accdb;
        QStringList log;
    } cases[] = {
        {ID_FILE_BACKUPDATABASE, false, {"backupCommand"}},
        {ID_FILE_RESTOREDATABASE, false, {"restore", "refresh", "reloadList"}},
        {ID_FILE_COMPACTDATABASE, false, {"compact"}},
        {ID_FILE_PURGEDATABASE, false, {"purge"}},
        {ID_FILE_CONVERT_TO_ACCDB, false, {"toAccdb"}},
        {ID_FILE_CONVERT_TO_MDB, true, {"toMdb"}},
        {ID_FILE_TRANSFER_TO_PC, false, {"transferTo"}},
        {ID_FILE_TRANSFER_FROM_PC, false, {"transferFrom"}},
        {ID_HELP_CHECKFORUPDATES, false, {"checkUpdates"}},
        {ID_HELP_USE_LOCAL_HELP, false, {"localHelp"}},
    };
    // A successful import would restart the program, which the launch check at the end would
    // notice; that case has its own test below.
    m_backup.imported = false;
    makeFullFrame();
    for (const auto& c : cases) {
        // The mode is set before UpdateCommandStates, so each action has the state that fits its
        // mode when it is triggered.
        app().SetNumberSetting(kPreferences, QStringLiteral("AccDbMode"), c.accdb ? 1 : 0);
        log.clear();
        // Cleared each round, or the parent left by the previous command would satisfy the check
        // for this one.
        m_backup.lastParent = nullptr;
        frame().UpdateCommandStates();
        frame().Actions().Action(c.id)->trigger();
        EXPECT_EQ(log, c.log) << c.id;
        // Seven of the ten rows are checked for the parent; the conversion to mdb and the two help
        // commands are not in kBackupCommands.
        if (kBackupCommands.contains(c.id)) {
            EXPECT_EQ(m_backup.lastParent, &frame()) << c.id;
        }
    }
    EXPECT_TRUE(launcher().launches().isEmpty());
}

TEST_F(ServiceCommandsTest, AFailedRestoreRefreshesNothingAndAnImportRestarts) {
    makeFullFrame();
    m_backup.restored = false;
    log.clear();
    frame().OnCommand(ID_FILE_RESTOREDATABASE);
    // An exact comparison: neither "refresh" nor "reloadList" may follow a restore that reports
    // failure.
    EXPECT_EQ(log, QStringList{QStringLiteral("restore")});

    m_backup.imported = false;
    frame().OnCommand(ID_FILE_TRANSFER_FROM_PC);
    EXPECT_TRUE(launcher().launches().isEmpty());
    EXPECT_FALSE(frame().IsRestarting());
    // The same command is run again with only this flag changed, so the one launch and the restart
    // can be put down to the import.
    m_backup.imported = true;
    frame().OnCommand(ID_FILE_TRANSFER_FROM_PC);
    EXPECT_EQ(launcher().launches().size(), 1);
    EXPECT_TRUE(frame().IsRestarting());
}

TEST_F(ServiceCommandsTest, TheUpdateCommandsSaveClearAndCloseThroughTheFrame) {
    makeFullFrame().show();
    documents().modified = true;
    QWidget* window = nullptr;
    // Runs while the update command is still in progress, and uses the frame only through
    // IUpdateFrame, as an update service does.
    m_updates.withFrame = [&window](IUpdateFrame& host) {
        window = host.Window();
        if (host.SaveAllModified()) host.ClearReportsModified();
        // Closing only takes effect later, so the frame is still there for the rest of the command
        // that called it.
        host.Close();
    };
    log.clear();
    frame().OnCommand(ID_HELP_CHECKFORUPDATES);
    EXPECT_EQ(window, &frame());
    EXPECT_EQ(log, (QStringList{"checkUpdates", "saveAll", "clearModified"}));
    EXPECT_TRUE(frame().isVisible()); // the close follows once the command has returned
    processPosted();
    EXPECT_FALSE(frame().isVisible());
}

// The frame with the program's own services over a database with one marked row.
class RealServicesFrameTest : public FullFrameTest {
protected:
    void SetUp() override {
        FullFrameTest::SetUp();
        ASSERT_TRUE(app().CreateToolsLibrary().isEmpty());
        db().ExecuteSQL(QStringLiteral("CREATE TABLE [Marker] ([Name] VARCHAR(20))"));
        db().ExecuteSQL(QStringLiteral("INSERT INTO [Marker] ([Name]) VALUES ('kept')"));
        // The backup history, where the start of the program puts it.
        app().SetLogFilePath(QDir(tempDir()).filePath(QStringLiteral("Tessary.log")));
        m_realBackup = std::make_unique<CFrameBackupService>(app());
        m_realUpdates = std::make_unique<CFrameUpdateService>(app());
        m_services.backup = m_realBackup.get();
        m_services.updates = m_realUpdates.get();
        // A fixed clock makes file names predictable: this moment becomes D20240315-T1430 in a
        // backup's name, where the seconds do not appear.
        clock().set(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 12)));
    }
    // Opens the file through a connection of its own, apart from the program's database, so the
    // rows come from the copy on disk. The recordset is declared after the database it reads from
    // and is therefore destroyed before it.
    static QStringList markerOf(const QString& path) {
        CDatabase copy;
        copy.Open(path);
        CRecordset rs(&copy);
        rs.Open(CRecordset::snapshot, QStringLiteral("SELECT [Name] FROM [Marker]"), CRecordset::readOnly);
        QStringList names;
        for (; !rs.IsEOF(); rs.MoveNext())
            names << rs.GetFieldValue(short(0));
        return names;
    }
    QString makeFolder(const QString& name) {
        const QString folder = QDir(tempDir()).filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    }

    // These own the services; m_services is given plain pointers to them.
    std::unique_ptr<CFrameBackupService> m_realBackup;
    std::unique_ptr<CFrameUpdateService> m_realUpdates;
};

TEST_F(RealServicesFrameTest, CtrlBCopiesTheOpenDatabaseToTheChosenFile) {
    // The frame's accelerators work while the frame is the active window.
    app().SetNumberSetting(QStringLiteral("TalkWishList"), QStringLiteral("ShowWindow"), 0);
    makeFullFrame().show();
    frame().activateWindow();
    // Asserted, because without an active window the shortcut would not fire and the checks below
    // would fail for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    const QString target =
        QDir(makeFolder(QStringLiteral("copies"))).filePath(QStringLiteral("Saturday.mdb"));
    fileDialogs().pushAnswer(target);
    QTest::keyClick(&frame(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("12061")});
    // Reading the row back shows that the target is a complete database and not merely a file of
    // that name.
    EXPECT_EQ(markerOf(target), QStringList{QStringLiteral("kept")});
}

TEST_F(RealServicesFrameTest, CompactAndConvertKeepTheDataOpen) {
    // The order matters, as each case starts in the mode the one before left: compacting stays in
    // mdb, the next goes to accdb, and only then is there something to convert back.
    const struct {
        int id;
        QStringList messages;
        bool accdbAfter;
    } cases[] = {
        {ID_FILE_COMPACTDATABASE, {"12242"}, false},
        {ID_FILE_CONVERT_TO_ACCDB, {"1680"}, true},
        {ID_FILE_CONVERT_TO_MDB, {"1681"}, false},
    };
    makeFullFrame();
    for (const auto& c : cases) {
        messages().clear();
        ASSERT_TRUE(frame().StateOf(c.id).enabled) << c.id;
        frame().OnCommand(c.id);
        EXPECT_EQ(messageIds(), c.messages) << c.id;
        EXPECT_EQ(app().IsAccdbMode(), c.accdbAfter) << c.id;
        // Read through the program's own connection, so it also shows that the database is open
        // again after its file was rewritten.
        EXPECT_EQ(rows("SELECT [Name] FROM [Marker]"), QStringList{QStringLiteral("kept")}) << c.id;
    }
}

TEST_F(RealServicesFrameTest, PurgeDatabaseOpensItsDialogOverTheFrame) {
    makeFullFrame().show();
    ASSERT_TRUE(frame().StateOf(ID_FILE_PURGEDATABASE).enabled);
    QWidget* owner = nullptr;
    // Set up before the command, which does not return until the dialog is closed. If the dialog
    // never came, owner would stay null and the check below would fail.
    WhenModal<CPurgeDatabaseDlg>(&frame(), [&owner](CPurgeDatabaseDlg& dialog) {
        owner = dialog.parentWidget();
        dialog.reject();
        return true;
    });
    frame().OnCommand(ID_FILE_PURGEDATABASE);
    EXPECT_EQ(owner, &frame());
    EXPECT_EQ(rows("SELECT [Name] FROM [Marker]"), QStringList{QStringLiteral("kept")});
}

TEST_F(RealServicesFrameTest, TheRemindersBalloonBacksUpWithoutTheQuestion) {
    const QString folder = makeFolder(QStringLiteral("backups"));
    app().SetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownWhat"), 2);
    app().SetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownMode"), 1); // ask first
    app().SetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownTo"), 0);
    app().SetNumberSetting(kPreferences, QStringLiteral("BackupPromptMode"), 1); // daily
    app().SetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownLocalPath"), folder + u'/');
    makeFullFrame();
    fireReminderTimer();
    // The second tick finds the balloon already shown; the list below must still hold exactly one.
    fireReminderTimer();
    EXPECT_EQ(tray().balloons, QStringList{QStringLiteral("Tessary|") + app().LoadString(5105)});
    tray().notify(ITrayIcon::BalloonClicked);
    EXPECT_FALSE(tray().IsShown());
    // Only 5099 appears. The question 5096, which the next test gets from the same settings
    // without a notification area, is skipped because the click was the answer.
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("5099")});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              QStringList{QStringLiteral("ZVQ-DATABASE-D20240315-T1430.mdb")});
}

TEST_F(RealServicesFrameTest, WithoutANotificationAreaTheReminderAsksInAMessageBox) {
    // Yes leads from the question 5096 to the message 5099 and one file; No ends after the
    // question and leaves the folder empty.
    const struct {
        const char* name;
        int answer;
        QStringList shown;
        QStringList files;
    } cases[] = {
        {"yes", IDYES, {"5096", "5099"}, {"ZVQ-DATABASE-D20240315-T1430.mdb"}},
        {"no", IDNO, {"5096"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, or the file written for "yes" would be found again in the "no"
        // case.
        const QString folder = makeFolder(QStringLiteral("backups-") + QLatin1String(c.name));
        app().SetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownWhat"), 2);
        app().SetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownMode"), 1); // ask first
        app().SetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownTo"), 0);
        app().SetNumberSetting(kPreferences, QStringLiteral("BackupPromptMode"), 1); // daily
        app().SetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownLocalPath"), folder + u'/');
        makeFullFrame();
        tray().available = false;
        // Drops what the previous case and the making of the frame left, so that the question is
        // request number 0.
        messages().clear();
        messages().pushAnswer(c.answer);
        fireReminderTimer();
        EXPECT_TRUE(tray().balloons.isEmpty());
        EXPECT_EQ(messageIds(), c.shown);
        // Stops the test here if nothing was asked, since the next lines read the first request.
        ASSERT_FALSE(messages().requests().isEmpty());
        EXPECT_EQ(messages().requests()[0].text, app().LoadString(5096));
        EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Question);
        EXPECT_EQ(messages().requests()[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), c.files);
        m_frame.reset();
    }
}

TEST_F(RealServicesFrameTest, ATransferArchiveWrittenAndReadBackRestartsTheProgram) {
    makeFullFrame();
    const QString archive = QDir(tempDir()).filePath(QStringLiteral("Move.ZIP"));
    fileDialogs().pushAnswer(archive);
    frame().OnCommand(ID_FILE_TRANSFER_TO_PC);
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("12182")});
    // Writing the archive leaves this program as it was; only reading one in calls for a restart.
    EXPECT_TRUE(launcher().launches().isEmpty());

    messages().clear();
    // The same path now answers the dialog that asks for the file to read, so the archive just
    // written is the one imported.
    fileDialogs().pushAnswer(archive);
    frame().OnCommand(ID_FILE_TRANSFER_FROM_PC);
    EXPECT_EQ(messageIds(), (QStringList{QStringLiteral("298"), QStringLiteral("12186")}));
    // Read from the file in the working folder, so the row is checked in what the restarted
    // program will find there.
    EXPECT_EQ(markerOf(QDir(app().GetWorkingFolder()).filePath(QStringLiteral("Tessary.mdb"))),
              QStringList{QStringLiteral("kept")});
    EXPECT_EQ(launcher().launches().size(), 1);
    EXPECT_TRUE(frame().IsRestarting());
}

TEST_F(RealServicesFrameTest, TheRestoreDialogListsTheBackupsAndRestoresTheChosenOne) {
    const QString folder = makeFolder(QStringLiteral("copies"));
    const QString older = QDir(folder).filePath(QStringLiteral("Older.mdb"));
    const QString newer = QDir(folder).filePath(QStringLiteral("Newer.mdb"));
    // Each backup is made by a frame of its own, with the clock three days further on: the first
    // on 15 March, the second on 18 March. The history thus holds two entries with different
    // times.
    for (const QString& path : {older, newer}) {
        fileDialogs().pushAnswer(path);
        makeFullFrame().OnCommand(ID_FILE_BACKUPDATABASE);
        m_frame.reset();
        clock().set(clock().now().addDays(3));
    }
    // Deleted only after both backups were made, so a 'kept' found at the end can only have come
    // out of a backup.
    db().ExecuteSQL(QStringLiteral("DELETE FROM [Marker]"));
    makeFullFrame().resize(1100, 700);
    frame().show();
    // The DATABASE category with its commands there.
    frame().Ribbon()->SetActiveCategory(frame().Ribbon()->Categories()[1]);
    processPosted();
    SaveScreenshot(frame(), QStringLiteral("main-frame-database-commands.png"));
    messages().clear();
    log.clear();
    WhenModal<CRestoreMDBDlg>(&frame(), [](CRestoreMDBDlg& dialog) {
        auto* grid = dialog.findChild<QTableWidget*>(QStringLiteral("historyGrid"));
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which does not
        // compile in a function that returns bool.
        EXPECT_EQ(grid->rowCount(), 2);
        grid->selectRow(0);
        SaveScreenshot(dialog, QStringLiteral("restore-database.png"));
        // Selecting the row above marks it for the picture; this call tells the dialog which
        // backup was chosen, before OnRestore acts on it. Both backups hold the same row, so the
        // result does not depend on the sort order.
        dialog.OnRowClicked(0);
        dialog.OnRestore();
        return true;
    });
    frame().OnCommand(ID_FILE_RESTOREDATABASE);
    EXPECT_EQ(messageIds(), (QStringList{QStringLiteral("299"), QStringLiteral("12068")}));
    EXPECT_EQ(rows("SELECT [Name] FROM [Marker]"), QStringList{QStringLiteral("kept")});
    EXPECT_EQ(log, (QStringList{QStringLiteral("refresh"), QStringLiteral("reloadList")}));
}

TEST_F(RealServicesFrameTest, TheLocalHelpCommandTurnsTheOfflineHelpOffAndItsMarkFollows) {
    // Set before the frame is made, so that the menu mark starts out checked and the command has
    // something to turn off.
    app().SetDownloadHelpDocumentation(true);
    makeFullFrame();
    EXPECT_TRUE(frame().Actions().Action(ID_HELP_USE_LOCAL_HELP)->isChecked());
    frame().OnCommand(ID_HELP_USE_LOCAL_HELP);
    EXPECT_FALSE(app().GetDownloadHelpDocumentation());
    EXPECT_FALSE(frame().Actions().Action(ID_HELP_USE_LOCAL_HELP)->isChecked());
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(RealServicesFrameTest, AnInstallerFetchedOverPlainHttpIsDeletedAndNothingRuns) {
    const QString site = makeFolder(QStringLiteral("site"));
    QDir().mkpath(QDir(site).filePath(QStringLiteral("downloads")));
    // 21 bytes of text and 60000 of filling, enough for the slow address to keep the dialog up for
    // a while.
    const QByteArray installer = QByteArray("MZ pretend installer ") + QByteArray(60000, 'i');
    writeAll(QDir(site).filePath(QStringLiteral("downloads/TessarySetup.exe")), installer);
    // The version 99.00 is meant to be newer than the running program, so that the update is
    // offered. The hash is computed from the very bytes served, so a damaged download cannot be
    // the reason for the refusal.
    writeAll(QDir(site).filePath(QStringLiteral("version_tessary2.ini")),
             "[Tessary Update]\r\nLatestVersion=99.00\r\nLatestVersionString=99.00\r\nLanguages=1\r\n"
             "Language1=ENG\r\nInstallerSHA256=" +
                 QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex() + "\r\n");
    HttpTestServer server;
    QString message;
    ASSERT_TRUE(server.start(site, tempDir(), false, message)) << message.toStdString();
    // Sent slowly, so that the download dialog is there to be seen.
    app().SetStringSetting(kPreferences, QStringLiteral("UpdateSiteAddress"),
                           server.url(QStringLiteral("/slow/")));
    makeFullFrame().resize(1000, 700);
    frame().show();

    bool seen = false;
    // Returning false keeps the timer polling until the bar reaches 50. Unlike the other dialog
    // actions this one closes nothing: the download goes on to its end and the dialog finishes by
    // itself.
    WhenModal<CHTTPDownloadDlg>(&frame(), [&seen](CHTTPDownloadDlg& dialog) {
        auto* progress = dialog.findChild<QProgressBar*>(QStringLiteral("progress"));
        // Once the time left and the rate are shown, a second into the download.
        if (!progress || progress->value() < 50) return false;
        SaveScreenshot(dialog, QStringLiteral("download-dialog.png"));
        seen = true;
        return true;
    });
    frame().OnCommand(ID_HELP_CHECKFORUPDATES);
    EXPECT_TRUE(seen);
    // Asserted, since the next line takes the last request, which has to be the error.
    ASSERT_EQ(messageIds(), (QStringList{QStringLiteral("12047"), QStringLiteral("0")}));
    EXPECT_EQ(messages().requests().back().icon, MsgIcon::Error);
    // The dialog was seen at work, so the missing file means that it was removed after the
    // download and not that nothing was fetched.
    EXPECT_FALSE(QFileInfo::exists(
        QDir(app().GetWorkingFolder()).filePath(QStringLiteral("AutoUpdate/TessarySetup.exe"))));
    EXPECT_TRUE(launcher().launches().isEmpty());
    // An update that goes ahead closes the frame through IUpdateFrame; a refused one must leave
    // the user's window open.
    EXPECT_TRUE(frame().isVisible());
}
