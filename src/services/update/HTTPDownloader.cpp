/*
 * Fetches one address into a local file and makes sure that the output is settled whatever way the
 * transfer ends. Download() calls Transfer(), which opens the output, sends the request and
 * repeats it only for a refused login, and then FinishOutput(), which commits or discards. The
 * start position ties the parts together: it selects the output file, produces the Range header
 * and offsets the progress figures, and it drops to 0 when nothing can be continued. At most one
 * of the two file members is set while data arrives.
 */
#include "HTTPDownloader.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

const char* const CHTTPDownloader::kDownloadError =
    "An error occurred while attempting to download the file, Error:%1";
const char* const CHTTPDownloader::kWhileDownloadingError =
    "An error occurred while downloading the file, Error:%1";
const char* const CHTTPDownloader::kOpenFileError =
    "An error occured while opening the file to be downloaded, Error:%1";
const char* const CHTTPDownloader::kConnectError = "An error occurred connecting to the server, Error:%1";
const char* const CHTTPDownloader::kResponseCodeError =
    "Failed to receive a valid HTTP response from the server, Response Code:%1";
const char* const CHTTPDownloader::kAbortingTransfer = "Aborting transfer";
const char* const CHTTPDownloader::kGettingFileInformation = "Getting file information";
const char* const CHTTPDownloader::kRetrievingFile = "Retrieving the file";

// The inserted detail is not scanned again, so a "%1" inside an error text stays as it is.
QString CHTTPDownloader::Compose(const char* pattern, const QString& detail) {
    QString text = QString::fromUtf8(pattern);
    text.replace(QLatin1String("%1"), detail);
    return text;
}

