/*
 * Reads the lines by which a script declares the values it needs, and its assignments.
 * CollectRequires picks the declarations out of a whole script and hands each to ParseRequires,
 * which cuts it into prompt, variable and value list and records them in the caller's maps as well
 * as in the command. The maps carry state from one declaration to the next: a prompt follows the
 * latest declaration of its name, while a value, once there, is kept.
 */
#include "CriteriaValues.h"
#include "LumevoApp.h"
#include "ScriptLines.h"
#include "ScriptParser.h"

namespace {
bool isRequiresBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Upper case one code unit at a time, so that positions in it are positions in the text.
QString requiresUpper(const QString& text) {
    QString upper = text;
    // QString::toUpper could lengthen the text, "ß" becoming "SS", and shift what follows.
    for (QChar& c : upper)
        c = c.toUpper();
    return upper;
}

QString withoutEnclosingQuotes(const QString& text) {
    // A lone quote passes isQuotedValue as both its own start and end; the size check turns it
    // into an empty text.
    return text.size() >= 2 ? text.mid(1, text.size() - 2) : QString();
}

bool isQuotedValue(const QString& text) {
    return text.startsWith(u'"') && text.endsWith(u'"');
}

// The value a new declaration starts with: a dynamic list's first entry, or the
// first item of the value list; "???" for nothing.
QString requiresDefault(const QString& name, const QString& valueList) {
    QString value = QStringLiteral(" ");
    if (IsDynamicListName(name)) {
        if (CLumevoApp* app = AfxGetApp()) {
            QStringList entries;
            value = app->FillListForSpeakerKind(&entries, nullptr, name);
        }
    } else {
        QStringList fields;
        CLumevoApp::SplitFields(valueList, -1, fields, u',');
        if (!fields.isEmpty()) value = fields.first();
    }
    // A single blank, whether left from the start or delivered by the source, counts as no value.
    return value == QLatin1String(" ") ? QStringLiteral("???") : value;
}
} // namespace

void CScriptParser::ParseRequires(CScriptCommand* command, const QString& arguments, bool editorMode,
                                  ScriptValueMap* prompts, ScriptValueMap* values, ScriptValueMap* choices) {
    if (!editorMode || !command || !prompts || !values) return;
    const QString placeholder = QStringLiteral("???");
    const qsizetype as = requiresUpper(arguments).indexOf(QStringLiteral(" AS $"));
    if (as < 0) {
        command->SetRequires(QString(), QString(), placeholder, QString());
        return;
    }
    QString prompt = arguments.left(as);
    while (!prompt.isEmpty() && prompt.back().isSpace())
        prompt.chop(1);
    // Steps over " AS" and lands on the blank before "$", so from ends up on the "$" itself.
    qsizetype from = as + 3;
    while (from < arguments.size() && arguments[from].isSpace())
        ++from;
    qsizetype end = from;
    while (end < arguments.size() && !isRequiresBlank(arguments[end]))
        ++end;
    QString variable = arguments.mid(from, end - from);
    // The variable needs exactly one "$", its first character; a refused line goes to the command
    // with quotes and "$" still on, and the maps stay as they were.
    if (!isQuotedValue(prompt) || !variable.startsWith(u'$') || variable.count(u'$') != 1) {
        command->SetRequires(variable, prompt, placeholder, QString());
        return;
    }
    prompt = withoutEnclosingQuotes(prompt);
    const QString name = variable.mid(1);

    QString valueList;
    const QString valuesWord = QStringLiteral(" VALUES ");
    const qsizetype valuesAt = arguments.indexOf(valuesWord);
    const QString listText = valuesAt < 0 ? QString() : arguments.mid(valuesAt + valuesWord.size()).trimmed();
    if (valuesAt >= 0 && isQuotedValue(listText)) valueList = withoutEnclosingQuotes(listText);

    // Criteria names and bad names are refused by the dispatcher; they must not reach the maps.
    if (!IsCriteriaValueName(name) && IsValidVariableName(name)) {
        if (prompt == QLatin1String(":dynamic:"))
            prompts->remove(name);
        else
            prompts->insert(name, prompt);
        // No value list drops old choices, a quoted one replaces them, and an unquoted one leaves
        // them alone.
        if (choices) {
            if (valuesAt < 0)
                choices->remove(name);
            else if (isQuotedValue(listText))
                choices->insert(name, valueList);
        }
        // A value the user has chosen already survives parsing the line again.
        if (!values->contains(name)) values->insert(name, requiresDefault(name, valueList));
    }
    command->SetRequires(name, prompt, placeholder, valueList);
}

void CScriptParser::CollectRequires(const QString& scriptText, bool editorMode, ScriptValueMap* prompts,
                                    ScriptValueMap* values, ScriptValueMap* choices) {
    QString rest = scriptText;
    while (!rest.isEmpty()) {
        QString line;
        ExtractFirstLine(line, rest);
        line = line.trimmed();
        if (line.startsWith(QStringLiteral("//"))) continue;
        qsizetype end = 0;
        while (end < line.size() && !isRequiresBlank(line[end]))
            ++end;
        if (requiresUpper(line.left(end)) != QLatin1String("REQUIRES")) continue;
        qsizetype from = end;
        while (from < line.size() && line[from].isSpace())
            ++from;
        // Thrown away after each line: only the maps carry the result out.
        CScriptCommand declaration;
        ParseRequires(&declaration, line.mid(from), editorMode, prompts, values, choices);
    }
}

void CScriptParser::ParseAssignment(CScriptCommand* command, const QString& line) {
    if (!command) return;
    const qsizetype equals = line.indexOf(u'=');
    // Without "=" the whole line is the name, so "$total" alone still counts as an assignment; "$"
    // alone is kept as a comment.
    const QString name = (equals < 0 ? line : line.left(equals)).trimmed();
    if (name.startsWith(u'$') && IsValidVariableName(name.mid(1)))
        command->SetAssignment(line);
    else
        command->SetComment(line);
}
