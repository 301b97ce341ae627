#include "FtpClient.h"
#include "FtpTestServer.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTimeZone>

namespace {
// The default time is midnight, so utcTime(2023, 5, 6) is the value expected where a listing gives
// a date only.
QDateTime utcTime(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

// The fixed seed gives the same bytes on each run, so a failed comparison can be repeated.
// bounded(256) yields 0 to 255, so the data is binary and a transfer that alters line ends or
// stops at a zero byte would show.
QByteArray randomBytes(qsizetype size) {
    // The contents are undefined until the loop below has written every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(20240309);
    for (char& c : bytes)
        c = static_cast<char>(generator.bounded(256));
    return bytes;
}
} // namespace

// The served folder is a subfolder of tempDir(). The tests keep the client's local files in
// tempDir() itself, so an upload's source and its served copy are different files.
class FtpClientTest : public TessaryTest {
protected:
    void SetUp() override {
        TessaryTest::SetUp();
        m_root = QDir(tempDir()).filePath(QStringLiteral("served"));
        // A failed ASSERT in SetUp() keeps the test body from running without a folder to serve.
        ASSERT_TRUE(QDir().mkpath(m_root));
    }

    // ASSERT_TRUE returns from this function only, so a server that does not start is reported
    // here with its message while the calling test runs on to its own Connect() check.
    void startServer(FtpTestServer::Options options = {}) {
        QString message;
        ASSERT_TRUE(m_server.start(m_root, tempDir(), options, message)) << message.toStdString();
    }

    // Only prepares the client; the test calls Connect() itself. The port is read from m_server at
    // this moment, so startServer() has to come first, or the caller must set another port
    // afterwards.
    void login(CFtpClient& ftp, const QString& password = QString::fromLatin1(FtpTestServer::kPassword)) {
        ftp.SetHostname(QStringLiteral("127.0.0.1"));
        ftp.SetPort(m_server.port());
        ftp.SetUsername(QString::fromLatin1(FtpTestServer::kUser));
        ftp.SetPassword(password);
        ftp.SetTimeoutSeconds(10);
    }

    // Also takes a path below the served folder, such as "Sub Dir/recent.accdb".
    QString served(const QString& name) const { return QDir(m_root).filePath(name); }

