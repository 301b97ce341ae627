// Evaluates outside text as a report script's expressions, braced texts and
// substituted texts, in a run with variables, a row and talk titles. Scripts
// travel in transfer archives, so any text must end, quickly and unharmed.
#include "ScriptParser.h"
#include "ScriptRunContext.h"

#include <QString>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    CScriptCommand command;
    ScriptValueMap variables{{"d", "#2024 01 31#"}, {"x", "abc"}, {"n", "12"}, {"loop", "($loop)"}};
    ScriptValueMap choices{{"x", "abc,def"}};
    ScriptValueMap row{{"Name", "O'Brien"}, {"Given", "2024-01-31"}, {"Self", "CURRENT.Self"}};
    const TalkThemeMap talks{{12, QStringLiteral("Theme")}, {13, std::nullopt}};
    CScriptRunContext run;
    run.m_pCurrentCommand = &command;
    run.m_pVariableValues = &variables;
    run.m_pVariableChoices = &choices;
    CScriptRunScope scope(run);

    CScriptParser::EvaluateExpression(text, &variables, &row, &talks, QStringLiteral("x"));
    QString braced = text;
    CScriptParser::ExpandBracedExpressions(braced, &variables, &row, &talks, false);
    QString substituted = text;
    CScriptParser::SubstituteVariables(substituted, QStringLiteral("Northside"),
                                       QStringLiteral("#2024 01 01#"), QStringLiteral("#2024 12 31#"),
                                       &variables, false, false);
    QString current = text;
    CScriptParser::SubstituteCurrentFields(current, &row);
    return 0;
}
