/*
 * Tests the backup page of the preferences together with its FTP folder browser. Most tests store
 * settings first, then call makePage(), which loads them, and then type or click like a user and
 * look at buttons, messages and stored values. Where a connection is needed, a local FtpTestServer
 * serves a small folder tree, and the page's clients are pointed at its port. Answers to message
 * boxes and file dialogs are queued before the click that needs them.
 */
#include "OptionsBackupPage.h"
#include "BrowseFolderFTP.h"
#include "FtpClient.h"
#include "FtpTestServer.h"
#include "OptionsSheet.h"
#include "PreferencesSection.h"
#include "Screenshot.h"
#include "TestEnvironment.h"
#include "WhenModal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {

// Holds the page on its own, without the sheet around it, so the tests call OnSetActive and
// OnKillActive themselves.
class OptionsBackupPageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The call returns a text, and an empty one is taken as success.
        ASSERT_TRUE(app().CreateToolsLibrary().isEmpty());
    }
    void TearDown() override {
        // The page goes before the server, because its FTP callback reads the port from m_server.
        m_page.reset();
        m_server.reset();
        AppTest::TearDown();
    }
    COptionsBackupPage& makePage() {
        m_page = std::make_unique<COptionsBackupPage>(app());
        // The port is looked up when the page sets up a client, not when the page is made. Without
        // a server the client keeps its usual port.
        m_page->SetFtpSetup([this](CFtpClient& ftp) {
            if (m_server) ftp.SetPort(m_server->port());
        });
        m_page->resize(640, 560);
        m_page->show();
        // No sheet activates the page here, so it is done by hand; activating also loads the
        // stored settings into the fields.
        m_page->OnSetActive();
        return *m_page;
    }
    // Folders beta, Alpha and gamma, a/b/c, and "files" holding a file only.
    void startServer() {
        const QString root = QDir(tempDir()).filePath(QStringLiteral("ftproot"));
        // mkpath creates missing parents as well, so a/b/c gives three nested folders and the root
        // ends up with five entries.
        for (const char* folder : {"beta", "Alpha", "gamma", "a/b/c", "files"})
            ASSERT_TRUE(QDir().mkpath(QDir(root).filePath(QString::fromLatin1(folder))));
        QFile file(QDir(root).filePath(QStringLiteral("files/backup.zip")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("zip");
        // Closing writes out the buffered bytes before the server starts to serve the folder.
        file.close();
        m_server = std::make_unique<FtpTestServer>();
        QString message;
        ASSERT_TRUE(m_server->start(root, tempDir(), {}, message)) << message.toStdString();
    }
    // Selects backup kind 2 with the FTP destination, so the login fields are enabled. It has to
    // run before makePage(), or the page shows the older values.
    void storeFtpSettings(const QString& password, const QString& remote = QString()) {
        app().SetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownWhat"), 2);
        app().SetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownTo"), 1);
        app().SetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownRemotePath"), remote);
        CBackupSettings settings(app());
        // The login goes through CBackupSettings because the password is not stored as plain text;
        // writing the raw setting would bypass that conversion.
        settings.SetFtpLogin(QStringLiteral("127.0.0.1"), QString::fromLatin1(FtpTestServer::kUser),
                             password);
        ASSERT_TRUE(settings.WriteSettings());
    }
    template <class Widget> Widget* control(const char* name) {
        auto* widget = m_page->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QPushButton* testButton() { return control<QPushButton>("testConnection"); }
    QPushButton* applyButton() { return control<QPushButton>("applyChanges"); }
    void type(const char* field, const QString& text) {
        auto* edit = control<QLineEdit>(field);
        edit->clear();
        // Key clicks make the field report edits by a user, which setting the text from code would
        // not do in full.
        QTest::keyClicks(edit, text);
    }
    QString storedHost() {
        return app().GetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownHostname"),
                                      QStringLiteral("<none>"));
    }
    QString storedRemote() {
        return app().GetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownRemotePath"),
                                      QStringLiteral("<none>"));
    }
    // Opens the browser at the stored remote folder; the action runs while it is up.
    void browse(const std::function<void(CBrowseFolderFTP&)>& action) {
        // The handler must be armed first, since OnSelectRemoteFolder doesn't return until the
        // dialog is closed.
        WhenModal<CBrowseFolderFTP>(m_page.get(), [action](CBrowseFolderFTP& dialog) {
            action(dialog);
            // An action may have closed the dialog with OK or Cancel already. If it is still open,
            // also after a failed ASSERT that left the action early, it is rejected here so that
            // the call can return.
            if (dialog.isVisible()) dialog.reject();
            return true;
        });
        m_page->OnSelectRemoteFolder();
    }
    // Names come in the order of the tree, so comparing the list checks the sorting too.
    static QStringList childNames(const QTreeWidgetItem* item) {
        QStringList names;
        for (int i = 0; i < item->childCount(); ++i)
            names << item->child(i)->text(0);
        return names;
    }

    // Members are destroyed in reverse order, so declaring the server before the page keeps it
    // alive longer than the page here as well.
    std::unique_ptr<FtpTestServer> m_server;
    std::unique_ptr<COptionsBackupPage> m_page;
};

