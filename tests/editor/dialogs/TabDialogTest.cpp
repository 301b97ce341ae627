/*
 * Checks the tab command in two layers: the text function that turns a TabSettings into a TAB
 * line, and the dialog that gathers those settings. The first test feeds the function directly
 * under two locales, because script text must not depend on the user's decimal sign. The others
 * work the radio buttons and edit boxes, check which are enabled, and read the line after
 * accept(). The last one edits pasted lines through the script editor and looks at the dialog
 * while it is open.
 */
#include "ControlPanelTabDlg.h"
#include "InsertFixture.h"
#include "Screenshot.h"
#include "ScriptCommand.h"
#include "TextCommandTexts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace {
QString tabWritten(CControlPanelTabDlg& dialog) {
    QString text;
    dialog.GetScriptCommand(text);
    return text;
}
template <class Widget> Widget& tabChild(QWidget& dialog, const char* name) {
    auto* found = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
}
// Restores the default locale the test changed.
struct DefaultLocale {
    // A default-constructed QLocale is a copy of the current default, so the guard must be
    // declared before the test calls setDefault(). Its destructor puts the old locale back even
    // when an assertion leaves the test early.
    QLocale saved;
    ~DefaultLocale() { QLocale::setDefault(saved); }
};
} // namespace

using TabDialogTest = InsertTest;
using TextCommandTexts::TabSettings;

TEST_F(TabDialogTest, WritesEachPositionFormAndClampedSizes) {
    const struct {
        bool setSize;
        int sizeKind;
        // Sizes are brought into range, not refused: 1 stop becomes 2, 250 mm becomes 200, and
        // 0.05 percent becomes 0.10. The default size ignores its value, so the 7 appears nowhere.
        double value;
        bool absolute;
        // Alignment counts only for absolute tabs, where the arrows express it: =2> is left, <=12
        // is right and <=3> is centred. The relative row with right alignment still writes plain
        // *4.
        int alignment;
        int position;
        const char* expression;
        const char* writes;
    } cases[] = {
        {false, 0, 0, false, TabSettings::Left, 1, "", "TAB *1\r\n"},
        {false, 0, 0, false, TabSettings::Right, 4, "", "TAB *4\r\n"},
        {false, 0, 0, true, TabSettings::Left, 2, "", "TAB =2>\r\n"},
        {false, 0, 0, true, TabSettings::Right, 12, "", "TAB <=12\r\n"},
        {false, 0, 0, true, TabSettings::Centre, 3, "", "TAB <=3>\r\n"},
        {false, 0, 0, true, TabSettings::Centre, 3, "$col", "TAB <=$col>\r\n"},
        {true, TabSettings::Default, 7, false, 0, 1, "", "TAB SET DEFAULT\r\n"},
        {true, TabSettings::Stops, 1, false, 0, 1, "", "TAB SET 2\r\n"},
        {true, TabSettings::Millimetres, 250, false, 0, 1, "", "TAB SET 200 mm\r\n"},
        {true, TabSettings::Percent, 0.05, false, 0, 1, "", "TAB SET 0.10 %\r\n"},
        {true, TabSettings::Percent, 12.5, false, 0, 1, "", "TAB SET 12.50 %\r\n"},
    };
    DefaultLocale restore;
    // German uses a decimal comma, yet both passes expect the same text with a point, such as
    // 12.50.
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::German)}) {
        QLocale::setDefault(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.writes);
            TabSettings settings;
            settings.setSize = c.setSize;
            settings.sizeKind = c.sizeKind;
            settings.sizeValue = c.value;
            settings.absolute = c.absolute;
            settings.alignment = c.alignment;
            settings.position = c.position;
            settings.expression = QString::fromLatin1(c.expression);
            // An expression that is not empty takes the place of the number: position 3 with $col
            // gives <=$col>.
            settings.useExpression = !settings.expression.isEmpty();
            EXPECT_EQ(TextCommandTexts::TabCommand(settings), QString::fromLatin1(c.writes));
        }
    }
}

TEST_F(TabDialogTest, ANewDialogWritesOneRelativeTabAndRelativeDisablesTheAlignment) {
    CControlPanelTabDlg dialog;
    dialog.show();
    EXPECT_TRUE(tabChild<QRadioButton>(dialog, "relative").isChecked());
    // A relative tab has no alignment, so those buttons stay disabled until absolute is chosen.
    // The size box is disabled as well, because no size is being set.
    EXPECT_FALSE(tabChild<QRadioButton>(dialog, "left").isEnabled());
    EXPECT_FALSE(tabChild<QLineEdit>(dialog, "value").isEnabled());
    tabChild<QRadioButton>(dialog, "absolute").click();
    EXPECT_TRUE(tabChild<QRadioButton>(dialog, "right").isEnabled());
    // Going back must disable the alignment again, and the detour must leave the default of one
    // relative tab unchanged.
    tabChild<QRadioButton>(dialog, "relative").click();
    EXPECT_FALSE(tabChild<QRadioButton>(dialog, "right").isEnabled());
    SaveScreenshot(dialog, QStringLiteral("InsertTabDialog.png"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), int(IDOK));
    EXPECT_EQ(tabWritten(dialog), QStringLiteral("TAB *1\r\n"));
}

