/*
 * Drives the find, edit, number and popup dialogs through their own widgets and checks what they
 * accept, refuse and hand back. Dialogs whose outcome matters are opened with show() rather than
 * run modally, so the test keeps control: a refused entry leaves the dialog visible, an accepted
 * one closes it with IDOK. Widgets are reached by object name or through the button box, so
 * renaming one in a dialog breaks these tests. Message boxes and help launches end up in the
 * fixture's recorders, which also lets a test check that no message appeared. Each table row gets
 * a fresh dialog, so no entry carries over to the next.
 */
#include "DBFindDlg.h"
#include "EditDlg.h"
#include "GetNumberDlg.h"
#include "PopupDlg.h"
#include "TestEnvironment.h"
#include "UiTestHelpers.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Finds a widget by type and object name. A miss is recorded with the name looked for; ASSERT_NE
// cannot be used here because it returns without a value.
template <typename T> T* child(QWidget& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Goes by the standard button, not by an object name, so the dialog must hold a QDialogButtonBox
// with an OK button.
QPushButton* okButton(QDialog& dialog) {
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}
} // namespace

class CommonDialogsTest : public AppTest {};

TEST_F(CommonDialogsTest, FindStartsOnTheFirstKindAllowed) {
    const struct {
        bool text, number, date;
        // The kind expected at the start, numbered as GetFindType() returns it: 0 text, 1 number,
        // 2 date. With text off and number and date on, the first one left is 1.
        int kind;
    } cases[] = {
        {true, true, true, 0}, {false, true, true, 1}, {false, false, true, 2}, {true, false, true, 0}};
    for (const auto& c : cases) {
        CDBFindDlg dialog;
        dialog.EnableTextSearch(c.text);
        dialog.EnableNumberSearch(c.number);
        dialog.EnableDateSearch(c.date);
        dialog.show();
        EXPECT_EQ(child<QRadioButton>(dialog, "findTextChoice")->isEnabled(), c.text);
        EXPECT_EQ(child<QRadioButton>(dialog, "findNumberChoice")->isEnabled(), c.number);
        EXPECT_EQ(child<QRadioButton>(dialog, "findDateChoice")->isEnabled(), c.date);
        EXPECT_EQ(child<QLineEdit>(dialog, "findText")->isEnabled(), c.kind == 0);
        EXPECT_EQ(child<QLineEdit>(dialog, "findNumber")->isEnabled(), c.kind == 1);
        EXPECT_EQ(child<QDateTimeEdit>(dialog, "findDate")->isEnabled(), c.kind == 2);
        EXPECT_EQ(child<QComboBox>(dialog, "matchList")->isEnabled(), c.kind != 2);
        // A date search has the match list disabled at entry 0. Text and number searches start on
        // entry 1.
        EXPECT_EQ(child<QComboBox>(dialog, "matchList")->currentIndex(), c.kind == 2 ? 0 : 1);
        dialog.accept();
        // The text field is still empty, so accept() is refused and there is no result to check.
        // The number and date fields start with usable values and close the dialog.
        if (c.kind == 0) {
            EXPECT_TRUE(dialog.isVisible()) << "an empty text keeps the dialog open";
            continue;
        }
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(dialog.GetFindType(), c.kind);
    }
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(CommonDialogsTest, FindDateIsShownInItsPictureAndStartsToday) {
    CDBFindDlg dialog;
    dialog.EnableTextSearch(false);
    dialog.EnableNumberSearch(false);
    dialog.show();
    auto* date = child<QDateTimeEdit>(dialog, "findDate");
    EXPECT_EQ(date->displayFormat(), QStringLiteral("MMMM dd yyyy"));
    // The text can be a constant because the fixture gives the program a fixed clock. MMMM is the
    // month's name in the current locale, so an English one is expected.
    EXPECT_EQ(date->text(), QStringLiteral("March 09 2024"));
    date->setDate(QDate(2024, 12, 25));
    dialog.accept();
    EXPECT_EQ(dialog.GetFindDate().date(), QDate(2024, 12, 25));
    EXPECT_EQ(dialog.GetMatchMode(), 0);
}

// The two kinds of refusal differ. 0 and 10000 are integers outside the range and keep the dialog
// open without a message. 99999999999 does not fit a 32-bit int and an empty field holds no
// number, so both bring up "Enter an integer."
TEST_F(CommonDialogsTest, FindNumberFrom1To9999) {
    const struct {
        const char* typed;
        bool accepted;
        bool message;
    } cases[] = {
        {"0", false, false},     {"1", true, false},           {"9999", true, false},
        {"10000", false, false}, {"99999999999", false, true}, {"", false, true},
    };
    for (const auto& c : cases) {
        // The recorder belongs to the fixture and lasts for the whole test, so it is emptied to
        // count this row's messages only.
        messages().clear();
        CDBFindDlg dialog;
        dialog.show();
        child<QRadioButton>(dialog, "findNumberChoice")->click();
        auto* number = child<QLineEdit>(dialog, "findNumber");
        EXPECT_EQ(number->text(), QStringLiteral("1"));
        number->setText(QString::fromLatin1(c.typed));
        child<QPushButton>(dialog, "findButton")->click();
        EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.typed;
        EXPECT_EQ(messages().requests().size(), c.message ? 1 : 0) << c.typed;
        if (c.message) {
            EXPECT_EQ(messages().requests().first().text, QStringLiteral("Enter an integer."));
        }
        if (c.accepted) {
            EXPECT_EQ(dialog.GetFindType(), 1);
            EXPECT_EQ(dialog.GetFindNumber(), QString::fromLatin1(c.typed).toInt());
        }
    }
}

TEST_F(CommonDialogsTest, FindTextWithItsMatchRule) {
    CDBFindDlg dialog;
    dialog.show();
    typeText(child<QLineEdit>(dialog, "findText"), QStringLiteral("Smith"));
    child<QComboBox>(dialog, "matchList")->setCurrentIndex(2);
    child<QPushButton>(dialog, "findButton")->click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.GetFindType(), 0);
    EXPECT_EQ(dialog.GetFindText(), QStringLiteral("Smith"));
    EXPECT_EQ(dialog.GetMatchMode(), 2);
}

