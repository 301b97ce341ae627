/*
 * Works the journal maintenance page as a user would, with clicks and keys inside a real property
 * sheet, and compares the grid, the stored sort settings and the Journal table afterwards. Two
 * ways of counting rows meet here: the grid's own methods count the heading as row 0, while the Qt
 * model and view start at the first data row. A click that opens the entry dialog blocks until the
 * dialog closes, so answerEntry or OnNextModal has to come before it. In the same way storeSort
 * comes before activate, which loads and sorts the rows.
 */
#include "JournalMaintPage.h"
#include "GridCtrl.h"
#include "JournalEntryDlg.h"
#include "JournalFixture.h"
#include "JournalGrid.h"
#include "MFCPropertySheet.h"

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <ctime>
#include <string>

namespace {

QDateTime day(int month, int dayOfMonth, int hour = 9) {
    return QDateTime(QDate(2024, month, dayOfMonth), QTime(hour, 0));
}

// What the test does in the entry dialog.
struct Entry {
    QString congregation;
    QString memo;
    bool important = false;
};

class JournalMaintPageTest : public JournalTest {
protected:
    void SetUp() override {
        JournalTest::SetUp();
        addCongregation(QStringLiteral("St. John's"));
        addCongregation(QStringLiteral("North"));
    }
    void TearDown() override {
        m_sheet.reset();
        JournalTest::TearDown();
    }
    // Shows the sheet with the journal page first, or shows the page again.
    void activate() {
        if (!m_sheet) {
            m_sheet = std::make_unique<CMFCPropertySheet>(QStringLiteral("Database Maintenance"));
            m_page = new CJournalMaintPage;
            m_sheet->AddPage(m_page);
            m_sheet->AddPage(new CMFCPropertyPage(QStringLiteral("Other")));
            m_sheet->resize(700, 400);
            m_sheet->show();
            return;
        }
        // Leaving for the other page and coming back makes the journal page load its rows again,
        // which is how the tests see changes made behind its back.
        m_sheet->SetActivePage(1);
        m_sheet->SetActivePage(0);
    }
    CGridCtrl& grid() { return *m_page->Grid(); }
    QPushButton* button(const char* name) {
        return m_page->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Skips the heading in row 0, so a position in the returned list is one less than the grid
    // row.
    QStringList column(int col) {
        QStringList texts;
        for (int row = 1; row < grid().GetRowCount(); ++row)
            texts << grid().GetItemText(row, col);
        return texts;
    }
    QStringList memos() { return column(CJournalGrid::MemoColumn); }
    void clickHeading(int col) {
        QHeaderView* header = grid().horizontalHeader();
        // The middle of the heading keeps clear of its edges, where a press would start resizing
        // the column. The position is relative to the viewport, which is also the widget that must
        // receive the click.
        const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // Takes a grid row and turns it into a model row: grid row 3 is model row 2.
    QPoint cellCentre(int row) {
        return grid().visualRect(grid().model()->index(row - 1, CJournalGrid::CongregationColumn)).center();
    }
    void focusRow(int row) {
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(row));
    }
    // The selected rows as first and last, or -1 and -1.
    std::pair<int, int> selectedRows() {
        const CCellRange range = grid().GetSelectedCellRange();
        return {range.minRow, range.maxRow};
    }
    // A setting never stored reads as -1, which matches none of the expected columns or
    // directions.
    int setting(const char* entry) {
        return app().GetNumberSetting(QStringLiteral("Preferences"), QString::fromLatin1(entry), -1);
    }
    void storeSort(int col, bool ascending) {
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("JournalSortColumn"), col);
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("JournalSortAscend"), ascending);
    }
    // Fills the next entry dialog and ends it with OK; presets are handed back.
    void answerEntry(const Entry& entry, Entry* shown = nullptr) {
        // The action runs later, when the dialog is up. The entry is therefore captured by value,
        // since callers pass a temporary, while the target of shown must still exist when the
        // button is clicked.
        OnNextModal<CJournalEntryDlg>([entry, shown](CJournalEntryDlg& dialog) {
            auto* congregation = dialog.findChild<QComboBox*>(QStringLiteral("congregation"));
            auto* memo = dialog.findChild<QComboBox*>(QStringLiteral("memo"));
            auto* important = dialog.findChild<QCheckBox*>(QStringLiteral("important"));
            if (shown) *shown = {congregation->currentText(), memo->currentText(), important->isChecked()};
            // A name the list lacks gives index -1 and leaves nothing chosen, so the test must
            // have stored the congregation before.
            congregation->setCurrentIndex(congregation->findText(entry.congregation, Qt::MatchExactly));
            memo->setEditText(entry.memo);
            important->setChecked(entry.important);
            dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
    }

    std::unique_ptr<CMFCPropertySheet> m_sheet;
    // Set by activate(), so grid(), button() and everything built on them need that call first.
    CJournalMaintPage* m_page = nullptr;
};

TEST_F(JournalMaintPageTest, AnEmptyJournalShowsOnlyTheHeadings) {
    activate();
    EXPECT_EQ(grid().GetRowCount(), 1);
    EXPECT_EQ(grid().GetFixedRowCount(), 1);
    EXPECT_EQ((QStringList{grid().GetItemText(0, 1), grid().GetItemText(0, 2), grid().GetItemText(0, 3)}),
              (QStringList{"Date", "Congregation", "Memo"}));
    EXPECT_FALSE(button("delete")->isEnabled());
    EXPECT_EQ(selectedRows(), std::make_pair(-1, -1));
}

TEST_F(JournalMaintPageTest, ReloadingAfterTheLastEntryWentElsewhereLeavesNoStaleRow) {
    addEntry(QStringLiteral("North"), QStringLiteral("Visit"), day(1, 5));
    activate();
    EXPECT_EQ(memos(), QStringList{"Visit"});
    EXPECT_TRUE(button("delete")->isEnabled());
    EXPECT_EQ(selectedRows(), std::make_pair(1, 1));
    // Goes past the page straight to the table, so only the reload can notice it.
    exec(QStringLiteral("DELETE FROM [Journal]"));
    activate();
    EXPECT_EQ(grid().GetRowCount(), 1);
    EXPECT_FALSE(button("delete")->isEnabled());
}

TEST_F(JournalMaintPageTest, RowsShowTheFlagTheLastEditAndTheTexts) {
    addEntry(QStringLiteral("North"), QStringLiteral("Visit"), day(1, 5), true);
    addEntry(QStringLiteral("(None)"), QStringLiteral("Call"), day(1, 6), false);
    activate();
    // The flagged entry was added first, but unset sorts before set, so the entry of 6 January
    // leads.
    EXPECT_EQ(column(CJournalGrid::DateColumn),
              (QStringList{CJournalGrid::FormatDate(day(1, 6)), CJournalGrid::FormatDate(day(1, 5))}));
    EXPECT_EQ(column(CJournalGrid::CongregationColumn), (QStringList{"(None)", "North"}))
        << "sorted by the flag column, plain entries first";
    EXPECT_EQ(grid().GetItemImage(1, 0), CJournalGrid::PlainImage);
    EXPECT_EQ(grid().GetItemImage(2, 0), CJournalGrid::FlaggedImage);
}

TEST_F(JournalMaintPageTest, RowsOfOneLineShareTheirHeightAsTheRowsDefault) {
    // Rows that come out alike make their height the default, so that a sort carries no
    // sizes; a taller row keeps its own height and the default is left alone.
    struct Case {
        QString tallMemo;
        bool alike;
    };
    for (const Case& c : {Case{QString(), true}, Case{QStringLiteral("two\nlines"), false}}) {
        SCOPED_TRACE(c.tallMemo.toStdString());
        exec(QStringLiteral("DELETE FROM [Journal]"));
        addEntry(QStringLiteral("North"), QStringLiteral("Visit"), day(1, 5), true);
        addEntry(QStringLiteral("St. John's"), QStringLiteral("Call"), day(1, 6));
        if (!c.tallMemo.isEmpty()) addEntry(QStringLiteral("North"), c.tallMemo, day(1, 7));
        // A new sheet for each round, or the default height set in the first would carry over to
        // the second.
        m_sheet.reset();
        activate();
        const QHeaderView& rows = *grid().verticalHeader();
        if (c.alike) {
            for (int row = 0; row < grid().rowCount(); ++row)
                EXPECT_EQ(grid().rowHeight(row), rows.defaultSectionSize()) << row;
        } else {
            // memos() and rowHeight both count from the first data row, so the index needs no
            // shift.
            const int tall = int(memos().indexOf(c.tallMemo));
            ASSERT_GE(tall, 0);
            const int other = tall == 0 ? 1 : 0;
            EXPECT_GT(grid().rowHeight(tall), grid().rowHeight(other));
            // Shows that the default was not set to the height of the one-line rows.
            EXPECT_NE(rows.defaultSectionSize(), grid().rowHeight(other));
        }
    }
}

TEST_F(JournalMaintPageTest, HeadingClicksReverseTheSortAndStoreIt) {
    addEntry(QStringLiteral("North"), QStringLiteral("old"), day(1, 1));
    addEntry(QStringLiteral("North"), QStringLiteral("new"), day(3, 1));
    addEntry(QStringLiteral("North"), QStringLiteral("mid"), day(2, 1));
    activate(); // stored sort: the flag column, ascending

    // A click flips the direction, whichever column was sorted before. The stored ascending
    // becomes descending here, so March comes before February and January; the second click flips
    // back to ascending, and the third sorts the memos descending.
    clickHeading(CJournalGrid::DateColumn);
    EXPECT_EQ(memos(), (QStringList{"new", "mid", "old"}));
    EXPECT_EQ(setting("JournalSortColumn"), 1);
    EXPECT_EQ(setting("JournalSortAscend"), 0);

    clickHeading(CJournalGrid::DateColumn);
    EXPECT_EQ(memos(), (QStringList{"old", "mid", "new"}));
    EXPECT_EQ(setting("JournalSortColumn"), 1);
    EXPECT_EQ(setting("JournalSortAscend"), 1);

    clickHeading(CJournalGrid::MemoColumn);
    EXPECT_EQ(memos(), (QStringList{"old", "new", "mid"})) << "another heading reverses the direction too";
    EXPECT_EQ(setting("JournalSortColumn"), 3);
    EXPECT_EQ(setting("JournalSortAscend"), 0);
    // The grid's own sort column and the arrow in the heading must agree with the stored setting.
    EXPECT_EQ(grid().GetSortColumn(), 3);
    EXPECT_EQ(grid().horizontalHeader()->sortIndicatorSection(), 3);
}

TEST_F(JournalMaintPageTest, TextsSortByCodeUnitAndEditsWithinHalfASecondAreEqual) {
    addEntry(QStringLiteral("North"), QStringLiteral("b"), day(1, 1));
    addEntry(QStringLiteral("North"), QStringLiteral("B"), day(1, 2));
    addEntry(QStringLiteral("North"), QStringLiteral("a"), kJournalNow);
    storeSort(CJournalGrid::MemoColumn, true);
    activate();
    // By code unit B is 0x42, a is 0x61 and b is 0x62.
    EXPECT_EQ(memos(), (QStringList{"B", "a", "b"})) << "letter case counts";

    // Makes c 300 ms newer than a. If the milliseconds counted, newest first would put c ahead; as
    // the two are taken for equal, they keep the order they had before the click, with a above the
    // appended c.
    clock().set(kJournalNow.addMSecs(300));
    answerEntry({QStringLiteral("North"), QStringLiteral("c")});
    button("add")->click();
    clickHeading(CJournalGrid::DateColumn);
    EXPECT_EQ(memos(), (QStringList{"a", "c", "B", "b"})) << "newest first; a and c keep their order";
}

TEST_F(JournalMaintPageTest, AddStoresTheMomentAndAppendsTheRowUnsorted) {
    addEntry(QStringLiteral("North"), QStringLiteral("b"), day(1, 1));
    addEntry(QStringLiteral("North"), QStringLiteral("d"), day(1, 2));
    storeSort(CJournalGrid::MemoColumn, true);
    activate();

    answerEntry({QStringLiteral("St. John's"), QStringLiteral("a"), true});
    button("add")->click();
    // The calendar date is stored although the entry is not on the calendar: it is the moment the
    // dialog was made, next to a calendar flag of 0.
    EXPECT_EQ(rows("SELECT [JournalDateCreate], [JournalDateEdit], [JournalCongregation], [JournalFlag], "
                   "[JournalDateCalendar], [JournalCalendarFlag] FROM [Journal] WHERE [JournalEntry]='a'"),
              QStringList{"2024-03-15 14:30:05|2024-03-15 14:30:05|St. John's|1|2024-03-15 14:30:05|0"});
    // The sort by memo would put a first, but an added row goes to the end and is selected there.
    EXPECT_EQ(memos(), (QStringList{"b", "d", "a"}));
    EXPECT_EQ(grid().GetItemText(3, CJournalGrid::DateColumn), CJournalGrid::FormatDate(kJournalNow));
    EXPECT_EQ(grid().GetItemImage(3, CJournalGrid::FlagColumn), CJournalGrid::FlaggedImage);
    EXPECT_EQ(selectedRows(), std::make_pair(3, 3));

    // The new row knows its id: deleting it removes exactly its row.
    button("delete")->click();
    EXPECT_EQ(rows("SELECT [JournalEntry] FROM [Journal] ORDER BY [JournalEntry]"), (QStringList{"b", "d"}));
}

TEST_F(JournalMaintPageTest, AnEditedEntryKeepsItsPlaceUntilThePageIsShownAgain) {
    addEntry(QStringLiteral("North"), QStringLiteral("a"), day(1, 1));
    addEntry(QStringLiteral("North"), QStringLiteral("c"), day(1, 2));
    storeSort(CJournalGrid::MemoColumn, true);
    activate();
    focusRow(1);
    Entry shown;
    // An hour later, so the new edit time 15:30:05 can be told from the usual one; the creation
    // time must stay at 1 January.
    clock().set(kJournalNow.addSecs(3600));
    answerEntry({QStringLiteral("St. John's"), QStringLiteral("z")}, &shown);
    button("edit")->click();
    EXPECT_EQ(shown.congregation, QStringLiteral("North"));
    EXPECT_EQ(shown.memo, QStringLiteral("a"));
    // Sorted order would be c, z; only the reload further down brings it about.
    EXPECT_EQ(memos(), (QStringList{"z", "c"}));
    EXPECT_EQ(column(CJournalGrid::CongregationColumn), (QStringList{"St. John's", "North"}));
    EXPECT_EQ(rows("SELECT [JournalCongregation], [JournalDateEdit], [JournalDateCreate] FROM [Journal] "
                   "WHERE [JournalEntry]='z'"),
              QStringList{"St. John's|2024-03-15 15:30:05|2024-01-01 09:00:00"});
    activate();
    EXPECT_EQ(memos(), (QStringList{"c", "z"}));
}

TEST_F(JournalMaintPageTest, AFailedUpdateIsShownAndTheRowKeepsItsCells) {
    // The Congregations table takes a name of 60 letters, so the dialog can offer it, but the
    // update of the journal row fails on it.
    const QString longName(60, QLatin1Char('L'));
    addCongregation(longName);
    addEntry(QStringLiteral("North"), QStringLiteral("a"), day(1, 1));
    activate();
    const QStringList before = {grid().GetItemText(1, 1), grid().GetItemText(1, 2), grid().GetItemText(1, 3)};
    focusRow(1);
    answerEntry({longName, QStringLiteral("changed")});
    button("edit")->click();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().first().icon, MsgIcon::Error);
    EXPECT_FALSE(messages().requests().first().text.isEmpty());
    EXPECT_EQ((QStringList{grid().GetItemText(1, 1), grid().GetItemText(1, 2), grid().GetItemText(1, 3)}),
              before);
    EXPECT_EQ(rows("SELECT [JournalEntry] FROM [Journal]"), QStringList{"a"});

    // After the failed update the grid and the table still hold a, while the page has kept the
    // entered values as presets for the dialog. This second dialog is only read and then
    // cancelled, so nothing more is written.
    Entry shown;
    OnNextModal<CJournalEntryDlg>([&shown](CJournalEntryDlg& dialog) {
        shown.congregation = dialog.findChild<QComboBox*>(QStringLiteral("congregation"))->currentText();
        shown.memo = dialog.findChild<QComboBox*>(QStringLiteral("memo"))->currentText();
        dialog.reject();
    });
    button("edit")->click();
    EXPECT_EQ(shown.congregation, longName) << "the next Edit offers what was entered";
    EXPECT_EQ(shown.memo, QStringLiteral("changed"));
}

// No answer is queued, and the deletions still go through, so the recorder of messages agrees by
// itself; the count at the end shows that each deletion asked. Deleting row 3 of 3 leaves no row
// 3, so the selection drops to row 2. Deleting row 1 of 2 moves b up, and the selection stays at
// 1.
TEST_F(JournalMaintPageTest, DeletingMovesTheSelectionToTheRowNowThere) {
    for (const char* memo : {"a", "b", "c"})
        addEntry(QStringLiteral("North"), QString::fromLatin1(memo), day(1, 1));
    storeSort(CJournalGrid::MemoColumn, true);
    activate();

    focusRow(3);
    button("delete")->click();
    EXPECT_EQ(memos(), (QStringList{"a", "b"}));
    EXPECT_EQ(selectedRows(), std::make_pair(2, 2)) << "the new last row";

    focusRow(1);
    button("delete")->click();
    EXPECT_EQ(memos(), QStringList{"b"});
    EXPECT_EQ(selectedRows(), std::make_pair(1, 1));

    button("delete")->click();
    EXPECT_EQ(grid().GetRowCount(), 1);
    EXPECT_EQ(selectedRows(), std::make_pair(-1, -1));
    EXPECT_FALSE(button("delete")->isEnabled());
    EXPECT_TRUE(rows("SELECT * FROM [Journal]").isEmpty());
    EXPECT_EQ(messages().requests().size(), 3);
    EXPECT_EQ(messages().requests().first().text,
              QStringLiteral("Are you sure you want to delete this journal item?"));
}

TEST_F(JournalMaintPageTest, KeysAndDoubleClickInTheGrid) {
    addEntry(QStringLiteral("North"), QStringLiteral("a"), day(1, 1));
    activate();
    messages().pushAnswer(IDNO);
    QTest::keyClick(&grid(), Qt::Key_Delete);
    EXPECT_EQ(messages().requests().size(), 1) << "Delete asks";
    EXPECT_EQ(memos(), QStringList{"a"}) << "and No keeps the entry";

    // 0 presses Return and 1 double-clicks; both must open the dialog for editing.
    for (const auto how : {0, 1}) {
        QString caption;
        // Capturing by reference works because the dialog opens and closes within the key press or
        // double click below. The caption starts empty in each round, so a dialog that stays away
        // fails the comparison.
        OnNextModal<CJournalEntryDlg>([&caption](CJournalEntryDlg& dialog) {
            caption = dialog.windowTitle();
            dialog.reject();
        });
        if (how == 0) {
            QTest::keyClick(&grid(), Qt::Key_Return);
        } else {
            // A double click comes after a press and release.
            focusRow(1);
            QTest::mouseDClick(grid().viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(1));
        }
        EXPECT_EQ(caption, QStringLiteral("Edit Journal Entry")) << how;
    }
}
} // namespace

