/*
 * Drives the schedule's text and number search over records built in memory, with no database. A
 * test fills the schedule and the theme map, sets the criteria with Start, then calls
 * FindNextEntry until it reports something other than Found. The place reached is kept in the
 * class-wide FindPosition, not in the finder object, so it outlives a finder and has to be put
 * back around each test. Mode 0 searches home and away data, mode 1 the away talks and their
 * themes.
 */
#include "ScheduleFind.h"

#include <QList>
#include <gtest/gtest.h>
#include <utility>

namespace {
constexpr int kText = 0;
constexpr int kNumber = 1;
constexpr int kWhole = 0;
constexpr int kAnyPart = 1;
constexpr int kStart = 2;

class ScheduleFindTest : public ::testing::Test {
protected:
    // -1 means that no record has been visited yet. Without the reset, a test that stops after a
    // hit would make the next one start in the middle of its schedule.
    void SetUp() override { CScheduleFind::FindPosition() = -1; }
    void TearDown() override { CScheduleFind::FindPosition() = -1; }
    // The returned reference stays valid when more records are added, because the vector moves the
    // owning pointers and not the records.
    CTalkEntryRecord& add(int talk, const QString& speaker = QString()) {
        schedule.push_back(std::make_unique<CTalkEntryRecord>());
        schedule.back()->TalkNumber = talk;
        schedule.back()->Speaker = speaker;
        return *schedule.back();
    }
    void addAway(CTalkEntryRecord& entry, int talk, const QString& brother) {
        entry.AwayTalks.push_back(std::make_unique<CAwayTalkRecord>());
        entry.AwayTalks.back()->TalkNumber = talk;
        entry.AwayTalks.back()->Brother = brother;
    }
    // The positions found until the search stops, and how it stopped.
    QList<int> run(int mode, CScheduleFind::Outcome& last) {
        QList<int> found;
        // Ten steps are more than any test here has matches, so a search that keeps reporting
        // Found ends the loop and fails the comparison instead of hanging.
        for (int step = 0; step < 10; ++step) {
            // Reset at each step, so that a Found which leaves the position untouched shows up as
            // -1 in the list.
            int position = -1;
            last = find.FindNextEntry(schedule, mode, themes, position);
            if (last != CScheduleFind::Found) break;
            found << position;
        }
        return found;
    }

    std::vector<std::unique_ptr<CTalkEntryRecord>> schedule;
    TalkThemeMap themes;
    CScheduleFind find;
};
} // namespace

// As text, 112 holds 12 at its end and 120 at its start, while 45 has no 12, which leaves
// positions 0 and 2.
TEST_F(ScheduleFindTest, NumberTwelveAnywhereFindsOneHundredTwelveAndOneHundredTwenty) {
    add(112);
    add(45);
    add(120);
    find.Start(kNumber, kAnyPart, QString(), 12);
    CScheduleFind::Outcome last;
    EXPECT_EQ(run(0, last), QList<int>({0, 2}));
    EXPECT_EQ(last, CScheduleFind::NoMoreFound);
}

TEST_F(ScheduleFindTest, ASingleMatchIsFoundOnceThenNoMore) {
    add(1, QStringLiteral("Adam"));
    add(2, QStringLiteral("Bob Marsh"));
    add(3, QStringLiteral("Carl"));
    find.Start(kText, kStart, QStringLiteral("bob"), 0);
    CScheduleFind::Outcome last;
    EXPECT_EQ(run(0, last), QList<int>({1}));
    EXPECT_EQ(last, CScheduleFind::NoMoreFound);
}

// "Ada" is only part of "Adam", so a whole-text search refuses it. NoEntriesFound means there was
// no hit at all, NoMoreFound that earlier hits ran out. The second run keeps the same criteria and
// meets an empty schedule.
TEST_F(ScheduleFindTest, NoMatchAndNoRecordsFindNothing) {
    add(1, QStringLiteral("Adam"));
    find.Start(kText, kWhole, QStringLiteral("Ada"), 0);
    CScheduleFind::Outcome last;
    EXPECT_TRUE(run(0, last).isEmpty());
    EXPECT_EQ(last, CScheduleFind::NoEntriesFound);
    schedule.clear();
    EXPECT_TRUE(run(0, last).isEmpty());
    EXPECT_EQ(last, CScheduleFind::NoEntriesFound);
}

