/*
 * Makes backups of the database or a transfer archive and decides when to remind the user of them.
 * The timer handler checks whether a backup is due and either shows a balloon or asks in a message
 * box; a click or a yes leads to BackupDatabase without a second question. That method builds the
 * file in a temporary folder, then moves it to the local folder or sends it by FTP, and records
 * the date only on success. The Backup Database command shares just the copying step and writes
 * straight to the path the user picked.
 */
#include "DatabaseBackup.h"

#include "ArchiveDate.h"
#include "BackupSettings.h"
#include "DatabaseCopy.h"
#include "FileIdentity.h"
#include "FtpClient.h"
#include "LumevoApp.h"
#include "ProgressCallbacks.h"
#include "Services.h"
#include "ShellFileOperation.h"
#include "TransferArchive.h"
#include "TrayIcon.h"
#include "WaitCursor.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>

namespace {
constexpr int kReadyMessage = 57345;
}

CDatabaseBackup::CDatabaseBackup(CLumevoApp& app, QObject* owner) : m_app(app), m_owner(owner) {}

// The quotes mark D and -T as literal text: five past seven on 9 March 2024 gives
// "D20240309-T0705". Seconds are left out, so two backups within one minute get the same name.
QString CDatabaseBackup::TimeStamp(const QDateTime& when) {
    return when.toString(QStringLiteral("'D'yyyyMMdd'-T'HHmm"));
}

QString CDatabaseBackup::DatabaseBackupName(const QDateTime& when, const QString& databasePath) {
    const int dot = databasePath.lastIndexOf(QLatin1Char('.'));
    // The extension keeps its dot, so it can be appended as it is.
    const QString extension = dot < 0 ? QString() : databasePath.mid(dot);
    return QStringLiteral("ZVQ-DATABASE-") + TimeStamp(when) + extension;
}

QString CDatabaseBackup::TransferBackupName(const QDateTime& when) {
    return QStringLiteral("ZVQ-TRANSFER-%1.ZIP").arg(TimeStamp(when));
}

// Subtracts the two times as fractional day numbers and cuts the result to whole days. Half a
// second is added away from zero first, so that a difference of seven days that comes out as
// 6.9999999 still counts as 7 and not 6.
bool CDatabaseBackup::IsReminderDue(int promptMode, const QDateTime& last, const QDateTime& now) {
    const double difference =
        CArchiveDate::ToOleDate(now.date(), now.time()) - CArchiveDate::ToOleDate(last.date(), last.time());
    const double halfSecond = 0.5 / 86400.0;
    const long long days =
        static_cast<long long>(std::trunc(difference + (difference < 0 ? -halfSecond : halfSecond)));
    if (days < 0) return false;
    // Decided before the mode is looked at. GetLastBackupDate answers the current time when no
    // backup is recorded, so the difference is about zero and a user who has never made a backup
    // is reminded too.
    if (days == 0) return true;
    switch (promptMode) {
    case 1:
        return days >= 1;
    case 2:
        return days >= 7;
    case 3:
        // A month is a fixed 30 days, not a calendar month.
        return days >= 30;
    default:
        return false;
    }
}

// Deciphers the stored database password into the bytes SQLite takes as key. With no stored
// password the result is empty, which CopyOpenDatabase takes as a sign not to set a key.
QByteArray CDatabaseBackup::DatabaseKey() const {
    QString plain;
    const QString stored = m_app.GetDatabasePassword(false);
    if (!stored.isEmpty() && m_app.GetToolsLibrary().IsCreated())
        m_app.GetToolsLibrary().GetConnectionInfo(plain, stored);
    return plain.toUtf8();
}

bool CDatabaseBackup::CopyDatabaseTo(const QString& target, QString& error) {
    // There may be no database object at all, which counts as closed.
    CDatabase* database = m_app.GetDatabase();
    if (database && database->IsOpen())
        return CDatabaseCopy::CopyOpenDatabase(*database, DatabaseKey(), target, error);
    // A closed database is a whole file.
    CShellFileOperation copy;
    copy.AddSourceFile(m_app.GetCurrentDatabasePath());
    copy.AddDestinationFile(target);
    copy.SetOperation(CShellFileOperation::Copy, m_owner,
                      CShellFileOperation::NoConfirmation | CShellFileOperation::SimpleProgress);
    if (copy.Execute()) return true;
    error = copy.GetErrorText();
    return false;
}

