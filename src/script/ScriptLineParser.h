#pragma once
#include "ScriptCommand.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// Turns script lines into commands: the keyword table, the nesting check and
// the expansion of INCLUDE and LOOKUP_FIELD. It holds the parse context that
// the render view fills (congregation, period texts, the three variable maps,
// editor mode, report title).
class CScriptLineParser {
public:
    using CommandList = std::vector<std::unique_ptr<CScriptCommand>>;

    // 1 when the line was taken (the command or the expansion holds it), 0 when
    // no keyword accepts it. Without a command nothing happens and 1 is answered.
    int ParseCommandLine(QString line, CScriptCommand* command, CommandList& expansion);
    // Appends one command per line (an expansion in place of its line, with
    // "¬" lines added so lines and commands stay parallel). 1 when every LOOP
    // and IF is closed, no END is unmatched and blocks nest at most MaxNesting deep.
    int ParseLines(CommandList& commands, QStringList& lines);
    // The text between "[" and "]" of the report title, else the whole title; trimmed.
    QString GetTitleScriptName() const;
    // Puts "0" for every built-in criteria name that also stands as a word of its own.
    static void MaskBuiltInVariables(QString& text);

    // Recursive INCLUDE ends: a name already being included (any case) or a
    // nesting deeper than MaxIncludeDepth is refused.
    bool BeginInclude(const QString& name);
    void EndInclude();
    // Counts the lines a script read by INCLUDE brings; false, and nothing counted, once
    // they would take the whole include tree past MaxIncludedLines.
    bool TakeIncludedLines(qsizetype count);
    // Whether the include tree has reached its line limit; the first call that sees it
    // answers true once more in told, so the user hears of it once per parse.
    bool IncludeLimitReached(bool* told = nullptr);

    static constexpr int MaxIncludeDepth = 16;
    static constexpr qsizetype MaxIncludedLines = 10000;

    QString m_strLocalCongregation;
    QString m_strPeriodStart;
    QString m_strPeriodEnd;
    ScriptValueMap* m_pVariableValues = nullptr;
    ScriptValueMap* m_pVariablePrompts = nullptr;
    ScriptValueMap* m_pVariableChoices = nullptr;
    bool m_bEditorMode = true;
    QString m_strReportTitle;
    // The required-variables pane rebuilds its rows after a REQUIRES line.
    std::function<void()> m_fnVariablesChanged;

private:
    QStringList m_arrIncluding;
    qsizetype m_nIncludedLines = 0;
    bool m_bIncludeLimitReached = false;
    bool m_bIncludeLimitTold = false;
};