QUrl CHTTPDownloader::ParseAddress(const QString& address) {
    const QString trimmed = address.trimmed();
    QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        url = QUrl(QStringLiteral("http://") + trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    return url;
}

// Start position 1000 gives "Range: bytes=1000-", meaning everything from that offset on. At 0 no
// header is sent and the whole file is requested.
QByteArray CHTTPDownloader::GetRequestHeaders() const {
    if (m_nStartPos == 0) return {};
    return "Range: bytes=" + QByteArray::number(m_nStartPos) + "-\r\n";
}

// Without an open file the data is dropped and the transfer goes on. A short write, as on a full
// disk, is reported here, because Transfer() adds no message of its own for a stopped request.
bool CHTTPDownloader::OnData(const char* data, qint64 size) {
    QFileDevice* file = m_freshFile ? static_cast<QFileDevice*>(m_freshFile.get()) : m_resumedFile.get();
    if (file && file->write(data, size) != size) {
        OnError(Compose(kWhileDownloadingError, file->errorString()));
        return false;
    }
    return !IsAborted();
}

bool CHTTPDownloader::Download() {
    // Cleared first so that a failed run cannot keep the HTTPS result of an earlier one.
    m_bSecure = false;
    const bool transferred = Transfer();
    // Runs after every return from Transfer(), so its early exits need no clean-up of their own.
    return FinishOutput(transferred);
}

// Must run before the request is built, since it may set the start position to 0 and so remove the
// Range header. That happens when a resume was asked for but the file doesn't exist.
bool CHTTPDownloader::OpenOutput() {
    const QString path = m_sFileToDownloadInto;
    if (m_nStartPos != 0 && QFileInfo::exists(path)) {
        m_resumedFile = std::make_unique<QFile>(path);
        // ReadWrite keeps the existing content; WriteOnly alone would empty the file on opening.
        if (!m_resumedFile->open(QIODevice::ReadWrite)) {
            OnError(Compose(kOpenFileError, m_resumedFile->errorString()));
            m_resumedFile.reset();
            return false;
        }
        // Continuing past the end would leave a hole of zeros in the file.
        if (static_cast<quint64>(m_resumedFile->size()) < m_nStartPos) {
            OnError(Compose(kOpenFileError, QStringLiteral("The file is shorter than the resume position.")));
            m_resumedFile.reset();
            return false;
        }
        return true;
    }
    // Nothing to continue: the whole file is fetched.
    m_nStartPos = 0;
    return RestartOutput();
}

// QSaveFile writes to a temporary file, so the existing file stays intact until commit(). The
// resumed file is closed first, because this also runs in mid-request when a resume is answered
// with the whole file.
bool CHTTPDownloader::RestartOutput() {
    m_resumedFile.reset();
    m_freshFile = std::make_unique<QSaveFile>(m_sFileToDownloadInto);
    if (!m_freshFile->open(QIODevice::WriteOnly)) {
        OnError(Compose(kOpenFileError, m_freshFile->errorString()));
        m_freshFile.reset();
        return false;
    }
    return true;
}

// A download counts as successful only once its data is in place: a failed commit() turns success
// into false. An interrupted resumed file keeps the bytes it received, while an interrupted fresh
// copy is discarded.
bool CHTTPDownloader::FinishOutput(bool success) {
    bool result = success;
    if (m_freshFile) {
        if (success) {
            if (!m_freshFile->commit()) {
                OnError(Compose(kWhileDownloadingError, m_freshFile->errorString()));
                result = false;
            }
        } else {
            m_freshFile->cancelWriting();
            m_freshFile->commit(); // removes the unfinished copy
        }
        m_freshFile.reset();
    }
    if (m_resumedFile) {
        if (!m_resumedFile->flush()) result = false;
        m_resumedFile.reset();
    }
    return result;
}

bool CHTTPDownloader::Transfer() {
    const QUrl url = ParseAddress(m_sURLToDownload);
    if (!url.isValid()) {
        OnError(Compose(kDownloadError, QStringLiteral("The address is not valid.")));
        return false;
    }
    // With no path set no file is opened, and the data only passes through OnData().
    if (!m_sFileToDownloadInto.isEmpty() && !OpenOutput()) return false;

    CHttpRequest request;
    request.url = url;
    request.verb = m_sVerb.toLatin1();
    request.userAgent = m_sUserAgent;
    request.referrer = m_sReferrer;
    request.httpVersion = m_sHTTPVersion;
    // Any value other than the two named access types falls back to the system's proxy settings.
    request.proxyMode = m_nAccessType == AccessDirect  ? CHttpRequest::ProxyMode::Direct
                        : m_nAccessType == AccessProxy ? CHttpRequest::ProxyMode::Named
                                                       : CHttpRequest::ProxyMode::System;
    request.proxyServer = m_sProxyServer;
    request.followRedirects = !m_bNoURLRedirect;
    request.noCache = true;
    request.maxBytesPerMs = m_dbLimit;
    request.caFile = m_sCaFile;

    // These flags record whether the next request carries each login. They start as true only if
    // sending it first is enabled and a user name exists; a refusal sets them later.
    bool proxyLoginSent = m_bProxyPreemptiveAuthentication && !m_sProxyUserName.isEmpty();
    bool serverLoginSent = m_bServerPreemptiveAuthentication && !m_sUserName.isEmpty();

    CHttpClient client;
    // Each pass is one complete request. Only a 401 or 407 leads to another; every other outcome
    // returns.
    for (;;) {
        request.userName = serverLoginSent ? m_sUserName : QString();
        request.password = serverLoginSent ? m_sPassword : QString();
        request.proxyUserName = proxyLoginSent ? m_sProxyUserName : QString();
        request.proxyPassword = proxyLoginSent ? m_sProxyPassword : QString();
        // The request object is reused for each pass, so headers left from the previous one would
        // be sent twice.
        request.headers.clear();
        for (const QByteArray& line : GetRequestHeaders().split('\n')) {
            const QByteArray header = line.trimmed();
            if (!header.isEmpty()) request.headers << header;
        }
        QStringList accept;
        // Commas and semicolons both separate types, and empty entries disappear: "text/html;
        // image/png" is sent as "text/html, image/png".
        for (const QString& item : m_sAcceptTypes.split(QRegularExpression(QStringLiteral("[,;]")))) {
            if (!item.trimmed().isEmpty()) accept << item.trimmed();
        }
        if (!accept.isEmpty()) request.headers << "Accept: " + accept.join(QStringLiteral(", ")).toUtf8();

        // Fresh for each pass, so the body of a refused answer affects neither the file nor the
        // byte count of the next one.
        bool accepted = false;
        std::optional<qint64> length;
        quint64 received = 0;
        CHttpClient::Handler handler;
        handler.onEvent = [this](CHttpClient::Event event, const QString& text) {
            OnStatusCallback(event, text);
        };
        handler.onResponse = [&](const CHttpClient::Response& response) {
            // Returning true lets the request finish normally, so its status can be judged after
            // Perform(). Since accepted stays false, an error page never gets into the file.
            if (response.status != 200 && response.status != 206) return true; // its body is dropped
            // The answer decides how a resume goes on. A 200 brings the whole file, so a fresh
            // copy replaces the resumed one. A 206 brings the rest, so the file is cut at the
            // start position: resuming at 500 in an 800-byte file keeps the first 500 bytes and
            // appends there.
            if (m_resumedFile) {
                if (response.status == 200) {
                    // The server sent the whole file: it is written from the start.
                    m_nStartPos = 0;
                    if (!RestartOutput()) return false;
                } else if (!m_resumedFile->resize(static_cast<qint64>(m_nStartPos)) ||
                           !m_resumedFile->seek(static_cast<qint64>(m_nStartPos))) {
                    OnError(Compose(kOpenFileError, m_resumedFile->errorString()));
                    return false;
                }
            }
            accepted = true;
            SetStatus(QString::fromUtf8(kGettingFileInformation));
            length = response.contentLength;
            if (length) OnContentLength(static_cast<quint64>(*length));
            SetStatus(QString::fromUtf8(kRetrievingFile));
            return true;
        };
        handler.onData = [&](const char* data, qint64 size) {
            if (!accepted) return true;
            if (!OnData(data, size)) return false;
            received += static_cast<quint64>(size);
            // For a partial answer the content length covers only the rest, so the start position
            // is added: start 500 and length 300 give a total of 800. Without a length the total
            // is flagged as unknown.
            OnProgress(received, length.has_value(), m_nStartPos + static_cast<quint64>(length.value_or(0)));
            return !IsAborted();
        };

        const CHttpClient::Result result = client.Perform(request, handler, &m_bAbort);
        if (result == CHttpClient::Result::Stopped) return false; // reported where it stopped, or aborted
        if (result == CHttpClient::Result::Failed) {
            // Whether an answer had been accepted tells a broken transfer from a failed
            // connection.
            OnError(Compose(accepted ? kWhileDownloadingError : kConnectError, client.ErrorText()));
            return false;
        }

        const int status = client.LastResponse().status;
        if (status == 401 || status == 407) {
            const bool proxy = status == 407;
            bool& loginSent = proxy ? proxyLoginSent : serverLoginSent;
            const QString& user = proxy ? m_sProxyUserName : m_sUserName;
            // A known login that has not been sent yet is tried without asking. The user is asked
            // only if there is no name or the login sent was refused: with sending first turned
            // off, the first 401 resends with the stored login and the second one prompts.
            if (user.isEmpty() || loginSent) {
                if (!(proxy ? m_bPromptForProxyDetails : m_bPromptForServerDetails)) {
                    OnHttpError(Compose(kResponseCodeError, QString::number(status)));
                    return false;
                }
                int resultCode = 0;
                if (!OnAuthenticationFailed(proxy, &resultCode)) {
                    if (resultCode != 0) OnError(QString::fromUtf8(kAbortingTransfer));
                    return false;
                }
            }
            // Sets the flag of the side that refused, so the next pass sends the login just
            // stored. Proxy and server are tracked apart, and a 407 followed by a 401 handles each
            // in turn.
            loginSent = true;
            continue;
        }
        // Any other status, such as 404, ends here with its number in the message.
        if (!accepted) {
            OnHttpError(Compose(kResponseCodeError, QString::number(status)));
            return false;
        }
        // Taken from the last answer, so after redirects it describes the connection that
        // delivered the data.
        m_bSecure = client.LastResponse().Secure();
        return true;
    }
}
