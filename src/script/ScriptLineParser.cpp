/*
 * Reads a script line by line into commands. ParseLines hands each line to ParseCommandLine, which
 * looks up the first word in the keyword table and passes the rest to the matching CScriptParser
 * routine; INCLUDE and LOOKUP_FIELD fill a list of commands instead of the single one. Lines that
 * nothing accepts become comments, and opening and closing blocks are counted along the way. The
 * include methods share a stack of script names and a running line total that bound how far
 * includes can go.
 */
#include "ScriptLineParser.h"

#include "CriteriaValues.h"
#include "ScriptParser.h"

namespace {
// Words that share a parser share a value, as COLOUR and COLOR do; where the parser is to tell
// them apart, ParseCommandLine passes the word along as well. None is the answer for a word
// outside the table.
enum class LineKeyword {
    Font,
    Image,
    Text,
    Align,
    Colour,
    Highlight,
    EndOfLine,
    Tab,
    Field,
    Date,
    Separator,
    Blank,
    Banner,
    Loop,
    If,
    TalkTheme,
    LineSpacing,
    Requires,
    EndPage,
    CongMeetTime,
    Line,
    LookupField,
    Include,
    None
};

struct LineKeywordEntry {
    const char* word;
    LineKeyword keyword;
};

// Entries are upper case with underscores, the form ParseCommandLine gives the first word before
// the lookup; an entry written otherwise would never match. A new kind of line needs an entry
// here, a value in LineKeyword and a case in the switch.
const LineKeywordEntry kLineKeywords[] = {
    {"FONT", LineKeyword::Font},
    {"IMAGE", LineKeyword::Image},
    {"TEXT", LineKeyword::Text},
    {"PARAGRAPH", LineKeyword::Text},
    {"ALIGN", LineKeyword::Align},
    {"COLOUR", LineKeyword::Colour},
    {"COLOR", LineKeyword::Colour},
    {"HIGHLIGHT", LineKeyword::Highlight},
    {"NOHIGHLIGHT", LineKeyword::Highlight},
    {"EOL", LineKeyword::EndOfLine},
    {"TAB", LineKeyword::Tab},
    {"FIELD", LineKeyword::Field},
    {"SHORTDATE_FIELD", LineKeyword::Field},
    {"LONGDATE_FIELD", LineKeyword::Field},
    {"CUSTOMDATE_FIELD", LineKeyword::Field},
    {"TIME_FIELD", LineKeyword::Field},
    {"VARIABLE_FIELD", LineKeyword::Field},
    {"SHORTDATE", LineKeyword::Date},
    {"LONGDATE", LineKeyword::Date},
    {"CUSTOMDATE", LineKeyword::Date},
    {"SHORTDATE_TODAY", LineKeyword::Date},
    {"LONGDATE_TODAY", LineKeyword::Date},
    {"CUSTOMDATE_TODAY", LineKeyword::Date},
    {"SHORTDATE_STARTDATE", LineKeyword::Date},
    {"LONGDATE_STARTDATE", LineKeyword::Date},
    {"CUSTOMDATE_STARTDATE", LineKeyword::Date},
    {"SHORTDATE_ENDDATE", LineKeyword::Date},
    {"LONGDATE_ENDDATE", LineKeyword::Date},
    {"CUSTOMDATE_ENDDATE", LineKeyword::Date},
    {"SEPARATOR", LineKeyword::Separator},
    {"BLANK", LineKeyword::Blank},
    {"BANNER", LineKeyword::Banner},
    {"NOBANNER", LineKeyword::Banner},
    {"LOOP", LineKeyword::Loop},
    {"END_LOOP", LineKeyword::Loop},
    {"IF", LineKeyword::If},
    {"END_IF", LineKeyword::If},
    {"TALK_THEME", LineKeyword::TalkTheme},
    {"LINESPACING", LineKeyword::LineSpacing},
    {"REQUIRES", LineKeyword::Requires},
    {"ENDPAGE", LineKeyword::EndPage},
    {"CONG_MEET_TIME", LineKeyword::CongMeetTime},
    {"LINE", LineKeyword::Line},
    {"LOOKUP_FIELD", LineKeyword::LookupField},
    {"INCLUDE", LineKeyword::Include},
};

LineKeyword LineParserFindKeyword(const QString& word) {
    for (const LineKeywordEntry& entry : kLineKeywords)
        if (word == QLatin1String(entry.word)) return entry.keyword;
    return LineKeyword::None;
}
} // namespace

