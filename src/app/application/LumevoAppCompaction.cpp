/*
 * Opens, checks, compacts and re-keys the application's database file. Compaction and password
 * changes both go through ReplaceDatabase, which has the tools library write a copy, swaps it in
 * by rename and opens it, then hands back an outcome that the caller turns into messages and a
 * reopen. Opening tries the stored password first and asks the user only when the file looks
 * encrypted. These paths share m_database, m_strDatabasePath and the stored password entry, which
 * is rewritten after a change of key.
 */
#include "LumevoApp.h"
#include "PreferencesSection.h"
#include "WaitCursor.h"

#include "DatabaseFileCheck.h"
#include "DatabasePassword.h"
#include "Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryFile>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
const QString kPasswordEntry = QStringLiteral("JET Connection Info");

// The dialogs reach the application through this.
class CAppDatabasePasswordHost : public IDatabasePasswordHost {
public:
    explicit CAppDatabasePasswordHost(CLumevoApp& app) : m_app(app) {}
    QString GetDatabasePassword(bool decode) override { return m_app.GetDatabasePassword(decode); }
    bool ChangeDatabasePassword(const QString& currentPassword, const QString& newPassword) override {
        return m_app.ChangeDatabasePassword(currentPassword, newPassword);
    }
    void ShowHelpTopic(const QString& topic) override { m_app.ShowHelpTopic(topic); }

private:
    CLumevoApp& m_app;
};

// A new empty file in the folder, so the name stays ours until it is replaced.
QString ReserveName(const QString& folder, const QString& suffix) {
    // QTemporaryFile replaces the six X with characters that make the name unused, giving for
    // example MDBa1B2c3.bak, the shape kBackupPattern looks for. Opening creates the file, and
    // with auto-remove off it outlives this object, so the caller has to remove or replace it. An
    // empty result means no file was created.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("MDBXXXXXX") + suffix));
    file.setAutoRemove(false);
    if (!file.open()) return QString();
    return QFileInfo(file.fileName()).absoluteFilePath();
}

