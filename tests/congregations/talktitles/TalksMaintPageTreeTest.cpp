/*
 * Checks how the page turns the talk tables into a tree, when it builds the lines below a talk,
 * and how the selection, the number box and the buttons follow each other. Most tests insert rows,
 * call open() and read the tree by fixed child positions. The last ones run CTalkTitleLoader
 * directly and look at the listings it returns, their order and its progress reports.
 */
#include "TalkTitleLoader.h"
#include "TalksPageFixture.h"

#include <QTest>

namespace {
const QString kNeverHeard = QStringLiteral("Last date heard: Talk never heard before");
const QString kNoEntries = QStringLiteral("There are no entries in this database currently.");

// Builds the expected text with the system locale, so the tests don't depend on the date format of
// the machine they run on.
QString shortDate(const QDate& date) {
    return QLocale::system().toString(date, QLocale::ShortFormat);
}
} // namespace

// The talks are inserted as 12, 3, 7 to show that the order comes from the number. Talk 7 has a
// category that isn't listed and is left out.
TEST_F(TalksPageTest, ListsOnlyTalksWhoseCategoryIsListedInNumberOrder) {
    addTalk(12, QStringLiteral("Twelve"));
    addTalk(3, QStringLiteral("Three"));
    addTalk(7, QStringLiteral("Seven"), {}, {}, QStringLiteral("GONE"));
    open();
    EXPECT_EQ(talkNumbers(), (QList<int>{3, 12}));
    EXPECT_EQ(root()->text(0), QStringLiteral("Tessary"));
    EXPECT_TRUE(root()->isExpanded());
    // The order of these seven lines matters beyond this test, as others address them by index: 1
    // is the last heard date, 5 the history and 6 the speakers.
    EXPECT_EQ(childTexts(talk(12)),
              (QStringList{QStringLiteral("Number of times heard: 0"), kNeverHeard,
                           QStringLiteral("Category: Bible"), QStringLiteral("Has digital media: No"),
                           QStringLiteral("Notes: "), QStringLiteral("Talk History"),
                           QStringLiteral("Speakers who give this talk")}));
}

// An empty date and 26 July 1931 both mean that there is no date, so neither may show up as a real
// one in the title or the detail line.
TEST_F(TalksPageTest, NeverAndNoOutlineDateStandForEmptyAndThePlaceholderDate) {
    const struct {
        const char* name;
        QVariant date;
        bool never;
    } cases[] = {
        {"empty", QVariant(), true},
        {"26 July 1931", QDate(1931, 7, 26), true},
        {"a real date", QDate(2023, 5, 4), false},
    };
    int number = 1;
    // Each date goes into both date columns, so one talk covers the title and the last heard line.
    // The talks get the numbers 1 to 3 in the order of the cases.
    for (const auto& c : cases)
        addTalk(number++, QStringLiteral("Theme"), c.date, c.date);
    open();
    number = 1;
    for (const auto& c : cases) {
        // The counter has already moved on when the texts are compared, hence number - 1 below:
        // for the third case it is 4 and the title starts with "#3".
        CTalkTreeItem* item = talk(number++);
        ASSERT_NE(item, nullptr) << c.name;
        const QString heard = item->child(1)->text(0);
        const QString text = item->text(0);
        if (c.never) {
            EXPECT_EQ(heard, kNeverHeard) << c.name;
            EXPECT_EQ(text, QStringLiteral("#%1 Theme").arg(number - 1)) << c.name;
        } else {
            EXPECT_EQ(heard, QStringLiteral("Last date heard: ") + shortDate(QDate(2023, 5, 4))) << c.name;
            EXPECT_EQ(text, QStringLiteral("#%1 Theme (05/2023)").arg(number - 1)) << c.name;
        }
    }
}