int CScriptLineParser::ParseCommandLine(QString line, CScriptCommand* command, CommandList& expansion) {
    if (!command) return 1;
    // Kept with its indentation, for the cases below that turn a line they cannot read into a
    // comment.
    const QString asWritten = line;
    line = line.trimmed();
    if (line.startsWith(QLatin1String("//"))) {
        command->SetComment(line);
        return 1;
    }
    qsizetype cut = 0;
    while (cut < line.size() && line.at(cut) != u' ' && line.at(cut) != u'\t')
        ++cut;
    QString keyword = line.left(cut);
    const QString rest = line.mid(cut).trimmed();
    // With the next step this finds shortdate-field as SHORTDATE_FIELD. The line itself keeps its
    // case for ParseAssignment.
    keyword = keyword.toUpper();
    keyword.replace(u'-', u'_');

    const QString& cong = m_strLocalCongregation;
    switch (LineParserFindKeyword(keyword)) {
    case LineKeyword::Font:
        CScriptParser::ParseFont(command, rest);
        return 1;
    case LineKeyword::Image:
        CScriptParser::ParseImage(command, rest);
        return 1;
    case LineKeyword::Text:
        CScriptParser::ParseText(command, keyword, rest, cong, m_strPeriodStart, m_strPeriodEnd,
                                 m_pVariableValues);
        return 1;
    case LineKeyword::Align:
        CScriptParser::ParseAlign(command, rest);
        return 1;
    case LineKeyword::Colour:
        CScriptParser::ParseColour(command, rest);
        return 1;
    case LineKeyword::Highlight:
        CScriptParser::ParseHighlight(command, keyword, rest);
        return 1;
    case LineKeyword::EndOfLine:
        command->SetEndOfLine();
        return 1;
    case LineKeyword::Tab:
        CScriptParser::ParseTab(command, rest);
        return 1;
    case LineKeyword::Field:
        CScriptParser::ParseField(command, keyword, rest, cong, m_pVariableValues);
        return 1;
    case LineKeyword::Date:
        CScriptParser::ParseDate(command, keyword, rest);
        return 1;
    case LineKeyword::Separator:
        CScriptParser::ParseSeparator(command, rest);
        return 1;
    case LineKeyword::Blank:
        CScriptParser::ParseBlank(command, rest);
        return 1;
    case LineKeyword::Banner:
        CScriptParser::ParseBanner(command, keyword, rest);
        return 1;
    case LineKeyword::Loop:
        CScriptParser::ParseLoop(command, keyword, rest, cong, m_strPeriodStart, m_strPeriodEnd,
                                 m_pVariableValues);
        // An unquoted statement leaves the command as made: keep the line readable.
        if (command->m_nType != SCRIPT_LOOP && command->m_nType != SCRIPT_COMMENT)
            command->SetComment(asWritten);
        return 1;
    case LineKeyword::If:
        CScriptParser::ParseIf(command, keyword, rest, cong, m_strPeriodStart, m_strPeriodEnd,
                               m_pVariableValues);
        return 1;
    case LineKeyword::TalkTheme:
        CScriptParser::ParseTalkTheme(command, rest, cong, m_pVariableValues);
        return 1;
    case LineKeyword::LineSpacing:
        CScriptParser::ParseLineSpacing(command, rest);
        return 1;
    case LineKeyword::Requires: {
        // An answer of 0 makes ParseLines keep the line as a comment. That happens outside editor
        // mode, and for "Values" or a name that IsCriteriaValueName accepts.
        int answer = 0;
        if (m_bEditorMode) {
            CScriptParser::ParseRequires(command, rest, true, m_pVariablePrompts, m_pVariableValues,
                                         m_pVariableChoices);
            QString name, prompt, value, values;
            command->GetRequires(name, prompt, value, values);
            answer = IsCriteriaValueName(name) || name == QLatin1String("Values") ? 0 : 1;
            if (m_fnVariablesChanged && m_pVariablePrompts && m_pVariableValues) m_fnVariablesChanged();
        }
        return answer;
    }
    case LineKeyword::EndPage:
        command->SetEndPage();
        return 1;
    case LineKeyword::CongMeetTime:
        CScriptParser::ParseCongMeetTime(command, rest);
        return 1;
    case LineKeyword::Line: {
        CScriptParser::ParseLine(command, rest);
        // A line it cannot read is left as made, which would show as a FONT.
        if (command->m_nType == SCRIPT_FONT) command->SetComment(asWritten);
        return 1;
    }
    case LineKeyword::LookupField:
        CScriptParser::ParseLookupField(expansion, rest, cong, m_strPeriodStart, m_strPeriodEnd,
                                        m_pVariableValues);
        return 1;
    case LineKeyword::Include:
        // The parser passes itself along, since the include stack and the line total live in it.
        CScriptParser::ParseInclude(expansion, rest, this);
        return 1;
    case LineKeyword::None:
        break;
    }
    // Reached only when the first word is no keyword, so TEXT = 5 is a TEXT line while TEXT=5 is
    // an assignment. The tests cover x= 5, x = 5 and x=5.
    if (keyword.endsWith(u'=') || rest.startsWith(u'=') || keyword.contains(u'=')) {
        CScriptParser::ParseAssignment(command, line);
        return 1;
    }
    return 0;
}

