#pragma once
#include "ScriptCommand.h"
#include "ScriptPageLayout.h"
#include "ScriptRunContext.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class CArchive;
class CDatabase;
class CRecordset;
struct CODBCFieldInfo;
class CScript;
class QPainter;
class IRequiredVariables;
class IScriptEditorLines;

// The render view without its window: the page layout plus the run engine that turns
// a report script into the executed-command list the layout reads.
class CScriptRenderCore : public CScriptPageLayout {
public:
    CScriptRenderCore();
    ~CScriptRenderCore() override;

    // Report data; maps and database stay the caller's.
    void SetReportData(CDatabase* database, const TalkThemeMap* talkTitles,
                       const QHash<QString, QString>* regularTimes,
                       const QHash<QString, QString>* timeChanges,
                       const QHash<QString, QString>* overrideTimes, const QString& periodStart,
                       const QString& periodEnd);
    void SetDateRange(const QString& periodStart, const QString& periodEnd);
    void SetLocalCongregation(const QString& congregation) { LocalCongregation = congregation; }
    void SetPageSetup(short paperSize, short orientation, const QMarginsF& marginsMm);
    void SetScriptText(const QString& text) { ScriptText = text; }
    void SetReportTitle(const QString& title) { ReportTitle = title; }
    void SetEditorMode(int editorMode) { EditorMode = editorMode; }
    void SetVariablesPane(IRequiredVariables* pane) { VariablesPane = pane; }
    void AttachEditor(IScriptEditorLines* editor, IRequiredVariables* pane);

    // The run.
    void ParseScript();
    int InsertScriptLines(QStringList& lines, CScriptCommand* before, CScriptCommand** first,
                          bool checkVariables);
    int ParseLines(std::vector<std::unique_ptr<CScriptCommand>>& commands, QStringList& lines);
    void RunScriptInto(const QList<CScriptCommand*>& newCommands, CScriptCommand* before);
    void RunScript(QList<CScriptCommand*>& output, const QList<CScriptCommand*>& commands, int& index,
                   ScriptValueMap* rowMap, const TalkThemeMap* talkTitles, CScriptCommand* enclosingPass,
                   CScriptCommand* enclosingSource, CScriptCommand*& lastExecuted, bool scanning,
                   double depth, quint8 elseState);
    void DeleteCommandList(QList<CScriptCommand*>& commands);
    void DeleteCommands(const QList<CScriptCommand*>& commands);
    void ClearScript();
    // Stores or loads the executed commands; a load throws CArchiveException on bad input
    // and keeps the list it had.
    void Serialize(CArchive& ar);
    void PostEditCommand(CScriptCommand* command, bool post);
    int LoopRowTotal(int depth, int value);
    ScriptValueMap* GetDepthRowMap(int depth);

    // One command.
    int ExecuteCommand(CScriptCommand* source, ScriptValueMap* rowMap, CScriptCommand* copy,
                       CScriptCommand* lastExecuted, bool scanning, quint8* elseState);
    void FormatVariableField(const QString& value, const QString& variableSpec, QString& result,
                             QString& variableName);
    bool ParseDateText(QDateTime& date, const QString& text) const;

    // Loop queries and run-time conditions.
    bool RunLoop(CScriptCommand* source, CScriptCommand* copy, ScriptValueMap* rowMap,
                 const TalkThemeMap* talkTitles, bool scanning, quint8* elseState);
    std::unique_ptr<CRecordset> BuildLoopQuery(QString table, const QString& sortField, bool ascending,
                                               bool noDateRange, const QStringList& criteria,
                                               ScriptValueMap* rowMap, int mode, bool rawSql,
                                               const QString& sqlText, const CScriptCommand* source);
    bool TestClause(const QString& table, const QStringList& criteria, ScriptValueMap* rowMap, bool rawSql,
                    const QString& sqlText);
    bool EvaluateCondition(const QString& condition, const QString& table, ScriptValueMap* rowMap,
                           bool rawSql, const QString& sqlText);

