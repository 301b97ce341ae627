/*
 * Drives the brothers page through its own controls and checks the table, the list, the messages
 * and which controls can be used. A test stores its brothers, calls open(), types or clicks, and
 * then reads the results back. The page is either at rest, with the list and the file buttons
 * available, or being edited, with little more than the fields and Apply and Cancel. Most tests
 * turn on moving between these two states, or on names that differ only in case. shown() also
 * clears the recorded messages, so a later call returns just the newer ones.
 */
#include "BrothersMaintPage.h"
#include "MaintPageFixture.h"
#include "TextSizeDelegate.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {
const QString kNoEntries = QStringLiteral("There are no entries in this database currently.");
const QString kBrotherExists = QStringLiteral("This entry already exists in the database.");
const QString kSure = QStringLiteral("Are you sure?");

class BrothersPageTest : public MaintPageTest {
protected:
    // Values are bound, so a name may hold an apostrophe.
    void addBrother(const char* name, bool chairman = false) {
        exec(QStringLiteral("INSERT INTO [Brothers] ([BrotherName], [BrotherChairman]) VALUES (?, ?)"),
             {QString::fromUtf8(name), chairman});
    }
    // Rows must be added before this, because entering the page is what fills the list. A test may
    // call it again after resetting the sheet, and m_page then points to the new page.
    void open() {
        m_page = new CBrothersMaintPage;
        host(m_page);
    }
    QListWidget* list() { return child<QListWidget>("brothers"); }
    QLineEdit* name() { return child<QLineEdit>("brotherName"); }
    QPushButton* button(const char* objectName) { return child<QPushButton>(objectName); }
    // Key events are sent as if the user typed, so the page sees an edit and enables Apply.
    // Selecting the old text first makes the first key replace it.
    void typeName(const QString& text) {
        name()->selectAll();
        QTest::keyClicks(name(), text);
    }
    void selectRow(int row) { list()->setCurrentRow(row); }
    // Which of the page's controls can be used, by object name.
    QStringList usable() {
        QStringList names;
        // The result follows this order, and so must the lists it is compared with.
        for (const char* n : {"brothers", "brotherName", "chairman", "miscellaneous3", "import", "export",
                              "applyChanges", "cancelChanges", "newBrother", "deleteBrother"}) {
            if (child<QWidget>(n)->isEnabled()) names << QString::fromLatin1(n);
        }
        return names;
    }
    CBrothersMaintPage* m_page = nullptr;
};

TEST_F(BrothersPageTest, TheListRemembersTheSizesOfItsNames) {
    addBrother("John Smith");
    open();
    EXPECT_NE(dynamic_cast<CTextSizeDelegate*>(list()->itemDelegate()), nullptr);
}

// An empty list stays enabled, but there is nothing to edit, export or delete. The second check
// proves that the warning belongs to entering the page, not to creating it.
TEST_F(BrothersPageTest, EmptyTableWarnsOnEveryEntryAndOffersOnlyNewAndImport) {
    open();
    EXPECT_EQ(shown(), QStringList{kNoEntries});
    EXPECT_EQ(usable(), (QStringList{"brothers", "import", "newBrother"}));
    leaveAndReturn();
    EXPECT_EQ(shown(), QStringList{kNoEntries});
}

// open() selects the first brother, so typing edits him at once. His own row must not count as a
// duplicate when only the case differs. The list entry is expected to keep its old spelling
// although the table has the new one.
TEST_F(BrothersPageTest, ChangingOnlyTheLetterCaseUpdatesTheTableButNotTheList) {
    addBrother("john smith");
    open();
    typeName(QStringLiteral("John Smith"));
    EXPECT_EQ(usable(),
              (QStringList{"brotherName", "chairman", "miscellaneous3", "applyChanges", "cancelChanges"}));
    clickButton(button("applyChanges"));
    EXPECT_EQ(rows("SELECT [BrotherName] FROM [Brothers]"), QStringList{"John Smith"});
    EXPECT_EQ(list()->item(0)->text(), QStringLiteral("john smith"));
    EXPECT_TRUE(shown().isEmpty());
}

