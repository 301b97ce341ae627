/*
 * Exercises the dialog for entering a speaker, where the talks he gives can be set in two ways: as
 * a typed list of numbers or by clicking cells in a grid. Typed text takes effect once "Update
 * Grid" is clicked or the dialog is accepted, while a grid click rewrites the text at once. Tests
 * prepare the dialog with its setters, show it through open(), send key and mouse events, and read
 * back cell states, the typed text and the recorded messages. Speaker data passed in before
 * showing is compared with what the getters return after accept().
 */
#include "NewSpeakerEntryDlg.h"
#include "CongregationsFixture.h"
#include "GridCtrl.h"

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace {

// Keeps the expected lists short by turning plain UTF-8 literals into a QStringList.
QStringList list(std::initializer_list<const char*> texts) {
    QStringList result;
    for (const char* text : texts)
        result << QString::fromUtf8(text);
    return result;
}

const QString Reminder = QStringLiteral(
    "Please click \"Update Grid\" next to the talk number entry box before trying to use the talk grid.");

class NewSpeakerEntryDlgTest : public DefaultDatabaseTest {
protected:
    void SetUp() override {
        DefaultDatabaseTest::SetUp();
        // The shipped titles are replaced by seven known talks, so that the full grid contents can
        // be written out in the expectations.
        exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        for (int talk : {1, 3, 5, 7, 10, 12, 50})
            exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (?, ?)"),
                 {talk, QStringLiteral("Theme %1").arg(talk)});
        // Talk 50 is excluded from 1 February 2024. It is still offered in the talk grid and is
        // listed in the grid of excluded talks as well.
        exec(QStringLiteral("UPDATE [Public Talk Titles] SET [Exclude] = -1, [Exclude From] = #2024 2 1#, "
                            "[Notes] = 'Old outline' WHERE [Talk Number] = 50"));
        m_dialog = std::make_unique<CNewSpeakerEntryDlg>();
    }
    void TearDown() override {
        // The dialog is destroyed while the database and the environment of the base class still
        // exist.
        m_dialog.reset();
        DefaultDatabaseTest::TearDown();
    }
    void open(bool local = true) {
        // The flag is set before the dialog is shown; it decides whether the away speaker box can
        // be used.
        m_dialog->SetAwaySpeakerEnabled(local);
        m_dialog->show();
    }
    template <typename T> T* child(const char* name) {
        T* widget = m_dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    CGridCtrl* grid() { return child<CGridCtrl>("talkGrid"); }
    QLineEdit* typed() { return child<QLineEdit>("talkNumbers"); }
    QPushButton* updateGrid() { return child<QPushButton>("updateGrid"); }
    // The one cell showing the talk.
    QModelIndex cell(const char* talk) {
        // Searches the whole grid, since a talk's position depends on the column count. Anything
        // but one match fails the test, and with no match an invalid index is returned.
        QModelIndexList found;
        for (int row = 0; row < grid()->rowCount(); ++row)
            for (int column = 0; column < grid()->columnCount(); ++column)
                if (grid()->GetItemText(row, column) == QLatin1String(talk))
                    found << grid()->model()->index(row, column);
        EXPECT_EQ(found.size(), 1) << talk;
        return found.value(0);
    }
    void clickCell(const char* talk, Qt::MouseButton button = Qt::LeftButton) {
        // Item views receive mouse events on their viewport, and visualRect() is given in viewport
        // coordinates, so the click goes there and not to the grid itself.
        QTest::mouseClick(grid()->viewport(), button, Qt::NoModifier,
                          grid()->visualRect(cell(talk)).center());
    }
    // The state is kept in the cell's user data. In these tests 3 is a talk not assigned, 2 one
    // newly assigned and 0 one the speaker already had.
    qint64 state(const char* talk) { return cell(talk).data(Qt::UserRole).toLongLong(); }
    bool underlined(const char* talk) {
        return qvariant_cast<QFont>(cell(talk).data(Qt::FontRole)).underline();
    }
    // The talks and their states, favourites with a "*", in grid order.
    QStringList states() {
        // Empty cells are skipped. A newly assigned favourite talk 10, for example, is given as
        // "*10=2", the star standing for the underlined font.
        QStringList shown;
        for (int row = 0; row < grid()->rowCount(); ++row)
            for (int column = 0; column < grid()->columnCount(); ++column)
                if (const QString text = grid()->GetItemText(row, column); !text.isEmpty())
                    shown << QStringLiteral("%1%2=%3")
                                 .arg(grid()->GetItemFont(row, column).underline() ? QStringLiteral("*")
                                                                                   : QString(),
                                      text)
                                 .arg(grid()->GetItemData(row, column));
        return shown;
    }
    // Replaces the typed list as the user would by pasting.
    void paste(const QString& text) {
        // Pasting over the selection counts as an edit by the user, whereas setText() would not
        // emit textEdited(). An empty text removes the selection and so clears the box.
        typed()->selectAll();
        QApplication::clipboard()->setText(text);
        typed()->paste();
    }
    QStringList shown() { return MessageTexts(messages()); }

    std::unique_ptr<CNewSpeakerEntryDlg> m_dialog;
};

TEST_F(NewSpeakerEntryDlgTest, ATypedListAssignsTalksAndAGridClickRewritesItInGridOrder) {
    open();
    QTest::keyClicks(typed(), QStringLiteral("1, 5, *10, 50"));
    EXPECT_TRUE(updateGrid()->isEnabled());
    updateGrid()->click();
    EXPECT_FALSE(updateGrid()->isEnabled());
    // Listed talks change from 3 to 2 and the others keep 3. The star before 10 becomes the
    // underline and is not part of the cell text.
    EXPECT_EQ(states(), list({"1=2", "3=3", "5=2", "7=3", "*10=2", "12=3", "50=2"}));
    EXPECT_EQ(cell("5").data(Qt::BackgroundRole).value<QBrush>().color(),
              m_dialog->palette().color(QPalette::Highlight));
    EXPECT_EQ(typed()->text(), QStringLiteral("1, 5, *10, 50"));

    clickCell("3");
    // The text is rebuilt from the grid, so 3 lands between 1 and 5 instead of at the end.
    EXPECT_EQ(typed()->text(), QStringLiteral("1, 3, 5, *10, 50"));
    EXPECT_FALSE(updateGrid()->isEnabled()) << "the dialog's own rewrite is no typing";
    EXPECT_TRUE(messages().requests().isEmpty());
}

// One bad list with the message it must cause. The name becomes part of the test's name, and
// GoogleTest accepts only letters, digits and underscores there.
struct RefusedList {
    const char* name;
    const char* text;
    const char* message;
};

class NewSpeakerEntryRefusedListTest : public NewSpeakerEntryDlgTest,
                                       public ::testing::WithParamInterface<RefusedList> {};

TEST_P(NewSpeakerEntryRefusedListTest, UpdateGridAndOkRefuseItAndChangeNothing) {
    // The speaker starts with talk 3, not a favourite, so a list applied in part would show up as
    // a changed grid.
    m_dialog->SetTalks(list({"3"}), list({"0"}));
    open();
    // OK is disabled without a name; filling it in leaves the talk list as the reason for the
    // refusal.
    m_dialog->findChild<QLineEdit*>(QStringLiteral("speaker"))->setText(QStringLiteral("Tom"));
    paste(QString::fromUtf8(GetParam().text));
    const QStringList before = states();
    updateGrid()->click();
    EXPECT_EQ(states(), before);
    EXPECT_TRUE(updateGrid()->isEnabled());
    m_dialog->accept();
    EXPECT_TRUE(m_dialog->isVisible());
    const QString message = QString::fromUtf8(GetParam().message);
    // The list is checked once by the button and again by accept(), so the same message comes
    // twice.
    EXPECT_EQ(shown(), (QStringList{message, message}));
    EXPECT_EQ(messages().requests().constFirst().icon, MsgIcon::Error);
}

// The message names the offending piece. For "1,,5" that is the empty text between the commas, and
// for an empty box the empty text itself, so both messages end after the colon.
INSTANTIATE_TEST_SUITE_P(
    Lists, NewSpeakerEntryRefusedListTest,
    ::testing::Values(
        RefusedList{"NoSuchTalk", "1, 99", "The talk numbers list includes an invalid talk number: 99"},
        RefusedList{"TwoCommas", "1,,5", "The talk numbers list includes an invalid talk number: "},
        RefusedList{"Empty", "", "The talk numbers list includes an invalid talk number: "}),
    [](const ::testing::TestParamInfo<RefusedList>& p) { return std::string(p.param.name); });

TEST_F(NewSpeakerEntryDlgTest, ThePlaceholderTalksAreNoTalksToOffer) {
    // These two numbers do have rows in the titles table, yet they must be missing from the grid
    // and be refused when typed.
    for (const int talk : {1000, 9999})
        exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (?, ?)"),
             {talk, QStringLiteral("Placeholder %1").arg(talk)});
    open();
    EXPECT_EQ(states(), list({"1=3", "3=3", "5=3", "7=3", "10=3", "12=3", "50=3"}));
    for (const char* talk : {"1000", "9999"}) {
        paste(QStringLiteral("1, %1").arg(QLatin1String(talk)));
        updateGrid()->click();
        EXPECT_EQ(shown().value(0),
                  QStringLiteral("The talk numbers list includes an invalid talk number: ") +
                      QLatin1String(talk));
        // Clearing makes value(0) in the next round the message of that round.
        messages().clear();
    }
    EXPECT_EQ(states(), list({"1=3", "3=3", "5=3", "7=3", "10=3", "12=3", "50=3"}));
}

