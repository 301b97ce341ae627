#pragma once
#include "TalkEntryRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// The home and away talks file: a home section of 14 fields a line, a separator
// line, then an away section of 4 fields a line, each section headed by its
// column titles when it has lines.
class CHomeAwayTalksFile {
public:
    static constexpr int HomeFieldCount = 14;
    static constexpr int AwayFieldCount = 4;
    // The talk number of a row whose [Talk Number] is empty, as the schedule reads
    // it: placeholders made without "To Be Arranged". Talks are numbered from 1.
    static constexpr int NoTalkNumber = 0;

    // The separator between the sections, every letter a capital.
    static QString Separator();
    // The column titles of the home section with the user's names of the three custom duties.
    static QString HomeHeader();
    static QString AwayHeader();

    // A talk number as the file writes it: empty for no talk number.
    static QString TalkNumberText(int talkNumber);
    static QStringList HomeFields(const CTalkEntryRecord& entry);
    static QStringList AwayFields(const CAwayTalkRecord& away);
    // A date as the file writes it, "%Y-%m-%d".
    static QString DateText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

    // Writes the day records in the order given, then the away talks of each;
    // false, with an old file left whole, when the file cannot be written.
    static bool Write(const QString& path, const QList<const CTalkEntryRecord*>& days);
};
