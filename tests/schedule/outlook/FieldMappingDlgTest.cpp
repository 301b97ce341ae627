/*
 * Checks the dialog that picks phone columns, reminders and privacy for the Outlook export. Tests
 * store settings or operate the widgets by object name, then look at the columns the dialog
 * reports and at the settings it leaves behind. One test opens it from the send dialog, to see
 * which values that dialog takes over after Cancel and after OK.
 */
#include "LabelSettings.h"
#include "OutlookDlgFixture.h"
#include "Screenshot.h"

namespace {
class FieldMappingDlgTest : public SendOutlookTest {
protected:
    void store(const char* name, int value) {
        app().SetNumberSetting(QStringLiteral("ZVImporter"), QString::fromLatin1(name), value);
    }
    static QComboBox* combo(QWidget& dialog, const char* name) {
        return dialog.findChild<QComboBox*>(QString::fromLatin1(name));
    }
};

// The choice is a position in the named list. The other three numbers are the columns expected
// from GetPhoneColumns, with 0 for a list that sends nothing.
struct PhoneCase {
    const char* list;
    int choice;
    int speaker, coordinator, congregation;
};

TEST_F(FieldMappingDlgTest, ChoicesBecomeColumnsOfTheTalkQueries) {
    // The same position means a different column in each list: position 6 gives 7 for the speaker,
    // 21 for the coordinator and 9 for the congregation.
    const PhoneCase cases[] = {
        {"speakerPhone", 6, 7, 0, 0},       {"coordinatorPhone", 2, 0, 23, 0},
        {"congregationPhone", 5, 0, 0, 15}, {"speakerPhone", 1, 16, 0, 0},
        {"coordinatorPhone", 6, 0, 21, 0},  {"congregationPhone", 6, 0, 0, 9},
        {"congregationPhone", 0, 0, 0, 0},
    };
    for (const PhoneCase& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + std::to_string(c.choice));
        CFieldMappingDlg dialog(app());
        dialog.show();
        combo(dialog, c.list)->setCurrentIndex(c.choice);
        dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        // The start value of -1 is no expected result, so an output that is left unset fails the
        // test.
        int speaker = -1, coordinator = -1, congregation = -1;
        dialog.GetPhoneColumns(speaker, coordinator, congregation);
        EXPECT_EQ(speaker, c.speaker);
        EXPECT_EQ(coordinator, c.coordinator);
        EXPECT_EQ(congregation, c.congregation);
        // OK has stored the choice, and the next dialog would start from it. Without this reset
        // the speaker's 7 would still be there when the coordinator's case expects 0.
        for (const char* name : {"SpeakerPhone", "CoordPhone", "CongPhone"})
            store(name, 0);
    }
}

TEST_F(FieldMappingDlgTest, AStoredNotesChoiceShowsTheNotesLabel) {
    store("CongPhone", 6);
    CFieldMappingDlg dialog(app());
    dialog.show();
    EXPECT_EQ(combo(dialog, "congregationPhone")->currentText(),
              GetNotesLabel(QStringLiteral("CongMem"), false));
    EXPECT_EQ(combo(dialog, "congregationPhone")->itemText(0), QStringLiteral("<Do not send>"));
    EXPECT_EQ(combo(dialog, "homeReminderList")->currentText(), QStringLiteral("1 Day"));
    // The columns follow from the stored choice as soon as the dialog is up; OK is not needed for
    // them.
    int speaker = 0, coordinator = 0, congregation = 0;
    dialog.GetPhoneColumns(speaker, coordinator, congregation);
    EXPECT_EQ(congregation, 9);
    SaveScreenshot(dialog, QStringLiteral("FieldMappingDlg.png"));
}

