/*
 * Tests a repeating schedule of time changes kept as one text: a base time, the date it holds
 * from, then pairs of months and time. The text is parsed into a record, the record is rolled
 * forward to the step in force at a given moment, and it can be written back as text. Steps lie in
 * parallel arrays of which the first ChangeCount entries count.
 */
#include "TimeChanges.h"

#include <gtest/gtest.h>

namespace {
// Test texts are written with '|' for the separator.
QString T(const char* text) {
    return QString::fromLatin1(text).replace(u'|', TimeChangesSeparator);
}

struct Step {
    // Counted from the step before, or from the record's date for the first step.
    int months;
    QTime time;
};

void ExpectSteps(const TimeChangesRecord& rec, const QList<Step>& steps) {
    // Keeps the loop from comparing entries past the count; a failure leaves this helper only, not
    // the calling test.
    ASSERT_EQ(rec.ChangeCount, steps.size());
    for (int i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(rec.Months[i], steps[i].months) << "step " << i;
        EXPECT_EQ(rec.Times[i], steps[i].time) << "step " << i;
    }
}
} // namespace

// Base and date take two fields and each step two more, so valid texts have 6 to 12 fields, with
// one trailing separator allowed. A 13th field is refused.
TEST(TimeChangesTest, ParseAcceptsTwoToFiveStepsAndRejectsTheRest) {
    const struct {
        const char* text;
        bool ok;
        // Checked after a refusal too: a pair left half finished keeps the count of whole ones
        // before it, 2 or 5, while a single step or a bad value in these cases leaves 0.
        int count;
    } cases[] = {
        {"1000|01\\09\\2023|06|0930|06|1000", true, 2},
        {"1000|01\\09\\2023|06|0930|06|1000|", true, 2},                        // trailing separator
        {"1000|01\\09\\2023|06|0930|06|1000|03|1100|03|1200|12|0900", true, 5}, // fifth step as written
        {"1000|01x09y2023|06|0930|06|1000", true, 2},                           // positions 3 and 6 unread
        {" 930|01\\09\\2023|06|0930|06|1000", true, 2},                         // leading blank in a number
        {"", false, 0},
        {"1000|01\\09\\2023", false, 0},                                            // base and date alone
        {"1000|01\\09\\2023|06|0930", false, 0},                                    // one step
        {"1000|01\\09\\2023|06|0930|06|1000|06", false, 2},                         // months without a time
        {"1000|01\\09\\2023|01|0100|01|0200|01|0300|01|0400|01|0500|01", false, 5}, // 13 fields
        {"1000|01\\09\\2023|00|0930|06|1000", false, 0},
        {"1000|01\\09\\2023|37|0930|06|1000", false, 0},
        {"1000|01\\09\\2023|6|0930|06|1000", false, 0}, // months need two characters
        {"2400|01\\09\\2023|06|0930|06|1000", false, 0},
        {"1000|01\\09\\2023|06|0960|06|1000", false, 0},
        {"1000|1\\09\\2023|06|0930|06|1000", false, 0}, // 9-character date
        {"1000|00\\09\\2023|06|0930|06|1000", false, 0},
        {"1000|01\\13\\2023|06|0930|06|1000", false, 0},
        {"1000|01\\09\\0000|06|0930|06|1000", false, 0},
        {"1000||06|0930|06|1000", false, 0},            // empty field
        {"10:0|01\\09\\2023|06|0930|06|1000", true, 2}, // "0" after the hours' "10": read as 10:00
    };
    for (const auto& c : cases) {
        TimeChangesRecord rec;
        EXPECT_EQ(ParseTimeChanges(T(c.text), rec), c.ok) << c.text;
        EXPECT_EQ(rec.ChangeCount, c.count) << c.text;
    }
}

TEST(TimeChangesTest, ParseFillsTheRecord) {
    TimeChangesRecord rec;
    ASSERT_TRUE(ParseTimeChanges(T("1000|01\\09\\2023|06|0930|06|1000"), rec));
    EXPECT_EQ(rec.BaseTime, QTime(10, 0));
    EXPECT_EQ(rec.ValidFrom, QDate(2023, 9, 1));
    ExpectSteps(rec, {{6, QTime(9, 30)}, {6, QTime(10, 0)}});
}

TEST(TimeChangesTest, ADayTheMonthLacksParsesAsAnInvalidDate) {
    TimeChangesRecord rec;
    // Day 31 and month 4 are each in range and the combination is not refused, so callers have to
    // test the date themselves. With an invalid date no step can be reached, and even 2030 gives
    // false.
    EXPECT_TRUE(ParseTimeChanges(T("1000|31\\04\\2024|06|0930|06|1000"), rec));
    EXPECT_FALSE(rec.ValidFrom.isValid());
    EXPECT_FALSE(GetTimeChangeInForce(T("1000|31\\04\\2024|06|0930|06|1000"),
                                      QDateTime(QDate(2030, 1, 1), QTime()), rec));
}