// The fixture's clock stands between the two dates, so 16 June is still to come and 14 June is
// past. They are stored oldest first, and the tree has to turn them round.
TEST_F(TalksPageTest, HomeTalksStillToComeAreBoldNewestFirst) {
    addTalk(5, QStringLiteral("Five"));
    addHomeTalk(5, QDate(2024, 6, 14), QStringLiteral("Jones"), QStringLiteral("East"));
    addHomeTalk(5, QDate(2024, 6, 16), QStringLiteral("Brown"), QStringLiteral("West"));
    open();
    QTreeWidgetItem* history = talk(5)->child(5);
    ASSERT_EQ(history->childCount(), 2);
    EXPECT_EQ(history->child(0)->text(0), shortDate(QDate(2024, 6, 16)) + QStringLiteral(", Brown (West)"));
    EXPECT_TRUE(history->child(0)->font(0).bold()) << "tomorrow";
    EXPECT_FALSE(history->child(1)->font(0).bold()) << "yesterday";
    // The record behind the item holds the home talks in the same order as the lines, so index 1
    // is the older one.
    ASSERT_EQ(talk(5)->Record().History.size(), 2u);
    EXPECT_EQ(talk(5)->Record().History[1].Speaker, QStringLiteral("Jones"));
}

TEST_F(TalksPageTest, SpeakerLinesNameServantsAndUnavailableSpeakersAndBoldenFavourites) {
    addTalk(5, QStringLiteral("Five"));
    // The two flags are not available and ministerial servant, in that order. Smith has both, so
    // his line shows both additions.
    addSpeaker(QStringLiteral("North"), QStringLiteral("Smith"), true, true);
    addSpeaker(QStringLiteral("East"), QStringLiteral("Adams"));
    addOffer(QStringLiteral("North"), QStringLiteral("Smith"), 5, true);
    addOffer(QStringLiteral("East"), QStringLiteral("Adams"), 5, false);
    // There is no speaker row for this offer, so it gets no line.
    addOffer(QStringLiteral("West"), QStringLiteral("Nobody"), 5, false);
    open();
    QTreeWidgetItem* speakers = talk(5)->child(6);
    EXPECT_EQ(childTexts(speakers),
              (QStringList{QStringLiteral("Adams - East"),
                           QStringLiteral("Smith (Ministerial Servant) - North (Currently "
                                          "not available)")}));
    EXPECT_FALSE(speakers->child(0)->font(0).bold());
    // The bold comes from the favourite flag of the offer, not from the speaker's row.
    EXPECT_TRUE(speakers->child(1)->font(0).bold());
}

TEST_F(TalksPageTest, ATalksLinesAreBuiltWhenItIsFirstExpandedAsTheFillFoundThem) {
    // Talk 4 is here to take the selection when the page opens, which leaves talk 5 collapsed.
    addTalk(4, QStringLiteral("Four"));
    addTalk(5, QStringLiteral("Five"));
    addHomeTalk(5, QDate(2024, 6, 14), QStringLiteral("Jones"), QStringLiteral("East"));
    addHomeTalk(5, QDate(2024, 6, 16), QStringLiteral("Brown"), QStringLiteral("West"));
    addSpeaker(QStringLiteral("North"), QStringLiteral("Smith"));
    addOffer(QStringLiteral("North"), QStringLiteral("Smith"), 5, true);
    open();
    ASSERT_FALSE(talk(5)->isExpanded());
    EXPECT_EQ(talk(5)->child(5)->childCount(), 0) << "a collapsed talk holds its lines back";
    EXPECT_EQ(talk(5)->child(6)->childCount(), 0);

    // Later than either home talk: the bold still marks what was to come at the fill.
    clock().set(QDateTime(QDate(2024, 7, 1), QTime(12, 0)));
    // The second round shows that expanding the talk again neither repeats nor loses lines.
    for (int round = 0; round < 2; ++round) {
        talk(5)->setExpanded(true);
        QTreeWidgetItem* history = talk(5)->child(5);
        ASSERT_EQ(childTexts(history),
                  (QStringList{shortDate(QDate(2024, 6, 16)) + QStringLiteral(", Brown (West)"),
                               shortDate(QDate(2024, 6, 14)) + QStringLiteral(", Jones (East)")}))
            << "round " << round;
        EXPECT_TRUE(history->child(0)->font(0).bold());
        EXPECT_FALSE(history->child(1)->font(0).bold());
        QTreeWidgetItem* speakers = talk(5)->child(6);
        ASSERT_EQ(childTexts(speakers), QStringList{QStringLiteral("Smith - North")}) << "round " << round;
        EXPECT_TRUE(speakers->child(0)->font(0).bold());
        talk(5)->setExpanded(false);
    }
}

