/*
 * Checks how the Google Calendar preferences are read: their defaults, the treatment of values out
 * of range, and the translation of stored indexes into minutes, query column names and memo items.
 * The tests write raw values through app() and read them with static getters that take no settings
 * object, so both sides meet in the stored "Preferences" group. The memo lists are tested with
 * parameters, one stored pair of lists for each case.
 */
#include "GoogleCalendarSettings.h"
#include "TestEnvironment.h"

namespace {
const QString kGooglePrefs = QStringLiteral("Preferences");
}

class GoogleCalendarSettingsTest : public AppTest {
protected:
    void setNumber(const char* entry, int value) {
        app().SetNumberSetting(kGooglePrefs, QString::fromLatin1(entry), value);
    }
    void setText(const char* entry, const char* text) {
        app().SetStringSetting(kGooglePrefs, QString::fromLatin1(entry), QString::fromLatin1(text));
    }
};

// The defaults are checked first, before anything is written. The second half then stores other
// values to show that the getters read these entries and do not just return constants.
TEST_F(GoogleCalendarSettingsTest, EachSettingHasItsDefault) {
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleCalendar(), QString());
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleCalendarID(), QString());
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleCalendarSync(), 0);
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleSetHomeReminder(), 1);
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleSetAwayReminder(), 1);
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleReminderHomeMins(), 3);
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleReminderAwayMins(), 3);
    EXPECT_EQ(CGoogleCalendarSettings::GetGooglePrivateSensitivity(), 0);
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleSpeakerPhoneIndex(), 0);
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleCoordinatorPhoneIndex(), 0);
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleCongregationPhoneIndex(), 0);
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleIncludeMemoForWhere(), 0);
    // False asks for the home reminder. Its default index 3 stands for one day, 24 * 60 = 1440
    // minutes.
    EXPECT_EQ(CGoogleCalendarSettings::GetReminderMinutes(false), 1440);
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleSpeakerPhoneField(), QString());

    setText("GoogleCalendar", "Talks");
    setText("GoogleCalendarID", "id-7");
    setNumber("GoogleCalendarSync", 1);
    setNumber("GooglePrivateSensitivity", 1);
    setNumber("GoogleIncludeMemoForWhere", 1);
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleCalendar(), QStringLiteral("Talks"));
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleCalendarID(), QStringLiteral("id-7"));
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleCalendarSync(), 1);
    EXPECT_EQ(CGoogleCalendarSettings::GetGooglePrivateSensitivity(), 1);
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleIncludeMemoForWhere(), 1);
}

TEST_F(GoogleCalendarSettingsTest, ReminderMinutesFollowTheFlagAndTheIndex) {
    setNumber("GoogleSetAwayReminder", 0);
    setNumber("GoogleReminderAwayMins", 9);
    // With the flag off the result is 0, whatever index is stored.
    EXPECT_EQ(CGoogleCalendarSettings::GetReminderMinutes(true), 0);
    setNumber("GoogleSetAwayReminder", 1);
    // Index 9 is one week: 7 * 1440 = 10080 minutes.
    EXPECT_EQ(CGoogleCalendarSettings::GetReminderMinutes(true), 10080);
    setNumber("GoogleReminderHomeMins", 0);
    EXPECT_EQ(CGoogleCalendarSettings::GetReminderMinutes(false), 60);
    // The highest valid index, two weeks: 14 * 1440 = 20160 minutes. The home flag is never set in
    // this test and counts as on by default.
    setNumber("GoogleReminderHomeMins", 10);
    EXPECT_EQ(CGoogleCalendarSettings::GetReminderMinutes(false), 20160);
    // Indexes the page's lists cannot give count as the default, one day.
    for (int index : {11, -1, 1000}) {
        // 11 is the first index past the end. The index getter itself already returns 3, so the
        // minutes follow from the corrected value.
        setNumber("GoogleReminderHomeMins", index);
        EXPECT_EQ(CGoogleCalendarSettings::GetGoogleReminderHomeMins(), 3) << index;
        EXPECT_EQ(CGoogleCalendarSettings::GetReminderMinutes(false), 1440) << index;
    }
}

