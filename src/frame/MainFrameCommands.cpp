/*
 * Runs the main frame's commands and decides which of them are enabled. RegisterHandlers fills a
 * map from command id to function; OnCommand checks the state of an id, offers it to the active
 * report and then falls back to the focused widget, the recent files or that map. States start
 * from a snapshot built by CurrentState, which StateOf combines with the report's own answer, the
 * handlers present and the services that exist. UpdateCommandStates passes the results to the
 * actions, and OnCommand calls it again once a command has run. Several handlers use a service
 * without testing its pointer, because a disabled command never reaches them.
 */
#include "MainFrame.h"

#include "BackupService.h"
#include "ChildFrame.h"
#include "CommandActions.h"
#include "CommandIds.h"
#include "CommandTarget.h"
#include "CongregationDialogs.h"
#include "FrameMenus.h"
#include "FrameStatusBar.h"
#include "FrameWebPages.h"
#include "InstalledComponents.h"
#include "LanguageSwitch.h"
#include "LumevoApp.h"
#include "MdiClientArea.h"
#include "PasswordCommands.h"
#include "PreferenceDialogs.h"
#include "QtPrinterSystem.h"
#include "ReportWindows.h"
#include "RibbonApplicationMenu.h"
#include "RibbonBar.h"
#include "ScheduleDialogs.h"
#include "ScriptEditorWindows.h"
#include "Services.h"
#include "UpdateService.h"
#include "WaitCursor.h"
#include "WindowsDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextEdit>

using namespace Cmd;

namespace {
// The schedule dialog behind a command that needs more of the schedule than its sheet.
std::optional<ScheduleDialog> ScheduleDialogOf(int id) {
    // A result of nullopt means that the command has no such dialog, so StateOf leaves its state
    // alone.
    switch (id) {
    case ID_MAINTENANCE_ASSIGNMENTS:
        return ScheduleDialog::Assignments;
    case ID_MAINTENANCE_CREATEUNASSIGNEDDATEENTRIES:
        return ScheduleDialog::UnassignedDates;
    case ID_MAINTENANCE_REARRANGEDATES:
        return ScheduleDialog::RearrangeDates;
    default:
        return std::nullopt;
    }
}

constexpr int kMaintenanceCaption = 12005; // "Database Maintenance"
constexpr int kPreferencesCaption = 12215; // "Preferences"
constexpr int kNoOutlook = 5043;

// What the edit control with the focus can do.
struct EditAbilities {
    // All false is also the answer when nothing has the focus or the focused widget is of another
    // kind.
    bool copy = false, cut = false, paste = false, undo = false;
};
// Tries three Qt edit classes in turn. A null widget fails each cast, so callers can pass
// focusWidget() without testing it.
EditAbilities AbilitiesOf(QWidget* widget) {
    EditAbilities can;
    // Used for the single-line edit only; the two multi-line classes are asked through their own
    // canPaste.
    const bool clipboardText =
        qApp && QApplication::clipboard() && !QApplication::clipboard()->text().isEmpty();
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        // Text in a field whose echo mode is not Normal, such as a password, is not offered for
        // copy or cut, as Qt does not put it on the clipboard.
        const bool selected = line->hasSelectedText() && line->echoMode() == QLineEdit::Normal;
        can = {selected, selected && !line->isReadOnly(), !line->isReadOnly() && clipboardText,
               line->isUndoAvailable()};
    } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
        const bool selected = text->textCursor().hasSelection();
        can = {selected, selected && !text->isReadOnly(), !text->isReadOnly() && text->canPaste(),
               !text->isReadOnly() && text->document()->isUndoAvailable()};
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        const bool selected = plain->textCursor().hasSelection();
        can = {selected, selected && !plain->isReadOnly(), !plain->isReadOnly() && plain->canPaste(),
               !plain->isReadOnly() && plain->document()->isUndoAvailable()};
    }
    return can;
}

// An id other than copy, cut or paste gets the answer for undo, so OnCommand first makes sure that
// the command's route is Focus.
bool FocusCan(int id) {
    const EditAbilities can = AbilitiesOf(QApplication::focusWidget());
    return id == ID_EDIT_COPY    ? can.copy
           : id == ID_EDIT_CUT   ? can.cut
           : id == ID_EDIT_PASTE ? can.paste
                                 : can.undo;
}
} // namespace

