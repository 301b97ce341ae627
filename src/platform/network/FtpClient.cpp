/*
 * Runs an FTP session over libcurl: connecting, changing folder, listing, uploading and
 * downloading. Requests go through perform(), which resets the one curl handle, sets the common
 * options, lets the caller's setup function add its own and runs the call, while the callbacks in
 * Session gather the server's replies. Connect() must succeed before the other requests, which
 * test for it first. The current folder is kept here as an absolute path and built into each URL.
 * GetDirCount() fills the list that the index getters read.
 */
#include "FtpClient.h"

#include "CurlGlobal.h"
#include "Services.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// A listing larger than this is not a listing a person could use.
constexpr qsizetype kMaxListingBytes = 64 * 1024 * 1024;

size_t appendToBuffer(char* data, size_t size, size_t count, void* user) {
    auto* buffer = static_cast<QByteArray*>(user);
    const qsizetype bytes = static_cast<qsizetype>(size * count);
    // Tested before the append, so the buffer never grows past the limit. A return value other
    // than the byte count is how a write callback reports an error.
    if (buffer->size() + bytes > kMaxListingBytes) return 0; // curl then fails the call
    buffer->append(data, bytes);
    return size * count;
}

size_t writeToFile(char* data, size_t size, size_t count, void* user) {
    auto* file = static_cast<QSaveFile*>(user);
    const qint64 bytes = static_cast<qint64>(size * count);
    // A short write, as on a full disk, returns 0 and makes curl end the transfer with an error.
    return file->write(data, bytes) == bytes ? size * count : 0;
}

size_t readFromFile(char* data, size_t size, size_t count, void* user) {
    auto* file = static_cast<QFile*>(user);
    const qint64 read = file->read(data, static_cast<qint64>(size * count));
    // Zero tells curl the file has ended. A read error is negative and needs its own code, since a
    // cast to size_t would turn it into a huge count.
    return read < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(read);
}

// Closing a socket while bytes from the server arrive makes the system reset
// the connection and drop what it had not yet sent. A TLS server late to
// finish the data connection's handshake sends its session tickets after the
// client wrote the last byte of an upload; the reset then cuts the file short,
// and servers that take a reset for the end of the file report success. So
// the sending side is shut first and the server's bytes are read until it
// closes its side, which it does once it has read the whole file.
void closeAfterServer(curl_socket_t socket, int timeoutSeconds) {
    // If the sending side cannot be shut, the connection is already gone and there is nothing to
    // wait for.
    if (::shutdown(socket, SHUT_WR) != 0) return;
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole wait, so a server that keeps trickling bytes cannot extend it.
    // The steady clock ignores changes to the system time.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    char buffer[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Leaves before poll could get a negative timeout, which would make it wait without end.
        if (left <= 0) return;
        pollfd wait{socket, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left));
        // A signal cut the wait short; the next round works out the time left anew.
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return;
        const ssize_t read = ::recv(socket, buffer, sizeof buffer, 0);
        if (read < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (read <= 0) return; // the server's end, or the connection is gone
    }
}
} // namespace

// The curl handle together with all that its callbacks read and write. curl is given this object's
// address, so it must stay in one place while the handle lives.
struct CFtpClient::Session {
    const CCurlApi& lib;
    CURL* curl = nullptr;
    // curl keeps a pointer to this buffer rather than a copy, so it belongs beside the handle.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QStringList replies; // the server's reply lines during the current call
    QString refusal;     // its last 4xx or 5xx reply
    Transfer transfer = Transfer::None;
    curl_socket_t controlSocket = CURL_SOCKET_BAD; // as of the last call
    int timeoutSeconds = 60;
    // Starts at -1 so that a first report of 0 percent counts as a change.
    int lastPercent = -1;
    ProgressCallback* progress = nullptr;

