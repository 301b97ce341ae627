// The run driver: script text to lines, lines to commands, commands to the
// executed list, and that list kept, deleted and stored.
#include "Archive.h"
#include "DBException.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Script.h"
#include "ScriptLineParser.h"
#include "ScriptLines.h"
#include "ScriptParser.h"
#include "ScriptRenderCore.h"
#include "ScriptRunInputFilter.h"
#include "ScriptRunLog.h"
#include "Services.h"
#include "WaitCursor.h"

#include <QColor>
#include <QCoreApplication>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <climits>
#include <map>
#include <new>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcScriptRun, "tessary.script.run", QtWarningMsg)

namespace {
// The run's variables over a pass's own. Values already equal are left alone, so a
// pass that changed nothing keeps sharing the map instead of copying it.
void MergeRunValues(ScriptValueMap& values, const ScriptValueMap* variables) {
    if (!variables) return;
    if (values.isEmpty()) {
        values = *variables;
        return;
    }
    for (auto it = variables->cbegin(); it != variables->cend(); ++it) {
        const auto held = std::as_const(values).constFind(it.key());
        if (held == values.cend() || held.value() != it.value()) values.insert(it.key(), it.value());
    }
}

// The index of the END that closes the block opened at index.
int RunDriverMatchingEnd(const QList<CScriptCommand*>& commands, int index) {
    int depth = 0;
    for (int i = index; i < commands.size(); ++i) {
        const CScriptCommand* command = commands.at(i);
        if (!command || command->GetType() != SCRIPT_LOOP) continue;
        depth += command->IsBlockEnd() ? -1 : 1;
        if (depth == 0) return i;
    }
    return int(commands.size()) - 1;
}

QString RunDriverStripDollar(const QString& name) {
    return name.startsWith(u'$') ? name.mid(1) : name;
}

// Runs going on in the program, and what waits for them all to end: the
// run's tables and the script's error records are shared by every view.
int RunDriverActiveRuns = 0;
struct RunDriverRequest {
    QPointer<QObject> context;
    std::function<void()> request;
};
std::vector<RunDriverRequest>& RunDriverDeferred() {
    static std::vector<RunDriverRequest> requests;
    return requests;
}

// The line of the script that holds source: lines and commands run parallel, except that
// the commands an INCLUDE or LOOKUP_FIELD line expands into all belong to that line.
int RunDriverLineOf(const QList<CScriptCommand*>& commands, const CScriptCommand* source) {
    int line = 0;
    int wrapped = 0;
    for (const CScriptCommand* command : commands) {
        if (wrapped == 0) ++line;
        if (command && command->GetType() == SCRIPT_LOOP) {
            if (wrapped > 0)
                wrapped += command->IsBlockEnd() ? -1 : 1;
            else if (!command->IsBlockEnd() && command->IsFromInclude())
                wrapped = 1;
        }
        if (command == source) return line;
    }
    return 0;
}

bool RunDriverIsTableLoopPass(const CScriptCommand* command) {
    return command && command->GetType() == SCRIPT_LOOP && !command->IsBlockEnd() && !command->m_bIf &&
           !command->m_bCountedLoop && !command->m_bOptionLoop;
}
} // namespace

// --- Run state ----------------------------------------------------------------

bool CScriptRenderCore::AnyRunActive() {
    return RunDriverActiveRuns > 0;
}

void CScriptRenderCore::RunWhenIdle(std::function<void()> request) {
    if (!request) return;
    if (!AnyRunActive()) {
        request();
        return;
    }
    if (!m_queue) m_queue = std::make_unique<QObject>();
    RunDriverDeferred().push_back({m_queue.get(), std::move(request)});
}

void CScriptRenderCore::BeginRun() {
    m_running = true;
    m_schema = RunSchemaCache();
    m_criteria = CriteriaContextSet();
    ++RunDriverActiveRuns;
    m_pumpClock.invalidate();
    m_pumpStride = 1;
    m_pumpCalls = 0;
    m_pumpLastRead = 0;
    if (QCoreApplication::instance()) m_runInput = std::make_unique<CScriptRunInputFilter>(*this);
}

