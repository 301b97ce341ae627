/*
 * Checks the popup menu of one speaker's assignments, built from home and away talks in the
 * database. For a brother of the local congregation both kinds are merged into one past and one
 * future submenu; for a visitor the home talks he gave are listed. The last argument of the
 * builder greys the create entry and adds the congregation in brackets to each line. The icons are
 * a separate step, done on a menu that has already been built.
 */
#include "SpeakerAssignmentsMenu.h"
#include "CongregationDataFixture.h"

#include <QLocale>
#include <QMenu>

namespace {

class SpeakerAssignmentsMenuTest : public CongregationDataTest {
protected:
    void SetUp() override {
        CongregationDataTest::SetUp();
        // The entries show the theme beside the number, so the titles are replaced by two known
        // ones: 5 is Hope and 6 is Joy.
        exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (5, 'Hope')"));
        exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (6, 'Joy')"));
        addCongregation(QStringLiteral("Home"), true);
        addCongregation(QStringLiteral("North"));
    }
    static QString date(int y, int m, int d) {
        return QLocale::system().toString(QDate(y, m, d), QLocale::ShortFormat);
    }
    // Text, enabled state and id are compared together, so a wrong id fails even when the text is
    // right.
    struct Entry {
        QString text;
        bool enabled;
        int id;
        bool operator==(const Entry&) const = default;
    };
    static QList<Entry> entries(const QMenu* submenu) {
        QList<Entry> list;
        for (QAction* action : submenu->actions())
            list.push_back({action->text(), action->isEnabled(), action->data().toInt()});
        return list;
    }
    // Position 2 is the future submenu and 3 the past one; a position past the end would
    // dereference null.
    static QMenu* submenu(QMenu& popup, int position) { return popup.actions().value(position)->menu(); }
};

TEST_F(SpeakerAssignmentsMenuTest, ALocalBrothersPastHomeAndAwayTalksStandTogetherNewestFirst) {
    // The older talk is a home talk and the newer one an away talk. If the two kinds were listed
    // one after the other instead of sorted by date, home talks placed first would give the wrong
    // order and ids.
    addHomeTalk(QDate(2024, 1, 7), QStringLiteral("Home"), QStringLiteral("Al"), 5);
    addAwayTalk(QDate(2024, 2, 4), QStringLiteral("North"), QStringLiteral("Al"), 6);
    addAwayTalk(QDate(2024, 4, 7), QStringLiteral("North"), QStringLiteral("Al"), 5);
    QMenu menu;
    QMenu* popup = BuildSpeakerAssignmentsMenu(menu, QStringLiteral("Al"), QStringLiteral("Home"), true);
    ASSERT_EQ(popup, &menu);
    EXPECT_EQ(entries(submenu(menu, 3)),
              (QList<Entry>{
                  {date(2024, 2, 4) + QStringLiteral(": [North] Talk # 6 Joy"), true, AssignmentsPastFirstId},
                  {date(2024, 1, 7) + QStringLiteral(": [Home] Talk # 5 Hope"), true,
                   AssignmentsPastFirstId + 1}}));
    EXPECT_EQ(entries(submenu(menu, 2)),
              (QList<Entry>{{date(2024, 4, 7) + QStringLiteral(": [North] Talk # 5 Hope"), true,
                             AssignmentsFutureFirstId}}));
}

TEST_F(SpeakerAssignmentsMenuTest, AVisitorWithoutTalksSeesBothGreyedPlaceholdersAndNoCreate) {
    // This away talk belongs to a Sam of the local congregation. The menu is asked for Sam of
    // North, so the shared name must not bring it in.
    addAwayTalk(QDate(2024, 2, 4), QStringLiteral("Home"), QStringLiteral("Sam"), 6);
    QMenu menu;
    BuildSpeakerAssignmentsMenu(menu, QStringLiteral("Sam"), QStringLiteral("North"), true);
    const QList<QAction*> top = menu.actions();
    // The four entries are create, a separator, future and past.
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[0]->text(), QStringLiteral("Create assignment"));
    EXPECT_FALSE(top[0]->isEnabled());
    EXPECT_TRUE(top[1]->isSeparator());
    EXPECT_EQ(entries(submenu(menu, 2)), (QList<Entry>{{QStringLiteral("No future assignments found"), false,
                                                        AssignmentsFutureFirstId}}));
    EXPECT_EQ(entries(submenu(menu, 3)),
              (QList<Entry>{{QStringLiteral("No past assignments found"), false, AssignmentsPastFirstId}}));
}

TEST_F(SpeakerAssignmentsMenuTest, AVisitorsPastTalksShowWithoutCongregation) {
    addHomeTalk(QDate(2024, 2, 4), QStringLiteral("North"), QStringLiteral("Sam"), 6);
    QMenu menu;
    // With false the create entry is enabled and the line goes straight from the date to the talk,
    // without "[North]".
    BuildSpeakerAssignmentsMenu(menu, QStringLiteral("Sam"), QStringLiteral("North"), false);
    EXPECT_TRUE(menu.actions()[0]->isEnabled());
    EXPECT_EQ(entries(submenu(menu, 3)), (QList<Entry>{{date(2024, 2, 4) + QStringLiteral(": Talk # 6 Joy"),
                                                        true, AssignmentsPastFirstId}}));
}

TEST_F(SpeakerAssignmentsMenuTest, BitmapsGoOnTheThreeMainEntries) {
    QMenu menu;
    BuildSpeakerAssignmentsMenu(menu, QStringLiteral("Sam"), QStringLiteral("North"), true);
    QIcon icons[3];
    LoadAssignmentsMenuBitmaps(icons);
    // A null menu or null icons must be accepted and leave everything as it was; the check below
    // shows that no icon was set.
    SetAssignmentsMenuBitmaps(icons, nullptr);
    SetAssignmentsMenuBitmaps(nullptr, &menu);
    EXPECT_TRUE(menu.actions()[0]->icon().isNull());
    SetAssignmentsMenuBitmaps(icons, &menu);
    // Position 1 is the separator, so the three icons go to 0, 2 and 3.
    for (int position : {0, 2, 3})
        EXPECT_FALSE(menu.actions()[position]->icon().isNull()) << position;
}

} // namespace
