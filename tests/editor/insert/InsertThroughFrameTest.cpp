/*
 * Runs insert commands by id through a real main frame and checks both the script lines they write
 * and the page rendered from them. SetUp builds a database in the temporary folder, creates the
 * frame and routes the insert handlers into it; a test then opens the editor pane and starts a
 * script. The dialogs are modal, so each answer is queued on a timer before the command that opens
 * the dialog. Results come from the rows of the list box and the text of the render core, and
 * re-editing follows the same path through SelectLines and EditLine.
 */
#include "AddUpdateCriteriaDlg.h"
#include "BackupService.h"
#include "CommandIds.h"
#include "ControlPanelBlankLinesDlg.h"
#include "ControlPanelFieldDlg.h"
#include "ControlPanelFontDlg.h"
#include "ControlPanelLoopDlg.h"
#include "ControlPanelOptionCounterLoopDlg.h"
#include "ControlPanelRequiresDlg.h"
#include "ControlPanelTextDlg.h"
#include "CustomScriptEditorPane.h"
#include "CustomScriptEditorPaneDialog.h"
#include "CustomScriptWnd.h"
#include "DefaultDatabaseBuilder.h"
#include "EditDlg.h"
#include "FormatUtility.h"
#include "FrameScriptEditorWindows.h"
#include "FrameServices.h"
#include "MainFrame.h"
#include "PrinterSettingsFile.h"
#include "ReportTemplate.h"
#include "ScriptListBox.h"
#include "ScriptParseViewWindow.h"
#include "ScriptRenderCore.h"
#include "ScriptRenderState.h"
#include "ScriptRenderView.h"
#include "TestEnvironment.h"
#include "TrayIcon.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace Cmd;

namespace {
// Reports that no tray icon is available or shown and drops the event handler, so no tray event
// can reach the frame during a test.
class SilentTray : public ITrayIcon {
public:
    void ShowBalloon(const QString&, const QString&, const QString&) override {}
    void Remove() override {}
    bool IsShown() const override { return false; }
    bool IsAvailable() const override { return false; }
    void SetEventHandler(std::function<void(int)>) override {}
};

// Does nothing on each request and answers false where a result is wanted, so the test database is
// not replaced through this service.
class NoBackup : public IBackupService {
public:
    void BackupDatabase(bool) override {}
    void OnReminderTimer(ITrayIcon&) override {}
    void OnTrayNotify(int, ITrayIcon&) override {}
    void OnBackupDatabase(QWidget*) override {}
    bool OnRestoreDatabase(QWidget*) override { return false; }
    void OnCompactDatabase(QWidget*) override {}
    void OnPurgeDatabase(QWidget*) override {}
    void OnConvertToAccdb(QWidget*) override {}
    void OnConvertToMdb(QWidget*) override {}
    void OnTransferToAnotherPc(QWidget*) override {}
    bool OnTransferFromAnotherPc(QWidget*) override { return false; }
};
} // namespace

