// The script's variables as the render core keeps them, and the editor lines
// that are run again when they change.
#include "RequiredVariablesPane.h"
#include "ScriptEditorLines.h"
#include "ScriptLineParser.h"
#include "ScriptParser.h"
#include "ScriptRenderCore.h"

namespace {
// One handler of changed values at a time, in the whole program.
bool g_varValuesBusy = false;
} // namespace

// Lists the variables that have a value but no prompt, in the order of the value map. With values
// for A and B and a prompt for A, the result is just B.
void CScriptRenderCore::GetVariableNames(QStringList& names) const {
    names.clear();
    if (!VariableValues || !VariablePrompts) return;
    for (auto it = VariableValues->cbegin(); it != VariableValues->cend(); ++it)
        if (!VariablePrompts->contains(it.key())) names.append(it.key());
}

// The command is a scratch object that dies on return; what lasts is what the parser puts into the
// three maps.
void CScriptRenderCore::DeclareVariable(const QString& requiresLine) {
    CScriptCommand declaration;
    CScriptParser::ParseRequires(&declaration, requiresLine, EditorMode != 0, VariablePrompts, VariableValues,
                                 VariableChoices);
}

// Hands the three variable maps over to the caller and goes on with empty ones. If one of the
// targets is null, it returns 0 before anything has changed.
int CScriptRenderCore::DetachVariableMaps(std::unique_ptr<ScriptValueMap>* prompts,
                                          std::unique_ptr<ScriptValueMap>* values,
                                          std::unique_ptr<ScriptValueMap>* choices) {
    if (!prompts || !values || !choices) return 0;
    // The script text is collected with editor mode on. The mode is 0 afterwards, whatever it was
    // before the call.
    EditorMode = 1;
    CScriptParser::CollectRequires(ScriptText, true, VariablePrompts, VariableValues, VariableChoices);
    *prompts = std::move(m_prompts);
    *values = std::move(m_values);
    *choices = std::move(m_choices);
    // The moves leave the owning pointers null. New maps are made, and the raw pointers are aimed
    // at them, because the old maps now belong to the caller.
    m_prompts = std::make_unique<ScriptValueMap>();
    m_values = std::make_unique<ScriptValueMap>();
    m_choices = std::make_unique<ScriptValueMap>();
    VariablePrompts = m_prompts.get();
    VariableValues = m_values.get();
    VariableChoices = m_choices.get();
    EditorMode = 0;
    return 1;
}

// Brings up the pane before moving the focus to the variable that the command declares; the other
// three values read from the command are not used.
void CScriptRenderCore::UpdateVariable(CScriptCommand* command) {
    if (!command || command->GetType() != SCRIPT_REQUIRES || !VariablesPane) return;
    if (ShowVariablesPane) ShowVariablesPane();
    QString name, prompt, value, values;
    command->GetRequires(name, prompt, value, values);
    VariablesPane->FocusVariable(name);
}

// Drops the variables declared on the given editor lines from the prompt and value maps. The lines
// themselves stay in the editor.
void CScriptRenderCore::RemoveVariable(const QList<int>& editorLines) {
    if (!EditorMode || !EditorList || !VariablePrompts || !VariableValues || editorLines.isEmpty()) return;
    for (const int line : editorLines) {
        const CScriptCommand* command = EditorList->GetLineCommand(line);
        if (!command || command->GetType() != SCRIPT_REQUIRES) continue;
        QString name, prompt, value, values;
        command->GetRequires(name, prompt, value, values);
        // A name already removed is skipped, so two lines declaring the same variable cause one
        // removal and one refresh.
        if (!VariableValues->contains(name)) continue;
        VariablePrompts->remove(name);
        VariableValues->remove(name);
        RefreshVariablesPane();
    }
}

void CScriptRenderCore::GetTitleScriptName(QString& name) const {
    CScriptLineParser parser;
    parser.m_strReportTitle = ReportTitle;
    name = parser.GetTitleScriptName();
}

