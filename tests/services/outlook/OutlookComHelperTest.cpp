/*
 * Lets COutlookComHelper write contacts and appointments into a temporary folder and checks the
 * resulting vCard and iCalendar files. Two tests hand the files to Python's vobject and icalendar
 * modules, so the format is judged by independent parsers; others use ReadVCards, ReadICalendar or
 * a plain comparison of bytes. The fixture supplies an empty data folder and a fixed clock, which
 * decides what counts as today when talks are purged. Entries of other programs are put into the
 * files first where a test must show that adding and purging leave them alone.
 */
#include "OutlookComHelper.h"
#include "ICalendar.h"
#include "TestEnvironment.h"
#include "UnwritableFolder.h"
#include "VCard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {
// Reads a file back with Debian's own Python modules and prints JSON.
QJsonValue PythonReadBack(const char* script, const QString& path) {
    // With -c, Python puts the arguments after the script text into sys.argv from index 1, so the
    // scripts find the path at sys.argv[1].
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // A script that can't start or runs over 30 seconds gives a null value. The callers turn that
    // into an empty array, so their check of the size fails and stops the test before an item is
    // read.
    if (!python.waitForFinished(30000)) return {};
    const QByteArray out = python.readAllStandardOutput();
    // This failure is not fatal: it puts Python's own error text into the test log, and the
    // caller's size check then ends the test if no items were printed.
    if (python.exitCode() != 0) ADD_FAILURE() << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(out).object().value(QStringLiteral("items"));
}

// Types are put in upper case and sorted, so neither their case nor their order in the file
// matters to the test. Optional properties that are absent become empty values, but fn and n are
// read without a check: a card lacking one raises an error, and the script ends with a nonzero
// code.
const char* const VobjectScript = R"(
import sys, json, vobject
items = []
with open(sys.argv[1], encoding='utf-8') as f:
    for card in vobject.readComponents(f.read()):
        tels = [[t.value, sorted(p.upper() for p in t.params.get('TYPE', []))] for t in card.contents.get('tel', [])]
        adr = card.contents.get('adr', [])
        items.append({'fn': card.fn.value, 'family': card.n.value.family, 'given': card.n.value.given,
                      'org': card.org.value[0] if 'org' in card.contents else '',
                      'tel': tels, 'note': card.note.value if 'note' in card.contents else '',
                      'email': [e.value for e in card.contents.get('email', [])],
                      'city': adr[0].value.city if adr else '',
                      'categories': card.categories.value if 'categories' in card.contents else []})
print(json.dumps({'items': items}))
)";

// The start is printed in ISO form, where a time with a zone would carry an offset, so the
// expected texts also show that times are written without one. The trigger decodes to a Python
// timedelta, which explains the odd look of the expected alarm text. Only the first alarm of an
// event is reported.
const char* const ICalendarScript = R"(
import sys, json, icalendar
items = []
with open(sys.argv[1], 'rb') as f:
    cal = icalendar.Calendar.from_ical(f.read())
for ev in cal.walk('VEVENT'):
    alarms = [a for a in ev.walk('VALARM')]
    cats = ev.get('CATEGORIES')
    items.append({'summary': str(ev.get('SUMMARY')), 'location': str(ev.get('LOCATION', '')),
                  'description': str(ev.get('DESCRIPTION', '')), 'class': str(ev.get('CLASS', '')),
                  'start': ev.decoded('DTSTART').isoformat(), 'categories': cats.to_ical().decode() if cats else '',
                  'alarm': str(alarms[0].decoded('TRIGGER')) if alarms else ''})
print(json.dumps({'items': items}))
)";

// Readable and writable by its owner, by nobody else.
bool OwnerOnly(const QString& path) {
    // One bit for group or others is enough to fail the check, so a file with mode 0640 is refused
    // while 0600 passes.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions permissions = QFileInfo(path).permissions();
    // The owner's two rights are tested one by one because masking with both together would
    // already be true if just one were set.
    return !(permissions & others) && (permissions & QFileDevice::ReadOwner) &&
           (permissions & QFileDevice::WriteOwner);
}

// Values and codes are parallel lists of six: the code at an index tells what the value at the
// same index is. Here they describe a contact without any details.
const QStringList NoValues = {QString(), QString(), QString(), QString(), QString(), QString()};
const QList<int> NoCodes = {0, 0, 0, 0, 0, 0};