TEST_F(FieldMappingDlgTest, AClearedReminderDisablesItsListWhosePositionIsSaved) {
    CFieldMappingDlg dialog(app());
    dialog.show();
    // The list is set before its box is cleared, because clearing the box disables the list. Its
    // position is saved all the same.
    combo(dialog, "homeReminderList")->setCurrentIndex(9);
    dialog.findChild<QCheckBox*>(QStringLiteral("homeReminder"))->click();
    EXPECT_FALSE(combo(dialog, "homeReminderList")->isEnabled());
    EXPECT_TRUE(combo(dialog, "awayReminderList")->isEnabled());
    dialog.findChild<QCheckBox*>(QStringLiteral("privateSensitivity"))->click();
    dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    EXPECT_EQ(setting("SetHomeReminder"), 0);
    // The setting holds the list position, not the minutes. Position 9 stands for 10080 minutes,
    // which is 7 days of 1440.
    EXPECT_EQ(setting("ReminderHomeMins"), 9);
    EXPECT_EQ(setting("SetAwayReminder"), 1);
    EXPECT_EQ(setting("ReminderAwayMins"), 3);
    EXPECT_EQ(setting("PrivateSensitivity"), 1);
    EXPECT_EQ(CFieldMappingDlg::ReminderMinutes(9), 10080);
}

TEST_F(FieldMappingDlgTest, OptionsTakenOverOnOkOnly) {
    QList<int> before;
    QList<int> afterCancel;
    QList<int> afterOk;
    runDialog(
        [&](CSendOutlookDlg& dialog) {
            before = dialog.OptionValues();
            // The callback takes the place of the modal run: it operates the options dialog itself
            // and returns its result, which tells OnOptions whether to take the values over.
            dialog.runOptions = [](CFieldMappingDlg& options) {
                options.show();
                options.findChild<QComboBox*>(QStringLiteral("speakerPhone"))->setCurrentIndex(6);
                options.findChild<QCheckBox*>(QStringLiteral("privateSensitivity"))->click();
                options.reject();
                return options.result();
            };
            dialog.OnOptions();
            afterCancel = dialog.OptionValues();
            dialog.runOptions = [](CFieldMappingDlg& options) {
                options.show();
                options.findChild<QComboBox*>(QStringLiteral("speakerPhone"))->setCurrentIndex(6);
                options.findChild<QComboBox*>(QStringLiteral("awayReminderList"))->setCurrentIndex(0);
                options.findChild<QCheckBox*>(QStringLiteral("privateSensitivity"))->click();
                options.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
                return options.result();
            };
            dialog.OnOptions();
            afterOk = dialog.OptionValues();
        },
        true);
    EXPECT_EQ(before, (QList<int>{0, 0, 0, 3, 3, 1, 1, 0}));
    EXPECT_EQ(afterCancel, before);
    // The first value is the speaker's column, 7, and not the list position 6 that was chosen. The
    // fifth follows the away reminder list and the last the privacy box.
    EXPECT_EQ(afterOk, (QList<int>{7, 0, 0, 3, 0, 1, 1, 1}));
    // The options dialog stored its own, the closed send dialog nothing.
    EXPECT_EQ(setting("SpeakerPhone"), 6);
    // The send dialog was left through its title bar, so its own setting is still absent.
    EXPECT_EQ(setting("SpeakerPhoneIndex2"), -99);
}

TEST_F(FieldMappingDlgTest, CancelWritesNothing) {
    CFieldMappingDlg dialog(app());
    dialog.show();
    combo(dialog, "coordinatorPhone")->setCurrentIndex(3);
    dialog.findChild<QCheckBox*>(QStringLiteral("awayReminder"))->click();
    dialog.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    // The fallback of -99 shows that a name was never written, which a stored 0 would not.
    for (const char* name : {"SpeakerPhone", "CoordPhone", "CongPhone", "ReminderHomeMins",
                             "ReminderAwayMins", "SetHomeReminder", "SetAwayReminder", "PrivateSensitivity"})
        EXPECT_EQ(setting(name), -99) << name;
}
} // namespace