// The frame, the editor pane, the parse view and the dialogs, wired as the program wires them.
class InsertThroughFrameTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Header, footer and page size are fixed before the frame exists, so the rendered page
        // does not depend on the settings or printer of the machine.
        for (const char* entry : {"PrintHeader", "PrintFooter"})
            app().SetNumberSetting(QStringLiteral("Preferences"), QString::fromLatin1(entry), 0);
        CPrinterSetup setup;
        setup.pageSize = QPageSize(QPageSize::A4);
        app().SetPrinterSetup(setup);
        const QString path = QDir(tempDir()).filePath(QStringLiteral("Tessary.mdb"));
        QString error;
        // The database file has to be built before its path is set and opened. Each step is
        // asserted, because the frame and the scripts work on the open database.
        ASSERT_TRUE(CDefaultDatabaseBuilder::Build(app(), path, 0, error)) << error.toStdString();
        app().SetDatabasePath(path);
        ASSERT_TRUE(app().OpenDatabase());
        auto reports = std::make_unique<CReportTemplate>(app());
        // The raw pointer is taken before the move, which leaves the local pointer null. The
        // application owns the object from then on and the services only refer to it.
        m_services.reports = reports.get();
        app().SetReportDocuments(std::move(reports));
        m_services.scripts = &m_windows;
        m_services.backup = &m_backup;
        // The services must be filled in by now, since they are handed over as the frame is
        // constructed.
        m_frame = std::make_unique<CMainFrame>(app(), m_services, std::make_unique<SilentTray>());
        ASSERT_TRUE(m_frame->Create());
        // Connects each insert handler to its command id in the frame. Without this step OnCommand
        // would not reach the insert commands registered by m_windows.
        m_windows.RegisterInsertCommands([this](int id, std::function<void()> handler) {
            m_frame->SetCommandHandler(id, std::move(handler));
        });
        m_frame->resize(1200, 800);
        m_frame->show();
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the frame goes first, while the reports and
        // the database it was given still exist. Pending events and deletions run before those two
        // are released.
        m_frame.reset();
        settle();
        app().SetReportDocuments(nullptr);
        app().CloseDatabase();
        AppTest::TearDown();
    }
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Outside a running event loop processEvents leaves objects marked with deleteLater alone,
        // so their deletion is sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CCustomScriptEditorPaneDialog& openEditor() {
        // This command brings up the editor pane. Events are run before the pane is asked for, and
        // the reference returned is valid only while the frame keeps that pane.
        m_frame->OnCommand(ID_BUTTON_STARTUP_MANAGE_REPORTS);
        settle();
        return *dynamic_cast<CCustomScriptEditorPane*>(m_frame->ScriptEditorPane())->Dialog();
    }
    void newScript(CCustomScriptEditorPaneDialog& editor) {
        // Queued before NewScript, which shows a modal dialog for the name and returns only when
        // it is closed. The timer fires inside the event loop of that dialog.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<CEditDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit*>(QStringLiteral("value"))->setText(QStringLiteral("Spaced"));
            dialog->accept();
        });
        editor.NewScript();
        ASSERT_TRUE(editor.IsScriptOpen());
    }
    // Answers the next blank lines dialog with the count, once it shows (a run of the
    // script may pump events before it does).
    static void answerBlankLines(const QString& count, int tries = 200) {
        // Looks again every 5 ms while no such dialog is active. With tries starting at 200 that
        // makes up to 201 looks, about a second, before the test fails.
        QTimer::singleShot(5, [count, tries] {
            auto* dialog = qobject_cast<CControlPanelBlankLinesDlg*>(QApplication::activeModalWidget());
            if (!dialog) {
                ASSERT_GT(tries, 0) << "no blank lines dialog";
                answerBlankLines(count, tries - 1);
                return;
            }
            // The count is set as text, exactly as a user would type it, and accepting ends the
            // modal loop so that the waiting command can go on.
            dialog->findChild<QLineEdit*>(QStringLiteral("count"))->setText(count);
            dialog->accept();
        });
    }
    // Hands the next modal dialog of the type to act once it shows.
    template <class Dialog> static void answerDialog(std::function<void(Dialog&)> act, int tries = 200) {
        QTimer::singleShot(5, [act, tries] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ASSERT_GT(tries, 0) << "no dialog";
                answerDialog<Dialog>(act, tries - 1);
                return;
            }
            // Here act has to close the dialog itself, by accept or reject; otherwise the command
            // that opened it would not return.
            act(*dialog);
        });
    }
    QString pageText() {
        // The page is read as the text the render core would copy, with \r\n at the line ends,
        // which makes blank lines countable.
        auto* view = dynamic_cast<CScriptParseView*>(m_frame->ScriptWindow()->GetParseView());
        return view->GetRenderView()->Core().GetCopyText();
    }
    QStringList lines(CCustomScriptEditorPaneDialog& editor) {
        // A script ends in an empty row, so a comparison of the whole list carries a last empty
        // string, and a new script is just that one row.
        QStringList texts;
        for (int i = 0; i < editor.GetScriptListBox()->count(); ++i)
            texts << editor.GetScriptListBox()->item(i)->text();
        return texts;
    }

    // These members are declared before m_frame because the frame is given pointers to them.
    // Members are destroyed in reverse order, so the frame goes first even if TearDown did not
    // run.
    CFrameScriptEditorWindows m_windows;
    NoBackup m_backup;
    CFrameServices m_services;
    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(InsertThroughFrameTest, TheInsertCommandsWithADialogAreOnWhileAScriptIsOpen) {
    const int ready[] = {
        ID_BUTTON_SCRIPT_INSERT_EOL,    ID_BUTTON_SCRIPT_END_OF_PAGE,    ID_BUTTON_SCRIPT_SPACER,
        ID_BUTTON_SCRIPT_BLANK_LINES,   ID_BUTTON_SCRIPT_INSERT_COMMENT, ID_BUTTON_SCRIPT_LINE_SPACING,
        ID_BUTTON_SCRIPT_DATABASE_LOOP, ID_BUTTON_SCRIPT_IF_CONDITION,   ID_BUTTON_SCRIPT_LOOKUP_FIELD};
    CCustomScriptEditorPaneDialog& editor = openEditor();
    // The pane is already open at this point, which shows that an open script, not the pane alone,
    // is what turns the commands on.
    for (const int id : ready)
        EXPECT_FALSE(m_frame->StateOf(id).enabled) << id;
    newScript(editor);
    // The states are refreshed by hand, so the check does not wait for the frame to do it at a
    // time of its own.
    m_frame->UpdateCommandStates();
    for (const int id : ready)
        EXPECT_TRUE(m_frame->StateOf(id).enabled) << id;
}

