#include "UpdateCheck.h"
#include "HttpTestServer.h"
#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>

namespace {
// Takes the place of the main window and records what the command asks of it. Setting saveSucceeds
// to false plays a user who cancels the save. The order of the calls is not recorded, only that
// they came.
class RecordingFrame : public IUpdateFrame {
public:
    QWidget* Window() override { return nullptr; }
    bool SaveAllModified() override {
        ++saves;
        return saveSucceeds;
    }
    void ClearReportsModified() override { ++clears; }
    void Close() override { closed = true; }

    bool saveSucceeds = true;
    int saves = 0;
    int clears = 0;
    bool closed = false;
};

// Gives the digest as 64 lower-case hex digits, the form written into the version file.
QString sha256(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}
} // namespace

class UpdateCheckTest : public AppTest {
protected:
    // The base SetUp has to come first, because tempDir(), clock() and app() all use objects it
    // creates.
    void SetUp() override {
        AppTest::SetUp();
        m_root = QDir(tempDir()).filePath(QStringLiteral("site"));
        ASSERT_TRUE(QDir().mkpath(QDir(m_root).filePath(QStringLiteral("downloads"))));
        // 21 bytes of text and 20000 filler bytes make 20021. The content is only hashed and
        // compared, since the launcher double records a start instead of the test running the
        // file.
        m_installer = QByteArray("MZ pretend installer ") + QByteArray(20000, 'i');
        writeAll(QDir(m_root).filePath(QStringLiteral("downloads/TessarySetup.exe")), m_installer);
        // Replaces the base fixture's 10:00 with a time whose hour, minute and second all differ,
        // so that a mixed-up timestamp would show in the request.
        clock().set(QDateTime(QDate(2024, 3, 9), QTime(14, 30, 5)));
        // The version files name languages by code, so the cases with ENG mean "this program's
        // language" only while this holds.
        ASSERT_EQ(app().GetLanguageCode(), QStringLiteral("ENG"));
    }

    // Stores the server's address as the update site, port included, so a test that wants another
    // path must call setSite after this. A failed assertion leaves only this helper, not the
    // calling test.
    void startServer(bool tls = true) {
        QString message;
        ASSERT_TRUE(m_server.start(m_root, tempDir(), tls, message)) << message.toStdString();
        setSite(m_server.url(QStringLiteral("/")));
    }

    // The address ends in a slash because the name of the version file follows it directly.
    void setSite(const QString& site) {
        app().SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("UpdateSiteAddress"), site);
    }

    // A null digest is replaced by the true one of m_installer, while any other value is written
    // as given. Cases can thus spoil the digest on purpose or leave it correct.
    void writeVersionFile(const QString& latest, const QStringList& languages,
                          const QString& digest = QString()) {
        QString text =
            QStringLiteral("[Tessary Update]\r\nLatestVersion=%1\r\nLatestVersionString=%1\r\n").arg(latest);
        if (!languages.isEmpty()) text += QStringLiteral("Languages=%1\r\n").arg(languages.size());
        // Entries count from 1: DEU and ENG give Languages=2, Language1=DEU and Language2=ENG. An
        // empty list writes neither the count nor an entry.
        for (int i = 0; i < languages.size(); ++i)
            text += QStringLiteral("Language%1=%2\r\n").arg(i + 1).arg(languages[i]);
        text += QStringLiteral("InstallerSHA256=%1\r\n").arg(digest.isNull() ? sha256(m_installer) : digest);
        writeAll(QDir(m_root).filePath(QStringLiteral("version_tessary2.ini")), text.toUtf8());
    }

    // Fixes the program's own version at 23.03, against which the version files are chosen. Call
    // it after startServer, since the certificate's path comes from the folder given to the server
    // there.
    std::unique_ptr<CUpdateCheck> makeCheck(bool installerCanRun = true) {
        auto check = std::make_unique<CUpdateCheck>(app());
        check->SetOwnVersion(23.03);
        check->SetCaFile(m_server.caFile());
        check->SetInstallerCanRun(installerCanRun);
        return check;
    }

    // Lists the string ids of the boxes in the order they were shown. The cast is only needed to
    // call messages() from a const method; nothing is changed through it.
    QList<int> messageIds() const {
        QList<int> ids;
        for (const MessageRequest& request : const_cast<UpdateCheckTest*>(this)->messages().requests())
            ids << request.stringId;
        return ids;
    }

    // Where the download is expected to end up. The path is only put together here, so the folder
    // need not exist.
    QString installerPath() {
        return QDir(app().GetWorkingFolder()).filePath(QStringLiteral("AutoUpdate/TessarySetup.exe"));
    }

    // The site folder the server hands out, not the temporary root that the base fixture keeps
    // under the same name.
    QString m_root;
    QByteArray m_installer;
    HttpTestServer m_server;
    RecordingFrame m_frame;
};

