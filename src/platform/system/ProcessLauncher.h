#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// Everything the program starts outside itself goes through here.
class IProcessLauncher {
public:
    virtual ~IProcessLauncher() = default;
    // Opens a document, folder or address with the desktop's handler.
    virtual bool openUrl(const QUrl& url) = 0;
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // Runs the program to its end while the event loop keeps running; false when it
    // could not be started. The exit code goes to *exitCode when given.
    virtual bool runAndWait(const QString& program, const QStringList& arguments, int* exitCode) = 0;
};

class DesktopProcessLauncher : public IProcessLauncher {
public:
    bool openUrl(const QUrl& url) override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool runAndWait(const QString& program, const QStringList& arguments, int* exitCode) override;
};

struct LaunchRecord {
    enum Kind { Open, Detached, Wait } kind;
    QString target; // url or program
    QStringList arguments;
};

// Records what would have been started; answers with `result`.
class RecordingProcessLauncher : public IProcessLauncher {
public:
    bool openUrl(const QUrl& url) override {
        m_launches.push_back({LaunchRecord::Open, url.toString(), {}});
        return result;
    }
    bool startDetached(const QString& program, const QStringList& arguments) override {
        m_launches.push_back({LaunchRecord::Detached, program, arguments});
        return result;
    }
    bool runAndWait(const QString& program, const QStringList& arguments, int* exitCode) override {
        m_launches.push_back({LaunchRecord::Wait, program, arguments});
        if (exitCode) *exitCode = this->exitCode;
        return result;
    }
    const QList<LaunchRecord>& launches() const { return m_launches; }
    bool result = true;
    int exitCode = 0;

private:
    QList<LaunchRecord> m_launches;
};
