/*
 * Checks the dialog that makes placeholder rows for each meeting day in a period, for home talks,
 * away talks or both. Stored settings are written before the dialog is opened, because it takes
 * its first choices from them; the test then changes the widgets by name and accepts. Accepting
 * checks the meeting day, saves the choices and inserts the rows, so the tests look at the
 * settings, the two talk tables and the recorded messages.
 */
#include "CreateUnassignedDatesDlg.h"
#include "ScheduleFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

namespace {
class CreateUnassignedDatesDlgTest : public ScheduleTest {
protected:
    void TearDown() override {
        m_dialog.reset();
        ScheduleTest::TearDown();
    }
    CCreateUnassignedDatesDlg& open() {
        m_dialog = std::make_unique<CCreateUnassignedDatesDlg>();
        m_dialog->show();
        QApplication::processEvents();
        return *m_dialog;
    }
    // Reports a widget that is not found under its name, so a renamed child shows up in the test
    // output by that name.
    template <typename T> T* child(const char* name) {
        T* widget = m_dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Either date can drag the other along to keep them in order. As long as start is not after
    // end, the second call leaves the first one's value alone.
    void setPeriod(const QDate& start, const QDate& end) {
        child<QDateEdit>("endDate")->setDate(end);
        child<QDateEdit>("startDate")->setDate(start);
    }
    // The fallback -9 is no value the dialog stores, so it tells an entry that was never written
    // from one saved as 0.
    int setting(const char* section, const char* entry) {
        return app().GetNumberSetting(QString::fromLatin1(section), QString::fromLatin1(entry), -9);
    }
    std::unique_ptr<CCreateUnassignedDatesDlg> m_dialog;
};

TEST_F(CreateUnassignedDatesDlgTest, OpensWithTheStoredChoicesAndSundayFirst) {
    // The number is also the index in the list, which begins with Sunday as 0, so 6 selects
    // Saturday.
    app().SetNumberSetting(QStringLiteral("TalksSummarySetup"), QStringLiteral("TalkMeetingDay"), 6);
    app().SetNumberSetting(QStringLiteral("CreateUnassignedDates"), QStringLiteral("CreateAwayEntry"), 1);
    open();
    auto* day = child<QComboBox>("meetingDay");
    ASSERT_EQ(day->count(), 7);
    EXPECT_EQ(day->itemText(0), QStringLiteral("Sunday"));
    EXPECT_EQ(day->itemText(6), QStringLiteral("Saturday"));
    EXPECT_EQ(day->currentIndex(), 6);
    EXPECT_TRUE(child<QCheckBox>("createHome")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("homeToBeArranged")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("createAway")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("awayToBeArranged")->isChecked());
    EXPECT_EQ(child<QDateEdit>("startDate")->date(), today());
    EXPECT_EQ(child<QDateEdit>("startDate")->displayFormat(), QStringLiteral("MMMM dd yyyy"));
    // The checks of a group are usable while its create check is ticked.
    EXPECT_TRUE(child<QCheckBox>("awayTentative")->isEnabled());
    child<QCheckBox>("createAway")->click();
    EXPECT_FALSE(child<QCheckBox>("awayTentative")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("awayToBeArranged")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>("homeTentative")->isEnabled());
}

TEST_F(CreateUnassignedDatesDlgTest, TheDatesKeepTheirOrder) {
    open();
    setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 10));
    // The date just changed wins and the other follows. A start of 20 March pulls the end up from
    // the 10th to the 20th, and an end of 5 March then pulls the start down to the 5th.
    child<QDateEdit>("startDate")->setDate(QDate(2024, 3, 20));
    EXPECT_EQ(child<QDateEdit>("endDate")->date(), QDate(2024, 3, 20));
    child<QDateEdit>("endDate")->setDate(QDate(2024, 3, 5));
    EXPECT_EQ(child<QDateEdit>("startDate")->date(), QDate(2024, 3, 5));
}

