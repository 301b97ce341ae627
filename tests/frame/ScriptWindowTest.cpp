/*
 * Follows the script editor window through its life in the frame: opening with its panes and
 * ribbon context, showing a second script, being closed, losing activation and being resized. The
 * frame and window are driven directly, while m_scripts.editor supplies the script text and the
 * modified flag, and calls on the view are read back as strings in log. Closing happens in two
 * stages: the window asks and drops its view at once, and the frame removes panes and context when
 * its posted messages run, so checks before and after processPosted expect different things.
 */
#include "FrameFixture.h"

#include "ChildFrame.h"
#include "CommandIds.h"
#include "FrameStatusBar.h"
#include "MdiClientArea.h"
#include "RibbonBar.h"
#include "RibbonPanel.h"

#include <QDockWidget>
#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>

using namespace Cmd;

// Both helpers read through frame(), so a test has to call makeFullFrame before it uses them.
class ScriptWindowTest : public FullFrameTest {
protected:
    bool contextShown() { return frame().Ribbon()->IsContextShown(ID_CONTEXT_SCRIPT_EDITOR); }
    QString activeCategory() { return frame().Ribbon()->ActiveCategory()->Name(); }
};

TEST_F(ScriptWindowTest, OpeningShowsTheContextThePanesAndAnUntitledScript) {
    makeFullFrame().show();
    CMyCustomScriptWnd& editor = openEditor();
    EXPECT_TRUE(contextShown());
    EXPECT_EQ(activeCategory(), QStringLiteral("CONTENT"));
    ASSERT_NE(frame().ScriptEditorPane(), nullptr);
    ASSERT_NE(frame().RequiredVariablesPane(), nullptr);
    EXPECT_EQ(frame().RequiredVariablesPane()->windowTitle(), QStringLiteral("Request Variables"));
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("SCRIPT EDITOR"));
    // The window must hand out the very view the fixture's editor made, so the pointers are
    // compared and not the contents.
    EXPECT_EQ(m_scripts.editor->parseView, editor.GetParseView());
    EXPECT_TRUE(log.contains(QStringLiteral("fit:1")));
    EXPECT_TRUE(log.contains(QStringLiteral("local:Local")));
    EXPECT_EQ(frame().GetEditorScriptText(), m_scripts.editor->text);
    QStringList names;
    frame().GetEditorVariableNames(names);
    EXPECT_EQ(names, QStringList{QStringLiteral("$Count")});
    // The panes' own close buttons are gone.
    EXPECT_FALSE(frame().ScriptEditorPane()->Pane()->features().testFlag(QDockWidget::DockWidgetClosable));
    EXPECT_FALSE(frame().RequiredVariablesPane()->features().testFlag(QDockWidget::DockWidgetClosable));
    // A second open only brings the window forward.
    frame().OpenScriptEditor();
    // Counted, not merely looked for: the first opening has already logged one createView, and a
    // second view would make it two.
    EXPECT_EQ(log.count(QStringLiteral("createView")), 1);
}

TEST_F(ScriptWindowTest, ASecondScriptReusesTheViewUnderItsName) {
    makeFullFrame().show();
    CMyCustomScriptWnd& editor = openEditor();
    IScriptParseView* view = editor.GetParseView();
    editor.DisplayScript(app().GetDatabase(), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"),
                         QStringLiteral("Monthly"));
    // A new view could be given the address of a deleted one, so the equal pointer is backed by
    // the count of createView below.
    EXPECT_EQ(editor.GetParseView(), view);
    EXPECT_EQ(log.count(QStringLiteral("createView")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("clear")));
    EXPECT_TRUE(log.contains(QStringLiteral("data:2024-01-01:2024-12-31")));
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("SCRIPT EDITOR - [Monthly]"));
    EXPECT_TRUE(log.contains(QStringLiteral("title:SCRIPT EDITOR - [Monthly]")));
    // With an empty name the bracketed part goes, so the title returns to the plain "SCRIPT
    // EDITOR" and does not keep "Monthly".
    editor.DisplayScript(app().GetDatabase(), QString(), QString(), QString());
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("SCRIPT EDITOR"));
}

TEST_F(ScriptWindowTest, UnsavedChangesAnsweredNoKeepEverything) {
    makeFullFrame().show();
    CMyCustomScriptWnd& editor = openEditor();
    m_scripts.editor->modified = true;
    // Answers are queued beforehand, because the question is asked and answered inside close().
    messages().pushAnswer(IDNO);
    EXPECT_FALSE(editor.close());
    // A close that goes through takes panes and context away by posted messages. Running the queue
    // here shows that the refused close left none behind.
    processPosted();
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("12135")});
    EXPECT_EQ(messages().requests()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Question);
    EXPECT_NE(frame().ScriptWindow(), nullptr);
    EXPECT_NE(frame().ScriptEditorPane(), nullptr);
    EXPECT_NE(frame().RequiredVariablesPane(), nullptr);
    EXPECT_TRUE(contextShown());
    // Yes lets it go.
    messages().pushAnswer(IDYES);
    // The modified flag is still set, so the question comes a second time and uses up the Yes.
    EXPECT_TRUE(editor.close());
}