    // The steps of the loop queries and condition tests.
    // The LOOP's or IF's condition texts with their operators marked and values substituted.
    QStringList PrepareLoopCriteria(const CScriptCommand* source, ScriptValueMap* rowMap,
                                    const TalkThemeMap* talkTitles) const;
    // One criterion as SQL; false (failed set) when it is nested too deep. An unknown field
    // or a row value that does not fit its column throws CDBException.
    bool BuildWhereClause(CRecordset* probe, const QString& criterion, QString& sql, ScriptValueMap* rowMap,
                          bool& failed, int depth = 0);
    void ConditionToSql(CRecordset* probe, QString& condition, ScriptValueMap* rowMap);
    static QString FormatConditionSql(const CODBCFieldInfo& field, int op, const QString& fieldName,
                                      const QString& sqlOperator, const QString& value);
    static QString GetLoopSqlOperator(int op);
    bool EvaluateClauseText(const QString& table, QString& clause, ScriptValueMap* rowMap, bool rawSql,
                            const QString& sqlText, int depth = 0);
    // False when the groups are nested too deep.
    bool ResolveParentheses(const QString& table, QString& clause, ScriptValueMap* rowMap, bool rawSql,
                            const QString& sqlText, int depth = 0);

    // Variables.
    ScriptValueMap* GetVariableValues() const { return VariableValues; }
    ScriptValueMap* GetVariableChoices() const { return VariableChoices; }
    ScriptValueMap* GetVariablePrompts() const { return VariablePrompts; }
    // The core owns the maps it holds.
    void SetVariableValues(std::unique_ptr<ScriptValueMap> values);
    void SetVariableChoices(std::unique_ptr<ScriptValueMap> choices);
    void GetVariableNames(QStringList& names) const;
    void DeclareVariable(const QString& requiresLine);
    int DetachVariableMaps(std::unique_ptr<ScriptValueMap>* prompts, std::unique_ptr<ScriptValueMap>* values,
                           std::unique_ptr<ScriptValueMap>* choices);
    void UpdateVariable(CScriptCommand* command);
    void RemoveVariable(const QList<int>& editorLines);
    void GetTitleScriptName(QString& name) const;
    long OnVarValuesChanged();
    void ReinsertEditorSelection(CScriptCommand* command);
    // Re-lays the image lines of the editor's list.
    void UpdateImageLines();

    // The executed commands; the core owns every element.
    QList<CScriptCommand*>& ExecutedList() { return m_executed; }
    CScript* GetParsedScript() const { return ParsedScript.get(); }

    // The window side's work that needs no window: one page drawn, the report as text,
    // the render state at an editor line and the tab column under the mouse.
    // Draws CurrentPage on the painter: the sheet on its grey surround unless printing,
    // the content frame and tab guides in editor mode; mirrored for right-to-left.
    void DrawPage(QPainter& painter, bool printing, bool rightToLeft);
    QString GetCopyText() const;
    // Reads the lines of the attached editor, if any.
    void GetStateAtLine(int line, CScriptRenderState& state, QString& table, QString& indent, quint8& sqlLoop,
                        QString& sql) const;
    // The tab column at x in page pixels (scroll position included); -1 outside the stops.
    int TabIndexAt(double x) const;

    CDatabase* Database = nullptr;
    const TalkThemeMap* TalkTitles = nullptr;
    const QHash<QString, QString>* RegularMeetingTimes = nullptr;
    const QHash<QString, QString>* MeetingTimeChanges = nullptr;
    const QHash<QString, QString>* OverrideMeetingTimes = nullptr;
    QString PeriodStartText;
    QString PeriodEndText;
    QString LocalCongregation;
    QString ScriptText;
    ScriptValueMap* VariablePrompts = nullptr;
    ScriptValueMap* VariableChoices = nullptr;
    IRequiredVariables* VariablesPane = nullptr;
    IScriptEditorLines* EditorList = nullptr;
    int EditorMode = 1;
    std::unique_ptr<CScript> ParsedScript;
    bool AbortRun = false;
    CScriptRunContext RunContext;

