/*
 * Builds the backup preferences page and keeps one in-memory settings copy in step with its
 * widgets. The control handlers first copy the widgets into m_settings through readBack(), so that
 * the enabling rules, the FTP login and the folder pickers then work on what is on screen. Nothing
 * is written until store() runs, from the apply button or from the question when the page is left.
 * The enabled state of the apply button doubles as the "unsaved changes" flag, that of the test
 * button as the "login not tested" flag. OnSetActive() reads the stored values again, which drops
 * edits that were not applied.
 */
#include "OptionsBackupPage.h"

#include "BrowseFolderFTP.h"
#include "FtpClient.h"
#include "LumevoApp.h"
#include "Services.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Auto-default is off because Enter typed in a field of a surrounding dialog could otherwise press
// one of these buttons.
QPushButton* button(const QString& objectName, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

// The id is the settings value itself: fillControls() finds the button by it and readBack() stores
// the group's checked id, so renumbering a button changes what is stored.
QRadioButton* radio(QButtonGroup* group, int id, const QString& objectName, const QString& text) {
    auto* r = new QRadioButton(text);
    r->setObjectName(objectName);
    group->addButton(r, id);
    return r;
}

QLineEdit* edit(const QString& objectName, bool readOnly = false) {
    auto* e = new QLineEdit;
    e->setObjectName(objectName);
    e->setReadOnly(readOnly);
    return e;
}
} // namespace

// Example: what 1 with destination 1 enables the mode, reminder and FTP controls but not the local
// folder. With what 0 all three stay off whatever the destination, and a destination other than 0
// or 1 enables neither folder nor FTP.
CBackupPageEnabling BackupPageEnabling(int what, int destination) {
    CBackupPageEnabling enabling;
    enabling.modeAndReminder = what != 0;
    enabling.localFolder = what != 0 && destination == 0;
    enabling.ftp = what != 0 && destination == 1;
    return enabling;
}

// The widgets must exist before fillControls() sets them, and UpdateControls() comes last so that
// the first display already follows the loaded values.
COptionsBackupPage::COptionsBackupPage(CLumevoApp& app, QWidget* parent)
    : CMFCPropertyPage(QStringLiteral("Backup"), QStringLiteral("zvq-backup.html"), parent), m_app(app),
      m_settings(app) {
    setObjectName(QStringLiteral("OptionsBackupPage"));
    buildControls();
    fillControls();
    UpdateControls();
}

