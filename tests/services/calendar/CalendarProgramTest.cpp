// Our own calendar program, driven through the bridge, with its store read back
// by an iCalendar reader that is not ours.
#include "CalendarProgramFixture.h"
#include "GoogleCalendarBridge.h"
#include "ICalendar.h"
#include "IniFile.h"
#include "TextFileWrite.h"
#include "UserDataFolder.h"

#include <QProcess>

namespace {
// Prints the calendar name first, then one line per event with title, start, class, reminders and
// location parted by bars. A missing location prints as an empty field, and several reminders
// would be joined by commas, so the number of fields stays the same.
const char* const ReadBack = R"(import sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
print(cal.get('X-WR-CALNAME'))
for event in cal.walk('VEVENT'):
    alarms = [str(a.get('TRIGGER').dt) for a in event.walk('VALARM')]
    print('|'.join([str(event.get('SUMMARY')), event.decoded('DTSTART').isoformat(),
                    str(event.get('CLASS')), ','.join(alarms), str(event.get('LOCATION', ''))]))
)";
} // namespace

class StandInCalendarProgramTest : public CalendarProgramTest {
protected:
    // The base SetUp has to come first: it fills m_workingFolder, which the bridge is given here.
    // The program's folder is taken from the path of the built program and needs its closing slash
    // added, since absolutePath() returns none.
    void SetUp() override {
        CalendarProgramTest::SetUp();
        m_bridge = std::make_unique<CGoogleCalendarBridge>(
            QFileInfo(QStringLiteral(TESSARY_CALENDAR_PROGRAM)).absolutePath() + QLatin1Char('/'),
            m_workingFolder);
    }
    QString storePath() const { return QDir(m_workingFolder).filePath(QStringLiteral("TalkCalendar.ics")); }
    // A request file as the schedule makes it: UTF-16 with its mark.
    QString request(const QList<std::pair<QString, QStringList>>& sections) {
        QString path;
        // The bridge picks the name. The writer then opens that path and is closed before the
        // first profile string goes in, so the entries land in a file that already has its
        // encoding.
        EXPECT_TRUE(m_bridge->GetTempIniFileName(path));
        CTextFileWrite file(path, CTextFileBase::Utf16LittleEndian);
        EXPECT_TRUE(file.Close());
        for (const auto& [section, pairs] : sections)
            for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
                CIniFile::WritePrivateProfileString(section, pairs[i], pairs[i + 1], path);
        // Remembered because the test that made the request owns it; TearDown removes each one.
        m_requests << path;
        return path;
    }
    void TearDown() override {
        for (const QString& path : m_requests)
            QFile::remove(path);
        // Without this the bridge would live until the fixture's destructor, after the base
        // TearDown has put the environment back.
        m_bridge.reset();
        CalendarProgramTest::TearDown();
    }
    // Runs the reader over the store and returns its non-empty output lines. The checks in here do
    // not stop the test, so a reader that fails is reported with its error text and the caller's
    // comparison then fails as well.
    QStringList readBack() {
        QProcess python;
        const QString script = QDir(tempDir()).filePath(QStringLiteral("readback.py"));
        QDir().mkpath(tempDir());
        writeAll(script, ReadBack);
        python.start(QStringLiteral("/usr/bin/python3"), {script, storePath()});
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'));
        // The output ends with a newline, so the split leaves an empty string at its end.
        lines.removeAll(QString());
        return lines;
    }
    // Title templates for a request. As the titles read back show, {0} is the talk number, {1} the
    // speaker, {2} the congregation and {3} the theme; the away title has no {3} and so never
    // shows a theme. Returned as a list so that a test can append its own sections.
    QList<std::pair<QString, QStringList>> labels() const {
        return {
            {QStringLiteral("Labels"),
             {QStringLiteral("IDS_TPL_GOOGLE_HOME_EVENT_TITLE"),
              QStringLiteral("Local Talk #{0} - {1} ({2}), {3}"),
              QStringLiteral("IDS_TPL_GOOGLE_AWAY_EVENT_TITLE"), QStringLiteral("Away Talk #{0} - {1} ({2})"),
              QStringLiteral("IDS_TPL_GOOGLE_TALK"), QStringLiteral("#{0} {1}")}}};
    }

