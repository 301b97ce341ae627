/*
 * Drives the assignments dialog against a schedule database and checks the grid, the messages and
 * what is written back. The usual path is to add brothers and dated talks, call open(), load a
 * range with display(), then act through the dialog's handlers or choose(). Brothers have to be
 * added before open(), because the duties and names on offer come from them. Messages go to a
 * shared recorder which also supplies queued answers, so an answer is pushed before the call that
 * asks for it. Grid rows count the heading as row 0, so the first date is row 1, and a date with
 * several away speakers takes several rows.
 */
#include "AssignmentsDlg.h"
#include "GridCtrl.h"
#include "ModalDialogs.h"
#include "ScheduleFixture.h"
#include "ScheduleStatementLog.h"
#include "Screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

namespace {
using R = CAssignmentRows;

// Owns the dialog under test and the texts of the messages from the last display(). The helpers
// work on the dialog that open() made, so open() comes before child(), grid(), choose() and
// display().
class AssignmentsDlgTest : public ScheduleTest {
protected:
    void TearDown() override {
        // The dialog is destroyed while the base fixture is still set up. Left to the member's own
        // destruction it would outlive ScheduleTest::TearDown().
        m_dialog.reset();
        ScheduleTest::TearDown();
    }
    // Builds one INSERT with a flag column set to -1 for each entry. For Ray with BrotherReader it
    // runs INSERT INTO [Brothers] ([BrotherName], [BrotherReader]) VALUES (?, -1). The name is
    // bound, not pasted in, so an apostrophe needs no escaping; the flags become column names and
    // must exist in the table.
    void addBrother(const QString& name, const QStringList& flags) {
        QString columns = QStringLiteral("[BrotherName]");
        QString values = QStringLiteral("?");
        for (const QString& flag : flags) {
            columns += QStringLiteral(", [%1]").arg(flag);
            values += QStringLiteral(", -1");
        }
        exec(QStringLiteral("INSERT INTO [Brothers] (%1) VALUES (%2)").arg(columns, values), {name});
    }
    // Three chairmen and readers, one of them with an apostrophe, and a host.
    void addUsualBrothers() {
        const QStringList both = {QStringLiteral("BrotherChairman"), QStringLiteral("BrotherReader")};
        addBrother(QStringLiteral("Adam"), both);
        addBrother(QStringLiteral("Bill"), both);
        addBrother(QStringLiteral("Carl O'Hara"), both);
        addBrother(QStringLiteral("Hal"), {QStringLiteral("BrotherHost")});
    }
    // Returns the id of the new home row, which the grid also keeps as the item data of the date
    // cell.
    int addDate(const QDate& date, int talk, const QString& speaker = QStringLiteral("Visitor")) {
        return addHomeRow(date, talk, speaker, QStringLiteral("Visitors"));
    }
    // Calling it again replaces the dialog: the new one is constructed first, then the assignment
    // destroys the old one. Events are processed so that the window has handled its showing before
    // a test uses it.
    CAssignmentsDlg& open() {
        m_dialog = std::make_unique<CAssignmentsDlg>();
        m_dialog->show();
        QApplication::processEvents();
        return *m_dialog;
    }
    // Shows the entries from start to end; shown() has what it said.
    void display(const QDate& start, const QDate& end) {
        // Each date edit pushes the other along when they would cross. With start not after end,
        // setting the start last leaves the end where it was put.
        child<QDateEdit>("endDate")->setDate(end);
        child<QDateEdit>("startDate")->setDate(start);
        // Cleared before the load so that m_shown holds only what the load said, and again
        // afterwards so that a test counts only the messages of its own later steps.
        messages().clear();
        m_dialog->OnDisplayEntries();
        m_shown = MessageTexts(messages());
        messages().clear();
    }
    // Finds a widget by object name, a push button unless another type is given. It uses EXPECT
    // because ASSERT can only return from a void function, so after a failure the caller still
    // gets the null pointer.
    template <typename T = QPushButton> T* child(const char* name) {
        T* widget = m_dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    CGridCtrl& grid() { return *m_dialog->Grid(); }
    // Chooses the name in the cell's list as the user does.
    void choose(int row, int column, const QString& name) {
        // The model does not count the heading, so grid row 1 is model row 0. The combo box is
        // looked up only after edit() has opened it in the cell.
        grid().edit(grid().model()->index(row - 1, column));
        auto* list = qobject_cast<QComboBox*>(grid().indexWidget(grid().model()->index(row - 1, column)));
        ASSERT_NE(list, nullptr);
        const int index = list->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        list->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so
        // the signal is sent by hand.
        Q_EMIT list->activated(index);
        QApplication::processEvents();
    }
    // Reads one duty column from the database, not from the grid, in date order. It therefore
    // shows what was really stored, placeholder dates included.
    QStringList duties(const char* column) {
        return rows(
            QStringLiteral("SELECT [%1] FROM [Home Talks] ORDER BY [Last Given]").arg(QLatin1String(column)));
    }
    std::unique_ptr<CAssignmentsDlg> m_dialog;
    // Texts of the messages from the last display(), in the order they were given.
    QStringList m_shown;
};

TEST_F(AssignmentsDlgTest, OnlyTheDutiesWithBrothersAreOffered) {
    addBrother(QStringLiteral("Ray"), {QStringLiteral("BrotherReader")});
    addBrother(QStringLiteral("Cal"), {QStringLiteral("BrotherChairman")});
    open();
    auto* assignment = child<QComboBox>("assignment");
    ASSERT_EQ(assignment->count(), 2);
    EXPECT_EQ(assignment->itemText(0), QStringLiteral("Chairman"));
    EXPECT_EQ(assignment->itemText(1), QStringLiteral("Reader"));
    // The item data carries the duty itself. Duties without brothers are left out, so a position
    // in the list need not equal the duty's number.
    EXPECT_EQ(assignment->itemData(1).toInt(), int(R::Reader));
    EXPECT_EQ(child<QComboBox>("startingName")->itemText(0), QStringLiteral("Cal"));
    for (int duty : {R::Interpreter, R::Conductor, R::Hospitality, R::Miscellaneous, R::Host, R::CoHost}) {
        const int column = R::DutyColumn(duty);
        EXPECT_EQ(grid().GetColumnWidth(column), 0) << column;
        // What a drag on the heading's divider does.
        grid().horizontalHeader()->resizeSection(column, 60);
        // The width is still 0 after the resize, so a duty without brothers cannot be dragged into
        // view.
        EXPECT_EQ(grid().GetColumnWidth(column), 0) << column;
    }
    EXPECT_GT(grid().GetColumnWidth(R::DutyColumn(R::Chairman)), 0);
    EXPECT_EQ(grid().GetItemText(0, 4), QStringLiteral("Chairman"));
    // Hidden duties keep their columns, so column numbers do not depend on which brothers exist.
    EXPECT_EQ(grid().GetColumnCount(), 11);
}

TEST_F(AssignmentsDlgTest, WithoutAnyBrotherItSaysSoAndEndsWithEight) {
    // Built here instead of through open(), which would call show() itself and spoil the check
    // that the dialog never stays visible.
    CAssignmentsDlg dialog;
    EXPECT_EQ(dialog.DoModal(), CAssignmentsDlg::NoBrothersResult);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 12075);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(AssignmentsDlgTest, AnEmptyRangeLeavesOnlyTheDatesUsable) {
    addUsualBrothers();
    open();
    display(QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(m_shown, QStringList({"No entries have been found for the specified date range."}));
    // What remains enabled is enough to pick another range, read the help or leave.
    for (const char* name : {"startDate", "endDate", "displayEntries", "cancel", "help"})
        EXPECT_TRUE(child<QWidget>(name)->isEnabled()) << name;
    for (const char* name :
         {"ok", "print", "undo", "autoAssign", "showConflicts", "assignment", "startingName",
          "includeAllDates", "ignoreLocalSpeakers", "avoidConflicts", "weeks"})
        EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
}

TEST_F(AssignmentsDlgTest, TheDatesKeepTheirOrder) {
    addUsualBrothers();
    open();
    auto* start = child<QDateEdit>("startDate");
    auto* end = child<QDateEdit>("endDate");
    end->setDate(QDate(2024, 3, 20));
    start->setDate(QDate(2024, 3, 25));
    // Moving the start to the 25th, past the end on the 20th, pulls the end to the 25th. Moving
    // the end back to the 1st then pulls the start with it.
    EXPECT_EQ(end->date(), QDate(2024, 3, 25));
    end->setDate(QDate(2024, 3, 1));
    EXPECT_EQ(start->date(), QDate(2024, 3, 1));
    EXPECT_EQ(end->displayFormat(), QStringLiteral("MMMM dd yyyy"));
}

TEST_F(AssignmentsDlgTest, DatesShowTheirAwayTalksAndPlaceholdersNoDuties) {
    addUsualBrothers();
    const int home = addDate(QDate(2024, 3, 10), 12);
    for (const char* brother : {"Zed", "Al", "Mo"})
        addAwayTalk(QDate(2024, 3, 10), QStringLiteral("Elsewhere"), QString::fromLatin1(brother));
    // Talk number 9999 makes this home row a placeholder: it gets no box, no home speaker and no
    // duty lists.
    const int placeholder = addHomeRow(QDate(2024, 3, 17), 9999);
    addAwayTalk(QDate(2024, 3, 17), QStringLiteral("Elsewhere"), QStringLiteral("Bill"));
    open();
    display(QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(m_shown, QStringList({"Entries displayed with no problems."}));
    // The heading, three rows for the three away speakers of 10 March and one for the placeholder
    // date make five. The speakers were added as Zed, Al, Mo and are shown sorted by name.
    ASSERT_EQ(grid().GetRowCount(), 5);
    EXPECT_EQ(grid().GetItemText(1, 2), QStringLiteral("Al"));
    // On a date's first row the away speaker cell carries the number of away talks, and the date
    // cell carries the home row's id.
    EXPECT_EQ(grid().GetItemData(1, 2), 3);
    EXPECT_EQ(grid().GetItemData(1, 0), home);
    EXPECT_EQ(grid().GetItemText(2, 2), QStringLiteral("Mo"));
    EXPECT_EQ(grid().GetItemText(3, 2), QStringLiteral("Zed"));
    EXPECT_EQ(grid().GetItemImage(1, 0), R::OpenBox);
    EXPECT_EQ(grid().GetItemImage(2, 0), R::NoBox);
    EXPECT_EQ(grid().GetItemText(1, 4), QStringLiteral("(None)"));
    EXPECT_EQ(grid().GetCellCombo(1, 4), QStringList({"(None)", "Adam", "Bill", "Carl O'Hara"}));
    EXPECT_FALSE(grid().IsItemReadOnly(1, 4));
    // Row 2 only continues the away speakers of row 1, so its duty cells cannot be edited.
    EXPECT_TRUE(grid().IsItemReadOnly(2, 4));
    EXPECT_EQ(grid().GetRowHeight(1), grid().GetRowHeight(0) + 5);
    // The placeholder date: its date and away talk, nothing else.
    EXPECT_EQ(grid().GetItemData(4, 0), placeholder);
    EXPECT_EQ(grid().GetItemImage(4, 0), R::NoBox);
    EXPECT_EQ(grid().GetItemText(4, 2), QStringLiteral("Bill"));
    EXPECT_TRUE(grid().GetItemText(4, 1).isEmpty());
    EXPECT_TRUE(grid().GetItemText(4, 4).isEmpty());
    EXPECT_TRUE(grid().GetCellCombo(4, 4).isEmpty());
    // Loading does not count as a change, so neither undo nor OK is available yet.
    EXPECT_FALSE(m_dialog->IsChanged());
    EXPECT_FALSE(child("undo")->isEnabled());
    EXPECT_FALSE(child("ok")->isEnabled());
}

// Runs with 2 and then 12 dates, so a read per date would show up as a count that grows with the
// range.
TEST_F(AssignmentsDlgTest, TheAwayTalksOfAllTheDatesAreReadInOneStatement) {
    const QDate first(2024, 3, 3);
    for (int weeks : {2, 12}) {
        // Both passes share one database, so the rows of the first have to go before the second
        // adds its own.
        exec(QStringLiteral("DELETE FROM [Home Talks]"));
        exec(QStringLiteral("DELETE FROM [Away Talks]"));
        QStringList expected;
        for (int week = 0; week < weeks; ++week) {
            const QDate date = first.addDays(7 * week);
            addDate(date, 12);
            // Every third date has none, every other one two.
            if (week % 3 == 2) {
                expected << QStringLiteral("(None)");
                continue;
            }
            addAwayTalk(date, QStringLiteral("Elsewhere"), QStringLiteral("Zed %1").arg(week));
            // Builds the expected away column. Week 0 has one talk and ends as "Zed 0"; week 1 has
            // two and gives "Al 1", "Zed 1"; week 2 gives "(None)". Al is inserted after Zed but
            // expected first, so the order by name is checked too.
            expected << QStringLiteral("Al %1").arg(week);
            if (week % 2) {
                addAwayTalk(date, QStringLiteral("Elsewhere"), QStringLiteral("Al %1").arg(week));
                expected << QStringLiteral("Zed %1").arg(week);
            } else {
                expected.last() = QStringLiteral("Zed %1").arg(week);
            }
        }
        // Outside the dates shown.
        addAwayTalk(first.addDays(-7), QStringLiteral("Elsewhere"), QStringLiteral("Before"));
        // For 2 weeks the range is 3 to 16 March, so this talk falls on the 17th, one day past the
        // end, and the other a week before the start.
        addAwayTalk(first.addDays(7 * weeks), QStringLiteral("Elsewhere"), QStringLiteral("After"));
        open();
        // Created after open(), so that only the statements of display() are counted.
        const ScheduleStatementLog log(db());
        display(first, first.addDays(7 * weeks - 1));
        EXPECT_EQ(log.reading(QStringLiteral("Away Talks")), 1) << weeks;
        QStringList shown;
        for (int row = 1; row < grid().GetRowCount(); ++row)
            shown << grid().GetItemText(row, 2);
        EXPECT_EQ(shown, expected) << weeks;
    }
}

TEST_F(AssignmentsDlgTest, AFailedReadKeepsTheRowsReadSoFar) {
    addUsualBrothers();
    addDate(QDate(2024, 3, 10), 12);
    addDate(QDate(2024, 3, 17), 12);
    // The home rows can still be read, but the away talks that go with them cannot.
    rawSql("DROP TABLE [Away Talks]");
    open();
    display(QDate(2024, 3, 1), QDate(2024, 3, 31));
    ASSERT_EQ(m_shown.size(), 2);
    EXPECT_TRUE(m_shown[0].contains(QStringLiteral("Away Talks"))) << m_shown[0].toStdString();
    // The heading and the first date. The failure stops the load before the second date gets a
    // row, and the first keeps its home speaker.
    EXPECT_EQ(grid().GetRowCount(), 2);
    EXPECT_EQ(grid().GetItemText(1, 1), QStringLiteral("Visitor"));
    EXPECT_FALSE(m_dialog->IsChanged());
}

TEST_F(AssignmentsDlgTest, LockingAndOpeningKeepsTheNamesAndDropsNone) {
    addUsualBrothers();
    // Written out because addDate() cannot set a chairman.
    exec(QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Chairman]) "
                        "VALUES (?, 12, 'Visitor', 'Bill')"),
         {QDate(2024, 3, 10)});
    open();
    display(QDate(2024, 3, 1), QDate(2024, 3, 31));
    m_dialog->OnGridClick(1, 0);
    EXPECT_EQ(grid().GetItemImage(1, 0), R::LockedBox);
    EXPECT_TRUE(grid().IsItemReadOnly(1, 4));
    EXPECT_TRUE(grid().GetCellCombo(1, 4).isEmpty());
    m_dialog->OnGridClick(1, 0);
    EXPECT_EQ(grid().GetItemImage(1, 0), R::OpenBox);
    EXPECT_EQ(grid().GetItemText(1, 4), QStringLiteral("Bill"));
    // The list rebuilt on opening has no "(None)" for a cell that holds a name. A list made by
    // loading does offer it, as the test of OK relies on when it chooses "(None)" over a loaded
    // name.
    EXPECT_EQ(grid().GetCellCombo(1, 4), QStringList({"Adam", "Bill", "Carl O'Hara"}));
    EXPECT_FALSE(grid().IsItemReadOnly(1, 4));
    // Locking and opening is not a change to the assignments, so there is nothing to undo or save.
    EXPECT_FALSE(m_dialog->IsChanged());
    EXPECT_FALSE(child("undo")->isEnabled());
}

TEST_F(AssignmentsDlgTest, EditStartsWithoutAChangePushOneSnapshot) {
    addUsualBrothers();
    addDate(QDate(2024, 3, 10), 12);
    open();
    display(QDate(2024, 3, 1), QDate(2024, 3, 31));
    m_dialog->OnGridBeginEdit(1, 4);
    // Nothing was altered since the first edit began, so this second start adds no snapshot and a
    // single undo empties the stack. The start of an edit alone already enables undo and OK.
    m_dialog->OnGridBeginEdit(1, 5);
    EXPECT_TRUE(child("undo")->isEnabled());
    EXPECT_TRUE(child("ok")->isEnabled());
    m_dialog->OnUndo();
    EXPECT_FALSE(child("undo")->isEnabled());
}

TEST_F(AssignmentsDlgTest, ChoosingANameIsUndone) {
    addUsualBrothers();
    addDate(QDate(2024, 3, 10), 12);
    open();
    display(QDate(2024, 3, 1), QDate(2024, 3, 31));
    choose(1, 4, QStringLiteral("Bill"));
    EXPECT_EQ(grid().GetItemText(1, 4), QStringLiteral("Bill"));
    // The name is held both in the grid and in the dialog's rows, and choosing and undoing must
    // keep the two in step.
    EXPECT_EQ(m_dialog->Rows().Text(1, 4), QStringLiteral("Bill"));
    EXPECT_TRUE(m_dialog->IsChanged());
    m_dialog->OnUndo();
    EXPECT_EQ(grid().GetItemText(1, 4), QStringLiteral("(None)"));
    EXPECT_EQ(m_dialog->Rows().Text(1, 4), QStringLiteral("(None)"));
}

TEST_F(AssignmentsDlgTest, UndoAfterAutoAssignRestoresTextsButNotColoursOrLocks) {
    addUsualBrothers();
    for (int day : {3, 10, 17})
        addDate(QDate(2024, 3, day), 12);
    addAwayTalk(QDate(2024, 3, 3), QStringLiteral("Elsewhere"), QStringLiteral("Bill"));
    open();
    display(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Locks the third date, which auto assign must then leave at "(None)".
    m_dialog->OnGridClick(3, 0);
    // Answers the question whether to keep existing assignments, and has to be queued before
    // OnAutoAssign() asks it.
    messages().pushAnswer(IDNO);
    m_dialog->OnAutoAssign();
    EXPECT_EQ(MessageTexts(messages()),
              QStringList({"Would you like to keep any existing assignments you have made?",
                           "Auto assign operation complete."}));
    EXPECT_EQ(grid().GetItemText(1, 4), QStringLiteral("Adam"));
    EXPECT_EQ(grid().GetItemText(2, 4), QStringLiteral("Bill"));
    EXPECT_EQ(grid().GetItemText(3, 4), QStringLiteral("(None)"));
    // Bill is also the away speaker of 3 March, so this choice makes a conflict between columns 2
    // and 4 of row 1. Bill on 10 March has none, and his cell there gets no colour.
    choose(1, 4, QStringLiteral("Bill"));
    m_dialog->OnShowConflicts();
    const QColor highlight = m_dialog->palette().color(QPalette::Highlight);
    EXPECT_EQ(grid().GetItemBkColour(1, 4), highlight);
    EXPECT_EQ(grid().GetItemFgColour(1, 2), m_dialog->palette().color(QPalette::HighlightedText));
    EXPECT_FALSE(grid().GetItemBkColour(2, 4).isValid());
    // The first undo takes back only the choice of Bill, which returns Adam while the highlight
    // stays. The second takes back the whole auto assign, and the lock on row 3 stays.
    m_dialog->OnUndo();
    EXPECT_EQ(grid().GetItemText(1, 4), QStringLiteral("Adam"));
    EXPECT_EQ(grid().GetItemBkColour(1, 4), highlight);
    m_dialog->OnUndo();
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(grid().GetItemText(row, 4), QStringLiteral("(None)")) << row;
    EXPECT_EQ(grid().GetItemImage(3, 0), R::LockedBox);
    EXPECT_FALSE(child("undo")->isEnabled());
    // Undoing everything does not clear the changed state.
    EXPECT_TRUE(m_dialog->IsChanged());
}

TEST_F(AssignmentsDlgTest, CancelAtTheKeepQuestionChangesNothing) {
    addUsualBrothers();
    addDate(QDate(2024, 3, 10), 12);
    open();
    display(QDate(2024, 3, 1), QDate(2024, 3, 31));
    messages().pushAnswer(IDCANCEL);
    m_dialog->OnAutoAssign();
    // Only the question was shown: with no completion message, no snapshot and no change,
    // cancelling leaves before any work is done.
    EXPECT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(grid().GetItemText(1, 4), QStringLiteral("(None)"));
    EXPECT_FALSE(child("undo")->isEnabled());
    EXPECT_FALSE(m_dialog->IsChanged());
}

TEST_F(AssignmentsDlgTest, OkWritesEveryHomeRowAndTheSettings) {
    addUsualBrothers();
    exec(QStringLiteral(
             "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Chairman], [Reader]) "
             "VALUES (?, 12, 'Visitor', 'Adam', 'Bill')"),
         {QDate(2024, 3, 3)});
    addDate(QDate(2024, 3, 10), 12);
    addHomeRow(QDate(2024, 3, 17), 9999);
    addDate(QDate(2024, 3, 24), 12);
    open();
    display(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Row 4 is 24 March, since the placeholder of the 17th takes row 3. It is locked here to show
    // that a locked date is saved as well.
    m_dialog->OnGridClick(4, 0);
    choose(1, 5, QStringLiteral("(None)"));
    choose(2, 4, QStringLiteral("Carl O'Hara"));
    child<QCheckBox>("avoidConflicts")->setChecked(true);
    child<QComboBox>("weeks")->setCurrentIndex(3);
    child<QCheckBox>("includeAllDates")->setChecked(true);
    m_dialog->accept();
    EXPECT_EQ(m_dialog->result(), IDOK);
    // "(None)" is stored as a single space, while the placeholder date is not written and still
    // reads as empty. So the four dates give the kept Adam, the chosen Carl O'Hara, an untouched
    // field and a space.
    EXPECT_EQ(duties("Chairman"), QStringList({"Adam", "Carl O'Hara", "", " "}));
    EXPECT_EQ(duties("Reader"), QStringList({" ", " ", "", " "}));
    // A duty whose column is hidden for want of brothers is written too.
    EXPECT_EQ(duties("Video Conference CoHost"), QStringList({" ", " ", "", " "}));
    // The setting is the position in the list of weeks, not its text. The default of -1 tells a
    // stored 0 from a setting that was never written.
    EXPECT_EQ(app().GetNumberSetting(QStringLiteral("AutoAssign"), QStringLiteral("NumWeeks"), -1), 3);
    EXPECT_EQ(app().GetNumberSetting(QStringLiteral("AutoAssign"), QStringLiteral("AvoidConflict"), -1), 1);
    EXPECT_EQ(app().GetNumberSetting(QStringLiteral("AutoAssign"), QStringLiteral("IgnoreLocalSpeaker"), -1),
              0);
    // The next opening starts without "Include All Dates".
    open();
    EXPECT_FALSE(child<QCheckBox>("includeAllDates")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("avoidConflicts")->isChecked());
    EXPECT_EQ(child<QComboBox>("weeks")->currentIndex(), 3);
}

TEST_F(AssignmentsDlgTest, AFailedUpdateWritesNoRowAndKeepsTheDialogOpen) {
    addUsualBrothers();
    addDate(QDate(2024, 3, 3), 12);
    addDate(QDate(2024, 3, 10), 12);
    const int third = addDate(QDate(2024, 3, 17), 12);
    // ABORT in SQLite undoes only the failing statement and leaves an open transaction standing.
    // Updates to the other dates would therefore survive unless the dialog rolls them back.
    rawSql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON [Home Talks] WHEN OLD.id = %1 "
                          "BEGIN SELECT RAISE(ABORT, 'row is locked'); END;")
               .arg(third)
               .toUtf8()
               .constData());
    open();
    display(QDate(2024, 3, 1), QDate(2024, 3, 31));
    choose(1, 4, QStringLiteral("Adam"));
    m_dialog->accept();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_TRUE(messages().requests()[0].text.contains(QStringLiteral("row is locked")));
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(m_dialog->isVisible());
    // Empty strings, not spaces, show that the first two dates were not written either.
    EXPECT_EQ(duties("Chairman"), QStringList({"", "", ""}));
    // The choice is still in the grid, so the user can try again without entering it anew.
    EXPECT_EQ(grid().GetItemText(1, 4), QStringLiteral("Adam"));
}

TEST_F(AssignmentsDlgTest, CancelWithChangesAsksAndWritesNothing) {
    addUsualBrothers();
    addDate(QDate(2024, 3, 10), 12);
    open();
    display(QDate(2024, 3, 1), QDate(2024, 3, 31));
    choose(1, 4, QStringLiteral("Adam"));
    child<QComboBox>("weeks")->setCurrentIndex(4);
    messages().clear();
    messages().pushAnswer(IDNO);
    m_dialog->reject();
    EXPECT_EQ(MessageTexts(messages()), QStringList({"Are you sure?  Changes made will be lost."}));
    EXPECT_TRUE(m_dialog->isVisible());
    messages().pushAnswer(IDYES);
    // Closing the window asks the same question as reject(). Two requests in all show that it asks
    // once, not twice.
    m_dialog->close();
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), IDCANCEL);
    EXPECT_EQ(messages().requests().size(), 2);
    EXPECT_EQ(duties("Chairman"), QStringList({""}));
    // The default comes back, so the new choice of weeks was dropped together with the
    // assignments.
    EXPECT_EQ(app().GetNumberSetting(QStringLiteral("AutoAssign"), QStringLiteral("NumWeeks"), -1), -1);
}