namespace {
TEST_F(JournalMaintPageTest, TheLastColumnFillsTheGridAsThePageGrows) {
    addEntry(QStringLiteral("North"), QStringLiteral("Visit"), day(1, 1));
    activate();
    const auto filled = [this] {
        int width = 0;
        for (int col = 0; col < grid().columnCount(); ++col)
            width += grid().columnWidth(col);
        return width;
    };
    // The widths must add up exactly: less would leave a gap at the right edge, more would push
    // the last column out of view.
    EXPECT_EQ(filled(), grid().viewport()->width());
    m_sheet->resize(m_sheet->width() + 200, m_sheet->height());
    EXPECT_EQ(filled(), grid().viewport()->width());
}
// A last edit on a day the clock skips or repeats an hour shows as the local date and
// time made of it shows, as on any other day.
TEST_F(JournalMaintPageTest, LastEditsOnClockChangeDaysShowTheirLocalDateAndTime) {
    // Berlin skips from 2:00 to 3:00 on 31 March 2024, so 2:30 does not exist and 3:00 is the
    // first time after the gap; on 27 October 2:30 comes twice. São Paulo skips from 0:00 to 1:00
    // on 4 November 2018, so that day has no midnight, and 0:59:59 is the last second of the gap.
    const struct {
        const char* zone;
        QDate date;
        QTime time;
    } cases[] = {
        {"Europe/Berlin", QDate(2024, 3, 31), QTime(2, 30)},
        {"Europe/Berlin", QDate(2024, 10, 27), QTime(2, 30)},
        {"Europe/Berlin", QDate(2024, 3, 31), QTime(3, 0)},
        {"America/Sao_Paulo", QDate(2018, 11, 4), QTime(0, 0)},
        {"America/Sao_Paulo", QDate(2018, 11, 4), QTime(0, 59, 59)},
    };
    // The value alone cannot tell an unset TZ from an empty one, so both facts are kept for
    // restoring it.
    const QByteArray before = qgetenv("TZ");
    const bool wasSet = qEnvironmentVariableIsSet("TZ");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.time.toString().toStdString());
        qputenv("TZ", c.zone);
        // Makes the C library take up the changed TZ.
        tzset();
        exec(QStringLiteral("DELETE FROM [Journal]"));
        const int id = addEntry(QStringLiteral("North"), QStringLiteral("Visit"), kJournalNow);
        // Written as text, so that the date and time reach the table exactly as listed, even where
        // the zone has no such hour. A QDateTime parameter might already have been moved out of
        // the gap.
        exec(QStringLiteral("UPDATE [Journal] SET [JournalDateEdit] = ? WHERE [JournalID] = ?"),
             {QStringLiteral("%1 %2").arg(c.date.toString(Qt::ISODate), c.time.toString(Qt::ISODate)), id});
        activate();
        // The expected text is made in the same zone from the same date and time, so the test
        // demands agreement with QDateTime rather than a fixed way of resolving the gap.
        EXPECT_EQ(column(CJournalGrid::DateColumn),
                  QStringList{CJournalGrid::FormatDate(QDateTime(c.date, c.time))});
    }
    // The zone belongs to the whole process and would reach later tests. The loop uses no ASSERT
    // of its own, which would return before this point.
    if (wasSet)
        qputenv("TZ", before);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace
