/*
 * Covers the dialogs that write loops, user requests, separators, includes and assignments. The
 * FlowDialogTexts tests compare settings with finished lines and need no window. The fixture tests
 * then check that the dialogs enable, fill and refuse their controls as they should, and that a
 * stored line opens with its own choices. For this the fixture registers itself as the editor
 * source, through which the script text and variable names of the open script can be read. Tests
 * that edit a line in the pane register a handler with onDialog first and then start the command
 * that opens the dialog.
 */
#include "ControlPanelOptionCounterLoopDlg.h"
#include "ControlPanelRequiresDlg.h"
#include "ControlPanelScriptIncludeDlg.h"
#include "ControlPanelSeparatorDlg.h"
#include "ControlPanelSetValueDlg.h"
#include "FlowDialogTexts.h"
#include "InsertFixture.h"
#include "Screenshot.h"
#include "ScriptCommand.h"
#include "ScriptEditorSource.h"
#include "ScriptInsertProtocol.h"
#include "ScriptRenderCore.h"
#include "ScriptRenderView.h"
#include "SliderCtrlLinkedEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

namespace {
// A template, because the dialogs are separate classes that offer GetScriptCommand alike.
template <class Dialog> QString flowWritten(Dialog& dialog) {
    QString text;
    dialog.GetScriptCommand(text);
    return text;
}
template <class Widget> Widget& flowChild(QWidget& dialog, const char* name) {
    auto* found = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
}
// Keeps the order and any duplicates, so that callers can count how often a name is listed.
QStringList comboItems(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}
// The rows of the sample that hold a line colour pixel in the middle column.
QList<int> inkedRows(const QImage& sample) {
    // Looks at a single column and accepts pure black only. That suits solid and double lines,
    // which is what the test draws; a dashed line could have a gap just there.
    QList<int> rows;
    for (int y = 0; y < sample.height(); ++y)
        if (sample.pixelColor(sample.width() / 2, y) == QColor(Qt::black)) rows << y;
    return rows;
}
} // namespace

// The program's view of the open script, as the frame gives it, over the pane and view.
class FlowCommandDialogsTest : public InsertTest, public IScriptEditorSource {
protected:
    // Registered after the base class has set up the application object it uses.
    void SetUp() override {
        InsertTest::SetUp();
        app().SetScriptEditorSource(this);
    }
    // Unregistered first, so that the application no longer points at this fixture while the base
    // class takes its parts down.
    void TearDown() override {
        app().SetScriptEditorSource(nullptr);
        InsertTest::TearDown();
    }
    // A test need not open a script. Without a pane the text is empty, and without a view the list
    // of names below is left untouched.
    QString GetEditorScriptText() const override { return m_pane ? m_pane->GetScriptText() : QString(); }
    void GetEditorVariableNames(QStringList& names) const override {
        if (m_view) m_view->GetVariableNames(names);
    }
};