// The frame as the update commands see it.
class CMainFrame::UpdateHost : public IUpdateFrame {
public:
    // Handlers make this object on the stack for a single service call, so a reference to it kept
    // beyond that call would dangle.
    explicit UpdateHost(CMainFrame& frame) : m_frame(frame) {}
    QWidget* Window() override { return &m_frame; }
    bool SaveAllModified() override { return m_frame.m_app.SaveAllModified(); }
    void ClearReportsModified() override { m_frame.ClearReportsModified(); }
    // Queued, so that the frame is not closed from inside this call. The queued call refers to the
    // frame and not to this host, which may be gone by the time it runs.
    void Close() override { QMetaObject::invokeMethod(&m_frame, &QWidget::close, Qt::QueuedConnection); }

private:
    CMainFrame& m_frame;
};

// Writes straight into the map and leaves the states as they are, so they become current at the
// next UpdateCommandStates. An id on the Frame route without an entry counts as disabled in
// StateOf; a command that is handled by doing nothing therefore still needs an empty function
// here.
void CMainFrame::RegisterHandlers() {
    auto& h = m_handlers;
    // The stored function keeps the pointer and not a copy of the characters, so the topic has to
    // be a string literal or something else that outlives the map.
    const auto help = [this](const char* topic) {
        return [this, topic] { m_app.ShowHelpTopic(QLatin1String(topic)); };
    };
    const auto nothing = [] {};

    // The application object and the report documents.
    h[ID_FILE_NEW] = [this] {
        if (IReportDocuments* documents = m_app.GetReportDocuments()) documents->OnFileNew();
    };
    h[ID_FILE_OPEN] = [this] {
        if (IReportDocuments* documents = m_app.GetReportDocuments()) documents->OnFileOpen();
    };
    h[ID_FILE_PRINT_SETUP] = [this] { OnPrintSetup(); };
    h[ID_APP_ABOUT] = [this] { m_app.OnAppAbout(); };
    h[ID_APP_EXIT] = [this] { close(); };

    // Bars and windows.
    h[ID_VIEW_TOOLBAR] = nothing;       // the frame has no toolbar
    h[ID_VIEW_STARTUP_PANEL] = nothing; // nor a startup panel
    // isHidden is true only for a bar that was hidden itself, while isVisible is also false when
    // the frame around it is not shown. The toggle therefore works before the frame appears.
    h[ID_VIEW_STATUS_BAR] = [this] { m_statusBar->setVisible(m_statusBar->isHidden()); };
    h[ID_VIEW_TALK_REQUEST_LIST] = [this] { OnToggleTalkRequestList(); };
    h[ID_WINDOW_CASCADE] = [this] { m_mdiArea->cascadeSubWindows(); };
    h[ID_WINDOW_TILE_HORZ] = [this] { m_mdiArea->tileSubWindows(); };
    h[ID_WINDOW_ARRANGE] = nothing; // tabbed windows are never icons; the command stays disabled
    h[ID_BUTTON_WINDOWS] = [this] { CWindowsDialog(*m_mdiArea, this).exec(); };
    h[ID_HELP] = help("zvq-overview.html");

    // HOME: the maintenance sheet opens on a page of its own, after this command is done.
    h[ID_BUTTON_STARTUP_MANAGE_CONGREGATIONS] = [this] {
        // The page has to be stored before the sheet opens, because OnMaintainDatabases reads it
        // there and sets it back to 0 afterwards. Here the sheet gets page 2, and the next opening
        // straight from the DATABASE command gets page 0.
        SetMaintenancePage(2);
        PostCommand(ID_MAINTENANCE_MAINTAIN_DATABASES);
    };
    h[ID_BUTTON_STARTUP_MANAGE_ASSIGNMENTS] = [this] {
        // Set even though 0 is the usual value: if a posted sheet command turned out to be
        // disabled, the page stored for it was never reset.
        SetMaintenancePage(0);
        PostCommand(ID_MAINTENANCE_MAINTAIN_DATABASES);
    };
    h[ID_BUTTON_STARTUP_JOURNAL] = [this] {
        SetMaintenancePage(5);
        PostCommand(ID_MAINTENANCE_MAINTAIN_DATABASES);
    };
    // Goes through OnCommand a second time, so the command behind the button is judged by its own
    // state and offered to the active report first.
    h[ID_BUTTON_STARTUP_CREATE_REPORT] = [this] { PostCommand(ID_FILE_NEW); };
    h[ID_BUTTON_STARTUP_HELP] = [this] { PostCommand(ID_HELP_GETTINGSTARTED); };
    h[ID_BUTTON_STARTUP_MANAGE_REPORTS] = [this] { OpenScriptEditor(); };

    // DATABASE
    h[ID_MAINTENANCE_MAINTAIN_DATABASES] = [this] { OnMaintainDatabases(); };
    h[ID_MAINTENANCE_ASSIGNMENTS] = [this] {
        // The schedule pointer needs no test here, since StateOf disables this command while the
        // service is missing or does not offer the dialog. The reports are refreshed only when the
        // dialog returns true.
        if (m_services.schedule->RunAssignments(this)) RefreshReports();
    };
    h[ID_MAINTENANCE_REARRANGEDATES] = [this] {
        if (m_services.schedule->RunRearrangeDates()) RefreshReports();
    };
    h[ID_MAINTENANCE_CREATEUNASSIGNEDDATEENTRIES] = [this] {
        m_services.schedule->RunCreateUnassignedDates();
    };
    h[ID_MAINTENANCE_CHECK_TALK_EXCHANGES] = [this] { m_app.CheckExchangeConfirmations(true); };
    // Each function takes its own copy of the id; a reference to the loop variable would dangle
    // once the loop is over.
    for (const int id : {ID_OPTIONS_DATABASE_PASSWORD_NEW, ID_OPTIONS_DATABASE_PASSWORD_EDIT,
                         ID_OPTIONS_DATABASE_PASSWORD_REMOVE})
        h[id] = [this, id] { CPasswordCommands::Run(m_app, id, this); };
    // The database's files.
    h[ID_FILE_BACKUPDATABASE] = [this] { m_services.backup->OnBackupDatabase(this); };
    h[ID_FILE_RESTOREDATABASE] = [this] {
        if (m_services.backup->OnRestoreDatabase(this)) RefreshReports();
    };
    h[ID_FILE_COMPACTDATABASE] = [this] { m_services.backup->OnCompactDatabase(this); };
    h[ID_FILE_PURGEDATABASE] = [this] { m_services.backup->OnPurgeDatabase(this); };
    h[ID_FILE_CONVERT_TO_ACCDB] = [this] { m_services.backup->OnConvertToAccdb(this); };
    h[ID_FILE_CONVERT_TO_MDB] = [this] { m_services.backup->OnConvertToMdb(this); };
    h[ID_FILE_TRANSFER_TO_PC] = [this] { m_services.backup->OnTransferToAnotherPc(this); };
    h[ID_FILE_TRANSFER_FROM_PC] = [this] {
        // A successful transfer restarts the application, where a successful restore only
        // refreshes the reports.
        if (m_services.backup->OnTransferFromAnotherPc(this)) RestartApplication();
    };

    // The drop-down buttons do nothing themselves; their items do the work.
    for (const int id : {ID_FILE_TRANSFER, ID_BUTTON_CONVERT_DATABASE, ID_BUTTON_LANGUAGE, ID_MENU_GUI,
                         ID_BUTTON_CHECK_UPDATES})
        h[id] = nothing;

    // SETTINGS
    h[ID_FILE_SENDTOMICROSOFTOUTLOOK] = [this] { OnSendToOutlook(); };
    h[ID_OPTIONS_PREFERENCES] = [this] { OnPreferences(); };
    for (const CCommandTable::LanguageCommand& language : CCommandTable::LanguageCommands())
        h[language.id] = [this, id = language.id] { OnLanguage(id); };
    // The last id belongs to the range too, and the id itself is the value handed on as the look.
    for (int id = ID_MENU_GUI_FIRST; id <= ID_MENU_GUI_LAST; ++id)
        h[id] = [this, id] { SetApplicationLook(unsigned(id)); };

    // TOOLS and HELP
    h[ID_TOOLS_SIBLING_PRODUCT] = [this] { OnSiblingProduct(); };
    h[CG_IDS_TIPOFTHEDAYHELP] = [this] {
        if (m_services.showTipOfTheDay) m_services.showTipOfTheDay();
    };
    h[ID_MENU_HELP] = help("zvq-overview.html");
    h[ID_HELP_TOPICS_REPORT] = help("zvq-create-report.html");
    h[ID_HELP_GETTINGSTARTED] = help("zvq-quick-start.html");
    h[ID_BUTTON_SCRIPT_TUTORIAL] = help("zvq-tutorials.html");
    h[ID_BUTTON_SCRIPT_HELP] = help("zvq-editing-scripts.html");
    for (const int id :
         {ID_HELP_CURRENT_NEWS, ID_HELP_REPORTABUG, ID_HELP_ANYDESK, ID_HELP_NEWSLETTER, ID_HELP_USER_REVIEW})
        h[id] = [this, id] { CFrameWebPages::Open(m_app, id); };
    h[ID_HELP_CHECKFORNEWTALKS] = [this] { OnCheckForNewTalks(); };
    h[ID_HELP_CHECKFORUPDATES] = [this] {
        UpdateHost host(*this);
        m_services.updates->OnCheckForUpdates(host);
    };
    h[ID_HELP_USE_LOCAL_HELP] = [this] {
        UpdateHost host(*this);
        m_services.updates->OnUseLocalHelp(host);
    };

    // The script editor's own commands.
    h[ID_CHECK_SCRIPT_SCALE_VIEW] = [this] {
        // The editor's pane and window come and go after registration, so these handlers test the
        // pointers on each run and do nothing without them.
        if (m_pScriptEditorPane) m_pScriptEditorPane->ToggleScaleView();
    };
    h[ID_BUTTON_SCRIPT_CLOSE_EDITOR] = [this] {
        // Queued, so that this handler and the state update that follows it in OnCommand are not
        // interrupted by the window closing. The window is the receiver, so the call is dropped if
        // it is destroyed first.
        if (m_pCustomScriptWnd)
            QMetaObject::invokeMethod(m_pCustomScriptWnd, &QWidget::close, Qt::QueuedConnection);
    };
    h[ID_BUTTON_SCRIPT_PRINT_SCRIPT] = [this] {
        if (m_pScriptEditorPane) m_pScriptEditorPane->PrintScript();
    };
}

