/*
 * Drives the custom script editor inside the real main frame: docking, opening, saving and closing
 * scripts, the path of key presses, and importing text. The fixture builds and opens a fresh
 * database, then gives the frame the real editor windows and report template, a silent tray and a
 * backup service that counts. Tests act through frame commands, keys or the pane's methods, and
 * read the outcome from the list box, the rendered page and the recorded messages. Answers to
 * modal dialogs must be queued before the call that opens them.
 */
#include "BackupService.h"
#include "CommandIds.h"
#include "CustomScriptEditorPane.h"
#include "CustomScriptEditorPaneDialog.h"
#include "CustomScriptWnd.h"
#include "DefaultDatabaseBuilder.h"
#include "EditDlg.h"
#include "FrameScriptEditorWindows.h"
#include "FrameServices.h"
#include "MainFrame.h"
#include "MdiClientArea.h"
#include "PrinterSettingsFile.h"
#include "ReportTemplate.h"
#include "Screenshot.h"
#include "ScriptCommand.h"
#include "ScriptFile.h"
#include "ScriptLineRules.h"
#include "ScriptListBox.h"
#include "ScriptParseViewWindow.h"
#include "ScriptRenderCore.h"
#include "ScriptRenderView.h"
#include "TestEnvironment.h"
#include "TrayIcon.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace Cmd;

namespace {
// Reports itself as neither shown nor available and drops what it is told, so the frame runs
// without a real tray icon.
class QuietTray : public ITrayIcon {
public:
    void ShowBalloon(const QString&, const QString&, const QString&) override {}
    void Remove() override {}
    bool IsShown() const override { return false; }
    bool IsAvailable() const override { return false; }
    void SetEventHandler(std::function<void(int)>) override {}
};

// Counts the restores the frame's Ctrl+R asks for.
class CountingBackup : public IBackupService {
public:
    void BackupDatabase(bool) override {}
    void OnReminderTimer(ITrayIcon&) override {}
    void OnTrayNotify(int, ITrayIcon&) override {}
    void OnBackupDatabase(QWidget*) override {}
    bool OnRestoreDatabase(QWidget*) override {
        ++restores;
        return false;
    }
    void OnCompactDatabase(QWidget*) override {}
    void OnPurgeDatabase(QWidget*) override {}
    void OnConvertToAccdb(QWidget*) override {}
    void OnConvertToMdb(QWidget*) override {}
    void OnTransferToAnotherPc(QWidget*) override {}
    bool OnTransferFromAnotherPc(QWidget*) override { return false; }
    int restores = 0;
};
} // namespace