void CDatabaseBackup::BackupDatabase(bool noPrompt) {
    CBackupSettings settings(m_app);
    // Taken once, before the question and the copying. The file name and the recorded last-backup
    // date therefore both give the moment the backup began, however long it ran.
    const QDateTime started = CServices::clock().now();
    const int what = settings.GetBackupWhat();
    if (what == 0) return;
    // Callers that pass noPrompt have had their answer already, from the balloon click or the
    // reminder's own question.
    if (settings.GetBackupMode() == 1 && !noPrompt) {
        const int id = what == 1 ? 5095 : 5096;
        if (CServices::message(m_app.LoadString(id), MsgIcon::Question, MsgButtons::YesNo, id) != IDYES)
            return;
    }

    // Carries the outcome to the end of the method: text in it selects the error message, and
    // successId is used only when it has stayed empty. A new failure path must fill it.
    QString error;
    int successId = 0;
    {
        WaitCursor wait;
        // Deletes itself with whatever is left inside when this block ends, also after a failure.
        // The block closes before the final message, so the wait cursor is gone by then as well.
        QTemporaryDir work;
        // The file to send: a new transfer archive, or a consistent copy of the open database.
        const QString name =
            what == 1 ? TransferBackupName(started) : DatabaseBackupName(started, m_app.GetDatabasePath());
        const QString local = QDir(work.path()).filePath(name);
        bool made = work.isValid();
        if (!made) error = work.errorString();
        if (made && what == 1) {
            CTransferArchive archive(m_app);
            CMyActionCallback progress(m_app);
            archive.SetProgress(&progress);
            made = archive.BuildTransferArchive(local, error);
        } else if (made) {
            made = CopyDatabaseTo(local, error);
        }

        // The finished file is moved only now, so a failed build leaves nothing in the user's
        // folder.
        if (made && settings.GetBackupDestination() == 0) {
            CShellFileOperation move;
            move.AddSourceFile(local);
            move.AddDestinationFile(QDir(settings.GetLocalPath()).filePath(name));
            move.SetOperation(CShellFileOperation::Move, m_owner,
                              CShellFileOperation::NoConfirmation | CShellFileOperation::SimpleProgress);
            move.SetProgressTitle(m_app.LoadString(what == 1 ? 5092 : 5097));
            if (move.Execute()) {
                // Recorded only once the file has arrived; after a failure the old date stays and
                // the reminder keeps counting from it.
                CBackupSettings::SetLastBackupDate(m_app, started);
                successId = what == 1 ? 5094 : 5099;
            } else {
                error = m_app.LoadString(what == 1 ? 5093 : 5098);
            }
        } else if (made) {
            QString host, user, password;
            settings.GetFtpLogin(host, user, password);
            CFtpClient ftp;
            if (m_ftpSetup) m_ftpSetup(ftp);
            QString status;
            if (!m_app.ConnectToFtpServer(ftp, host, user, password, status)) {
                error = m_app.FormatString(5090, {host, status});
            } else {
                if (m_app.GetMainWindowHost()) m_app.GetMainWindowHost()->ShowStatusProgress(true);
                if (!ftp.ChangeRemoteDir(settings.GetRemotePath())) {
                    error = ftp.LastErrorText();
                } else {
                    CMyFtpTransferZipProgress progress(m_owner, name, false);
                    ftp.SetProgressCallback([&progress](int percent) { progress.PercentDone(percent); });
                    const bool sent = ftp.PutFile(local, name);
                    // The callback refers to the local progress object, which ends with this block
                    // while the client lives on, so it is detached first.
                    ftp.SetProgressCallback({});
                    if (!sent) error = ftp.LastErrorText();
                }
                if (error.isEmpty()) {
                    CBackupSettings::SetLastBackupDate(m_app, started);
                    successId = what == 1 ? 5091 : 5100;
                }
            }
        }
    }
    m_app.SetProgress(kReadyMessage, -1);
    if (!error.isEmpty())
        CServices::message(error, MsgIcon::Error);
    else
        CServices::message(m_app.LoadString(successId), MsgIcon::Information, MsgButtons::Ok, successId);
}

