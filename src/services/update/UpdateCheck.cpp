/*
 * Looks for a newer program version on the update site and puts the help pages in place for
 * offline use. Both commands first fetch a small INI file into a temporary copy, on a worker
 * thread while the window keeps painting, and then download the larger file through a dialog.
 * Digests have to be read before the temporary copy is removed, and a download has to pass Verify
 * before it is started or unpacked. The update command can end by closing the frame; the help
 * command ends by swapping folders and turning a setting on.
 */
#include "UpdateCheck.h"

#include "HTTPDownloadDlg.h"
#include "HttpClient.h"
#include "IniFile.h"
#include "LumevoApp.h"
#include "Services.h"
#include "WaitCursor.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <thread>
#include <zip.h>

const char* const CUpdateCheck::kVersionFile = "version_tessary2.ini";
const char* const CUpdateCheck::kSection = "Tessary Update";

namespace {
// Used both for the remote name under downloads/ and for the local copy, so the two cannot differ.
const QString kSetupName = QStringLiteral("TessarySetup.exe");
const QString kHelpPackageName = QStringLiteral("TessaryHelpDocumentation.zip");
// 1,048,576 bytes; a longer reply is refused while it arrives, before it can fill the disk.
constexpr qint64 kMaxVersionFileBytes = 1024 * 1024;

// A missing key yields an empty string, which parseVersion rejects as a version and Verify rejects
// as a digest.
QString profileString(const QString& key, const QString& path) {
    return CIniFile::GetPrivateProfileString(QString::fromLatin1(CUpdateCheck::kSection), key, QString(), 260,
                                             path);
}

// "23.04" and the like: one decimal number and nothing else.
bool parseVersion(const QString& text, double& value) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    if (!number.match(text).hasMatch()) return false;
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok;
}

