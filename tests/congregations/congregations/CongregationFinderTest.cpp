/*
 * Runs the search over congregation records built in memory, without a page or a database. A
 * finder gets its criteria and then takes one step at a time; each step reports a hit through a
 * callback or says how the run ended. Where a step stopped is kept in a static position shared by
 * all finders, so the fixture resets it before and after each test. Most cases compare a whole
 * run, written as a single text, with the expected one.
 */
#include "CongregationFinder.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <ostream>

namespace {

struct SpeakerData {
    const char* name;
    QStringList talks;
    const char* notes = "";
};

// Only the fields that the searches need to tell apart; SetUp() fills the remaining memos with
// empty texts.
struct CongregationData {
    const char* name;
    const char* coordinator;
    const char* memo1;
    const char* coordinatorMemo2;
    std::vector<SpeakerData> speakers;
};

// Four congregations in list order.
const std::vector<CongregationData> kCongregations = {
    {"Ashford", "Ann Lee", "", "", {{"Bill Ames", {"4", "12"}}, {"Dan Cole", {"14", "12"}}}},
    {"Brookside", "Ben Fox", "", "", {{"Ed Gray", {"45", "12"}}}},
    {"Cedar Park", "Carl Moss", "Side door", "Hill Road", {{"Frank Hill", {"104"}}, {"Gus Hart", {"7"}}}},
    {"Dover", "Dora Neal", "", "", {{"Hal Ives", {"5", "31", "50", "39"}, "Drives"}}},
};

class CongregationFinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With -1 a search starts at the first congregation. A position left by an earlier test
        // would start it further down and change the order of the hits.
        CCongregationFinder::s_nFindPosition = -1;
        for (const CongregationData& data : kCongregations) {
            auto record = std::make_unique<CCongregationRecord>();
            record->Congregation = QString::fromLatin1(data.name);
            record->Coordinator = QString::fromLatin1(data.coordinator);
            // Each memo list has five entries. The first congregation memo and the second
            // coordinator memo are the ones given text.
            record->Memos = QStringList{QString::fromLatin1(data.memo1), {}, {}, {}, {}};
            record->CoordinatorMemos =
                QStringList{{}, QString::fromLatin1(data.coordinatorMemo2), {}, {}, {}};
            for (const SpeakerData& s : data.speakers) {
                auto speaker = std::make_unique<CCongregationSpeakerRecord>();
                speaker->Speaker = QString::fromLatin1(s.name);
                speaker->Talks = s.talks;
                speaker->Notes = QString::fromLatin1(s.notes);
                speaker->Memos = QStringList(5);
                record->Speakers.push_back(std::move(speaker));
            }
            // m_list holds bare pointers to records that m_records owns. The pointer is taken
            // before the move, and it stays valid when the vector grows, because the record itself
            // does not move.
            m_list.push_back(record.get());
            m_records.push_back(std::move(record));
        }
    }
    void TearDown() override { CCongregationFinder::s_nFindPosition = -1; }

    // What each step leaves shown ("Congregation" or "Congregation/Speaker"), then
    // how the series ends, "no more" or "none"; at most eight steps.
    QString series(int type, int mode, const QString& text, int number) {
        CCongregationFinder finder;
        finder.SetCriteria(type, mode, text, number);
        QStringList steps;
        // The limit makes a search that never ends fail on its text instead of hanging the test.
        for (int step = 0; step < 8; ++step) {
            QString shown;
            const auto result =
                finder.FindNextMatch(m_list, [&](int position, const CCongregationSpeakerRecord* s) {
                    // A later call within the same step replaces what an earlier one showed, so
                    // the step is recorded as the user would see it at its end.
                    shown = m_list[position]->Congregation;
                    if (s) shown += QLatin1Char('/') + s->Speaker;
                });
            if (result == CCongregationFinder::Result::NoMore)
                return (steps << QStringLiteral("no more")).join(u';');
            if (result == CCongregationFinder::Result::NotFound)
                return (steps << QStringLiteral("none")).join(u';');
            steps << shown;
        }
        return steps.join(u';');
    }

    std::vector<std::unique_ptr<CCongregationRecord>> m_records;
    std::vector<const CCongregationRecord*> m_list;
};

struct FindCase {
    const char* name;
    int type;
    int mode;
    const char* text;
    int number;
    const char* series;
};

// Lets GoogleTest print a case by its name instead of as raw bytes. It must be in the namespace of
// FindCase to be found.
std::ostream& operator<<(std::ostream& os, const FindCase& c) {
    return os << c.name;
}

class FindSeriesTest : public CongregationFinderTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindSeriesTest, ShowsEachHitThenSaysWhenTheSeriesEnds) {
    const FindCase& c = GetParam();
    EXPECT_EQ(series(c.type, c.mode, QString::fromLatin1(c.text), c.number).toStdString(), c.series);
}