// The main frame with the real script editor windows and report template.
class FrameScriptEditorTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // With header and footer off, the page holds nothing but the script's output, which
        // pageLines() is compared with exactly.
        for (const char* entry : {"PrintHeader", "PrintFooter"})
            app().SetNumberSetting(QStringLiteral("Preferences"), QString::fromLatin1(entry), 0);
        CPrinterSetup setup;
        // A fixed page size keeps the layout independent of the printer set up on the machine.
        setup.pageSize = QPageSize(QPageSize::A4);
        app().SetPrinterSetup(setup);
        const QString path = QDir(tempDir()).filePath(QStringLiteral("Tessary.mdb"));
        QString error;
        ASSERT_TRUE(CDefaultDatabaseBuilder::Build(app(), path, 0, error)) << error.toStdString();
        app().SetDatabasePath(path);
        ASSERT_TRUE(app().OpenDatabase());
        auto reports = std::make_unique<CReportTemplate>(app());
        // The pointer is taken before the move, which leaves reports empty. The application owns
        // the template from then on and the services only borrow it.
        m_services.reports = reports.get();
        app().SetReportDocuments(std::move(reports));
        // The services are filled in before the frame is constructed with them.
        m_services.scripts = &m_windows;
        m_services.backup = &m_backup;
        m_frame = std::make_unique<CMainFrame>(app(), m_services, std::make_unique<QuietTray>());
        ASSERT_TRUE(m_frame->Create());
        m_frame->resize(1200, 800);
        m_frame->show();
    }
    void TearDown() override {
        // The frame goes first, and its pending events and deletions are worked off while the
        // report template and the open database still exist.
        m_frame.reset();
        processPosted();
        app().SetReportDocuments(nullptr);
        app().CloseDatabase();
        // The clipboard is shared by the whole process, so text cut in one test would otherwise be
        // there in the next.
        QApplication::clipboard()->clear();
        AppTest::TearDown();
    }
    static void processPosted() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Qt does not deliver deferred deletions from processEvents() when no event loop is
        // running, as in a test body. Without this line, objects released with deleteLater() would
        // linger.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void answerName(const QString& value) {
        // Call this before the method that asks for a name: that call blocks in a modal dialog,
        // and the queued function fills it in from inside. The value is captured by copy because
        // the function runs after this helper has returned.
        QTimer::singleShot(0, [value] {
            auto* dialog = qobject_cast<CEditDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit*>(QStringLiteral("value"))->setText(value);
            dialog->accept();
        });
    }
    CCustomScriptEditorPaneDialog& openEditor() {
        m_frame->OnCommand(ID_BUTTON_STARTUP_MANAGE_REPORTS);
        processPosted();
        auto* pane = dynamic_cast<CCustomScriptEditorPane*>(m_frame->ScriptEditorPane());
        // An EXPECT, because the fatal assertions of GoogleTest can only be used in functions that
        // return void.
        EXPECT_NE(pane, nullptr);
        return *pane->Dialog();
    }
    CScriptParseView* parseView() {
        // Null when no script window is open, or when its view is of another type.
        return m_frame->ScriptWindow()
                   ? dynamic_cast<CScriptParseView*>(m_frame->ScriptWindow()->GetParseView())
                   : nullptr;
    }
    QStringList pageLines() {
        // Splits at runs of line breaks and drops the empty pieces, so "1\r\n2\r\n" gives "1" and
        // "2". A page of blank lines therefore gives an empty list, just like a page with no text.
        QStringList lines =
            parseView()->GetRenderView()->Core().GetCopyText().split(QRegularExpression("[\r\n]+"));
        lines.removeAll(QString());
        return lines;
    }

    // The services point to these members. The frame is declared after them and so is destroyed
    // before them, even if TearDown() did not get to it.
    CFrameScriptEditorWindows m_windows;
    CountingBackup m_backup;
    CFrameServices m_services;
    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(FrameScriptEditorTest, ManageReportsDocksThePaneUnderTheVariablesWithAParseView) {
    EXPECT_TRUE(m_frame->StateOf(ID_BUTTON_STARTUP_MANAGE_REPORTS).enabled);
    CCustomScriptEditorPaneDialog& dialog = openEditor();
    QDockWidget* pane = m_frame->ScriptEditorPane()->Pane();
    QDockWidget* variables = m_frame->RequiredVariablesPane();
    ASSERT_NE(variables, nullptr);
    EXPECT_EQ(m_frame->dockWidgetArea(pane), Qt::RightDockWidgetArea);
    EXPECT_EQ(m_frame->dockWidgetArea(variables), Qt::RightDockWidgetArea);
    // Sharing the right-hand area is not enough, as the panes could also stand in the opposite
    // order; the top edges show that the editor is the lower one.
    EXPECT_GT(pane->geometry().top(), variables->geometry().top());
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("Custom Script Editor"));
    ASSERT_NE(parseView(), nullptr);
    EXPECT_TRUE(m_frame->ScriptWindow()->isAncestorOf(parseView()));
    EXPECT_TRUE(m_frame->StateOf(ID_BUTTON_SCRIPT_CLOSE_EDITOR).enabled);
    EXPECT_TRUE(m_frame->StateOf(ID_CHECK_SCRIPT_SCALE_VIEW).enabled);
    // No script is open yet, so there is nothing to print; the same command is checked again once
    // a script has lines.
    EXPECT_FALSE(m_frame->StateOf(ID_BUTTON_SCRIPT_PRINT_SCRIPT).enabled);

    answerName(QStringLiteral("Docked"));
    dialog.NewScript();
    ASSERT_TRUE(dialog.InsertScriptText(QStringLiteral("TEXT \"Shown beside the editor\"\r\nEOL\r\n"),
                                        nullptr, true));
    // Brings the command states up to date with the inserted lines before Print Script is read
    // again.
    m_frame->UpdateCommandStates();
    EXPECT_TRUE(m_frame->StateOf(ID_BUTTON_SCRIPT_PRINT_SCRIPT).enabled);
    processPosted();
    SaveScreenshot(*m_frame, QStringLiteral("ScriptEditorPaneDocked.png"));

    // A second time the window only comes forward.
    CMyCustomScriptWnd* window = m_frame->ScriptWindow();
    // Both pointers are kept so that the second command can be shown to reuse the window and its
    // view and not to build equal new ones.
    CScriptParseView* view = parseView();
    m_frame->OnCommand(ID_BUTTON_STARTUP_MANAGE_REPORTS);
    processPosted();
    EXPECT_EQ(m_frame->ScriptWindow(), window);
    EXPECT_EQ(parseView(), view);
    EXPECT_EQ(m_frame->findChildren<CCustomScriptEditorPane*>().size(), 1);
    EXPECT_EQ(m_frame->MdiArea()->activeSubWindow(), window);
}