// One server serves all cases, as only the version file changes between them. With 23.03 as the
// own version, 23.034 rounds to the same number and counts as up to date, while 23.04 is offered
// only if ENG is listed in exactly that case.
TEST_F(UpdateCheckTest, TheLatestVersionIsComparedWithTheOwnAndTheLanguage) {
    startServer();
    struct Case {
        const char* name;
        QString latest;
        QStringList languages;
        QList<int> shown;
        // Left empty where only the message id matters; the loop then skips the comparison of the
        // text.
        QString text;
    } cases[] = {
        {"same version",
         QStringLiteral("23.03"),
         {},
         {12046},
         QStringLiteral("You already have the most recent version (23.03) installed.")},
        {"rounds to the same", QStringLiteral("23.034"), {}, {12046}, QString()},
        {"older on the site", QStringLiteral("23.02"), {}, {13048}, QString()},
        {"newer in the language",
         QStringLiteral("23.04"),
         {QStringLiteral("DEU"), QStringLiteral("ENG")},
         {12047},
         QString()},
        {"newer in other languages",
         QStringLiteral("23.04"),
         {QStringLiteral("DEU")},
         {5011},
         QStringLiteral(
             "The most recent version (23.04) is not yet available in this language.\nTry checking "
             "again in a few days time.")},
        {"language in the wrong case", QStringLiteral("23.04"), {QStringLiteral("eng")}, {5011}, QString()},
        {"no languages", QStringLiteral("23.04"), {}, {5011}, QString()},
        {"empty version", QString(), {}, {12045}, QString()},
        {"not a number", QStringLiteral("23.04x"), {}, {12045}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages().clear();
        // Answering No turns down both the download and the look at the log, which is why no
        // launch and no installer may be found after the loop.
        messages().pushAnswer(IDNO); // 12047 and 12045
        writeVersionFile(c.latest, c.languages);
        makeCheck()->OnCheckForUpdates(m_frame);
        EXPECT_EQ(messageIds(), c.shown);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(messages().requests().first().text, c.text);
        }
        // A version that cannot be read shows 12045 but logs nothing, unlike an HTTP error.
        // readAll gives empty bytes for a missing file too, so this holds whether or not a log
        // exists.
        EXPECT_TRUE(readAll(makeCheck()->GetErrorLogPath()).isEmpty());
    }
    EXPECT_TRUE(launcher().launches().isEmpty());
    EXPECT_FALSE(QFile::exists(installerPath()));
    // The clock's 9 March 2024, 14:30:05 becomes day, month, year, then the time: 09032024-143005.
    // Nothing follows "Range=", so the whole file was asked for.
    EXPECT_EQ(m_server.requests().first(),
              QStringLiteral("GET /version_tessary2.ini?timestamp=09032024-143005 Range="));
}

