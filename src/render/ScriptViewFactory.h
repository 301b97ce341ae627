#pragma once
#include "ScriptParseView.h"

// Makes the custom report's script views and prompt dialogs.
class CScriptViewFactory : public IScriptViewFactory {
public:
    std::unique_ptr<IScriptReportView> CreateView(QWidget* parent) override;
    std::unique_ptr<IVariablePromptsDlg> CreatePromptsDlg(QWidget* parent) override;
};
