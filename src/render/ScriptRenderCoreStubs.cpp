// Placeholder bodies of the run engine, replaced as the run is built.
#include "Archive.h"
#include "Recordset.h"
#include "Script.h"
#include "ScriptRenderCore.h"

void CScriptRenderCore::ParseScript() {}
// Reports 1 while leaving the list untouched, so the result alone does not mean that a command
// exists; what tells is the pointer stored in first.
int CScriptRenderCore::InsertScriptLines(QStringList&, CScriptCommand*, CScriptCommand** first, bool) {
    // The out pointer is optional. When given, it is set to null so that the caller does not go on
    // with an unset pointer.
    if (first) *first = nullptr;
    return 1;
}
int CScriptRenderCore::ParseLines(std::vector<std::unique_ptr<CScriptCommand>>&, QStringList&) {
    return 1;
}
void CScriptRenderCore::RunScriptInto(const QList<CScriptCommand*>&, CScriptCommand*) {}
void CScriptRenderCore::RunScript(QList<CScriptCommand*>&, const QList<CScriptCommand*>&, int&,
                                  ScriptValueMap*, const TalkThemeMap*, CScriptCommand*, CScriptCommand*,
                                  CScriptCommand*&, bool, double, quint8) {}
// The list owns its commands here: they are deleted first, and the clear then drops the pointers,
// which qDeleteAll leaves dangling in the list.
void CScriptRenderCore::DeleteCommandList(QList<CScriptCommand*>& commands) {
    qDeleteAll(commands);
    commands.clear();
}
void CScriptRenderCore::DeleteCommands(const QList<CScriptCommand*>&) {}
// Pointers taken from m_executed are dead after this call. ParsedScript is used without a null
// test, so it must be set beforehand.
void CScriptRenderCore::ClearScript() {
    DeleteCommandList(m_executed);
    DeleteAllPages();
    ParsedScript->RemoveAll();
}
void CScriptRenderCore::Serialize(CArchive&) {}
void CScriptRenderCore::PostEditCommand(CScriptCommand*, bool) {}
int CScriptRenderCore::LoopRowTotal(int, int) {
    return 0;
}
ScriptValueMap* CScriptRenderCore::GetDepthRowMap(int) {
    return nullptr;
}
int CScriptRenderCore::ExecuteCommand(CScriptCommand*, ScriptValueMap*, CScriptCommand*, CScriptCommand*,
                                      bool, quint8*) {
    return 1;
}
void CScriptRenderCore::FormatVariableField(const QString&, const QString&, QString&, QString&) {}
// The date is left as it came in, so it has no meaning after a false result.
bool CScriptRenderCore::ParseDateText(QDateTime&, const QString&) const {
    return false;
}
// Clearing first keeps names from an earlier call out of the result.
void CScriptRenderCore::GetVariableNames(QStringList& names) const {
    names.clear();
}
void CScriptRenderCore::DeclareVariable(const QString&) {}
int CScriptRenderCore::DetachVariableMaps(std::unique_ptr<ScriptValueMap>*, std::unique_ptr<ScriptValueMap>*,
                                          std::unique_ptr<ScriptValueMap>*) {
    return 0;
}
void CScriptRenderCore::UpdateVariable(CScriptCommand*) {}
void CScriptRenderCore::RemoveVariable(const QList<int>&) {}
// A title made of spaces alone gives an empty name.
void CScriptRenderCore::GetTitleScriptName(QString& name) const {
    name = ReportTitle.trimmed();
}
long CScriptRenderCore::OnVarValuesChanged() {
    return 0;
}
void CScriptRenderCore::ReinsertEditorSelection(CScriptCommand*) {}
void CScriptRenderCore::UpdateImageLines() {}
