/*
 * Exercises the Google Calendar page of the preferences sheet against a recorded helper program:
 * m_program notes the verbs it is asked to run and answers with the codes a test sets. Opening the
 * page lists the calendars if one is stored and otherwise asks the user to authenticate. Tests
 * then select, apply, press OK or send Ctrl+R, and compare the verbs, message texts and stored
 * preferences. Preferences, codes and queued answers must be in place before showCalendar, since
 * the page acts on them while it opens. The revocation tests add a local server that records the
 * requests it receives.
 */
#include "CalendarPageFixture.h"

#include "GoogleCalendarPageSettings.h"
#include "GridCtrl.h"
#include "HttpTestServer.h"
#include "MemoOrderDlg.h"
#include "Screenshot.h"
#include "ToolsLibrary.h"

#include <QLabel>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest/QTest>

namespace {
// These texts are compared in full, line break included, so a change of wording in the page has to
// be made here too.
const QString AuthenticateText =
    QStringLiteral("Google calendar - Please click the \"Authenticate\" button!");
const QString AuthorisedText = QStringLiteral(
    "You are now authorised and have access to the calendar list.\nYou can now close down the Google "
    "redirection page in the browser.");
const QString ListFailedText = QStringLiteral("Failed to read calendar list. Try authenticating again?");
} // namespace

TEST_F(CalendarPageTest, TheSheetHoldsItsFivePagesInOrder) {
    openSheet();
    QStringList captions;
    for (int i = 0; i < m_sheet->GetPageCount(); ++i)
        captions << m_sheet->GetPage(i)->Caption();
    EXPECT_EQ(captions,
              (QStringList{"General", "Summary Info", "Google Calendar", "Backup", "Other Settings"}));
}

TEST_F(CalendarPageTest, WithoutACalendarTheUserIsAskedToAuthenticateAndNothingRuns) {
    COptionsGoogleCalendarPage& page = showCalendar();
    EXPECT_EQ(MessageTexts(messages()), QStringList{AuthenticateText});
    // value(0) gives a default entry if the list is empty, so a missing message fails the test
    // without an invalid access.
    EXPECT_EQ(messages().requests().value(0).icon, MsgIcon::Information);
    EXPECT_TRUE(m_program->verbs.isEmpty());
    EXPECT_FALSE(applyChanges()->isEnabled());
    SaveScreenshot(*page.window(), QStringLiteral("options-google-calendar-page.png"));
}

// The stored "Gone" is not among the listed calendars, so row 0 is selected and OK replaces both
// the name and the identifier with those of "Home".
TEST_F(CalendarPageTest, EveryOpeningListsTheCalendarsAndAMissingNameTakesTheFirst) {
    setPreference("GoogleCalendar", QStringLiteral("Gone"));
    setPreference("GoogleCalendarID", QStringLiteral("gone-id"));
    showCalendar();
    EXPECT_EQ(m_program->verbs, QStringList{"calendarlist"});
    EXPECT_TRUE(messages().requests().isEmpty());
    ASSERT_EQ(calendars()->count(), 2);
    EXPECT_EQ(calendars()->currentRow(), 0);
    // The item data holds the calendar's index in the list that was read.
    EXPECT_EQ(calendars()->item(1)->data(Qt::UserRole).toInt(), 1);
    pressOk();
    EXPECT_EQ(textPreference("GoogleCalendar"), QStringLiteral("Home"));
    EXPECT_EQ(textPreference("GoogleCalendarID"), QStringLiteral("Home-id"));

    // The next opening lists again and keeps the stored choice.
    m_sheet.reset();
    showCalendar();
    EXPECT_EQ(m_program->verbs, (QStringList{"calendarlist", "calendarlist"}));
    // Follows the life of the button: choosing another row enables it, and saving disables it
    // again.
    calendars()->setCurrentRow(1);
    EXPECT_TRUE(applyChanges()->isEnabled());
    applyChanges()->click();
    EXPECT_EQ(textPreference("GoogleCalendar"), QStringLiteral("Talks"));
    EXPECT_EQ(textPreference("GoogleCalendarID"), QStringLiteral("Talks-id"));
    EXPECT_FALSE(applyChanges()->isEnabled());
}

