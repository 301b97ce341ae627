/*
 * Drives the home talk entry dialog through its real widgets and checks its two panels: the away
 * talks of the meeting date and the history of public talks. SetUp fills the database with a small
 * set of titles, congregations and speakers; a test adds its own rows and preferences, then calls
 * open(), which loads the history and hands it to the dialog with an entry record. From there the
 * tests click, choose or open menus and compare grid text, colours, EditState values, stored
 * preferences and database rows. Modal dialogs and menus block their caller, so the code that
 * answers them is scheduled before the action that opens them.
 */
#include "AwayTalkEntryDlg.h"
#include "GridCtrl.h"
#include "HomeTalkEntryDlg.h"
#include "LastGivenByDlg.h"
#include "ModalDialogs.h"
#include "MyComboBox.h"
#include "ScheduleFixture.h"
#include "Screenshot.h"
#include "TalkHistoryData.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

namespace {

const QDate kPanelsDate(2024, 6, 2);
const QColor kPanelsRed(255, 0, 0);

// Runs act on the first modal dialog of that class to come up within a second.
template <typename Dialog> void PanelsWhenShown(std::function<void(Dialog&)> act, int tries = 100) {
    // One try every 10 ms, and a failed try schedules the next with one less to go, so 100 tries
    // take about a second. When they run out nothing is reported; the caller notices because the
    // values act should have filled are still empty.
    QTimer::singleShot(10, [act, tries] {
        // The cast also gives null when a modal dialog of another class is in front, so polling
        // simply goes on until the wanted one is active.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (tries > 0) PanelsWhenShown<Dialog>(act, tries - 1);
            return;
        }
        act(*dialog);
        // Ends the modal loop if act left the dialog open; otherwise the code that opened it would
        // not return to the test.
        if (dialog->isVisible()) dialog->reject();
    });
}

