/*
 * Checks how the update dialog matches offered talks with stored ones, orders them, writes or
 * refuses them, and which update count is recorded at the end. A test serves an update file, often
 * after storing talks, and acts on the dialog inside the callback of run(). The database,
 * m_changed and the shown messages are mostly checked after the dialog has closed. Matching,
 * placing and status texts are tables of cases, while the recording tests run the dialog twice so
 * that the second run meets what the first one left behind.
 */
#include "UpdateTalksFixture.h"

#include <sqlite3.h>

namespace {
const QString kNoTalk = QStringLiteral("There is no public talk selected.");

// What the dialog offers for one new talk against the talks already there.
struct MatchCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    int offered;
    const char* theme;
    bool modify;            // Modify offered (else Add)
    const char* boxCurrent; // the existing talk selected in the box, when Modify
};

class UpdateMatchTest : public UpdateTalksTest, public ::testing::WithParamInterface<MatchCase> {
protected:
    // Talks 12 and 40 get the helper's outline date of May 2019. Talk 41 gets 26 July 1931, a date
    // the dialog treats as none: its text in the box carries no month.
    void SetUp() override {
        UpdateTalksTest::SetUp();
        addTalk(1000, QStringLiteral("Placeholder"));
        addTalk(12, QStringLiteral("Old twelve"));
        addTalk(40, QStringLiteral("Dated theme"));
        addTalk(41, QStringLiteral("Undated theme"), QDate(1931, 7, 26));
    }
};

// Add and Modify exclude each other: a match enables Modify and the box, no match leaves Add
// alone. For 77 "Dated theme" there is no talk 77, but talk 40 has the theme and an outline date,
// so the box stands on #40.
TEST_P(UpdateMatchTest, OffersModifyOnlyForAMatch) {
    serve(1, update(1, talk(GetParam().offered, QString::fromUtf8(GetParam().theme))));
    run([](CUpdatePublicTalksDlg& d) {
        EXPECT_EQ(button(d, "addButton")->isEnabled(), !GetParam().modify);
        EXPECT_EQ(button(d, "modifyButton")->isEnabled(), GetParam().modify);
        EXPECT_EQ(box(d)->isEnabled(), GetParam().modify);
        if (GetParam().modify) {
            EXPECT_EQ(box(d)->currentText(), QString::fromUtf8(GetParam().boxCurrent));
        }
    });
}

