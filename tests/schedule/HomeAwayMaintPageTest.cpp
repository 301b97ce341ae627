/*
 * Drives the home and away talks page through its own widgets and checks what it then shows, loads
 * and remembers. Each test fills the database first and then calls open(), which loads the rows
 * and selects 10 March 2024, so the other dates are chosen around that day. The results are read
 * from the page's schedule, the calendar, the summary grid and shown(). That last call hands over
 * the message texts so far and clears them, so each check sees only what came after the one
 * before.
 */
#include "DBFindDlg.h"
#include "GridCtrl.h"
#include "PageFixture.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {
// Told when a search that has already found something runs out of matches; kNoneFound is for one
// that never had a match.
const QString kNoMore = QStringLiteral("No more records can be found matching search criteria.");
const QString kNoneFound = QStringLiteral("No entries found matching search criteria.");
} // namespace

TEST_F(HomeAwayPageTest, TheSelectedDaysSummaryShowsWithBoldLabels) {
    addTitle(12, QStringLiteral("Theme twelve"));
    addHomeRow(QDate(2024, 3, 10), 12, QStringLiteral("John Brown"), QStringLiteral("North"));
    addAwayTalk(QDate(2024, 3, 10), QStringLiteral("South"), QStringLiteral("Adam Smith"), 45);
    open();
    EXPECT_EQ(page().CurrentDate(), QDate(2024, 3, 10));
    ASSERT_NE(page().CurrentEntry(), nullptr);
    auto* grid = child<CGridCtrl>("summaryGrid");
    EXPECT_TRUE(grid->isVisibleTo(m_page));
    EXPECT_FALSE(child<QLabel>("noSummary")->isVisibleTo(m_page));
    EXPECT_TRUE(child("modifyEntry")->isVisibleTo(m_page));
    EXPECT_FALSE(child("newEntry")->isVisibleTo(m_page));
    ASSERT_EQ(grid->GetRowCount(), 20);
    EXPECT_EQ(grid->GetItemText(0, 1), QStringLiteral("John Brown"));
    EXPECT_EQ(grid->GetItemText(1, 1), QStringLiteral("Theme twelve (12)"));
    EXPECT_EQ(grid->GetItemText(3, 0), QStringLiteral("Away 1:"));
    // Only talk 12 was given a title, so question marks take the title's place for 45 while the
    // number still shows.
    EXPECT_EQ(grid->GetItemText(4, 1), QStringLiteral("??? (45)"));
    EXPECT_TRUE(grid->GetItemFont(0, 0).bold());
    EXPECT_FALSE(grid->GetItemFont(0, 1).bold());

    // A day without a record shows no summary.
    selectDay(QDate(2024, 3, 11));
    EXPECT_EQ(page().CurrentEntry(), nullptr);
    EXPECT_FALSE(grid->isVisibleTo(m_page));
    EXPECT_TRUE(child<QLabel>("noSummary")->isVisibleTo(m_page));
    EXPECT_TRUE(child("newEntry")->isVisibleTo(m_page));
    // A day without a record is an ordinary state: the label tells it and no message box comes up.
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(HomeAwayPageTest, AnotherDaysSummaryKeepsTheGridsStyleWithoutPolishingItAgain) {
    addHomeRow(QDate(2024, 3, 10), 12, QStringLiteral("John Brown"), QStringLiteral("North"));
    addHomeRow(QDate(2024, 3, 17), 12, QStringLiteral("Peter Green"), QStringLiteral("South"));
    open();
    auto* grid = child<CGridCtrl>("summaryGrid");
    const QString sheet = grid->styleSheet();
    // Counts the style changes sent to the grid. Returning false lets every event go on to the
    // grid, so watching it does not change how it behaves.
    struct StyleChanges : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::StyleChange) ++count;
            return false;
        }
    } changes;
    // Installed after open(), so the styling done while the page was first filled is not counted.
    grid->installEventFilter(&changes);
    selectDay(QDate(2024, 3, 17));
    leaveAndReturn();
    grid->removeEventFilter(&changes);
    EXPECT_EQ(grid->GetItemText(0, 1), QStringLiteral("Peter Green"));
    EXPECT_EQ(grid->styleSheet(), sheet);
    EXPECT_EQ(changes.count, 0);
}

