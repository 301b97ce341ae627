/*
 * Checks the INI requests that tell the calendar program what to add or delete. The fixture fills
 * a database and takes a request file from a fake bridge; the writers then append a Settings
 * section, labels and numbered talk sections, which are read back from disk and compared. Writers
 * called in one test share that file, so talk numbers run on from call to call. The later tests
 * call the sending functions instead, which make, fill, run and remove a request themselves, and
 * look at the verb and contents the fake bridge kept of each run.
 */
#include "CalendarRequests.h"
#include "FakeCalendarBridge.h"
#include "ScheduleFixture.h"
#include "TalkEntryRecord.h"

#include <optional>

namespace {
const QString kCalendarSettingsSection = QStringLiteral("Settings");
const QString kCalendarPrefs = QStringLiteral("Preferences");
// Differs from the start dates passed in the tests, 3 and 10 March, so a StartDate taken from the
// wrong place is noticed.
const QDate kCalendarTalkDay(2024, 5, 19);

// Tests compare the whole list, so a missing, an extra or a moved key fails.
QStringList CalendarRequestsKeys(const CIniFile& ini, const QString& section) {
    return ini.KeyNames(section);
}
} // namespace

// The default database with a local congregation meeting at 10:30 AM, a
// visited one at 7:30 PM with its coordinator, a speaker of each and talk 12.
class CalendarRequestsTest : public ScheduleTest {
protected:
    // The columns hold different texts, so a value in the request shows which column and which
    // congregation it was read from. The local congregation has no memo2 and no notes, which the
    // location cases rely on.
    void SetUp() override {
        ScheduleTest::SetUp();
        addCongregation(QStringLiteral("Home"), true);
        addCongregation(QStringLiteral("North"));
        exec(QStringLiteral(
            "UPDATE Congregations SET [Time]='10:30 AM', memo1='Home street', memo3='Home hall', "
            "Coordinator='Carl Home' WHERE Congregations='Home'"));
        exec(QStringLiteral(
            "UPDATE Congregations SET [Time]='7:30 PM', memo1='North street', memo2='555-100', "
            "memo3='North hall', Notes='Side door', Coordinator='Nick North', "
            "CoordinatorMemo1='555-200', CoordinatorNotes='Evenings' WHERE Congregations='North'"));
        addSpeaker(QStringLiteral("North"), QStringLiteral("John Brown"));
        // The two speakers keep their phone in different columns, memo2 here and Notes below, so
        // that the phone index setting can be seen to pick the column: 2 gives 555-300, 6 gives
        // 555-400.
        exec(QStringLiteral("UPDATE [Congregation Speakers] SET memo2='555-300' WHERE Speaker='John Brown'"));
        addSpeaker(QStringLiteral("Home"), QStringLiteral("Adam Smith"));
        exec(QStringLiteral("UPDATE [Congregation Speakers] SET Notes='555-400' WHERE Speaker='Adam Smith'"));
        addTitle(12, QStringLiteral("Theme twelve"));
        addTitle(45, QStringLiteral("Theme forty-five"));
        // The folder must be set before the request is made, because making the request already
        // asks the bridge for a file.
        m_bridge.folder = app().GetWorkingFolder();
        m_request.emplace(m_bridge);
        ASSERT_TRUE(m_request->IsValid());
    }
    void TearDown() override {
        // Destroying the request removes its file, so it is done while the base fixture's set-up
        // still stands.
        m_request.reset();
        ScheduleTest::TearDown();
    }

    QString file() const { return m_request->Path(); }
    // Parses the file again on each call, so it sees what the last writer added.
    CIniFile read() const { return CIniFile::FromBytes(readAll(file())); }
    // The marker "<absent>" keeps a missing key apart from a key with an empty value, which would
    // otherwise both read as an empty string.
    QString value(const QString& section, const char* key) const {
        return read().Value(section, QString::fromLatin1(key)).value_or(QStringLiteral("<absent>"));
    }
    void setPref(const char* entry, int value) {
        app().SetNumberSetting(kCalendarPrefs, QString::fromLatin1(entry), value);
    }
    void setPref(const char* entry, const char* text) {
        app().SetStringSetting(kCalendarPrefs, QString::fromLatin1(entry), QString::fromLatin1(text));
    }