// No calendar name is stored, so the list has no selection. OK must then leave the identifier
// alone and not overwrite it with an empty one.
TEST_F(CalendarPageTest, WithoutASelectionTheStoredIdentifierStays) {
    setPreference("GoogleCalendarID", QStringLiteral("kept-id"));
    showCalendar();
    pressOk();
    EXPECT_EQ(textPreference("GoogleCalendarID"), QStringLiteral("kept-id"));
    EXPECT_EQ(textPreference("GoogleCalendar"), QString());
}

// The authentication offered after a failed list is deferred: when showCalendar returns, only the
// failed "calendarlist" has run, and the rest follows from the event loop.
TEST_F(CalendarPageTest, AFailedListOffersToAuthenticateOnceTheHandlerHasReturned) {
    setPreference("GoogleCalendar", QStringLiteral("Talks"));
    m_program->codes[QStringLiteral("calendarlist")] = 2;
    // Queued in advance, because the question is asked while showCalendar is still running.
    messages().pushAnswer(IDYES);
    showCalendar();
    EXPECT_EQ(MessageTexts(messages()), QStringList{ListFailedText});
    EXPECT_EQ(messages().requests().value(0).buttons, MsgButtons::YesNo);
    EXPECT_EQ(m_program->verbs, QStringList{"calendarlist"});

    // Can be changed here only because the authentication has not started yet; the second listing
    // then succeeds.
    m_program->codes[QStringLiteral("calendarlist")] = 1;
    // Waits up to five seconds for the deferred work, which adds "authenticate" and a second
    // "calendarlist" to the first verb.
    ASSERT_TRUE(WaitFor([this] { return m_program->verbs.size() == 3; }, 5000));
    EXPECT_EQ(m_program->verbs, (QStringList{"calendarlist", "authenticate", "calendarlist"}));
    EXPECT_EQ(MessageTexts(messages()), (QStringList{ListFailedText, AuthorisedText}));
    // The stored name was not lost through the failure, so the new list selects it again.
    EXPECT_EQ(calendars()->currentItem()->text(), QStringLiteral("Talks"));
}

TEST_F(CalendarPageTest, AFailedAuthenticationSaysSo) {
    showCalendar();
    // Drops the request to authenticate that opening the page has just caused.
    messages().clear();
    m_program->codes[QStringLiteral("authenticate")] = 5;
    on<QPushButton>("authenticateButton")->click();
    const QStringList texts = MessageTexts(messages());
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1], QStringLiteral("Google calendar - Failed to authenticate!"));
    // After the failure no "calendarlist" follows, so the list stays empty.
    EXPECT_EQ(m_program->verbs, QStringList{"authenticate"});
    EXPECT_EQ(calendars()->count(), 0);
}

// Saving is refused as a whole: the home reminder has nothing to do with the missing calendar, yet
// it must not be stored either.
TEST_F(CalendarPageTest, SynchronisingWithoutACalendarStoresNothing) {
    setPreference("GoogleSetHomeReminder", 1);
    showCalendar();
    on<QCheckBox>("syncCheck")->click();
    // The box opens ticked from the stored 1, so this click clears it; reading 1 afterwards shows
    // that the change was not saved.
    on<QCheckBox>("homeReminderCheck")->click();
    messages().clear();
    applyChanges()->click();
    EXPECT_EQ(MessageTexts(messages()), QStringList{"You must select a calendar to use!"});
    EXPECT_EQ(messages().requests().value(0).icon, MsgIcon::Error);
    EXPECT_EQ(preference("GoogleCalendarSync"), -1);
    EXPECT_EQ(preference("GoogleSetHomeReminder"), 1);

    messages().clear();
    // OK meets the same missing calendar but handles it differently: the sheet closes without a
    // message, and the changes are dropped.
    pressOk();
    EXPECT_FALSE(m_sheet->isVisible());
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_EQ(preference("GoogleCalendarSync"), -1);
    EXPECT_EQ(preference("GoogleSetHomeReminder"), 1);
}

// The lists need 13 numbers. The order has 12 and the visibility 14, so one is too short and the
// other too long, and both are replaced whole instead of being cut or filled up.
TEST_F(CalendarPageTest, StoredListsOfTheWrongLengthOpenAsTheirDefaults) {
    setPreference("GoogleMemoOrder", QStringLiteral("0 1 2 3 4 5 6 7 8 9 10 11"));
    setPreference("GoogleMemoVisible", QStringLiteral("1 1 1 1 1 1 1 1 1 1 1 1 1 1"));
    showCalendar();
    pressOk();
    EXPECT_EQ(numberList(QStringLiteral("GoogleMemoOrder")),
              (QList<int>{5, 6, 0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12}));
    // The parentheses matter: QList<int>(13, 0) is thirteen zeros, while braces would make a list
    // of the two numbers 13 and 0.
    EXPECT_EQ(numberList(QStringLiteral("GoogleMemoVisible")), QList<int>(13, 0));
}