// Runs the request on a worker thread while this thread goes on painting and
// running its timers; the user's input waits, so no second command starts meanwhile.
CHttpClient::Result performAway(CHttpClient& client, const CHttpRequest& request,
                                const CHttpClient::Handler& handler) {
    QEventLoop loop;
    CHttpClient::Result result = CHttpClient::Result::Failed;
    std::thread worker([&] {
        result = client.Perform(request, handler);
        // Queued, so a worker that finishes before exec starts still ends the loop: the event
        // waits until the loop runs. A direct quit at that moment would be lost and exec would
        // never return.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The join makes the worker's write to result visible here, and it keeps loop and the captured
    // references alive until the thread is done.
    worker.join();
    return result;
}

// A name inside the help package that stays inside the folder it is unpacked into.
bool isSafeEntryName(const QString& name) {
    // A leading slash makes a path absolute; on Windows a backslash separates folders and a colon
    // follows a drive letter, so a name with either is refused on every platform.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')))
        return false;
    // Whole parts are compared: "a/../b.html" is refused although it would stay inside, while
    // "..a/b.html" is accepted.
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (part == QLatin1String("..") || part == QLatin1String(".")) return false;
    return true;
}
} // namespace

struct CUpdateCheck::VersionFile {
    QString path; // the local copy, deleted by the caller
    // How the version file itself arrived, since a digest is worth no more than the connection
    // that brought it.
    bool secure = false;
};

CUpdateCheck::CUpdateCheck(CLumevoApp& app) : m_app(app) {}

QString CUpdateCheck::GetUpdateSite() const {
    // The maker's site is configurable; the default is a placeholder, never a guessed address.
    QString site = m_app.GetStringSetting(QStringLiteral("Preferences"), QStringLiteral("UpdateSiteAddress"),
                                          QStringLiteral("https://tessary.example/update/"));
    // File names are appended straight to the site, so without the slash "update" and "downloads/"
    // would run together.
    if (!site.endsWith(QLatin1Char('/'))) site += QLatin1Char('/');
    return site;
}

double CUpdateCheck::GetOwnVersion() const {
    // A version given through SetOwnVersion wins over both texts below.
    if (m_ownVersionSet) return m_ownVersion;
    double version = 0.0;
    if (parseVersion(m_app.LoadString(12044), version)) return version;
    // Used when string 12044 is not a plain number. If this text does not match either, the
    // version stays 0.0 and any published version of 0.01 or more counts as newer.
    parseVersion(QStringLiteral(TESSARY_VERSION), version);
    return version;
}

QString CUpdateCheck::GetErrorLogPath() const {
    return QDir(m_app.GetWorkingFolder()).filePath(QStringLiteral("TessaryErrorLog.txt"));
}

void CUpdateCheck::WriteLog(QFile& log, const QString& site, const QString& detail) const {
    const QString date = m_app.GetRuntimeLocale().toString(CServices::clock().today(), QLocale::LongFormat);
    // Written as UTF-8 because the long date form can hold month and day names outside ASCII.
    log.write(QStringLiteral("%1 URL: %2 %3\n").arg(date, site, detail).toUtf8());
    log.flush();
}

// On success the caller owns the file at version.path and has to delete it. On failure logError
// carries the reason, except when the temporary file could not be opened: then no request was made
// and logError stays empty.
bool CUpdateCheck::FetchVersionFile(const QString& site, VersionFile& version, QString& logError) {
    CHttpRequest request;
    // The quoted parts of the format are literal, so the query changes with every second and a
    // cache on the way finds no stored reply for it. noCache asks for the same thing in the
    // request.
    request.url = QUrl(site + QString::fromLatin1(kVersionFile) +
                       CServices::clock().now().toString(QStringLiteral("'?timestamp='ddMMyyyy-HHmmss")));
    request.noCache = true;
    request.caFile = m_caFile;
    request.connectTimeoutSeconds = m_connectSeconds;
    request.stallTimeoutSeconds = m_stallSeconds;

    version.path = CLumevoApp::GetTempFilePath();
    QFile copy(version.path);
    if (version.path.isEmpty() || !copy.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;

    qint64 written = 0;
    bool writeFailed = false;
    CHttpClient::Handler handler;
    // The callback writes to locals of this function; that works because performAway returns only
    // after the worker has ended.
    handler.onData = [&](const char* data, qint64 size) {
        written += size;
        // The total is checked before writing, so the chunk that crosses the limit is not stored.
        // Too much data and a short write share one flag and one error text.
        if (written > kMaxVersionFileBytes || copy.write(data, size) != size) {
            writeFailed = true;
            return false;
        }
        return true;
    };
    CHttpClient client;
    const CHttpClient::Result result = performAway(client, request, handler);
    // Closed before anything else so that buffered data reaches the disk for the INI reader, and
    // because Windows does not delete a file that is still open.
    copy.close();
    if (result != CHttpClient::Result::Completed) {
        logError = QStringLiteral("Error: %1")
                       .arg(writeFailed ? QStringLiteral("The version file could not be stored.")
                                        : client.ErrorText());
        QFile::remove(version.path);
        return false;
    }
    const int status = client.LastResponse().status;
    // Completed only says that the transfer ended. A 404 page also arrives in full, and it must
    // not be read as a version file.
    if (status < 200 || status > 299) {
        logError = QStringLiteral("Error Status Code: %1").arg(status);
        QFile::remove(version.path);
        return false;
    }
    version.secure = client.LastResponse().Secure();
    return true;
}

bool CUpdateCheck::Verify(const QString& path, bool versionSecure, bool fileSecure,
                          const QString& digest) const {
    // A version file without a digest for the download means refusal, not a skipped test; the same
    // goes for either file having come without HTTPS.
    if (!versionSecure || !fileSecure || digest.trimmed().isEmpty()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the device to its end in pieces, so a large installer is not held in memory whole.
    if (!hash.addData(&file)) return false;
    // toHex gives lower case; published digests may be in upper case or carry spaces around them.
    return QString::fromLatin1(hash.result().toHex()).compare(digest.trimmed(), Qt::CaseInsensitive) == 0;
}

bool CUpdateCheck::DownloadFile(IUpdateFrame& frame, const QString& address, const QString& folder,
                                const QString& fileName, bool* secure) {
    CHTTPDownloadDlg dialog(frame.Window());
    if (!QFileInfo::exists(folder) && !QDir().mkpath(folder))
        throw CUserException("The folder could not be created: " +
                             QDir::toNativeSeparators(folder).toStdString());
    dialog.SetURLToDownload(address);
    dialog.SetFileToDownloadInto(QDir(folder).filePath(fileName));
    dialog.SetCaFile(m_caFile);
    const bool completed = dialog.exec() == QDialog::Accepted;
    // A cancelled or failed download reports false here, whatever connection it used.
    if (secure) *secure = completed && dialog.CameOverHttps();
    return completed;
}

// The return value and answered are separate: declining the update gives false with answered true,
// while a site that could not be read gives false with answered false, which lets the caller go on
// to another site or offer the log.
bool CUpdateCheck::CheckForUpdates(IUpdateFrame& frame, const QString& site, QString& setupPath,
                                   QFile& errorLog, bool& answered) {
    WaitCursor wait;
    const double ownVersion = GetOwnVersion();

    VersionFile version;
    QString logError;
    if (!FetchVersionFile(site, version, logError)) {
        if (!logError.isEmpty()) WriteLog(errorLog, site, logError);
        return false;
    }

    const QString latestText = profileString(QStringLiteral("LatestVersion"), version.path);
    const QString latestString = profileString(QStringLiteral("LatestVersionString"), version.path);
    double latest = 0.0;
    // Without a usable number the site counts as not having answered, so answered stays false.
    if (!parseVersion(latestText, latest)) {
        QFile::remove(version.path);
        return false;
    }
    // Versions have two decimals, so a published 23.041 is taken as 23.04. The own version is not
    // rounded.
    latest = std::round(latest * 100.0) / 100.0;
    const double difference = latest - ownVersion;

    bool downloaded = false;
    try {
        // Decimal fractions are inexact in a double, so equality means less than half a hundredth
        // apart. With 23.04 installed, 23.04 is the same version, and 23.05 differs by about 0.01
        // and is newer.
        if (std::fabs(difference) < 0.005) {
            CServices::message(m_app.FormatString(12046, {latestString}), MsgIcon::Information,
                               MsgButtons::Ok, 12046);
        } else if (difference < -0.005) {
            CServices::message(m_app.LoadString(13048), MsgIcon::Information, MsgButtons::Ok, 13048);
        } else {
            const int languages = CIniFile::GetPrivateProfileInt(
                QString::fromLatin1(kSection), QStringLiteral("Languages"), 0, version.path);
            const QString ownLanguage = m_app.GetLanguageCode();
            bool available = false;
            // Reads Language1, Language2 and so on up to the count, stopping at the first match. A
            // missing count is 0, which leaves the language unavailable.
            for (int i = 1; i <= languages && !available; ++i)
                available = profileString(QStringLiteral("Language%1").arg(i), version.path) == ownLanguage;
            // Differences between the limits were handled above, so the first test only catches a
            // value exactly on the edge; otherwise the language decides.
            if (difference <= 0.005 || !available) {
                CServices::message(m_app.FormatString(5011, {latest}), MsgIcon::Information, MsgButtons::Ok,
                                   5011);
            } else if (CServices::message(m_app.FormatString(12047, {latestString}), MsgIcon::Question,
                                          MsgButtons::YesNo, 12047) == IDYES) {
                const QString folder = QDir(m_app.GetWorkingFolder()).filePath(QStringLiteral("AutoUpdate"));
                if (!QFileInfo::exists(folder) && !QDir().mkpath(folder))
                    throw CUserException("The folder could not be created: " +
                                         QDir::toNativeSeparators(folder).toStdString());
                bool secure = false;
                const QString digest = profileString(QStringLiteral("InstallerSHA256"), version.path);
                // Set before the download, because from here on the user has seen a result: if
                // DownloadFile throws, the error is logged but the question about the log is not
                // asked. A failure to create the folder just above still leads to that question.
                answered = true;
                if (DownloadFile(frame, site + QStringLiteral("downloads/") + kSetupName, folder, kSetupName,
                                 &secure)) {
                    const QString path = QDir(folder).filePath(kSetupName);
                    if (Verify(path, version.secure, secure, digest)) {
                        CServices::message(m_app.LoadString(12112), MsgIcon::Information, MsgButtons::Ok,
                                           12112);
                        setupPath = path;
                        downloaded = true;
                    } else {
                        // Deleted before the message appears, so the refused file is not lying in
                        // the folder while the user reads it.
                        QFile::remove(path);
                        CServices::message(
                            QStringLiteral("The downloaded setup file could not be verified as the maker's, "
                                           "so it will not be run. It has been deleted."),
                            MsgIcon::Error);
                    }
                }
            }
        }
        // Reached by every branch that does not throw, including a declined offer.
        answered = true;
    } catch (const CUserException& exception) {
        WriteLog(errorLog, site, QStringLiteral("Error: %1").arg(QString::fromStdString(exception.what())));
    }
    // Runs after the exception handler too; other exception types are not caught here and pass it
    // by.
    QFile::remove(version.path);
    return downloaded;
}

void CUpdateCheck::OnCheckForUpdates(IUpdateFrame& frame) {
    WaitCursor wait;
    const QString logPath = GetErrorLogPath();
    QFile log(logPath);
    // Truncated on opening, so the log describes the latest check only.
    log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);

    QString setupPath;
    bool answered = false;
    const QStringList sites{GetUpdateSite()};
    bool downloaded = false;
    for (const QString& site : sites) {
        downloaded = CheckForUpdates(frame, site, setupPath, log, answered);
        // An answer from one site settles the matter, even if nothing was downloaded; only silence
        // or an error moves on to the next entry.
        if (downloaded || answered) break;
    }
    log.close();

    if (downloaded) {
        if (!m_installerCanRun) {
            // Nothing here can run it; the user is shown where it is.
            m_app.OpenInShell(QFileInfo(setupPath).absolutePath(), true);
        } else if (frame.SaveAllModified()) {
            // Reached only once everything modified has been saved. If saving is refused, the
            // program stays open and the message below gives the setup file's path for later use.
            frame.ClearReportsModified();
            m_app.OpenInShell(setupPath, true);
            frame.Close();
        } else {
            CServices::message(m_app.FormatString(12297, {QDir::toNativeSeparators(setupPath)}),
                               MsgIcon::Information, MsgButtons::Ok, 12297);
        }
        return;
    }
    // Only a check that gave the user no result offers the log.
    if (!answered &&
        CServices::message(m_app.LoadString(12045), MsgIcon::Question, MsgButtons::YesNo, 12045) == IDYES)
        m_app.OpenOrSayWhere(QUrl::fromLocalFile(logPath));
}

// Unpacks into a staging folder first and touches the installed pages only when every entry has
// been written. Failures inside the loop leave through ok instead of returning, so the archive is
// closed on each path.
bool CUpdateCheck::InstallHelpPackage(const QString& package, QString& error) const {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(package).constData(), ZIP_RDONLY, &code);
    if (!archive) {
        error = QStringLiteral("The help package is not a ZIP archive.");
        return false;
    }
    const QDir programFolder(m_app.GetProgramFolder());
    // A folder cannot be renamed onto another volume, so the staging folder has to share one with
    // the help folder for the swap below.
    QTemporaryDir staging(programFolder.filePath(QStringLiteral("help-new-XXXXXX")));
    bool ok = staging.isValid();
    if (!ok) error = QStringLiteral("A folder for the help pages could not be created.");
    const zip_int64_t count = ok ? zip_get_num_entries(archive, 0) : 0;
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
            ok = false;
            break;
        }
        const QString name = QString::fromUtf8(stat.name);
        if (name.endsWith(QLatin1Char('/'))) continue; // folders come with their files
        if (!isSafeEntryName(name)) {
            error = QStringLiteral("The help package holds an entry outside its folder: %1").arg(name);
            ok = false;
            break;
        }
        const QString target = QDir(staging.path()).filePath(name);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile out(target);
        zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        ok = entry && out.open(QIODevice::WriteOnly);
        char buffer[65536];
        zip_int64_t read = 0;
        // zip_fread gives 0 at the end of an entry and a negative number on an error. If the entry
        // or the output could not be opened, the loop is skipped and read stays 0.
        while (ok && (read = zip_fread(entry, buffer, sizeof buffer)) > 0)
            ok = out.write(buffer, read) == read;
        if (read < 0) ok = false;
        if (entry) zip_fclose(entry);
        if (!ok) error = QStringLiteral("The help page %1 could not be unpacked.").arg(name);
    }
    // Closes the archive without writing anything back.
    zip_discard(archive);
    // Leaving here destroys staging, which deletes the partly unpacked pages.
    if (!ok) return false;

    // The new pages replace the old ones whole, or not at all.
    const QString helpFolder = m_app.GetLocalHelpFolder();
    const QString oldFolder = helpFolder + QStringLiteral(".old");
    // A leftover folder of this name would make the rename below fail.
    QDir(oldFolder).removeRecursively();
    const bool hadPages = QFileInfo::exists(helpFolder);
    if (hadPages && !QDir().rename(helpFolder, oldFolder)) {
        error = QStringLiteral("The old help pages could not be replaced.");
        return false;
    }
    if (!QDir().rename(staging.path(), helpFolder)) {
        // Puts the previous pages back, so a failed swap leaves the help as it was.
        if (hadPages) QDir().rename(oldFolder, helpFolder);
        error = QStringLiteral("The help pages could not be put in place.");
        return false;
    }
    // The folder now lives under the help folder's name, so staging has nothing left to clean up
    // at its old path.
    staging.setAutoRemove(false);
    QDir(oldFolder).removeRecursively();
    return true;
}

