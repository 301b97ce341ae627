#pragma once
#include "UpdateService.h"

#include <QString>
#include <stdexcept>

class CLumevoApp;
class QFile;
class QWidget;

// The update check ("Check For Updates") and the download of the help
// documentation ("Make Help Documentation available offline").
//
// A downloaded file is used only when the version file and the file itself
// came over HTTPS and the file's SHA-256 equals the version file's digest for
// it; otherwise the user is told and the file is deleted.
class CUpdateCheck {
public:
    // The limits of the talk-title download: a site that connects and stays
    // silent ends the fetch of the version file as a network error does.
    static constexpr int kConnectTimeoutSeconds = 30;
    static constexpr int kStallTimeoutSeconds = 60;

    // A folder could not be made, or similar; the text is the system's reason.
    class CUserException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    explicit CUpdateCheck(CLumevoApp& app);

    // The update site, a setting ending with "/".
    QString GetUpdateSite() const;
    // The program's version: the number in the text of string 12044.
    double GetOwnVersion() const;
    void SetOwnVersion(double version) {
        m_ownVersion = version;
        m_ownVersionSet = true;
    }
    // Certificates to trust instead of the system's (a PEM file).
    void SetCaFile(const QString& path) { m_caFile = path; }
    // Whether a downloaded installer can be started here; where it cannot, the
    // folder holding it is shown instead and the program keeps running.
    void SetInstallerCanRun(bool canRun) { m_installerCanRun = canRun; }
    void SetTimeouts(int connectSeconds, int stallSeconds) {
        m_connectSeconds = connectSeconds;
        m_stallSeconds = stallSeconds;
    }

    // The commands.
    void OnCheckForUpdates(IUpdateFrame& frame);
    void OnUseLocalHelp(IUpdateFrame& frame);

    // One site: true only when an installer was downloaded and verified; then
    // setupPath names it. answered is set when the user was shown a result.
    bool CheckForUpdates(IUpdateFrame& frame, const QString& site, QString& setupPath, QFile& errorLog,
                         bool& answered);
    // Runs the download dialog; true when it completed. secure tells whether
    // the file came over HTTPS. Throws CUserException when the folder cannot be made.
    bool DownloadFile(IUpdateFrame& frame, const QString& address, const QString& folder,
                      const QString& fileName, bool* secure);

    QString GetErrorLogPath() const;

    static const char* const kVersionFile;
    static const char* const kSection;

private:
    struct VersionFile;
    bool FetchVersionFile(const QString& site, VersionFile& version, QString& logError);
    bool Verify(const QString& path, bool versionSecure, bool fileSecure, const QString& digest) const;
    void WriteLog(QFile& log, const QString& site, const QString& detail) const;
    bool InstallHelpPackage(const QString& package, QString& error) const;

    CLumevoApp& m_app;
    double m_ownVersion = 0.0;
    bool m_ownVersionSet = false;
    QString m_caFile;
    int m_connectSeconds = kConnectTimeoutSeconds;
    int m_stallSeconds = kStallTimeoutSeconds;
#ifdef Q_OS_WIN
    bool m_installerCanRun = true;
#else
    bool m_installerCanRun = false;
#endif
};