// Each expected line is followed by its END_LOOP, since a loop is written as a pair. The line ends
// in a blank before the line break. An increment is left out when it is 1, empty, only blanks or
// the text {}. Any other is written as typed: 2 with a blank on each side gives two blanks before
// and after it. A dollar sign is put before a variable only if it is not there yet.
TEST(FlowDialogTextsTest, LoopLinesFromTheirSettings) {
    using FlowDialogTexts::LoopSettings;
    // Builds the counter form; the row count and the option fields keep their defaults unless a
    // case sets them afterwards.
    const auto counter = [](const char* variable, const char* start, const char* end, const char* step) {
        LoopSettings s;
        s.counter = true;
        s.variable = QString::fromLatin1(variable);
        s.start = QString::fromLatin1(start);
        s.end = QString::fromLatin1(end);
        s.increment = QString::fromLatin1(step);
        return s;
    };
    LoopSettings rowCount = counter("i", "1", "$max", "2");
    rowCount.useRowCount = true;
    rowCount.rowCountVariable = QStringLiteral("n");
    // The counter flag is not set here or in the next settings, so both are written in the form
    // that runs over options. A list typed by the user goes into quotes, while a variable is
    // written bare with its dollar sign.
    LoopSettings userList;
    userList.variable = QStringLiteral("colour");
    userList.fromUserList = true;
    userList.userList = QStringLiteral("Red,Green");
    LoopSettings fromVariable;
    fromVariable.variable = QStringLiteral("colour");
    fromVariable.optionVariable = QStringLiteral("Colours");
    // Counter texts left behind by a switch to options are not written.
    LoopSettings switched = counter("i", "1", "9", "3");
    switched.counter = false;
    switched.optionVariable = QStringLiteral("$list");
    const struct {
        LoopSettings settings;
        const char* first;
    } cases[] = {
        {counter("i", "1", "10", "1"), "LOOP AS $i FROM 1 TO 10 "},
        {rowCount, "LOOP AS $i FROM 1 TO $max INCREMENT 2 ROW_COUNT $n "},
        {userList, "LOOP AS $colour FROM \"Red,Green\" "},
        {fromVariable, "LOOP AS $colour FROM $Colours "},
        {counter("i", "1", "3", "{}"), "LOOP AS $i FROM 1 TO 3 "},
        {counter("i", "1", "3", "  "), "LOOP AS $i FROM 1 TO 3 "},
        {counter("i", "1", "3", " 2 "), "LOOP AS $i FROM 1 TO 3 INCREMENT  2  "},
        {counter("$i", "1", "3", ""), "LOOP AS $i FROM 1 TO 3 "},
        {switched, "LOOP AS $i FROM $list "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(FlowDialogTexts::LoopCommand(c.settings),
                  QString::fromLatin1(c.first) + QStringLiteral("\r\nEND_LOOP \r\n"));
    }
}

// Checks the builders that need only a few arguments, each against its full line including the
// line break.
TEST(FlowDialogTextsTest, RequiresSeparatorIncludeAndAssignmentLines) {
    // The values are trimmed before they are judged. Three blanks therefore count as none and
    // write no VALUES part, while a,b with blanks around it is written without them.
    const struct {
        const char *variable, *prompt, *values, *writes;
    } requests[] = {
        {"Speaker", "Who?", "", "REQUIRES \"Who?\" AS $Speaker\r\n"},
        {"Speaker", "Who?", "   ", "REQUIRES \"Who?\" AS $Speaker\r\n"},
        {"Speaker", "Who?", " a,b ", "REQUIRES \"Who?\" AS $Speaker VALUES \"a,b\"\r\n"},
        {"Area", ":dynamic:", "", "REQUIRES \":dynamic:\" AS $Area\r\n"},
        // Typed quotes stay inside; the parser reports such a line.
        {"Q", "Say \"hi\"", "", "REQUIRES \"Say \"hi\"\" AS $Q\r\n"},
    };
    for (const auto& r : requests)
        EXPECT_EQ(FlowDialogTexts::RequiresCommand(QString::fromLatin1(r.variable),
                                                   QString::fromLatin1(r.prompt),
                                                   QString::fromLatin1(r.values)),
                  QString::fromLatin1(r.writes));

    EXPECT_EQ(FlowDialogTexts::SeparatorCommand(50, 1, 2), QStringLiteral("SEPARATOR 50%, MEDIUM, DASH\r\n"));
    EXPECT_EQ(FlowDialogTexts::SeparatorCommand(100, 0, 3),
              QStringLiteral("SEPARATOR 100%, THIN, DOUBLE\r\n"));
    // The two choices are packed into one byte. Bits 1, 2 and 4 give thickness 0, 1 and 2, and
    // bits 16, 32 and 64 give style 0, 1 and 2. So 2 | 64 is thickness 1 with style 2, medium and
    // dash in the written line. With no bit set, the result is thickness 2 and style 3.
    const struct {
        quint8 flags;
        int thickness, style;
    } flags[] = {{2 | 64, 1, 2}, {1 | 16, 0, 0}, {4 | 32, 2, 1}, {0, 2, 3}};
    for (const auto& f : flags) {
        // Starting from -1, which is no valid choice, makes an output that was left unset show up
        // as a failure.
        int thickness = -1;
        int style = -1;
        FlowDialogTexts::SeparatorChoice(f.flags, thickness, style);
        EXPECT_EQ(thickness, f.thickness) << int(f.flags);
        EXPECT_EQ(style, f.style) << int(f.flags);
    }
    // The rows are offsets from the top of the line, for a thickness and a style. Thickness 1 with
    // style 1 fills four rows in sequence, while thickness 2 with style 3 has only its first and
    // last row, 0 and 9.
    EXPECT_EQ(FlowDialogTexts::SeparatorSampleRows(0, 0), QList<int>{0});
    EXPECT_EQ(FlowDialogTexts::SeparatorSampleRows(1, 1), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(FlowDialogTexts::SeparatorSampleRows(2, 3), (QList<int>{0, 9}));

    EXPECT_EQ(FlowDialogTexts::IncludeCommand(QStringLiteral("Other")),
              QStringLiteral("INCLUDE \"Other\"\r\n"));
    // Without a script name there is nothing to include, so no line is written at all.
    EXPECT_EQ(FlowDialogTexts::IncludeCommand(QString()), QString());

    // The name is trimmed and gets exactly one dollar sign, whether or not one was typed. An empty
    // result means that the name was refused: Today, blanks only, or a dollar sign with no name
    // after it.
    const struct {
        const char *variable, *writes;
    } assignments[] = {{"Total", "$Total = $a + 1\r\n"},
                       {" $Total ", "$Total = $a + 1\r\n"},
                       {"Today", ""},
                       {"  ", ""},
                       {"$", ""}};
    for (const auto& a : assignments)
        EXPECT_EQ(FlowDialogTexts::SetValueCommand(QString::fromLatin1(a.variable), QStringLiteral("$a + 1")),
                  QString::fromLatin1(a.writes))
            << a.variable;
    // AwaySpeaker, iDummy and blank entries are dropped, and a repeated name is kept once, at its
    // first place. The order is otherwise that of the input.
    EXPECT_EQ(FlowDialogTexts::SetValueNames({"Total", "AwaySpeaker", "iDummy", " ", "", "Total", "Sum"}),
              (QStringList{"Total", "Sum"}));
}

TEST_F(FlowCommandDialogsTest, RequiresFollowsTheNamePickedAndTheDynamicBox) {
    newScript(QStringLiteral("Requests"));
    CControlPanelRequiresDlg dialog;
    dialog.show();
    auto& variable = flowChild<QComboBox>(dialog, "variable");
    auto& prompt = flowChild<QLineEdit>(dialog, "prompt");
    auto& values = flowChild<QLineEdit>(dialog, "values");
    auto& dynamic = flowChild<QCheckBox>(dialog, "dynamic");
    const int away = variable.findText(QStringLiteral("AwaySpeaker"), Qt::MatchExactly);
    ASSERT_GE(away, 0);
    // Filled in beforehand, so that the check below can tell clearing the values from never having
    // had any.
    values.setText(QStringLiteral("x,y"));
    // Picking this name fills in its prompt. It also clears and locks the values, and locks the
    // dynamic box.
    variable.setCurrentIndex(away);
    EXPECT_EQ(prompt.text(), QStringLiteral("Away Speaker:"));
    EXPECT_TRUE(values.text().isEmpty());
    EXPECT_FALSE(values.isEnabled());
    EXPECT_FALSE(dynamic.isEnabled());
    SaveScreenshot(dialog, QStringLiteral("RequestUserDialog.png"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), int(IDOK));
    EXPECT_EQ(flowWritten(dialog), QStringLiteral("REQUIRES \"Away Speaker:\" AS $AwaySpeaker\r\n"));

    // A new dialog, so that nothing picked in the first one affects the dynamic box.
    CControlPanelRequiresDlg dynamicForm;
    dynamicForm.show();
    flowChild<QComboBox>(dynamicForm, "variable").setEditText(QStringLiteral("Area"));
    auto& box = flowChild<QCheckBox>(dynamicForm, "dynamic");
    // Ticking the box puts the marker text into the prompt and locks it. Clearing the box has to
    // remove the marker again, or it would be left as if the user had typed it.
    box.click();
    EXPECT_EQ(flowChild<QLineEdit>(dynamicForm, "prompt").text(), QStringLiteral(":dynamic:"));
    EXPECT_FALSE(flowChild<QLineEdit>(dynamicForm, "prompt").isEnabled());
    box.click();
    EXPECT_TRUE(flowChild<QLineEdit>(dynamicForm, "prompt").text().isEmpty());
    // The prompt is now empty, so accept refuses: the dialog stays open, message 229 is raised and
    // the focus moves to the prompt. A count of one also shows that the first dialog was accepted
    // without a message.
    dynamicForm.accept();
    EXPECT_TRUE(dynamicForm.isVisible());
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 229);
    EXPECT_EQ(dynamicForm.focusWidget(), &flowChild<QLineEdit>(dynamicForm, "prompt"));
    dynamicForm.reject();
}

TEST_F(FlowCommandDialogsTest, RequiresRefusesABadNameAndShowsTheLineItReEdits) {
    newScript(QStringLiteral("Requests"));
    CControlPanelRequiresDlg dialog;
    dialog.show();
    // The dollar sign belongs to the written line and not to the name in this dialog, so $x is
    // refused here, unlike in the loop and assignment texts.
    flowChild<QComboBox>(dialog, "variable").setEditText(QStringLiteral("$x"));
    flowChild<QLineEdit>(dialog, "prompt").setText(QStringLiteral("X?"));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 1695);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
    // An editable combo box holds a line edit of its own, and either of the two may be the one
    // that has the focus.
    EXPECT_TRUE(flowChild<QComboBox>(dialog, "variable").isAncestorOf(dialog.focusWidget()) ||
                dialog.focusWidget() == &flowChild<QComboBox>(dialog, "variable"));
    dialog.reject();

    // LocalSpeaker is given values that must not survive, since that name locks the box. The
    // marker prompt of Area has to tick the dynamic box and lock the prompt. Size is the ordinary
    // case with everything open.
    const struct {
        const char *variable, *prompt, *values;
        bool valuesEnabled, dynamic, promptEnabled;
    } cases[] = {
        {"LocalSpeaker", "Local Speaker:", "a,b", false, false, true},
        {"Area", ":dynamic:", "", true, true, false},
        {"Size", "How many?", "1,2", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable);
        CControlPanelRequiresDlg again;
        again.InitFromScriptCommand(QString::fromLatin1(c.variable), QString::fromLatin1(c.prompt),
                                    QString::fromLatin1(c.values));
        again.show();
        EXPECT_EQ(flowChild<QComboBox>(again, "variable").currentText(), QString::fromLatin1(c.variable));
        EXPECT_EQ(flowChild<QLineEdit>(again, "prompt").text(), QString::fromLatin1(c.prompt));
        EXPECT_EQ(flowChild<QLineEdit>(again, "values").text(),
                  c.valuesEnabled ? QString::fromLatin1(c.values) : QString());
        EXPECT_EQ(flowChild<QLineEdit>(again, "values").isEnabled(), c.valuesEnabled);
        EXPECT_EQ(flowChild<QCheckBox>(again, "dynamic").isChecked(), c.dynamic);
        EXPECT_EQ(flowChild<QLineEdit>(again, "prompt").isEnabled(), c.promptEnabled);
        EXPECT_EQ(flowChild<QPushButton>(again, "ok").text(), QStringLiteral("Update"));
    }
}

