/*
 * Tests the rearranging of talks in three steps: reading the home and away talks into
 * CRearrangeData and turning them into list lines, deciding what a chosen target date means, and
 * writing the move or swap with CRearrangeStatements. A test inserts rows, calls load() and passes
 * the loaded records on; those records are a snapshot, so rows changed afterwards need another
 * load(). The calendar tests at the end use the same records but look at the requests sent to a
 * fake bridge instead of the tables.
 */
#include "DBException.h"
#include "FakeCalendarBridge.h"
#include "RearrangeLines.h"
#include "RearrangeStatements.h"
#include "ScheduleFixture.h"

namespace {
const QDate kRearrangeMarch3(2024, 3, 3);
const QDate kRearrangeMarch17(2024, 3, 17);
const QDate kRearrangeMarch24(2024, 3, 24);
const QDate kRearrangeMarch31(2024, 3, 31);

QString RearrangeKey(const QDate& date) {
    return CRearrangeData::DateKey(date);
}

QStringList RearrangeTexts(const QList<CRearrangeLine>& lines) {
    QStringList texts;
    for (const CRearrangeLine& line : lines)
        texts << line.text;
    return texts;
}
} // namespace

// The wizard's data, lines and writes against the default database on 10 March 2024.
class RearrangeDataTest : public ScheduleTest {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        addTitle(12, QStringLiteral("Joy"));
        addTitle(45, QStringLiteral("Peace"));
    }
    // Reads the tables as they are now, with the day of the test clock as the first day of the
    // lists. The test fails here if loading reports an error.
    void load() {
        TalkThemeMap themes;
        app().LoadTalkThemeMap(themes);
        QStringList errors;
        m_data.Load(db(), today(), themes, errors);
        EXPECT_EQ(errors, QStringList());
    }
    // A home row with every duty set from the prefix, and an override time.
    int addFullHomeRow(const QDate& date, int talk, const QString& speaker, const QString& prefix,
                       const char* overrideTime, int tentative) {
        // The prefix makes the duty names of two rows differ, aChair against bChair, so a test can
        // see which row a name came from. The congregation is fixed as North.
        exec(QStringLiteral(
                 "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation], "
                 "[Chairman], "
                 "[Reader], [Conductor], [Hospitality], [Interpreter], [Miscellaneous], [Miscellaneous2], "
                 "[Miscellaneous3], [Video Conference Host], [Video Conference CoHost], [Tentative], "
                 "[OverrideTime]) VALUES (?, ?, ?, 'North', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {date, talk, speaker, prefix + "Chair", prefix + "Reader", prefix + "Cond", prefix + "Hosp",
              prefix + "Int", prefix + "M1", prefix + "M2", prefix + "M3", prefix + "Host", prefix + "CoHost",
              tentative, QString::fromLatin1(overrideTime)});
        // The new row has the highest id, so the largest value is the id just assigned.
        return app().GetMaxValue(QStringLiteral("[Home Talks]"), QStringLiteral("id"));
    }
    int addAwayRow(const QDate& date, const QString& brother, const QString& congregation,
                   int tentative = 0) {
        exec(
            QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], [Brother], [Congregation], "
                           "[Tentative]) VALUES (?, 45, ?, ?, ?)"),
            {date, brother, congregation, tentative});
        return app().GetMaxValue(QStringLiteral("[Away Talks]"), QStringLiteral("id"));
    }
    CRearrangeRecord* homeOn(const QDate& date) { return m_data.HomeTalkOn(RearrangeKey(date)); }
    // Gives null for a date without away talks and for an index past the last one. The talks of a
    // day are counted from 0, in the order the tests inserted them.
    CRearrangeRecord* awayOn(const QDate& date, size_t index) {
        const RearrangeDay* day = m_data.AwayTalksOn(RearrangeKey(date));
        return day && index < day->size() ? (*day)[index].get() : nullptr;
    }
    static const char* homeColumns() {
        // Sorted by id, so a row keeps its place in the result even when its date changes.
        return "SELECT [Last Given], [Speaker], [Congregation], [Talk Number], [Tentative], [Chairman], "
               "[Reader], [Hospitality], [OverrideTime] FROM [Home Talks] ORDER BY id";
    }

    CRearrangeData m_data;
};

