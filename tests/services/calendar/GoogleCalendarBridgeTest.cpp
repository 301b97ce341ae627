/*
 * Checks how the bridge turns the program's exit code and data file into return values, output
 * arguments and messages. A shell script takes the program's place: a test sets its exit code and
 * result through program(), calls the bridge, then reads what the script noted through noted().
 * The script cuts the path out of an argument like /verb["path"] and writes the prepared result
 * into that file, as long as it exists. Settings and notes are plain files in the program folder,
 * so they hold from one call to the next within a test.
 */
#include "GoogleCalendarBridge.h"
#include "CalendarProgramFixture.h"
#include "IniFile.h"
#include "UserDataFolder.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

namespace {
// Ends with the code in "code"; copies "result.ini" over the data file first,
// and notes its argument and the data file's mode.
const char* const FakeProgram = R"sh(#!/bin/sh
dir=$(dirname "$0")
arg="$1"
printf '%s' "$arg" > "$dir/args"
file="${arg#*\[\"}"
file="${file%\"\]}"
if [ -n "$file" ] && [ -f "$file" ]; then
  stat -c %a "$file" > "$dir/mode"
  if [ -f "$dir/result.ini" ]; then cat "$dir/result.ini" > "$file"; fi
fi
if [ -f "$dir/sleep" ]; then sleep "$(cat "$dir/sleep")"; fi
exit "$(cat "$dir/code")"
)sh";
} // namespace

class GoogleCalendarBridgeTest : public CalendarProgramTest {
protected:
    // The base SetUp makes the program folder and sets m_workingFolder, so it runs first. The
    // script must bear the name the bridge looks for and have the execute right, or it could not
    // be started.
    void SetUp() override {
        CalendarProgramTest::SetUp();
        const QString path = QDir(programDir()).filePath(CGoogleCalendarBridge::ProgramFileName());
        writeAll(path, FakeProgram);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_bridge = std::make_unique<CGoogleCalendarBridge>(programDir() + QLatin1Char('/'), m_workingFolder);
    }
    // Call this before the bridge call it is meant for. An empty result does not clear an earlier
    // one: result.ini stays and is copied again on the next run. With no result.ini at all the
    // data file is left as the bridge passed it.
    void program(int code, const QByteArray& result = QByteArray()) {
        writeAll(QDir(programDir()).filePath(QStringLiteral("code")), QByteArray::number(code));
        if (!result.isEmpty()) writeAll(QDir(programDir()).filePath(QStringLiteral("result.ini")), result);
    }
    // Reads a note of the latest run, since the script overwrites its notes each time. Trimming
    // removes the newline that stat puts after the mode.
    QString noted(const char* name) {
        return QString::fromUtf8(readAll(QDir(programDir()).filePath(QLatin1String(name)))).trimmed();
    }
    CGoogleCalendarBridge& bridge() { return *m_bridge; }

private:
    std::unique_ptr<CGoogleCalendarBridge> m_bridge;
};

TEST_F(GoogleCalendarBridgeTest, CommandLinesQuoteTheProgramAndTheDataFile) {
    // These folders need not exist, as only the text of the command line is built. The space in
    // the first shows why the program is quoted.
    const CGoogleCalendarBridge bridge(QStringLiteral("/opt/my app/"), QStringLiteral("/data/"));
    const QString program =
        QStringLiteral("\"/opt/my app/") + CGoogleCalendarBridge::ProgramFileName() + QLatin1Char('"');
    EXPECT_EQ(bridge.BuildCommandLine(QStringLiteral("calendarlist"), QStringLiteral("/data/GCA1F.TMP")),
              program + QStringLiteral(" /calendarlist[\"/data/GCA1F.TMP\"]"));
    // An empty path still leaves the brackets and quotes in place, while an empty verb, as below,
    // leaves the program alone and drops the path.
    EXPECT_EQ(bridge.BuildCommandLine(QStringLiteral("deletetoken"), QString()),
              program + QStringLiteral(" /deletetoken[\"\"]"));
    EXPECT_EQ(bridge.BuildCommandLine(QString(), QStringLiteral("/data/x")), program);
}

TEST_F(GoogleCalendarBridgeTest, TheDataFileIsNewAndItsOwnersAlone) {
    QString first;
    QString second;
    ASSERT_TRUE(bridge().GetTempIniFileName(first));
    ASSERT_TRUE(bridge().GetTempIniFileName(second));
    EXPECT_NE(first, second);
    for (const QString& path : {first, second}) {
        // One to four upper-case hex digits follow the prefix. leftFiles() searches for the same
        // prefix and ending, so a change to the name has to be made there too.
        EXPECT_TRUE(QFileInfo(path).fileName().contains(
            QRegularExpression(QStringLiteral("^GCA[0-9A-F]{1,4}\\.TMP$"))))
            << path.toStdString();
        // The added "x" stands for a file in the folder: "/data/x" gives "/data", the same form as
        // on the left. This relies on the working folder ending in a slash.
        EXPECT_EQ(QFileInfo(path).absolutePath(),
                  QFileInfo(m_workingFolder + QStringLiteral("x")).absolutePath());
        EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(QFileInfo(path).size(), 0);
    }
}