TEST_F(NewSpeakerEntryDlgTest, TypingAndThenClickingTheGridShowsTheReminder) {
    open();
    QTest::keyClicks(typed(), QStringLiteral("1"));
    // The typed 1 has not been applied yet. A grid click would rewrite the text and lose it, so
    // both mouse buttons bring the reminder and change neither grid nor text.
    const QStringList before = states();
    clickCell("3");
    clickCell("5", Qt::RightButton);
    EXPECT_EQ(states(), before);
    EXPECT_EQ(typed()->text(), QStringLiteral("1"));
    EXPECT_EQ(shown(), (QStringList{Reminder, Reminder}));
    EXPECT_EQ(messages().requests().constFirst().icon, MsgIcon::Warning);
}

TEST_F(NewSpeakerEntryDlgTest, RightClicksMakeAssignedTalksFavouritesAndLeaveOthersAlone) {
    open();
    // A right click on a talk that is not assigned must do nothing, since only an assigned talk
    // can be a favourite.
    clickCell("7", Qt::RightButton);
    EXPECT_EQ(state("7"), TalkUnassignedNew);
    EXPECT_FALSE(underlined("7"));
    EXPECT_EQ(typed()->text(), QString());

    clickCell("7");
    clickCell("7", Qt::RightButton);
    EXPECT_TRUE(underlined("7"));
    EXPECT_EQ(typed()->text(), QStringLiteral("*7"));
    // Taking the talk away also drops its favourite mark, so assigning it again would not bring
    // back the underline by itself.
    clickCell("7");
    EXPECT_FALSE(underlined("7"));
    EXPECT_EQ(typed()->text(), QString());
    EXPECT_FALSE(m_dialog->GetFavourites().contains(QStringLiteral("7")));
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(NewSpeakerEntryDlgTest, ModifyGivesTheTalksRemovedAndAdded) {
    CCongregationSpeakerRecord speaker;
    speaker.Speaker = QStringLiteral("John Smith");
    speaker.Notes = QStringLiteral("Elder");
    speaker.Memos = list({"a", "b", "c", "d", "e"});
    speaker.MinisterialServant = 1;
    speaker.Talks = list({"3", "7"});
    // Favourites run parallel to Talks: "1" belongs to talk 3 and "0" to talk 7.
    speaker.Favourites = list({"1", "0"});
    m_dialog->SetSpeaker(speaker);
    open();
    EXPECT_EQ(typed()->text(), QStringLiteral("*3, 7"));
    EXPECT_EQ(states(), list({"1=3", "*3=0", "5=3", "7=0", "10=3", "12=3", "50=3"}));
    // The left clicks remove stored talk 7 and add talk 12; talk 3 stays untouched and must appear
    // in neither the removed nor the added list.
    clickCell("7");
    clickCell("12");
    clickCell("12", Qt::RightButton);
    m_dialog->accept();
    ASSERT_EQ(m_dialog->result(), IDOK);
    QStringList removed;
    QStringList added;
    m_dialog->GetRemovedTalks(removed);
    m_dialog->GetAddedTalks(added);
    EXPECT_EQ(removed, list({"7"}));
    EXPECT_EQ(added, list({"12"}));
    // Talk 3 keeps the stored value "1", while a favourite set in the dialog is returned as "-1".
    // Removed talk 7 is still present with "0".
    EXPECT_EQ(m_dialog->GetFavourites(), (SpeakerFavourites{{QStringLiteral("3"), QStringLiteral("1")},
                                                            {QStringLiteral("7"), QStringLiteral("0")},
                                                            {QStringLiteral("12"), QStringLiteral("-1")}}));
    EXPECT_EQ(m_dialog->GetSpeaker(), QStringLiteral("John Smith"));
    EXPECT_EQ(m_dialog->GetMemo(4), QStringLiteral("e"));
    EXPECT_TRUE(m_dialog->IsMinisterialServant());
}

TEST_F(NewSpeakerEntryDlgTest, OkWaitsForANameAndAwaySpeakerForTheLocalCongregation) {
    // With the flag false the away speaker box stays disabled, and OK follows the name box alone,
    // going back to disabled when the name is cleared.
    open(false);
    QPushButton* ok = child<QPushButton>("ok");
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(child<QLineEdit>("speaker"), QStringLiteral("tom"));
    EXPECT_TRUE(ok->isEnabled());
    child<QLineEdit>("speaker")->clear();
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("awaySpeaker")->isEnabled());

    CNewSpeakerEntryDlg local;
    local.SetAwaySpeakerEnabled(true);
    local.show();
    EXPECT_TRUE(local.findChild<QCheckBox*>(QStringLiteral("awaySpeaker"))->isEnabled());
}