    // Run limits, and the hooks of the window around the core.
    // The executed list never grows past this; there the run stops as for Escape.
    int MaxExecutedCommands = 1000000;
    // For tests where memory cannot be capped: from this many executed commands on, making
    // another fails as a full memory does (-1: never).
    int FailAllocationsAfter = -1;
    // Shown when a run stops at that cap, with the cap and the line where it stopped.
    static constexpr int ReportCutMessage = 330971;
    // Shown when the run finds no more memory, with the line where it stopped.
    static constexpr int OutOfMemoryMessage = 330972;
    // Pending events are dispatched before a command once this many ms have passed.
    int PumpIntervalMs = 10;
    // Told, through the event queue, to open the dialog that edits the command.
    std::function<void(CScriptCommand*)> EditCommandHandler;
    // Shows and activates the variables pane, whose window the view holds.
    std::function<void()> ShowVariablesPane;
    // The window the variables pane tells of changed values.
    QObject* VarValuesNotify = nullptr;
    bool IsRunning() const { return m_running; }
    // Whether any view of the program is running a script.
    static bool AnyRunActive();
    // Runs the request now, or through the event queue once every run going on has ended.
    void RunWhenIdle(std::function<void()> request);

private:
    // Run helpers.
    int InsertLinesNow(QStringList& lines, CScriptCommand* before, CScriptCommand** first,
                       bool checkVariables);
    void BeginRun();
    void EndRun();
    void PumpEvents(bool force);
    bool StopRequested();
    bool AppendExecuted(QList<CScriptCommand*>& output, CScriptCommand* command, bool scanning);
    // Moves the loop to its next row; false, told once per loop, when reading it fails.
    bool NextLoopRow(CRecordset* records, const CScriptCommand* source);
    CScriptCommand* MakePassCopy(const CScriptCommand* executed, CScriptCommand* source, int rowNumber,
                                 const CScriptCommand* lastExecuted, bool scanning) const;
    void ReportLoopProgress(int depth, int rowNumber, int phase, int& lastPercent);
    // The criteria context of the run's period and congregation, set when it changes.
    void SetRunCriteriaContext();
    void ExecuteImage(CScriptCommand* source, ScriptValueMap* rowMap, CScriptCommand* copy);
    void ExecuteField(CScriptCommand* source, ScriptValueMap* rowMap, CScriptCommand* copy, bool scanning);
    void ExecuteTalkTheme(CScriptCommand* source, ScriptValueMap* rowMap, CScriptCommand* copy);
    void ExecuteTab(CScriptCommand* source, CScriptCommand* copy, bool scanning);
    void ExecuteCongMeetTime(CScriptCommand* source, ScriptValueMap* rowMap, CScriptCommand* copy);
    void ExecuteAssignment(CScriptCommand* source, ScriptValueMap* rowMap, CScriptCommand* copy,
                           bool scanning);
    void RefreshVariablesPane();
    // A loop's table checked against the catalogue (throws CDBException when unknown), its
    // first row for the field types of conditions, and its sort column; learnt once per run.
    QString CheckedLoopTable(const QString& table);
    CRecordset* LoopProbe(const QString& table, std::shared_ptr<CRecordset>& held);
    QString LoopSortColumn(const QString& table, const QString& sortField);
    int ConditionFieldType(const QString& table, const QString& field, bool rawSql, const QString& sqlText);

    bool m_running = false;
    // The command whose output first found the executed list full, for the run to name.
    const CScriptCommand* m_capStop = nullptr;
    std::unique_ptr<QObject> m_runInput;
    std::unique_ptr<QObject> m_queue;
    QElapsedTimer m_pumpClock;
    // The clock is read every m_pumpStride calls: quick commands between readings let it grow.
    int m_pumpStride = 1;
    int m_pumpCalls = 0;
    qint64 m_pumpLastRead = 0;
    // What a run learns of the database once; dropped as each run starts and ends.
    struct RunSchemaCache {
        QSet<QString> tables;
        QHash<QString, std::shared_ptr<CRecordset>> probes;
        QHash<QString, QString> sortColumns;
        QHash<QString, int> fieldTypes;
    };
    RunSchemaCache m_schema;
    // The criteria context as last set in this run.
    struct CriteriaContextSet {
        const ScriptValueMap* map = nullptr;
        QString local;
        QString start;
        QString end;
    };
    CriteriaContextSet m_criteria;

    QList<CScriptCommand*> m_executed;
    // Owners of VariableValues, VariablePrompts and VariableChoices.
    std::unique_ptr<ScriptValueMap> m_values;
    std::unique_ptr<ScriptValueMap> m_prompts;
    std::unique_ptr<ScriptValueMap> m_choices;
};
