/*
 * Drives adding, renaming, deleting, moving and marking speakers on the Congregations page,
 * against a database and with its dialogs opened. A test first arms the answer to the dialog or
 * question, because the page handler it calls next opens that dialog itself. Afterwards it
 * compares up to three places that must agree: the list box, the page's records in memory and the
 * database rows. Refused and failed actions are mostly checked by a snapshot from everything(),
 * taken before the call and expected unchanged after it.
 */
#include "ChooseCongDlg.h"
#include "CongsListBox.h"
#include "CongsMaintPage.h"
#include "MFCPropertySheet.h"
#include "ModalDialogs.h"
#include "MyListBox.h"
#include "NewSpeakerEntryDlg.h"
#include "SpeakerAvailabilityDlg.h"
#include "SpeakerFixture.h"
#include "TalkHistoryData.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

// Compared as a whole text, for both New and Modify, so any change of the page's wording shows up
// here.
const QString EntryExists = QStringLiteral("This entry already exists in the database.");

// The Congregations page over the speaker database, with "Adam" and "Zed"
// beside John Smith at Home and a "JOHN SMITH" in South; Home is shown.
class CongsMaintPageSpeakerTest : public SpeakerDatabaseTest {
protected:
    // The rows go in before the sheet is shown, so that the page finds them when it loads its
    // list.
    void SetUp() override {
        SpeakerDatabaseTest::SetUp();
        // A fixed date and time keeps whatever depends on today the same on every run.
        clock().set(QDateTime(QDate(2024, 3, 10), QTime(12, 0)));
        exec(QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Local]) VALUES ('South', 0)"));
        addSpeaker(QStringLiteral("Home"), QStringLiteral("Adam"));
        addSpeaker(QStringLiteral("Home"), QStringLiteral("Zed"));
        // Differs from Home's John Smith in letter case only, which is what the refused move to
        // South needs.
        addSpeaker(QStringLiteral("South"), QStringLiteral("JOHN SMITH"));
        // Leaves titles for talks 1 to 12 only, which covers the 3, 7 and 12 used below.
        exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        for (int talk = 1; talk <= 12; ++talk)
            exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (?, 'T')"),
                 {talk});
        m_sheet = std::make_unique<CMFCPropertySheet>(QStringLiteral("Maintain Databases"));
        m_page = new CCongsMaintPage;
        // Handed over before the sheet is shown, so the page has it at its first activation.
        m_page->SetTalkHistoryData(&m_history);
        m_sheet->AddPage(m_page);
        m_sheet->show();
        showCongregation("Home");
        // Drops whatever was reported while loading; the tests count messages and expect only
        // their own.
        messages().clear();
    }
    // The sheet goes first, while what the base fixture set up is still there for the page to use.
    void TearDown() override {
        m_sheet.reset();
        SpeakerDatabaseTest::TearDown();
    }

    void showCongregation(const char* name) { m_page->SelectCongregationByName(QString::fromLatin1(name)); }
    void selectSpeaker(const char* name) { m_page->SelectSpeakerByName(QString::fromLatin1(name)); }
    // Reads the list box in row order, so comparing the result also checks the sorting.
    QStringList speakers() {
        QStringList names;
        for (int row = 0; row < m_page->Speakers()->count(); ++row)
            names << m_page->Speakers()->item(row)->text();
        return names;
    }
    // A null string means that no row is selected.
    QString selectedSpeaker() {
        const QList<QListWidgetItem*> chosen = m_page->Speakers()->selectedItems();
        return chosen.isEmpty() ? QString() : chosen.constFirst()->text();
    }
    // Names of a congregation's records, in their order.
    QStringList recordNames(const char* congregation) {
        // Reads the page's memory, not the list box, and the two orders can differ. The
        // congregation must be one the page has loaded.
        QStringList names;
        for (const auto& speaker :
             m_page->FindCongregationRecord(QString::fromLatin1(congregation))->Speakers)
            names << speaker->Speaker;
        return names;
    }
    // The match is exact, so "John Smith" does not find "JOHN SMITH". Returns null when there is
    // none; the record stays owned by its congregation, so fetch it again after an action that
    // removes or moves it.
    CCongregationSpeakerRecord* record(const char* congregation, const char* name) {
        for (const auto& speaker :
             m_page->FindCongregationRecord(QString::fromLatin1(congregation))->Speakers)
            if (speaker->Speaker == QLatin1String(name)) return speaker.get();
        return nullptr;
    }
    QStringList shown() { return MessageTexts(messages()); }
    // The entry dialog gets this name and, when given, this talk list.
    void enterSpeaker(const QString& name, const QString& talks = QString()) {
        // Only arms the dialog, so it must come before the page call that opens it. The strings
        // are captured by value because the lambda runs after this method has returned.
        whenShown<CNewSpeakerEntryDlg>([name, talks](CNewSpeakerEntryDlg& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("speaker"))->setText(name);
            // Null, the default, leaves the dialog's talk list as it is.
            if (!talks.isNull()) {
                auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("talkNumbers"));
                // With everything selected the paste replaces the old list; otherwise the new
                // numbers would be added to it.
                typed->selectAll();
                QApplication::clipboard()->setText(talks);
                // Pasting goes through the line edit's input handling as it does for a user, which
                // setText() would bypass.
                typed->paste();
                dialog.findChild<QPushButton*>(QStringLiteral("updateGrid"))->click();
            }
            dialog.accept();
        });
    }
    void chooseCongregation(const char* name) {
        whenShown<CChooseCongDlg>([name](CChooseCongDlg& dialog) {
            auto* list = dialog.findChild<QListWidget*>(QStringLiteral("congregations"));
            // value(0) gives null instead of failing when no item has this name.
            list->setCurrentItem(list->findItems(QString::fromLatin1(name), Qt::MatchExactly).value(0));
            dialog.accept();
        });
    }

    // Declared before the sheet, so it is destroyed after it: the page keeps a pointer to it.
    CTalkHistoryData m_history;
    std::unique_ptr<CMFCPropertySheet> m_sheet;
    // Not owned here; it must not be used once the sheet is reset.
    CCongsMaintPage* m_page = nullptr;
};

