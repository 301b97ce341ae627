#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// One event of an iCalendar file as the program's calendars hold it. Times are
// local times without a zone.
struct CICalEvent {
    QString uid;
    QString summary;
    QString description;
    QString location;
    QDateTime start;
    QDateTime end;
    bool isPrivate = false;
    // Minutes before the start; negative when the event has no reminder.
    int reminderMinutes = -1;
    // What kind of entry made it, so that a later run finds its own events.
    QString eventType;
    bool homeTalk = false;
    QString congregation;
};

// A file holding one calendar with a name and an identifier.
struct CICalCalendar {
    QString name;
    QString id;
    QList<CICalEvent> events;
};

// RFC 5545 text: lines end in CR LF, longer lines are folded at 75 octets
// without splitting a character, text values escape backslash, semicolon,
// comma and line breaks.
QByteArray WriteICalendar(const CICalCalendar& calendar);
// nullopt when the bytes are not one well-formed calendar (unbalanced
// components, a line without a value, a time that does not read); unknown
// properties and components are passed over.
std::optional<CICalCalendar> ReadICalendar(const QByteArray& bytes);

// Text value escaping, on its own for the tests of odd values.
QString EscapeICalText(const QString& text);
QString UnescapeICalText(const QString& text);