// rename(2) replaces the target in one step, so a reserved name is taken over
// and the database path is never without a file.
bool MoveFile(const QString& from, const QString& to, QString& error) {
    // Both paths must lie on one file system; across two, rename fails and the system's reason
    // goes into the error text.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    error = QStringLiteral("\"%1\" cannot be renamed to \"%2\": %3")
                .arg(from, to, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

// The file gets a second name and keeps its first: a hard link, or a copy where
// the file system has no links. An empty file reserving the name gives way.
bool KeepUnderSecondName(const QString& path, const QString& second, QString& error) {
    // The reserved file has to go first, because link and QFile::copy both refuse a target that
    // exists.
    const QByteArray from = QFile::encodeName(path), to = QFile::encodeName(second);
    ::unlink(to.constData());
    if (::link(from.constData(), to.constData()) == 0) return true;
    // Saved at once, since QFile::copy may overwrite errno. EEXIST means the name was taken again
    // after the unlink, so no copy is tried.
    const int code = errno;
    if (code != EEXIST && QFile::copy(path, second)) return true;
    error = QStringLiteral("\"%1\" cannot be kept as \"%2\": %3")
                .arg(path, second, QString::fromLocal8Bit(std::strerror(code)));
    return false;
}

// The backups a replacement makes: reserved under this pattern, filled with the original.
const QString kBackupPattern = QStringLiteral("MDB??????.bak");

// An encrypted database: whole pages, neither a plain SQLite file nor an Access file.
// Only such a file can want another key.
bool LooksEncrypted(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    const QByteArray header = file.read(100);
    // A file of 4096 bytes passes the page test, as 4096 % 1024 is 0; one of 5000 bytes leaves 904
    // and is ruled out.
    if (size == 0 || size % 1024 != 0 || header.size() < 16) return false;
    if (header.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return false;
    // Access files carry this 15-character signature from byte 4 on.
    const QByteArray signature = header.mid(4, 15);
    return signature != "Standard Jet DB" && signature != "Standard ACE DB";
}

void ShowOpenError(const QString& error) {
    CServices::message(QStringLiteral("Database error: ") + error, MsgIcon::None, MsgButtons::Ok);
}
} // namespace

// An empty result means success; otherwise it is the library's error text. The log folder is set
// only once Create has gone through.
QString CLumevoApp::CreateToolsLibrary() {
    try {
        m_ToolsLibrary->Create();
        m_ToolsLibrary->SetErrorLogFolder(
            QDir(GetWorkingFolder(false)).filePath(QStringLiteral("ZVQToolsLibraryErrorLogs")));
    } catch (const CToolsLibraryException& e) {
        return e.ErrorMessage();
    }
    return QString();
}

// The host is built on first use and then reused; the reference stays valid as long as
// m_passwordHost holds it.
IDatabasePasswordHost& CLumevoApp::GetDatabasePasswordHost() {
    if (!m_passwordHost) m_passwordHost = std::make_unique<CAppDatabasePasswordHost>(*this);
    return *m_passwordHost;
}

// Reports failure only through the error text and shows no message, so it can be called repeatedly
// while the user tries passwords. The error is left untouched on success.
bool CLumevoApp::TryOpenDatabase(const QByteArray& key, QString& error) {
    try {
        m_database->Open(m_strDatabasePath, key);
    } catch (const CDBException& e) {
        error = e.m_strError;
        return false;
    }
    ForgetPasswordOfPlainFile();
    return true;
}

// Tries the stored password, or an empty key when there is none, and prompts only if that fails on
// a file that looks encrypted. Failed and Cancelled are kept apart because ReopenDatabase treats
// them differently.
CLumevoApp::OpenResult CLumevoApp::OpenDatabaseWithPrompt(QWidget* parent) {
    if (m_database->IsOpen()) return OpenResult::Opened;
    if (!DatabaseFileExists(m_strDatabasePath)) return OpenResult::Failed;
    GetOdbcDriverName();
    // Deciphered quietly: a stored form that does not decipher is one more reason to ask.
    QString plain;
    const QString stored = GetDatabasePassword(false);
    if (!stored.isEmpty() && m_ToolsLibrary->IsCreated()) m_ToolsLibrary->GetConnectionInfo(plain, stored);
    m_strOpenError.clear();
    if (TryOpenDatabase(plain.toUtf8(), m_strOpenError)) return OpenResult::Opened;
    if (!LooksEncrypted(m_strDatabasePath)) {
        ShowOpenError(m_strOpenError);
        return OpenResult::Failed;
    }

    // The file's key decides: another computer's stored form or a restored
    // backup's password does not open it, the password the user knows does.
    QString typed;
    if (!AskPasswordThatOpens(
            [this](const QString& password) {
                // Refusals of typed passwords stay in this local, so m_strOpenError keeps the
                // reason from the first attempt, which ReopenDatabase shows after a cancel.
                QString error;
                return TryOpenDatabase(password.toUtf8(), error);
            },
            parent, typed))
        return OpenResult::Cancelled;
    // The password that opened the file replaces the stored form, so the next start need not ask.
    // If sealing yields nothing, the old entry is left alone.
    QString sealed;
    m_ToolsLibrary->EncryptDecryptText(sealed, typed, true);
    if (!sealed.isEmpty()) SetStringSetting(kPreferences, kPasswordEntry, sealed);
    // Lets ConfirmDatabasePassword pass without asking a second time.
    m_bPasswordTyped = true;
    return OpenResult::Opened;
}

// The callback does the actual opening, and both callers take a true result to mean the database
// is now open. On any answer but OK the password argument is not touched.
bool CLumevoApp::AskPasswordThatOpens(const std::function<bool(const QString&)>& opens, QWidget* parent,
                                      QString& password) {
    CDatabasePassword prompt(GetDatabasePasswordHost(), parent);
    prompt.SetPasswordCheck(opens, LoadString(330000));
    // A reopen runs under the wait cursor; the prompt wants the arrow.
    const bool screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    // Override cursors form a stack, so this push needs the matching restore below. Without a GUI
    // application neither call is made.
    if (screen) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = prompt.DoModal();
    if (screen) QGuiApplication::restoreOverrideCursor();
    if (answer != IDOK) return false;
    password = prompt.GetPassword();
    return true;
}

// Tests a file through its own CDatabase, so the application's open database is not disturbed. The
// stored password is tried first, then the user is asked if the file looks encrypted.
// typedPassword may be null and is set only when the user had to type one; on false, error holds
// the text to show.
bool CLumevoApp::CheckDatabaseForUse(const QString& path, const QString& storedPassword, QString& error,
                                     QString* typedPassword) {
    error.clear();
    CDatabase database;
    const auto open = [&](const QString& password, QString& reason) {
        try {
            database.Open(path, password.toUtf8());
            return true;
        } catch (const CDBException& e) {
            reason = e.m_strError;
            return false;
        }
    };
    QString plain;
    if (!storedPassword.isEmpty() && m_ToolsLibrary->IsCreated())
        m_ToolsLibrary->GetConnectionInfo(plain, storedPassword);
    QString reason;
    if (!open(plain, reason)) {
        if (!LooksEncrypted(path)) {
            error = FormatString(330006, {reason});
            return false;
        }
        QString typed;
        if (!AskPasswordThatOpens(
                [&](const QString& password) {
                    QString refused;
                    return open(password, refused);
                },
                nullptr, typed)) {
            error = LoadString(330007);
            return false;
        }
        if (typedPassword) *typedPassword = typed;
    }
    // Opening proves only that the key fits; this looks at whether the content belongs to the
    // program. Damaged leaves the switch for the message below it.
    switch (CDatabaseFileCheck::Check(database, reason)) {
    case CDatabaseFileCheck::Result::Usable:
        return true;
    case CDatabaseFileCheck::Result::NotProgramDatabase:
        error = FormatString(330004, {reason});
        return false;
    case CDatabaseFileCheck::Result::Damaged:
        break;
    }
    error = FormatString(330005, {reason});
    return false;
}

// True means the user may go on: a password was already typed in this run, none is stored, or the
// prompt ended with OK.
bool CLumevoApp::ConfirmDatabasePassword(QWidget* parent) {
    if (m_bPasswordTyped) return true;
    // Without a stored password the prompt would end at once: it is not built.
    if (GetDatabasePassword(false).isEmpty()) return true;
    CDatabasePassword prompt(GetDatabasePasswordHost(), parent);
    return prompt.DoModal() == IDOK;
}

void CLumevoApp::ReopenDatabase() {
    // Failed is not reported here, since OpenDatabaseWithPrompt shows the error itself when a file
    // that does not look encrypted refuses to open.
    if (OpenDatabaseWithPrompt() == OpenResult::Cancelled) ShowOpenError(m_strOpenError);
}

void CLumevoApp::Pause(bool delay, int milliseconds) {
    if (!delay) return;
    // A function set in m_pause takes the place of the real sleep and receives the same number of
    // milliseconds.
    if (m_pause)
        m_pause(milliseconds);
    else
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

bool CLumevoApp::InjectedFailure(ReplaceStep step, QString& error) const {
    // The observer hears of each step reached, whether or not it is to fail. Callers test this
    // before the real action in an || chain, so an injected failure skips that action.
    if (m_replaceObserver) m_replaceObserver(step);
    if (m_replaceFailure != step) return false;
    error = QStringLiteral("Injected failure.");
    return true;
}

// The copy takes the database's place only once it opens; until then the
// original stays whole, under its own name or a backup name.
CLumevoApp::ReplaceOutcome CLumevoApp::ReplaceDatabase(int operation, const QString& currentPassword,
                                                       const QString& newPassword, bool delay,
                                                       QString& error) {
    // Both names are reserved while the database is still open. NoTemporaryName is therefore the
    // one outcome after which callers need not reopen; the other failures return with the database
    // closed.
    const QString folder = GetWorkingFolder(false);
    const QString copyPath =
        ReserveName(folder, IsAccdbMode() ? QStringLiteral(".accdb") : QStringLiteral(".mdb"));
    const QString backupPath = copyPath.isEmpty() ? QString() : ReserveName(folder, QStringLiteral(".bak"));
    if (InjectedFailure(ReplaceStep::TemporaryName, error) || backupPath.isEmpty()) {
        if (!copyPath.isEmpty()) QFile::remove(copyPath);
        if (!backupPath.isEmpty()) QFile::remove(backupPath);
        return ReplaceOutcome::NoTemporaryName;
    }
    // Use this only while the database path still holds the original. Once the copy has been moved
    // there, the backup name is the original's only one.
    const auto discard = [&] {
        QFile::remove(copyPath);
        QFile::remove(backupPath);
    };
    Pause(delay, 1000);

    // The key the copy will open with.
    QByteArray newKey;
    // For Compact, currentPassword is the stored form and has to be deciphered to get the key.
    // RemovePassword matches neither branch and leaves the key empty, as the copy will be plain.
    if (operation == CToolsLibrary::AddPassword || operation == CToolsLibrary::ChangePassword) {
        newKey = newPassword.toUtf8();
    } else if (operation == CToolsLibrary::Compact && !currentPassword.isEmpty()) {
        QString plain;
        m_ToolsLibrary->GetConnectionInfo(plain, currentPassword);
        newKey = plain.toUtf8();
    }
    // Read before the copy is opened, because TryOpenDatabase clears the entry when it finds a
    // plain file.
    const QString oldSetting = GetDatabasePassword(false);
    const QString databasePath = m_strDatabasePath;

    CloseDatabase();
    Pause(delay, 1000);
    bool done = !InjectedFailure(ReplaceStep::ToolsLibrary, error);
    if (done) {
        switch (operation) {
        case CToolsLibrary::AddPassword:
            done = m_ToolsLibrary->AddDatabasePassword(databasePath, copyPath, newPassword);
            break;
        case CToolsLibrary::ChangePassword:
            done =
                m_ToolsLibrary->ChangeDatabasePassword(databasePath, copyPath, currentPassword, newPassword);
            break;
        case CToolsLibrary::RemovePassword:
            done = m_ToolsLibrary->RemoveDatabasePassword(databasePath, copyPath, currentPassword);
            break;
        // Compact ends up here; the copy keeps the key it had.
        default:
            done = m_ToolsLibrary->CompactDatabase(databasePath, copyPath, currentPassword, QString(),
                                                   operation);
            break;
        }
    }
    Pause(delay, 2000);
    if (!done) {
        discard();
        return ReplaceOutcome::LibraryFailed;
    }

    Pause(delay, 1000);
    // The original is kept under the backup name as well, then the copy takes
    // the database path in one rename: a crash at any point leaves a whole
    // database there.
    if (InjectedFailure(ReplaceStep::MoveOriginal, error) ||
        !KeepUnderSecondName(databasePath, backupPath, error)) {
        discard();
        return ReplaceOutcome::ReplaceFailed;
    }
    // If this rename fails, the original still has its own name, so dropping the backup name loses
    // nothing.
    if (InjectedFailure(ReplaceStep::MoveCopy, error) || !MoveFile(copyPath, databasePath, error)) {
        discard();
        return ReplaceOutcome::ReplaceFailed;
    }
    Pause(delay, 1000);
    if (InjectedFailure(ReplaceStep::OpenCopy, error) || !TryOpenDatabase(newKey, error)) {
        // The copy did not open, so it is closed and the original is renamed back over it, which
        // also uses up the backup name. The password entry goes back only if that rename worked,
        // so that it matches the file in place.
        CloseDatabase();
        QString restoreError;
        if (MoveFile(backupPath, databasePath, restoreError))
            SetStringSetting(kPreferences, kPasswordEntry, oldSetting);
        else // the original stays under the backup name rather than being lost
            error += QLatin1Char('\n') + restoreError;
        return ReplaceOutcome::ReplaceFailed;
    }

    // Compacting does not change the key, so the stored form stays valid and is not rewritten.
    if (operation != CToolsLibrary::Compact) {
        // An empty password leaves a plain file, so nothing is stored for it.
        QString sealed;
        if (!newPassword.isEmpty()) m_ToolsLibrary->EncryptDecryptText(sealed, newPassword, true);
        SetStringSetting(kPreferences, kPasswordEntry, sealed);
    }
    // The backup goes last, after the copy has opened and the password entry is written.
    QFile::remove(backupPath);
    return ReplaceOutcome::Replaced;
}

// Acts only when nothing exists at the database path, so a present database is never overwritten.
bool CLumevoApp::RestoreReplacementBackup(const QString& databasePath) {
    if (QFileInfo::exists(databasePath)) return false;
    // Newest first; a name reserved but never filled is no database.
    const QFileInfoList backups =
        QFileInfo(databasePath)
            .absoluteDir()
            .entryInfoList({kBackupPattern}, QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo& backup : backups) {
        const QString path = backup.absoluteFilePath();
        // A reserved but empty file fails both tests: it has no 16 bytes to compare, and its size
        // is 0.
        if (!IsPlainDatabaseFile(path) && !LooksEncrypted(path)) continue;
        QString error;
        // The first plausible backup decides the result; if its rename fails, older ones are not
        // tried.
        return MoveFile(path, databasePath, error);
    }
    return false;
}

// The report flag silences only the success message; failures are shown either way.
void CLumevoApp::CompactDatabase(bool report) {
    WaitCursor wait;
    // With the delay on, a successful run waits 1000 + 1000 + 2000 + 1000 + 1000 = 6000 ms in
    // ReplaceDatabase.
    const bool delay = GetNumberSetting(kPreferences, QStringLiteral("CompactTimeDelay"), 0) != 0;
    QString error;
    switch (ReplaceDatabase(CToolsLibrary::Compact, GetDatabasePassword(false), QString(), delay, error)) {
    case ReplaceOutcome::NoTemporaryName:
        CServices::message(LoadString(12243), MsgIcon::Error, MsgButtons::Ok, 12243);
        return;
    case ReplaceOutcome::LibraryFailed:
        CServices::message(LoadString(12241), MsgIcon::Error, MsgButtons::Ok, 12241);
        m_ToolsLibrary->ShowErrorLog();
        ReopenDatabase();
        return;
    case ReplaceOutcome::ReplaceFailed:
        ReopenDatabase();
        CServices::message(error, MsgIcon::Error, MsgButtons::Ok);
        return;
    case ReplaceOutcome::Replaced:
        if (report) CServices::message(LoadString(12242), MsgIcon::Information, MsgButtons::Ok, 12242);
        return;
    }
}

bool CLumevoApp::ChangeDatabasePassword(const QString& currentPassword, const QString& newPassword) {
    WaitCursor wait;
    // The empty argument picks the operation: no current password means add, a current one with an
    // empty new one means remove, and two filled ones mean change.
    const int operation = currentPassword.isEmpty() ? CToolsLibrary::AddPassword
                          : newPassword.isEmpty()   ? CToolsLibrary::RemovePassword
                                                    : CToolsLibrary::ChangePassword;
    QString error;
    switch (ReplaceDatabase(operation, currentPassword, newPassword, false, error)) {
    case ReplaceOutcome::NoTemporaryName:
        CServices::message(LoadString(12243), MsgIcon::Error, MsgButtons::Ok, 12243);
        return false;
    case ReplaceOutcome::LibraryFailed:
        // The database is closed at this point, so it is reopened before the question is put to
        // the user.
        ReopenDatabase();
        if (CServices::message(QStringLiteral("Change password error - view error log?"), MsgIcon::Question,
                               MsgButtons::YesNo) == IDYES)
            m_ToolsLibrary->ShowErrorLog();
        return false;
    case ReplaceOutcome::ReplaceFailed:
        ReopenDatabase();
        CServices::message(error, MsgIcon::Error, MsgButtons::Ok);
        return false;
    case ReplaceOutcome::Replaced:
        return true;
    }
    return false;
}
