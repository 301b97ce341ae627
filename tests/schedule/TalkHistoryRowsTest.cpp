/*
 * Checks how a talk history becomes display rows, and the small helpers for dates, numbers and
 * marks around them. The row tests fill one history, build its rows for a chosen date and compare
 * them as joined strings, so order, text and month are checked together. The remaining tests call
 * the helpers directly and leave the history empty.
 */
#include "TalkHistoryRows.h"
#include "TalkHistoryData.h"

#include <gtest/gtest.h>

namespace {

QDateTime TalkHistoryRowsAt(int year, int month, int day, int hour = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

class TalkHistoryRowsTest : public ::testing::Test {
protected:
    // AddTalk has to come first, because the looked-up entry is dereferenced at once. The returned
    // reference is to the status object itself, so a test can set its dates afterwards.
    TalkHistoryStatus& add(const QString& number) {
        m_history.AddTalk(number);
        return *m_history.Talks[number];
    }
    QStringList texts(const QDateTime& date) const {
        QStringList out;
        for (const TalkHistoryRow& row : BuildTalkHistoryRows(m_history, date))
            out << row.Text + QLatin1Char('|') + TalkHistoryDateText(row.Date);
        return out;
    }
    CTalkHistoryData m_history;
};

} // namespace

// Talk 40 was heard in 01/2023 and given in 02/2024, and with NotGivenSinceHeard at 0 the given
// month is shown. Talk 5 has neither date and shows 07/1931. Rows follow the text order of the
// numbers, so 12 and 40 come before 5.
TEST_F(TalkHistoryRowsTest, EachTalkShowsTheMonthItWasLastHeardOrGivenAndTheLocalMark) {
    add(QStringLiteral("5"));
    TalkHistoryStatus& heard = add(QStringLiteral("12"));
    heard.LastHeard = TalkHistoryRowsAt(2023, 11, 5);
    TalkHistoryStatus& given = add(QStringLiteral("40"));
    given.LastHeard = TalkHistoryRowsAt(2023, 1, 8);
    given.LastGiven = TalkHistoryRowsAt(2024, 2, 4);
    given.NotGivenSinceHeard = 0;
    m_history.AddLocalSpeakerTalk(QStringLiteral("40"));
    EXPECT_EQ(texts(TalkHistoryRowsAt(2024, 6, 2)), (QStringList{"12|11/2023", "40#|02/2024", "5|07/1931"}));
    const std::vector<TalkHistoryRow> rows = BuildTalkHistoryRows(m_history, TalkHistoryRowsAt(2024, 6, 2));
    // The mark is part of the text only; the number stays a plain 40.
    EXPECT_EQ(rows[1].TalkNumber, 40);
}

// Seen from 2 June, talk 1 is excluded from 3 June and still listed. Talk 2 starts that very day,
// talk 3 started earlier and talk 4 has no start date, so all three are gone.
TEST_F(TalkHistoryRowsTest, AnExcludedTalkIsListedOnlyBeforeItsExclusionStarts) {
    for (const auto& [number, from] :
         {std::pair{"1", TalkHistoryRowsAt(2024, 6, 3)}, std::pair{"2", TalkHistoryRowsAt(2024, 6, 2)},
          std::pair{"3", TalkHistoryRowsAt(2024, 5, 1)}, std::pair{"4", QDateTime()}}) {
        TalkHistoryStatus& status = add(QString::fromLatin1(number));
        status.Exclude = 1;
        status.ExcludeFrom = from;
    }
    // A start date without the Exclude flag hides nothing.
    add(QStringLiteral("5")).ExcludeFrom = TalkHistoryRowsAt(2020, 1, 1);
    EXPECT_EQ(texts(TalkHistoryRowsAt(2024, 6, 2)), (QStringList{"1|07/1931", "5|07/1931"}));
    // Within half a second counts as the same moment.
    EXPECT_EQ(texts(TalkHistoryRowsAt(2024, 6, 3).addMSecs(-400)), (QStringList{"5|07/1931"}));
}

TEST_F(TalkHistoryRowsTest, DatesOfOneDayCompareEqualAndAMissingOneEqualsAnything) {
    const qint64 morning = TalkHistoryDateKey(TalkHistoryRowsAt(2024, 6, 2, 9));
    const qint64 evening = TalkHistoryDateKey(TalkHistoryRowsAt(2024, 6, 2, 19));
    const qint64 later = TalkHistoryDateKey(TalkHistoryRowsAt(2024, 6, 9));
    const qint64 invalid = TalkHistoryDateKey(QDateTime());
    EXPECT_EQ(CompareTalkDates(morning, evening), 0);
    EXPECT_EQ(CompareTalkDates(morning, later), -1);
    EXPECT_EQ(CompareTalkDates(later, morning), 1);
    // A key of 0 equals a real date, but the key of an invalid QDateTime is a different value that
    // sorts after one.
    EXPECT_EQ(CompareTalkDates(0, later), 0);
    EXPECT_EQ(CompareTalkDates(invalid, later), 1);
    EXPECT_EQ(CompareTalkNumbers(5, 40), -1);
    EXPECT_EQ(CompareTalkNumbers(40, 40), 0);
    EXPECT_EQ(TalkHistoryDateFromKey(later), TalkHistoryRowsAt(2024, 6, 9));
    EXPECT_FALSE(TalkHistoryDateFromKey(invalid).isValid());
}

TEST_F(TalkHistoryRowsTest, TheMarksOfARowComeFromItsNumberAlone) {
    EXPECT_EQ(StripTalkHistoryMark(QStringLiteral("23 #")), QStringLiteral("23"));
    EXPECT_EQ(StripTalkHistoryMark(QStringLiteral("23#")), QStringLiteral("23"));
    const QStringList favourites{"12"};
    const QStringList offered{"5", "12", "40"};
    // Talk 12 is in both lists, and the favourite wins.
    EXPECT_EQ(MarkOfTalk(QStringLiteral("12"), favourites, offered), TalkHistoryMark::Favourite);
    EXPECT_EQ(MarkOfTalk(QStringLiteral("40"), favourites, offered), TalkHistoryMark::Offered);
    // Entries are compared whole, so 4 does not match 40.
    EXPECT_EQ(MarkOfTalk(QStringLiteral("4"), favourites, offered), TalkHistoryMark::None);
    EXPECT_FALSE(IsInList(QStringLiteral("Ab"), {QStringLiteral("ab")}));
}