// A new handler replaces an earlier one for the same id. An empty function removes the entry
// instead of being stored, because calling an empty std::function throws and because StateOf and
// IsAvailable take an entry in the map as proof that the command can run.
void CMainFrame::SetCommandHandler(int id, std::function<void()> handler) {
    if (handler)
        m_handlers.insert(id, std::move(handler));
    else
        m_handlers.remove(id);
    UpdateCommandStates();
}

// Works out the state afresh instead of trusting what the actions show, which is only as recent as
// the last update. This matters for queued commands, since conditions may have changed after they
// were posted. An enabled id that finds no taker is ignored without a message.
void CMainFrame::OnCommand(int id) {
    // A command still disabled (an accelerator on its way) goes nowhere.
    if (!StateOf(id).enabled) return;
    const CCommandInfo* command = CCommandTable::Find(id);
    // An edit control with the focus that can serve the command comes before the report.
    const bool focusServes = command && command->route == CommandRoute::Focus && FocusCan(id);
    // With text selected in a line edit, Copy has focusServes true, so the report is passed over
    // and RouteToFocus copies the text. With nothing selected the report is asked first, and only
    // if it returns false does the command go on to the branches below.
    if (ICommandTarget* target = ActiveTarget(); target && !focusServes && target->OnCommand(id)) {
        UpdateCommandStates();
        return;
    }
    if (command && command->route == CommandRoute::Focus)
        RouteToFocus(id);
    else if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + CRecentFileList::kSize)
        OnRecentFile(id - ID_FILE_MRU_FILE1);
    else if (const auto handler = m_handlers.constFind(id); handler != m_handlers.constEnd())
        (*handler)();
    UpdateCommandStates();
}

