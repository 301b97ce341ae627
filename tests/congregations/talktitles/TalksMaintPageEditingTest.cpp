/*
 * Clicks the talk page's add, renumber, delete and modify buttons and checks that the tree, the
 * tables, the message boxes and the in-memory history agree afterwards. Rows are inserted before
 * open(), so the page has them when it fills its tree. A dialog's answers are registered with
 * whenShown ahead of the click that opens it. Several tests make one statement fail with failOn
 * and then expect tree, tables and history to be just as before.
 */
#include "EditDlg.h"
#include "NewPublicTalkDlg.h"
#include "TalksPageFixture.h"

#include <QCheckBox>

namespace {
const QString kExists = QStringLiteral("This entry already exists in the database.");
const QString kNoNumber = QStringLiteral("Please specify a talk number.");
const QString kProblem = QStringLiteral("There was a problem while trying to access the data.");

class TalksEditingTest : public TalksPageTest {
protected:
    // Adds a talk through the dialog.
    void addThroughDialog(const QString& number, const QString& theme) {
        // The handler has to be in place before the click below opens the dialog. It captures both
        // strings by copy, so it doesn't depend on how long the caller's strings live.
        whenShown<CNewPublicTalkDlg>([number, theme](CNewPublicTalkDlg& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("talkNumber"))->setText(number);
            dialog.findChild<QLineEdit*>(QStringLiteral("theme"))->setText(theme);
            dialog.accept();
        });
        button("addTalkButton")->click();
    }
    // The button works on the tree's current item, so the talk is selected first and must be in
    // the tree. The new number is passed as text so that tests can enter things like "015" or
    // "abc".
    void renumber(int number, const QString& entered) {
        tree()->setCurrentItem(talk(number));
        whenShown<CEditDlg>([entered](CEditDlg& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("value"))->setText(entered);
            dialog.accept();
        });
        button("changeTalkNumberButton")->click();
    }
    // No dialog handler is needed, because the confirmation goes through messages(). Without a
    // pushed answer the deletion goes ahead; a test that wants a refusal pushes IDNO beforehand.
    void remove(int number) {
        tree()->setCurrentItem(talk(number));
        button("deleteTalkButton")->click();
    }
    // Looks up the number as text and returns nullptr when there is no entry, so tests can check
    // that a key has gone. The pointer still belongs to m_history; don't keep it across an edit.
    const TalkHistoryStatus* history(const char* number) {
        const auto it = m_history.Talks.find(QString::fromLatin1(number));
        return it == m_history.Talks.end() ? nullptr : it->second.get();
    }
};
} // namespace

// The new talk has to land between two others, behind the last one, and in a tree with no talks,
// where there is no neighbour to insert it next to.
TEST_F(TalksEditingTest, AddedTalksTakeTheirPlaceInNumberOrder) {
    const struct {
        const char* name;
        QList<int> listed;
        int added;
        QList<int> after;
    } cases[] = {
        {"between", {148, 152}, 150, {148, 150, 152}},
        {"above every talk", {148, 152}, 153, {148, 152, 153}},
        {"into an empty tree", {}, 150, {150}},
    };
    for (const auto& c : cases) {
        // The cases share one database. Without this the second case would start with 148, 150 and
        // 152 from the first.
        exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        for (int number : c.listed)
            addTalk(number, QStringLiteral("Listed"));
        open();
        addThroughDialog(QString::number(c.added), QStringLiteral("Added"));
        EXPECT_EQ(talkNumbers(), c.after) << c.name;
        // Stops here if the talk is missing, since the checks below dereference it.
        ASSERT_NE(talk(c.added), nullptr) << c.name;
        EXPECT_EQ(tree()->currentItem(), talk(c.added)) << c.name;
        // mid(5) skips the five plain detail lines and leaves the section headings. An added talk
        // has both sections at once, without waiting for another fill.
        EXPECT_EQ(
            childTexts(talk(c.added)).mid(5),
            (QStringList{QStringLiteral("Talk History"), QStringLiteral("Speakers who give this talk")}));
        // The record in the tree must carry the id the database gave the new row, or later edits
        // through that record would miss it.
        EXPECT_EQ(
            talk(c.added)->Record().Id,
            rows(QStringLiteral("SELECT id FROM [Public Talk Titles] WHERE [Talk Number]=%1").arg(c.added))
                .value(0)
                .toInt())
            << c.name;
        // The temporary byte array lives until the end of the whole expression, so the pointer
        // from constData() stays valid during the lookup.
        EXPECT_NE(history(QByteArray::number(c.added).constData()), nullptr) << c.name;
        EXPECT_TRUE(button("modifyTalkButton")->isEnabled()) << c.name;
    }
}

