/*
 * Provides hand-written implementations of the service interfaces the frame works with. Calls of
 * interest are written as short text to a QStringList owned by the test, so their order across
 * several fakes can be compared as one list. What a call answers comes from public fields that the
 * test sets beforehand. Windows made by the fakes get the Qt parent they are handed and are
 * deleted with it; the fakes keep plain pointers to some of them. The log is held by reference and
 * must outlive the fakes and their windows.
 */
#pragma once
#include "BackupService.h"
#include "CongregationDialogs.h"
#include "PreferenceDialogs.h"
#include "ReportDocuments.h"
#include "ReportWindows.h"
#include "ScheduleDialogs.h"
#include "ScriptEditorWindows.h"
#include "TrayIcon.h"
#include "UpdateService.h"

#include <QDialog>
#include <QDockWidget>
#include <QListWidget>
#include <QStringList>
#include <functional>

// Stand-ins for the parts of the program that the frame reaches through their
// interfaces. Each records what the frame asked of it in one shared log.
class FakeDocuments : public IReportDocuments {
public:
    explicit FakeDocuments(QStringList& log) : m_log(log) {}
    // The two queries leave no entry in the log, so a test doesn't depend on how often the frame
    // looks at the state.
    int GetDocumentCount() const override { return count; }
    bool IsAnyModified() const override { return modified; }
    void ClearModified() override {
        m_log << QStringLiteral("clearModified");
        modified = false;
    }
    // An answer of false plays a cancelled save question. The modified flag stays as it is even
    // when the answer is true; only ClearModified resets it.
    bool SaveAllModified() override {
        m_log << QStringLiteral("saveAll");
        return saveAnswer;
    }
    void RefreshReports() override { m_log << QStringLiteral("refresh"); }
    void UpdateAllViews() override { m_log << QStringLiteral("updateAllViews"); }
    void OnFileNew() override { m_log << QStringLiteral("new"); }
    void OnFileOpen() override { m_log << QStringLiteral("open"); }
    // No file is touched: the path goes into the log as given and openAnswer decides the outcome,
    // whether or not such a file exists.
    bool OpenDocumentFile(const QString& path) override {
        m_log << QStringLiteral("openFile:") + path;
        return openAnswer;
    }

    int count = 0;
    bool modified = false;
    bool saveAnswer = true;
    bool openAnswer = true;

private:
    QStringList& m_log;
};

// Dialog and interface in one object, so Window() can simply return the object itself and tests
// can ask the real widget for its visibility.
class FakeTalkRequestList : public QDialog, public ITalkRequestList {
public:
    FakeTalkRequestList(QWidget* parent, QStringList& log) : QDialog(parent), m_log(log) {
        // The name lets a test find the dialog among the frame's children.
        setObjectName(QStringLiteral("talkRequestList"));
    }
    QWidget* Window() override { return this; }
    // The bool is written as a number, giving showAllowed:1 or showAllowed:0.
    void SetShowAllowed(bool allowed) override { m_log << QStringLiteral("showAllowed:%1").arg(allowed); }
    void Reload() override { m_log << QStringLiteral("reloadList"); }

private:
    QStringList& m_log;
};

// Starts as an editor with an open, unmodified two-line script and the scale view on. It has no
// log; a test reads its public fields instead.
class FakeEditorPane : public QDockWidget, public ICustomScriptEditorPane {
public:
    // The dock widget base is already constructed when m_list is initialised, so this can serve as
    // the list's parent, and the list is deleted with the pane.
    explicit FakeEditorPane(QWidget* parent) : QDockWidget(parent), m_list(new QListWidget(this)) {
        setWidget(m_list);
    }
    QDockWidget* Pane() override { return this; }
    QString GetScriptText() const override { return text; }
    QString GetScriptName() const override { return name; }
    bool IsScriptOpen() const override { return open; }
    bool IsScriptModified() const override { return modified; }
    bool IsScaleView() const override { return scale; }
    void ToggleScaleView() override { scale = !scale; }
    QWidget* GetScriptListBox() override { return m_list; }
    // Keeps the view last handed over, so a test can see what the pane is connected to. The
    // pointer isn't owned and is good only while that view lives.
    void SetParseView(IScriptParseView* view, IScriptWindow*) override { parseView = view; }
    void PrintScript() override { ++printed; }

    QString text = QStringLiteral("TEXT \"Hello\"\r\nEOL\r\n");
    QString name;
    bool open = true;
    bool modified = false;
    bool scale = true;
    int printed = 0;
    IScriptParseView* parseView = nullptr;

private:
    QListWidget* m_list;
};

