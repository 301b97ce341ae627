/*
 * Hosts a parse view inside an MDI child window and hands it page setup, report data and a title
 * when a script is displayed. The first DisplayScript call creates the view and passes on the
 * panes known by then; later calls reuse it, and a variables pane set later is forwarded at once.
 * Resizing stretches the view over the client widget. Closing can be refused by the user;
 * otherwise it takes the docked panes out of the frame, deletes the view and clears the theme map.
 */
#include "CustomScriptWnd.h"

#include "CommandIds.h"
#include "LumevoApp.h"
#include "ScriptEditorWindows.h"
#include "Services.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QMdiArea>
#include <QResizeEvent>

namespace {
constexpr int kReadyMessage = 57345;
constexpr int kEditorTitleId = 5111; // "SCRIPT EDITOR"
constexpr int kAbandonChanges = 12135;
} // namespace

CMyCustomScriptWnd::CMyCustomScriptWnd(CLumevoApp& app, IScriptEditorWindows& windows,
                                       IScriptWindowHost& host, QWidget* parent)
    : QMdiSubWindow(parent), m_app(app), m_windows(windows), m_host(host), m_client(new QWidget) {
    setObjectName(QStringLiteral("customScriptWnd"));
    // An accepted close deletes the window, so callers must not keep a pointer past it; an ignored
    // close leaves it alive.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon());
    // The area around the pages is painted in the window colour in one go.
    m_client->setObjectName(QStringLiteral("scriptWindowClient"));
    m_client->setAutoFillBackground(true);
    m_client->setBackgroundRole(QPalette::Base);
    setWidget(m_client);
    // Read once per window: defaults changed later do not reach the view this window creates.
    m_app.GetDefaultPageSetup(m_paperSize, m_orientation, m_margins);
    connect(this, &QMdiSubWindow::windowStateChanged, this, &CMyCustomScriptWnd::OnActiveChanged);
}

CMyCustomScriptWnd::~CMyCustomScriptWnd() = default;

void CMyCustomScriptWnd::SetVariablesPane(QDockWidget* pane) {
    m_pVariablesPane = pane;
    if (m_pParseView) m_pParseView->SetVariablesPane(pane);
}

void CMyCustomScriptWnd::DisplayScript(CDatabase* database, const QString& startDate, const QString& endDate,
                                       const QString& scriptName) {
    const QRect area = m_client->rect();
    m_startDate = startDate;
    m_endDate = endDate;
    const bool created = m_pParseView == nullptr;
    if (created) {
        // The database, themes and meeting times of the first display serve every later one.
        m_database = database;
        m_app.LoadTalkThemeMap(m_talkThemes);
        m_app.LoadMeetingTimeMaps(m_meetingTimes, m_timeChanges, m_overrideTimes);
        m_pParseView = m_windows.CreateParseView(m_client);
        // The pointer stays null here, so the next call counts as a first display again.
        if (!m_pParseView) return;
        m_viewWidget = m_pParseView->View();
        m_pParseView->AttachEditor(m_pEditorPane ? m_pEditorPane->GetScriptListBox() : nullptr, m_pEditorPane,
                                   m_pVariablesPane);
        m_pParseView->SetPageSetup(m_paperSize, m_orientation, m_margins);
        m_pParseView->SetFitToPage(m_pEditorPane ? m_pEditorPane->IsScaleView() : true);
    } else {
        m_pParseView->ClearScript();
    }
    // The view is given pointers to this window's own maps, so closeEvent deletes the view before
    // it clears the theme map.
    m_pParseView->SetReportData(m_database, &m_talkThemes, &m_meetingTimes, &m_timeChanges, &m_overrideTimes,
                                m_startDate, m_endDate);
    QString local = m_app.GetLocalCongregation();
    if (local.isEmpty()) local = QStringLiteral("Local");
    m_pParseView->SetLocalCongregation(local);

    const QString editor = m_app.LoadString(kEditorTitleId);
    // For the name Weekly the title becomes "SCRIPT EDITOR - [Weekly]". Passing both arguments in
    // one call keeps a %1 inside a script name from being substituted.
    const QString title = scriptName.isEmpty() ? editor : QStringLiteral("%1 - [%2]").arg(editor, scriptName);
    setWindowTitle(title);
    m_pParseView->SetReportTitle(title);

    if (m_viewWidget) {
        if (created) m_viewWidget->setGeometry(area);
        m_viewWidget->show();
    }
}

void CMyCustomScriptWnd::RecalcViewLayout() {
    if (m_pParseView) m_pParseView->RecalcLayout();
}

void CMyCustomScriptWnd::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    // The view widget comes only from the parse view, so this check covers the use of m_pParseView
    // below as well.
    if (isMinimized() || !m_viewWidget) return;
    m_viewWidget->setGeometry(m_client->rect());
    m_viewWidget->update();
    m_pParseView->RecalcLayout();
}

// Acts only on the step from active to inactive; maximizing an active window, for example, leaves
// the status bar alone.
void CMyCustomScriptWnd::OnActiveChanged(Qt::WindowStates oldState, Qt::WindowStates newState) {
    // Whatever the script run showed in the status bar goes with the window's activation.
    if (oldState.testFlag(Qt::WindowActive) && !newState.testFlag(Qt::WindowActive))
        m_app.SetProgress(kReadyMessage, -1);
}

void CMyCustomScriptWnd::closeEvent(QCloseEvent* event) {
    // Only the answer No stops the close, and it does so before any pane or view has been touched.
    if (m_pEditorPane && m_pEditorPane->IsScriptModified() &&
        CServices::message(m_app.LoadString(kAbandonChanges), MsgIcon::Question, MsgButtons::YesNo,
                           kAbandonChanges) == IDNO) {
        event->ignore();
        return;
    }

    // The panes leave the layout now; the frame deletes them once their close has run.
    const std::pair<QDockWidget*, int> panes[] = {
        {m_pEditorPane ? m_pEditorPane->Pane() : nullptr, Cmd::ID_PANE_SCRIPT_EDITOR},
        {m_pVariablesPane, Cmd::ID_PANE_REQUIRED_VARIABLES},
    };
    for (const auto& [pane, id] : panes) {
        if (!pane) continue;
        pane->hide();
        m_host.RemovePane(pane);
        // The pane is the context object of the queued call, so Qt drops the call if the pane is
        // destroyed first.
        QMetaObject::invokeMethod(pane, &QWidget::close, Qt::QueuedConnection);
        m_host.PostResetMember(id);
    }
    m_pEditorPane = nullptr;
    m_pVariablesPane = nullptr;
    if (mdiArea()) m_host.PostCloseScriptEditor();

    // The QPointer turns null with this delete, so a resize that still arrives returns early.
    delete m_viewWidget;
    m_pParseView = nullptr;
    CLumevoApp::ClearTalkThemeMap(m_talkThemes);
    QMdiSubWindow::closeEvent(event);
}
