/*
 * Checks that adding, editing and deleting journal entries keeps four things in step: the Journal
 * table, the page's records by day, the tool tip text and the bold days of the calendar. Rows that
 * must exist beforehand are inserted before open(). Dialog answers and message box answers are
 * queued first, then the page's method is called, which uses them up. Results are read back
 * through day(), rows() and the recorded messages.
 */
#include "JournalEntryDlg.h"
#include "PageFixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace {
const QDate kDay(2024, 3, 10);
// The day records are looked up by ISO date text, so this has to name the same day as kDay.
const QString kKey = QStringLiteral("2024-03-10");

class ScheduleJournalTest : public HomeAwayPageTest {
protected:
    // The defaults describe a plain entry for no particular congregation that is shown on the
    // calendar. An invalid date leaves the date the dialog opened with.
    struct Entry {
        QString congregation = QStringLiteral("(None)");
        QString memo;
        bool important = false;
        bool onCalendar = true;
        QDate date;
    };
    // Fills the next entry dialog and ends it with OK.
    static void answer(const Entry& entry) {
        // Must be set up before the page opens the dialog. The entry is captured by value because
        // the function runs later, when the caller's entry could be gone.
        whenShown<CJournalEntryDlg>([entry](CJournalEntryDlg& dialog) {
            auto* congregation = dialog.findChild<QComboBox*>(QStringLiteral("congregation"));
            // The congregation has to be in the list already; for an unknown name findText gives
            // -1, which clears the choice.
            congregation->setCurrentIndex(congregation->findText(entry.congregation, Qt::MatchExactly));
            dialog.findChild<QComboBox*>(QStringLiteral("memo"))->setEditText(entry.memo);
            dialog.findChild<QCheckBox*>(QStringLiteral("important"))->setChecked(entry.important);
            dialog.findChild<QCheckBox*>(QStringLiteral("showOnCalendar"))->setChecked(entry.onCalendar);
            if (entry.date.isValid())
                dialog.findChild<QDateEdit*>(QStringLiteral("calendarDate"))->setDate(entry.date);
            dialog.accept();
        });
    }
    void add(const QString& memo, const QString& congregation = QStringLiteral("(None)")) {
        Entry entry;
        entry.memo = memo;
        entry.congregation = congregation;
        answer(entry);
        page().OnAddJournalEntry();
    }
    // Writes the row directly, without the page, so the page knows nothing of it until it loads
    // its data. The calendar flag is -1 here, while the page itself writes 1; both count as shown.
    // The returned number is the highest JournalID, which is the new row's.
    int insertRow(const QDate& day, const QString& memo, int flag = 0) {
        exec(QStringLiteral(
                 "INSERT INTO [Journal] ([JournalDateCreate], [JournalDateEdit], [JournalDateCalendar], "
                 "[JournalCalendarFlag], [JournalEntry], [JournalCongregation], [JournalFlag]) "
                 "VALUES (?, ?, ?, -1, ?, '(None)', ?)"),
             {QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(0, 0)), memo,
              flag});
        return app().GetMaxValue(QStringLiteral("[Journal]"), QStringLiteral("[JournalID]"));
    }
    // Looks the record up afresh on each call and gives nullptr for a day without one. Don't keep
    // the pointer across a page call, since an edit or delete can remove the record.
    const CJournalRecord* day(const QString& key = kKey) {
        const auto found = page().JournalDays().constFind(key);
        return found == page().JournalDays().cend() ? nullptr : &*found;
    }
};
} // namespace

// The apostrophes in both texts must reach the table unchanged. The congregation goes in front of
// the entry in the tool tip, which does not happen for "(None)". The calendar date is stored at
// midnight, the creation date with its time.
TEST_F(ScheduleJournalTest, TheFirstEntryOfADayMakesItsRecordToolTipAndMark) {
    addCongregation(QStringLiteral("St. John's"));
    open();
    EXPECT_FALSE(calendar().BoldDays().contains(kDay));
    add(QStringLiteral("Don't forget the 'keys'"), QStringLiteral("St. John's"));
    ASSERT_NE(day(), nullptr);
    EXPECT_EQ(day()->m_arrDayEntries, QStringList(QStringLiteral("Don't forget the 'keys'")));
    EXPECT_EQ(day()->m_strTooltip, QStringLiteral("St. John's: Don't forget the 'keys'"));
    EXPECT_EQ(day()->m_arrDayJournalIDs,
              QList<int>{app().GetMaxValue(QStringLiteral("[Journal]"), QStringLiteral("[JournalID]"))});
    EXPECT_TRUE(calendar().BoldDays().contains(kDay));
    EXPECT_EQ(
        rows("SELECT [JournalEntry], [JournalCongregation], [JournalCalendarFlag], [JournalDateCalendar], "
             "[JournalDateCreate] FROM [Journal]"),
        QStringList(
            QStringLiteral("Don't forget the 'keys'|St. John's|1|2024-03-10 00:00:00|2024-03-10 12:00:00")));
}