// The enabled check happens when the queued call runs, not when it is posted. With the frame as
// receiver, the call is dropped if the frame is destroyed first.
void CMainFrame::PostCommand(int id) {
    QMetaObject::invokeMethod(
        this, [this, id] { OnCommand(id); }, Qt::QueuedConnection);
}

void CMainFrame::RouteToFocus(int id) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    // Called by name, so the three edit classes need no casts here. A focused widget without a
    // slot of that name makes invokeMethod return false, and nothing happens.
    const char* slot = id == ID_EDIT_COPY    ? "copy"
                       : id == ID_EDIT_CUT   ? "cut"
                       : id == ID_EDIT_PASTE ? "paste"
                                             : "undo";
    QMetaObject::invokeMethod(focus, slot);
}

// Null when there is no document area, no active window or an active window of another class;
// commands then skip the step through the report.
ICommandTarget* CMainFrame::ActiveTarget() const {
    auto* report = m_mdiArea ? qobject_cast<CChildFrame*>(m_mdiArea->activeSubWindow()) : nullptr;
    return report ? report->CommandTarget() : nullptr;
}

// A missing service counts as offering nothing, so callers need no test of their own.
bool CMainFrame::OffersReports(ReportFeature feature) const {
    return m_services.reports && m_services.reports->Offers(feature);
}

