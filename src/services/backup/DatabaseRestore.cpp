/*
 * Replaces the live database with a backup, or converts it to the other file format, and returns
 * to the previous database if a step fails. A restore closes the database, renames it to a safety
 * name, copies the backup into the working folder, then opens and upgrades it. An older safety
 * copy is held under a temporary name meanwhile, so that a revert can put both files back. Mode,
 * path and password live in the application's settings and must change together with the file.
 */
#include "DatabaseRestore.h"

#include "Database.h"
#include "FileIdentity.h"
#include "LumevoApp.h"
#include "PreferencesSection.h"
#include "RestoreMDBDlg.h"
#include "Services.h"
#include "ShellFileOperation.h"
#include "WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace {
const QString kRestorePasswordEntry = QStringLiteral("JET Connection Info");

bool Rename(const QString& from, const QString& to) {
    // On POSIX systems std::rename replaces an existing target, where QFile::rename would refuse.
    // The restore relies on this when it moves the safety copy onto a temporary file that already
    // exists.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool SameFile(const QString& a, const QString& b) {
    return CFileIdentity::IsSameFile(a, b);
}

// The whole file copied into one that is open for writing.
bool CopyInto(const QString& from, QFile& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return false;
    QByteArray buffer(65536, Qt::Uninitialized);
    for (;;) {
        const qint64 read = source.read(buffer.data(), buffer.size());
        if (read < 0) return false;
        // At the end of the source the flush decides the result, because a failed write of
        // buffered data may show only here.
        if (read == 0) return to.flush();
        if (to.write(buffer.constData(), read) != read) return false;
    }
}
} // namespace

CDatabaseRestore::CDatabaseRestore(CLumevoApp& app, QObject* owner)
    : m_app(app), m_owner(owner),
      m_upgrade([&app](QString& error) { return app.UpgradeDatabaseTables(error); }) {}

// Swaps the last extension for ".bak" in the same folder: "my.data.mdb" becomes "my.data.bak", and
// "data" becomes "data.bak".
QString CDatabaseRestore::SafetyPath(const QString& previous) {
    const QFileInfo info(previous);
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return QDir(info.absolutePath()).filePath(base + QStringLiteral(".bak"));
}

void CDatabaseRestore::SetAccdbMode(bool accdb) {
    m_app.SetNumberSetting(kPreferences, QStringLiteral("AccDbMode"), accdb ? 1 : 0);
}

bool CDatabaseRestore::RestoreDatabase(const QString& chosen, const QString& selectedPassword,
                                       bool ftpBackup) {
    if (CServices::message(m_app.FormatString(299, {QFileInfo(chosen).fileName()}), MsgIcon::Question,
                           MsgButtons::YesNo, 299) != IDYES)
        return false;
    if (!QFileInfo(chosen).isFile()) {
        CServices::message(m_app.LoadString(12064), MsgIcon::Information, MsgButtons::Ok, 12064);
        return false;
    }

    WaitCursor wait;
    // Path, mode and password are noted before anything changes, since revert needs the old
    // values.
    const QString previous = m_app.GetCurrentDatabasePath();
    const bool previousAccdb = m_app.IsAccdbMode();
    const QString previousPassword = m_app.GetDatabasePassword(false);
    const QString safety = SafetyPath(previous);
    const QString folder = QFileInfo(previous).absolutePath();
    // The name follows the type of the chosen file, not that of the live one, so it may or may not
    // be the path of the previous database.
    const QString restored = QDir(m_app.GetWorkingFolder())
                                 .filePath(m_app.GetDefaultDatabaseFileName(CLumevoApp::IsAccdbFile(chosen)));
    // Restoring the live file itself copies it from its safety name.
    QString source = SameFile(chosen, previous) ? safety : chosen;
    // The safety copy itself is about to take the live file's place under its
    // name: it is restored from a copy kept aside, which also stands in for it
    // until the restore is done.
    const bool chosenIsSafety = SameFile(chosen, safety);

    // The file comparisons above had to run while each file still had its own name; from here on
    // names change hands. Closing comes before the first rename so that no open database is moved.
    m_app.CloseDatabase();
    // The previous safety copy is kept aside until this restore has succeeded.
    QString heldSafety;
    if (QFileInfo::exists(safety)) {
        // The temporary file reserves an unused name in the same folder, which keeps the later
        // renames within one file system. Automatic removal is switched off because the file must
        // outlast this block.
        QTemporaryFile hold(QDir(folder).filePath(QStringLiteral(".ZVQXXXXXX.bak")));
        if (hold.open()) {
            heldSafety = hold.fileName();
            hold.setAutoRemove(false);
        }
        // When the user chose the safety copy it is duplicated, so the original keeps its name
        // until the live file takes it; otherwise a rename is enough.
        const bool held =
            !heldSafety.isEmpty() && (chosenIsSafety ? CopyInto(safety, hold) : Rename(safety, heldSafety));
        hold.close();
        if (!held) {
            // Only the empty or half-written temporary file goes; the safety copy still has its
            // own name.
            if (!heldSafety.isEmpty()) QFile::remove(heldSafety);
            m_app.OpenDatabaseWithPrompt();
            CServices::message(m_app.LoadString(12069), MsgIcon::Warning, MsgButtons::Ok, 12069);
            return false;
        }
    }
    if (chosenIsSafety) source = heldSafety;
    if (!Rename(previous, safety)) {
        // Nothing was copied over the previous file, and it is not deleted either.
        if (!heldSafety.isEmpty()) Rename(heldSafety, safety);
        m_app.OpenDatabaseWithPrompt();
        CServices::message(m_app.LoadString(12069), MsgIcon::Warning, MsgButtons::Ok, 12069);
        return false;
    }

    // Undoes the restore from any later step. The order matters: the new file, if it took the old
    // path, must go before the previous database returns to it, and only then is the safety name
    // free for the held copy. The settings are put back before the database is reopened.
    const auto revert = [&] {
        m_app.CloseDatabase();
        if (QFileInfo::exists(previous)) QFile::remove(previous);
        Rename(safety, previous);
        if (!heldSafety.isEmpty()) Rename(heldSafety, safety);
        m_app.SetDatabasePath(previous);
        SetAccdbMode(previousAccdb);
        m_app.SetStringSetting(kPreferences, kRestorePasswordEntry, previousPassword);
        m_app.OpenDatabaseWithPrompt();
    };

    CShellFileOperation copy;
    copy.AddSourceFile(source);
    copy.AddDestinationFile(restored);
    copy.SetOperation(CShellFileOperation::Copy, m_owner,
                      CShellFileOperation::NoConfirmation | CShellFileOperation::SimpleProgress);
    copy.SetProgressTitle(m_app.LoadString(12065));
    if (!copy.Execute()) {
        CServices::message(m_app.LoadString(12069), MsgIcon::Warning, MsgButtons::Ok, 12069);
        revert();
        return false;
    }
    // A backup copied from a read-only file may be read-only itself, and the restored database has
    // to be writable.
    QFile::setPermissions(restored, QFile::permissions(restored) | QFileDevice::WriteOwner);
    SetAccdbMode(CLumevoApp::IsAccdbFile(restored));
    m_app.SetDatabasePath(restored);
    // The log keeps no passwords: an empty one keeps the stored password, and
    // a file it does not open brings up the password prompt.
    if (!ftpBackup && !selectedPassword.isEmpty())
        m_app.SetStringSetting(kPreferences, kRestorePasswordEntry, selectedPassword);
    // Any result but Opened, including a password prompt the user gave up on, returns to the
    // previous database.
    if (m_app.OpenDatabaseWithPrompt() != CLumevoApp::OpenResult::Opened) {
        CServices::message(m_app.LoadString(12066), MsgIcon::Warning, MsgButtons::Ok, 12066);
        revert();
        return false;
    }
    QString error;
    if (!m_upgrade(error)) {
        CServices::message(m_app.LoadString(12067), MsgIcon::Warning, MsgButtons::Ok, 12067);
        revert();
        return false;
    }
    // From here there is no way back through revert. The older safety copy is dropped, while the
    // database just replaced stays under the safety name.
    if (!heldSafety.isEmpty()) QFile::remove(heldSafety);
    m_app.ApplyMeetingTimeChanges();
    m_app.UpdateStatistics(2, 2);
    CServices::message(m_app.LoadString(12068), MsgIcon::Information, MsgButtons::Ok, 12068);
    return true;
}

