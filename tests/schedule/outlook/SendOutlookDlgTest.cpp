/*
 * Checks the Send to Outlook dialog from opening to closing: when it refuses to open, what
 * contacts and appointments it hands over, what it reports and which settings it stores. Most
 * tests fill the schedule database, click through the dialog with runDialog and then compare the
 * component's records and the message texts. Two tests use the file-based component instead and
 * read the calendar and card files back. Messages pile up within a test, so those with several
 * stages clear them in between.
 */
#include "ICalendar.h"
#include "LabelSettings.h"
#include "OutlookDlgFixture.h"
#include "Screenshot.h"
#include "UnwritableFolder.h"
#include "VCard.h"

#include <QDir>
#include <QProgressBar>

namespace {
// Shown alone when the component is not ready; when an operation fails it is the beginning of a
// longer message.
const QString NoOutlook = QStringLiteral("Unable to interface with Microsoft Outlook on your machine.");

class SendOutlookDlgTest : public SendOutlookTest {
protected:
    // The update needs the row that addCongregation makes. The name comes last in the values
    // because it fills the WHERE clause.
    void addCongregationRow(const QString& name, const QString& coordinator, const QString& time) {
        addCongregation(name);
        exec(QStringLiteral(
                 "UPDATE [Congregations] SET [Coordinator] = ?, [Time] = ? WHERE [Congregations] = ?"),
             {coordinator, time, name});
    }
};

TEST_F(SendOutlookDlgTest, OpeningWithoutAFittingComponentAborts) {
    const QString folder = QDir(tempDir()).filePath(QStringLiteral("locked"));
    QDir().mkpath(folder);
    {
        UnwritableFolder locked(folder);
        // The file-based component is tried only where the lock really holds; otherwise this half
        // is skipped.
        if (locked.Holds()) {
            COutlookComHelper helper(folder);
            EXPECT_EQ(runDialog([](CSendOutlookDlg&) {}, false, factoryFor(helper)), IDABORT);
            EXPECT_EQ(MessageTexts(messages()), QStringList{NoOutlook});
        }
    }
    // The second half compares the whole list of messages, so the first one must not remain in it.
    messages().clear();
    m_outlook.version = 15.0;
    EXPECT_EQ(runDialog([](CSendOutlookDlg&) {}), IDABORT);
    EXPECT_EQ(
        MessageTexts(messages()),
        QStringList{QStringLiteral(
            "You must have Microsoft Outlook XP / 2002 or higher installed in order to use this feature.")});
}

// The first opening ticks the box and leaves through Close, which stores the mapping. The second
// opening must still find the box unticked and the coordinator's fields 6 to 11 disabled.
TEST_F(SendOutlookDlgTest, IncludeCoordinatorsIsUntickedAtEveryOpening) {
    for (int opening = 0; opening < 2; ++opening)
        EXPECT_EQ(runDialog([](CSendOutlookDlg& dialog) {
                      auto* include = dialog.findChild<QCheckBox*>(QStringLiteral("includeCoordinators"));
                      EXPECT_FALSE(include->isChecked());
                      EXPECT_FALSE(list(dialog, 6)->isEnabled());
                      EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("fieldLabel11"))->isEnabled());
                      EXPECT_TRUE(list(dialog, 0)->isEnabled());
                      include->click();
                      for (int i = 6; i < 12; ++i) {
                          EXPECT_TRUE(list(dialog, i)->isEnabled());
                          EXPECT_TRUE(
                              dialog.findChild<QLabel*>(QStringLiteral("fieldLabel%1").arg(i))->isEnabled());
                      }
                  }),
                  IDOK);
}

TEST_F(SendOutlookDlgTest, ShowsTheLabelsAndTheLocalCongregation) {
    addCongregation(QStringLiteral("Home Town"), true);
    QStringList labels;
    GetMemoLabels(QStringLiteral("SpeakerMem"), labels, true);
    runDialog([&](CSendOutlookDlg& dialog) {
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("localCongregation"))->text(),
                  QStringLiteral("Local Congregation Name: Home Town"));
        // Label 2 is the third memo label, counted from 0, and label 5 is the one for the notes,
        // after the five memos.
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("fieldLabel2"))->text(), labels[2]);
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("fieldLabel5"))->text(),
                  GetNotesLabel(QStringLiteral("SpeakerMem"), true));
        EXPECT_EQ(list(dialog, 0)->count(), 10);
        EXPECT_EQ(list(dialog, 0)->itemText(7), QStringLiteral("Post Code / Zip Code"));
        SaveScreenshot(dialog, QStringLiteral("SendOutlookDlg.png"));
    });
}