// Duplicates are found regardless of letter case within the shown congregation, here "JOHN smith"
// against Home's "John Smith".
TEST_F(CongsMaintPageSpeakerTest, ANewNameListedInOtherLetterCaseIsRefused) {
    const QStringList before = everything();
    enterSpeaker(QStringLiteral("JOHN smith"));
    m_page->OnNewSpeaker();
    EXPECT_EQ(shown(), QStringList{EntryExists});
    EXPECT_EQ(messages().requests().constFirst().icon, MsgIcon::Error);
    EXPECT_EQ(speakers(), (QStringList{"Adam", "John Smith", "Zed"}));
    EXPECT_EQ(everything(), before);
}

// The same name at Home is no obstacle, as names need to be unique only within one congregation.
// In "3, *12" the star marks a favourite, so row 0 stays unmarked and Favourites becomes 0, 1. The
// talks are in number order; as text, 12 would come before 3.
TEST_F(CongsMaintPageSpeakerTest, ANewSpeakerIsListedSelectedWithHisTalksAndFavourites) {
    showCongregation("North");
    enterSpeaker(QStringLiteral("John Smith"), QStringLiteral("3, *12"));
    m_page->OnNewSpeaker();
    EXPECT_TRUE(messages().requests().isEmpty()) << shown().join(u'\n').toStdString();
    EXPECT_EQ(speakers(), (QStringList{"John Smith", "Peter Brown"}));
    EXPECT_EQ(selectedSpeaker(), QStringLiteral("John Smith"));
    auto* talks = m_page->findChild<CMyListBox*>(QStringLiteral("talkNumbers"));
    ASSERT_EQ(talks->count(), 2);
    EXPECT_EQ(talks->item(1)->text(), QStringLiteral("12"));
    EXPECT_FALSE(talks->MarkingOf(0).has_value());
    EXPECT_TRUE(talks->MarkingOf(1).has_value());
    const CCongregationSpeakerRecord* added = record("North", "John Smith");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Favourites, (QStringList{"0", "1"}));
    EXPECT_EQ(rows("SELECT [talkno] FROM [Congregation Speaker Talks] WHERE [congregation] = 'North' AND "
                   "[speaker] = 'John Smith' ORDER BY [talkno]"),
              (QStringList{"3", "12"}));
}