void CScriptRenderCore::EndRun() {
    m_runInput.reset();
    m_running = false;
    m_schema = RunSchemaCache();
    m_criteria = CriteriaContextSet();
    if (--RunDriverActiveRuns > 0 || RunDriverDeferred().empty()) return;
    // Posted, so each starts from the event loop and never inside this run's callers;
    // a request of a view that has gone goes with it.
    std::vector<RunDriverRequest> requests;
    requests.swap(RunDriverDeferred());
    for (RunDriverRequest& pending : requests) {
        if (!pending.context) continue;
        QMetaObject::invokeMethod(
            pending.context, [request = std::move(pending.request)] { request(); }, Qt::QueuedConnection);
    }
}

void CScriptRenderCore::PumpEvents(bool force) {
    if (!QCoreApplication::instance()) return;
    if (!force && m_pumpClock.isValid() && PumpIntervalMs > 0) {
        // Reading the clock costs as much as a quick command does. The readings grow apart
        // only while the commands between them take together under an eighth of the interval.
        if (++m_pumpCalls < m_pumpStride) return;
        m_pumpCalls = 0;
        const qint64 now = m_pumpClock.elapsed();
        if (now < PumpIntervalMs) {
            m_pumpStride = (now - m_pumpLastRead) * 8 < PumpIntervalMs ? std::min(m_pumpStride * 2, 32) : 1;
            m_pumpLastRead = now;
            return;
        }
    }
    QCoreApplication::processEvents();
    m_pumpClock.start();
    m_pumpStride = 1;
    m_pumpCalls = 0;
    m_pumpLastRead = 0;
}

bool CScriptRenderCore::StopRequested() {
    if (!AbortRun) return false;
    // Keys typed while the run went on must not act once it has stopped.
    QCoreApplication::removePostedEvents(nullptr, QEvent::KeyPress);
    QCoreApplication::removePostedEvents(nullptr, QEvent::KeyRelease);
    QCoreApplication::removePostedEvents(nullptr, QEvent::ShortcutOverride);
    return true;
}

bool CScriptRenderCore::AppendExecuted(QList<CScriptCommand*>& output, CScriptCommand* command,
                                       bool scanning) {
    // A scan's list is thrown away at once; only what stays counts against the cap.
    if (!scanning && m_executed.size() + output.size() >= MaxExecutedCommands) {
        if (!m_capStop) m_capStop = command->GetPreviousCommand();
        delete command;
        AbortRun = true;
        return false;
    }
    if (FailAllocationsAfter >= 0 && m_executed.size() + output.size() >= FailAllocationsAfter) {
        delete command;
        throw std::bad_alloc();
    }
    output.append(command);
    return true;
}

int CScriptRenderCore::LoopRowTotal(int depth, int value) {
    if (depth < 0 || depth >= CScriptRunContext::MaxLoopDepth) return 0;
    int& total = RunContext.m_arrLoopRowTotals[size_t(depth)];
    if (value != -999) total = value;
    return total;
}

ScriptValueMap* CScriptRenderCore::GetDepthRowMap(int depth) {
    if (depth < 0 || depth >= CScriptRunContext::MaxLoopDepth) return nullptr;
    return &RunContext.m_arrDepthRowMaps[size_t(depth)];
}

// --- Parsing ------------------------------------------------------------------

void CScriptRenderCore::ParseScript() {
    if (AnyRunActive()) {
        RunWhenIdle([this] { ParseScript(); });
        return;
    }
    BeginRun();
    DeleteCommandList(m_executed);
    ParsedScript->RemoveAll();
    QStringList lines;
    QString rest = ScriptText;
    while (!rest.isEmpty()) {
        QString line;
        ExtractFirstLine(line, rest);
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        lines.append(line);
    }
    CScriptCommand* first = nullptr;
    const int result = InsertLinesNow(lines, nullptr, &first, true);
    EndRun();
    if (result != 0 && result != 1)
        CServices::message(QStringLiteral("Begin Parsing Script error: %1").arg(result), MsgIcon::Error);
}

