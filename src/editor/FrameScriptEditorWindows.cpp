/*
 * Creates the editor pane and the parse view of a script window and routes edit and insert
 * commands to one shared CScriptInsertCommands object, which exists once the pane has been
 * created.
 */
#include "FrameScriptEditorWindows.h"

#include "CustomScriptEditorPane.h"
#include "ScriptInsertCommands.h"
#include "ScriptParseViewWindow.h"
#include "ScriptRenderCore.h"
#include "ScriptRenderView.h"

CFrameScriptEditorWindows::CFrameScriptEditorWindows() = default;
CFrameScriptEditorWindows::~CFrameScriptEditorWindows() = default;

ICustomScriptEditorPane* CFrameScriptEditorWindows::CreateEditorPane(QWidget* frame) {
    auto* pane = new CCustomScriptEditorPane(frame);
    m_insert = std::make_unique<CScriptInsertCommands>(pane, frame);
    return pane;
}

IScriptParseView* CFrameScriptEditorWindows::CreateParseView(QWidget* scriptWindow) {
    auto* view = new CScriptParseView(scriptWindow);
    view->SetEditorMode(true);
    // The pane must come first: a view created before it is not handed to the insert commands.
    if (m_insert) m_insert->SetParseView(view);
    view->GetRenderView()->Core().EditCommandHandler = [this](CScriptCommand* command) {
        if (m_insert) m_insert->OnEditScriptCommand(command);
    };
    return view;
}

void CFrameScriptEditorWindows::RegisterInsertCommands(
    const std::function<void(int, std::function<void()>)>& setHandler) {
    // The handlers look at m_insert when they run, so they can be registered before the pane
    // exists.
    for (const int id : CScriptInsertCommands::CommandIds())
        setHandler(id, [this, id] {
            if (m_insert) m_insert->RunCommand(id);
        });
}
