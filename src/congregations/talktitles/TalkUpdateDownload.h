#pragma once
#include <QString>

// Fetches a talk-title update file over HTTP into a new temporary file, on the
// calling thread. A server that never answers cannot hold the program for good:
// connecting and a transfer that stalls both have a time-out, which fails as a
// network error does. Nor can a file of any size fill the disk: a body past
// kMaxBytes stops the transfer.
class CTalkUpdateDownload {
public:
    static constexpr int kConnectTimeoutSeconds = 30;
    static constexpr int kStallTimeoutSeconds = 60;
    static constexpr int kMaxMegabytes = 20;
    static constexpr qint64 kMaxBytes = qint64(kMaxMegabytes) * 1024 * 1024;

    void SetTimeouts(int connectSeconds, int stallSeconds) {
        m_connectSeconds = connectSeconds;
        m_stallSeconds = stallSeconds;
    }

    // True when the whole body was written. path names the temporary file as soon as it
    // exists, so the caller deletes it in every case. A status outside 200-299, a body
    // past kMaxBytes and a failed transfer are shown to the user (error icon).
    bool Download(const QString& address, QString& path);

private:
    int m_connectSeconds = kConnectTimeoutSeconds;
    int m_stallSeconds = kStallTimeoutSeconds;
};
