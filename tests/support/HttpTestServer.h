#pragma once
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "PythonTestServer.h"

// A local HTTP (or HTTPS) server for one test: httpserver.py run by the
// system python on 127.0.0.1 and a free port, stopped when the object goes.
class HttpTestServer {
public:
    HttpTestServer() = default;
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;
    ~HttpTestServer() { stop(); }

    // Serves root; workDir receives the certificate, the request log and the server's errors.
    bool start(const QString& root, const QString& workDir, bool tls, QString& message) {
        m_workDir = workDir;
        m_tls = tls;
        QStringList arguments{QStringLiteral(TESSARY_SOURCE_DIR "/tests/support/httpserver.py"),
                              QStringLiteral("--root"), root, QStringLiteral("--log"), requestLog()};
        if (tls) arguments << QStringLiteral("--tls-dir") << workDir;
        const QString script = arguments.takeFirst();
        return m_server.start(script, arguments, QDir(workDir).filePath(QStringLiteral("httpserver.err")),
                              QStringLiteral("the HTTP test server did not start: "), message);
    }

    void stop() { m_server.stop(); }

    int port() const { return m_server.port(); }
    // The address of a path on this server ("/file.bin").
    QString url(const QString& path) const {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(m_server.port())
            .arg(path);
    }
    QString caFile() const { return QDir(m_workDir).filePath(QStringLiteral("cert.pem")); }
    // One line per request: "GET <path> Range=<range header>".
    QStringList requests() const {
        QFile file(requestLog());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString requestLog() const { return QDir(m_workDir).filePath(QStringLiteral("requests.log")); }

    PythonTestServer m_server;
    QString m_workDir;
    bool m_tls = false;
};
