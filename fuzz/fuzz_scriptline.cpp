// Reads outside text as the rest of a script line after every keyword, as
// REQUIRES declarations and assignments, and cuts it into the editor's syntax
// tokens. Scripts travel in transfer archives, so any text must end, quickly
// and unharmed.
#include "CriteriaValues.h"
#include "ScriptLines.h"
#include "ScriptParser.h"
#include "ScriptRunContext.h"

#include <QString>
#include <cstdint>

namespace {
const char* const kFuzzLineKeywords[] = {
    "FIELD",          "SHORTDATE_FIELD", "LONGDATE_FIELD",     "CUSTOMDATE_FIELD",   "TIME_FIELD",
    "VARIABLE_FIELD", "SHORTDATE",       "LONGDATE_STARTDATE", "CUSTOMDATE_ENDDATE", "CUSTOMDATE_TODAY",
    "TEXT",           "PARAGRAPH",       "HIGHLIGHT",          "NOHIGHLIGHT",        "BANNER",
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    ScriptValueMap variables{{"Speaker", "Smith"}, {"n", "12"}};
    CScriptRunContext run;
    run.m_pVariableValues = &variables;
    CScriptRunScope scope(run);

    QString rest = text, line;
    ExtractFirstLine(line, rest);
    for (const char* keyword : kFuzzLineKeywords) {
        CScriptCommand command;
        const QString name = QString::fromLatin1(keyword);
        if (name.endsWith(QLatin1String("FIELD")))
            CScriptParser::ParseField(&command, name, line);
        else if (name.contains(QLatin1String("DATE")))
            CScriptParser::ParseDate(&command, name, line);
        else if (name.contains(QLatin1String("HIGHLIGHT")))
            CScriptParser::ParseHighlight(&command, name, line);
        else if (name == QLatin1String("BANNER"))
            CScriptParser::ParseBanner(&command, name, line);
        else
            CScriptParser::ParseText(&command, name, line, QStringLiteral("Northside"),
                                     QStringLiteral("#2024 01 01#"), QStringLiteral("#2024 12 31#"),
                                     &variables);
    }
    void (*const parsers[])(CScriptCommand*, const QString&) = {
        CScriptParser::ParseFont,         CScriptParser::ParseImage,       CScriptParser::ParseAlign,
        CScriptParser::ParseColour,       CScriptParser::ParseTab,         CScriptParser::ParseSeparator,
        CScriptParser::ParseBlank,        CScriptParser::ParseLineSpacing, CScriptParser::ParseLine,
        CScriptParser::ParseCongMeetTime, CScriptParser::ParseAssignment};
    for (const auto parse : parsers) {
        CScriptCommand command;
        run.m_pCurrentCommand = &command;
        parse(&command, line);
        // Copies evaluate the stored expressions of BLANK, LINESPACING and TAB.
        CScriptCommand copy(command);
        run.m_pCurrentCommand = nullptr;
    }
    CScriptCommand theme;
    CScriptParser::ParseTalkTheme(&theme, line, QStringLiteral("Northside"), &variables);
    QString open, close;
    CScriptParser::ParseTabAlignment(line, rest, open, close);

    ScriptValueMap prompts, values, choices;
    CScriptCommand declaration;
    CScriptParser::ParseRequires(&declaration, line, true, &prompts, &values, &choices);
    CScriptParser::CollectRequires(text, true, &prompts, &values, &choices);
    ScriptComboEntries combo;
    FillVariableCombo([&] { return text; }, [&](QStringList& names) { names = text.split(u'\n'); }, combo,
                      true, false, true);

    for (quint8 flags = 0; flags < 4; ++flags)
        CScriptParser::GetSyntaxTokens(line, flags & 1, flags & 2);
    int start = 0, end = 0;
    quint8 inQuotes = 0;
    for (int position : {-1, 0, int(line.size() / 2), int(line.size()), int(line.size()) + 1})
        CScriptParser::GetTokenAtPosition(line, position, QStringLiteral(" ,()"), &start, &end, &inQuotes);
    return 0;
}
