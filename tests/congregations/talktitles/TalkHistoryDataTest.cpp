/*
 * Checks CTalkHistoryData against a seeded database and, apart from that, purely in memory. The
 * database fixture fills the tables and lets Load or the refresh calls read them, while the memory
 * fixture builds one talk with the add and set calls. Both look at results through statusOf, which
 * reads the public Talks map directly. The rule followed throughout is the flag
 * NotGivenSinceHeard: 0 once a home talk follows the last hearing, 1 otherwise. The talks map and
 * the set of local speaker talks are separate state, so several tests check that an operation
 * touches the right one.
 */
#include "TalkHistoryData.h"
#include "CongregationsFixture.h"
#include "DBException.h"

#include <QStringList>

namespace {

// LastHeard of a talk with no hearing on record, both after Load reads an empty column and after
// AddTalk.
const QDateTime kHistoryNever(QDate(1931, 7, 26), QTime(0, 0));
// An empty exclude-from date reads as this day and not as kHistoryNever, so the two date fields
// mark "no date" differently.
const QDateTime kTimeZero(QDate(1899, 12, 30), QTime(0, 0));

QDateTime day(int y, int m, int d) {
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// Gives null for an unknown number. The pointer belongs to the map entry, so it is good only until
// that talk is removed, and tests that dereference it directly rely on the talk being there.
const TalkHistoryStatus* statusOf(const CTalkHistoryData& history, const char* number) {
    const auto it = history.Talks.find(QString::fromLatin1(number));
    return it == history.Talks.end() ? nullptr : it->second.get();
}

class TalkHistoryLoadTest : public DefaultDatabaseTest {
protected:
    void SetUp() override {
        // The base set-up goes first because the statements below need its database.
        DefaultDatabaseTest::SetUp();
        // The default database comes with its own talk titles.
        exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        // The doubled quote is SQL escaping, so the name holds one apostrophe. Reading the speaker
        // talks of this congregation therefore also tests a name with a quote in it.
        exec(QStringLiteral(
            "INSERT INTO [Congregations] ([Congregations], [Local]) VALUES ('Saint Mary''s', -1)"));
        exec(QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Local]) VALUES ('North', 0)"));
        // An empty QVariant is bound as NULL, so talk 1 has neither a hearing nor an exclude-from
        // date.
        addTitle(1, QVariant(), 0, QVariant());
        addTitle(2, QStringLiteral("2023-05-05 00:00:00"), 0, QVariant());
        // The exclude flag is stored as -1 here but is expected back as 1.
        addTitle(3, QVariant(), -1, QStringLiteral("2024-02-01 00:00:00"));
        addTitle(4, QStringLiteral("2023-05-05 00:00:00"), 0, QVariant());
        // Talk 4 is given only on the day it was heard, which must not count as given since.
        exec(QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number]) VALUES (#2023 5 5#, 4)"));
        // Talk 2 is given on the day of the hearing, after it and before it. The latest date
        // stands in the middle, so taking the first or the last row would give a wrong answer.
        for (const char* date : {"2023 5 5", "2024 6 1", "2022 1 1"})
            exec(QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number]) VALUES (#%1#, 2)")
                     .arg(QString::fromLatin1(date)));
        addSpeakerTalk(QStringLiteral("Saint Mary's"), 10);
        addSpeakerTalk(QStringLiteral("Saint Mary's"), 11);
        // North is not local, so talk 12 must stay out of the local speaker talks.
        addSpeakerTalk(QStringLiteral("North"), 12);
    }
    void addTitle(int number, const QVariant& heard, const QVariant& exclude, const QVariant& excludeFrom) {
        exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Last Heared], "
                            "[Exclude], [Exclude From]) VALUES (?, 'T', ?, ?, ?)"),
             {number, heard, exclude, excludeFrom});
    }
    void addSpeakerTalk(const QString& congregation, int talk) {
        exec(QStringLiteral("INSERT INTO [Congregation Speaker Talks] ([congregation], [speaker], [talkno]) "
                            "VALUES (?, 'S', ?)"),
             {congregation, talk});
    }
    CTalkHistoryData m_history;
};

