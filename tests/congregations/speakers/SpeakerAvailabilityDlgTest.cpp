/*
 * Tests the dialog in which a speaker's available days are marked in a month calendar and written
 * to the database on OK. Double clicks toggle a day between bold and plain; the dialog keeps these
 * changes in memory, apart from the saved days, until accept() writes them. Each test starts with
 * the dialog open on John's days, with the clock at 10 March 2024. Most outcomes are judged by
 * comparing table contents before and after, and refuse() makes chosen statements fail to expose
 * unwanted writes or to provoke an error.
 */
#include "SpeakerAvailabilityDlg.h"
#include "LumevoApp.h"
#include "MonthCalendarGeometry.h"
#include "MyMonthCalCtrl.h"
#include "SpeakerFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace {

// Chosen to split John's stored days: 1 March is past, while 15 March and 2 April are still to
// come.
const QDate Today(2024, 3, 10);

class SpeakerAvailabilityDlgTest : public SpeakerDatabaseTest {
protected:
    void SetUp() override {
        SpeakerDatabaseTest::SetUp();
        // The clock must stand before open(), because the dialog shows days from today on. The
        // base class has to run first, as it supplies the speakers' ids.
        clock().set(QDateTime(Today, QTime(12, 0)));
        open();
    }
    void TearDown() override {
        // The dialog is closed before the database it works on is taken down.
        m_dialog.reset();
        SpeakerDatabaseTest::TearDown();
    }
    // Replaces an earlier dialog, which lets a test open it a second time. Speaker and flag are
    // set before show(); the flag comes from the caller here, not from the table.
    void open(bool notAvailable = false) {
        m_dialog = std::make_unique<CSpeakerAvailabilityDlg>();
        m_dialog->SetSpeakerId(m_john);
        m_dialog->SetNotAvailable(notAvailable);
        m_dialog->show();
    }
    CMyMonthCalCtrl* calendar() {
        return m_dialog->findChild<CMyMonthCalCtrl*>(QStringLiteral("monthCalendar"));
    }
    void doubleClickAt(const QPoint& point) {
        // The single click selects the day and the double click then toggles its mark, the same
        // sequence a user's mouse produces.
        QTest::mouseClick(calendar(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(calendar(), Qt::LeftButton, Qt::NoModifier, point);
    }
    // The day must be visible in the month on display; 2 April qualifies while March is shown.
    void doubleClick(const QDate& day) { doubleClickAt(calendar()->DayRect(day).center()); }
    QStringList johnsDays() {
        return raw("SELECT [id], [date] FROM [Speaker Availability] WHERE [speakerid] = " +
                   QByteArray::number(m_john) + " ORDER BY [date]");
    }
    QStringList notAvailable() {
        return raw("SELECT [notavail] FROM [Congregation Speakers] WHERE [id] = " +
                   QByteArray::number(m_john));
    }
    QSet<QDate> days(std::initializer_list<QDate> dates) { return QSet<QDate>(dates); }

    std::unique_ptr<CSpeakerAvailabilityDlg> m_dialog;
};

TEST_F(SpeakerAvailabilityDlgTest, ShowsHisDaysFromTodayInBold) {
    EXPECT_EQ(m_dialog->GetBoldDays(), days({QDate(2024, 3, 15), QDate(2024, 4, 2)}))
        << "1 March lies before today; 2 April is shown among the days after March";
    // Days are keyed by text with year, month and day, zero padded, between hash signs.
    EXPECT_EQ(m_dialog->GetDates().SavedDates().keys(), (QStringList{"#2024 03 15#", "#2024 04 02#"}));
}

TEST_F(SpeakerAvailabilityDlgTest, AStoredDayDoubleClickedTwiceIsLeftAsItWas) {
    const QStringList before = everything();
    // The first double click marks the stored day for removal and the second takes that back, so
    // accept() must neither delete the row nor write it anew.
    doubleClick(QDate(2024, 3, 15));
    EXPECT_FALSE(m_dialog->GetBoldDays().contains(QDate(2024, 3, 15)));
    doubleClick(QDate(2024, 3, 15));
    EXPECT_TRUE(m_dialog->GetBoldDays().contains(QDate(2024, 3, 15)));
    m_dialog->accept();
    EXPECT_EQ(m_dialog->result(), IDOK);
    EXPECT_EQ(everything(), before);
}

TEST_F(SpeakerAvailabilityDlgTest, ANewDayMarkedAndUnmarkedWritesNothing) {
    // Any attempt to insert would now fail and raise a message, so a silent OK proves that the day
    // marked and unmarked left nothing to write.
    refuse("Speaker Availability", "INSERT");
    doubleClick(QDate(2024, 3, 20));
    EXPECT_TRUE(m_dialog->GetBoldDays().contains(QDate(2024, 3, 20)));
    doubleClick(QDate(2024, 3, 20));
    m_dialog->accept();
    EXPECT_EQ(m_dialog->result(), IDOK);
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(SpeakerAvailabilityDlgTest, ClearAllDatesDeletesHisDaysFromTodayOnly) {
    m_dialog->findChild<QPushButton*>(QStringLiteral("clearAllDates"))->click();
    EXPECT_TRUE(m_dialog->GetBoldDays().isEmpty());
    m_dialog->accept();
    ASSERT_EQ(m_dialog->result(), IDOK);
    // 1 March stays because it lies before today and was not shown. Peter's row for 15 March, a
    // day John also had, shows that the delete is limited to one speaker.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT [date] FROM [Speaker Availability] WHERE [speakerid] = %1").arg(m_john)),
        QStringList{QStringLiteral("2024-03-01 00:00:00")});
    EXPECT_EQ(
        rows(QStringLiteral("SELECT [date] FROM [Speaker Availability] WHERE [speakerid] = %1").arg(m_peter)),
        QStringList{QStringLiteral("2024-03-15 00:00:00")});
}

TEST_F(SpeakerAvailabilityDlgTest, ADoubleClickOutsideTheDayCellsChangesNothing) {
    // Built with the calendar's own size, month and first weekday, so its rectangles match what is
    // on screen.
    const CMonthCalendarGeometry geometry(calendar()->rect(), 2024, 3, calendar()->locale().firstDayOfWeek());
    doubleClick(QDate(2024, 3, 20)); // selected, then marked
    const QSet<QDate> marked = m_dialog->GetBoldDays();
    // With 20 March still selected, a double click on the title or a weekday heading must not
    // toggle that selected day.
    for (const QPoint& point : {geometry.TitleRect().center(), geometry.WeekdayRect(3).center()}) {
        doubleClickAt(point);
        EXPECT_EQ(m_dialog->GetBoldDays(), marked);
    }
    EXPECT_EQ(m_dialog->GetDates().AddedDates().keys(), QStringList{QStringLiteral("#2024 03 20#")});
}

TEST_F(SpeakerAvailabilityDlgTest, NotAvailableAtAllAloneOnlySetsTheFlag) {
    // Both statements are blocked, so OK can succeed only if the day rows are left alone. The flag
    // is stored as -1.
    refuse("Speaker Availability", "INSERT");
    refuse("Speaker Availability", "DELETE");
    m_dialog->findChild<QCheckBox*>(QStringLiteral("notAvailable"))->setChecked(true);
    m_dialog->accept();
    ASSERT_EQ(m_dialog->result(), IDOK);
    EXPECT_TRUE(m_dialog->IsNotAvailable());
    EXPECT_EQ(notAvailable(), QStringList{QStringLiteral("-1")});
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(SpeakerAvailabilityDlgTest, OpenedAgainItShowsExactlyTheDaysWritten) {
    doubleClick(QDate(2024, 3, 20));
    doubleClick(QDate(2024, 3, 15));
    m_dialog->accept();
    ASSERT_EQ(m_dialog->result(), IDOK);
    open(true);
    // 20 March was added, 15 March removed and 2 April left alone, and all of it now comes back as
    // saved days.
    EXPECT_EQ(m_dialog->GetDates().SavedDates().keys(), (QStringList{"#2024 03 20#", "#2024 04 02#"}));
    EXPECT_EQ(m_dialog->GetBoldDays(), days({QDate(2024, 3, 20), QDate(2024, 4, 2)}));
    EXPECT_TRUE(m_dialog->findChild<QCheckBox*>(QStringLiteral("notAvailable"))->isChecked());
}

TEST_F(SpeakerAvailabilityDlgTest, AFailedWriteKeepsTheDialogOpenAndTheTableAsItWas) {
    refuse("Speaker Availability", "INSERT");
    const QStringList before = everything();
    m_dialog->findChild<QCheckBox*>(QStringLiteral("notAvailable"))->setChecked(true);
    // Three changes are pending: the flag, the removal of 15 March and the new 20 March. Only the
    // insert is refused, yet the other two must not remain in the database either.
    doubleClick(QDate(2024, 3, 15));
    doubleClick(QDate(2024, 3, 20));
    m_dialog->accept();
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(everything(), before);
    // The getter still gives the old value, because the new one counts only after a successful
    // write.
    EXPECT_FALSE(m_dialog->IsNotAvailable());
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().constFirst().icon, MsgIcon::Error);
    EXPECT_EQ(m_dialog->GetBoldDays(), days({QDate(2024, 3, 20), QDate(2024, 4, 2)})) << "the marks stay";
}

TEST_F(SpeakerAvailabilityDlgTest, CancelWritesNothing) {
    const QStringList before = everything();
    // One change is left pending so that reject() has something to discard.
    doubleClick(QDate(2024, 3, 20));
    m_dialog->reject();
    EXPECT_EQ(m_dialog->result(), IDCANCEL);
    EXPECT_EQ(everything(), before);
}

} // namespace
