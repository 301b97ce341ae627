/*
 * Tests the month calendar: selecting days, the journal menu on a right click, the arrows, the
 * range and the tool tip that follows the pointer. The fixture shows a calendar of fixed size, and
 * tests find a day's position with DayRect, send mouse events there and read the selection, the
 * signals or the menu found by object name. Day() builds the journal records, which reach the
 * calendar in a map keyed by DayKey. The last test checks the multi-line tip control by itself.
 */
#include "MultilineToolTipCtrl.h"
#include "MyMonthCalCtrl.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The test clock's today, 9 March 2024, is selected at first.
const QDate kToday(2024, 3, 9);

class MonthCalendarTest : public AppTest {
protected:
    // The calendar is created after the base set-up and destroyed before the base tear-down, so it
    // lives wholly inside the test environment.
    void SetUp() override {
        AppTest::SetUp();
        m_calendar = std::make_unique<CMyMonthCalCtrl>();
        m_calendar->resize(300, 240);
        m_calendar->show();
    }
    void TearDown() override {
        m_calendar.reset();
        AppTest::TearDown();
    }
    // The centre of the day's cell in calendar coordinates, as the mouse helpers need it.
    QPoint At(const QDate& date) const { return m_calendar->DayRect(date).center(); }
    void RightClick(const QDate& date) {
        QTest::mouseClick(m_calendar.get(), Qt::RightButton, Qt::NoModifier, At(date));
    }
    // Null as long as the calendar has no such menu, which is how a test sees that a right click
    // opened none.
    QMenu* Menu() const { return m_calendar->findChild<QMenu*>(QStringLiteral("journalMenu")); }
    // Returns null without a journal menu too, so a test can assert on the result alone.
    QMenu* Submenu(const char* name) const {
        return Menu() ? Menu()->findChild<QMenu*>(QLatin1String(name)) : nullptr;
    }
    void Move(const QPoint& point) { QTest::mouseMove(m_calendar.get(), point); }

    std::unique_ptr<CMyMonthCalCtrl> m_calendar;
};

// The three lists run in parallel: one index names the congregation, text and id of the same
// entry. Ids count from 1. The tool tip text ends each entry with a line break, so "Visit" and
// "Phone" give "Visit\r\nPhone\r\n", with a break left at the end.
CJournalRecord Day(const QList<std::pair<QString, QString>>& entries) {
    CJournalRecord record;
    int id = 1;
    for (const auto& [congregation, text] : entries) {
        record.m_arrDayCongregations.append(congregation);
        record.m_arrDayEntries.append(text);
        record.m_arrDayJournalIDs.append(id++);
        record.m_strTooltip += text + QStringLiteral("\r\n");
    }
    return record;
}
} // namespace