// The unknown property with its odd type, and the missing category, make this card one that the
// helper did not write. If it were parsed and written anew instead of being kept as bytes, the
// comparisons would notice.
const QByteArray ForeignCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Other\r\nN:Other;Ann;;;\r\n"
                               "X-SOMETHING;TYPE=odd:kept as it was\r\nEND:VCARD\r\n";
// The start in 2030 lies after the fixed clock, so a purge that went by date alone would wrongly
// take this event too.
const QByteArray ForeignCalendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
                                   "BEGIN:VEVENT\r\nUID:other-1\r\nDTSTART:20300101T100000\r\n"
                                   "SUMMARY:Dentist\r\nX-OTHER:yes\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

class OutlookLayerTest : public TessaryTest {
protected:
    // The base comes first because the folder is made below its temporary directory. The clock
    // stands at 10 March 2026, 9:00, and the dates in the purge test are chosen around that day.
    void SetUp() override {
        TessaryTest::SetUp();
        m_folder = QDir(tempDir()).filePath(QStringLiteral("data"));
        QDir().mkpath(m_folder);
        clock().set(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    }
    QString m_folder;
};

// Readiness is worked out on every call and not remembered: the same helper is ready at first and
// no longer ready once its folder is locked. The version follows readiness, with 0.0 for a folder
// that doesn't exist.
TEST_F(OutlookLayerTest, ReadyOnlyWhereItsFilesCanBeWritten) {
    COutlookComHelper outlook(m_folder);
    EXPECT_TRUE(outlook.IsReady());
    EXPECT_EQ(outlook.GetOutlookVersion(), 16.0);
    COutlookComHelper missing(QDir(m_folder).filePath(QStringLiteral("none")));
    EXPECT_FALSE(missing.IsReady());
    EXPECT_EQ(missing.GetOutlookVersion(), 0.0);
    // The lock has to live to the end of the test, since both calls below depend on it. Holds()
    // guards against accounts such as root, for whom permission bits don't prevent writing.
    UnwritableFolder locked(m_folder);
    ASSERT_TRUE(locked.Holds()) << "the folder cannot be made unwritable here";
    EXPECT_FALSE(outlook.IsReady());
    // An unwritable folder is reported by the return value, unlike a damaged file, which makes the
    // same method throw.
    EXPECT_FALSE(outlook.AddContact(QStringLiteral("A"), {}, {}, {}, NoValues, NoCodes, false));
}

TEST_F(OutlookLayerTest, ContactsReadBackWithVobject) {
    COutlookComHelper outlook(m_folder);
    // Semicolon, comma and line break all have a meaning of their own in a vCard, so this text
    // survives only if each is escaped.
    const QString tricky = QStringLiteral("a;b,c\nsecond line");
    // Going by the results below, codes 1, 2 and 3 give work, home and mobile numbers, 5 the city,
    // 8 the email address and 9 the note.
    ASSERT_TRUE(outlook.AddContact(QStringLiteral("John Smith"), QStringLiteral("North; East"), QString(),
                                   QStringLiteral("5,12,101"),
                                   {QStringLiteral("555-1"), QStringLiteral("555-2"), QStringLiteral("555-3"),
                                    QStringLiteral("Springfield"), QStringLiteral("js@example.org"), tricky},
                                   {1, 2, 3, 5, 8, 9}, false));
    ASSERT_TRUE(outlook.AddContact(QStringLiteral("Bob Jones"), QStringLiteral("West"), QString(), QString(),
                                   NoValues, NoCodes, true));
    const QJsonArray items = PythonReadBack(VobjectScript, outlook.ContactsPath()).toArray();
    ASSERT_EQ(items.size(), 2);
    const QJsonObject john = items[0].toObject();
    EXPECT_EQ(john[QStringLiteral("fn")].toString(), QStringLiteral("John Smith"));
    EXPECT_EQ(john[QStringLiteral("family")].toString(), QStringLiteral("Smith"));
    EXPECT_EQ(john[QStringLiteral("given")].toString(), QStringLiteral("John"));
    EXPECT_EQ(john[QStringLiteral("org")].toString(), QStringLiteral("North; East"));
    EXPECT_EQ(
        QJsonDocument(john[QStringLiteral("tel")].toArray()).toJson(QJsonDocument::Compact),
        QByteArray(R"([["555-1",["VOICE","WORK"]],["555-2",["HOME","VOICE"]],["555-3",["CELL","VOICE"]]])"));
    EXPECT_EQ(john[QStringLiteral("city")].toString(), QStringLiteral("Springfield"));
    EXPECT_EQ(john[QStringLiteral("email")].toArray().first().toString(), QStringLiteral("js@example.org"));
    // The talk numbers and the note value share one NOTE property: the talks make up its first
    // line and the given text follows after a line break.
    EXPECT_EQ(john[QStringLiteral("note")].toString(), QStringLiteral("Talks: 5,12,101\n") + tricky);
    EXPECT_EQ(john[QStringLiteral("categories")].toArray(), QJsonArray{QStringLiteral("ZVQContact")});
    // The last argument of AddContact adds the second category. The extra parentheses keep the
    // macro from taking the comma inside the braces as the start of another argument.
    EXPECT_EQ(items[1].toObject()[QStringLiteral("categories")].toArray(),
              (QJsonArray{QStringLiteral("ZVQContact"), QStringLiteral("Coordinator")}));
    EXPECT_TRUE(OwnerOnly(outlook.ContactsPath()));
}

TEST_F(OutlookLayerTest, NoDatabaseTextAddsACardOrAProperty) {
    COutlookComHelper outlook(m_folder);
    // Written without escaping, this name would close its own card, open a second one and give
    // that a foreign category. The line breaks must therefore end up as escaped text within one
    // property.
    const QString injected = QStringLiteral("X\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:Evil\r\nCATEGORIES:Other");
    ASSERT_TRUE(outlook.AddContact(injected, injected, injected, QString(), NoValues, NoCodes, false));
    outlook.AddAppointment(injected, injected, injected, QDateTime(QDate(2026, 4, 1), QTime(10, 0)), false, 0,
                           false);
    const auto cards = ReadVCards(readAll(outlook.ContactsPath()));
    ASSERT_TRUE(cards);
    ASSERT_EQ(cards->size(), 1);
    // Finding just the helper's own category shows that the CATEGORIES line inside the name was
    // not read as a property.
    EXPECT_EQ(cards->first().ListValue(QStringLiteral("CATEGORIES")),
              QStringList{QStringLiteral("ZVQContact")});
    const auto calendar = ReadICalendar(readAll(outlook.CalendarPath()));
    ASSERT_TRUE(calendar);
    ASSERT_EQ(calendar->events.size(), 1);
    // Line breaks come back as a single \n, so the expected text is converted in the same way; the
    // rest must match character by character.
    EXPECT_EQ(calendar->events.first().summary,
              QString(injected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

TEST_F(OutlookLayerTest, AppointmentsReadBackWithICalendar) {
    COutlookComHelper outlook(m_folder);
    // The reminder is given in minutes: 1440 is 24 * 60, which icalendar reports as minus one day.
    outlook.AddAppointment(QStringLiteral("Away Talk #23 - John Smith"), QStringLiteral("West"),
                           QStringLiteral("Theme\r\nPTC: Bob\r\n"),
                           QDateTime(QDate(2026, 4, 5), QTime(10, 30)), true, 1440, true);
    outlook.AddAppointment(QStringLiteral("Local Talk #5 - Al"), QStringLiteral("Home"), QString(),
                           QDateTime(QDate(2026, 4, 12), QTime(18, 0)), false, 60, false);
    const QJsonArray items = PythonReadBack(ICalendarScript, outlook.CalendarPath()).toArray();
    ASSERT_EQ(items.size(), 2);
    const QJsonObject away = items[0].toObject();
    EXPECT_EQ(away[QStringLiteral("summary")].toString(), QStringLiteral("Away Talk #23 - John Smith"));
    EXPECT_EQ(away[QStringLiteral("start")].toString(), QStringLiteral("2026-04-05T10:30:00"));
    EXPECT_EQ(away[QStringLiteral("description")].toString(), QStringLiteral("Theme\nPTC: Bob\n"));
    EXPECT_EQ(away[QStringLiteral("class")].toString(), QStringLiteral("PRIVATE"));
    EXPECT_EQ(away[QStringLiteral("alarm")].toString(), QStringLiteral("-1 day, 0:00:00"));
    EXPECT_EQ(away[QStringLiteral("categories")].toString(), QStringLiteral("Public Talk"));
    const QJsonObject home = items[1].toObject();
    EXPECT_EQ(home[QStringLiteral("start")].toString(), QStringLiteral("2026-04-12T18:00:00"));
    EXPECT_EQ(home[QStringLiteral("class")].toString(), QStringLiteral("PUBLIC"));
    // The second call passed 60 minutes, but with its flags off no alarm is written at all.
    EXPECT_EQ(home[QStringLiteral("alarm")].toString(), QString());
    EXPECT_TRUE(OwnerOnly(outlook.CalendarPath()));
}

TEST_F(OutlookLayerTest, PurgesTalksFromTodayOnOrAllOfThem) {
    COutlookComHelper outlook(m_folder);
    writeAll(outlook.CalendarPath(), ForeignCalendar);
    // All three talks start at 8:00, an hour before the fixed clock time. The one on 10 March has
    // thus already begun, yet it is purged with the later one, because the day counts and not the
    // hour.
    for (const QDate& date : {QDate(2026, 3, 9), QDate(2026, 3, 10), QDate(2026, 5, 1)})
        outlook.AddAppointment(QStringLiteral("Talk"), {}, {}, QDateTime(date, QTime(8, 0)), false, 0, false);
    EXPECT_EQ(outlook.PurgeAppointments(false), 2);
    auto calendar = ReadICalendar(readAll(outlook.CalendarPath()));
    ASSERT_TRUE(calendar);
    // What is left is the foreign event at index 0 and yesterday's talk after it, so the purge
    // keeps the order of the file.
    ASSERT_EQ(calendar->events.size(), 2);
    EXPECT_EQ(calendar->events[1].start.date(), QDate(2026, 3, 9));
    EXPECT_EQ(outlook.PurgeAppointments(true), 1);
    // With the last talk gone the file must equal the foreign calendar byte for byte, which also
    // rules out leftover blank lines or a changed header.
    EXPECT_EQ(readAll(outlook.CalendarPath()), ForeignCalendar);
}

TEST_F(OutlookLayerTest, CardsOfOtherProgramsStayAsTheyWere) {
    COutlookComHelper outlook(m_folder);
    writeAll(outlook.ContactsPath(), ForeignCard);
    ASSERT_TRUE(outlook.AddContact(QStringLiteral("A B"), {}, {}, {}, NoValues, NoCodes, false));
    ASSERT_TRUE(outlook.AddContact(QStringLiteral("C D"), {}, {}, {}, NoValues, NoCodes, true));
    // New cards go behind the existing ones, and adding the second must not disturb the foreign
    // card either.
    EXPECT_TRUE(readAll(outlook.ContactsPath()).startsWith(ForeignCard));
    // Both kinds of card, with and without the coordinator category, count as the helper's own.
    EXPECT_EQ(outlook.PurgeContacts(), 2);
    EXPECT_EQ(readAll(outlook.ContactsPath()), ForeignCard);
    EXPECT_EQ(outlook.PurgeContacts(), 0);
}

TEST_F(OutlookLayerTest, ADamagedFileStaysByteForByte) {
    COutlookComHelper outlook(m_folder);
    // Both texts lack their END lines. The helper can't tell what such a file was meant to hold,
    // so every change has to throw before anything is written, or the remaining data would be
    // lost.
    const QByteArray damagedCards = "BEGIN:VCARD\r\nFN:Half\r\n";
    const QByteArray damagedCalendar = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:x\r\n";
    writeAll(outlook.ContactsPath(), damagedCards);
    writeAll(outlook.CalendarPath(), damagedCalendar);
    EXPECT_THROW(outlook.PurgeContacts(), COutlookException);
    EXPECT_THROW(outlook.AddContact(QStringLiteral("A"), {}, {}, {}, NoValues, NoCodes, false),
                 COutlookException);
    EXPECT_THROW(outlook.PurgeAppointments(true), COutlookException);
    EXPECT_THROW(outlook.AddAppointment(QStringLiteral("T"), {}, {},
                                        QDateTime(QDate(2026, 4, 1), QTime(9, 0)), false, 0, false),
                 COutlookException);
    // The files are compared after all four calls, so a write by any one of them would show here.
    EXPECT_EQ(readAll(outlook.ContactsPath()), damagedCards);
    EXPECT_EQ(readAll(outlook.CalendarPath()), damagedCalendar);
}
} // namespace
