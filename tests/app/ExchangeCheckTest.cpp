/*
 * Runs the exchange check against a small database and observes it from outside: the messages
 * shown, the clipboard, the details handed to the confirmation dialog and the ConfirmedExchange
 * marks in [Home Talks]. A typical test creates the tables, sets four preferences, adds talks by
 * date and then calls CheckExchangeConfirmations once. The app owns the fake dialog, while the
 * fixture keeps a plain pointer to set its answer and read what it was asked. Today is 9 March
 * 2024 in these tests.
 */
#include "ScheduleFixture.h"

#include <QLocale>

namespace {
// Stands in for the schedule's confirmation dialog.
class FakeConfirmDialog : public IExchangeConfirmDialog {
public:
    int ConfirmTalk(const CConfirmTalkDetails& details) override {
        asked.append(details);
        return answer;
    }
    // Starts as No, so a test that doesn't choose an answer can't mark a talk by accident.
    int answer = IDNO;
    QList<CConfirmTalkDetails> asked;
};

// Uses the system locale because the message does; a fixed text would fail on machines with other
// date settings.
QString ShortDate(int year, int month, int day) {
    return QLocale::system().toString(QDate(year, month, day), QLocale::ShortFormat);
}

class ExchangeCheckTest : public ScheduleDbTest {
protected:
    // The pointer is taken before the move, which leaves the unique_ptr empty. It is usable until
    // the app's dialog is replaced.
    void SetUp() override {
        ScheduleDbTest::SetUp();
        auto dialog = std::make_unique<FakeConfirmDialog>();
        m_dialog = dialog.get();
        app().SetExchangeConfirmDialog(std::move(dialog));
        CLumevoApp::CopyTextToClipboard(QStringLiteral("before"));
    }

    // The last number is how many meetings from today on are looked at: with 3, the 9th, 16th and
    // 23rd of March are checked and the 30th isn't.
    void setPreferences(int confirm, int includeHome, int unassigned, int meetings) {
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("ConfirmExchange"), confirm);
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("IncludeHomeSpeaker"),
                               includeHome);
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("CheckUnassigned"), unassigned);
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("CheckNumMeetings"), meetings);
    }

    // The date goes into the SQL as a #...# literal, while the other values are bound, so quotes
    // in names need no escaping. Ids run from 1 in the order of the calls, which the expected ids
    // rely on.
    void addHomeTalk(const QString& date, int talk, const QString& speaker, const QString& congregation,
                     bool confirmed = false) {
        db().ExecuteSQL(QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], "
                                       "[Congregation], [ConfirmedExchange]) VALUES (%1, ?, ?, ?, ?)")
                            .arg(date),
                        {talk, speaker, congregation, confirmed});
    }

    QStringList confirmedIds() {
        CRecordset rows(&db());
        rows.Open(CRecordset::snapshot,
                  QStringLiteral("SELECT id FROM [Home Talks] WHERE [ConfirmedExchange] <> 0 ORDER BY id"));
        QStringList ids;
        for (; !rows.IsEOF(); rows.MoveNext())
            ids << rows.GetFieldValue(short(0));
        return ids;
    }

    FakeConfirmDialog* m_dialog = nullptr;
};

// Talk 1000 with a blank speaker is reported as unassigned. The 16th has talk 25, so it gives no
// line but still uses one of the three places, which leaves the 9th and the 23rd.
TEST_F(ExchangeCheckTest, UnassignedDatesAreListedAndCopied) {
    createSchema();
    fillBaseRows();
    setPreferences(0, 0, 1, 3);
    addHomeTalk(QStringLiteral("#2024 03 02#"), 1000, QStringLiteral(" "), QStringLiteral(" ")); // past
    addHomeTalk(QStringLiteral("#2024 03 09#"), 1000, QStringLiteral(" "),
                QStringLiteral(" ")); // today counts
    addHomeTalk(QStringLiteral("#2024 03 16#"), 25, QStringLiteral("Adam Away"),
                QString::fromUtf8(kVisiting));
    addHomeTalk(QStringLiteral("#2024 03 23#"), 1000, QStringLiteral(" "), QStringLiteral(" "));
    addHomeTalk(QStringLiteral("#2024 03 30#"), 1000, QStringLiteral(" "),
                QStringLiteral(" ")); // beyond three

    app().CheckExchangeConfirmations(true);

    const QString lines = QStringLiteral("Home talk number has not yet been assigned for %1.\r\n"
                                         "Home talk number has not yet been assigned for %2.")
                              .arg(ShortDate(2024, 3, 9), ShortDate(2024, 3, 23));
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].text,
              lines + QStringLiteral("\r\n\r\nThis information has been copied to the clipboard."));
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(CLumevoApp::GetClipboardText(), lines);
    EXPECT_TRUE(m_dialog->asked.isEmpty());
}

