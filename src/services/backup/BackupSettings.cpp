/*
 * Holds a snapshot of the backup settings, taken in the constructor. Setters change only the
 * members; WriteSettings stores them, and ReadSettings called again drops unsaved changes. The FTP
 * password is plain text in memory and enciphered in the settings. The last-backup date stays
 * outside the snapshot: its static methods go to the settings directly.
 */
#include "BackupSettings.h"

#include "ArchiveDate.h"
#include "LumevoApp.h"
#include "PreferencesSection.h"
#include "Services.h"

#include <QtEndian>
#include <cstring>

namespace {
const QString kLastBackup = QStringLiteral("BackupLastBackupDate");
} // namespace

CBackupSettings::CBackupSettings(CLumevoApp& app) : m_app(app) {
    ReadSettings();
}

void CBackupSettings::ReadSettings() {
    m_what = m_app.GetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownWhat"), 0);
    m_mode = m_app.GetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownMode"), 1);
    m_destination = m_app.GetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownTo"), 0);
    m_promptMode = m_app.GetNumberSetting(kPreferences, QStringLiteral("BackupPromptMode"), 0);
    m_localPath = m_app.GetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownLocalPath"),
                                         m_app.GetWorkingFolder());
    m_remotePath =
        m_app.GetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownRemotePath"), QString());
    m_host = m_app.GetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownHostname"), QString());
    m_user = m_app.GetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownUsername"), QString());
    const QString stored =
        m_app.GetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownPassword"), QString());
    // Cleared first so that a second read does not keep an old password when none is stored; an
    // empty entry is not passed to the decipher call.
    m_password.clear();
    if (!stored.isEmpty()) m_app.GetToolsLibrary().EncryptDecryptText(m_password, stored, false);
}

bool CBackupSettings::WriteSettings() {
    // Enciphered first: without a key nothing is stored, rather than a new host
    // with an empty password.
    QString sealed;
    // The flag true enciphers, where ReadSettings passes false to decipher.
    m_app.GetToolsLibrary().EncryptDecryptText(sealed, m_password, true);
    if (sealed.isEmpty()) return false;
    m_app.SetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownWhat"), m_what);
    m_app.SetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownMode"), m_mode);
    m_app.SetNumberSetting(kPreferences, QStringLiteral("BackupAtShutdownTo"), m_destination);
    m_app.SetNumberSetting(kPreferences, QStringLiteral("BackupPromptMode"), m_promptMode);
    m_app.SetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownLocalPath"), m_localPath);
    m_app.SetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownRemotePath"), m_remotePath);
    m_app.SetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownHostname"), m_host);
    m_app.SetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownUsername"), m_user);
    m_app.SetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownPassword"), sealed);
    return true;
}

void CBackupSettings::GetFtpLogin(QString& host, QString& user, QString& password) const {
    host = m_host;
    user = m_user;
    password = m_password;
}

void CBackupSettings::SetFtpLogin(const QString& host, const QString& user, const QString& password) {
    m_host = host;
    m_user = user;
    m_password = password;
}

// The stored value is the bit pattern of a double in little-endian order, counting days with the
// time as the fraction: 45000.5 is noon of day 45000. A value that FromOleDate rejects is treated
// like a missing one.
QDateTime CBackupSettings::GetLastBackupDate(CLumevoApp& app) {
    const auto bytes = app.Settings().GetBinary(kPreferences, kLastBackup);
    if (bytes && bytes->size() == 8) {
        const quint64 bits = qFromLittleEndian<quint64>(bytes->constData());
        double value = 0;
        // Copying the bytes moves the bit pattern unchanged; a cast would convert the integer's
        // value instead.
        std::memcpy(&value, &bits, sizeof value);
        QDate date;
        QTime time;
        if (CArchiveDate::FromOleDate(value, date, time)) return QDateTime(date, time);
    }
    return CServices::clock().now();
}

// Mirrors GetLastBackupDate: the same eight bytes in the same order, so a change to one needs the
// same change in the other. The entry is written at once, without WriteSettings.
void CBackupSettings::SetLastBackupDate(CLumevoApp& app, const QDateTime& when) {
    const double value = CArchiveDate::ToOleDate(when.date(), when.time());
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(8, '\0');
    qToLittleEndian(bits, bytes.data());
    app.Settings().SetBinary(kPreferences, kLastBackup, bytes);
}