TEST_F(FlowCommandDialogsTest, LoopDialogWritesTheCounterOrTheOptionsChosen) {
    CControlPanelOptionCounterLoopDlg dialog;
    dialog.show();
    // A new dialog starts with the options form, so the counter fields are locked until the
    // counter is chosen. After that the option sources are locked instead.
    EXPECT_TRUE(flowChild<QRadioButton>(dialog, "fromOptions").isChecked());
    EXPECT_FALSE(flowChild<QLineEdit>(dialog, "start").isEnabled());
    flowChild<QComboBox>(dialog, "variable").setEditText(QStringLiteral("i"));
    flowChild<QRadioButton>(dialog, "counter").click();
    EXPECT_TRUE(flowChild<QLineEdit>(dialog, "start").isEnabled());
    EXPECT_FALSE(flowChild<QRadioButton>(dialog, "fromVariable").isEnabled());
    flowChild<QLineEdit>(dialog, "start").setText(QStringLiteral("1"));
    flowChild<QLineEdit>(dialog, "end").setText(QStringLiteral("10"));
    flowChild<QCheckBox>(dialog, "useRowCount").click();
    flowChild<QComboBox>(dialog, "rowCount").setEditText(QStringLiteral("n"));
    SaveScreenshot(dialog, QStringLiteral("OptionCounterLoopDialog.png"));
    dialog.accept();
    // The increment was left as the dialog opened, and the line has no INCREMENT part.
    EXPECT_EQ(flowWritten(dialog), QStringLiteral("LOOP AS $i FROM 1 TO 10 ROW_COUNT $n \r\nEND_LOOP \r\n"));
}