// Widgets are created without a parent and get one when their box or layout is placed on the page,
// which then owns them. The button groups are not widgets, so they take the page as parent
// directly.
void COptionsBackupPage::buildControls() {
    m_what = new QButtonGroup(this);
    auto* whatBox = new QGroupBox(QStringLiteral("Backup at shutdown:"));
    auto* whatLayout = new QVBoxLayout(whatBox);
    whatLayout->addWidget(radio(m_what, 0, QStringLiteral("whatNothing"),
                                QStringLiteral("Don't perform any backup when the program shuts down")));
    whatLayout->addWidget(radio(
        m_what, 1, QStringLiteral("whatTransfer"),
        QStringLiteral("Make a full backup of the database and settings (transfer zip) when the program "
                       "shuts down")));
    whatLayout->addWidget(radio(m_what, 2, QStringLiteral("whatDatabase"),
                                QStringLiteral("Only backup the database when the program shuts down")));

    m_mode = new QButtonGroup(this);
    auto* modeBox = new QGroupBox(QStringLiteral("Backup mode:"));
    auto* modeLayout = new QVBoxLayout(modeBox);
    modeLayout->addWidget(radio(m_mode, 0, QStringLiteral("modeAutomatic"),
                                QStringLiteral("Perform automatically when the program is shut down")));
    modeLayout->addWidget(radio(m_mode, 1, QStringLiteral("modePrompt"), QStringLiteral("Prompt the user")));
    m_promptLabel = new QLabel(
        QStringLiteral("Also prompt to backup at the following intervals while the application is running:"));
    m_promptLabel->setWordWrap(true);
    m_prompt = new QComboBox;
    m_prompt->setObjectName(QStringLiteral("BackupPromptMode"));
    // The position in this list is the stored prompt mode, 0 to 3, so the order is part of the
    // settings format.
    m_prompt->addItems({QStringLiteral("Never prompt to backup"), QStringLiteral("Prompt to backup everyday"),
                        QStringLiteral("Prompt to backup once a week"),
                        QStringLiteral("Prompt to backup once a month")});
    modeLayout->addWidget(m_promptLabel);
    modeLayout->addWidget(m_prompt);

    m_destination = new QButtonGroup(this);
    auto* whereBox = new QGroupBox(QStringLiteral("Backup destination:"));
    auto* whereLayout = new QGridLayout(whereBox);
    whereLayout->addWidget(radio(m_destination, 0, QStringLiteral("destinationLocal"),
                                 QStringLiteral("Another folder on your computer")),
                           0, 0, 1, 3);
    // Read only, because the path is chosen through OnSelectLocalFolder(), which also brings it
    // into the stored form.
    m_localPath = edit(QStringLiteral("BackupAtShutdownLocalPath"), true);
    m_selectLocal = button(QStringLiteral("selectLocalFolder"), QStringLiteral("Select"));
    whereLayout->addWidget(m_localPath, 1, 1);
    whereLayout->addWidget(m_selectLocal, 1, 2);
    whereLayout->addWidget(
        radio(m_destination, 1, QStringLiteral("destinationFtp"), QStringLiteral("An FTP server")), 2, 0, 1,
        3);
    m_user = edit(QStringLiteral("BackupAtShutdownUsername"));
    m_passwordEdit = edit(QStringLiteral("BackupAtShutdownPassword"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_host = edit(QStringLiteral("BackupAtShutdownHostname"));
    m_remotePath = edit(QStringLiteral("BackupAtShutdownRemotePath"), true);
    auto* selectRemote = button(QStringLiteral("selectRemoteFolder"), QStringLiteral("Select"));
    // The entries fill grid rows 3 to 6 in this order. Each caption and field also joins
    // m_ftpControls, which UpdateControls() switches as a block.
    const QList<std::pair<QString, QLineEdit*>> ftpRows = {{QStringLiteral("Username:"), m_user},
                                                           {QStringLiteral("Password:"), m_passwordEdit},
                                                           {QStringLiteral("Hostname:"), m_host},
                                                           {QStringLiteral("Remote folder:"), m_remotePath}};
    int row = 3;
    for (const auto& [caption, field] : ftpRows) {
        auto* label = new QLabel(caption);
        whereLayout->addWidget(label, row, 0);
        whereLayout->addWidget(field, row, 1);
        m_ftpControls << label << field;
        ++row;
    }
    // After four entries row is 7, so row - 1 puts the button in row 6 beside the remote folder.
    // This holds only while that folder is the last entry.
    whereLayout->addWidget(selectRemote, row - 1, 2);
    m_ftpControls << selectRemote;
    whereLayout->setColumnMinimumWidth(0, 90);
    whereLayout->setColumnStretch(1, 1);

    m_test = button(QStringLiteral("testConnection"), QStringLiteral("Test Connection"));
    m_apply = button(QStringLiteral("applyChanges"), QStringLiteral("Apply changes"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_test);
    buttons->addWidget(m_apply);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(whatBox);
    layout->addWidget(modeBox);
    layout->addWidget(whereBox);
    layout->addLayout(buttons);
    layout->addStretch();

    // idClicked reports user clicks only, not setChecked(), so filling the page does not mark it
    // as changed. readBack() has to run before UpdateControls(), which looks at m_settings and not
    // at the buttons.
    for (QButtonGroup* group : {m_what, m_mode, m_destination})
        connect(group, &QButtonGroup::idClicked, this, [this, group](int id) {
            readBack();
            UpdateControls();
            m_apply->setEnabled(true);
            // A local folder has no login to try, so a pending test no longer holds up the apply
            // button with a question.
            if (group == m_destination && id == 0) m_test->setEnabled(false);
        });
    connect(m_prompt, &QComboBox::activated, this, [this] {
        readBack();
        m_apply->setEnabled(true);
    });
    // textEdited is not sent for setText(), so only typing marks the login as untested and the
    // page as changed.
    for (QLineEdit* field : {m_user, m_passwordEdit, m_host})
        connect(field, &QLineEdit::textEdited, this, [this] {
            readBack();
            m_test->setEnabled(true);
            m_apply->setEnabled(true);
        });
    connect(m_selectLocal, &QPushButton::clicked, this, &COptionsBackupPage::OnSelectLocalFolder);
    connect(selectRemote, &QPushButton::clicked, this, &COptionsBackupPage::OnSelectRemoteFolder);
    connect(m_test, &QPushButton::clicked, this, &COptionsBackupPage::OnTestConnection);
    connect(m_apply, &QPushButton::clicked, this, &COptionsBackupPage::OnApplyChanges);
}

void COptionsBackupPage::fillControls() {
    // For a value without a matching button, button() returns null and the group's selection stays
    // as it is.
    auto check = [](QButtonGroup* group, int id) {
        if (QAbstractButton* b = group->button(id)) b->setChecked(true);
    };
    check(m_what, m_settings.GetBackupWhat());
    check(m_mode, m_settings.GetBackupMode());
    check(m_destination, m_settings.GetBackupDestination());
    // A stored value outside the list is pulled to its nearest end: 7 selects entry 3 and -1
    // selects entry 0.
    m_prompt->setCurrentIndex(std::clamp(m_settings.GetBackupPromptMode(), 0, 3));
    m_localPath->setText(m_settings.GetLocalPath());
    m_remotePath->setText(m_settings.GetRemotePath());
    QString host, user;
    m_settings.GetFtpLogin(host, user, m_password);
    m_host->setText(host);
    m_user->setText(user);
    m_passwordEdit->setText(m_password);
}

// checkedId() is -1 while no button of a group is checked. The value in m_settings is then kept,
// so it is not replaced by -1.
void COptionsBackupPage::readBack() {
    if (m_what->checkedId() >= 0) m_settings.SetBackupWhat(m_what->checkedId());
    if (m_mode->checkedId() >= 0) m_settings.SetBackupMode(m_mode->checkedId());
    if (m_destination->checkedId() >= 0) m_settings.SetBackupDestination(m_destination->checkedId());
    m_settings.SetBackupPromptMode(m_prompt->currentIndex());
    m_settings.SetLocalPath(m_localPath->text());
    m_settings.SetRemotePath(m_remotePath->text());
    m_password = m_passwordEdit->text();
    m_settings.SetFtpLogin(m_host->text(), m_user->text(), m_password);
}

// Works from m_settings, so the caller must have brought it up to date by readBack() or
// ReadSettings(). The test and apply buttons are left alone, since their state records pending
// work.
void COptionsBackupPage::UpdateControls() {
    const CBackupPageEnabling enabling =
        BackupPageEnabling(m_settings.GetBackupWhat(), m_settings.GetBackupDestination());
    for (QAbstractButton* b : m_mode->buttons())
        b->setEnabled(enabling.modeAndReminder);
    for (QAbstractButton* b : m_destination->buttons())
        b->setEnabled(enabling.modeAndReminder);
    m_promptLabel->setEnabled(enabling.modeAndReminder);
    m_prompt->setEnabled(enabling.modeAndReminder);
    m_localPath->setEnabled(enabling.localFolder);
    m_selectLocal->setEnabled(enabling.localFolder);
    for (QWidget* control : m_ftpControls)
        control->setEnabled(enabling.ftp);
}

bool COptionsBackupPage::OnSetActive() {
    // Every visit starts from the stored values.
    m_settings.ReadSettings();
    fillControls();
    UpdateControls();
    // Values just read count as neither changed nor untested, whatever the buttons said when the
    // page was last left.
    m_test->setEnabled(false);
    m_apply->setEnabled(false);
    return CMFCPropertyPage::OnSetActive();
}

// Writes m_settings as it stands, so both callers run readBack() first.
void COptionsBackupPage::store() {
    // Without an enciphered password nothing is stored; "Apply changes" stays offered.
    if (m_settings.WriteSettings()) m_apply->setEnabled(false);
}

// The question appears only while a login edit is untested. An answer other than Yes returns
// before store(), so the apply button stays enabled and the changes stay pending.
void COptionsBackupPage::OnApplyChanges() {
    readBack();
    if (m_test->isEnabled() &&
        CServices::message(QStringLiteral("You have not tested the FTP credentials. Are you sure you want to "
                                          "apply your changes?"),
                           MsgIcon::Question, MsgButtons::YesNo) != IDYES)
        return;
    store();
}

// Returning false on Cancel keeps this page active. After No the edits remain in m_settings only
// until the next OnSetActive() reads the stored values over them.
bool COptionsBackupPage::OnKillActive() {
    readBack();
    if (m_apply->isEnabled()) {
        switch (CServices::message(QStringLiteral("Would you like to apply your changes first?"),
                                   MsgIcon::Question, MsgButtons::YesNoCancel)) {
        case IDYES:
            store();
            break;
        case IDCANCEL:
            return false;
        default:
            break;
        }
    }
    return CMFCPropertyPage::OnKillActive();
}

// Takes the login from m_settings, so callers run readBack() first. The setup hook runs before
// connecting so that it can still influence the connection. A failure is reported here, so callers
// simply return; after true they must disconnect.
bool COptionsBackupPage::connectClient(CFtpClient& ftp) {
    if (m_ftpSetup) m_ftpSetup(ftp);
    QString host, user, password, error;
    m_settings.GetFtpLogin(host, user, password);
    if (m_app.ConnectToFtpServer(ftp, host, user, password, error)) return true;
    CServices::message(error, MsgIcon::Error);
    return false;
}

// The connection is closed before the message box opens, so it is not held while the box waits.
// Only a successful test disables the button; after a failure OnApplyChanges() still asks.
void COptionsBackupPage::OnTestConnection() {
    readBack();
    CFtpClient ftp;
    if (!connectClient(ftp)) return;
    ftp.Disconnect();
    m_test->setEnabled(false);
    CServices::message(QStringLiteral("Test connection was successful!"), MsgIcon::Information);
}

void COptionsBackupPage::OnSelectLocalFolder() {
    readBack();
    QString folder =
        CServices::fileDialog().browseForFolder(this, QString(), m_settings.GetLocalPath(), QString(), false);
    if (folder.isEmpty()) return;
    folder = QDir::toNativeSeparators(folder);
    // The path is kept with a closing separator; on Windows "C:/Backup" becomes "C:\Backup\". One
    // that already ends in a separator, such as a drive root, gets no second one.
    if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
    m_settings.SetLocalPath(folder);
    m_localPath->setText(folder);
    // setText() sends no textEdited, so the change has to be flagged by hand.
    m_apply->setEnabled(true);
}

// The browser works through a pointer to the local client, which is declared first and so outlives
// it. The connection must stay open while the dialog runs and is closed after OK and Cancel alike.
void COptionsBackupPage::OnSelectRemoteFolder() {
    readBack();
    CFtpClient ftp;
    if (!connectClient(ftp)) return;
    CBrowseFolderFTP browser(this);
    browser.SetFtpClient(&ftp);
    if (!m_settings.GetRemotePath().isEmpty()) browser.SetFolder(m_settings.GetRemotePath());
    if (browser.DoModal() == IDOK) {
        m_settings.SetRemotePath(browser.GetFolder());
        m_remotePath->setText(browser.GetFolder());
        m_apply->setEnabled(true);
    }
    ftp.Disconnect();
}