class FakeParseView : public QWidget, public IScriptParseView {
public:
    FakeParseView(QWidget* parent, QStringList& log) : QWidget(parent), m_log(log) {
        setObjectName(QStringLiteral("parseView"));
    }
    // The entry shows when the view goes away in relation to other calls. It is written during
    // destruction, so the log must still exist when the window owning the view is deleted.
    ~FakeParseView() override { m_log << QStringLiteral("viewDestroyed"); }
    QWidget* View() override { return this; }
    void AttachEditor(QWidget*, ICustomScriptEditorPane* editor, QDockWidget* variables) override {
        // Records only whether each pane was passed: attach:1:0 stands for an editor without a
        // variables pane.
        m_log << QStringLiteral("attach:%1:%2").arg(editor != nullptr).arg(variables != nullptr);
    }
    // Notes that the call was made but not its values, so a test can check its place in the order
    // and nothing more.
    void SetPageSetup(short, short, const QMargins&) override { m_log << QStringLiteral("pageSetup"); }
    void SetFitToPage(bool fit) override { m_log << QStringLiteral("fit:%1").arg(fit); }
    void ClearScript() override { m_log << QStringLiteral("clear"); }
    void SetReportData(CDatabase*, const TalkThemeMap*, const QHash<QString, QString>*,
                       const QHash<QString, QString>*, const QHash<QString, QString>*, const QString& start,
                       const QString& end) override {
        // Of all the report data only the period is recorded. Passing both texts in one arg() call
        // keeps a percent sign with a digit in the first from being taken for a place marker.
        m_log << QStringLiteral("data:%1:%2").arg(start, end);
    }
    void SetLocalCongregation(const QString& congregation) override {
        m_log << QStringLiteral("local:") + congregation;
    }
    void SetReportTitle(const QString& title) override { m_log << QStringLiteral("title:") + title; }
    void SetVariablesPane(QDockWidget*) override {}
    void RecalcLayout() override { m_log << QStringLiteral("recalc"); }
    // Appends to the caller's list and leaves what is already in it.
    void GetVariableNames(QStringList& names) const override { names << QStringLiteral("$Count"); }

private:
    QStringList& m_log;
};

class FakeReportWindows : public IReportWindows {
public:
    explicit FakeReportWindows(QStringList& log) : m_log(log) {}
    void SetHost(IReportHost* frameHost) override { host = frameHost; }
    // Offers every feature, so no command is held back for lack of one.
    bool Offers(ReportFeature) const override { return true; }
    ITalkRequestList* CreateTalkRequestList(QWidget* frame) override {
        // The frame passed in becomes the parent and deletes the dialog. The pointer kept here is
        // for the test's use and must not be followed once the dialog is gone.
        list = new FakeTalkRequestList(frame, m_log);
        return list;
    }
    QDockWidget* CreateRequiredVariablesPane(QWidget* frame) override {
        variables = new QDockWidget(frame);
        return variables;
    }
    FakeTalkRequestList* list = nullptr;
    QDockWidget* variables = nullptr;
    IReportHost* host = nullptr;

private:
    QStringList& m_log;
};

class FakeScriptWindows : public IScriptEditorWindows {
public:
    explicit FakeScriptWindows(QStringList& log) : m_log(log) {}
    ICustomScriptEditorPane* CreateEditorPane(QWidget* frame) override {
        editor = new FakeEditorPane(frame);
        return editor;
    }
    // Logged before the view is made, so createView stands ahead of the calls the view itself
    // records. Unlike the editor pane, the view isn't remembered here; each call makes a new one.
    IScriptParseView* CreateParseView(QWidget* window) override {
        m_log << QStringLiteral("createView");
        return new FakeParseView(window, m_log);
    }
    FakeEditorPane* editor = nullptr;

private:
    QStringList& m_log;
};

