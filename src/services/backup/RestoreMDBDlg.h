#pragma once
#include "BackupHistory.h"

#include <QDialog>
#include <memory>

class CFtpClient;
class CLumevoApp;
class QCheckBox;
class QTableWidget;

// "Restore Database": picks the backup to restore from the backup history,
// a file chosen with "Browse", or the backup folder on the FTP server, which
// is downloaded to a new name of its own in the data folder before the dialog closes.
class CRestoreMDBDlg : public QDialog {
public:
    explicit CRestoreMDBDlg(CLumevoApp& app, QWidget* parent = nullptr);
    ~CRestoreMDBDlg() override;

    int DoModal();
    QString GetSelectedBackupFile() const { return m_selected; }
    QString GetSelectedPassword() const { return m_password; }
    bool IsFtpBackup() const { return m_ftpMode; }

    // Tests point the FTP client at their own server.
    void SetFtpSetup(std::function<void(CFtpClient&)> setup) { m_ftpSetup = std::move(setup); }
    void OnFtpToggled(bool on);
    void OnBrowse();
    void OnRestore();
    void OnRowClicked(int row);

private:
    void FillFromHistory();

    CLumevoApp& m_app;
    QTableWidget* m_grid;
    QCheckBox* m_ftpCheck;
    QList<CBackupHistoryEntry> m_history;
    QString m_selected;
    QString m_password;
    QString m_error;
    bool m_ftpMode = false;
    std::unique_ptr<CFtpClient> m_ftp;
    std::function<void(CFtpClient&)> m_ftpSetup;
};
