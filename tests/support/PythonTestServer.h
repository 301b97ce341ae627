#pragma once
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// One of the test servers in this folder, run by the system python on
// 127.0.0.1: it prints "PORT <n>" once it listens and serves until killed.
class PythonTestServer {
public:
    PythonTestServer() = default;
    PythonTestServer(const PythonTestServer&) = delete;
    PythonTestServer& operator=(const PythonTestServer&) = delete;
    ~PythonTestServer() { stop(); }

    // Starts script with arguments; its errors go to errorFile, which the
    // message quotes when the server does not come up.
    bool start(const QString& script, const QStringList& arguments, const QString& errorFile,
               const QString& failureText, QString& message) {
        m_process.setStandardErrorFile(errorFile);
        m_process.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + arguments);
        if (!m_process.waitForStarted(10000)) {
            message = QStringLiteral("python3 did not start: ") + m_process.errorString();
            return false;
        }
        QByteArray output;
        while (!output.contains('\n') && m_process.waitForReadyRead(20000))
            output += m_process.readAllStandardOutput();
        if (!output.startsWith("PORT ")) {
            stop();
            QFile log(errorFile);
            log.open(QIODevice::ReadOnly);
            message = failureText + QString::fromUtf8(log.readAll());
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

private:
    QProcess m_process;
    int m_port = 0;
};