int CScriptRenderCore::ParseLines(std::vector<std::unique_ptr<CScriptCommand>>& commands,
                                  QStringList& lines) {
    CScriptLineParser parser;
    parser.m_strLocalCongregation = LocalCongregation;
    parser.m_strPeriodStart = PeriodStartText;
    parser.m_strPeriodEnd = PeriodEndText;
    parser.m_pVariableValues = VariableValues;
    parser.m_pVariablePrompts = VariablePrompts;
    parser.m_pVariableChoices = VariableChoices;
    parser.m_bEditorMode = EditorMode != 0;
    parser.m_strReportTitle = ReportTitle;
    parser.m_fnVariablesChanged = [this] { RefreshVariablesPane(); };
    return parser.ParseLines(commands, lines);
}

int CScriptRenderCore::InsertScriptLines(QStringList& lines, CScriptCommand* before, CScriptCommand** first,
                                         bool checkVariables) {
    if (first) *first = nullptr;
    // A run never starts inside another: the tables and maps it works on are shared.
    if (AnyRunActive()) return -1;
    BeginRun();
    const int result = InsertLinesNow(lines, before, first, checkVariables);
    EndRun();
    return result;
}

int CScriptRenderCore::InsertLinesNow(QStringList& lines, CScriptCommand* before, CScriptCommand** first,
                                      bool checkVariables) {
    if (first) *first = nullptr;
    CScriptRunScope scope(RunContext);
    RunContext.m_mapLoopErrors.clear();
    qCDebug(lcScriptRun).noquote() << QString(58, u'=');
    CLumevoApp* app = AfxGetApp();
    if (app) app->GetRenderProgressWnd().Show(QColor(0, 0xFF, 0), 12587);
    WaitCursor wait;
    if (VariableValues) VariableValues->insert(QStringLiteral("NumTabStops"), QString::number(NumTabStops));

    int result = 1;
    std::vector<std::unique_ptr<CScriptCommand>> made;
    if (!lines.isEmpty()) {
        result = ParseLines(made, lines) ? 0 : -1;
        if (result == 0) {
            for (const auto& command : made)
                CScriptParser::ForgetCommandErrors(command.get());
            if (checkVariables && CScriptParser::CheckRequiredVariables(made, ParsedScript.get()) == -2)
                result = -2;
        }
        if (result == 0 && !made.empty()) {
            CScript* block = before ? before->GetOwnerScript() : ParsedScript.get();
            const int at = !block ? -1 : before ? block->Find(before) : block->GetCount();
            if (at >= 0) {
                QList<CScriptCommand*> added;
                for (const auto& command : made)
                    added.append(command.get());
                if (block->InsertBlock(made, at)) {
                    RunScriptInto(added, before);
                    if (first) *first = added.value(0);
                }
            }
        }
    }
    if (app) app->GetRenderProgressWnd().DestroyWindow();
    return result;
}

// --- Running ------------------------------------------------------------------

