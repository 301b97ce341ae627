/*
 * Builds the program's main window and ties it to the report, backup, tray and settings services.
 * The constructor prepares only the bare window; Create must follow, making the parts in the order
 * they need one another before it registers the frame with the application. From then on commands
 * enter through OnCommand, while the idle timer, focus changes, opening menus and window
 * activation refresh the command states. Closing goes through a close sequence that sees the frame
 * through CloseHost and can refuse. The report and backup services may be null, and their users
 * here test for that.
 */
#include "MainFrame.h"

#include "ApplicationLook.h"
#include "ApplicationRestarter.h"
#include "BackupService.h"
#include "ChildFrame.h"
#include "CommandActions.h"
#include "CommandIds.h"
#include "FrameBackground.h"
#include "FrameCloseSequence.h"
#include "FrameRibbon.h"
#include "FrameStatusBar.h"
#include "LumevoApp.h"
#include "MdiClientArea.h"
#include "PreferencesSection.h"
#include "ReportWindows.h"
#include "RibbonApplicationMenu.h"
#include "RibbonBar.h"
#include "RibbonIcons.h"
#include "SettingsStore.h"
#include "TrayIcon.h"
#include "WaitCursor.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QResizeEvent>
#include <QTimer>
#include <QUrl>

namespace {
const QString kTalkWishList = QStringLiteral("TalkWishList");
constexpr int kApplicationName = 57344; // "Tessary"
constexpr int kCalendarProgress = 5071;
// In milliseconds: 30 * 60 * 1000 = 1,800,000, half an hour.
constexpr int kReminderInterval = 30 * 60 * 1000;
constexpr int kIdleInterval = 300;

// Report files, by their extension.
bool IsReportFile(const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("zvd"), Qt::CaseInsensitive) == 0;
}
} // namespace

// The frame as the close sequence sees it.
class CMainFrame::CloseHost : public IFrameCloseHost {
public:
    explicit CloseHost(CMainFrame& frame) : m_frame(frame) {}
    bool IsScriptWindowOpen() const override { return !m_frame.m_pCustomScriptWnd.isNull(); }
    bool TalkRequestListExists() const override { return !m_frame.m_talkRequestWindow.isNull(); }
    // This and HideTalkRequestList use the window without a test, so they may be called only after
    // TalkRequestListExists has returned true.
    bool IsTalkRequestListVisible() const override { return m_frame.m_talkRequestWindow->isVisible(); }
    void HideTalkRequestList() override { m_frame.m_talkRequestWindow->hide(); }
    void DestroyTalkRequestList() override {
        // The list lives only as long as its window, so its plain pointer is cleared first;
        // RefreshReports tests that pointer. The window's QPointer clears itself on the delete,
        // and TalkRequestListExists then returns false.
        m_frame.m_talkRequestList = nullptr;
        delete m_frame.m_talkRequestWindow;
    }
    void RemoveTrayIcon() override { m_frame.m_tray->Remove(); }
    bool IsRestarting() const override { return m_frame.m_bRestarting; }
    void BackupAtShutdown() override {
        if (m_frame.m_services.backup) m_frame.m_services.backup->BackupDatabase(false);
    }

private:
    CMainFrame& m_frame;
};

// The frame as the report documents see it.
class CMainFrame::ReportHost : public IReportHost {
public:
    explicit ReportHost(CMainFrame& frame) : m_frame(frame) {}
    QWidget* AddReportWindow(QWidget* view, ICommandTarget* target) override {
        return m_frame.AddReportWindow(view, target);
    }
    QWidget* DialogParent() override { return &m_frame; }
    void PostRefreshReports() override { m_frame.PostRefreshReports(); }

private:
    CMainFrame& m_frame;
};

// The background gets a callback that applies the current look again. It captures the frame, which
// is sound because the frame owns the background.
CMainFrame::CMainFrame(CLumevoApp& app, const CFrameServices& services, std::unique_ptr<ITrayIcon> tray)
    : m_app(app), m_services(services), m_tray(std::move(tray)),
      m_background(std::make_unique<CFrameBackground>(
          app, [this] { SetApplicationLook(m_app.GetApplicationLook(false)); })) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(m_app.LoadString(kApplicationName));
    setWindowIcon(CRibbonIcons::Icon(0, m_app.LoadString(kApplicationName), 32));
    setAcceptDrops(true);
    m_tray->SetEventHandler([this](int event) { OnTrayNotify(event); });
}