    // The defaults form a talk the database can place: a speaker of the named congregation and a
    // number with a title. Changing one argument breaks one of these links. The duties have
    // distinct texts, so two swapped fields would show.
    static CTalkEntryRecord homeTalk(const QString& speaker = QStringLiteral("John Brown"),
                                     const QString& congregation = QStringLiteral("North"), int talk = 12) {
        CTalkEntryRecord entry;
        // Midnight stands for no time at all; the request's time comes from the meeting time or
        // the override.
        entry.Date = QDateTime(kCalendarTalkDay, QTime(0, 0));
        entry.Speaker = speaker;
        entry.Congregation = congregation;
        entry.TalkNumber = talk;
        entry.Chairman = QStringLiteral("Chair");
        entry.Conductor = QStringLiteral("Cond");
        entry.Reader = QStringLiteral("Read");
        entry.Hospitality = QStringLiteral("Hosp");
        entry.Interpreter = QStringLiteral("Interp");
        entry.Miscellaneous = QStringLiteral("Misc1");
        entry.Miscellaneous2 = QStringLiteral("Misc2");
        entry.VideoConferenceHost = QStringLiteral("Host");
        entry.VideoConferenceCoHost = QStringLiteral("CoHost");
        return entry;
    }
    // The roles are turned round from a home talk: the brother is a local speaker and the
    // congregation is the one he visits. It is returned as a unique_ptr so that it can be moved
    // into an entry's AwayTalks.
    static std::unique_ptr<CAwayTalkRecord> awayTalk(const QString& brother = QStringLiteral("Adam Smith"),
                                                     const QString& congregation = QStringLiteral("North"),
                                                     int talk = 45) {
        auto away = std::make_unique<CAwayTalkRecord>();
        away->Date = QDateTime(kCalendarTalkDay, QTime(0, 0));
        away->Brother = brother;
        away->Congregation = congregation;
        away->TalkNumber = talk;
        return away;
    }

    // Declared before the request made from it, so it is destroyed after it.
    FakeCalendarBridge m_bridge;
    // Optional because it can be made only in SetUp, once the bridge knows its folder, and has to
    // go early in TearDown.
    std::optional<CCalendarRequestFile> m_request;
};

TEST_F(CalendarRequestsTest, AWholeScheduleRequestHasItsSettingsAndLabelsInOrder) {
    setPref("GoogleCalendarID", "cal-1");
    // The three flags are, in order, delete away talks, delete home talks and delete future dates.
    WriteCalendarSettings(true, true, true, QDate(2024, 3, 3), file());
    const QByteArray bytes = readAll(file());
    ASSERT_GE(bytes.size(), 2);
    // FF FE is the byte order mark of little-endian UTF-16, the encoding the reader must then
    // report.
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
    const CIniFile ini = read();
    EXPECT_EQ(ini.GetEncoding(), CIniFile::Encoding::Utf16LittleEndian);
    EXPECT_EQ(ini.SectionNames(), QStringList({kCalendarSettingsSection, QStringLiteral("Labels")}));
    EXPECT_EQ(CalendarRequestsKeys(ini, kCalendarSettingsSection),
              QStringList({"CalendarID", "StartDate", "EventType", "DeleteHomeTalks", "DeleteAwayTalks",
                           "DeleteFutureDates", "SetPrivate", "SetHomeReminder", "SetHomeReminderTime",
                           "SetAwayReminder", "SetAwayReminderTime"}));
    EXPECT_EQ(value(kCalendarSettingsSection, "CalendarID"), QStringLiteral("cal-1"));
    EXPECT_EQ(value(kCalendarSettingsSection, "StartDate"), QStringLiteral("2024-03-03"));
    EXPECT_EQ(value(kCalendarSettingsSection, "EventType"), QStringLiteral("ZVQ_Assignments"));
    EXPECT_EQ(value(kCalendarSettingsSection, "DeleteFutureDates"), QStringLiteral("True"));
    EXPECT_EQ(value(kCalendarSettingsSection, "SetPrivate"), QStringLiteral("False"));
    // No reminder index is stored in this test, so both times are the default of 1440 minutes, 24
    // x 60, or one day.
    EXPECT_EQ(value(kCalendarSettingsSection, "SetHomeReminderTime"), QStringLiteral("1440"));
    EXPECT_EQ(value(kCalendarSettingsSection, "SetAwayReminderTime"), QStringLiteral("1440"));

    const QStringList labels = CalendarRequestsKeys(ini, QStringLiteral("Labels"));
    // Stops here on a wrong count, since at(15) below needs at least 16 labels; with 17 it is the
    // last but one.
    ASSERT_EQ(labels.size(), 17);
    EXPECT_EQ(labels.first(), QStringLiteral("IDS_TPL_GOOGLE_FROM_CONGREGATION"));
    EXPECT_EQ(labels.at(15), QStringLiteral("IDS_TPL_GOOGLE_COHOST"));
    EXPECT_EQ(labels.last(), QStringLiteral("IDS_TPL_GOOGLE_CUSTOM_ASSIGNMENT"));
    // Labels are sent with their numbered placeholders unfilled; the talk's values travel apart
    // from them in the talk sections.
    EXPECT_EQ(value(QStringLiteral("Labels"), "IDS_TPL_GOOGLE_HOME_EVENT_TITLE"),
              QStringLiteral("Local Talk #{0} - {1} ({2}), {3}"));
    EXPECT_EQ(value(QStringLiteral("Labels"), "IDS_TPL_GOOGLE_CUSTOM_ASSIGNMENT"),
              QStringLiteral("- Miscellaneous #1: {0}"));
}