TEST_F(InsertThroughFrameTest, BlankLinesInsertedAndReEditedChangeThePage) {
    CCustomScriptEditorPaneDialog& editor = openEditor();
    newScript(editor);
    ASSERT_TRUE(
        editor.InsertScriptText(QStringLiteral("TEXT \"A\"\r\nEOL\r\nTEXT \"B\"\r\nEOL\r\n"), nullptr, true));
    const QString without = pageText();
    // Row 2 is TEXT "B", and the new line goes in above it. The EOL command that follows needs no
    // new selection: it lands right behind the blank lines.
    editor.SelectLines({2});
    answerBlankLines(QStringLiteral("2"));
    m_frame->OnCommand(ID_BUTTON_SCRIPT_BLANK_LINES);
    m_frame->OnCommand(ID_BUTTON_SCRIPT_INSERT_EOL);
    EXPECT_EQ(lines(editor), (QStringList{"TEXT \"A\"", "EOL", "BLANK *2", "EOL", "TEXT \"B\"", "EOL", ""}));
    EXPECT_EQ(without, QStringLiteral("A\r\nB\r\n"));
    // Five line ends follow the A: one from its own EOL and four more from BLANK *2 together with
    // the EOL after it.
    EXPECT_EQ(pageText(), QStringLiteral("A\r\n\r\n\r\n\r\n\r\nB\r\n"));

    editor.SelectLines({2});
    answerBlankLines(QStringLiteral("3"));
    editor.EditLine();
    settle();
    // Re-editing replaces the row in place, so the number of rows stays the same. One more blank
    // line adds exactly one line end to the page, six in place of five.
    EXPECT_EQ(lines(editor), (QStringList{"TEXT \"A\"", "EOL", "BLANK *3", "EOL", "TEXT \"B\"", "EOL", ""}));
    EXPECT_EQ(pageText(), QStringLiteral("A\r\n\r\n\r\n\r\n\r\n\r\nB\r\n"));
}

