/*
 * Locates the database file, opens it with the stored password, and checks that it can be written
 * and belongs to the program. The path comes from the startup settings or the default folder, and
 * the password from a settings entry that the tools library deciphers. OpenDatabase has to succeed
 * before CheckProgramDatabase can read the content, and a rejected database is closed again. The
 * remaining methods pick a driver name, append to the backup log, reserve temporary files and
 * detect installed components.
 */
#include "LumevoApp.h"

#include "Archive.h"
#include "ArchiveDate.h"
#include "DatabaseFileCheck.h"
#include "InstalledComponents.h"
#include "PreferencesSection.h"
#include "Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTimeZone>

namespace {
const QString kDriverEntry = QStringLiteral("JET Connection Driver");

// Walks the engine's driver list for the preferred name, else the first name
// carrying the mark; empty when none does.
QString ChooseDriver(const QStringList& drivers, const QString& preferred, const QString& mark) {
    QString first;
    for (const QString& name : drivers) {
        // The name is lowered but the mark is not, so the mark must be passed in lower case. The
        // preferred name must contain it too, or it is skipped here.
        if (!name.toLower().contains(mark)) continue;
        if (first.isEmpty()) first = name;
        if (name.compare(preferred, Qt::CaseInsensitive) == 0) return name;
    }
    return first;
}
} // namespace

QString CLumevoApp::SelectOdbcDriver() {
    const QString preferred = QStringLiteral("Microsoft Access Driver (*.mdb, *.accdb)");
    QString driver =
        ChooseDriver(CInstalledComponents::InstalledDrivers(), preferred, QStringLiteral("(*.mdb, *.accdb)"));
    // With no matching driver the preferred name is stored and returned anyway, so the result is
    // never empty; GetOdbcDriverName has no such fallback.
    if (driver.isEmpty()) driver = preferred;
    SetStringSetting(kPreferences, kDriverEntry, driver);
    return driver;
}

QString CLumevoApp::GetOdbcDriverName() {
    const QString driver = ChooseDriver(CInstalledComponents::InstalledDrivers(),
                                        QStringLiteral("Microsoft Access Driver (*.mdb, *.accdb)"),
                                        QStringLiteral("(*.mdb, *.accdb)"));
    SetStringSetting(QStringLiteral("Options"), kDriverEntry, driver);
    return driver;
}

// Unlike OpenDatabaseWithPrompt this never asks for a password: an error is shown and false
// returned. An already open database counts as success.
bool CLumevoApp::OpenDatabase() {
    if (m_database->IsOpen()) return true;
    if (!DatabaseFileExists(m_strDatabasePath)) return false;
    GetOdbcDriverName();
    // A plain file takes no password, so a stored one is not even deciphered for it.
    const QString password = IsPlainDatabaseFile(m_strDatabasePath) ? QString() : GetDatabasePassword(true);
    try {
        m_database->Open(m_strDatabasePath, password.toUtf8());
    } catch (const CDBException& e) {
        CServices::message(QStringLiteral("Database error: ") + e.m_strError, MsgIcon::None, MsgButtons::Ok);
        return false;
    }
    ForgetPasswordOfPlainFile();
    return true;
}

// Returns true if the file and its folder can both be changed; otherwise it tells the user why.
// The folder counts because replacing the database by rename needs write access to it.
bool CLumevoApp::CheckDatabaseFile() {
    const QFileInfo file(m_strDatabasePath);
    // Marked read-only for everyone counts, even for a user the system would let write.
    const auto writable = [](const QFileInfo& info) {
        // For a file with mode 0444, isWritable can still be true for root, but none of the three
        // write bits is set, so the file is refused.
        return info.isWritable() && (info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                                                           QFileDevice::WriteOther));
    };
    QString problem;
    // Tested first because a folder may well be writable and would otherwise pass as a database.
    if (file.isDir())
        problem =
            QStringLiteral("\"%1\" is a folder, not a database file. Move or rename the folder, and start "
                           "the program again.");
    else if (!writable(file) || !writable(QFileInfo(file.absolutePath())))
        problem = QStringLiteral("The database \"%1\" cannot be changed, because the file or its folder is "
                                 "read-only. Allow changes to both, and start the program again.");
    if (problem.isEmpty()) return true;
    CServices::message(problem.arg(QDir::toNativeSeparators(m_strDatabasePath)), MsgIcon::Error);
    return false;
}

// Needs m_database to be open. Any result but Usable closes it before the message, so after false
// the caller has no open database.
bool CLumevoApp::CheckProgramDatabase() {
    QString found;
    const CDatabaseFileCheck::Result result = CDatabaseFileCheck::Check(*m_database, found);
    if (result == CDatabaseFileCheck::Result::Usable) return true;
    CloseDatabase();
    const int id = result == CDatabaseFileCheck::Result::NotProgramDatabase ? 330002 : 330003;
    CServices::message(FormatString(id, {QDir::toNativeSeparators(m_strDatabasePath), found}), MsgIcon::Error,
                       MsgButtons::Ok, id);
    return false;
}

bool CLumevoApp::IsPlainDatabaseFile(const QString& path) {
    QFile file(path);
    // The header is 16 bytes: 15 characters and a closing zero byte. False does not imply
    // encryption, since a missing, unreadable or shorter file gives false as well.
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArrayLiteral("SQLite format 3\0");
}