TEST_F(TalksPageTest, AnEmptyTableWarnsOnEveryActivationAndLeavesOnlyAddAndImport) {
    // A second page is needed so that the talk page can be left and activated again. open() and
    // the return to page 0 give one warning each, two in all.
    auto* other = new CMFCPropertyPage(QStringLiteral("Other"));
    open();
    m_sheet->AddPage(other);
    ASSERT_TRUE(m_sheet->SetActivePage(1));
    ASSERT_TRUE(m_sheet->SetActivePage(0));
    EXPECT_EQ(shownTexts(), (QStringList{kNoEntries, kNoEntries}));
    EXPECT_EQ(messages().requests().front().icon, MsgIcon::Warning);
    // Goes through all the buttons on the page, so a button added later has to fit this rule or be
    // named here.
    for (QPushButton* b : page().findChildren<QPushButton*>())
        EXPECT_EQ(b->isEnabled(), b == button("addTalkButton") || b == button("importButton"))
            << b->objectName().toStdString();
    EXPECT_FALSE(numberBox()->isEnabled());
}

TEST_F(TalksPageTest, ActivationSelectsTheFirstTalkAndEnablesTheCommands) {
    addTalk(4, QStringLiteral("Four"));
    addTalk(9, QStringLiteral("Nine"));
    open();
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_EQ(tree()->currentItem(), talk(4));
    EXPECT_EQ(numberBox()->text(), QStringLiteral("4"));
    // Find next is the one exception, as no search has run yet that it could continue.
    for (QPushButton* b : page().findChildren<QPushButton*>())
        EXPECT_EQ(b->isEnabled(), b != button("findNextButton")) << b->objectName().toStdString();
}

TEST_F(TalksPageTest, ADatabaseErrorWhileFillingIsShownAndKeepsWhatWasRead) {
    addTalk(1, QStringLiteral("One"));
    open();
    messages().clear();
    // The table is dropped after open(), so the first fill succeeds and only the second runs into
    // the error. The talk titles can still be read, so talk 1 stays in the tree.
    exec(QStringLiteral("DROP TABLE [Home Talks]"));
    page().FillTalkTree();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().front().icon, MsgIcon::Error);
    EXPECT_EQ(talkNumbers(), QList<int>{1});
}

// The number box ------------------------------------------------------------

TEST_F(TalksPageTest, TypingJumpsToEachNumberAsItFormsWithOtherTalksCollapsed) {
    for (int number : {1, 2, 12})
        addTalk(number, QStringLiteral("Theme %1").arg(number));
    open();
    // Talk 2 is opened by hand to show that a jump also collapses talks it didn't open itself.
    talk(2)->setExpanded(true);
    // Opening the page has put the number of the selected talk into the box, and the typed digits
    // would be added to it.
    numberBox()->clear();
    numberBox()->setFocus();
    QTest::keyClicks(numberBox(), QStringLiteral("1"));
    EXPECT_EQ(tree()->currentItem(), talk(1));
    QTest::keyClicks(numberBox(), QStringLiteral("2"));
    EXPECT_EQ(tree()->currentItem(), talk(12));
    EXPECT_TRUE(talk(12)->isExpanded());
    EXPECT_FALSE(talk(1)->isExpanded());
    EXPECT_FALSE(talk(2)->isExpanded());
    // Selecting a talk also writes its number into the box. That must not take the focus or
    // disturb the text, or the next digit would go astray.
    EXPECT_TRUE(numberBox()->hasFocus());
    EXPECT_EQ(numberBox()->text(), QStringLiteral("12"));
}

