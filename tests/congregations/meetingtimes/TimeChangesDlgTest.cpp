/*
 * Drives the meeting time changes dialog as a user would and compares the text it hands back with
 * the text it was given. That text holds the meeting time, the date it is valid from, and then
 * pairs of months and new time. Tests load it through open(), work on the child widgets by object
 * name, and call accept() or reject(). The result code, GetTimeChanges() and the recorded message
 * requests then show whether the dialog took the input, refused it or reset it.
 */
#include "TimeChangesDlg.h"
#include "TestEnvironment.h"
#include "TimeChanges.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTimeEdit>

namespace {

// Lets the tests write a readable pipe between fields; each one is swapped for the real separator,
// so a field itself must not contain a pipe.
QString dlgChangesText(const char* pipes) {
    return QString::fromUtf8(pipes).replace(u'|', TimeChangesSeparator);
}

const QString kEqualTimes = QStringLiteral("One or more meeting time changes have been set to the same "
                                           "time!\nPlease re-check the details you entered.");
const QString kFutureDate = QStringLiteral(
    "The date that the current meeting time is valid from must not be set to a date in the future.");
const QString kResetting = QStringLiteral("Failed to extract time changes information.  Resetting.");

class TimeChangesDlgTest : public TessaryTest {
protected:
    void SetUp() override {
        TessaryTest::SetUp();
        // The clock is set before the dialog is built, so the default valid-from date and the
        // future date check work from 15 January 2024.
        clock().set(QDateTime(QDate(2024, 1, 15), QTime(12, 0)));
        m_owner = std::make_unique<CTimeChangesDlg>();
    }
    // The dialog has to go before the base class takes down the environment it was built in.
    void TearDown() override {
        m_owner.reset();
        TessaryTest::TearDown();
    }
    // A missing widget is reported by name but does not stop the test, so the null pointer still
    // reaches the caller.
    template <typename T> T* child(const char* name) {
        T* widget = m_owner->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    template <typename T> T* row(const char* kind, int n) {
        return child<T>((QByteArray(kind) + QByteArray::number(n)).constData());
    }
    void open(const QString& text) {
        m_dialog().SetTimeChanges(text);
        m_dialog().show();
    }
    // Collects the message texts in order and checks on the way that each was raised as an error.
    QStringList shown() {
        QStringList texts;
        for (const MessageRequest& r : messages().requests()) {
            EXPECT_EQ(r.icon, MsgIcon::Error) << r.text.toStdString();
            texts << r.text;
        }
        return texts;
    }
    void clickNoChanges() { child<QCheckBox>("noChanges")->click(); }
    std::unique_ptr<CTimeChangesDlg> m_owner;
    CTimeChangesDlg& m_dialog() { return *m_owner; }
};

TEST_F(TimeChangesDlgTest, EqualDefaultTimesAreRefused) {
    open(QString());
    clickNoChanges();
    m_dialog().accept();
    EXPECT_TRUE(m_dialog().isVisible());
    EXPECT_EQ(shown(), QStringList{kEqualTimes});
}

TEST_F(TimeChangesDlgTest, OnlyTheChosenNumberOfRowsIsEnabledAndWritten) {
    open(QString());
    clickNoChanges();
    auto* count = child<QComboBox>("changeCount");
    count->setCurrentIndex(1);
    // Qt emits activated() for a user's choice but not for setCurrentIndex(), so the signal is
    // sent by hand. Index 1 stands for three changes, hence rows 1 to 3 are enabled and 4 and 5
    // are not.
    Q_EMIT count->activated(1);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(row<QComboBox>("months", n)->isEnabled(), n <= 3) << n;
        EXPECT_EQ(row<QTimeEdit>("time", n)->isEnabled(), n <= 3) << n;
        EXPECT_EQ(row<QLabel>("rowLabel", n)->isEnabled(), n <= 3) << n;
    }
    // With 9:00 here the four times 0900, 1000, 1400 and 1800 all differ, so the equal times check
    // lets the dialog close.
    child<QTimeEdit>("meetingTime")->setTime(QTime(9, 0));
    m_dialog().accept();
    ASSERT_EQ(m_dialog().result(), IDOK);
    EXPECT_EQ(m_dialog().GetChangeCount(), 3);
    EXPECT_EQ(m_dialog().GetTimeChanges(), dlgChangesText("0900|01\\01\\2024|12|1000|12|1400|12|1800"));
}

TEST_F(TimeChangesDlgTest, AFiveStepTextLoadsEveryRowAndIsWrittenBackUnchanged) {
    const QString text = dlgChangesText("1000|01\\09\\2023|06|0930|03|1900|12|1000|01|1100|36|0900");
    open(text);
    EXPECT_FALSE(child<QCheckBox>("noChanges")->isChecked());
    // Months are stored with two digits but shown without the leading zero: 06 appears as 6 and is
    // written back as 06.
    const int months[] = {6, 3, 12, 1, 36};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(row<QComboBox>("months", n)->currentText(), QString::number(months[n - 1])) << n;
        EXPECT_TRUE(row<QTimeEdit>("time", n)->isEnabled()) << n;
    }
    EXPECT_EQ(child<QDateEdit>("validFrom")->displayFormat(), QStringLiteral("MMMM dd yyyy"));
    EXPECT_EQ(child<QTimeEdit>("time1")->displayFormat(), QStringLiteral("H:mm"));
    m_dialog().accept();
    ASSERT_EQ(m_dialog().result(), IDOK);
    EXPECT_EQ(m_dialog().GetTimeChanges(), text);
    QTime time;
    m_dialog().GetMeetingTime(time);
    EXPECT_EQ(time, QTime(10, 0));
}

