/*
 * Drives the congregation dialog as a user would: the tests fill child widgets found by object
 * name, call accept(), and then check the result code, the recorded messages and the values the
 * getters return. The base fixture stores one congregation before it creates the dialog, so that a
 * duplicate name can be provoked. A derived fixture hands the dialog a filled record and checks
 * the restricted editing that follows.
 */
#include "NewCongregationDlg.h"
#include "CongregationCommandsFixture.h"
#include "TimeChangesDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kNoName = QStringLiteral("Please specify a congregation.");
const QString kExists = QStringLiteral("This entry already exists in the database.");
const QString kNoCoordinator = QStringLiteral("Please specify a talk coordinator.");

class NewCongregationDlgTest : public CongregationDatabaseTest {
protected:
    void SetUp() override {
        CongregationDatabaseTest::SetUp();
        // The duplicate cases rely on finding this row. Its apostrophe also puts a quote character
        // into the name that is looked up.
        addCongregation(QStringLiteral("St. John's"), true);
        m_dialog = std::make_unique<CNewCongregationDlg>();
    }
    void TearDown() override {
        // The dialog is a member of the fixture object, which outlives TearDown(), so it has to be
        // destroyed by hand before the base class takes the database environment down.
        m_dialog.reset();
        CongregationDatabaseTest::TearDown();
    }
    // Looks the widget up by object name and type together. If there is none, the failure is
    // recorded with the name and null is returned.
    template <typename T> T* child(const QString& name) {
        T* widget = m_dialog->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(QString::fromLatin1(name)); }

    std::unique_ptr<CNewCongregationDlg> m_dialog;
};

TEST_F(NewCongregationDlgTest, OkChecksNameThenDuplicateThenCoordinatorAndKeepsTheValues) {
    // The rows fix the order of the checks. The first breaks two rules and expects the name
    // message; "ST. JOHN'S" without a coordinator expects the duplicate message, so that check
    // comes before the coordinator's. The two spellings of the stored name show that case makes no
    // difference.
    const struct {
        const char* name;
        const char* coordinator;
        const QString& message;
    } cases[] = {
        {"", "", kNoName},
        {"", "Ann Lee", kNoName},
        {"ST. JOHN'S", "", kExists},
        {"st. john's", "Ann Lee", kExists},
        {"North", "", kNoCoordinator},
    };
    // Without this the isVisible() check below could not tell a refused accept() from a dialog
    // that was not open at all.
    m_dialog->show();
    for (const auto& c : cases) {
        messages().clear();
        edit("congregation")->setText(QString::fromLatin1(c.name));
        edit("coordinator")->setText(QString::fromLatin1(c.coordinator));
        m_dialog->accept();
        EXPECT_TRUE(m_dialog->isVisible()) << c.name;
        // Stops the test here when nothing was recorded, because front() needs a non-empty list.
        ASSERT_EQ(messages().requests().size(), 1) << c.name;
        EXPECT_EQ(messages().requests().front().text, c.message) << c.name;
        EXPECT_EQ(messages().requests().front().icon, MsgIcon::Error);
        EXPECT_EQ(edit("congregation")->text(), QString::fromLatin1(c.name));
        EXPECT_EQ(edit("coordinator")->text(), QString::fromLatin1(c.coordinator));
    }
    messages().clear();
    // The last row left "North" in the name field, so the coordinator is the one value still
    // missing.
    edit("coordinator")->setText(QStringLiteral("Ann Lee"));
    m_dialog->accept();
    EXPECT_EQ(m_dialog->result(), IDOK);
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_EQ(m_dialog->GetCongregation(), QStringLiteral("North"));
    EXPECT_EQ(m_dialog->GetCoordinator(), QStringLiteral("Ann Lee"));
}

