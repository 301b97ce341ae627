/*
 * Drives the Congregations page as a user would, through its buttons, modal dialogs and questions,
 * and compares the list, the records in memory and the database rows afterwards. Fixtures add
 * their rows first and then call open(), which builds the sheet and page over them. Because a
 * click does not return while a modal dialog is open, the step that fills the dialog and the
 * answer to a question are queued before the click. Messages are recorded instead of shown, and
 * tests read them with shownTexts() or by their icon.
 */
#include "CongregationCommandsFixture.h"
#include "CongregationFinder.h"
#include "CongsListBox.h"
#include "CongsMaintPage.h"
#include "DBFindDlg.h"
#include "EditDlg.h"
#include "MFCPropertySheet.h"
#include "MultilineToolTipCtrl.h"
#include "NewCongregationDlg.h"
#include "TalkHistoryData.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

namespace {

// These texts are compared whole with what the page reports, so a change of wording there has to
// be repeated here.
const QString kExists = QStringLiteral("This entry already exists in the database.");
const QString kModifiedQuestion =
    QStringLiteral("The current entry has been modified - update the database with the new data?");
const QString kNoMore = QStringLiteral("No more records can be found matching search criteria.");
const QString kNoEntries = QStringLiteral("No entries found matching search criteria.");

// Runs the step on the next modal dialog of type T as soon as it is shown; a
// step left over when the context goes is dropped.
template <typename T> void onDialog(QObject* context, std::function<void(T&)> step) {
    // The zero timer fires once an event loop runs, which is the dialog's own loop inside the
    // click. It must therefore be set before the click, and the step has to close the dialog or
    // the click will not return.
    QTimer::singleShot(0, context, [step] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        step(*dialog);
    });
}

