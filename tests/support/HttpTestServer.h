#pragma once
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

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
        m_process.setStandardErrorFile(QDir(workDir).filePath(QStringLiteral("httpserver.err")));
        m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
        if (!m_process.waitForStarted(10000)) {
            message = QStringLiteral("python3 did not start: ") + m_process.errorString();
            return false;
        }
        QByteArray output;
        while (!output.contains('\n') && m_process.waitForReadyRead(20000))
            output += m_process.readAllStandardOutput();
        if (!output.startsWith("PORT ")) {
            stop();
            QFile log(QDir(workDir).filePath(QStringLiteral("httpserver.err")));
            log.open(QIODevice::ReadOnly);
            message =
                QStringLiteral("the HTTP test server did not start: ") + QString::fromUtf8(log.readAll());
            return false;
        }
        m_port = output.mid(5).trimmed().toInt();
        return m_port > 0;
    }

    void stop() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    int port() const { return m_port; }
    // The address of a path on this server ("/file.bin").
    QString url(const QString& path) const {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(m_port)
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

    QProcess m_process;
    QString m_workDir;
    bool m_tls = false;
    int m_port = 0;
};
