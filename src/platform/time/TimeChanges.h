#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// A congregation's meeting time from a valid-from date and the steps that
// change it, repeating from the first step for ever. Times are times of day
// (an invalid QTime stands for an invalid value); ValidFrom is a day at 00:00
// (invalid when the stored day does not exist in its month). The members start
// zeroed: 00:00 on the zero date.
struct TimeChangesRecord {
    static constexpr int MaxChanges = 5;

    QTime BaseTime{0, 0};
    QDate ValidFrom{1899, 12, 30};
    int ChangeCount = 0;
    int Months[MaxChanges] = {0, 0, 0, 0, 0};
    QTime Times[MaxChanges] = {QTime(0, 0), QTime(0, 0), QTime(0, 0), QTime(0, 0), QTime(0, 0)};
};

// The separator of the stored text, U+00AC NOT SIGN.
inline constexpr QChar TimeChangesSeparator{0x00AC};

// The text the date-time type gives for an invalid value.
inline const QString InvalidDateTimeText = QStringLiteral("Invalid DateTime");

// Reads "HHMM¬dd\mm\yyyy¬MM¬HHMM¬..." with two to five steps; false for any
// other text. Fields read before a bad one stay in the record.
bool ParseTimeChanges(const QString& text, TimeChangesRecord& rec);

// Writes the record's text (empty for no steps); false when a step's time
// equals the time before it, though the text is complete all the same.
bool EncodeTimeChanges(const TimeChangesRecord& rec, QString& text);

// Parses the text and rolls it forward to the moment, so that BaseTime is the
// time in force then; true when at least one step has come into force.
bool GetTimeChangeInForce(const QString& text, const QDateTime& when, TimeChangesRecord& rec);

// The same month day the given number of months later; invalid when that
// month lacks the day or the year leaves 100 to 9999.
QDate AddMonthsToDate(const QDate& date, int months);

// Makes the first step the base from next on and moves it to the end.
void RollTimeChanges(TimeChangesRecord& rec, const QDate& next);

// "10 AM", "7:30 PM", "12:05 AM"; seconds are ignored.
QString FormatTimeOfDay(const QTime& time);

// "07-03-2024-North": the key of a talk's override time.
QString MakeOverrideTimeKey(const QString& congregation, const QDate& date);