// With no calendar chosen the key is still written; leaving it out would read back as "<absent>".
TEST_F(CalendarRequestsTest, AnEmptyCalendarIdIsWrittenEmpty) {
    WriteCalendarSettings(false, false, false, QDate(2024, 3, 3), file());
    EXPECT_EQ(value(kCalendarSettingsSection, "CalendarID"), QString());
}

// Which delete flags and reminder keys a request carries.
struct CalendarSettingsCase {
    const char* name;
    bool deleteAway;
    bool deleteHome;
    // Stored as the home reminder setting, 1 for on and 0 for off; the away reminder is off in
    // each case.
    int homeReminder;
    // The expected Settings keys, in file order.
    QStringList keys;
};

class CalendarSettingsKeysTest : public CalendarRequestsTest,
                                 public ::testing::WithParamInterface<CalendarSettingsCase> {};

// Home reminder keys depend on two things. SetHomeReminder is written only when home talks are
// deleted, and SetHomeReminderTime only when the reminder is on as well. SetAwayReminder is there
// even when no away talks are deleted, here with False and so without a time.
TEST_P(CalendarSettingsKeysTest, CarriesOnlyTheKeysItNeeds) {
    const CalendarSettingsCase& c = GetParam();
    setPref("GoogleSetHomeReminder", c.homeReminder);
    setPref("GoogleSetAwayReminder", 0);
    WriteCalendarSettings(c.deleteAway, c.deleteHome, false, QDate(2024, 3, 3), file());
    EXPECT_EQ(CalendarRequestsKeys(read(), kCalendarSettingsSection), c.keys);
    EXPECT_EQ(value(kCalendarSettingsSection, "SetAwayReminder"), QStringLiteral("False"));
}

// AwayTalksDeleted has the home reminder on and still carries no home reminder key, because
// deleteHome is false. HomeReminderOff has deleteHome true and reminder 0, so SetHomeReminder is
// present without its time. The names become part of the test names, so they must be plain letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Flags, CalendarSettingsKeysTest,
    ::testing::Values(
        CalendarSettingsCase{
            "NothingDeleted",
            false,
            false,
            1,
            {"CalendarID", "StartDate", "EventType", "DeleteFutureDates", "SetPrivate", "SetAwayReminder"}},
        CalendarSettingsCase{"AwayTalksDeleted",
                             true,
                             false,
                             1,
                             {"CalendarID", "StartDate", "EventType", "DeleteAwayTalks", "DeleteFutureDates",
                              "SetPrivate", "SetAwayReminder"}},
        CalendarSettingsCase{"HomeTalksDeleted",
                             false,
                             true,
                             1,
                             {"CalendarID", "StartDate", "EventType", "DeleteHomeTalks", "DeleteFutureDates",
                              "SetPrivate", "SetHomeReminder", "SetHomeReminderTime", "SetAwayReminder"}},
        CalendarSettingsCase{"HomeReminderOff",
                             true,
                             true,
                             0,
                             {"CalendarID", "StartDate", "EventType", "DeleteHomeTalks", "DeleteAwayTalks",
                              "DeleteFutureDates", "SetPrivate", "SetHomeReminder", "SetAwayReminder"}}),
    [](const ::testing::TestParamInfo<CalendarSettingsCase>& p) { return std::string(p.param.name); });

TEST_F(CalendarRequestsTest, ReminderTimesFollowTheStoredIndex) {
    // The setting holds an index into a list of times, not minutes: 9 comes out as 10080, which is
    // 7 x 24 x 60, one week.
    setPref("GoogleReminderAwayMins", 9);
    setPref("GoogleReminderHomeMins", 11); // no such entry: the default, one day
    setPref("GooglePrivateSensitivity", 1);
    WriteCalendarSettings(true, true, false, QDate(2024, 3, 3), file());
    EXPECT_EQ(value(kCalendarSettingsSection, "SetHomeReminderTime"), QStringLiteral("1440"));
    EXPECT_EQ(value(kCalendarSettingsSection, "SetAwayReminderTime"), QStringLiteral("10080"));
    EXPECT_EQ(value(kCalendarSettingsSection, "SetPrivate"), QStringLiteral("True"));
}