CMainFrame::~CMainFrame() {
    // The report host exists only if there was a report service, so this one test covers both
    // pointers. The service must let go of the host before the members, the host among them, are
    // destroyed.
    if (m_reportHost) m_services.reports->SetHost(nullptr);
    // Nothing may reach the frame's own parts while they are being taken down.
    disconnect(qApp, nullptr, this, nullptr);
    // The document area is a child widget, which the base class deletes after this class's members
    // are gone. Without the disconnect, a window activated during that deletion would run Create's
    // lambda on destroyed members.
    if (m_mdiArea) m_mdiArea->disconnect(this);
    m_actions = nullptr;
    // Another host may have been registered since; only the frame's own registration is withdrawn.
    if (m_app.GetMainWindowHost() == this) m_app.SetMainWindowHost(nullptr);
    m_app.SetScriptEditorSource(nullptr);
    // The panes are the frame's; the script window deletes itself with the document area.
    delete m_pScriptEditorDock;
    delete m_pRequiredVariablesPane;
}

bool CMainFrame::Create() {
    if (m_services.reports) {
        m_reportHost = std::make_unique<ReportHost>(*this);
        m_services.reports->SetHost(m_reportHost.get());
    }
    m_mdiArea = new CMdiClientArea(this);
    setCentralWidget(m_mdiArea);
    // The window is null when none is active: the cast then gives null as well, the main menu is
    // chosen and the title is the program's name alone. A window of another class than CChildFrame
    // also gets the main menu, but its title is shown.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        // The report menu while a report is active, and its title beside the program's.
        auto* report = qobject_cast<CChildFrame*>(window);
        SetMenu(report ? CFrameMenus::Menu::Report : CFrameMenus::Menu::Main);
        const QString name = m_app.LoadString(kApplicationName);
        setWindowTitle(window ? QStringLiteral("%1 - [%2]").arg(name, window->windowTitle()) : name);
        UpdateCommandStates();
    });

    // The actions come before the ribbon and the menus because both are built from them; whichever
    // one the user picks, the command arrives in OnCommand.
    m_actions = new CCommandActions(this, [this](int id) { OnCommand(id); });
    m_ribbon = new CRibbonBar(this);
    CFrameRibbon::Build(*m_ribbon, *m_actions);
    setMenuWidget(m_ribbon);
    m_mainMenu = CFrameMenus::Build(this, CFrameMenus::Menu::Main, *m_actions);
    // Both menus must exist before the loop below, which connects just the menus it finds at that
    // moment, pop-ups inside them included.
    m_reportMenu = CFrameMenus::Build(this, CFrameMenus::Menu::Report, *m_actions);
    // Every menu shows the commands' states as they are when it opens.
    for (QMenu* menu : findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);

    SetApplicationLook(m_app.GetApplicationLook(false));
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks |
                   QMainWindow::AllowTabbedDocks);

    m_statusBar = new CFrameStatusBar(this);
    setStatusBar(m_statusBar);
    ShowStatusProgress(false);

    SetBackground(true, m_app.GetNumberSetting(kPreferences, QStringLiteral("BackgroundMode"), 1),
                  m_app.GetStringSetting(kPreferences, QStringLiteral("CustomBackground"), QString()));
    CreateTalkRequestList();

    m_reminderTimer = new QTimer(this);
    m_reminderTimer->setInterval(kReminderInterval);
    connect(m_reminderTimer, &QTimer::timeout, this, [this] {
        if (m_services.backup) m_services.backup->OnReminderTimer(*m_tray);
    });
    m_reminderTimer->start();

    // The states follow the program while it is idle, as the framework's idle updates did.
    m_idleTimer = new QTimer(this);
    // About three updates a second, and only while the frame is the active window, so that a
    // program in the background does no such work.
    m_idleTimer->setInterval(kIdleInterval);
    connect(m_idleTimer, &QTimer::timeout, this, [this] {
        if (isActiveWindow()) UpdateCommandStates();
    });
    m_idleTimer->start();
    // A change of focus updates the states at once instead of up to 300 ms later, and also when
    // the frame is not the active window.
    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::UpdateCommandStates);

    RegisterHandlers();
    m_app.SetMainWindowHost(this);
    m_app.SetScriptEditorSource(this);
    // The default size comes first so that a stored placement can override it.
    resize(1024, 720);
    RestorePlacement();
    UpdateCommandStates();
    return true;
}

