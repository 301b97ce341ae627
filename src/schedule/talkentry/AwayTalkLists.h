#pragma once
#include "CongregationRecord.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CDatabase;

// The lists of the away talk entry dialog and the queries both entry dialogs
// share for a date's speakers and talks. The loaders throw CDBException: what
// was read before the failure stays in the output.

// The talks that may be chosen on a date: excluded ones only while their
// exclusion starts after it.
struct CAwayTalkTitles {
    bool HasNoTalk = false; // "1000" is listed
    QStringList Numbers;    // the other numbers, ascending
    QHash<QString, QString> Themes;
    QHash<QString, QString> DigitalMedia;
};
void LoadAwayTalkTitles(CDatabase* pDatabase, const QDateTime& date, CAwayTalkTitles& titles);

// The local congregation's brothers who give away talks, each with his talks in
// number order and his favourites, in the order read.
void LoadAwaySpeakers(CDatabase* pDatabase, const QString& localCongregation,
                      std::vector<std::unique_ptr<CCongregationSpeakerRecord>>& speakers);
// Only "1" marks a favourite.
bool IsFavouriteFlag(const QString& text);

// Every congregation's name in name order.
void LoadCongregationNames(CDatabase* pDatabase, QStringList& names);

// The local congregation's speakers who are never available or not on the date,
// each name under itself.
void LoadUnavailableLocalSpeakers(CDatabase* pDatabase, const QString& localCongregation,
                                  const QDateTime& date, QHash<QString, QString>& names);

// "Add to list of assigned talks": one [Congregation Speaker Talks] row, not a favourite.
void AddAssignedTalk(CDatabase* pDatabase, const QString& congregation, const QString& speaker,
                     const QString& talkNumber);
// Before the first talk whose number is larger, else at the end.
void InsertTalkInOrder(QStringList& talks, const QString& talkNumber);