// False means that a time repeats the one before it, the base included: 1000 followed by 1000, or
// 1930 twice. The text is written all the same. The last step may equal the base. No steps give an
// empty text, without base or date.
TEST(TimeChangesTest, EncodeWritesTheTextAndFlagsRepeatedTimes) {
    const struct {
        QTime base;
        QList<Step> steps;
        const char* text;
        bool ok;
    } cases[] = {
        {QTime(10, 0), {{6, QTime(9, 30)}, {6, QTime(10, 0)}}, "1000|01\\09\\2023|06|0930|06|1000", true},
        {QTime(10, 0), {}, "", true},
        {QTime(10, 0), {{6, QTime(10, 0)}, {6, QTime(9, 30)}}, "1000|01\\09\\2023|06|1000|06|0930", false},
        {QTime(10, 0),
         {{1, QTime(9, 0)}, {2, QTime(19, 30)}, {12, QTime(19, 30)}},
         "1000|01\\09\\2023|01|0900|02|1930|12|1930",
         false},
        {QTime(10, 0), {{6, QTime(9, 30)}}, "1000|01\\09\\2023|06|0930", true},
    };
    for (const auto& c : cases) {
        TimeChangesRecord rec;
        rec.BaseTime = c.base;
        rec.ValidFrom = QDate(2023, 9, 1);
        rec.ChangeCount = int(c.steps.size());
        for (int i = 0; i < c.steps.size(); ++i) {
            rec.Months[i] = c.steps[i].months;
            rec.Times[i] = c.steps[i].time;
        }
        QString text = QStringLiteral("old");
        EXPECT_EQ(EncodeTimeChanges(rec, text), c.ok) << c.text;
        EXPECT_EQ(text, T(c.text));
        if (c.steps.size() == 1) {
            TimeChangesRecord back;
            EXPECT_FALSE(ParseTimeChanges(text, back)) << "a single step is no valid text";
        }
    }
}

// From 1 September 2023, six months lead to 1 March 2024 at 9:30 and six more to 1 September at
// 10:00, and then the steps start over. So 5 March 2025 lies three rolls on, with 9:30 in force
// since 1 March 2025. The moment is rounded to whole seconds: 23:59:59.600 on 29 February already
// counts as 1 March.
TEST(TimeChangesTest, TimeInForceRollsTheScheduleForward) {
    const QString text = T("1000|01\\09\\2023|06|0930|06|1000");
    const QTime t930(9, 30), t1000(10, 0);
    const struct {
        QDateTime when;
        // True once at least one step has been applied; on false the record still holds the
        // schedule as parsed.
        bool result;
        QTime base;
        QDate validFrom;
        QList<Step> steps;
    } cases[] = {
        {QDateTime(QDate(2024, 2, 28), QTime(0, 0)),
         false,
         t1000,
         QDate(2023, 9, 1),
         {{6, t930}, {6, t1000}}},
        {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 400)),
         false,
         t1000,
         QDate(2023, 9, 1),
         {{6, t930}, {6, t1000}}},
        {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 600)),
         true,
         t930,
         QDate(2024, 3, 1),
         {{6, t1000}, {6, t930}}},
        {QDateTime(QDate(2024, 3, 1), QTime(0, 0)), true, t930, QDate(2024, 3, 1), {{6, t1000}, {6, t930}}},
        {QDateTime(QDate(2024, 9, 1), QTime(0, 0)), true, t1000, QDate(2024, 9, 1), {{6, t930}, {6, t1000}}},
        {QDateTime(QDate(2025, 3, 5), QTime(8, 0)), true, t930, QDate(2025, 3, 1), {{6, t1000}, {6, t930}}},
        {QDateTime(), false, t1000, QDate(2023, 9, 1), {{6, t930}, {6, t1000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when.toString(Qt::ISODateWithMs).toStdString());
        TimeChangesRecord rec;
        EXPECT_EQ(GetTimeChangeInForce(text, c.when, rec), c.result);
        EXPECT_EQ(rec.BaseTime, c.base);
        EXPECT_EQ(rec.ValidFrom, c.validFrom);
        ExpectSteps(rec, c.steps);
    }
}

