// Reads outside text as the rest of a script line after every keyword, as
// REQUIRES declarations and assignments, cuts it into the editor's syntax
// tokens, and parses it as a whole script whose INCLUDEs read scripts of a
// scratch data folder, itself among them. Scripts travel in transfer archives,
// so any text must end, quickly and unharmed.
#include "Archive.h"
#include "CriteriaValues.h"
#include "LumevoApp.h"
#include "ScriptIndex.h"
#include "ScriptLineParser.h"
#include "ScriptLines.h"
#include "ScriptParser.h"
#include "ScriptRunContext.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>

namespace {
// Opening for writing empties an existing file, so each call replaces the script of that name. The
// archive is declared after the file and so is destroyed first, while the file is still open. If
// the file cannot be opened, nothing is written and the caller is not told.
void FuzzSaveScript(const QString& name, const QString& text) {
    QFile file(GetScriptFolder() + u'/' + name + QStringLiteral(".CRS"));
    if (!file.open(QIODevice::WriteOnly)) return;
    CArchive archive(&file, CArchive::store);
    archive.WriteString(text);
}

// An application whose data folder is a scratch folder with two scripts that
// include each other.
CLumevoApp& FuzzScriptApp() {
    // Both objects are held by pointers that are not deleted, so neither is torn down while the
    // process exits, and the scratch folder stays on disk.
    static QTemporaryDir* const folder = new QTemporaryDir;
    static CLumevoApp* const app = [] {
        // Set before the application is made and before GetScriptFolder is called, so that either
        // finds the scratch path already in place.
        qputenv("TESSARY_APPDATA_DIR", folder->path().toUtf8());
        auto* made = new CLumevoApp;
        QDir().mkpath(GetScriptFolder());
        FuzzSaveScript(QStringLiteral("A"),
                       QStringLiteral("TEXT a\nINCLUDE B\nLOOP AS $i FROM 1 TO 2\nEND_LOOP"));
        // B names its partner in quotes and in lower case although it was saved as A, which adds
        // those two spellings to the circle of includes.
        FuzzSaveScript(QStringLiteral("B"), QStringLiteral("INCLUDE \"a\"\nIF x IS 1\nEND_IF"));
        return made;
    }();
    return *app;
}

const char* const kFuzzLineKeywords[] = {
    "FIELD",          "SHORTDATE_FIELD", "LONGDATE_FIELD",     "CUSTOMDATE_FIELD",   "TIME_FIELD",
    "VARIABLE_FIELD", "SHORTDATE",       "LONGDATE_STARTDATE", "CUSTOMDATE_ENDDATE", "CUSTOMDATE_TODAY",
    "TEXT",           "PARAGRAPH",       "HIGHLIGHT",          "NOHIGHLIGHT",        "BANNER",
};
} // namespace

// Nothing is compared here: a crash, a hang or a sanitizer report is the failure. The first line
// goes to the parsers of single lines, then the whole text to the script parser.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Bytes that are not valid UTF-8 become replacement characters, so every input gives a string.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    ScriptValueMap variables{{"Speaker", "Smith"}, {"n", "12"}};
    CScriptRunContext run;
    run.m_pVariableValues = &variables;
    // Locals are destroyed in reverse order, so the scope ends before the context it was given,
    // and the context before the map it points to.
    CScriptRunScope scope(run);

    QString rest = text, line;
    ExtractFirstLine(line, rest);
    for (const char* keyword : kFuzzLineKeywords) {
        CScriptCommand command;
        const QString name = QString::fromLatin1(keyword);
        // The order of the tests matters: SHORTDATE_FIELD holds both FIELD and DATE and must reach
        // ParseField, while LONGDATE_STARTDATE falls through to ParseDate. NOHIGHLIGHT is caught
        // with HIGHLIGHT, and only TEXT and PARAGRAPH are left for the last branch.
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
        // The command dies at the end of this round, so the context must stop pointing to it
        // first.
        run.m_pCurrentCommand = nullptr;
    }
    CScriptCommand theme;
    CScriptParser::ParseTalkTheme(&theme, line, QStringLiteral("Northside"), &variables);
    QString open, close;
    CScriptParser::ParseTabAlignment(line, rest, open, close);

    ScriptValueMap prompts, values, choices;
    CScriptCommand declaration;
    // The three maps are shared by this declaration, the collecting pass over the whole text and
    // the script parser further down, so each starts from what the earlier ones left there.
    CScriptParser::ParseRequires(&declaration, line, true, &prompts, &values, &choices);
    CScriptParser::CollectRequires(text, true, &prompts, &values, &choices);
    ScriptComboEntries combo;
    FillVariableCombo([&] { return text; }, [&](QStringList& names) { names = text.split(u'\n'); }, combo,
                      true, false, true);

    // The two low bits give the four combinations of the two switches; flags 2, for example,
    // passes false and true.
    for (quint8 flags = 0; flags < 4; ++flags)
        CScriptParser::GetSyntaxTokens(line, flags & 1, flags & 2);
    int start = 0, end = 0;
    quint8 inQuotes = 0;
    // Positions before the line, at its start, middle and end, and one past the end; an empty line
    // gives -1, 0, 0, 0 and 1.
    for (int position : {-1, 0, int(line.size() / 2), int(line.size()), int(line.size()) + 1})
        CScriptParser::GetTokenAtPosition(line, position, QStringLiteral(" ,()"), &start, &end, &inQuotes);

    // The whole text as a script, also saved as "Input" so it may include itself.
    FuzzScriptApp();
    // Written after the application exists, since the folder comes from it, and before parsing, so
    // that an include of Input reads this text and not the previous one.
    FuzzSaveScript(QStringLiteral("Input"), text);
    CScriptLineParser parser;
    parser.m_strLocalCongregation = QStringLiteral("Northside");
    parser.m_pVariableValues = &values;
    parser.m_pVariablePrompts = &prompts;
    parser.m_pVariableChoices = &choices;
    parser.m_strReportTitle = QStringLiteral("Fuzz [Report]");
    QStringList lines;
    QString script = text;
    // The cap bounds the work on a text of very many lines; whatever is still in script then is
    // not parsed.
    while (!script.isEmpty() && lines.size() < 4096) {
        QString scriptLine;
        lines << ExtractFirstLine(scriptLine, script);
    }
    CScriptLineParser::CommandList commands;
    parser.ParseLines(commands, lines);
    for (const auto& command : commands) {
        run.m_pCurrentCommand = command.get();
        if (command->m_nType != SCRIPT_LOOP || command->m_bBlockEnd) continue;
        for (const QString& clause : command->Extra().m_arrClauseParts) {
            // The clause is read-only here and EvaluateClause takes a string it may change, so it
            // works on a copy.
            QString copy = clause, upper;
            CScriptParser::EvaluateClause(copy, upper);
            int position = 0;
            CScriptParser::FindConditionOperator(clause, &position);
        }
        // Counted ranges may run to a million values: too slow to repeat here.
        QString loopValues;
        if (command->m_bOptionLoop)
            command->EvaluateLoopRange(loopValues, &values, &choices, &variables, nullptr);
        command->RebuildTableList();
    }
    // The list of commands is destroyed before the context, so the pointer is cleared while its
    // command still lives.
    run.m_pCurrentCommand = nullptr;
    return 0;
}
