/*
 * Drives the real CAwayTalkEntryDlg through its child widgets, on a small database that the
 * fixture fills before it creates the dialog. A test sets starting values, shows the dialog, picks
 * entries and clicks OK as a user would, then checks the widgets, the getters and the recorded
 * message boxes. An answer to a message box has to be queued before the click that raises it.
 * Where a test needs a second starting state, it replaces the dialog with a new one.
 */
#include "AwayTalkEntryDlg.h"
#include "Screenshot.h"
#include "MyComboBox.h"
#include "ScheduleFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest/QTest>

namespace {

const QDate kAwayDlgDate(2024, 6, 2);

QStringList AwayDlgItems(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

class AwayTalkEntryDlgTest : public ScheduleTest {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        // Emptied first so that the talk list holds exactly the five titles below; tests compare
        // it as a whole.
        exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        // Talk 1000 is what a new entry starts with when its default congregation is found.
        addTitle(1000, QStringLiteral("No talk assigned"));
        addTitle(5, QStringLiteral("Hope"));
        addTitle(12, QStringLiteral("Joy"));
        addTitle(45, QStringLiteral("Peace"));
        addTitle(60, QStringLiteral("Love"));
        // The yes/no columns store a yes as -1. Talk 45 is the one title here with digital media,
        // which decides whether the button is visible.
        exec(QStringLiteral("UPDATE [Public Talk Titles] SET [Digital Media]=-1 WHERE [Talk Number]=45"));
        addCongregation(QStringLiteral("Home"), true);
        addCongregation(QStringLiteral("North"));
        addCongregation(QStringLiteral("East"));
        // East needs a time of its own, so that a change of congregation shows in the time field.
        // North keeps the time it was added with, 10:00.
        exec(QStringLiteral("UPDATE [Congregations] SET [Time]='7:30 PM' WHERE [Congregations]='East'"));
        m_adam = addSpeaker(QStringLiteral("Home"), QStringLiteral("Adam"));
        m_bert = addSpeaker(QStringLiteral("Home"), QStringLiteral("Bert"));
        // Carl is local but not marked as an away speaker, so the brother list must leave him out.
        addSpeaker(QStringLiteral("Home"), QStringLiteral("Carl"));
        exec(QStringLiteral("UPDATE [Congregation Speakers] SET [AwaySpeaker]=-1 WHERE [id] IN (?, ?)"),
             {m_adam, m_bert});
        // The flag gives Adam's entry its colour and the text fills the notes field, both checked
        // further down.
        exec(QStringLiteral(
                 "UPDATE [Congregation Speakers] SET [MinisterialServant]=-1, [Notes]='Early riser' "
                 "WHERE [id]=?"),
             {m_adam});
        // 45 is Adam's favourite and 12 an ordinary talk of his. Talk 5, which is not his, comes
        // before both in number order, so putting his talks first visibly changes the list.
        addSpeakerTalk(QStringLiteral("Home"), QStringLiteral("Adam"), 45, 1);
        addSpeakerTalk(QStringLiteral("Home"), QStringLiteral("Adam"), 12);
        // Created last, so the rows above are in place whenever the dialog reads them.
        m_dialog = std::make_unique<CAwayTalkEntryDlg>();
        m_dialog->SetTalkDate(QDateTime(kAwayDlgDate, QTime(0, 0)));
    }
    void TearDown() override {
        // The dialog goes first, while what the base class set up still exists.
        m_dialog.reset();
        ScheduleTest::TearDown();
    }
    void setPreference(const char* entry, int value) {
        app().SetNumberSetting(QStringLiteral("Preferences"), QString::fromLatin1(entry), value);
    }
    // The default type serves the plain lists. Ask for CMyComboBox where its markings or first and
    // second lists are needed.
    template <typename T = QComboBox> T* child(const char* name) {
        T* widget = m_dialog->findChild<T*>(QString::fromLatin1(name));
        // EXPECT, because ASSERT can only be used in functions that return void. A missing widget
        // is reported by name and the null pointer is still returned.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void choose(const char* list, const QString& text) {
        QComboBox* combo = child(list);
        const int index = combo->findText(text, Qt::MatchExactly);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_GE(index, 0) << list << " lacks " << text.toStdString();
        combo->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand. The index is set first so that a slot reading the list sees the new
        // choice.
        Q_EMIT combo->activated(index);
    }
    void clickOk() { child<QPushButton>("okButton")->click(); }
    // A rejected dialog also has the result 0, so visibility has to be checked as well.
    bool stillOpen() const { return m_dialog->isVisible() && m_dialog->result() == 0; }
    QList<int> shownIds() {
        QList<int> ids;
        for (const MessageRequest& request : messages().requests())
            ids << request.stringId;
        // Cleared on reading, so the next call returns just the messages shown since this one.
        messages().clear();
        return ids;
    }
    // Opens the talk list's menu; with choose, picks its one entry when it is enabled.
    bool talkMenuEntryEnabled(bool choose = false) {
        bool enabled = false;
        // Queued before the menu is opened, because a menu run with exec does not return until it
        // closes; its own event loop then runs this timer.
        QTimer::singleShot(0, [&enabled, choose] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Without a popup the result stays false, so a menu that does not appear counts as a
            // disabled entry.
            if (!popup) return;
            QAction* add = popup->actions().value(0);
            EXPECT_EQ(add->text(), QStringLiteral("Add to list of assigned talks"));
            enabled = add->isEnabled();
            if (choose && enabled) {
                popup->setActiveAction(add);
                QTest::keyClick(popup, Qt::Key_Return);
            } else {
                // Closed by hand when nothing is picked, so a waiting menu returns.
                popup->close();
            }
        });
        Q_EMIT child("talk")->customContextMenuRequested(QPoint(4, 4));
        // Runs the timer here if the menu did not block. It must fire before this function
        // returns, since it writes to the local variable enabled.
        QApplication::processEvents();
        return enabled;
    }