// A home talk mixes two congregations. Phone, coordinator and the Congregation key come from the
// speaker's own, North, while the time and the location come from the local one, so 10:30 and
// "Home" are expected and not 19:30 and "North".
TEST_F(CalendarRequestsTest, AHomeTalkSectionHasItsKeysInOrder) {
    // The indexes choose a column for each phone: 2 takes memo2 of the speaker (555-300), 1 takes
    // CoordinatorMemo1 (555-200), and 2 takes memo2 of the congregation (555-100).
    setPref("GoogleSpeakerPhoneIndex", 2);
    setPref("GoogleCoordinatorPhoneIndex", 1);
    setPref("GoogleCongregationPhoneIndex", 2);
    const CTalkEntryRecord entry = homeTalk();
    WriteHomeTalkEvent(&entry, file());
    const QString talk = QStringLiteral("Talk1");
    EXPECT_EQ(value(kCalendarSettingsSection, "NumberTalks"), QStringLiteral("1"));
    EXPECT_EQ(CalendarRequestsKeys(read(), talk),
              QStringList({"TalkNumber", "TalkTheme", "Speaker", "Congregation", "Host", "Cohost", "Chairman",
                           "Conductor", "Reader", "Hospitality", "Interpreter", "Custom", "SpeakerPhone",
                           "CongregationPhone", "Coordinator", "CoordinatorPhone", "DateAndTime", "HomeTalk",
                           "Location"}));
    EXPECT_EQ(value(talk, "TalkNumber"), QStringLiteral("12"));
    EXPECT_EQ(value(talk, "TalkTheme"), QStringLiteral("Theme twelve"));
    EXPECT_EQ(value(talk, "Speaker"), QStringLiteral("John Brown"));
    EXPECT_EQ(value(talk, "Congregation"), QStringLiteral("North"));
    EXPECT_EQ(value(talk, "Host"), QStringLiteral("Host"));
    EXPECT_EQ(value(talk, "Cohost"), QStringLiteral("CoHost"));
    // Only the first miscellaneous field is sent; "Misc2" of the entry has no key in the list
    // above.
    EXPECT_EQ(value(talk, "Custom"), QStringLiteral("Misc1"));
    EXPECT_EQ(value(talk, "SpeakerPhone"), QStringLiteral("555-300"));
    EXPECT_EQ(value(talk, "CongregationPhone"), QStringLiteral("555-100"));
    EXPECT_EQ(value(talk, "Coordinator"), QStringLiteral("Nick North"));
    EXPECT_EQ(value(talk, "CoordinatorPhone"), QStringLiteral("555-200"));
    // Date and time are joined with nothing between them: 2024-05-19 and 10:30 give
    // "2024-05-1910:30".
    EXPECT_EQ(value(talk, "DateAndTime"), QStringLiteral("2024-05-1910:30"));
    EXPECT_EQ(value(talk, "HomeTalk"), QStringLiteral("True"));
    EXPECT_EQ(value(talk, "Location"), QStringLiteral("Home"));
}

// The speaker is local but the other details are those of the visited congregation: its
// coordinator, its name as the location and its 7:30 PM meeting, written as 19:30. The duty keys
// from Host to Custom are left out altogether rather than written empty.
TEST_F(CalendarRequestsTest, AnAwayTalkSectionCarriesTheVisitedCongregationAndNoDuties) {
    setPref("GoogleSpeakerPhoneIndex", 6);
    const auto away = awayTalk();
    WriteAwayTalkEvent(away.get(), file());
    const QString talk = QStringLiteral("Talk1");
    EXPECT_EQ(CalendarRequestsKeys(read(), talk),
              QStringList({"TalkNumber", "TalkTheme", "Speaker", "Congregation", "SpeakerPhone",
                           "CongregationPhone", "Coordinator", "CoordinatorPhone", "DateAndTime", "HomeTalk",
                           "Location"}));
    EXPECT_EQ(value(talk, "TalkTheme"), QStringLiteral("Theme forty-five"));
    EXPECT_EQ(value(talk, "Speaker"), QStringLiteral("Adam Smith"));
    EXPECT_EQ(value(talk, "SpeakerPhone"), QStringLiteral("555-400"));
    // No congregation phone index is set in this test, so the key is written with an empty value
    // although North has a number in memo2.
    EXPECT_EQ(value(talk, "CongregationPhone"), QString());
    EXPECT_EQ(value(talk, "Coordinator"), QStringLiteral("Nick North"));
    EXPECT_EQ(value(talk, "DateAndTime"), QStringLiteral("2024-05-1919:30"));
    EXPECT_EQ(value(talk, "HomeTalk"), QStringLiteral("False"));
    EXPECT_EQ(value(talk, "Location"), QStringLiteral("North"));
}