// Tells whether the parts behind a need exist, which is one condition among several for a command
// to be enabled.
bool CMainFrame::IsAvailable(CommandNeed need) const {
    switch (need) {
    case CommandNeed::None:
        return true;
    case CommandNeed::Reports:
        return m_app.GetReportDocuments() && m_services.reports;
    case CommandNeed::Schedule:
        return m_services.schedule;
    case CommandNeed::Congregations:
        return m_services.congregations;
    case CommandNeed::Preferences:
        return m_services.preferences;
    case CommandNeed::ScriptEditor:
    case CommandNeed::ScriptCommands:
        // An insert command without its dialog has no handler, which keeps it disabled.
        return m_services.scripts && m_services.reports;
    case CommandNeed::TipOfTheDay:
        return bool(m_services.showTipOfTheDay);
    case CommandNeed::Backup:
    case CommandNeed::DatabaseFiles:
    case CommandNeed::Transfer:
        return m_services.backup;
    case CommandNeed::Updates:
        return m_services.updates;
    default:
        // A later part of the frame is there once it has added a handler for each of its commands.
        for (const CCommandInfo& command : CCommandTable::Commands())
            if (command.need == need && !m_handlers.contains(command.id)) return false;
        // Also reached when no command in the table has this need, as the loop then finds nothing
        // missing.
        return true;
    }
}

// Gathers the conditions once, so that UpdateCommandStates can judge a whole round of commands by
// the same picture. Parts that do not exist, such as the pane or the document area, leave their
// fields at the default or at false.
CFrameState CMainFrame::CurrentState() {
    CFrameState state;
    state.accessRuntime15 = m_app.IsAccessRuntime15OrLater();
    state.accdb = m_app.IsAccdbMode();
    // Only whether a password is stored goes into the snapshot, not the password itself.
    state.storedPassword = !m_app.GetDatabasePassword(false).isEmpty();
    if (const IReportDocuments* documents = m_app.GetReportDocuments()) {
        state.openDocuments = documents->GetDocumentCount();
        state.anyReportModified = documents->IsAnyModified();
    }
    state.activeDocument = ActiveTarget() != nullptr;
    state.editorPane = m_pScriptEditorPane != nullptr;
    if (m_pScriptEditorPane) {
        state.scriptOpen = m_pScriptEditorPane->IsScriptOpen();
        state.scriptModified = m_pScriptEditorPane->IsScriptModified();
        state.scaleView = m_pScriptEditorPane->IsScaleView();
    }
    state.language = m_app.GetLanguage();
    state.applicationLook = m_app.GetApplicationLook(false);
    state.downloadHelpDocumentation = m_app.GetDownloadHelpDocumentation();
    state.talkRequestListVisible = m_talkRequestWindow && m_talkRequestWindow->isVisible();
    state.siblingInstalled = m_app.IsSiblingProductInstalled();
    state.statusBarVisible = m_statusBar && !m_statusBar->isHidden();
    state.anyDocumentWindow = m_mdiArea && !m_mdiArea->subWindowList().isEmpty();
    // One minimised window is enough, since the flag stays true once it is set. Without a document
    // area the loop runs over an empty list.
    for (const QMdiSubWindow* window : m_mdiArea ? m_mdiArea->subWindowList() : QList<QMdiSubWindow*>())
        state.minimisedDocumentWindow = state.minimisedDocumentWindow || window->isMinimized();
    const EditAbilities can = AbilitiesOf(QApplication::focusWidget());
    state.canCopy = can.copy;
    state.canCut = can.cut;
    state.canPaste = can.paste;
    state.canUndo = can.undo;
    // Only the needs named here can enter the set, so a rule that looks for another one in it will
    // not find it.
    for (const CommandNeed need :
         {CommandNeed::Reports, CommandNeed::Schedule, CommandNeed::Congregations, CommandNeed::Preferences,
          CommandNeed::ScriptEditor, CommandNeed::ScriptCommands, CommandNeed::Backup,
          CommandNeed::DatabaseFiles, CommandNeed::Transfer, CommandNeed::Updates, CommandNeed::TipOfTheDay})
        if (IsAvailable(need)) state.available.insert(need);
    return state;
}