// With today on 10 March the rows of 3 March are left out. The combined list follows the home
// talks and puts the away talks of a date below its home talk, so Dan on 24 March appears only in
// the list of away talks.
TEST_F(RearrangeDataTest, TheListsStartTodayAndFollowTheListType) {
    addHomeRow(kRearrangeMarch3, 12, QStringLiteral("Old"), QStringLiteral("North"));
    addHomeRow(today(), 12, QStringLiteral("Sam"), QStringLiteral("North"));
    addHomeRow(kRearrangeMarch17, 77, QStringLiteral("Ed"), QStringLiteral("East"));
    addAwayRow(kRearrangeMarch3, QStringLiteral("Gone"), QStringLiteral("West"));
    addAwayRow(today(), QStringLiteral("Adam"), QStringLiteral("South"), -1);
    addAwayRow(today(), QStringLiteral("Carl"), QStringLiteral("West"));
    addAwayRow(kRearrangeMarch24, QStringLiteral("Dan"), QStringLiteral("East"));
    load();

    const QString p = QStringLiteral("     ");
    const QString key10 = RearrangeKey(today());
    const QStringList homeLines{key10,           p + "Sam (North)",
                                p + "Joy (12)",  RearrangeKey(kRearrangeMarch17),
                                p + "Ed (East)", p + "??? (77)"};
    const QStringList awayOfToday{p + "Away Talk 1", p + p + "Adam (South)", p + p + "Peace (45)",
                                  p + "Away Talk 2", p + p + "Carl (West)",  p + p + "Peace (45)"};
    const QStringList withAway = RearrangeTexts(RearrangeTalkLines(m_data, RearrangeHomeAndAway));
    // The first three home lines are today's date, speaker and theme. The away talks of today come
    // right after them, and the home talk of 17 March follows.
    EXPECT_EQ(withAway, homeLines.mid(0, 3) + awayOfToday + homeLines.mid(3)) << "Dan's date has no home row";
    EXPECT_EQ(RearrangeTexts(RearrangeTalkLines(m_data, RearrangeHomeOnly)), homeLines);
    const QStringList awayOf24{RearrangeKey(kRearrangeMarch24), p + "Away Talk 1", p + p + "Dan (East)",
                               p + p + "Peace (45)"};
    EXPECT_EQ(RearrangeTexts(RearrangeTalkLines(m_data, RearrangeAwayOnly)),
              QStringList{key10} + awayOfToday + awayOf24);

    // Only the heading lines of talks can be chosen, and they carry their talk.
    const QList<CRearrangeLine> lines = RearrangeTalkLines(m_data, RearrangeHomeAndAway);
    EXPECT_EQ(lines[0].image, RearrangeChoosableImage);
    EXPECT_EQ(lines[0].talk, homeOn(today()));
    EXPECT_EQ(lines[1].image, RearrangeDetailImage);
    EXPECT_EQ(lines[1].talk, nullptr);
    EXPECT_EQ(lines[3].talk, awayOn(today(), 0));
    const QList<CRearrangeLine> away = RearrangeTalkLines(m_data, RearrangeAwayOnly);
    // In the list of away talks the date is a plain detail line without a talk, because a day can
    // hold several of them and the choice is made on their own headings.
    EXPECT_EQ(away[0].image, RearrangeDetailImage);
    EXPECT_EQ(away[0].talk, nullptr);

    // The partner list marks the tentative talk; step 1 never does.
    const QStringList partners = RearrangeTexts(RearrangePartnerLines(m_data.AwayTalksOn(key10)));
    EXPECT_EQ(partners.mid(0, 2), (QStringList{key10, p + "Away Talk 1 (Tentative)"}));
    EXPECT_EQ(partners[4], p + "Away Talk 2");
    EXPECT_TRUE(RearrangePartnerLines(nullptr).isEmpty());
}