TEST_F(NewSpeakerEntryDlgTest, TheTalkAtTheCaretShowsItsTheme) {
    open();
    QLabel* info = child<QLabel>("talkInfo");
    paste(QStringLiteral("1, *12"));
    // Position 6 is the end of "1, *12". Left moves the caret to 5, between the digits of 12; Home
    // goes to 0, before the 1. One step right to 1 still touches that number, and the next, to 2,
    // stands after the comma where no number is.
    typed()->setCursorPosition(6);
    QTest::keyClick(typed(), Qt::Key_Left);
    EXPECT_EQ(info->text(), QStringLiteral("Theme 12 (12)"));
    QTest::keyClick(typed(), Qt::Key_Home);
    EXPECT_EQ(info->text(), QStringLiteral("Theme 1 (1)"));
    QTest::keyClick(typed(), Qt::Key_Right);
    EXPECT_EQ(info->text(), QStringLiteral("Theme 1 (1)")) << "the caret touches the end of the number";
    QTest::keyClick(typed(), Qt::Key_Right);
    EXPECT_EQ(info->text(), QString());
}

TEST_F(NewSpeakerEntryDlgTest, TheTalkUnderThePointerShowsItsThemeUntilThePointerLeaves) {
    open();
    QLabel* info = child<QLabel>("talkInfo");
    // The events are sent straight to the widget, so the result does not depend on where the real
    // pointer is. No button is held, which makes them plain hover moves.
    const auto move = [](QWidget* widget, const QPoint& at) {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    move(grid()->viewport(), grid()->visualRect(cell("10")).center());
    EXPECT_EQ(info->text(), QStringLiteral("Theme 10 (10)"));
    // A move over the dialog itself, outside the grid, is what clears the label.
    move(m_dialog.get(), QPoint(2, 2));
    EXPECT_EQ(info->text(), QString());
}

TEST_F(NewSpeakerEntryDlgTest, TheBoxRefusesLettersTyped) {
    open();
    QTest::keyClicks(typed(), QStringLiteral("1a,"));
    // The letter is dropped on its own; the digit before it and the comma after it stay.
    EXPECT_EQ(typed()->text(), QStringLiteral("1,"));
}

TEST_F(NewSpeakerEntryDlgTest, ExcludedTalksAreListedWithTheirDateAndNotes) {
    open();
    CGridCtrl* excluded = child<CGridCtrl>("excludedGrid");
    // Row 0 holds the headings, so two rows mean one excluded talk.
    ASSERT_EQ(excluded->GetRowCount(), 2);
    EXPECT_EQ(excluded->GetItemText(0, 0), QStringLiteral("Talk No."));
    EXPECT_EQ(excluded->GetItemText(1, 0), QStringLiteral("50"));
    EXPECT_EQ(excluded->GetItemText(1, 1),
              QLocale::system().toString(QDate(2024, 2, 1), QLocale::ShortFormat));
    EXPECT_EQ(excluded->GetItemText(1, 2), QStringLiteral("Old outline"));
}

TEST_F(NewSpeakerEntryDlgTest, AMemoLongerThanTheColumnKeepsTheDialogOpen) {
    CCongregationSpeakerRecord speaker;
    speaker.Speaker = QStringLiteral("Tom");
    speaker.Memos = QStringList(5, QString());
    // Memos count from 0 and the boxes from 1, so index 2 is shown in "memo3".
    speaker.Memos[2] = QString(60, QLatin1Char('m'));
    m_dialog->SetSpeaker(speaker);
    open();
    // A maximum length on the box would cut the stored text to 50 without notice. The limit is
    // therefore checked in accept(), which refuses and keeps the dialog open.
    EXPECT_EQ(child<QLineEdit>("memo3")->text().size(), 60) << "a stored memo is shown whole";
    m_dialog->accept();
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Please enter no more than 50 characters.")});
}

} // namespace