// Ticks are stored by item number and not by the row an item is shown in, which is why the test
// uses an order where the two differ. Items 0 to 4 can be ticked.
TEST_F(CalendarPageTest, CustomizingTicksByItemNumberAndOnlyTheFirstFive) {
    setPreference("GoogleMemoOrder", QStringLiteral("5 6 0 1 2 3 4 7 8 9 10 11 12"));
    showCalendar();
    auto* customize = on<QPushButton>("customizeMemoButton");
    EXPECT_FALSE(customize->isEnabled());
    // A click on the caption has to toggle the box next to it, which in turn enables the button.
    QTest::mouseClick(on<QLabel>("includeMemoCaption"), Qt::LeftButton);
    EXPECT_TRUE(on<QCheckBox>("includeMemoCheck")->isChecked());
    EXPECT_TRUE(customize->isEnabled());
    // Ticking the box may already have enabled the button, so it is reset here to make sure that
    // the dialog is what enables it next.
    applyChanges()->setEnabled(false);

    // Cancelled: "Apply changes" is offered all the same.
    WhenModal<CMemoOrderDlg>(m_sheet.get(), [](CMemoOrderDlg& dialog) {
        dialog.reject();
        return true;
    });
    customize->click();
    EXPECT_TRUE(applyChanges()->isEnabled());

    int untickable = -1;
    WhenModal<CMemoOrderDlg>(m_sheet.get(), [&untickable](CMemoOrderDlg& dialog) {
        // Grid rows here start at 1, so row r shows entry r - 1 of the order. Row 1 is the first
        // entry, item 5, and row 6 is the sixth, item 3.
        untickable = dialog.Grid()->GetItemImage(1, 1); // item 5
        Q_EMIT dialog.Grid()->CellClicked(6, 1);        // item 3
        dialog.accept();
        return true;
    });
    customize->click();
    EXPECT_EQ(untickable, CMemoOrderDlg::NoTick);
    pressOk();
    const QList<int> visible = numberList(QStringLiteral("GoogleMemoVisible"));
    ASSERT_EQ(visible.size(), 13);
    // The click was on row 6, but the tick is found at index 3, the item's number. The count below
    // makes sure that nothing else was ticked.
    EXPECT_EQ(visible[3], 1);
    EXPECT_EQ(visible.count(1), 1);
    EXPECT_EQ(preference("GoogleIncludeMemoForWhere"), 1);
}

// Each phone list has seven rows, so 0 to 6 are valid: 6 and 2 are kept, while 9 falls back to 0.
// The label file renames entries in the speaker section only, so the other two lists keep their
// own texts.
TEST_F(CalendarPageTest, ListsShowTheirStoredIndexesAndOutOfRangeOnesAsDefaults) {
    writeAll(app().GetDefaultLabelsPath(), "[SpeakerMemENG]\r\nMemo2=Mobile\r\nNotes=Remarks\r\n");
    setPreference("GoogleSpeakerPhoneIndex", 6);
    setPreference("GoogleCoordinatorPhoneIndex", 9);
    setPreference("GoogleCongregationPhoneIndex", 2);
    setPreference("GoogleReminderHomeMins", 15);
    setPreference("GoogleReminderAwayMins", 9);
    showCalendar();
    const struct {
        const char* name;
        int index;
        const char* notes;
    } cases[] = {{"speakerPhoneList", 6, "Remarks"},
                 {"coordinatorPhoneList", 0, "Coordinator Notes"},
                 {"congregationPhoneList", 2, "Notes"}};
    for (const auto& c : cases) {
        auto* combo = on<QComboBox>(c.name);
        // Stops here on a wrong count, as the checks below read rows up to 6.
        ASSERT_EQ(combo->count(), 7) << c.name;
        EXPECT_EQ(combo->itemText(0), QStringLiteral("<Do not send>")) << c.name;
        EXPECT_EQ(combo->itemText(6), QLatin1String(c.notes)) << c.name;
        EXPECT_EQ(combo->currentIndex(), c.index) << c.name;
    }
    EXPECT_EQ(on<QComboBox>("speakerPhoneList")->itemText(2), QStringLiteral("Mobile"));
    // The stored 15 is beyond the list and becomes its default, while 9 is a valid row and is
    // kept.
    EXPECT_EQ(on<QComboBox>("homeReminderList")->currentText(), QStringLiteral("1 day"));
    EXPECT_EQ(on<QComboBox>("awayReminderList")->currentText(), QStringLiteral("1 week"));
    pressOk();
    // OK writes the corrected indexes back, so the bad 9 and 15 are gone from the settings as 0
    // and 3.
    EXPECT_EQ(preference("GoogleCoordinatorPhoneIndex"), 0);
    EXPECT_EQ(preference("GoogleReminderHomeMins"), 3);
    EXPECT_EQ(COptionsGoogleCalendarPage::GetGoogleSpeakerPhoneField(), QStringLiteral("SpeakerNotes"));
    // One week, the row kept above, is 7 * 24 * 60 = 10080 minutes.
    EXPECT_EQ(COptionsGoogleCalendarPage::GetReminderMinutes(true), 10080);
}