    explicit Session(const CCurlApi& api) : lib(api), curl(api.easy_init()) {}
    ~Session() {
        // Runs while the other members still exist, which matters because the cleanup can call
        // onCloseSocket.
        if (curl) lib.easy_cleanup(curl); // says QUIT on an open connection
    }
    // A copy would clean up the same handle twice.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    static size_t onReply(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Session*>(user);
        QString line = QString::fromUtf8(data, static_cast<qsizetype>(size * count));
        // Only the end is trimmed. Connect() needs the leading space to recognise feature lines.
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        self->replies.push_back(line);
        // Matches replies such as "550 No such file". A later refusal replaces an earlier one, so
        // the last is the one reported.
        if (line.size() >= 3 && (line[0] == QLatin1Char('4') || line[0] == QLatin1Char('5')) &&
            line[1].isDigit() && line[2].isDigit())
            self->refusal = line;
        return size * count;
    }

    static int onProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
                          curl_off_t upNow) {
        auto* self = static_cast<Session*>(user);
        const bool upload = self->transfer == Transfer::Upload;
        // curl reports both directions in one call; the transfer kind picks the pair that applies.
        const curl_off_t total = upload ? upTotal : downTotal;
        const curl_off_t done = upload ? upNow : downNow;
        // The total is 0 while the size is unknown. No percentage is reported then, and perform()
        // sends the final 100.
        if (total > 0 && self->progress && *self->progress) {
            const int percent = static_cast<int>(std::clamp<curl_off_t>(done * 100 / total, 0, 100));
            // curl calls this far more often than the percentage moves, so the callback hears only
            // of changes.
            if (percent != self->lastPercent) {
                self->lastPercent = percent;
                (*self->progress)(percent);
            }
        }
        return 0; // transfers are never stopped from here
    }

    // curl keeps this callback with the connection it was given to, so every
    // call passes it; it waits for the server on an upload's data connection only.
    static int onCloseSocket(void* user, curl_socket_t socket) {
        const auto* self = static_cast<const Session*>(user);
        if (self->transfer == Transfer::Upload && socket != self->controlSocket)
            closeAfterServer(socket, self->timeoutSeconds);
        // With this callback set, curl leaves the closing to it; without the call the descriptor
        // would leak.
        return ::close(socket);
    }
};

CFtpClient::CFtpClient() = default;

CFtpClient::~CFtpClient() = default;

bool CFtpClient::Connect() {
    Disconnect();
    m_lastError.clear();
    // The host goes into the URL unencoded, and these characters would change how the URL is
    // split: a slash would start the path, an "@" would end a user name. A colon is allowed
    // because IPv6 addresses contain it.
    for (QChar c : m_host) {
        if (c.isSpace() || c.unicode() < 0x20 || QStringLiteral("/?#@\\%[]").contains(c)) {
            m_lastError = QStringLiteral("The host name \"%1\" is not valid.").arg(m_host);
            return false;
        }
    }
    if (m_port < 1 || m_port > 65535) {
        m_lastError = QStringLiteral("The port %1 is not valid.").arg(m_port);
        return false;
    }
    // Disconnect() left m_session null, so a libcurl that did not load and a handle that was not
    // created both end in the test below.
    if (const CCurlApi* shared = SharedCurl()) m_session = std::make_unique<Session>(*shared);
    if (!m_session || !m_session->curl) {
        m_session.reset();
        m_lastError = QStringLiteral("The FTP client could not be started.");
        return false;
    }
    const CCurlApi& lib = m_session->lib;
    // curl stores only the pointer to this list, so it is freed after perform() returns and not
    // before.
    struct curl_slist* commands = lib.slist_append(nullptr, "*FEAT"); // "*": a refusal is no failure
    const bool ok =
        perform(folderUrl(QString()), Transfer::None, [commands](const CCurlApi& api, void* curl) {
            api.easy_setopt(curl, CURLOPT_NOBODY, 1L);
            api.easy_setopt(curl, CURLOPT_QUOTE, commands);
        });
    lib.slist_free_all(commands);
    if (!ok) {
        m_session.reset();
        return false;
    }
    // Cleared first, since the features of an earlier server must not carry over to this one.
    m_mlsd = false;
    m_sizeOffered = false;
    for (const QString& line : std::as_const(m_session->replies)) { // FEAT lines start with a space
        // Facts follow the name, as in " MLST type*;size*;", so only the start is compared. A
        // server that lists MLST also has MLSD.
        if (line.startsWith(QLatin1String(" MLST"), Qt::CaseInsensitive)) m_mlsd = true;
        if (line.trimmed().compare(QLatin1String("SIZE"), Qt::CaseInsensitive) == 0 &&
            line.startsWith(QLatin1Char(' ')))
            m_sizeOffered = true;
    }
    const char* entryPath = nullptr;
    lib.easy_getinfo(m_session->curl, CURLINFO_FTP_ENTRY_PATH, &entryPath);
    const QString home = entryPath ? QString::fromUtf8(entryPath) : QString();
    // The path is taken only when absolute; otherwise the root is used. For an absolute path
    // resolve() does not look at the old m_currentDir.
    m_currentDir = home.startsWith(QLatin1Char('/')) ? resolve(home) : QStringLiteral("/");
    // Set last, so a failure on the way here leaves the client disconnected.
    m_connected = true;
    return true;
}

