/*
 * Tests the expression editor by moving the caret, typing keys and clicking controls, then reading
 * the expression box and the controls back. The fixture owns one dialog at a time: open creates
 * and shows it, and the helpers use it, so open has to come first in a test. Much depends on where
 * the caret stands, since the word or variable there decides what is replaced, which format is
 * shown and whether Apply has work to do. The last test calls the rules directly, without a
 * dialog.
 */
#include "ExpressionEditorDlg.h"
#include "ExpressionEditorRules.h"
#include "Screenshot.h"
#include "TestEnvironment.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

class ExpressionEditorTest : public AppTest {
protected:
    void TearDown() override {
        // The dialog goes before the base class tears down the application state under it.
        m_dialog.reset();
        AppTest::TearDown();
    }
    CExpressionEditorDlg& open(const QString& expression) {
        m_dialog = std::make_unique<CExpressionEditorDlg>();
        // The expression is set before the dialog is shown, and pending events run before the test
        // touches the controls.
        m_dialog->m_strExpression = expression;
        m_dialog->show();
        settle();
        return *m_dialog;
    }
    static void settle() {
        // Several passes, because handling one event can post another.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QLineEdit& box() { return *m_dialog->findChild<QLineEdit*>(QStringLiteral("expression")); }
    template <class Widget> Widget& control(const char* name) {
        auto* found = m_dialog->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // The caret to the position, and the controls brought in line as after a click.
    void caretTo(int position) {
        // Setting the position from code is not a click, so the sync has to be called by hand.
        box().setCursorPosition(position);
        m_dialog->SyncWithCaret();
    }
    void clickRadio(const char* name) { control<QRadioButton>(name).click(); }

    std::unique_ptr<CExpressionEditorDlg> m_dialog;
};

TEST_F(ExpressionEditorTest, ACharacterTheLanguageLacksIsUndoneOutsideQuotesOnly) {
    open(QStringLiteral("$a + \"x"));
    box().setFocus();
    // Position 2 is just behind $a, outside the quotes, so the semicolon is taken out again. At
    // the end of the text the quote is still open and the same key is kept.
    box().setCursorPosition(2);
    QTest::keyClick(&box(), Qt::Key_Semicolon);
    EXPECT_EQ(box().text(), QStringLiteral("$a + \"x"));
    box().setCursorPosition(int(box().text().size()));
    QTest::keyClick(&box(), Qt::Key_Semicolon);
    EXPECT_EQ(box().text(), QStringLiteral("$a + \"x;"));
    QTest::keyClicks(&box(), QStringLiteral("\" & $b"));
    EXPECT_EQ(box().text(), QStringLiteral("$a + \"x;\" & $b"));
}

TEST_F(ExpressionEditorTest, AChosenVariableTakesThePlaceOfTheOneAtTheCaretAndKeepsItsFormat) {
    open(QStringLiteral("$Sum#LONGDATE + 1"));
    auto& variables = control<QComboBox>("variables");
    variables.addItem(QStringLiteral("Total"));
    const int total = variables.findText(QStringLiteral("Total"));
    caretTo(2);
    variables.setCurrentIndex(total);
    // Qt emits activated only for a choice made by the user, so setting the index is not enough
    // and the signal is sent here.
    Q_EMIT variables.activated(total);
    EXPECT_EQ(box().text(), QStringLiteral("$Total#LONGDATE + 1"));
    // On a number it goes in at the caret.
    caretTo(int(box().text().size()) - 1);
    // The text is now 19 characters long and the caret is at 18, right before the 1. The variable
    // is put in front of the number and does not replace it.
    Q_EMIT variables.activated(total);
    EXPECT_EQ(box().text(), QStringLiteral("$Total#LONGDATE + $Total1"));
}

TEST_F(ExpressionEditorTest, ApplyPutsTheChosenDateFormatOnTheVariable) {
    open(QStringLiteral("$d"));
    caretTo(1);
    auto& apply = control<QPushButton>("apply");
    EXPECT_FALSE(apply.isEnabled());
    const struct {
        const char* format;
        const char* kind;
        const char* result;
    } steps[] = {
        {"formatAsDate", "shortDate", "$d#SHORTDATE"},
        {"formatAsDate", "longDate", "$d#LONGDATE"},
        {"noFormatting", nullptr, "$d"},
        {"formatAsDate", "customDate", "$d#CUSTOMDATE[%#d %B %Y]"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.result);
        clickRadio(step.format);
        if (step.kind) clickRadio(step.kind);
        EXPECT_TRUE(apply.isEnabled());
        apply.click();
        EXPECT_EQ(box().text(), QString::fromLatin1(step.result));
        // Once applied, the choice matches the variable again and Apply turns itself off.
        EXPECT_FALSE(apply.isEnabled());
    }
    SaveScreenshot(*m_dialog, QStringLiteral("ExpressionEditor.png"));
}

TEST_F(ExpressionEditorTest, TheCaretShowsTheFunctionsOfItsWordOrTheFormatOfItsVariable) {
    open(QStringLiteral("DATE + $v#CUSTOMDATE[%d %b]"));
    caretTo(2);
    EXPECT_EQ(control<QLabel>("functionHelp").text(),
              QStringLiteral("date_add() date_part() date_subtract() "));
    EXPECT_TRUE(control<QRadioButton>("noFormatting").isChecked());
    // Position 9 is just behind $v and before the #, which still counts as being on the variable.
    caretTo(9);
    EXPECT_TRUE(control<QRadioButton>("formatAsDate").isChecked());
    EXPECT_TRUE(control<QRadioButton>("customDate").isChecked());
    EXPECT_EQ(control<QLineEdit>("customFormat").text(), QStringLiteral("%d %b"));
    // The same index that MatchingPreset gives for this format in the rules test.
    EXPECT_EQ(control<QComboBox>("presets").currentIndex(), 9);
    // The help line stays while the caret is on a variable.
    EXPECT_EQ(control<QLabel>("functionHelp").text(),
              QStringLiteral("date_add() date_part() date_subtract() "));
}

TEST_F(ExpressionEditorTest, OnlyClicksLeftAndRightBringTheControlsInLineWithTheCaret) {
    open(QStringLiteral("1 + $d#LONGDATE"));
    box().setFocus();
    EXPECT_TRUE(control<QRadioButton>("noFormatting").isChecked());
    QTest::keyClick(&box(), Qt::Key_End);
    // Events run before the check, so a sync that arrived late would be noticed as well.
    settle();
    EXPECT_TRUE(control<QRadioButton>("noFormatting").isChecked());
    QTest::keyClick(&box(), Qt::Key_Left);
    settle();
    EXPECT_TRUE(control<QRadioButton>("longDate").isChecked());
    EXPECT_TRUE(control<QRadioButton>("formatAsDate").isChecked());
}

TEST(ExpressionEditorRulesTest, PresetsMatchTheirFormatsAndTheTypingFilterLooksBeforeTheCaret) {
    EXPECT_EQ(ExpressionEditorRules::MatchingPreset(QStringLiteral("%d %b")), 9);
    EXPECT_EQ(ExpressionEditorRules::MatchingPreset(QStringLiteral("#%Y %m %d#")), 12);
    EXPECT_EQ(ExpressionEditorRules::MatchingPreset(QString()), 0);
    // The character just before the position is judged: at 2 it is the semicolon, at 1 it is the
    // a. In the quoted text, position 4 follows the closing quote, which is allowed.
    EXPECT_FALSE(ExpressionEditorRules::IsTypingAllowed(QStringLiteral("a;b"), 2));
    EXPECT_TRUE(ExpressionEditorRules::IsTypingAllowed(QStringLiteral("a;b"), 1));
    EXPECT_TRUE(ExpressionEditorRules::IsTypingAllowed(QStringLiteral("\"a;\""), 4));
}
