/*
 * Checks how CShellFileTypes writes and removes a desktop entry and a MIME type under a share
 * folder, and how it quotes a program path for the Exec key. The first test drives Register and
 * Unregister in process on a folder of its own, the second compares strings without touching a
 * file, and the last starts the real program with a switch and looks at the files from outside.
 * The two tests that touch files are left out on Windows.
 */
#include "TestEnvironment.h"

#include "ShellFileTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using ShellFileTypesTest = TessaryTest;

#ifndef Q_OS_WIN
TEST_F(ShellFileTypesTest, RegisterWritesTheDesktopEntryAndMimeTypeOnce) {
    const QString folder = QDir(tempDir()).filePath(QStringLiteral("share"));
    const CShellFileTypes types(folder);
    // The space in the path makes the quotes in the Exec line matter: without them the command
    // would be split after /opt/Tessary.
    ASSERT_TRUE(types.Register(QStringLiteral("/opt/Tessary 2/tessary")));
    const QByteArray entry = readAll(types.DesktopEntryPath());
    EXPECT_TRUE(entry.contains("Exec=\"/opt/Tessary 2/tessary\" %f\n")) << entry.constData();
    EXPECT_TRUE(entry.contains("MimeType=application/x-tessary-report;\n"));
    const QByteArray mime = readAll(types.MimeTypePath());
    EXPECT_TRUE(mime.contains("<mime-type type=\"application/x-tessary-report\">"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.zvd\"/>"));
    // Programs launched so far; a second Register that finds nothing to change must not add to
    // this number.
    const qsizetype refreshed = launcher().launches().size();

    // Entries that are right already stay as they are.
    const QDateTime written = QFileInfo(types.DesktopEntryPath()).lastModified();
    ASSERT_TRUE(types.Register(QStringLiteral("/opt/Tessary 2/tessary")));
    EXPECT_EQ(QFileInfo(types.DesktopEntryPath()).lastModified(), written);
    EXPECT_EQ(launcher().launches().size(), refreshed);

    ASSERT_TRUE(types.Unregister());
    EXPECT_FALSE(QFileInfo::exists(types.DesktopEntryPath()));
    EXPECT_FALSE(QFileInfo::exists(types.MimeTypePath()));
}
#endif

TEST(ShellFileTypesQuoting, ReservedCharactersOfTheExecKeyAreEscaped) {
    // Inside the quotes a double quote, $, backtick and backslash each get a backslash in front. A
    // % is doubled instead, because a single one starts a field code such as %f: /x/100%/t ends in
    // 100%%/t. A space needs no escape.
    const struct {
        const char* path;
        const char* quoted;
    } cases[] = {
        {"/usr/bin/tessary", "\"/usr/bin/tessary\""},
        {"/home/a b/tessary", "\"/home/a b/tessary\""},
        {"/x/\"q\"/t", "\"/x/\\\"q\\\"/t\""},
        {"/x/$HOME/`id`/t", "\"/x/\\$HOME/\\`id\\`/t\""},
        {"/x/100%/t", "\"/x/100%%/t\""},
        {"/x\\y/t", "\"/x\\\\y/t\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CShellFileTypes::QuoteExecArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.quoted))
            << c.path;
    // In the file a backslash of the quoting is written twice again.
    EXPECT_TRUE(CShellFileTypes::DesktopEntry(QStringLiteral("/x/\"q\"/t"))
                    .contains("Exec=\"/x/\\\\\"q\\\\\"/t\" %f"));
}

#ifndef Q_OS_WIN
// "/Register" and "/Unregister" do their work and end the program.
TEST_F(ShellFileTypesTest, RegisterAndUnregisterSwitchesEndTheProgram) {
    // The program started below inherits this variable through the copied environment, so both
    // processes mean the same two files.
    const QString share = qEnvironmentVariable("XDG_DATA_HOME");
    const CShellFileTypes types(share);
    ASSERT_TRUE(QDir(programDir()).mkpath(QStringLiteral("Databases")));
    const QDir built = QFileInfo(QStringLiteral(TESSARY_EXECUTABLE)).dir();
    ASSERT_TRUE(QFile::copy(built.filePath(QStringLiteral("Databases/English.mdb")),
                            QDir(programDir()).filePath(QStringLiteral("Databases/English.mdb"))));
    for (const char* name : {"OutlineDates.ini", "Colour.CSS", "Simple.CSS", "Simple-12pt.CSS"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/resources/common/") + QLatin1String(name),
                                QDir(commonDir()).filePath(QLatin1String(name))));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsDir());
    environment.insert(QStringLiteral("TESSARY_INSTANCE_DIR"),
                       QDir(tempDir()).filePath(QStringLiteral("run")));
    const struct {
        const char* option;
        bool registered;
    } cases[] = {{"/Register", true}, {"/Unregister", false}};
    // The order matters: /Unregister can prove a removal only because /Register has just left the
    // files there.
    for (const auto& c : cases) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TESSARY_EXECUTABLE), {QLatin1String(c.option)});
        // A program that stayed open after its switch would run into the 30 second limit and stop
        // the test here.
        ASSERT_TRUE(program.waitForFinished(30000)) << c.option;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.option;
        EXPECT_EQ(program.exitCode(), 0) << c.option;
        EXPECT_EQ(QFileInfo::exists(types.DesktopEntryPath()), c.registered) << c.option;
        EXPECT_EQ(QFileInfo::exists(types.MimeTypePath()), c.registered) << c.option;
    }
}
#endif
