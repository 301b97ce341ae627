/*
 * Drives the application object's shell, help, launch and error methods and then reads what two
 * recorders stored: messages() for questions and dialogs, launcher() for opened targets and
 * started programs. An answer to a question is queued in the message recorder before the call that
 * asks it. The help and sibling program tests also write machine-wide settings through QSettings,
 * because the application looks there when it decides. Records pile up within a test, so loops
 * clear the messages and count launches from a starting size.
 */
#include "LumevoApp.h"
#include "TaskDialog.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QUrl>
#include <cerrno>

namespace {
// Writes to the system scope, which is separate from the user scope, so a test can set a machine
// default while the user's own value stays absent. sync() writes the value out before the
// application reads it.
void setMachineValue(const QString& organisation, const QString& application, const QString& key,
                     const QVariant& value) {
    QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, organisation, application);
    machine.setValue(key, value);
    machine.sync();
}
} // namespace

using ShellTest = AppTest;

// Web and mail addresses, the working folder and files in it open without a question. Other
// targets open silently only when the caller says the program made them; the rest need a Yes.
TEST_F(ShellTest, OpenInShellAsksBeforeOpeningForeignTargets) {
    const QString ours = QDir(app().GetWorkingFolder()).filePath(QStringLiteral("TessaryErrorLog.txt"));
    const QString foreign = QDir(tempDir()).filePath(QStringLiteral("export.htm"));
    writeAll(ours, "log");
    writeAll(foreign, "<html/>");
    struct Case {
        QString target;
        bool madeByProgram;
        int answer;     // 0: no question expected
        QString opened; // empty: nothing opened
    };
    // The export.htm file appears three times to separate the rules: flagged as made by the
    // program it opens unasked, unflagged with IDNO it gives one question and no launch, and
    // unflagged with IDYES one question and one launch.
    const Case cases[] = {
        {QStringLiteral("https://tessary.example/news"), false, 0,
         QStringLiteral("https://tessary.example/news")},
        {QStringLiteral("http://tessary.example/"), false, 0, QStringLiteral("http://tessary.example/")},
        {QStringLiteral("mailto:someone@tessary.example"), false, 0,
         QStringLiteral("mailto:someone@tessary.example")},
        {ours, false, 0, QUrl::fromLocalFile(ours).toString()},
        {app().GetWorkingFolder(), false, 0, QUrl::fromLocalFile(app().GetWorkingFolder()).toString()},
        {foreign, true, 0, QUrl::fromLocalFile(foreign).toString()},
        {foreign, false, IDNO, QString()},
        {foreign, false, IDYES, QUrl::fromLocalFile(foreign).toString()},
        {QStringLiteral("ftp://files.example/setup.exe"), false, IDNO, QString()},
        {QStringLiteral("file:///usr/bin/xterm"), false, IDNO, QString()},
        {QStringLiteral("javascript:alert(1)"), false, IDNO, QString()},
        {QStringLiteral("ssh://host.example"), false, IDYES, QStringLiteral("ssh://host.example")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // Questions are counted from zero in each case, while launches are compared with the size
        // taken just before the call.
        messages().clear();
        const qsizetype before = launcher().launches().size();
        // The answer has to be queued first, because OpenInShell asks and acts on the reply within
        // the one call.
        if (c.answer) messages().pushAnswer(c.answer);

        // The return value tells whether something was opened, so a refused question gives false.
        EXPECT_EQ(app().OpenInShell(c.target, c.madeByProgram), !c.opened.isEmpty());
        if (c.answer) {
            ASSERT_EQ(messages().requests().size(), 1);
            EXPECT_EQ(messages().requests().front().buttons, MsgButtons::YesNo);
            // The question must show the target exactly as it was passed in, so that the user can
            // judge what would be opened.
            EXPECT_TRUE(messages().requests().front().text.contains(c.target));
        } else {
            EXPECT_TRUE(messages().requests().isEmpty());
        }
        if (c.opened.isEmpty()) {
            EXPECT_EQ(launcher().launches().size(), before);
        } else {
            ASSERT_EQ(launcher().launches().size(), before + 1);
            EXPECT_EQ(launcher().launches().back().kind, LaunchRecord::Open);
            EXPECT_EQ(launcher().launches().back().target, c.opened);
        }
    }
}

// Online pages keep the .html name, while installed pages end in .htm. A fragment has to survive
// that change: zvq-database-security.html#ADD becomes zvq-database-security.htm#ADD, so the
// extension is replaced before the # and not at the end of the string.
TEST_F(ShellTest, HelpTopicOpensOnlineOrLocally) {
    const QString online = QStringLiteral("https://tessary.example/help-zvq/");
    const QString local =
        QUrl::fromLocalFile(QDir(programDir()).filePath(QStringLiteral("help/"))).toString();
    const struct {
        const char* topic;
        bool installed;
        QString opened;
    } cases[] = {
        {"zvq-brothers.html", false, online + QStringLiteral("zvq-brothers.html")},
        {"zvq-database-security.html#ADD", false, online + QStringLiteral("zvq-database-security.html#ADD")},
        {"zvq-brothers.html", true, local + QStringLiteral("zvq-brothers.htm")},
        {"zvq-database-security.html#ADD", true, local + QStringLiteral("zvq-database-security.htm#ADD")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.topic << (c.installed ? " installed" : " online"));
        // Set on each pass, since the choice made by the previous pass would otherwise still hold.
        app().SetDownloadHelpDocumentation(c.installed);
        const qsizetype before = launcher().launches().size();
        app().ShowHelpTopic(QString::fromLatin1(c.topic));
        ASSERT_EQ(launcher().launches().size(), before + 1);
        EXPECT_EQ(launcher().launches().back().target, c.opened);
    }
}

// The steps must stay in this order: the first two need the user's value to be absent, and the
// setter call later creates it.
TEST_F(ShellTest, HelpIsLocalByTheUsersValueElseTheMachinesValue) {
    const QString topic = QStringLiteral("zvq-brothers.html");
    // With neither value present the answer is false, which means the online pages.
    EXPECT_FALSE(app().GetDownloadHelpDocumentation());
    // The per-user value absent and the machine-wide value 1: the installed pages.
    setMachineValue(QStringLiteral("Lumevo"), QStringLiteral("Tessary"),
                    QStringLiteral("Preferences/DownloadHelpDocumentation"), 1);
    EXPECT_TRUE(app().GetDownloadHelpDocumentation());
    app().ShowHelpTopic(topic);
    ASSERT_EQ(launcher().launches().size(), 1);
    EXPECT_TRUE(launcher().launches().back().target.startsWith(QStringLiteral("file://")));

    // The user's own value wins over the machine's.
    app().SetDownloadHelpDocumentation(false);
    // A stored false differs from no value. If false were treated as absent, the machine's 1 would
    // win here.
    EXPECT_FALSE(app().GetDownloadHelpDocumentation());
    app().ShowHelpTopic(topic);
    EXPECT_TRUE(launcher().launches().back().target.startsWith(QStringLiteral("https://")));
}

// The launcher records the program and its arguments separately, with the kind Wait in place of
// the Open used for shell targets.
TEST_F(ShellTest, RunAndWaitGoesThroughTheLauncher) {
    EXPECT_TRUE(app().RunAndWait(QStringLiteral("/opt/setup"), {QStringLiteral("/S")}));
    ASSERT_EQ(launcher().launches().size(), 1);
    EXPECT_EQ(launcher().launches().front().kind, LaunchRecord::Wait);
    EXPECT_EQ(launcher().launches().front().target, QStringLiteral("/opt/setup"));
    EXPECT_EQ(launcher().launches().front().arguments, QStringList{QStringLiteral("/S")});
    // Makes the launcher report failure from here on, to show that RunAndWait passes its result
    // back to the caller.
    launcher().result = false;
    EXPECT_FALSE(app().RunAndWait(QStringLiteral("/opt/missing"), {}));
}

// Covers the three shapes of the text: one path on its own line, two paths labelled as source and
// target, and a code without a known message. In the last shape the message is empty but its blank
// line stays, so the text begins with two line breaks.
TEST_F(ShellTest, WindowsErrorDialogForms) {
    const QChar nbsp(0x00A0);
    struct Case {
        DWORD code;
        QString first, second, expected;
    };
    // Both %1 markers are filled by the single arg() call, which puts the no-break space after
    // each label.
    const Case cases[] = {
        {ENOENT, QStringLiteral("/m/a.ini"), QString(),
         QStringLiteral("No such file or directory\n\n/m/a.ini\n\nTessary will now close down.")},
        {EACCES, QStringLiteral("/m/a.ini"), QStringLiteral("/d/a.ini"),
         QStringLiteral(
             "Permission denied\n\nSource file:%1/m/a.ini\nTarget file:%1/d/a.ini\n\nTessary will now "
             "close down.")
             .arg(nbsp)},
        {999999, QStringLiteral("/m/a.ini"), QString(),
         QStringLiteral("\n\n/m/a.ini\n\nTessary will now close down.")},
    };
    for (const Case& c : cases) {
        messages().clear();
        // The number 312 selects the main instruction and is also kept in the request as stringId.
        app().ShowWindowsError(c.code, 312, c.first, c.second);
        ASSERT_EQ(messages().requests().size(), 1);
        const MessageRequest& request = messages().requests().front();
        EXPECT_EQ(request.text, c.expected);
        EXPECT_TRUE(request.isTaskDialog);
        EXPECT_TRUE(request.wide);
        EXPECT_EQ(request.mainInstruction, QStringLiteral("Creating Working Data Folder"));
        EXPECT_EQ(request.stringId, 312);
        EXPECT_EQ(request.buttons, MsgButtons::Ok);
        EXPECT_EQ(request.icon, MsgIcon::Error);
        EXPECT_EQ(request.caption, QStringLiteral("Tessary"));
        EXPECT_EQ(request.footer, app().LoadString(314));
        EXPECT_TRUE(request.footer.contains(QStringLiteral("mailto:")));
    }
    EXPECT_EQ(CLumevoApp::GetErrorText(ENOENT), QStringLiteral("No such file or directory"));
    EXPECT_TRUE(CLumevoApp::GetErrorText(999999).isEmpty());

    messages().clear();
    // Set after the recorder is cleared, because library calls in between may change errno.
    errno = EACCES;
    app().ShowLastError();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().front().text, QStringLiteral("Permission denied"));
    EXPECT_EQ(messages().requests().front().icon, MsgIcon::Error);
}

