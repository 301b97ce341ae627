/*
 * Drives the dialog that puts a proposed speaker and talk on a date, and checks what it shows and
 * what it writes to the home talks table. A test first prepares rows and settings, then opens the
 * dialog, selects a date and accepts; the order matters because the dialog reads the bold days
 * only once, when it is made. Answers to message boxes are queued before accepting, since the
 * question comes up inside that call. The results are read back from the database, from the
 * recorded messages and from whether the dialog is still visible.
 */
#include "CreateAssignmentDlg.h"
#include "Screenshot.h"
#include "DuplicatesDlg.h"
#include "ModalDialogs.h"
#include "MyMonthCalCtrl.h"
#include "ScheduleFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

namespace {
const QDate kCreateMarch17(2024, 3, 17);
const QDate kCreateMarch24(2024, 3, 24);
const QDate kCreateMarch31(2024, 3, 31);
} // namespace

// The dialog alone on the default database of 10 March 2024, noon.
class CreateAssignmentDlgTest : public ScheduleTest {
protected:
    // Talk 1000 needs its title here because the dialog shows "Talk # 1000 To Be Arranged" even
    // for a date without a row. Sam's id is kept for the availability rows, which refer to
    // speakers by number.
    void SetUp() override {
        ScheduleTest::SetUp();
        addTitle(12, QStringLiteral("Joy"));
        addTitle(45, QStringLiteral("Peace"));
        addTitle(1000, QStringLiteral("To Be Arranged"));
        addCongregation(QStringLiteral("North"));
        m_speakerId = addSpeaker(QStringLiteral("North"), QStringLiteral("Sam"));
    }
    // The dialog goes first and pending events are run, so that nothing of it is left when the
    // base class takes down the database and the application state.
    void TearDown() override {
        m_dialog.reset();
        QApplication::processEvents();
        ScheduleTest::TearDown();
    }
    CCreateAssignmentDlg& open(const QString& speaker = QStringLiteral("Sam")) {
        m_dialog = std::make_unique<CCreateAssignmentDlg>();
        m_dialog->SetSpeaker(speaker);
        m_dialog->SetCongregation(QStringLiteral("North"));
        m_dialog->SetTalk(12, QStringLiteral("Joy"));
        m_dialog->show();
        QApplication::processEvents();
        return *m_dialog;
    }
    // The handler is called by hand after the selection is set, so the tests do not depend on the
    // calendar announcing a change made by code.
    void select(const QDate& date) {
        m_dialog->Calendar()->SetCurSel(date);
        m_dialog->OnSelChangeCalendar(date);
    }
    QString text(const char* name) {
        return m_dialog->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }
    bool ticked(const char* name) {
        return m_dialog->findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked();
    }
    void markUnavailable(int speakerId, const QDate& date) {
        exec(QStringLiteral("INSERT INTO [Speaker Availability] ([speakerid], [date]) VALUES (?, ?)"),
             {speakerId, date});
    }
    QStringList homeRows() {
        return rows(
            "SELECT [Last Given], [Speaker], [Congregation], [Talk Number] FROM [Home Talks] ORDER BY id");
    }

    int m_speakerId = 0;
    std::unique_ptr<CCreateAssignmentDlg> m_dialog;
};

TEST_F(CreateAssignmentDlgTest, TodayIsSelectedAndEarlierDatesCannotBeChosen) {
    CCreateAssignmentDlg& dialog = open();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create assignment"));
    EXPECT_EQ(dialog.Calendar()->GetCurSel(), today());
    EXPECT_EQ(text("proposedSpeaker"), QStringLiteral("Sam"));
    EXPECT_EQ(text("proposedCongregation"), QStringLiteral("North"));
    EXPECT_EQ(text("proposedTalk"), QStringLiteral("Talk # 12 Joy"));
    EXPECT_EQ(text("existingTalk"), QStringLiteral("Talk # 1000 To Be Arranged"));
    CMyMonthCalCtrl* calendar = dialog.Calendar();
    // 9 March is the day before the fixture's today, so the click must leave the selection where
    // it was. The click on 17 March proves that clicks do reach the calendar.
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->DayRect(QDate(2024, 3, 9)).center());
    EXPECT_EQ(calendar->GetCurSel(), today());
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->DayRect(kCreateMarch17).center());
    EXPECT_EQ(calendar->GetCurSel(), kCreateMarch17);
}

