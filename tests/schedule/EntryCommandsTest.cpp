/*
 * Drives the page's new, modify and delete commands, the walk to the next or previous date and the
 * calendar's double click through the real entry dialog. A test fills the tables, opens the page
 * with its talk history, selects a day and runs a command while a callback works the dialog. The
 * outcome is then read from the tables, the history, the page's current record, the recorded
 * messages and the runs of the fake calendar program. Rows have to be in place before
 * openWithHistory, since the history is loaded there. A walk opens its next dialog from the event
 * queue, so it needs a second step, runPosted.
 */
#include "FakeCalendarBridge.h"
#include "HomeTalkEntryDlg.h"
#include "PageFixture.h"
#include "TalkHistoryData.h"

#include <QCheckBox>
#include <QTest>
#include <QTimeEdit>

namespace {
// The fixture's today() lies after 3 March and before 17 March. That makes the first date a past
// one and the other three future ones, which the tests with "todayOnwards" rely on.
const QDate kEntryCmdMarch3(2024, 3, 3);
const QDate kEntryCmdMarch17(2024, 3, 17);
const QDate kEntryCmdMarch24(2024, 3, 24);
const QDate kEntryCmdMarch31(2024, 3, 31);
using EntryCmdAct = std::function<void(CHomeTalkEntryDlg&)>;

// Picks the entry by its text, so a text missing from the list fails the test with the list's
// name. A failed ASSERT leaves just this helper; the calling callback goes on with its next step.
void EntryCmdChoose(CHomeTalkEntryDlg& dialog, const char* list, const QString& text) {
    auto* combo = dialog.findChild<QComboBox*>(QString::fromLatin1(list));
    ASSERT_NE(combo, nullptr) << list;
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << list << " lacks " << text.toStdString();
    combo->setCurrentIndex(index);
    // Qt sends activated for a choice made by the user, not for setCurrentIndex, so it is sent by
    // hand to make the dialog react as it would to a real choice.
    Q_EMIT combo->activated(index);
}

// The name is the button's object name. findChild gives null for an unknown one, and the callers
// use the result without a check, so a button renamed in the dialog has to be renamed here too.
QPushButton* EntryCmdButton(CHomeTalkEntryDlg& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

void EntryCmdClick(CHomeTalkEntryDlg& dialog, const char* name) {
    EntryCmdButton(dialog, name)->click();
}

// An away talk added in the dialog, on the dialog's date.
void EntryCmdAddAway(CHomeTalkEntryDlg& dialog, const QString& brother, const QString& congregation) {
    auto away = std::make_unique<CAwayTalkRecord>();
    away->Date = dialog.GetTalkEntry()->Date;
    away->Brother = brother;
    away->Congregation = congregation;
    away->TalkNumber = 45;
    // State 2 goes with a talk that has no row yet and is inserted on saving. The test that moves
    // a stored talk sets 1 instead, and there the existing row is updated.
    away->EditState = 2;
    // From here the dialog's entry owns the record. Nothing reaches the tables until the dialog is
    // closed with a button that saves.
    dialog.GetTalkEntry()->AwayTalks.push_back(std::move(away));
}
} // namespace

// The page's entry commands with the real entry dialog, the fake calendar
// program and the sheet's talk history.
class EntryCommandsTest : public HomeAwayPageTest {
protected:
    void SetUp() override {
        HomeAwayPageTest::SetUp();
        m_bridge.folder = app().GetWorkingFolder();
        addCongregation(QStringLiteral("Home"), true);
        addCongregation(QStringLiteral("North"));
        addSpeaker(QStringLiteral("North"), QStringLiteral("Sam"));
        addSpeaker(QStringLiteral("Home"), QStringLiteral("Adam"));
        // Congregations, speakers and titles are stored before a test opens the page, and the
        // dialog's lists must offer them, because EntryCmdChoose looks for "North", "Sam", "12"
        // and "45" there.
        addTitle(1000, QStringLiteral("To Be Arranged"));
        addTitle(12, QStringLiteral("Joy"));
        addTitle(45, QStringLiteral("Peace"));
        // The four duties start on "(None)", so that OK needs no choice there.
        for (const char* duty :
             {"DefaultChairman", "DefaultReader", "DefaultConductor", "DefaultHospitality"})
            setPreference(duty, 1);
    }
    void TearDown() override {
        // A test can end with events still queued, for instance a posted walk. They run now, while
        // the fixture still stands, and not in the middle of the base class's teardown.
        QApplication::processEvents();
        HomeAwayPageTest::TearDown();
    }
    void setPreference(const char* entry, int value) {
        app().SetNumberSetting(QStringLiteral("Preferences"), QString::fromLatin1(entry), value);
    }
    // The page with the talk history as it stands in the tables, and the calendar program.
    void openWithHistory(bool sync = true) {
        open();
        // The history is a snapshot of the tables at this moment. Rows added later by a test's own
        // SQL are not in it until the page reads a talk anew.
        m_history.Load();
        page().SetTalkHistoryData(&m_history);
        page().SetCalendarBridge(&m_bridge);
        // Off keeps the calendar program out of tests that look at other things. It can be set
        // after the page is open, as the tests that switch preferences between two commands also
        // do.
        setPreference("GoogleCalendarSync", sync ? 1 : 0);
    }
    // Runs the command with act on the dialog it opens; false when it opened none.
    bool run(void (CHomeAwayMaintPage::*command)(), EntryCmdAct act) {
        bool opened = false;
        // The callback has to be registered before the command starts, because the command returns
        // only when its dialog has closed. It holds a reference to the local opened, so it must
        // not outlive this call; that is why the queue is emptied below when no dialog came.
        whenShown<CHomeTalkEntryDlg>([&opened, act](CHomeTalkEntryDlg& dialog) {
            opened = true;
            act(dialog);
        });
        (page().*command)();
        // Without a dialog the watcher is still waiting: it goes now.
        if (!opened) QApplication::processEvents();
        return opened;
    }
    // Lets the command a walk posted run, with act on its dialog.
    bool runPosted(EntryCmdAct act) {
        bool opened = false;
        whenShown<CHomeTalkEntryDlg>([&opened, act](CHomeTalkEntryDlg& dialog) {
            opened = true;
            act(dialog);
        });
        // The first pass runs the posted command together with its dialog. If none opened, the
        // second pass gets rid of the waiting callback before opened goes out of scope.
        QApplication::processEvents();
        if (!opened) QApplication::processEvents();
        return opened;
    }
    static EntryCmdAct fill(const QString& congregation, const QString& speaker, const QString& talk,
                            const char* button = "okButton") {
        // Texts are captured by value, so the callback can run after fill has returned. The button
        // name is captured as a pointer and has to be a literal or something else that lives long
        // enough.
        return [=](CHomeTalkEntryDlg& dialog) {
            EntryCmdChoose(dialog, "congregation", congregation);
            EntryCmdChoose(dialog, "speaker", speaker);
            EntryCmdChoose(dialog, "talk", talk);
            EntryCmdClick(dialog, button);
        };
    }
    static EntryCmdAct press(const char* button) {
        return [button](CHomeTalkEntryDlg& dialog) { EntryCmdClick(dialog, button); };
    }
    const TalkHistoryStatus& talk(const char* number) {
        return *m_history.Talks.at(QString::fromLatin1(number));
    }
    QStringList homeRows() {
        // The columns of a row come back joined by "|", as in "2024-03-17 00:00:00|12|Sam|North".
        // Sorting by date makes the result independent of the order of insertion.
        return rows(
            "SELECT [Last Given], [Talk Number], [Speaker], [Congregation] FROM [Home Talks] ORDER BY "
            "[Last Given]");
    }
    // Sorting by id shows the order of insertion, so a talk that was moved to another date keeps
    // its place while one that was deleted and added again would go to the end.
    QStringList awayRows() { return rows("SELECT [Talk Date], [Brother] FROM [Away Talks] ORDER BY [id]"); }
    static QString day(const QDate& date) { return date.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"); }
    QStringList verbs() const {
        QStringList list;
        for (const FakeCalendarBridge::Run& run : m_bridge.runs)
            list << run.verb;
        return list;
    }
    // Both clicks of a double click on the calendar at that point.
    void doubleClick(const QPoint& point) {
        // The plain click comes first because it selects the day, as the first half of a real
        // double click does. The double click event then follows on the same point, and the
        // release ends it.
        QTest::mouseClick(&calendar(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(&calendar(), Qt::LeftButton, {}, point);
        QTest::mouseRelease(&calendar(), Qt::LeftButton, {}, point);
    }

    // The page gets the addresses of both objects, so they are members and live as long as the
    // fixture, not just as long as the call that opens the page.
    FakeCalendarBridge m_bridge;
    CTalkHistoryData m_history;
};

TEST_F(EntryCommandsTest, FromTodayOnwardsADayBeforeTodayTakesNoNewEntryAndWithoutItDoes) {
    openWithHistory();
    child<QCheckBox>("todayOnwards")->click();
    selectDay(kEntryCmdMarch3);
    ASSERT_TRUE(child("newEntry")->isVisibleTo(m_page));
    // The callback would press OK if a dialog came up. A false result therefore means that the
    // command stopped at the message and before the dialog.
    EXPECT_FALSE(run(&CHomeAwayMaintPage::OnNewEntry, press("okButton")));
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().first().stringId, 12192);
    EXPECT_EQ(messages().requests().first().icon, MsgIcon::Error);
    messages().clear();
    EXPECT_TRUE(homeRows().isEmpty());

    // The second click takes the check mark away again. The same day then accepts an entry, which
    // shows that the refusal came from the check box and not from the date itself.
    child<QCheckBox>("todayOnwards")->click();
    selectDay(kEntryCmdMarch3);
    EXPECT_TRUE(run(&CHomeAwayMaintPage::OnNewEntry, fill("North", "Sam", "12")));
    EXPECT_EQ(homeRows(), QStringList{day(kEntryCmdMarch3) + QStringLiteral("|12|Sam|North")});
    ASSERT_NE(page().CurrentEntry(), nullptr);
    EXPECT_EQ(page().CurrentEntry()->Speaker, QStringLiteral("Sam"));
    EXPECT_TRUE(child("modifyEntry")->isVisibleTo(m_page));
    EXPECT_TRUE(child("deleteEntry")->isEnabled());
    EXPECT_TRUE(calendar().BoldDays().contains(kEntryCmdMarch3));
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(EntryCommandsTest, CancelStoresAndSendsNothing) {
    addHomeRow(kEntryCmdMarch17, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    openWithHistory();
    selectDay(kEntryCmdMarch24);
    // Other values are chosen before Cancel, so the checks below would notice if the dialog's
    // choices leaked into the tables, the day record or the history. Sync is on here, which gives
    // the empty list of runs its meaning.
    EXPECT_TRUE(run(&CHomeAwayMaintPage::OnNewEntry, fill("North", "Sam", "45", "cancelButton")));
    selectDay(kEntryCmdMarch17);
    EXPECT_TRUE(run(&CHomeAwayMaintPage::OnModifyEntry, fill("North", "Sam", "45", "cancelButton")));
    EXPECT_EQ(homeRows(), QStringList{day(kEntryCmdMarch17) + QStringLiteral("|12|Sam|North")});
    EXPECT_EQ(page().Schedule().m_nScheduleCount, 1);
    EXPECT_EQ(page().CurrentEntry()->TalkNumber, 12);
    EXPECT_EQ(talk("12").LastGiven.date(), kEntryCmdMarch17);
    // Talk 45 was never given, so its flag is still 1. Had the cancelled entry been recorded, it
    // would be 0.
    EXPECT_EQ(talk("45").NotGivenSinceHeard, 1);
    EXPECT_TRUE(m_bridge.runs.isEmpty());
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(EntryCommandsTest, WithReuseCongTheNextNewEntryOffersTheCongregationLastSaved) {
    openWithHistory(false);
    selectDay(kEntryCmdMarch17);
    ASSERT_TRUE(run(&CHomeAwayMaintPage::OnNewEntry, fill("North", "Sam", "12")));
    // The "?" is a value the dialog cannot offer. An empty text afterwards proves that the box was
    // read and was empty, not that the callback never ran.
    QString offered = QStringLiteral("?");
    auto look = [&offered](CHomeTalkEntryDlg& dialog) {
        offered = dialog.findChild<QComboBox*>(QStringLiteral("congregation"))->currentText();
    };
    selectDay(kEntryCmdMarch24);
    ASSERT_TRUE(run(&CHomeAwayMaintPage::OnNewEntry, look));
    EXPECT_TRUE(offered.isEmpty()) << "without \"ReuseCong\" nothing is chosen";
    setPreference("ReuseCong", 1);
    // The preference is read when the command runs, so the page need not be opened again. The day
    // still takes a new entry because the look before it saved nothing.
    ASSERT_TRUE(run(&CHomeAwayMaintPage::OnNewEntry, look));
    EXPECT_EQ(offered, QStringLiteral("North"));
}

TEST_F(EntryCommandsTest, NewEntryStoresTheDateRecordsTheTalkThenSendsTheDate) {
    openWithHistory();
    selectDay(kEntryCmdMarch17);
    ASSERT_EQ(talk("12").NotGivenSinceHeard, 1);
    bool storedFirst = false;
    // Evaluated at the moment the fake program runs, not after the command. Both the home talk and
    // the away talk must already be stored then, since the program works from the stored rows.
    m_bridge.whileRunning = [&] { storedFirst = homeRows().size() == 1 && awayRows().size() == 1; };
    ASSERT_TRUE(run(&CHomeAwayMaintPage::OnNewEntry, [](CHomeTalkEntryDlg& dialog) {
        EntryCmdChoose(dialog, "congregation", QStringLiteral("North"));
        EntryCmdChoose(dialog, "speaker", QStringLiteral("Sam"));
        EntryCmdChoose(dialog, "talk", QStringLiteral("12"));
        dialog.findChild<QPushButton*>(QStringLiteral("overrideTime"))->click();
        dialog.findChild<QTimeEdit*>(QStringLiteral("meetingTime"))->setTime(QTime(19, 5));
        dialog.findChild<QCheckBox*>(QStringLiteral("tentative"))->setChecked(true);
        EntryCmdAddAway(dialog, QStringLiteral("Adam"), QStringLiteral("North"));
        EntryCmdClick(dialog, "okButton");
    }));
    // The time set as 19:05 is stored as the text "7:05 PM", and a tentative talk as -1. The
    // record read back further down gives 19:05 and 1 again, so both conversions are covered.
    EXPECT_EQ(rows("SELECT [OverrideTime] FROM [Home Talks] WHERE [Tentative]=-1"), QStringList{"7:05 PM"});
    EXPECT_EQ(awayRows(), QStringList{day(kEntryCmdMarch17) + QStringLiteral("|Adam")});
    EXPECT_EQ(talk("12").NotGivenSinceHeard, 0);
    EXPECT_EQ(talk("12").LastGiven.date(), kEntryCmdMarch17);

    ASSERT_EQ(verbs(), QStringList{"addtocalendar"});
    EXPECT_TRUE(storedFirst) << "the calendar program runs on what is stored";
    const CIniFile ini = m_bridge.runs.first().ini();
    const QString settings = QStringLiteral("Settings");
    EXPECT_EQ(ini.Value(settings, QStringLiteral("StartDate")), QStringLiteral("2024-03-17"));
    EXPECT_EQ(ini.Value(settings, QStringLiteral("DeleteHomeTalks")), QStringLiteral("True"));
    EXPECT_EQ(ini.Value(settings, QStringLiteral("DeleteAwayTalks")), QStringLiteral("True"));
    EXPECT_EQ(ini.Value(settings, QStringLiteral("DeleteFutureDates")), QStringLiteral("False"));
    // Two talks go out for the date: the home talk and Adam's away talk. Both delete switches are
    // on, so what the calendar holds for 17 March is replaced, while later dates are left alone.
    EXPECT_EQ(ini.Value(settings, QStringLiteral("NumberTalks")), QStringLiteral("2"));
    EXPECT_EQ(ini.Value(QStringLiteral("Talk1"), QStringLiteral("DateAndTime")),
              QStringLiteral("2024-03-1719:05"));
    // The settings file is gone once the command is done. The recorded run still has its contents,
    // which is why ini() works above.
    EXPECT_FALSE(QFile::exists(m_bridge.runs.first().path));

    // The day record is read back from the tables.
    const CTalkEntryRecord* entry = page().CurrentEntry();
    ASSERT_NE(entry, nullptr);
    // The new row has the highest id in the table, so equality shows that the page's record
    // carries the id given by the database and is not the dialog's own copy with id 0.
    EXPECT_EQ(entry->Id, app().GetMaxValue(QStringLiteral("[Home Talks]"), QStringLiteral("id")));
    EXPECT_EQ(entry->Tentative, 1);
    EXPECT_EQ(entry->OverrideTime.time(), QTime(19, 5));
    ASSERT_EQ(entry->AwayTalks.size(), 1u);
    EXPECT_EQ(entry->AwayTalks[0]->Date.date(), kEntryCmdMarch17);
    EXPECT_EQ(page().Schedule().m_nScheduleCount, 1);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(EntryCommandsTest, ModifyMovesTheHistoryOnlyWhenTheTalkChanges) {
    addHomeRow(kEntryCmdMarch3, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    const int id = addHomeRow(kEntryCmdMarch17, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    openWithHistory(false);
    selectDay(kEntryCmdMarch17);
    const QDateTime marked(QDate(2001, 1, 1), QTime(0, 0));
    // A date that no row contains serves as a marker. If saving the unchanged talk touched the
    // history, it would be replaced by 17 March.
    m_history.Talks.at(QStringLiteral("12"))->LastGiven = marked;
    ASSERT_TRUE(run(&CHomeAwayMaintPage::OnModifyEntry, [](CHomeTalkEntryDlg& dialog) {
        EntryCmdChoose(dialog, "chairman", QStringLiteral("(None)"));
        EntryCmdClick(dialog, "okButton");
    }));
    EXPECT_EQ(talk("12").LastGiven, marked) << "the same talk leaves the history alone";

    ASSERT_TRUE(run(&CHomeAwayMaintPage::OnModifyEntry, fill("North", "Sam", "45")));
    EXPECT_EQ(rows("SELECT [id], [Talk Number] FROM [Home Talks] WHERE [Last Given]=#2024 03 17#"),
              QStringList{QStringLiteral("%1|45").arg(id)});
    EXPECT_EQ(talk("12").LastGiven.date(), kEntryCmdMarch3) << "read anew";
    EXPECT_EQ(talk("45").LastGiven.date(), kEntryCmdMarch17);
    EXPECT_EQ(page().CurrentEntry()->TalkNumber, 45);
    EXPECT_EQ(page().CurrentEntry()->Id, id);
    EXPECT_EQ(page().Schedule().m_nScheduleCount, 2);
}

TEST_F(EntryCommandsTest, AFailingAwayTalkStoresNothingSendsNothingAndKeepsTheHistory) {
    openWithHistory();
    selectDay(kEntryCmdMarch17);
    ASSERT_TRUE(run(&CHomeAwayMaintPage::OnNewEntry, [](CHomeTalkEntryDlg& dialog) {
        EntryCmdAddAway(dialog, QStringLiteral("Adam"), QStringLiteral("North"));
        // The name of 60 characters is what makes the save fail. It comes second on purpose: the
        // home talk and Adam's talk are valid, and they too must be missing from the tables
        // afterwards.
        EntryCmdAddAway(dialog, QString(60, u'x'), QStringLiteral("North"));
        // The dialog itself closes normally with OK, so run gives true. The failure shows up in
        // the one error message and in the unchanged tables, history and page.
        fill("North", "Sam", "12")(dialog);
    }));
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().first().icon, MsgIcon::Error);
    EXPECT_TRUE(homeRows().isEmpty());
    EXPECT_TRUE(awayRows().isEmpty());
    EXPECT_TRUE(m_bridge.runs.isEmpty());
    EXPECT_EQ(talk("12").NotGivenSinceHeard, 1);
    EXPECT_EQ(page().CurrentEntry(), nullptr);
    EXPECT_EQ(page().Schedule().m_nScheduleCount, 0);
}

TEST_F(EntryCommandsTest, AwayModeWritesOnlyAwayTalksAndModifyReadsThemBack) {
    openWithHistory(false);
    auto* mode = child<QComboBox>("entryMode");
    mode->setCurrentIndex(1);
    // As with the dialog's lists, the signal is sent by hand, because setting the index alone does
    // not count as the user's choice. Index 1 is the mode for away talks.
    Q_EMIT mode->activated(1);
    selectDay(kEntryCmdMarch24);
    ASSERT_TRUE(run(&CHomeAwayMaintPage::OnNewEntry, [](CHomeTalkEntryDlg& dialog) {
        EntryCmdAddAway(dialog, QStringLiteral("Adam"), QStringLiteral("North"));
        EntryCmdClick(dialog, "okButton");
    }));
    EXPECT_TRUE(homeRows().isEmpty());
    EXPECT_EQ(awayRows(), QStringList{day(kEntryCmdMarch24) + QStringLiteral("|Adam")});
    ASSERT_NE(page().CurrentEntry(), nullptr);
    EXPECT_EQ(page().CurrentEntry()->Date.date(), kEntryCmdMarch24);
    // A day with away talks only still has a record on the page. Its talk number is 0, as no home
    // talk belongs to it.
    EXPECT_EQ(page().CurrentEntry()->TalkNumber, 0);

    // An away talk moved to another date leaves this day record.
    ASSERT_TRUE(run(&CHomeAwayMaintPage::OnModifyEntry, [](CHomeTalkEntryDlg& dialog) {
        CAwayTalkRecord& away = *dialog.GetTalkEntry()->AwayTalks.front();
        away.Date = QDateTime(kEntryCmdMarch31, QTime(0, 0));
        // State 1 marks the stored talk as changed. Its row is updated to the new date and, in the
        // list ordered by id, stays ahead of Sam's new row although its date is now later.
        away.EditState = 1;
        EntryCmdAddAway(dialog, QStringLiteral("Sam"), QStringLiteral("Home"));
        EntryCmdClick(dialog, "okButton");
    }));
    EXPECT_TRUE(homeRows().isEmpty());
    EXPECT_EQ(awayRows(), QStringList({day(kEntryCmdMarch31) + QStringLiteral("|Adam"),
                                       day(kEntryCmdMarch24) + QStringLiteral("|Sam")}));
    ASSERT_EQ(page().CurrentEntry()->AwayTalks.size(), 1u);
    EXPECT_EQ(page().CurrentEntry()->AwayTalks[0]->Brother, QStringLiteral("Sam"));
}

// One way to press Delete on 17 March. mode is the index in "entryMode", and awayTalks the number
// of away talks on that date. A question of 0 means that none is asked, and a null verb that
// nothing is deleted or sent.
struct EntryCmdDeleteCase {
    const char* name;
    int mode;
    int awayTalks;
    int answer;
    int question;
    const char* verb;
    int homeRowsLeft;
    int awayRowsLeft;
};

class EntryCommandsDeleteTest : public EntryCommandsTest,
                                public ::testing::WithParamInterface<EntryCmdDeleteCase> {};

TEST_P(EntryCommandsDeleteTest, DeleteAsksBySchemeAndSendsItsKind) {
    const EntryCmdDeleteCase& c = GetParam();
    addHomeRow(kEntryCmdMarch17, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    // The away talk on 24 March comes on top of these. With two on 17 March the table starts at 3
    // rows: 3 remain after a No, and 1 after the date's talks are deleted.
    for (int i = 0; i < c.awayTalks; ++i)
        addAwayTalk(kEntryCmdMarch17, QStringLiteral("North"), QStringLiteral("Adam"));
    // Another date's away talk stays in every case.
    addAwayTalk(kEntryCmdMarch24, QStringLiteral("North"), QStringLiteral("Adam"));
    openWithHistory();
    auto* mode = child<QComboBox>("entryMode");
    mode->setCurrentIndex(c.mode);
    Q_EMIT mode->activated(c.mode);
    selectDay(kEntryCmdMarch17);
    ASSERT_NE(page().CurrentEntry(), nullptr);
    const int count = page().Schedule().m_nScheduleCount;
    // The answer is queued before the click, since the question is asked while the click is being
    // handled. Cases without a question leave it unused.
    messages().pushAnswer(c.answer);
    child("deleteEntry")->click();

    QList<int> asked;
    for (const MessageRequest& request : messages().requests())
        asked << request.stringId;
    EXPECT_EQ(asked, c.question ? QList<int>{c.question} : QList<int>());
    if (c.question) {
        EXPECT_EQ(messages().requests().first().icon, MsgIcon::Question);
    }
    EXPECT_EQ(verbs(), c.verb ? QStringList{QString::fromLatin1(c.verb)} : QStringList());
    EXPECT_EQ(homeRows().size(), c.homeRowsLeft);
    EXPECT_EQ(awayRows().size(), c.awayRowsLeft);
    const bool deleted = c.verb != nullptr;
    EXPECT_EQ(page().CurrentEntry() == nullptr, deleted);
    // The count goes down by one date, however many talks were deleted on it. After a No it must
    // be the same as before the click.
    EXPECT_EQ(page().Schedule().m_nScheduleCount, deleted ? count - 1 : count);
    EXPECT_EQ(child("newEntry")->isVisibleTo(m_page), deleted);
    if (deleted && c.mode == 0) {
        EXPECT_EQ(talk("12").NotGivenSinceHeard, 1) << "read anew";
    }
}

// In home mode the question depends on whether away talks would go too, and the verb differs
// accordingly. In away mode a single talk goes without asking, two are asked about, and the home
// talk stays.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EntryCommandsDeleteTest,
    ::testing::Values(EntryCmdDeleteCase{"HomeAlone", 0, 0, IDYES, 0, "deletehometalk", 1, 1},
                      EntryCmdDeleteCase{"HomeWithAwayTalks", 0, 2, IDYES, 1056, "deletehomeawaytalk", 1, 1},
                      EntryCmdDeleteCase{"HomeWithAwayTalksKept", 0, 1, IDNO, 1056, nullptr, 2, 2},
                      EntryCmdDeleteCase{"OneAwayTalk", 1, 1, IDYES, 0, "deleteawaytalk", 2, 1},
                      EntryCmdDeleteCase{"TwoAwayTalks", 1, 2, IDYES, 12053, "deleteawaytalk", 2, 1},
                      EntryCmdDeleteCase{"TwoAwayTalksKept", 1, 2, IDNO, 12053, nullptr, 2, 3}),
    [](const auto& each) { return std::string(each.param.name); });

TEST_F(EntryCommandsTest, NextOnTheLastDateSavesSaysSoAndStays) {
    addHomeRow(kEntryCmdMarch3, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    addHomeRow(kEntryCmdMarch17, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    const int next = addHomeRow(kEntryCmdMarch31, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    openWithHistory(false);
    selectDay(kEntryCmdMarch17);
    ASSERT_TRUE(run(&CHomeAwayMaintPage::OnModifyEntry, [this, next](CHomeTalkEntryDlg& dialog) {
        // The next date goes while the dialog is open, so that this one is the last.
        exec(QStringLiteral("DELETE FROM [Home Talks] WHERE id=%1").arg(next));
        fill("North", "Sam", "45", "nextButton")(dialog);
    }));
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().first().stringId, 13047);
    EXPECT_EQ(messages().requests().first().icon, MsgIcon::None);
    messages().clear();
    // No walk was posted, so no second dialog may appear. The page stays on 17 March with the
    // saved talk 45.
    EXPECT_FALSE(runPosted([](CHomeTalkEntryDlg&) {}));
    EXPECT_EQ(page().CurrentDate(), kEntryCmdMarch17);
    EXPECT_EQ(page().CurrentEntry()->TalkNumber, 45);
    EXPECT_TRUE(child("modifyEntry")->isVisibleTo(m_page));
}

TEST_F(EntryCommandsTest, NextAndPreviousSaveThenOpenTheNeighbouringDateForModification) {
    addHomeRow(kEntryCmdMarch3, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    addHomeRow(kEntryCmdMarch17, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    const int last = addHomeRow(kEntryCmdMarch31, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    openWithHistory(false);
    selectDay(kEntryCmdMarch17);
    ASSERT_TRUE(run(&CHomeAwayMaintPage::OnModifyEntry, fill("North", "Sam", "45", "nextButton")));
    // The page has already moved when the first command returns. The dialog for 31 March is still
    // waiting in the event queue and opens in runPosted below.
    EXPECT_EQ(page().CurrentDate(), kEntryCmdMarch31);
    EXPECT_EQ(calendar().GetCurSel(), kEntryCmdMarch31);
    EXPECT_EQ(rows("SELECT [Talk Number] FROM [Home Talks] WHERE [Last Given]=#2024 03 17#"),
              QStringList{"45"});
    QDateTime opened;
    int id = 0;
    // Both flags start as the opposite of what the first look should find, so a callback that
    // never ran could not pass.
    bool previous = false;
    bool next = true;
    auto look = [&](CHomeTalkEntryDlg& dialog) {
        opened = dialog.GetTalkEntry()->Date;
        id = dialog.GetTalkEntry()->Id;
        previous = EntryCmdButton(dialog, "previousButton")->isEnabled();
        next = EntryCmdButton(dialog, "nextButton")->isEnabled();
    };
    ASSERT_TRUE(runPosted(look));
    EXPECT_EQ(opened.date(), kEntryCmdMarch31);
    EXPECT_EQ(id, last);
    EXPECT_TRUE(previous);
    EXPECT_FALSE(next);

    // A new date walks back the same way.
    selectDay(kEntryCmdMarch24);
    ASSERT_TRUE(run(&CHomeAwayMaintPage::OnNewEntry, fill("North", "Sam", "12", "previousButton")));
    // Three rows were there and the new one on 24 March makes four, so it was saved before the
    // walk. From there the previous date is 17 March, which has neighbours on both sides.
    EXPECT_EQ(page().Schedule().m_nScheduleCount, 4);
    ASSERT_TRUE(runPosted(look));
    EXPECT_EQ(opened.date(), kEntryCmdMarch17);
    EXPECT_TRUE(previous);
    EXPECT_TRUE(next);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(EntryCommandsTest, FromTodayOnwardsPreviousStopsAtToday) {
    addHomeRow(kEntryCmdMarch3, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    // This row is the earliest one the walk may reach. 3 March is also stored, but "todayOnwards"
    // hides it from the walk, so "Previous" is disabled once today is open.
    addHomeRow(today(), 12, QStringLiteral("Sam"), QStringLiteral("North"));
    addHomeRow(kEntryCmdMarch17, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    openWithHistory(false);
    child<QCheckBox>("todayOnwards")->click();
    selectDay(kEntryCmdMarch17);
    ASSERT_TRUE(run(&CHomeAwayMaintPage::OnModifyEntry, press("previousButton")));
    EXPECT_EQ(page().CurrentDate(), today());
    bool previous = true;
    ASSERT_TRUE(runPosted([&previous](CHomeTalkEntryDlg& dialog) {
        previous = EntryCmdButton(dialog, "previousButton")->isEnabled();
    }));
    EXPECT_FALSE(previous) << "3 March lies before today";
    QString key;
    QDate date;
    // True asks for the earlier neighbour. 17 March still lies ahead, so false here means that the
    // limit applies backwards and not that the other dates are gone.
    EXPECT_FALSE(page().FindNeighbourDate(true, key, date));
}

TEST_F(EntryCommandsTest, ADatabaseErrorBeforeTheDialogIsShownAndOpensNone) {
    openWithHistory();
    selectDay(kEntryCmdMarch17);
    // The table is renamed after the page and the day are set up, so the first thing to fail is
    // the command's own access to it.
    rawSql("ALTER TABLE [Home Talks] RENAME TO [Gone]");
    EXPECT_FALSE(run(&CHomeAwayMaintPage::OnNewEntry, press("okButton")));
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().first().icon, MsgIcon::Error);
    EXPECT_TRUE(m_bridge.runs.isEmpty());
}

TEST_F(EntryCommandsTest, ADoubleClickOnADayOpensItsEntryAndElsewhereNothing) {
    addHomeRow(kEntryCmdMarch17, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    const QDate greyed(2024, 4, 7);
    addHomeRow(greyed, 45, QStringLiteral("Sam"), QStringLiteral("North"));
    openWithHistory(false);
    QDateTime opened;
    // A new entry has id 0, so the start value is -1 to tell it from a dialog that was never
    // looked at.
    int id = -1;
    auto look = [&](CHomeTalkEntryDlg& dialog) {
        opened = dialog.GetTalkEntry()->Date;
        id = dialog.GetTalkEntry()->Id;
    };
    // The first click of a double click chooses the day; the command follows.
    auto doubleClickDay = [&](const QDate& date) {
        const QRect cell = calendar().DayRect(date);
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and this lambda
        // returns a bool.
        EXPECT_FALSE(cell.isEmpty()) << date.toString().toStdString();
        doubleClick(cell.center());
        return runPosted(look);
    };

    doubleClick(QPoint(calendar().width() / 2, 8));
    EXPECT_FALSE(runPosted(look)) << "the title";
    EXPECT_TRUE(doubleClickDay(kEntryCmdMarch24));
    EXPECT_EQ(opened.date(), kEntryCmdMarch24);
    EXPECT_EQ(id, 0) << "a new entry";
    EXPECT_TRUE(doubleClickDay(kEntryCmdMarch17));
    EXPECT_EQ(opened.date(), kEntryCmdMarch17);
    EXPECT_NE(id, 0);
    // 7 April is a greyed day only while March is shown, so the month is checked before that day
    // is double clicked.
    ASSERT_EQ(calendar().ShownMonth(), 3);
    EXPECT_TRUE(doubleClickDay(greyed));
    EXPECT_EQ(opened.date(), greyed);
    EXPECT_EQ(page().CurrentDate(), greyed);
    EXPECT_EQ(calendar().GetCurSel(), greyed);
    EXPECT_TRUE(shown().isEmpty());
}