// A theme counts only when the stored talk is dated: 78 "Undated theme" finds nothing though talk
// 41 has that theme, while 41 "Other" finds the same talk by its number. Offering 1 must not find
// 12, which merely begins with the same digit.
INSTANTIATE_TEST_SUITE_P(
    Matches, UpdateMatchTest,
    ::testing::Values(MatchCase{"ThemeOfADatedTalkThoughNumbersDiffer", 77, "Dated theme", true,
                                "#40 — Dated theme (05/2019)"},
                      MatchCase{"Number", 12, "New twelve", true, "#12 — Old twelve (05/2019)"},
                      MatchCase{"ThemeOfAnUndatedTalkIsNoMatch", 78, "Undated theme", false, ""},
                      MatchCase{"UndatedTalkByNumber", 41, "Other", true, "#41 — Undated theme"},
                      MatchCase{"TalkThousandIsNeverMatched", 1000, "Placeholder", false, ""},
                      MatchCase{"NumberPrefixIsNoMatch", 1, "Nothing", false, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// Where the offered talks stand in the list: by number, talks of one number in the
// order they came, whatever the database holds; a later batch goes after the talks
// already listed with its numbers.
struct PlacingCase {
    const char* name;
    QList<int> stored;  // talk numbers in the database
    QStringList file;   // "number theme" per talk; "|" starts the next update
    QStringList later;  // "number theme" per talk, placed once the dialog shows
    QStringList listed; // "number theme" in list order
};

class UpdatePlacingTest : public UpdateTalksTest, public ::testing::WithParamInterface<PlacingCase> {};

TEST_P(UpdatePlacingTest, KeepsNumberOrderAndTheOrderOfArrival) {
    // Splits at the first space only, so "5 five again" gives number 5 and theme "five again".
    const auto entry = [](const QString& text) {
        TalkUpdateEntry e;
        e.Number = text.section(QLatin1Char(' '), 0, 0).toInt();
        e.Theme = text.section(QLatin1Char(' '), 1);
        // The same date for all talks, and the same as the default of talk(), so the date cannot
        // influence the order.
        e.Date = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
        return e;
    };
    for (int number : GetParam().stored)
        addTalk(number, QStringLiteral("Stored %1").arg(number));
    QString updates;
    int index = 1;
    QString talks;
    for (const QString& text : GetParam().file) {
        if (text == QLatin1String("|")) {
            // A bar closes the update collected so far and moves the index on.
            updates += update(index++, talks);
            talks.clear();
            continue;
        }
        const TalkUpdateEntry e = entry(text);
        talks += talk(e.Number, e.Theme);
    }
    // The last group has no bar after it and is written here. By now index equals the number of
    // updates, 3 for "AcrossUpdates", and so serves as the file's count as well.
    updates += update(index, talks);
    serve(index, updates);
    QStringList listed;
    run([&](CUpdatePublicTalksDlg& d) {
        QList<TalkUpdateEntry> later;
        for (const QString& text : GetParam().later)
            later << entry(text);
        // Placed while the dialog shows, when the talks of the file are already listed.
        if (!later.isEmpty()) d.AddNewTalkItems(later);
        for (const TalkUpdateEntry& e : d.GetOfferedTalks())
            listed << QStringLiteral("%1 %2").arg(e.Number).arg(e.Theme);
        // The rows of the widget must keep pace with the offered talks, from which the order is
        // read.
        EXPECT_EQ(list(d)->topLevelItemCount(), listed.size());
    });
    // Compared outside the callback on purpose: if the dialog never showed, listed would still be
    // empty and the test would fail instead of passing unseen.
    EXPECT_EQ(listed, GetParam().listed);
}

// In "Duplicates" the three talks numbered 5 stay zulu, alpha, mike; sorting by theme would give
// alpha, mike, zulu. In the last case "4 later" goes behind both "4 a" and "4 c", while "1 first"
// goes to the top although it came in the second batch.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdatePlacingTest,
    ::testing::Values(
        PlacingCase{"InOrder", {}, {"1 a", "2 b", "3 c"}, {}, {"1 a", "2 b", "3 c"}},
        PlacingCase{"Reversed", {}, {"3 c", "2 b", "1 a"}, {}, {"1 a", "2 b", "3 c"}},
        PlacingCase{"Duplicates",
                    {},
                    {"5 zulu", "3 c", "5 alpha", "1 a", "5 mike", "3 b"},
                    {},
                    {"1 a", "3 c", "3 b", "5 zulu", "5 alpha", "5 mike"}},
        PlacingCase{"Gaps", {}, {"4000 d", "7 a", "100 c", "12 b"}, {}, {"7 a", "12 b", "100 c", "4000 d"}},
        PlacingCase{"AcrossUpdates",
                    {},
                    {"9 first", "2 a", "|", "9 second", "2 b", "|", "1 z"},
                    {},
                    {"1 z", "2 a", "2 b", "9 first", "9 second"}},
        PlacingCase{"ExistingTitles",
                    {5, 8, 1000},
                    {"8 new eight", "5 new five", "6 six", "1000 placeholder", "5 five again"},
                    {},
                    {"5 new five", "5 five again", "6 six", "8 new eight", "1000 placeholder"}},
        PlacingCase{"LaterBatchAfterEqualNumbers",
                    {},
                    {"4 a", "2 b", "4 c"},
                    {"4 later", "1 first", "2 later", "9 last"},
                    {"1 first", "2 b", "2 later", "4 a", "4 c", "4 later", "9 last"}}),
    [](const auto& p) { return std::string(p.param.name); });

// The two lists run in opposite directions: stored talks from the highest number down, offered
// ones from the lowest up. Talk 20 has no outline date and so shows no month, while 3 November
// 2020 is shortened to 11/2020.
TEST_F(UpdateTalksTest, ExistingTalksAreListedByNumberDescendingWithoutTalkThousand) {
    addTalk(1000, QStringLiteral("Placeholder"));
    addTalk(3, QStringLiteral("Three"));
    addTalk(20, QStringLiteral("Twenty"), QVariant());
    addTalk(7, QStringLiteral("Seven"), QDate(2020, 11, 3));
    serve(1, update(1, talk(9, "Nine") + talk(2, "Two") + talk(9, "Nine again")));
    run([](CUpdatePublicTalksDlg& d) {
        EXPECT_EQ(boxTexts(d),
                  (QStringList{QStringLiteral("#20 — Twenty"), QStringLiteral("#7 — Seven (11/2020)"),
                               QStringLiteral("#3 — Three (05/2019)")}));
        EXPECT_EQ(listTexts(d),
                  (QStringList{QStringLiteral("#2 — Two (01/2024)"), QStringLiteral("#9 — Nine (01/2024)"),
                               QStringLiteral("#9 — Nine again (01/2024)")}));
        // The first offered talk is selected from the start, so other tests can call OnAdd() or
        // OnModify() without selecting anything.
        EXPECT_EQ(list(d)->currentItem(), list(d)->topLevelItem(0));
    });
}

struct TypeCase {
    const char* name;
    int type;
    const char* status;
};

class UpdateTypeTest : public UpdateTalksTest, public ::testing::WithParamInterface<TypeCase> {};

// No talk is stored, so nothing can match and the text depends on the type alone. The single
// offered talk is already current when the callback runs.
TEST_P(UpdateTypeTest, StatusTextFollowsTheType) {
    serve(1, update(1, talk(5, "Five", GetParam().type)));
    run([](CUpdatePublicTalksDlg& d) { EXPECT_EQ(status(d), QString::fromUtf8(GetParam().status)); });
}

// Type 3 expects the same text as type 2, so the special talk wording has precedence over the one
// for type 1.
INSTANTIATE_TEST_SUITE_P(
    Types, UpdateTypeTest,
    ::testing::Values(
        TypeCase{"Ordinary", 0, "Add to the database."},
        TypeCase{"CircuitOverseer", 1,
                 "This has been given by your Circuit Overseer.  Add to the database or select the "
                 "matching temporary talk from the list below to modify."},
        TypeCase{"Special", 2,
                 "Special Talk.  Add to the database or select the matching temporary talk from the "
                 "list below to modify."},
        TypeCase{"SpecialBeforeCircuitOverseer", 3,
                 "Special Talk.  Add to the database or select the matching temporary talk from the "
                 "list below to modify."}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(UpdateTalksTest, AddWritesTheTalkListsItInTheBoxAndTurnsCancelIntoClose) {
    addTalk(30, QStringLiteral("Thirty"));
    serve(1, update(1, talk(5, "Five", 0, "2023-09-01", "true") + talk(6, "Six")));
    run([](CUpdatePublicTalksDlg& d) {
        // Acts on talk 5, the first in the list; talk 6 then moves up and becomes current. In the
        // box 5 goes below 30 because that list descends.
        d.OnAdd();
        EXPECT_EQ(listTexts(d), QStringList{QStringLiteral("#6 — Six (01/2024)")});
        EXPECT_EQ(boxTexts(d), (QStringList{QStringLiteral("#30 — Thirty (05/2019)"),
                                            QStringLiteral("#5 — Five (09/2023)")}));
        EXPECT_EQ(button(d, "cancelButton")->text(), QStringLiteral("Close"));
        ASSERT_NE(d.GetCurrentEntry(), nullptr);
        EXPECT_EQ(d.GetCurrentEntry()->Number, 6);
    });
    EXPECT_TRUE(m_changed);
    // The row shows what Add fills in by itself: category NS, a zero count, and 26 July 1931 in
    // both Last Heared and Exclude From. The media value "true" is stored as 1, and the bar at the
    // end is followed by empty notes.
    EXPECT_EQ(
        rows("SELECT [Talk Number], [Theme], [Category], [Times Heared], [Last Heared], [Outline Date], "
             "[Digital Media], Exclude, [Exclude From], [Notes] FROM [Public Talk Titles] "
             "WHERE [Talk Number]=5"),
        QStringList{QStringLiteral("5|Five|NS|0|1931-07-26 00:00:00|2023-09-01 00:00:00|1|0|"
                                   "1931-07-26 00:00:00|")});
}

// Talk 1000 is the way to reach this refusal: another stored number would match and offer Modify,
// but 1000 is left out of matching, so Add stays enabled. The button keeps the text Cancel because
// nothing has been written.
TEST_F(UpdateTalksTest, AddingANumberThatExistsIsRefused) {
    addTalk(1000, QStringLiteral("Placeholder"));
    serve(1, update(1, talk(1000, "Placeholder")));
    run([](CUpdatePublicTalksDlg& d) {
        EXPECT_TRUE(button(d, "addButton")->isEnabled());
        d.OnAdd();
        EXPECT_EQ(d.GetOfferedTalks().size(), 1);
        EXPECT_EQ(button(d, "cancelButton")->text(), QStringLiteral("Cancel"));
    });
    EXPECT_FALSE(m_changed);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("This entry already exists in the database.")});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM [Public Talk Titles] WHERE [Talk Number]=1000"), QStringList{"1"});
}

// The theme leads from the offered 77 to the stored 40, so Modify changes the number as well. No
// answer is pushed for the question it asks, and the default answer lets the change through.
TEST_F(UpdateTalksTest, ModifyGivesTheMatchedTalkNumberThemeOutlineDateAndDigitalMedia) {
    addTalk(40, QStringLiteral("Dated theme"));
    exec(QStringLiteral("INSERT INTO [Home Talks] ([Talk Number], [Last Given], [Speaker], [Congregation]) "
                        "VALUES (40, '2023-05-07', 'A Speaker', 'North')"));
    serve(1, update(1, talk(77, "Dated theme", 0, "2024-02-01", "1")));
    run([](CUpdatePublicTalksDlg& d) {
        d.OnModify();
        EXPECT_TRUE(d.GetOfferedTalks().isEmpty());
        EXPECT_EQ(boxTexts(d), QStringList{QStringLiteral("#77 — Dated theme (02/2024)")});
        EXPECT_EQ(box(d)->currentIndex(), 0);
        // The only offered talk is used up, so the status falls back to the text for no selection,
        // though the box still shows the modified talk.
        EXPECT_EQ(status(d), kNoTalk);
    });
    EXPECT_TRUE(m_changed);
    EXPECT_EQ(
        rows("SELECT [Talk Number], [Theme], [Outline Date], [Digital Media] FROM [Public Talk Titles]"),
        QStringList{QStringLiteral("77|Dated theme|2024-02-01 00:00:00|1")});
    // The talk's history must follow the new number, or it would be left under 40, which no title
    // has any more.
    EXPECT_EQ(rows("SELECT [Talk Number] FROM [Home Talks]"), QStringList{"77"});
}

// Talk 40 fits by theme and talk 77 by number, and the box stands on 40, so here the theme
// decides. Renumbering 40 to 77 would then collide with the other talk. The refusal is the only
// message, so it comes before the question about modifying.
TEST_F(UpdateTalksTest, ModifyToANumberAnotherTalkHasIsRefused) {
    addTalk(40, QStringLiteral("Dated theme"));
    addTalk(77, QStringLiteral("Another"));
    serve(1, update(1, talk(77, "Dated theme")));
    run([](CUpdatePublicTalksDlg& d) {
        EXPECT_EQ(box(d)->currentText(), QStringLiteral("#40 — Dated theme (05/2019)"));
        d.OnModify();
        EXPECT_EQ(d.GetOfferedTalks().size(), 1);
    });
    EXPECT_FALSE(m_changed);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("This entry already exists in the database.")});
    EXPECT_EQ(rows("SELECT [Talk Number], [Theme] FROM [Public Talk Titles] ORDER BY [Talk Number]"),
              (QStringList{QStringLiteral("40|Dated theme"), QStringLiteral("77|Another")}));
}

