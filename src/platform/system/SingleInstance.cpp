#include "SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

const QByteArray CSingleInstance::kRequest =
    QByteArrayLiteral("UWM_ARE_YOU_ME_FFD7CB50_574B_11d6_8911_00010315B5C4\n");

const QByteArray CSingleInstance::kCloseRequest = QByteArrayLiteral("CLOSE ");
const QByteArray CSingleInstance::kCloseAccepted = QByteArrayLiteral("CLOSING\n");

namespace {
QString userSuffix() {
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

#ifdef Q_OS_UNIX
// A socket's address holds at most this many bytes of its path.
constexpr qsizetype kMaxSocketPath = qsizetype(sizeof(sockaddr_un::sun_path)) - 1;

bool FitsSocketAddress(const QString& path) {
    return QFile::encodeName(path).size() <= kMaxSocketPath;
}

// A folder of this user's own in the temporary folder, for a socket whose runtime
// folder is too deep to hold one; empty when it cannot be made ours alone.
QString PrivateShortFolder(const QString& parent) {
    const QString folder = QDir(parent).filePath(QStringLiteral("tessary-") + userSuffix());
    QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QString();
    return folder;
}
#endif

// A request line is short; anything longer is not ours.
constexpr qsizetype kMaxRequest = 256;

// Sends one request line and reads the answer line until the deadline.
QByteArray Exchange(const QString& serverPath, const QByteArray& request, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(serverPath);
    if (!socket.waitForConnected(int(deadline.remainingTime()))) return {};
    socket.write(request);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return {};
    QByteArray reply;
    while (!deadline.hasExpired() && !reply.endsWith('\n') && reply.size() <= kMaxRequest) {
        if (!socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) break;
        reply += socket.readAll();
    }
    return reply;
}
} // namespace

CSingleInstance::CSingleInstance(const QString& baseName) {
    const QString overridden = qEnvironmentVariable("TESSARY_INSTANCE_NAME");
    m_name = (overridden.isEmpty() ? baseName : overridden) + QLatin1Char('_') + userSuffix();
    m_folder = InstanceFolder();
}

CSingleInstance::~CSingleInstance() {
    if (m_server) m_server->close();
}

QString CSingleInstance::InstanceFolder() {
    QString folder = qEnvironmentVariable("TESSARY_INSTANCE_DIR");
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder;
}

QString CSingleInstance::LockPath() const {
    return QDir(m_folder).filePath(m_name + QStringLiteral(".lock"));
}

QString CSingleInstance::ServerPath() const {
#ifdef Q_OS_UNIX
    const QString path = QDir(m_folder).filePath(m_name);
    if (FitsSocketAddress(path)) return path;
    // A longer path cannot be listened on or reached: a short name made from the long
    // one takes its place, in a folder short enough to hold it.
    const QString shortName =
        QStringLiteral("tessary-") +
        QString::fromLatin1(
            QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha256).toHex().left(16));
    const QString beside = QDir(m_folder).filePath(shortName);
    if (FitsSocketAddress(beside)) return beside;
    for (const QString& parent : {QDir::tempPath(), QStringLiteral("/tmp")}) {
        const QString folder = PrivateShortFolder(parent);
        if (!folder.isEmpty() && FitsSocketAddress(QDir(folder).filePath(shortName)))
            return QDir(folder).filePath(shortName);
    }
    return beside;
#else
    return m_name; // a pipe name; the user access option keeps others out
#endif
}

CSingleInstance::Claim CSingleInstance::ClaimInstance() {
    QDir().mkpath(m_folder);
    m_lock = std::make_unique<QLockFile>(LockPath());
    // Only a dead owner makes a lock stale, never its age.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError) return Claim::Other;
        m_lock.reset();
        return Claim::Unavailable;
    }

    // We hold the lock, so a socket left behind belongs to a copy that is gone.
    QLocalServer::removeServer(ServerPath());
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    if (!m_server->listen(ServerPath())) m_server.reset(); // later starts then find no answer
    return Claim::First;
}

void CSingleInstance::OnNewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxRequest) socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(kMaxRequest);
            if (line == kRequest && m_raise && m_raise()) {
                socket->write(kRequest);
                socket->flush();
            } else if (line.startsWith(kCloseRequest) && line.endsWith('\n') && m_close) {
                // Only a request that names this very process closes it.
                bool number = false;
                const qint64 pid = line.mid(kCloseRequest.size()).trimmed().toLongLong(&number);
                if (number && pid == QCoreApplication::applicationPid() && m_close()) {
                    socket->write(kCloseAccepted);
                    socket->flush();
                }
            }
            socket->disconnectFromServer();
        });
    }
}

CSingleInstance::Answer CSingleInstance::AskRunningInstance(int timeoutMs) const {
    return Exchange(ServerPath(), kRequest, timeoutMs) == kRequest ? Answer::Raised : Answer::NoAnswer;
}

bool CSingleInstance::AskRunningInstanceToClose(qint64 pid, int timeoutMs) const {
    const QByteArray request = kCloseRequest + QByteArray::number(pid) + '\n';
    return Exchange(ServerPath(), request, timeoutMs) == kCloseAccepted;
}