// Covers the conversions made while reading: a stored -1 becomes Tentative 1, and the override
// time is read despite its trailing blanks, 7:30 PM giving 19:30. A row without one has
// HasOverrideTime 0.
TEST_F(RearrangeDataTest, TheRecordHoldsTheRowAsRead) {
    addFullHomeRow(kRearrangeMarch17, 12, QStringLiteral("Sam"), QStringLiteral("a"), "7:30 PM  ", -1);
    addHomeRow(kRearrangeMarch24, 45);
    load();
    const CRearrangeRecord* full = homeOn(kRearrangeMarch17);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->Kind, CRearrangeRecord::HomeTalk);
    EXPECT_EQ(full->Date.date(), kRearrangeMarch17);
    EXPECT_EQ(full->Tentative, 1);
    EXPECT_EQ(full->HasOverrideTime, 1);
    EXPECT_EQ(full->OverrideTime.time(), QTime(19, 30));
    EXPECT_EQ(full->VideoConferenceCoHost, QStringLiteral("aCoHost"));
    const CRearrangeRecord* bare = homeOn(kRearrangeMarch24);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->Speaker, QStringLiteral(" ")) << "an empty column reads as a single blank";
    EXPECT_EQ(bare->Chairman, QStringLiteral(" "));
    EXPECT_EQ(bare->Tentative, 0);
    EXPECT_EQ(bare->HasOverrideTime, 0);
}

// One target for a talk on 17 March. The away flag selects that day's away talk as the source
// instead of its home talk; in the text %1 is the source date and %2 the target.
struct RearrangeActionCase {
    const char* name;
    bool away;
    QDate target;
    int action;
    const char* text;
};

class RearrangeActionTest : public RearrangeDataTest,
                            public ::testing::WithParamInterface<RearrangeActionCase> {};

