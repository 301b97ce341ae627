#pragma once
#include <QList>
#include <QString>

// The calendar settings of "Preferences", each read with its default at every
// call. The preferences page's own getters forward here, so that the schedule
// reads them without the page.
class CGoogleCalendarSettings {
public:
    static constexpr int MemoItemCount = 13;
    static constexpr int DefaultReminderIndex = 3;

    static QString GetGoogleCalendar();
    static QString GetGoogleCalendarID();
    static int GetGoogleCalendarSync();
    static int GetGoogleSetHomeReminder();
    static int GetGoogleSetAwayReminder();
    // Reminder indexes 0 to 10; one outside them counts as the default.
    static int GetGoogleReminderHomeMins();
    static int GetGoogleReminderAwayMins();
    static int GetGooglePrivateSensitivity();
    // Phone indexes 0 (none) to 6; one outside them counts as 0.
    static int GetGoogleSpeakerPhoneIndex();
    static int GetGoogleCoordinatorPhoneIndex();
    static int GetGoogleCongregationPhoneIndex();
    static int GetGoogleIncludeMemoForWhere();

    // 0 when that reminder is off, else its minutes.
    static int GetReminderMinutes(bool away);
    // The result column of the chosen phone, empty for none.
    static QString GetGoogleSpeakerPhoneField();
    static QString GetGoogleCoordinatorPhoneField();
    static QString GetGoogleCongregationPhoneField();
    // The column of a memo item in the calendar's away-talk query.
    static int GetMemoItemId(int item);

    // "GoogleMemoOrder" (item ids in display order) and "GoogleMemoVisible" (one
    // flag per item id). An order that is not each id once reads as the default
    // order, a visible list without 13 numbers as nothing ticked, so that no
    // stored list can make a reader go past the items.
    static void ReadMemoLists(QList<int>& order, QList<int>& visible);
    static QList<int> DefaultMemoOrder();
};