// Builds a complete snapshot for a single id; a loop over many commands should take one snapshot
// and use the overload below.
CCommandState CMainFrame::StateOf(int id) {
    return StateOf(id, CurrentState());
}

// The order matters: the general rules come first, then the report's answer, then the tests for
// missing parts. Those last tests can only switch a command off, so a report cannot enable a frame
// command that has no handler.
CCommandState CMainFrame::StateOf(int id, const CFrameState& frameState) const {
    // Recent files form a range of kSize ids and are answered before the table is searched. The
    // last valid id is ID_FILE_MRU_FILE1 + kSize - 1, matching the index that OnCommand computes.
    if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + CRecentFileList::kSize)
        return {frameState.available.contains(CommandNeed::Reports) &&
                    OffersReports(ReportFeature::ReportFiles),
                false};
    const CCommandInfo* command = CCommandTable::Find(id);
    // A handler set for an id that the table does not know is never run by OnCommand, because the
    // id counts as disabled.
    if (!command) return {false, false};
    // The report's answer works in two ways. For most routes it is asked only when this result is
    // enabled, so it can veto but not enable. On the Focus route either side is enough: if the
    // focused widget cannot copy but the report answers true, Copy is enabled. An answer of
    // nullopt changes nothing.
    CCommandState state = CCommandEnabling::Evaluate(id, frameState);
    // The active report's own rules, where it has them; it may also serve what
    // otherwise only an edit control with the focus serves (Copy).
    if (const ICommandTarget* target = ActiveTarget();
        target && (state.enabled || command->route == CommandRoute::Focus))
        if (const std::optional<bool> own = target->IsCommandEnabled(id))
            state.enabled = command->route == CommandRoute::Focus ? state.enabled || *own : *own;
    // Report files and the talk request list come with their own parts of the reports.
    if (id == ID_FILE_OPEN && !OffersReports(ReportFeature::ReportFiles)) state.enabled = false;
    if (id == ID_VIEW_TALK_REQUEST_LIST && !m_talkRequestWindow) state.enabled = false;
    // A frame command without its handler has nothing to run.
    if (command->route == CommandRoute::Frame && !m_handlers.contains(id)) state.enabled = false;
    // Nor one whose schedule dialog is not there yet.
    if (const std::optional<ScheduleDialog> dialog = ScheduleDialogOf(id);
        dialog && (!m_services.schedule || !m_services.schedule->Offers(*dialog)))
        state.enabled = false;
    return state;
}

void CMainFrame::UpdateCommandStates() {
    // Handlers can be set before the actions exist; the call then has no effect, and a later
    // update picks them up.
    if (!m_actions) return;
    const CFrameState frameState = CurrentState();
    m_actions->Apply([&](int id) { return StateOf(id, frameState); });
    UpdateRecentFiles(frameState.available.contains(CommandNeed::Reports) &&
                      OffersReports(ReportFeature::ReportFiles));
}

// Called on every state update, so it returns early when neither the list nor the enabled flag has
// changed. m_recentShown holds no value until the first call, which therefore goes through even if
// the list is empty.
void CMainFrame::UpdateRecentFiles(bool enabled) {
    const QStringList files = m_app.GetRecentFileList().Files();
    if (m_recentShown && *m_recentShown == files && m_recentEnabled == enabled) return;
    m_recentShown = files;
    m_recentEnabled = enabled;
    // The same actions go to the application menu and both other menus, so all three are set again
    // together.
    const QList<QAction*> actions = m_actions->RecentFileActions(files, enabled);
    m_ribbon->ApplicationMenu()->SetRecentFiles(actions);
    CFrameMenus::SetRecentFiles(m_mainMenu, actions);
    CFrameMenus::SetRecentFiles(m_reportMenu, actions);
}