void CScriptRenderCore::RunScriptInto(const QList<CScriptCommand*>& newCommands, CScriptCommand* before) {
    const bool own = !m_running;
    if (own) BeginRun();
    std::optional<CScriptRunScope> scope;
    if (CScriptRunContext::Active() != &RunContext) scope.emplace(RunContext);
    AbortRun = false;
    m_capStop = nullptr;
    const CScriptCommand* outOfMemory = nullptr;
    const auto run = [&](CScriptCommand* lastExecuted, CScriptCommand* pass, int position) {
        QList<CScriptCommand*> output;
        int index = 0;
        ScriptValueMap* rowMap = pass ? pass->GetVariableSnapshot() : nullptr;
        try {
            RunScript(output, newCommands, index, rowMap, TalkTitles, nullptr,
                      pass ? pass->GetPreviousCommand() : nullptr, lastExecuted, false, 0, 0);
        } catch (const std::bad_alloc&) {
            // What this pass made goes, to give its memory back; the run stops with a message.
            qDeleteAll(output);
            output.clear();
            if (!outOfMemory)
                outOfMemory = RunContext.m_pCurrentCommand ? RunContext.m_pCurrentCommand : before;
            RunContext.m_bScanning = false;
            AbortRun = true;
        }
        // One move of the list's tail, however many commands the pass made; a first run's list is
        // taken whole.
        if (m_executed.isEmpty()) {
            m_executed.swap(output);
            return int(m_executed.size());
        }
        m_executed.insert(position, output.size(), nullptr);
        std::copy(output.cbegin(), output.cend(), m_executed.begin() + position);
        return int(output.size());
    };

    if (!before) {
        run(m_executed.isEmpty() ? nullptr : m_executed.back(), nullptr, int(m_executed.size()));
    } else {
        for (int start = 0; start < m_executed.size();) {
            int at = -1;
            for (int i = start; i < m_executed.size(); ++i) {
                if (m_executed.at(i) && m_executed.at(i)->GetPreviousCommand() == before) {
                    at = i;
                    break;
                }
            }
            if (at < 0) break;
            start = at + 1;
            const CScriptCommand* occurrence = m_executed.at(at);
            // A later pass of the same block: the lines go before its first pass only.
            if (occurrence->GetType() == SCRIPT_LOOP && !occurrence->IsBlockEnd() && at > 0) {
                const CScriptCommand* previous = m_executed.at(at - 1);
                if (previous && previous->GetType() == SCRIPT_LOOP && previous->IsBlockEnd() &&
                    previous->GetLinkedCommand() == before)
                    continue;
            }
            // The nearest table-loop pass that encloses the occurrence gives the row.
            CScriptCommand* pass = nullptr;
            int open = 0;
            for (int i = at - 1; i >= 0 && !pass; --i) {
                CScriptCommand* command = m_executed.at(i);
                if (!command || command->GetType() != SCRIPT_LOOP) continue;
                if (command->IsBlockEnd()) {
                    ++open;
                } else if (open > 0) {
                    --open;
                } else if (RunDriverIsTableLoopPass(command)) {
                    pass = command;
                }
            }
            const int added = run(at > 0 ? m_executed.at(at - 1) : nullptr, pass, at);
            start += added;
        }
    }
    if (outOfMemory) {
        m_capStop = nullptr;
        const QString text = CScriptParser::LoadMessage(OutOfMemoryMessage)
                                 .arg(QString::number(RunDriverLineOf(newCommands, outOfMemory)));
        CServices::message(text, MsgIcon::Error, MsgButtons::Ok, OutOfMemoryMessage);
    }
    if (m_capStop) {
        // A report cut at the cap must not pass for a whole one.
        const int line = RunDriverLineOf(newCommands, m_capStop);
        m_capStop = nullptr;
        QString text = CScriptParser::LoadMessage(ReportCutMessage);
        text = text.arg(QString::number(MaxExecutedCommands), QString::number(line));
        CServices::message(text, MsgIcon::Warning, MsgButtons::Ok, ReportCutMessage);
    }
    if (own) EndRun();
}

bool CScriptRenderCore::NextLoopRow(CRecordset* records, const CScriptCommand* source) {
    try {
        records->MoveNext();
        return true;
    } catch (const CDBException& e) {
        // A statement that fails part way ends its loop with the rows read so far.
        if (!RunContext.m_mapLoopErrors.count(source)) {
            CServices::message(CScriptParser::LoadMessage(13049).replace(QLatin1String("%s"), e.m_strError),
                               MsgIcon::Error, MsgButtons::Ok, 13049);
            RunContext.m_mapLoopErrors[source] = true;
        }
        return false;
    }
}

CScriptCommand* CScriptRenderCore::MakePassCopy(const CScriptCommand* executed, CScriptCommand* source,
                                                int rowNumber, const CScriptCommand* lastExecuted,
                                                bool scanning) const {
    auto* pass = new CScriptCommand(*executed);
    pass->SetPreviousCommand(source);
    pass->m_nTalkNumber = quint16(rowNumber);
    ScriptValueMap values;
    if (!scanning && lastExecuted) lastExecuted->GetVariableValues(values);
    MergeRunValues(values, VariableValues);
    pass->SetVariableValues(values);
    return pass;
}