// Destroying the session closes the connection. The last error and the current folder are kept;
// Connect() replaces both when it succeeds.
void CFtpClient::Disconnect() {
    m_session.reset();
    m_connected = false;
    m_entries.clear();
}

bool CFtpClient::ChangeRemoteDir(const QString& path) {
    if (!checkConnected()) return false;
    const QString target = resolve(path);
    // Naming the folder with no body makes curl change into it and nothing more.
    if (!perform(folderUrl(target), Transfer::None,
                 [](const CCurlApi& api, void* curl) { api.easy_setopt(curl, CURLOPT_NOBODY, 1L); }))
        return false;
    // Moved only once the server has accepted the folder, so a refusal leaves the old one current.
    m_currentDir = target;
    return true;
}

// Returns -1 on failure and 0 for an empty folder. The old entries go first, so after a failure
// the getters return empty values, not those of an earlier listing.
int CFtpClient::GetDirCount() {
    m_entries.clear();
    if (!checkConnected()) return -1;
    QByteArray listing;
    const bool mlsd = m_mlsd;
    if (!perform(folderUrl(m_currentDir), Transfer::None, [&listing, mlsd](const CCurlApi& api, void* curl) {
            api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendToBuffer);
            api.easy_setopt(curl, CURLOPT_WRITEDATA, &listing);
            // Sends MLSD in place of curl's usual LIST. The parser gets the same flag, as the two
            // formats differ.
            if (mlsd) api.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MLSD");
        }))
        return -1;
    m_entries = CFtpListParser::Parse(listing, mlsd, CServices::clock().now().toUTC());
    return static_cast<int>(m_entries.size());
}

// The getters read the last listing. An index outside 0 to count - 1 gives an empty name, false or
// an invalid time, so callers need no check of their own.
QString CFtpClient::GetFilename(int index) const {
    return index >= 0 && index < m_entries.size() ? m_entries[index].name : QString();
}

bool CFtpClient::GetIsDirectory(int index) const {
    return index >= 0 && index < m_entries.size() && m_entries[index].isDirectory;
}

QDateTime CFtpClient::GetLastModifiedTime(int index) const {
    return index >= 0 && index < m_entries.size() ? m_entries[index].modified : QDateTime();
}