// Each record has the other's kind of match as a decoy: record 0 has 12 as its home talk and
// record 1 as its away talk, so number 12 must give position 1. "NEIGHBOUR" reaches record 0
// through the theme of its away talk 5, ignoring case.
TEST_F(ScheduleFindTest, AwayModeSearchesOnlyTheAwayTalksAndTheThemes) {
    addAway(add(12, QStringLiteral("Adam")), 5, QStringLiteral("Zed"));
    addAway(add(7), 12, QStringLiteral("Yan"));
    themes.insert(5, QStringLiteral("Love your neighbour"));
    CScheduleFind::Outcome last;
    find.Start(kNumber, kWhole, QString(), 12);
    EXPECT_EQ(run(1, last), QList<int>({1}));
    find.Start(kText, kAnyPart, QStringLiteral("adam"), 0);
    EXPECT_TRUE(run(1, last).isEmpty());
    find.Start(kText, kAnyPart, QStringLiteral("NEIGHBOUR"), 0);
    EXPECT_EQ(run(1, last), QList<int>({0}));
}

// A second finder with the same text goes on at position 1, because the first one left the shared
// position at 0.
TEST_F(ScheduleFindTest, TheNextSearchStartsAfterWhereTheLastStopped) {
    add(1, QStringLiteral("Ann"));
    add(2, QStringLiteral("Ann"));
    add(3, QStringLiteral("Ann"));
    find.Start(kText, kWhole, QStringLiteral("ann"), 0);
    int position = -1;
    ASSERT_EQ(find.FindNextEntry(schedule, 0, themes, position), CScheduleFind::Found);
    EXPECT_EQ(position, 0);
    CScheduleFind other;
    other.Start(kText, kWhole, QStringLiteral("ann"), 0);
    ASSERT_EQ(other.FindNextEntry(schedule, 0, themes, position), CScheduleFind::Found);
    EXPECT_EQ(position, 1);
}

TEST_F(ScheduleFindTest, EveryFieldIsSearchedByText) {
    using Field = QString CTalkEntryRecord::*;
    const Field fields[] = {&CTalkEntryRecord::Speaker,
                            &CTalkEntryRecord::Chairman,
                            &CTalkEntryRecord::Congregation,
                            &CTalkEntryRecord::Reader,
                            &CTalkEntryRecord::Hospitality,
                            &CTalkEntryRecord::Conductor,
                            &CTalkEntryRecord::Interpreter,
                            &CTalkEntryRecord::Miscellaneous,
                            &CTalkEntryRecord::Miscellaneous2,
                            &CTalkEntryRecord::Miscellaneous3,
                            &CTalkEntryRecord::VideoConferenceHost,
                            &CTalkEntryRecord::VideoConferenceCoHost};
    QList<std::pair<QString, int>> cases;
    // One record per field, each name held by that field alone.
    for (const Field field : fields) {
        // Taken before add, so it is the index the new record will get.
        const int position = int(schedule.size());
        cases.append({QStringLiteral("Name %1").arg(position), position});
        add(100 + position).*field = cases.back().first;
    }
    // The loop above fills positions 0 to 11, so this record is at 12. Whole-text search is needed
    // below, as "Name 1" is also the start of "Name 10" and "Name 11".
    const int last = int(schedule.size());
    CTalkEntryRecord& away = add(200);
    addAway(away, 300, QStringLiteral("Brother"));
    away.AwayTalks.back()->Congregation = QStringLiteral("Where");
    themes.insert(200, QStringLiteral("Home theme"));
    themes.insert(300, QStringLiteral("Away theme"));
    for (const char* text : {"200", "Home theme", "Brother", "Where", "300", "Away theme"})
        cases.append({QString::fromLatin1(text), last});
    // The last six cases all expect position 12, so a search that ran to its end must not keep the
    // next one from finding the same record.
    for (const auto& [text, position] : cases) {
        find.Start(kText, kWhole, text, 0);
        CScheduleFind::Outcome outcome;
        EXPECT_EQ(run(0, outcome), QList<int>{position}) << text.toStdString();
    }
}
