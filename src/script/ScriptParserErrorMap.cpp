/*
 * Keeps one shared map of messages keyed by command address; asking about an unknown command
 * returns a shared empty set and adds no entry.
 */
#include "ScriptParser.h"

ScriptErrorMap& CScriptParser::GetErrorMap() {
    static ScriptErrorMap map;
    return map;
}

const ScriptErrorMessages& CScriptParser::GetCommandErrors(const CScriptCommand* command) {
    static const ScriptErrorMessages none;
    const ScriptErrorMap& map = GetErrorMap();
    const auto found = map.find(command);
    return found == map.end() ? none : found->second;
}

void CScriptParser::ForgetCommandErrors(const CScriptCommand* command) {
    GetErrorMap().erase(command);
}