// The home talk gives number 12 a dependent row, so a renumbering that only partly went through
// would show up there too.
TEST_F(TalksEditingTest, RenumberingToAnExistingNumberChangesNothing) {
    addTalk(12, QStringLiteral("Twelve"));
    addTalk(14, QStringLiteral("Fourteen"));
    addHomeTalk(12, QDate(2024, 1, 7), QStringLiteral("Smith"), QStringLiteral("North"));
    open();
    renumber(12, QStringLiteral("14"));
    EXPECT_EQ(shownTexts(), QStringList{kExists});
    EXPECT_EQ(talkNumbers(), (QList<int>{12, 14}));
    EXPECT_EQ(rows("SELECT [Talk Number] FROM [Home Talks]"), QStringList{QStringLiteral("12")});
    EXPECT_NE(history("12"), nullptr);
}

// Going from 12 to 15 carries the item past 14 but not past 16, so the order 14, 15, 16 proves
// that it was moved and not just relabelled.
TEST_F(TalksEditingTest, RenumberingMovesHomeTalksSpeakerOffersAndHistory) {
    addTalk(12, QStringLiteral("Twelve"));
    addTalk(14, QStringLiteral("Fourteen"));
    addTalk(16, QStringLiteral("Sixteen"));
    addHomeTalk(12, QDate(2024, 1, 7), QStringLiteral("Smith"), QStringLiteral("North"));
    addOffer(QStringLiteral("North"), QStringLiteral("Smith"), 12);
    open();
    // The leading zero tells the typed text from the stored number: tables, tree and history must
    // all say 15, and a history key "015" would fail the last check.
    renumber(12, QStringLiteral("015"));
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_EQ(talkNumbers(), (QList<int>{14, 15, 16}));
    EXPECT_EQ(tree()->currentItem(), talk(15));
    EXPECT_EQ(talk(15)->text(0), QStringLiteral("#15 Twelve"));
    EXPECT_EQ(talk(15)->childCount(), 5) << "the sections come back with the next fill";
    EXPECT_EQ(rows("SELECT [Talk Number] FROM [Public Talk Titles] ORDER BY [Talk Number]"),
              (QStringList{QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("16")}));
    EXPECT_EQ(rows("SELECT [Talk Number] FROM [Home Talks]"), QStringList{QStringLiteral("15")});
    EXPECT_EQ(rows("SELECT [talkno] FROM [Congregation Speaker Talks]"), QStringList{QStringLiteral("15")});
    EXPECT_EQ(history("12"), nullptr);
    ASSERT_NE(history("15"), nullptr) << "under the number the database got, not the text typed";
}

// Covers text that is no number, zero and a negative number. All three get the same message and
// leave talk 12 alone.
TEST_F(TalksEditingTest, NewNumbersThatAreNoTalkNumberAreRefused) {
    addTalk(12, QStringLiteral("Twelve"));
    open();
    for (const char* entered : {"abc", "0", "-3"}) {
        // shownTexts() is compared with exactly one message, so those of the round before have to
        // go.
        messages().clear();
        renumber(12, QString::fromLatin1(entered));
        EXPECT_EQ(shownTexts(), QStringList{kNoNumber}) << entered;
        EXPECT_EQ(talkNumbers(), QList<int>{12}) << entered;
    }
    EXPECT_EQ(rows("SELECT [Talk Number] FROM [Public Talk Titles]"), QStringList{QStringLiteral("12")});
}

