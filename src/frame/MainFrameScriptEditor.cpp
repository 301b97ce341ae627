/*
 * Opens and closes the script editor, which consists of a window in the document area, two dock
 * panes and a ribbon context. OpenScriptEditor brings an existing window to the front, or else
 * builds what is missing. Removal goes through the two Post methods, which queue OnResetMember for
 * a pane and OnCloseScriptEditor for the window, so that neither runs inside the call that asked
 * for it.
 */
#include "MainFrame.h"

#include "CommandIds.h"
#include "LumevoApp.h"
#include "MdiClientArea.h"
#include "ReportWindows.h"
#include "RibbonBar.h"
#include "RibbonPanel.h"
#include "ScriptEditorWindows.h"

#include <QDockWidget>

using namespace Cmd;

namespace {
constexpr int kRequestVariables = 15; // "Request Variables"
constexpr int kScriptEditorTitle = 5111;

// The script editor's panes stay while the editor is open: their own close buttons are gone.
void KeepOpen(QDockWidget* pane) {
    // Clears only the closable bit; moving and floating stay as they were.
    pane->setFeatures(pane->features() & ~QDockWidget::DockWidgetClosable);
}
} // namespace

QString CMainFrame::GetEditorScriptText() const {
    // The pane alone does not prove that the editor is open, since OnCloseScriptEditor clears only
    // the window's pointer and the list box.
    if (!m_pCustomScriptWnd || !m_pScriptEditorPane) return {};
    return m_pScriptEditorPane->GetScriptText();
}

void CMainFrame::GetEditorVariableNames(QStringList& names) const {
    // Without a window or a parse view, names stays as the caller passed it.
    if (!m_pCustomScriptWnd) return;
    if (const IScriptParseView* view = m_pCustomScriptWnd->GetParseView()) view->GetVariableNames(names);
}

void CMainFrame::OpenScriptEditor() {
    if (m_pCustomScriptWnd) {
        m_mdiArea->setActiveSubWindow(m_pCustomScriptWnd);
        m_pCustomScriptWnd->setFocus();
        return;
    }
    if (!m_services.scripts || !m_services.reports) return;

    m_ribbon->ShowContext(ID_CONTEXT_SCRIPT_EDITOR, true);
    for (CRibbonCategory* category : m_ribbon->Categories())
        if (category->ContextId() == ID_CONTEXT_SCRIPT_EDITOR) {
            m_ribbon->SetActiveCategory(category);
            break;
        }

    if (!m_pScriptEditorPane) {
        m_pScriptEditorPane = m_services.scripts->CreateEditorPane(this);
        if (QDockWidget* pane = m_pScriptEditorPane ? m_pScriptEditorPane->Pane() : nullptr) {
            m_pScriptEditorDock = pane;
            // Qt's saveState and restoreState recognise a dock by its object name, so the name is
            // built from the fixed pane id.
            pane->setObjectName(QStringLiteral("pane_%1").arg(ID_PANE_SCRIPT_EDITOR));
            pane->setWindowTitle(QStringLiteral("Custom Script Editor"));
            pane->setAllowedAreas(Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
            KeepOpen(pane);
            addDockWidget(Qt::RightDockWidgetArea, pane);
        } else {
            m_pScriptEditorPane = nullptr;
        }
    }
    // Also needed for a pane kept from an earlier opening, because OnCloseScriptEditor cleared the
    // list box pointer.
    if (m_pScriptEditorDock) {
        m_pScriptEditorDock->show();
        m_pScriptListBox = m_pScriptEditorPane->GetScriptListBox();
    }

    if (!m_pRequiredVariablesPane) {
        if (QDockWidget* pane = m_services.reports->CreateRequiredVariablesPane(this)) {
            m_pRequiredVariablesPane = pane;
            pane->setObjectName(QStringLiteral("pane_%1").arg(ID_PANE_REQUIRED_VARIABLES));
            pane->setWindowTitle(m_app.LoadString(kRequestVariables));
            pane->setAllowedAreas(Qt::TopDockWidgetArea | Qt::RightDockWidgetArea);
            KeepOpen(pane);
            addDockWidget(Qt::RightDockWidgetArea, pane);
        }
    }
    // The variables above the editor's lines.
    if (m_pRequiredVariablesPane && m_pScriptEditorDock)
        splitDockWidget(m_pRequiredVariablesPane, m_pScriptEditorDock, Qt::Vertical);

    auto* window = new CMyCustomScriptWnd(m_app, *m_services.scripts, *this);
    // Stored before the calls below, so code that they reach through the frame already finds the
    // editor open. addSubWindow makes the document area the window's parent and owner. Either pane
    // may be null when it is handed over.
    m_pCustomScriptWnd = window;
    window->setWindowTitle(m_app.LoadString(kScriptEditorTitle));
    m_mdiArea->addSubWindow(window);
    window->showMaximized();
    window->SetEditorPane(m_pScriptEditorPane);
    window->SetVariablesPane(m_pRequiredVariablesPane);
    window->DisplayScript(m_app.GetDatabase(), QString(), QString(), QString());
    if (m_pScriptEditorPane) m_pScriptEditorPane->SetParseView(window->GetParseView(), window);
    UpdateCommandStates();
}

void CMainFrame::RemovePane(QDockWidget* pane) {
    // Qt takes the dock out of the layout and hides it but does not delete it; that happens in
    // OnResetMember.
    removeDockWidget(pane);
}

void CMainFrame::PostResetMember(int paneId) {
    QMetaObject::invokeMethod(
        this, [this, paneId] { OnResetMember(paneId); }, Qt::QueuedConnection);
}

void CMainFrame::PostCloseScriptEditor() {
    QMetaObject::invokeMethod(this, &CMainFrame::OnCloseScriptEditor, Qt::QueuedConnection);
}

void CMainFrame::OnResetMember(int paneId) {
    if (paneId == ID_PANE_SCRIPT_EDITOR) {
        // Cleared before the dock behind it is deleted, so the state update below does not call
        // into it and the next opening creates a new pane.
        m_pScriptEditorPane = nullptr;
        delete m_pScriptEditorDock;
    } else if (paneId == ID_PANE_REQUIRED_VARIABLES) {
        delete m_pRequiredVariablesPane;
    }
    UpdateCommandStates();
}

void CMainFrame::OnCloseScriptEditor() {
    m_ribbon->ShowContext(ID_CONTEXT_SCRIPT_EDITOR, false);
    // The DATABASE category, the second, comes back.
    const QList<CRibbonCategory*> categories = m_ribbon->Categories();
    if (categories.size() > 1) m_ribbon->SetActiveCategory(categories[1]);
    m_pScriptListBox = nullptr;
    // Nothing is deleted here. Forgetting the window makes the next OpenScriptEditor build a new
    // one instead of activating the closed one.
    m_pCustomScriptWnd = nullptr;
    UpdateCommandStates();
}
