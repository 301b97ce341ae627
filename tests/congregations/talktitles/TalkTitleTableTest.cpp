/*
 * Checks the CTalksMaintPage calls that write talk titles straight to the database, without
 * creating a page. The fixture stores talk 12 in the titles, the home talks and the speaker talks,
 * and the tests read the tables back after each call. The calls report success as a bool and show
 * a database error as a message, so the tests look at both.
 */
#include "CongregationsFixture.h"
#include "TalksMaintPage.h"

namespace {
class TalkTitleTableTest : public DefaultDatabaseTest {
protected:
    void SetUp() override {
        DefaultDatabaseTest::SetUp();
        exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        exec(QStringLiteral(
            "INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category]) VALUES (12, "
            "'Old', 'NS')"));
        // The same number goes into two more tables because changing a talk number has to reach
        // them as well as the titles.
        exec(
            QStringLiteral("INSERT INTO [Home Talks] ([Talk Number], [Last Given]) VALUES (12, #2024 1 7#)"));
        exec(QStringLiteral(
            "INSERT INTO [Congregation Speaker Talks] ([congregation], [speaker], [talkno]) VALUES "
            "('North', 'Smith', 12)"));
    }
    // Joins the numbers in the order titles, home talks, speaker talks. With one row in each table
    // the result has three values, and a table left behind shows up by its place.
    QStringList numbers() {
        return rows("SELECT [Talk Number] FROM [Public Talk Titles]") +
               rows("SELECT [Talk Number] FROM [Home Talks]") +
               rows("SELECT [talkno] FROM [Congregation Speaker Talks]");
    }
};
} // namespace

TEST_F(TalkTitleTableTest, AddTalkTitleWritesEveryColumn) {
    // The quotes, the apostrophe and the %1 and %2 would be damaged if the texts were pasted into
    // the statement or passed through QString::arg, so they must come back unchanged.
    ASSERT_TRUE(CTalksMaintPage::AddTalkTitle(
        20, QStringLiteral("Say \"yes\" to 100%1"), QStringLiteral("NS"), 3,
        QDateTime(QDate(1931, 7, 26), QTime(0, 0)), QDateTime(QDate(2024, 3, 1), QTime(9, 30)), true, false,
        QDateTime(QDate(2024, 5, 1), QTime(0, 0)), QStringLiteral("Ann's %2")));
    // The columns of a row come back joined with "|", and the two flags read as 1 and 0.
    EXPECT_EQ(
        rows("SELECT [Theme], [Category], [Times Heared], [Last Heared], [Outline Date], [Digital Media], "
             "[Exclude], [Exclude From], [Notes] FROM [Public Talk Titles] WHERE [Talk Number]=20"),
        QStringList{QStringLiteral("Say \"yes\" to 100%1|NS|3|1931-07-26 00:00:00|2024-03-01 00:00:00|1|0|"
                                   "2024-05-01 00:00:00|Ann's %2")});
}

TEST_F(TalkTitleTableTest, ADatabaseErrorIsShownAndAnsweredFalse) {
    exec(QStringLiteral("DROP TABLE [Public Talk Titles]"));
    // The empty dates and texts do not matter here, since the table is gone and the insert fails
    // anyway.
    EXPECT_FALSE(CTalksMaintPage::AddTalkTitle(20, QStringLiteral("T"), QStringLiteral("NS"), 0, {}, {},
                                               false, false, {}, {}));
    EXPECT_FALSE(CTalksMaintPage::SetDigitalMedia(QStringLiteral("12"), true));
    // Two failed calls give two messages, one for each.
    ASSERT_EQ(messages().requests().size(), 2);
    EXPECT_EQ(messages().requests().front().icon, MsgIcon::Error);
}

TEST_F(TalkTitleTableTest, ChangeTalkNumberMovesTheNumberAndReplacesAGivenTheme) {
    // The numbers are read leniently: a leading blank and a plus sign are accepted and reading
    // stops at the first other character, so " 12" is 12 and "+15x" is 15. The apostrophe in the
    // theme must survive too.
    ASSERT_TRUE(CTalksMaintPage::ChangeTalkNumber(QStringLiteral(" 12"), QStringLiteral("+15x"),
                                                  QStringLiteral("New's"), false));
    EXPECT_EQ(numbers(), (QStringList{QStringLiteral("15"), QStringLiteral("15"), QStringLiteral("15")}));
    EXPECT_EQ(rows("SELECT [Theme] FROM [Public Talk Titles]"), QStringList{QStringLiteral("New's")});

    // An empty theme means "keep the theme", so the one set by the first change stays.
    ASSERT_TRUE(
        CTalksMaintPage::ChangeTalkNumber(QStringLiteral("15"), QStringLiteral("16"), QString(), false));
    EXPECT_EQ(rows("SELECT [Theme] FROM [Public Talk Titles]"), QStringList{QStringLiteral("New's")});
    EXPECT_TRUE(messages().requests().isEmpty());
}

// The last argument turns the question on. Answering No returns false and leaves the number
// unchanged in the three tables.
TEST_F(TalkTitleTableTest, ChangeTalkNumberAsksFirstWhenTold) {
    messages().pushAnswer(IDNO);
    EXPECT_FALSE(
        CTalksMaintPage::ChangeTalkNumber(QStringLiteral("12"), QStringLiteral("15"), QString(), true));
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().front().text,
              QStringLiteral("Are you sure you want to modify talk number 12 to 15?"));
    EXPECT_EQ(numbers(), (QStringList{QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("12")}));

    // No answer is pushed this time, and the test relies on the question then being answered so
    // that the change goes ahead.
    EXPECT_TRUE(
        CTalksMaintPage::ChangeTalkNumber(QStringLiteral("12"), QStringLiteral("15"), QString(), true));
    EXPECT_EQ(numbers(), (QStringList{QStringLiteral("15"), QStringLiteral("15"), QStringLiteral("15")}));
}

TEST_F(TalkTitleTableTest, SetDigitalMediaSetsAndClearsTheFlag) {
    // Setting comes before clearing, so the 0 at the end is a real change from 1.
    for (bool flag : {true, false}) {
        ASSERT_TRUE(CTalksMaintPage::SetDigitalMedia(QStringLiteral("12"), flag));
        EXPECT_EQ(rows("SELECT [Digital Media] FROM [Public Talk Titles]"),
                  QStringList{flag ? QStringLiteral("1") : QStringLiteral("0")});
    }
}
