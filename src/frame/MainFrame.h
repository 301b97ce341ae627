#pragma once
#include "CommandEnabling.h"
#include "CustomScriptWnd.h"
#include "FrameMenus.h"
#include "FrameServices.h"
#include "MainWindowHost.h"
#include "ReportWindows.h"
#include "ScriptEditorSource.h"

#include <QDockWidget>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class CChildFrame;
class CCommandActions;
class CFrameBackground;
class CFrameStatusBar;
class CLumevoApp;
class CMdiClientArea;
class CRibbonBar;
class ICommandTarget;
class ICustomScriptEditorPane;
class ITalkRequestList;
class ITrayIcon;
class QDockWidget;
class QMenu;
class QTimer;

// The program's main window: the ribbon, the tabbed document area over its
// background, the status bar, the talk request list, the tray icon and the
// 30-minute timer of the backup reminder. Every command of the ribbon, the
// menus and the accelerators goes along its route from here.
class CMainFrame : public QMainWindow,
                   public IMainWindowHost,
                   public IScriptEditorSource,
                   private IScriptWindowHost {
    Q_OBJECT

public:
    CMainFrame(CLumevoApp& app, const CFrameServices& services, std::unique_ptr<ITrayIcon> tray);
    ~CMainFrame() override;

    // Builds the frame's parts; false when one could not be made.
    bool Create();

    // --- Status bar -----------------------------------------------------------
    void SetStatusPaneText(const QString& text) override { SetStatusBarText(text); }
    void SetStatusProgress(int percent) override;
    void ShowStatusProgress(bool displayText) override;
    void SetStatusBarText(const QString& text);
    // A string-table text formatted with the percentage in pane 0 (unless the id
    // is -1) and the percentage in pane 4.
    void OnSetStatusMessage(int stringId, int percent);
    // A text in pane 0 and the percentage in pane 4.
    void OnSetStatusText(const QString& text, int percent);
    // The calendar program's progress.
    void OnCalendarProgress(int percent);
    CFrameStatusBar* GetStatusBar() const { return m_statusBar; }

    // --- Menus, commands and their states --------------------------------------
    // Shows menu 128 or 129 in the menu bar; the ribbon stands in for the menu bar, which stays hidden.
    void SetMenu(CFrameMenus::Menu menu);
    CFrameMenus::Menu CurrentMenu() const { return m_menu; }
    QList<QMenu*> Menus(CFrameMenus::Menu menu) const;
    // Runs a command along its route: the active document's window, the frame, the application.
    void OnCommand(int id);
    // A handler the frame's later parts add for a command of theirs.
    void SetCommandHandler(int id, std::function<void()> handler);
    bool HasHandler(int id) const { return m_handlers.contains(id); }
    CFrameState CurrentState();
    CCommandState StateOf(int id);
    // Evaluates every command's state and shows it in the ribbon and the menus.
    void UpdateCommandStates();
    CCommandActions& Actions() const { return *m_actions; }
    CRibbonBar* Ribbon() const { return m_ribbon; }

    // --- Documents ---------------------------------------------------------------
    CMdiClientArea* MdiArea() const { return m_mdiArea; }
    // A report's window around its view; the target serves the report's commands.
    CChildFrame* AddReportWindow(QWidget* view, ICommandTarget* target);
    void RefreshReports();
    // Posted by windows that changed the data the open reports show.
    void PostRefreshReports();
    bool IsAnyReportModified() const;
    void ClearReportsModified();
    void SetMaintenancePage(int page) { m_nMaintenancePage = page; }
    int GetMaintenancePage() const { return m_nMaintenancePage; }
    // Opens the report files dropped on the window.
    bool OpenDroppedFiles(const QStringList& paths);

    // --- Background and look -------------------------------------------------------
    void SetBackground(bool force, int mode, const QString& file);
    const CFrameBackground& Background() const { return *m_background; }
    void SetApplicationLook(unsigned lookId);

    // --- Talk request list -----------------------------------------------------------
    QWidget* TalkRequestWindow() const { return m_talkRequestWindow; }

    // --- Script editor -----------------------------------------------------------------
    QString GetEditorScriptText() const override;
    void GetEditorVariableNames(QStringList& names) const override;
    // Opens the custom script editor: its ribbon context, the two panes and the script window.
    void OpenScriptEditor();
    CMyCustomScriptWnd* ScriptWindow() const { return m_pCustomScriptWnd; }
    ICustomScriptEditorPane* ScriptEditorPane() const { return m_pScriptEditorPane; }
    QDockWidget* RequiredVariablesPane() const { return m_pRequiredVariablesPane; }
    // Deletes the editor pane (35017) or the required-variables pane (35020).
    void OnResetMember(int paneId);
    // The script window has closed: the ribbon goes back, the members are cleared.
    void OnCloseScriptEditor();

    // --- Tray, restart and closing ---------------------------------------------------------
    ITrayIcon& TrayIcon() const { return *m_tray; }
    void ShowTrayBalloon(const QString& title, const QString& text, const QString& tip);
    // An event of the tray icon; a click brings the frame forward and backs up.
    void OnTrayNotify(int event);
    // Starts the restarter; the shut-down that follows skips the backup.
    void RestartApplication();
    bool IsRestarting() const { return m_bRestarting; }
    // A request to close: after this copy started its restarter, Exit with saving settled and
    // the restarting flag set; otherwise Exit as the user's, with its questions and backup.
    void CloseForRestart();
    // Called once the frame has closed, so that the program can end.
    void SetClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class CloseHost;
    class UpdateHost;
    class ReportHost;
    // IScriptWindowHost
    void RemovePane(QDockWidget* pane) override;
    void PostResetMember(int paneId) override;
    void PostCloseScriptEditor() override;

    void RegisterHandlers();
    void RouteToFocus(int id);
    ICommandTarget* ActiveTarget() const;
    bool IsAvailable(CommandNeed need) const;
    bool OffersReports(ReportFeature feature) const;
    CCommandState StateOf(int id, const CFrameState& state) const;
    void OnRecentFile(int index);
    void UpdateRecentFiles(bool enabled);
    void OnMaintainDatabases();
    void OnPreferences();
    void OnToggleTalkRequestList();
    void OnCheckForNewTalks();
    void OnSendToOutlook();
    void OnSiblingProduct();
    void OnPrintSetup();
    void OnLanguage(int id);
    void PostCommand(int id);
    void CreateTalkRequestList();
    // The window's place and show state are kept from one run to the next.
    QString PlacementSection() const;
    void RestorePlacement();

    CLumevoApp& m_app;
    CFrameServices m_services;
    std::unique_ptr<ITrayIcon> m_tray;
    CRibbonBar* m_ribbon = nullptr;
    CFrameStatusBar* m_statusBar = nullptr;
    CMdiClientArea* m_mdiArea = nullptr;
    CCommandActions* m_actions = nullptr;
    std::unique_ptr<CFrameBackground> m_background;
    std::unique_ptr<ReportHost> m_reportHost;
    QHash<int, std::function<void()>> m_handlers;
    QList<QMenu*> m_mainMenu;
    QList<QMenu*> m_reportMenu;
    CFrameMenus::Menu m_menu = CFrameMenus::Menu::Main;
    QTimer* m_reminderTimer = nullptr;
    QTimer* m_idleTimer = nullptr;
    int m_nMaintenancePage = 0;
    QPointer<QWidget> m_talkRequestWindow;
    ITalkRequestList* m_talkRequestList = nullptr; // lives as long as its window
    // The script editor: the panes are children of the frame, deleted on UWM_RESET_MEMBER.
    ICustomScriptEditorPane* m_pScriptEditorPane = nullptr;
    QPointer<QDockWidget> m_pScriptEditorDock;
    QPointer<QDockWidget> m_pRequiredVariablesPane;
    QPointer<CMyCustomScriptWnd> m_pCustomScriptWnd;
    QPointer<QWidget> m_pScriptListBox;
    std::optional<QStringList> m_recentShown;
    bool m_recentEnabled = false;
    bool m_bRestarting = false;
    bool m_bRestarterStarted = false;
    std::function<void()> m_closed;
};