TEST_F(FrameScriptEditorTest, EditTitlesTheWindowAndCloseEditorAsksBeforeDroppingChanges) {
    ASSERT_TRUE(SaveScriptFile(QStringLiteral("Monthly"), QStringLiteral("TEXT \"x\"\r\n")));
    // The index holds this one name, so row 0 of the script list is sure to be "Monthly".
    WriteScriptIndex({QStringLiteral("Monthly")});
    CCustomScriptEditorPaneDialog& dialog = openEditor();
    dialog.findChild<QListWidget*>(QStringLiteral("scriptList"))->setCurrentRow(0);
    dialog.EditScript();
    ASSERT_TRUE(dialog.IsScriptOpen());
    EXPECT_EQ(m_frame->ScriptWindow()->windowTitle(), QStringLiteral("SCRIPT EDITOR - [Monthly]"));
    // Any edit would do: closing asks its question only for a script with unsaved changes.
    dialog.InsertSpacer();
    ASSERT_TRUE(dialog.IsScriptModified());

    // No means do not close. Exactly one question is asked, and the window, the pane and the open
    // script all stay.
    messages().pushAnswer(IDNO);
    m_frame->OnCommand(ID_BUTTON_SCRIPT_CLOSE_EDITOR);
    processPosted();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 12135);
    EXPECT_NE(m_frame->ScriptWindow(), nullptr);
    EXPECT_NE(m_frame->ScriptEditorPane(), nullptr);
    EXPECT_TRUE(dialog.IsScriptOpen());
}

TEST_F(FrameScriptEditorTest, ACountedLoopWrittenSavedAndOpenedAgainRunsOnThePage) {
    CCustomScriptEditorPaneDialog& dialog = openEditor();
    answerName(QStringLiteral("A"));
    dialog.NewScript();
    ASSERT_TRUE(dialog.IsScriptOpen());
    // The loop gives $i the values 1, 2 and 3, and each pass prints the value and ends the line,
    // so the page reads "1", "2", "3".
    CLumevoApp::CopyTextToClipboard(
        QStringLiteral("LOOP AS $i FROM 1 TO 3\r\nTEXT \"$i\"\r\nEOL\r\nEND_LOOP\r\n"));
    dialog.PasteLines();
    dialog.SaveScript();
    ASSERT_FALSE(dialog.IsScriptModified());
    EXPECT_EQ(pageLines(), (QStringList{"1", "2", "3"}));

    // The fifth, empty entry is the line after the last break, which the list box shows as a row
    // of its own.
    const QStringList written{"LOOP AS $i FROM 1 TO 3", "TEXT \"$i\"", "EOL", "END_LOOP", ""};
    dialog.CloseScript();
    ASSERT_FALSE(dialog.IsScriptOpen());
    // Closing clears the page, so the lines found after opening the script again must come from
    // the saved file.
    EXPECT_TRUE(pageLines().isEmpty());
    dialog.findChild<QListWidget*>(QStringLiteral("scriptList"))->setCurrentRow(0);
    dialog.EditScript();
    ASSERT_TRUE(dialog.IsScriptOpen());
    CScriptListBox& list = *dialog.GetScriptListBox();
    QStringList shown;
    for (int i = 0; i < list.count(); ++i)
        shown << list.item(i)->text();
    EXPECT_EQ(shown, written);
    // LOOP and END_LOOP share one type and differ only in IsBlockEnd(), which is why the last line
    // gets a further check. The empty fifth row is left out.
    const int types[] = {SCRIPT_LOOP, SCRIPT_TEXT, SCRIPT_EOL, SCRIPT_LOOP};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(dialog.LineCommand(i), nullptr) << i;
        EXPECT_EQ(dialog.LineCommand(i)->GetType(), types[i]) << i;
    }
    EXPECT_TRUE(dialog.LineCommand(3)->IsBlockEnd());
    EXPECT_EQ(pageLines(), (QStringList{"1", "2", "3"}));

    // Row 1 is the TEXT line. The loop still runs three times without it, but ends only blank
    // lines, and those are dropped by pageLines(), so the list is empty.
    dialog.SelectLines({1});
    dialog.CutLines();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("TEXT \"$i\"\r\n"));
    EXPECT_TRUE(pageLines().isEmpty()) << pageLines().join('|').toStdString();
    EXPECT_TRUE(dialog.IsScriptModified());
}

