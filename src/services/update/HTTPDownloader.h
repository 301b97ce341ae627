#pragma once
#include "HttpClient.h"

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <atomic>
#include <memory>

// Fetches one file over HTTP or HTTPS into a local file, optionally resuming
// at a start position. It has no window: it reports status texts, errors, the
// content length, progress and the data through virtual calls, which the
// download dialog overrides. Download() runs on a worker thread; Abort() may
// be called from any thread.
//
// A download from the start replaces the local file only when it completed;
// a failed one leaves an existing file as it was and creates none. A resumed
// download keeps the file's first bytes and appends what arrives.
class CHTTPDownloader {
public:
    enum AccessType { AccessConfigured = 0, AccessDirect = 1, AccessProxy = 2 };

    CHTTPDownloader() = default;
    virtual ~CHTTPDownloader() = default;
    CHTTPDownloader(const CHTTPDownloader&) = delete;
    CHTTPDownloader& operator=(const CHTTPDownloader&) = delete;

    // --- Settings, set before a download -----------------------------------
    void SetURLToDownload(const QString& address) { m_sURLToDownload = address; }
    QString GetURLToDownload() const { return m_sURLToDownload; }
    void SetFileToDownloadInto(const QString& path) { m_sFileToDownloadInto = path; }
    QString GetFileToDownloadInto() const { return m_sFileToDownloadInto; }
    void SetProxyServer(const QString& server) { m_sProxyServer = server; }
    void SetProxyLogin(const QString& user, const QString& password) {
        m_sProxyUserName = user;
        m_sProxyPassword = password;
    }
    void SetLogin(const QString& user, const QString& password) {
        m_sUserName = user;
        m_sPassword = password;
    }
    QString GetUserName() const { return m_sUserName; }
    void SetUserAgent(const QString& agent) { m_sUserAgent = agent; }
    void SetVerb(const QString& verb) { m_sVerb = verb; }
    void SetReferrer(const QString& referrer) { m_sReferrer = referrer; }
    void SetHTTPVersion(const QString& version) { m_sHTTPVersion = version; }
    void SetAccessType(int type) { m_nAccessType = type; }
    void SetPromptFileOverwrite(bool ask) { m_bPromptFileOverwrite = ask; }
    bool GetPromptFileOverwrite() const { return m_bPromptFileOverwrite; }
    void SetPromptForProxyDetails(bool prompt) { m_bPromptForProxyDetails = prompt; }
    void SetPromptForServerDetails(bool prompt) { m_bPromptForServerDetails = prompt; }
    void SetMaxBytesPerMs(double rate) { m_dbLimit = rate; }
    void SetStartPos(quint64 position) { m_nStartPos = position; }
    // The offset the current answer continues from: the start position, or 0
    // once the server answered a resume with the whole file.
    quint64 GetStartPos() const { return m_nStartPos; }
    void SetNoAutoRedirect(bool noRedirect) { m_bNoURLRedirect = noRedirect; }
    void SetSendProxyLoginFirst(bool first) { m_bProxyPreemptiveAuthentication = first; }
    void SetSendServerLoginFirst(bool first) { m_bServerPreemptiveAuthentication = first; }
    void SetAcceptTypes(const QString& types) { m_sAcceptTypes = types; }
    // Certificates to trust instead of the system's (a PEM file); empty for the system's.
    void SetCaFile(const QString& path) { m_sCaFile = path; }

    // --- The transfer ---------------------------------------------------------
    bool Download();
    void Abort() { m_bAbort.store(true); }
    bool IsAborted() const { return m_bAbort.load(); }
    // After a successful download: whether the data came over HTTPS to the end
    // (every HTTPS server's certificate is verified).
    bool CameOverHttps() const { return m_bSecure; }

    // The address with "http://" put in front when it has no scheme; invalid when unusable.
    static QUrl ParseAddress(const QString& address);

    // Texts of the engine's reports; %1 is the detail.
    static const char* const kDownloadError;
    static const char* const kWhileDownloadingError;
    static const char* const kOpenFileError;
    static const char* const kConnectError;
    static const char* const kResponseCodeError;
    static const char* const kAbortingTransfer;
    static const char* const kGettingFileInformation;
    static const char* const kRetrievingFile;

protected:
    // Connection steps from the client (resolving, connecting, redirect).
    virtual void OnStatusCallback(CHttpClient::Event /*event*/, const QString& /*text*/) {}
    // Every failure is reported once, with its full text.
    virtual void OnError(const QString& /*text*/) {}
    virtual void OnHttpError(const QString& /*text*/) {}
    // Extra request headers, one "Name: value" per line.
    virtual QByteArray GetRequestHeaders() const;
    // Asked when a login (proxy: 407, server: 401) was refused; true sends the
    // request again, with the login the override may have set. A nonzero
    // result code makes the engine report "Aborting transfer".
    virtual bool OnAuthenticationFailed(bool /*proxy*/, int* /*resultCode*/) { return false; }
    virtual void OnStatusText(const QString& /*text*/) {}
    virtual void OnContentLength(quint64 /*length*/) {}
    virtual void OnProgress(quint64 /*bytesReceived*/, bool /*totalKnown*/, quint64 /*total*/) {}
    // Writes to the local file when one is set; false stops the transfer.
    virtual bool OnData(const char* data, qint64 size);

    void SetStatus(const QString& text) { OnStatusText(text); }
    static QString Compose(const char* pattern, const QString& detail);

private:
    bool Transfer();
    bool OpenOutput();
    bool RestartOutput();
    bool FinishOutput(bool success);

    QString m_sURLToDownload;
    QString m_sFileToDownloadInto;
    QString m_sProxyServer;
    QString m_sProxyUserName;
    QString m_sProxyPassword;
    QString m_sUserName;
    QString m_sPassword;
    QString m_sUserAgent;
    QString m_sVerb;
    QString m_sReferrer;
    QString m_sHTTPVersion;
    QString m_sAcceptTypes = QStringLiteral("*/*");
    QString m_sCaFile;
    int m_nAccessType = AccessConfigured;
    bool m_bPromptFileOverwrite = true;
    bool m_bPromptForProxyDetails = true;
    bool m_bPromptForServerDetails = true;
    bool m_bNoURLRedirect = false;
    bool m_bProxyPreemptiveAuthentication = true;
    bool m_bServerPreemptiveAuthentication = true;
    double m_dbLimit = 0.0;
    quint64 m_nStartPos = 0;

    std::atomic<bool> m_bAbort{false};
    bool m_bSecure = false;
    // The local file: a fresh copy that replaces the file when complete, or the
    // existing file continued at the start position.
    std::unique_ptr<QSaveFile> m_freshFile;
    std::unique_ptr<QFile> m_resumedFile;
    QString m_outputError;
};