TEST_F(UpdateCheckTest, AnHttpErrorIsLoggedAndTheLogOffered) {
    startServer();
    // Comes after startServer, which would otherwise put the plain root address back.
    setSite(m_server.url(QStringLiteral("/status/404/")));
    messages().pushAnswer(IDYES);
    makeCheck()->OnCheckForUpdates(m_frame);
    EXPECT_EQ(messageIds(), QList<int>{12045});
    const QStringList lines = QString::fromUtf8(readAll(makeCheck()->GetErrorLogPath()))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Stops the test unless there is exactly one line, so that lines[0] below can be read.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Error Status Code: 404"))) << lines[0].toStdString();
    ASSERT_EQ(launcher().launches().size(), 1);
    EXPECT_TRUE(launcher().launches()[0].target.endsWith(QStringLiteral("TessaryErrorLog.txt")));
}

// A launch that fails must lead to a second box with the log's path, so that the user can still
// find the file.
TEST_F(UpdateCheckTest, AnErrorLogThatCannotBeOpenedIsNamed) {
    startServer();
    setSite(m_server.url(QStringLiteral("/status/404/")));
    launcher().result = false; // no viewer on this desktop
    messages().pushAnswer(IDYES);
    makeCheck()->OnCheckForUpdates(m_frame);
    ASSERT_EQ(messageIds(), (QList<int>{12045, 330100}));
    EXPECT_EQ(messages().requests().last().text,
              QStringLiteral("No web browser or viewer could be started to open this page or file:\n\n") +
                  QDir::toNativeSeparators(makeCheck()->GetErrorLogPath()));
    // The double records the attempt even though it reports failure, so one entry means it was not
    // tried again.
    EXPECT_EQ(launcher().launches().size(), 1);
}

// No answer is queued, so the command goes ahead on what ScriptedMessageBox returns by itself. The
// digest matches and the site uses TLS, which together let the installer start.
TEST_F(UpdateCheckTest, AVerifiedInstallerIsStartedAndTheProgramCloses) {
    startServer();
    writeVersionFile(QStringLiteral("23.04"), {QStringLiteral("ENG")});
    makeCheck()->OnCheckForUpdates(m_frame);
    EXPECT_EQ(messageIds(), (QList<int>{12047, 12112}));
    EXPECT_EQ(readAll(installerPath()), m_installer);
    ASSERT_EQ(launcher().launches().size(), 1);
    EXPECT_EQ(launcher().launches()[0].target, QUrl::fromLocalFile(installerPath()).toString());
    EXPECT_EQ(m_frame.clears, 1);
    EXPECT_TRUE(m_frame.closed);
}

// The save is asked for after the download, so cancelling it must not lose the file: it stays on
// disk, and a third message ends with its path.
TEST_F(UpdateCheckTest, ACancelledSaveLeavesTheInstallerAndSaysWhere) {
    startServer();
    writeVersionFile(QStringLiteral("23.04"), {QStringLiteral("ENG")});
    m_frame.saveSucceeds = false;
    makeCheck()->OnCheckForUpdates(m_frame);
    EXPECT_EQ(messageIds(), (QList<int>{12047, 12112, 12297}));
    EXPECT_TRUE(messages().requests().last().text.endsWith(QDir::toNativeSeparators(installerPath())));
    EXPECT_TRUE(launcher().launches().isEmpty());
    EXPECT_FALSE(m_frame.closed);
    EXPECT_TRUE(QFile::exists(installerPath()));
}

// The launcher gets the AutoUpdate folder instead of the installer inside it, and the program
// stays open because nothing is about to replace it.
TEST_F(UpdateCheckTest, WhereTheInstallerCannotRunItsFolderIsShown) {
    startServer();
    writeVersionFile(QStringLiteral("23.04"), {QStringLiteral("ENG")});
    makeCheck(false)->OnCheckForUpdates(m_frame);
    EXPECT_EQ(messageIds(), (QList<int>{12047, 12112}));
    ASSERT_EQ(launcher().launches().size(), 1);
    EXPECT_EQ(launcher().launches()[0].target,
              QUrl::fromLocalFile(QFileInfo(installerPath()).absolutePath()).toString());
    EXPECT_FALSE(m_frame.closed);
}