TEST_F(TalksEditingTest, ARenumberingThatFailsPartWayChangesNothing) {
    addTalk(12, QStringLiteral("Twelve"));
    addHomeTalk(12, QDate(2024, 1, 7), QStringLiteral("Smith"), QStringLiteral("North"));
    addOffer(QStringLiteral("North"), QStringLiteral("Smith"), 12);
    open();
    // The talk, its home talk and its offer live in three tables, and only the update of the home
    // talks is refused. All three must still say 12 afterwards, whichever updates ran before the
    // failure.
    failOn("UPDATE", "Home Talks");
    renumber(12, QStringLiteral("15"));
    // The statement's own error comes first and the general problem message second. The assertion
    // guards the indexing below.
    ASSERT_EQ(messages().requests().size(), 2);
    EXPECT_TRUE(messages().requests()[0].text.contains(QStringLiteral("refused")));
    EXPECT_EQ(messages().requests()[1].text, kProblem);
    EXPECT_EQ(messages().requests()[1].icon, MsgIcon::Error);
    EXPECT_EQ(rows("SELECT [Talk Number] FROM [Public Talk Titles]"), QStringList{QStringLiteral("12")});
    EXPECT_EQ(rows("SELECT [Talk Number] FROM [Home Talks]"), QStringList{QStringLiteral("12")});
    EXPECT_EQ(rows("SELECT [talkno] FROM [Congregation Speaker Talks]"), QStringList{QStringLiteral("12")});
    EXPECT_EQ(talkNumbers(), QList<int>{12});
    // The history may change only once the database has, so 12 is still there and 15 was not
    // created.
    EXPECT_NE(history("12"), nullptr);
    EXPECT_EQ(history("15"), nullptr);
}

TEST_F(TalksEditingTest, PlaceholderTalksAreGuarded) {
    addTalk(1000, QStringLiteral("To Be Arranged"));
    addTalk(9999, QStringLiteral(" "));
    open();
    tree()->setCurrentItem(talk(1000));
    // No dialog handler is registered here: the refusal has to come before the dialog for the new
    // number opens.
    button("changeTalkNumberButton")->click();
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("You are not allowed to modify talk number 1000.")});
    for (int number : {1000, 9999}) {
        messages().clear();
        remove(number);
        EXPECT_EQ(shownTexts(), QStringList{QStringLiteral(
                                    "Unable to delete this talk number as it is used by the software "
                                    "internally.")})
            << number;
    }
    EXPECT_EQ(talkNumbers(), (QList<int>{1000, 9999}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM [Public Talk Titles]"), QStringList{QStringLiteral("2")});
}

// One speaker offers both talks, so a deletion that went by speaker instead of talk number would
// also lose the offer for 6. The home talk keeps its number 5 although the talk itself is gone.
TEST_F(TalksEditingTest, DeletingATalkRemovesItsSpeakerOffersButNotItsHomeTalks) {
    addTalk(5, QStringLiteral("Five"));
    addTalk(6, QStringLiteral("Six"));
    addHomeTalk(5, QDate(2024, 1, 7), QStringLiteral("Smith"), QStringLiteral("North"));
    addOffer(QStringLiteral("North"), QStringLiteral("Smith"), 5);
    addOffer(QStringLiteral("North"), QStringLiteral("Smith"), 6);
    open();
    remove(5);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().front().icon, MsgIcon::Question);
    EXPECT_EQ(talkNumbers(), QList<int>{6});
    // The selection moves on to a remaining talk, which the second remove() then deletes.
    EXPECT_EQ(tree()->currentItem(), talk(6));
    EXPECT_EQ(rows("SELECT [Talk Number] FROM [Public Talk Titles]"), QStringList{QStringLiteral("6")});
    EXPECT_EQ(rows("SELECT [talkno] FROM [Congregation Speaker Talks]"), QStringList{QStringLiteral("6")});
    EXPECT_EQ(rows("SELECT [Talk Number] FROM [Home Talks]"), QStringList{QStringLiteral("5")});
    EXPECT_EQ(history("5"), nullptr);

    // The last talk: nothing stays selected.
    remove(6);
    EXPECT_TRUE(talkNumbers().isEmpty());
    EXPECT_EQ(tree()->currentItem(), nullptr);
    EXPECT_TRUE(numberBox()->text().isEmpty());
}

