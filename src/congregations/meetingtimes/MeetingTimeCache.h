#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTime>
#include <functional>

// A snapshot of every congregation's meeting time, its scheduled changes and
// the talks' override times, so that a report asks the database three times in
// all rather than once per row. Build one, Load it once, then ask.
class CMeetingTimeCache {
public:
    // Without override times OverrideTimes stays empty: for callers that never ask
    // with bUseOverride, which then spare reading both talk tables.
    bool Load(bool withOverrideTimes = true);

    // The time of day the congregation meets on the date: the regular time for
    // dates up to now, the schedule for later ones. 00:00 when the name is
    // empty, the date invalid or the congregation unknown; an invalid time when
    // the stored text cannot be read.
    QTime GetMeetingTime(const QString& congregation, const QDateTime& date, bool bUseOverride) const;
    // The same with "now" read by the caller, once for many rows rather than once per row.
    QTime GetMeetingTime(const QString& congregation, const QDateTime& date, bool bUseOverride,
                         const QDateTime& now) const;

    QHash<QString, QString> CongregationTimes;
    QHash<QString, QString> CongregationTimeChanges;
    QHash<QString, QString> OverrideTimes;

    // Reads a stored time text, ReadTimeText when unset. Each distinct text is
    // read once per Load.
    std::function<QTime(const QString&)> TimeReader;

private:
    QTime ReadTime(const QString& text) const;

    // The same few texts recur on every row.
    mutable QHash<QString, QTime> m_readTimes;
};