// Both writes go to the same file, so the second talk is read back from Talk2.
TEST_F(CalendarRequestsTest, DateAndTimeTakesTheOverrideOrTheMeetingTime) {
    CTalkEntryRecord entry = homeTalk();
    entry.HasOverrideTime = 1;
    // Just the time of day is taken from the override. Its own date is dropped, and 19:05 is
    // joined to the talk's date, 2024-05-19.
    entry.OverrideTime = QDateTime(QDate(1899, 12, 30), QTime(19, 5));
    WriteHomeTalkEvent(&entry, file());
    EXPECT_EQ(value(QStringLiteral("Talk1"), "DateAndTime"), QStringLiteral("2024-05-1919:05"));

    // A meeting time that cannot be read makes no time at all.
    exec(QStringLiteral("UPDATE Congregations SET [Time]='soon' WHERE Congregations='Home'"));
    entry.HasOverrideTime = 0;
    WriteHomeTalkEvent(&entry, file());
    // The talk is still written and counted; just its time is replaced by this text.
    EXPECT_EQ(value(QStringLiteral("Talk2"), "DateAndTime"), QStringLiteral("Invalid DateTime"));
}

// Each record fails one lookup. A refused talk must leave no trace in the file, neither a section
// nor a count, or the numbers of later talks would have gaps.
TEST_F(CalendarRequestsTest, TalksTheDatabaseCannotPlaceAreLeftOutAndTakeNoNumber) {
    // Blanks for speaker and congregation, with a number that has no title.
    const CTalkEntryRecord placeholder = homeTalk(QStringLiteral(" "), QStringLiteral(" "), 9999);
    // Adam Smith exists, but as a speaker of Home, so the pair with North is not found.
    const CTalkEntryRecord stranger = homeTalk(QStringLiteral("Adam Smith"), QStringLiteral("North"));
    // Speaker and congregation match, but there is no title 77.
    const CTalkEntryRecord untitled = homeTalk(QStringLiteral("John Brown"), QStringLiteral("North"), 77);
    // An away talk needs a local speaker, and John Brown belongs to North.
    const auto notLocal = awayTalk(QStringLiteral("John Brown"));
    const auto empty = awayTalk(QString());
    for (const CTalkEntryRecord* entry : {&placeholder, &stranger, &untitled})
        WriteHomeTalkEvent(entry, file());
    // A null record is accepted and skipped like the others.
    WriteHomeTalkEvent(nullptr, file());
    WriteAwayTalkEvent(notLocal.get(), file());
    WriteAwayTalkEvent(empty.get(), file());
    EXPECT_EQ(value(kCalendarSettingsSection, "NumberTalks"), QStringLiteral("<absent>"));
    EXPECT_EQ(read().SectionNames(), QStringList());

    const auto away = awayTalk();
    // Numbers follow the order of writing, not the kind of talk: the away talk written first
    // becomes Talk1 and the home talk Talk2.
    WriteAwayTalkEvent(away.get(), file());
    const CTalkEntryRecord entry = homeTalk();
    WriteHomeTalkEvent(&entry, file());
    EXPECT_EQ(value(kCalendarSettingsSection, "NumberTalks"), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("Talk1"), "Speaker"), QStringLiteral("Adam Smith"));
    EXPECT_EQ(value(QStringLiteral("Talk2"), "Speaker"), QStringLiteral("John Brown"));
    // Leaving a talk out is silent, unlike the database error in the next test.
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(CalendarRequestsTest, ADatabaseErrorIsShownPlainAndOnlyThatTalkIsLeftOut) {
    const CTalkEntryRecord entry = homeTalk();
    // Renaming the table makes the speaker lookup fail as a database error instead of finding no
    // row. The name is put back below so that the same talk can be written.
    rawSql("ALTER TABLE [Congregation Speakers] RENAME TO [Gone]");
    WriteHomeTalkEvent(&entry, file());
    // Stops here when no message came, as first() needs one.
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().first().icon, MsgIcon::None);
    EXPECT_TRUE(messages().requests().first().text.startsWith(QStringLiteral("State:")));
    rawSql("ALTER TABLE [Gone] RENAME TO [Congregation Speakers]");
    WriteHomeTalkEvent(&entry, file());
    // The count is 1 and not 2, so the failed write did not use up a number.
    EXPECT_EQ(value(kCalendarSettingsSection, "NumberTalks"), QStringLiteral("1"));
}

