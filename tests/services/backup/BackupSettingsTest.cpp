/*
 * Checks that an FTP password is enciphered in the preferences and comes back as typed, and that a
 * write without a key stores nothing.
 */
#include "BackupSettings.h"
#include "PreferencesSection.h"
#include "TestEnvironment.h"

namespace {

using BackupSettingsTest = AppTest;

TEST_F(BackupSettingsTest, EveryPasswordIsStoredEncipheredAndComesBack) {
    ASSERT_TRUE(app().CreateToolsLibrary().isEmpty());
    // The empty password is enciphered as well, so even then the stored text is not empty and does
    // not give away that no password was typed.
    for (const QString& typed : {QStringLiteral("pa ss:word@1"), QString()}) {
        CBackupSettings settings(app());
        settings.SetFtpLogin(QStringLiteral("ftp.example"), QStringLiteral("me"), typed);
        ASSERT_TRUE(settings.WriteSettings());
        const QString stored =
            app().GetStringSetting(kPreferences, QStringLiteral("BackupAtShutdownPassword"), QString());
        EXPECT_FALSE(stored.isEmpty()) << typed.toStdString();
        EXPECT_NE(stored, typed);
        QString host, user, password;
        // A new object has to read from the preferences, so the values cannot come from the first
        // object's memory.
        CBackupSettings(app()).GetFtpLogin(host, user, password);
        EXPECT_EQ(password, typed);
        EXPECT_EQ(host, QStringLiteral("ftp.example"));
    }
}

TEST_F(BackupSettingsTest, WithoutAKeyNothingIsStored) {
    // The tools library was never created, so it has no key to encipher with.
    CBackupSettings settings(app());
    settings.SetBackupWhat(2);
    settings.SetFtpLogin(QStringLiteral("ftp.example"), QStringLiteral("me"), QStringLiteral("secret"));
    EXPECT_FALSE(settings.WriteSettings());
    for (const char* name : {"BackupAtShutdownWhat", "BackupAtShutdownHostname", "BackupAtShutdownUsername",
                             "BackupAtShutdownPassword", "BackupAtShutdownLocalPath"})
        EXPECT_EQ(app().GetStringSetting(kPreferences, QString::fromLatin1(name), QStringLiteral("<none>")),
                  QStringLiteral("<none>"))
            << name;
}

} // namespace