TEST_F(NewCongregationDlgTest, ANewCongregationStartsAtTenNeverInvitedAndNotLocal) {
    m_dialog->show();
    edit("congregation")->setText(QStringLiteral("North"));
    edit("coordinator")->setText(QStringLiteral("Ann Lee"));
    // Widget names count memos from 1, the getters from 0: "memo3" is read back with GetMemo(2),
    // "coordinatorMemo5" with GetCoordinatorMemo(4).
    edit("memo3")->setText(QStringLiteral("third"));
    edit("coordinatorMemo5")->setText(QStringLiteral("fifth"));
    m_dialog->accept();
    ASSERT_EQ(m_dialog->result(), IDOK);
    EXPECT_EQ(m_dialog->GetMeetingTimeText(), QStringLiteral("10 AM"));
    // 30 December 1899 is the zero day of OLE dates; here it stands for a congregation that was
    // not invited yet.
    EXPECT_EQ(m_dialog->GetLastInvitedSql(), QStringLiteral("#1899 12 30#"));
    EXPECT_EQ(m_dialog->GetLocalSql(), QStringLiteral("0"));
    EXPECT_EQ(m_dialog->GetTimeChanges(), QString());
    EXPECT_EQ(m_dialog->GetMemo(2), QStringLiteral("third"));
    EXPECT_EQ(m_dialog->GetCoordinatorMemo(4), QStringLiteral("fifth"));
    EXPECT_EQ(m_dialog->GetMemo(5), QString()) << "beyond the fifth memo";
    // An index outside 0 to 4 yields an empty string on either side.
    EXPECT_EQ(m_dialog->GetMemo(-1), QString());
}

TEST_F(NewCongregationDlgTest, TheChosenValuesComeBackInTheirSqlForms) {
    m_dialog->show();
    edit("congregation")->setText(QStringLiteral("North"));
    edit("coordinator")->setText(QStringLiteral("Ann Lee"));
    child<QCheckBox>(QStringLiteral("local"))->setChecked(true);
    child<QTimeEdit>(QStringLiteral("meetingTime"))->setTime(QTime(19, 30));
    child<QDateEdit>(QStringLiteral("lastInvited"))->setDate(QDate(2024, 2, 29));
    m_dialog->accept();
    // A ticked box becomes -1, the Access value for true, while the unticked one in the test above
    // gives 0.
    EXPECT_EQ(m_dialog->GetLocalSql(), QStringLiteral("-1"));
    EXPECT_EQ(m_dialog->GetMeetingTimeText(), QStringLiteral("7:30 PM"));
    EXPECT_EQ(m_dialog->GetLastInvitedSql(), QStringLiteral("#2024 02 29#"));
}

TEST_F(NewCongregationDlgTest, FieldsTakeNoMoreThanTheirColumnsAllow) {
    const struct {
        const char* field;
        int limit;
    } cases[] = {{"congregation", 100},
                 {"memo1", 50},
                 {"memo5", 50},
                 {"coordinatorMemo3", 50},
                 {"coordinatorNotes", 100}};
    for (const auto& c : cases)
        EXPECT_EQ(edit(c.field)->maxLength(), c.limit) << c.field;
}

TEST_F(NewCongregationDlgTest, TheMeetingTimeManagerTakesTheTimeAndLocksThePickerWhileChangesExist) {
    m_dialog->show();
    child<QTimeEdit>(QStringLiteral("meetingTime"))->setTime(QTime(19, 30));
    QTime given;
    // The click below opens a modal dialog and does not return until that closes. The callback is
    // therefore queued first and runs inside the modal event loop, where it can reach the dialog
    // and close it.
    QTimer::singleShot(0, m_dialog.get(), [&given] {
        auto* changes = qobject_cast<CTimeChangesDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(changes, nullptr);
        // Writing through the reference works because the click that runs this callback returns
        // before the local variable goes out of scope.
        given = changes->findChild<QTimeEdit*>(QStringLiteral("meetingTime"))->time();
        changes->findChild<QCheckBox*>(QStringLiteral("noChanges"))->click();
        changes->findChild<QTimeEdit*>(QStringLiteral("meetingTime"))->setTime(QTime(9, 0));
        changes->accept();
    });
    child<QToolButton>(QStringLiteral("meetingTimeButton"))->click();
    EXPECT_EQ(given, QTime(19, 30));
    EXPECT_FALSE(m_dialog->GetTimeChanges().isEmpty());
    EXPECT_FALSE(child<QTimeEdit>(QStringLiteral("meetingTime"))->isEnabled());
    // The manager was given 19:30 and left with 9:00, so the picker must show the manager's time
    // although it is now locked.
    EXPECT_EQ(child<QTimeEdit>(QStringLiteral("meetingTime"))->time(), QTime(9, 0));
}