long CScriptRenderCore::OnVarValuesChanged() {
    // A call that arrives while another is being handled is dropped, not queued.
    if (g_varValuesBusy) return 0;
    if (AnyRunActive()) {
        // Handled once the run has ended, so its maps and tables are not changed under it.
        RunWhenIdle([this] { OnVarValuesChanged(); });
        return 0;
    }
    // The destructor lowers the flag on any way out of the function, so an early return or an
    // exception cannot block later calls.
    struct Busy {
        Busy() { g_varValuesBusy = true; }
        ~Busy() { g_varValuesBusy = false; }
    } busy;

    if (VariablesPane) {
        if (const ScriptValueMap* entered = VariablesPane->GetVariableValues()) {
            // Works on a copy, so the set of changes stays the same while the commands are
            // updated.
            const ScriptValueMap changes = *entered;
            for (CScriptCommand* command : m_executed) {
                // Entered values win and the command's other values are kept: A=1, B=2 with an
                // entered B=3 becomes A=1, B=3.
                ScriptValueMap values;
                command->GetVariableValues(values);
                for (auto it = changes.cbegin(); it != changes.cend(); ++it)
                    values.insert(it.key(), it.value());
                command->SetVariableValues(values);
            }
        }
    }
    if (EditorList) {
        // The loop below uses the selection as its working tool, so the user's selection and
        // scroll position are noted first and put back afterwards.
        const int selected = EditorList->GetSelectedLine();
        const int top = EditorList->GetTopIndex();
        // Every line whose text depends on variables is parsed and run again.
        for (int line = 0; line < EditorList->GetLineCount(); ++line) {
            CScriptCommand* command = EditorList->GetLineCommand(line);
            if (!command || !command->HasExpressions()) continue;
            const bool block = command->GetType() == SCRIPT_LOOP;
            // A loop is handled from its opening line, whose selection is widened to the block, so
            // its end line needs no run of its own.
            if (block && command->IsBlockEnd()) continue;
            EditorList->ClearSelection();
            EditorList->SelectLine(line);
            if (block && !command->IsFromInclude()) EditorList->ExtendSelectionToBlock();
            ReinsertEditorSelection(command);
        }
        EditorList->ClearSelection();
        EditorList->SetTopIndex(top);
        if (selected >= 0) EditorList->SelectLine(selected);
    }
    if (VariablesPane && EditorList && VariablesPane->HasMissingValues() && ShowVariablesPane)
        ShowVariablesPane();
    return 0;
}

// Works on whatever is selected, not on the command, so the caller must set the selection first.
void CScriptRenderCore::ReinsertEditorSelection(CScriptCommand* /*command*/) {
    if (!EditorList) return;
    QString text;
    EditorList->GetSelectedLines(true, text);
    EditorList->InsertScriptText(text);
}

// Carries the picture size from the laid-out pages back into the editor: both the command and its
// text line take the new percentage.
void CScriptRenderCore::UpdateImageLines() {
    if (!EditorList) return;
    for (int line = 0; line < EditorList->GetLineCount(); ++line) {
        CScriptCommand* command = EditorList->GetLineCommand(line);
        if (!command || command->GetType() != SCRIPT_FONT) continue;
        const CScriptCommand* executed = nullptr;
        for (const auto& page : Pages) {
            for (const CScriptCommand* laid : page->Commands) {
                // A laid-out command leads back to its editor command through GetPreviousCommand.
                // The first match in page order decides the size.
                if (laid && laid->GetPreviousCommand() == command) {
                    executed = laid;
                    break;
                }
            }
            if (executed) break;
        }
        // Pictures share the SCRIPT_FONT type with real font commands and are told apart by this
        // name.
        if (!executed || executed->m_strName != QLatin1String("$IMAGE")) continue;
        const QString text = EditorList->GetLineText(line);
        qsizetype indent = 0;
        while (indent < text.size() && (text.at(indent) == u' ' || text.at(indent) == u'\t'))
            ++indent;
        CScriptCommand parsed;
        // Skips the indent and the five letters of IMAGE. For a tab followed by IMAGE 50% "a",
        // indent is 1 and the parser gets 50% "a".
        CScriptParser::ParseImage(&parsed, text.mid(indent + 5).trimmed());
        if (executed->m_nSize == parsed.m_nSize) continue;
        // The command is changed along with the text so that the two agree, and it stays attached
        // to the replaced line.
        command->m_nSize = executed->m_nSize;
        EditorList->ReplaceLine(line,
                                text.left(indent) + QStringLiteral("IMAGE ") +
                                    QStringLiteral("%1% ").arg(executed->m_nSize) + u'"' +
                                    parsed.GetParameterText() + u'"' + QStringLiteral("\r\n"),
                                command);
    }
}
