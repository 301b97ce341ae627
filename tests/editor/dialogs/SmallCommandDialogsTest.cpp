/*
 * Checks three small dialogs, for blank lines, comments and line spacing, mostly by tables of
 * input and the exact command text expected. A case fills a dialog, shows it, checks its widgets,
 * accepts it and then reads the command. Input the dialog refuses leaves it open and records a
 * message. The last two tests go further out: one edits pasted script lines through the editor,
 * the other records which help pages are launched.
 */
#include "CommandDialogTexts.h"
#include "ControlPanelBlankLinesDlg.h"
#include "ControlPanelCommentDlg.h"
#include "ControlPanelLineSpacingDlg.h"
#include "InsertFixture.h"
#include "Screenshot.h"
#include "ScriptCommand.h"
#include "ScriptInsertProtocol.h"
#include "SliderCtrlLinkedEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace {
// Works for any dialog type with a GetScriptCommand() that fills a QString; the tests call it
// after accept().
template <class Dialog> QString written(Dialog& dialog) {
    QString text;
    dialog.GetScriptCommand(text);
    return text;
}
template <class Widget> Widget& child(QWidget& dialog, const char* name) {
    auto* found = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
}
} // namespace

using SmallCommandDialogsTest = InsertTest;

TEST_F(SmallCommandDialogsTest, BlankLinesShowsACountOrAnExpressionAndWritesBlank) {
    // Text that is no number is shown as an expression, and so is 75, although it is one. In the
    // last row 55 is taken as a count and then cut to the maximum of 50, which is also what gets
    // written.
    const struct {
        int count;
        const char* text;
        int maximum; // 0: the dialog's own
        bool expression;
        const char* shown;
        const char* writes;
    } cases[] = {
        {4, "4", 0, false, "4", "BLANK *4\r\n"},
        {1, "$Rows", 0, true, "$Rows", "BLANK *$Rows\r\n"},
        {75, "75", 0, true, "75", "BLANK *75\r\n"},
        {55, "55", 50, false, "50", "BLANK *50\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CControlPanelBlankLinesDlg dialog;
        dialog.InitFromScriptCommand(quint8(c.count), QString::fromLatin1(c.text));
        // The limit is set after the value was loaded, so this checks that lowering it also
        // corrects a count already there.
        if (c.maximum) dialog.SetMaximum(c.maximum);
        dialog.show();
        EXPECT_EQ(child<QCheckBox>(dialog, "useExpression").isChecked(), c.expression);
        // The mode decides which of the two edit boxes holds the text, so the name is picked by
        // case.
        EXPECT_EQ(child<QLineEdit>(dialog, c.expression ? "expressionText" : "count").text(),
                  QString::fromLatin1(c.shown));
        EXPECT_EQ(child<QSlider>(dialog, "slider").isEnabled(), !c.expression);
        EXPECT_EQ(child<QPushButton>(dialog, "ok").text(), QStringLiteral("Update"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), int(IDOK));
        EXPECT_EQ(written(dialog), QString::fromLatin1(c.writes));
    }
}

TEST_F(SmallCommandDialogsTest, BlankLinesWritesTheCountWithoutAnExpressionAndRefusesWhatIsNoByte) {
    CControlPanelBlankLinesDlg dialog;
    dialog.show();
    EXPECT_EQ(child<QPushButton>(dialog, "ok").text(), QStringLiteral("Insert"));
    EXPECT_EQ(child<QLineEdit>(dialog, "count").text(), QStringLiteral("1"));
    // Moving the slider must carry over to the edit box linked with it.
    child<QSlider>(dialog, "slider").setValue(3);
    EXPECT_EQ(child<QLineEdit>(dialog, "count").text(), QStringLiteral("3"));
    // The expression is ticked but left empty, so the written line falls back to the count of 3.
    child<QCheckBox>(dialog, "useExpression").setChecked(true);
    EXPECT_TRUE(child<QLineEdit>(dialog, "expressionText").isEnabled());
    SaveScreenshot(dialog, QStringLiteral("BlankLinesDialog.png"));
    dialog.accept();
    EXPECT_EQ(written(dialog), QStringLiteral("BLANK *3\r\n"));

    CControlPanelBlankLinesDlg refusing;
    refusing.show();
    // A byte ends at 255, so 300 is refused. The dialog stays visible with result 0, which shows
    // that accept() returned before closing it.
    child<QLineEdit>(refusing, "count").setText(QStringLiteral("300"));
    refusing.accept();
    EXPECT_TRUE(refusing.isVisible());
    EXPECT_EQ(refusing.result(), 0);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 61718);
    EXPECT_EQ(messages().requests()[0].caption, QStringLiteral("Tessary"));
    refusing.reject();
}