TEST_F(CommonDialogsTest, FindAndEditOpenTheirHelp) {
    CDBFindDlg find;
    find.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->click();
    CEditDlg edit;
    // The key event goes straight to the dialog, which therefore need not be shown or have the
    // focus. The Help button and F1 are two ways to the same launcher, and the launches are
    // checked in the order they were made.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&edit, &f1);
    ASSERT_EQ(launcher().launches().size(), 2);
    EXPECT_TRUE(launcher().launches()[0].target.endsWith(QStringLiteral("zvq-find-entries.html")));
    EXPECT_TRUE(launcher().launches()[1].target.endsWith(QStringLiteral("zvq-edit-entries.html")));
}

// Characters that are not letters are dropped and the rest is put in capitals before the limit of
// two applies: "ab1c" loses the 1 and then the c. Capitals can be longer than what was typed: "ß"
// becomes "SS" and just fits, but after "a" it would make three letters, so it is left out whole
// and "A" remains.
TEST_F(CommonDialogsTest, EditSecondFieldTakesTwoCapitalLetters) {
    const struct {
        const char* typed;
        const char* code;
    } cases[] = {
        {"ab1c", "AB"}, {"a b", "AB"}, {"Zq", "ZQ"}, {"é", "É"}, {"ß", "SS"}, {"aß", "A"}, {"12-", ""},
    };
    for (const auto& c : cases) {
        CEditDlg dialog;
        dialog.SetShowSecondField(true);
        dialog.show();
        auto* code = child<QLineEdit>(dialog, "secondValue");
        EXPECT_TRUE(code->isVisible());
        typeText(code, QString::fromUtf8(c.typed));
        EXPECT_EQ(code->text(), QString::fromUtf8(c.code)) << c.typed;
    }
}

TEST_F(CommonDialogsTest, EditOkNeedsEveryShownField) {
    CEditDlg dialog;
    dialog.SetShowSecondField(true);
    // Caption and prompt are given as string ids; 5009 must give "Memo" and 5010 "Coordinator".
    dialog.SetCaption(5009);
    dialog.SetPrompt(5010);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Memo"));
    EXPECT_EQ(child<QLabel>(dialog, "prompt")->text(), QStringLiteral("Coordinator"));
    EXPECT_FALSE(okButton(dialog)->isEnabled());
    typeText(child<QLineEdit>(dialog, "value"), QStringLiteral("talks"));
    EXPECT_FALSE(okButton(dialog)->isEnabled());
    typeText(child<QLineEdit>(dialog, "secondValue"), QStringLiteral("t"));
    EXPECT_TRUE(okButton(dialog)->isEnabled());
    child<QLineEdit>(dialog, "value")->clear();
    EXPECT_FALSE(okButton(dialog)->isEnabled());
    // A disabled button does not stop accept() from being called, so the dialog has to make the
    // same check there.
    dialog.accept(); // Enter with OK disabled
    EXPECT_TRUE(dialog.isVisible());

    typeText(child<QLineEdit>(dialog, "value"), QStringLiteral("public talks"));
    okButton(dialog)->click();
    EXPECT_EQ(dialog.result(), IDOK);
    // Each word of the main value comes back with a capital, and the second value in capitals,
    // whatever the case typed.
    EXPECT_EQ(dialog.GetValue(), QStringLiteral("Public Talks"));
    EXPECT_EQ(dialog.GetSecondValue(), QStringLiteral("T"));
}