// An index from 1 to 5 picks the memo column with that number, 6 picks the notes column, and 0
// gives an empty name.
TEST_F(GoogleCalendarSettingsTest, PhoneFieldsNameTheQueryColumns) {
    setNumber("GoogleSpeakerPhoneIndex", 1);
    setNumber("GoogleCoordinatorPhoneIndex", 5);
    setNumber("GoogleCongregationPhoneIndex", 6);
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleSpeakerPhoneField(), QStringLiteral("SpeakerMemo1"));
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleCoordinatorPhoneField(), QStringLiteral("CoordinatorMemo5"));
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleCongregationPhoneField(),
              QStringLiteral("CongregationNotes"));
    // Outside 0 to 6 no phone is sent.
    setNumber("GoogleSpeakerPhoneIndex", 7);
    // Replaces the valid 6 from above, so the empty name below can only come from the rejected -2.
    setNumber("GoogleCongregationPhoneIndex", -2);
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleSpeakerPhoneIndex(), 0);
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleSpeakerPhoneField(), QString());
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleCongregationPhoneIndex(), 0);
    EXPECT_EQ(CGoogleCalendarSettings::GetGoogleCongregationPhoneField(), QString());
}

TEST_F(GoogleCalendarSettingsTest, MemoItemsMapToTheAwayQueryColumns) {
    // The position is the item and the value its id. Items 0 to 4 are shifted by one and 8 to 12
    // keep their number, while 5, 6 and 7 give 7, 6 and 13.
    const QList<int> expected = {1, 2, 3, 4, 5, 7, 6, 13, 8, 9, 10, 11, 12};
    for (int item = 0; item < 13; ++item)
        EXPECT_EQ(CGoogleCalendarSettings::GetMemoItemId(item), expected[item]) << item;
    // An item outside 0 to 12 gets the same id as item 6.
    EXPECT_EQ(CGoogleCalendarSettings::GetMemoItemId(13), 6);
    EXPECT_EQ(CGoogleCalendarSettings::GetMemoItemId(-1), 6);
}

// Stored memo lists and how they read.
struct GoogleMemoListsCase {
    // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // An empty text here or in visible means that the entry is not stored at all.
    const char* order;
    const char* visible;
    QList<int> expectedOrder;
    QList<int> expectedVisible;
};

// Adds the parameter to the existing fixture, so the setters above work here too.
class GoogleMemoListsTest : public GoogleCalendarSettingsTest,
                            public ::testing::WithParamInterface<GoogleMemoListsCase> {};

TEST_P(GoogleMemoListsTest, ReadAsThePreferencesPageReadsThem) {
    const GoogleMemoListsCase& c = GetParam();
    if (*c.order) setText("GoogleMemoOrder", c.order);
    if (*c.visible) setText("GoogleMemoVisible", c.visible);
    QList<int> order;
    QList<int> visible;
    CGoogleCalendarSettings::ReadMemoLists(order, visible);
    EXPECT_EQ(order, c.expectedOrder);
    EXPECT_EQ(visible, c.expectedVisible);
}

namespace {
// Each item from 0 to 12 appears once, with 5 and 6 moved to the front.
const QList<int> kGoogleDefaultOrder = {5, 6, 0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12};
// The parentheses matter: they make 13 zeros, while braces would make a list of the two numbers 13
// and 0.
const QList<int> kGoogleNoneVisible(13, 0);
} // namespace

// A stored order is used only when it holds 13 different items from 0 to 12, and the flags only
// when there are 13 of them. Otherwise the whole list is replaced by its default, not repaired: "5
// 5 0 1 ..." has 13 numbers but names 5 twice, so none of it is kept.
INSTANTIATE_TEST_SUITE_P(
    Stored, GoogleMemoListsTest,
    ::testing::Values(GoogleMemoListsCase{"Defaults", "", "", kGoogleDefaultOrder, kGoogleNoneVisible},
                      GoogleMemoListsCase{"OwnOrderAndTicks",
                                          "12 11 10 9 8 7 6 5 4 3 2 1 0",
                                          "0 0 1 0 0 0 0 0 0 0 0 0 1",
                                          {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
                                          {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
                      GoogleMemoListsCase{"TwelveNumbers", "5 6 0 1 2 3 4 7 8 9 10 11", "",
                                          kGoogleDefaultOrder, kGoogleNoneVisible},
                      GoogleMemoListsCase{"ARepeatedItem", "5 5 0 1 2 3 4 7 8 9 10 11 12", "",
                                          kGoogleDefaultOrder, kGoogleNoneVisible},
                      GoogleMemoListsCase{"AnItemPastTheLast", "5 6 0 1 2 3 4 7 8 9 10 11 13", "",
                                          kGoogleDefaultOrder, kGoogleNoneVisible},
                      GoogleMemoListsCase{"FourteenFlags", "", "1 1 1 1 1 1 1 1 1 1 1 1 1 1",
                                          kGoogleDefaultOrder, kGoogleNoneVisible},
                      GoogleMemoListsCase{"TwelveFlags", "", "1 1 1 1 1 1 1 1 1 1 1 1", kGoogleDefaultOrder,
                                          kGoogleNoneVisible}),
    [](const ::testing::TestParamInfo<GoogleMemoListsCase>& p) { return std::string(p.param.name); });