void CScriptRenderCore::ReportLoopProgress(int depth, int rowNumber, int phase, int& lastPercent) {
    CLumevoApp* app = AfxGetApp();
    if (!app) return;
    const int total = LoopRowTotal(depth, -999);
    const int percent = total ? int(qint64(rowNumber) * 100 / total) : 0;
    app->GetRenderProgressWnd().SetProgress(depth, percent);
    if (depth != 0 || percent - lastPercent < 5) return;
    lastPercent = percent;
    QString text = app->LoadString(304);
    text.replace(text.indexOf(QLatin1String("%d")), 2, QString::number(phase));
    text.replace(text.indexOf(QLatin1String("%d")), 2, QString::number(percent));
    text.replace(QLatin1String("%%"), QLatin1String("%"));
    app->SetStatusBarText(text);
}

void CScriptRenderCore::RunScript(QList<CScriptCommand*>& output, const QList<CScriptCommand*>& commands,
                                  int& index, ScriptValueMap* rowMap, const TalkThemeMap* talkTitles,
                                  CScriptCommand* enclosingPass, CScriptCommand* enclosingSource,
                                  CScriptCommand*& lastExecuted, bool scanning, double depth,
                                  quint8 elseState) {
    Q_UNUSED(enclosingPass);
    const int level = int(depth);
    CLumevoApp* app = AfxGetApp();
    int phase = 0;
    for (; index >= 0 && index < commands.size(); ++index) {
        PumpEvents(false);
        CScriptCommand* source = commands.at(index);
        if (!source) continue;
        RunContext.m_pCurrentCommand = source;
        if (!scanning && !output.isEmpty()) lastExecuted = output.back();
        CScriptCommand* const lastBefore = lastExecuted;
        auto copy = std::make_unique<CScriptCommand>();
        if (source->GetType() == SCRIPT_LOOP) source->SetLinkedCommand(enclosingSource);
        ExecuteCommand(source, rowMap, copy.get(), lastExecuted, scanning, &elseState);
        RunContext.m_pCurrentCommand = source;
        if (!scanning) lastExecuted = copy.get();

        if (copy->GetType() != SCRIPT_LOOP) {
            copy->SetPreviousCommand(source);
            CScriptCommand* made = copy.release();
            if (!AppendExecuted(output, made, scanning) && !scanning) lastExecuted = lastBefore;
            continue;
        }
        if (copy->IsBlockEnd()) {
            copy->SetPreviousCommand(source);
            copy->SetLinkedCommand(enclosingSource);
            CScriptCommand* made = copy.release();
            if (!AppendExecuted(output, made, scanning) && !scanning) lastExecuted = lastBefore;
            return;
        }

        // A LOOP or IF: a scan pass finds the END of its block. Inside a scan the END
        // is counted: scanning each block again at every level would cost the square
        // of the script's length, and twice the time per nested table loop.
        const int loopIndex = index;
        if (scanning) {
            index = RunDriverMatchingEnd(commands, loopIndex);
        } else {
            QList<CScriptCommand*> scratch;
            CScriptCommand* scanLast = lastExecuted;
            index = loopIndex + 1;
            try {
                RunScript(scratch, commands, index, rowMap, talkTitles, copy.get(), source, scanLast, true,
                          depth + 1, elseState);
            } catch (...) {
                qDeleteAll(scratch); // out of memory: the scan's commands must not stay behind
                throw;
            }
            qDeleteAll(scratch);
            // The scan left its own last command and flag published.
            RunContext.m_pCurrentCommand = source;
            RunContext.m_bScanning = scanning;
        }
        LoopRowTotal(level, 0);
        const bool isIf = copy->m_bIf != 0;
        const bool valueLoop = copy->m_bCountedLoop || copy->m_bOptionLoop;
        CRecordset* records = copy->GetRecordset();
        if (!records && !valueLoop) {
            // No record set (no database, or a query that failed): skipped with its body.
            index = RunDriverMatchingEnd(commands, loopIndex);
            copy.reset();
            if (!scanning) lastExecuted = output.isEmpty() ? lastBefore : output.back();
            continue;
        }

        int rowNumber = 0;
        int lastPercent = 0;
        if (records) {
            if (!scanning) {
                ++phase;
                // A streamed loop's rows are not known ahead; its progress stays at the start.
                LoopRowTotal(level, records->IsStreaming()
                                        ? 0
                                        : int(std::min<qint64>(records->GetRecordCount(), INT_MAX)));
                if (app) app->GetRenderProgressWnd().SetProgress(level, 0);
            }
            ScriptValueMap* outerRows = rowMap ? rowMap : GetDepthRowMap(level);
            // A table loop's rows: one map the body reads, its values replaced row by row,
            // and each pass keeps where its row starts in the rows the loop packs.
            QExplicitlySharedDataPointer<ScriptLoopRows> loopRows;
            const QStringList* rowNames = nullptr;
            std::vector<short> rowColumns; // -1 for the row number
            ScriptValueMap rowValues;
            if (!isIf) {
                QStringList names;
                CODBCFieldInfo info;
                for (short i = 0; i < records->GetODBCFieldCount(); ++i) {
                    records->GetODBCFieldInfo(i, info);
                    names.append(info.m_strName);
                }
                names.append({QStringLiteral("RowNumber"), QStringLiteral("$RowNumber")});
                std::sort(names.begin(), names.end());
                names.erase(std::unique(names.begin(), names.end()), names.end());
                loopRows = QExplicitlySharedDataPointer(new ScriptLoopRows(std::move(names)));
                rowNames = &loopRows->Names();
                for (const QString& name : *rowNames) {
                    const bool number =
                        name == QLatin1String("RowNumber") || name == QLatin1String("$RowNumber");
                    rowColumns.push_back(number ? short(-1) : short(records->GetFieldIndexByName(name)));
                    rowValues.insert(rowValues.cend(), name, QString());
                }
            }
            while (!records->IsEOF()) {
                if (StopRequested()) break;
                if (app) app->ReleaseRecordsetCache(records);
                index = loopIndex;
                CScriptCommand* pass = MakePassCopy(copy.get(), source, ++rowNumber, lastExecuted, scanning);
                if (!AppendExecuted(output, pass, scanning)) break;
                if (isIf) {
                    pass->SetVariableSnapshot(outerRows);
                } else {
                    const QString number = QString::number(rowNumber);
                    if (rowValues.size() != rowNames->size()) {
                        // The body added a name: the map goes back to the loop's names.
                        rowValues.clear();
                        for (const QString& name : *rowNames)
                            rowValues.insert(rowValues.cend(), name, QString());
                    }
                    // The map's values keep their buffers from row to row; the pass keeps
                    // a packed copy in the loop's blocks.
                    qsizetype characters = 0;
                    auto slot = rowValues.begin(); // detaches when a pass shares the map
                    for (qsizetype i = 0; i < rowNames->size(); ++i, ++slot) {
                        if (rowColumns[size_t(i)] < 0)
                            slot.value() = number;
                        else
                            records->GetFieldValue(rowColumns[size_t(i)], slot.value());
                        characters += slot.value().size();
                    }
                    const qint64 start = loopRows->BeginRow(characters, rowNames->size());
                    for (auto it = rowValues.cbegin(); it != rowValues.cend(); ++it)
                        loopRows->Append(it.value());
                    pass->SetLoopRow(
                        {QExplicitlySharedDataPointer<const ScriptLoopRows>(loopRows.data()), start});
                }
                if (!scanning) lastExecuted = pass;
                index = loopIndex + 1;
                RunScript(output, commands, index, isIf ? outerRows : &rowValues, talkTitles, pass, source,
                          lastExecuted, scanning, depth + 1, elseState);
                if (!NextLoopRow(records, source)) break;
                if (!scanning) ReportLoopProgress(level, rowNumber, phase, lastPercent);
            }
        } else {
            // Counted and option loops. A scan needs only the END, which it finds by
            // counting: running their values there would cost as much as the run again
            // at every level of nesting.
            QString list;
            // Every pass adds a command, so values past the room left under the cap never run.
            const qsizetype room = MaxExecutedCommands - m_executed.size() - output.size();
            if (!scanning && !AbortRun && room > 0)
                copy->EvaluateLoopRange(list, VariableValues, VariableChoices, rowMap, talkTitles,
                                        int(std::min<qsizetype>(room + 1, INT_MAX)));
            list = list.trimmed();
            const int total = int(list.count(u',')) + 1;
            LoopRowTotal(level, total);
            if (!scanning) {
                ++phase;
                if (app) app->GetRenderProgressWnd().SetProgress(level, 0);
            }
            ScriptValueMap* outerRows = rowMap ? rowMap : GetDepthRowMap(level);
            const QString variable = RunDriverStripDollar(copy->Extra().m_strLoopVariable);
            const QString rowCount = RunDriverStripDollar(copy->Extra().m_strRowCountVariable);
            // The list is read from a position rather than cut: values may be long and many.
            qsizetype at = 0;
            while (at < list.size()) {
                if (StopRequested()) break;
                qsizetype comma = list.indexOf(u',', at);
                if (comma < 0) comma = list.size();
                const QString value = QStringView(list).mid(at, comma - at).trimmed().toString();
                at = comma + 1;
                while (at < list.size() && list.at(at).isSpace())
                    ++at;
                index = loopIndex;
                CScriptCommand* pass = MakePassCopy(copy.get(), source, ++rowNumber, lastExecuted, scanning);
                if (!AppendExecuted(output, pass, scanning)) break;
                pass->SetVariableSnapshot(outerRows);
                if (outerRows) {
                    outerRows->insert(QStringLiteral("RowNumber"), QString::number(rowNumber));
                    outerRows->insert(QStringLiteral("$RowNumber"), QString::number(rowNumber));
                }
                if (VariableValues) {
                    VariableValues->insert(variable, value);
                    if (!rowCount.isEmpty()) VariableValues->insert(rowCount, QString::number(total));
                    ScriptValueMap values;
                    pass->GetVariableValues(values);
                    MergeRunValues(values, VariableValues);
                    pass->SetVariableValues(values);
                }
                if (!scanning) lastExecuted = pass;
                index = loopIndex + 1;
                RunScript(output, commands, index, outerRows, talkTitles, pass, source, lastExecuted,
                          scanning, depth + 1, elseState);
                if (!scanning) ReportLoopProgress(level, rowNumber, phase, lastPercent);
            }
        }

        if (rowNumber == 0) {
            // One empty pass and its END stand for the block.
            index = RunDriverMatchingEnd(commands, loopIndex);
            if (valueLoop && VariableValues && !copy->Extra().m_strRowCountVariable.isEmpty())
                VariableValues->insert(RunDriverStripDollar(copy->Extra().m_strRowCountVariable),
                                       QStringLiteral("0"));
            CScriptCommand* pass = MakePassCopy(copy.get(), source, 0, lastExecuted, scanning);
            if (AppendExecuted(output, pass, scanning)) {
                auto* end = new CScriptCommand(*copy);
                end->SetEndLoop();
                end->SetPreviousCommand(commands.at(index));
                end->SetLinkedCommand(enclosingSource);
                end->m_nTalkNumber = 0;
                // The commands after the block start from the END's values: the count is among them.
                ScriptValueMap values;
                pass->GetVariableValues(values);
                end->SetVariableValues(values);
                AppendExecuted(output, end, scanning);
            }
        } else {
            index = RunDriverMatchingEnd(commands, loopIndex);
        }
        copy->DeleteRecordset();
        copy.reset();
        if (!scanning) lastExecuted = output.isEmpty() ? lastBefore : output.back();
        if (level == 0 && !scanning && app) app->SetProgress(57345, -1);
    }
}