TEST_F(UpdateTalksTest, AModifyThatFailsAtTheOutlineDateChangesNothing) {
    addTalk(12, QStringLiteral("Old twelve"));
    serve(1, update(1, talk(12, "New twelve", 0, "2024-02-01")));
    // Only a change of the outline date is refused; one of the number or theme alone would pass.
    // Finding the old theme afterwards shows that Modify keeps no part of its work when one step
    // fails.
    ASSERT_EQ(sqlite3_exec(db().GetHandle(),
                           "CREATE TRIGGER [refuse outline] BEFORE UPDATE OF [Outline Date] ON "
                           "[Public Talk Titles] BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    run([](CUpdatePublicTalksDlg& d) {
        d.OnModify();
        // The talk stays in the list, so the user can try it again.
        EXPECT_EQ(d.GetOfferedTalks().size(), 1);
        EXPECT_EQ(button(d, "cancelButton")->text(), QStringLiteral("Cancel"));
    });
    EXPECT_FALSE(m_changed);
    EXPECT_EQ(rows("SELECT [Talk Number], [Theme], [Outline Date] FROM [Public Talk Titles]"),
              QStringList{QStringLiteral("12|Old twelve|2019-05-01 00:00:00")});
    ASSERT_EQ(messages().requests().size(), 2); // the question, then the error
    EXPECT_EQ(messages().requests()[1].icon, MsgIcon::Error);
}