TEST_F(FrameScriptEditorTest, ThePanesKeysComeBeforeTheFramesAndEnterIsSwallowed) {
    ASSERT_TRUE(SaveScriptFile(QStringLiteral("Keys"), QStringLiteral("EOL\r\n")));
    WriteScriptIndex({QStringLiteral("Keys")});
    CCustomScriptEditorPaneDialog& dialog = openEditor();
    // The frame's shortcuts work in its active window only.
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    auto* scripts = dialog.findChild<QListWidget*>(QStringLiteral("scriptList"));
    scripts->setCurrentRow(0);
    scripts->setFocus();
    // Delete in the script list asks before removing anything; the No keeps the script, and the
    // recorded question proves that the key arrived.
    messages().pushAnswer(IDNO);
    QTest::keyClick(scripts, Qt::Key_Delete);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 12267);
    // Cleared so that the last check of the test can demand that no message at all has come since.
    messages().clear();

    answerName(QStringLiteral("Typed"));
    dialog.NewScript();
    CScriptListBox& list = *dialog.GetScriptListBox();
    list.setFocus();
    // Saves the script while it is still empty. That makes the empty text the saved state, to
    // which Ctrl+R returns near the end of the test.
    QTest::keyClick(&list, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(dialog.InsertScriptText(QStringLiteral("TEXT \"one\"\r\nEOL\r\n"), nullptr, true));
    dialog.SelectLines({0});
    int activated = 0;
    // A QListWidget normally reports Return as an activation of the current item, so a count of
    // zero shows that the key was swallowed before the list handled it.
    QObject::connect(&list, &QListWidget::itemActivated, [&activated] { ++activated; });
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(activated, 0);
    QTest::keyClick(&list, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("TEXT \"one\"\r\n"));
    // Puts the cut line back, so that both lines are there again for the comment key.
    QTest::keyClick(&list, Qt::Key_V, Qt::ControlModifier);
    dialog.SelectLines({0, 1});
    QTest::keyClick(&list, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QStringList shown;
    for (int i = 0; i < list.count(); ++i)
        shown << list.item(i)->text();
    // Only rows 0 and 1 were selected, so the empty last row gets no comment sign.
    EXPECT_EQ(shown, (QStringList{"// TEXT \"one\"", "// EOL", ""}));
    // Ctrl+R is the frame's Restore Database too: here it is Quick restore.
    ASSERT_TRUE(m_frame->StateOf(ID_FILE_RESTOREDATABASE).enabled);
    QTest::keyClick(&list, Qt::Key_R, Qt::ControlModifier);
    // The frame's restore was not reached, and the empty text on the next line shows that the pane
    // restored the script instead.
    EXPECT_EQ(m_backup.restores, 0);
    EXPECT_EQ(dialog.GetScriptText(), QString());
    // Shift+R renames nothing while a script is open.
    QTest::keyClick(&list, Qt::Key_R, Qt::ShiftModifier);
    // A rename would have to ask for a name, so an open modal dialog would give it away.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(FrameScriptEditorTest, ImportReadsEightBitRussianTextAndNamesAFileThatCannotBeOpened) {
    // Set before the import, because eight-bit text does not say itself which alphabet its bytes
    // stand for.
    app().SetDatabaseLanguage(9);
    const QString path = QDir(tempDir()).filePath(QStringLiteral("russian.txt"));
    // The reader gives the empty line after the last break too.
    writeAll(path, QByteArray("// \xCF\xF0\xE8\xE2\xE5\xF2\r\nEOL\r\n"));
    CCustomScriptEditorPaneDialog& dialog = openEditor();
    answerName(QStringLiteral("Imported"));
    dialog.NewScript();
    // Queued before ImportText(), which asks for the file and reads it in the same call.
    fileDialogs().pushAnswer(path);
    dialog.ImportText();
    ASSERT_EQ(fileDialogs().requests().size(), 1);
    EXPECT_EQ(fileDialogs().requests()[0].caption, QStringLiteral("Select Import File"));
    // The file has two line breaks, which the reader takes as three lines, the last one empty.
    // Each line is written out with a break of its own, so the script text ends in two breaks in a
    // row.
    EXPECT_EQ(dialog.GetScriptText(),
              QStringLiteral("// \u041F\u0440\u0438\u0432\u0435\u0442\r\nEOL\r\n\r\n"));
    EXPECT_TRUE(dialog.IsScriptModified());

    // This file is never created. The message must name the path, and the script text must stay as
    // the first import left it: a failed import neither clears nor adds lines.
    const QString missing = QDir(tempDir()).filePath(QStringLiteral("missing.txt"));
    fileDialogs().pushAnswer(missing);
    dialog.ImportText();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 321007);
    EXPECT_TRUE(messages().requests()[0].text.contains(missing));
    EXPECT_EQ(dialog.GetScriptText(),
              QStringLiteral("// \u041F\u0440\u0438\u0432\u0435\u0442\r\nEOL\r\n\r\n"));
}
