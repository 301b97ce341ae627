/*
 * Turns a talk history into the rows of a grid and gives the grid its date texts, sort orders and
 * marks. BuildTalkHistoryRows walks the history and leaves out the talks excluded on the meeting
 * date. A row's date can travel as a plain number: TalkHistoryDateKey packs it, and
 * CompareTalkDates unpacks two such keys through TalkHistoryDateFromKey. The functions keep no
 * state between calls.
 */
#include "TalkHistoryRows.h"

#include "TalkHistoryData.h"

namespace {
constexpr qint64 kInvalidDateKey = -1;
constexpr qint64 kMillisecondsPerDay = 86400000;

// Excluded from the date on; half a second either way is the same moment.
bool IsExcludedOn(const TalkHistoryStatus& status, const QDateTime& date) {
    if (!status.Exclude) return false;
    // With the flag set but either date missing, the talk counts as excluded.
    if (!status.ExcludeFrom.isValid() || !date.isValid()) return true;
    return status.ExcludeFrom.msecsTo(date) >= -500;
}
} // namespace

std::vector<TalkHistoryRow> BuildTalkHistoryRows(const CTalkHistoryData& history,
                                                 const QDateTime& meetingDate) {
    std::vector<TalkHistoryRow> rows;
    rows.reserve(size_t(history.GetTalkCount()));
    CTalkHistoryData::Position pos = history.GetStartPosition();
    while (pos) {
        TalkHistoryStatus* status = nullptr;
        history.GetNextTalk(pos, status);
        if (!status || IsExcludedOn(*status, meetingDate)) continue;
        TalkHistoryRow row;
        row.TalkNumber = status->TalkNumber.toInt();
        row.Text = status->TalkNumber;
        // StripTalkHistoryMark undoes this: "45#" becomes "45" again.
        if (history.IsLocalSpeakerTalk(status->TalkNumber)) row.Text += QLatin1Char('#');
        row.Date = status->NotGivenSinceHeard ? status->LastHeard : status->LastGiven;
        rows.push_back(row);
    }
    return rows;
}

QString TalkHistoryDateText(const QDateTime& date) {
    return date.isValid() ? date.toString(QStringLiteral("MM/yyyy")) : QString();
}

QString StripTalkHistoryMark(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == QLatin1Char(' ') || text[end - 1] == QLatin1Char('#')))
        --end;
    return text.left(end);
}

qint64 TalkHistoryDateKey(const QDateTime& date) {
    if (!date.isValid()) return kInvalidDateKey;
    // Days and milliseconds of the wall-clock time: no time zone comes into it.
    return date.date().toJulianDay() * kMillisecondsPerDay + date.time().msecsSinceStartOfDay();
}

QDateTime TalkHistoryDateFromKey(qint64 key) {
    // Takes in both the 0 of a row without a date and kInvalidDateKey; either comes back as an
    // invalid QDateTime.
    if (key <= 0) return {};
    return QDateTime(QDate::fromJulianDay(key / kMillisecondsPerDay),
                     QTime::fromMSecsSinceStartOfDay(int(key % kMillisecondsPerDay)));
}

int CompareTalkNumbers(qint64 first, qint64 second) {
    return first < second ? -1 : (first > second ? 1 : 0);
}

int CompareTalkDates(qint64 first, qint64 second) {
    if (first == 0 || second == 0) return 0;
    const QDateTime a = TalkHistoryDateFromKey(first);
    const QDateTime b = TalkHistoryDateFromKey(second);
    // The time of day is left out here, so 10:00 and 19:00 on one day sort as equal.
    if (a.isValid() && b.isValid() && a.date() == b.date()) return 0;
    return a.isValid() && b.isValid() && a < b ? -1 : 1;
}

bool IsInList(const QString& text, const QStringList& list) {
    return list.contains(text, Qt::CaseSensitive);
}

TalkHistoryMark MarkOfTalk(const QString& talkNumber, const QStringList& favourites,
                           const QStringList& offered) {
    // The favourites are asked first, so a talk in both lists is marked as a favourite.
    if (IsInList(talkNumber, favourites)) return TalkHistoryMark::Favourite;
    if (IsInList(talkNumber, offered)) return TalkHistoryMark::Offered;
    return TalkHistoryMark::None;
}