// Both 3 and 17 March hold talk 1000: the 3rd stays plain, and the 17th is bold only through its
// journal row. The 24th is bold for a home talk and the 31st for an away talk alone.
TEST_F(HomeAwayPageTest, MarksTalksPlaceholdersAndJournalDaysButNotUnassignedTalks) {
    addHomeRow(QDate(2024, 3, 3), 1000);
    addHomeRow(QDate(2024, 3, 17), 1000);
    addHomeRow(QDate(2024, 3, 24), 45);
    addAwayTalk(QDate(2024, 3, 31), QStringLiteral("South"), QStringLiteral("A"), 3);
    addHomeRow(QDate(2024, 4, 7), 46); // a greyed day of the next month
    exec(
        QStringLiteral("INSERT INTO [Journal] ([JournalDateCalendar], [JournalCalendarFlag], [JournalEntry], "
                       "[JournalCongregation]) VALUES (?, -1, 'Call', '(None)')"),
        {QDateTime(QDate(2024, 3, 17), QTime(0, 0))});
    open();
    EXPECT_EQ(calendar().BoldDays(),
              QSet<QDate>({QDate(2024, 3, 17), QDate(2024, 3, 24), QDate(2024, 3, 31), QDate(2024, 4, 7)}));
    // Another month is marked as it comes into view.
    addHomeRow(QDate(2024, 5, 5), 47);
    // The row for 5 May went straight into the database, so the page has to load again before the
    // view moves to May.
    leaveAndReturn();
    selectDay(QDate(2024, 5, 1));
    EXPECT_TRUE(calendar().BoldDays().contains(QDate(2024, 5, 5)));
}

// Three days are loaded at first. The check box drops 3 March, which lies before the 10th, and
// leaves the 17th and the 24th. One of these has only a home talk and the other only an away talk,
// so the other entry mode leaves a single day.
TEST_F(HomeAwayPageTest, TodayOnwardsAndTheEntryModeReloadAndAreKept) {
    addHomeRow(QDate(2024, 3, 3), 1);
    addHomeRow(QDate(2024, 3, 17), 2);
    addAwayTalk(QDate(2024, 3, 24), QStringLiteral("South"), QStringLiteral("A"), 3);
    open();
    EXPECT_EQ(page().Schedule().m_nScheduleCount, 3);
    child<QCheckBox>("todayOnwards")->click();
    EXPECT_EQ(page().Schedule().m_nScheduleCount, 2);
    auto* mode = child<QComboBox>("entryMode");
    mode->setCurrentIndex(1);
    // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(), so the
    // test has to emit it.
    Q_EMIT mode->activated(1);
    EXPECT_EQ(page().Schedule().m_nScheduleCount, 1);
    // Going to the sheet's other page empties the loaded schedule, and by then the check box has
    // been stored as a preference.
    ASSERT_TRUE(m_sheet->SetActivePage(1));
    EXPECT_TRUE(page().Schedule().m_arrSchedule.empty());
    EXPECT_EQ(app().GetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("TodayOnwards"), 0), 1);
    ASSERT_TRUE(m_sheet->SetActivePage(0));
    EXPECT_TRUE(child<QCheckBox>("todayOnwards")->isChecked());
    // One day again, so both the box and the entry mode were applied to the new load.
    EXPECT_EQ(page().Schedule().m_nScheduleCount, 1);
}