    std::unique_ptr<CAwayTalkEntryDlg> m_dialog;
    int m_adam = 0;
    int m_bert = 0;
};

} // namespace

TEST_F(AwayTalkEntryDlgTest, ANewTalkWithoutDefaultStartsEmptyAndOkNeedsATalkAndACongregation) {
    m_dialog->show();
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Away Talk Entry"));
    EXPECT_EQ(AwayDlgItems(child("brother")), (QStringList{"(None)", "Adam", "Bert"}));
    EXPECT_EQ(AwayDlgItems(child("congregation")), (QStringList{"(None)", "East", "Home", "North"}));
    // Index -1 means nothing chosen yet, which is different from choosing (None).
    for (const char* list : {"brother", "congregation", "talk"})
        EXPECT_EQ(child(list)->currentIndex(), -1) << list;
    EXPECT_FALSE(child<QDateEdit>("talkDate")->isEnabled());
    EXPECT_EQ(child<QDateEdit>("talkDate")->text(),
              QLocale().toString(kAwayDlgDate, QStringLiteral("MMMM dd yyyy")));
    EXPECT_EQ(child<QTimeEdit>("meetingTime")->time(), QTime(0, 0));
    EXPECT_FALSE(child<QTimeEdit>("meetingTime")->isEnabled());

    clickOk();
    EXPECT_TRUE(stillOpen());
    // The message for a missing entry. It is the same one whether the talk or the congregation is
    // missing, as the next attempt shows.
    EXPECT_EQ(shownIds(), QList<int>{12152});
    choose("talk", QStringLiteral("60"));
    clickOk();
    EXPECT_TRUE(stillOpen()) << "a congregation is missing";
    EXPECT_EQ(shownIds(), QList<int>{12152});
    // Choosing (None) counts as an answer and lets OK through, unlike leaving the list at -1.
    choose("congregation", QStringLiteral("(None)"));
    clickOk();
    ASSERT_EQ(m_dialog->result(), IDOK);
    // The getters return a single space, not an empty string, for (None) and for a list left
    // untouched.
    EXPECT_EQ(m_dialog->GetCongregation(), QStringLiteral(" "));
    EXPECT_EQ(m_dialog->GetBrother(), QStringLiteral(" ")) << "no brother chosen";
    EXPECT_EQ(m_dialog->GetTalkNumber(), QStringLiteral("60"));
    EXPECT_FALSE(m_dialog->IsUnavailableConfirmed());
}