void CMainFrame::OnRecentFile(int index) {
    // This local list keeps the file name valid while Remove changes the application's own list.
    const QStringList files = m_app.GetRecentFileList().Files();
    IReportDocuments* documents = m_app.GetReportDocuments();
    // The ids cover kSize entries whether or not the list is full: with two files, index 2 is
    // ignored.
    if (!documents || index >= files.size()) return;
    // A file that no longer opens leaves the list.
    if (!documents->OpenDocumentFile(files[index])) m_app.GetRecentFileList().Remove(files[index]);
}

// --- Handlers that open the dialogs of other parts ---------------------------------------

void CMainFrame::OnMaintainDatabases() {
    // The page is read before the sheet opens and reset after it closes, so a page chosen by a
    // HOME button counts for one opening. The reports are refreshed however the sheet was closed.
    const int page = GetMaintenancePage();
    m_services.schedule->RunMaintenanceSheet(this, m_app.LoadString(kMaintenanceCaption), page);
    SetMaintenancePage(0);
    RefreshReports();
}

void CMainFrame::OnPreferences() {
    // RunPreferences fills in mode and file, and they are used only for Accepted; on Restart the
    // background is not set here.
    int mode = 0;
    QString file;
    switch (m_services.preferences->RunPreferences(this, m_app.LoadString(kPreferencesCaption), mode, file)) {
    case PreferencesResult::Cancelled:
        return;
    case PreferencesResult::Restart:
        RestartApplication();
        return;
    case PreferencesResult::Accepted:
        SetBackground(false, mode, file);
        RefreshReports();
        return;
    }
}

void CMainFrame::OnToggleTalkRequestList() {
    if (!m_talkRequestWindow) return;
    // A minimised window still counts as visible, so this command hides it. The next use shows it
    // again, and showNormal then restores it, as show alone would leave it minimised.
    const bool show = !m_talkRequestWindow->isVisible();
    m_talkRequestList->SetShowAllowed(show);
    if (show) {
        m_talkRequestWindow->show();
        if (m_talkRequestWindow->isMinimized()) m_talkRequestWindow->showNormal();
    } else {
        m_talkRequestWindow->hide();
    }
}

void CMainFrame::OnCheckForNewTalks() {
    // The reload waits until control is back in the event loop, and is dropped if the window has
    // been destroyed by then.
    if (m_services.congregations->RunUpdatePublicTalks(this) && m_talkRequestList)
        QMetaObject::invokeMethod(
            m_talkRequestWindow, [list = m_talkRequestList] { list->Reload(); }, Qt::QueuedConnection);
}

void CMainFrame::OnSendToOutlook() {
    // A value of 15 ends here with the error message, while 16 goes on to the dialog. The number
    // of the text is also passed along with the message.
    if (CInstalledComponents::Instance().Value(CInstalledComponents::Outlook) < 16) {
        CServices::message(m_app.LoadString(kNoOutlook), MsgIcon::Error, MsgButtons::Ok, kNoOutlook);
        return;
    }
    m_services.preferences->RunSendToOutlook(this);
}

void CMainFrame::OnSiblingProduct() {
    WaitCursor wait;
    if (!m_app.OpenInShell(m_app.GetSiblingAppPath(), true)) m_app.ShowLastError();
}

// The QPrinter only carries the settings: the saved setup is loaded into it, the dialog edits it,
// and the result is read back. Without a saved setup it keeps Qt's defaults, and cancelling leaves
// the stored setup untouched.
void CMainFrame::OnPrintSetup() {
    QPrinter printer;
    CPrinterSetup setup;
    if (m_app.GetPrinterSetup(setup)) CQtPrinterSystem::ApplySetup(setup, printer);
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        m_app.SetPrinterSetup(CQtPrinterSystem::SetupFromPrinter(printer));
}

// The switch object lives for this one statement and reaches back into the frame through the two
// callbacks.
void CMainFrame::OnLanguage(int id) {
    CLanguageSwitch(
        m_app, [this] { ClearReportsModified(); }, [this] { RestartApplication(); })
        .OnLanguage(CCommandTable::LanguageOf(id));
}