TEST_F(GoogleCalendarBridgeTest, AuthenticateFailsOnlyOnTheFailedSignIn) {
    const QByteArray tokens = "[Authenticate]\r\nAccessToken=acc\r\nRefreshToken=ref\r\n";
    // Of these codes only 5 makes the call fail. The tokens are in the file for each of them, so
    // the code alone decides.
    for (const int code : {6, 0, 2, 5}) {
        messages().clear();
        program(code, tokens);
        // Old values show that a failure empties both strings rather than leaving them, even
        // though the file holds tokens.
        QString access = QStringLiteral("old");
        QString refresh = QStringLiteral("old");
        const bool ok = bridge().Authenticate(access, refresh);
        EXPECT_EQ(ok, code != 5) << code;
        EXPECT_EQ(access, ok ? QStringLiteral("acc") : QString()) << code;
        EXPECT_EQ(refresh, ok ? QStringLiteral("ref") : QString()) << code;
        const QStringList texts = MessageTexts(messages());
        if (code == 5) {
            ASSERT_EQ(texts.size(), 1);
            EXPECT_EQ(texts[0], QStringLiteral(
                                    "Google calendar authentication failed, error: RESULT_FAILED_OAUTH\n\n") +
                                    CalendarProgramLogPath());
            EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Information);
        } else {
            EXPECT_TRUE(texts.isEmpty()) << code;
        }
        // Only the start is compared because the data file's name differs from run to run.
        EXPECT_TRUE(noted("args").startsWith(QStringLiteral("/authenticate[\""))) << code;
        // Gone after a failure too: it may hold tokens.
        EXPECT_TRUE(leftFiles().isEmpty()) << code;
    }
}

TEST_F(GoogleCalendarBridgeTest, CalendarListTakesTheCalendarsTheFileHolds) {
    struct Case {
        int code;
        QByteArray file;
        bool ok;
        QStringList names;
        QStringList ids;
    };
    // Codes 0 and 2 fail although the file lists a calendar. With code 1, entry 2 of the first
    // list is skipped for its empty ID. The huge Count still finds entries 1 and 7 across the gap,
    // so the bridge cannot simply step through every number up to it. In the last case Count=1
    // keeps the second calendar out.
    const Case cases[] = {
        {0, "[Calendars]\r\nCount=1\r\nCalendarName1=A\r\nCalendarID1=a\r\n", false, {}, {}},
        {2, "[Calendars]\r\nCount=1\r\nCalendarName1=A\r\nCalendarID1=a\r\n", false, {}, {}},
        {1,
         "[Calendars]\r\nCount=3\r\nCalendarName1=A\r\nCalendarID1=a\r\nCalendarName2=B\r\nCalendarID2=\r\n"
         "CalendarName3=C\r\nCalendarID3=c\r\nToken=t\r\n",
         true,
         {"A", "C"},
         {"a", "c"}},
        {1,
         "[Calendars]\r\nCount=2147483647\r\nCalendarName1=A\r\nCalendarID1=a\r\nCalendarName7=G\r\n"
         "CalendarID7=g\r\nToken=t\r\n",
         true,
         {"A", "G"},
         {"a", "g"}},
        {1,
         "[Calendars]\r\nCount=1\r\nCalendarName1=A\r\nCalendarID1=a\r\nCalendarName2=B\r\nCalendarID2=b\r\n",
         true,
         {"A"},
         {"a"}},
    };
    for (const Case& c : cases) {
        program(c.code, c.file);
        // The old entries must be gone afterwards, on failure as well: the lists are replaced, not
        // added to.
        QStringList names{QStringLiteral("old")};
        QStringList ids{QStringLiteral("old")};
        QString token;
        EXPECT_EQ(bridge().GetCalendarList(names, ids, token), c.ok) << c.file.toStdString();
        EXPECT_EQ(names, c.names) << c.file.toStdString();
        EXPECT_EQ(ids, c.ids) << c.file.toStdString();
        EXPECT_TRUE(leftFiles().isEmpty());
        // The mode is noted by the script while it runs, before it writes the result, so this is
        // the file as the program receives it.
        EXPECT_EQ(noted("mode"), QStringLiteral("600"));
    }
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(GoogleCalendarBridgeTest, AddToCalendarTellsOfAFailedUpdate) {
    const QString request = QDir(m_workingFolder).filePath(QStringLiteral("request.ini"));
    writeAll(request, "[Settings]\r\n");
    // No result is given, so the script leaves the request as it is.
    program(4);
    EXPECT_FALSE(bridge().AddToCalendar(request));
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 315);
    EXPECT_EQ(messages().requests()[0].text,
              QStringLiteral("Google calendar update failed, error: RESULT_ADD_CALENDAR_ERROR\n\n") +
                  CalendarProgramLogPath());
    messages().clear();
    // Code 3 counts as success and brings up no message.
    program(3);
    EXPECT_TRUE(bridge().AddToCalendar(request));
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_EQ(noted("args"), QStringLiteral("/addtocalendar[\"") + request + QStringLiteral("\"]"));
    // The caller's request is the caller's to remove.
    EXPECT_TRUE(QFile::exists(request));
}