// 51 characters are one over the limit, so the tool tip keeps 50 and adds three dots. The next
// entry follows after a line break and leaves the cut one as it was.
TEST_F(ScheduleJournalTest, ALongEntryIsCutInTheToolTip) {
    open();
    add(QString(51, QLatin1Char('x')));
    EXPECT_EQ(day()->m_strTooltip, QString(50, QLatin1Char('x')) + QStringLiteral("..."));
    add(QStringLiteral("second"));
    EXPECT_EQ(day()->m_strTooltip, QString(50, QLatin1Char('x')) + QStringLiteral("...\r\nsecond"));
}

// Index 0 is used three times: the first call is refused, the second deletes "one", and the third
// deletes "two", which has moved up to 0. Each call asks once, hence three messages.
TEST_F(ScheduleJournalTest, DeletingTheLastEntryRemovesTheRecordAndTheMark) {
    insertRow(kDay, QStringLiteral("one"));
    insertRow(kDay, QStringLiteral("two"));
    open();
    messages().pushAnswer(IDNO);
    page().OnDeleteJournalEntry(0);
    EXPECT_EQ(day()->m_arrDayEntries.size(), 2);
    messages().pushAnswer(IDYES);
    page().OnDeleteJournalEntry(0);
    EXPECT_EQ(day()->m_arrDayEntries, QStringList(QStringLiteral("two")));
    EXPECT_EQ(day()->m_strTooltip, QStringLiteral("two"));
    messages().pushAnswer(IDYES);
    page().OnDeleteJournalEntry(0);
    EXPECT_EQ(day(), nullptr);
    EXPECT_FALSE(calendar().BoldDays().contains(kDay));
    EXPECT_TRUE(rows("SELECT * FROM [Journal]").isEmpty());
    EXPECT_EQ(MessageTexts(messages()).size(), 3);
}

// The row stays with its calendar flag at 0, but as it was the day's single entry, the day loses
// its record and its bold mark.
TEST_F(ScheduleJournalTest, ClearingTheToolTipCheckKeepsTheRowButLeavesTheCalendar) {
    const int id = insertRow(kDay, QStringLiteral("one"));
    open();
    Entry entry;
    entry.memo = QStringLiteral("one");
    entry.onCalendar = false;
    answer(entry);
    page().OnEditJournalEntry(0);
    EXPECT_EQ(day(), nullptr);
    EXPECT_FALSE(calendar().BoldDays().contains(kDay));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT [JournalCalendarFlag] FROM [Journal] WHERE [JournalID]=%1").arg(id)),
        QStringList(QStringLiteral("0")));
}

// The edited entry was first on its old day, yet comes after "there" on the new one. The tool tip
// of the new day follows the same order.
TEST_F(ScheduleJournalTest, AnEntryMovedToAnotherDateGoesLastOnThatDay) {
    insertRow(kDay, QStringLiteral("one"));
    insertRow(kDay, QStringLiteral("two"));
    insertRow(QDate(2024, 3, 20), QStringLiteral("there"));
    open();
    Entry entry;
    entry.memo = QStringLiteral("moved");
    entry.important = true;
    entry.date = QDate(2024, 3, 20);
    answer(entry);
    page().OnEditJournalEntry(0);
    EXPECT_EQ(day()->m_arrDayEntries, QStringList(QStringLiteral("two")));
    EXPECT_EQ(day(QStringLiteral("2024-03-20"))->m_arrDayEntries, QStringList({"there", "moved"}));
    EXPECT_EQ(day(QStringLiteral("2024-03-20"))->m_strTooltip, QStringLiteral("there\r\nmoved"));
}