// The new name equals the old one apart from letter case, so the duplicate check must not count
// the speaker being modified.
TEST_F(CongsMaintPageSpeakerTest, ModifyRenamesTheListEntryAndTheRecord) {
    selectSpeaker("John Smith");
    enterSpeaker(QStringLiteral("JOHN SMITH"));
    m_page->OnModifySpeaker();
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_EQ(speakers(), (QStringList{"Adam", "JOHN SMITH", "Zed"}));
    EXPECT_EQ(selectedSpeaker(), QStringLiteral("JOHN SMITH"));
    EXPECT_NE(record("Home", "JOHN SMITH"), nullptr);
    // The rename has to reach this table too, or it would go on naming him in the old way.
    EXPECT_EQ(raw("SELECT [BrotherName] FROM [Brothers]"), QStringList{QStringLiteral("JOHN SMITH")});
}

TEST_F(CongsMaintPageSpeakerTest, AFailedModifyLeavesTheListAndTheRecord) {
    // The rename also updates this table. Its failure must undo the whole change, so the record
    // keeps talks 3 and 7 although only 3 was entered.
    refuse("Hospitality", "UPDATE");
    selectSpeaker("John Smith");
    const QStringList before = everything();
    enterSpeaker(QStringLiteral("John Smythe"), QStringLiteral("3"));
    m_page->OnModifySpeaker();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().constFirst().icon, MsgIcon::Error);
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(speakers(), (QStringList{"Adam", "John Smith", "Zed"}));
    const CCongregationSpeakerRecord* john = record("Home", "John Smith");
    ASSERT_NE(john, nullptr);
    EXPECT_EQ(john->Talks, (QStringList{"3", "7"}));
}

// Replacing the talks 3 and 7 by 12 deletes talk 3, which fires the trigger. RAISE(ROLLBACK) ends
// the transaction inside SQLite, so a statement run after it would commit on its own: deleting 7
// or adding 12 would then stick. The page has to stop at the first error.
TEST_F(CongsMaintPageSpeakerTest, AModifyWhoseTransactionTheEngineEndedLeavesEveryTalk) {
    // As on a full disk: the engine rolls the whole transaction back by itself.
    ASSERT_EQ(sqlite3_exec(db().GetHandle(),
                           "CREATE TEMP TRIGGER [Lost] BEFORE DELETE ON [Congregation Speaker Talks] WHEN "
                           "OLD.talkno = 3 BEGIN SELECT RAISE(ROLLBACK, 'disk full'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    selectSpeaker("John Smith");
    const QStringList before = everything();
    enterSpeaker(QStringLiteral("John Smith"), QStringLiteral("12"));
    m_page->OnModifySpeaker();
    const QStringList texts = shown();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("disk full")));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(record("Home", "John Smith")->Talks, (QStringList{"3", "7"}));
    // The depth must be back at 0 even though the engine ended the transaction, or the next one
    // would count as nested.
    EXPECT_EQ(db().GetTransactionDepth(), 0);
}

// The counterpart of the rename above: "zed" matches another speaker, so letter case does not
// help.
TEST_F(CongsMaintPageSpeakerTest, ModifyRefusesTheNameOfAnotherListedSpeaker) {
    selectSpeaker("John Smith");
    enterSpeaker(QStringLiteral("zed"));
    m_page->OnModifySpeaker();
    EXPECT_EQ(shown(), QStringList{EntryExists});
    EXPECT_EQ(speakers(), (QStringList{"Adam", "John Smith", "Zed"}));
}

TEST_F(CongsMaintPageSpeakerTest, DeleteRemovesTheSpeakerAndSelectsTheNext) {
    selectSpeaker("John Smith");
    // Queued beforehand, because OnDeleteSpeaker asks its question before it returns.
    messages().pushAnswer(IDYES);
    m_page->OnDeleteSpeaker();
    EXPECT_EQ(speakers(), (QStringList{"Adam", "Zed"}));
    // Zed moves up into row 1, which John Smith left.
    EXPECT_EQ(selectedSpeaker(), QStringLiteral("Zed"));
    EXPECT_EQ(recordNames("Home"), (QStringList{"Adam", "Zed"}));
    EXPECT_TRUE(
        raw("SELECT * FROM [Congregation Speakers] WHERE [id] = " + QByteArray::number(m_john)).isEmpty());
}

TEST_F(CongsMaintPageSpeakerTest, AFailedDeleteKeepsTheSpeakerListed) {
    refuse("Speaker Availability", "DELETE");
    selectSpeaker("John Smith");
    messages().pushAnswer(IDYES);
    m_page->OnDeleteSpeaker();
    // The first is the question, the second reports the failure.
    EXPECT_EQ(messages().requests().size(), 2);
    EXPECT_EQ(speakers(), (QStringList{"Adam", "John Smith", "Zed"}));
    EXPECT_NE(record("Home", "John Smith"), nullptr);
}

