/*
 * Tests the download engine without its dialog against a local HTTP or HTTPS server. A recording
 * subclass overrides the engine's reporting methods and keeps what they deliver, so a test can
 * compare errors, status texts and progress after Download returns. The fixture prepares a served
 * file and a target path, but each test starts the server itself, because one of them needs TLS.
 * Results are judged by the target file, the recorded reports and the Range values in the server's
 * request log.
 */
#include "HTTPDownloader.h"
#include "HttpTestServer.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <thread>

namespace {
// The fixed seed gives the same bytes in each run. Varied content makes a piece written at the
// wrong position visible, which a file of equal bytes would hide.
QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(4711);
    for (char& c : bytes)
        c = static_cast<char>(generator.bounded(256));
    return bytes;
}

// Records what the engine reports.
class RecordingDownloader : public CHTTPDownloader {
public:
    // Collects both general and HTTP errors, so an empty list means that neither kind was
    // reported.
    QStringList errors;
    QStringList statusTexts;
    QList<quint64> contentLengths;
    // Starts as true, so finding false later proves that a progress report said the total was
    // unknown.
    bool lastTotalKnown = true;
    quint64 lastReceived = 0;
    int authenticationQuestions = 0;
    // Login given when asked; empty: give up.
    QString loginUser;
    std::function<void()> onFirstProgress;

protected:
    void OnError(const QString& text) override { errors << text; }
    void OnHttpError(const QString& text) override { errors << text; }
    void OnStatusText(const QString& text) override { statusTexts << text; }
    void OnContentLength(quint64 length) override { contentLengths << length; }
    void OnProgress(quint64 received, bool totalKnown, quint64) override {
        // A lastReceived of 0 stands for no progress yet, so the hook has to run before the new
        // count is stored.
        if (lastReceived == 0 && onFirstProgress) onFirstProgress();
        lastReceived = received;
        lastTotalKnown = totalKnown;
    }
    bool OnAuthenticationFailed(bool, int*) override {
        ++authenticationQuestions;
        // Gives up without a login, and also on a second question, so a login the server refuses
        // cannot make the engine ask forever.
        if (loginUser.isEmpty() || authenticationQuestions > 1) return false;
        SetLogin(loginUser, QStringLiteral("secret"));
        return true;
    }
};
} // namespace

class HTTPDownloaderTest : public TessaryTest {
protected:
    void SetUp() override {
        TessaryTest::SetUp();
        m_root = QDir(tempDir()).filePath(QStringLiteral("served"));
        ASSERT_TRUE(QDir().mkpath(m_root));
        m_content = randomBytes(50000);
        writeAll(QDir(m_root).filePath(QStringLiteral("file.bin")), m_content);
        m_target = QDir(tempDir()).filePath(QStringLiteral("download.bin"));
    }

    // A failed assertion here returns from this helper only. The message from the server then
    // tells why it did not start.
    void startServer(bool tls = false) {
        QString message;
        ASSERT_TRUE(m_server.start(m_root, tempDir(), tls, message)) << message.toStdString();
    }

    // Takes what follows "Range=" in each logged request. A line ending in "Range=bytes=1000-"
    // gives "bytes=1000-", and a request without the header gives an empty string, so the list has
    // one entry per request.
    QStringList rangesAsked() const {
        QStringList ranges;
        for (const QString& line : m_server.requests())
            ranges << line.section(QStringLiteral("Range="), 1);
        return ranges;
    }

    QString m_root;
    QString m_target;
    QByteArray m_content;
    HttpTestServer m_server;
};

