/*
 * Lets the user pick a backup from the local history, the FTP server or a file chosen by browsing,
 * and leaves the choice in m_selected and m_password for the caller. The history and the server
 * listing share one grid, and m_ftpMode tells which of them a row belongs to. Clicking a row only
 * records the choice; OnRestore confirms it and first downloads a server file, so that the caller
 * gets a local path. Browsing closes the dialog by itself once a file is chosen.
 */
#include "RestoreMDBDlg.h"

#include "BackupSettings.h"
#include "FtpClient.h"
#include "LumevoApp.h"
#include "ProgressCallbacks.h"
#include "Services.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>

CRestoreMDBDlg::CRestoreMDBDlg(CLumevoApp& app, QWidget* parent) : QDialog(parent), m_app(app) {
    setObjectName(QStringLiteral("RestoreMDBDlg"));
    setWindowTitle(QStringLiteral("Restore Database"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Backup History:"), this);
    auto* groupLayout = new QVBoxLayout(group);
    m_grid = new QTableWidget(0, 2, group);
    m_grid->setObjectName(QStringLiteral("historyGrid"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setShowGrid(false);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    groupLayout->addWidget(m_grid);
    layout->addWidget(group);
    m_ftpCheck = new QCheckBox(QStringLiteral("Display list of databases backed up on the FTP server"), this);
    m_ftpCheck->setObjectName(QStringLiteral("ftpCheck"));
    layout->addWidget(m_ftpCheck);
    auto* buttons = new QDialogButtonBox(this);
    auto* restore = buttons->addButton(QStringLiteral("Restore"), QDialogButtonBox::AcceptRole);
    restore->setObjectName(QStringLiteral("restoreButton"));
    restore->setDefault(true);
    auto* browse = buttons->addButton(QStringLiteral("Browse"), QDialogButtonBox::ActionRole);
    browse->setObjectName(QStringLiteral("browseButton"));
    auto* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    layout->addWidget(buttons);

    connect(restore, &QPushButton::clicked, this, &CRestoreMDBDlg::OnRestore);
    connect(browse, &QPushButton::clicked, this, &CRestoreMDBDlg::OnBrowse);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this,
            [this] { m_app.ShowHelpTopic(QStringLiteral("zvq-restore-database.html")); });
    connect(m_ftpCheck, &QCheckBox::toggled, this, &CRestoreMDBDlg::OnFtpToggled);
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { OnRowClicked(row); });

    // A history that cannot be read does not stop the dialog: the grid is hidden, but browsing
    // still works, and so does the server list where it is enabled.
    if (CBackupHistory::Read(m_app.GetLogFilePath(), m_history, m_error)) {
        FillFromHistory();
    } else {
        m_grid->hide();
        // Shown once the dialog is up.
        QTimer::singleShot(0, this, [this] { CServices::message(m_error, MsgIcon::Error); });
    }
    const CBackupSettings settings(m_app);
    // The server list is offered only with a nonzero GetBackupWhat and a destination of 1;
    // otherwise the box stays disabled.
    m_ftpCheck->setEnabled(settings.GetBackupWhat() != 0 && settings.GetBackupDestination() == 1);
}

// Defined here, where the FTP client is a complete type, as deleting the owned client requires.
CRestoreMDBDlg::~CRestoreMDBDlg() = default;

int CRestoreMDBDlg::DoModal() {
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CRestoreMDBDlg::FillFromHistory() {
    // Row numbers equal history indexes, and OnRowClicked relies on that to find the password of a
    // row.
    m_grid->setRowCount(int(m_history.size()));
    for (int row = 0; row < m_history.size(); ++row) {
        const CBackupHistoryEntry& entry = m_history[row];
        m_grid->setItem(row, 0,
                        new QTableWidgetItem(QLocale().toString(entry.date.date(), QLocale::ShortFormat)));
        m_grid->setItem(row, 1, new QTableWidgetItem(entry.path));
    }
    m_grid->resizeColumnToContents(0);
    m_grid->setVisible(!m_history.isEmpty());
}

void CRestoreMDBDlg::OnRowClicked(int row) {
    // Covers a row number outside the grid and a row that has no path cell.
    if (row < 0 || row >= m_grid->rowCount() || !m_grid->item(row, 1)) return;
    // In FTP mode the row number counts server files, so it must not be used to look up a history
    // entry.
    if (!m_ftpMode && row < m_history.size()) m_password = m_history[row].password;
    m_selected = m_grid->item(row, 1)->text();
}

void CRestoreMDBDlg::OnFtpToggled(bool on) {
    m_ftpMode = on;
    // The two lists hold different things, local paths and server names, so a choice made in one
    // must not survive the switch to the other.
    m_selected.clear();
    if (!on) {
        FillFromHistory();
        return;
    }
    const CBackupSettings settings(m_app);
    WaitCursor wait;
    // A connection still open from an earlier switch is used again; otherwise a new client is set
    // up and logged in.
    if (!m_ftp || !m_ftp->IsConnected()) {
        m_ftp = std::make_unique<CFtpClient>();
        // The optional hook sees the new client before it connects.
        if (m_ftpSetup) m_ftpSetup(*m_ftp);
        QString host, user, password, error;
        settings.GetFtpLogin(host, user, password);
        if (!m_app.ConnectToFtpServer(*m_ftp, host, user, password, error)) {
            CServices::message(error, MsgIcon::Error);
            return;
        }
    }
    // Stays -1 when the folder cannot be entered, so that failure and a failed listing share one
    // error branch. A count of 0 is no error and gives an empty grid.
    int count = -1;
    if (m_ftp->ChangeRemoteDir(settings.GetRemotePath())) count = m_ftp->GetDirCount();
    if (count < 0) {
        CServices::message(m_ftp->LastErrorText(), MsgIcon::Error);
        return;
    }
    QList<QPair<QString, QDateTime>> files;
    static const QRegularExpression database(QStringLiteral("\\.(accdb|mdb)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Folders and files without a database extension are left out, and the server's times are
    // turned into local ones before the date is shown.
    for (int i = 0; i < count; ++i)
        if (!m_ftp->GetIsDirectory(i) && database.match(m_ftp->GetFilename(i)).hasMatch())
            files.push_back({m_ftp->GetFilename(i), m_ftp->GetLastModifiedTime(i).toLocalTime()});
    // Backup names carry their time stamp, so the newest comes first.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The grid may be hidden by now, after an unreadable or an empty history.
    m_grid->show();
    m_grid->setRowCount(int(files.size()));
    for (int row = 0; row < files.size(); ++row) {
        m_grid->setItem(
            row, 0, new QTableWidgetItem(QLocale().toString(files[row].second.date(), QLocale::ShortFormat)));
        m_grid->setItem(row, 1, new QTableWidgetItem(files[row].first));
    }
    m_grid->resizeColumnToContents(0);
}

void CRestoreMDBDlg::OnBrowse() {
    if (CServices::message(
            QStringLiteral("The database you select must not be password protected. Continue?"),
            MsgIcon::Question, MsgButtons::YesNo) != IDYES)
        return;
    const QString path = CServices::fileDialog().getOpenFileName(
        QStringLiteral("Select Database Backup File"), QString(),
        QStringLiteral("Microsoft Access Database (*.MDB; *.ACCDB) (*.MDB *.ACCDB *.mdb *.accdb)"));
    if (path.isEmpty()) return;
    m_selected = path;
    // Drops the password of a history row clicked earlier, which has nothing to do with the
    // browsed file.
    m_password.clear();
    // The path is local, whatever the check box shows, and must not be taken for a server name.
    m_ftpMode = false;
    accept();
}

void CRestoreMDBDlg::OnRestore() {
    if (m_selected.isEmpty()) {
        CServices::message(QStringLiteral("You must select a database to restore, or press Cancel."),
                           MsgIcon::Information);
        return;
    }
    if (m_ftpMode && m_ftp) {
        // A name of our own in the data folder, made from the server's name
        // reduced to safe characters, never the live database's name.
        QString safe = QFileInfo(m_selected).fileName();
        // Each character outside the set becomes an underscore, so "Data (1).mdb" turns into
        // "Data__1_.mdb". The extension survives and stays at the end of the staged name.
        safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
        // The temporary file reserves a unique name and deletes itself when it goes out of scope,
        // so each early return below also clears away a partial download.
        QTemporaryFile staged(
            QDir(m_app.GetWorkingFolder()).filePath(QStringLiteral("ZVQ-RESTORE-XXXXXX-") + safe));
        if (!staged.open()) {
            CServices::message(staged.errorString(), MsgIcon::Error);
            return;
        }
        // Closed but still on disk: the download writes to it by name.
        staged.close();
        CMyFtpTransferZipProgress progress(nullptr, m_selected, true);
        m_ftp->SetProgressCallback([&progress](int percent) { progress.PercentDone(percent); });
        const bool fetched = m_ftp->GetFile(m_selected, staged.fileName());
        // The callback refers to the local progress object while the client outlives this block,
        // so it has to be removed before the block ends, after a failed download too.
        m_ftp->SetProgressCallback({});
        if (!fetched) {
            CServices::message(m_ftp->LastErrorText(), MsgIcon::Error);
            return;
        }
        // From here on the file must outlast this method, because the caller opens it through
        // m_selected.
        staged.setAutoRemove(false);
        m_selected = staged.fileName();
    }
    // Reached only on success. After a failed download the dialog stays open with its connection
    // and its choice, so Restore can be pressed again.
    if (m_ftp) m_ftp->Disconnect();
    accept();
}