// Works as a switch: when offline help is on, it only turns the setting off and leaves the
// unpacked pages on disk.
void CUpdateCheck::OnUseLocalHelp(IUpdateFrame& frame) {
    if (m_app.GetDownloadHelpDocumentation()) {
        m_app.SetDownloadHelpDocumentation(false);
        return;
    }
    if (CServices::message(m_app.LoadString(308), MsgIcon::Question, MsgButtons::YesNo, 308) != IDYES) return;

    try {
        const QString site = GetUpdateSite();
        VersionFile version;
        QString logError;
        bool secure = false;
        const QString folder = m_app.GetWorkingFolder();
        const QString package = QDir(folder).filePath(kHelpPackageName);
        // The download is not started when the version file fails, since there would be no digest
        // to compare with.
        if (!FetchVersionFile(site, version, logError) ||
            !DownloadFile(frame, site + QStringLiteral("downloads/") + kHelpPackageName, folder,
                          kHelpPackageName, &secure)) {
            if (!version.path.isEmpty()) QFile::remove(version.path);
            // The version file's failure comes with the client's reason; the download dialog gave its own.
            QString text = QStringLiteral("Unable to download the Help Documentation.");
            if (!logError.isEmpty()) text += QStringLiteral("\n\n") + logError;
            CServices::message(text, MsgIcon::Error);
            return;
        }
        const QString digest = profileString(QStringLiteral("HelpDocumentationSHA256"), version.path);
        // The digest has been copied out, so the temporary file can go before any of the returns
        // below.
        QFile::remove(version.path);
        if (!Verify(package, version.secure, secure, digest)) {
            QFile::remove(package);
            CServices::message(
                QStringLiteral("The downloaded help documentation could not be verified as the "
                               "maker's, so it will not be installed. It has been deleted."),
                MsgIcon::Error);
            return;
        }
        QString error;
        // The outcome is kept until the package is deleted, because the package is removed whether
        // or not it could be installed.
        const bool installed = InstallHelpPackage(package, error);
        QFile file(package);
        if (!file.remove()) {
            CServices::message(QStringLiteral("Unable to delete the Help Documentation package.\n\nError: %1")
                                   .arg(file.errorString()),
                               MsgIcon::Error);
            return;
        }
        if (!installed) {
            CServices::message(
                QStringLiteral("Unable to install the Help Documentation.\n\nError: %1").arg(error),
                MsgIcon::Error);
            return;
        }
        // Turned on last, so the setting never points to pages that failed to install.
        m_app.SetDownloadHelpDocumentation(true);
        CServices::message(m_app.LoadString(307), MsgIcon::Information, MsgButtons::Ok, 307);
    } catch (const std::exception& exception) {
        CServices::message(
            QStringLiteral("There was an exception raised whilst trying to download and install the "
                           "Help Documentation.\n\nError: %1")
                .arg(QString::fromStdString(exception.what())),
            MsgIcon::Error);
    }
}
