#pragma once
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "PythonTestServer.h"

// A local FTP server for one test: Debian's pyftpdlib run by the system
// python on 127.0.0.1 and a free port, stopped when the object goes.
class FtpTestServer {
public:
    static constexpr const char* kUser = "tester";
    static constexpr const char* kPassword = "pa ss:word@1";

    struct Options {
        bool tls = false;    // a fresh self-signed certificate; TLS required
        bool noMlsd = false; // LIST only
        bool noSize = false;
        bool lateDataHandshake = false; // finishes a data connection's TLS handshake late
        bool dropLastByte = false;      // keeps every upload one byte short
    };

    FtpTestServer() = default;
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;
    ~FtpTestServer() { stop(); }

    // Serves root; workDir receives the certificate and the server's log.
    bool start(const QString& root, const QString& workDir, Options options, QString& message) {
        m_workDir = workDir;
        QStringList arguments{QStringLiteral(TESSARY_SOURCE_DIR "/tests/support/ftpserver.py"),
                              QStringLiteral("--root"),
                              root,
                              QStringLiteral("--user"),
                              QString::fromLatin1(kUser),
                              QStringLiteral("--password"),
                              QString::fromLatin1(kPassword)};
        if (options.tls) arguments << QStringLiteral("--tls-dir") << workDir;
        if (options.noMlsd) arguments << QStringLiteral("--no-mlsd");
        if (options.noSize) arguments << QStringLiteral("--no-size");
        if (options.lateDataHandshake)
            arguments << QStringLiteral("--late-data-handshake") << QStringLiteral("0.3");
        if (options.dropLastByte) arguments << QStringLiteral("--drop-last-byte");
        const QString script = arguments.takeFirst();
        return m_server.start(
            script, arguments, logFile(),
            QStringLiteral("the FTP test server did not start (is python3-pyftpdlib installed?): "), message);
    }

    void stop() { m_server.stop(); }

    int port() const { return m_server.port(); }
    QString caFile() const { return QDir(m_workDir).filePath(QStringLiteral("cert.pem")); }

    // A port on 127.0.0.1 that nothing listens on.
    static int closedPort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(fd);
        return port;
    }

private:
    QString logFile() const { return QDir(m_workDir).filePath(QStringLiteral("ftpserver.log")); }

    PythonTestServer m_server;
    QString m_workDir;
};