// The other two preferences are set to show that they start nothing by themselves. Even the
// message that no errors were detected stays away.
TEST_F(ExchangeCheckTest, NothingRunsWhenBothChecksAreOff) {
    // No tables at all: any query would fail with a message.
    setPreferences(0, 1, 0, 3);
    app().CheckExchangeConfirmations(true);
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_TRUE(m_dialog->asked.isEmpty());
    EXPECT_EQ(CLumevoApp::GetClipboardText(), QStringLiteral("before"));
}

// Follows one row through the lookups that add the theme, notes, links and coordinator to it. The
// trailing blanks stored after the speaker's name are gone, and the note parts are joined with CR
// LF.
TEST_F(ExchangeCheckTest, DetailsHandedToTheDialog) {
    createSchema();
    fillBaseRows();
    setPreferences(1, 0, 0, 1);
    addHomeTalk(QStringLiteral("#2024 03 16#"), 25, QStringLiteral("Adam Away  "),
                QString::fromUtf8(kVisiting));

    app().CheckExchangeConfirmations(false);

    ASSERT_EQ(m_dialog->asked.size(), 1);
    const CConfirmTalkDetails& d = m_dialog->asked[0];
    EXPECT_EQ(d.m_dtDate.date(), QDate(2024, 3, 16));
    EXPECT_EQ(d.m_strTalkNumber, QStringLiteral("25"));
    EXPECT_EQ(d.m_strTheme, QStringLiteral("Theme 25"));
    EXPECT_EQ(d.m_strSpeaker, QStringLiteral("Adam Away"));
    EXPECT_EQ(d.m_strCongregation, QString::fromUtf8(kVisiting));
    EXPECT_EQ(d.m_strSpeakerNotes, QStringLiteral("sn\r\nm1\r\nm2\r\nm3\r\nm4\r\nm5"));
    EXPECT_EQ(d.m_strCoordinatorNotes, QStringLiteral("cn\r\nc1\r\nc2\r\nc3\r\nc4\r\nc5"));
    EXPECT_EQ(d.m_strCoordinator, QStringLiteral("Carl Coord"));
    EXPECT_EQ(d.m_strSpeakerLink, QStringLiteral("https://adam.example/"));
    EXPECT_EQ(d.m_strCongregationLink, QStringLiteral("https://obrien.example/"));
    EXPECT_EQ(d.m_strId, QStringLiteral("1"));
    EXPECT_TRUE(messages().requests().isEmpty());
}

struct ConfirmCase {
    const char* name;
    int talk;
    const char* speaker;
    const char* congregation; // null: the local congregation
    bool alreadyConfirmed;
    int includeHome;
    int answer;
    // Kept apart from expectMessage, because an unknown speaker or a talk already confirmed gives
    // neither a question nor a message.
    bool expectAsked;
    int expectMessage; // string id of the one message, 0 for none
    QStringList expectConfirmed;
};
// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of ConfirmCase.
void PrintTo(const ConfirmCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfirmCaseTest : public ExchangeCheckTest, public ::testing::WithParamInterface<ConfirmCase> {};

// Three talks are stored but the check covers one meeting, so just row 2 on the 9th may be asked
// about. Marking by the title id instead of the talk's own id would hit row 1, and looking past
// the first meeting would ask about row 3.
TEST_P(ConfirmCaseTest, AsksAndMarksOnlyThatTalk) {
    const ConfirmCase& c = GetParam();
    createSchema();
    fillBaseRows();
    setPreferences(1, c.includeHome, 0, 1);
    const QString congregation = QString::fromUtf8(c.congregation ? c.congregation : kLocal);
    // Row 1 is past; its id equals the title id of talk 25.
    addHomeTalk(QStringLiteral("#2024 03 02#"), 30, QStringLiteral("Adam Away"),
                QString::fromUtf8(kVisiting));
    addHomeTalk(QStringLiteral("#2024 03 09#"), c.talk, QString::fromUtf8(c.speaker), congregation,
                c.alreadyConfirmed);
    addHomeTalk(QStringLiteral("#2024 03 16#"), 25, QStringLiteral("Adam Away"),
                QString::fromUtf8(kVisiting));
    m_dialog->answer = c.answer;
    // Taken before the check: for a talk already confirmed the list holds 2 and must stay as it
    // was, so that row's empty expectConfirmed isn't used.
    const QStringList before = confirmedIds();

    app().CheckExchangeConfirmations(true);

    EXPECT_EQ(m_dialog->asked.size(), c.expectAsked ? 1 : 0);
    if (c.expectMessage) {
        ASSERT_EQ(messages().requests().size(), 1);
        EXPECT_EQ(messages().requests()[0].stringId, c.expectMessage);
        EXPECT_EQ(messages().requests()[0].text, QStringLiteral("No errors detected."));
        EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Information);
    } else {
        EXPECT_TRUE(messages().requests().isEmpty());
    }
    EXPECT_EQ(confirmedIds(), c.alreadyConfirmed ? before : c.expectConfirmed);
}

