/*
 * Runs one HTTP or HTTPS request on a libcurl easy handle and blocks until it ends. Perform checks
 * the address, copies the request into options on the handle and starts the transfer; from then on
 * libcurl calls back into the static functions of Transfer, which share one object on Perform's
 * stack. That object passes the head to the handler once, before any body data, and notes whether
 * the handler asked to stop. Perform needs that note, and the abort flag, to tell a wanted stop
 * from a failure.
 */
#include "HttpClient.h"

#include "CurlGlobal.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <arpa/inet.h>
#include <sys/socket.h>

namespace {
// The family tells which concrete address struct lies behind the generic addr member. Any other
// family leaves the zeroed buffer alone and gives an empty text.
QString addressText(const curl_sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address->family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&address->addr)->sin_addr, text,
                  sizeof text);
    else if (address->family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&address->addr)->sin6_addr, text,
                  sizeof text);
    return QString::fromLatin1(text);
}

// State the callbacks share during one Perform call. Its pointers are borrowed and must stay valid
// until easy_perform returns.
struct Transfer {
    const CCurlApi* lib = nullptr;
    CURL* curl = nullptr;
    const CHttpClient::Handler* handler = nullptr;
    const std::atomic<bool>* abort = nullptr;
    CHttpClient::Response* response = nullptr;
    bool responseSeen = false;
    bool stoppedByHandler = false;
    int headerStatus = 0;

    bool aborted() const { return abort && abort->load(); }

    void event(CHttpClient::Event kind, const QString& text) const {
        if (handler->onEvent) handler->onEvent(kind, text);
    }

    // The head of the answer whose body now follows is complete.
    bool startResponse() {
        // Set before the handler runs, so the head is reported once, however many pieces of body
        // follow.
        responseSeen = true;
        long status = 0;
        lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response->status = static_cast<int>(status);
        // libcurl reports -1 for an unknown length, which leaves contentLength empty; a length of
        // 0 is a known one and is stored.
        curl_off_t length = -1;
        lib->easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length >= 0) response->contentLength = static_cast<qint64>(length);
        char* url = nullptr;
        lib->easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &url);
        if (url) response->finalUrl = QUrl(QString::fromUtf8(url));
        if (handler->onResponse && !handler->onResponse(*response)) {
            stoppedByHandler = true;
            return false;
        }
        return true;
    }

    // A return value other than the byte count makes libcurl end the transfer, so 0 is the way to
    // stop. An empty piece also returns 0, which then equals its count and stops nothing. The head
    // goes out first, because the handler may refuse the answer before seeing any data.
    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        if (self->aborted()) return 0;
        if (!self->responseSeen && !self->startResponse()) return 0;
        const size_t bytes = size * count;
        if (bytes && self->handler->onData && !self->handler->onData(data, static_cast<qint64>(bytes))) {
            self->stoppedByHandler = true;
            return 0;
        }
        return bytes;
    }

    // Runs for each header line, those of redirects included, so headerStatus follows the latest
    // status line: "HTTP/1.1 302 Found" sets 302. A Location line is reported only under a 3xx
    // status, as the server wrote it, which may be a relative address. The full size is returned
    // in every case, so a stop is left to the other callbacks.
    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
        if (line.startsWith("HTTP/")) {
            const QList<QByteArray> parts = line.split(' ');
            self->headerStatus = parts.size() > 1 ? parts[1].toInt() : 0;
        } else if (self->headerStatus >= 300 && self->headerStatus < 400 &&
                   line.toLower().startsWith("location:")) {
            self->event(CHttpClient::Event::Redirect, QString::fromUtf8(line.mid(9).trimmed()));
        }
        return size * count;
    }

    // libcurl calls this regularly even while no data arrives, so an abort also takes effect on a
    // silent connection; a nonzero result ends the transfer.
    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Transfer*>(user)->aborted() ? 1 : 0;
    }

    // By the time libcurl wants a socket the name has been resolved, so both events are sent here.
    // They can repeat within one request, when several addresses are tried or a redirect opens a
    // new connection. Behind a proxy the address is the proxy's. A failed socket call returns -1,
    // which libcurl takes as no socket.
    static curl_socket_t onOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
        auto* self = static_cast<Transfer*>(user);
        const QString text = addressText(address);
        self->event(CHttpClient::Event::NameResolved, text);
        self->event(CHttpClient::Event::ConnectingToServer, text);
        return ::socket(address->family, address->socktype, address->protocol);
    }

    // Called once the connection is ready and before the request is sent; any result but
    // CURL_PREREQFUNC_OK would abort the transfer.
    static int onConnected(void* user, char* primaryIp, char*, int, int) {
        static_cast<Transfer*>(user)->event(CHttpClient::Event::ConnectedToServer,
                                            QString::fromLatin1(primaryIp));
        return CURL_PREREQFUNC_OK;
    }
};