TEST_F(TabDialogTest, TypedSizesTakeEitherDecimalSignAndBadValuesKeepTheDialogOpen) {
    DefaultLocale restore;
    // Set before the dialog is built, so that it works under the decimal comma from the start.
    QLocale::setDefault(QLocale(QLocale::German));
    CControlPanelTabDlg dialog;
    dialog.show();
    tabChild<QRadioButton>(dialog, "setSize").click();
    tabChild<QRadioButton>(dialog, "sizePercent").click();
    EXPECT_TRUE(tabChild<QLineEdit>(dialog, "value").isEnabled());
    // Not a number, so accept() records the first message and leaves the dialog open.
    tabChild<QLineEdit>(dialog, "value").setText(QStringLiteral("x"));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    // The bad x is still in the value box, yet the second message is about the position. The
    // position is therefore checked first, and it is checked even while a size is being set.
    tabChild<QLineEdit>(dialog, "position").setText(QStringLiteral("300"));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(messages().requests().size(), 2);
    EXPECT_EQ(messages().requests()[0].stringId, 61713);
    EXPECT_EQ(messages().requests()[1].stringId, 61718);
    tabChild<QLineEdit>(dialog, "position").setText(QStringLiteral("3"));
    // The comma is read as the decimal sign, and the script line gets a point and two decimals.
    tabChild<QLineEdit>(dialog, "value").setText(QStringLiteral("12,5"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), int(IDOK));
    EXPECT_EQ(tabWritten(dialog), QStringLiteral("TAB SET 12.50 %\r\n"));
}

TEST_F(TabDialogTest, ReEditedTabLinesShowTheirSettingsAndComeBackUnchanged) {
    newScript(QStringLiteral("Tabs"));
    paste(QStringLiteral(
        "TAB 61\r\nTAB *$col\r\nTAB =5>\r\nTAB *2\r\nTAB SET DEFAULT\r\nTAB <=7\r\nTAB SET 20 mm\r\n"));
    // A bare number such as TAB 61 opens as an absolute tab with an expression and comes back in
    // the longer form =61>. The other lines return exactly as they were.
    const struct {
        int line;
        bool expression;
        const char* radio;
        // A value of -1 means the slider is not checked, as for expressions and size settings,
        // where no plain position is given.
        int slider;
        const char* result;
    } cases[] = {
        {0, true, "absolute", -1, "TAB =61>"},
        {1, true, "relative", -1, "TAB *$col"},
        {2, false, "absolute", 5, "TAB =5>"},
        {3, false, "relative", 2, "TAB *2"},
        {4, false, "sizeDefault", -1, "TAB SET DEFAULT"},
        {5, false, "right", 7, "TAB <=7"},
        {6, false, "sizeMillimetres", -1, "TAB SET 20 mm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // Capturing the case by reference works because the dialog opens and closes inside the
        // edit call of the same loop pass.
        onDialog<CControlPanelTabDlg>([&c](CControlPanelTabDlg& dialog) {
            EXPECT_EQ(tabChild<QCheckBox>(dialog, "useExpression").isChecked(), c.expression);
            EXPECT_TRUE(tabChild<QRadioButton>(dialog, c.radio).isChecked());
            if (c.slider >= 0) {
                EXPECT_EQ(tabChild<QSlider>(dialog, "slider").value(), c.slider);
            }
            // For a size line two radio buttons are on at once, the one for setting a size and the
            // one for its kind, so they must be in separate groups. The default size needs no
            // number, hence the disabled box.
            if (c.line == 4) {
                EXPECT_TRUE(tabChild<QRadioButton>(dialog, "setSize").isChecked());
                EXPECT_FALSE(tabChild<QLineEdit>(dialog, "value").isEnabled());
            }
            EXPECT_EQ(tabChild<QPushButton>(dialog, "ok").text(), QStringLiteral("Update"));
            dialog.accept();
        });
        dlg().SelectLines({c.line});
        insert().OnEditScriptCommand(dlg().LineCommand(c.line));
        EXPECT_EQ(lineTexts().at(c.line), QString::fromLatin1(c.result));
    }
}
