/*
 * Answers when a congregation meets on a given date, from maps that Load fills and that must be
 * loaded before any lookup. An override for that day comes first, then a scheduled change for a
 * later date, then the regular time.
 */
#include "MeetingTimeCache.h"

#include "DateTimeText.h"
#include "MeetingTimeMaps.h"
#include "Services.h"
#include "TimeChanges.h"

bool CMeetingTimeCache::Load(bool withOverrideTimes) {
    // Parsed times are dropped with the old maps, so a changed TimeReader counts from here on.
    m_readTimes.clear();
    return LoadMeetingTimeMaps(CongregationTimes, CongregationTimeChanges, OverrideTimes, withOverrideTimes);
}

QTime CMeetingTimeCache::ReadTime(const QString& text) const {
    auto it = m_readTimes.constFind(text);
    // Each distinct text is parsed once; an invalid result is remembered too.
    if (it == m_readTimes.cend())
        it = m_readTimes.insert(text, TimeReader ? TimeReader(text) : ReadTimeText(text));
    return *it;
}

QTime CMeetingTimeCache::GetMeetingTime(const QString& congregation, const QDateTime& date,
                                        bool bUseOverride) const {
    // Tested here as well, so the clock is not asked for nothing.
    if (congregation.isEmpty() || !date.isValid()) return QTime(0, 0);
    return GetMeetingTime(congregation, date, bUseOverride, CServices::clock().now());
}

QTime CMeetingTimeCache::GetMeetingTime(const QString& congregation, const QDateTime& date, bool bUseOverride,
                                        const QDateTime& now) const {
    QTime result(0, 0);
    if (congregation.isEmpty() || !date.isValid()) return result;

    // An unknown congregation gives an empty text, which leaves the result at midnight.
    QString text = CongregationTimes.value(congregation);
    bool useChanges = true;
    if (bUseOverride) {
        const auto it = OverrideTimes.constFind(MakeOverrideTimeKey(congregation, date.date()));
        if (it != OverrideTimes.constEnd()) {
            text = it.value();
            // An override settles the day even when its text is empty.
            useChanges = false;
        }
    }
    if (!text.isEmpty()) result = ReadTime(text);

    // The regular time is rolled forward at every start, so only later dates
    // need the schedule.
    if (useChanges && now.isValid() && date > now) {
        const auto it = CongregationTimeChanges.constFind(congregation);
        if (it != CongregationTimeChanges.constEnd()) {
            TimeChangesRecord rec;
            GetTimeChangeInForce(it.value(), date, rec);
            result = rec.BaseTime;
        }
    }
    return result;
}