TEST_F(CreateUnassignedDatesDlgTest, OkSavesTheSettingsAndMakesThePlaceholders) {
    open();
    // With no day stored the meeting day is Sunday, and the period holds three of them: 17, 24 and
    // 31 March. The last one is the end date itself, so the end belongs to the period.
    setPeriod(QDate(2024, 3, 11), QDate(2024, 3, 31));
    child<QCheckBox>("homeTentative")->setChecked(true);
    child<QCheckBox>("createAway")->click();
    m_dialog->accept();
    EXPECT_EQ(m_dialog->result(), IDOK);
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_EQ(rows("SELECT [Last Given], [Talk Number], [Tentative] FROM [Home Talks] ORDER BY [Last Given]"),
              QStringList({"2024-03-17 00:00:00|1000|1", "2024-03-24 00:00:00|1000|1",
                           "2024-03-31 00:00:00|1000|1"}));
    // The away rows have an empty talk number because their "to be arranged" check was left off;
    // the home rows have it on by default and get talk 1000.
    EXPECT_EQ(rows("SELECT [Talk Date], [Talk Number] FROM [Away Talks] ORDER BY [Talk Date]"),
              QStringList({"2024-03-17 00:00:00|", "2024-03-24 00:00:00|", "2024-03-31 00:00:00|"}));
    EXPECT_EQ(setting("TalksSummarySetup", "TalkMeetingDay"), 0);
    EXPECT_EQ(setting("CreateUnassignedDates", "CreateAwayEntry"), 1);
    EXPECT_EQ(setting("CreateUnassignedDates", "CreateHomeEntry"), 1);
    EXPECT_EQ(setting("CreateUnassignedDates", "DefaultAwayEntry"), 0);
    EXPECT_EQ(setting("CreateUnassignedDates", "DefaultHomeEntry"), 1);
}

TEST_F(CreateUnassignedDatesDlgTest, WithBothChecksClearedOkOnlySavesTheSettings) {
    open();
    setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // The away check is off unless a setting turns it on, so this one click leaves nothing to
    // create. The choices are saved all the same.
    child<QCheckBox>("createHome")->click();
    m_dialog->accept();
    EXPECT_EQ(m_dialog->result(), IDOK);
    EXPECT_EQ(rows("SELECT id FROM [Home Talks]"), QStringList());
    EXPECT_EQ(rows("SELECT id FROM [Away Talks]"), QStringList());
    EXPECT_EQ(setting("CreateUnassignedDates", "CreateHomeEntry"), 0);
}

// 9 matches no line of the list, so nothing is selected. The refusal comes before anything is
// saved: the bad 9 is still stored, and the create entry still gives the fallback -9.
TEST_F(CreateUnassignedDatesDlgTest, AStoredDayOutsideTheWeekSelectsNoneAndOkRefuses) {
    app().SetNumberSetting(QStringLiteral("TalksSummarySetup"), QStringLiteral("TalkMeetingDay"), 9);
    open();
    EXPECT_EQ(child<QComboBox>("meetingDay")->currentIndex(), -1);
    setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    m_dialog->accept();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 12051);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(rows("SELECT id FROM [Home Talks]"), QStringList());
    EXPECT_EQ(setting("TalksSummarySetup", "TalkMeetingDay"), 9);
    EXPECT_EQ(setting("CreateUnassignedDates", "CreateHomeEntry"), -9);
}

TEST_F(CreateUnassignedDatesDlgTest, AFailedInsertIsShownAndTheLaterDatesAreMade) {
    // Both 10 and 17 March are Sundays, and the trigger refuses only the first. One failure is
    // reported, the loop goes on to the 17th, and the dialog still closes with OK.
    rawSql("CREATE TRIGGER refuse BEFORE INSERT ON [Home Talks] WHEN NEW.[Last Given] LIKE '2024-03-10%' "
           "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
    open();
    setPeriod(QDate(2024, 3, 10), QDate(2024, 3, 17));
    m_dialog->accept();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_TRUE(messages().requests()[0].text.contains(QStringLiteral("disk is full")));
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
    EXPECT_EQ(rows("SELECT [Last Given] FROM [Home Talks]"), QStringList({"2024-03-17 00:00:00"}));
    EXPECT_EQ(m_dialog->result(), IDOK);
}
} // namespace