TEST_F(HTTPDownloaderTest, AnAddressWithoutSchemeIsFetchedOverHttp) {
    startServer();
    RecordingDownloader downloader;
    // The address starts with the host and port, leaving the engine to choose the scheme.
    downloader.SetURLToDownload(QStringLiteral("127.0.0.1:%1/file.bin").arg(m_server.port()));
    downloader.SetFileToDownloadInto(m_target);
    ASSERT_TRUE(downloader.Download()) << downloader.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(readAll(m_target), m_content);
    EXPECT_EQ(downloader.contentLengths, QList<quint64>{50000});
    EXPECT_EQ(downloader.statusTexts, (QStringList{QStringLiteral("Getting file information"),
                                                   QStringLiteral("Retrieving the file")}));
    EXPECT_EQ(rangesAsked(), QStringList{QString()}); // no Range header from the start
    EXPECT_FALSE(downloader.CameOverHttps());
}

// A failed download must not touch the target: none appears where there was none, and an existing
// file keeps its bytes.
TEST_F(HTTPDownloaderTest, AFailedDownloadCreatesNoFileAndKeepsAnExistingOne) {
    startServer();
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "file existed" : "no file before");
        QFile::remove(m_target);
        if (existed) writeAll(m_target, "old contents");
        RecordingDownloader downloader;
        downloader.SetURLToDownload(m_server.url(QStringLiteral("/status/404")));
        downloader.SetFileToDownloadInto(m_target);
        EXPECT_FALSE(downloader.Download());
        EXPECT_EQ(downloader.errors,
                  QStringList{QStringLiteral(
                      "Failed to receive a valid HTTP response from the server, Response Code:404")});
        EXPECT_EQ(QFile::exists(m_target), existed);
        if (existed) {
            EXPECT_EQ(readAll(m_target), QByteArray("old contents"));
        }
        // Looks for side files named after the target with a further ending, so no partly loaded
        // file may stay behind either.
        EXPECT_TRUE(QDir(tempDir()).entryList({QStringLiteral("download.bin.*")}, QDir::Files).isEmpty());
    }
}