TEST_F(AssignmentsDlgTest, PrintsTheGridThroughThePrintDialog) {
    addUsualBrothers();
    // Sixty weekly dates from 7 January 2024 end 413 days later, on 23 February 2025, well inside
    // the range displayed.
    for (int day = 0; day < 60; ++day)
        addDate(QDate(2024, 1, 7).addDays(7 * day), 12, QStringLiteral("Speaker %1").arg(day));
    open();
    display(QDate(2024, 1, 1), QDate(2025, 12, 31));
    const QString pdf = QDir(tempDir()).filePath(QStringLiteral("assignments.pdf"));
    // Registered before OnPrint(), because the print dialog is modal and has to be answered while
    // that call is running. It sends the output to a PDF file, so no real printer is needed.
    whenShown<QPrintDialog>([&](QPrintDialog& dialog) {
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(pdf);
        dialog.done(QDialog::Accepted);
    });
    m_dialog->OnPrint();
    ASSERT_TRUE(QFile::exists(pdf));
    // QFile::copy() does not overwrite, so a copy from an earlier run has to be removed first.
    QFile::remove(ScreenshotPath(QStringLiteral("assignments-print.pdf")));
    QFile::copy(pdf, ScreenshotPath(QStringLiteral("assignments-print.pdf")));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "the test command installs poppler-utils";
    QProcess reader;
    // The -layout option keeps the columns side by side, and the final "-" sends the text to
    // standard output.
    reader.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(30000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Home Speaker")));
    EXPECT_TRUE(text.contains(QStringLiteral("Speaker 0")));
    // The last speaker shows that printing went on to the end of the grid, not just to the end of
    // the first page.
    EXPECT_TRUE(text.contains(QStringLiteral("Speaker 59")));
    // Sixty dates do not fit one page; every page repeats the heading.
    const int pages = int(text.count(QChar(u'\f')));
    EXPECT_GE(pages, 2);
    EXPECT_EQ(int(text.count(QStringLiteral("Away Speaker"))), pages);
    // Every page is headed by the title.
    for (const QString& page : text.split(QChar(u'\f'))) {
        // pdftotext ends each page with a form feed, so splitting leaves an empty piece after the
        // last page.
        if (page.trimmed().isEmpty()) continue;
        EXPECT_EQ(page.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed(), QStringLiteral("Assignments"));
    }
}

TEST_F(AssignmentsDlgTest, ACancelledPrintDialogPrintsNothing) {
    addUsualBrothers();
    addDate(QDate(2024, 3, 10), 12);
    open();
    display(QDate(2024, 3, 1), QDate(2024, 3, 31));
    const QString pdf = QDir(tempDir()).filePath(QStringLiteral("cancelled.pdf"));
    bool asked = false;
    whenShown<QPrintDialog>([&](QPrintDialog& dialog) {
        // Without this flag the test would also pass if no print dialog appeared, since the file
        // would be missing then too.
        asked = true;
        // The output is set up just as for an accepted print, so a missing file can only come from
        // the refusal.
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(pdf);
        dialog.done(QDialog::Rejected);
    });
    m_dialog->OnPrint();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(QFile::exists(pdf));
}

// Makes a picture to look at and checks no values. The data puts different kinds of row together:
// a date with two away speakers, a locked date, a placeholder and a blank home speaker.
TEST_F(AssignmentsDlgTest, TheDialogAsTheUserSeesIt) {
    addUsualBrothers();
    addBrother(QStringLiteral("Dave"),
               {QStringLiteral("BrotherHospitality"), QStringLiteral("BrotherConductorWT")});
    // Adam holds two duties on the same date, and Bill and Carl O'Hara are away then. The
    // apostrophe in the congregation is doubled because it stands in an SQL literal.
    exec(QStringLiteral(
             "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation], [Chairman], "
             "[Reader], [Hospitality]) VALUES (?, 12, 'John Brown', 'St. John''s', 'Adam', 'Adam', 'Dave')"),
         {QDate(2024, 3, 10)});
    addAwayTalk(QDate(2024, 3, 10), QStringLiteral("South"), QStringLiteral("Bill"));
    addAwayTalk(QDate(2024, 3, 10), QStringLiteral("East"), QStringLiteral("Carl O'Hara"));
    addDate(QDate(2024, 3, 17), 45, QStringLiteral("Ed Grey"));
    addHomeRow(QDate(2024, 3, 24), 9999);
    addAwayTalk(QDate(2024, 3, 24), QStringLiteral("West"), QStringLiteral("Adam"));
    addDate(QDate(2024, 3, 31), 1000, QStringLiteral(" "));
    open();
    display(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // 10 March takes rows 1 and 2 for its two away speakers, so row 3 is 17 March, which is shown
    // locked.
    m_dialog->OnGridClick(3, 0);
    m_dialog->resize(1100, 560);
    m_dialog->OnShowConflicts();
    SaveScreenshot(*m_dialog, QStringLiteral("assignments-dialog.png"));
}
} // namespace
