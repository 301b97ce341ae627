#pragma once
#include "CongregationRecord.h"

#include <QDateTime>
#include <QString>
#include <vector>

// One home talk given with a talk number.
struct CTalkHistoryEntry {
    QString Speaker;
    QString Congregation;
    QDateTime LastGiven;
};

// One public talk title of [Public Talk Titles] in memory. The talks by category
// report fills only the number and the theme; talk title maintenance fills every
// field. The record owns its history entries (latest first), which only
// maintenance reads.
struct CTalkTitleRecord {
    CTalkTitleRecord() : CTalkTitleRecord(ZeroRecordDate()) {}
    // Its dates the zero date given, made once by a loader of many records.
    explicit CTalkTitleRecord(const QDateTime& zeroDate)
        : LastHeard(zeroDate), OutlineDate(zeroDate), ExcludeFrom(zeroDate) {}

    int TalkNumber = 0;
    QString Theme;
    QString Category;
    QString CategoryDescription;
    QString Notes;
    QDateTime LastHeard;
    int TimesHeard = 0;
    QDateTime OutlineDate;
    QDateTime ExcludeFrom;
    int Id = 0;
    // 26 July 1931 in LastHeard or OutlineDate stands for these two.
    int NeverHeard = 0;
    int NoOutlineDate = 0;
    int DigitalMedia = 0;
    int Exclude = 0;
    std::vector<CTalkHistoryEntry> History;
};
