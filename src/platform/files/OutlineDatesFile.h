#pragma once
#include "IniFile.h"

#include <QDate>
#include <QList>
#include <QString>

// One dated talk of "OutlineDates.ini".
struct COutlineDateEntry {
    int talkNumber = 0;
    QDate date;
    bool operator==(const COutlineDateEntry&) const = default;
};

// The outline dates of one section: "NumberTalks" n and "Talk1" to "Talk<n>",
// each a date written year-month-day.
class COutlineDatesFile {
public:
    // Talk numbers end at 9999, so a larger count is cut there.
    static constexpr int MaxTalkNumber = 9999;
    // The profile buffer the values are read into: 11 characters and the null.
    static constexpr int ValueBufferSize = 12;

    // The dated talks in number order; an entry that is missing or is no date is left out.
    static QList<COutlineDateEntry> ReadSection(const CIniFile& file, const QString& section);
    // "%d-%d-%d" scanned from the first 11 characters; invalid when that fails or
    // names no day in the years 100 to 9999.
    static QDate ScanDate(const QString& value);
};