// --- Deleting -----------------------------------------------------------------

void CScriptRenderCore::DeleteCommandList(QList<CScriptCommand*>& commands) {
    const bool executed = &commands == &m_executed;
    // Pages point into the executed list, and a paint may come while it is deleted.
    if (executed) DeleteAllPages();
    CLumevoApp* app = executed ? AfxGetApp() : nullptr;
    if (app) {
        app->GetPageProgressWnd().Show(QColor(0xFF, 0, 0), 12588);
        app->GetPageProgressWnd().SetProgress(0, 0);
    }
    // Taken out first: nothing dispatched meanwhile may see a deleted command.
    QList<CScriptCommand*> doomed;
    doomed.swap(commands);
    const qsizetype count = doomed.size();
    int shown = 0;
    for (qsizetype i = 0; i < count; ++i) {
        // As often as the run itself pumps, not before every command.
        if (executed) PumpEvents(false);
        delete doomed.at(i);
        const int percent = int((i + 1) * 100 / count);
        if (app && percent != shown) app->GetPageProgressWnd().SetProgress(0, shown = percent);
    }
    if (app) app->GetPageProgressWnd().DestroyWindow();
}

void CScriptRenderCore::DeleteCommands(const QList<CScriptCommand*>& commands) {
    if (AnyRunActive()) {
        // The run still works on these commands.
        RunWhenIdle([this, commands] { DeleteCommands(commands); });
        return;
    }
    QList<CScriptCommand*> collected;
    QSet<const CScriptCommand*> children;
    for (CScriptCommand* command : commands) {
        if (!command) continue;
        collected.append(command);
        if (command->GetType() != SCRIPT_LOOP || command->IsBlockEnd()) continue;
        QList<CScriptCommand*> block;
        command->CollectChildCommands(block);
        collected.append(block);
        for (const CScriptCommand* child : block)
            children.insert(child);
    }
    // No events are dispatched while the copies go: the caller holds pointers into the
    // script that a waiting refresh would free. Deleting is quick; only the bar is shown.
    DeleteAllPages();
    CLumevoApp* app = AfxGetApp();
    if (app) {
        app->GetPageProgressWnd().Show(QColor(0xFF, 0, 0), 12588);
        app->GetPageProgressWnd().SetProgress(0, 0);
    }
    std::multimap<const CScriptCommand*, qsizetype> copies;
    for (qsizetype i = 0; i < m_executed.size(); ++i)
        if (m_executed.at(i)) copies.emplace(m_executed.at(i)->GetPreviousCommand(), i);
    const qsizetype executedCount = std::max<qsizetype>(1, m_executed.size());
    qsizetype deleted = 0;
    for (qsizetype c = 0; c < collected.size(); ++c) {
        const auto range = copies.equal_range(collected.at(c));
        for (auto it = range.first; it != range.second; ++it) {
            CScriptCommand*& slot = m_executed[it->second];
            if (!slot) continue;
            delete slot;
            slot = nullptr;
            ++deleted;
            if (app) app->GetPageProgressWnd().SetProgress(1, int(deleted * 100 / executedCount));
        }
        if (app) app->GetPageProgressWnd().SetProgress(0, int((c + 1) * 100 / collected.size()));
    }
    m_executed.removeAll(nullptr);
    // The parsed commands go last, each with its block; one inside a deleted block went with it.
    for (CScriptCommand* command : commands) {
        if (!command || children.contains(command)) continue;
        if (CScript* block = command->GetOwnerScript()) block->Remove(command);
    }
    if (app) app->GetPageProgressWnd().DestroyWindow();
}