TEST_F(OptionsBackupPageTest, AnEmptyProfileGivesTheDefaultsWithTheBackupControlsDisabled) {
    makePage();
    const CBackupSettings& settings = m_page->Settings();
    EXPECT_EQ(settings.GetBackupWhat(), 0);
    EXPECT_EQ(settings.GetBackupMode(), 1);
    EXPECT_EQ(settings.GetBackupDestination(), 0);
    EXPECT_EQ(settings.GetBackupPromptMode(), 0);
    // The local path is the one text field with a default of its own, the working folder; the FTP
    // fields start empty.
    EXPECT_EQ(control<QLineEdit>("BackupAtShutdownLocalPath")->text(), app().GetWorkingFolder());
    for (const char* name : {"BackupAtShutdownUsername", "BackupAtShutdownPassword",
                             "BackupAtShutdownHostname", "BackupAtShutdownRemotePath"})
        EXPECT_TRUE(control<QLineEdit>(name)->text().isEmpty()) << name;
    EXPECT_TRUE(control<QAbstractButton>("whatNothing")->isChecked());
    EXPECT_TRUE(control<QAbstractButton>("modePrompt")->isChecked());
    EXPECT_TRUE(control<QAbstractButton>("destinationLocal")->isChecked());
    // The choices for mode and destination are checked but disabled, because with nothing to back
    // up they have no effect.
    for (const char* name :
         {"modeAutomatic", "modePrompt", "destinationLocal", "destinationFtp", "BackupPromptMode",
          "BackupAtShutdownLocalPath", "selectLocalFolder", "BackupAtShutdownUsername",
          "BackupAtShutdownPassword", "BackupAtShutdownHostname", "BackupAtShutdownRemotePath",
          "selectRemoteFolder", "testConnection", "applyChanges"})
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    // The choice of what to back up has to stay enabled, as it is the way to switch the other
    // controls on.
    EXPECT_TRUE(control<QWidget>("whatTransfer")->isEnabled());
}

TEST_F(OptionsBackupPageTest, TheEnablingFollowsWhatAndWhere) {
    // The first expected flag needs something to back up, the second also destination 0 and the
    // third also destination 1. For what = 2 and destination = 1 this gives true, false, true.
    const struct {
        int what, destination;
        CBackupPageEnabling expected;
    } cases[] = {{0, 0, {false, false, false}},
                 {0, 1, {false, false, false}},
                 {1, 0, {true, true, false}},
                 {2, 1, {true, false, true}}};
    for (const auto& c : cases)
        EXPECT_EQ(BackupPageEnabling(c.what, c.destination), c.expected) << c.what << c.destination;
}

TEST_F(OptionsBackupPageTest, ATestedLoginIsAppliedWithoutAQuestion) {
    startServer();
    storeFtpSettings(QStringLiteral("old"));
    makePage();
    // The stored password is wrong on purpose, so the test can succeed only if the connection uses
    // the text in the field.
    type("BackupAtShutdownPassword", QString::fromLatin1(FtpTestServer::kPassword));
    EXPECT_TRUE(testButton()->isEnabled());
    EXPECT_TRUE(applyButton()->isEnabled());
    SaveScreenshot(*m_page, QStringLiteral("options-backup-page.png"));
    testButton()->click();
    ASSERT_EQ(MessageTexts(messages()), QStringList{QStringLiteral("Test connection was successful!")});
    // After a success the same login needs no second test, so the button stays off until a login
    // field changes.
    EXPECT_FALSE(testButton()->isEnabled());
    // Drops the success message, so that an empty list below means applying raised no question.
    messages().clear();
    applyButton()->click();
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_FALSE(applyButton()->isEnabled());
    QString host, user, password;
    CBackupSettings(app()).GetFtpLogin(host, user, password);
    EXPECT_EQ(password, QString::fromLatin1(FtpTestServer::kPassword));
    // Reads the raw setting, past CBackupSettings, to make sure that the password doesn't appear
    // there in plain text.
    EXPECT_NE(app().GetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownPassword"), QString()),
              QString::fromLatin1(FtpTestServer::kPassword));
}