TEST_F(CommonDialogsTest, EditMainFieldRefusesFileNameCharacters) {
    CEditDlg dialog;
    dialog.SetRefuseFileNameChars(true);
    dialog.SetValue(QStringLiteral("Report"));
    dialog.show();
    EXPECT_FALSE(child<QLineEdit>(dialog, "secondValue")->isVisible());
    auto* value = child<QLineEdit>(dialog, "value");
    EXPECT_EQ(value->text(), QStringLiteral("Report"));
    // The nine characters between the space and 2024 are refused one by one; the space and the
    // digits still go in after "Report".
    typeText(value, QStringLiteral(" \\/:*?\"<>|2024"));
    EXPECT_EQ(value->text(), QStringLiteral("Report 2024"));
}

// Both limits are themselves allowed: 1 and 12 pass, 0 and 13 do not. NoLimit opens one side only,
// so with no lower limit and an upper one of 3, a 4 is still refused. In the first two rows the
// limits are not used, because SetLimits is not called.
TEST_F(CommonDialogsTest, NumberWithinItsLimits) {
    const struct {
        const char* what;
        bool setLimits;
        int lower, upper;
        const char* typed;
        bool accepted;
    } cases[] = {
        {"no limits set: 0", false, 0, 0, "0", true},
        {"no limits set: large", false, 0, 0, "123456", true},
        {"1 to 12: 0", true, 1, 12, "0", false},
        {"1 to 12: 13", true, 1, 12, "13", false},
        {"1 to 12: 1", true, 1, 12, "1", true},
        {"1 to 12: 12", true, 1, 12, "12", true},
        {"no upper limit", true, 5, CGetNumberDlg::NoLimit, "99999", true},
        {"no lower limit", true, CGetNumberDlg::NoLimit, 3, "4", false},
    };
    for (const auto& c : cases) {
        CGetNumberDlg dialog;
        dialog.SetTitle(QStringLiteral("Go To Page"));
        if (c.setLimits) dialog.SetLimits(c.lower, c.upper);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Go To Page"));
        auto* number = child<QLineEdit>(dialog, "number");
        EXPECT_EQ(number->text(), QStringLiteral("0"));
        // The field starts with "0". Selecting it makes the typed digits replace it instead of
        // joining it.
        number->selectAll();
        typeText(number, QString::fromLatin1(c.typed));
        okButton(dialog)->click();
        EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(dialog.GetNumber(), QString::fromLatin1(c.typed).toInt()) << c.what;
        }
    }
    // Numbers outside the limits are refused without a message box.
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(CommonDialogsTest, NumberFieldTakesDigitsOnly) {
    CGetNumberDlg dialog;
    dialog.show();
    auto* number = child<QLineEdit>(dialog, "number");
    number->selectAll();
    // The minus sign is dropped like the letter, so a negative number cannot be typed.
    typeText(number, QStringLiteral("-4a2"));
    EXPECT_EQ(number->text(), QStringLiteral("42"));
}

TEST_F(CommonDialogsTest, PopupListsTheStringsSorted) {
    CPopupDlg empty;
    empty.show();
    EXPECT_EQ(child<QListWidget>(empty, "strings")->count(), 0);

    const QStringList strings{QStringLiteral("Pear"), QStringLiteral("apple"), QStringLiteral("Fig")};
    CPopupDlg dialog;
    // The dialog is given a pointer to the list, so strings is declared first and outlives it.
    dialog.SetStrings(&strings);
    dialog.show();
    auto* list = child<QListWidget>(dialog, "strings");
    ASSERT_EQ(list->count(), 3);
    // The order ignores case. Sorting by character code would put "apple" last, since capitals
    // come before small letters.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("apple"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Pear"));
    okButton(dialog)->click();
    EXPECT_EQ(dialog.result(), IDOK);
}