// The dates are laid out so that free depends on the kind of talk: 24 March has just a home talk
// and 31 March just an away talk. A home talk can therefore move to the 31st but meets another on
// the 24th, and for an away talk it is the other way round.
TEST_P(RearrangeActionTest, TheTargetDateDecidesTheAction) {
    addHomeRow(kRearrangeMarch17, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    addHomeRow(kRearrangeMarch24, 45, QStringLiteral("Ed"), QStringLiteral("East"));
    addAwayRow(kRearrangeMarch17, QStringLiteral("Adam"), QStringLiteral("South"));
    addAwayRow(kRearrangeMarch31, QStringLiteral("Carl"), QStringLiteral("West"));
    load();
    const RearrangeActionCase& c = GetParam();
    const CRearrangeRecord& source = c.away ? *awayOn(kRearrangeMarch17, 0) : *homeOn(kRearrangeMarch17);
    int action = RearrangeActionFor(m_data, source, c.target);
    // The talk's own day is turned into no action here, on the caller's side, after
    // RearrangeActionFor has been asked.
    if (c.target == source.Date.date()) action = RearrangeNothing;
    EXPECT_EQ(action, c.action);
    QString expected = QString::fromLatin1(c.text);
    // The text for no action has no placeholders, and arg() would print a warning for it.
    if (expected.contains(QStringLiteral("%1")))
        expected = expected.arg(RearrangeKey(kRearrangeMarch17), RearrangeKey(c.target));
    EXPECT_EQ(RearrangeActionText(action, source, c.target), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RearrangeActionTest,
    ::testing::Values(RearrangeActionCase{"HomeToFreeDate", false, kRearrangeMarch31, RearrangeMoveHome,
                                          "Move home talk assignment from %1 to %2."},
                      RearrangeActionCase{"HomeOntoHome", false, kRearrangeMarch24, RearrangeSwapHome,
                                          "Swap home talk assignment from %1 with %2."},
                      RearrangeActionCase{"AwayToFreeDate", true, kRearrangeMarch24, RearrangeMoveAway,
                                          "Move away talk assignment from %1 to %2."},
                      RearrangeActionCase{"AwayOntoAway", true, kRearrangeMarch31, RearrangeAwayOntoAway,
                                          "Move or swap away talk assignment from %1 to %2."},
                      RearrangeActionCase{"OwnDay", false, kRearrangeMarch17, RearrangeNothing,
                                          "No action will be performed."}),
    [](const auto& each) { return std::string(each.param.name); });

// Away talks stand on both the old and the new date and must stay where they are. In the home row
// the date is the only column that may differ from before.
TEST_F(RearrangeDataTest, AHomeMoveChangesOnlyItsDate) {
    addFullHomeRow(kRearrangeMarch17, 12, QStringLiteral("Sam"), QStringLiteral("a"), "7:30 PM", 0);
    addAwayRow(kRearrangeMarch17, QStringLiteral("Adam"), QStringLiteral("South"));
    addAwayRow(kRearrangeMarch31, QStringLiteral("Carl"), QStringLiteral("West"));
    load();
    const QStringList before = rows(homeColumns());
    CRearrangeStatements::Move(db(), *homeOn(kRearrangeMarch17), kRearrangeMarch31);
    QStringList expected = before;
    expected[0].replace(QStringLiteral("2024-03-17"), QStringLiteral("2024-03-31"));
    EXPECT_EQ(rows(homeColumns()), expected);
    EXPECT_EQ(rows("SELECT [Talk Date], [Brother] FROM [Away Talks] ORDER BY id"),
              (QStringList{"2024-03-17 00:00:00|Adam", "2024-03-31 00:00:00|Carl"}));
}

struct RearrangeSwapCase {
    const char* name;
    bool chairman;
};

class RearrangeHomeSwapTest : public RearrangeDataTest,
                              public ::testing::WithParamInterface<RearrangeSwapCase> {};

// The rows keep their ids and dates, and the talk changes places: speaker, congregation, number
// and tentative mark. Duties stay with the date unless ticked, and so does the override time. With
// the chairman ticked, the row of 17 March ends up with O'Neil and bChair but still has aReader
// and 7:30 PM.
TEST_P(RearrangeHomeSwapTest, TheTalkAndTheTickedDutiesChangePlaces) {
    const int first =
        addFullHomeRow(kRearrangeMarch17, 12, QStringLiteral("Sam"), QStringLiteral("a"), "7:30 PM", -1);
    // The apostrophe in the name checks that a text is quoted correctly when it is written into
    // the other row.
    const int second =
        addFullHomeRow(kRearrangeMarch24, 45, QStringLiteral("O'Neil"), QStringLiteral("b"), "", 0);
    // The helper stores North in both rows, so one is changed; otherwise an exchange of the
    // congregations could not be seen.
    exec(QStringLiteral("UPDATE [Home Talks] SET [Congregation]='East' WHERE id=?"), {second});
    load();
    // The empty braces set all boxes to false, so only the one assigned below can be ticked.
    RearrangeDuties duties{};
    duties[RearrangeChairman] = GetParam().chairman;
    CRearrangeStatements::SwapHome(db(), *homeOn(kRearrangeMarch17), *homeOn(kRearrangeMarch24), duties);
    const QString sql =
        QStringLiteral("SELECT [Last Given], [Speaker], [Congregation], [Talk Number], [Tentative], "
                       "[Chairman], [Reader], [Miscellaneous3], [OverrideTime] FROM [Home Talks] "
                       "WHERE id=%1");
    const QString chairOnFirst = GetParam().chairman ? "bChair" : "aChair";
    const QString chairOnSecond = GetParam().chairman ? "aChair" : "bChair";
    EXPECT_EQ(rows(sql.arg(first)),
              QStringList{"2024-03-17 00:00:00|O'Neil|East|45|0|" + chairOnFirst + "|aReader|aM3|7:30 PM"});
    EXPECT_EQ(rows(sql.arg(second)),
              QStringList{"2024-03-24 00:00:00|Sam|North|12|1|" + chairOnSecond + "|bReader|bM3|"});
}

INSTANTIATE_TEST_SUITE_P(Boxes, RearrangeHomeSwapTest,
                         ::testing::Values(RearrangeSwapCase{"NoBoxTicked", false},
                                           RearrangeSwapCase{"ChairmanTicked", true}),
                         [](const auto& each) { return std::string(each.param.name); });

// The statement writes the values of the given record into the row with id 9. The co-host is
// ticked before the conductor, yet the conductor must come first, so the order is fixed by the
// boxes and not by the ticking. Tentative 1 is written as -1, and duties that are not ticked do
// not appear.
TEST_F(RearrangeDataTest, TheSwapStatementNamesTheTickedDutiesInBoxOrder) {
    CRearrangeRecord from;
    from.Speaker = QStringLiteral("Sam");
    from.Congregation = QStringLiteral("North");
    from.TalkNumber = 12;
    from.Tentative = 1;
    from.Conductor = QStringLiteral("Ed");
    from.VideoConferenceCoHost = QStringLiteral("Al");
    RearrangeDuties duties{};
    duties[RearrangeCoHost] = true;
    duties[RearrangeConductor] = true;
    EXPECT_EQ(
        CRearrangeStatements::HomeSwapStatement(from, 9, duties),
        QStringLiteral("UPDATE [Home Talks] SET [Speaker]='Sam', [Congregation]='North', [Talk Number]=12, "
                       "[Tentative]=-1, [Conductor]='Ed', [Video Conference CoHost]='Al' WHERE [id]=9"));
}

// Without a partner the talk joins the others on the target date, which makes three on 31 March.
// With one, the two exchange dates, and Carl, who shares the date, is not touched.
TEST_F(RearrangeDataTest, AnAwayTalkMovesBesideOthersOrSwapsWithAPartner) {
    const int moved = addAwayRow(kRearrangeMarch17, QStringLiteral("Adam"), QStringLiteral("South"));
    const int stays = addAwayRow(kRearrangeMarch31, QStringLiteral("Carl"), QStringLiteral("West"));
    const int partner = addAwayRow(kRearrangeMarch31, QStringLiteral("Dan"), QStringLiteral("East"));
    load();
    const QString sql = QStringLiteral("SELECT [Talk Date] FROM [Away Talks] WHERE id=%1");
    CRearrangeStatements::MoveOrSwapAway(db(), *awayOn(kRearrangeMarch17, 0), nullptr, kRearrangeMarch31);
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [Away Talks] WHERE [Talk Date]=?")
                       .replace(u'?', CLumevoApp::FormatSqlDate(kRearrangeMarch31))),
              QStringList{"3"});

    // Puts the moved talk back for the second half. The loaded records still describe the state
    // before the first change, hence the second load().
    exec(QStringLiteral("UPDATE [Away Talks] SET [Talk Date]=? WHERE id=?"), {kRearrangeMarch17, moved});
    load();
    // Index 1 on 31 March is Dan, as Carl was inserted first.
    CRearrangeStatements::MoveOrSwapAway(db(), *awayOn(kRearrangeMarch17, 0), awayOn(kRearrangeMarch31, 1),
                                         kRearrangeMarch31);
    EXPECT_EQ(rows(sql.arg(moved)), QStringList{"2024-03-31 00:00:00"});
    EXPECT_EQ(rows(sql.arg(partner)), QStringList{"2024-03-17 00:00:00"});
    EXPECT_EQ(rows(sql.arg(stays)), QStringList{"2024-03-31 00:00:00"});
}