TEST_F(FlowCommandDialogsTest, ReEditedLoopsShowTheirSettings) {
    newScript(QStringLiteral("Loops"));
    paste(QStringLiteral("REQUIRES \"Pick\" AS $List\r\n$list = \"a,b\"\r\n"
                         "LOOP AS $c FROM \"A,B\"\r\nEND_LOOP\r\n"
                         "LOOP AS $c FROM $list\r\nEND_LOOP\r\n"
                         "LOOP AS $i FROM 1 TO 5 ROW_COUNT $n\r\nEND_LOOP\r\n"));
    const QStringList before = lineTexts();
    const struct {
        int line;
        bool fromOptions, fromUserList;
        const char *shown, *rowCount;
    } cases[] = {
        {2, true, true, "A,B", ""},
        {4, true, false, "list", ""},
        {6, false, false, "", "n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // If the dialog never opened, the checks in the handler would not run and the test would
        // pass without testing. This flag is checked after the call to rule that out.
        bool seen = false;
        onDialog<CControlPanelOptionCounterLoopDlg>([&](CControlPanelOptionCounterLoopDlg& dialog) {
            seen = true;
            EXPECT_EQ(flowChild<QRadioButton>(dialog, "fromOptions").isChecked(), c.fromOptions);
            EXPECT_EQ(flowChild<QRadioButton>(dialog, "counter").isChecked(), !c.fromOptions);
            // The boxes for the options are compared only when the loop has options; the counter
            // row has nothing to show there.
            if (c.fromOptions) {
                EXPECT_EQ(flowChild<QRadioButton>(dialog, "fromUserList").isChecked(), c.fromUserList);
                EXPECT_EQ(c.fromUserList ? flowChild<QLineEdit>(dialog, "userList").text()
                                         : flowChild<QComboBox>(dialog, "optionVariable").currentText(),
                          QString::fromLatin1(c.shown));
            }
            // The first character of an empty text is zero, so this reads as: the row has a row
            // count variable.
            EXPECT_EQ(flowChild<QCheckBox>(dialog, "useRowCount").isChecked(), *c.rowCount != 0);
            EXPECT_EQ(flowChild<QComboBox>(dialog, "rowCount").currentText(),
                      QString::fromLatin1(c.rowCount));
            // Declared as List and set as list: one entry.
            EXPECT_EQ(comboItems(flowChild<QComboBox>(dialog, "optionVariable"))
                          .filter(QRegularExpression(QStringLiteral("^list$"),
                                                     QRegularExpression::CaseInsensitiveOption))
                          .size(),
                      1);
            // Cancelling must change nothing. The texts are compared with the earlier copy after
            // the last row, and the update mode that the edit began must have ended as well.
            dialog.reject();
        });
        dlg().SelectLines({c.line});
        insert().OnEditScriptCommand(dlg().LineCommand(c.line));
        EXPECT_TRUE(seen);
    }
    EXPECT_EQ(lineTexts(), before);
    EXPECT_FALSE(insert().IsUpdateMode());
}

TEST_F(FlowCommandDialogsTest, IncludeOffersTheOtherScriptsAndShowsTheChosenOne) {
    // Main and main differ only in case. The current script is matched exactly, so main is still
    // offered when Main is open, while the order of the list ignores case and puts it before
    // Other.
    saveScripts({{QStringLiteral("Main"), QStringLiteral("TEXT \"main\"\r\n")},
                 {QStringLiteral("Other"), QStringLiteral("TEXT \"<b>other</b>\"\r\n")},
                 {QStringLiteral("main"), QStringLiteral("TEXT \"m\"\r\n")}});
    CControlPanelScriptIncludeDlg dialog;
    dialog.SetCurrentScriptName(QStringLiteral("Main"));
    dialog.show();
    auto& list = flowChild<QListWidget>(dialog, "scripts");
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("main"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Other"));
    // Nothing is selected yet, so there is no script to include and ok stays locked until a row is
    // chosen.
    EXPECT_FALSE(flowChild<QPushButton>(dialog, "ok").isEnabled());
    list.setCurrentRow(1);
    EXPECT_TRUE(flowChild<QPushButton>(dialog, "ok").isEnabled());
    // The preview must show the tags as text and not as formatting. It is compared with plain line
    // feeds because toPlainText returns those, whereas the script has a carriage return too.
    EXPECT_EQ(
        flowChild<QPlainTextEdit>(dialog, "preview").toPlainText(),
        QStringLiteral("TEXT \"<b>other</b>\"\r\n").replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    SaveScreenshot(dialog, QStringLiteral("ScriptIncludeDialog.png"));
    // A double click inserts at once.
    Q_EMIT list.itemDoubleClicked(list.item(1));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), int(IDOK));
    EXPECT_EQ(flowWritten(dialog), QStringLiteral("INCLUDE \"Other\"\r\n"));

    CControlPanelScriptIncludeDlg again;
    again.SetCurrentScriptName(QStringLiteral("Main"));
    // The beginning of a name is enough, in either case: oth selects Other.
    again.InitFromScriptCommand(QStringLiteral("oth"));
    again.show();
    EXPECT_EQ(flowChild<QListWidget>(again, "scripts").currentRow(), 1);
    EXPECT_EQ(flowChild<QPushButton>(again, "ok").text(), QStringLiteral("Update"));
}

// No scripts are saved and none is opened, so there is no list to offer. That is no reason for a
// message, and cancelling leaves the written text empty.
TEST_F(FlowCommandDialogsTest, IncludeWithoutAnIndexListsNothing) {
    CControlPanelScriptIncludeDlg dialog;
    dialog.show();
    EXPECT_EQ(flowChild<QListWidget>(dialog, "scripts").count(), 0);
    EXPECT_FALSE(flowChild<QPushButton>(dialog, "ok").isEnabled());
    EXPECT_TRUE(messages().requests().isEmpty());
    dialog.reject();
    EXPECT_TRUE(flowWritten(dialog).isEmpty());
}

TEST_F(FlowCommandDialogsTest, ReEditedIncludeSelectsTheIncludedScript) {
    saveScripts({{QStringLiteral("Part"), QStringLiteral("TEXT \"part\"\r\nEOL\r\n")},
                 {QStringLiteral("Whole"), QString()}});
    newScript(QStringLiteral("Whole2"));
    paste(QStringLiteral("INCLUDE \"Part\"\r\n"));
    int loopLine = -1;
    for (int i = 0; i < lines().count(); ++i)
        if (const CScriptCommand* command = dlg().LineCommand(i))
            if (command->GetType() == SCRIPT_LOOP) loopLine = i;
    // On failure the pane's lines are printed, joined by bars.
    ASSERT_GE(loopLine, 0) << lineTexts().join(u'|').toStdString();
    bool seen = false;
    onDialog<CControlPanelScriptIncludeDlg>([&](CControlPanelScriptIncludeDlg& dialog) {
        seen = true;
        auto& list = flowChild<QListWidget>(dialog, "scripts");
        ASSERT_GE(list.currentRow(), 0);
        EXPECT_EQ(list.currentItem()->text(), QStringLiteral("Part"));
        EXPECT_TRUE(
            flowChild<QPlainTextEdit>(dialog, "preview").toPlainText().contains(QStringLiteral("part")));
        dialog.reject();
    });
    // The line must be selected before it is edited, as the user would have done.
    dlg().SelectLines({loopLine});
    insert().OnEditScriptCommand(dlg().LineCommand(loopLine));
    EXPECT_TRUE(seen);
}

TEST_F(FlowCommandDialogsTest, SeparatorWritesItsChoicesAndDrawsItsRows) {
    CControlPanelSeparatorDlg dialog;
    // The same packed byte as in the text test: 2 for medium and 64 for dash. Accepting without a
    // change writes both back in words.
    dialog.InitFromScriptCommand(50, 2 | 64);
    dialog.show();
    EXPECT_TRUE(flowChild<QRadioButton>(dialog, "thicknessMedium").isChecked());
    EXPECT_TRUE(flowChild<QRadioButton>(dialog, "styleDash").isChecked());
    EXPECT_EQ(flowChild<QLineEdit>(dialog, "width").text(), QStringLiteral("50"));
    dialog.accept();
    EXPECT_EQ(flowWritten(dialog), QStringLiteral("SEPARATOR 50%, MEDIUM, DASH\r\n"));

    // The rows are offsets from the first inked row, as SeparatorSampleRows gives them, so the
    // comparison does not depend on the height of the sample.
    const struct {
        const char *thickness, *style;
        QList<int> rows;
    } samples[] = {{"thicknessThin", "styleSolid", {0}}, {"thicknessThick", "styleDouble", {0, 9}}};
    for (const auto& s : samples) {
        SCOPED_TRACE(s.style);
        CControlPanelSeparatorDlg sample;
        sample.show();
        flowChild<QRadioButton>(sample, s.thickness).click();
        flowChild<QRadioButton>(sample, s.style).click();
        // Grabbing the dialog renders it at once, so the sample is read after the buttons have
        // taken effect and without waiting for the event loop.
        sample.grab();
        const QList<int> inked = inkedRows(sample.Sample());
        // Has to stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(inked.size(), s.rows.size());
        for (int i = 0; i < inked.size(); ++i)
            EXPECT_EQ(inked[i] - inked[0], s.rows[i]);
        // The line hangs from the middle row: its first row is at half the height and the others
        // follow below it.
        EXPECT_EQ(inked[0], sample.Sample().height() / 2);
        if (s.rows.size() == 2) SaveScreenshot(sample, QStringLiteral("InsertSeparatorDialog.png"));
    }

    // A number out of range and an empty box are told apart by their message. Only the first names
    // the limits, 1 and 100.
    const struct {
        const char* typed;
        int stringId;
    } refused[] = {{"0", 61714}, {"", 61718}};
    for (const auto& r : refused) {
        CControlPanelSeparatorDlg refusing;
        refusing.show();
        auto& width = flowChild<QLineEdit>(refusing, "width");
        width.setText(QString::fromLatin1(r.typed));
        refusing.accept();
        EXPECT_TRUE(refusing.isVisible());
        ASSERT_FALSE(messages().requests().isEmpty());
        // Messages add up over the loop, so the one just raised is the last. In both cases the
        // dialog stays open with the focus back on the width.
        EXPECT_EQ(messages().requests().back().stringId, r.stringId);
        if (r.stringId == 61714) {
            EXPECT_EQ(messages().requests().back().text,
                      QStringLiteral("Enter an integer between 1 and 100."));
        }
        EXPECT_EQ(refusing.focusWidget(), &width);
        refusing.reject();
    }
}

TEST_F(FlowCommandDialogsTest, SetValueListsAssignableNamesAndWritesTheAssignment) {
    // Saved first, so that the script pasted below includes one that exists.
    saveScripts({{QStringLiteral("Part"), QStringLiteral("EOL\r\n")}});
    newScript(QStringLiteral("Values"));
    // Total is assigned twice and must be listed once. Count is set only by its loop and is still
    // offered, while AwaySpeaker is left out although the script requests it.
    paste(QStringLiteral("REQUIRES \"Away\" AS $AwaySpeaker\r\n$Total = 1\r\n$Total = 2\r\n"
                         "LOOP AS $Count FROM 1 TO 2\r\nEND_LOOP\r\nINCLUDE \"Part\"\r\n"));
    const struct {
        const char* typed;
        const char* writes;
    } cases[] = {{"Total", "$Total = 2\r\n"}, {"$Total", "$Total = 2\r\n"}, {"Today", ""}, {" ", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CControlPanelSetValueDlg dialog;
        dialog.InitFromScriptCommand(QString::fromLatin1(c.typed), QStringLiteral("2"));
        dialog.show();
        const QStringList items = comboItems(flowChild<QComboBox>(dialog, "variable"));
        EXPECT_FALSE(items.contains(QStringLiteral("AwaySpeaker")));
        EXPECT_FALSE(items.contains(QStringLiteral("iDummy")));
        EXPECT_EQ(items.count(QStringLiteral("Total")), 1) << items.join(u'|').toStdString();
        EXPECT_TRUE(items.contains(QStringLiteral("Count")));
        for (const QString& item : items)
            EXPECT_FALSE(item.trimmed().isEmpty());
        // Takes the picture once only: of the four rows, just the first has a name beginning with
        // T and also writes a line. Today begins with T but writes nothing.
        if (*c.writes == '$' && c.typed[0] == 'T')
            SaveScreenshot(dialog, QStringLiteral("SetNewValueDialog.png"));
        // For a refused name the text read afterwards is empty, so no assignment reaches the
        // script.
        dialog.accept();
        EXPECT_EQ(flowWritten(dialog), QString::fromLatin1(c.writes));
    }
}

TEST_F(FlowCommandDialogsTest, RequestsAreDeclaredAtOnceAndTheViewTold) {
    newScript(QStringLiteral("Declared"));
    // The handler fills in the form when the command below opens it; registered later, it would
    // miss the dialog.
    onDialog<CControlPanelRequiresDlg>([](CControlPanelRequiresDlg& dialog) {
        flowChild<QComboBox>(dialog, "variable").setEditText(QStringLiteral("Speaker"));
        flowChild<QLineEdit>(dialog, "prompt").setText(QStringLiteral("Speaker?"));
        flowChild<QLineEdit>(dialog, "values").setText(QStringLiteral("Ann,Bob"));
        dialog.accept();
    });
    insert().RunCommand(ScriptInsertCommand::RequestUser);
    EXPECT_EQ(lineTexts().first(), QStringLiteral("REQUIRES \"Speaker?\" AS $Speaker VALUES \"Ann,Bob\""));
    // The prompts are read from the view's core straight after the insert, with no other step in
    // between. They are keyed by the name without its dollar sign, and the pointer is checked for
    // null before it is used.
    const ScriptValueMap* prompts = m_view->GetRenderView()->Core().GetVariablePrompts();
    ASSERT_NE(prompts, nullptr);
    EXPECT_EQ(prompts->value(QStringLiteral("Speaker")), QStringLiteral("Speaker?"));
}
