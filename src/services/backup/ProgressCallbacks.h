#pragma once
#include "ArchiveProgress.h"

#include <QString>

class CLumevoApp;
class QObject;

// Archive progress in the status bar: which file is being added or extracted, with a percentage.
class CMyActionCallback : public IArchiveProgress {
public:
    explicit CMyActionCallback(CLumevoApp& app) : m_app(app) {}
    bool Callback(unsigned action, const QString& name, quint64 done, quint64 total) override;
    void CallbackEnd(unsigned action) override;
    // done * 100 / total without overflow for large files; 0 for an empty total.
    static int Percent(quint64 done, quint64 total);

private:
    CLumevoApp& m_app;
};

// The percentage of an FTP upload or download in the main window's status
// bar; waiting input and paint events are handled meanwhile, so the window
// stays alive while the transfer blocks. Given to CFtpClient::SetProgressCallback.
class CMyFtpTransferZipProgress {
public:
    CMyFtpTransferZipProgress(QObject* owner, const QString& fileName, bool download);
    void PercentDone(int percent);
    void operator()(int percent) { PercentDone(percent); }
    QString Text(int percent) const;

private:
    [[maybe_unused]] QObject* m_owner; // kept, not used by the notification
    QString m_fileName;
    bool m_download;
};