TEST_F(CalendarPageTest, TheTokenIsKeptEnciphered) {
    // The tools library has to exist before the page opens, and the test uses it again below to
    // decipher the stored text.
    app().GetToolsLibrary().Create();
    listCalendars("Home", "Talks", "secret+token");
    setPreference("GoogleCalendar", QStringLiteral("Home"));
    showCalendar();
    // OK has not been pressed: the token is stored as soon as the calendars are listed.
    const QString stored =
        app().GetStringSetting(QStringLiteral("Options"), QStringLiteral("GoogleToken"), QString());
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(QStringLiteral("secret")));
    QString plain;
    // Deciphering must give back the exact token; the check for "secret" alone would also pass if
    // the stored text were merely damaged.
    app().GetToolsLibrary().EncryptDecryptText(plain, stored, false);
    EXPECT_EQ(plain, QStringLiteral("secret+token"));
}

// Ctrl+R authenticates and lists again before it revokes. With no token to withdraw, the choice is
// cleared at once and "deletetoken" is not run.
TEST_F(CalendarPageTest, CtrlRWithoutATokenClearsTheChoiceWithoutARequest) {
    setPreference("GoogleCalendar", QStringLiteral("Talks"));
    setPreference("GoogleCalendarID", QStringLiteral("Talks-id"));
    // Nothing is expected to answer at this address, so a request sent by mistake would not end in
    // "Revoked!".
    setPreference("CalendarRevokeAddress", QStringLiteral("https://127.0.0.1:1/never"));
    showCalendar();
    messages().clear();
    QTest::keyClick(calendars(), Qt::Key_R, Qt::ControlModifier);
    // The first "calendarlist" comes from opening the page; the other two verbs belong to Ctrl+R.
    EXPECT_EQ(m_program->verbs, (QStringList{"calendarlist", "authenticate", "calendarlist"}));
    EXPECT_EQ(MessageTexts(messages()), (QStringList{AuthorisedText, "Revoked!"}));
    EXPECT_EQ(textPreference("GoogleCalendar"), QString());
    EXPECT_EQ(textPreference("GoogleCalendarID"), QString());
    EXPECT_EQ(calendars()->count(), 0);
}

class CalendarRevocationTest : public CalendarPageTest {
protected:
    void SetUp() override {
        CalendarPageTest::SetUp();
        QString message;
        ASSERT_TRUE(m_server.start(tempDir(), tempDir(), true, message)) << message.toStdString();
        // The token contains + and &, which have a meaning of their own in a query, so a missing
        // encoding shows up at the server.
        listCalendars("Home", "Talks", "a+b&c");
        setPreference("GoogleCalendar", QStringLiteral("Talks"));
        setPreference("GoogleCalendarID", QStringLiteral("Talks-id"));
    }
    // The server's CA file can only be set once the page exists, and must be set before the key is
    // sent. Messages and verbs are cleared in between, so the tests see only what the revocation
    // caused.
    void revokeAgainst(const QString& address) {
        setPreference("CalendarRevokeAddress", address);
        COptionsGoogleCalendarPage& page = showCalendar();
        page.SetCaFile(m_server.caFile());
        messages().clear();
        m_program->verbs.clear();
        QTest::keyClick(on<QComboBox>("speakerPhoneList"), Qt::Key_R, Qt::ControlModifier);
    }

