/*
 * Keeps the process-wide pointer to the script view factory, without taking ownership of it.
 */
#include "ScriptParseView.h"

namespace {
IScriptViewFactory* g_scriptViewFactory = nullptr;
} // namespace

IScriptViewFactory* GetScriptViewFactory() {
    return g_scriptViewFactory;
}

void SetScriptViewFactory(IScriptViewFactory* factory) {
    g_scriptViewFactory = factory;
}