TEST_F(AwayTalkEntryDlgTest, ADefaultCongregationStartsWithItAndTalkOneThousandOrLeavesItEmpty) {
    // Lower case on purpose: the name is matched without regard to case and shown as stored.
    m_dialog->SetDefaultCongregation(QStringLiteral("east"));
    m_dialog->show();
    EXPECT_EQ(child("congregation")->currentText(), QStringLiteral("East"));
    EXPECT_EQ(child("talk")->currentText(), QStringLiteral("1000"));
    EXPECT_EQ(child<QLineEdit>("theme")->text(), QStringLiteral("No talk assigned"));
    EXPECT_EQ(child<QTimeEdit>("meetingTime")->time(), QTime(19, 30));
    choose("brother", QStringLiteral("(None)"));
    // Nothing else needs choosing, because the default has already filled in both the congregation
    // and talk 1000.
    clickOk();
    ASSERT_EQ(m_dialog->result(), IDOK);
    EXPECT_EQ(m_dialog->GetCongregation(), QStringLiteral("East"));
    EXPECT_EQ(m_dialog->GetBrother(), QStringLiteral(" "));
    EXPECT_EQ(m_dialog->GetTalkNumber(), QStringLiteral("1000"));

    m_dialog = std::make_unique<CAwayTalkEntryDlg>();
    m_dialog->SetTalkDate(QDateTime(kAwayDlgDate, QTime(0, 0)));
    // A default that matches no congregation leaves the list unset and the time at midnight.
    m_dialog->SetDefaultCongregation(QStringLiteral("Nowhere"));
    m_dialog->show();
    EXPECT_EQ(child("congregation")->currentIndex(), -1);
    EXPECT_EQ(child<QTimeEdit>("meetingTime")->time(), QTime(0, 0));
}

TEST_F(AwayTalkEntryDlgTest, TheMeetingTimeFollowsTheCongregationUntilOverridden) {
    m_dialog->show();
    auto* time = child<QTimeEdit>("meetingTime");
    auto* override = child<QCheckBox>("overrideTime");
    choose("congregation", QStringLiteral("East"));
    EXPECT_EQ(time->time(), QTime(19, 30));
    // click sends the clicked signal as a user would, which setChecked does not.
    override->click();
    EXPECT_TRUE(time->isEnabled());
    EXPECT_EQ(time->time(), QTime(19, 30)) << "turning the box on keeps the time";
    time->setTime(QTime(18, 0));
    // A new congregation switches the override off. (None) brings no time of its own, so the 18:00
    // typed before stays.
    choose("congregation", QStringLiteral("(None)"));
    EXPECT_FALSE(override->isChecked());
    EXPECT_FALSE(time->isEnabled());
    EXPECT_EQ(time->time(), QTime(18, 0)) << "(None) has no time to take";
    choose("congregation", QStringLiteral("North"));
    EXPECT_EQ(time->time(), QTime(10, 0));
    override->click();
    time->setTime(QTime(11, 15));
    override->click();
    EXPECT_FALSE(time->isEnabled());
    EXPECT_EQ(time->time(), QTime(10, 0)) << "turning it off takes the congregation's time again";

    // Overridden again and not followed by a change of congregation, so OK returns the typed 9:45
    // and not North's 10:00.
    override->click();
    time->setTime(QTime(9, 45));
    choose("talk", QStringLiteral("5"));
    clickOk();
    ASSERT_EQ(m_dialog->result(), IDOK);
    EXPECT_TRUE(m_dialog->GetOverrideTime());
    EXPECT_EQ(m_dialog->GetMeetingTime(), QTime(9, 45));
}

TEST_F(AwayTalkEntryDlgTest, TheTalkListShowsTheBrothersTalksFirstWhenAskedAndMarksThem) {
    for (const bool first : {false, true}) {
        SCOPED_TRACE(first ? "speaker's talks first" : "number order");
        // The preference is stored before the new dialog is made, which replaces the one from
        // SetUp.
        setPreference("SpeakerTalksFirst", first ? 1 : 0);
        m_dialog = std::make_unique<CAwayTalkEntryDlg>();
        m_dialog->SetTalkDate(QDateTime(kAwayDlgDate, QTime(0, 0)));
        m_dialog->show();
        auto* talk = child<CMyComboBox>("talk");
        EXPECT_EQ(AwayDlgItems(talk), (QStringList{"1000", "5", "12", "45", "60"}));
        choose("talk", QStringLiteral("60"));
        choose("brother", QStringLiteral("Adam"));
        // Adam's talks are 12 and 45. With the preference on they follow 1000 in number order, the
        // favourite not ahead of the other, and then come 5 and 60.
        EXPECT_EQ(AwayDlgItems(talk), first ? (QStringList{"1000", "12", "45", "5", "60"})
                                            : (QStringList{"1000", "5", "12", "45", "60"}));
        EXPECT_EQ(talk->currentText(), QStringLiteral("60")) << "the choice is kept";
        // The first list holds the brother's favourites and the second his other talks.
        EXPECT_TRUE(talk->IsInFirstList(QStringLiteral("45")));
        EXPECT_TRUE(talk->IsInSecondList(QStringLiteral("12")));
        EXPECT_EQ(child<QLineEdit>("notes")->text(), QStringLiteral("Early riser"));
        // Without a brother the marks go, but the notes field is not emptied.
        choose("brother", QStringLiteral("(None)"));
        EXPECT_FALSE(talk->IsInFirstList(QStringLiteral("45")));
        EXPECT_EQ(child<QLineEdit>("notes")->text(), QStringLiteral("Early riser")) << "the notes stay";
    }
}