TEST_F(UpdateTalksTest, ANoToTheRenumberingQuestionChangesNothing) {
    addTalk(12, QStringLiteral("Old twelve"));
    serve(1, update(1, talk(12, "New twelve")));
    // Pushed before the dialog runs, because OnModify() asks and reads the answer within the one
    // call.
    messages().pushAnswer(IDNO);
    run([](CUpdatePublicTalksDlg& d) {
        d.OnModify();
        EXPECT_EQ(d.GetOfferedTalks().size(), 1);
    });
    EXPECT_FALSE(m_changed);
    // The question appears even when the number stays the same, hence "12 to 12".
    EXPECT_EQ(shownTexts(),
              QStringList{QStringLiteral("Are you sure you want to modify talk number 12 to 12?")});
    EXPECT_EQ(rows("SELECT [Theme] FROM [Public Talk Titles]"), QStringList{"Old twelve"});
}

TEST_F(UpdateTalksTest, RemovingTheLastItemSelectsTheNewLastAndTheOnlyOneLeavesNothingSelected) {
    serve(1, update(1, talk(1, "One") + talk(2, "Two") + talk(3, "Three")));
    run([](CUpdatePublicTalksDlg& d) {
        // Starts at the end of the list: adding talk 3 leaves no row at its place, so the
        // selection falls back to talk 2, the new last.
        list(d)->setCurrentItem(list(d)->topLevelItem(2));
        EXPECT_EQ(d.GetCurrentEntry()->Number, 3);
        d.OnAdd();
        EXPECT_EQ(d.GetCurrentEntry()->Number, 2);
        // From the top it goes the other way: with talk 1 gone, talk 2 moves into its row and is
        // selected.
        list(d)->setCurrentItem(list(d)->topLevelItem(0));
        d.OnAdd();
        EXPECT_EQ(d.GetCurrentEntry()->Number, 2);
        // This empties the list. The current entry becomes null, and both buttons and the box are
        // disabled.
        d.OnAdd();
        EXPECT_EQ(d.GetCurrentEntry(), nullptr);
        EXPECT_EQ(status(d), kNoTalk);
        EXPECT_FALSE(button(d, "addButton")->isEnabled());
        EXPECT_FALSE(button(d, "modifyButton")->isEnabled());
        EXPECT_FALSE(box(d)->isEnabled());
    });
}