class HomeTalkEntryPanelsTest : public ScheduleTest {
protected:
    // The titles are replaced so that the history lists exactly these six talks, and the tests can
    // compare whole columns. Talk 1000 gets no date here, unlike the other five.
    void SetUp() override {
        ScheduleTest::SetUp();
        exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        for (const auto& [talk, theme] :
             {std::pair{1000, "No talk assigned"}, std::pair{5, "Hope"}, std::pair{12, "Joy"},
              std::pair{23, "Faith"}, std::pair{40, "Love"}, std::pair{45, "Peace"}})
            addTitle(talk, QString::fromLatin1(theme));
        // Heard in an order that differs from the numbers'.
        for (const auto& [talk, heard] : {std::pair{5, QDate(2023, 3, 5)}, std::pair{12, QDate(2022, 1, 9)},
                                          std::pair{23, QDate(2023, 8, 6)}, std::pair{40, QDate(2021, 5, 2)},
                                          std::pair{45, QDate(2023, 12, 3)}})
            exec(QStringLiteral("UPDATE [Public Talk Titles] SET [Last Heared]=? WHERE [Talk Number]=?"),
                 {heard, talk});
        addCongregation(QStringLiteral("Home"), true);
        addCongregation(QStringLiteral("North"));
        addCongregation(QStringLiteral("East"));
        // The row ids are kept because the tests mark Adam as unavailable by id, either for one
        // date or altogether.
        m_adam = addSpeaker(QStringLiteral("Home"), QStringLiteral("Adam"));
        m_bert = addSpeaker(QStringLiteral("Home"), QStringLiteral("Bert"));
        exec(QStringLiteral(
            "UPDATE [Congregation Speakers] SET [AwaySpeaker]=-1 WHERE [Congregation]='Home'"));
        addSpeaker(QStringLiteral("North"), QStringLiteral("Sam"));
        // Sam gets 5, 12 and 40, with 12 as his favourite. He belongs to North, so his talks carry
        // no # in the history; Bert's 45 below belongs to Home and shows as 45#.
        for (const int talk : {5, 12, 40})
            addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Sam"), talk, talk == 12 ? 1 : 0);
        addSpeakerTalk(QStringLiteral("Home"), QStringLiteral("Bert"), 45);
        m_dialog = std::make_unique<CHomeTalkEntryDlg>();
    }
    // Pending events are delivered while the dialog still exists, and the dialog goes before the
    // base fixture is taken down.
    void TearDown() override {
        QApplication::processEvents();
        m_dialog.reset();
        ScheduleTest::TearDown();
    }
    void setPreference(const char* entry, int value) {
        app().SetNumberSetting(QStringLiteral("Preferences"), QString::fromLatin1(entry), value);
    }
    int preference(const char* entry) {
        // The default of -5 is a value no test expects, so a preference that was not written fails
        // the comparison instead of passing as 0.
        return app().GetNumberSetting(QStringLiteral("Preferences"), QString::fromLatin1(entry), -5);
    }
    static QDateTime entryDate() { return QDateTime(kPanelsDate, QTime(0, 0)); }
    // Builds a talk on the meeting date in East and leaves EditState at the record's own default,
    // which the delete test expects to be 0. The caller moves the result into the entry's
    // AwayTalks, which then owns it.
    static std::unique_ptr<CAwayTalkRecord> awayTalk(const QString& brother, int talk, int tentative = 0) {
        auto away = std::make_unique<CAwayTalkRecord>();
        away->Date = entryDate();
        away->Brother = brother;
        away->Congregation = QStringLiteral("East");
        away->TalkNumber = talk;
        away->Tentative = tentative;
        return away;
    }
    CTalkEntryRecord record() {
        CTalkEntryRecord entry;
        entry.Date = entryDate();
        entry.Congregation = QStringLiteral("North");
        entry.Speaker = QStringLiteral("Sam");
        entry.TalkNumber = 23;
        // A duty without a name is a single blank here, not an empty string.
        for (auto* duty : {&entry.Chairman, &entry.Reader, &entry.Conductor, &entry.Hospitality})
            *duty = QStringLiteral(" ");
        return entry;
    }
    // The history is read from the database at this point, so titles, speaker talks and exclusions
    // must be written before the call. The dialog gets the address of m_history, not a copy of its
    // own: a talk added through the dialog can later be asked for in m_history.
    void open(const CTalkEntryRecord& entry) {
        m_history.Load();
        m_dialog->SetTalkHistoryData(&m_history);
        m_dialog->SetTalkEntry(entry);
        m_dialog->SetModifyMode(true);
        m_dialog->show();
    }
    template <typename T = QComboBox> T* child(const char* name) {
        T* widget = m_dialog->findChild<T*>(QString::fromLatin1(name));
        // EXPECT is used because ASSERT returns without a value and so does not compile in a
        // function that returns a pointer. A wrong name is therefore reported and the caller still
        // receives null.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    CGridCtrl& away() { return *child<CGridCtrl>("awayTalks"); }
    CGridCtrl& history() { return *child<CGridCtrl>("talkHistory"); }
    void choose(const char* list, const QString& text) {
        QComboBox* combo = child(list);
        const int index = combo->findText(text, Qt::MatchExactly);
        ASSERT_GE(index, 0) << list << " lacks " << text.toStdString();
        combo->setCurrentIndex(index);
        // In Qt setCurrentIndex does not send activated, which is reserved for the user's own
        // choice. The signal is sent by hand so that the dialog reacts as it would to a person.
        Q_EMIT combo->activated(index);
    }
    QStringList column(CGridCtrl& grid, int col) {
        QStringList texts;
        // Row 0 of the grid is the heading, so the data starts at row 1 and the result has one
        // text fewer than the grid has rows.
        for (int row = 1; row < grid.GetRowCount(); ++row)
            texts << grid.GetItemText(row, col);
        return texts;
    }
    // The text must match the whole cell, mark included. indexOf gives -1 for a missing text,
    // which becomes 0, so 0 means not found; passed on to historyMenu it would address the
    // heading. A talk at index 2 of the column gives grid row 3.
    int historyRow(const QString& text) { return int(column(history(), 0).indexOf(text)) + 1; }
    // Clears the messages after reading them, so a result covers just what was shown since the
    // previous call.
    QList<int> shownIds() {
        QList<int> ids;
        for (const MessageRequest& request : messages().requests())
            ids << request.stringId;
        messages().clear();
        return ids;
    }
    // Right-clicks the history cell (row 0: the heading), notes the menu's two
    // entries' states and chooses the entry at choice (-1: none).
    QList<bool> historyMenu(int row, int choice = -1) {
        QList<bool> enabled;
        // Queued before the menu is requested, because a menu that runs its own event loop does
        // not return until it is closed. The timer then fires inside that loop and can answer it.
        QTimer::singleShot(0, [&enabled, choice] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Without a menu the list stays empty, which differs from the two states the tests
            // compare with.
            if (!popup) return;
            for (QAction* action : popup->actions())
                enabled << action->isEnabled();
            if (choice >= 0) {
                popup->setActiveAction(popup->actions().value(choice));
                QTest::keyClick(popup, Qt::Key_Return);
            } else {
                popup->close();
            }
        });
        CGridCtrl& grid = history();
        if (row == 0) {
            Q_EMIT grid.horizontalHeader()->customContextMenuRequested(QPoint(4, 4));
        } else {
            // Grid rows count the heading and model rows do not, hence row - 1. Scrolling comes
            // first so that the rectangle lies in the visible part and its centre really hits the
            // row.
            grid.scrollTo(grid.model()->index(row - 1, 0));
            Q_EMIT grid.customContextMenuRequested(grid.visualRect(grid.model()->index(row - 1, 0)).center());
        }
        // Lets the timer run here if the menu request returned at once. It must fire before the
        // function ends, since it writes to the local list by reference.
        QApplication::processEvents();
        return enabled;
    }