// --- Placement --------------------------------------------------------------------------

QString CMainFrame::PlacementSection() const {
    // Beside the layout the workspace section keeps for the language.
    return m_app.GetRegistryBase() + QStringLiteral("\\WindowPlacement");
}

void CMainFrame::RestorePlacement() {
    // The frame is not shown here. Qt keeps the maximised flag set below on a hidden window and
    // applies it when the window is shown.
    CWindowPlacement::Restore(PlacementSection(), *this, false);
    // Shown maximised when it was closed so; never minimised at start.
    if (m_app.GetNumberSetting(PlacementSection(), QStringLiteral("ShowCmd"), CWindowPlacement::Normal) ==
        CWindowPlacement::Maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// --- Status bar ---------------------------------------------------------------------

void CMainFrame::SetStatusBarText(const QString& text) {
    // The bar is null until Create has made it; texts and progress that come earlier are dropped.
    if (m_statusBar) m_statusBar->SetPaneText(text);
}

void CMainFrame::SetStatusProgress(int percent) {
    if (m_statusBar) m_statusBar->SetProgress(percent);
}

void CMainFrame::ShowStatusProgress(bool displayText) {
    if (m_statusBar) m_statusBar->ShowProgress(displayText);
}

void CMainFrame::OnSetStatusMessage(int stringId, int percent) {
    if (stringId != -1) SetStatusBarText(m_app.FormatString(stringId, {percent}));
    SetStatusProgress(percent);
}

void CMainFrame::OnSetStatusText(const QString& text, int percent) {
    SetStatusBarText(text);
    SetStatusProgress(percent);
}

void CMainFrame::OnCalendarProgress(int percent) {
    m_app.SetProgress(kCalendarProgress, percent);
}

// --- Menus ------------------------------------------------------------------------------

void CMainFrame::SetMenu(CFrameMenus::Menu menu) {
    m_menu = menu;
}

QList<QMenu*> CMainFrame::Menus(CFrameMenus::Menu menu) const {
    return menu == CFrameMenus::Menu::Main ? m_mainMenu : m_reportMenu;
}

// --- Documents ------------------------------------------------------------------------

CChildFrame* CMainFrame::AddReportWindow(QWidget* view, ICommandTarget* target) {
    // The document area takes ownership of the window with addSubWindow, so the returned pointer
    // is for use only and must not be deleted as if owned by the caller.
    auto* window = new CChildFrame(view, target);
    m_mdiArea->addSubWindow(window);
    window->showMaximized();
    return window;
}

void CMainFrame::RefreshReports() {
    if (IReportDocuments* documents = m_app.GetReportDocuments()) documents->RefreshReports();
    if (m_talkRequestList) m_talkRequestList->Reload();
}

void CMainFrame::PostRefreshReports() {
    // Queued, so the caller finishes its own work before the reports reload. Qt drops the call if
    // the frame is destroyed first. Several posts are not merged: each brings its own refresh.
    QMetaObject::invokeMethod(this, &CMainFrame::RefreshReports, Qt::QueuedConnection);
}

bool CMainFrame::IsAnyReportModified() const {
    const IReportDocuments* documents = m_app.GetReportDocuments();
    return documents && documents->IsAnyModified();
}

void CMainFrame::ClearReportsModified() {
    if (IReportDocuments* documents = m_app.GetReportDocuments()) documents->ClearModified();
}

bool CMainFrame::OpenDroppedFiles(const QStringList& paths) {
    IReportDocuments* documents = m_app.GetReportDocuments();
    if (!documents || !OffersReports(ReportFeature::ReportFiles)) return false;
    bool opened = false;
    // The call stands before "|| opened" so that every report file is tried. If the first opens
    // and the second fails, the result is false || true = true; with the operands swapped, the
    // second would never be tried.
    for (const QString& path : paths)
        if (IsReportFile(path)) opened = documents->OpenDocumentFile(path) || opened;
    return opened;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // One item that is no local report file refuses the whole drag. The test for an empty list is
    // needed because all_of is true for an empty range, so dragged text would otherwise be
    // accepted.
    const bool reports = OffersReports(ReportFeature::ReportFiles) && !urls.isEmpty() &&
                         std::all_of(urls.begin(), urls.end(), [](const QUrl& url) {
                             return url.isLocalFile() && IsReportFile(url.toLocalFile());
                         });
    if (reports)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    OpenDroppedFiles(paths);
    event->acceptProposedAction();
}

// --- Background and look ---------------------------------------------------------------

void CMainFrame::SetBackground(bool force, int mode, const QString& file) {
    // When Set returns false, the document area keeps the picture it has.
    if (!m_background->Set(force, mode, file)) return;
    if (m_mdiArea) m_mdiArea->SetBackgroundPicture(m_background->Image(), m_background->GetArrangement());
}

void CMainFrame::SetApplicationLook(unsigned lookId) {
    WaitCursor wait;
    m_app.SetApplicationLook(lookId, true);
    CApplicationLook::Apply(lookId);
    update();
}

// --- Talk request list ------------------------------------------------------------------

void CMainFrame::CreateTalkRequestList() {
    // Shown by default when nothing is stored. A hidden list is created all the same, so that
    // RefreshReports keeps it up to date.
    const bool show = m_app.GetNumberSetting(kTalkWishList, QStringLiteral("ShowWindow"), 1) != 0;
    if (!m_services.reports) return;
    m_talkRequestList = m_services.reports->CreateTalkRequestList(this);
    if (!m_talkRequestList) return;
    m_talkRequestWindow = m_talkRequestList->Window();
    m_talkRequestList->SetShowAllowed(show);
    // Showing waits for the event loop, by which time Create has finished and placed the frame.
    // The window is the timer's context, so the call is dropped if the window is deleted before
    // then.
    if (show)
        QTimer::singleShot(0, m_talkRequestWindow, [window = m_talkRequestWindow] {
            if (window) window->show();
        });
    else
        m_talkRequestWindow->hide();
}

// --- Tray, restart and closing -------------------------------------------------------------

void CMainFrame::ShowTrayBalloon(const QString& title, const QString& text, const QString& tip) {
    m_tray->ShowBalloon(title, text, tip);
}

void CMainFrame::OnTrayNotify(int event) {
    if (!m_services.backup) return;
    // The backup's messages come over the frame.
    if (ITrayIcon::IsClick(event)) {
        // Only a minimised frame is restored; calling showNormal on a maximised one would shrink
        // it.
        if (isMinimized()) showNormal();
        raise();
        activateWindow();
    }
    m_services.backup->OnTrayNotify(event, *m_tray);
}

void CMainFrame::RestartApplication() {
    m_bRestarting = true;
    // winId() would create a native window if there were none yet, so the attribute is tested
    // first and 0 is passed instead.
    const qint64 window = testAttribute(Qt::WA_WState_Created) ? qint64(winId()) : 0;
    m_bRestarterStarted = CApplicationRestarter::Start(window);
}

void CMainFrame::CloseForRestart() {
    if (!m_bRestarterStarted) {
        // Anyone may send the request; only the restarter this copy started skips the
        // questions and the backup. Any other closes as the user's Exit does.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    m_bRestarting = true;
    // After the answer to the restarter has gone out. Saving was settled before the
    // restart began; a close that is refused asks about the reports again later.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_app.SetAskBeforeSave(false);
            // close() returns false when closeEvent has ignored the event; only then does the
            // frame live on and need its questions back.
            if (!close()) m_app.SetAskBeforeSave(true);
        },
        Qt::QueuedConnection);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The sequence runs before anything is saved or stopped, so a refused close leaves the frame
    // working as before, timers included.
    CloseHost host(*this);
    if (!CFrameCloseSequence(m_app, host).OnClose()) {
        event->ignore();
        return;
    }
    event->accept();
    {
        // The inner scope ends the settings batch before m_closed is called, since that handler
        // may end the program.
        CSettingsStore::Batch batch(m_app.Settings());
        CWindowPlacement::Save(PlacementSection(), *this);
    }
    // A closed frame is not yet a deleted one; running timers would go on updating states and
    // raising backup reminders.
    m_idleTimer->stop();
    m_reminderTimer->stop();
    // Kept last: the handler lets the program end, so no work of the frame may follow it.
    if (m_closed) m_closed();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    // A minimised frame shows neither picture nor script window, so both steps below are skipped.
    if (isMinimized()) {
        QMainWindow::resizeEvent(event);
        return;
    }
    // A centred or stretched picture depends on the size.
    if (m_background->GetArrangement() != CFrameBackground::Tiled) update();
    QMainWindow::resizeEvent(event);
    // Laid out after the base class has handled the new size.
    if (m_pCustomScriptWnd) m_pCustomScriptWnd->RecalcViewLayout();
}
