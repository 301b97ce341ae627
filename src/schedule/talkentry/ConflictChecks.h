#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

struct CTalkEntryRecord;

// The checks for assignments that lie too close together: the same talk heard
// twice, a visiting speaker invited twice, a local brother sent out too often,
// and (with "CombinedDetection") a local brother at home and away at once. Each
// query appends one group of display lines: a " " line before it when the list
// holds lines already, the header, then "\t" and the date of each row found,
// oldest first. A database error is shown and the remaining checks go on.

// Window kinds: the home speaker, the away speaker, the talk number (any other kind).
constexpr int ConflictWindowHomeSpeaker = 0;
constexpr int ConflictWindowAwaySpeaker = 1;
constexpr int ConflictWindowTalkNumber = 2;

// from and to lie N days either side of the date, N from the kind's two
// preferences: days, weeks, or months counted as 31 days.
void GetConflictWindow(int nKind, const QDateTime& date, QDateTime& from, QDateTime& to);

// The entry's own date is left out.
void FindTalkNumberConflicts(const QDateTime& from, const QDateTime& to, const QDateTime& date,
                             int nTalkNumber, QStringList& lines);
void FindHomeSpeakerConflicts(const QString& speaker, const QString& congregation, const QDateTime& from,
                              const QDateTime& to, const QDateTime& date, QStringList& lines, int nHeaderId);
// With bSkipSameDate, a row on the entry's own date is left out.
void FindAwayTalkConflicts(const QString& speaker, const QDateTime& from, const QDateTime& to,
                           const QDateTime& date, QStringList& lines, int nHeaderId, bool bSkipSameDate);

// The checks of one home talk assignment; the list is not emptied and
// "Duplicate" not read: the caller decides whether to check.
void CheckHomeTalkConflicts(const QString& speaker, const QString& congregation, int nTalkNumber,
                            const QDateTime& date, QStringList& lines, bool bSkipSameDate);

// Every check of one date's entry, the home talk (unless bAwayOnly) and each
// away talk of the date, into the emptied list; true when it holds a line.
bool CheckTalkEntryConflicts(const CTalkEntryRecord& entry, bool bAwayOnly, QStringList& lines);
