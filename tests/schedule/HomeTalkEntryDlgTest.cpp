/*
 * Drives the home talk entry dialog the way a user would and checks what comes out of it. The
 * fixture adds a small set of titles, congregations, speakers and brothers before each test; the
 * test then adds its own rows and preferences, opens the dialog on a new date or on a stored
 * record, and works its child widgets by object name. Outcomes are read from the dialog's result
 * code, the entry it holds, and the recorded message requests. Modal dialogs run inside the click
 * that raises them, so answers and watchers must be set up before that click.
 */
#include "HomeTalkEntryDlg.h"
#include "DuplicatesDlg.h"
#include "ModalDialogs.h"
#include "MyComboBox.h"
#include "ScheduleFixture.h"
#include "ScheduleStatementLog.h"
#include "Screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// The one date the tests open the dialog on; conflicting talks are placed relative to it, such as
// 7 days before or 14 days after.
const QDate kEntryDlgDate(2024, 6, 2);

// Keeps the items in list order, so comparing the result checks the sorting of a list as well as
// its contents.
QStringList EntryDlgItems(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Owns one dialog at a time. A test that needs a second one assigns a new object to m_dialog,
// which destroys the first, so widget pointers fetched earlier must be fetched again.
class HomeTalkEntryDlgTest : public ScheduleTest {
protected:
    // The base set-up must run first, because the statements below need its database. Many tests
    // compare whole lists, so a title, congregation or brother added here changes their expected
    // values too.
    void SetUp() override {
        ScheduleTest::SetUp();
        // Clears whatever titles the table held, so that the talk list consists of exactly the
        // five numbers added next.
        exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        addTitle(1000, QStringLiteral("No talk assigned"));
        addTitle(5, QStringLiteral("Hope"));
        addTitle(12, QStringLiteral("Joy"));
        addTitle(45, QStringLiteral("Peace"));
        addTitle(60, QStringLiteral("Love"));
        // Talk 12 alone is marked as having digital media, which lets a test see the button appear
        // for 12 and vanish for 5.
        exec(QStringLiteral("UPDATE [Public Talk Titles] SET [Digital Media]=-1 WHERE [Talk Number]=12"));
        // Home is added with the flag set; the meeting time test changes the time of this
        // congregation and expects the dialog to show it.
        addCongregation(QStringLiteral("Home"), true);
        addCongregation(QStringLiteral("North"));
        addCongregation(QStringLiteral("East"));
        exec(QStringLiteral("UPDATE [Congregations] SET [CoordinatorNotes]='Call first' WHERE "
                            "[Congregations]='North'"));
        m_sam = addSpeaker(QStringLiteral("North"), QStringLiteral("Sam"));
        m_ed = addSpeaker(QStringLiteral("North"), QStringLiteral("Ed"));
        exec(
            QStringLiteral("UPDATE [Congregation Speakers] SET [MinisterialServant]=-1, [Notes]='Drives far' "
                           "WHERE [Speaker]='Ed'"));
        // The trailing 1 makes 45 a favourite of Sam's, while 12 is an ordinary talk of his. The
        // talk list marks the two kinds differently.
        addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Sam"), 45, 1);
        addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Sam"), 12);
        // The duties are spread so that the lists differ: Adam and Carl are readers, Adam alone is
        // a chairman, and Dan is neither.
        addBrother(QStringLiteral("Adam"), {"BrotherChairman", "BrotherReader", "BrotherHost"});
        addBrother(QStringLiteral("Carl"), {"BrotherReader", "BrotherConductorWT", "BrotherHospitality"});
        addBrother(QStringLiteral("Dan"), {"BrotherInterpreter", "BrotherMiscellaneous", "BrotherCoHost"});
        // Built before the test body runs, yet tests still change rows and preferences afterwards.
        // They rely on the dialog reading these when it is opened, not when it is constructed.
        m_dialog = std::make_unique<CHomeTalkEntryDlg>();
    }
    void TearDown() override {
        // A conflicts dialog watched for but never shown must not be waited for by a later test.
        QApplication::processEvents();
        // The dialog has to be gone before the base class takes down the environment it works in.
        m_dialog.reset();
        ScheduleTest::TearDown();
    }
    // Grows the column list and the value list in step: one duty "BrotherReader" gives the columns
    // [BrotherName], [BrotherReader] and the values ?, -1. The name is bound as a parameter, but
    // the duties are pasted into the statement and so must be real column names.
    void addBrother(const QString& name, std::initializer_list<const char*> duties) {
        QString columns = QStringLiteral("[BrotherName]");
        QString values = QStringLiteral("?");
        for (const char* duty : duties) {
            columns += QStringLiteral(", [%1]").arg(QString::fromLatin1(duty));
            values += QStringLiteral(", -1");
        }
        exec(QStringLiteral("INSERT INTO [Brothers] (%1) VALUES (%2)").arg(columns, values), {name});
    }
    // Call it before openNew or openExisting, as the tests here do, so that the value is in place
    // when the dialog opens.
    void setPreference(const char* entry, int value) {
        app().SetNumberSetting(QStringLiteral("Preferences"), QString::fromLatin1(entry), value);
    }
    // Midnight is part of the value: the tests compare full date-times, so an entry returned with
    // another time of day would fail.
    static QDateTime entryDate() { return QDateTime(kEntryDlgDate, QTime(0, 0)); }
    // A day record as the schedule hands it over.
    static CTalkEntryRecord record() {
        CTalkEntryRecord entry;
        entry.Date = entryDate();
        entry.Congregation = QStringLiteral("North");
        entry.Speaker = QStringLiteral("Sam");
        entry.TalkNumber = 12;
        entry.Chairman = QStringLiteral("Adam");
        entry.Reader = QStringLiteral("Carl");
        entry.Conductor = QStringLiteral("Carl");
        // A single space, not an empty string, stands for "nobody". The dialog shows it as
        // "(None)" and writes the same space back.
        entry.Hospitality = QStringLiteral(" ");
        entry.Interpreter = QStringLiteral("Dan");
        entry.Miscellaneous = QStringLiteral("Dan");
        entry.Miscellaneous2 = QStringLiteral(" ");
        entry.Miscellaneous3 = QStringLiteral(" ");
        entry.VideoConferenceHost = QStringLiteral("Adam");
        entry.VideoConferenceCoHost = QStringLiteral("Dan");
        // An arbitrary nonzero id, so that a test can tell it survived the trip through the
        // dialog.
        entry.Id = 41;
        return entry;
    }
    void openNew(const QString& defaultCongregation = QString()) {
        m_dialog->SetTalkDate(entryDate());
        // Tests for null, not for empty: without an argument no preset is made at all, whereas " "
        // is passed on as a blank preset and selects "(None)".
        if (!defaultCongregation.isNull()) m_dialog->SetDefaultCongregation(defaultCongregation);
        m_dialog->EnablePreviousNext(true, true);
        m_dialog->show();
    }
    void openExisting(const CTalkEntryRecord& entry, bool awayOnly = false) {
        // The mode is set ahead of the entry because it decides how much of the entry is copied:
        // in away-only mode the home part is left out.
        m_dialog->SetAwayTalksOnly(awayOnly);
        m_dialog->SetTalkEntry(entry);
        m_dialog->SetModifyMode(true);
        m_dialog->EnablePreviousNext(true, true);
        m_dialog->show();
    }
    // Finds by type and object name together, so a wrong T fails just like a wrong name. The
    // failure is reported with the name, but the function still returns null, since EXPECT_NE does
    // not end it.
    template <typename T = QComboBox> T* child(const char* name) {
        T* widget = m_dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Chooses the entry as the user does.
    void choose(const char* list, const QString& text) {
        QComboBox* combo = child(list);
        const int index = combo->findText(text);
        // ASSERT leaves only this helper; the calling test goes on after the failure.
        ASSERT_GE(index, 0) << list << " lacks " << text.toStdString();
        combo->setCurrentIndex(index);
        // QComboBox emits activated for user interaction only, not for setCurrentIndex, so it is
        // emitted by hand to reach the code that reacts to a user's choice.
        Q_EMIT combo->activated(index);
    }
    // The click is handled before this returns, including any modal dialog it opens. A disabled
    // button ignores it.
    void click(const char* button) { child<QPushButton>(button)->click(); }
    // Left open, with no result yet.
    bool stillOpen() const { return m_dialog->isVisible() && m_dialog->result() == 0; }
    // Hands over the message ids and empties the log, so each call reports just what was shown
    // since the last one. A test that needs texts or buttons must read messages() before calling
    // this.
    QList<int> shownIds() {
        QList<int> ids;
        for (const MessageRequest& request : messages().requests())
            ids << request.stringId;
        messages().clear();
        return ids;
    }
    // The talk 5 given a week earlier: a conflict once "Duplicate" is on.
    void addTalkConflict() {
        addHomeRow(kEntryDlgDate.addDays(-7), 5, QStringLiteral("Bob"), QStringLiteral("East"));
    }
    // Counts the conflicts dialogs shown and lets act answer them.
    void watchConflicts(std::function<void(CDuplicatesDlg&)> act) {
        // Register before the click that may open the dialog, because that click does not return
        // until the dialog is answered. The text is taken before act runs, as act normally closes
        // the dialog.
        whenShown<CDuplicatesDlg>([this, act](CDuplicatesDlg& dialog) {
            ++m_conflictDialogs;
            m_conflictText = dialog.findChild<QPlainTextEdit*>(QStringLiteral("conflicts"))->toPlainText();
            act(dialog);
        });
    }

    std::unique_ptr<CHomeTalkEntryDlg> m_dialog;
    int m_sam = 0;
    int m_ed = 0;
    // Adds up over all watchers of one test, so a second conflicts dialog makes it 2. It starts at
    // 0 in each test because the test framework builds a new fixture object every time.
    int m_conflictDialogs = 0;
    QString m_conflictText;
};

} // namespace

TEST_F(HomeTalkEntryDlgTest, ANewDateAsksForTheFourDutiesWithoutDefaults) {
    openNew();
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Home Talk Entry"));
    EXPECT_EQ(child<QDateEdit>("dateInvited")->text(),
              QLocale().toString(kEntryDlgDate, QStringLiteral("MMMM dd yyyy")));
    EXPECT_FALSE(child<QDateEdit>("dateInvited")->isEnabled());
    EXPECT_EQ(EntryDlgItems(child("congregation")), (QStringList{"(None)", "East", "Home", "North"}));
    EXPECT_EQ(child("congregation")->currentIndex(), -1);
    // Index -1 means undecided, which is not the same as "(None)" at index 0: the first blocks OK,
    // the second is a valid answer.
    for (const char* list : {"chairman", "reader", "conductor", "hospitality"})
        EXPECT_EQ(child(list)->currentIndex(), -1) << list;
    for (const char* list : {"interpreter", "host", "coHost", "custom1", "custom2", "custom3"})
        EXPECT_EQ(child(list)->currentText(), QStringLiteral("(None)")) << list;
    EXPECT_EQ(EntryDlgItems(child("reader")), (QStringList{"(None)", "Adam", "Carl"}));
    EXPECT_EQ(child("talk")->currentText(), QStringLiteral("1000"));
    EXPECT_EQ(child<QLineEdit>("theme")->text(), QStringLiteral("No talk assigned"));

    // Choosing "(None)" here settles the speaker too, which leaves the four duties as the open
    // questions.
    choose("congregation", QStringLiteral("(None)"));
    EXPECT_EQ(EntryDlgItems(child("speaker")), QStringList{"(None)"});
    EXPECT_EQ(child("speaker")->currentIndex(), 0);
    // Each round settles one list. In the first round all four are undecided, yet a single message
    // appears, so the check stops at the first gap; after the fourth round nothing is left and OK
    // closes the dialog.
    for (const char* list : {"chairman", "reader", "conductor", "hospitality"}) {
        click("okButton");
        EXPECT_TRUE(stillOpen()) << list;
        EXPECT_EQ(shownIds(), QList<int>{12051}) << list;
        choose(list, QStringLiteral("(None)"));
    }
    click("okButton");
    EXPECT_EQ(m_dialog->result(), IDOK);
    EXPECT_EQ(shownIds(), QList<int>()) << "no availability question for \"(None)\"";
    const CTalkEntryRecord& entry = *m_dialog->GetTalkEntry();
    EXPECT_EQ(entry.Speaker, QStringLiteral(" "));
    EXPECT_EQ(entry.Congregation, QStringLiteral(" "));
    EXPECT_EQ(entry.Chairman, QStringLiteral(" "));
    EXPECT_EQ(entry.Miscellaneous3, QStringLiteral(" "));
    EXPECT_EQ(entry.TalkNumber, 1000);
    EXPECT_EQ(entry.Date, entryDate());
}

TEST_F(HomeTalkEntryDlgTest, TheDefaultPreferencesPreselectNoneForTheirDutyOnly) {
    // Two of the four preferences are set, so the other two lists show that an unset one still
    // leaves its duty undecided.
    setPreference("DefaultChairman", 1);
    setPreference("DefaultHospitality", 1);
    openNew();
    EXPECT_EQ(child("chairman")->currentText(), QStringLiteral("(None)"));
    EXPECT_EQ(child("hospitality")->currentText(), QStringLiteral("(None)"));
    EXPECT_EQ(child("reader")->currentIndex(), -1);
    EXPECT_EQ(child("conductor")->currentIndex(), -1);
}

TEST_F(HomeTalkEntryDlgTest, WithoutTalkOneThousandNoTalkIsSelected) {
    // Without the 1000 entry the selection must stay empty and not fall back to the first talk, 5.
    exec(QStringLiteral("DELETE FROM [Public Talk Titles] WHERE [Talk Number]=1000"));
    openNew();
    EXPECT_EQ(EntryDlgItems(child("talk")), (QStringList{"5", "12", "45", "60"}));
    EXPECT_EQ(child("talk")->currentIndex(), -1);
    EXPECT_TRUE(child<QLineEdit>("theme")->text().isEmpty());
}

TEST_F(HomeTalkEntryDlgTest, ABlankPresetCongregationSelectsNone) {
    openNew(QStringLiteral(" "));
    EXPECT_EQ(child("congregation")->currentText(), QStringLiteral("(None)"));
    EXPECT_EQ(EntryDlgItems(child("speaker")), QStringList{"(None)"});
    EXPECT_EQ(child("speaker")->currentText(), QStringLiteral("(None)"));
}

TEST_F(HomeTalkEntryDlgTest, APresetCongregationIsSelectedWithItsSpeakersAndAnUnknownOneLeavesBothOpen) {
    // The lower-case preset has to find "North", so the match ignores case.
    openNew(QStringLiteral("north"));
    EXPECT_EQ(child("congregation")->currentText(), QStringLiteral("North"));
    EXPECT_EQ(EntryDlgItems(child("speaker")), (QStringList{"(None)", "Ed", "Sam"}));
    EXPECT_EQ(child<QLineEdit>("congregationNotes")->text(), QStringLiteral("Call first"));
    m_dialog = std::make_unique<CHomeTalkEntryDlg>();
    openNew(QStringLiteral("Nowhere"));
    // An unknown preset is not treated as "(None)": both lists stay at -1 and the user still has
    // to decide.
    EXPECT_EQ(child("congregation")->currentIndex(), -1);
    EXPECT_EQ(child("speaker")->currentIndex(), -1);
}

TEST_F(HomeTalkEntryDlgTest, AnExistingDateShowsItsRecordAndABrotherWithoutTheDutyBecomesNone) {
    CTalkEntryRecord entry = record();
    // Carl is in the set-up without the chairman duty, so the chairman list has no item for him.
    entry.Chairman = QStringLiteral("Carl"); // no longer a chairman
    entry.Speaker = QStringLiteral("Ed");
    openExisting(entry);
    EXPECT_EQ(child("congregation")->currentText(), QStringLiteral("North"));
    EXPECT_EQ(child("speaker")->currentText(), QStringLiteral("Ed"));
    EXPECT_EQ(child<QLineEdit>("speakerNotes")->text(), QStringLiteral("Drives far"));
    EXPECT_EQ(child("chairman")->currentText(), QStringLiteral("(None)"));
    EXPECT_EQ(child("reader")->currentText(), QStringLiteral("Carl"));
    EXPECT_EQ(child("host")->currentText(), QStringLiteral("Adam"));
    EXPECT_EQ(child("coHost")->currentText(), QStringLiteral("Dan"));
    EXPECT_EQ(child("custom1")->currentText(), QStringLiteral("Dan"));
    EXPECT_EQ(child("talk")->currentText(), QStringLiteral("12"));
    EXPECT_EQ(child<QLineEdit>("theme")->text(), QStringLiteral("Joy"));
    EXPECT_TRUE(child<QPushButton>("digitalMedia")->isVisible());
    // The record carries no away talks, hence the notice is visible and there is nothing to modify
    // or delete.
    EXPECT_TRUE(child<QLabel>("noAwayTalks")->isVisible());
    EXPECT_FALSE(child<QPushButton>("modifyAwayTalk")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("deleteAwayTalk")->isEnabled());

    choose("talk", QStringLiteral("5"));
    EXPECT_EQ(child<QLineEdit>("theme")->text(), QStringLiteral("Hope"));
    EXPECT_FALSE(child<QPushButton>("digitalMedia")->isVisible());
    // Next stores the fields just as OK does and differs in its result code. The dropped chairman
    // therefore comes back as a single space, while the id 41 is kept.
    click("nextButton");
    EXPECT_EQ(m_dialog->result(), CHomeTalkEntryDlg::ResultNext);
    const CTalkEntryRecord& stored = *m_dialog->GetTalkEntry();
    EXPECT_EQ(stored.Chairman, QStringLiteral(" "));
    EXPECT_EQ(stored.Reader, QStringLiteral("Carl"));
    EXPECT_EQ(stored.Speaker, QStringLiteral("Ed"));
    EXPECT_EQ(stored.TalkNumber, 5);
    EXPECT_EQ(stored.Id, 41);
}

// The titles hold 1000, 5, 12, 45 and 60, so 77 has no item to select. The missing talk blocks OK
// with the same message id as an undecided duty.
TEST_F(HomeTalkEntryDlgTest, ATalkTheListLacksLeavesNoTalkAndMustBeChosen) {
    CTalkEntryRecord entry = record();
    entry.TalkNumber = 77;
    openExisting(entry);
    EXPECT_EQ(child("talk")->currentIndex(), -1);
    EXPECT_TRUE(child<QLineEdit>("theme")->text().isEmpty());
    EXPECT_FALSE(child<QPushButton>("digitalMedia")->isVisible());
    click("okButton");
    EXPECT_TRUE(stillOpen());
    EXPECT_EQ(shownIds(), QList<int>{12051});
    EXPECT_EQ(m_dialog->GetTalkEntry()->TalkNumber, 77) << "nothing is copied";
}

// A speaker can be unavailable in two ways, by the flag on his own row or by a row for this very
// date. Both must lead to the same question.
TEST_F(HomeTalkEntryDlgTest, AnUnavailableSpeakerIsAskedAboutAndNoKeepsTheRecord) {
    for (const bool neverAvailable : {true, false}) {
        SCOPED_TRACE(neverAvailable ? "never available" : "unavailable on the date");
        if (neverAvailable)
            exec(QStringLiteral("UPDATE [Congregation Speakers] SET [notavail]=-1 WHERE [id]=?"), {m_sam});
        else
            exec(QStringLiteral("INSERT INTO [Speaker Availability] ([speakerid], [date]) VALUES (?, ?)"),
                 {m_sam, kEntryDlgDate});
        // A new dialog is needed each round, as the rows written just above have to be there when
        // it opens.
        m_dialog = std::make_unique<CHomeTalkEntryDlg>();
        CTalkEntryRecord entry = record();
        // Opening with Ed and then choosing Sam makes the two outcomes distinguishable: after No
        // the entry still says Ed, after Yes it says Sam.
        entry.Speaker = QStringLiteral("Ed");
        openExisting(entry);
        auto* speaker = child<CMyComboBox>("speaker");
        // The id list marks the unavailable speakers, so Sam is in it and Ed is not.
        EXPECT_TRUE(speaker->IsItemInIdList(speaker->findText(QStringLiteral("Sam"))));
        EXPECT_FALSE(speaker->IsItemInIdList(speaker->findText(QStringLiteral("Ed"))));
        choose("speaker", QStringLiteral("Sam"));
        // Queued ahead of the click, because the question is asked and answered while the click is
        // being handled.
        messages().pushAnswer(IDNO);
        click("okButton");
        EXPECT_TRUE(stillOpen());
        ASSERT_EQ(messages().requests().size(), 1);
        EXPECT_EQ(messages().requests()[0].text,
                  QStringLiteral("The selected speaker is not available for date %1.\nContinue?")
                      .arg(QLocale::system().toString(kEntryDlgDate, QLocale::ShortFormat)));
        EXPECT_EQ(messages().requests()[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(m_dialog->GetTalkEntry()->Speaker, QStringLiteral("Ed")) << "the record is unchanged";
        messages().clear();
        messages().pushAnswer(IDYES);
        click("okButton");
        EXPECT_EQ(m_dialog->result(), IDOK);
        EXPECT_EQ(m_dialog->GetTalkEntry()->Speaker, QStringLiteral("Sam"));
        messages().clear();
        // Both causes are removed, so the next round tests its own cause alone.
        exec(QStringLiteral("UPDATE [Congregation Speakers] SET [notavail]=0"));
        exec(QStringLiteral("DELETE FROM [Speaker Availability]"));
    }
}

TEST_F(HomeTalkEntryDlgTest, TheMeetingTimeIsTheLocalOneUnlessOverridden) {
    exec(QStringLiteral("UPDATE [Congregations] SET [Time]='7:30 PM' WHERE [Congregations]='Home'"));
    // The blank preset settles congregation and speaker, so only the four duties need an answer
    // before OK can succeed.
    openNew(QStringLiteral(" "));
    auto* time = child<QTimeEdit>("meetingTime");
    auto* override = child<QPushButton>("overrideTime");
    EXPECT_EQ(time->time(), QTime(19, 30));
    EXPECT_FALSE(time->isEnabled());
    for (const char* list : {"chairman", "reader", "conductor", "hospitality"})
        choose(list, QStringLiteral("(None)"));

    // The button works as a toggle: the first click unlocks the time field, the second locks it
    // and discards the 18:00 typed in between.
    override->click();
    EXPECT_TRUE(time->isEnabled());
    time->setTime(QTime(18, 0));
    override->click();
    EXPECT_FALSE(time->isEnabled());
    EXPECT_EQ(time->time(), QTime(19, 30)) << "clearing the box restores the congregation's time";
    click("okButton");
    ASSERT_EQ(m_dialog->result(), IDOK);
    // HasOverrideTime tells whether the time counts. OverrideTime is filled in either way, so code
    // reading the entry must look at the flag first.
    EXPECT_EQ(m_dialog->GetTalkEntry()->HasOverrideTime, 0);
    EXPECT_EQ(m_dialog->GetTalkEntry()->OverrideTime.time(), QTime(19, 30)) << "the shown time all the same";

    CTalkEntryRecord entry = record();
    entry.HasOverrideTime = 1;
    // Only the time of day matters in an override; the date part is the fixed zero record date,
    // which the last check expects to be kept.
    entry.OverrideTime = QDateTime(ZeroRecordDate().date(), QTime(11, 15));
    m_dialog = std::make_unique<CHomeTalkEntryDlg>();
    openExisting(entry);
    // Fetched again because the earlier pointer belonged to the dialog just destroyed.
    time = child<QTimeEdit>("meetingTime");
    EXPECT_TRUE(child<QPushButton>("overrideTime")->isChecked());
    EXPECT_EQ(time->time(), QTime(11, 15));
    time->setTime(QTime(11, 45));
    click("okButton");
    ASSERT_EQ(m_dialog->result(), IDOK);
    EXPECT_EQ(m_dialog->GetTalkEntry()->HasOverrideTime, 1);
    EXPECT_EQ(m_dialog->GetTalkEntry()->OverrideTime, QDateTime(ZeroRecordDate().date(), QTime(11, 45)));
}

TEST_F(HomeTalkEntryDlgTest, SpeakerTalksFirstListsHisTalksAfterOneThousandAndKeepsTheChoice) {
    setPreference("SpeakerTalksFirst", 1);
    openNew(QStringLiteral("North"));
    // Chosen before the speaker on purpose: picking Sam refills the talk list, and 60, which is
    // not one of his talks, must stay selected.
    choose("talk", QStringLiteral("60"));
    choose("speaker", QStringLiteral("Sam"));
    auto* talk = child<CMyComboBox>("talk");
    // 1000 stays on top, then come Sam's 12 and 45 in numeric order, then the remaining 5 and 60.
    EXPECT_EQ(EntryDlgItems(talk), (QStringList{"1000", "12", "45", "5", "60"}));
    EXPECT_EQ(talk->currentText(), QStringLiteral("60"));
    EXPECT_TRUE(talk->IsInFirstList(QStringLiteral("45"))) << "his favourite";
    EXPECT_TRUE(talk->IsInSecondList(QStringLiteral("12")));
    // Without a speaker the list returns to plain numeric order and the favourite mark on 45 is
    // gone.
    choose("speaker", QStringLiteral("(None)"));
    EXPECT_EQ(EntryDlgItems(talk), (QStringList{"1000", "5", "12", "45", "60"}));
    EXPECT_FALSE(talk->IsInFirstList(QStringLiteral("45")));
}

TEST_F(HomeTalkEntryDlgTest, TheSpeakersTalksAreReadInOneStatementWhateverTheirNumber) {
    setPreference("SpeakerTalksFirst", 1);
    // Six more speakers with one talk each: if opening read the talks speaker by speaker, the
    // count below would exceed 1. Odd numbers get their talk as a favourite, so Speaker 3 has 60
    // as one (3 % 2 = 1).
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("Speaker %1").arg(i);
        addSpeaker(QStringLiteral("North"), name);
        addSpeakerTalk(QStringLiteral("North"), name, 60, i % 2);
    }
    // The talk rows name the speaker as the database compares names.
    addSpeakerTalk(QStringLiteral("North"), QStringLiteral("SAM"), 5);
    // Created after the inserts and before the dialog opens, so that it covers the statements run
    // by opening it.
    const ScheduleStatementLog log(db());
    openNew(QStringLiteral("North"));
    EXPECT_EQ(log.reading(QStringLiteral("Congregation Speaker Talks")), 1)
        << log.statements.join('\n').toStdString();
    choose("speaker", QStringLiteral("Sam"));
    auto* talk = child<CMyComboBox>("talk");
    // The row added for "SAM" counts as Sam's, so his group is 5, 12, 45 and only 60 follows it.
    EXPECT_EQ(EntryDlgItems(talk), (QStringList{"1000", "5", "12", "45", "60"}));
    EXPECT_TRUE(talk->IsInFirstList(QStringLiteral("45")));
    EXPECT_TRUE(talk->IsInSecondList(QStringLiteral("5")));
    choose("speaker", QStringLiteral("Speaker 3"));
    EXPECT_EQ(EntryDlgItems(talk), (QStringList{"1000", "60", "5", "12", "45"}));
    EXPECT_TRUE(talk->IsInFirstList(QStringLiteral("60")));
}

TEST_F(HomeTalkEntryDlgTest, AwayOnlyModeShowsTheAwayPartAndLeavesTheHomeFieldsAlone) {
    setPreference("Duplicate", 1);
    CTalkEntryRecord entry = record();
    auto away = std::make_unique<CAwayTalkRecord>();
    away->Date = entryDate();
    away->Brother = QStringLiteral("Adam");
    away->Congregation = QStringLiteral("East");
    away->TalkNumber = 45;
    away->MeetingTimeText = QStringLiteral("10 AM");
    away->Id = 9;
    // Deliberately nonzero, so that the check for 0 below proves the copy resets it.
    away->EditState = 2;
    entry.AwayTalks.push_back(std::move(away));
    openExisting(entry, true);

    EXPECT_FALSE(child<QGroupBox>("homeGroup")->isVisible());
    EXPECT_FALSE(child<QCheckBox>("tentative")->isVisible());
    EXPECT_FALSE(child<QLabel>("talkHistoryHeading")->isVisible());
    EXPECT_TRUE(child<QGroupBox>("awayGroup")->isVisible());
    // Hiding the home part must also shrink the window; a dialog left at full height would be more
    // than twice as tall as the away group.
    EXPECT_LT(m_dialog->height(), child<QGroupBox>("awayGroup")->height() * 2);
    // Refers to the entry inside the dialog, so it shows later changes too, but must not be used
    // once m_dialog is replaced further down.
    const CTalkEntryRecord& copy = *m_dialog->GetTalkEntry();
    ASSERT_EQ(copy.AwayTalks.size(), 1u);
    EXPECT_EQ(copy.AwayTalks[0]->EditState, 0) << "copied as unchanged";
    EXPECT_EQ(copy.AwayTalks[0]->Brother, QStringLiteral("Adam"));
    EXPECT_EQ(copy.AwayTalks[0]->MeetingTimeText, QStringLiteral("10 AM"));
    EXPECT_EQ(copy.AwayTalks[0]->Id, 9);
    EXPECT_EQ(copy.Date, entryDate());
    EXPECT_TRUE(copy.Speaker.isEmpty()) << "the home part is not copied in away-only mode";

    // The watcher also answers a dialog nobody expects, so that a wrong conflict shows up as a
    // count and does not leave the test waiting.
    watchConflicts([](CDuplicatesDlg& dialog) { dialog.done(IDYES); });
    click("okButton");
    EXPECT_EQ(m_dialog->result(), IDOK);
    EXPECT_EQ(shownIds(), QList<int>()) << "no home list is checked";
    EXPECT_TRUE(copy.Speaker.isEmpty());
    EXPECT_TRUE(copy.Chairman.isEmpty());
    EXPECT_EQ(m_conflictDialogs, 0) << "Adam gives no other away talk";

    // The cast gives all three pairs the same type, which a braced list in a range-based for
    // requires.
    for (const auto& [button, result] :
         {std::pair{"previousButton", CHomeTalkEntryDlg::ResultPrevious},
          std::pair{"nextButton", CHomeTalkEntryDlg::ResultNext}, std::pair{"cancelButton", int(IDCANCEL)}}) {
        m_dialog = std::make_unique<CHomeTalkEntryDlg>();
        openExisting(record(), true);
        click(button);
        EXPECT_EQ(m_dialog->result(), result) << button;
    }
}

TEST_F(HomeTalkEntryDlgTest, CancelChecksNothing) {
    setPreference("Duplicate", 1);
    addTalkConflict();
    // A new date leaves the four duties undecided, so OK would complain here; Cancel must close
    // without any message.
    openNew();
    watchConflicts([](CDuplicatesDlg& dialog) { dialog.done(IDYES); });
    click("cancelButton");
    // Gives a conflicts dialog still waiting to appear the chance to do so before the count is
    // read.
    QApplication::processEvents();
    EXPECT_EQ(m_dialog->result(), IDCANCEL);
    EXPECT_EQ(shownIds(), QList<int>());
    EXPECT_EQ(m_conflictDialogs, 0);
}

TEST_F(HomeTalkEntryDlgTest, WithoutDuplicateTheConflictsAreNeverShown) {
    // The same earlier talk does raise the conflicts dialog in the next test, where the preference
    // is on; here it must not, whichever button closes the entry.
    addTalkConflict();
    for (const char* button : {"okButton", "previousButton", "nextButton"}) {
        CTalkEntryRecord entry = record();
        entry.TalkNumber = 5;
        m_dialog = std::make_unique<CHomeTalkEntryDlg>();
        openExisting(entry);
        watchConflicts([](CDuplicatesDlg& dialog) { dialog.done(IDYES); });
        click(button);
        QApplication::processEvents();
        EXPECT_FALSE(stillOpen()) << button;
        EXPECT_EQ(m_conflictDialogs, 0) << button;
    }
}

TEST_F(HomeTalkEntryDlgTest, EnterInTheConflictsDialogStaysAndEscapeGoesOn) {
    setPreference("Duplicate", 1);
    addTalkConflict();
    CTalkEntryRecord entry = record();
    entry.TalkNumber = 5;
    openExisting(entry);

    // Return goes to the focused widget, which must be the No button, so a careless Enter keeps
    // the user in the entry dialog.
    watchConflicts([](CDuplicatesDlg& dialog) {
        QWidget* focused = dialog.focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName(), QStringLiteral("noButton"));
        QTest::keyClick(focused, Qt::Key_Return);
    });
    click("okButton");
    EXPECT_EQ(m_conflictDialogs, 1);
    // One heading line, then each date on its own line after a tab, every line ending in a
    // newline.
    EXPECT_EQ(m_conflictText,
              QStringLiteral("Home talk number [5] already heard or assigned on these dates:\n\t%1\n")
                  .arg(QLocale::system().toString(kEntryDlgDate.addDays(-7), QLocale::ShortFormat)));
    EXPECT_TRUE(stillOpen()) << "No returns to the entry dialog";
    EXPECT_EQ(m_dialog->GetTalkEntry()->TalkNumber, 5) << "the entry keeps what was copied";

    // Escape is not the same as No: it closes the conflicts dialog and lets the pending action,
    // here Previous, go through.
    watchConflicts([](CDuplicatesDlg& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    click("previousButton");
    EXPECT_EQ(m_conflictDialogs, 2);
    EXPECT_EQ(m_dialog->result(), CHomeTalkEntryDlg::ResultPrevious);
}

TEST_F(HomeTalkEntryDlgTest, TheConflictsDialogAnswersYesNoAndEscape) {
    // Return presses the focused No button and Escape cancels. Space is merely a marker for
    // clicking Yes and is never sent as a key.
    for (const auto& answer : {std::pair{Qt::Key_Return, int(IDNO)}, std::pair{Qt::Key_Escape, int(IDCANCEL)},
                               std::pair{Qt::Key_Space, int(IDYES)}}) {
        const Qt::Key key = answer.first;
        const int result = answer.second;
        CDuplicatesDlg dialog;
        dialog.SetLines({QStringLiteral("first"), QStringLiteral("\tsecond")});
        // Has to be registered before DoModal, which blocks until the callback has answered the
        // dialog.
        whenShown<CDuplicatesDlg>([key](CDuplicatesDlg& shown) {
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Duplicate Conflicts"));
            auto* text = shown.findChild<QPlainTextEdit*>(QStringLiteral("conflicts"));
            EXPECT_TRUE(text->isReadOnly());
            EXPECT_EQ(text->toPlainText(), QStringLiteral("first\n\tsecond\n"));
            if (key == Qt::Key_Space)
                shown.findChild<QPushButton*>(QStringLiteral("yesButton"))->click();
            else
                QTest::keyClick(shown.focusWidget(), key);
        });
        EXPECT_EQ(dialog.DoModal(), result) << key;
    }
}

// Not compared with anything: a picture of the dialog for people to look at.
TEST_F(HomeTalkEntryDlgTest, ThePictureOfTheDialog) {
    // QFile::copy does not overwrite, so a labels file already in the program directory would stay
    // as it is.
    QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/resources/program/DefaultLabels.INI"),
                QDir(programDir()).filePath(QStringLiteral("DefaultLabels.INI")));
    openExisting(record());
    QApplication::processEvents();
    SaveScreenshot(*m_dialog, QStringLiteral("home-talk-entry.png"));
    m_dialog = std::make_unique<CHomeTalkEntryDlg>();
    openExisting(record(), true);
    SaveScreenshot(*m_dialog, QStringLiteral("home-talk-entry-away.png"));
    // The one expectation in this test: drawing the dialog in either mode must not raise a
    // message.
    EXPECT_EQ(MessageTexts(messages()), QStringList());
}

TEST_F(HomeTalkEntryDlgTest, TheListsContextMenusShowTheAssignmentsAndADatabaseErrorShowsNone) {
    addAwayTalk(QDate(2024, 4, 7), QStringLiteral("North"), QStringLiteral("Adam"), 45);
    openExisting(record());
    QStringList seen;
    const auto openMenuOf = [this, &seen](const char* list) {
        seen.clear();
        // The timer fires once events are processed, when the menu is already up. It collects the
        // menu's own texts first and then those of the submenu under the third action, and closes
        // the popup so that it does not wait for a user.
        QTimer::singleShot(0, [&seen] {
            QWidget* popup = QApplication::activePopupWidget();
            // When no menu came up, seen stays empty, which is what the database error case below
            // checks for.
            if (!popup) return;
            for (QAction* action : popup->actions())
                seen << action->text();
            if (QMenu* future = popup->actions().value(2)->menu())
                for (QAction* action : future->actions())
                    seen << action->text();
            popup->close();
        });
        Q_EMIT child(list)->customContextMenuRequested(QPoint(4, 4));
        QApplication::processEvents();
    };
    openMenuOf("congregation");
    ASSERT_EQ(seen.size(), 5);
    EXPECT_EQ(seen[0], QStringLiteral("Create assignment"));
    // The future assignments come after the menu's own texts in seen, so this entry is the
    // submenu's line: date, brother and talk number.
    EXPECT_EQ(seen[4], QStringLiteral("%1 - Adam (45)")
                           .arg(QLocale::system().toString(QDate(2024, 4, 7), QLocale::ShortFormat)));
    openMenuOf("speaker");
    ASSERT_EQ(seen.size(), 5);
    EXPECT_EQ(seen[4], QStringLiteral("No future assignments found"));

    // Removing the table makes the lookup fail. That must give one error message and no menu, not
    // a menu claiming there are no assignments.
    exec(QStringLiteral("DROP TABLE [Away Talks]"));
    openMenuOf("congregation");
    EXPECT_EQ(seen, QStringList()) << "no menu";
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
}

TEST_F(HomeTalkEntryDlgTest, ANewAwayOnlyDatesAwayTalksAreCheckedAroundThatDate) {
    setPreference("Duplicate", 1);
    addAwayTalk(kEntryDlgDate.addDays(14), QStringLiteral("East"), QStringLiteral("Adam"));
    // Set by hand before opening, since openNew does not touch the mode.
    m_dialog->SetAwayTalksOnly(true);
    openNew();
    EXPECT_EQ(m_dialog->GetTalkEntry()->Date, entryDate());
    auto away = std::make_unique<CAwayTalkRecord>();
    away->Date = entryDate();
    away->Brother = QStringLiteral("Adam");
    away->EditState = 2;
    // Goes straight into the entry held by the dialog, which takes ownership of the record,
    // because CheckConflicts works on that entry.
    m_dialog->GetTalkEntry()->AwayTalks.push_back(std::move(away));
    QStringList lines;
    EXPECT_TRUE(m_dialog->CheckConflicts(lines));
    // Adam's talk two weeks later is reported, so the search also looks forward from the date. The
    // talk on the entry's own date is not listed as a conflict with itself.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Away talk speaker [Adam] already assigned on these dates:"),
                                  QLatin1Char('\t') + QLocale::system().toString(kEntryDlgDate.addDays(14),
                                                                                 QLocale::ShortFormat)}));
}