TEST_F(HomeAwayPageTest, TheEntryCommandsFollowTheSelectedDayAndTheCalendarUpdateStaysOff) {
    addHomeRow(QDate(2024, 3, 10), 1);
    open();
    // newEntry is enabled even on a day that has a record; there it is merely hidden in favour of
    // modifyEntry.
    for (const char* name : {"newEntry", "modifyEntry", "deleteEntry"})
        EXPECT_TRUE(child(name)->isEnabled()) << name;
    EXPECT_TRUE(child("modifyEntry")->isVisibleTo(m_page));
    selectDay(QDate(2024, 3, 11));
    EXPECT_TRUE(child("newEntry")->isVisibleTo(m_page));
    EXPECT_FALSE(child("deleteEntry")->isEnabled());
    EXPECT_FALSE(child("updateGoogleCalendar")->isEnabled());
    EXPECT_TRUE(child("find")->isEnabled());
    // Stays off until a search has found something, and none has run yet.
    EXPECT_FALSE(child("findNext")->isEnabled());
}

TEST_F(HomeAwayPageTest, FindSelectsEachMatchThenTellsThereAreNoMore) {
    addHomeRow(QDate(2024, 1, 7), 112);
    addHomeRow(QDate(2024, 2, 4), 45);
    addHomeRow(QDate(2024, 5, 5), 120);
    open();
    // Set up before OnFind(), because the dialog is filled in and accepted while that call is
    // still running.
    whenShown<CDBFindDlg>([](CDBFindDlg& dialog) {
        EXPECT_FALSE(dialog.findChild<QRadioButton*>(QStringLiteral("findDateChoice"))->isEnabled());
        dialog.findChild<QRadioButton*>(QStringLiteral("findNumberChoice"))->click();
        // The digits may stand anywhere in the number: "12" finds 112 in January and 120 in May
        // and passes over 45. The January match comes first although 10 March is selected, so the
        // search does not begin at the selected day.
        dialog.findChild<QLineEdit*>(QStringLiteral("findNumber"))->setText(QStringLiteral("12"));
        dialog.accept();
    });
    page().OnFind();
    EXPECT_EQ(page().CurrentDate(), QDate(2024, 1, 7));
    EXPECT_EQ(calendar().GetCurSel(), QDate(2024, 1, 7));
    EXPECT_EQ(child<QComboBox>("month")->currentIndex(), 0);
    EXPECT_TRUE(child("findNext")->isEnabled());
    child("findNext")->click();
    EXPECT_EQ(page().CurrentEntry()->TalkNumber, 120);
    EXPECT_TRUE(shown().isEmpty());
    child("findNext")->click();
    EXPECT_EQ(shown(), QStringList{kNoMore});
    EXPECT_FALSE(child("findNext")->isEnabled());

    page().StartFind(0, 0, QStringLiteral("nobody"), 0);
    EXPECT_EQ(shown(), QStringList{kNoneFound});
    EXPECT_FALSE(child("findNext")->isEnabled());
}

TEST_F(HomeAwayPageTest, ASingleMatchIsSelectedOnceThenFindNextReportsNoMore) {
    addHomeRow(QDate(2024, 1, 7), 1, QStringLiteral("Adam"));
    addHomeRow(QDate(2024, 2, 4), 2, QStringLiteral("Bob"));
    open();
    // The lower-case text finds "Bob", so case does not count in a name. The only match is
    // selected without a message; that there are no more is told when findNext is pressed.
    page().StartFind(0, 0, QStringLiteral("bob"), 0);
    EXPECT_EQ(page().CurrentDate(), QDate(2024, 2, 4));
    EXPECT_TRUE(shown().isEmpty());
    child("findNext")->click();
    EXPECT_EQ(shown(), QStringList{kNoMore});
    EXPECT_EQ(page().CurrentDate(), QDate(2024, 2, 4));
}