TEST_F(UpdateCheckTest, AnUnverifiedInstallerIsDeletedAndNotStarted) {
    struct Case {
        const char* name;
        bool tls;
        // The plain HTTP case passes a null string, so writeVersionFile supplies the correct
        // digest and the refusal can come only from the transport.
        QString digest;
    } cases[] = {
        {"wrong digest", true, sha256("something else")},
        {"no digest", true, QStringLiteral("")},
        {"plain HTTP", false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages().clear();
        startServer(c.tls);
        writeVersionFile(QStringLiteral("23.04"), {QStringLiteral("ENG")}, c.digest);
        makeCheck()->OnCheckForUpdates(m_frame);
        // An assertion rather than an expectation, because the next line reads the last request
        // and needs one to be there.
        ASSERT_EQ(messageIds(), (QList<int>{12047, 0}));
        EXPECT_EQ(messages().requests().last().icon, MsgIcon::Error);
        EXPECT_FALSE(QFile::exists(installerPath()));
        // The process must have ended before the next pass, as a QProcess that is still running
        // cannot be started again with the other scheme.
        m_server.stop();
    }
    EXPECT_TRUE(launcher().launches().isEmpty());
    EXPECT_FALSE(m_frame.closed);
}

TEST_F(UpdateCheckTest, AFailedDownloadCountsAsAnswered) {
    startServer();
    writeVersionFile(QStringLiteral("23.04"), {QStringLiteral("ENG")});
    // The version file still offers the update with the right digest; only the download itself
    // meets a 404.
    QFile::remove(QDir(m_root).filePath(QStringLiteral("downloads/TessarySetup.exe")));
    makeCheck()->OnCheckForUpdates(m_frame);
    // The dialog's own error, then nothing: no 12045.
    EXPECT_EQ(messageIds(), (QList<int>{12047, 0}));
    EXPECT_TRUE(messages().requests().last().text.endsWith(QStringLiteral("Response Code:404")));
    EXPECT_FALSE(QFile::exists(installerPath()));
}

// A site that takes the request and says nothing: both commands end after the
// stall time-out with the client's reason, and the window keeps painting meanwhile.
TEST_F(UpdateCheckTest, ASilentSiteEndsAfterTheStallTimeOutWithTheClientsReason) {
    struct Case {
        const char* name;
        bool help; // "Make Help Documentation available offline", else "Check For Updates"
        QList<int> shown;
    } cases[] = {
        {"check for updates", false, {12045}},
        {"help documentation", true, {308, 0}},
    };
    startServer(false);
    setSite(m_server.url(QStringLiteral("/silent/8/")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages().clear();
        messages().pushAnswer(c.help ? IDYES : IDNO); // 308: fetch the help; 12045: no log
        // The command blocks this function until it returns, so the timer can fire only if the
        // command handles events while it waits. A count of zero would mean a frozen window.
        int ticks = 0;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start();
        std::unique_ptr<CUpdateCheck> check = makeCheck();
        check->SetTimeouts(5, 1);
        if (c.help)
            check->OnUseLocalHelp(m_frame);
        else
            check->OnCheckForUpdates(m_frame);
        timer.stop();
        EXPECT_GT(ticks, 0);
        EXPECT_EQ(messageIds(), c.shown);
        // The help command shows the reason in its last box, while the update check writes it to
        // the error log.
        const QString reported =
            c.help ? messages().requests().last().text : QString::fromUtf8(readAll(check->GetErrorLogPath()));
        EXPECT_TRUE(reported.contains(QStringLiteral("Error: Operation too slow"))) << reported.toStdString();
    }
    EXPECT_TRUE(launcher().launches().isEmpty());
}

// Adds a help package to the site. The server, the site setting and the recording doubles come
// from the base fixture.
class HelpDownloadTest : public UpdateCheckTest {
protected:
    // A help package with the given entries, and its digest in the version file.
    void makePackage(const QStringList& entries) {
        const QString package =
            QDir(m_root).filePath(QStringLiteral("downloads/TessaryHelpDocumentation.zip"));
        // With "-c", Python puts the package path in argv[1] and the entries from argv[2] on. Each
        // entry holds "page " and its own name, and a name such as "../evil.htm" is stored
        // unchanged.
        QStringList arguments{QStringLiteral("-c"),
                              QStringLiteral("import sys, zipfile\n"
                                             "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                                             "for n in sys.argv[2:]: z.writestr(n, 'page ' + n)\n"
                                             "z.close()\n"),
                              package};
        arguments << entries;
        ASSERT_EQ(QProcess::execute(QStringLiteral("/usr/bin/python3"), arguments), 0);
        // Replaces any earlier version file. The digest is taken from the zip just written, so it
        // matches and a refusal must have another cause.
        const QString text =
            QStringLiteral("[Tessary Update]\r\nLatestVersion=23.03\r\nHelpDocumentationSHA256=%1\r\n")
                .arg(sha256(readAll(package)));
        writeAll(QDir(m_root).filePath(QStringLiteral("version_tessary2.ini")), text.toUtf8());
    }
    QString helpPage(const QString& name) { return QDir(app().GetLocalHelpFolder()).filePath(name); }
};

// No server is started, since switching the setting off has to work without a site.
TEST_F(HelpDownloadTest, TurningTheSettingOffAsksNothing) {
    app().SetDownloadHelpDocumentation(true);
    makeCheck()->OnUseLocalHelp(m_frame);
    EXPECT_FALSE(app().GetDownloadHelpDocumentation());
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(HelpDownloadTest, TheVerifiedPackageReplacesTheHelpPages) {
    startServer();
    makePackage({QStringLiteral("zvq-index.htm"), QStringLiteral("images/logo.png")});
    // A page that the new package lacks, to show that the folder's content is replaced and not
    // merged.
    writeAll(helpPage(QStringLiteral("old.htm")), "old page");
    makeCheck()->OnUseLocalHelp(m_frame);
    EXPECT_EQ(messageIds(), (QList<int>{308, 307}));
    EXPECT_EQ(readAll(helpPage(QStringLiteral("zvq-index.htm"))), QByteArray("page zvq-index.htm"));
    EXPECT_TRUE(QFile::exists(helpPage(QStringLiteral("images/logo.png"))));
    EXPECT_FALSE(QFile::exists(helpPage(QStringLiteral("old.htm"))));
    EXPECT_TRUE(app().GetDownloadHelpDocumentation());
    EXPECT_FALSE(QFile::exists(
        QDir(app().GetWorkingFolder()).filePath(QStringLiteral("TessaryHelpDocumentation.zip"))));
    EXPECT_TRUE(launcher().launches().isEmpty());
}

// Both packages carry a correct digest, so one is refused for an entry's path and the other for
// the missing TLS.
TEST_F(HelpDownloadTest, ABadPackageLeavesTheOldPages) {
    struct Case {
        const char* name;
        bool tls;
        QStringList entries;
    } cases[] = {
        {"entry outside the folder", true, {QStringLiteral("zvq-index.htm"), QStringLiteral("../evil.htm")}},
        {"plain HTTP", false, {QStringLiteral("zvq-index.htm")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages().clear();
        writeAll(helpPage(QStringLiteral("old.htm")), "old page");
        startServer(c.tls);
        makePackage(c.entries);
        makeCheck()->OnUseLocalHelp(m_frame);
        EXPECT_EQ(messageIds(), (QList<int>{308, 0}));
        EXPECT_EQ(messages().requests().last().icon, MsgIcon::Error);
        EXPECT_EQ(readAll(helpPage(QStringLiteral("old.htm"))), QByteArray("old page"));
        // This entry is harmless and comes first in the zip, yet it must be absent too: a package
        // is taken whole or not at all.
        EXPECT_FALSE(QFile::exists(helpPage(QStringLiteral("zvq-index.htm"))));
        EXPECT_FALSE(QFile::exists(QDir(app().GetProgramFolder()).filePath(QStringLiteral("evil.htm"))));
        EXPECT_FALSE(app().GetDownloadHelpDocumentation());
        m_server.stop();
    }
}