using F = CCongregationFinder;
// Number searches take the number and leave the text empty. Any part of 4 stops at Dan Cole (14),
// Ed Gray (45) and Frank Hill (104), while the whole field finds only Bill Ames (4). Both Ashford
// speakers have talk 12, yet the congregation gives one step, which ends on the later speaker.
// "hill" is in Cedar Park's coordinator memo and in a speaker's name, and the speaker is what
// stays shown. The case names become test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Searches, FindSeriesTest,
    ::testing::Values(
        FindCase{"NumberAnyPartFindsTalksContainingTheDigits", F::Number, F::AnyPart, "", 4,
                 "Ashford/Dan Cole;Brookside/Ed Gray;Cedar Park/Frank Hill;no more"},
        FindCase{"NumberWholeFieldFindsTheTalkOnly", F::Number, F::WholeField, "", 4,
                 "Ashford/Bill Ames;no more"},
        FindCase{"TheLaterOfTwoSpeakersIsShownThenTheNextCongregation", F::Number, F::WholeField, "", 12,
                 "Ashford/Dan Cole;Brookside/Ed Gray;no more"},
        FindCase{"EmptyTextAnyPartMatchesEveryName", F::Text, F::AnyPart, "", 0,
                 "Ashford;Brookside;Cedar Park;Dover;no more"},
        FindCase{"EmptyTextStartOfFieldMatchesEveryName", F::Text, F::StartOfField, "", 0,
                 "Ashford;Brookside;Cedar Park;Dover;no more"},
        FindCase{"EmptyTextWholeFieldMatchesTheEmptyNotes", F::Text, F::WholeField, "", 0,
                 "Ashford;Brookside;Cedar Park;Dover;no more"},
        FindCase{"AMemoHitThenASpeakerNameShowsTheSpeaker", F::Text, F::AnyPart, "hill", 0,
                 "Cedar Park/Frank Hill;no more"},
        FindCase{"ACongregationMemoAloneShowsTheCongregation", F::Text, F::StartOfField, "side", 0,
                 "Cedar Park;no more"},
        FindCase{"SpeakerNotesAreSearched", F::Text, F::WholeField, "DRIVES", 0, "Dover/Hal Ives;no more"},
        FindCase{"CoordinatorsAreSearched", F::Text, F::StartOfField, "ben", 0, "Brookside;no more"},
        FindCase{"NoHitAtAll", F::Text, F::AnyPart, "zzz", 0, "none"}),
    [](const ::testing::TestParamInfo<FindCase>& p) { return std::string(p.param.name); });

TEST_F(CongregationFinderTest, MatchingFollowsTheModeAndIgnoresLetterCase) {
    // An empty pattern matches any value by part or by start, but as a whole field only an empty
    // value. "Ash" does not match "ashford", because the value is shorter than the pattern.
    const struct {
        int mode;
        const char* value;
        const char* pattern;
        bool matches;
    } cases[] = {
        {F::WholeField, "Ashford", "ASHFORD", true},
        {F::WholeField, "14", "4", false},
        {F::WholeField, "", "", true},
        {F::WholeField, "Ashford", "", false},
        {F::AnyPart, "104", "4", true},
        {F::AnyPart, "Ashford", "", true},
        {F::StartOfField, "45", "4", true},
        {F::StartOfField, "14", "4", false},
        {F::StartOfField, "Ash", "ashford", false},
        {F::StartOfField, "Ashford", "", true},
    };
    CCongregationFinder finder;
    for (const auto& c : cases) {
        // The mode is set directly, since MatchesFindText() is given both texts and needs nothing
        // else from SetCriteria() here.
        finder.m_nMatchMode = c.mode;
        EXPECT_EQ(finder.MatchesFindText(QString::fromLatin1(c.value), QString::fromLatin1(c.pattern)),
                  c.matches)
            << c.value << " / " << c.pattern << " in mode " << c.mode;
    }
}

TEST_F(CongregationFinderTest, AFindStartsAfterWhereTheLastStepOfTheRunStopped) {
    // Position 1 is Brookside, so the run begins at Cedar Park, wraps after Dover and ends once
    // Brookside itself has been visited.
    CCongregationFinder::s_nFindPosition = 1;
    EXPECT_EQ(series(F::Text, F::AnyPart, QString(), 0),
              QStringLiteral("Cedar Park;Dover;Ashford;Brookside;no more"));
    // A second finder with criteria of its own still reads and moves the same static position: its
    // hit in Ashford sets it to 0.
    CCongregationFinder other;
    other.SetCriteria(F::Text, F::WholeField, QStringLiteral("Ann Lee"), 0);
    int shown = -1;
    EXPECT_EQ(other.FindNextMatch(m_list,
                                  [&](int position, const CCongregationSpeakerRecord*) { shown = position; }),
              CCongregationFinder::Result::Found);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(CCongregationFinder::s_nFindPosition, 0) << "one position for every finder";
}

TEST_F(CongregationFinderTest, ItemsWithoutARecordAndAnEmptyListAreSkipped) {
    // Ashford also has talk 12 and would be the first hit, but its place in the list no longer has
    // a record. The record itself is still owned by m_records.
    m_list[0] = nullptr;
    EXPECT_EQ(series(F::Number, F::WholeField, QString(), 12), QStringLiteral("Brookside/Ed Gray;no more"));
    CCongregationFinder finder;
    finder.SetCriteria(F::Text, F::AnyPart, QString(), 0);
    // With an empty list the callback must not run at all, and the answer is NotFound, not NoMore,
    // since nothing was found before.
    EXPECT_EQ(finder.FindNextMatch({}, [](int, const CCongregationSpeakerRecord*) { FAIL(); }),
              CCongregationFinder::Result::NotFound);
}

} // namespace