TEST_F(InsertThroughFrameTest, FontAndTextInsertedAndReEditedChangeThePage) {
    CCustomScriptEditorPaneDialog& editor = openEditor();
    newScript(editor);
    // A family the list really has, other than the Arial a script starts with.
    QString family;
    answerDialog<CControlPanelFontDlg>([&family](CControlPanelFontDlg& dialog) {
        auto* fonts = dialog.findChild<QComboBox*>(QStringLiteral("fonts"));
        // Starts at the second entry and steps over Arial, so the chosen font is sure to differ
        // from the starting one. The name is kept for the checks after the dialog has closed.
        int index = 1;
        if (fonts->itemText(index) == QLatin1String("Arial")) ++index;
        ASSERT_LT(index, fonts->count());
        family = fonts->itemText(index);
        fonts->setCurrentIndex(index);
        // Setting an index from code does not emit activated, so the signal is sent by hand for
        // the dialog to treat it as the user's choice. The size below needs the same.
        Q_EMIT fonts->activated(index);
        auto* sizes = dialog.findChild<QComboBox*>(QStringLiteral("sizes"));
        sizes->setCurrentIndex(sizes->findText(QStringLiteral("14")));
        Q_EMIT sizes->activated(sizes->currentIndex());
        dialog.findChild<QCheckBox*>(QStringLiteral("bold"))->setChecked(true);
        dialog.accept();
    });
    m_frame->OnCommand(ID_BUTTON_SCRIPT_CHANGE_FONT);
    answerDialog<CControlPanelTextDlg>([](CControlPanelTextDlg& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("lineText"))->setText(QStringLiteral("Hello"));
        dialog.accept();
    });
    m_frame->OnCommand(ID_BUTTON_SCRIPT_INSERT_TEXT);
    m_frame->OnCommand(ID_BUTTON_SCRIPT_INSERT_EOL);
    settle();
    const QString font = QStringLiteral("FONT %1, 14, BOLD").arg(family);
    EXPECT_EQ(lines(editor), (QStringList{font, "TEXT \"Hello\"", "EOL", ""}));
    auto* view = dynamic_cast<CScriptParseView*>(m_frame->ScriptWindow()->GetParseView());
    CScriptRenderState state;
    QString table;
    QString indent;
    quint8 sqlLoop = 0;
    QString sql;
    // Row 1 is the text line, so the state there must already include the FONT command of row 0.
    view->GetStateAtLine(1, state, table, indent, sqlLoop, sql);
    EXPECT_EQ(state.Font.lfFaceName, family);
    EXPECT_EQ(state.FontSize, 14);
    // 700 is the weight of bold, from the box ticked in the dialog.
    EXPECT_EQ(state.Font.lfWeight, 700);
    EXPECT_TRUE(pageText().contains(QStringLiteral("Hello")));

    editor.SelectLines({1});
    answerDialog<CControlPanelTextDlg>([](CControlPanelTextDlg& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("lineText"))->setText(QStringLiteral("Bye"));
        dialog.accept();
    });
    editor.EditLine();
    settle();
    EXPECT_EQ(lines(editor), (QStringList{font, "TEXT \"Bye\"", "EOL", ""}));
    EXPECT_TRUE(pageText().contains(QStringLiteral("Bye")));
    // The old word must be gone as well, since a second line added beside the first would also put
    // the new word on the page.
    EXPECT_FALSE(pageText().contains(QStringLiteral("Hello")));
}

namespace {
// Counts the calls queued to the object.
class QueuedCallCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        // Qt delivers queued signals and queued method calls as MetaCall events. Returning false
        // lets each event go on to the view, so counting does not alter what happens.
        if (event->type() == QEvent::MetaCall) ++calls;
        return false;
    }
    int calls = 0;
};

// Hands the next modal dialog of the type to act once it shows.
template <class Dialog> void answerFlowDialog(std::function<void(Dialog&)> act, int tries = 200) {
    QTimer::singleShot(5, [act, tries] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ASSERT_GT(tries, 0) << "no dialog";
            answerFlowDialog<Dialog>(act, tries - 1);
            return;
        }
        act(*dialog);
        // Closes a dialog that act left open, so the waiting command returns even when a check in
        // act ends it early.
        if (dialog->isVisible()) dialog->reject();
    });
}
} // namespace

