/*
 * Keeps the active run context in one pointer, which CScriptRunScope swaps together with the error
 * reporter, so nested scopes must end in the reverse order of their start.
 */
#include "ScriptRunContext.h"

namespace {
CScriptRunContext* g_active = nullptr;
}

CScriptRunContext::CScriptRunContext() = default;

CScriptRunContext::~CScriptRunContext() {
    // Keeps Active() from handing out a context that is already destroyed.
    if (g_active == this) g_active = nullptr;
}

CScriptRunContext* CScriptRunContext::Active() {
    return g_active;
}

void CScriptRunContext::ReportError(int stringId, const QStringList& inserts) {
    QString result;
    // value() gives an empty text for an insert that was not passed.
    CScriptParser::ReportError(result, m_pCurrentCommand, stringId, inserts.value(0), inserts.value(1),
                               inserts.value(2));
}

CScriptRunScope::CScriptRunScope(CScriptRunContext& context)
    : m_pPrevious(g_active), m_pPreviousReporter(CScriptErrors::Reporter()) {
    g_active = &context;
    CScriptErrors::SetReporter(&context);
}

CScriptRunScope::~CScriptRunScope() {
    g_active = m_pPrevious;
    CScriptErrors::SetReporter(m_pPreviousReporter);
}