int CScriptLineParser::ParseLines(CommandList& commands, QStringList& lines) {
    int depth = 0;
    bool unbalanced = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        auto command = std::make_unique<CScriptCommand>();
        CommandList added;
        const int answer = ParseCommandLine(lines.at(i), command.get(), added);
        if (!added.empty()) {
            // The expansion replaces the single command, and filler lines make up the difference:
            // three commands from the line at index 4 put two fillers at 5 and 6, and i moves to 6
            // so that they are not parsed.
            const qsizetype extra = qsizetype(added.size()) - 1;
            for (qsizetype k = 0; k < extra; ++k)
                lines.insert(i + 1, QStringLiteral("¬"));
            i += extra;
        } else {
            if (!answer) command->SetComment(lines.at(i));
            added.push_back(std::move(command));
        }
        for (auto& item : added) {
            // IF blocks are SCRIPT_LOOP commands as well, so one counter serves both, and commands
            // from an expansion count too.
            if (item->m_nType == SCRIPT_LOOP) {
                depth += item->m_bBlockEnd ? -1 : 1;
                // Below zero is an END without its block; the run and the tree
                // recurse once per level, so a deep nesting is refused as well.
                if (depth < 0 || depth > CScriptParser::MaxNesting) unbalanced = true;
            }
            commands.push_back(std::move(item));
        }
    }
    // The flag is needed beside the depth: END_LOOP followed by LOOP goes to -1 and back to 0, yet
    // is refused. The commands are handed over even when the answer is 0.
    return depth == 0 && !unbalanced ? 1 : 0;
}

QString CScriptLineParser::GetTitleScriptName() const {
    QString name = m_strReportTitle;
    const qsizetype open = name.indexOf(u'[');
    // The opening bracket is cut away first, so the closing one searched for next is the one after
    // it: "A] [B]" gives B.
    if (open >= 0) name = name.mid(open + 1);
    const qsizetype close = name.indexOf(u']');
    if (close >= 0) name = name.left(close);
    return name.trimmed();
}

void CScriptLineParser::MaskBuiltInVariables(QString& text) {
    static const char* const names[] = {"$LocalCong", "$Today",        "$NextWeek",      "$NextMonth",
                                        "$NextYear",  "$NextTwoYears", "$NextQuarter",   "$EmptyString",
                                        "$LastWeek",  "$LastMonth",    "$NextSixMonths", "$RangeStart",
                                        "$RangeEnd",  "$LastYear"};
    for (const char* name : names) {
        const QLatin1String word(name);
        // One occurrence with white space or a text end on both sides is enough to replace them
        // all: "$Today + ($Today)" becomes "0 + (0)", while "($Today)" alone stays as it is.
        bool standsAlone = false;
        for (qsizetype at = text.indexOf(word); at >= 0 && !standsAlone; at = text.indexOf(word, at + 1)) {
            const qsizetype end = at + word.size();
            standsAlone =
                (at == 0 || text.at(at - 1).isSpace()) && (end == text.size() || text.at(end).isSpace());
        }
        if (standsAlone) text.replace(word, QLatin1String("0"));
    }
}

// The names form a stack of includes in progress, so a script may be included twice in a row but
// not from within itself. Call EndInclude only after a true answer, since after a refusal it would
// remove the name of the enclosing script.
bool CScriptLineParser::BeginInclude(const QString& name) {
    if (m_arrIncluding.size() >= MaxIncludeDepth || m_arrIncluding.contains(name, Qt::CaseInsensitive))
        return false;
    m_arrIncluding.append(name);
    return true;
}

void CScriptLineParser::EndInclude() {
    if (!m_arrIncluding.isEmpty()) m_arrIncluding.removeLast();
}

bool CScriptLineParser::TakeIncludedLines(qsizetype count) {
    // Subtracting from the maximum avoids a sum that might overflow. A refusal is final: after
    // 9990 lines a script of 20 is refused, and so is a later one of 5, though it would fit.
    if (m_bIncludeLimitReached || count > MaxIncludedLines - m_nIncludedLines) {
        m_bIncludeLimitReached = true;
        return false;
    }
    m_nIncludedLines += count;
    return true;
}

// A call without told only asks, and does not use up the one-time notice.
bool CScriptLineParser::IncludeLimitReached(bool* told) {
    if (told) {
        *told = m_bIncludeLimitReached && !m_bIncludeLimitTold;
        if (m_bIncludeLimitReached) m_bIncludeLimitTold = true;
    }
    return m_bIncludeLimitReached;
}
