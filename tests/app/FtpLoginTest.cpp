/*
 * Logs in to a local FTP test server through the application and compares the result, the client's
 * state and the error text. The fixture starts a server for each test, and the tests vary the
 * host, port and password.
 */
#include "FtpClient.h"
#include "FtpTestServer.h"
#include "TestEnvironment.h"

#include <QDir>

class FtpLoginTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        const QString root = QDir(tempDir()).filePath(QStringLiteral("served"));
        // The directory to be served is created before the server is started on it.
        ASSERT_TRUE(QDir().mkpath(root));
        QString message;
        ASSERT_TRUE(m_server.start(root, tempDir(), {}, message)) << message.toStdString();
    }

    FtpTestServer m_server;
};

TEST_F(FtpLoginTest, ConnectToFtpServerAnswersAndExplains) {
    const QString password = QString::fromLatin1(FtpTestServer::kPassword);
    // The error is matched as a part of the whole message. On success the text given in must come
    // back, so "untouched" also proves that nothing was written to it.
    struct Case {
        const char* what;
        QString host;
        int port; // 0: the server's
        QString password;
        bool connected;
        QString error; // expected in the error text; the untouched text on success
    } const cases[] = {
        {"success", QStringLiteral("127.0.0.1"), 0, password, true, QStringLiteral("untouched")},
        {"wrong password", QStringLiteral("127.0.0.1"), 0, QStringLiteral("nope"), false,
         QStringLiteral("530 Authentication failed.")},
        {"closed port", QStringLiteral("127.0.0.1"), FtpTestServer::closedPort(), password, false,
         QStringLiteral("Failed to connect to 127.0.0.1 port")},
        {"empty host", QString(), 0, password, false, QStringLiteral("URL")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFtpClient ftp;
        ftp.SetPort(c.port ? c.port : m_server.port());
        QString error = QStringLiteral("untouched");
        EXPECT_EQ(app().ConnectToFtpServer(ftp, c.host, QString::fromLatin1(FtpTestServer::kUser), c.password,
                                           error),
                  c.connected);
        EXPECT_EQ(ftp.IsConnected(), c.connected);
        EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
        // The client keeps the host it was given even when the login failed.
        EXPECT_EQ(ftp.GetHostname(), c.host);
    }
}

// A failed second login ends the session the first one opened instead of leaving it usable, and
// the same client can then log in again with the right password.
TEST_F(FtpLoginTest, ASecondCallOnAConnectedClientLogsInAgain) {
    CFtpClient ftp;
    ftp.SetPort(m_server.port());
    QString error;
    const QString user = QString::fromLatin1(FtpTestServer::kUser);
    const QString password = QString::fromLatin1(FtpTestServer::kPassword);
    ASSERT_TRUE(app().ConnectToFtpServer(ftp, QStringLiteral("127.0.0.1"), user, password, error));
    // A command that needs a working session shows that the first login really took effect.
    ASSERT_TRUE(ftp.ChangeRemoteDir(QStringLiteral("/")));
    EXPECT_FALSE(
        app().ConnectToFtpServer(ftp, QStringLiteral("127.0.0.1"), user, QStringLiteral("x"), error));
    EXPECT_FALSE(ftp.IsConnected());
    EXPECT_TRUE(error.contains(QStringLiteral("530"))) << error.toStdString();
    EXPECT_TRUE(app().ConnectToFtpServer(ftp, QStringLiteral("127.0.0.1"), user, password, error));
    EXPECT_TRUE(ftp.IsConnected());
}