TEST_F(SendOutlookDlgTest, ContactsCarryTheirCodesValuesAndTalks) {
    addCongregationRow(QStringLiteral("North"), QStringLiteral("Bob Coord"), QStringLiteral("10 AM"));
    addCongregationRow(QStringLiteral("South"), QString(), QStringLiteral("10 AM"));
    addSpeaker(QStringLiteral("North"), QStringLiteral("John Smith"));
    exec(QStringLiteral("UPDATE [Congregation Speakers] SET memo1 = 'a', memo3 = '555-3', Notes = 'n'"));
    // Added out of order on purpose: the contact must list them as 5,12,101. Sorting them as text
    // would put 101 first.
    for (int talk : {12, 5, 101})
        addSpeakerTalk(QStringLiteral("North"), QStringLiteral("John Smith"), talk);
    runDialog([](CSendOutlookDlg& dialog) {
        // List 2 belongs to the speaker's third memo, so its choice arrives as the third code.
        // List 6 is the first of the coordinator's fields, so the 8 arrives as the first code of
        // the coordinator contacts.
        list(dialog, 2)->setCurrentIndex(3);
        dialog.findChild<QCheckBox*>(QStringLiteral("includeCoordinators"))->click();
        list(dialog, 6)->setCurrentIndex(8);
        click(dialog, "sendContacts");
    });
    // One speaker and two coordinators. South has no coordinator name, yet it gets a contact with
    // an empty name and its congregation.
    ASSERT_EQ(m_outlook.contacts.size(), 3);
    const auto& john = m_outlook.contacts[0];
    EXPECT_EQ(john.name, QStringLiteral("John Smith"));
    EXPECT_EQ(john.codes, (QList<int>{0, 0, 3, 0, 0, 0}));
    // Every value is passed along, even where its code is 0. The position ties a value to its
    // code: 555-3 is third in one list and the 3 is third in the other.
    EXPECT_EQ(john.values, (QStringList{QStringLiteral("a"), QString(), QStringLiteral("555-3"), QString(),
                                        QString(), QStringLiteral("n")}));
    EXPECT_EQ(john.talks, QStringLiteral("5,12,101"));
    EXPECT_FALSE(john.coordinator);
    EXPECT_EQ(m_outlook.contacts[1].name, QStringLiteral("Bob Coord"));
    EXPECT_EQ(m_outlook.contacts[1].codes, (QList<int>{8, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(m_outlook.contacts[1].coordinator);
    EXPECT_EQ(m_outlook.contacts[2].name, QString());
    EXPECT_EQ(m_outlook.contacts[2].congregation, QStringLiteral("South"));
    EXPECT_EQ(MessageTexts(messages()), QStringList{QStringLiteral("Imported 3 item(s).")});
}

TEST_F(SendOutlookDlgTest, FortySpeakersShowTheProgressInFives) {
    addCongregation(QStringLiteral("North"));
    // Each of the 40 speakers is worth 2.5 percent, so a display in steps of five changes with
    // about every second contact.
    for (int i = 0; i < 40; ++i)
        addSpeaker(QStringLiteral("North"), QStringLiteral("Speaker %1").arg(i, 2, 10, QLatin1Char('0')));
    QStringList shown;
    runDialog([&](CSendOutlookDlg& dialog) {
        auto* text = dialog.findChild<QLabel*>(QStringLiteral("progressText"));
        // The callback refers to a local of these steps, which is fine as long as contacts are
        // added only during the click below. Equal texts in a row are recorded once.
        m_outlook.onAdd = [&] {
            if (shown.isEmpty() || shown.last() != text->text()) shown << text->text();
        };
        click(dialog, "sendContacts");
        // After the send both the text and the bar are back in their idle state.
        EXPECT_EQ(text->text(), QStringLiteral("Progress"));
        EXPECT_EQ(dialog.findChild<QProgressBar*>(QStringLiteral("progressBar"))->value(), 0);
    });
    QStringList expected;
    // That makes 21 texts. The text is set before a contact is added, so the first contact sees 0%
    // and the last one 100%.
    for (int percent = 0; percent <= 100; percent += 5)
        expected << QStringLiteral("Importing contacts %1%").arg(percent);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(MessageTexts(messages()), QStringList{QStringLiteral("Imported 40 item(s).")});
}

TEST_F(SendOutlookDlgTest, ClearAllTellsHowManyWerePurged) {
    // Empty records are enough, since only their number is reported.
    m_outlook.contacts.resize(4);
    m_outlook.appointments.resize(2);
    runDialog([](CSendOutlookDlg& dialog) {
        click(dialog, "clearContacts");
        click(dialog, "clearTalks");
    });
    EXPECT_EQ(MessageTexts(messages()),
              (QStringList{QStringLiteral("Purged 4 item(s)."), QStringLiteral("Purged 2 item(s).")}));
    EXPECT_TRUE(m_outlook.appointments.isEmpty());
}

// The talks of 1 and 3 March are left out and those of the 17th and 24th are sent, so the test's
// current day must lie after 3 March and no later than the 17th. Away talks are handed over before
// home talks.
TEST_F(SendOutlookDlgTest, TalksFromTodayOnBecomeAppointments) {
    addCongregation(QStringLiteral("Home"), true);
    // Local <> 0 picks the home congregation, whose time becomes the start of the home talk.
    exec(QStringLiteral("UPDATE [Congregations] SET [Time] = '7:30 PM' WHERE [Local] <> 0"));
    addCongregationRow(QStringLiteral("West"), QStringLiteral("Bob Coord"), QStringLiteral("10 AM"));
    addSpeaker(QStringLiteral("Home"), QStringLiteral("John Smith"));
    addSpeaker(QStringLiteral("West"), QStringLiteral("Al West"));
    addTitle(23, QStringLiteral("Theme 23"));
    addTitle(5, QStringLiteral("Theme 5"));
    addAwayTalk(QDate(2024, 3, 17), QStringLiteral("West"), QStringLiteral("John Smith"), 23);
    addAwayTalk(QDate(2024, 3, 3), QStringLiteral("West"), QStringLiteral("John Smith"), 23);
    addHomeTalk(QDate(2024, 3, 24), QStringLiteral("West"), QStringLiteral("Al West"), 5);
    addHomeTalk(QDate(2024, 3, 1), QStringLiteral("West"), QStringLiteral("Al West"), 5);
    // The trailing blanks after Y must not reach the appointment's body.
    exec(QStringLiteral("UPDATE [Home Talks] SET Chairman = 'X', Reader = 'Y  '"));
    runDialog([](CSendOutlookDlg& dialog) { click(dialog, "sendTalks"); });
    ASSERT_EQ(m_outlook.appointments.size(), 2);
    const auto& away = m_outlook.appointments[0];
    EXPECT_EQ(away.subject, QStringLiteral("Away Talk #23 - John Smith"));
    EXPECT_EQ(away.location, QStringLiteral("West"));
    EXPECT_EQ(away.body, QStringLiteral("Theme 23\r\nPTC: Bob Coord\r\n"));
    // An away talk starts at the host congregation's time, here 10 AM in West, while the home talk
    // below starts at the local 7:30 PM.
    EXPECT_EQ(away.start, QDateTime(QDate(2024, 3, 17), QTime(10, 0)));
    EXPECT_TRUE(away.reminder);
    // With no reminder stored, the default of one day applies, 24 times 60 minutes.
    EXPECT_EQ(away.minutes, 1440);
    const auto& home = m_outlook.appointments[1];
    EXPECT_EQ(home.subject, QStringLiteral("Local Talk #5 - Al West"));
    EXPECT_EQ(home.body, QStringLiteral("Theme 5\r\nPTC: Bob Coord\r\nChrm: X Read:  Y\r\n"));
    EXPECT_EQ(home.start, QDateTime(QDate(2024, 3, 24), QTime(19, 30)));
    EXPECT_EQ(MessageTexts(messages()), QStringList{QStringLiteral("Imported 2 item(s).")});
}

TEST_F(SendOutlookDlgTest, TheOwnFilesHoldOneSetAndKeepOtherCards) {
    addCongregation(QStringLiteral("Home"), true);
    addCongregationRow(QStringLiteral("West"), QStringLiteral("Bob Coord"), QStringLiteral("10 AM"));
    addSpeaker(QStringLiteral("Home"), QStringLiteral("John Smith"));
    addTitle(23, QStringLiteral("Theme 23"));
    addAwayTalk(QDate(2024, 3, 17), QStringLiteral("West"), QStringLiteral("John Smith"), 23);
    const QString folder = QDir(tempDir()).filePath(QStringLiteral("outlook"));
    QDir().mkpath(folder);
    COutlookComHelper files(folder);
    // A card that the export did not make; it must survive byte for byte at the start of the file.
    const QByteArray foreign = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Other\r\nEND:VCARD\r\n";
    writeAll(files.ContactsPath(), foreign);
    runDialog(
        [](CSendOutlookDlg& dialog) {
            click(dialog, "sendTalks");
            // Sent twice so that the calendar shows whether the second send replaces the first.
            // One event must remain, not two.
            click(dialog, "sendTalks");
            click(dialog, "sendContacts");
        },
        false, factoryFor(files));
    const auto calendar = ReadICalendar(readAll(files.CalendarPath()));
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->events.size(), 1);
    EXPECT_TRUE(readAll(files.ContactsPath()).startsWith(foreign));
    // The foreign card and John Smith. Bob Coord is absent because the box for coordinators was
    // left unticked.
    EXPECT_EQ(ReadVCards(readAll(files.ContactsPath()))->size(), 2);
    messages().clear();
    // Each opening has a component of its own: the last one was closed with its dialog.
    COutlookComHelper again(folder);
    runDialog([](CSendOutlookDlg& dialog) { click(dialog, "clearTalks"); }, false, factoryFor(again));
    // Clearing leaves a calendar that can still be read but holds no events.
    EXPECT_TRUE(ReadICalendar(readAll(files.CalendarPath()))->events.isEmpty());
    EXPECT_EQ(MessageTexts(messages()), QStringList{QStringLiteral("Purged 1 item(s).")});
}

TEST_F(SendOutlookDlgTest, ADamagedFileStopsTheOperationAndStays) {
    addCongregation(QStringLiteral("North"));
    addSpeaker(QStringLiteral("North"), QStringLiteral("John Smith"));
    const QString folder = QDir(tempDir()).filePath(QStringLiteral("outlook"));
    QDir().mkpath(folder);
    COutlookComHelper files(folder);
    // The card has no END line, so the file cannot be read as complete cards.
    const QByteArray damaged = "BEGIN:VCARD\r\nFN:half";
    writeAll(files.ContactsPath(), damaged);
    runDialog([](CSendOutlookDlg& dialog) { click(dialog, "sendContacts"); }, false, factoryFor(files));
    // Asserted first, because the next line takes the first message from the list.
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_TRUE(MessageTexts(messages()).first().startsWith(NoOutlook + QStringLiteral("\n\n")));
    // The file must not be rewritten after the failed read, or what is left of its content would
    // be lost.
    EXPECT_EQ(readAll(files.ContactsPath()), damaged);
}

TEST_F(SendOutlookDlgTest, CloseStoresTheMappingAndTheTitleBarNothing) {
    // Stored beforehand to show that closing the dialog keeps these two values, which have no list
    // of their own among the twelve.
    app().SetNumberSetting(QStringLiteral("ZVImporter"), QStringLiteral("SpeakerPhoneIndex2"), 18);
    app().SetNumberSetting(QStringLiteral("ZVImporter"), QStringLiteral("PrivateSensitivity"), 1);
    // Leaves through the title bar, so the choice made in list 11 is dropped and CoordNotes stays
    // absent.
    runDialog([](CSendOutlookDlg& dialog) { list(dialog, 11)->setCurrentIndex(4); }, true);
    EXPECT_EQ(setting("CoordNotes"), -99);
    runDialog([](CSendOutlookDlg& dialog) {
        list(dialog, 0)->setCurrentIndex(2);
        list(dialog, 11)->setCurrentIndex(4);
    });
    EXPECT_EQ(setting("SpeakerMemo1"), 2);
    // Close writes the untouched lists too: SpeakerMemo2 is now a stored 0 and no longer absent.
    EXPECT_EQ(setting("SpeakerMemo2"), 0);
    EXPECT_EQ(setting("CoordNotes"), 4);
    // The stored 18 is kept, while the two related settings that were absent are written as 0.
    EXPECT_EQ(setting("SpeakerPhoneIndex2"), 18);
    EXPECT_EQ(setting("CoordPhoneIndex2"), 0);
    EXPECT_EQ(setting("CongPhoneIndex2"), 0);
    EXPECT_EQ(setting("PrivateSensitivity"), 1);
    // The reminder settings belong to the options dialog, which was not opened, so Close leaves
    // them absent.
    EXPECT_EQ(setting("ReminderHomeMins"), -99);
}
} // namespace