TEST_F(TalksEditingTest, NoAnswerOrAFailingSecondStatementKeepsTheTalk) {
    addTalk(5, QStringLiteral("Five"));
    addOffer(QStringLiteral("North"), QStringLiteral("Smith"), 5);
    open();
    // Answers the first question only. The second remove() finds no pushed answer and goes ahead
    // as far as the refused statement.
    messages().pushAnswer(IDNO);
    remove(5);
    EXPECT_EQ(talkNumbers(), QList<int>{5});

    failOn("DELETE", "Congregation Speaker Talks");
    messages().clear();
    remove(5);
    // First the question, then the error. The tree item, the title row and the history entry must
    // all outlive the failed deletion of the offers.
    ASSERT_EQ(messages().requests().size(), 2);
    EXPECT_EQ(messages().requests()[1].icon, MsgIcon::Error);
    EXPECT_EQ(talkNumbers(), QList<int>{5});
    EXPECT_EQ(rows("SELECT [Talk Number] FROM [Public Talk Titles]"), QStringList{QStringLiteral("5")});
    EXPECT_NE(history("5"), nullptr);
}

TEST_F(TalksEditingTest, ModifyingStoresTheEnteredValues) {
    // The third argument is the last heard date and the fourth the outline date, as the stored row
    // below shows.
    addTalk(5, QStringLiteral("Five"), QDate(2023, 5, 4), QDate(2022, 2, 1));
    open();
    // Selects a detail line instead of the talk, so the page has to find the talk the line belongs
    // to. Afterwards the talk itself is current.
    tree()->setCurrentItem(talk(5)->child(3));
    whenShown<CNewPublicTalkDlg>([](CNewPublicTalkDlg& dialog) {
        // The outer spaces must be trimmed, and the apostrophes here and in the notes must reach
        // the table unharmed.
        dialog.findChild<QLineEdit*>(QStringLiteral("theme"))->setText(QStringLiteral("  Jehovah's Day  "));
        dialog.findChild<QLineEdit*>(QStringLiteral("notes"))->setText(QStringLiteral(" it's new "));
        // Ticking this box replaces the outline date 2022-02-01 with the placeholder 1931-07-26,
        // while the last heard date stays as it was.
        dialog.findChild<QCheckBox*>(QStringLiteral("noOutlineDate"))->click();
        dialog.findChild<QCheckBox*>(QStringLiteral("hasDigitalMedia"))->click();
        dialog.accept();
    });
    button("modifyTalkButton")->click();
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_EQ(
        rows("SELECT [Theme], [Notes], [Outline Date], [Digital Media], [Last Heared] FROM "
             "[Public Talk Titles]"),
        QStringList{QStringLiteral("Jehovah's Day|it's new|1931-07-26 00:00:00|1|2023-05-04 00:00:00")});
    EXPECT_EQ(tree()->currentItem(), talk(5));
}

TEST_F(TalksEditingTest, AFailedModifyShowsTheErrorAndKeepsTheHistory) {
    addTalk(5, QStringLiteral("Five"), QDate(2023, 5, 4));
    open();
    failOn("UPDATE", "Public Talk Titles");
    tree()->setCurrentItem(talk(5));
    whenShown<CNewPublicTalkDlg>([](CNewPublicTalkDlg& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("theme"))->setText(QStringLiteral("Entered"));
        // Changes a second field besides the theme, so the checks below show whether either value
        // reached the history or the tree's record although the update was refused.
        dialog.findChild<QCheckBox*>(QStringLiteral("neverHeard"))->click();
        dialog.accept();
    });
    button("modifyTalkButton")->click();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().front().icon, MsgIcon::Error);
    EXPECT_EQ(history("5")->LastHeard, QDateTime(QDate(2023, 5, 4), QTime(0, 0)));
    EXPECT_EQ(talk(5)->text(0), QStringLiteral("#5 Five"));
    EXPECT_EQ(talk(5)->Record().NeverHeard, 0);
    EXPECT_EQ(rows("SELECT [Theme] FROM [Public Talk Titles]"), QStringList{QStringLiteral("Five")});
}