TEST_F(InsertThroughFrameTest, ARequestIsDeclaredAtOnceAndTheParseViewToldAfterwards) {
    CCustomScriptEditorPaneDialog& editor = openEditor();
    newScript(editor);
    // Calls queued while the script was created are delivered before the counter is installed, so
    // they are not counted.
    settle();
    auto* view = dynamic_cast<CScriptParseView*>(m_frame->ScriptWindow()->GetParseView());
    ASSERT_NE(view, nullptr);
    QueuedCallCounter counter;
    view->GetRenderView()->installEventFilter(&counter);

    answerFlowDialog<CControlPanelRequiresDlg>([](CControlPanelRequiresDlg& dialog) { dialog.reject(); });
    m_frame->OnCommand(ID_BUTTON_SCRIPT_REQUEST_USER);
    settle();
    // A cancelled dialog must leave no trace: no call queued to the view, and still just the empty
    // row in the script.
    EXPECT_EQ(counter.calls, 0);
    EXPECT_EQ(lines(editor), QStringList{""});

    answerFlowDialog<CControlPanelRequiresDlg>([](CControlPanelRequiresDlg& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("variable"))->setEditText(QStringLiteral("Speaker"));
        dialog.findChild<QLineEdit*>(QStringLiteral("prompt"))->setText(QStringLiteral("Speaker:"));
        dialog.findChild<QLineEdit*>(QStringLiteral("values"))->setText(QStringLiteral("Ann,Bob"));
        dialog.accept();
    });
    m_frame->OnCommand(ID_BUTTON_SCRIPT_REQUEST_USER);
    // Read straight after the command, with no events run in between: the prompt must be known at
    // once and not only after the queued call has been delivered.
    const ScriptValueMap* prompts = view->GetRenderView()->Core().GetVariablePrompts();
    ASSERT_NE(prompts, nullptr);
    EXPECT_EQ(prompts->value(QStringLiteral("Speaker")), QStringLiteral("Speaker:"));
    // The name was entered without a dollar sign and is written with one, as $Speaker.
    EXPECT_EQ(lines(editor).first(), QStringLiteral("REQUIRES \"Speaker:\" AS $Speaker VALUES \"Ann,Bob\""));
    settle();
    // The filter sees a queued call only when it is delivered, so events run first. At least one
    // is asked for, because the exact number is not what matters here.
    EXPECT_GE(counter.calls, 1);
    view->GetRenderView()->removeEventFilter(&counter);
}

TEST_F(InsertThroughFrameTest, ACounterLoopRepeatsTheLinesInsideIt) {
    CCustomScriptEditorPaneDialog& editor = openEditor();
    newScript(editor);
    answerFlowDialog<CControlPanelOptionCounterLoopDlg>([](CControlPanelOptionCounterLoopDlg& dialog) {
        // The variable is given with its dollar sign here, and the command keeps a single one.
        dialog.findChild<QComboBox*>(QStringLiteral("variable"))->setEditText(QStringLiteral("$n"));
        dialog.findChild<QRadioButton*>(QStringLiteral("counter"))->click();
        dialog.findChild<QLineEdit*>(QStringLiteral("start"))->setText(QStringLiteral("1"));
        dialog.findChild<QLineEdit*>(QStringLiteral("end"))->setText(QStringLiteral("3"));
        dialog.accept();
    });
    m_frame->OnCommand(ID_BUTTON_SCRIPT_PLAIN_OPTION_LOOP);
    settle();
    ASSERT_EQ(lines(editor).value(0), QStringLiteral("LOOP AS $n FROM 1 TO 3"));
    // Row 1 is directly below the LOOP line, so the text inserted there becomes the body of the
    // loop.
    editor.SelectLines({1});
    ASSERT_TRUE(editor.InsertScriptText(QStringLiteral("\tTEXT \"$n\"\r\n\tEOL\r\n"), nullptr, true));
    settle();
    // Both ends count: from 1 to 3 the body runs three times, each time printing the value of $n
    // and a line end.
    EXPECT_EQ(pageText(), QStringLiteral("1\r\n2\r\n3\r\n"));
}

