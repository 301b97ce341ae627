/*
 * Writes a UTF-16 INI file and reads single values from it as text and as numbers, including
 * values that are missing, too long or not numeric.
 */
#include "LumevoApp.h"
#include "TestEnvironment.h"

#include <QDir>

using IniSettingsTest = TessaryTest;

TEST_F(IniSettingsTest, ReadsOneValueOfAnExchangeFile) {
    const QString path = QDir(tempDir()).filePath(QStringLiteral("Congregation.INI"));
    QByteArray file("\xFF\xFE", 2);
    const QString text = QStringLiteral("[Speaker1]\r\nName=A. Brother\r\nNumberTalks= 12x\r\nNotes=") +
                         QString(300, QLatin1Char('n')) + QStringLiteral("\r\nMemo1=\"quoted\"\r\n");
    for (QChar c : text)
        file.append(reinterpret_cast<const char*>(&c), 2); // little-endian host
    writeAll(path, file);

    // Section and key names match regardless of case: this finds [Speaker1], and NAME finds Name.
    const QString s = QStringLiteral("speaker1");
    EXPECT_EQ(CLumevoApp::GetIniString(s, QStringLiteral("NAME"), path), QStringLiteral("A. Brother"));
    // The file holds 300 characters, but a read returns at most 259.
    EXPECT_EQ(CLumevoApp::GetIniString(s, QStringLiteral("Notes"), path), QString(259, QLatin1Char('n')));
    // The enclosing quotes are dropped.
    EXPECT_EQ(CLumevoApp::GetIniString(s, QStringLiteral("Memo1"), path), QStringLiteral("quoted"));
    EXPECT_EQ(CLumevoApp::GetIniString(s, QStringLiteral("Missing"), path), QString());
    // The leading space is skipped and reading stops at the x, so " 12x" gives 12.
    EXPECT_EQ(CLumevoApp::GetIniInt(s, QStringLiteral("NumberTalks"), path), 12);
    EXPECT_EQ(CLumevoApp::GetIniInt(s, QStringLiteral("Name"), path), 0);
    EXPECT_EQ(CLumevoApp::GetIniInt(s, QStringLiteral("Missing"), path), 0);
    // A file that does not exist reads like a missing key.
    EXPECT_EQ(CLumevoApp::GetIniInt(QStringLiteral("Speaker2"), QStringLiteral("NumberTalks"),
                                    QDir(tempDir()).filePath(QStringLiteral("none.INI"))),
              0);
}