TEST_F(TalkHistoryLoadTest, ReadsEveryTalkWithItsLastHomeTalkAfterTheHearing) {
    m_history.Load();
    ASSERT_EQ(m_history.GetTalkCount(), 4);

    const TalkHistoryStatus* never = statusOf(m_history, "1");
    EXPECT_EQ(never->LastHeard, kHistoryNever);
    EXPECT_EQ(never->NotGivenSinceHeard, 1);
    EXPECT_EQ(never->Exclude, 0);
    EXPECT_EQ(never->ExcludeFrom, kTimeZero) << "an empty exclude-from date";

    const TalkHistoryStatus* given = statusOf(m_history, "2");
    EXPECT_EQ(given->LastHeard, day(2023, 5, 5));
    EXPECT_EQ(given->LastGiven, day(2024, 6, 1)) << "the day of the hearing does not count";
    EXPECT_EQ(given->NotGivenSinceHeard, 0);

    EXPECT_EQ(statusOf(m_history, "4")->NotGivenSinceHeard, 1) << "given only on the day it was heard";
    EXPECT_EQ(statusOf(m_history, "3")->Exclude, 1);
    EXPECT_EQ(statusOf(m_history, "3")->ExcludeFrom, day(2024, 2, 1));
}

// The keys are sorted before comparing, so the test does not depend on the order in which the
// container returns them.
TEST_F(TalkHistoryLoadTest, LocalSpeakerTalksAreThoseOfTheLocalCongregationOnly) {
    m_history.Load();
    QStringList talks = m_history.LocalSpeakerTalks.keys();
    talks.sort();
    EXPECT_EQ(talks, (QStringList{QStringLiteral("10"), QStringLiteral("11")}));
    EXPECT_TRUE(messages().requests().isEmpty());
}

// Unlike Load, which shows a database error itself, RefreshTalk and RefreshAll throw and show
// nothing.
TEST_F(TalkHistoryLoadTest, RefreshingPassesDatabaseErrorsToTheCaller) {
    m_history.Load();
    // Talk 1 had no home talk when Load ran, so the new date can only come from the refresh.
    exec(QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number]) VALUES (#2024 8 1#, 1)"));
    m_history.RefreshTalk(1);
    EXPECT_EQ(statusOf(m_history, "1")->LastGiven, day(2024, 8, 1));
    EXPECT_EQ(statusOf(m_history, "1")->NotGivenSinceHeard, 0);

    exec(QStringLiteral("DROP TABLE [Home Talks]"));
    // Talk 2 is in the history, so its refresh reaches the dropped table. An unknown number would
    // do nothing and throw nothing.
    EXPECT_THROW(m_history.RefreshTalk(2), CDBException);
    EXPECT_THROW(m_history.RefreshAll(), CDBException);
    EXPECT_TRUE(messages().requests().isEmpty());
}

// The failing home talks cost one error message, yet both local speaker talks are still read.
TEST_F(TalkHistoryLoadTest, ALoadErrorIsShownAndKeepsTheLocalSpeakerTalks) {
    exec(QStringLiteral("DROP TABLE [Home Talks]"));
    m_history.Load();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().front().icon, MsgIcon::Error);
    EXPECT_EQ(m_history.LocalSpeakerTalks.size(), 2);
}

// The in-memory operations, with one talk heard on 1 March 2024 and given at home on 1 May 2024.
class TalkHistoryMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The talk has to be added first, since the setters ignore a number that is not in the
        // history.
        m_history.AddTalk(QStringLiteral("5"));
        m_history.SetLastHeard(5, day(2024, 3, 1));
        m_history.SetLastGiven(5, day(2024, 5, 1));
        m_history.AddLocalSpeakerTalk(QStringLiteral("5"));
    }
    const TalkHistoryStatus* five() const { return statusOf(m_history, "5"); }
    CTalkHistoryData m_history;
};

// The steps build on each other, so their order matters. While the flag is 0, an earlier giving is
// ignored: 15 April leaves 1 May in place. Hearing the talk on 1 June sets the flag, and then a
// giving of any date is taken, so 1 January 2024 clears the flag and even moves LastGiven back.
TEST_F(TalkHistoryMemoryTest, HearingAndGivingKeepTheFlagInStep) {
    const struct {
        const char* name;
        bool heard; // else given
        QDateTime date;
        int flag;
        QDateTime lastGiven;
    } steps[] = {
        {"heard before the last home talk", true, day(2024, 4, 1), 0, day(2024, 5, 1)},
        {"given earlier than the last home talk", false, day(2024, 4, 15), 0, day(2024, 5, 1)},
        {"heard after the last home talk", true, day(2024, 6, 1), 1, day(2024, 5, 1)},
        {"given at any date clears the flag", false, day(2024, 1, 1), 0, day(2024, 1, 1)},
        {"given later moves the date", false, day(2024, 7, 1), 0, day(2024, 7, 1)},
    };
    EXPECT_EQ(five()->NotGivenSinceHeard, 0);
    for (const auto& s : steps) {
        if (s.heard)
            m_history.SetLastHeardByKey(QStringLiteral("5"), s.date);
        else
            m_history.SetLastGivenByKey(QStringLiteral("5"), s.date);
        EXPECT_EQ(five()->NotGivenSinceHeard, s.flag) << s.name;
        EXPECT_EQ(five()->LastGiven, s.lastGiven) << s.name;
    }
}

