#pragma once
#include "ScriptEditorWindows.h"

#include <functional>
#include <memory>

class CScriptInsertCommands;

// The script editor's windows as the frame gets them: the editor pane and the parse
// view of the script window, with the insert commands that work on them.
class CFrameScriptEditorWindows : public IScriptEditorWindows {
public:
    CFrameScriptEditorWindows();
    ~CFrameScriptEditorWindows() override;

    ICustomScriptEditorPane* CreateEditorPane(QWidget* frame) override;
    IScriptParseView* CreateParseView(QWidget* scriptWindow) override;

    // Gives the frame a handler for each insert command the editor has; until a pane
    // exists they insert nothing.
    void RegisterInsertCommands(const std::function<void(int, std::function<void()>)>& setHandler);
    // The insert commands of the latest pane; null before the first.
    CScriptInsertCommands* InsertCommands() const { return m_insert.get(); }

private:
    std::unique_ptr<CScriptInsertCommands> m_insert;
};