TEST_F(GoogleCalendarBridgeTest, DeleteVerbsAndTheTokenRevocation) {
    // The position is the kind passed to DeleteTalks: 0 for both sorts of talk, 1 for home, 2 for
    // away.
    const char* const verbs[] = {"deletehomeawaytalk", "deletehometalk", "deleteawaytalk"};
    for (int kind = 0; kind < 3; ++kind) {
        // Codes 7 and 8 both count as done and 5 does not; none of them brings up a message. The
        // request path need not exist, because the script notes its argument before it looks for
        // the file.
        for (const int code : {7, 8, 5}) {
            program(code);
            EXPECT_EQ(bridge().DeleteTalks(QStringLiteral("/tmp/r.ini"), kind), code != 5);
            EXPECT_EQ(noted("args"), QStringLiteral("/%1[\"/tmp/r.ini\"]").arg(QLatin1String(verbs[kind])));
        }
    }
    EXPECT_TRUE(messages().requests().isEmpty());
    // Revoking the token has its own pair of codes: 12 fails with a message, 13 succeeds silently.
    program(12);
    EXPECT_FALSE(bridge().DeleteToken());
    EXPECT_EQ(noted("args"), QStringLiteral("/deletetoken[\"\"]"));
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_TRUE(messages().requests()[0].text.contains(QStringLiteral("RESULT_FAILED_REVOKE")));
    messages().clear();
    program(13);
    EXPECT_TRUE(bridge().DeleteToken());
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(GoogleCalendarBridgeTest, AMissingProgramFailsWithoutAWord) {
    CGoogleCalendarBridge missing(tempDir() + QStringLiteral("/nowhere/"), m_workingFolder);
    quint32 exitCode = 0;
    EXPECT_FALSE(missing.RunCalendarHelper(
        missing.BuildCommandLine(QStringLiteral("calendarlist"), QString()), exitCode));
    // The 0 set above is overwritten, so a program that never started cannot be mistaken for one
    // that ended with code 0.
    EXPECT_EQ(exitCode, 0xFFFFFFFFu);
    QString a;
    QString b;
    QStringList names;
    QStringList ids;
    EXPECT_FALSE(missing.Authenticate(a, b));
    EXPECT_FALSE(missing.GetCalendarList(names, ids, a));
    EXPECT_FALSE(missing.AddToCalendar(QStringLiteral("/tmp/r.ini")));
    EXPECT_FALSE(missing.DeleteTalks(QStringLiteral("/tmp/r.ini"), 0));
    EXPECT_FALSE(missing.DeleteToken());
    EXPECT_TRUE(messages().requests().isEmpty());
    // The sign-in and the list need a data file of their own, which must be gone even when nothing
    // could be started.
    EXPECT_TRUE(leftFiles().isEmpty());
    EXPECT_FALSE(app().IsExternalProgramRunning());
}

TEST_F(GoogleCalendarBridgeTest, WhileTheProgramRunsTimersFireAndInputWaits) {
    program(1, "[Calendars]\r\nCount=0\r\n");
    // The script sleeps for one second, which leaves the 200 ms timer ample time to fire during
    // the run.
    writeAll(QDir(programDir()).filePath(QStringLiteral("sleep")), "1");
    QPushButton button(QStringLiteral("Other"));
    button.show();
    bool clicked = false;
    QObject::connect(&button, &QPushButton::clicked, [&] { clicked = true; });
    bool fired = false;
    bool flagged = false;
    // Starts as true so that only the refused call inside the timer can make it false.
    bool secondRun = true;
    QStringList filesMeanwhile;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(200);
    // Runs inside the outer GetCalendarList call, while that waits for the program. The files are
    // listed before the second call, so the one file counted belongs to the outer run. The lists
    // and token in here are separate from those of the outer call.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        fired = true;
        flagged = app().IsExternalProgramRunning();
        QTest::mouseClick(&button, Qt::LeftButton);
        filesMeanwhile = leftFiles();
        QStringList names;
        QStringList ids;
        QString token;
        secondRun = bridge().GetCalendarList(names, ids, token);
    });
    // Has to be started before the call below, which does not return until the program has ended.
    timer.start();
    QStringList names;
    QStringList ids;
    QString token;
    // An empty list with code 1 is still a success, and the refused second call has not disturbed
    // the first.
    EXPECT_TRUE(bridge().GetCalendarList(names, ids, token));
    EXPECT_TRUE(fired);
    EXPECT_TRUE(flagged);
    EXPECT_FALSE(clicked);
    EXPECT_FALSE(secondRun);
    EXPECT_EQ(filesMeanwhile.size(), 1);
    EXPECT_TRUE(leftFiles().isEmpty());
    EXPECT_FALSE(app().IsExternalProgramRunning());
    // Input reaches the window again afterwards.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(clicked);
}