TEST_F(SmallCommandDialogsTest, CommentsStayOnOneLineAndComeBackAsTyped) {
    // A line break in ordinary text is written as the four characters \r\n, which keeps the
    // comment on one script line. Text that already starts with // is taken as it stands: it gets
    // no second prefix, and its break becomes a real one. Empty text gives an empty line without
    // slashes.
    const struct {
        const char* typed;
        const char* writes;
    } cases[] = {
        {"Totals", "// Totals\r\n"},
        {"a\nb", "// a\\r\\nb\r\n"},
        {"//x", "//x\r\n"},
        {"//x\ny", "//x\r\ny\r\n"},
        {"", "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CControlPanelCommentDlg dialog;
        dialog.show();
        child<QPlainTextEdit>(dialog, "comment").setPlainText(QString::fromLatin1(c.typed));
        dialog.accept();
        EXPECT_EQ(written(dialog), QString::fromLatin1(c.writes));
    }

    CControlPanelCommentDlg again;
    // The doubled backslashes here put literal \r\n characters in the command, the same form the
    // dialog writes for a break.
    again.InitFromScriptCommand(QStringLiteral("// a\\r\\nb"));
    again.show();
    auto& edit = child<QPlainTextEdit>(again, "comment");
    // The prefix is gone, the escaped break is a real one, and an extra empty line is added at the
    // end. The cursor waits there, so typing continues the comment on a new line.
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("a\nb\n"));
    EXPECT_EQ(edit.textCursor().position(), int(edit.toPlainText().size()));
    EXPECT_EQ(child<QPushButton>(again, "ok").text(), QStringLiteral("Update"));
    SaveScreenshot(again, QStringLiteral("InsertCommentDialog.png"));
    // Ctrl+Enter starts a line, Enter is OK.
    QTest::keyClicks(&edit, QStringLiteral("c"));
    QTest::keyClick(&edit, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(&edit, QStringLiteral("d"));
    EXPECT_TRUE(again.isVisible());
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(again.result(), int(IDOK));
    // The c filled the added empty line and the d followed the Ctrl+Enter, so four lines are
    // joined by three escaped breaks and nothing trails behind.
    EXPECT_EQ(written(again), QStringLiteral("// a\\r\\nb\\r\\nc\\r\\nd\r\n"));
}

TEST_F(SmallCommandDialogsTest, LineSpacingShowsAnEntryOrAnExpressionAndWritesTheEntry) {
    // With empty text the index picks the entry: 5 writes 1.5 and 10 writes 2.0. Text that is not
    // empty switches to the expression and is written in place of entry 0.
    const struct {
        int index;
        const char* text;
        bool expression;
        const char* writes;
    } cases[] = {
        {5, "", false, "LINESPACING 1.5\r\n"},
        {0, "3", true, "LINESPACING 3\r\n"},
        {10, "", false, "LINESPACING 2.0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CControlPanelLineSpacingDlg dialog;
        dialog.InitFromScriptCommand(c.index, QString::fromLatin1(c.text));
        dialog.show();
        EXPECT_EQ(child<QCheckBox>(dialog, "useExpression").isChecked(), c.expression);
        EXPECT_EQ(child<QComboBox>(dialog, "spacing").isEnabled(), !c.expression);
        if (c.expression) {
            EXPECT_EQ(child<QLineEdit>(dialog, "expressionText").text(), QString::fromLatin1(c.text));
        }
        // Index 0 occurs only in the expression case, so the picture is taken once and shows that
        // mode.
        if (c.index == 0) SaveScreenshot(dialog, QStringLiteral("LineSpacingDialog.png"));
        dialog.accept();
        EXPECT_EQ(written(dialog), QString::fromLatin1(c.writes));
    }
    // An expression left empty writes the entry.
    CControlPanelLineSpacingDlg empty;
    empty.show();
    // Entry 2 stands for 1.2, which lets the fallback be told apart from the first entry.
    child<QComboBox>(empty, "spacing").setCurrentIndex(2);
    child<QCheckBox>(empty, "useExpression").setChecked(true);
    empty.accept();
    EXPECT_EQ(written(empty), QStringLiteral("LINESPACING 1.2\r\n"));
}

TEST_F(SmallCommandDialogsTest, ReEditedSpacingAndCommentLinesComeBackUnchanged) {
    newScript(QStringLiteral("Spacing"));
    paste(QStringLiteral("LINESPACING 1.5\r\nLINESPACING DOUBLE\r\n// a\\r\\nb\r\n"));
    // The keyword DOUBLE comes back as the number 2.0: its line keeps the spacing but not the
    // spelling.
    const struct {
        int line;
        const char* result;
    } cases[] = {{0, "LINESPACING 1.5"}, {1, "LINESPACING 2.0"}, {2, "// a\\r\\nb"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // Both dialog types derive from this base, so one handler serves all cases. It is
        // registered again before each edit.
        onDialog<CControlPanelBaseDlg>([](CControlPanelBaseDlg& dialog) { dialog.accept(); });
        dlg().SelectLines({c.line});
        insert().OnEditScriptCommand(dlg().LineCommand(c.line));
        EXPECT_EQ(lineTexts().at(c.line), QString::fromLatin1(c.result));
    }
    // The script has one line more than the three pasted. A count that stays at 4 shows that each
    // edit replaced its line and added none.
    EXPECT_EQ(lineTexts().size(), 4);
}

TEST_F(SmallCommandDialogsTest, HelpAndF1OpenEachDialogsTopic) {
    CControlPanelBlankLinesDlg blank;
    CControlPanelCommentDlg comment;
    CControlPanelLineSpacingDlg spacing;
    // The dialogs are never shown; click() needs only an enabled button.
    child<QPushButton>(blank, "help").click();
    child<QPushButton>(comment, "help").click();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent() delivers the key at once and does not take ownership, so the event can live on
    // the stack and the dialog needs no focus.
    QApplication::sendEvent(&spacing, &f1);
    // Launches are recorded in the order of the calls above. The assertion stops the test before
    // the indexes below could run past the list.
    ASSERT_EQ(launcher().launches().size(), 3);
    EXPECT_TRUE(launcher().launches()[0].target.endsWith(QStringLiteral("zvq-blank-lines.html")));
    EXPECT_TRUE(launcher().launches()[1].target.endsWith(QStringLiteral("zvq-insert-comment.html")));
    EXPECT_TRUE(launcher().launches()[2].target.endsWith(QStringLiteral("zvq-line-spacing.html")));
}