TEST_F(TalkHistoryMemoryTest, RenamingMovesTheTalkAndItsLocalSpeakerEntry) {
    // Renaming a talk to its own number must not lose it, as an insert followed by an erase of the
    // old key would.
    m_history.RenameTalk(QStringLiteral("5"), QStringLiteral("5"));
    EXPECT_TRUE(m_history.IsLocalSpeakerTalk(QStringLiteral("5")));
    ASSERT_NE(five(), nullptr);

    m_history.RenameTalk(QStringLiteral("5"), QStringLiteral("6"));
    EXPECT_EQ(five(), nullptr);
    ASSERT_NE(statusOf(m_history, "6"), nullptr);
    // The number is held twice, as the map key and in the record, and both must change.
    EXPECT_EQ(statusOf(m_history, "6")->TalkNumber, QStringLiteral("6"));
    EXPECT_EQ(statusOf(m_history, "6")->LastGiven, day(2024, 5, 1));
    EXPECT_FALSE(m_history.IsLocalSpeakerTalk(QStringLiteral("5")));
    EXPECT_TRUE(m_history.IsLocalSpeakerTalk(QStringLiteral("6")));
}

TEST_F(TalkHistoryMemoryTest, RemovingForgetsTheTalkAndItsLocalSpeakerEntry) {
    m_history.RemoveTalk(QStringLiteral("5"));
    EXPECT_EQ(m_history.GetTalkCount(), 0);
    EXPECT_FALSE(m_history.IsLocalSpeakerTalk(QStringLiteral("5")));
}

// Adding a number already present keeps its dates instead of resetting the record to the defaults
// checked on talk 7.
TEST_F(TalkHistoryMemoryTest, AddingGivesANewTalkAndLeavesAnExistingOneAlone) {
    m_history.AddTalk(QStringLiteral("5"));
    EXPECT_EQ(five()->LastGiven, day(2024, 5, 1));
    m_history.AddTalk(QStringLiteral("7"));
    const TalkHistoryStatus* added = statusOf(m_history, "7");
    EXPECT_EQ(added->Exclude, 0);
    EXPECT_EQ(added->ExcludeFrom, kTimeZero);
    EXPECT_EQ(added->LastHeard, kHistoryNever);
    EXPECT_EQ(added->NotGivenSinceHeard, 1);
}

TEST_F(TalkHistoryMemoryTest, IterationVisitsEveryTalkOnce) {
    m_history.AddTalk(QStringLiteral("7"));
    QStringList seen;
    auto pos = m_history.GetStartPosition();
    while (pos) {
        TalkHistoryStatus* status = nullptr;
        // Fills status and moves pos on. The loop ends when pos becomes null after the last talk.
        m_history.GetNextTalk(pos, status);
        seen << status->TalkNumber;
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("5"), QStringLiteral("7")}));
    m_history.RemoveAll();
    EXPECT_FALSE(m_history.GetStartPosition()) << "an empty history starts at null";
    EXPECT_TRUE(m_history.IsLocalSpeakerTalk(QStringLiteral("5"))) << "RemoveAll keeps the local talks";
}

TEST_F(TalkHistoryMemoryTest, LocalSpeakerTalksReportWhetherTheyChanged) {
    EXPECT_FALSE(m_history.AddLocalSpeakerTalk(QStringLiteral("5")));
    EXPECT_TRUE(m_history.RemoveLocalSpeakerTalk(QStringLiteral("5")));
    EXPECT_FALSE(m_history.RemoveLocalSpeakerTalk(QStringLiteral("5")));
}

// The one remaining talk shows that neither the setters nor the rename create an entry for an
// unknown number.
TEST_F(TalkHistoryMemoryTest, OperationsOnAnUnknownTalkDoNothing) {
    m_history.SetLastHeard(99, day(2024, 1, 1));
    m_history.SetLastGiven(99, day(2024, 1, 1));
    m_history.RefreshTalk(99);
    m_history.RenameTalk(QStringLiteral("99"), QStringLiteral("98"));
    m_history.RemoveTalk(QStringLiteral("99"));
    EXPECT_EQ(m_history.GetTalkCount(), 1);
}

} // namespace
