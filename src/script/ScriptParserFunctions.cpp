/*
 * Holds the table of script functions and the methods that read it. Dispatch looks a name up
 * regardless of case and runs its handler with the arguments the caller has prepared; functions
 * that need the assigned variable, the row values or the talk titles have a branch of their own.
 * The same rows serve the help for a typed name, so a new row turns up in both places.
 */
#include "ScriptFunctionHandlers.h"
#include "ScriptParser.h"

namespace {
// The name must be in capitals, since the lookups turn the given word into capitals and then
// compare exactly. A row without a handler needs its own branch in CallFunction, or it would end
// up in the last one, which runs TalkTheme.
struct CatalogueRow {
    const char* name;
    const char* lowerName;
    const char* signature;
    ScriptFunctions::Handler handler; // null for the three that take context
};

// Dispatch order; the signatures are shown to the user as they stand.
const CatalogueRow kCatalogue[] = {
    {"ABS", "abs", "(number)", ScriptFunctions::Abs},
    {"CEIL", "ceil", "(number)", ScriptFunctions::Ceil},
    {"COUNT", "count", "(substring, main_string[, ignore_case = 1] )", ScriptFunctions::Count},
    {"DATE_ADD", "date_add", "(date, count[, unit_string = \"D\"] )", ScriptFunctions::DateAdd},
    {"DATE_PART", "date_part", "(date, unit_string)", ScriptFunctions::DatePart},
    {"DATE_SUBTRACT", "date_subtract", "(date, count_or_date[, unit_string = \"D\"] )",
     ScriptFunctions::DateSubtract},
    {"DEFAULT_VALUE", "default_value", "(variable_name)", nullptr},
    {"ELLIPSIS", "ellipsis", "(string, max_chars)", ScriptFunctions::Ellipsis},
    {"FIELD", "field", "(field_name)", nullptr},
    {"FLOOR", "floor", "(number)", ScriptFunctions::Floor},
    {"FORMAT_DATE", "format_date", "(date, format_string)", ScriptFunctions::FormatDate},
    {"FORMAT_TIME", "format_time", "(time)", ScriptFunctions::FormatTime},
    {"INDEX_OF", "index_of", "(substring, main_string[, start_index = 0[, ignore_case = 1] ] )",
     ScriptFunctions::IndexOf},
    {"INT", "int", "(number)", ScriptFunctions::Int},
    {"LAST_INDEX_OF", "last_index_of", "(substring, main_string[, last_index = 0[, ignore_case = 1] ] )",
     ScriptFunctions::LastIndexOf},
    {"LEFT", "left", "(string, count)", ScriptFunctions::Left},
    {"LEN", "len", "(string)", ScriptFunctions::Len},
    {"LOWER_CASE", "lower_case", "(string)", ScriptFunctions::LowerCase},
    {"MAKE_DATE", "make_date", "(year, month, day[, hour = 0, minute = 0, second = 0] )",
     ScriptFunctions::MakeDate},
    {"MID", "mid", "(string, start_index[, count = to end] )", ScriptFunctions::Mid},
    {"NEAREST_SPACE", "nearest_space", "(string, start_index)", ScriptFunctions::NearestSpace},
    {"NEXT_SPACE", "next_space", "(string, start_index)", ScriptFunctions::NextSpace},
    {"PREV_SPACE", "prev_space", "(string, start_index)", ScriptFunctions::PrevSpace},
    {"REPLACE", "replace", "(substring, replace_string, main_string[, ignore_case = 1] )",
     ScriptFunctions::Replace},
    {"RIGHT", "right", "(string, count)", ScriptFunctions::Right},
    {"ROUND", "round", "(number, decimal_places)", ScriptFunctions::Round},
    {"SGN", "sgn", "(number)", ScriptFunctions::Sgn},
    {"TAB", "tab", "(count[, \"ABS\"|\"REL\"[, \"LEFT\"|\"CENTRE\"|\"CENTER\"|\"RIGHT\"] ] )",
     ScriptFunctions::Tab},
    {"TALK_THEME", "talk_theme", "(talk_number)", nullptr},
    {"TITLE_CASE", "title_case", "(string)", ScriptFunctions::TitleCase},
    {"TRIM", "trim", "(string)", ScriptFunctions::Trim},
    {"UPPER_CASE", "upper_case", "(string)", ScriptFunctions::UpperCase},
    {"SPAN_TO", "span_to", "(main_string, substring)", ScriptFunctions::SpanTo},
};
} // namespace

// Lets a handler report an error without knowing which command is running; outside a run the
// result is just the error marker.
void ScriptFunctions::Report(QString& result, int stringId, const QString& insert1, const QString& insert2) {
    CScriptParser::ReportError(result, CScriptParser::CurrentCommand(), stringId, insert1, insert2);
}

// The number of arguments is not checked here, so a handler has to cope with the list it gets,
// even an empty one. An unknown name is reported as it was written, and the result becomes the
// error marker.
void CScriptParser::CallFunction(QString& result, const QString& name, const ScriptArguments& arguments,
                                 ScriptValueMap* rowValues, const TalkThemeMap* talkTitles,
                                 const QString& assignedVariable) {
    const QString upper = name.toUpper();
    for (const CatalogueRow& row : kCatalogue) {
        if (upper != QLatin1String(row.name)) continue;
        if (row.handler)
            row.handler(result, arguments);
        else if (upper == QLatin1String("DEFAULT_VALUE"))
            ScriptFunctions::DefaultValue(result, arguments, assignedVariable);
        else if (upper == QLatin1String("FIELD"))
            ScriptFunctions::Field(result, arguments, rowValues);
        else
            ScriptFunctions::TalkTheme(result, arguments, talkTitles);
        return;
    }
    ReportError(result, CurrentCommand(), 12596, name);
}

// An empty prefix matches nothing, so help for an empty text is empty too instead of the whole
// table.
bool CScriptParser::IsNamePrefix(const QString& prefix, const QString& name) {
    return !prefix.isEmpty() && name.startsWith(prefix, Qt::CaseSensitive);
}

QString CScriptParser::FormatFunctionHelpEntry(const QString& typedUpper, const QString& lowerName,
                                               const QString& signature) {
    if (typedUpper == lowerName.toUpper()) return lowerName + signature + u' ';
    return lowerName + QLatin1String("() ");
}

// "le" gives "left() len() ", as both names begin with it, while "left" is a complete name and
// gives "left(string, count) ".
QString CScriptParser::GetFunctionHelp(const QString& typed) {
    const QString upper = typed.toUpper();
    QString help;
    for (const CatalogueRow& row : kCatalogue)
        if (IsNamePrefix(upper, QLatin1String(row.name)))
            help +=
                FormatFunctionHelpEntry(upper, QLatin1String(row.lowerName), QLatin1String(row.signature));
    return help;
}

// Blanks around the word are ignored here, which GetFunctionHelp does not do.
bool CScriptParser::IsFunctionName(const QString& word) {
    const QString upper = word.trimmed().toUpper();
    for (const CatalogueRow& row : kCatalogue)
        if (upper == QLatin1String(row.name)) return true;
    return false;
}

// The text is not searched for the character, so one inside it stays as it is; an empty text gives
// the character twice.
QString CScriptParser::Enclose(const QString& text, QChar character) {
    return character + text + character;
}