bool CFtpClient::PutFile(const QString& localPath, const QString& remoteName) {
    if (!checkConnected() || !checkRemoteName(remoteName)) return false;
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = QStringLiteral("Cannot open \"%1\": %2").arg(localPath, file.errorString());
        return false;
    }
    // Read once, because the same number tells curl how much to send and is later compared with
    // the server's answer.
    const qint64 size = file.size();
    // Encoding keeps the name one path part: "a b#1.txt" becomes "a%20b%231.txt", where a bare "#"
    // would cut the URL short.
    const QByteArray url = folderUrl(m_currentDir) + QUrl::toPercentEncoding(remoteName);
    // curl fails the call unless all bytes went out and the server answered
    // 226 or 250; SIZE, where offered, then shows what the server holds.
    const CCurlApi& lib = m_session->lib;
    // SIZE goes out as a raw FTP command, so the name is not percent-encoded. It can be relative
    // because curl has changed into the folder for the upload. There is no "*" in front, so a
    // refused SIZE fails the call.
    struct curl_slist* commands =
        m_sizeOffered ? lib.slist_append(nullptr, ("SIZE " + remoteName).toUtf8().constData()) : nullptr;
    const bool sent =
        perform(url, Transfer::Upload, [&file, size, commands](const CCurlApi& api, void* curl) {
            api.easy_setopt(curl, CURLOPT_UPLOAD, 1L);
            api.easy_setopt(curl, CURLOPT_READFUNCTION, readFromFile);
            api.easy_setopt(curl, CURLOPT_READDATA, &file);
            api.easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
            if (commands) api.easy_setopt(curl, CURLOPT_POSTQUOTE, commands);
        });
    // Freeing a null list does nothing, so the case without SIZE needs no test.
    lib.slist_free_all(commands);
    if (!sent || !m_sizeOffered) return sent;
    // -1 stands for no answer, since 0 is a true size for an empty file.
    qint64 held = -1;
    for (const QString& line : std::as_const(m_session->replies)) {
        bool ok = false;
        // "213 1024" gives 1024. Other replies of the call, and a 213 line without a number, leave
        // held unchanged.
        const qint64 number =
            line.startsWith(QLatin1String("213 ")) ? line.mid(4).trimmed().toLongLong(&ok) : 0;
        if (ok) held = number;
    }
    if (held == size) return true;
    m_lastError = held < 0 ? QStringLiteral("The server did not confirm the size of \"%1\".").arg(remoteName)
                           : QStringLiteral("The server's copy of \"%1\" has %2 bytes, not %3.")
                                 .arg(remoteName)
                                 .arg(held)
                                 .arg(size);
    return false;
}

bool CFtpClient::GetFile(const QString& remoteName, const QString& localPath) {
    if (!checkConnected() || !checkRemoteName(remoteName)) return false;
    // Written aside and renamed into place: a failed download leaves the old file whole.
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly)) {
        m_lastError = QStringLiteral("Cannot write \"%1\": %2").arg(localPath, file.errorString());
        return false;
    }
    const QByteArray url = folderUrl(m_currentDir) + QUrl::toPercentEncoding(remoteName);
    if (!perform(url, Transfer::Download, [&file](const CCurlApi& api, void* curl) {
            api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
            api.easy_setopt(curl, CURLOPT_WRITEDATA, &file);
        })) {
        // Drops the partly written temporary file. The error message from perform() stays in
        // place.
        file.cancelWriting();
        return false;
    }
    // Until the commit nothing exists under localPath from this download, so a failed commit has
    // to count as a failed download.
    if (!file.commit()) {
        m_lastError = QStringLiteral("Cannot write \"%1\": %2").arg(localPath, file.errorString());
        return false;
    }
    return true;
}