TEST_F(MonthCalendarTest, DayKeyHasTwoDigitMonthAndDay) {
    EXPECT_EQ(CMyMonthCalCtrl::DayKey(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
    EXPECT_EQ(m_calendar->GetCurSel(), kToday);
}

TEST_F(MonthCalendarTest, RightClickOnADayThatIsNotSelectedShowsNoMenu) {
    // 10 March is not the selected day, and the right click does not select it either.
    RightClick(kToday.addDays(1));
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_EQ(m_calendar->GetCurSel(), kToday);
}

TEST_F(MonthCalendarTest, SelectedDayWithoutEntriesShowsTheGreyedNotice) {
    const JournalDayMap days;
    m_calendar->SetDayInfoMap(&days);
    RightClick(kToday);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(Menu()->isVisible());
    EXPECT_EQ(Menu()->actions().value(0)->text(), QStringLiteral("Add journal entry"));
    // Without entries both submenus still exist, and each holds a single disabled item with the
    // notice.
    for (const char* name : {"editJournalMenu", "deleteJournalMenu"}) {
        ASSERT_NE(Submenu(name), nullptr) << name;
        const QList<QAction*> items = Submenu(name)->actions();
        ASSERT_EQ(items.size(), 1) << name;
        EXPECT_EQ(items[0]->text(), QStringLiteral("No calendar journal entries for this date.")) << name;
        EXPECT_FALSE(items[0]->isEnabled()) << name;
    }
    Menu()->close();
}

TEST_F(MonthCalendarTest, EntriesAreListedWithTheirCongregationAndCut) {
    // Sixty characters are over the limit of 50 and fifty are exactly on it, so one text is cut
    // and the other stays whole.
    const QString sixty = QString(60, QLatin1Char('x'));
    const QString fifty = QString(50, QLatin1Char('y'));
    JournalDayMap days;
    days.insert(CMyMonthCalCtrl::DayKey(kToday), Day({{QStringLiteral("North"), sixty},
                                                      {QStringLiteral("(None)"), QStringLiteral("Call back")},
                                                      {QStringLiteral("South"), fifty}}));
    m_calendar->SetDayInfoMap(&days);
    RightClick(kToday);
    ASSERT_NE(Submenu("editJournalMenu"), nullptr);
    QStringList texts;
    for (QAction* item : Submenu("editJournalMenu")->actions())
        texts << item->text();
    // The limit counts the entry's text alone: "North: " comes before 50 characters and the dots.
    // The congregation "(None)" gives no prefix.
    const QStringList expected = {QStringLiteral("North: ") + QString(50, QLatin1Char('x')) +
                                      QStringLiteral("..."),
                                  QStringLiteral("Call back"), QStringLiteral("South: ") + fifty};
    EXPECT_EQ(texts, expected);
    Menu()->close();
}

TEST_F(MonthCalendarTest, MenuItemsReportTheirKindAndEntry) {
    // With a hundred entries or more, edit and delete items still differ.
    QList<std::pair<QString, QString>> entries;
    for (int i = 0; i < 120; ++i)
        entries.append({QStringLiteral("(None)"), QStringLiteral("Entry %1").arg(i)});
    JournalDayMap days;
    days.insert(CMyMonthCalCtrl::DayKey(kToday), Day(entries));
    m_calendar->SetDayInfoMap(&days);
    // The signal carries the kind of command first and the index of the entry, counted from 0,
    // second.
    QSignalSpy spy(m_calendar.get(), &CMyMonthCalCtrl::journalCommand);

    struct Case {
        const char* menu;
        int item;
        int command;
    };
    // The same index 110 is tried in both submenus, and must come back with a different command
    // but the same entry.
    for (const Case& c : {Case{"editJournalMenu", 110, CMyMonthCalCtrl::EditJournalEntry},
                          Case{"deleteJournalMenu", 110, CMyMonthCalCtrl::DeleteJournalEntry},
                          Case{"deleteJournalMenu", 0, CMyMonthCalCtrl::DeleteJournalEntry}}) {
        // The menu is opened anew in each round, since the previous round closed it.
        RightClick(kToday);
        ASSERT_NE(Submenu(c.menu), nullptr);
        Submenu(c.menu)->actions().value(c.item)->trigger();
        ASSERT_FALSE(spy.isEmpty()) << c.menu;
        // Taking the signal out empties the spy, so the next round starts clean and the check for
        // exactly one signal after the loop holds.
        const QList<QVariant> signal = spy.takeLast();
        EXPECT_EQ(signal.value(0).toInt(), c.command) << c.menu;
        EXPECT_EQ(signal.value(1).toInt(), c.item) << c.menu;
        Menu()->close();
        QCoreApplication::processEvents();
        // A plain processEvents call may leave deferred deletions pending. They are forced here,
        // so that the lookup by name in the next round cannot find an old menu that is still
        // waiting to be deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    RightClick(kToday);
    Menu()->actions().value(0)->trigger();
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0].value(0).toInt(), CMyMonthCalCtrl::AddJournalEntry);
    Menu()->close();
}

TEST_F(MonthCalendarTest, ClickOnTheLockedDateChangesNothing) {
    const QDate locked = kToday.addDays(2);
    // Locks 11 March; a click there neither selects the day nor sends a signal.
    m_calendar->SetLockedDate(locked);
    QSignalSpy spy(m_calendar.get(), &CMyMonthCalCtrl::selectionChanged);
    QTest::mouseClick(m_calendar.get(), Qt::LeftButton, Qt::NoModifier, At(locked));
    EXPECT_EQ(m_calendar->GetCurSel(), kToday);
    EXPECT_TRUE(spy.isEmpty());

    const QDate other = kToday.addDays(3);
    QTest::mouseClick(m_calendar.get(), Qt::LeftButton, Qt::NoModifier, At(other));
    EXPECT_EQ(m_calendar->GetCurSel(), other);
    // The single signal comes from the unlocked day, which shows that the click on the locked one
    // was refused and not merely missed.
    ASSERT_EQ(spy.size(), 1);
}

TEST_F(MonthCalendarTest, TheArrowsTakeTheSelectionToTheSameDayAndReportIt) {
    QSignalSpy spy(m_calendar.get(), &CMyMonthCalCtrl::selectionChanged);
    // The geometry is worked out anew for each click from the month then shown, because every
    // press changes that month. It takes the calendar's own rectangle and first weekday, so the
    // buttons lie where the calendar has them.
    const auto arrow = [this](bool next) {
        const CMonthCalendarGeometry geometry(m_calendar->rect(), m_calendar->ShownYear(),
                                              m_calendar->ShownMonth(),
                                              m_calendar->locale().firstDayOfWeek());
        QTest::mouseClick(m_calendar.get(), Qt::LeftButton, {},
                          (next ? geometry.NextButton() : geometry.PrevButton()).center());
    };
    arrow(false);
    EXPECT_EQ(m_calendar->ShownMonth(), 2);
    // From 9 March the selection goes to 9 February, and not just the page.
    EXPECT_EQ(m_calendar->GetCurSel(), QDate(2024, 2, 9));
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0].value(0).toDate(), QDate(2024, 2, 9));
    // Within the range: the first day allowed stands in for a day before it.
    m_calendar->SetRange(QDate(2024, 1, 20), QDate(2024, 12, 31));
    arrow(false);
    // One month before 9 February is 9 January, which lies before the range, so 20 January is
    // taken.
    EXPECT_EQ(m_calendar->GetCurSel(), QDate(2024, 1, 20));
    // The second signal belongs to the arrow. Setting the range sent none, as 9 February was
    // inside it.
    EXPECT_EQ(spy.size(), 2);
}