// Owns the handle and the header list, and frees both on every return path of Perform. lib must
// stay declared before curl, since members are initialised in that order and curl is made through
// lib.
struct Easy {
    const CCurlApi& lib;
    CURL* curl = lib.easy_init();
    curl_slist* headers = nullptr;
    explicit Easy(const CCurlApi& api) : lib(api) {}
    ~Easy() {
        lib.slist_free_all(headers);
        if (curl) lib.easy_cleanup(curl);
    }
    Easy(const Easy&) = delete;
    Easy& operator=(const Easy&) = delete;
};
} // namespace

CHttpClient::Result CHttpClient::Perform(const CHttpRequest& request, const Handler& handler,
                                         const std::atomic<bool>* abort) {
    m_response = Response();
    m_error.clear();

    const QString scheme = request.url.scheme().toLower();
    if (!request.url.isValid() || request.url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        m_error =
            QStringLiteral("The address is not an HTTP or HTTPS address: %1").arg(request.url.toString());
        return Result::Failed;
    }

    const CCurlApi* shared = SharedCurl();
    if (!shared) {
        m_error = QStringLiteral("The HTTP library could not be started.");
        return Result::Failed;
    }
    const CCurlApi& lib = *shared;
    Easy easy(lib);
    if (!easy.curl) {
        m_error = QStringLiteral("The HTTP library could not be started.");
        return Result::Failed;
    }
    CURL* curl = easy.curl;
    Transfer transfer;
    transfer.lib = &lib;
    transfer.curl = curl;
    transfer.handler = &handler;
    transfer.abort = abort;
    transfer.response = &m_response;

    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = request.url.toEncoded();
    const QByteArray agent =
        (request.userAgent.isEmpty() ? QCoreApplication::applicationName() : request.userAgent).toUtf8();
    const QByteArray referrer = request.referrer.toUtf8();
    const QByteArray verb = request.verb;
    const QByteArray user = request.userName.toUtf8();
    const QByteArray password = request.password.toUtf8();
    const QByteArray proxy = request.proxyServer.toUtf8();
    const QByteArray proxyUser = request.proxyUserName.toUtf8();
    const QByteArray proxyPassword = request.proxyPassword.toUtf8();
    const QByteArray caFile = request.caFile.toLocal8Bit();

    lib.easy_setopt(curl, CURLOPT_URL, url.constData());
    lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have a list of their own; libcurl's default for them would also admit FTP.
    lib.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process when
    // requests run on several threads.
    lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.easy_setopt(curl, CURLOPT_USERAGENT, agent.constData());
    if (!referrer.isEmpty()) lib.easy_setopt(curl, CURLOPT_REFERER, referrer.constData());
    if (!verb.isEmpty() && verb != "GET") lib.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verb.constData());
    if (request.httpVersion == QLatin1String("HTTP/1.0"))
        lib.easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    else if (request.httpVersion == QLatin1String("HTTP/1.1"))
        lib.easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    if (request.followRedirects) {
        lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        // One redirect more than 20 makes the transfer fail, which ends a redirect loop.
        lib.easy_setopt(curl, CURLOPT_MAXREDIRS, 20L);
    }
    if (!user.isEmpty()) {
        lib.easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        lib.easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        // libcurl picks among the methods the server offers, so it first has to ask without the
        // login, at the cost of an extra round trip.
        lib.easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
    }
    switch (request.proxyMode) {
    case CHttpRequest::ProxyMode::System:
        break; // the library reads the proxy from the environment
    case CHttpRequest::ProxyMode::Direct:
        // The option has to be set here: leaving it alone would mean the environment's proxy, as
        // in System mode.
        lib.easy_setopt(curl, CURLOPT_PROXY, "");
        break;
    case CHttpRequest::ProxyMode::Named:
        lib.easy_setopt(curl, CURLOPT_PROXY, proxy.constData());
        break;
    }
    if (!proxyUser.isEmpty()) {
        lib.easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxyUser.constData());
        lib.easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxyPassword.constData());
        lib.easy_setopt(curl, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
    }
    if (!caFile.isEmpty()) lib.easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    if (request.connectTimeoutSeconds > 0)
        lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connectTimeoutSeconds));
    // Below 1 byte per second for the given time counts as stalled. No limit is set on the total
    // time, so a slow but steady download may go on.
    if (request.stallTimeoutSeconds > 0) {
        lib.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        lib.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stallTimeoutSeconds));
    }
    // Converts to bytes per second: 2.5 becomes 2500. The floor of 1 matters for tiny rates:
    // 0.0005 gives 0.5, which the cast would turn into 0, and libcurl reads 0 as unlimited.
    if (request.maxBytesPerMs > 0)
        lib.easy_setopt(curl, CURLOPT_MAX_RECV_SPEED_LARGE,
                        static_cast<curl_off_t>(std::max(1.0, request.maxBytesPerMs * 1000.0)));

    for (const QByteArray& header : request.headers)
        easy.headers = lib.slist_append(easy.headers, header.constData());
    if (request.noCache) {
        easy.headers = lib.slist_append(easy.headers, "Cache-Control: no-cache");
        easy.headers = lib.slist_append(easy.headers, "Pragma: no-cache");
    }
    // The handle keeps only a pointer to the list, so it must not be freed until the transfer is
    // over; Easy sees to that.
    if (easy.headers) lib.easy_setopt(curl, CURLOPT_HTTPHEADER, easy.headers);

    lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    lib.easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    lib.easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    lib.easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    // Progress calls are off by default; without this line onProgress would never run.
    lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    lib.easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    lib.easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &Transfer::onOpenSocket);
    lib.easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &transfer);
    lib.easy_setopt(curl, CURLOPT_PREREQFUNCTION, &Transfer::onConnected);
    lib.easy_setopt(curl, CURLOPT_PREREQDATA, &transfer);

    if (QHostAddress(request.url.host()).isNull()) transfer.event(Event::ResolvingName, request.url.host());

    const CURLcode code = lib.easy_perform(curl);
    // Checked before the code, because a stop makes easy_perform return an error as well and would
    // otherwise count as Failed. An abort set just after the last byte also gives Stopped.
    if (transfer.aborted() || transfer.stoppedByHandler) return Result::Stopped;
    if (code != CURLE_OK) {
        m_error = QString::fromUtf8(errorBuffer);
        // The buffer stays empty when libcurl has no detail to add, so the general text for the
        // code is used instead.
        if (m_error.isEmpty()) m_error = QString::fromUtf8(lib.easy_strerror(code));
        return Result::Failed;
    }
    // An answer without a body still has its head.
    if (!transfer.responseSeen && !transfer.startResponse()) return Result::Stopped;
    return Result::Completed;
}
