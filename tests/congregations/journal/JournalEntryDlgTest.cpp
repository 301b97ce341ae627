/*
 * Drives the journal entry dialog through its widgets: presets go in by the setters before show(),
 * the test acts on the controls by object name, and the getters are read after OK. The dialog is
 * shown without a modal loop, so the test code keeps running beside it; only the options dialog
 * opened from it runs modally and needs its answer armed beforehand. SetEditMode takes two
 * switches, the first for editing an existing entry and the second for a calendar date the user
 * cannot change.
 */
#include "JournalEntryDlg.h"
#include "JournalFixture.h"
#include "JournalOptionsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

namespace {

QStringList itemsOf(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

class JournalEntryDlgTest : public JournalTest {
protected:
    // The base class sets the clock first, because a new dialog takes the current moment as its
    // calendar date. The congregations are stored before the dialog is made, out of order and in
    // mixed case to show how the list sorts.
    void SetUp() override {
        JournalTest::SetUp();
        addCongregation(QStringLiteral("St. John's"));
        addCongregation(QStringLiteral("north"));
        addCongregation(QStringLiteral("Eastfield"));
        m_dialog = std::make_unique<CJournalEntryDlg>();
    }
    // The dialog goes before the base class takes down the database fixture.
    void TearDown() override {
        m_dialog.reset();
        JournalTest::TearDown();
    }
    // The name must be the widget's object name and T its class; otherwise the failure shows the
    // name and null is returned.
    template <typename T> T* child(const char* name) {
        T* widget = m_dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QComboBox* congregation() { return child<QComboBox>("congregation"); }
    QComboBox* memo() { return child<QComboBox>("memo"); }
    QDateEdit* picker() { return child<QDateEdit>("calendarDate"); }
    QCheckBox* onCalendar() { return child<QCheckBox>("showOnCalendar"); }
    void ok() { child<QPushButton>("okButton")->click(); }

    std::unique_ptr<CJournalEntryDlg> m_dialog;
};

TEST_F(JournalEntryDlgTest, AddModeSelectsNoneWhateverCongregationWasPreset) {
    m_dialog->SetCongregation(QStringLiteral("Eastfield"));
    m_dialog->show();
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Add Journal Entry"));
    // Sorted without regard to case: by character code, north would come after St. John's.
    EXPECT_EQ(itemsOf(congregation()), (QStringList{"(None)", "Eastfield", "north", "St. John's"}));
    EXPECT_EQ(congregation()->currentText(), QStringLiteral("(None)"));
    ok();
    EXPECT_EQ(m_dialog->result(), IDOK);
    EXPECT_EQ(m_dialog->GetCongregation(), QStringLiteral("(None)"));
    EXPECT_TRUE(m_dialog->GetEntry().isEmpty()) << "an empty memo is accepted";
    QDateTime date;
    m_dialog->GetCalendarDate(date);
    EXPECT_EQ(date, kJournalNow) << "the calendar date starts at the moment the dialog was made";
}

TEST_F(JournalEntryDlgTest, EditModeShowsThePresetValues) {
    // A default text in the list must not displace the preset memo.
    addMemoDefault(QStringLiteral("Phone call"));
    m_dialog->SetCongregation(QStringLiteral("St. John's"));
    m_dialog->SetEntry(QStringLiteral("Ask about the Memorial"));
    m_dialog->SetImportantFlag(true);
    m_dialog->SetEditMode(true, false);
    m_dialog->show();
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Edit Journal Entry"));
    EXPECT_EQ(congregation()->currentText(), QStringLiteral("St. John's"));
    EXPECT_EQ(memo()->currentText(), QStringLiteral("Ask about the Memorial"));
    EXPECT_TRUE(child<QCheckBox>("important")->isChecked());
    congregation()->setCurrentText(QStringLiteral("Eastfield"));
    ok();
    EXPECT_EQ(m_dialog->GetCongregation(), QStringLiteral("Eastfield"));
    EXPECT_EQ(m_dialog->GetEntry(), QStringLiteral("Ask about the Memorial"));
    EXPECT_TRUE(m_dialog->GetImportantFlag());
}

TEST_F(JournalEntryDlgTest, ACongregationTheListLacksIsKept) {
    // None of the stored congregations has this name, and OK without a change must not swap it for
    // a listed one.
    m_dialog->SetCongregation(QStringLiteral("(Keine)"));
    m_dialog->SetEditMode(true, false);
    m_dialog->show();
    EXPECT_EQ(congregation()->currentText(), QStringLiteral("(Keine)"));
    ok();
    EXPECT_EQ(m_dialog->GetCongregation(), QStringLiteral("(Keine)"));
}

TEST_F(JournalEntryDlgTest, AFixedCalendarDateComesBackUnchanged) {
    // The picker shows no time, so 19:45:10 has to be kept apart from it to come back whole.
    const QDateTime day(QDate(2024, 4, 2), QTime(19, 45, 10));
    m_dialog->SetCalendarDate(day);
    m_dialog->SetCalendarFlag(true);
    m_dialog->SetEditMode(false, true);
    m_dialog->show();
    EXPECT_FALSE(picker()->isEnabled());
    EXPECT_FALSE(onCalendar()->isEnabled());
    EXPECT_EQ(picker()->date(), day.date());
    EXPECT_EQ(picker()->displayFormat(), QStringLiteral("MMMM dd yyyy"));
    ok();
    QDateTime date;
    m_dialog->GetCalendarDate(date);
    EXPECT_EQ(date, day);
    EXPECT_TRUE(m_dialog->GetCalendarFlag());
}

TEST_F(JournalEntryDlgTest, ThePickerFollowsTheCalendarCheckAndKeepsTheTimeOfDay) {
    m_dialog->show();
    EXPECT_FALSE(picker()->isEnabled());
    onCalendar()->click();
    EXPECT_TRUE(picker()->isEnabled());
    picker()->setDate(QDate(2024, 6, 1));
    ok();
    QDateTime date;
    m_dialog->GetCalendarDate(date);
    // The date comes from the picker, the time 14:30:05 from the moment the dialog was made.
    EXPECT_EQ(date, QDateTime(QDate(2024, 6, 1), kJournalNow.time()));
    EXPECT_TRUE(m_dialog->GetCalendarFlag());
}

TEST_F(JournalEntryDlgTest, TheMemoListHoldsTheDefaultTextsAndTakes255Characters) {
    addMemoDefault(QStringLiteral("Phone call"));
    addMemoDefault(QStringLiteral("letter sent"));
    m_dialog->show();
    EXPECT_EQ(itemsOf(memo()), (QStringList{"letter sent", "Phone call"}));
    EXPECT_TRUE(memo()->currentText().isEmpty()) << "no default text is chosen for the user";
    // Set from code rather than typed, and the limit still cuts the 300 characters.
    memo()->setEditText(QString(300, QLatin1Char('m')));
    ok();
    EXPECT_EQ(m_dialog->GetEntry().size(), CJournalEntryDlg::MaxEntryLength);
}

TEST_F(JournalEntryDlgTest, AMemoTypedBeforeOptionsStaysAfterOptionsEndWithOk) {
    addMemoDefault(QStringLiteral("Phone call"));
    m_dialog->show();
    memo()->setEditText(QStringLiteral("Half-typed"));
    // Armed before the click, which does not return until the options dialog has closed.
    OnNextModal<CJournalOptionsDlg>([this](CJournalOptionsDlg& options) {
        // Stored while the options are open, so Email can appear only if the list is read again
        // afterwards.
        addMemoDefault(QStringLiteral("Email"));
        options.accept();
    });
    child<QPushButton>("options")->click();
    EXPECT_EQ(memo()->currentText(), QStringLiteral("Half-typed"));
    EXPECT_EQ(itemsOf(memo()), (QStringList{"Email", "Phone call"})) << "the list is read again";
}
} // namespace