// The loop includes 100, so there are 101 entries and the last has index 100. The edit goes
// through the calendar's signal to show that a three-digit index arrives whole: "entry 0" must
// stay, and the row with the highest JournalID must change.
TEST_F(ScheduleJournalTest, TheHundredAndFirstEntryIsEditedByItsOwnIndex) {
    for (int i = 0; i <= 100; ++i)
        insertRow(kDay, QStringLiteral("entry %1").arg(i));
    open();
    ASSERT_EQ(day()->m_arrDayEntries.size(), 101);
    Entry entry;
    entry.memo = QStringLiteral("changed");
    answer(entry);
    Q_EMIT calendar().journalCommand(CMyMonthCalCtrl::EditJournalEntry, 100);
    EXPECT_EQ(day()->m_arrDayEntries.size(), 101);
    EXPECT_EQ(day()->m_arrDayEntries.at(100), QStringLiteral("changed"));
    EXPECT_EQ(day()->m_arrDayEntries.at(0), QStringLiteral("entry 0"));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM [Journal]"), QStringList(QStringLiteral("101")));
    EXPECT_EQ(rows("SELECT [JournalEntry] FROM [Journal] ORDER BY [JournalID] DESC").front(),
              QStringLiteral("changed"));
    EXPECT_TRUE(MessageTexts(messages()).isEmpty());
}

TEST_F(ScheduleJournalTest, AFailingStatementLeavesTheDaysAsTheyWere) {
    insertRow(kDay, QStringLiteral("one"));
    open();
    // The triggers come after insertRow, which the first of them would refuse as well.
    // RAISE(ABORT) makes the statement fail with the text "locked", which is looked for in the
    // messages below.
    rawSql("CREATE TRIGGER refuseAdd BEFORE INSERT ON [Journal] BEGIN SELECT RAISE(ABORT, 'locked'); END;");
    rawSql("CREATE TRIGGER refuseEdit BEFORE UPDATE ON [Journal] BEGIN SELECT RAISE(ABORT, 'locked'); END;");
    rawSql(
        "CREATE TRIGGER refuseDelete BEFORE DELETE ON [Journal] BEGIN SELECT RAISE(ABORT, 'locked'); END;");
    add(QStringLiteral("new"));
    Entry entry;
    entry.memo = QStringLiteral("changed");
    answer(entry);
    page().OnEditJournalEntry(0);
    messages().pushAnswer(IDYES);
    page().OnDeleteJournalEntry(0);
    EXPECT_EQ(day()->m_arrDayEntries, QStringList(QStringLiteral("one")));
    EXPECT_EQ(day()->m_strTooltip, QStringLiteral("one"));
    int errors = 0;
    // The delete also asks its question first, so the count takes just the error messages that
    // carry the trigger's text: one each for add, edit and delete.
    for (const MessageRequest& request : messages().requests())
        if (request.icon == MsgIcon::Error && request.text.contains(QStringLiteral("locked"))) ++errors;
    EXPECT_EQ(errors, 3);
}

// One row is flagged with -1 and one is not. Both submenus list the entries in the order they were
// inserted, so the picture belongs to index 1 and not to index 0.
TEST_F(ScheduleJournalTest, TheMenuShowsItsPicturesAndMarksFlaggedEntries) {
    insertRow(kDay, QStringLiteral("plain"));
    insertRow(kDay, QStringLiteral("important"), -1);
    open();
    QMenu* shownMenu = nullptr;
    QObject::connect(&calendar(), &CMyMonthCalCtrl::journalMenuAboutToShow,
                     [&shownMenu](QMenu* menu) { shownMenu = menu; });
    const QPoint at = calendar().DayRect(kDay).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, calendar().mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    // sendEvent delivers the press before it returns, so the connected function has already stored
    // the menu when it is checked.
    QApplication::sendEvent(&calendar(), &press);
    ASSERT_NE(shownMenu, nullptr);
    const QList<QAction*> items = shownMenu->actions();
    ASSERT_EQ(items.size(), 3);
    for (QAction* item : items)
        EXPECT_FALSE(item->icon().isNull());
    for (QMenu* submenu : {items[1]->menu(), items[2]->menu()}) {
        ASSERT_EQ(submenu->actions().size(), 2);
        EXPECT_TRUE(submenu->actions()[0]->icon().isNull());
        EXPECT_FALSE(submenu->actions()[1]->icon().isNull());
    }
    shownMenu->close();
}
