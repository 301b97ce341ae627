/*
 * Builds calendars in memory, turns them into bytes with WriteICalendar and reads them back with
 * ReadICalendar, so that each side is checked against the other. MakeEvent supplies an event whose
 * fixed values the tests repeat; its summary is the part that varies. Further tests look at the
 * raw bytes, spoil a good calendar piece by piece, or give the reader hand-written text.
 */
#include "ICalendar.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
// The tests search the written bytes for text that comes from these values, such as TRIGGER:-PT90M
// from 90 minutes and CLASS:PRIVATE from isPrivate. A value changed here has to be changed there
// too.
CICalEvent MakeEvent(const QString& summary) {
    CICalEvent event;
    event.uid = QStringLiteral("1");
    event.summary = summary;
    event.description = QStringLiteral("line one\nline two");
    event.location = QStringLiteral("Hall; main, east");
    event.start = QDateTime(QDate(2026, 1, 4), QTime(10, 30));
    event.end = event.start.addSecs(3600);
    event.isPrivate = true;
    event.reminderMinutes = 90;
    event.eventType = QStringLiteral("ZVQ_Assignments");
    event.homeTalk = true;
    event.congregation = QStringLiteral("North");
    return event;
}
} // namespace

TEST(ICalendarTest, TextValuesComeBackUnchanged) {
    // The values hold separators that need escaping, a backslash before an n that must not come
    // back as a line break, and text too long for one line. The 80 accented letters alone take 160
    // octets in UTF-8.
    const QString values[] = {
        QStringLiteral("Plain"),
        QStringLiteral("Semi;colon, comma"),
        QStringLiteral("Back\\slash \\n not a break"),
        QString::fromUtf8("\xD0\x94\xD0\xBE\xD0\xBA\xD0\xBB\xD0\xB0\xD0\xB4 ") + QString(80, QChar(0x00E9)),
        QString(200, QLatin1Char('x')),
    };
    for (const QString& value : values) {
        CICalCalendar calendar{QStringLiteral("Talks, ours"), QStringLiteral("id;1"), {MakeEvent(value)}};
        const auto back = ReadICalendar(WriteICalendar(calendar));
        ASSERT_TRUE(back) << value.toStdString();
        EXPECT_EQ(back->name, calendar.name);
        EXPECT_EQ(back->id, calendar.id);
        ASSERT_EQ(back->events.size(), 1);
        const CICalEvent& event = back->events[0];
        EXPECT_EQ(event.summary, value);
        EXPECT_EQ(event.description, QStringLiteral("line one\nline two"));
        EXPECT_EQ(event.location, QStringLiteral("Hall; main, east"));
        EXPECT_EQ(event.start, QDateTime(QDate(2026, 1, 4), QTime(10, 30)));
        EXPECT_EQ(event.reminderMinutes, 90);
        EXPECT_TRUE(event.isPrivate);
        EXPECT_TRUE(event.homeTalk);
        EXPECT_EQ(event.congregation, QStringLiteral("North"));
    }
}

TEST(ICalendarTest, LinesEndInCrLfAndFoldWithinSeventyFiveOctets) {
    // At two octets a letter the summary takes over 200 octets, so it has to fold more than once,
    // and a cut at a fixed octet could fall inside a letter.
    CICalCalendar calendar{QStringLiteral("Talks"),
                           QStringLiteral("1"),
                           {MakeEvent(QString(100, QChar(0x00E9)) + QStringLiteral("; end"))}};
    const QByteArray bytes = WriteICalendar(calendar);
    EXPECT_TRUE(bytes.endsWith("END:VCALENDAR\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n"));
    // Splitting at LF leaves the CR on each line and an empty piece after the last one. The size
    // check below takes the CR off again, since the 75 octets do not include the line break.
    const QList<QByteArray> lines = bytes.split('\n');
    for (const QByteArray& line : lines) {
        if (line.isEmpty()) continue;
        EXPECT_TRUE(line.endsWith('\r'));
        EXPECT_LE(line.size() - 1, 75) << line.toStdString();
        // A fold never splits a character.
        EXPECT_FALSE(QString::fromUtf8(line).contains(QChar::ReplacementCharacter)) << line.toStdString();
    }
    EXPECT_TRUE(bytes.contains("\\; end"));
    EXPECT_TRUE(bytes.contains("TRIGGER:-PT90M\r\n"));
    EXPECT_TRUE(bytes.contains("CLASS:PRIVATE\r\n"));
    EXPECT_TRUE(bytes.contains("DTSTART:20260104T103000\r\n"));
}

TEST(ICalendarTest, DamagedFilesAreRefused) {
    const QByteArray good = WriteICalendar({QStringLiteral("Talks"), QStringLiteral("1"), {MakeEvent("x")}});
    // Each replacement works on a copy, because replace changes the array in place. The last entry
    // gives its length, as its text starts with a zero byte.
    const QByteArray damaged[] = {
        QByteArray(),
        good.left(good.size() / 2),
        QByteArray("BEGIN:VEVENT\r\nEND:VEVENT\r\n"),
        QByteArray(good).replace("DTSTART:20260104T103000", "DTSTART:yesterday"),
        QByteArray(good).replace("END:VEVENT", "END:VTODO"),
        QByteArray(good).replace("CLASS:PRIVATE", "no colon here"),
        good + "BEGIN:VCALENDAR\r\n",
        QByteArray("\x00\x01garbage", 9),
    };
    for (const QByteArray& bytes : damaged)
        EXPECT_FALSE(ReadICalendar(bytes)) << bytes.toStdString();
    EXPECT_TRUE(ReadICalendar(good));
}

TEST(ICalendarTest, ForeignCalendarsReadWithTheirFoldsAndUnknownParts) {
    // The fold in the name vanishes with its one blank, giving "Talks", and the colon inside the
    // quoted TZID does not start the value.
    const QByteArray bytes =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-CALNAME:Ta\r\n lks\r\n"
        "BEGIN:VTIMEZONE\r\nTZID:X\r\nEND:VTIMEZONE\r\n"
        "BEGIN:VEVENT\r\nDTSTART;TZID=\"a:b\":20260104T103000\r\nSUMMARY;LANGUAGE=en:A\\, b\r\n"
        "BEGIN:VALARM\r\nTRIGGER:-PT1H15M\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const auto calendar = ReadICalendar(bytes);
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->name, QStringLiteral("Talks"));
    ASSERT_EQ(calendar->events.size(), 1);
    EXPECT_EQ(calendar->events[0].summary, QStringLiteral("A, b"));
    // One hour and 15 minutes: 60 + 15 = 75.
    EXPECT_EQ(calendar->events[0].reminderMinutes, 75);
    EXPECT_EQ(calendar->events[0].start.time(), QTime(10, 30));
}