// A swap takes two updates, and triggers make the database refuse one of them. The exception must
// reach the caller and the tables must read as before, so an update already carried out has to be
// undone with the failed one.
TEST_F(RearrangeDataTest, ASwapWhoseSecondStatementFailsLeavesBothRows) {
    const int first =
        addFullHomeRow(kRearrangeMarch17, 12, QStringLiteral("Sam"), QStringLiteral("a"), "", 0);
    addFullHomeRow(kRearrangeMarch24, 45, QStringLiteral("Ed"), QStringLiteral("b"), "", 0);
    const int moved = addAwayRow(kRearrangeMarch17, QStringLiteral("Adam"), QStringLiteral("South"));
    const int partner = addAwayRow(kRearrangeMarch31, QStringLiteral("Dan"), QStringLiteral("East"));
    load();
    // The second statement of each swap writes into the source's row.
    rawSql(QStringLiteral("CREATE TRIGGER RefuseHome BEFORE UPDATE ON [Home Talks] WHEN OLD.id = %1 "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")
               .arg(first)
               .toUtf8()
               .constData());
    // Refuses an update of the partner's row, while the talk being moved may still be written.
    rawSql(QStringLiteral("CREATE TRIGGER RefuseAway BEFORE UPDATE ON [Away Talks] WHEN OLD.id = %1 "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")
               .arg(partner)
               .toUtf8()
               .constData());
    const QStringList homeBefore = rows(homeColumns());
    const QStringList awayBefore = rows("SELECT [Talk Date] FROM [Away Talks] ORDER BY id");
    RearrangeDuties duties{};
    // With all boxes ticked the first update would change the duties as well, so a leftover of it
    // would show in more columns.
    duties.fill(true);
    EXPECT_THROW(
        CRearrangeStatements::SwapHome(db(), *homeOn(kRearrangeMarch17), *homeOn(kRearrangeMarch24), duties),
        CDBException);
    EXPECT_THROW(CRearrangeStatements::MoveOrSwapAway(db(), *awayOn(kRearrangeMarch17, 0),
                                                      awayOn(kRearrangeMarch31, 0), kRearrangeMarch31),
                 CDBException);
    EXPECT_EQ(rows(homeColumns()), homeBefore);
    EXPECT_EQ(rows("SELECT [Talk Date] FROM [Away Talks] ORDER BY id"), awayBefore);
    (void)moved;
}

// The calendar requests that follow a change, with synchronisation on.
class RearrangeCalendarTest : public RearrangeDataTest {
protected:
    // The fake bridge records the runs it is asked for and works in the application's working
    // folder. The speakers and congregations named in the talks exist here as well.
    void SetUp() override {
        RearrangeDataTest::SetUp();
        m_bridge.folder = app().GetWorkingFolder();
        addCongregation(QStringLiteral("Home"), true);
        addCongregation(QStringLiteral("North"));
        addCongregation(QStringLiteral("East"));
        addCongregation(QStringLiteral("South"));
        addSpeaker(QStringLiteral("North"), QStringLiteral("Sam"));
        addSpeaker(QStringLiteral("North"), QStringLiteral("Ed"));
        addSpeaker(QStringLiteral("Home"), QStringLiteral("Adam"));
    }
    // A missing key gives <absent>, so a comparison with an empty QString means that the key is
    // there without a value. The run must exist, which is why the tests first assert the list of
    // verbs.
    QString setting(int run, const char* key) const {
        return m_bridge.runs[run]
            .ini()
            .Value(QStringLiteral("Settings"), QString::fromLatin1(key))
            .value_or("<absent>");
    }
    // Reads the section Talk1, the first talk of a request; the requests checked here are looked
    // at for that one talk.
    QString talk(int run, const char* key) const {
        return m_bridge.runs[run]
            .ini()
            .Value(QStringLiteral("Talk1"), QString::fromLatin1(key))
            .value_or("<absent>");
    }
    QStringList verbs() const {
        QStringList list;
        for (const auto& run : m_bridge.runs)
            list << run.verb;
        return list;
    }
    FakeCalendarBridge m_bridge;
};

// The record still carries 17 March, which is what the deletion needs, and the new date is passed
// separately. The deletion of a home talk has an empty Congregation, so the date alone says which
// one is meant.
TEST_F(RearrangeCalendarTest, AHomeMoveDeletesTheOldDateThenAddsTheTalkOnTheTarget) {
    addFullHomeRow(kRearrangeMarch17, 12, QStringLiteral("Sam"), QStringLiteral("a"), "", 0);
    load();
    CRearrangeStatements::SendMove(m_bridge, *homeOn(kRearrangeMarch17), kRearrangeMarch31);
    ASSERT_EQ(verbs(), (QStringList{"deletehometalk", "addtocalendar"}));
    EXPECT_EQ(setting(0, "Date"), QStringLiteral("2024-03-17"));
    EXPECT_EQ(setting(0, "Congregation"), QString());
    EXPECT_EQ(talk(1, "Speaker"), QStringLiteral("Sam"));
    EXPECT_EQ(talk(1, "Chairman"), QStringLiteral("aChair"));
    EXPECT_TRUE(talk(1, "DateAndTime").startsWith(QStringLiteral("2024-03-31")));
}

// Home talks are deleted by date alone, so both deletions must come before the additions. In the
// order delete 17, add 24, delete 24, the last step could take away the talk just added.
TEST_F(RearrangeCalendarTest, AHomeSwapDeletesBothDatesThenAddsBothTalksExchanged) {
    addFullHomeRow(kRearrangeMarch17, 12, QStringLiteral("Sam"), QStringLiteral("a"), "", 0);
    addFullHomeRow(kRearrangeMarch24, 45, QStringLiteral("Ed"), QStringLiteral("b"), "", 0);
    load();
    RearrangeDuties duties{};
    duties[RearrangeChairman] = true;
    CRearrangeStatements::SendHomeSwap(m_bridge, *homeOn(kRearrangeMarch17), *homeOn(kRearrangeMarch24),
                                       duties);
    ASSERT_EQ(verbs(), (QStringList{"deletehometalk", "deletehometalk", "addtocalendar", "addtocalendar"}));
    EXPECT_EQ(setting(0, "Date"), QStringLiteral("2024-03-17"));
    EXPECT_EQ(setting(1, "Date"), QStringLiteral("2024-03-24"));
    EXPECT_EQ(setting(1, "Congregation"), QString());
    // Sam's talk from 17 March now goes to the 24th, with his own chairman because that box is
    // ticked, and with the reader of the 24th because that one is not.
    EXPECT_TRUE(talk(2, "DateAndTime").startsWith(QStringLiteral("2024-03-24")));
    EXPECT_EQ(talk(2, "Speaker"), QStringLiteral("Sam"));
    EXPECT_EQ(talk(2, "Chairman"), QStringLiteral("aChair")) << "ticked: it goes with the talk";
    EXPECT_EQ(talk(2, "Reader"), QStringLiteral("bReader")) << "unticked: it stays with the date";
    EXPECT_EQ(talk(2, "Custom"), QString()) << "no custom duties";
    EXPECT_TRUE(talk(3, "DateAndTime").startsWith(QStringLiteral("2024-03-17")));
    EXPECT_EQ(talk(3, "Speaker"), QStringLiteral("Ed"));
    EXPECT_EQ(talk(3, "Chairman"), QStringLiteral("bChair"));
    EXPECT_EQ(talk(3, "Reader"), QStringLiteral("aReader"));
    EXPECT_EQ(talk(3, "Custom"), QString());
}

// Here a deletion and an addition follow each other for one talk and then for the other. On 31
// March the new talk is for South and the deletion names East, so the congregation keeps them
// apart. The brother could not, as both talks are Adam's.
TEST_F(RearrangeCalendarTest, AnAwayMoveDeletesWithTheTalksCongregation) {
    addAwayRow(kRearrangeMarch17, QStringLiteral("Adam"), QStringLiteral("South"));
    addAwayRow(kRearrangeMarch31, QStringLiteral("Adam"), QStringLiteral("East"));
    load();
    CRearrangeStatements::SendAwaySwap(m_bridge, *awayOn(kRearrangeMarch17, 0), awayOn(kRearrangeMarch31, 0),
                                       kRearrangeMarch31);
    ASSERT_EQ(verbs(), (QStringList{"deleteawaytalk", "addtocalendar", "deleteawaytalk", "addtocalendar"}));
    EXPECT_EQ(setting(0, "Date"), QStringLiteral("2024-03-17"));
    EXPECT_EQ(setting(0, "Congregation"), QStringLiteral("South"));
    EXPECT_TRUE(talk(1, "DateAndTime").startsWith(QStringLiteral("2024-03-31")));
    EXPECT_EQ(setting(2, "Date"), QStringLiteral("2024-03-31"));
    EXPECT_EQ(setting(2, "Congregation"), QStringLiteral("East"));
    EXPECT_TRUE(talk(3, "DateAndTime").startsWith(QStringLiteral("2024-03-17")));
}