bool CDatabaseRestore::OnRestoreDatabase() {
    CRestoreMDBDlg dialog(m_app, qobject_cast<QWidget*>(m_owner));
    if (dialog.DoModal() != IDOK) return false;
    return RestoreDatabase(dialog.GetSelectedBackupFile(), dialog.GetSelectedPassword(),
                           dialog.IsFtpBackup());
}

void CDatabaseRestore::OnCompactDatabase() {
    m_app.CompactDatabase(true);
}

// Writes the live database in the other format to the working folder and switches to it. The
// source is not deleted here. Any switch text other than "/accdb" converts to the older format.
bool CDatabaseRestore::ConvertDatabase(const QString& targetName, const QString& switchText) {
    const QString target = QDir(m_app.GetWorkingFolder()).filePath(targetName);
    const bool toAccdb = switchText == QLatin1String("/accdb");
    if (QFileInfo::exists(target)) {
        // A target that is the live database is refused without a question, because the test stops
        // at the first match; for another existing file the user decides.
        if (SameFile(target, m_app.GetDatabasePath()) ||
            CServices::message(m_app.FormatString(1678, {targetName}), MsgIcon::Question, MsgButtons::YesNo,
                               1678) != IDYES) {
            CServices::message(m_app.LoadString(1679), MsgIcon::Information, MsgButtons::Ok, 1679);
            return false;
        }
    }
    const QString source = m_app.GetDatabasePath();
    bool converted = false;
    {
        WaitCursor wait;
        m_app.CloseDatabase();
        // The library writes a new file and replaces the target only when complete.
        converted = m_app.GetToolsLibrary().ConvertDatabase(source, target, m_app.GetDatabasePassword(false),
                                                            toAccdb);
        // Path and mode are still the old ones here, so this reopens the source.
        if (!converted) m_app.OpenDatabaseWithPrompt();
    }
    if (!converted) {
        if (CServices::message(QStringLiteral("Error converting database - view error log?"),
                               MsgIcon::Question, MsgButtons::YesNo) == IDYES)
            m_app.GetToolsLibrary().ShowErrorLog();
        CServices::message(m_app.LoadString(1679), MsgIcon::Information, MsgButtons::Ok, 1679);
        return false;
    }
    SetAccdbMode(CLumevoApp::IsAccdbFile(target));
    m_app.SetDatabasePath(target);
    m_app.OpenDatabaseWithPrompt();
    // Asked after the switch, so the message names the new format.
    const int id = m_app.IsAccdbMode() ? 1680 : 1681;
    CServices::message(m_app.LoadString(id), MsgIcon::Information, MsgButtons::Ok, id);
    return true;
}

bool CDatabaseRestore::OnConvertToAccdb() {
    return ConvertDatabase(m_app.GetDefaultDatabaseFileName(true), QStringLiteral("/accdb"));
}

bool CDatabaseRestore::OnConvertToMdb() {
    return ConvertDatabase(m_app.GetDefaultDatabaseFileName(false), QStringLiteral("/mdb"));
}