TEST_F(InsertThroughFrameTest, ADatabaseLoopWithACriterionNarrowsThePage) {
    // Only Northside is marked as local, with -1 as the database's true value. It is the row that
    // $LocalCong is expected to pick out below.
    for (const char* row : {"INSERT INTO [Congregations] ([Congregations], [Local]) VALUES ('Northside', -1)",
                            "INSERT INTO [Congregations] ([Congregations], [Local]) VALUES ('Eastside', 0)",
                            "INSERT INTO [Congregations] ([Congregations], [Local]) VALUES ('Southside', 0)"})
        app().GetDatabase()->ExecuteSQL(QString::fromLatin1(row));
    CCustomScriptEditorPaneDialog& editor = openEditor();
    newScript(editor);
    answerDialog<CControlPanelLoopDlg>([](CControlPanelLoopDlg& dialog) {
        auto* table = dialog.findChild<QComboBox*>(QStringLiteral("table"));
        table->setCurrentIndex(table->findText(QStringLiteral("Congregations")));
        // The dialog has to learn of the table before a criterion is added, so activated is sent
        // by hand before the builder is opened.
        Q_EMIT table->activated(table->currentIndex());
        dialog.findChild<QPushButton*>(QStringLiteral("addNew"))->click();
        CAddUpdateCriteriaDlg& builder = *dialog.Builder();
        builder.m_field->setCurrentIndex(builder.m_field->findText(QStringLiteral("Congregations")));
        Q_EMIT builder.m_field->activated(builder.m_field->currentIndex());
        // The value is switched to a variable first, and then the variable is picked from its
        // list.
        builder.m_valueVariable->click();
        builder.m_valueVariables->setCurrentIndex(
            builder.m_valueVariables->findText(QStringLiteral("LocalCong")));
        builder.SelectOperator(0);
        // Puts the finished criterion into the loop dialog. This has to happen before the accept,
        // which writes the command.
        builder.m_addNew->click();
        dialog.accept();
    });
    m_frame->OnCommand(ID_BUTTON_SCRIPT_DATABASE_LOOP);
    settle();
    // Only the start of the line is compared, and the whole script is printed if it differs.
    ASSERT_TRUE(lines(editor).value(0).startsWith(
        QStringLiteral("LOOP FROM \"Congregations\" NODATERANGE WHERE \"Congregations\" IS \"$LocalCong\"")))
        << lines(editor).join(u'|').toStdString();
    editor.SelectLines({1});
    ASSERT_TRUE(
        editor.InsertScriptText(QStringLiteral("\tFIELD \"Congregations\"\r\n\tEOL\r\n"), nullptr, true));
    settle();
    EXPECT_EQ(pageText().toStdString(), "Northside\r\n");

    answerDialog<CControlPanelLoopDlg>([](CControlPanelLoopDlg& dialog) {
        auto* criteria = dialog.findChild<QListWidget*>(QStringLiteral("criteria"));
        // The criterion must be the current row when Edit is clicked, as that decides which one
        // the builder loads.
        criteria->setCurrentRow(0);
        dialog.findChild<QPushButton*>(QStringLiteral("edit"))->click();
        CAddUpdateCriteriaDlg& builder = *dialog.Builder();
        // Only the operator is changed, from IS at index 0 to ISNOT at index 1. Field and value
        // come from the loaded criterion and must survive the update.
        builder.SelectOperator(1);
        Q_EMIT builder.m_operators->activated(builder.m_operators->currentIndex());
        builder.m_update->click();
        dialog.accept();
    });
    editor.SelectLines({0});
    editor.EditLine();
    settle();
    EXPECT_TRUE(lines(editor).value(0).contains(QStringLiteral("\"Congregations\" ISNOT \"$LocalCong\"")));
    // The reversed condition leaves exactly the two rows that the first page did not show.
    EXPECT_EQ(pageText().toStdString(), "Eastside\r\nSouthside\r\n");
}

