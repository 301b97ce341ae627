/*
 * Forwards script errors to the single reporter held in a global pointer, which this code neither
 * owns nor deletes.
 */
#include "ScriptErrors.h"

namespace {
IScriptErrorReporter* g_reporter = nullptr;
}

void CScriptErrors::SetReporter(IScriptErrorReporter* reporter) {
    g_reporter = reporter;
}

IScriptErrorReporter* CScriptErrors::Reporter() {
    return g_reporter;
}

void CScriptErrors::Report(int stringId, const QStringList& inserts) {
    if (g_reporter) g_reporter->ReportError(stringId, inserts);
}