void CScriptRenderCore::ClearScript() {
    if (AnyRunActive()) {
        RunWhenIdle([this] { ClearScript(); });
        return;
    }
    RenderState.Reset();
    DeleteCommandList(m_executed);
    DeleteAllPages();
    ParsedScript->RemoveAll();
}

// --- Report files -------------------------------------------------------------

void CScriptRenderCore::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteDword(quint32(m_executed.size()));
        for (CScriptCommand* command : m_executed)
            command->Serialize(ar);
        return;
    }
    const quint32 count = ar.ReadDword();
    // Checked before anything is made: a damaged count must not size the list.
    ar.RequireItems(count);
    QList<CScriptCommand*> loaded;
    try {
        for (quint32 i = 0; i < count; ++i) {
            auto command = std::make_unique<CScriptCommand>();
            command->Serialize(ar);
            loaded.append(command.release());
        }
    } catch (...) {
        qDeleteAll(loaded);
        throw;
    }
    DeleteCommandList(m_executed);
    m_executed = loaded;
}

void CScriptRenderCore::PostEditCommand(CScriptCommand* command, bool post) {
    if (!command || !post || !EditCommandHandler) return;
    if (!m_queue) m_queue = std::make_unique<QObject>();
    const auto handler = EditCommandHandler;
    QMetaObject::invokeMethod(
        m_queue.get(), [handler, command] { handler(command); }, Qt::QueuedConnection);
}