QByteArray CFtpClient::folderUrl(const QString& absolutePath) const {
    QByteArray url = "ftp://";
    // The brackets keep the address's colons apart from the one before the port.
    if (m_host.contains(QLatin1Char(':')))
        url += '[' + m_host.toUtf8() + ']'; // an IPv6 address
    else
        url += m_host.toUtf8();
    url += ':' + QByteArray::number(m_port) + '/';
    if (absolutePath.isEmpty()) return url; // the login folder, no change of folder
    // "%2F" makes curl start from the server's root rather than the login folder.
    url += "%2F";
    for (const QString& part : absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        url += '/' + QUrl::toPercentEncoding(part);
    return url + '/';
}

// Works on the text alone, without asking the server. From "/pub/docs", "../img/./a" gives
// "/pub/img/a". A ".." at the root is ignored, and an empty result is "/".
QString CFtpClient::resolve(const QString& path) const {
    QStringList parts;
    if (!path.startsWith(QLatin1Char('/'))) parts = m_currentDir.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts.push_back(part);
    }
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

// Also clears the last error, so a message belongs to the latest call. The session test matters
// because perform() uses m_session without checking it.
bool CFtpClient::checkConnected() {
    m_lastError.clear();
    if (m_connected && m_session) return true;
    m_lastError = QStringLiteral("Not connected to an FTP server.");
    return false;
}

bool CFtpClient::checkRemoteName(const QString& name) {
    if (CFtpListParser::IsPlainName(name)) return true;
    m_lastError = QStringLiteral("\"%1\" is not a valid remote file name.").arg(name);
    return false;
}

// Runs one curl call and returns whether it succeeded, with the reason in m_lastError. It needs an
// existing session. The replies stay in the session afterwards, where Connect() and PutFile() read
// them.
bool CFtpClient::perform(const QByteArray& url, Transfer transfer,
                         const std::function<void(const CCurlApi&, void*)>& setup) {
    m_lastError.clear();
    Session& session = *m_session;
    const CCurlApi& lib = session.lib;
    CURL* curl = session.curl;
    // A reset keeps the open connection; only the options start afresh.
    lib.easy_reset(curl);
    // curl may fail without writing a message, and the test for an empty one below relies on this.
    session.errorBuffer[0] = '\0';
    session.replies.clear();
    session.refusal.clear();
    // Set before the call, as the progress and close callbacks choose their behaviour by it.
    session.transfer = transfer;
    session.timeoutSeconds = m_timeoutSeconds;
    session.lastPercent = -1;
    session.progress = &m_progress;

    // curl copies the strings it is given as options, so these local arrays need not outlive the
    // function.
    const QByteArray user = m_user.toUtf8();
    QByteArray password = m_password.toUtf8();
    const QByteArray caFile = m_caFile.toLocal8Bit();
    lib.easy_setopt(curl, CURLOPT_URL, url.constData());
    lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    lib.easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    lib.easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    // Asks for TLS and goes on without it when the server does not offer it.
    lib.easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    if (!caFile.isEmpty()) lib.easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    // Keeps curl from using signals for its timeouts, which does not work with several threads.
    lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, session.errorBuffer);
    lib.easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Session::onReply);
    lib.easy_setopt(curl, CURLOPT_HEADERDATA, &session);
    lib.easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &Session::onCloseSocket);
    lib.easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &session);
    lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_timeoutSeconds));
    lib.easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(m_timeoutSeconds));
    // Ends a call that moves less than one byte a second for the whole timeout. There is no limit
    // on total time, so a long transfer that keeps moving is left alone.
    lib.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    lib.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_timeoutSeconds));
    // Progress is off by default in curl, so folder changes and listings report none.
    if (transfer != Transfer::None) {
        lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        lib.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Session::onProgress);
        lib.easy_setopt(curl, CURLOPT_XFERINFODATA, &session);
    }
    // Runs after the common options, so a caller can add to them or override them for this call.
    setup(lib, curl);

    const CURLcode result = lib.easy_perform(curl);
    // Back to None, so a socket closed later, for instance when the session is destroyed, is not
    // held up waiting for the server.
    session.transfer = Transfer::None;
    // Remembered for the next call, where onCloseSocket must tell this connection from the
    // upload's data connection.
    lib.easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &session.controlSocket);
    // Overwrites this call's UTF-8 copy; m_password keeps its value for the next call.
    password.fill('\0');
    if (result == CURLE_OK) {
        // An empty file or one of unknown size never reaches 100 in onProgress, so the end is
        // reported here, and only if it was not already.
        if (transfer != Transfer::None && m_progress && session.lastPercent != 100) m_progress(100);
        return true;
    }
    m_lastError = QString::fromUtf8(session.errorBuffer);
    // Falls back to curl's general text for the code. A refusal from the server, if there was one,
    // follows on a second line.
    if (m_lastError.isEmpty()) m_lastError = QString::fromUtf8(lib.easy_strerror(result));
    if (!session.refusal.isEmpty()) m_lastError += QLatin1Char('\n') + session.refusal;
    return false;
}