// Of the three rows only 17 March qualifies: the first is on today itself, and the third holds
// talk 1000, which stands for no talk yet. The bold days are those of the month on view, so moving
// to April empties the set and returning to March fills it again.
TEST_F(CreateAssignmentDlgTest, OnlyLaterHomeTalksWithATalkAreBold) {
    addHomeRow(today(), 12, QStringLiteral("Ed"), QStringLiteral("North"));
    addHomeRow(kCreateMarch17, 45, QStringLiteral("Ed"), QStringLiteral("North"));
    addHomeRow(kCreateMarch24, 1000);
    CCreateAssignmentDlg& dialog = open();
    EXPECT_EQ(dialog.Calendar()->BoldDays(), QSet<QDate>{kCreateMarch17});
    addHomeRow(QDate(2024, 4, 14), 12);
    select(QDate(2024, 4, 1));
    EXPECT_TRUE(dialog.Calendar()->BoldDays().isEmpty()) << "read once, when the dialog was made";
    select(kCreateMarch24);
    EXPECT_EQ(dialog.Calendar()->BoldDays(), QSet<QDate>{kCreateMarch17});
}

// Accepting over a placeholder updates its row instead of adding one: the chairman Al survives,
// while speaker, congregation and talk are replaced and the tentative mark goes from -1 to 0.
TEST_F(CreateAssignmentDlgTest, APlaceholderIsFoundAndReplaced) {
    const int id = addHomeRow(kCreateMarch17, 1000, QStringLiteral(" "), QStringLiteral(" "));
    exec(QStringLiteral("UPDATE [Home Talks] SET [Chairman]='Al', [Tentative]=-1 WHERE id=?"), {id});
    CCreateAssignmentDlg& dialog = open();
    select(kCreateMarch17);
    EXPECT_EQ(dialog.Existing().id, id);
    EXPECT_EQ(text("existingTalk"), QStringLiteral("Talk # 1000 To Be Arranged"));
    EXPECT_TRUE(ticked("existingTentative"));
    // Going to a date without a row and back shows that the existing half is refreshed on every
    // selection: the id becomes -1 and the tick is cleared, not left over from 17 March.
    select(kCreateMarch24);
    EXPECT_FALSE(ticked("existingTentative"));
    EXPECT_EQ(dialog.Existing().id, -1);
    select(kCreateMarch17);
    dialog.accept();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(
        rows("SELECT [Last Given], [Speaker], [Congregation], [Talk Number], [Tentative], [Chairman] FROM "
             "[Home Talks]"),
        QStringList{"2024-03-17 00:00:00|Sam|North|12|0|Al"});
}

TEST_F(CreateAssignmentDlgTest, AHomeRowWhoseTalkHasNoTitleIsUpdatedNotDuplicated) {
    addHomeRow(kCreateMarch17, 77, QStringLiteral("Ed"), QStringLiteral("East"));
    CCreateAssignmentDlg& dialog = open();
    select(kCreateMarch17);
    EXPECT_EQ(text("existingSpeaker"), QStringLiteral("Ed"));
    EXPECT_EQ(text("existingTalk"), QStringLiteral("Talk # 77 ???"));
    dialog.findChild<QCheckBox*>(QStringLiteral("proposedTentative"))->setChecked(true);
    dialog.accept();
    EXPECT_EQ(rows("SELECT [Speaker], [Talk Number], [Tentative] FROM [Home Talks]"),
              QStringList{"Sam|12|1"});
}

TEST_F(CreateAssignmentDlgTest, AnUnavailableSpeakerIsAskedAboutAndNoWritesNothing) {
    markUnavailable(m_speakerId, kCreateMarch31);
    CCreateAssignmentDlg& dialog = open();
    select(kCreateMarch31);
    messages().pushAnswer(IDNO);
    dialog.accept();
    // The message formats the date with the system's locale, so the expected text is built the
    // same way and the test holds on machines with other regional settings.
    const QString date = QLocale::system().toString(kCreateMarch31, QLocale::ShortFormat);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].text,
              QStringLiteral("Sam is not available for the selected date %1.\nDo you still want to continue?")
                  .arg(date));
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Question);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(homeRows().isEmpty());
    // The dialog is still open after No, so the same object can be accepted again; with Yes
    // queued, the row is written.
    messages().pushAnswer(IDYES);
    dialog.accept();
    EXPECT_EQ(homeRows(), QStringList{"2024-03-31 00:00:00|Sam|North|12"});
}