TEST_F(TalksPageTest, ANumberNoTalkHasChangesNothing) {
    addTalk(1, QStringLiteral("One"));
    addTalk(2, QStringLiteral("Two"));
    open();
    tree()->setCurrentItem(talk(2));
    talk(1)->setExpanded(true);
    // Nothing may happen for 77: a jump would have moved the selection and collapsed talk 1.
    numberBox()->setText(QStringLiteral("77"));
    EXPECT_EQ(tree()->currentItem(), talk(2));
    EXPECT_TRUE(talk(1)->isExpanded());
}

TEST_F(TalksPageTest, DetailLinesKeepTheTalkAndTheRootClearsIt) {
    addTalk(1, QStringLiteral("One"));
    addTalk(12, QStringLiteral("Twelve"));
    open();
    tree()->setCurrentItem(talk(12));
    // A detail line stands for its talk: the number and the commands stay, and the selection isn't
    // pulled up to the talk.
    tree()->setCurrentItem(talk(12)->child(2));
    EXPECT_EQ(numberBox()->text(), QStringLiteral("12"));
    EXPECT_EQ(tree()->currentItem(), talk(12)->child(2));
    for (const char* name : {"deleteTalkButton", "modifyTalkButton", "changeTalkNumberButton"})
        EXPECT_TRUE(button(name)->isEnabled()) << name;

    // The root belongs to no talk, so the box is emptied and the commands that need a talk are
    // disabled.
    tree()->setCurrentItem(root());
    EXPECT_TRUE(numberBox()->text().isEmpty());
    for (const char* name : {"deleteTalkButton", "modifyTalkButton", "changeTalkNumberButton"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
}

// The loader without the page ------------------------------------------------------

TEST_F(DefaultDatabaseTest, TheLoaderListsThePlaceholderTalksOfANewDatabase) {
    std::vector<CTalkTitleListing> talks;
    QString error;
    ASSERT_TRUE(CTalkTitleLoader(&db()).Load(talks, &error)) << error.toStdString();
    QList<int> numbers;
    for (const CTalkTitleListing& listing : talks)
        numbers << listing.Record->TalkNumber;
    // Only these two are looked for, so the test doesn't mind if a new database holds further
    // talks.
    EXPECT_TRUE(numbers.contains(1000));
    EXPECT_TRUE(numbers.contains(9999));
}

TEST_F(TalksPageTest, TheLoaderJoinsOffersToSpeakersAsTheDatabaseComparesNames) {
    addTalk(4, QStringLiteral("Four"));
    addSpeaker(QStringLiteral("north"), QStringLiteral("Adam"), true);
    addSpeaker(QStringLiteral("South"), QStringLiteral("Ben"), false, true);
    // The offer is spelled in other case than the speaker's row and still has to find it. "Sóuth"
    // below differs by an accent, which does count, so three offers give two results.
    addOffer(QStringLiteral("NORTH"), QStringLiteral("adam"), 4, true);
    addOffer(QStringLiteral("South"), QStringLiteral("Ben"), 4);
    addOffer(QStringLiteral("Sóuth"), QStringLiteral("Ben"), 4);
    std::vector<CTalkTitleListing> talks;
    ASSERT_TRUE(CTalkTitleLoader(&db()).Load(talks));
    ASSERT_EQ(talks.size(), 1u);
    const std::vector<CTalkSpeakerOffer>& offers = talks[0].Speakers;
    ASSERT_EQ(offers.size(), 2u);
    // The names keep the spelling of the offer, not that of the speaker's row.
    EXPECT_EQ(offers[0].Speaker, QStringLiteral("adam"));
    EXPECT_EQ(offers[0].Congregation, QStringLiteral("NORTH"));
    // Favourite comes from the offer, while the other two flags come from the matching speaker.
    EXPECT_TRUE(offers[0].Favourite);
    EXPECT_TRUE(offers[0].NotAvailable);
    EXPECT_FALSE(offers[0].MinisterialServant);
    EXPECT_EQ(offers[1].Congregation, QStringLiteral("South"));
    EXPECT_TRUE(offers[1].MinisterialServant);
}

TEST_F(TalksPageTest, TheLoaderListsOffersInTheOrderTheDatabaseSortsThem) {
    addTalk(4, QStringLiteral("Four"));
    addTalk(7, QStringLiteral("Seven"));
    for (const char* names : {"North|Adam", "East|Ben", "Zed|Carl", "Éa|Dan", "ea|Eli"}) {
        // The names contain accented letters, so they are read as UTF-8 and not as Latin-1.
        const QStringList parts = QString::fromUtf8(names).split(u'|');
        addSpeaker(parts[0], parts[1]);
    }
    // Stored out of order, with spellings the collation takes as the same speaker.
    const struct {
        const char* congregation;
        const char* speaker;
        int talk;
    } offers[] = {{"Zed", "Carl", 4},   {"NORTH", "ADAM", 4}, {"ea", "Eli", 7},   {"East", "Ben", 4},
                  {"north", "adam", 4}, {"Éa", "Dan", 4},     {"Zed", "Carl", 7}, {"North", "Adam", 4},
                  {"EA", "eli", 4},     {"Éa", "Dan", 7},     {"ea", "Eli", 4},   {"east", "ben", 7}};
    for (const auto& o : offers)
        addOffer(QString::fromUtf8(o.congregation), QString::fromUtf8(o.speaker), o.talk);

    std::vector<CTalkTitleListing> talks;
    ASSERT_TRUE(CTalkTitleLoader(&db()).Load(talks));
    QStringList listed;
    // Flattens the listings to number, speaker and congregation joined by bars, the form in which
    // rows() returns the three columns selected below.
    for (const CTalkTitleListing& listing : talks)
        for (const CTalkSpeakerOffer& offer : listing.Speakers)
            listed << QStringLiteral("%1|%2|%3")
                          .arg(listing.Record->TalkNumber)
                          .arg(offer.Speaker, offer.Congregation);
    // The expected order comes from the database itself, so no hand-sorted list has to imitate its
    // collation. Spellings that compare as equal must also come out in the same sequence as in the
    // query.
    EXPECT_EQ(listed, rows("SELECT [talkno], [speaker], [congregation] FROM [Congregation Speaker Talks] "
                           "ORDER BY [talkno], [congregation], [speaker]"));
}

TEST_F(DefaultDatabaseTest, TheLoaderReportsProgressEveryTenthRow) {
    // A new database already holds the placeholder talks, which would add to the 25 rows counted
    // here.
    exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
    for (int number = 1; number <= 25; ++number)
        exec(QStringLiteral(
                 "INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category]) VALUES (?, 'T', "
                 "'NS')"),
             {number});
    CTalkTitleLoader loader(&db());
    QList<int> reported;
    // The callback must be set before Load() and writes to a local list by reference, so the list
    // has to outlive the load.
    loader.SetProgress([&reported](int rows) { reported << rows; });
    std::vector<CTalkTitleListing> talks;
    ASSERT_TRUE(loader.Load(talks));
    EXPECT_EQ(talks.size(), 25u);
    // With 25 rows there is a report after the 10th and the 20th. The remaining five don't fill
    // another ten, and no closing report follows.
    EXPECT_EQ(reported, (QList<int>{10, 20}));
}
