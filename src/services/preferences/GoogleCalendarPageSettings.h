#pragma once
#include <QList>
#include <QString>

class CLumevoApp;

// What the "Google Calendar" page edits, read through the calendar settings
// (so that an index or list out of range comes in as its default) and stored
// as a whole.
struct CGoogleCalendarPageValues {
    QString calendar;
    int sync = 0;
    int privateSensitivity = 0;
    int homeReminder = 1;
    int awayReminder = 1;
    int homeReminderIndex = 3;
    int awayReminderIndex = 3;
    int speakerPhone = 0;
    int coordinatorPhone = 0;
    int congregationPhone = 0;
    int includeMemo = 0;
    QList<uint> memoOrder;   // item numbers in display order
    QList<uint> memoVisible; // one flag per item number

    static CGoogleCalendarPageValues Read();
    // Synchronisation needs a calendar.
    bool IsValid() const { return !(sync != 0 && calendar.isEmpty()); }
    // Without an identifier the stored one stays.
    void Save(CLumevoApp& app, const QString* calendarId) const;
};

// Withdraws the calendar service's sign-in: a plain request of the revocation
// address with the token as its "token" query.
class CCalendarTokenRevocation {
public:
    enum class Outcome {
        Revoked,   // status 200
        NoAddress, // the address setting is empty
        NotSecure, // the address is not HTTPS: the token would travel in clear
        BadAddress,
        Failed,   // no answer; ErrorText() says why
        NoStatus, // an answer without a status
        Refused   // any other status, in Status()
    };

    static QString DefaultAddress();
    // "Preferences"/"CalendarRevokeAddress", trimmed.
    static QString Address(const CLumevoApp& app);
    // The address with the token percent-encoded as its "token" query; empty
    // when the address is not a usable HTTPS address.
    static QString BuildRequestAddress(const QString& address, const QString& token);

    void SetCaFile(const QString& path) { m_caFile = path; }
    Outcome Revoke(const QString& address, const QString& token);
    int Status() const { return m_status; }
    QString ErrorText() const { return m_error; }

private:
    QString m_caFile;
    int m_status = 0;
    QString m_error;
};
