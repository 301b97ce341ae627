#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <atomic>
#include <functional>
#include <optional>

// One HTTP or HTTPS request as the program's callers describe it.
struct CHttpRequest {
    enum class ProxyMode { System, Direct, Named };

    QUrl url;                  // http or https only
    QByteArray verb;           // empty: GET
    QList<QByteArray> headers; // "Name: value" lines without line ends
    QString userAgent;         // empty: the application's name
    QString referrer;
    QString httpVersion; // "HTTP/1.0", "HTTP/1.1"; anything else: the library's default
    QString userName;
    QString password;
    ProxyMode proxyMode = ProxyMode::System; // System: the proxy of the environment, if any
    QString proxyServer;
    QString proxyUserName;
    QString proxyPassword;
    bool followRedirects = true;
    bool noCache = false;          // ask every cache on the way for a fresh answer
    double maxBytesPerMs = 0.0;    // 0 or less: no limit
    QString caFile;                // PEM certificates to trust instead of the system's
    int connectTimeoutSeconds = 0; // 0: the library's default
    int stallTimeoutSeconds = 0;   // fails once nothing arrives for this long; 0: waits for good
};

// The program's HTTP client, over libcurl. One Perform call runs one request
// (following redirects when asked) on the calling thread and hands the final
// answer's head and body to the handler as they arrive.
//
// Certificates and host names of HTTPS servers are always verified; a
// redirect may only lead to http or https. The transfer is stopped from any
// thread by setting the abort flag it was given: the callbacks check it, so
// the library's handle never leaves the thread that runs the request.
class CHttpClient {
public:
    struct Response {
        int status = 0;
        std::optional<qint64> contentLength;
        QUrl finalUrl;
        bool Secure() const {
            return finalUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        }
    };

    enum class Event { ResolvingName, NameResolved, ConnectingToServer, ConnectedToServer, Redirect };

    struct Handler {
        // The final answer's head has arrived; false stops the transfer.
        std::function<bool(const Response&)> onResponse;
        // A piece of the final answer's body; false stops the transfer.
        std::function<bool(const char* data, qint64 size)> onData;
        // Connection steps, for status texts.
        std::function<void(Event, const QString&)> onEvent;
    };

    enum class Result { Completed, Failed, Stopped };

    // Completed: the whole answer arrived (whatever its status). Failed: no
    // answer or a broken one, with the reason in ErrorText(). Stopped: the
    // abort flag or a handler ended it.
    Result Perform(const CHttpRequest& request, const Handler& handler,
                   const std::atomic<bool>* abort = nullptr);

    const Response& LastResponse() const { return m_response; }
    QString ErrorText() const { return m_error; }

private:
    Response m_response;
    QString m_error;
};
