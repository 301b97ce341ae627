/*
 * Turns each command of the main frame into a single job for a worker built for that call and gone
 * when it returns, so nothing but the application reference lasts from one command to the next.
 * Where a parent widget is passed on, it becomes the owner of that worker or dialog. The restore
 * and the incoming transfer hand their result back, while the results of the two conversions are
 * dropped.
 */
#include "FrameBackupService.h"

#include "DatabaseBackup.h"
#include "DatabaseRestore.h"
#include "ProgressCallbacks.h"
#include "PurgeDatabaseDlg.h"
#include "TransferArchive.h"

#include <QWidget>

void CFrameBackupService::BackupDatabase(bool noPrompt) {
    CDatabaseBackup(m_app).BackupDatabase(noPrompt);
}

void CFrameBackupService::OnReminderTimer(ITrayIcon& tray) {
    CDatabaseBackup(m_app).OnTimer(CDatabaseBackup::kReminderTimerId, tray);
}

void CFrameBackupService::OnTrayNotify(int event, ITrayIcon& tray) {
    CDatabaseBackup(m_app).OnTrayNotify(event, tray);
}

void CFrameBackupService::OnBackupDatabase(QWidget* parent) {
    CDatabaseBackup(m_app, parent).OnBackupDatabase();
}

bool CFrameBackupService::OnRestoreDatabase(QWidget* parent) {
    return CDatabaseRestore(m_app, parent).OnRestoreDatabase();
}

void CFrameBackupService::OnCompactDatabase(QWidget* parent) {
    CDatabaseRestore(m_app, parent).OnCompactDatabase();
}

void CFrameBackupService::OnPurgeDatabase(QWidget* parent) {
    CPurgeDatabaseDlg dialog(m_app, parent);
    dialog.exec();
}

void CFrameBackupService::OnConvertToAccdb(QWidget* parent) {
    CDatabaseRestore(m_app, parent).OnConvertToAccdb();
}

void CFrameBackupService::OnConvertToMdb(QWidget* parent) {
    CDatabaseRestore(m_app, parent).OnConvertToMdb();
}

void CFrameBackupService::OnTransferToAnotherPc(QWidget*) {
    CTransferArchive archive(m_app);
    CMyActionCallback progress(m_app);
    // The callback is a local of this call, so the pointer stays good for the whole transfer; set
    // it first.
    archive.SetProgress(&progress);
    archive.OnTransferToAnotherPc();
}

bool CFrameBackupService::OnTransferFromAnotherPc(QWidget*) {
    CTransferArchive archive(m_app);
    CMyActionCallback progress(m_app);
    archive.SetProgress(&progress);
    return archive.OnTransferFromAnotherPc();
}
