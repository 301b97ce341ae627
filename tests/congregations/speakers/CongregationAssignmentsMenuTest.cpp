/*
 * Builds the popup menu of a congregation's assignments from talks put in the database and checks
 * the two submenus entry by entry. The top level holds the create entry at position 0, the future
 * submenu at 2 and the past submenu at 3. The last argument of the builder chooses between away
 * talks given at the congregation and home talks given by its speakers. Entries are compared by
 * text, enabled state and id, because the ids count up from a first id for each submenu.
 */
#include "CongregationAssignmentsMenu.h"
#include "CongregationDataFixture.h"

#include <QLocale>
#include <QMenu>

namespace {

// The fixed clock stands at 10 March 2024, noon.
class CongregationAssignmentsMenuTest : public CongregationDataTest {
protected:
    void SetUp() override {
        CongregationDataTest::SetUp();
        addCongregation(QStringLiteral("Home"), true);
        addCongregation(QStringLiteral("North"));
    }
    // Builds the expected entry text with the system's short date format, so the comparison does
    // not depend on the locale of the machine. Date and speaker go in through one arg() call, so a
    // percent sign in either is not taken for a placeholder.
    static QString line(const QDate& date, const char* speaker, int talk) {
        return QStringLiteral("%1 - %2 (%3)")
            .arg(QLocale::system().toString(date, QLocale::ShortFormat), QString::fromUtf8(speaker))
            .arg(talk);
    }
    struct Item {
        QString text;
        bool enabled;
        int id;
        // The defaulted comparison lets EXPECT_EQ match whole lists, order included.
        bool operator==(const Item&) const = default;
    };
    // The position must be that of an entry with a submenu; value() gives null past the end, and
    // that is dereferenced here.
    static QList<Item> items(QMenu& popup, int position) {
        QList<Item> list;
        for (QAction* action : popup.actions().value(position)->menu()->actions())
            list.push_back({action->text(), action->isEnabled(), action->data().toInt()});
        return list;
    }
};

} // namespace

// The range takes in 180 days on either side and leaves out day 181. Today, 10 March, appears in
// both submenus. Past talks run from the newest back and future talks from the nearest on, so
// today's talk comes first in each and gets the first id.
TEST_F(CongregationAssignmentsMenuTest, AwayTalksOfHalfAYearEitherSideTodayInBoth) {
    addAwayTalk(QDate(2023, 9, 11), QStringLiteral("North"), QStringLiteral("Al"), 5); // 181 days before
    addAwayTalk(QDate(2023, 9, 12), QStringLiteral("North"), QStringLiteral("Al"), 6); // 180 days before
    addAwayTalk(QDate(2024, 2, 4), QStringLiteral("North"), QStringLiteral("Bob"), 7);
    addAwayTalk(QDate(2024, 3, 10), QStringLiteral("North"), QStringLiteral("Carl"), 8);
    addAwayTalk(QDate(2024, 4, 7), QStringLiteral("North"), QStringLiteral("Al"), 9);
    addAwayTalk(QDate(2024, 9, 6), QStringLiteral("North"), QStringLiteral("Bob"), 10); // 180 days after
    addAwayTalk(QDate(2024, 9, 7), QStringLiteral("North"), QStringLiteral("Bob"), 11); // 181 days after
    // Neither of these two may appear: one is an away talk at another congregation, the other a
    // home talk.
    addAwayTalk(QDate(2024, 4, 14), QStringLiteral("East"), QStringLiteral("Al"), 12);
    addHomeTalk(QDate(2024, 4, 21), QStringLiteral("North"), QStringLiteral("Sam"), 13);

    QMenu menu;
    QMenu* popup = BuildCongregationAssignmentsMenu(menu, QStringLiteral("North"), true);
    ASSERT_EQ(popup, &menu);
    EXPECT_FALSE(menu.actions()[0]->isEnabled()) << "Create assignment is greyed";
    EXPECT_EQ(items(menu, 3),
              (QList<Item>{{line(QDate(2024, 3, 10), "Carl", 8), true, AssignmentsPastFirstId},
                           {line(QDate(2024, 2, 4), "Bob", 7), true, AssignmentsPastFirstId + 1},
                           {line(QDate(2023, 9, 12), "Al", 6), true, AssignmentsPastFirstId + 2}}));
    EXPECT_EQ(items(menu, 2),
              (QList<Item>{{line(QDate(2024, 3, 10), "Carl", 8), true, AssignmentsFutureFirstId},
                           {line(QDate(2024, 4, 7), "Al", 9), true, AssignmentsFutureFirstId + 1},
                           {line(QDate(2024, 9, 6), "Bob", 10), true, AssignmentsFutureFirstId + 2}}));
}

TEST_F(CongregationAssignmentsMenuTest, HomeTalksFromTheCongregationWithoutAway) {
    addHomeTalk(QDate(2024, 4, 21), QStringLiteral("North"), QStringLiteral("Sam"), 13);
    // 7 April lies well within the range, so its absence from the future submenu is due to the
    // away flag being false.
    addAwayTalk(QDate(2024, 4, 7), QStringLiteral("North"), QStringLiteral("Al"), 9);
    QMenu menu;
    BuildCongregationAssignmentsMenu(menu, QStringLiteral("North"), false);
    EXPECT_EQ(items(menu, 2),
              (QList<Item>{{line(QDate(2024, 4, 21), "Sam", 13), true, AssignmentsFutureFirstId}}));
    // An empty submenu gets one disabled placeholder, which still carries the first id of its
    // range.
    EXPECT_EQ(items(menu, 3),
              (QList<Item>{{QStringLiteral("No past assignments found"), false, AssignmentsPastFirstId}}));
}

TEST_F(CongregationAssignmentsMenuTest, ACongregationWithoutTalksShowsBothGreyedPlaceholders) {
    QMenu menu;
    // The apostrophe would end a quoted SQL string early if the name were pasted into the query as
    // it is.
    BuildCongregationAssignmentsMenu(menu, QStringLiteral("O'Hare"), true);
    EXPECT_EQ(items(menu, 2), (QList<Item>{{QStringLiteral("No future assignments found"), false,
                                            AssignmentsFutureFirstId}}));
    EXPECT_EQ(items(menu, 3),
              (QList<Item>{{QStringLiteral("No past assignments found"), false, AssignmentsPastFirstId}}));
}

TEST_F(CongregationAssignmentsMenuTest, ADatabaseErrorIsThrownToTheCaller) {
    // Without the table the query fails, and the builder must pass the exception on instead of
    // returning a half-filled menu.
    exec(QStringLiteral("DROP TABLE [Away Talks]"));
    QMenu menu;
    EXPECT_THROW(BuildCongregationAssignmentsMenu(menu, QStringLiteral("North"), true), CDBException);
}