    std::unique_ptr<CGoogleCalendarBridge> m_bridge;
    QStringList m_requests;
};

TEST_F(StandInCalendarProgramTest, SignsInListsItsCalendarAndForgetsItsToken) {
    QString access;
    QString refresh;
    ASSERT_TRUE(m_bridge->Authenticate(access, refresh));
    EXPECT_FALSE(access.isEmpty());
    EXPECT_FALSE(refresh.isEmpty());
    QStringList names;
    QStringList ids;
    QString token;
    ASSERT_TRUE(m_bridge->GetCalendarList(names, ids, token));
    ASSERT_EQ(names.size(), 1);
    EXPECT_FALSE(ids[0].isEmpty());
    // The list hands back the same token that the sign-in gave; once the token is deleted the list
    // still succeeds, but with an empty token.
    EXPECT_EQ(token, access);
    EXPECT_TRUE(m_bridge->DeleteToken());
    ASSERT_TRUE(m_bridge->GetCalendarList(names, ids, token));
    EXPECT_TRUE(token.isEmpty());
    EXPECT_TRUE(leftFiles().isEmpty());
    EXPECT_TRUE(messages().requests().isEmpty());
    // The log tells what happened, never a token.
    const QByteArray log = readAll(CalendarProgramLogPath());
    // Shows that the log was really written, so that the missing token below means something.
    EXPECT_TRUE(log.contains("calendarlist"));
    EXPECT_FALSE(log.contains(access.toUtf8()));
}

