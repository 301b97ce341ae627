/*
 * Reads, writes and advances a repeating schedule of time changes kept as one line of separated
 * fields: a base time, the day it holds from, then pairs of a number of months and a new time.
 * ParseTimeChanges fills a record from the text and EncodeTimeChanges writes one out.
 * GetTimeChangeInForce parses, then has AddMonthsToDate find the day of the next change and
 * RollTimeChanges make that change the new base, until the next one lies ahead of the given
 * moment. An invalid date ends that walk.
 */
#include "TimeChanges.h"

#include <climits>

namespace {
// The date-time type's range: years 100 to 9999.
QDate MakeDate(int year, int month, int day) {
    if (year < 100 || year > 9999 || !QDate::isValid(year, month, day)) return {};
    return QDate(year, month, day);
}

// The C library's atoi: leading blanks, a sign, digits up to the first other
// character; no digits read as 0.
int ReadNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) negative = text.at(i++) == u'-';
    qint64 value = 0;
    for (; i < n && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        if (value > INT_MAX) break;
    }
    return int(negative ? -value : value);
}

// Takes the next field off the front of the remainder; false when none is left.
bool SplitTimeChangesField(QStringView& rest, QStringView& field) {
    // A separator at the very end yields no further field, while two in a row yield an empty one,
    // which the field parsers refuse by its length.
    if (rest.isEmpty()) return false;
    const qsizetype at = rest.indexOf(TimeChangesSeparator);
    if (at < 0) {
        field = rest;
        rest = {};
    } else {
        field = rest.left(at);
        rest = rest.mid(at + 1);
    }
    return true;
}

bool ParseTimeChangesTime(QStringView field, QTime& time) {
    if (field.size() != 4) return false;
    const int hours = ReadNumber(field.left(2));
    const int minutes = ReadNumber(field.mid(2, 2));
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return false;
    time = QTime(hours, minutes);
    return true;
}

bool ParseTimeChangesMonths(QStringView field, int& months) {
    if (field.size() != 2) return false;
    const int value = ReadNumber(field);
    // The lower bound also protects GetTimeChangeInForce: with steps of zero months its date would
    // never move on.
    if (value < 1 || value > 36) return false;
    months = value;
    return true;
}

// A day the month lacks is no failure: the date is then simply invalid.
bool ParseTimeChangesDate(QStringView field, QDate& date) {
    if (field.size() != 10) return false;
    const int day = ReadNumber(field.left(2));
    const int month = ReadNumber(field.mid(3, 2));
    const int year = ReadNumber(field.mid(6, 4));
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1) return false;
    date = MakeDate(year, month, day);
    return true;
}

QString FormatHourMinute(const QTime& time) {
    if (!time.isValid()) return InvalidDateTimeText;
    return time.toString(QStringLiteral("HHmm"));
}

QString FormatValidFrom(const QDate& date) {
    if (!date.isValid()) return InvalidDateTimeText;
    return QStringLiteral("%1\\%2\\%3")
        .arg(date.day(), 2, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.year(), 4, 10, QChar(u'0'));
}

// The moment is at or after 00:00 of the day, within half a second.
bool HasComeIntoForce(const QDateTime& when, const QDate& day) {
    // For 23:59:59.600 on the day before, this is -86400000 + 86399600 = -400, which already
    // counts as the new day.
    const qint64 ms = day.daysTo(when.date()) * qint64(86400000) + when.time().msecsSinceStartOfDay();
    return ms > -500;
}
} // namespace

// Fields go into rec as they are read, so after a false result it may hold part of the new text.
bool ParseTimeChanges(const QString& text, TimeChangesRecord& rec) {
    QStringView rest(text);
    QStringView field;
    int index = -1;
    while (SplitTimeChangesField(rest, field)) {
        ++index;
        if (index > 11) return false;
        if (index == 0) {
            if (!ParseTimeChangesTime(field, rec.BaseTime)) return false;
        } else if (index == 1) {
            if (!ParseTimeChangesDate(field, rec.ValidFrom)) return false;
        } else if (index % 2 == 0) {
            // A change takes an even field for its months and the odd one after it for its time:
            // fields 2 and 3 fill entry 0, fields 10 and 11 entry 4.
            if (!ParseTimeChangesMonths(field, rec.Months[index / 2 - 1])) return false;
        } else {
            if (!ParseTimeChangesTime(field, rec.Times[index / 2 - 1])) return false;
            if (index >= 5) rec.ChangeCount = index / 2;
        }
    }
    // The text must end on a time and hold two to five changes, which makes 6, 8, 10 or 12 fields.
    return index == 5 || index == 7 || index == 9 || index == 11;
}