void CLumevoApp::ForgetPasswordOfPlainFile() {
    // A stored password is left over from before, whether it deciphers or not;
    // kept, it would be asked for and fail at every start.
    if (!m_database->IsOpen() || !IsPlainDatabaseFile(m_database->GetDatabasePath())) return;
    // Checked first so that the settings are written only when there is something to clear.
    if (!GetDatabasePassword(false).isEmpty())
        SetStringSetting(kPreferences, QStringLiteral("JET Connection Info"), QString());
}

void CLumevoApp::CloseDatabase() {
    m_database->Close();
}

// accdb and storedPassword are filled by ReadStartupSettings. If that finds no path, accdb is
// reset to false to agree with the default file name requested below.
QString CLumevoApp::GetDatabaseFilePath(bool& accdb, QString& storedPassword) const {
    QString path;
    if (ReadStartupSettings(path, accdb, storedPassword)) return path;
    accdb = false;
    // Without a stored folder the data folder is the default one, wherever that is.
    return QDir(GetWorkingFolder()).filePath(GetDefaultDatabaseFileName(false));
}

bool CLumevoApp::DatabaseFileExists(const QString& path) const {
    QString target = path;
    // An empty path stands for the configured database.
    if (target.isEmpty()) {
        bool accdb = false;
        QString stored;
        target = GetDatabaseFilePath(accdb, stored);
    }
    // This is also true for a folder of that name, a case CheckDatabaseFile sorts out.
    return QFileInfo::exists(target);
}

bool CLumevoApp::IsAccdbFile(const QString& path) {
    return path.toUpper().endsWith(QStringLiteral(".ACCDB"));
}

// Read from the settings, not from the file name as in IsAccdbFile, so the two can disagree.
bool CLumevoApp::IsAccdbMode() const {
    return GetNumberSetting(kPreferences, QStringLiteral("AccDbMode"), 0) != 0;
}

// With decode false this returns the stored form as it is and shows nothing, which suits callers
// that only ask whether a password exists. With decode true it returns the plain text.
QString CLumevoApp::GetDatabasePassword(bool decode) {
    const QString stored = GetStringSetting(kPreferences, QStringLiteral("JET Connection Info"), QString());
    if (stored.isEmpty() || !decode) return stored;
    QString plain;
    if (m_ToolsLibrary && m_ToolsLibrary->IsCreated()) m_ToolsLibrary->GetConnectionInfo(plain, stored);
    // An empty result from a stored form that is not empty counts as a failure to decipher. The
    // user is told, and the caller gets the same empty string as when nothing is stored.
    if (plain.isEmpty()) {
        CServices::message(LoadString(1682), MsgIcon::Error, MsgButtons::Ok, 1682);
        return QString();
    }
    return plain;
}

void CLumevoApp::CheckOdbcTracing(int) {}

void CLumevoApp::LoadJoinedStrings(const QList<int>& ids, QString& text) const {
    // Cleared first, so an empty list gives an empty text. The strings are joined in list order
    // with no separator, so any space between them must be in the strings themselves.
    text.clear();
    for (int id : ids)
        text += LoadString(id);
}

void CLumevoApp::WriteDatabaseLog(const QString& backupPath, const QString& /*storedPassword*/) {
    // The password never goes into the log: a backup is restored with the
    // password the user gives.
    QFile file(m_strLogPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        CServices::message(file.errorString().left(260), MsgIcon::Error);
        return;
    }
    try {
        // The archive is declared inside the try block and so is destroyed before the file it
        // writes to.
        CArchive archive(&file, CArchive::store);
        // Kept in UTC: as local time a moment in the hour that clocks skip is no date.
        archive.WriteDate(CArchiveDate::FromDateTime(CServices::clock().now().toUTC()));
        // Each entry is the date followed by the path; whatever reads the log must take them in
        // that order.
        archive.WriteString(backupPath);
    } catch (const CArchiveException& e) {
        CServices::message(e.GetErrorMessage(), MsgIcon::Error);
    }
}

// Creates an empty file and leaves it on disk to hold the name, so the caller has to delete it.
// Returns an empty string if the file cannot be created.
QString CLumevoApp::GetTempFilePath() {
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("ZVQXXXXXX.tmp")));
    file.setAutoRemove(false);
    if (!file.open()) return QString();
    return file.fileName();
}

bool CLumevoApp::IsJetEngineInstalled() const {
    const CInstalledComponents& components = CInstalledComponents::Instance();
    // These are exact matches, so a higher value in either entry does not count.
    return components.Value(CInstalledComponents::JetOleDb35) == 3 ||
           components.Value(CInstalledComponents::JetOleDb40) == 4;
}

bool CLumevoApp::IsAccessRuntime15OrLater() const {
    // The component value settles it if it is 15 or more; otherwise a registered ProgID for 15 or
    // 16 is enough.
    if (CInstalledComponents::Instance().Value(CInstalledComponents::Access) >= 15) return true;
    return CInstalledComponents::IsProgIdRegistered(QStringLiteral("Access.Application.15")) ||
           CInstalledComponents::IsProgIdRegistered(QStringLiteral("Access.Application.16"));
}

bool CLumevoApp::DetectWord() {
    // The answer is kept in m_bWordAvailable as well as returned; each call looks it up again.
    m_bWordAvailable = CInstalledComponents::Instance().Value(CInstalledComponents::Word) >= 9;
    return m_bWordAvailable;
}
