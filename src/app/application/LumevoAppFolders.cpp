#include "LumevoApp.h"
#include "PreferencesSection.h"
#include "Services.h"
#include "WaitCursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <sys/stat.h>
#ifdef Q_OS_WIN
#include <direct.h>
#endif

namespace {
const QString kProductFolder = QStringLiteral("Tessary");

// Every folder handed out ends with a separator, so callers that append a file
// name still get a path; our own code joins with QDir.
QString withSeparator(const QString& folder) {
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

// The error number the last failed file call left, or the fallback when it left none.
DWORD lastError(DWORD fallback) {
    const int code = errno;
    return code != 0 ? static_cast<DWORD>(code) : fallback;
}

// Copies source over target through a temporary file beside the target, so a
// failure leaves the old target whole. 0 or an error code.
DWORD replaceFile(const QString& source, const QString& target, bool keepTime) {
    errno = 0;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return lastError(ENOENT);
    const QDateTime modified = QFileInfo(source).lastModified();

    QFileInfo existing(target);
    if (existing.exists() && !existing.isWritable())
        QFile::setPermissions(target,
                              existing.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);

    errno = 0;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return lastError(EACCES);
    QByteArray chunk;
    while (!(chunk = in.read(1 << 16)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            const DWORD code = lastError(EIO);
            out.cancelWriting();
            return code;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return EIO;
    }
    errno = 0;
    if (!out.commit()) return lastError(EIO);

    if (keepTime) {
        // An unchanged master is then not copied again at the next start.
        QFile copy(target);
        if (copy.open(QIODevice::ReadOnly)) copy.setFileTime(modified, QFileDevice::FileModificationTime);
    }
    return 0;
}

} // namespace

QString CLumevoApp::ConfiguredWorkingFolder() const {
    QString base = qEnvironmentVariable("TESSARY_APPDATA_DIR");
    if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString defaultFolder = withSeparator(QDir(base).filePath(kProductFolder));
    const QString folder = GetStringSetting(kPreferences, QStringLiteral("WorkingFolder"), QString());
    // An empty value would put the data files wherever the program happens to run.
    return folder.trimmed().isEmpty() ? defaultFolder : withSeparator(folder);
}

QString CLumevoApp::GetWorkingFolder(bool /*shortForm: there are no short names here*/) const {
    const QString folder = ConfiguredWorkingFolder();
    if (!QFileInfo::exists(folder)) {
        // It holds people's names, addresses and telephone numbers, and the
        // database is plain until a password is set: its owner's alone. Files
        // made inside are covered by it; a folder that exists is left as it is.
        const QString path = QDir::cleanPath(folder);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return folder;
}

QString CLumevoApp::GetProgramFolder(bool /*shortForm*/) const {
    QString folder = qEnvironmentVariable("TESSARY_PROGRAM_DIR");
    if (folder.isEmpty())
        folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return withSeparator(folder);
}

QString CLumevoApp::GetCommonDataFolder() const {
    const QString configured = qEnvironmentVariable("TESSARY_COMMON_DIR");
    if (!configured.isEmpty()) return withSeparator(configured);
    // A build or unpacked copy carries the machine-wide files beside the executable.
    if (QCoreApplication::instance()) {
        const QString beside =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("common"));
        if (QFileInfo(beside).isDir()) return withSeparator(beside);
    }
    // Otherwise the first system-wide data location that holds our folder; not created.
    QStringList locations = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    locations.removeAll(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    for (const QString& location : std::as_const(locations)) {
        const QString folder = QDir(location).filePath(kProductFolder);
        if (QFileInfo(folder).isDir()) return withSeparator(folder);
    }
    return withSeparator(QDir(locations.value(0, QStringLiteral("/usr/share"))).filePath(kProductFolder));
}

DWORD CLumevoApp::CreateFolder(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) return 0;
    if (info.exists()) return ENOTDIR; // a file in the folder's place is no folder
    errno = 0;
#ifdef Q_OS_WIN
    const int failed = _wmkdir(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()));
#else
    const int failed = ::mkdir(QFile::encodeName(path).constData(), 0777);
#endif
    if (!failed) return 0;
    return lastError(ENOENT);
}

bool CLumevoApp::InstallSupportFile(const QString& source, const QString& target) {
    const QFileInfo targetInfo(target);
    const QFileInfo sourceInfo(source);
    if (targetInfo.exists() && sourceInfo.exists() &&
        targetInfo.lastModified().toSecsSinceEpoch() == sourceInfo.lastModified().toSecsSinceEpoch())
        return true;
    if (!sourceInfo.exists()) {
        // The copy in the data folder, if any, stays as it is.
        ShowWindowsError(ENOENT, 313, source, targetInfo.exists() ? target : QString());
        return false;
    }
    const DWORD code = replaceFile(source, target, true);
    if (code != 0) {
        ShowWindowsError(code, 313, source, target);
        return false;
    }
    return true;
}

bool CLumevoApp::CopyDefaultSupportFiles() {
    WaitCursor wait;
    const QDir common(GetCommonDataFolder());
    const QDir data(GetWorkingFolder());

    const QString outlineDates = QStringLiteral("OutlineDates.ini");
    if (!InstallSupportFile(common.filePath(outlineDates), data.filePath(outlineDates))) return false;

    const QString cssFolder = data.filePath(QStringLiteral("CSS"));
    const QString styleFolder = QDir(cssFolder).filePath(QStringLiteral("Talk Request List"));
    for (const QString& folder : {cssFolder, styleFolder}) {
        const DWORD code = CreateFolder(folder);
        if (code != 0) {
            ShowWindowsError(code, 312, folder, QString());
            return false;
        }
    }

    const QDir styles(styleFolder);
    for (const char* name : {"Colour.CSS", "Simple.CSS", "Simple-12pt.CSS"}) {
        const QString file = QString::fromLatin1(name);
        if (!InstallSupportFile(common.filePath(file), styles.filePath(file))) return false;
    }
    return true;
}

QString CLumevoApp::GetDefaultDatabaseFileName(bool accdb) const {
    return accdb ? QStringLiteral("Tessary.accdb") : QStringLiteral("Tessary.mdb");
}

bool CLumevoApp::EnsureDefaultDatabase() {
    const bool accdb = GetNumberSetting(kPreferences, QStringLiteral("AccDbMode"), 0) != 0;
    const QString target = QDir(GetWorkingFolder()).filePath(GetDefaultDatabaseFileName(accdb));
    if (QFileInfo::exists(target)) return true;
    if (RestoreReplacementBackup(target)) return true;

    const QDir databases(QDir(GetProgramFolder()).filePath(QStringLiteral("Databases")));
    const QString source = databases.filePath(GetLanguageDatabaseName() +
                                              (accdb ? QStringLiteral(".accdb") : QStringLiteral(".mdb")));
    if (!QFileInfo::exists(source)) {
        CServices::message(QStringLiteral("The default database does not exist!"), MsgIcon::Error);
        return false;
    }
    DWORD code = replaceFile(source, target, false);
    if (code == 0) {
        // The installed master may be read-only; the user's copy must not be.
        errno = 0;
        const auto permissions =
            QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::WriteUser;
        if (!QFile::setPermissions(target, permissions)) code = lastError(EACCES);
    }
    if (code != 0) {
        ShowWindowsError(code, 313, source, target);
        return false;
    }
    return true;
}

bool CLumevoApp::ReadStartupSettings(QString& path, bool& accdb, QString& storedPassword) const {
    accdb = false;
    const QString folderEntry = QStringLiteral("WorkingFolder");
    if (!m_settings->Contains(kPreferences, folderEntry)) return false;
    // Non-zero is the ACCDB kind, as everywhere else the kind is read.
    accdb = m_settings->GetNumber(kPreferences, QStringLiteral("AccDbMode"), 0) != 0;
    // The folder as every other reader sees it, so a blank value means the default folder here too.
    path = QDir(ConfiguredWorkingFolder()).filePath(GetDefaultDatabaseFileName(accdb));
    const QString passwordEntry = QStringLiteral("JET Connection Info");
    if (m_settings->Contains(kPreferences, passwordEntry))
        storedPassword = m_settings->GetString(kPreferences, passwordEntry, storedPassword);
    return true;
}

bool DeleteToRecycleBin(const QString& path, DWORD& result) {
    errno = 0;
    if (QFile::moveToTrash(path)) {
        result = 0;
        return true;
    }
    result = QFileInfo::exists(path) ? lastError(EACCES) : ENOENT;
    return false;
}