    // Declared before m_history, and members are destroyed in reverse order, so TearDown resets
    // the dialog explicitly while the history it points to still exists.
    std::unique_ptr<CHomeTalkEntryDlg> m_dialog;
    CTalkHistoryData m_history;
    int m_adam = 0;
    int m_bert = 0;
};

} // namespace

TEST_F(HomeTalkEntryPanelsTest, TheAwayTalksOfTheDateAreListedWithUnavailableBrothersInRed) {
    exec(QStringLiteral("INSERT INTO [Speaker Availability] ([speakerid], [date]) VALUES (?, ?)"),
         {m_adam, kPanelsDate});
    CTalkEntryRecord entry = record();
    entry.AwayTalks.push_back(awayTalk(QStringLiteral(" Adam "), 45, 1));
    entry.AwayTalks.push_back(awayTalk(QStringLiteral("Bert"), 77));
    open(entry);
    EXPECT_FALSE(child<QLabel>("noAwayTalks")->isVisible());
    EXPECT_TRUE(away().isVisible());
    EXPECT_EQ(away().GetColumnCount(), 5);
    EXPECT_EQ(away().GetItemText(0, 0), QStringLiteral("Brother"));
    EXPECT_EQ(away().GetItemText(0, 4), QStringLiteral("Tentative"));
    EXPECT_EQ(column(away(), 1), (QStringList{"45", "77"}));
    EXPECT_EQ(column(away(), 2), (QStringList{"Peace", "???"}));
    EXPECT_EQ(column(away(), 3), (QStringList{"East", "East"}));
    EXPECT_EQ(away().GetItemImage(1, 4), 1);
    EXPECT_EQ(away().GetItemImage(2, 4), 0);
    EXPECT_EQ(away().GetItemFgColour(1, 0), kPanelsRed) << "blanks round the name do not matter";
    EXPECT_EQ(away().GetItemFont(1, 0).weight(), QFont::Black);
    // An invalid colour means that the cell has none of its own, so Bert is drawn in the normal
    // one.
    EXPECT_FALSE(away().GetItemFgColour(2, 0).isValid());
    EXPECT_TRUE(child<QPushButton>("modifyAwayTalk")->isEnabled());
}

