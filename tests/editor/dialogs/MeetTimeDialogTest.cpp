/*
 * Checks the dialog that builds a CONG_MEET_TIME line from a text field and a date field of a
 * loop's table. The first three tests build the dialog directly: prepare() gives it the table, the
 * database and optional old arguments, the test works its widgets, and the command is read after
 * accept(). The last test goes through the script editor's insert and edit calls instead. Warnings
 * gather in the messages() recorder for the whole test, so its size and order also show which
 * steps stayed silent.
 */
#include "ControlPanelCongMeetTimeDlg.h"
#include "Database.h"
#include "InsertFixture.h"
#include "Screenshot.h"
#include "ScriptCommand.h"
#include "ScriptInsertProtocol.h"
#include "TextCommandTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {
QString meetTimeWritten(CControlPanelCongMeetTimeDlg& dialog) {
    QString text;
    dialog.GetScriptCommand(text);
    return text;
}
// The name must belong to a child of exactly this widget type. The expectation only records a
// wrong name; it does not stop the function before the pointer is dereferenced.
template <class Widget> Widget& meetTimeChild(QWidget& dialog, const char* name) {
    auto* found = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
}
} // namespace

// The meeting-time dialog over a table of talks with text and date fields.
class MeetTimeDialogTest : public InsertTest {
protected:
    void SetUp() override {
        InsertTest::SetUp();
        openNewDatabase();
        // Two text columns and two date columns give each combo box two entries to choose from.
        // The INTEGER column belongs in neither list, so the counts of 2 checked below would rise
        // if it were let in.
        db().ExecuteSQL(
            QStringLiteral("CREATE TABLE [Talks] ([Congregation] VARCHAR(50), [Speaker] VARCHAR(50), "
                           "[Talk Date] DATETIME, [Other Date] DATETIME, [Number] INTEGER)"));
    }
    // Opens the dialog on the table, pre-filled as a re-edit when asked.
    void prepare(CControlPanelCongMeetTimeDlg& dialog, const char* congregation, const char* date) {
        // Table and database go in before the old arguments and before show(). The test for a
        // missing field finds its warning as soon as this helper returns, and that warning names
        // the table.
        dialog.SetLoopTable(QStringLiteral("Talks"));
        dialog.SetDatabase(&db());
        // A null congregation means a fresh insert, where the button reads Insert instead of
        // Update. The date is read only in this branch, so both arguments have to be given
        // together.
        if (congregation)
            dialog.InitFromScriptCommand(QString::fromLatin1(congregation), QString::fromLatin1(date));
        dialog.show();
    }
};

