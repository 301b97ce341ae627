#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The zero date of the records: 30 December 1899, midnight.
inline QDateTime ZeroRecordDate() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

// One speaker of a congregation with the talks he offers. Favourites, where
// used as flags, holds "1" or "0" for the talk at the same index.
struct CCongregationSpeakerRecord {
    QString Speaker;
    QString Notes;
    QString Link;
    QStringList Talks;
    QStringList Favourites;
    QStringList OldTalks;
    int AwaySpeaker = 0;
    int MinisterialServant = 0;
    int NotHeard = 0;
    QDateTime LastGiven = ZeroRecordDate();
    QString LastTalkNumber;
    QStringList Memos;
    int NotAvailable = 0;
    int Id = 0;
};

// One congregation of the [Congregations] table with its speakers, which it owns.
// An invalid LastInvited stands for a text that is not a date.
struct CCongregationRecord {
    QDateTime LastInvited = ZeroRecordDate();
    QString Congregation;
    QString Coordinator;
    QString Notes;
    int Booked = 0;
    int Id = 0;
    int Local = 0;
    QString Time;
    QString TimeChanges;
    QString Link;
    QString LocationMap;
    QStringList Memos;
    std::vector<std::unique_ptr<CCongregationSpeakerRecord>> Speakers;
    QString CoordinatorNotes;
    QStringList CoordinatorMemos;
    int NewCongregation = 0;
};