// An undoubled quote would end the SQL text early. The single question proves that the name
// matched its availability row, and the stored name has one quote, not two.
TEST_F(CreateAssignmentDlgTest, AQuoteInTheNameIsDoubledAndMatched) {
    markUnavailable(addSpeaker(QStringLiteral("North"), QStringLiteral("O'Neil")), kCreateMarch31);
    CCreateAssignmentDlg& dialog = open(QStringLiteral("O'Neil"));
    select(kCreateMarch31);
    messages().pushAnswer(IDYES);
    dialog.accept();
    EXPECT_EQ(messages().requests().size(), 1) << "the availability row was found";
    EXPECT_EQ(homeRows(), QStringList{"2024-03-31 00:00:00|O'Neil|North|12"});
}

struct CreateAssignmentConflictCase {
    const char* name;
    int duplicate;
    bool conflictShown;
};

class CreateAssignmentConflictTest : public CreateAssignmentDlgTest,
                                     public ::testing::WithParamInterface<CreateAssignmentConflictCase> {};

// The proposed talk 12 is already given on 24 March, a week before the selected date. With the
// setting at 0 the row is written unasked, which makes two rows; with 1 the conflict list appears,
// and No leaves one row and the dialog open.
TEST_P(CreateAssignmentConflictTest, TheDuplicateSettingDecidesWhetherConflictsAreChecked) {
    addHomeRow(kCreateMarch24, 12, QStringLiteral("Ed"), QStringLiteral("North"));
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("Duplicate"), GetParam().duplicate);
    CCreateAssignmentDlg& dialog = open();
    select(kCreateMarch31);
    bool shown = false;
    // Registered before accepting, because the conflict dialog is opened from within that call and
    // has to be answered there.
    whenShown<CDuplicatesDlg>([&](CDuplicatesDlg& conflicts) {
        shown = true;
        conflicts.done(IDNO);
    });
    dialog.accept();
    QApplication::processEvents();
    EXPECT_EQ(shown, GetParam().conflictShown);
    EXPECT_EQ(rows("SELECT count(*) FROM [Home Talks]"), QStringList{GetParam().conflictShown ? "1" : "2"});
    EXPECT_EQ(dialog.isVisible(), GetParam().conflictShown);
}

INSTANTIATE_TEST_SUITE_P(Settings, CreateAssignmentConflictTest,
                         ::testing::Values(CreateAssignmentConflictCase{"DuplicateOff", 0, false},
                                           CreateAssignmentConflictCase{"DuplicateOn", 1, true}),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_F(CreateAssignmentDlgTest, AFailingWriteIsShownAndTheDialogStaysOpen) {
    // The trigger makes SQLite refuse every insert with a known word, which the error message must
    // pass on to the user.
    rawSql("CREATE TRIGGER RefuseInsert BEFORE INSERT ON [Home Talks] BEGIN SELECT RAISE(ABORT, 'refused'); "
           "END");
    CCreateAssignmentDlg& dialog = open();
    select(kCreateMarch31);
    dialog.accept();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_TRUE(messages().requests()[0].text.contains(QStringLiteral("refused")));
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(dialog.isVisible());
}

// Not compared with anything: the dialog for people to look at.
TEST_F(CreateAssignmentDlgTest, TheDialogAsTheUserSeesIt) {
    // The row on the selected 17 March fills the existing half of the picture. The one on 31 March
    // adds a second bold day.
    addHomeRow(kCreateMarch17, 45, QStringLiteral("Ed Grey"), QStringLiteral("North"));
    addHomeRow(kCreateMarch31, 12, QStringLiteral("Al Brown"), QStringLiteral("North"));
    CCreateAssignmentDlg& dialog = open(QStringLiteral("Sam Brown"));
    select(kCreateMarch17);
    QApplication::processEvents();
    SaveScreenshot(dialog, QStringLiteral("create-assignment.png"));
}
