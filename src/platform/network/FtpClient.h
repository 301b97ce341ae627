#pragma once
#include "FtpListParser.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

struct CCurlApi;

// The program's FTP client, over libcurl. The caller sets the login data,
// connects, then changes folders, lists, uploads and downloads; each call
// blocks until it is done. A failed call answers false and leaves the reason
// in LastErrorText(): the client's own text, followed by the server's reply
// when the server refused.
//
// The client asks every server for TLS and, where it is offered, uses it on
// the control and the data connections with the certificate and the host name
// verified; a certificate that fails ends the call. A server without TLS is
// used in plain FTP.
class CFtpClient {
public:
    // Called with the percentage done of a transfer, 0 to 100, on the calling thread.
    using ProgressCallback = std::function<void(int percent)>;

    CFtpClient();
    ~CFtpClient();
    CFtpClient(const CFtpClient&) = delete;
    CFtpClient& operator=(const CFtpClient&) = delete;

    void SetHostname(const QString& host) { m_host = host; }
    QString GetHostname() const { return m_host; }
    void SetUsername(const QString& user) { m_user = user; }
    QString GetUsername() const { return m_user; }
    void SetPassword(const QString& password) { m_password = password; }
    void SetPort(int port) { m_port = port; }
    int GetPort() const { return m_port; }
    // Certificates to trust instead of the system's (a PEM file); empty for the system's.
    void SetCaFile(const QString& path) { m_caFile = path; }
    void SetTimeoutSeconds(int seconds) { m_timeoutSeconds = seconds; }
    void SetProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }

    // Connects and logs in; a connected client is disconnected first.
    bool Connect();
    void Disconnect();
    bool IsConnected() const { return m_connected; }

    // An absolute path ("/a/b") or one relative to the current folder; ".." goes up.
    bool ChangeRemoteDir(const QString& path);
    QString GetCurrentRemoteDir() const { return m_currentDir; }

    // Lists the current folder: the number of entries, -1 when listing failed.
    // The entries are then read by index.
    int GetDirCount();
    const QList<FtpDirEntry>& GetDirEntries() const { return m_entries; }
    QString GetFilename(int index) const;
    bool GetIsDirectory(int index) const;
    QDateTime GetLastModifiedTime(int index) const; // UTC

    // Transfers between a local path and a file of the current folder. An
    // upload is done once every byte went out, the server confirmed it and,
    // where the server offers SIZE, its copy has the local file's size.
    bool PutFile(const QString& localPath, const QString& remoteName);
    bool GetFile(const QString& remoteName, const QString& localPath);

    QString LastErrorText() const { return m_lastError; }

private:
    struct Session;
    enum class Transfer { None, Upload, Download };

    QByteArray folderUrl(const QString& absolutePath) const;
    QString resolve(const QString& path) const;
    bool checkConnected();
    bool checkRemoteName(const QString& name);
    bool perform(const QByteArray& url, Transfer transfer,
                 const std::function<void(const CCurlApi&, void*)>& setup);

    QString m_host;
    QString m_user;
    QString m_password;
    QString m_caFile;
    int m_port = 21;
    int m_timeoutSeconds = 60;
    ProgressCallback m_progress;

    std::unique_ptr<Session> m_session;
    bool m_connected = false;
    bool m_mlsd = false;
    bool m_sizeOffered = false;
    QString m_currentDir = QStringLiteral("/");
    QList<FtpDirEntry> m_entries;
    QString m_lastError;
};