// The duplicate check ignores case, so ADAM collides with Adam; nothing is written and Bob keeps
// his name.
TEST_F(BrothersPageTest, RenamingToAnotherBrotherInOtherCaseIsRefused) {
    addBrother("Adam");
    addBrother("Bob");
    open();
    selectRow(1);
    typeName(QStringLiteral("ADAM"));
    clickButton(button("applyChanges"));
    EXPECT_EQ(shown(), QStringList{kBrotherExists});
    EXPECT_EQ(rows("SELECT [BrotherName] FROM [Brothers] ORDER BY [BrotherID]"),
              (QStringList{"Adam", "Bob"}));
}

// The list is sorted by name, so Zeke moves from index 0 to 1 and the selection has to move with
// him. The row itself is updated in place: ordered by id, Zeke still comes before Bob.
TEST_F(BrothersPageTest, RenamingMovesTheEntryToItsPlaceAndKeepsItSelected) {
    addBrother("Adam");
    addBrother("Bob");
    open();
    typeName(QStringLiteral("Zeke"));
    clickButton(button("applyChanges"));
    ASSERT_EQ(list()->count(), 2);
    EXPECT_EQ(list()->item(1)->text(), QStringLiteral("Zeke"));
    EXPECT_TRUE(list()->item(1)->isSelected());
    EXPECT_EQ(rows("SELECT [BrotherName] FROM [Brothers] ORDER BY [BrotherID]"),
              (QStringList{"Zeke", "Bob"}));
}

// The question comes before the page looks for a selection, so a Yes must be harmless when nothing
// is selected.
TEST_F(BrothersPageTest, DeleteWithoutSelectionAsksAndDeletesNothing) {
    addBrother("Adam");
    open();
    list()->clearSelection();
    messages().pushAnswer(IDYES);
    clickButton(button("deleteBrother"));
    EXPECT_EQ(shown(), QStringList{kSure});
    EXPECT_EQ(rows("SELECT [BrotherName] FROM [Brothers]"), QStringList{"Adam"});
}

// The warning about an empty table follows the deletion itself, without leaving the page.
TEST_F(BrothersPageTest, DeletingTheOnlyBrotherLeavesAnEmptyListAndWarns) {
    addBrother("Adam");
    open();
    messages().pushAnswer(IDYES);
    clickButton(button("deleteBrother"));
    EXPECT_EQ(shown(), (QStringList{kSure, kNoEntries}));
    EXPECT_EQ(list()->count(), 0);
    EXPECT_TRUE(rows("SELECT * FROM [Brothers]").isEmpty());
}

TEST_F(BrothersPageTest, NewBrotherWithAnApostropheIsStoredIntactAndSelected) {
    addBrother("Adam");
    open();
    // Queued before the click because the click does not return until the dialog closes; the timer
    // fires in the dialog's own event loop and fills it in.
    answerEditDialog(QStringLiteral("Pat O'Brien"));
    clickButton(button("newBrother"));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(rows("SELECT [BrotherName], [BrotherChairman] FROM [Brothers] WHERE [BrotherName] LIKE 'Pat%'"),
              QStringList{"Pat O'Brien|0"});
    EXPECT_EQ(name()->text(), QStringLiteral("Pat O'Brien"));
    EXPECT_EQ(list()->selectedItems().value(0)->text(), QStringLiteral("Pat O'Brien"));

    // A new name is checked without regard to case as well, so ADAM is refused and the table stays
    // at two rows.
    answerEditDialog(QStringLiteral("ADAM"));
    clickButton(button("newBrother"));
    EXPECT_EQ(shown(), QStringList{kBrotherExists});
    EXPECT_EQ(rows("SELECT * FROM [Brothers]").size(), 2);
}

// Leaving throws away the typed name and the changed box, so the stored values are back on return.
// The page nevertheless returns in its editing state, and Cancel is what makes the list and the
// other buttons usable again.
TEST_F(BrothersPageTest, LeavingDropsEditsAndReturnOffersOnlyApplyAndCancel) {
    addBrother("Adam", true);
    open();
    typeName(QStringLiteral("Abel"));
    child<QCheckBox>("chairman")->click();
    leaveAndReturn();
    EXPECT_EQ(name()->text(), QStringLiteral("Adam"));
    EXPECT_TRUE(child<QCheckBox>("chairman")->isChecked());
    EXPECT_EQ(usable(),
              (QStringList{"brotherName", "chairman", "miscellaneous3", "applyChanges", "cancelChanges"}));
    clickButton(button("cancelChanges"));
    EXPECT_EQ(usable(), (QStringList{"brothers", "brotherName", "chairman", "miscellaneous3", "import",
                                     "export", "newBrother", "deleteBrother"}));
}

