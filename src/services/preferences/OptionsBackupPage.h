#pragma once
#include "BackupSettings.h"
#include "MFCPropertyPage.h"

#include <functional>

class CFtpClient;
class CLumevoApp;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Which of the Backup page's controls are enabled, from what is backed up and where.
struct CBackupPageEnabling {
    bool modeAndReminder = false; // mode and destination buttons, reminder label, list and note
    bool localFolder = false;
    bool ftp = false;

    bool operator==(const CBackupPageEnabling&) const = default;
};
CBackupPageEnabling BackupPageEnabling(int what, int destination);

// The "Backup" page of the preferences: what is backed up at shutdown, whether
// the program asks first and reminds while running, and where the backup goes.
// Stores only through "Apply changes" or the question when the page is left.
class COptionsBackupPage : public CMFCPropertyPage {
    Q_OBJECT
public:
    explicit COptionsBackupPage(CLumevoApp& app, QWidget* parent = nullptr);

    const CBackupSettings& Settings() const { return m_settings; }
    // Tests point the FTP client at their own server.
    void SetFtpSetup(std::function<void(CFtpClient&)> setup) { m_ftpSetup = std::move(setup); }

    bool OnSetActive() override;
    bool OnKillActive() override;

    void OnApplyChanges();
    void OnTestConnection();
    void OnSelectLocalFolder();
    void OnSelectRemoteFolder();

private:
    void buildControls();
    void fillControls();
    void readBack();
    void UpdateControls();
    void store();
    bool connectClient(CFtpClient& ftp);

    CLumevoApp& m_app;
    CBackupSettings m_settings;
    QString m_password; // plain, in memory only
    std::function<void(CFtpClient&)> m_ftpSetup;

    QButtonGroup* m_what = nullptr;
    QButtonGroup* m_mode = nullptr;
    QButtonGroup* m_destination = nullptr;
    QComboBox* m_prompt = nullptr;
    QLabel* m_promptLabel = nullptr;
    QLabel* m_promptNote = nullptr;
    QLineEdit* m_localPath = nullptr;
    QPushButton* m_selectLocal = nullptr;
    QList<QWidget*> m_ftpControls;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QLineEdit* m_host = nullptr;
    QLineEdit* m_remotePath = nullptr;
    QPushButton* m_test = nullptr;
    QPushButton* m_apply = nullptr;
};
