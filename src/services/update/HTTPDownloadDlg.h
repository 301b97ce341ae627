#pragma once
#include "HTTPDownloader.h"

#include <QDialog>
#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <thread>

class QLabel;
class QProgressBar;
class QPushButton;

// The "File Download" dialog: runs one download on a worker thread and shows
// its file and server, status, progress, time left and rate. It ends with
// Accepted when the download completed, Rejected when it failed (after
// showing the error) or was cancelled (silently).
class CHTTPDownloadDlg : public QDialog, public CHTTPDownloader {
    Q_OBJECT
public:
    // Asks for a login after a refused one; false gives up. The default shows
    // a small login dialog.
    using LoginPrompt = std::function<bool(QWidget* parent, bool proxy, QString& user, QString& password)>;

    explicit CHTTPDownloadDlg(QWidget* parent = nullptr);
    ~CHTTPDownloadDlg() override;

    int exec() override;
    void SetLoginPrompt(LoginPrompt prompt) { m_loginPrompt = std::move(prompt); }

    // The texts of the time-left and rate lines.
    static QString FormatBytes(quint64 bytes);
    static QString FormatTimeLeft(quint64 seconds, quint64 bytesCopied, quint64 total);
    static QString FormatTransferRate(double bytesPerMs);

protected:
    virtual void SetPercent(int percent);
    virtual void SetTimeLeft(quint64 seconds, quint64 bytesCopied, quint64 total);
    virtual void SetTransferRate(double bytesPerMs);

    void reject() override;
    void closeEvent(QCloseEvent* event) override;

    // Engine notifications, on the worker thread.
    void OnStatusCallback(CHttpClient::Event event, const QString& text) override;
    void OnError(const QString& text) override;
    void OnHttpError(const QString& text) override;
    bool OnAuthenticationFailed(bool proxy, int* resultCode) override;
    void OnStatusText(const QString& text) override;
    void OnContentLength(quint64 length) override;
    void OnProgress(quint64 bytesReceived, bool totalKnown, quint64 total) override;

private:
    bool Start();
    void OnFinished();
    void WaitForWorker();
    // Runs f on the dialog's thread.
    void Post(std::function<void()> f);

    QLabel* m_status = nullptr;
    QLabel* m_fileLine = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_timeLeft = nullptr;
    QLabel* m_transferRate = nullptr;
    QPushButton* m_cancel = nullptr;

    QString m_sFilename;
    QString m_sError; // guarded: written by the worker, read after it ended
    bool m_bSafeToClose = false;
    std::unique_ptr<std::thread> m_worker;
    quint64 m_nLastBytes = 0;
    int m_nLastPercent = -1;
    QElapsedTimer m_lastUpdate;
    QElapsedTimer m_startTime;
    LoginPrompt m_loginPrompt;
};
