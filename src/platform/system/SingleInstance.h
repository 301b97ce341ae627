#pragma once
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

// One running copy per user: a lock file says that a copy runs, and a local
// socket beside it lets a later start ask that copy to come to the front.
// Both live in the user's runtime folder under the name with the user id
// appended, so two users of one machine never meet. TESSARY_INSTANCE_DIR and
// TESSARY_INSTANCE_NAME replace the folder and the name (tests).
class CSingleInstance : public QObject {
public:
    enum class Claim {
        First,       // this copy holds the lock and answers later starts
        Other,       // another copy holds the lock
        Unavailable, // no lock could be made: go on as the first copy
    };
    enum class Answer { Raised, NoAnswer };

    // The request a later start sends, and the running copy's answer when it
    // has brought a window to the front.
    static const QByteArray kRequest;
    // The restarter's request that the copy with the process id that follows
    // closes, and the running copy's answer when it has begun to close.
    static const QByteArray kCloseRequest;
    static const QByteArray kCloseAccepted;

    explicit CSingleInstance(const QString& baseName);
    ~CSingleInstance() override;
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // The folder and the full name of lock file and socket.
    static QString InstanceFolder();
    QString Name() const { return m_name; }
    QString LockPath() const;
    QString ServerPath() const;

    // Takes the lock; a lock left by a copy that no longer runs is taken over.
    // As the first copy, starts answering later starts.
    Claim ClaimInstance();
    // Asks the running copy to raise its window; gives up after timeoutMs.
    Answer AskRunningInstance(int timeoutMs = 200) const;

    // Asks the running copy with that process id to close; false when it did not agree in time.
    bool AskRunningInstanceToClose(qint64 pid, int timeoutMs) const;

    // Called for each request; true when a window was brought to the front.
    void SetRaiseHandler(std::function<bool()> handler) { m_raise = std::move(handler); }
    // Called for a close request naming this process; true when the close has begun.
    void SetCloseHandler(std::function<bool()> handler) { m_close = std::move(handler); }

private:
    void OnNewConnection();

    QString m_name;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
    std::function<bool()> m_raise;
    std::function<bool()> m_close;
};
