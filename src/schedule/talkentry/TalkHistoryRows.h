#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class CTalkHistoryData;

// The rows of the home talk entry dialog's talk history: each talk with the
// month it was last heard or given, and the marks of a speaker's talks.
struct TalkHistoryRow {
    QString Text; // the number, with "#" when a local speaker gives it
    int TalkNumber = 0;
    QDateTime Date;
};

// One row per talk in the history's order, less the talks excluded on the date.
std::vector<TalkHistoryRow> BuildTalkHistoryRows(const CTalkHistoryData& history,
                                                 const QDateTime& meetingDate);
// "%m/%Y" of the date.
QString TalkHistoryDateText(const QDateTime& date);
// The talk number of a row's text: without trailing blanks and "#".
QString StripTalkHistoryMark(const QString& text);

// The grid keeps a row's date as a number: 0 for none, another value for an
// invalid date.
qint64 TalkHistoryDateKey(const QDateTime& date);
QDateTime TalkHistoryDateFromKey(qint64 key);

// Negative, zero or positive, as the grid's sort wants them.
int CompareTalkNumbers(qint64 first, qint64 second);
// Dates of the same day are equal; a missing one is equal to anything.
int CompareTalkDates(qint64 first, qint64 second);

// Exact, case-sensitive.
bool IsInList(const QString& text, const QStringList& list);

enum class TalkHistoryMark { None, Favourite, Offered };
TalkHistoryMark MarkOfTalk(const QString& talkNumber, const QStringList& favourites,
                           const QStringList& offered);