// Repeats the setup with a record attached, which turns the dialog into its memo editing form.
class MemoModeTest : public NewCongregationDlgTest {
protected:
    void SetUp() override {
        NewCongregationDlgTest::SetUp();
        // The same name as the stored row, so a duplicate check on accept() would hit it.
        m_record.Congregation = QStringLiteral("St. John's");
        m_record.Coordinator = QStringLiteral("Ann Lee");
        m_record.Notes = QStringLiteral("Hall");
        m_record.CoordinatorNotes = QStringLiteral("Evenings");
        m_record.Time = QStringLiteral("7:30 PM");
        m_record.Local = 1;
        m_record.LastInvited = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
        m_record.Memos = QStringList{"m1", "m2", "m3", "m4", "m5"};
        m_record.CoordinatorMemos = QStringList{"c1", "c2", "c3", "c4", "c5"};
        // The dialog gets a pointer, not a copy. The record stays alive long enough because
        // TearDown() destroys the dialog before the fixture's members go.
        m_dialog->SetRecord(&m_record);
    }
    CCongregationRecord m_record;
};

TEST_F(MemoModeTest, OnlyNotesAndMemosCanBeEditedAndTheNameIsNotCheckedAgain) {
    m_dialog->show();
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Edit Congregation and Coordinator Memo Data"));
    for (const char* name : {"congregation", "coordinator"})
        EXPECT_FALSE(edit(name)->isEnabled()) << name;
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("local"))->isEnabled());
    EXPECT_FALSE(child<QTimeEdit>(QStringLiteral("meetingTime"))->isEnabled());
    EXPECT_FALSE(child<QToolButton>(QStringLiteral("meetingTimeButton"))->isEnabled());
    EXPECT_FALSE(child<QDateEdit>(QStringLiteral("lastInvited"))->isEnabled());
    for (const char* name :
         {"notes", "coordinatorNotes", "memo1", "memo5", "coordinatorMemo1", "coordinatorMemo5"})
        EXPECT_TRUE(edit(name)->isEnabled()) << name;

    EXPECT_EQ(edit("congregation")->text(), m_record.Congregation);
    EXPECT_EQ(edit("memo2")->text(), QStringLiteral("m2"));
    EXPECT_EQ(edit("coordinatorMemo4")->text(), QStringLiteral("c4"));
    // The record holds the time as the text "7:30 PM"; the picker must show it as 19:30.
    EXPECT_EQ(child<QTimeEdit>(QStringLiteral("meetingTime"))->time(), QTime(19, 30));
    EXPECT_EQ(child<QDateEdit>(QStringLiteral("lastInvited"))->date(), QDate(2024, 3, 1));
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("local"))->isChecked());

    edit("memo2")->setText(QStringLiteral("new m2"));
    edit("notes")->setText(QStringLiteral("New hall"));
    m_dialog->accept();
    EXPECT_EQ(m_dialog->result(), IDOK) << "the record's own name is no duplicate";
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_EQ(m_dialog->GetMemo(1), QStringLiteral("new m2"));
    EXPECT_EQ(m_dialog->GetNotes(), QStringLiteral("New hall"));
    EXPECT_EQ(m_dialog->GetCoordinatorNotes(), QStringLiteral("Evenings"));
    EXPECT_EQ(m_record.Memos[1], QStringLiteral("m2")) << "the dialog leaves the record alone";
}

TEST_F(MemoModeTest, ARecordWithoutCoordinatorCannotBeConfirmed) {
    // Changed after SetRecord() but before show(), and the test expects the dialog to notice the
    // missing coordinator.
    m_record.Coordinator.clear();
    m_dialog->show();
    m_dialog->accept();
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(shownTexts(), QStringList{kNoCoordinator});
}

} // namespace