TEST_F(StandInCalendarProgramTest, AddedTalksReadBackWithTheirTitlesTimesRemindersAndPrivacy) {
    // Semicolon, comma and backslash are special in iCalendar text. The theme reads back unchanged
    // only if the program escapes them in the store.
    const QString theme = QStringLiteral("Faith; hope, and love \\ \"quoted\"");
    auto sections = labels();
    // NumberTalks matches the two sections Talk1 and Talk2 below. Reminders are on for home talks,
    // 90 minutes ahead, and off for away talks, so one run covers both cases.
    sections << std::pair<QString, QStringList>{
        QStringLiteral("Settings"), {QStringLiteral("EventType"),           QStringLiteral("ZVQ_Assignments"),
                                     QStringLiteral("StartDate"),           QStringLiteral("2024-03-01"),
                                     QStringLiteral("DeleteHomeTalks"),     QStringLiteral("True"),
                                     QStringLiteral("DeleteAwayTalks"),     QStringLiteral("True"),
                                     QStringLiteral("DeleteFutureDates"),   QStringLiteral("True"),
                                     QStringLiteral("SetPrivate"),          QStringLiteral("True"),
                                     QStringLiteral("SetHomeReminder"),     QStringLiteral("True"),
                                     QStringLiteral("SetHomeReminderTime"), QStringLiteral("90"),
                                     QStringLiteral("SetAwayReminder"),     QStringLiteral("False"),
                                     QStringLiteral("NumberTalks"),         QStringLiteral("2")}};
    // DateAndTime is the date and the time with nothing between them: "2024-03-1710:30" is 17
    // March 2024 at 10:30.
    sections << std::pair<QString, QStringList>{
        QStringLiteral("Talk1"),
        {QStringLiteral("TalkNumber"), QStringLiteral("12"), QStringLiteral("TalkTheme"), theme,
         QStringLiteral("Speaker"), QStringLiteral("John Brown"), QStringLiteral("Congregation"),
         QStringLiteral("North"), QStringLiteral("DateAndTime"), QStringLiteral("2024-03-1710:30"),
         QStringLiteral("HomeTalk"), QStringLiteral("True"), QStringLiteral("Location"),
         QStringLiteral("Hall, east")}};
    // Has neither a theme nor a location, so the event must come out well without them.
    sections << std::pair<QString, QStringList>{
        QStringLiteral("Talk2"),
        {QStringLiteral("TalkNumber"), QStringLiteral("45"), QStringLiteral("Speaker"),
         QStringLiteral("Adam Smith"), QStringLiteral("Congregation"), QStringLiteral("South"),
         QStringLiteral("DateAndTime"), QStringLiteral("2024-03-2413:00"), QStringLiteral("HomeTalk"),
         QStringLiteral("False")}};
    const QString path = request(sections);
    ASSERT_TRUE(m_bridge->AddToCalendar(path));
    // The program reports its progress in the request file itself, so the last state can be read
    // from there after the run.
    EXPECT_EQ(CIniFile::GetPrivateProfileString(QStringLiteral("Progress"), QStringLiteral("Action"),
                                                QString(), 260, path),
              QStringLiteral("Insert"));
    EXPECT_EQ(CIniFile::GetPrivateProfileInt(QStringLiteral("Progress"), QStringLiteral("Percent"), 0, path),
              100);
    // Python prints a span of minus 90 minutes as "-1 day, 22:30:00", that is 22.5 hours less 24.
    // The away talk ends in two bars because both its reminder and its location are empty.
    const QStringList expected = {
        QStringLiteral("Talks"),
        QStringLiteral("Local Talk #12 - John Brown (North), ") + theme +
            QStringLiteral("|2024-03-17T10:30:00|PRIVATE|-1 day, 22:30:00|Hall, east"),
        QStringLiteral("Away Talk #45 - Adam Smith (South)|2024-03-24T13:00:00|PRIVATE||"),
    };
    EXPECT_EQ(readBack(), expected);
    // The same request again replaces the events rather than adding to them.
    ASSERT_TRUE(m_bridge->AddToCalendar(path));
    EXPECT_EQ(readBack(), expected);
    // Qt reports the current user's rights in the User bits besides the owner's. They are masked
    // out so that the comparison sees owner, group and others only.
    EXPECT_EQ(QFile::permissions(storePath()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(StandInCalendarProgramTest, ADamagedStoreStaysAsItIsAndEveryVerbSaysSo) {
    QDir().mkpath(m_workingFolder);
    // The event has a start that is no date, and neither the event nor the calendar is closed.
    const QByteArray damaged = "BEGIN:VCALENDAR\r\nX-WR-CALNAME:Talks\r\nBEGIN:VEVENT\r\nDTSTART:soon\r\n";
    writeAll(storePath(), damaged);
    auto sections = labels();
    sections << std::pair<QString, QStringList>{QStringLiteral("Settings"),
                                                {QStringLiteral("Date"), QStringLiteral("2024-03-17"),
                                                 QStringLiteral("StartDate"), QStringLiteral("2024-03-17")}};
    const QString path = request(sections);
    struct Case {
        QString verb;
        QString file;
        quint32 code;
    };
    // Each verb has its own way to report the failure: the two verbs that cover home talks end
    // with 8, the one for away talks with 10.
    const Case cases[] = {
        {QStringLiteral("calendarlist"), QString(), 2}, {QStringLiteral("addtocalendar"), path, 4},
        {QStringLiteral("deletehometalk"), path, 8},    {QStringLiteral("deletehomeawaytalk"), path, 8},
        {QStringLiteral("deleteawaytalk"), path, 10},
    };
    for (const Case& c : cases) {
        QString file = c.file;
        // The list takes no request but still needs a data file. This one is not in m_requests, so
        // the loop removes it itself.
        if (file.isEmpty()) {
            ASSERT_TRUE(m_bridge->GetTempIniFileName(file));
        }
        quint32 code = 0;
        // True says only that the program ran to its end; what went wrong is in the code.
        ASSERT_TRUE(m_bridge->RunCalendarHelper(m_bridge->BuildCommandLine(c.verb, file), code));
        EXPECT_EQ(code, c.code) << c.verb.toStdString();
        // Compared byte for byte after each verb, so a verb that touches the store is named in the
        // failure.
        EXPECT_EQ(readAll(storePath()), damaged) << c.verb.toStdString();
        if (c.file.isEmpty()) QFile::remove(file);
    }
    QStringList names;
    QStringList ids;
    QString token;
    EXPECT_FALSE(m_bridge->GetCalendarList(names, ids, token));
    // The pattern ends in a star so that a copy such as "TalkCalendar.ics.bak" would show up too.
    EXPECT_EQ(QDir(m_workingFolder).entryList({QStringLiteral("*.ics*")}, QDir::Files),
              QStringList{QStringLiteral("TalkCalendar.ics")});
}