    QString m_root;
    // Idle until startServer() is called; tests that run their own servers leave it so.
    FtpTestServer m_server;
};

TEST_F(FtpClientTest, ConnectsLogsInAndStartsInTheLoginFolder) {
    startServer();
    CFtpClient ftp;
    login(ftp);
    ASSERT_TRUE(ftp.Connect()) << ftp.LastErrorText().toStdString();
    EXPECT_TRUE(ftp.IsConnected());
    EXPECT_EQ(ftp.GetCurrentRemoteDir(), QStringLiteral("/"));
    EXPECT_TRUE(ftp.LastErrorText().isEmpty());
    // Connecting again on a connected client starts a new session.
    ASSERT_TRUE(ftp.Connect()) << ftp.LastErrorText().toStdString();
    // An empty folder counts 0, which callers can tell from the -1 expected below once the client
    // is disconnected.
    EXPECT_EQ(ftp.GetDirCount(), 0);
    ftp.Disconnect();
    EXPECT_FALSE(ftp.IsConnected());
    EXPECT_EQ(ftp.GetDirCount(), -1);
    EXPECT_EQ(ftp.LastErrorText(), QStringLiteral("Not connected to an FTP server."));
}

TEST_F(FtpClientTest, FailedLoginsGiveTheReason) {
    startServer();
    struct Case {
        const char* what;
        QString host;
        int port; // 0: the server's
        QString password;
        // Matched as a substring, so only the stable part of a message is given; the closed port's
        // number, for instance, is left out.
        QString expected;
    } const cases[] = {
        {"wrong password", QStringLiteral("127.0.0.1"), 0, QStringLiteral("wrong"),
         QStringLiteral("Access denied: 530\n530 Authentication failed.")},
        {"closed port", QStringLiteral("127.0.0.1"), FtpTestServer::closedPort(),
         QString::fromLatin1(FtpTestServer::kPassword),
         QStringLiteral("Failed to connect to 127.0.0.1 port")},
        {"empty host", QString(), 0, QString::fromLatin1(FtpTestServer::kPassword), QStringLiteral("URL")},
        {"host with a path", QStringLiteral("127.0.0.1/x"), 0, QString::fromLatin1(FtpTestServer::kPassword),
         QStringLiteral("The host name \"127.0.0.1/x\" is not valid.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFtpClient ftp;
        login(ftp, c.password);
        ftp.SetHostname(c.host);
        if (c.port) ftp.SetPort(c.port);
        EXPECT_FALSE(ftp.Connect());
        EXPECT_FALSE(ftp.IsConnected());
        EXPECT_TRUE(ftp.LastErrorText().contains(c.expected)) << ftp.LastErrorText().toStdString();
        // The error text must not reveal the password. Every string contains the empty one, so an
        // empty password is replaced by a character not expected in a message; the check would
        // fail for no reason without that.
        EXPECT_FALSE(
            ftp.LastErrorText().contains(c.password.isEmpty() ? QStringLiteral("\x01") : c.password));
    }
}

TEST_F(FtpClientTest, UploadsAndDownloadsByteForByteWithProgress) {
    startServer();
    CFtpClient ftp;
    login(ftp);
    ASSERT_TRUE(ftp.Connect()) << ftp.LastErrorText().toStdString();
    // The first size, 3145745 bytes, is no multiple of a round buffer size, so the transfer ends
    // on a partial block. The second name has a space, a non-ASCII letter and characters with a
    // meaning in URLs, which must reach the server as part of the name. The empty file moves no
    // data, yet must still report 100 percent.
    struct Case {
        QString name;
        QByteArray bytes;
    } const cases[] = {
        {QStringLiteral("Tessary 2024-03-09.accdb"), randomBytes(3 * 1024 * 1024 + 17)},
        {QStringLiteral("Büro; type=a #1.zip"), randomBytes(1000)},
        {QStringLiteral("empty.mdb"), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString local = QDir(tempDir()).filePath(QStringLiteral("upload.bin"));
        writeAll(local, c.bytes);
        QList<int> percents;
        // The callback holds a reference to this round's list, so each round installs a new one
        // before it transfers anything.
        ftp.SetProgressCallback([&percents](int percent) { percents.push_back(percent); });
        ASSERT_TRUE(ftp.PutFile(local, c.name)) << ftp.LastErrorText().toStdString();
        EXPECT_EQ(readAll(served(c.name)), c.bytes);
        // Stops the test here, because last() and first() below need a non-empty list.
        ASSERT_FALSE(percents.isEmpty());
        EXPECT_EQ(percents.last(), 100);
        // Repeated values are allowed: 0, 50, 50, 100 passes and 50, 40, 100 does not. Together
        // with the checks on the first and last value this keeps every report within 0 to 100.
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        EXPECT_GE(percents.first(), 0);

        // Without this the upload's final 100 would stand before the download's first values and
        // break the order check.
        percents.clear();
        const QString back = QDir(tempDir()).filePath(QStringLiteral("download.bin"));
        ASSERT_TRUE(ftp.GetFile(c.name, back)) << ftp.LastErrorText().toStdString();
        EXPECT_EQ(readAll(back), c.bytes);
        ASSERT_FALSE(percents.isEmpty());
        EXPECT_EQ(percents.last(), 100);
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    }
    // The last list went out of scope with the loop, so the callback that refers to it must not
    // stay installed.
    ftp.SetProgressCallback({});
}

TEST_F(FtpClientTest, FailedTransfersLeaveLocalFilesAlone) {
    startServer();
    CFtpClient ftp;
    login(ftp);
    ASSERT_TRUE(ftp.Connect()) << ftp.LastErrorText().toStdString();
    // The file exists before the download fails, so reading it back shows whether the client
    // emptied or replaced it too early.
    const QString local = QDir(tempDir()).filePath(QStringLiteral("kept.bin"));
    writeAll(local, "old contents");
    EXPECT_FALSE(ftp.GetFile(QStringLiteral("missing.mdb"), local));
    EXPECT_TRUE(ftp.LastErrorText().contains(QStringLiteral("550"))) << ftp.LastErrorText().toStdString();
    EXPECT_EQ(readAll(local), QByteArray("old contents"));

    // The first case fails on the local side. The others use a local file that exists, so only the
    // remote name can be at fault: one that climbs out of the folder, or one whose line break
    // would end the FTP command and start a second.
    struct Case {
        QString local;
        QString remote;
        QString expected;
    } const cases[] = {
        {QDir(tempDir()).filePath(QStringLiteral("absent.bin")), QStringLiteral("x.mdb"),
         QStringLiteral("Cannot open")},
        {local, QStringLiteral("../escape.mdb"), QStringLiteral("is not a valid remote file name")},
        {local, QStringLiteral(".."), QStringLiteral("is not a valid remote file name")},
        {local, QStringLiteral("a\r\nDELE x"), QStringLiteral("is not a valid remote file name")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote.toStdString());
        EXPECT_FALSE(ftp.PutFile(c.local, c.remote));
        EXPECT_TRUE(ftp.LastErrorText().contains(c.expected)) << ftp.LastErrorText().toStdString();
    }
    // None of the refused uploads may leave a file in the served folder, not even an empty one.
    EXPECT_EQ(QDir(m_root).entryList(QDir::Files), QStringList());
}

TEST_F(FtpClientTest, ListsNamesKindsAndTimesWithMlsdAndWithList) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Sets the test clock to the instant from which the recent file's time is derived.
    clock().set(now);
    const QDateTime old = utcTime(2023, 5, 6, 12, 34, 56);
    QDateTime recent = now.addSecs(-2 * 3600);
    // Fixes the seconds at 7 and drops the milliseconds, so the LIST case can subtract exactly 7
    // to reach the full minute: 08:15:07 is expected as 08:15:00.
    recent.setTime(QTime(recent.time().hour(), recent.time().minute(), 7));
    ASSERT_TRUE(QDir(m_root).mkpath(QStringLiteral("Sub Dir/Inner")));
    writeAll(served(QStringLiteral("old backup.mdb")), "x");
    writeAll(served(QStringLiteral("Sub Dir/recent.accdb")), "yy");
    // The times are set after the contents are written, since writing would move the modification
    // time to the present.
    for (const auto& [path, when] : {std::pair{served(QStringLiteral("old backup.mdb")), old},
                                     std::pair{served(QStringLiteral("Sub Dir/recent.accdb")), recent}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

    struct Case {
        const char* what;
        bool noMlsd;
        QDateTime oldTime;    // LIST shows only the date of an old file
        QDateTime recentTime; // and a recent one to the minute
    } const cases[] = {
        {"MLSD", false, old, recent},
        {"LIST", true, utcTime(2023, 5, 6), recent.addSecs(-7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FtpTestServer server;
        QString message;
        ASSERT_TRUE(server.start(m_root, tempDir(), {false, c.noMlsd}, message)) << message.toStdString();
        CFtpClient ftp;
        login(ftp);
        // The fixture's server is not started in this test, so the port from login() is replaced
        // by that of this round's server.
        ftp.SetPort(server.port());
        ASSERT_TRUE(ftp.Connect()) << ftp.LastErrorText().toStdString();

        ASSERT_EQ(ftp.GetDirCount(), 2) << ftp.LastErrorText().toStdString();
        // The entries are looked up by name, so the test does not depend on the order in which the
        // server lists them. QMap sorts its keys, and "S" comes before "o".
        QMap<QString, int> index;
        for (int i = 0; i < 2; ++i)
            index[ftp.GetFilename(i)] = i;
        ASSERT_EQ(index.keys(), (QStringList{QStringLiteral("Sub Dir"), QStringLiteral("old backup.mdb")}));
        EXPECT_TRUE(ftp.GetIsDirectory(index[QStringLiteral("Sub Dir")]));
        EXPECT_FALSE(ftp.GetIsDirectory(index[QStringLiteral("old backup.mdb")]));
        EXPECT_EQ(ftp.GetLastModifiedTime(index[QStringLiteral("old backup.mdb")]), c.oldTime);
        EXPECT_EQ(ftp.GetDirEntries()[index[QStringLiteral("old backup.mdb")]].size, 1);
        // An index past the end or below zero gives an empty name or an invalid time.
        EXPECT_EQ(ftp.GetFilename(2), QString());
        EXPECT_FALSE(ftp.GetLastModifiedTime(-1).isValid());

        ASSERT_TRUE(ftp.ChangeRemoteDir(QStringLiteral("Sub Dir"))) << ftp.LastErrorText().toStdString();
        EXPECT_EQ(ftp.GetCurrentRemoteDir(), QStringLiteral("/Sub Dir"));
        ASSERT_EQ(ftp.GetDirCount(), 2);
        // With exactly two entries, 1 - file is the index of the other one.
        const int file = ftp.GetFilename(0) == QStringLiteral("recent.accdb") ? 0 : 1;
        EXPECT_EQ(ftp.GetFilename(file), QStringLiteral("recent.accdb"));
        EXPECT_EQ(ftp.GetLastModifiedTime(file), c.recentTime);
        EXPECT_EQ(ftp.GetFilename(1 - file), QStringLiteral("Inner"));
        EXPECT_TRUE(ftp.GetIsDirectory(1 - file));

        ASSERT_TRUE(ftp.ChangeRemoteDir(QStringLiteral("/Sub Dir/Inner")));
        EXPECT_EQ(ftp.GetDirCount(), 0);
        // Two levels up from "/Sub Dir/Inner" is the root, so relative paths are resolved against
        // the current folder.
        ASSERT_TRUE(ftp.ChangeRemoteDir(QStringLiteral("../..")));
        EXPECT_EQ(ftp.GetCurrentRemoteDir(), QStringLiteral("/"));
        EXPECT_EQ(ftp.GetDirCount(), 2);

        EXPECT_FALSE(ftp.ChangeRemoteDir(QStringLiteral("/No Such")));
        EXPECT_TRUE(ftp.LastErrorText().contains(QStringLiteral("550"))) << ftp.LastErrorText().toStdString();
        // A refused change must leave the client in the folder it was in.
        EXPECT_EQ(ftp.GetCurrentRemoteDir(), QStringLiteral("/"));
    }
}

TEST_F(FtpClientTest, UsesTlsWhenTheServerOffersItAndVerifiesItsCertificate) {
    startServer({true, false});
    {
        CFtpClient ftp;
        login(ftp);
        // Makes the server's certificate verifiable; the second block leaves this call out and
        // expects Connect() to fail.
        ftp.SetCaFile(m_server.caFile());
        ASSERT_TRUE(ftp.Connect()) << ftp.LastErrorText().toStdString();
        const QByteArray bytes = randomBytes(200000);
        const QString local = QDir(tempDir()).filePath(QStringLiteral("tls.bin"));
        writeAll(local, bytes);
        ASSERT_TRUE(ftp.PutFile(local, QStringLiteral("secure.accdb"))) << ftp.LastErrorText().toStdString();
        EXPECT_EQ(readAll(served(QStringLiteral("secure.accdb"))), bytes);
        ASSERT_EQ(ftp.GetDirCount(), 1) << ftp.LastErrorText().toStdString();
        EXPECT_EQ(ftp.GetFilename(0), QStringLiteral("secure.accdb"));
        const QString back = QDir(tempDir()).filePath(QStringLiteral("tls-back.bin"));
        ASSERT_TRUE(ftp.GetFile(QStringLiteral("secure.accdb"), back)) << ftp.LastErrorText().toStdString();
        EXPECT_EQ(readAll(back), bytes);
    }
    {
        // The server's certificate is trusted by no one else.
        CFtpClient ftp;
        login(ftp);
        EXPECT_FALSE(ftp.Connect());
        EXPECT_TRUE(ftp.LastErrorText().contains(QStringLiteral("SSL certificate problem")))
            << ftp.LastErrorText().toStdString();
    }
}

// PutFile() has to compare what the server holds with what was sent. A short copy, 199999 of
// 200000 bytes, is an error, while a server that offers no SIZE must not turn a complete upload
// into a failure.
TEST_F(FtpClientTest, AnUploadIsDoneOnlyWhenTheServerHoldsTheWholeFile) {
    const QByteArray bytes = randomBytes(200000);
    const QString local = QDir(tempDir()).filePath(QStringLiteral("backup.bin"));
    writeAll(local, bytes);
    struct Case {
        const char* what;
        FtpTestServer::Options options;
        QString error; // empty when the upload is done
    } const cases[] = {
        // Its session tickets reach the client after the whole file went out.
        {"TLS handshake finished late", {.tls = true, .lateDataHandshake = true}, {}},
        {"no SIZE offered", {.noSize = true}, {}},
        {"server keeps a short copy",
         {.dropLastByte = true},
         QStringLiteral("The server's copy of \"backup.accdb\" has 199999 bytes, not 200000.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so a copy left by the previous round could pass for this
        // round's upload. In the first round there is nothing to remove, and the result is
        // ignored.
        QFile::remove(served(QStringLiteral("backup.accdb")));
        FtpTestServer server;
        QString message;
        ASSERT_TRUE(server.start(m_root, tempDir(), c.options, message)) << message.toStdString();
        CFtpClient ftp;
        login(ftp);
        ftp.SetPort(server.port());
        ftp.SetCaFile(server.caFile());
        ASSERT_TRUE(ftp.Connect()) << ftp.LastErrorText().toStdString();
        EXPECT_EQ(ftp.PutFile(local, QStringLiteral("backup.accdb")), c.error.isEmpty());
        // Compared in full, so a successful upload must also leave the error text empty.
        EXPECT_EQ(ftp.LastErrorText().toStdString(), c.error.toStdString());
        if (c.error.isEmpty()) {
            const QByteArray held = readAll(served(QStringLiteral("backup.accdb")));
            EXPECT_EQ(held.size(), bytes.size());
            // Compared inside EXPECT_TRUE so that a mismatch does not print both 200000-byte
            // arrays; the size check above gives the useful number.
            EXPECT_TRUE(held == bytes);
        }
    }
}
