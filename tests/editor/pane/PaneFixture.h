/*
 * Builds a working script editor pane for tests, together with helpers that act on it as a user
 * would. The first call of pane() makes the parse view, then the pane, and joins them through a
 * recording script window; the helpers that reach the dialog go through pane(), so any of them may
 * trigger this. Scripts and settings that the pane should find at its start must therefore be in
 * place before the first such call. Modal dialogs are answered by a timer queued before the call
 * that opens them.
 */
#pragma once
#include "CustomScriptEditorPane.h"
#include "CustomScriptEditorPaneDialog.h"
#include "EditDlg.h"
#include "PrinterSettingsFile.h"
#include "ScriptEditorWindows.h"
#include "ScriptFile.h"
#include "ScriptListBox.h"
#include "ScriptParseViewWindow.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

// Stands for the script window: the pane has it show each script it opens.
class RecordingScriptWindow : public IScriptWindow {
public:
    void DisplayScript(CDatabase*, const QString& start, const QString& end, const QString& name) override {
        shown << name;
        ranges << start + u'|' + end;
        // The pointer is null until pane() sets it, so the window can record calls with no view
        // behind it.
        if (view) view->ClearScript();
    }
    CScriptParseView* view = nullptr;
    QStringList shown;
    QStringList ranges;
};

// The editor pane on a real parse view, made on first use so a test can put scripts in
// the folder first.
class PaneTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        for (const char* entry : {"PrintHeader", "PrintFooter"})
            app().SetNumberSetting(QStringLiteral("Preferences"), QString::fromLatin1(entry), 0);
        // The page setup is stored before pane() can build the view, so its pages do not depend on
        // default settings.
        CPrinterSetup setup;
        setup.pageSize = QPageSize(QPageSize::A4);
        app().SetPrinterSetup(setup);
    }
    void TearDown() override {
        // The pane was given raw pointers to the view and the window, so it is destroyed before
        // the view.
        m_pane.reset();
        m_view.reset();
        QApplication::clipboard()->clear();
        AppTest::TearDown();
    }

    CCustomScriptEditorPane& pane() {
        if (!m_pane) {
            m_view = std::make_unique<CScriptParseView>();
            m_view->SetEditorMode(true);
            m_view->resize(700, 600);
            m_pane = std::make_unique<CCustomScriptEditorPane>();
            m_pane->resize(420, 640);
            m_view->AttachEditor(m_pane->GetScriptListBox(), m_pane.get(), nullptr);
            m_window.view = m_view.get();
            m_pane->SetParseView(m_view.get(), &m_window);
        }
        return *m_pane;
    }
    // This and the accessors below build the pane on first use, so calling one early ends the time
    // for preparing files.
    CCustomScriptEditorPaneDialog& dlg() { return *pane().Dialog(); }
    CScriptListBox& lines() { return *dlg().GetScriptListBox(); }
    QListWidget& scripts() { return *dlg().findChild<QListWidget*>(QStringLiteral("scriptList")); }
    QPushButton& button(const char* name) {
        auto* found = dlg().findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    void closePane() {
        // With m_pane empty again, the next pane() call builds a fresh pane and view, which lets a
        // test close and reopen the editor.
        m_pane.reset();
        m_view.reset();
    }

    // Fills in the next name dialog and presses OK.
    static void answerName(const QString& value) {
        // The zero timer fires once an event loop runs, which is the dialog's own, so this must be
        // called before the blocking call that opens it.
        QTimer::singleShot(0, [value] {
            auto* dialog = qobject_cast<CEditDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit*>(QStringLiteral("value"))->setText(value);
            dialog->accept();
        });
    }
    QString scriptsDir() const {
        return QDir(AfxGetApp()->GetWorkingFolder()).filePath(QStringLiteral("Scripts"));
    }
    QString scriptPath(const QString& name) const {
        return QDir(scriptsDir()).filePath(name + QStringLiteral(".CRS"));
    }
    // Saved scripts and the index naming them, before the pane is made.
    static void saveScripts(const QList<std::pair<QString, QString>>& scripts) {
        QStringList names;
        for (const auto& [name, text] : scripts) {
            // A failed assertion returns from this function alone: the index is then not written,
            // and the test itself runs on.
            ASSERT_TRUE(SaveScriptFile(name, text));
            names << name;
        }
        WriteScriptIndex(names);
    }
    // The names the index holds.
    static QStringList indexNames() {
        // The index is read through FillScriptListBox into a throwaway list, so no pane is needed.
        QListWidget list;
        FillScriptListBox(&list);
        QStringList names;
        for (int i = 0; i < list.count(); ++i)
            names << list.item(i)->text();
        return names;
    }
    QStringList listed() {
        QStringList names;
        for (int i = 0; i < scripts().count(); ++i)
            names << scripts().item(i)->text();
        return names;
    }
    QStringList lineTexts() {
        QStringList texts;
        for (int i = 0; i < lines().count(); ++i)
            texts << lines().item(i)->text();
        return texts;
    }
    QList<int> messageIds() const {
        QList<int> ids;
        for (const MessageRequest& request : const_cast<PaneTest*>(this)->messages().requests())
            ids << request.stringId;
        return ids;
    }
    // A new script of that name, opened empty.
    void newScript(const QString& name) {
        // NewScript blocks in its name dialog, so the answer has to be queued first.
        answerName(name);
        dlg().NewScript();
        ASSERT_TRUE(dlg().IsScriptOpen());
    }
    // Puts the text in as a paste before the selection.
    void paste(const QString& text) {
        // This replaces what the clipboard held; TearDown empties it for the next test.
        CLumevoApp::CopyTextToClipboard(text);
        dlg().PasteLines();
    }

    std::unique_ptr<CScriptParseView> m_view;
    std::unique_ptr<CCustomScriptEditorPane> m_pane;
    RecordingScriptWindow m_window;
};