// The first three rows differ in the answer alone: IDYES marks row 2, while No and closing the
// dialog leave it unmarked. Zed Local depends on includeHome: 0 skips the talk and reports no
// errors, 1 asks about it.
INSTANTIATE_TEST_SUITE_P(
    Exchange, ConfirmCaseTest,
    ::testing::Values(
        ConfirmCase{
            "VisitorYes", 25, "Adam Away", kVisiting, false, 0, IDYES, true, 0, {QStringLiteral("2")}},
        ConfirmCase{"VisitorNo", 25, "Adam Away", kVisiting, false, 0, IDNO, true, 0, {}},
        ConfirmCase{"VisitorClosed", 25, "Adam Away", kVisiting, false, 0, IDCANCEL, true, 0, {}},
        ConfirmCase{"LocalSpeakerSkipped", 25, "Zed Local", nullptr, false, 0, IDYES, false, 12376, {}},
        ConfirmCase{"LocalSpeakerIncluded",
                    25,
                    "Zed Local",
                    nullptr,
                    false,
                    1,
                    IDYES,
                    true,
                    0,
                    {QStringLiteral("2")}},
        ConfirmCase{"BlankSpeakerOfTalk9999", 9999, " ", " ", false, 1, IDYES, false, 12376, {}},
        ConfirmCase{"NoneSpeaker", 25, "(None)", kVisiting, false, 1, IDYES, false, 12376, {}},
        ConfirmCase{"UnknownSpeaker", 25, "Nobody Known", kVisiting, false, 0, IDYES, false, 0, {}},
        ConfirmCase{"AlreadyConfirmed", 25, "Adam Away", kVisiting, true, 0, IDYES, false, 0, {}}),
    [](const ::testing::TestParamInfo<ConfirmCase>& p) { return std::string(p.param.name); });

TEST_F(ExchangeCheckTest, WithoutADialogNothingIsAskedOrMarked) {
    createSchema();
    fillBaseRows();
    setPreferences(1, 0, 0, 1);
    // Replacing the dialog may destroy the fake, so m_dialog isn't used after this.
    app().SetExchangeConfirmDialog(nullptr);
    addHomeTalk(QStringLiteral("#2024 03 09#"), 25, QStringLiteral("Adam Away"),
                QString::fromUtf8(kVisiting));
    app().CheckExchangeConfirmations(true);
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_TRUE(confirmedIds().isEmpty());
}

// The missing table makes the check's query fail. The answer is set to Yes, so a question asked
// despite the error would show up as a mark.
TEST_F(ExchangeCheckTest, DatabaseErrorIsShownAndNothingMarked) {
    createSchema();
    fillBaseRows();
    exec(QStringLiteral("DROP TABLE [Congregation Speakers]"));
    setPreferences(1, 0, 0, 1);
    m_dialog->answer = IDYES;
    addHomeTalk(QStringLiteral("#2024 03 09#"), 25, QStringLiteral("Adam Away"),
                QString::fromUtf8(kVisiting));
    app().CheckExchangeConfirmations(true);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(m_dialog->asked.isEmpty());
    EXPECT_TRUE(confirmedIds().isEmpty());
}
} // namespace
