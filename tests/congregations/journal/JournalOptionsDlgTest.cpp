/*
 * Drives the dialog that lists default memo texts through its own widgets and checks each action
 * twice: in the list lines and in the rows of Journal Settings. The fixture stores two texts, then
 * creates and shows the dialog, so a test starts with a filled list. A click on add or edit opens
 * a nested edit dialog, so its answer has to be registered with answerEdit before the click.
 * Message box answers are queued before the click in the same way.
 */
#include "JournalOptionsDlg.h"
#include "EditDlg.h"
#include "JournalFixture.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Answers the next edit dialog with the text, or cancels it with a null text.
void answerEdit(const QString& text, QString* caption = nullptr, QString* preset = nullptr) {
    // The text is captured by value, but caption and preset are plain pointers written when the
    // edit dialog opens, so the caller's strings must still exist at the later click.
    OnNextModal<CEditDlg>([text, caption, preset](CEditDlg& edit) {
        auto* field = edit.findChild<QLineEdit*>(QStringLiteral("value"));
        if (caption) *caption = edit.windowTitle();
        // Read before setText below replaces it; on a cancel both outputs are still filled.
        if (preset) *preset = field->text();
        // Only a null string cancels; an empty but non-null one would be typed in and confirmed.
        if (text.isNull()) return edit.reject();
        field->setText(text);
        edit.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
}

class JournalOptionsDlgTest : public JournalTest {
protected:
    void SetUp() override {
        JournalTest::SetUp();
        // Stored first, so it has the lower id although it is listed second: id order and list
        // order differ on purpose.
        m_phone = addMemoDefault(QStringLiteral("Phone call"));
        addMemoDefault(QStringLiteral("letter sent"));
        m_dialog = std::make_unique<CJournalOptionsDlg>();
        m_dialog->show();
    }
    void TearDown() override {
        // Destroyed first, so the dialog does not outlive what the base fixture set up.
        m_dialog.reset();
        JournalTest::TearDown();
    }
    QListWidget* list() { return m_dialog->findChild<QListWidget*>(QStringLiteral("memoTexts")); }
    QPushButton* button(const char* name) {
        return m_dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QStringList lines() {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts << list()->item(i)->text();
        return texts;
    }
    QStringList stored() {
        // Ordered by id, so last() is the row with the highest id, which after an add is the new
        // one. A row reads as "id|text".
        return rows("SELECT [JournalMemoID], [JournalMemoDefaultEntry] FROM [Journal Settings] "
                    "ORDER BY [JournalMemoID]");
    }
    void select(const QString& text) {
        // value(0) yields a null item when no line matches, where indexing an empty list would be
        // out of range.
        list()->setCurrentItem(list()->findItems(text, Qt::MatchExactly).value(0));
    }

    int m_phone = 0;
    std::unique_ptr<CJournalOptionsDlg> m_dialog;
};

TEST_F(JournalOptionsDlgTest, ListsTheTextsSortedAndOffersEditAndDeleteForASelectedLine) {
    // The sort ignores case: by character code 'P' (80) would come before 'l' (108) and put "Phone
    // call" first.
    EXPECT_EQ(lines(), (QStringList{"letter sent", "Phone call"}));
    // A line carries the id of its row in Qt::UserRole, which ties the text on screen to the
    // stored row.
    EXPECT_EQ(list()->item(1)->data(Qt::UserRole).toInt(), m_phone);
    EXPECT_FALSE(button("edit")->isEnabled());
    EXPECT_FALSE(button("delete")->isEnabled());
    select(QStringLiteral("Phone call"));
    EXPECT_TRUE(button("edit")->isEnabled());
    EXPECT_TRUE(button("delete")->isEnabled());
}

TEST_F(JournalOptionsDlgTest, AddingADifferentlyCasedTextSelectsTheListedLine) {
    const QStringList before = stored();
    QString caption;
    answerEdit(QStringLiteral("PHONE CALL"), &caption);
    button("add")->click();
    EXPECT_EQ(caption, QStringLiteral("Add Entry"));
    // The text matches an existing one apart from case, so no second row appears and the stored
    // spelling wins.
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(lines(), (QStringList{"letter sent", "Phone call"}));
    ASSERT_NE(list()->currentItem(), nullptr);
    EXPECT_EQ(list()->currentItem()->text(), QStringLiteral("Phone call"));
    // Qt keeps the current item and the selection apart, so both are checked.
    EXPECT_TRUE(list()->currentItem()->isSelected());
}

TEST_F(JournalOptionsDlgTest, TextsWithApostrophesAreAddedAndEditedIntact) {
    answerEdit(QStringLiteral("Speaker's notes"));
    button("add")->click();
    const int id = app().GetMaxValue(QStringLiteral("[Journal Settings]"), QStringLiteral("[JournalMemoID]"));
    // An apostrophe would end a quoted SQL literal if the text were pasted into the statement as
    // it is; here it has to arrive unchanged.
    EXPECT_EQ(stored().last(), QStringLiteral("%1|Speaker's notes").arg(id));
    EXPECT_EQ(lines(), (QStringList{"letter sent", "Phone call", "Speaker's notes"}));
    EXPECT_EQ(list()->item(2)->data(Qt::UserRole).toInt(), id);

    select(QStringLiteral("Speaker's notes"));
    QString preset;
    answerEdit(QStringLiteral("Host's notes"), nullptr, &preset);
    button("edit")->click();
    EXPECT_EQ(preset, QStringLiteral("Speaker's notes"));
    EXPECT_EQ(stored().last(), QStringLiteral("%1|Host's notes").arg(id));
    // The renamed line moves from the end to the front, so the two checks below make sure the
    // current line follows its text and keeps its id.
    EXPECT_EQ(lines(), (QStringList{"Host's notes", "letter sent", "Phone call"}));
    EXPECT_EQ(list()->currentItem()->text(), QStringLiteral("Host's notes"));
    EXPECT_EQ(list()->currentItem()->data(Qt::UserRole).toInt(), id);
}

TEST_F(JournalOptionsDlgTest, EditingThatOnlyChangesLetterCaseStoresNothing) {
    const QStringList before = stored();
    select(QStringLiteral("Phone call"));
    answerEdit(QStringLiteral("PHONE CALL"));
    button("edit")->click();
    // The stored spelling stays, as "PHONE CALL" and "Phone call" count as the same text.
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(lines(), (QStringList{"letter sent", "Phone call"}));
}

TEST_F(JournalOptionsDlgTest, DeleteAsksAndRemovesOnlyOnYes) {
    select(QStringLiteral("Phone call"));
    messages().pushAnswer(IDNO);
    button("delete")->click();
    ASSERT_EQ(messages().requests().size(), 1);
    const MessageRequest& question = messages().requests().first();
    EXPECT_EQ(question.text, QStringLiteral("Are you sure you want to delete this journal item?"));
    EXPECT_EQ(question.icon, MsgIcon::Question);
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(lines().size(), 2);
    EXPECT_EQ(stored().size(), 2);

    // The line is not selected again: answering No has to leave the selection in place for this
    // second click.
    messages().pushAnswer(IDYES);
    button("delete")->click();
    EXPECT_EQ(lines(), QStringList{"letter sent"});
    // "letter sent" was stored right after "Phone call", hence the id m_phone + 1.
    EXPECT_EQ(stored(), QStringList{QStringLiteral("%1|letter sent").arg(m_phone + 1)});
    EXPECT_FALSE(button("delete")->isEnabled());
}

TEST_F(JournalOptionsDlgTest, ChangesStayWhenTheDialogIsClosedWithEscape) {
    answerEdit(QStringLiteral("Email"));
    button("add")->click();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(m_dialog.get(), &escape);
    // The dialog ends as cancelled, yet the added text remains, because it is stored at the time
    // of the add and does not wait for the dialog to be accepted.
    EXPECT_EQ(m_dialog->result(), IDCANCEL);
    EXPECT_TRUE(stored().last().endsWith(QStringLiteral("|Email")));
}

TEST_F(JournalOptionsDlgTest, AFailedStatementIsShownAndTheListKept) {
    select(QStringLiteral("Phone call"));
    // Dropping the table under the open dialog makes the following edit fail in the database. The
    // new text differs by more than case, since a change of case alone would store nothing and so
    // raise no error.
    exec(QStringLiteral("DROP TABLE [Journal Settings]"));
    answerEdit(QStringLiteral("Phone message"));
    button("edit")->click();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().first().icon, MsgIcon::Error);
    EXPECT_FALSE(messages().requests().first().text.isEmpty());
    EXPECT_EQ(lines(), (QStringList{"letter sent", "Phone call"}));
}
} // namespace