TEST_F(MonthCalendarTest, DaysOfTheNeighbouringMonthsAreDays) {
    // 1 March 2024 is a Friday: the first row starts in February.
    const MonthHit first = m_calendar->HitTest(m_calendar->DayRect(QDate(2024, 2, 29)).center());
    ASSERT_TRUE(first.IsDay());
    // An offset of -1 means the month before the one shown.
    EXPECT_EQ(first.monthOffset, -1);
    QTest::mouseClick(m_calendar.get(), Qt::LeftButton, Qt::NoModifier, At(QDate(2024, 2, 29)));
    EXPECT_EQ(m_calendar->GetCurSel(), QDate(2024, 2, 29));
    // Selecting a day of the neighbouring month also turns the page to that month.
    EXPECT_EQ(m_calendar->ShownMonth(), 2);
}

TEST_F(MonthCalendarTest, DoubleClickReportsItsPosition) {
    QSignalSpy spy(m_calendar.get(), &CMyMonthCalCtrl::dayDoubleClicked);
    // The signal carries the point and not the date; the date is read from the selection, which
    // the double click has moved to 10 March.
    const QPoint point = At(kToday.addDays(1));
    QTest::mouseDClick(m_calendar.get(), Qt::LeftButton, Qt::NoModifier, point);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0].value(0).toPoint(), point);
    EXPECT_EQ(m_calendar->GetCurSel(), kToday.addDays(1));
}

TEST_F(MonthCalendarTest, ToolTipFollowsTheDaysWithRecords) {
    JournalDayMap days;
    days.insert(CMyMonthCalCtrl::DayKey(kToday), Day({{QStringLiteral("North"), QStringLiteral("Visit")},
                                                      {QStringLiteral("South"), QStringLiteral("Phone")}}));
    m_calendar->SetDayInfoMap(&days);
    CMultilineToolTipCtrl& tip = m_calendar->ToolTip();

    Move(At(kToday));
    EXPECT_TRUE(tip.IsActive());
    // The record's text has Windows line breaks and one at its end. The tip joins the lines with a
    // single "\n" and drops the empty last one.
    EXPECT_EQ(tip.GetText(m_calendar.get()), QStringLiteral("Visit\nPhone"));
    // Sent by hand, so the test need not wait for the hover delay.
    QHelpEvent help(QEvent::ToolTip, At(kToday), m_calendar->mapToGlobal(At(kToday)));
    QApplication::sendEvent(m_calendar.get(), &help);
    ASSERT_TRUE(tip.TipWindow()->isVisible());
    EXPECT_EQ(tip.TipWindow()->text(), QStringLiteral("Visit\nPhone"));

    // A pointer that did not move leaves the tip as it is.
    tip.Activate(true);
    // The text "kept" serves as a marker: had the calendar refreshed the tip for the same
    // position, the day's text would have replaced it.
    tip.UpdateTipText(QStringLiteral("kept"), m_calendar.get());
    Move(At(kToday));
    EXPECT_EQ(tip.GetText(m_calendar.get()), QStringLiteral("kept"));

    // 10 March has no record, so the tip is switched off and its open window hidden.
    Move(At(kToday.addDays(1)));
    EXPECT_FALSE(tip.IsActive());
    EXPECT_FALSE(tip.TipWindow()->isVisible());
}

TEST(MultilineToolTipTest, EmptyLinesDropAndTheWidthIsTheLongestLine) {
    QWidget tool;
    CMultilineToolTipCtrl tip(&tool);
    tip.AddTool(&tool, QStringLiteral("A\r\n\r\nBB"));
    EXPECT_EQ(tip.GetText(&tool), QStringLiteral("A\nBB"));
    const QFontMetrics metrics(tip.TipWindow()->font());
    // The width is measured in the tip window's own font, where "BB" is the longer line.
    EXPECT_EQ(tip.GetMaxTipWidth(&tool), metrics.horizontalAdvance(QStringLiteral("BB")));
    // A run of "\r" and "\n" in any order counts as one break, and breaks at the start or end add
    // no line.
    EXPECT_EQ(CMultilineToolTipCtrl::SplitLines(QStringLiteral("\n\rone\r\r\ntwo\n")),
              QStringList({QStringLiteral("one"), QStringLiteral("two")}));

    // The tip window is as wide as its longest line, on as many lines.
    tip.ShowTip(&tool, QPoint(10, 10));
    const QLabel* window = tip.TipWindow();
    EXPECT_GE(window->width(), metrics.horizontalAdvance(QStringLiteral("BB")));
    // Leaves under 20 pixels for margins and frame, so a window of some larger default width would
    // fail.
    EXPECT_LT(window->width(), metrics.horizontalAdvance(QStringLiteral("BB")) + 20);
    EXPECT_GE(window->height(), 2 * metrics.height());
}