TEST_F(MeetTimeDialogTest, ReEditedArgumentsShowTheirFieldsOrVariables) {
    // The local congregation is recognised with or without its own quotes, and both forms are
    // written back with one pair of quotes. The last row uses the second field of each kind, so a
    // dialog that fell back to the first entries would fail.
    const struct {
        const char* congregation;
        const char* date;
        bool local;
        bool variable;
        const char* writes;
    } cases[] = {
        {"\"$LocalCong\"", "Talk Date", true, false, "CONG_MEET_TIME \"$LocalCong\" \"Talk Date\"\r\n"},
        {"$LocalCong", "$NextYear", true, true, "CONG_MEET_TIME \"$LocalCong\" \"$NextYear\"\r\n"},
        {"Speaker", "Other Date", false, false, "CONG_MEET_TIME \"Speaker\" \"Other Date\"\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writes);
        CControlPanelCongMeetTimeDlg dialog;
        prepare(dialog, c.congregation, c.date);
        EXPECT_EQ(meetTimeChild<QCheckBox>(dialog, "useLocalCong").isChecked(), c.local);
        EXPECT_EQ(meetTimeChild<QComboBox>(dialog, "congregations").isEnabled(), !c.local);
        EXPECT_EQ(meetTimeChild<QCheckBox>(dialog, "useVariable").isChecked(), c.variable);
        // The variable list and the date list take turns: exactly one is visible. isVisible() is
        // true only inside a shown dialog, which is why prepare() calls show().
        EXPECT_EQ(meetTimeChild<QComboBox>(dialog, "variables").isVisible(), c.variable);
        EXPECT_EQ(meetTimeChild<QComboBox>(dialog, "dates").isVisible(), !c.variable);
        EXPECT_EQ(meetTimeChild<QPushButton>(dialog, "ok").text(), QStringLiteral("Update"));
        dialog.accept();
        EXPECT_EQ(meetTimeWritten(dialog), QString::fromLatin1(c.writes));
    }
    // Messages add up over the loop, so this one check covers every case.
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(MeetTimeDialogTest, AFieldTheTableLacksIsReportedAndTheFirstTaken) {
    CControlPanelCongMeetTimeDlg dialog;
    // Only the first argument is missing from the table; Talk Date exists, so exactly one message
    // is expected.
    prepare(dialog, "Gone", "Talk Date");
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 12190);
    EXPECT_TRUE(messages().requests()[0].text.contains(QStringLiteral("<Gone>")));
    EXPECT_TRUE(messages().requests()[0].text.contains(QStringLiteral("<Talks>")));
    auto& congregations = meetTimeChild<QComboBox>(dialog, "congregations");
    // Still two entries: the unknown name was not added to the list as an extra choice.
    EXPECT_EQ(congregations.count(), 2);
    EXPECT_EQ(congregations.currentText(), QStringLiteral("Congregation"));
    EXPECT_EQ(meetTimeChild<QComboBox>(dialog, "dates").count(), 2);
    dialog.accept();
    // Accepting without touching anything writes the fallback field, so the old name Gone is lost
    // from the line.
    EXPECT_EQ(meetTimeWritten(dialog), QStringLiteral("CONG_MEET_TIME \"Congregation\" \"Talk Date\"\r\n"));
}

TEST_F(MeetTimeDialogTest, TheLocalCongregationAndAVariableCanBeChosen) {
    CControlPanelCongMeetTimeDlg dialog;
    prepare(dialog, nullptr, nullptr);
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_EQ(meetTimeChild<QPushButton>(dialog, "ok").text(), QStringLiteral("Insert"));
    meetTimeChild<QCheckBox>(dialog, "useLocalCong").click();
    EXPECT_FALSE(meetTimeChild<QComboBox>(dialog, "congregations").isEnabled());
    auto& dates = meetTimeChild<QComboBox>(dialog, "dates");
    dates.setCurrentIndex(dates.findText(QStringLiteral("Talk Date")));
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it to imitate one.
    Q_EMIT dates.activated(dates.currentIndex());
    SaveScreenshot(dialog, QStringLiteral("MeetTimeDialog.png"));
    meetTimeChild<QCheckBox>(dialog, "useVariable").click();
    EXPECT_TRUE(meetTimeChild<QComboBox>(dialog, "variables").isVisible());
    EXPECT_EQ(meetTimeChild<QComboBox>(dialog, "variables").currentText(), QStringLiteral("$Today"));
    // Unticking goes back to the date list, and the line written below holds the Talk Date picked
    // earlier, not $Today.
    meetTimeChild<QCheckBox>(dialog, "useVariable").click();
    dialog.accept();
    EXPECT_EQ(meetTimeWritten(dialog), QStringLiteral("CONG_MEET_TIME \"$LocalCong\" \"Talk Date\"\r\n"));
}

TEST_F(MeetTimeDialogTest, OutsideALoopNothingIsInsertedAndInsideTheLineComesBack) {
    newScript(QStringLiteral("Meetings"));
    paste(QStringLiteral(
        "TEXT \"x\"\r\nLOOP FROM Talks\r\nCONG_MEET_TIME \"$LocalCong\" \"Talk Date\"\r\nEND_LOOP\r\n"));
    const QStringList before = lineTexts();
    dlg().SelectLines({0});
    insert().RunCommand(ScriptInsertCommand::MeetTime);
    EXPECT_EQ(messageIds(), QList<int>{32798});
    EXPECT_EQ(lineTexts(), before);

    // The handler must be registered before the edit below, because it is what checks and accepts
    // the dialog that the edit opens.
    onDialog<CControlPanelCongMeetTimeDlg>([](CControlPanelCongMeetTimeDlg& dialog) {
        EXPECT_TRUE(meetTimeChild<QCheckBox>(dialog, "useLocalCong").isChecked());
        dialog.accept();
    });
    dlg().SelectLines({2});
    insert().OnEditScriptCommand(dlg().LineCommand(2));
    // Trimming keeps the comparison independent of any indentation the line has inside the loop.
    EXPECT_EQ(lineTexts().at(2).trimmed(), QStringLiteral("CONG_MEET_TIME \"$LocalCong\" \"Talk Date\""));
    // The list still holds only the id from the refused insert, so editing inside the loop raised
    // no message.
    EXPECT_EQ(messageIds(), QList<int>{32798});
}