TEST_F(ShellTest, TaskDialogShowsItsPartsAndOpensTheFooterLink) {
    MessageRequest request;
    request.isTaskDialog = true;
    request.caption = QStringLiteral("Tessary");
    request.mainInstruction = QStringLiteral("Installing Application Files");
    // Text that looks like markup shows that the content label prints it literally, as a path or a
    // system message needs.
    request.text = QStringLiteral("<b>not markup</b>");
    request.icon = MsgIcon::Error;
    request.footer = app().LoadString(314);
    request.wide = true;
    CTaskDialog dialog(request);

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tessary"));
    auto* content = dialog.findChild<QLabel*>(QStringLiteral("taskDialogContent"));
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->textFormat(), Qt::PlainText);
    EXPECT_EQ(content->text(), request.text);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("taskDialogInstruction"))->text(),
              request.mainInstruction);
    // The minimum width is 40 percent of the primary screen in whole pixels: a screen 1920 wide
    // gives 768.
    EXPECT_EQ(dialog.minimumWidth(), QGuiApplication::primaryScreen()->geometry().width() * 40 / 100);

    auto* footer = dialog.findChild<QLabel*>(QStringLiteral("taskDialogFooter"));
    ASSERT_NE(footer, nullptr);
    // Emitting the signal stands in for a click. Two links are activated but one launch is
    // recorded, so the mailto link is opened and the file link is ignored.
    Q_EMIT footer->linkActivated(QStringLiteral("mailto:support@tessary.example"));
    Q_EMIT footer->linkActivated(QStringLiteral("file:///etc/passwd"));
    ASSERT_EQ(launcher().launches().size(), 1);
    EXPECT_EQ(launcher().launches().front().target, QStringLiteral("mailto:support@tessary.example"));
}

// FindSiblingProduct is called after each change because the installed flag and the path hold the
// result of the latest search.
TEST_F(ShellTest, SiblingProductNeedsAConfiguredExistingProgram) {
    app().FindSiblingProduct();
    EXPECT_FALSE(app().IsSiblingProductInstalled());

    const QString program = QDir(tempDir()).filePath(QStringLiteral("halvering"));
    writeAll(program, "#!/bin/sh\n");
    setMachineValue(QStringLiteral("Halvering"), QStringLiteral("Halvering"), QStringLiteral("AppPath"),
                    program);
    app().FindSiblingProduct();
    EXPECT_TRUE(app().IsSiblingProductInstalled());
    EXPECT_EQ(app().GetSiblingAppPath(), program);

    // The configured value stays in place and just the file goes away, so the next search must
    // check that the program exists and must also clear the path it found before.
    QFile::remove(program);
    app().FindSiblingProduct();
    EXPECT_FALSE(app().IsSiblingProductInstalled());
    EXPECT_TRUE(app().GetSiblingAppPath().isEmpty());
}