TEST_F(CalendarRequestsTest, ALineBreakInAValueIsWrittenAsABlank) {
    // The text is bound as a parameter and so reaches the column with its line breaks. Written
    // unchanged, it would end the value early and start a second Settings section with another
    // CalendarID. Each break, CR LF together or LF alone, becomes one blank.
    exec(QStringLiteral("UPDATE Congregations SET Coordinator=? WHERE Congregations='North'"),
         {QStringLiteral("Nick\r\n[Settings]\nCalendarID=other")});
    const CTalkEntryRecord entry = homeTalk();
    WriteHomeTalkEvent(&entry, file());
    EXPECT_EQ(value(QStringLiteral("Talk1"), "Coordinator"),
              QStringLiteral("Nick [Settings] CalendarID=other"));
    EXPECT_EQ(read().SectionNames(), QStringList({kCalendarSettingsSection, QStringLiteral("Talk1")}));
}

// The "Location" of a talk by the memo settings.
struct CalendarLocationCase {
    const char* name;
    int include;
    // Item ids in the order they are to be joined; an empty text leaves the setting unstored.
    const char* order;
    // One tick for each item id: the third figure belongs to item 2, wherever the order puts that
    // item. An empty text leaves the setting unstored.
    const char* visible;
    const char* home;
    const char* away;
};

class CalendarLocationTest : public CalendarRequestsTest,
                             public ::testing::WithParamInterface<CalendarLocationCase> {};

// Home and away talk are written to one file with the same settings, so Talk1 shows the local
// congregation's items and Talk2 the visited one's.
TEST_P(CalendarLocationTest, IsBuiltFromTheTickedMemoItems) {
    const CalendarLocationCase& c = GetParam();
    setPref("GoogleIncludeMemoForWhere", c.include);
    if (*c.order) setPref("GoogleMemoOrder", c.order);
    if (*c.visible) setPref("GoogleMemoVisible", c.visible);
    const CTalkEntryRecord entry = homeTalk();
    const auto away = awayTalk();
    WriteHomeTalkEvent(&entry, file());
    WriteAwayTalkEvent(away.get(), file());
    EXPECT_EQ(value(QStringLiteral("Talk1"), "Location"), QString::fromUtf8(c.home));
    EXPECT_EQ(value(QStringLiteral("Talk2"), "Location"), QString::fromUtf8(c.away));
}

// In InTheChosenOrderEmptySkipped items 0, 1, 2 and 5 are ticked and the order starts 2 1 5 0.
// North gives memo3, memo2, coordinator, memo1; Home has no memo2, so its text goes from hall to
// coordinator with no empty part. An order that repeats an item is not used, and the default order
// puts the coordinator before memo1 and memo3. With no memo text to show, an away talk falls back
// to the congregation's name, while a home talk's location stays empty.
INSTANTIATE_TEST_SUITE_P(
    Memos, CalendarLocationTest,
    ::testing::Values(CalendarLocationCase{"OptionOff", 0, "", "1 1 1 1 1 1 1 1 1 1 1 1 1", "Home", "North"},
                      CalendarLocationCase{"NothingTicked", 1, "", "", "", "North"},
                      CalendarLocationCase{"TickedByItemIdNotPosition", 1, "", "0 0 1 0 0 0 0 0 0 0 0 0 0",
                                           "Home hall", "North hall"},
                      CalendarLocationCase{"InTheChosenOrderEmptySkipped", 1, "2 1 5 0 3 4 6 7 8 9 10 11 12",
                                           "1 1 1 0 0 1 0 0 0 0 0 0 0", "Home hall, Carl Home, Home street",
                                           "North hall, 555-100, Nick North, North street"},
                      CalendarLocationCase{"CoordinatorAndCongregationNotes", 1, "",
                                           "0 0 0 0 0 0 1 1 0 0 0 0 0", "", "Side door, Evenings"},
                      CalendarLocationCase{"BrokenOrderReadsAsTheDefault", 1, "2 2 2 2 2 2 2 2 2 2 2 2 2",
                                           "1 0 1 0 0 1 0 0 0 0 0 0 0", "Carl Home, Home street, Home hall",
                                           "Nick North, North street, North hall"}),
    [](const ::testing::TestParamInfo<CalendarLocationCase>& p) { return std::string(p.param.name); });