void CDatabaseBackup::OnBackupDatabase() {
    const bool accdb = m_app.IsAccdbMode();
    const QString filter = accdb ? QStringLiteral("Microsoft Access Database (*.ACCDB)")
                                 : QStringLiteral("Microsoft Access Database (*.MDB)");
    QString path = CServices::fileDialog().getSaveFileName(m_app.LoadString(12244), QString(), filter);
    if (path.isEmpty()) return;
    // A name typed without an extension gets the one of the current mode: "copy" becomes
    // "copy.ACCDB" or "copy.MDB".
    if (QFileInfo(path).suffix().isEmpty()) path += accdb ? QStringLiteral(".ACCDB") : QStringLiteral(".MDB");
    const QString source = m_app.GetCurrentDatabasePath();
    // The target must not be the live database, which the copy would replace. The spelling is
    // compared first, then the absolute paths, so a relative name is caught, and last the identity
    // of the files themselves.
    if (QString::localeAwareCompare(path.toLower(), source.toLower()) == 0 ||
        QFileInfo(path).absoluteFilePath().compare(QFileInfo(source).absoluteFilePath(),
                                                   Qt::CaseInsensitive) == 0 ||
        CFileIdentity::IsSameFile(path, source)) {
        CServices::message(m_app.LoadString(12063), MsgIcon::Warning, MsgButtons::Ok, 12063);
        return;
    }
    QString error;
    bool copied = false;
    {
        WaitCursor wait;
        copied = CopyDatabaseTo(path, error);
    }
    if (copied) {
        // Only a finished copy enters the log. The reminder is not put off by this command, as it
        // goes by the last-backup date alone.
        m_app.WriteDatabaseLog(path, m_app.GetDatabasePassword(false));
        CServices::message(m_app.LoadString(12061), MsgIcon::Information, MsgButtons::Ok, 12061);
    } else {
        CServices::message(m_app.LoadString(12059), MsgIcon::Error, MsgButtons::Ok, 12059);
    }
}

void CDatabaseBackup::OnTimer(int timerId, ITrayIcon& tray) {
    if (timerId != kReminderTimerId) return;
    // Read afresh on each tick, so a change saved in the preferences takes effect by the next one.
    const CBackupSettings settings(m_app);
    if (settings.GetBackupPromptMode() == 0 || settings.GetBackupWhat() == 0) return;
    if (!IsReminderDue(settings.GetBackupPromptMode(), CBackupSettings::GetLastBackupDate(m_app),
                       CServices::clock().now()))
        return;
    if (!tray.IsAvailable()) {
        // No notification area to click: the reminder asks its question in a message box.
        // While that box is open the next tick asks nothing more.
        static bool asking = false;
        if (asking) return;
        const int id = settings.GetBackupWhat() == 1 ? 5095 : 5096;
        asking = true;
        const int answer = CServices::message(m_app.LoadString(id), MsgIcon::Question, MsgButtons::YesNo, id);
        asking = false;
        if (answer == IDYES) BackupDatabase(true);
        return;
    }
    // While an earlier reminder is up, no second one is added.
    if (tray.IsShown()) return;
    const QString title = m_app.LoadString(57344);
    const QString text = m_app.LoadString(settings.GetBackupWhat() == 1 ? 5104 : 5105);
    // The cuts match the Windows notification icon's buffers of 64, 256 and 128 characters, each
    // less one for the terminating null. The tip joins title and text before it is cut, so a long
    // text loses its end and not the title.
    tray.ShowBalloon(title.left(63), text.left(255), (title + QStringLiteral("\r\n") + text).left(127));
}

void CDatabaseBackup::OnTrayNotify(int event, ITrayIcon& tray) {
    if (!ITrayIcon::IsClick(event)) return;
    // Removed before the backup starts, so the icon cannot be clicked again while it runs.
    tray.Remove();
    BackupDatabase(true);
}
