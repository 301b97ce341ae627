/*
 * Checks how text from the text dialog becomes TEXT or PARAGRAPH script lines and how stored lines
 * come back for editing. Two tests feed tables of cases straight to the TextCommandTexts
 * functions, two drive the widgets of a dialog, and the last edits lines of a real script through
 * the insert commands. Where a call opens a modal dialog, the handler is queued with onDialog
 * first, because the call returns only after that dialog has closed.
 */
#include "ControlPanelTextDlg.h"
#include "ExpressionEditorDlg.h"
#include "InsertFixture.h"
#include "Screenshot.h"
#include "ScriptCommand.h"
#include "TextCommandTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>

namespace {
QString textWritten(CControlPanelTextDlg& dialog) {
    QString text;
    dialog.GetScriptCommand(text);
    return text;
}
// Looks the widget up by both object name and type, so a renamed control or a changed widget class
// fails here with the name in the message.
template <class Widget> Widget& textChild(QWidget& dialog, const char* name) {
    auto* found = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
}
} // namespace

using TextDialogTest = InsertTest;
using TextCommandTexts::EditedText;

TEST_F(TextDialogTest, WritesTextOrParagraphAndShowsStoredTextsForEditing) {
    // A line break is kept as the escaped characters \r\n in a PARAGRAPH and turns into one space
    // in a TEXT. Quotes inside the text are written as they are, and empty text gives no command
    // at all, not a pair of empty quotes.
    const struct {
        const char* text;
        bool paragraph;
        const char* writes;
    } written[] = {
        {"Dear\r\nBrothers", true, "PARAGRAPH \"Dear\\r\\nBrothers\"\r\n"},
        {"Dear\r\nBrothers", false, "TEXT \"Dear Brothers\"\r\n"},
        {"Say \"hi\"", false, "TEXT \"Say \"hi\"\"\r\n"},
        {"", false, ""},
        {"", true, ""},
    };
    for (const auto& c : written) {
        SCOPED_TRACE(c.writes);
        EXPECT_EQ(TextCommandTexts::TextCommand(QString::fromLatin1(c.text), c.paragraph),
                  QString::fromLatin1(c.writes));
    }
    // The doubled backslashes stand for the escaped break as a script stores it, while the third
    // case holds real tabs and breaks. Breaks and tabs at the ends are dropped, and a tab inside
    // becomes a space.
    const struct {
        const char* stored;
        bool paragraph;
        const char* shown;
    } shown[] = {
        {"a\\r\\nb", false, "a b"},
        {"a\\r\\nb", true, "a\r\nb"},
        {"\t\r\nx\ty\r\n\t", true, "x y"},
        {"\\r\\nHello\\r\\n", false, "Hello"},
    };
    for (const auto& c : shown) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(TextCommandTexts::TextForEditing(QString::fromLatin1(c.stored), c.paragraph),
                  QString::fromLatin1(c.shown));
    }
}

TEST_F(TextDialogTest, VariablesAndExpressionsGoInAtTheCaret) {
    // In the first case caret 5 is just behind $x, so the name is swapped and #LONGDATE stays. The
    // range 6 to 11 selects "world", which the variable replaces.
    const struct {
        const char* text;
        int start;
        int end;
        const char* variable;
        const char* result;
    } variables[] = {
        {"On $x#LONGDATE we", 5, 5, "Today", "On $Today#LONGDATE we"},
        {"On $x we", 4, 4, "Today", "On $Today we"},
        {"Hello world", 6, 11, "Name", "Hello $Name"},
        {"Hello ", 6, 6, "Name", "Hello $Name"},
    };
    for (const auto& c : variables) {
        SCOPED_TRACE(c.text);
        const EditedText result = TextCommandTexts::PlaceVariable(
            {QString::fromLatin1(c.text), c.start, c.end}, QString::fromLatin1(c.variable));
        EXPECT_EQ(result.text, QString::fromLatin1(c.result));
    }
    // Caret 6 in "Sum {1+2} here" is between 1 and +, so the whole braced part is replaced; a
    // variable at the caret gives way too. The brace in "a {b" is never closed, so the new
    // expression simply goes in at the caret.
    const struct {
        const char* text;
        int position;
        const char* result;
    } expressions[] = {
        {"Sum {1+2} here", 6, "Sum {N} here"},
        {"Hello world", 2, "He{N}llo world"},
        {"Pay $rate now", 6, "Pay {N} now"},
        {"{1+2}", 2, "{N}"},
        {"a {b", 4, "a {b{N}"},
    };
    for (const auto& c : expressions) {
        SCOPED_TRACE(c.text);
        const EditedText result =
            TextCommandTexts::PlaceExpression({QString::fromLatin1(c.text), c.position, c.position}, "N");
        EXPECT_EQ(result.text, QString::fromLatin1(c.result));
    }
}

