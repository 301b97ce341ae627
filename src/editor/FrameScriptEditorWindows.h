#pragma once
#include "ScriptEditorWindows.h"

// The script editor's windows as the frame gets them: the editor pane and the parse
// view of the script window.
class CFrameScriptEditorWindows : public IScriptEditorWindows {
public:
    ICustomScriptEditorPane* CreateEditorPane(QWidget* frame) override;
    IScriptParseView* CreateParseView(QWidget* scriptWindow) override;
};
