// Placeholder bodies of the loop queries and run-time conditions.
#include "Recordset.h"
#include "ScriptRenderCore.h"

bool CScriptRenderCore::RunLoop(CScriptCommand* source, CScriptCommand* copy, ScriptValueMap*,
                                const TalkThemeMap*, bool, quint8*) {
    if (source && copy) copy->CopyFrom(source);
    return true;
}
std::unique_ptr<CRecordset> CScriptRenderCore::BuildLoopQuery(QString, const QString&, bool, bool,
                                                              const QStringList&, ScriptValueMap*, int, bool,
                                                              const QString&, const CScriptCommand*) {
    return nullptr;
}
bool CScriptRenderCore::TestClause(const QString&, const QStringList&, ScriptValueMap*, bool,
                                   const QString&) {
    return false;
}
bool CScriptRenderCore::EvaluateCondition(const QString&, const QString&, ScriptValueMap*, bool,
                                          const QString&) {
    return false;
}
