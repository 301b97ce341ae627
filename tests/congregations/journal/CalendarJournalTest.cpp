/*
 * Follows journal rows from the table into per-day records and on to the calendar's tooltip.
 * LoadCalendarJournal groups the rows by calendar date under an ISO date key; a record holds three
 * parallel lists (ids, congregations, memos) and the tooltip text. The text after loading and the
 * text from BuildTooltipText differ for long memos, so both are tested. The calendar is given a
 * pointer to the map, which is loaded before it and outlives it here.
 */
#include "CalendarJournal.h"
#include "JournalFixture.h"
#include "MultilineToolTipCtrl.h"
#include "MyMonthCalCtrl.h"

#include <QTest>

namespace {
const QDate kDay(2024, 3, 20);
const QString kDayKey = QStringLiteral("2024-03-20");

QDateTime at(const QDate& day, int hour) {
    return QDateTime(day, QTime(hour, 0));
}

class CalendarJournalTest : public JournalTest {
protected:
    // Fresh for each test, as GoogleTest makes a new fixture object every time.
    JournalDayMap m_days;
};

TEST_F(CalendarJournalTest, TwoEntriesOfOneDayMakeOneRecordWithALineEach) {
    // Both entries were edited on 15 March but are filed under 20 March, their calendar date.
    const int first = addEntry(QStringLiteral("St. John's"), QStringLiteral("Visit"), kJournalNow, false,
                               at(kDay, 9), true);
    const int second = addEntry(QStringLiteral("(None)"), QStringLiteral("Call back"), kJournalNow, false,
                                at(kDay, 18), true);
    LoadCalendarJournal(&db(), m_days);

    ASSERT_EQ(m_days.size(), 1);
    ASSERT_TRUE(m_days.contains(kDayKey));
    const CJournalRecord& day = m_days[kDayKey];
    // The placeholder is dropped from the text only; the list of congregations still holds it.
    EXPECT_EQ(day.m_strTooltip, QStringLiteral("St. John's: Visit\r\nCall back"))
        << "the (None) congregation is left out";
    EXPECT_EQ(day.m_arrDayJournalIDs, (QList<int>{first, second}));
    EXPECT_EQ(day.m_arrDayCongregations,
              (QStringList{QStringLiteral("St. John's"), QStringLiteral("(None)")}));
    EXPECT_EQ(day.m_arrDayEntries, (QStringList{QStringLiteral("Visit"), QStringLiteral("Call back")}));
}

TEST_F(CalendarJournalTest, EntriesNotShownOnTheCalendarAreNotLoaded) {
    // Has a calendar date as well, so a date alone does not bring an entry in.
    addEntry(QStringLiteral("North"), QStringLiteral("Private"), kJournalNow, true, at(kDay, 9), false);
    addEntry(QStringLiteral("North"), QStringLiteral("Shown"), kJournalNow, false, at(kDay.addDays(1), 9),
             true);
    LoadCalendarJournal(&db(), m_days);
    EXPECT_EQ(m_days.keys(), QStringList{QStringLiteral("2024-03-21")});
}

TEST_F(CalendarJournalTest, LongMemoIsWholeAfterLoadingAndCutWhenRebuilt) {
    const QString sixty = QString(30, QLatin1Char('a')) + QString(30, QLatin1Char('b'));
    addEntry(QStringLiteral("(None)"), sixty, kJournalNow, false, at(kDay, 9), true);
    LoadCalendarJournal(&db(), m_days);
    CJournalRecord& day = m_days[kDayKey];
    EXPECT_EQ(day.m_strTooltip, sixty);
    day.BuildTooltipText();
    // The cut keeps the 30 a and the first 20 b, then adds the dots.
    EXPECT_EQ(day.m_strTooltip, sixty.left(50) + QStringLiteral("..."));
}

TEST_F(CalendarJournalTest, LoadingEmptiesTheMapFirstAndClearingFreesEveryRecord) {
    m_days[QStringLiteral("2000-01-01")].m_strTooltip = QStringLiteral("stale");
    for (int day = 1; day <= 5; ++day)
        addEntry(QStringLiteral("North"), QString(200, QLatin1Char('m')), kJournalNow, false,
                 at(QDate(2024, 5, day), 9), true);
    LoadCalendarJournal(&db(), m_days);
    EXPECT_EQ(m_days.size(), 5);
    EXPECT_FALSE(m_days.contains(QStringLiteral("2000-01-01")));
    ClearJournalRecordMap(m_days);
    EXPECT_TRUE(m_days.isEmpty());

    // operator[] inserts an empty record for a missing key, so this line alone puts something into
    // the map to be emptied.
    m_days[QStringLiteral("2000-01-01")];
    LoadCalendarJournal(nullptr, m_days);
    EXPECT_TRUE(m_days.isEmpty()) << "without a database the map is only emptied";
}

TEST_F(CalendarJournalTest, ADatabaseErrorEndsTheReadingQuietly) {
    exec(QStringLiteral("DROP TABLE [Journal]"));
    LoadCalendarJournal(&db(), m_days);
    EXPECT_TRUE(m_days.isEmpty());
    // The error reaches the caller neither as an exception nor as a message box.
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(CalendarJournalTest, TheCalendarShowsTheLoadedDayAsItsToolTip) {
    clock().set(at(kDay, 12));
    addEntry(QStringLiteral("North"), QStringLiteral("Bring the projector"), kJournalNow, false, at(kDay, 9),
             true);
    LoadCalendarJournal(&db(), m_days);
    CMyMonthCalCtrl calendar;
    calendar.resize(300, 240);
    calendar.show();
    calendar.SetDayInfoMap(&m_days);
    // Aims at the middle of the day's own cell, so the test does not depend on where that week is
    // drawn.
    QTest::mouseMove(&calendar, calendar.DayRect(kDay).center());
    EXPECT_TRUE(calendar.ToolTip().IsActive());
    EXPECT_EQ(calendar.ToolTip().GetText(&calendar), QStringLiteral("North: Bring the projector"));
}

struct TooltipCase {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and underscores
    // and wants no duplicates.
    const char* name;
    QList<std::pair<QString, QString>> entries; // congregation, memo
    QString expected;
};

class TooltipTextTest : public TessaryTest, public ::testing::WithParamInterface<TooltipCase> {};

TEST_P(TooltipTextTest, IsRebuiltFromTheDayEntries) {
    CJournalRecord day;
    // Text left from before must vanish, even for a day without entries, whose result is empty.
    day.m_strTooltip = QStringLiteral("old text");
    int id = 1;
    for (const auto& [congregation, memo] : GetParam().entries) {
        // One position in the three lists describes one entry, so they grow together.
        day.m_arrDayCongregations.append(congregation);
        day.m_arrDayEntries.append(memo);
        day.m_arrDayJournalIDs.append(id++);
    }
    day.BuildTooltipText();
    EXPECT_EQ(day.m_strTooltip, GetParam().expected);
}

// The longest memo that stays whole; with a 51st character the text becomes these 50 plus three
// dots, 53 in all.
const QString kFifty(50, QLatin1Char('x'));

INSTANTIATE_TEST_SUITE_P(
    Days, TooltipTextTest,
    ::testing::Values(TooltipCase{"NoEntries", {}, QString()},
                      TooltipCase{"Congregation", {{"North", "Visit"}}, QStringLiteral("North: Visit")},
                      TooltipCase{"NoneCongregation", {{"(None)", "Visit"}}, QStringLiteral("Visit")},
                      TooltipCase{"FiftyCharacters", {{"(None)", kFifty}}, kFifty},
                      TooltipCase{"FiftyOneCharacters",
                                  {{"(None)", kFifty + QStringLiteral("y")}},
                                  kFifty + QStringLiteral("...")},
                      TooltipCase{"TwoLines",
                                  {{"North", "Visit"}, {"(None)", "Call"}},
                                  QStringLiteral("North: Visit\r\nCall")}),
    [](const ::testing::TestParamInfo<TooltipCase>& param) { return std::string(param.param.name); });
} // namespace