template <typename T> T* childOf(QWidget* parent, const char* name) {
    T* widget = parent->findChild<T*>(QString::fromLatin1(name));
    // This expectation does not stop the test; it puts the name of the missing widget into the
    // report before the caller uses the pointer.
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// The Congregations page in a sheet over North (local), St. John's and West.
class CongregationCommandsTest : public CongregationDatabaseTest {
protected:
    void SetUp() override {
        CongregationDatabaseTest::SetUp();
        // The find position is static and outlives the page. It is reset before and after each
        // test so that a search begun in one does not carry on in the next.
        CCongregationFinder::s_nFindPosition = -1;
    }
    void TearDown() override {
        // The sheet goes while the database and application of the base class still exist. From
        // here on m_page must not be used.
        m_sheet.reset();
        CCongregationFinder::s_nFindPosition = -1;
        CongregationDatabaseTest::TearDown();
    }
    void open() {
        m_sheet = std::make_unique<CMFCPropertySheet>(QStringLiteral("Maintain Databases"));
        m_page = new CCongsMaintPage;
        m_page->SetTalkHistoryData(&m_history);
        m_sheet->AddPage(m_page);
        m_sheet->show();
        // Drops whatever was reported while the page was being built, so that tests can count the
        // messages of their own commands.
        messages().clear();
    }
    template <typename T = QWidget> T* child(const char* name) { return childOf<T>(m_page, name); }
    void click(const char* button) { child<QPushButton>(button)->click(); }
    QStringList listed() {
        QStringList names;
        for (int row = 0; row < m_page->Congregations()->count(); ++row)
            names << m_page->Congregations()->item(row)->text();
        return names;
    }
    QString current() {
        const CCongregationRecord* record = m_page->CurrentRecord();
        // An empty name means that the page has no current record.
        return record ? record->Congregation : QString();
    }
    // Fills and confirms the entry dialog of the next New Congregation.
    void enterNew(const QString& name, bool local = false) {
        // Name and flag are captured by value because the step runs after enterNew() has returned.
        onDialog<CNewCongregationDlg>(m_page, [name, local](CNewCongregationDlg& dialog) {
            childOf<QLineEdit>(&dialog, "congregation")->setText(name);
            childOf<QLineEdit>(&dialog, "coordinator")->setText(QStringLiteral("Ann Lee"));
            childOf<QCheckBox>(&dialog, "local")->setChecked(local);
            dialog.accept();
        });
    }
    void sortByLastInvited() {
        m_page->OnSortByLastInvited();
        ASSERT_EQ(m_page->Congregations()->GetSortMode(), 1);
    }

    // The page is given the address of this object, so it is declared before m_sheet and outlives
    // it.
    CTalkHistoryData m_history;
    std::unique_ptr<CMFCPropertySheet> m_sheet;
    CCongsMaintPage* m_page = nullptr;
};

class NewCongregationCommandTest : public CongregationCommandsTest {
protected:
    void SetUp() override {
        CongregationCommandsTest::SetUp();
        // North has the later date and West the earlier one, so the order by last invited is the
        // reverse of the name order.
        addCongregation(QStringLiteral("North"), true, QDate(2024, 1, 5));
        addCongregation(QStringLiteral("West"), false, QDate(2023, 6, 1));
        open();
    }
};

TEST_F(NewCongregationCommandTest, TheNewCongregationIsStoredListedAndShown) {
    enterNew(QStringLiteral("St. John's"));
    click("newCongregation");
    // The dialog step enters no time and no date, so 10 AM and the 1899 date are the defaults of a
    // new congregation.
    EXPECT_EQ(
        rows("SELECT [Congregations], [Coordinator], [Time], [Last Invited], [Local] FROM [Congregations] "
             "WHERE [Congregations]='St. John''s'"),
        QStringList{"St. John's|Ann Lee|10 AM|1899-12-30 00:00:00|0"});
    EXPECT_EQ(listed(), (QStringList{"North", "St. John's", "West"}));
    EXPECT_EQ(m_page->Congregations()->GetCurSel(), 1);
    EXPECT_EQ(current(), QStringLiteral("St. John's"));
    EXPECT_EQ(child<QLineEdit>("coordinator")->text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(m_page->LocalCongregation()->Congregation, QStringLiteral("North"));
    EXPECT_FALSE(m_page->IsPageModified());
}

TEST_F(NewCongregationCommandTest, NeverInvitedItStandsFirstInTheOrderByLastInvited) {
    sortByLastInvited();
    enterNew(QStringLiteral("East"));
    click("newCongregation");
    // The default date of 1899 puts East before West (June 2023) and North (January 2024).
    EXPECT_EQ(listed(), (QStringList{"East", "West", "North"}));
    EXPECT_EQ(m_page->Congregations()->GetCurSel(), 0);
    EXPECT_EQ(current(), QStringLiteral("East"));
}

TEST_F(NewCongregationCommandTest, ALocalNewCongregationTakesTheMark) {
    // Kept from before the command, to check that the old record in memory loses its mark as well
    // as its row.
    CCongregationRecord* north = m_page->LocalCongregation();
    enterNew(QStringLiteral("East"), true);
    click("newCongregation");
    EXPECT_EQ(rows("SELECT [Congregations] FROM [Congregations] WHERE [Local] <> 0"), QStringList{"East"});
    EXPECT_EQ(north->Local, 0);
    ASSERT_NE(m_page->LocalCongregation(), nullptr);
    EXPECT_EQ(m_page->LocalCongregation()->Congregation, QStringLiteral("East"));
}

TEST_F(NewCongregationCommandTest, AFailedInsertLeavesTheOldLocalCongregationMarked) {
    CCongregationRecord* north = m_page->LocalCongregation();
    makeFail("INSERT", "Congregations");
    enterNew(QStringLiteral("East"), true);
    click("newCongregation");
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().front().icon, MsgIcon::Error);
    EXPECT_EQ(rows("SELECT [Congregations] FROM [Congregations] WHERE [Local] <> 0"), QStringList{"North"});
    EXPECT_EQ(north->Local, 1);
    // The same pointer as before: neither the mark nor the page's idea of the local congregation
    // may move until the insert has succeeded.
    EXPECT_EQ(m_page->LocalCongregation(), north);
    EXPECT_EQ(listed(), (QStringList{"North", "West"}));
}

TEST_F(NewCongregationCommandTest, CancellingThePendingEditsQuestionOpensNoDialog) {
    // Leaves an unsaved edit on the page, which makes the command ask its question first.
    child<QLineEdit>("coordinator")->setText(QStringLiteral("Edited"));
    messages().pushAnswer(IDCANCEL);
    bool opened = false;
    // If a dialog did open, its event loop would run this step, which notes the fact and closes it
    // so that the test can finish. Without a dialog, opened stays false.
    QTimer::singleShot(0, m_page, [&opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    click("newCongregation");
    EXPECT_FALSE(opened);
    EXPECT_EQ(shownTexts(), QStringList{kModifiedQuestion});
    EXPECT_TRUE(m_page->IsPageModified());
}

TEST_F(NewCongregationCommandTest, CancellingThePendingEditsQuestionStopsImportExportAndSorting) {
    const struct {
        const char* what;
        // A pointer to member function, so that commands can be called directly and one loop can
        // cover all three.
        void (CCongsMaintPage::*command)();
    } cases[] = {{"Import", &CCongsMaintPage::OnImport},
                 {"Export", &CCongsMaintPage::OnExport},
                 {"Sort by Last Invited", &CCongsMaintPage::OnSortByLastInvited}};
    for (const auto& c : cases) {
        child<QLineEdit>("coordinator")->setText(QStringLiteral("Edited"));
        // The edit survives each cancelled command, so the messages are cleared to leave exactly
        // one question per case.
        messages().clear();
        messages().pushAnswer(IDCANCEL);
        (m_page->*c.command)();
        EXPECT_EQ(shownTexts(), QStringList{kModifiedQuestion}) << c.what;
        // No file dialog and an unchanged sort mode show that the command stopped at the question,
        // before any work of its own.
        EXPECT_TRUE(fileDialogs().requests().isEmpty()) << c.what;
        EXPECT_EQ(m_page->Congregations()->GetSortMode(), 0) << c.what;
        EXPECT_TRUE(m_page->IsPageModified()) << c.what;
    }
}

class MemoCommandTest : public CongregationCommandsTest {
protected:
    void SetUp() override {
        CongregationCommandsTest::SetUp();
        addCongregation(QStringLiteral("North"), true);
        // No WHERE clause is needed because North is the sole row. The memo columns count from 1
        // and the record's lists from 0, so [CoordinatorMemo2] is CoordinatorMemos.value(1).
        exec(QStringLiteral("UPDATE [Congregations] SET [Coordinator]='Ann Lee', [memo1]='stored memo', "
                            "[Notes]='stored notes', "
                            "[CoordinatorMemo2]='stored coordinator memo'"));
        open();
        m_record = m_page->CurrentRecord();
    }
    QString tipText(const char* tip, const char* field) {
        return child<CMultilineToolTipCtrl>(tip)->GetText(child(field));
    }
    QString stored() {
        // Returns the single row as text, its four columns divided by bars. A bar at the end means
        // that the coordinator notes are empty.
        return rows("SELECT [memo1], [Notes], [CoordinatorMemo2], [CoordinatorNotes] FROM [Congregations]")
            .value(0);
    }
    CCongregationRecord* m_record = nullptr;
};

TEST_F(MemoCommandTest, OkKeepsTheMemosOnThePageUntilTheyAreApplied) {
    onDialog<CNewCongregationDlg>(m_page, [](CNewCongregationDlg& dialog) {
        EXPECT_EQ(childOf<QLineEdit>(&dialog, "memo1")->text(), QStringLiteral("stored memo"));
        childOf<QLineEdit>(&dialog, "memo1")->setText(QStringLiteral("new memo"));
        childOf<QLineEdit>(&dialog, "notes")->setText(QStringLiteral("new notes"));
        childOf<QLineEdit>(&dialog, "coordinatorMemo2")->setText(QStringLiteral("new coordinator memo"));
        childOf<QLineEdit>(&dialog, "coordinatorNotes")->setText(QStringLiteral("new coordinator notes"));
        dialog.accept();
    });
    click("memo");
    EXPECT_TRUE(m_page->IsPageModified());
    EXPECT_EQ(child<QLineEdit>("notes")->text(), QStringLiteral("new notes"));
    EXPECT_EQ(child<QLineEdit>("coordinatorNotes")->text(), QStringLiteral("new coordinator notes"));
    // The tip puts a label before the colon; checking from the colon on leaves the label's wording
    // out of the test.
    EXPECT_TRUE(tipText("notesMemoTip", "notes").contains(QStringLiteral(": new memo")));
    EXPECT_TRUE(tipText("coordinatorNotesMemoTip", "coordinatorNotes")
                    .contains(QStringLiteral(": new coordinator memo")));
    // OK changes the page alone. The row and the record keep the old values until the changes are
    // applied, which is what makes them still revocable.
    EXPECT_EQ(stored(), QStringLiteral("stored memo|stored notes|stored coordinator memo|"));
    EXPECT_EQ(m_record->Memos.value(0), QStringLiteral("stored memo")) << "the record holds what is stored";

    click("applyChanges");
    EXPECT_EQ(stored(), QStringLiteral("new memo|new notes|new coordinator memo|new coordinator notes"));
    EXPECT_EQ(m_record->Memos.value(0), QStringLiteral("new memo"));
}

TEST_F(MemoCommandTest, ASecondEditStartsFromTheFirstOnesPendingValues) {
    onDialog<CNewCongregationDlg>(m_page, [](CNewCongregationDlg& dialog) {
        childOf<QLineEdit>(&dialog, "memo1")->setText(QStringLiteral("first memo"));
        childOf<QLineEdit>(&dialog, "notes")->setText(QStringLiteral("first notes"));
        dialog.accept();
    });
    click("memo");
    // Queued after the first click has returned. Queued together, both steps would run on the
    // first dialog.
    onDialog<CNewCongregationDlg>(m_page, [](CNewCongregationDlg& dialog) {
        EXPECT_EQ(childOf<QLineEdit>(&dialog, "memo1")->text(), QStringLiteral("first memo"));
        EXPECT_EQ(childOf<QLineEdit>(&dialog, "notes")->text(), QStringLiteral("first notes"));
        // Changes one field only, so the values expected after applying come from both dialogs and
        // show that the second did not overwrite the first.
        childOf<QLineEdit>(&dialog, "coordinatorMemo2")->setText(QStringLiteral("second"));
        dialog.accept();
    });
    click("memo");
    click("applyChanges");
    EXPECT_EQ(stored(), QStringLiteral("first memo|first notes|second|"));
}

TEST_F(MemoCommandTest, CancelRestoresTheRecordAndChangesNothing) {
    onDialog<CNewCongregationDlg>(m_page, [](CNewCongregationDlg& dialog) {
        childOf<QLineEdit>(&dialog, "memo1")->setText(QStringLiteral("new memo"));
        dialog.reject();
    });
    click("memo");
    EXPECT_FALSE(m_page->IsPageModified());
    // The record must read as it did before the dialog opened, since the page goes on showing it
    // without reloading.
    EXPECT_EQ(m_record->Memos.value(0), QStringLiteral("stored memo"));
    EXPECT_EQ(m_record->Notes, QStringLiteral("stored notes"));
    EXPECT_EQ(m_record->CoordinatorMemos.value(1), QStringLiteral("stored coordinator memo"));
    EXPECT_TRUE(tipText("notesMemoTip", "notes").contains(QStringLiteral(": stored memo")));
}

// North (local), St. John's and West, with St. John's shown.
class RenameAndDeleteTest : public CongregationCommandsTest {
protected:
    void SetUp() override {
        CongregationCommandsTest::SetUp();
        addCongregation(QStringLiteral("North"), true, QDate(2024, 1, 5));
        addCongregation(QStringLiteral("St. John's"), false, QDate(2023, 2, 1));
        addCongregation(QStringLiteral("West"), false, QDate(2023, 6, 1));
        const int speaker = addSpeaker(QStringLiteral("St. John's"), QStringLiteral("Adam Bell"));
        addSpeakerTalk(QStringLiteral("St. John's"), QStringLiteral("Adam Bell"), 12);
        addUnavailable(speaker, QDate(2024, 5, 1));
        addHomeTalk(QDate(2024, 1, 7), QStringLiteral("St. John's"), QStringLiteral("Adam Bell"));
        addAwayTalk(QDate(2024, 1, 14), QStringLiteral("St. John's"), QStringLiteral("Local Brother"));
        addJournal(QStringLiteral("St. John's"), QStringLiteral("Called"));
        open();
        // Row 1 is St. John's in name order. The messages are cleared again afterwards because
        // selecting may report something of its own.
        m_page->SelectCongregation(1);
        m_page->UpdateControls();
        messages().clear();
    }
    void rename(const QString& name) {
        // Queues the dialog step and then clicks. The prompt and the old name are checked as well,
        // so this helper works only while St. John's is the current congregation.
        onDialog<CEditDlg>(m_page, [name](CEditDlg& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Entry"));
            EXPECT_EQ(childOf<QLabel>(&dialog, "prompt")->text(), QStringLiteral("&Modify congregation:"));
            EXPECT_EQ(childOf<QLineEdit>(&dialog, "value")->text(), QStringLiteral("St. John's"));
            childOf<QLineEdit>(&dialog, "value")->setText(name);
            dialog.accept();
        });
        click("modifyCongregation");
    }
    QString namesEverywhere() {
        return QStringList{column("Congregations", "Congregations"),
                           column("Congregation Speakers", "Congregation"),
                           column("Congregation Speaker Talks", "congregation"),
                           column("Home Talks", "Congregation"),
                           column("Away Talks", "Congregation"),
                           column("Journal", "JournalCongregation")}
            .join(u'|');
    }
};

TEST_F(RenameAndDeleteTest, TheSameNameInOtherLetterCaseIsRefused) {
    const QString before = namesEverywhere();
    // The name check ignores letter case and finds the congregation itself, so changing nothing
    // but the capitals counts as a duplicate.
    rename(QStringLiteral("ST. JOHN'S"));
    EXPECT_EQ(shownTexts(), QStringList{kExists});
    EXPECT_EQ(namesEverywhere(), before);
    EXPECT_EQ(listed(), (QStringList{"North", "St. John's", "West"}));
}

TEST_F(RenameAndDeleteTest, ARenamedCongregationIsRenamedEverywhereAndStaysShown) {
    CCongregationRecord* record = m_page->CurrentRecord();
    rename(QStringLiteral("O'Neill Park"));
    // The first part lists all three congregations. The other five tables have a single row each,
    // all of which belonged to St. John's and now carry the new name.
    EXPECT_EQ(namesEverywhere(),
              QStringLiteral("North;O'Neill Park;West|O'Neill Park|O'Neill Park|O'Neill Park|"
                             "O'Neill Park|O'Neill Park"));
    EXPECT_EQ(listed(), (QStringList{"North", "O'Neill Park", "West"}));
    // The record is renamed in place and not replaced, so pointers to it held elsewhere remain
    // valid.
    EXPECT_EQ(m_page->CurrentRecord(), record);
    EXPECT_EQ(record->Congregation, QStringLiteral("O'Neill Park"));
    EXPECT_EQ(m_page->Congregations()->GetCurSel(), 1);
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(RenameAndDeleteTest, ARenameFailingAtItsFourthStatementChangesNoTableAndNotTheList) {
    const QString before = namesEverywhere();
    makeFail("UPDATE", "Home Talks");
    rename(QStringLiteral("Zion"));
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().front().icon, MsgIcon::Error);
    // The tables updated before the failing statement must be back at the old name, and the list
    // may change only after the database has.
    EXPECT_EQ(namesEverywhere(), before);
    EXPECT_EQ(listed(), (QStringList{"North", "St. John's", "West"}));
    EXPECT_EQ(current(), QStringLiteral("St. John's"));
}

TEST_F(RenameAndDeleteTest, InTheOrderByLastInvitedARenamedCongregationKeepsItsPlace) {
    sortByLastInvited();
    ASSERT_EQ(listed(), (QStringList{"St. John's", "West", "North"}));
    m_page->SelectCongregation(0);
    rename(QStringLiteral("Zion"));
    // By name Zion would stand last. Its date, February 2023, is untouched and still the oldest,
    // so it stays in row 0.
    EXPECT_EQ(listed(), (QStringList{"Zion", "West", "North"}));
    EXPECT_EQ(m_page->Congregations()->GetCurSel(), 0);
    EXPECT_EQ(m_page->CurrentCongregation(), 0);
}

TEST_F(RenameAndDeleteTest, DeletingTakesSpeakersTalksDatesAndJournalButLeavesTheSchedule) {
    // No answer is queued, so the question gets its default reply, which lets the deletion go
    // ahead.
    click("deleteCongregation");
    EXPECT_EQ(messages().requests().front().icon, MsgIcon::Question);
    EXPECT_EQ(listed(), (QStringList{"North", "West"}));
    EXPECT_EQ(current(), QStringLiteral("West")) << "the item that took its place";
    // The empty parts are the speakers, the speaker talks and the journal. The two names left over
    // are the home talk and the away talk on the schedule.
    EXPECT_EQ(namesEverywhere(), QStringLiteral("North;West|||St. John's|St. John's|"));
    EXPECT_EQ(rows("SELECT Count(*) FROM [Speaker Availability]"), QStringList{"0"});
    // The scheduled talk still names its speaker although his own row is gone.
    EXPECT_EQ(rows("SELECT [Speaker] FROM [Home Talks]"), QStringList{"Adam Bell"});
}

TEST_F(RenameAndDeleteTest, AnswerNoDeletesNothing) {
    messages().pushAnswer(IDNO);
    click("deleteCongregation");
    EXPECT_EQ(listed(), (QStringList{"North", "St. John's", "West"}));
    EXPECT_EQ(column("Congregation Speakers", "Speaker"), QStringLiteral("Adam Bell"));
}

TEST_F(RenameAndDeleteTest, DeletingTheLocalThenTheLastThenTheOnlyCongregation) {
    // Walks through the positions that matter for the selection after a delete: the first row, the
    // last row, and the only one left.
    m_page->SelectCongregation(0);
    click("deleteCongregation");
    // Must become null, because the record it pointed to has been removed.
    EXPECT_EQ(m_page->LocalCongregation(), nullptr);
    EXPECT_EQ(listed(), (QStringList{"St. John's", "West"}));

    // No item follows West, so the selection has to fall back to the one before it.
    m_page->SelectCongregation(1);
    click("deleteCongregation");
    EXPECT_EQ(listed(), QStringList{"St. John's"});
    EXPECT_EQ(m_page->CurrentCongregation(), 0) << "the new last item";
    EXPECT_EQ(current(), QStringLiteral("St. John's"));

    click("deleteCongregation");
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(m_page->CurrentRecord(), nullptr);
    EXPECT_EQ(rows("SELECT Count(*) FROM [Congregations]"), QStringList{"0"});
}

TEST_F(RenameAndDeleteTest, AFailedDeleteKeepsTheListAndEveryRow) {
    const QString before = namesEverywhere();
    makeFail("DELETE", "Journal");
    click("deleteCongregation");
    // The last message, because the confirming question comes before it.
    EXPECT_EQ(messages().requests().last().icon, MsgIcon::Error);
    EXPECT_EQ(namesEverywhere(), before);
    // The date was removed before the journal statement failed, so finding it again shows the
    // rollback.
    EXPECT_EQ(rows("SELECT Count(*) FROM [Speaker Availability]"), QStringList{"1"});
    EXPECT_EQ(listed(), (QStringList{"North", "St. John's", "West"}));
}

// Alpha with Zack (talk 4) and Adam (talk 14), and Beta with Carl (talk 104).
class FindCommandTest : public CongregationCommandsTest {
protected:
    void SetUp() override {
        CongregationCommandsTest::SetUp();
        addCongregation(QStringLiteral("Alpha"), true);
        addCongregation(QStringLiteral("Beta"));
        addSpeaker(QStringLiteral("Alpha"), QStringLiteral("Zack"));
        addSpeaker(QStringLiteral("Alpha"), QStringLiteral("Adam"));
        addSpeaker(QStringLiteral("Beta"), QStringLiteral("Carl"));
        addSpeakerTalk(QStringLiteral("Alpha"), QStringLiteral("Zack"), 4);
        addSpeakerTalk(QStringLiteral("Alpha"), QStringLiteral("Adam"), 14);
        addSpeakerTalk(QStringLiteral("Beta"), QStringLiteral("Carl"), 104);
        open();
        // Zack first in the record, as a speaker added since the load stands, but
        // second in the list, which is in name order.
        auto& speakers = m_page->RecordAt(0)->Speakers;
        // Adam now has index 1 in the record but row 0 in the list. Code that used the one as the
        // other would select Zack.
        std::swap(speakers[0], speakers[1]);
        m_page->SelectCongregation(0);
        ASSERT_EQ(m_page->Speakers()->item(0)->text(), QStringLiteral("Adam"));
    }
    // Queues the search and starts it. The kind is the name of the radio button, which also
    // decides the edit field that gets the value; match 0 compares the whole field and 1 accepts a
    // part of it.
    void find(const char* kind, const QString& value, int match) {
        onDialog<CDBFindDlg>(m_page, [kind, value, match](CDBFindDlg& dialog) {
            // This page offers no search by date.
            EXPECT_FALSE(childOf<QRadioButton>(&dialog, "findDateChoice")->isEnabled());
            childOf<QRadioButton>(&dialog, kind)->click();
            childOf<QLineEdit>(
                &dialog, QLatin1String(kind) == QLatin1String("findNumberChoice") ? "findNumber" : "findText")
                ->setText(value);
            childOf<QComboBox>(&dialog, "matchList")->setCurrentIndex(match);
            dialog.accept();
        });
        click("find");
    }
    QString selectedSpeaker() {
        const QList<QListWidgetItem*> chosen = m_page->Speakers()->selectedItems();
        return chosen.isEmpty() ? QString() : chosen.first()->text();
    }
};

TEST_F(FindCommandTest, EachHitShowsItsSpeakerThenTheSeriesEndsAtTheFirstHit) {
    // Searching for "4" as part of a number hits talks 4 and 14 in Alpha and 104 in Beta. Alpha is
    // one hit despite its two speakers, and the one later in the record, Adam, is selected.
    find("findNumberChoice", QStringLiteral("4"), 1);
    EXPECT_EQ(current(), QStringLiteral("Alpha"));
    EXPECT_EQ(selectedSpeaker(), QStringLiteral("Adam")) << "the later speaker of the two offering it";
    EXPECT_TRUE(child("findNext")->isEnabled());
    EXPECT_TRUE(messages().requests().isEmpty());

    click("findNext");
    EXPECT_EQ(current(), QStringLiteral("Beta"));
    EXPECT_EQ(selectedSpeaker(), QStringLiteral("Carl"));
    EXPECT_TRUE(child("findNext")->isEnabled());

    // The next hit would be Alpha again, where the series began, so the search ends with a message
    // and Beta stays shown.
    click("findNext");
    EXPECT_EQ(shownTexts(), QStringList{kNoMore});
    EXPECT_EQ(messages().requests().front().icon, MsgIcon::Information);
    EXPECT_FALSE(child("findNext")->isEnabled());
    EXPECT_EQ(current(), QStringLiteral("Beta"));
}

TEST_F(FindCommandTest, WholeFieldFindsTheTalkItself) {
    // Compared as a whole field, "4" no longer matches 14 or 104, which leaves Zack.
    find("findNumberChoice", QStringLiteral("4"), 0);
    EXPECT_EQ(current(), QStringLiteral("Alpha"));
    EXPECT_EQ(selectedSpeaker(), QStringLiteral("Zack"));
}

TEST_F(FindCommandTest, ASearchWithoutHitsSaysSoAndLeavesFindNextDisabled) {
    find("findTextChoice", QStringLiteral("nobody"), 1);
    EXPECT_EQ(shownTexts(), QStringList{kNoEntries});
    EXPECT_FALSE(child("findNext")->isEnabled());
}

// 15 April 2024 at noon; North last invited on 1 March, South on 1 January, Future on 1 May.
class UpdateTableTest : public CongregationCommandsTest {
protected:
    void SetUp() override {
        CongregationCommandsTest::SetUp();
        // Set before the rows are added and the page is opened, so that all of the test agrees on
        // what today is.
        clock().set(QDateTime(QDate(2024, 4, 15), QTime(12, 0)));
        addCongregation(QStringLiteral("North"), true, QDate(2024, 3, 1));
        // The dates lie on both sides of today, 15 April: three before it, one on the day itself
        // and one after. The latest that qualifies is 2 April.
        for (const QDate& date : {QDate(2024, 3, 1), QDate(2024, 3, 10), QDate(2024, 4, 2),
                                  QDate(2024, 4, 15), QDate(2024, 4, 20)})
            addHomeTalk(date, QStringLiteral("North"), QString());
        addCongregation(QStringLiteral("South"), false, QDate(2024, 1, 1));
        // Its only talk lies after today, so its date must stay as it is, as must that of South,
        // which has no talks at all.
        addCongregation(QStringLiteral("Future"), false, QDate(2024, 5, 1));
        addHomeTalk(QDate(2024, 5, 10), QStringLiteral("Future"), QString());
        open();
        // Selected by name because Future comes first in name order.
        m_page->SelectCongregationByName(QStringLiteral("North"));
    }
    QStringList stored() {
        return rows("SELECT [Congregations], [Last Invited] FROM [Congregations] ORDER BY [id]");
    }
};

TEST_F(UpdateTableTest, TheLatestHomeTalkBeforeTodayBecomesTheLastInvitedDate) {
    // The button is hidden, so the tests call the command's method directly.
    EXPECT_FALSE(child("updateTable")->isVisible());
    m_page->OnUpdateTable();
    // North alone has a talk before today that changes its date, hence a count of 1.
    EXPECT_EQ(shownTexts(), QStringList{"1 records have been updated."});
    EXPECT_EQ(messages().requests().front().icon, MsgIcon::Information);
    EXPECT_EQ(stored(), (QStringList{"North|2024-04-02 00:00:00", "South|2024-01-01 00:00:00",
                                     "Future|2024-05-01 00:00:00"}));
    EXPECT_EQ(m_page->CurrentRecord()->LastInvited, QDateTime(QDate(2024, 4, 2), QTime(0, 0)));
    EXPECT_EQ(child<QDateEdit>("lastInvited")->date(), QDate(2024, 4, 2));
    // Row, record and date field change together, and filling the field must not make the page
    // look edited.
    EXPECT_FALSE(m_page->IsPageModified());

    messages().clear();
    m_page->OnUpdateTable();
    // North already holds 2 April, and a date that would not change is not counted.
    EXPECT_EQ(shownTexts(), QStringList{"0 records have been updated."});
}

TEST_F(UpdateTableTest, CancellingThePendingEditsStillReportsNone) {
    child<QLineEdit>("coordinator")->setText(QStringLiteral("Edited"));
    messages().pushAnswer(IDCANCEL);
    m_page->OnUpdateTable();
    // Cancelling stops the update but not the closing report, so the question is followed by a
    // count of 0.
    EXPECT_EQ(shownTexts(), (QStringList{kModifiedQuestion, "0 records have been updated."}));
    // Rows come in order of id, so the first is North, with the date it was given at the start.
    EXPECT_EQ(stored().value(0), QStringLiteral("North|2024-03-01 00:00:00"));
    EXPECT_TRUE(m_page->IsPageModified());
}

} // namespace