TEST_F(OptionsBackupPageTest, AnUntestedLoginAsksAndNoStoresNothing) {
    storeFtpSettings(QStringLiteral("old"));
    makePage();
    for (const char* field :
         {"BackupAtShutdownUsername", "BackupAtShutdownPassword", "BackupAtShutdownHostname"}) {
        // Loads the stored values again, which takes back the edit of the previous round. Each
        // field is thus shown to enable both buttons by itself.
        m_page->OnSetActive();
        type(field, QStringLiteral("x"));
        EXPECT_TRUE(testButton()->isEnabled()) << field;
        EXPECT_TRUE(applyButton()->isEnabled()) << field;
    }
    messages().pushAnswer(IDNO);
    applyButton()->click();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].buttons, MsgButtons::YesNo);
    // No leaves the stored host as it was, and the edit stays pending, so the apply button is
    // still enabled.
    EXPECT_EQ(storedHost(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(applyButton()->isEnabled());
}

TEST_F(OptionsBackupPageTest, ALocalDestinationAppliesWithoutAskingAboutTheLogin) {
    storeFtpSettings(QStringLiteral("old"));
    makePage();
    type("BackupAtShutdownHostname", QStringLiteral("elsewhere"));
    // Switching to the local destination turns the login fields off, so the untested host no
    // longer calls for a question.
    control<QAbstractButton>("destinationLocal")->click();
    EXPECT_FALSE(testButton()->isEnabled());
    EXPECT_TRUE(control<QWidget>("selectLocalFolder")->isEnabled());
    EXPECT_FALSE(control<QWidget>("BackupAtShutdownHostname")->isEnabled());
    applyButton()->click();
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_EQ(app().GetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownTo"), -1), 0);
    // The edited host is stored all the same, although the destination doesn't use it.
    EXPECT_EQ(storedHost(), QStringLiteral("elsewhere"));
}

TEST_F(OptionsBackupPageTest, AWrongPasswordShowsTheClientsText) {
    startServer();
    storeFtpSettings(QStringLiteral("wrong"));
    makePage();
    // The text equals the stored password, yet typing it counts as a change and enables the test
    // button.
    type("BackupAtShutdownPassword", QStringLiteral("wrong"));
    testButton()->click();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
    EXPECT_FALSE(messages().requests()[0].text.isEmpty());
    // The message may say that the login failed, but it must not repeat the password that was
    // tried.
    EXPECT_FALSE(messages().requests()[0].text.contains(QStringLiteral("wrong")));
    // A failed test leaves the login untested, so the user can try again without editing anything.
    EXPECT_TRUE(testButton()->isEnabled());
}

TEST_F(OptionsBackupPageTest, LeavingWithChangesAsks) {
    storeFtpSettings(QStringLiteral("old"));
    makePage();
    type("BackupAtShutdownHostname", QStringLiteral("elsewhere"));
    messages().pushAnswer(IDCANCEL);
    // Cancel refuses to leave the page and keeps the edit, which is why the second call asks once
    // more.
    EXPECT_FALSE(m_page->OnKillActive());
    EXPECT_EQ(messages().requests().back().buttons, MsgButtons::YesNoCancel);
    messages().pushAnswer(IDNO);
    // No allows leaving but stores nothing, so the next activation brings back the old host and
    // password.
    EXPECT_TRUE(m_page->OnKillActive());
    EXPECT_EQ(storedHost(), QStringLiteral("127.0.0.1"));
    m_page->OnSetActive();
    EXPECT_EQ(control<QLineEdit>("BackupAtShutdownHostname")->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(control<QLineEdit>("BackupAtShutdownPassword")->text(), QStringLiteral("old"));
}

TEST_F(OptionsBackupPageTest, TheLocalFolderEndsInOneSeparator) {
    app().SetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownWhat"), 1);
    makePage();
    const QString folder = QDir(tempDir()).filePath(QStringLiteral("copies"));
    // The folder is chosen once without and once with a closing slash, and both must give exactly
    // one.
    for (const QString& chosen : {folder, folder + QLatin1Char('/')}) {
        fileDialogs().pushAnswer(chosen);
        control<QPushButton>("selectLocalFolder")->click();
        EXPECT_EQ(control<QLineEdit>("BackupAtShutdownLocalPath")->text(), folder + QLatin1Char('/'));
        // In the second round the path equals the stored one, yet choosing a folder still counts
        // as a change.
        EXPECT_TRUE(applyButton()->isEnabled());
        applyButton()->click();
        EXPECT_EQ(
            app().GetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownLocalPath"), QString()),
            folder + QLatin1Char('/'));
    }
}

TEST_F(OptionsBackupPageTest, TheBrowserListsFoldersSortedAndEachOnceOpened) {
    startServer();
    storeFtpSettings(QString::fromLatin1(FtpTestServer::kPassword));
    makePage();
    browse([](CBrowseFolderFTP& dialog) {
        QTreeWidgetItem* root = dialog.Tree()->topLevelItem(0);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->text(0), QStringLiteral("/"));
        // The order ignores case: Alpha comes after a and before beta, while a comparison by
        // character codes would put it first.
        EXPECT_EQ(childNames(root),
                  (QStringList{QStringLiteral("a"), QStringLiteral("Alpha"), QStringLiteral("beta"),
                               QStringLiteral("files"), QStringLiteral("gamma")}));
        QTreeWidgetItem* files = root->child(3);
        // A folder not opened yet holds one placeholder child, so the tree can offer to expand it
        // before its content has been fetched.
        EXPECT_EQ(childNames(files), QStringList{QStringLiteral("Dummy")});
        // Expanding fetches the listing and removes the placeholder. The folder holds only
        // backup.zip, and files are not shown, so no child is left and the expand sign must
        // vanish.
        files->setExpanded(true);
        EXPECT_EQ(files->childCount(), 0);
        EXPECT_EQ(files->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
        SaveScreenshot(dialog, QStringLiteral("browse-ftp-folder.png"));
    });
    // The action left the dialog open, so browse() rejected it and the remote path stays empty.
    EXPECT_EQ(control<QLineEdit>("BackupAtShutdownRemotePath")->text(), QString());
}

TEST_F(OptionsBackupPageTest, TheBrowserOpensAtTheRemoteFolder) {
    startServer();
    const struct {
        const char* remote;
        // A folder that doesn't exist on the server falls back to the root instead of leaving
        // nothing selected.
        const char* selected;
    } cases[] = {{"/a/b", "/a/b"}, {"/nope", "/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote);
        storeFtpSettings(QString::fromLatin1(FtpTestServer::kPassword), QString::fromLatin1(c.remote));
        // Each round makes a new page, so it starts from the remote path just stored.
        makePage();
        browse([&c](CBrowseFolderFTP& dialog) {
            QTreeWidgetItem* current = dialog.Tree()->currentItem();
            ASSERT_NE(current, nullptr);
            EXPECT_EQ(CBrowseFolderFTP::GetItemPath(current), QString::fromLatin1(c.selected));
            if (QString::fromLatin1(c.selected) == QStringLiteral("/a/b")) {
                // To reach /a/b the browser has to open the root and then a, as a folder's
                // children exist only after it has been expanded.
                EXPECT_TRUE(current->parent()->isExpanded());
                EXPECT_TRUE(current->parent()->parent()->isExpanded());
                EXPECT_TRUE(current->isExpanded());
                EXPECT_EQ(childNames(current), QStringList{QStringLiteral("c")});
            } else {
                // Five children instead of a single placeholder show that the root was really
                // listed.
                EXPECT_EQ(dialog.Tree()->topLevelItem(0)->childCount(), 5);
            }
        });
    }
}

TEST_F(OptionsBackupPageTest, OnlyOkWithAFolderChangesTheRemotePath) {
    startServer();
    const struct {
        const char* name;
        std::function<void(CBrowseFolderFTP&)> action;
        const char* expected;
    } cases[] = {
        {"OkOnB", [](CBrowseFolderFTP& dialog) { dialog.OnOK(); }, "/a/b"},
        {"Cancel", [](CBrowseFolderFTP& dialog) { dialog.reject(); }, "/a"},
        {"OkWithoutSelection",
         [](CBrowseFolderFTP& dialog) {
             // In Qt, clearing the selection leaves the current item in place, so OK must go by
             // the selection to pass this case.
             dialog.Tree()->clearSelection();
             dialog.OnOK();
         },
         "/a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The browser opens at the stored folder, so OK in the first case confirms /a/b without a
        // click in the tree. The other two start at /a and must end there.
        storeFtpSettings(QString::fromLatin1(FtpTestServer::kPassword),
                         QString::fromLatin1(c.name) == QStringLiteral("OkOnB") ? QStringLiteral("/a/b")
                                                                                : QStringLiteral("/a"));
        makePage();
        browse(c.action);
        EXPECT_EQ(control<QLineEdit>("BackupAtShutdownRemotePath")->text(), QString::fromLatin1(c.expected));
    }
}

TEST_F(OptionsBackupPageTest, TheSheetShowsBackupBeforeOtherSettings) {
    COptionsSheet sheet(app(), QStringLiteral("Preferences"));
    QStringList captions;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        captions << sheet.GetPage(i)->Caption();
    const qsizetype backup = captions.indexOf(QStringLiteral("Backup"));
    ASSERT_GE(backup, 0) << captions.join(u',').toStdString();
    for (const QString& before : {QStringLiteral("General"), QStringLiteral("Summary Info")})
        EXPECT_LT(captions.indexOf(before), backup) << before.toStdString();
    const qsizetype other = captions.indexOf(QStringLiteral("Other Settings"));
    // The sheet may lack the Other Settings page, in which case indexOf gives -1 and there is no
    // order to check.
    EXPECT_TRUE(other < 0 || other > backup);
}

} // namespace