// --- Recording the applied updates ---------------------------------------------

TEST_F(UpdateTalksTest, ApplyingEveryOfferedTalkRecordsTheUpdatesCount) {
    // Both talks are added, so the list is empty on closing and the file's count, 4, is recorded.
    // That number is what the next check compares the update indexes with.
    serve(4, update(3, talk(1, "One")) + update(4, talk(2, "Two")));
    run([](CUpdatePublicTalksDlg& d) {
        d.OnAdd();
        d.OnAdd();
    });
    EXPECT_EQ(app().GetLastTalkNumberUpdate(), 4);

    // The next check offers only the later updates.
    serve(5, update(3, talk(1, "One")) + update(4, talk(2, "Two")) + update(5, talk(3, "Three")));
    QList<int> offered;
    run([&](CUpdatePublicTalksDlg& d) { offered = offeredNumbers(d); });
    EXPECT_EQ(offered, QList<int>{3});
}

// Starting from 2, updates 3 and 4 are both new. Adding only talk 1 leaves talk 2 in the list, so
// the count stays at 2 even though the data changed.
TEST_F(UpdateTalksTest, ClosingWithTalksLeftRecordsNothingAndOffersThemAgainMatched) {
    app().SetLastTalkNumberUpdate(2);
    serve(4, update(3, talk(1, "One")) + update(4, talk(2, "Two")));
    run([](CUpdatePublicTalksDlg& d) { d.OnAdd(); });
    EXPECT_TRUE(m_changed);
    EXPECT_EQ(app().GetLastTalkNumberUpdate(), 2);

    QList<int> offered;
    bool firstMatched = false;
    // Both talks come again because nothing was recorded. Talk 1 is in the database by now and is
    // matched by its number, so Modify is offered and not a second Add.
    run([&](CUpdatePublicTalksDlg& d) {
        offered = offeredNumbers(d);
        firstMatched = button(d, "modifyButton")->isEnabled();
    });
    EXPECT_EQ(offered, (QList<int>{1, 2}));
    EXPECT_TRUE(firstMatched);
    EXPECT_EQ(app().GetLastTalkNumberUpdate(), 2);
}

TEST_F(UpdateTalksTest, TheDownloadIsDeletedWhenTheDialogCloses) {
    serve(1, update(1, talk(1, "One")));
    QString path;
    run([&](CUpdatePublicTalksDlg& d) {
        // The path is taken while the dialog exists, since run() destroys the dialog on returning.
        path = d.GetDownloadPath();
        EXPECT_TRUE(QFile::exists(path));
    });
    // An empty path names no file either, so without this check the next line could pass for the
    // wrong reason.
    ASSERT_FALSE(path.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}
} // namespace