bool EncodeTimeChanges(const TimeChangesRecord& rec, QString& text) {
    text.clear();
    if (rec.ChangeCount < 1) return true;
    bool result = true;
    QString previous = FormatHourMinute(rec.BaseTime);
    text = previous + TimeChangesSeparator + FormatValidFrom(rec.ValidFrom);
    const int count = qMin(rec.ChangeCount, TimeChangesRecord::MaxChanges);
    for (int i = 0; i < count; ++i) {
        const QString time = FormatHourMinute(rec.Times[i]);
        // A change to the time already in force makes the result false, but the text is still
        // written in full.
        if (time == previous) result = false;
        text += TimeChangesSeparator + QStringLiteral("%1").arg(rec.Months[i], 2, 10, QChar(u'0')) +
                TimeChangesSeparator + time;
        previous = time;
    }
    return result;
}

QDate AddMonthsToDate(const QDate& date, int months) {
    if (!date.isValid()) return {};
    // Months are counted from year 0 so that the year carries over by itself: November 2024 plus 3
    // is 24288 + 10 + 3 = 24301, which divides into year 2025 and remainder 1, February. The day
    // is kept, and one the new month lacks gives an invalid date.
    const qint64 total = qint64(date.year()) * 12 + (date.month() - 1) + months;
    if (total < 0 || total / 12 > 9999) return {};
    return MakeDate(int(total / 12), int(total % 12) + 1, date.day());
}

void RollTimeChanges(TimeChangesRecord& rec, const QDate& next) {
    const int count = qBound(0, rec.ChangeCount, TimeChangesRecord::MaxChanges);
    rec.ValidFrom = next;
    rec.BaseTime = rec.Times[0];
    if (count < 1) return;
    // The first change is set aside before the shift overwrites it, then goes to the end, so the
    // schedule repeats. Base 10:00 with changes to 13:00 and 10:00 becomes base 13:00 with changes
    // to 10:00 and 13:00.
    const int months = rec.Months[0];
    const QTime time = rec.Times[0];
    for (int i = 1; i < count; ++i) {
        rec.Months[i - 1] = rec.Months[i];
        rec.Times[i - 1] = rec.Times[i];
    }
    rec.Months[count - 1] = months;
    rec.Times[count - 1] = time;
}

bool GetTimeChangeInForce(const QString& text, const QDateTime& when, TimeChangesRecord& rec) {
    // Becomes true only when a change has been passed; with the first change still ahead, rec
    // stays as parsed and the result is false.
    bool result = false;
    if (!ParseTimeChanges(text, rec)) return false;
    QDate next = AddMonthsToDate(rec.ValidFrom, rec.Months[0]);
    // Every step adds at least a month and the years end at 9999, so this ends.
    while (when.isValid() && next.isValid() && HasComeIntoForce(when, next)) {
        result = true;
        RollTimeChanges(rec, next);
        next = AddMonthsToDate(rec.ValidFrom, rec.Months[0]);
    }
    return result;
}

QString FormatTimeOfDay(const QTime& time) {
    if (!time.isValid()) return InvalidDateTimeText + QStringLiteral(" AM");
    // Hours 0 and 12 both show as 12, and full hours drop their minutes: 00:05 gives "12:05 AM",
    // 14:00 gives "2 PM".
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    QString text = QString::number(hour12);
    if (time.minute() != 0) text += QStringLiteral(":%1").arg(time.minute(), 2, 10, QChar(u'0'));
    text += time.hour() >= 12 ? QStringLiteral(" PM") : QStringLiteral(" AM");
    return text;
}

QString MakeOverrideTimeKey(const QString& congregation, const QDate& date) {
    const QString day = date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : InvalidDateTimeText;
    return day + u'-' + congregation;
}
