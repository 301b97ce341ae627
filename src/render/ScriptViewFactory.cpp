/*
 * Builds the concrete script view and prompts dialog behind their interfaces, each handed to the
 * caller as sole owner.
 */
#include "ScriptViewFactory.h"

#include "ScriptParseViewWindow.h"
#include "VariablePromptsDlg.h"

std::unique_ptr<IScriptReportView> CScriptViewFactory::CreateView(QWidget* parent) {
    return std::make_unique<CScriptParseView>(parent);
}

std::unique_ptr<IVariablePromptsDlg> CScriptViewFactory::CreatePromptsDlg(QWidget* parent) {
    return std::make_unique<CVariablePromptsDlg>(parent);
}