// Phone index 2 and memo item 1 both mean the memo2 column. The value is first read for the phone
// and must still be there when the location is built, so both keys have to show 555-100.
TEST_F(CalendarRequestsTest, TheCongregationPhoneReadByNameIsReusedForTheLocation) {
    setPref("GoogleCongregationPhoneIndex", 2);
    setPref("GoogleIncludeMemoForWhere", 1);
    setPref("GoogleMemoVisible", "0 1 0 0 0 0 0 0 0 0 0 0 0");
    const auto away = awayTalk();
    WriteAwayTalkEvent(away.get(), file());
    EXPECT_EQ(value(QStringLiteral("Talk1"), "CongregationPhone"), QStringLiteral("555-100"));
    EXPECT_EQ(value(QStringLiteral("Talk1"), "Location"), QStringLiteral("555-100"));
}

// A null record set is allowed and clears the text, so a caller never keeps a value left from an
// earlier field.
TEST_F(CalendarRequestsTest, GetFieldTextByIndexGivesNothingWithoutARecordSet) {
    QString text = QStringLiteral("old");
    GetFieldTextByIndex(nullptr, 3, text);
    EXPECT_EQ(text, QString());
}

// Whole requests through the bridge.
class CalendarSendTest : public CalendarRequestsTest {};

// The entry holds one home talk and three away records, of which one is marked as removed and one
// is null. Two talks are left to send, Talk1 for the home talk and Talk2 for the away talk.
TEST_F(CalendarSendTest, ADateIsSentWithItsHomeTalkAndTheAwayTalksNotRemoved) {
    CTalkEntryRecord entry = homeTalk();
    entry.AwayTalks.push_back(awayTalk());
    entry.AwayTalks.push_back(awayTalk());
    // Edit state 3 marks an away talk as removed. It is set through back(), so it must come before
    // the next push.
    entry.AwayTalks.back()->EditState = 3;
    entry.AwayTalks.push_back(nullptr);
    // Mode 0 sends both kinds and deletes both first. The StartDate is the date passed here, 10
    // March, not the entry's own 19 May.
    AddDateToCalendar(m_bridge, &entry, 0, QDate(2024, 3, 10));
    ASSERT_EQ(m_bridge.runs.size(), 1);
    const FakeCalendarBridge::Run& run = m_bridge.runs.first();
    EXPECT_EQ(run.verb, QStringLiteral("addtocalendar"));
    const CIniFile ini = run.ini();
    EXPECT_EQ(ini.Value(kCalendarSettingsSection, QStringLiteral("StartDate")), QStringLiteral("2024-03-10"));
    EXPECT_EQ(ini.Value(kCalendarSettingsSection, QStringLiteral("DeleteHomeTalks")), QStringLiteral("True"));
    EXPECT_EQ(ini.Value(kCalendarSettingsSection, QStringLiteral("DeleteAwayTalks")), QStringLiteral("True"));
    EXPECT_EQ(ini.Value(kCalendarSettingsSection, QStringLiteral("DeleteFutureDates")),
              QStringLiteral("False"));
    EXPECT_EQ(ini.Value(kCalendarSettingsSection, QStringLiteral("NumberTalks")), QStringLiteral("2"));
    EXPECT_EQ(ini.Value(QStringLiteral("Talk1"), QStringLiteral("HomeTalk")), QStringLiteral("True"));
    EXPECT_EQ(ini.Value(QStringLiteral("Talk2"), QStringLiteral("HomeTalk")), QStringLiteral("False"));
    // The file is already gone when the call returns; the contents checked above are the copy kept
    // by the fake bridge.
    EXPECT_FALSE(QFile::exists(run.path));

    // In the "Away" mode only the away talks go, and no home talk is deleted.
    AddDateToCalendar(m_bridge, &entry, 1, QDate(2024, 3, 10));
    ASSERT_EQ(m_bridge.runs.size(), 2);
    const CIniFile awayOnly = m_bridge.runs.last().ini();
    // The key is missing rather than False, and the home reminder key goes with it.
    EXPECT_FALSE(awayOnly.Value(kCalendarSettingsSection, QStringLiteral("DeleteHomeTalks")).has_value());
    EXPECT_FALSE(awayOnly.Value(kCalendarSettingsSection, QStringLiteral("SetHomeReminder")).has_value());
    EXPECT_EQ(awayOnly.Value(kCalendarSettingsSection, QStringLiteral("NumberTalks")), QStringLiteral("1"));
    EXPECT_EQ(awayOnly.Value(QStringLiteral("Talk1"), QStringLiteral("HomeTalk")), QStringLiteral("False"));
}