TEST_F(AwayTalkEntryDlgTest, TheThemeAndTheDigitalMediaButtonFollowTheTalk) {
    // A child of a hidden window is not visible, so the checks on the button need the dialog
    // shown.
    m_dialog->show();
    choose("talk", QStringLiteral("45"));
    EXPECT_EQ(child<QLineEdit>("theme")->text(), QStringLiteral("Peace"));
    EXPECT_TRUE(child<QPushButton>("digitalMedia")->isVisible());
    choose("talk", QStringLiteral("5"));
    EXPECT_EQ(child<QLineEdit>("theme")->text(), QStringLiteral("Hope"));
    EXPECT_FALSE(child<QPushButton>("digitalMedia")->isVisible());
}

TEST_F(AwayTalkEntryDlgTest, AnExistingTalkShowsItsValuesAndTakesTheCongregationsTimeUnlessOverridden) {
    m_dialog->SetEditMode(true);
    // The case differs from the stored names, yet both are found and shown as stored.
    m_dialog->SetBrother(QStringLiteral("bert"));
    m_dialog->SetCongregation(QStringLiteral("EAST"));
    m_dialog->SetTalkNumber(QStringLiteral("12"));
    m_dialog->SetTentative(true);
    // 8:00 is replaced by East's 19:30 because the override is off. The second dialog below sets
    // it and keeps its 8:00.
    m_dialog->SetMeetingTime(QTime(8, 0));
    m_dialog->show();
    EXPECT_EQ(child("brother")->currentText(), QStringLiteral("Bert"));
    EXPECT_EQ(child("congregation")->currentText(), QStringLiteral("East"));
    EXPECT_EQ(child("talk")->currentText(), QStringLiteral("12"));
    EXPECT_EQ(child<QLineEdit>("theme")->text(), QStringLiteral("Joy"));
    EXPECT_TRUE(child<QCheckBox>("tentative")->isChecked());
    EXPECT_EQ(child<QTimeEdit>("meetingTime")->time(), QTime(19, 30)) << "not overridden";

    m_dialog = std::make_unique<CAwayTalkEntryDlg>();
    m_dialog->SetEditMode(true);
    m_dialog->SetBrother(QStringLiteral("Gone"));
    m_dialog->SetCongregation(QStringLiteral("Gone too"));
    m_dialog->SetTalkNumber(QStringLiteral("77"));
    m_dialog->SetOverrideTime(true);
    m_dialog->SetMeetingTime(QTime(8, 0));
    m_dialog->show();
    EXPECT_EQ(child("brother")->currentText(), QStringLiteral("(None)"));
    EXPECT_EQ(child("congregation")->currentText(), QStringLiteral("(None)"));
    EXPECT_EQ(child("talk")->currentIndex(), -1);
    EXPECT_EQ(child<QLineEdit>("theme")->text(), QStringLiteral("???"));
    EXPECT_EQ(child<QTimeEdit>("meetingTime")->time(), QTime(8, 0));
    EXPECT_TRUE(child<QTimeEdit>("meetingTime")->isEnabled());
    // (None) is accepted as a congregation, so it is the talk left at -1 that stops OK here.
    clickOk();
    EXPECT_TRUE(stillOpen());
    EXPECT_EQ(shownIds(), QList<int>{12152});
}