    // Each test gets its own fixture object, so the list of requests starts out empty.
    HttpTestServer m_server;
};

TEST_F(CalendarRevocationTest, StatusTwoHundredRevokesWithTheTokenIntact) {
    revokeAgainst(m_server.url(QStringLiteral("/status/200")));
    const QStringList requests = m_server.requests();
    ASSERT_EQ(requests.size(), 1);
    // The request line has the form "GET path HTTP/1.1", and the second field is the path with its
    // query.
    const QString path = requests[0].section(QLatin1Char(' '), 1, 1);
    // Decoded, the value must be the original token. An unencoded & would have ended it after
    // "a+b".
    EXPECT_EQ(QUrlQuery(QUrl(path).query()).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded),
              QStringLiteral("a+b&c"));
    // "deletetoken" comes last, after the server has answered with 200.
    EXPECT_EQ(m_program->verbs, (QStringList{"authenticate", "calendarlist", "deletetoken"}));
    EXPECT_EQ(MessageTexts(messages()), (QStringList{AuthorisedText, "Revoked!"}));
    EXPECT_EQ(textPreference("GoogleCalendar"), QString());
    EXPECT_EQ(textPreference("GoogleCalendarID"), QString());
}

// A failed revocation must leave the stored calendar, its identifier and the list in place, so
// that the user can try again. The third address uses the server's own port, so a plain HTTP
// request would have somewhere to go.
TEST_F(CalendarRevocationTest, OtherAnswersAndUnsafeAddressesChangeNothing) {
    const struct {
        QString address;
        QString message;
        bool requested;
    } cases[] = {
        {m_server.url(QStringLiteral("/status/400")), QStringLiteral("Revoke error: 400"), true},
        {QString(), QStringLiteral("No address is set for withdrawing the calendar sign-in."), false},
        {QStringLiteral("http://127.0.0.1:%1/status/200").arg(m_server.port()),
         QStringLiteral("The address for withdrawing the calendar sign-in must be an HTTPS address."), false},
    };
    for (const auto& c : cases) {
        m_sheet.reset();
        // The server keeps its requests over the cases, so only the difference is checked.
        const qsizetype before = m_server.requests().size();
        revokeAgainst(c.address);
        EXPECT_EQ(MessageTexts(messages()), (QStringList{AuthorisedText, c.message}))
            << c.address.toStdString();
        EXPECT_EQ(m_server.requests().size() - before, c.requested ? 1 : 0) << c.address.toStdString();
        EXPECT_FALSE(m_program->verbs.contains(QStringLiteral("deletetoken")));
        // The preferences are set once in SetUp, so a case that cleared them would also spoil the
        // ones after it.
        EXPECT_EQ(textPreference("GoogleCalendar"), QStringLiteral("Talks"));
        EXPECT_EQ(textPreference("GoogleCalendarID"), QStringLiteral("Talks-id"));
        EXPECT_EQ(calendars()->count(), 2);
    }
}

TEST(CalendarTokenRevocationTest, TheTokenTravelsEncodedAndOnlyOverHttps) {
    // Characters that would split or alter the query are escaped: + becomes %2B, & becomes %26, #
    // becomes %23 and a space becomes %20.
    EXPECT_EQ(CCalendarTokenRevocation::BuildRequestAddress(QStringLiteral("https://x.example/revoke"),
                                                            QStringLiteral("a+b&c#d e")),
              QStringLiteral("https://x.example/revoke?token=a%2Bb%26c%23d%20e"));
    // The address already has a query, so the token is joined with & and not with a second
    // question mark.
    EXPECT_EQ(CCalendarTokenRevocation::BuildRequestAddress(QStringLiteral("https://x.example/r?v=1"),
                                                            QStringLiteral("t")),
              QStringLiteral("https://x.example/r?v=1&token=t"));
    // An empty result means that the address was refused, so a caller has to check for it before
    // sending anything.
    EXPECT_TRUE(CCalendarTokenRevocation::BuildRequestAddress(QStringLiteral("http://x.example/revoke"),
                                                              QStringLiteral("t"))
                    .isEmpty());
}
