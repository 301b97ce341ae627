#pragma once
#include "CongregationRecord.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

// One away talk: a local brother who gives a talk in another congregation. The
// schedule tables' placeholders pass through unchanged: talk number 1000 (no
// talk yet), 9999 (a home row that only carries away talks) and " " (no name).
// The records live with the schedule, where the reports can take them too.
struct CAwayTalkRecord {
    CAwayTalkRecord() = default;
    // Both dates start as zero, a value the caller converted once: a local
    // date and time costs a time-zone lookup for each made.
    explicit CAwayTalkRecord(const QDateTime& zero) : Date(zero), OverrideTime(zero) {}

    QDateTime Date = ZeroRecordDate();
    QString Congregation;
    int TalkNumber = 0;
    // The meeting time there as the Home Talks report shows it.
    QString MeetingTimeText;
    QString Brother;
    int Id = 0;
    // For the home talk entry dialog: 0 unchanged, 1 changed, 2 added, 3 removed.
    int EditState = 0;
    int Tentative = 0;
    int HasOverrideTime = 0;
    // Time of day only.
    QDateTime OverrideTime = ZeroRecordDate();
};

// One meeting date: the home talk with its duties and the away talks of that
// date, which the entry owns.
struct CTalkEntryRecord {
    CTalkEntryRecord() = default;
    // As CAwayTalkRecord's: both dates start as the given zero.
    explicit CTalkEntryRecord(const QDateTime& zero) : Date(zero), OverrideTime(zero) {}

    QString Speaker;
    // The talk as the Home Talks report shows it.
    QString ThemeText;
    QString Congregation;
    QDateTime Date = ZeroRecordDate();
    // Time of day only.
    QDateTime OverrideTime = ZeroRecordDate();
    QString Chairman;
    QString Reader;
    QString Hospitality;
    QString Conductor;
    QString Interpreter;
    QString Miscellaneous;
    QString Miscellaneous2;
    QString Miscellaneous3;
    QString VideoConferenceHost;
    QString VideoConferenceCoHost;
    int Tentative = 0;
    int HasOverrideTime = 0;
    int TalkNumber = 0;
    int Id = 0;
    std::vector<std::unique_ptr<CAwayTalkRecord>> AwayTalks;
    // Import only: the entry came from a home talk line, so a home row is to be inserted.
    int InsertHomeRow = 0;
};