TEST_F(InsertThroughFrameTest, AFieldInsertedInALoopListsEachRowAndItsReEditChangesThem) {
    // The later date is inserted first, so the page can only come out in date order if SORTBY is
    // applied.
    for (const QDate& date : {QDate(2024, 5, 12), QDate(2024, 3, 3)})
        app().GetDatabase()->ExecuteSQL(
            QStringLiteral(
                "INSERT INTO [Away Talks] ([Talk Date], [Talk Number], [Brother]) VALUES (?, 1, 'A')"),
            {date});
    // The same two dates in the order expected on the page, as date and time strings for the
    // format functions.
    const QStringList stored{QStringLiteral("2024-03-03 00:00:00"), QStringLiteral("2024-05-12 00:00:00")};
    CCustomScriptEditorPaneDialog& editor = openEditor();
    newScript(editor);
    ASSERT_TRUE(editor.InsertScriptText(
        QStringLiteral("LOOP FROM \"Away Talks\" NODATERANGE SORTBY \"Talk Date\"\r\nEND_LOOP\r\n"), nullptr,
        true));
    // Row 1 is END_LOOP, and inserting above it puts the field inside the loop. The EOL follows it
    // there, so each record gets a line of its own.
    editor.SelectLines({1});
    answerDialog<CControlPanelFieldDlg>([](CControlPanelFieldDlg& dialog) {
        auto* fields = dialog.findChild<QComboBox*>(QStringLiteral("fields"));
        fields->setCurrentIndex(fields->findText(QStringLiteral("Talk Date")));
        Q_EMIT fields->activated(fields->currentIndex());
        dialog.findChild<QRadioButton*>(QStringLiteral("longDate"))->click();
        dialog.accept();
    });
    m_frame->OnCommand(ID_BUTTON_SCRIPT_INSERT_FIELD);
    m_frame->OnCommand(ID_BUTTON_SCRIPT_INSERT_EOL);
    settle();
    // The rows are trimmed because the indent inside a loop is not what this test is about.
    EXPECT_EQ(lines(editor).value(1).trimmed(), QStringLiteral("LONGDATE_FIELD \"Talk Date\""));
    EXPECT_EQ(lines(editor).value(2).trimmed(), QStringLiteral("EOL"));
    QString longForm;
    for (const QString& date : stored)
        longForm += CFormatUtility::FormatDateTextDayMonthYear(date) + QStringLiteral("\r\n");
    // The expected page comes from the program's own format functions, so this makes sure that
    // they gave real dates and not two empty lines.
    EXPECT_TRUE(longForm.contains(QStringLiteral("2024")));
    EXPECT_EQ(pageText(), longForm);

    editor.SelectLines({1});
    answerDialog<CControlPanelFieldDlg>([](CControlPanelFieldDlg& dialog) {
        // Nothing but the format is chosen this time, so the field name has to come from the line
        // being edited.
        dialog.findChild<QRadioButton*>(QStringLiteral("shortDate"))->click();
        dialog.accept();
    });
    editor.EditLine();
    settle();
    EXPECT_EQ(lines(editor).value(1).trimmed(), QStringLiteral("SHORTDATE_FIELD \"Talk Date\""));
    QString shortForm;
    for (const QString& date : stored)
        shortForm += CFormatUtility::FormatDateTextShort(date) + QStringLiteral("\r\n");
    // If both formats gave the same text, the last check would pass even with an unchanged page.
    EXPECT_NE(shortForm, longForm);
    EXPECT_EQ(pageText(), shortForm);
}
