#include "FrameScriptEditorWindows.h"

#include "CustomScriptEditorPane.h"
#include "ScriptParseViewWindow.h"

ICustomScriptEditorPane* CFrameScriptEditorWindows::CreateEditorPane(QWidget* frame) {
    return new CCustomScriptEditorPane(frame);
}

IScriptParseView* CFrameScriptEditorWindows::CreateParseView(QWidget* scriptWindow) {
    auto* view = new CScriptParseView(scriptWindow);
    view->SetEditorMode(true);
    return view;
}