TEST_F(BrothersPageTest, FailedUpdateShowsItsTextAndKeepsTheEntry) {
    addBrother("Adam");
    open();
    // The trigger makes SQLite reject every update of the table with this text. It is created
    // after the page has opened, so loading is not affected.
    rawSql(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Brothers BEGIN SELECT RAISE(ABORT, 'update refused'); END");
    typeName(QStringLiteral("Abel"));
    child<QCheckBox>("miscellaneous2")->click();
    clickButton(button("applyChanges"));
    // The requests are read directly because shown() gives only the texts, and the icon is checked
    // too.
    const QList<MessageRequest> requests = messages().requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].text.contains(QStringLiteral("update refused")))
        << requests[0].text.toStdString();
    EXPECT_EQ(requests[0].icon, MsgIcon::Error);
    // After a failed write the page must still count as modified and keep what was typed, so the
    // user can try again or cancel.
    EXPECT_TRUE(m_page->GetModifiedFlag());
    EXPECT_TRUE(button("applyChanges")->isEnabled());
    EXPECT_EQ(name()->text(), QStringLiteral("Abel"));
    EXPECT_TRUE(child<QCheckBox>("miscellaneous2")->isChecked());
    EXPECT_EQ(rows("SELECT [BrotherName], [BrotherMiscellaneous2] FROM [Brothers]"), QStringList{"Adam|0"});
}

TEST_F(BrothersPageTest, CustomDutyCaptionsComeFromTheLabels) {
    open();
    EXPECT_EQ(child<QCheckBox>("miscellaneous")->text(), QStringLiteral("Miscellaneous #1"));
    EXPECT_EQ(child<QCheckBox>("miscellaneous2")->text(), QStringLiteral("Miscellaneous #2"));
    EXPECT_EQ(child<QCheckBox>("miscellaneous3")->text(), QStringLiteral("Miscellaneous #3"));
    // The captions are set when a page is opened, so a changed label needs a new page. Label 1
    // remains unset and keeps its default.
    m_sheet.reset();
    app().SetDefaultLabel(QStringLiteral("OtherLabels"), QStringLiteral("CustomBrotherAssignment2"),
                          QStringLiteral("Sound"));
    open();
    EXPECT_EQ(child<QCheckBox>("miscellaneous")->text(), QStringLiteral("Miscellaneous #1"));
    EXPECT_EQ(child<QCheckBox>("miscellaneous2")->text(), QStringLiteral("Sound"));
}

// One duty at a time is switched on, saved, read back from its column, then switched off and
// saved. A box tied to another duty's column would leave a 0 where 1 is expected.
TEST_F(BrothersPageTest, EachDutyIsStoredInItsOwnColumn) {
    addBrother("Adam");
    open();
    const struct {
        const char* box;
        const char* column;
    } duties[] = {
        {"chairman", "BrotherChairman"},
        {"reader", "BrotherReader"},
        {"conductorWT", "BrotherConductorWT"},
        {"interpreter", "BrotherInterpreter"},
        {"hospitality", "BrotherHospitality"},
        {"miscellaneous", "BrotherMiscellaneous"},
        {"miscellaneous2", "BrotherMiscellaneous2"},
        {"miscellaneous3", "BrotherMiscellaneous3"},
        {"host", "BrotherHost"},
        {"coHost", "BrotherCoHost"},
    };
    for (const auto& d : duties) {
        child<QCheckBox>(d.box)->click();
        clickButton(button("applyChanges"));
        EXPECT_EQ(rows(QStringLiteral("SELECT [%1] FROM [Brothers]").arg(QString::fromLatin1(d.column))),
                  QStringList{"1"})
            << d.box;
        child<QCheckBox>(d.box)->click();
        clickButton(button("applyChanges"));
    }
    // The id, the name and ten zeros: every duty was also cleared again, and the saves added no
    // second row.
    EXPECT_EQ(rows("SELECT * FROM [Brothers]"), QStringList{"1|Adam|0|0|0|0|0|0|0|0|0|0"});
}

} // namespace