TEST_F(TimeChangesDlgTest, AnUnreadableTextIsResetToNoChanges) {
    // The text stops after the date, with no pair of months and time, so it cannot be read as a
    // set of changes.
    open(dlgChangesText("1000|01\\09\\2023"));
    EXPECT_EQ(shown(), QStringList{kResetting});
    EXPECT_TRUE(child<QCheckBox>("noChanges")->isChecked());
    m_dialog().accept();
    ASSERT_EQ(m_dialog().result(), IDOK);
    EXPECT_EQ(m_dialog().GetTimeChanges(), QString());
}

TEST_F(TimeChangesDlgTest, AValidFromDateInTheFutureIsRefusedEvenWithNoChanges) {
    // The date is read day first: 1 February lies after the clock's 15 January and is refused.
    // Read month first it would be 2 January and pass.
    open(dlgChangesText("1000|01\\02\\2024|06|0930|06|1000"));
    clickNoChanges();
    ASSERT_TRUE(child<QCheckBox>("noChanges")->isChecked());
    m_dialog().accept();
    EXPECT_TRUE(m_dialog().isVisible());
    EXPECT_EQ(shown(), QStringList{kFutureDate});
}

TEST_F(TimeChangesDlgTest, AnEmptyTextOpensWithOnlyTheBoxAndButtonsEnabled) {
    // The time is set before the empty text is loaded, and must survive both that load and
    // accept().
    m_dialog().SetMeetingTime(QTime(19, 30));
    open(QString());
    EXPECT_TRUE(child<QCheckBox>("noChanges")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("noChanges")->isEnabled());
    for (const char* name : {"meetingTime", "validFrom", "changeCount", "months1", "time1", "rowLabel1"})
        EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
    m_dialog().accept();
    ASSERT_EQ(m_dialog().result(), IDOK);
    EXPECT_EQ(m_dialog().GetTimeChanges(), QString());
    QTime time;
    m_dialog().GetMeetingTime(time);
    EXPECT_EQ(time, QTime(19, 30));
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(TimeChangesDlgTest, CancelEndsWithoutAnswer) {
    open(dlgChangesText("1000|01\\09\\2023|06|0930|06|1000"));
    m_dialog().reject();
    EXPECT_EQ(m_dialog().result(), IDCANCEL);
    EXPECT_TRUE(messages().requests().isEmpty());
}

} // namespace