TEST_F(HomeAwayPageTest, MonthAndYearBoxesKeepTheDayWhereItExists) {
    open();
    // The 31st does not exist in February, so the day drops to the month's last: the 29th in 2024,
    // a leap year, and then the 28th in 2023.
    selectDay(QDate(2024, 1, 31));
    auto* month = child<QComboBox>("month");
    month->setCurrentIndex(1);
    Q_EMIT month->activated(1);
    EXPECT_EQ(page().CurrentDate(), QDate(2024, 2, 29));
    EXPECT_EQ(calendar().GetCurSel(), QDate(2024, 2, 29));
    auto* year = child<QComboBox>("year");
    EXPECT_EQ(year->currentText(), QStringLiteral("2024"));
    // The box begins at 1980, so the index is the year less 1980, here 43. Its 71 entries reach
    // 2050.
    year->setCurrentIndex(2023 - 1980);
    Q_EMIT year->activated(2023 - 1980);
    EXPECT_EQ(page().CurrentDate(), QDate(2023, 2, 28));
    EXPECT_EQ(year->count(), 71);
    EXPECT_EQ(month->count(), 12);
}

TEST_F(HomeAwayPageTest, TheMonthArrowsTakeTheDayAlongWithTheBoxesAndTheSummary) {
    addHomeRow(QDate(2024, 4, 10), 12, QStringLiteral("John Brown"), QStringLiteral("North"));
    open();
    auto* month = child<QComboBox>("month");
    auto* year = child<QComboBox>("year");
    // Clicks the middle of an arrow. The geometry is worked out anew for each click, since the
    // shown month and year change with every one.
    const auto arrow = [this](bool next) {
        const CMonthCalendarGeometry geometry(calendar().rect(), calendar().ShownYear(),
                                              calendar().ShownMonth(), calendar().locale().firstDayOfWeek());
        QTest::mouseClick(&calendar(), Qt::LeftButton, {},
                          (next ? geometry.NextButton() : geometry.PrevButton()).center());
    };
    arrow(true);
    EXPECT_EQ(page().CurrentDate(), QDate(2024, 4, 10));
    EXPECT_EQ(month->currentIndex(), 3);
    ASSERT_NE(page().CurrentEntry(), nullptr);
    EXPECT_TRUE(child<CGridCtrl>("summaryGrid")->isVisibleTo(m_page));
    EXPECT_EQ(child<CGridCtrl>("summaryGrid")->GetItemText(0, 1), QStringLiteral("John Brown"));

    // One step back from January crosses into the year before, so the year box has to follow as
    // well as the month box.
    selectDay(QDate(2024, 1, 31));
    arrow(false);
    EXPECT_EQ(page().CurrentDate(), QDate(2023, 12, 31));
    EXPECT_EQ(calendar().GetCurSel(), QDate(2023, 12, 31));
    EXPECT_EQ(month->currentIndex(), 11);
    EXPECT_EQ(year->currentText(), QStringLiteral("2023"));
    EXPECT_EQ(page().CurrentEntry(), nullptr);
    EXPECT_TRUE(child<QLabel>("noSummary")->isVisibleTo(m_page));
    // The first click gives 31 January, which exists; only the second has to shorten the day.
    arrow(true);
    arrow(true);
    EXPECT_EQ(page().CurrentDate(), QDate(2024, 2, 29)) << "the month's last day stands in for the 31st";
    EXPECT_EQ(month->currentIndex(), 1);
    EXPECT_EQ(year->currentText(), QStringLiteral("2024"));
}

TEST_F(HomeAwayPageTest, AFailedLoadShowsTheErrorAndKeepsWhatWasRead) {
    addHomeRow(QDate(2024, 3, 3), 1);
    addAwayTalk(QDate(2024, 3, 24), QStringLiteral("South"), QStringLiteral("A"), 3);
    // Loading inserts a home row for a day that has only an away talk, here 24 March, and this
    // trigger makes that insert fail. It has to come after addHomeRow(), whose insert it would
    // refuse too.
    rawSql("CREATE TRIGGER refuse BEFORE INSERT ON [Home Talks] BEGIN SELECT RAISE(ABORT, 'no room'); END;");
    open();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().front().icon, MsgIcon::Error);
    // 3 March stays loaded; the 24th, whose home row was refused, is not counted.
    EXPECT_EQ(page().Schedule().m_nScheduleCount, 1);
}
