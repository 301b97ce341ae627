/*
 * Tests the Congregations page inside its property sheet: loading, pending edits, the local mark,
 * sorting, browsing and layout. Rows are put in the database first, then open() builds and shows
 * the page, which loads them. Tests change controls by object name and compare them with the
 * page's records and the stored columns. Edits live only in the controls until they are applied,
 * and choosing another congregation or leaving the page meanwhile can raise a question whose
 * answer must be queued beforehand.
 */
#include "CongsMaintPage.h"
#include "CongHyperlink.h"
#include "CongregationDataFixture.h"
#include "CongsListBox.h"
#include "MFCPropertySheet.h"
#include "MultilineToolTipCtrl.h"
#include "MyListBox.h"
#include "TalkHistoryData.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>

namespace {

const QString kPageModifiedQuestion =
    QStringLiteral("The current entry has been modified - update the database with the new data?");
const QString kNoLocal = QStringLiteral("You must specify which congregation is your local congregation.");

// Has no page until open() is called, so that each test can add its own rows first.
class CongsMaintPageTest : public CongregationDataTest {
protected:
    // The sheet and its page must be gone before the base fixture takes down what they use.
    void TearDown() override {
        m_sheet.reset();
        CongregationDataTest::TearDown();
    }
    // The page hosted in a sheet beside a second page, shown.
    void open() {
        m_sheet = std::make_unique<CMFCPropertySheet>(QStringLiteral("Maintain Databases"));
        m_page = new CCongsMaintPage;
        m_page->SetTalkHistoryData(&m_history);
        m_sheet->AddPage(m_page);
        // Gives the tests a page to switch to, since leaving the first one triggers checks of its
        // own.
        m_sheet->AddPage(new CMFCPropertyPage(QStringLiteral("Other")));
        m_sheet->show();
        // A failed ASSERT returns from open() only; the calling test still goes on.
        ASSERT_EQ(m_sheet->GetActivePage(), m_page);
    }
    // An ASSERT cannot be used in a function that returns a value, so a missing widget is reported
    // here and null is returned. Without a type any widget of that name is found.
    template <typename T = QWidget> T* child(const char* name) {
        T* widget = m_page->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Acts like a click: the selection signal fires, and the page may ask about pending edits.
    void choose(int row) { m_page->Congregations()->setCurrentRow(row); }
    QLineEdit* coordinator() { return child<QLineEdit>("coordinator"); }
    QStringList shown() { return MessageTexts(messages()); }
    // Returns a null string when there is no such congregation; that also compares equal to an
    // empty value.
    QString stored(const char* column, const char* congregation) {
        const QStringList values =
            rows(QStringLiteral("SELECT [%1] FROM [Congregations] WHERE [Congregations]='%2'")
                     .arg(QLatin1String(column), QLatin1String(congregation)));
        return values.value(0);
    }

    // Outlives the sheet, as members are destroyed in reverse order and the page points to it.
    CTalkHistoryData m_history;
    std::unique_ptr<CMFCPropertySheet> m_sheet;
    CCongsMaintPage* m_page = nullptr;
};

TEST_F(CongsMaintPageTest, AnEmptyDatabaseOffersOnlyNewCongregationAndImport) {
    open();
    EXPECT_EQ(m_page->Congregations()->count(), 0);
    EXPECT_EQ(m_page->LocalCongregation(), nullptr);
    // The messages are not cleared after open() here, because the warning under test comes from
    // opening.
    ASSERT_FALSE(messages().requests().isEmpty());
    EXPECT_EQ(messages().requests().last().text,
              QStringLiteral("There are no entries in this database currently."));
    EXPECT_EQ(messages().requests().last().icon, MsgIcon::Warning);
    QStringList enabled;
    // Direct children with a name are the page's own controls; the inner widgets of composite
    // controls are left out.
    for (QWidget* control : m_page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control->isEnabled() && !control->objectName().isEmpty()) enabled << control->objectName();
    // findChildren() gives its own order, so the names are sorted before comparing.
    enabled.sort();
    EXPECT_EQ(enabled, (QStringList{"import", "newCongregation"}));
}

// Starts with Alpha in row 0, shown with an edit that is not saved. The three coordinator texts
// differ, so each test can tell whether it sees Alpha's stored value, Alpha's edit or Beta's
// value.
class PendingEditsTest : public CongsMaintPageTest {
protected:
    void SetUp() override {
        CongsMaintPageTest::SetUp();
        addCongregation(QStringLiteral("Alpha"), true);
        addCongregation(QStringLiteral("Beta"));
        exec(QStringLiteral(
            "UPDATE [Congregations] SET [Coordinator]='Stored A' WHERE [Congregations]='Alpha'"));
        exec(QStringLiteral(
            "UPDATE [Congregations] SET [Coordinator]='Stored B' WHERE [Congregations]='Beta'"));
        open();
        messages().clear();
        coordinator()->setText(QStringLiteral("Edited A"));
        // If this fails in SetUp, the test body is not run at all.
        ASSERT_TRUE(m_page->IsPageModified());
    }
};

TEST_F(PendingEditsTest, CancelKeepsTheOldCongregationWithItsEdits) {
    messages().pushAnswer(IDCANCEL);
    choose(1);
    EXPECT_EQ(shown(), QStringList{kPageModifiedQuestion});
    // The list box had already moved to row 1 when the question came, so Cancel has to put the
    // selection back.
    EXPECT_EQ(m_page->Congregations()->GetCurSel(), 0);
    EXPECT_EQ(m_page->CurrentCongregation(), 0);
    EXPECT_EQ(coordinator()->text(), QStringLiteral("Edited A"));
    EXPECT_TRUE(m_page->IsPageModified());
    EXPECT_TRUE(child<QPushButton>("applyChanges")->isEnabled());
}

TEST_F(PendingEditsTest, NoShowsTheNewOneAndKeepsTheStoredValues) {
    messages().pushAnswer(IDNO);
    choose(1);
    EXPECT_EQ(coordinator()->text(), QStringLiteral("Stored B"));
    EXPECT_FALSE(m_page->IsPageModified());
    EXPECT_EQ(stored("Coordinator", "Alpha"), QStringLiteral("Stored A"));
    // Loads the records anew, so the old value below comes from the database and not from a
    // leftover in memory.
    m_page->OnSetActive();
    m_page->SelectCongregation(0);
    EXPECT_EQ(coordinator()->text(), QStringLiteral("Stored A"));
}

TEST_F(PendingEditsTest, YesWritesTheOldOneFirst) {
    messages().pushAnswer(IDYES);
    choose(1);
    // Row 1 is already selected at this moment, yet the edit must go to Alpha, and before Beta's
    // values fill the controls.
    EXPECT_EQ(stored("Coordinator", "Alpha"), QStringLiteral("Edited A"));
    EXPECT_EQ(m_page->RecordAt(0)->Coordinator, QStringLiteral("Edited A"));
    EXPECT_EQ(coordinator()->text(), QStringLiteral("Stored B"));
    EXPECT_EQ(m_page->CurrentCongregation(), 1);
    EXPECT_FALSE(m_page->IsPageModified());
}

TEST_F(PendingEditsTest, ChoosingTheShownCongregationAsksNothing) {
    // Sends the signal without a change of row; the page must notice that the congregation is
    // still the same and keep the edit.
    Q_EMIT m_page->Congregations()->itemSelectionChanged();
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_TRUE(m_page->IsPageModified());
}

TEST_F(PendingEditsTest, WhileModifiedTheSpeakerSideFindAndBothLinksAreDisabled) {
    for (const char* name :
         {"find", "findNext", "newSpeaker", "deleteSpeaker", "speakers", "talkNumbers", "modifySpeaker",
          "changeCongregation", "availability", "modifyCongregation", "congregationLink", "speakerLink"})
        EXPECT_FALSE(child(name)->isEnabled()) << name;
    // Stays enabled, as it is the way to finish the edit.
    EXPECT_TRUE(child("applyChanges")->isEnabled());
}

TEST_F(CongsMaintPageTest, MeetingTimesAreWrittenInTwelveHourForm) {
    addCongregation(QStringLiteral("Alpha"), true);
    open();
    // On the full hour the minutes are left out: 19:30 gives "7:30 PM" but 19:00 gives "7 PM".
    for (const auto& [time, text] : {std::pair{QTime(19, 30), "7:30 PM"}, std::pair{QTime(19, 0), "7 PM"}}) {
        child<QTimeEdit>("meetingTime")->setTime(time);
        child<QPushButton>("applyChanges")->click();
        EXPECT_EQ(stored("Time", "Alpha"), QLatin1String(text));
        EXPECT_EQ(m_page->RecordAt(0)->Time, QLatin1String(text));
    }
}

TEST_F(CongsMaintPageTest, TimeChangesDisableTheMeetingTimePicker) {
    addCongregation(QStringLiteral("Alpha"), true);
    addCongregation(QStringLiteral("Beta"));
    // Set before open(), as the page reads the column when it loads.
    exec(QStringLiteral("UPDATE [Congregations] SET [CongMeetTimeChanges]='1' WHERE [Congregations]='Beta'"));
    open();
    EXPECT_TRUE(child("meetingTime")->isEnabled());
    choose(1);
    EXPECT_FALSE(child("meetingTime")->isEnabled());
}

TEST_F(CongsMaintPageTest, EmptyMemosStillGiveFiveLabelledLines) {
    // The labels are given with a space before the colon; the tip shows "Label 1: " without it. A
    // line is kept even when its memo is empty, so the five stay in place.
    for (int n = 1; n <= 5; ++n)
        app().SetDefaultLabel(QStringLiteral("CongMem"), QStringLiteral("Memo%1").arg(n),
                              QStringLiteral("Label %1 :").arg(n));
    addCongregation(QStringLiteral("Alpha"), true);
    open();
    auto* tip = m_page->findChild<CMultilineToolTipCtrl*>(QStringLiteral("notesMemoTip"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetText(child("notes")),
              QStringLiteral("Label 1: \nLabel 2: \nLabel 3: \nLabel 4: \nLabel 5: "));
    EXPECT_TRUE(tip->IsActive());
}

TEST_F(CongsMaintPageTest, FavouriteTalksAreMarked) {
    addCongregation(QStringLiteral("Alpha"), true);
    addSpeaker(QStringLiteral("Alpha"), QStringLiteral("Adam"));
    // The last argument is the favourite flag: -1 marks talk 5, while 0 leaves talk 7 unmarked.
    addSpeakerTalk(QStringLiteral("Alpha"), QStringLiteral("Adam"), 5, -1);
    addSpeakerTalk(QStringLiteral("Alpha"), QStringLiteral("Adam"), 7, 0);
    open();
    m_page->SelectSpeaker(0);
    auto* talks = child<CMyListBox>("talkNumbers");
    ASSERT_EQ(talks->count(), 2);
    EXPECT_TRUE(talks->MarkingOf(0).has_value());
    EXPECT_FALSE(talks->MarkingOf(1).has_value());
}

// Only talks after today count. Busy speaks in seven days, which locks him and Beta as well;
// Free's talk is today, so he can still be deleted.
TEST_F(CongsMaintPageTest, FutureTalksKeepCongregationAndSpeakerFromBeingDeleted) {
    addCongregation(QStringLiteral("Alpha"), true);
    addCongregation(QStringLiteral("Beta"));
    addSpeaker(QStringLiteral("Beta"), QStringLiteral("Busy"));
    addSpeaker(QStringLiteral("Beta"), QStringLiteral("Free"));
    addHomeTalk(today().addDays(7), QStringLiteral("Beta"), QStringLiteral("Busy"));
    addHomeTalk(today(), QStringLiteral("Beta"), QStringLiteral("Free"));
    open();
    EXPECT_TRUE(child("deleteCongregation")->isEnabled());
    choose(1);
    EXPECT_FALSE(child("deleteCongregation")->isEnabled());
    // Finds "Busy", so selecting by name ignores letter case.
    m_page->SelectSpeakerByName(QStringLiteral("busy"));
    EXPECT_FALSE(child("deleteSpeaker")->isEnabled());
    m_page->SelectSpeakerByName(QStringLiteral("Free"));
    EXPECT_TRUE(child("deleteSpeaker")->isEnabled());
    EXPECT_TRUE(child("modifySpeaker")->isEnabled());
}

// Starts with A in row 0 as the local congregation and B in row 1, and no messages pending.
class LocalMarkTest : public CongsMaintPageTest {
protected:
    void SetUp() override {
        CongsMaintPageTest::SetUp();
        addCongregation(QStringLiteral("A"), true);
        addCongregation(QStringLiteral("B"));
        open();
        messages().clear();
    }
};

TEST_F(LocalMarkTest, TickingAnotherMovesTheMarkInDatabaseAndMemory) {
    choose(1);
    child<QCheckBox>("localCongregation")->click();
    child<QPushButton>("applyChanges")->click();
    EXPECT_EQ(stored("Local", "A"), QStringLiteral("0"));
    EXPECT_EQ(stored("Local", "B"), QStringLiteral("1"));
    // rows() gives the flag as 1, so the stored value -1 has to be checked in the WHERE clause.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT [Local] FROM [Congregations] WHERE [Congregations]='B' AND [Local]=-1"))
            .size(),
        1);
    // There can be only one local congregation, so ticking B must also clear the record of A, not
    // just its row.
    EXPECT_EQ(m_page->RecordAt(0)->Local, 0);
    EXPECT_EQ(m_page->RecordAt(1)->Local, 1);
    EXPECT_EQ(m_page->LocalCongregation(), m_page->RecordAt(1));
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(LocalMarkTest, WithoutALocalCongregationThePageCannotBeLeft) {
    child<QCheckBox>("localCongregation")->click();
    child<QPushButton>("applyChanges")->click();
    // Applying without a local congregation is allowed; the check comes only when the page is
    // left.
    EXPECT_EQ(stored("Local", "A"), QStringLiteral("0"));
    EXPECT_FALSE(m_sheet->SetActivePage(1));
    EXPECT_EQ(shown(), QStringList{kNoLocal});
    EXPECT_EQ(m_sheet->GetActivePage(), m_page);
}

TEST_F(LocalMarkTest, LeavingRefillsTheLocalSpeakerTalks) {
    // Written straight to the database behind the open page, so the history cannot know talk 42
    // until leaving the page refills it.
    addSpeakerTalk(QStringLiteral("A"), QStringLiteral("Adam"), 42);
    EXPECT_FALSE(m_history.IsLocalSpeakerTalk(QStringLiteral("42")));
    EXPECT_TRUE(m_sheet->SetActivePage(1));
    EXPECT_TRUE(m_history.IsLocalSpeakerTalk(QStringLiteral("42")));
}

TEST_F(LocalMarkTest, AFailedUpdateLeavesThePageModifiedAndEverythingAsItWas) {
    choose(1);
    child<QCheckBox>("localCongregation")->click();
    // Sixty letters make the update fail. The mark of A must then stay as well, or no congregation
    // would be local.
    coordinator()->setText(QString(60, u'x'));
    child<QPushButton>("applyChanges")->click();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().first().icon, MsgIcon::Error);
    EXPECT_TRUE(m_page->IsPageModified());
    EXPECT_TRUE(child("applyChanges")->isEnabled());
    EXPECT_EQ(stored("Local", "A"), QStringLiteral("1"));
    EXPECT_EQ(stored("Local", "B"), QStringLiteral("0"));
    EXPECT_EQ(stored("Coordinator", "B"), QString());
    EXPECT_EQ(m_page->RecordAt(0)->Local, 1);
    EXPECT_EQ(m_page->RecordAt(1)->Local, 0);
    EXPECT_EQ(m_page->RecordAt(1)->Coordinator, QString());
    EXPECT_EQ(m_page->LocalCongregation(), m_page->RecordAt(0));

    // A Yes to the question fails the same way and does not go on.
    messages().clear();
    messages().pushAnswer(IDYES);
    // False tells the caller to stay, since going on would lose the edits that could not be saved.
    EXPECT_FALSE(m_page->QuerySaveChanges(false));
    EXPECT_TRUE(m_page->IsPageModified());
}

} // namespace

namespace {

TEST_F(CongsMaintPageTest, SortingByLastInvitedKeepsTheShownCongregation) {
    addCongregation(QStringLiteral("Alpha"), true, QDate(2024, 1, 1));
    addCongregation(QStringLiteral("Beta"), false, QDate(2023, 1, 1));
    open();
    QMenu menu;
    ASSERT_TRUE(m_page->BuildCongregationListMenu(menu));
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_TRUE(menu.actions()[0]->isChecked());
    EXPECT_FALSE(menu.actions()[1]->isChecked());
    // Sorts the longest ago first: Beta of 2023 goes to row 0, and Alpha of 2024 moves to row 1.
    menu.actions()[1]->trigger();
    EXPECT_EQ(m_page->Congregations()->item(0)->text(), QStringLiteral("Beta"));
    // The shown congregation is kept by row number, so it has to follow Alpha from 0 to 1.
    EXPECT_EQ(m_page->CurrentCongregation(), 1);
    EXPECT_EQ(m_page->Congregations()->GetCurSel(), 1);
    // Every activation loads the list anew in name order.
    m_page->OnSetActive();
    EXPECT_EQ(m_page->Congregations()->GetSortMode(), 0);
    EXPECT_EQ(m_page->Congregations()->item(0)->text(), QStringLiteral("Alpha"));
}

TEST_F(CongsMaintPageTest, ABrowsedLocationMapMarksThePageModified) {
    addCongregation(QStringLiteral("Alpha"), true);
    open();
    // Must be queued before the click, which opens the file dialog and waits for its answer.
    fileDialogs().pushAnswer(QStringLiteral("/maps/alpha.png"));
    child<QPushButton>("browseLocationMap")->click();
    EXPECT_EQ(child<QLineEdit>("locationMap")->text(), QStringLiteral("/maps/alpha.png"));
    // The path is only in the control so far; it reaches the database with Apply.
    EXPECT_TRUE(m_page->IsPageModified());
    ASSERT_EQ(fileDialogs().requests().size(), 1);
    EXPECT_TRUE(
        fileDialogs().requests().first().filter.startsWith(QStringLiteral("GIF image (*.gif);;JPEG image")));
    child<QPushButton>("applyChanges")->click();
    EXPECT_EQ(stored("Location Map", "Alpha"), QStringLiteral("/maps/alpha.png"));
}

TEST_F(CongsMaintPageTest, ControlsFollowTheSheetsSizeByTheirPercentages) {
    addCongregation(QStringLiteral("Alpha"), true);
    open();
    // The minimum size is the base from which the extra width and height are shared out.
    const QSize base = m_page->minimumSize();
    m_page->resize(base);
    const QRect list = child("congregations")->geometry();
    const QRect apply = child("applyChanges")->geometry();
    const QRect talks = child("talkNumbers")->geometry();
    m_page->resize(base + QSize(100, 60));
    // Of the extra 100 by 60 the list takes half the width and the full height, so it grows by 50
    // and 60.
    EXPECT_EQ(child("congregations")->geometry(), list.adjusted(0, 0, 50, 60));
    // Moves by the full 100 and 60 and keeps its size, so it stays at the lower right.
    EXPECT_EQ(child("applyChanges")->geometry(), apply.translated(100, 60));
    // Moves right by 100 but grows downwards by 60.
    EXPECT_EQ(child("talkNumbers")->geometry(), talks.translated(100, 0).adjusted(0, 0, 0, 60));
}

} // namespace
