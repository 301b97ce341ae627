/*
 * Sets up the render core and holds its report data, page setup and variable maps for the run. The
 * three variable maps are owned by unique pointers and read through plain pointers, which must be
 * updated together. Database, editor, pane and report maps are borrowed from the caller.
 */
#include "ScriptRenderCore.h"

#include "Archive.h"
#include "Recordset.h"
#include "Script.h"

CScriptRenderCore::CScriptRenderCore()
    : ParsedScript(std::make_unique<CScript>()), m_values(std::make_unique<ScriptValueMap>()),
      m_prompts(std::make_unique<ScriptValueMap>()), m_choices(std::make_unique<ScriptValueMap>()) {
    // The inherited pointer refers to this object's own list, so layout reads what the run
    // appends.
    ExecutedCommands = &m_executed;
    VariableValues = m_values.get();
    VariablePrompts = m_prompts.get();
    VariableChoices = m_choices.get();
    // A long expression looks for Escape as the run does between commands; only
    // a press that comes while it is worked out stops it, so the commands a
    // stopped run still carries out keep their values.
    RunContext.m_fnStopRequested = [this] {
        if (!m_running || AbortRun) return false;
        PumpEvents(false);
        return AbortRun;
    };
}

CScriptRenderCore::~CScriptRenderCore() {
    // The list owns its commands, so anything still pointing at one is invalid from here on.
    qDeleteAll(m_executed);
    m_executed.clear();
}

void CScriptRenderCore::SetReportData(CDatabase* database, const TalkThemeMap* talkTitles,
                                      const QHash<QString, QString>* regularTimes,
                                      const QHash<QString, QString>* timeChanges,
                                      const QHash<QString, QString>* overrideTimes,
                                      const QString& periodStart, const QString& periodEnd) {
    Database = database;
    TalkTitles = talkTitles;
    RegularMeetingTimes = regularTimes;
    MeetingTimeChanges = timeChanges;
    OverrideMeetingTimes = overrideTimes;
    SetDateRange(periodStart, periodEnd);
}

void CScriptRenderCore::SetDateRange(const QString& periodStart, const QString& periodEnd) {
    // Both copies of each date start out equal; setting one alone would let them drift apart.
    PeriodStartText = PeriodStart = periodStart;
    PeriodEndText = PeriodEnd = periodEnd;
}

void CScriptRenderCore::SetPageSetup(short paperSize, short orientation, const QMarginsF& marginsMm) {
    PaperSize = paperSize;
    Orientation = orientation;
    MarginsMm = marginsMm;
}

void CScriptRenderCore::AttachEditor(IScriptEditorLines* editor, IRequiredVariables* pane) {
    EditorList = editor;
    VariablesPane = pane;
}

void CScriptRenderCore::SetVariableValues(std::unique_ptr<ScriptValueMap> values) {
    // Null is ignored, so VariableValues keeps pointing at a live map.
    if (!values) return;
    // This destroys the old map, so the plain pointer must be renewed at once, and callers holding
    // the old one must fetch it again.
    m_values = std::move(values);
    VariableValues = m_values.get();
}

void CScriptRenderCore::SetVariableChoices(std::unique_ptr<ScriptValueMap> choices) {
    if (!choices) return;
    m_choices = std::move(choices);
    VariableChoices = m_choices.get();
}