// A single talk is added beside what the calendar holds, so future dates are not deleted and no
// away delete flag is written.
TEST_F(CalendarSendTest, SingleTalksAreSentOnTheirOwnDateWithoutDeletes) {
    const CTalkEntryRecord entry = homeTalk();
    AddHomeTalkToCalendar(m_bridge, &entry);
    const auto away = awayTalk();
    // Moved to another day than the home talk, so the two StartDates checked at the end show that
    // each request uses its own talk's date.
    away->Date = QDateTime(QDate(2024, 6, 2), QTime(0, 0));
    AddAwayTalkToCalendar(m_bridge, away.get());
    ASSERT_EQ(m_bridge.runs.size(), 2);
    for (const FakeCalendarBridge::Run& run : m_bridge.runs) {
        EXPECT_EQ(run.verb, QStringLiteral("addtocalendar"));
        EXPECT_EQ(run.ini().Value(kCalendarSettingsSection, QStringLiteral("DeleteFutureDates")),
                  QStringLiteral("False"));
        EXPECT_FALSE(
            run.ini().Value(kCalendarSettingsSection, QStringLiteral("DeleteAwayTalks")).has_value());
        EXPECT_EQ(run.ini().Value(kCalendarSettingsSection, QStringLiteral("NumberTalks")),
                  QStringLiteral("1"));
        EXPECT_FALSE(QFile::exists(run.path));
    }
    EXPECT_EQ(m_bridge.runs[0].ini().Value(kCalendarSettingsSection, QStringLiteral("StartDate")),
              QStringLiteral("2024-05-19"));
    EXPECT_EQ(m_bridge.runs[1].ini().Value(kCalendarSettingsSection, QStringLiteral("StartDate")),
              QStringLiteral("2024-06-02"));
}

// The kind selects the verb: 0 for both talks, 1 for the home talk, 2 for the away talk. The
// request needs no labels or talk sections, just the calendar, the date and the congregation.
TEST_F(CalendarSendTest, DeleteRequestsNameTheirKindByVerb) {
    setPref("GoogleCalendarID", "cal-1");
    m_bridge.result = false; // not looked at
    DeleteTalkFromCalendar(m_bridge, 0, kCalendarTalkDay, QString());
    DeleteTalkFromCalendar(m_bridge, 1, kCalendarTalkDay, QString());
    DeleteTalkFromCalendar(m_bridge, 2, kCalendarTalkDay, QStringLiteral("North"));
    ASSERT_EQ(m_bridge.runs.size(), 3);
    EXPECT_EQ(m_bridge.runs[0].verb, QStringLiteral("deletehomeawaytalk"));
    EXPECT_EQ(m_bridge.runs[1].verb, QStringLiteral("deletehometalk"));
    EXPECT_EQ(m_bridge.runs[2].verb, QStringLiteral("deleteawaytalk"));
    const CIniFile ini = m_bridge.runs[2].ini();
    EXPECT_EQ(ini.GetEncoding(), CIniFile::Encoding::Utf16LittleEndian);
    EXPECT_EQ(ini.SectionNames(), QStringList({kCalendarSettingsSection}));
    EXPECT_EQ(CalendarRequestsKeys(ini, kCalendarSettingsSection),
              QStringList({"CalendarID", "Date", "Congregation"}));
    EXPECT_EQ(ini.Value(kCalendarSettingsSection, QStringLiteral("Date")), QStringLiteral("2024-05-19"));
    EXPECT_EQ(ini.Value(kCalendarSettingsSection, QStringLiteral("Congregation")), QStringLiteral("North"));
    // An absent key would give no value at all and fail here, so this shows that Congregation is
    // written empty when none is passed.
    EXPECT_EQ(m_bridge.runs[0].ini().Value(kCalendarSettingsSection, QStringLiteral("Congregation")),
              QString());
    for (const FakeCalendarBridge::Run& run : m_bridge.runs)
        EXPECT_FALSE(QFile::exists(run.path));
    // Even with the bridge reporting failure, a delete shows no message.
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(CalendarSendTest, ARequestFileNoRunFollowsIsRemovedAtOnce) {
    QString path;
    {
        // The inner block ends the request's life without a run, which leaves the removal to its
        // destructor; the path is copied out for the check afterwards.
        const CCalendarRequestFile request(m_bridge);
        ASSERT_TRUE(request.IsValid());
        path = request.Path();
        // A new request holds just the byte order mark, so the writers add to a file whose
        // encoding is already settled.
        EXPECT_EQ(readAll(path), QByteArray("\xFF\xFE", 2));
    }
    EXPECT_FALSE(QFile::exists(path));

    // Without a file from the bridge nothing is sent.
    m_bridge.makeFiles = false;
    const CTalkEntryRecord entry = homeTalk();
    AddHomeTalkToCalendar(m_bridge, &entry);
    DeleteTalkFromCalendar(m_bridge, 1, kCalendarTalkDay, QString());
    EXPECT_TRUE(m_bridge.runs.isEmpty());
}