class FakeBackup : public IBackupService {
public:
    explicit FakeBackup(QStringList& log) : m_log(log) {}
    // noPrompt is written as a number: backup:0 is a backup that may ask, backup:1 one that may
    // not.
    void BackupDatabase(bool noPrompt) override { m_log << QStringLiteral("backup:%1").arg(noPrompt); }
    void OnReminderTimer(ITrayIcon& tray) override {
        m_log << QStringLiteral("reminder");
        // Uses the tray it is handed, so a test can tell from the tray's own state which one the
        // frame passed.
        tray.ShowBalloon(QStringLiteral("Tessary"), QStringLiteral("due"), QString());
    }
    void OnTrayNotify(int event, ITrayIcon& tray) override {
        // The event is written in base 16 without a prefix, so 0x200 becomes tray:200.
        m_log << QStringLiteral("tray:%1").arg(event, 0, 16);
        // Other events, such as mouse moves, are logged but leave the icon in place.
        if (ITrayIcon::IsClick(event)) tray.Remove();
    }
    void OnBackupDatabase(QWidget* parent) override { record("backupCommand", parent); }
    // The answer lets a test choose between a restore that took place and one that didn't, and so
    // see what the frame does in either case. OnTransferFromAnotherPc does the same with imported.
    bool OnRestoreDatabase(QWidget* parent) override {
        record("restore", parent);
        return restored;
    }
    void OnCompactDatabase(QWidget* parent) override { record("compact", parent); }
    void OnPurgeDatabase(QWidget* parent) override { record("purge", parent); }
    void OnConvertToAccdb(QWidget* parent) override { record("toAccdb", parent); }
    void OnConvertToMdb(QWidget* parent) override { record("toMdb", parent); }
    void OnTransferToAnotherPc(QWidget* parent) override { record("transferTo", parent); }
    bool OnTransferFromAnotherPc(QWidget* parent) override {
        record("transferFrom", parent);
        return imported;
    }

    bool restored = true;
    bool imported = true;
    QWidget* lastParent = nullptr;

private:
    // Shared by the menu commands: the log gets the command's name, and lastParent the window it
    // was given. The next command overwrites lastParent, so check it straight after the call.
    void record(const char* what, QWidget* parent) {
        m_log << QString::fromLatin1(what);
        lastParent = parent;
    }
    QStringList& m_log;
};

// Runs what the test gives against the frame it is handed.
class FakeUpdates : public IUpdateService {
public:
    explicit FakeUpdates(QStringList& log) : m_log(log) {}
    void OnCheckForUpdates(IUpdateFrame& frame) override {
        m_log << QStringLiteral("checkUpdates");
        // The test may leave withFrame unset, and calling an empty std::function would throw. The
        // log entry comes first, so whatever the callback sets off is recorded after it.
        if (withFrame) withFrame(frame);
    }
    void OnUseLocalHelp(IUpdateFrame& frame) override {
        m_log << QStringLiteral("localHelp");
        if (withFrame) withFrame(frame);
    }
    std::function<void(IUpdateFrame&)> withFrame;

private:
    QStringList& m_log;
};

class FakeSchedule : public IScheduleDialogs {
public:
    explicit FakeSchedule(QStringList& log) : m_log(log) {}
    bool Offers(ScheduleDialog) const override { return true; }
    void RunMaintenanceSheet(QWidget*, const QString& caption, int page) override {
        // Caption and page both go into the entry, so a test can tell which page of the sheet a
        // command asked for.
        m_log << QStringLiteral("sheet:%1:%2").arg(caption).arg(page);
    }
    bool RunAssignments(QWidget*) override {
        m_log << QStringLiteral("assignments");
        // The test picks this answer through assignmentsSaved, whereas RunRearrangeDates has a
        // fixed one.
        return assignmentsSaved;
    }
    bool RunRearrangeDates() override {
        m_log << QStringLiteral("rearrange");
        return false;
    }
    void RunCreateUnassignedDates() override { m_log << QStringLiteral("unassigned"); }
    bool assignmentsSaved = true;

private:
    QStringList& m_log;
};

class FakePreferences : public IPreferenceDialogs {
public:
    explicit FakePreferences(QStringList& log) : m_log(log) {}
    PreferencesResult RunPreferences(QWidget*, const QString& caption, int& mode, QString& file) override {
        m_log << QStringLiteral("preferences:") + caption;
        // Both outputs are filled before the result is chosen, so they carry the test's values
        // even when the dialog counts as cancelled.
        mode = backgroundMode;
        file = customBackground;
        // A restart wins over accepted, which is true by default and so needn't be reset for a
        // restart case.
        if (restart) return PreferencesResult::Restart;
        return accepted ? PreferencesResult::Accepted : PreferencesResult::Cancelled;
    }
    void RunSendToOutlook(QWidget*) override { m_log << QStringLiteral("outlook"); }
    bool accepted = true;
    bool restart = false;
    int backgroundMode = 0;
    QString customBackground;

private:
    QStringList& m_log;
};

class FakeCongregations : public ICongregationDialogs {
public:
    explicit FakeCongregations(QStringList& log) : m_log(log) {}
    bool RunUpdatePublicTalks(QWidget*) override {
        m_log << QStringLiteral("newTalks");
        // Tells the caller whether the talks were changed; true unless the test sets it otherwise.
        return changed;
    }
    bool changed = true;

private:
    QStringList& m_log;
};