TEST_F(ScriptWindowTest, ClosingPostsItsRequestsAndTheFrameActsOnThemLater) {
    makeFullFrame().show();
    CMyCustomScriptWnd& editor = openEditor();
    // A QPointer turns null when its object is deleted, which lets the test tell a pane that is
    // only hidden from one that is gone. A plain pointer would dangle after the second stage.
    QPointer<QDockWidget> editorPane = frame().ScriptEditorPane()->Pane();
    QPointer<QDockWidget> variablesPane = frame().RequiredVariablesPane();
    EXPECT_TRUE(editor.close());
    EXPECT_TRUE(messages().requests().isEmpty()); // nothing to ask without changes
    EXPECT_TRUE(log.contains(QStringLiteral("viewDestroyed")));
    // Posted, not sent: the panes are out of sight but still there, the context still shown.
    EXPECT_FALSE(editorPane.isNull());
    EXPECT_FALSE(variablesPane.isNull());
    EXPECT_FALSE(editorPane->isVisible());
    EXPECT_TRUE(contextShown());

    processPosted();
    EXPECT_TRUE(editorPane.isNull());
    EXPECT_TRUE(variablesPane.isNull());
    EXPECT_EQ(frame().ScriptEditorPane(), nullptr);
    EXPECT_EQ(frame().ScriptWindow(), nullptr);
    EXPECT_FALSE(contextShown());
    // With its context gone the script category cannot stay active, and the ribbon is expected to
    // fall back to DATABASE.
    EXPECT_EQ(activeCategory(), QStringLiteral("DATABASE"));
    EXPECT_TRUE(frame().GetEditorScriptText().isEmpty());
}

TEST_F(ScriptWindowTest, CloseEditorCommandClosesTheWindow) {
    makeFullFrame().show();
    openEditor();
    frame().UpdateCommandStates();
    ASSERT_TRUE(frame().StateOf(ID_BUTTON_SCRIPT_CLOSE_EDITOR).enabled);
    frame().OnCommand(ID_BUTTON_SCRIPT_CLOSE_EDITOR);
    processPosted();
    EXPECT_EQ(frame().ScriptWindow(), nullptr);
    // The test does not call UpdateCommandStates again: the command has to become disabled as a
    // result of the closing itself.
    EXPECT_FALSE(frame().StateOf(ID_BUTTON_SCRIPT_CLOSE_EDITOR).enabled);
}

TEST_F(ScriptWindowTest, LosingActivationResetsTheStatusBar) {
    makeFullFrame().show();
    CMyCustomScriptWnd& editor = openEditor();
    // Gives the activation somewhere to go; the editor is made active explicitly afterwards,
    // whichever window is in front after this call.
    auto* report = frame().AddReportWindow(new QLabel(QStringLiteral("grid")), nullptr);
    frame().MdiArea()->setActiveSubWindow(&editor);
    app().SetProgress(12281, 40);
    // Asserted first, since the reset to "Ready" below would prove nothing if the pane had never
    // shown anything else.
    ASSERT_EQ(frame().GetStatusBar()->PaneText(), QStringLiteral("Version: 40"));
    frame().MdiArea()->setActiveSubWindow(report);
    EXPECT_EQ(frame().GetStatusBar()->PaneText(), QStringLiteral("Ready"));
    EXPECT_EQ(frame().findChild<QProgressBar*>(QStringLiteral("statusProgress"))->value(), 0);
}

// No script editor is opened here, so neither the report's own resize nor the frame's may log a
// "recalc".
TEST_F(ScriptWindowTest, ResizingAReportGridTouchesNoParseView) {
    makeFullFrame().show();
    auto* report = frame().AddReportWindow(new QLabel(QStringLiteral("grid")), nullptr);
    report->resize(400, 300);
    frame().resize(900, 650);
    EXPECT_FALSE(log.contains(QStringLiteral("recalc")));
}

TEST_F(ScriptWindowTest, ResizingTheFrameLaysTheScriptOutAgainButNotWhenMinimised) {
    makeFullFrame().show();
    openEditor();
    // Opening the editor may lay the script out as well; clearing the log leaves only what the
    // resize causes.
    log.clear();
    frame().resize(frame().width() + 50, frame().height() + 20);
    EXPECT_TRUE(log.contains(QStringLiteral("recalc")));
    log.clear();
    frame().showMinimized();
    // Sent by hand, so that the frame surely gets a resize while minimised and the check does not
    // depend on the platform delivering one.
    QResizeEvent event(QSize(10, 10), frame().size());
    QCoreApplication::sendEvent(&frame(), &event);
    EXPECT_FALSE(log.contains(QStringLiteral("recalc")));
}