TEST(TimeChangesTest, RolledRecordIsTheSameScheduleRestated) {
    TimeChangesRecord rec;
    // 1 January plus six months is 1 July. The step applied there moves behind the other, so the
    // text starts with its time, 1000, and ends with it.
    ASSERT_TRUE(GetTimeChangeInForce(T("1930|01\\01\\2024|06|1000|06|1930"),
                                     QDateTime(QDate(2024, 7, 2), QTime(9, 0)), rec));
    QString text;
    EXPECT_TRUE(EncodeTimeChanges(rec, text));
    EXPECT_EQ(text, T("1000|01\\07\\2024|06|1930|06|1000"));
    EXPECT_EQ(FormatTimeOfDay(rec.BaseTime), QStringLiteral("10 AM"));
}

TEST(TimeChangesTest, AStepOnADayItsMonthLacksNeverComesIntoForce) {
    TimeChangesRecord rec;
    // 31 January plus one month would be 31 February, so the first step is not reached and the
    // later one does not apply either.
    EXPECT_FALSE(GetTimeChangeInForce(T("1000|31\\01\\2024|01|0930|06|1000"),
                                      QDateTime(QDate(2040, 1, 1), QTime()), rec));
    EXPECT_EQ(rec.BaseTime, QTime(10, 0));
    // Once a roll lands on such a day, the time reached stays.
    TimeChangesRecord later;
    // 31 March plus two months is 31 May, but one more would be 31 June, so the schedule stops
    // there.
    EXPECT_TRUE(GetTimeChangeInForce(T("1000|31\\03\\2024|02|0930|01|1000"),
                                     QDateTime(QDate(2040, 1, 1), QTime()), later));
    EXPECT_EQ(later.BaseTime, QTime(9, 30));
    EXPECT_EQ(later.ValidFrom, QDate(2024, 5, 31));
}

TEST(TimeChangesTest, RollMovesTheFirstStepToTheEnd) {
    TimeChangesRecord rec;
    ASSERT_TRUE(ParseTimeChanges(T("1000|01\\09\\2023|01|0900|02|1100|03|1200"), rec));
    // The date is taken from the caller and not worked out from the months. The moved step keeps
    // its own one month, so the whole round stays six months long.
    RollTimeChanges(rec, QDate(2023, 10, 1));
    EXPECT_EQ(rec.BaseTime, QTime(9, 0));
    EXPECT_EQ(rec.ValidFrom, QDate(2023, 10, 1));
    ExpectSteps(rec, {{2, QTime(11, 0)}, {3, QTime(12, 0)}, {1, QTime(9, 0)}});
}

// A missing day gives an invalid date, unlike QDate::addMonths, which falls back to the last day
// of the month. Months carry into the year, so November 2024 plus 3 is February 2025, and a result
// after 9999 is invalid.
TEST(TimeChangesTest, AddMonthsKeepsTheDay) {
    const struct {
        QDate date;
        int months;
        QDate expected;
    } cases[] = {
        {QDate(2023, 9, 1), 6, QDate(2024, 3, 1)}, {QDate(2024, 11, 15), 3, QDate(2025, 2, 15)},
        {QDate(2024, 1, 31), 1, QDate()},          {QDate(2024, 1, 29), 1, QDate(2024, 2, 29)},
        {QDate(2023, 1, 29), 1, QDate()},          {QDate(2024, 6, 30), 36, QDate(2027, 6, 30)},
        {QDate(9999, 12, 1), 1, QDate()},          {QDate(), 1, QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddMonthsToDate(c.date, c.months), c.expected)
            << c.date.toString(Qt::ISODate).toStdString();
}

// Full hours drop the minutes, seconds are cut off, and hours 0 and 12 both read 12. An invalid
// time still gives a text, so callers must check for it first.
TEST(TimeChangesTest, TimeOfDayInTwelveHourForm) {
    const struct {
        QTime time;
        const char* text;
    } cases[] = {
        {QTime(10, 0), "10 AM"},     {QTime(19, 30), "7:30 PM"},       {QTime(0, 5), "12:05 AM"},
        {QTime(12, 0), "12 PM"},     {QTime(0, 0), "12 AM"},           {QTime(19, 0, 45), "7 PM"},
        {QTime(23, 59), "11:59 PM"}, {QTime(), "Invalid DateTime AM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTimeOfDay(c.time), QString::fromLatin1(c.text)) << c.text;
}

TEST(TimeChangesTest, OverrideTimeKey) {
    EXPECT_EQ(MakeOverrideTimeKey(QStringLiteral("North"), QDate(2024, 3, 7)),
              QStringLiteral("07-03-2024-North"));
    // The name goes in unchanged, hyphens included, so after a valid date it begins behind the
    // third hyphen.
    EXPECT_EQ(MakeOverrideTimeKey(QStringLiteral("O'Hara-Süd"), QDate(2024, 12, 25)),
              QStringLiteral("25-12-2024-O'Hara-Süd"));
    EXPECT_EQ(MakeOverrideTimeKey(QStringLiteral("North"), QDate()),
              QStringLiteral("Invalid DateTime-North"));
}