TEST_F(CongsMaintPageSpeakerTest, NoToTheDeleteQuestionKeepsEverything) {
    selectSpeaker("John Smith");
    const QStringList before = everything();
    messages().pushAnswer(IDNO);
    m_page->OnDeleteSpeaker();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(speakers(), (QStringList{"Adam", "John Smith", "Zed"}));
}

TEST_F(CongsMaintPageSpeakerTest, MovingTakesHisRecordAndSelectsTheOneInHisPlace) {
    selectSpeaker("John Smith");
    chooseCongregation("North");
    m_page->OnChangeCongregation();
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_EQ(speakers(), (QStringList{"Adam", "Zed"}));
    EXPECT_EQ(selectedSpeaker(), QStringLiteral("Zed"));
    // A moved record is appended, not sorted in, so he follows Peter Brown.
    EXPECT_EQ(recordNames("North"), (QStringList{"Peter Brown", "John Smith"}));
    const CCongregationSpeakerRecord* moved = record("North", "John Smith");
    // The move clears this flag, in memory and in the row, while his talks go with him.
    EXPECT_EQ(moved->AwaySpeaker, 0);
    EXPECT_EQ(moved->Talks, (QStringList{"3", "7"}));
    EXPECT_EQ(raw("SELECT [Congregation], [AwaySpeaker] FROM [Congregation Speakers] WHERE [id] = " +
                  QByteArray::number(m_john)),
              QStringList{QStringLiteral("North|0")});

    selectSpeaker("Zed");
    chooseCongregation("North");
    m_page->OnChangeCongregation();
    // Zed was in row 1 of two, so nothing moves up into his place and the selection falls back to
    // row 0.
    EXPECT_EQ(selectedSpeaker(), QStringLiteral("Adam")) << "the last one, when he was last";
}

TEST_F(CongsMaintPageSpeakerTest, AFailedMoveKeepsHimWhereHeWas) {
    // A move also updates this table, so refusing that must leave him in Home with his row still
    // selected.
    refuse("Home Talks", "UPDATE");
    selectSpeaker("John Smith");
    const QStringList before = everything();
    chooseCongregation("North");
    m_page->OnChangeCongregation();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().constFirst().icon, MsgIcon::Error);
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(speakers(), (QStringList{"Adam", "John Smith", "Zed"}));
    EXPECT_EQ(selectedSpeaker(), QStringLiteral("John Smith"));
    EXPECT_NE(record("Home", "John Smith"), nullptr);
    EXPECT_EQ(recordNames("North"), QStringList{QStringLiteral("Peter Brown")});
}

TEST_F(CongsMaintPageSpeakerTest, ATargetWithTheNameInOtherLetterCaseRefusesTheMove) {
    selectSpeaker("John Smith");
    const QStringList before = everything();
    chooseCongregation("South");
    m_page->OnChangeCongregation();
    // The target is searched regardless of letter case, so "JOHN SMITH" in South blocks "John
    // Smith".
    EXPECT_EQ(shown(), QStringList{QStringLiteral("A speaker with this name already exists in the target "
                                                  "congregation.")});
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(recordNames("South"), QStringList{QStringLiteral("JOHN SMITH")});
}

TEST_F(CongsMaintPageSpeakerTest, ChoosingHisOwnCongregationDoesNothing) {
    selectSpeaker("John Smith");
    const QStringList before = everything();
    chooseCongregation("Home");
    m_page->OnChangeCongregation();
    // Without this exception he would be found as a duplicate of himself in the target.
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(speakers(), (QStringList{"Adam", "John Smith", "Zed"}));
}

TEST_F(CongsMaintPageSpeakerTest, AvailabilityStoresTheNotAvailableFlagInTheRecord) {
    selectSpeaker("John Smith");
    whenShown<CSpeakerAvailabilityDlg>([](CSpeakerAvailabilityDlg& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("notAvailable"))->setChecked(true);
        dialog.accept();
    });
    m_page->OnAvailability();
    // Memory holds 1 for the flag while the database column holds -1.
    EXPECT_EQ(record("Home", "John Smith")->NotAvailable, 1);
    EXPECT_EQ(
        raw("SELECT [notavail] FROM [Congregation Speakers] WHERE [id] = " + QByteArray::number(m_john)),
        QStringList{QStringLiteral("-1")});
}

} // namespace