TEST_F(AwayTalkEntryDlgTest, AnUnavailableBrotherIsDrawnInTheIdColourAndConfirmedOnOk) {
    m_dialog->SetUnavailableSpeakers({quint32(m_bert)});
    // The default congregation also selects talk 1000, so OK gets past the check for missing
    // entries and reaches the question about the brother.
    m_dialog->SetDefaultCongregation(QStringLiteral("North"));
    m_dialog->show();
    auto* brother = child<CMyComboBox>("brother");
    // Red for unavailable. Bert has no ministerial servant flag, while Adam, who has it, is blue.
    EXPECT_EQ(brother->MarkingOf(brother->findText(QStringLiteral("Bert"))), QColor(255, 0, 0));
    EXPECT_EQ(brother->MarkingOf(brother->findText(QStringLiteral("Adam"))), QColor(0, 0, 255))
        << "a ministerial servant";
    choose("brother", QStringLiteral("Bert"));
    // Answering No keeps the dialog open, so another brother can be chosen in it.
    messages().pushAnswer(IDNO);
    clickOk();
    EXPECT_TRUE(stillOpen());
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].text,
              QStringLiteral("The selected speaker is not available for date %1.\nContinue?")
                  .arg(QLocale::system().toString(kAwayDlgDate, QLocale::ShortFormat)));
    messages().clear();
    // Adam is available, so OK closes without a confirmation, and the No given for Bert leaves
    // none behind.
    choose("brother", QStringLiteral("Adam"));
    clickOk();
    ASSERT_EQ(m_dialog->result(), IDOK);
    EXPECT_FALSE(m_dialog->IsUnavailableConfirmed());
    EXPECT_EQ(m_dialog->GetBrother(), QStringLiteral("Adam"));

    m_dialog = std::make_unique<CAwayTalkEntryDlg>();
    m_dialog->SetUnavailableSpeakers({quint32(m_bert)});
    m_dialog->SetDefaultCongregation(QStringLiteral("North"));
    m_dialog->show();
    choose("brother", QStringLiteral("Bert"));
    messages().pushAnswer(IDYES);
    clickOk();
    ASSERT_EQ(m_dialog->result(), IDOK);
    EXPECT_TRUE(m_dialog->IsUnavailableConfirmed());
}

TEST_F(AwayTalkEntryDlgTest, AddToAssignedTalksIsOfferedForAnotherTalkAndWritesOnlyAfterYes) {
    const char* stored =
        "SELECT [talkno], [Favourite] FROM [Congregation Speaker Talks] WHERE [speaker]='Adam' "
        "ORDER BY [talkno]";
    setPreference("SpeakerTalksFirst", 1);
    m_dialog->show();
    choose("talk", QStringLiteral("5"));
    EXPECT_FALSE(talkMenuEntryEnabled()) << "no brother";
    // Both of Adam's talks, the ordinary 12 and the favourite 45, keep the entry disabled; 5 is
    // not his and enables it.
    choose("brother", QStringLiteral("Adam"));
    choose("talk", QStringLiteral("12"));
    EXPECT_FALSE(talkMenuEntryEnabled()) << "one of his talks";
    choose("talk", QStringLiteral("45"));
    EXPECT_FALSE(talkMenuEntryEnabled()) << "his favourite";
    choose("talk", QStringLiteral("5"));
    messages().pushAnswer(IDNO);
    EXPECT_TRUE(talkMenuEntryEnabled(true));
    EXPECT_EQ(shownIds(), QList<int>{12174});
    // Each row is the talk number and the favourite flag joined by a bar. After No it still has
    // just the two talks from SetUp.
    EXPECT_EQ(rows(stored), (QStringList{"12|0", "45|1"})) << "nothing written";

    messages().pushAnswer(IDYES);
    EXPECT_TRUE(talkMenuEntryEnabled(true));
    EXPECT_EQ(
        messages().requests().value(0).text,
        QStringLiteral("Are you sure you want to add talk number 5 to the currently selected speaker?"));
    messages().clear();
    // The new talk is stored as no favourite. 5 comes before 12, so the column sorts as a number
    // and not as text.
    EXPECT_EQ(rows(stored), (QStringList{"5|0", "12|0", "45|1"}));
    auto* talk = child<CMyComboBox>("talk");
    EXPECT_TRUE(talk->IsInSecondList(QStringLiteral("5")));
    // His talks are now 5, 12 and 45, with 60 alone behind them, so here this order equals the
    // plain number order.
    EXPECT_EQ(AwayDlgItems(talk), (QStringList{"1000", "5", "12", "45", "60"}))
        << "his talks in number order";
    // Once added, talk 5 is one of his and cannot be added again, without reopening the dialog.
    EXPECT_FALSE(talkMenuEntryEnabled());
}

// Not compared with anything: a picture of the dialog for people to look at.
TEST_F(AwayTalkEntryDlgTest, ThePictureOfTheDialog) {
    // QFile::copy does not overwrite an existing file, and its result is not checked.
    QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/resources/program/DefaultLabels.INI"),
                QDir(programDir()).filePath(QStringLiteral("DefaultLabels.INI")));
    m_dialog->SetEditMode(true);
    m_dialog->SetBrother(QStringLiteral("Adam"));
    m_dialog->SetCongregation(QStringLiteral("East"));
    m_dialog->SetTalkNumber(QStringLiteral("45"));
    m_dialog->show();
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    SaveScreenshot(*m_dialog, QStringLiteral("away-talk-entry.png"));
    // Showing a complete existing talk must raise no message box.
    EXPECT_EQ(MessageTexts(messages()), QStringList());
}
