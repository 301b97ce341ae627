#pragma once
#include "ScriptCommand.h"
#include "ScriptErrors.h"
#include "ScriptParser.h"

#include <array>
#include <functional>

// What one script run shares with the language while it runs: the command
// being executed, the scan flag, the variable maps, the criteria context and
// the run's tables. One context is active at a time, set by CScriptRunScope;
// as the active error reporter it records errors of the application core's
// helpers against the current command.
class CScriptRunContext : public IScriptErrorReporter {
public:
    static constexpr int MaxLoopDepth = 100;

    CScriptRunContext();
    ~CScriptRunContext() override;

    // The active context; null when no run is going on.
    static CScriptRunContext* Active();

    void ReportError(int stringId, const QStringList& inserts) override;

    const CScriptCommand* m_pCurrentCommand = nullptr;
    bool m_bScanning = false;
    ScriptValueMap* m_pVariableValues = nullptr;
    ScriptValueMap* m_pVariableChoices = nullptr;
    // "LocalCong", "RangeStart" and "RangeEnd".
    ScriptValueMap m_mapCriteriaContext;
    ScriptLoopErrorRecord m_mapLoopErrors;
    // Rows of the loop running at each depth, and each depth's row map.
    std::array<int, MaxLoopDepth> m_arrLoopRowTotals{};
    std::array<ScriptValueMap, MaxLoopDepth> m_arrDepthRowMaps;
    // Asked now and then during long work inside one command (a large
    // expression); true when the run is asked meanwhile to stop. Unset,
    // nothing stops it.
    std::function<bool()> m_fnStopRequested;
};

// Makes a context the active one, and its error reporter, for its lifetime;
// the one before comes back afterwards.
class CScriptRunScope {
public:
    explicit CScriptRunScope(CScriptRunContext& context);
    ~CScriptRunScope();
    CScriptRunScope(const CScriptRunScope&) = delete;
    CScriptRunScope& operator=(const CScriptRunScope&) = delete;

private:
    CScriptRunContext* m_pPrevious;
    IScriptErrorReporter* m_pPreviousReporter;
};
