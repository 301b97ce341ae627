/*
 * Reads the calendar options from the application's settings and turns stored indexes into usable
 * values: reminder minutes, phone column names and memo item order. Nothing is cached, so a
 * changed setting takes effect at the next call. Without an application object the defaults are
 * returned. Indexes used for a table or a column name pass through InRange first, while plain
 * options are returned as stored.
 */
#include "GoogleCalendarSettings.h"

#include "LumevoApp.h"

#include <QSet>
#include <iterator>

namespace {
const QString CalendarSection = QStringLiteral("Preferences");
// Must list the same ids in the same order as DefaultMemoOrder, which serves when the stored order
// is unusable.
const QString DefaultOrderText = QStringLiteral("5 6 0 1 2 3 4 7 8 9 10 11 12");
const QString DefaultVisibleText = QStringLiteral("0 0 0 0 0 0 0 0 0 0 0 0 0");
// The stored setting is a position in this table, so changing the order would change the meaning
// of saved settings. The default index 3 gives 1440 minutes, one day.
constexpr int ReminderMinutes[] = {60, 360, 720, 1440, 2880, 4320, 5760, 7200, 8640, 10080, 20160};
constexpr int ReminderCount = int(std::size(ReminderMinutes));
constexpr int PhoneFieldCount = 7;

int Number(const char* entry, int defaultValue) {
    const CLumevoApp* app = AfxGetApp();
    return app ? app->GetNumberSetting(CalendarSection, QString::fromLatin1(entry), defaultValue)
               : defaultValue;
}

QString Text(const char* entry) {
    const CLumevoApp* app = AfxGetApp();
    return app ? app->GetStringSetting(CalendarSection, QString::fromLatin1(entry), QString()) : QString();
}

// The count itself is already outside: with 11 reminders, 10 is kept and 11 becomes the fallback.
int InRange(int value, int count, int fallback) {
    return value >= 0 && value < count ? value : fallback;
}

// Index 0 gives no column, 1 to 5 a numbered memo column and 6 the notes column. With the prefix
// "SpeakerMemo", index 3 gives "SpeakerMemo3". The index must already be in range, as the callers'
// getters ensure.
QString PhoneField(int index, const char* memoPrefix, const char* notes) {
    if (index == 0) return QString();
    if (index == PhoneFieldCount - 1) return QString::fromLatin1(notes);
    return QString::fromLatin1(memoPrefix) + QString::number(index);
}
} // namespace

QString CGoogleCalendarSettings::GetGoogleCalendar() {
    return Text("GoogleCalendar");
}

QString CGoogleCalendarSettings::GetGoogleCalendarID() {
    return Text("GoogleCalendarID");
}

int CGoogleCalendarSettings::GetGoogleCalendarSync() {
    return Number("GoogleCalendarSync", 0);
}

int CGoogleCalendarSettings::GetGoogleSetHomeReminder() {
    return Number("GoogleSetHomeReminder", 1);
}

int CGoogleCalendarSettings::GetGoogleSetAwayReminder() {
    return Number("GoogleSetAwayReminder", 1);
}

// Returns an index into ReminderMinutes, not minutes; GetReminderMinutes does the conversion and
// relies on the index being in range.
int CGoogleCalendarSettings::GetGoogleReminderHomeMins() {
    return InRange(Number("GoogleReminderHomeMins", DefaultReminderIndex), ReminderCount,
                   DefaultReminderIndex);
}

int CGoogleCalendarSettings::GetGoogleReminderAwayMins() {
    return InRange(Number("GoogleReminderAwayMins", DefaultReminderIndex), ReminderCount,
                   DefaultReminderIndex);
}

int CGoogleCalendarSettings::GetGooglePrivateSensitivity() {
    return Number("GooglePrivateSensitivity", 0);
}

int CGoogleCalendarSettings::GetGoogleSpeakerPhoneIndex() {
    return InRange(Number("GoogleSpeakerPhoneIndex", 0), PhoneFieldCount, 0);
}

int CGoogleCalendarSettings::GetGoogleCoordinatorPhoneIndex() {
    return InRange(Number("GoogleCoordinatorPhoneIndex", 0), PhoneFieldCount, 0);
}

int CGoogleCalendarSettings::GetGoogleCongregationPhoneIndex() {
    return InRange(Number("GoogleCongregationPhoneIndex", 0), PhoneFieldCount, 0);
}

int CGoogleCalendarSettings::GetGoogleIncludeMemoForWhere() {
    return Number("GoogleIncludeMemoForWhere", 0);
}

int CGoogleCalendarSettings::GetReminderMinutes(bool away) {
    // Any nonzero switch value counts as on. With the switch on and index 0 the result is 60.
    if (away) return GetGoogleSetAwayReminder() ? ReminderMinutes[GetGoogleReminderAwayMins()] : 0;
    return GetGoogleSetHomeReminder() ? ReminderMinutes[GetGoogleReminderHomeMins()] : 0;
}

QString CGoogleCalendarSettings::GetGoogleSpeakerPhoneField() {
    return PhoneField(GetGoogleSpeakerPhoneIndex(), "SpeakerMemo", "SpeakerNotes");
}

QString CGoogleCalendarSettings::GetGoogleCoordinatorPhoneField() {
    return PhoneField(GetGoogleCoordinatorPhoneIndex(), "CoordinatorMemo", "CoordinatorNotes");
}

QString CGoogleCalendarSettings::GetGoogleCongregationPhoneField() {
    return PhoneField(GetGoogleCongregationPhoneIndex(), "CongregationMemo", "CongregationNotes");
}

// Items 0 to 4 map to columns 1 to 5, 5 to 7, 7 to 13, and 8 to 12 to themselves. Item 6 takes the
// last return, as does any number outside the list.
int CGoogleCalendarSettings::GetMemoItemId(int item) {
    if (item >= 0 && item <= 4) return item + 1;
    if (item == 5) return 7;
    if (item == 7) return 13;
    if (item >= 8 && item <= 12) return item;
    return 6;
}

QList<int> CGoogleCalendarSettings::DefaultMemoOrder() {
    return {5, 6, 0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12};
}

void CGoogleCalendarSettings::ReadMemoLists(QList<int>& order, QList<int>& visible) {
    // Both lists get their defaults first, so they are complete on every way out, whatever they
    // held before.
    order = DefaultMemoOrder();
    visible = QList<int>(MemoItemCount, 0);
    const CLumevoApp* app = AfxGetApp();
    if (!app) return;
    QList<int> storedOrder;
    app->GetNumberListSetting(CalendarSection, QStringLiteral("GoogleMemoOrder"), storedOrder,
                              DefaultOrderText);
    QSet<int> seen;
    for (int id : storedOrder)
        if (id >= 0 && id < MemoItemCount) seen.insert(id);
    // Both sizes are needed. Thirteen numbers with one repeated give only 12 distinct ids, and
    // fourteen numbers with one repeated give 13 distinct ids but too long a list; either way the
    // default order stays.
    if (storedOrder.size() == MemoItemCount && seen.size() == MemoItemCount) order = storedOrder;
    QList<int> storedVisible;
    app->GetNumberListSetting(CalendarSection, QStringLiteral("GoogleMemoVisible"), storedVisible,
                              DefaultVisibleText);
    // Only the length is checked here; the flags are passed on as stored.
    if (storedVisible.size() == MemoItemCount) visible = storedVisible;
}