TEST_F(HTTPDownloaderTest, ARefusedLoginAsksOrEndsWithTheResponseCode) {
    startServer();
    // Three ways a refused login can end. With a login given, one question leads to success.
    // Giving up ends the download without an error text. With prompting off the question is not
    // asked, and the response code 401 is reported as an error.
    struct Case {
        const char* name;
        bool prompt;
        QString loginGiven;
        bool succeeds;
        int questions;
        QStringList errors;
    } cases[] = {
        {"prompt and a login", true, QStringLiteral("tester"), true, 1, {}},
        {"prompt and give up", true, QString(), false, 1, {}},
        {"no prompt",
         false,
         QString(),
         false,
         0,
         {QStringLiteral("Failed to receive a valid HTTP response from the server, Response Code:401")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDownloader downloader;
        downloader.SetURLToDownload(m_server.url(QStringLiteral("/auth/file.bin")));
        downloader.SetFileToDownloadInto(m_target);
        downloader.SetPromptForServerDetails(c.prompt);
        downloader.loginUser = c.loginGiven;
        EXPECT_EQ(downloader.Download(), c.succeeds);
        EXPECT_EQ(downloader.authenticationQuestions, c.questions);
        EXPECT_EQ(downloader.errors, c.errors);
        if (c.succeeds) {
            EXPECT_EQ(readAll(m_target), m_content);
        }
    }
}

// Resuming works with both kinds of server. One sends the rest from the start position, the other
// ignores the range and sends the whole file.
TEST_F(HTTPDownloaderTest, AResumeKeepsTheFirstBytesAndAWholeAnswerRewritesFromTheStart) {
    startServer();
    struct Case {
        const char* name;
        const char* path;
        const char* range;
    } cases[] = {
        {"server serves ranges", "/file.bin", "bytes=1000-"},
        {"server sends the whole file", "/norange/file.bin", "bytes=1000-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first 1000 bytes are there, followed by a broken tail.
        writeAll(m_target, m_content.left(1000) + QByteArray(300, 'x'));
        RecordingDownloader downloader;
        downloader.SetURLToDownload(m_server.url(QString::fromLatin1(c.path)));
        downloader.SetFileToDownloadInto(m_target);
        // The file has 1300 bytes but the start position is 1000, so the engine has to go by the
        // position and not by the file size. The 300 bytes after it are overwritten.
        downloader.SetStartPos(1000);
        ASSERT_TRUE(downloader.Download()) << downloader.errors.join(QLatin1Char('\n')).toStdString();
        // A whole answer has to be written from the beginning. Writing it after the first 1000
        // bytes would give 51000 bytes instead of 50000.
        EXPECT_EQ(readAll(m_target), m_content);
        // The server keeps its request log through the loop, so the last entry is the one of this
        // case.
        EXPECT_EQ(rangesAsked().last(), QString::fromLatin1(c.range));
    }
}

// When the server gives no length, OnContentLength is not called and progress reports the total as
// unknown. The end of the data ends the download.
TEST_F(HTTPDownloaderTest, AnAnswerWithoutLengthIsReadToItsEnd) {
    startServer();
    RecordingDownloader downloader;
    downloader.SetURLToDownload(m_server.url(QStringLiteral("/nolength/file.bin")));
    downloader.SetFileToDownloadInto(m_target);
    ASSERT_TRUE(downloader.Download());
    EXPECT_EQ(readAll(m_target), m_content);
    EXPECT_TRUE(downloader.contentLengths.isEmpty());
    EXPECT_FALSE(downloader.lastTotalKnown);
}

TEST_F(HTTPDownloaderTest, AbortDuringTheTransferEndsItAndRemovesTheNewFile) {
    startServer();
    RecordingDownloader downloader;
    downloader.SetURLToDownload(m_server.url(QStringLiteral("/slow/file.bin")));
    downloader.SetFileToDownloadInto(m_target);
    // Declared outside the hook, so that the thread object outlives the callback and can be joined
    // after Download returns.
    std::thread aborter;
    // The abort comes from a second thread while Download is still running on the test's thread.
    // Waiting for the first progress makes sure that the transfer has begun.
    downloader.onFirstProgress = [&] { aborter = std::thread([&] { downloader.Abort(); }); };
    EXPECT_FALSE(downloader.Download());
    // The thread uses the downloader, so it has to finish before the downloader goes away. A
    // std::thread destroyed while still joinable ends the program. It is not joinable if no
    // progress was ever reported.
    if (aborter.joinable()) aborter.join();
    EXPECT_TRUE(downloader.IsAborted());
    EXPECT_TRUE(downloader.errors.isEmpty());
    // Fewer bytes than the whole file shows that the abort took effect during the transfer and not
    // after it.
    EXPECT_LT(downloader.lastReceived, static_cast<quint64>(m_content.size()));
    EXPECT_FALSE(QFile::exists(m_target));
}

TEST_F(HTTPDownloaderTest, HttpsIsVerifiedAgainstTheTrustedCertificate) {
    startServer(true);
    RecordingDownloader trusted;
    trusted.SetURLToDownload(m_server.url(QStringLiteral("/file.bin")));
    trusted.SetFileToDownloadInto(m_target);
    // Names the certificate file of the test server as the issuer to accept. Without it the same
    // address is refused, as the second half shows.
    trusted.SetCaFile(m_server.caFile());
    ASSERT_TRUE(trusted.Download()) << trusted.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(trusted.CameOverHttps());
    EXPECT_EQ(readAll(m_target), m_content);

    // The first download has to go, or the check at the end would find its file and not one left
    // by the refused connection.
    QFile::remove(m_target);
    RecordingDownloader unknownIssuer;
    unknownIssuer.SetURLToDownload(m_server.url(QStringLiteral("/file.bin")));
    unknownIssuer.SetFileToDownloadInto(m_target);
    EXPECT_FALSE(unknownIssuer.Download());
    // The refused certificate is reported once, as a connection error, and no target file is
    // created.
    ASSERT_EQ(unknownIssuer.errors.size(), 1);
    EXPECT_TRUE(
        unknownIssuer.errors[0].startsWith(QStringLiteral("An error occurred connecting to the server")));
    EXPECT_FALSE(QFile::exists(m_target));
}