TEST_F(TextDialogTest, TheTwoEditsKeepInStepAndCtrlEnterBreaksTheParagraph) {
    CControlPanelTextDlg dialog;
    dialog.show();
    EXPECT_EQ(textChild<QPushButton>(dialog, "ok").text(), QStringLiteral("Insert"));
    EXPECT_FALSE(textChild<QPlainTextEdit>(dialog, "paragraphText").isEnabled());
    QTest::keyClicks(&textChild<QLineEdit>(dialog, "lineText"), QStringLiteral("Dear"));
    EXPECT_EQ(textChild<QPlainTextEdit>(dialog, "paragraphText").toPlainText(), QStringLiteral("Dear"));
    // Choosing the paragraph swaps which edit is enabled, and the text typed so far must already
    // be in the other one.
    textChild<QRadioButton>(dialog, "paragraph").click();
    auto& paragraph = textChild<QPlainTextEdit>(dialog, "paragraphText");
    EXPECT_TRUE(paragraph.isEnabled());
    EXPECT_FALSE(textChild<QLineEdit>(dialog, "lineText").isEnabled());
    // Ctrl+Enter breaks the line, while plain Enter accepts the dialog. The visibility check below
    // would fail if the first of them closed it.
    QTest::keyClick(&paragraph, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(&paragraph, QStringLiteral("Brothers"));
    EXPECT_TRUE(dialog.isVisible());
    SaveScreenshot(dialog, QStringLiteral("InsertTextDialog.png"));
    QTest::keyClick(&paragraph, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), int(IDOK));
    EXPECT_EQ(textWritten(dialog), QStringLiteral("PARAGRAPH \"Dear\\r\\nBrothers\"\r\n"));

    // Accepting without text leaves the script command empty, so nothing would be inserted.
    CControlPanelTextDlg empty;
    empty.show();
    empty.accept();
    EXPECT_EQ(textWritten(empty), QString());
}

TEST_F(TextDialogTest, ExpressionEditsTheBracedExpressionAtTheCaret) {
    CControlPanelTextDlg dialog;
    dialog.InitFromScriptCommand(QStringLiteral("Sum {1+2} here"), false);
    dialog.show();
    auto& line = textChild<QLineEdit>(dialog, "lineText");
    // Position 6 is inside {1+2}. The expression editor receives the part without braces, and the
    // braces are put back around the changed expression.
    line.setCursorPosition(6);
    onDialog<CExpressionEditorDlg>([](CExpressionEditorDlg& editor) {
        auto& expression = textChild<QLineEdit>(editor, "expression");
        EXPECT_EQ(expression.text(), QStringLiteral("1+2"));
        expression.setText(QStringLiteral("3*4"));
        editor.accept();
    });
    textChild<QPushButton>(dialog, "editExpression").click();
    EXPECT_EQ(line.text(), QStringLiteral("Sum {3*4} here"));
    dialog.accept();
    EXPECT_EQ(textWritten(dialog), QStringLiteral("TEXT \"Sum {3*4} here\"\r\n"));
}

TEST_F(TextDialogTest, ReEditedTextLinesComeBackAsWritten) {
    newScript(QStringLiteral("Texts"));
    paste(QStringLiteral("TEXT \"a\\r\\nb\"\r\nPARAGRAPH \"Dear\\r\\nBrothers\"\r\nTEXT \"On $Today\"\r\n"));
    const struct {
        int line;
        const char* shownLine;
        const char* result;
    } cases[] = {
        {0, "a b", "TEXT \"a b\""},
        {1, "Dear\r\nBrothers", "PARAGRAPH \"Dear\\r\\nBrothers\""},
        {2, "On $Today", "TEXT \"On $Today\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // The view takes the changed lines in first, as it does long before a person edits a line.
        QApplication::processEvents();
        onDialog<CControlPanelTextDlg>([&c](CControlPanelTextDlg& dialog) {
            EXPECT_EQ(textChild<QLineEdit>(dialog, "lineText").text(), QString::fromLatin1(c.shownLine));
            if (c.line == 1) {
                // The plain text edit reports its break as a single \n, whereas the line edit
                // still holds \r\n.
                EXPECT_EQ(textChild<QPlainTextEdit>(dialog, "paragraphText").toPlainText(),
                          QStringLiteral("Dear\nBrothers"));
                EXPECT_TRUE(textChild<QRadioButton>(dialog, "paragraph").isChecked());
            }
            EXPECT_EQ(textChild<QPushButton>(dialog, "ok").text(), QStringLiteral("Update"));
            dialog.accept();
        });
        dlg().SelectLines({c.line});
        insert().OnEditScriptCommand(dlg().LineCommand(c.line));
        EXPECT_EQ(lineTexts().at(c.line), QString::fromLatin1(c.result));
    }
}