// With ReuseCong set, the new away talk starts with North, the congregation of the home talk being
// entered. The test leaves that choice alone and picks only brother and talk, so North must also
// arrive in the stored record.
TEST_F(HomeTalkEntryPanelsTest, ANewAwayTalkIsAddedAsNewAndStartsWithTheHomeCongregationWhenReused) {
    setPreference("ReuseCong", 1);
    open(record());
    EXPECT_TRUE(child<QLabel>("noAwayTalks")->isVisible());
    QString startedWith;
    // Must be set up before the click below, which returns only after the away talk dialog has
    // closed. That also keeps startedWith alive while the lambda writes to it.
    whenShown<CAwayTalkEntryDlg>([&startedWith](CAwayTalkEntryDlg& dialog) {
        auto* congregation = dialog.findChild<QComboBox*>(QStringLiteral("congregation"));
        startedWith = congregation->currentText();
        auto* brother = dialog.findChild<QComboBox*>(QStringLiteral("brother"));
        brother->setCurrentIndex(brother->findText(QStringLiteral("Bert")));
        Q_EMIT brother->activated(brother->currentIndex());
        auto* talk = dialog.findChild<QComboBox*>(QStringLiteral("talk"));
        talk->setCurrentIndex(talk->findText(QStringLiteral("40")));
        Q_EMIT talk->activated(talk->currentIndex());
        dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    child<QPushButton>("newAwayTalk")->click();
    EXPECT_EQ(startedWith, QStringLiteral("North"));
    const CTalkEntryRecord& entry = *m_dialog->GetTalkEntry();
    ASSERT_EQ(entry.AwayTalks.size(), 1u);
    // EditState 2 stands for a talk added in this dialog, as opposed to 1 for a changed one.
    EXPECT_EQ(entry.AwayTalks[0]->EditState, 2);
    EXPECT_EQ(entry.AwayTalks[0]->Brother, QStringLiteral("Bert"));
    EXPECT_EQ(entry.AwayTalks[0]->Congregation, QStringLiteral("North"));
    EXPECT_EQ(entry.AwayTalks[0]->TalkNumber, 40);
    EXPECT_EQ(entry.AwayTalks[0]->Date, entryDate());
    EXPECT_EQ(column(away(), 0), QStringList{"Bert"});
    EXPECT_TRUE(away().isVisible());
    EXPECT_FALSE(child<QLabel>("noAwayTalks")->isVisible());
}

// The flag is on Adam's speaker row here, without a date. Taking him brings up message 12378, and
// after Yes his name turns red and heavy; putting Bert in the same row must remove both again.
TEST_F(HomeTalkEntryPanelsTest, AnAcceptedUnavailableBrotherIsRedUntilAnAvailableOneTakesHisPlace) {
    exec(QStringLiteral("UPDATE [Congregation Speakers] SET [notavail]=-1 WHERE [id]=?"), {m_adam});
    CTalkEntryRecord entry = record();
    entry.AwayTalks.push_back(awayTalk(QStringLiteral("Bert"), 45));
    open(entry);
    const auto chooseBrother = [](const char* name) {
        return [name](CAwayTalkEntryDlg& dialog) {
            auto* brother = dialog.findChild<QComboBox*>(QStringLiteral("brother"));
            brother->setCurrentIndex(brother->findText(QString::fromLatin1(name)));
            Q_EMIT brother->activated(brother->currentIndex());
            dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        };
    };
    away().SetSelectedRange(1, 0, 1, 4);
    // The answer has to be waiting before the click, because the question is asked while the click
    // is still being handled.
    messages().pushAnswer(IDYES);
    whenShown<CAwayTalkEntryDlg>(chooseBrother("Adam"));
    child<QPushButton>("modifyAwayTalk")->click();
    EXPECT_EQ(shownIds(), QList<int>{12378});
    EXPECT_EQ(m_dialog->GetTalkEntry()->AwayTalks[0]->EditState, 1);
    EXPECT_EQ(away().GetItemText(1, 0), QStringLiteral("Adam"));
    EXPECT_EQ(away().GetItemFgColour(1, 0), kPanelsRed);
    EXPECT_EQ(away().GetItemFont(1, 0).weight(), QFont::Black);

    whenShown<CAwayTalkEntryDlg>(chooseBrother("Bert"));
    away().SetSelectedRange(1, 0, 1, 4); // as the press of the double click does
    // The signal counts data rows from 0, so its row 0 is grid row 1, the one just selected.
    Q_EMIT away().cellDoubleClicked(0, 1);
    EXPECT_FALSE(away().GetItemFgColour(1, 0).isValid());
    EXPECT_EQ(away().GetItemFont(1, 0).weight(), QFont::Normal);
}

// Deletion treats a talk by its EditState. Of the rows 1 to 3, Adam (0) and Carl (1) stay in the
// record marked 3, while Bert (2), who was added here, is removed altogether. Four talks thus
// become three, of which the grid shows only Dave.
TEST_F(HomeTalkEntryPanelsTest, DeleteRemovesEverySelectedRowWithoutAQuestionAndDropsAddedTalks) {
    CTalkEntryRecord entry = record();
    for (const char* brother : {"Adam", "Bert", "Carl", "Dave"})
        entry.AwayTalks.push_back(awayTalk(QString::fromLatin1(brother), 45));
    open(entry);
    // A reference to the dialog's own record, so the states set below are the ones the delete
    // button finds.
    auto& talks = m_dialog->GetTalkEntry()->AwayTalks;
    talks[1]->EditState = 2; // as if added in this dialog
    talks[2]->EditState = 1;
    // The vector holds unique_ptrs, so erasing an element moves the pointers but not the records.
    // The address can still be compared afterwards.
    CAwayTalkRecord* kept = talks[3].get();

    child<QPushButton>("deleteAwayTalk")->click();
    EXPECT_EQ(shownIds(), QList<int>{12042}) << "nothing selected";
    child<QPushButton>("modifyAwayTalk")->click();
    EXPECT_EQ(shownIds(), QList<int>{12042});
    Q_EMIT away().horizontalHeader()->sectionDoubleClicked(0);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a double click on the heading does nothing";

    away().SetSelectedRange(1, 0, 3, 4);
    child<QPushButton>("deleteAwayTalk")->click();
    EXPECT_EQ(shownIds(), QList<int>()) << "no question";
    EXPECT_EQ(column(away(), 0), QStringList{"Dave"});
    ASSERT_EQ(talks.size(), 3u) << "the added talk is dropped";
    EXPECT_EQ(talks[0]->EditState, 3);
    EXPECT_EQ(talks[1]->Brother, QStringLiteral("Carl"));
    EXPECT_EQ(talks[1]->EditState, 3);
    EXPECT_EQ(talks[2].get(), kept);
    EXPECT_EQ(kept->EditState, 0);

    // Dave is now grid row 1 but index 2 in the record, behind two talks marked as deleted. Grid
    // rows and record indexes must not be taken for each other after a deletion.
    away().SetSelectedRange(1, 0, 1, 4);
    child<QPushButton>("deleteAwayTalk")->click();
    EXPECT_TRUE(child<QLabel>("noAwayTalks")->isVisible());
    EXPECT_FALSE(child<QPushButton>("deleteAwayTalk")->isEnabled());
}

// Starts from a stored descending order by number. The click on the date heading sorts ascending,
// the next one on the number heading descending again, and both preferences are checked after each
// click.
TEST_F(HomeTalkEntryPanelsTest, TheHistoryOpensInTheKeptOrderAndAHeadingClickSortsAndKeepsIt) {
    setPreference("SortColumn", 0);
    setPreference("SortAscend", 0);
    // Talk 5 is excluded from the day after the meeting and is still listed; talk 45 below is
    // excluded from the meeting date itself and is not. The first excluded day therefore counts.
    exec(QStringLiteral(
             "UPDATE [Public Talk Titles] SET [Exclude]=-1, [Exclude From]=? WHERE [Talk Number]=5"),
         {kPanelsDate.addDays(1)});
    exec(QStringLiteral(
             "UPDATE [Public Talk Titles] SET [Exclude]=-1, [Exclude From]=? WHERE [Talk Number]=45"),
         {kPanelsDate});
    addSpeakerTalk(QStringLiteral("Home"), QStringLiteral("Adam"), 40);
    open(record());
    EXPECT_EQ(history().GetItemText(0, 0), QStringLiteral("Talk"));
    EXPECT_EQ(history().GetItemText(0, 1), QStringLiteral("Date"));
    EXPECT_EQ(column(history(), 0), (QStringList{"1000", "40#", "23", "12", "5"}))
        << "by number, descending; 45 is excluded from the meeting date on";
    EXPECT_EQ(column(history(), 1), (QStringList{"07/1931", "05/2021", "08/2023", "01/2022", "03/2023"}));

    // Ascending by date gives 07/1931, 05/2021, 01/2022, 03/2023, 08/2023, that is 1000, 40#, 12,
    // 5, 23. The texts compared as they stand would put 01/2022 first.
    Q_EMIT history().horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(column(history(), 0), (QStringList{"1000", "40#", "12", "5", "23"}));
    EXPECT_EQ(preference("SortColumn"), 1);
    EXPECT_EQ(preference("SortAscend"), 1);
    Q_EMIT history().horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(column(history(), 0), (QStringList{"1000", "40#", "23", "12", "5"}));
    EXPECT_EQ(preference("SortColumn"), 0);
    EXPECT_EQ(preference("SortAscend"), 0);
}

// The speaker's talks form a block at the top, and the current sort applies within the block and
// within the rest. By date Sam's block is 40, 12, 5, followed by 1000, 23, 45#; without a speaker
// 1000 leads and the talks fall back into one list.
TEST_F(HomeTalkEntryPanelsTest, ASpeakersTalksAreMarkedAndWithSpeakerTalksFirstComeFirst) {
    setPreference("SpeakerTalksFirst", 1);
    open(record());
    // Sam is the record's speaker: his talks stand first from the start.
    EXPECT_EQ(column(history(), 0), (QStringList{"40", "12", "5", "1000", "23", "45#"}));
    choose("speaker", QStringLiteral("(None)"));
    EXPECT_EQ(column(history(), 0), (QStringList{"1000", "40", "12", "5", "23", "45#"}))
        << "by date, ascending";
    choose("speaker", QStringLiteral("Sam"));
    EXPECT_EQ(column(history(), 0), (QStringList{"40", "12", "5", "1000", "23", "45#"}));
    // Row 2 is talk 12, the favourite, and red; row 1 is talk 40, an ordinary talk of his, and
    // blue.
    EXPECT_EQ(history().GetItemFgColour(2, 0), QColor(255, 0, 0)) << "his favourite";
    EXPECT_EQ(history().GetItemFgColour(1, 0), QColor(0, 0, 255));
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(history().GetItemFont(row, 0).weight(), QFont::ExtraBold) << row;
    EXPECT_EQ(history().GetItemFont(4, 0).weight(), QFont::Normal);

    Q_EMIT history().horizontalHeader()->sectionClicked(0);
    Q_EMIT history().horizontalHeader()->sectionClicked(0); // ascending by number
    choose("speaker", QStringLiteral("Sam"));
    // The numbers sort as numbers although a cell may carry a mark: 45# stands before 1000, where
    // a comparison of texts would put 1000 first.
    EXPECT_EQ(column(history(), 0), (QStringList{"5", "12", "40", "23", "45#", "1000"}));
    choose("speaker", QStringLiteral("(None)"));
    EXPECT_EQ(column(history(), 0), (QStringList{"5", "12", "23", "40", "45#", "1000"}));
    // Without a speaker no row may keep the colour or weight it had while Sam was chosen.
    for (int row = 1; row < history().GetRowCount(); ++row) {
        EXPECT_FALSE(history().GetItemFgColour(row, 0).isValid()) << row;
        EXPECT_EQ(history().GetItemFont(row, 0).weight(), QFont::Normal) << row;
    }
}

// The clicked row reads 45#, yet the talk box must get 45, so the mark is not part of the number.
// The click lands in the date column, which selects the talk just as well.
TEST_F(HomeTalkEntryPanelsTest, ARowClickSelectsItsTalk) {
    open(record());
    Q_EMIT history().CellClicked(historyRow(QStringLiteral("45#")), 1);
    EXPECT_EQ(child("talk")->currentText(), QStringLiteral("45"));
    EXPECT_EQ(child<QLineEdit>("theme")->text(), QStringLiteral("Peace"));
}

// The first menu entry adds the talk to the chosen speaker and is off if he has it already or no
// speaker is chosen; the second opens the list of latest givings. Adding asks first with message
// 12174: No writes nothing, Yes writes one row that is not a favourite.
TEST_F(HomeTalkEntryPanelsTest, AddToAssignedTalksMarksATalkNewToTheLocalSpeakersOnly) {
    open(record());
    EXPECT_EQ(historyMenu(historyRow(QStringLiteral("12"))), (QList<bool>{false, true})) << "Sam has 12";
    EXPECT_EQ(historyMenu(0), (QList<bool>{true, true})) << "the heading, with a speaker chosen";
    EXPECT_EQ(shownIds(), QList<int>());

    messages().pushAnswer(IDNO);
    historyMenu(historyRow(QStringLiteral("23")), 0);
    EXPECT_EQ(shownIds(), QList<int>{12174});
    EXPECT_EQ(rows("SELECT [talkno] FROM [Congregation Speaker Talks] WHERE [talkno]=23"), QStringList());

    messages().pushAnswer(IDYES);
    historyMenu(historyRow(QStringLiteral("23")), 0);
    EXPECT_EQ(shownIds(), QList<int>{12174});
    EXPECT_EQ(rows("SELECT [congregation], [speaker], [Favourite] FROM [Congregation Speaker Talks] WHERE "
                   "[talkno]=23"),
              QStringList{"North|Sam|0"});
    EXPECT_EQ(child("talk")->currentText(), QStringLiteral("23"));
    EXPECT_EQ(historyRow(QStringLiteral("23")) > 0, true) << "another congregation: no mark";

    choose("congregation", QStringLiteral("Home"));
    choose("speaker", QStringLiteral("Adam"));
    EXPECT_EQ(historyMenu(0), (QList<bool>{true, true}));
    messages().pushAnswer(IDYES);
    historyMenu(historyRow(QStringLiteral("23")), 0);
    // The row marked while the dialog is open reads "23 #", with a blank that 45# lacks, so it has
    // to be looked up in that form.
    EXPECT_GT(historyRow(QStringLiteral("23 #")), 0);
    EXPECT_TRUE(m_history.IsLocalSpeakerTalk(QStringLiteral("23")));
    messages().clear();

    choose("speaker", QStringLiteral("(None)"));
    EXPECT_EQ(historyMenu(0), (QList<bool>{false, false}));
    // Without a speaker a talk row still offers its latest givings, while the heading offers
    // nothing.
    EXPECT_EQ(historyMenu(historyRow(QStringLiteral("5"))), (QList<bool>{false, true}));
}

TEST_F(HomeTalkEntryPanelsTest, LastGivenByListsTheLatestGivingsOfThePickedTalk) {
    for (int week = 1; week <= 6; ++week)
        addHomeRow(kPanelsDate.addDays(-7 * week), 23, QStringLiteral("Speaker %1").arg(week),
                   QStringLiteral("East"));
    open(record());
    QString caption;
    QStringList lines;
    // Set up before the menu, because the dialog opens out of the menu choice and may come up
    // while historyMenu is still running.
    PanelsWhenShown<CLastGivenByDlg>([&caption, &lines](CLastGivenByDlg& dialog) {
        caption = dialog.windowTitle();
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lastGiven"));
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::NoSelection);
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
    });
    historyMenu(historyRow(QStringLiteral("23")), 1);
    // Leaves time for several tries at 10 ms each in case the dialog comes up only after the menu
    // call has returned.
    QTest::qWait(50);
    EXPECT_EQ(caption, QStringLiteral("Talk 23 Last Given By..."));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("%1 - Speaker 1 (East)")
                            .arg(QLocale::system().toString(kPanelsDate.addDays(-7), QLocale::ShortFormat)));

    // Talk 40 has a date in its title row but no giving in the home talks. The list must say so
    // with a single line, not take the date from the title.
    CLastGivenByDlg never;
    never.SetTalkNumber(QStringLiteral("40"));
    never.SetDate(entryDate());
    never.show();
    auto* list = never.findChild<QListWidget*>(QStringLiteral("lastGiven"));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("No data found!"));
    EXPECT_EQ(never.windowTitle(), QStringLiteral("Talk 40 Last Given By..."));
}

// Not compared with anything: a picture of the dialog for people to look at.
TEST_F(HomeTalkEntryPanelsTest, ThePictureOfTheDialogWithBothPanels) {
    QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/resources/program/DefaultLabels.INI"),
                QDir(programDir()).filePath(QStringLiteral("DefaultLabels.INI")));
    exec(QStringLiteral("UPDATE [Congregation Speakers] SET [notavail]=-1 WHERE [id]=?"), {m_adam});
    // One tentative talk of an unavailable brother and one ordinary talk, so that the picture
    // shows both looks of a row.
    CTalkEntryRecord entry = record();
    entry.AwayTalks.push_back(awayTalk(QStringLiteral("Adam"), 45, 1));
    entry.AwayTalks.push_back(awayTalk(QStringLiteral("Bert"), 12));
    open(entry);
    // Gives the dialog the chance to lay itself out and paint before the picture is taken.
    QApplication::processEvents();
    SaveScreenshot(*m_dialog, QStringLiteral("home-talk-entry-panels.png"));
    EXPECT_EQ(MessageTexts(messages()), QStringList());
}
