/*
 * Checks how one script line is turned into a command and how a list of lines becomes a command
 * list with balanced blocks. Tables send single lines through ParseCommandLine and then
 * ParseLines, and whole scripts through ParseLines alone. The include tests first write scripts to
 * disk, then compare a text description of the resulting commands. A refused line becomes a
 * comment and an include becomes a loop, so the command list still matches the line list one to
 * one.
 */
#include "Archive.h"
#include "ScriptIndex.h"
#include "ScriptLineParser.h"
#include "ScriptParser.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace {

// Loops, IFs and their ends share SCRIPT_LOOP and are told apart by m_bBlockEnd and m_bIf. Types
// without a branch here come out as a bare number, so expectations such as TYPE 13 change if the
// type constants are renumbered.
QString DispatchDescribe(const CScriptCommand& c) {
    if (c.m_nType == SCRIPT_LOOP)
        return c.m_bBlockEnd ? (c.m_bIf ? QStringLiteral("END_IF") : QStringLiteral("END_LOOP"))
                             : (c.m_bIf ? QStringLiteral("IF") : QStringLiteral("LOOP ") + c.m_strName);
    if (c.m_nType == SCRIPT_COMMENT) return QStringLiteral("COMMENT ") + c.m_strText;
    if (c.m_nType == SCRIPT_TEXT) return QStringLiteral("TEXT ") + c.m_strText;
    if (c.m_nType == SCRIPT_FONT) return QStringLiteral("FONT ") + c.m_strName;
    return QStringLiteral("TYPE %1").arg(c.m_nType);
}

QStringList DispatchDescribeAll(const CScriptLineParser::CommandList& commands) {
    QStringList out;
    for (const auto& command : commands)
        out << DispatchDescribe(*command);
    return out;
}

struct DispatchCase {
    const char* name;
    const char* line;
    // What ParseCommandLine returns. It can be 1 even where the command ends up as a comment, as
    // with "total = 5".
    int answer;
    const char* command; // after ParseLines' handling of a rejected line
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DispatchCase. It makes a failing case show its line instead of raw bytes.
void PrintTo(const DispatchCase& c, std::ostream* os) {
    *os << c.line;
}

class ScriptDispatchTable : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(ScriptDispatchTable, PicksTheParser) {
    const DispatchCase& c = GetParam();
    CScriptLineParser parser;
    // The parser is given plain pointers to these maps, so they must stay alive through both parse
    // calls.
    ScriptValueMap prompts, values, choices;
    parser.m_pVariablePrompts = &prompts;
    parser.m_pVariableValues = &values;
    parser.m_pVariableChoices = &choices;
    CScriptCommand command;
    CScriptLineParser::CommandList expansion;
    const QString line = QString::fromUtf8(c.line);
    EXPECT_EQ(parser.ParseCommandLine(line, &command, expansion), c.answer);
    EXPECT_TRUE(expansion.empty());
    QStringList lines{line};
    CScriptLineParser::CommandList commands;
    // The same line goes through ParseLines as well, because that is where a refused line is
    // replaced by a comment holding its full text.
    parser.ParseLines(commands, lines);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(DispatchDescribe(*commands[0]), QString::fromUtf8(c.command));
}

// Keywords ignore case, may end at a tab, and may use a hyphen for an underscore, so Talk-Theme is
// found while TALK THEME as two words is refused. Assignments are recognised with or without
// blanks around the equals sign, but need the leading dollar. REQUIRES refuses $Values and $today
// as targets. A blank line keeps its three blanks as comment text.
const DispatchCase kLineDispatchCases[] = {
    {"CommentAfterSpaces", "  // note", 1, "COMMENT // note"},
    {"LowerCaseKeyword", "font Arial 10 bold", 1, "FONT Arial"},
    {"TabSplitsTheKeyword", "FONT\tArial", 1, "FONT Arial"},
    {"HyphenReadAsUnderscore", "Talk-Theme 12", 1, "TYPE 3"},
    {"KeywordInTwoWords", "TALK THEME 12", 0, "COMMENT TALK THEME 12"},
    {"AssignmentKeywordHoldsEquals", "$total=5", 1, "TYPE 17"},
    {"AssignmentRestStartsWithEquals", "$total =5", 1, "TYPE 17"},
    {"AssignmentWithBlanks", "$total = 5", 1, "TYPE 17"},
    {"AssignmentWithoutDollar", "total = 5", 1, "COMMENT total = 5"},
    {"Else", "ELSE", 0, "COMMENT ELSE"},
    {"LongerKeyword", "FONTS Arial", 0, "COMMENT FONTS Arial"},
    {"BlankLine", "   ", 0, "COMMENT    "},
    {"UnquotedLoopSql", "LOOP SQL SELECT * FROM x", 1, "COMMENT LOOP SQL SELECT * FROM x"},
    {"UnreadableLine", "LINE whatever", 1, "COMMENT LINE whatever"},
    {"EndOfLine", "eol", 1, "TYPE 13"},
    {"EndPage", "ENDPAGE", 1, "TYPE 14"},
    {"RequiresValues", "REQUIRES \"Pick\" AS $Values", 0, "COMMENT REQUIRES \"Pick\" AS $Values"},
    {"RequiresCriteriaName", "REQUIRES \"When\" AS $today", 0, "COMMENT REQUIRES \"When\" AS $today"},
    {"Requires", "REQUIRES \"Who\" AS $Speaker", 1, "TYPE 4"},
};

// The row's name becomes part of the test name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Lines, ScriptDispatchTable, ::testing::ValuesIn(kLineDispatchCases),
                         [](const auto& each) { return std::string(each.param.name); });

TEST(ScriptLineDispatchTest, RequiresIsRejectedOutsideEditorMode) {
    CScriptLineParser parser;
    ScriptValueMap prompts, values, choices;
    parser.m_pVariablePrompts = &prompts;
    parser.m_pVariableValues = &values;
    parser.m_pVariableChoices = &choices;
    int refreshed = 0;
    parser.m_fnVariablesChanged = [&] { ++refreshed; };
    CScriptCommand command;
    CScriptLineParser::CommandList expansion;
    EXPECT_EQ(parser.ParseCommandLine("REQUIRES \"x\" AS $Values", &command, expansion), 0);
    // The callback ran although $Values was refused. With editor mode off, the count stays at 1
    // and no prompt is stored.
    EXPECT_EQ(refreshed, 1);
    parser.m_bEditorMode = false;
    EXPECT_EQ(parser.ParseCommandLine("REQUIRES \"Who\" AS $Speaker", &command, expansion), 0);
    EXPECT_FALSE(prompts.contains("Speaker"));
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(parser.ParseCommandLine("FONT Arial", nullptr, expansion), 1);
}

struct NestingCase {
    const char* name;
    const char* script;
    int answer;
};

class ScriptNestingTable : public ::testing::TestWithParam<NestingCase> {};

TEST_P(ScriptNestingTable, ChecksTheBlocks) {
    // The bar stands for a line break, so a script in the table cannot contain one itself.
    QStringList lines = QString::fromUtf8(GetParam().script).split(u'|');
    CScriptLineParser parser;
    CScriptLineParser::CommandList commands;
    EXPECT_EQ(parser.ParseLines(commands, lines), GetParam().answer);
    // The commands are kept even when the blocks do not match; only the return value tells the
    // caller.
    EXPECT_EQ(qsizetype(commands.size()), lines.size());
}

// The answer concerns the block structure and not single lines: ELSE in NoBlocks turns into a
// comment and the answer is still 1. Order counts as well as number, since EndBeforeLoop has one
// opening and one end yet gives 0.
const NestingCase kNestingCases[] = {
    {"Balanced", "LOOP Speakers|IF a IS 1|TEXT x|END_IF|END_LOOP", 1},
    {"CountedAndOption", "LOOP AS $i FROM 1 TO 3|LOOP AS $x FROM \"a\"|END_LOOP|END_LOOP", 1},
    {"EndBeforeLoop", "END_LOOP|LOOP Speakers", 0},
    {"UnclosedIf", "IF a IS 1|TEXT x", 0},
    {"ExtraEnd", "LOOP Speakers|END_LOOP|END_IF", 0},
    {"NoBlocks", "TEXT a|ELSE|EOL", 1},
};

INSTANTIATE_TEST_SUITE_P(Nesting, ScriptNestingTable, ::testing::ValuesIn(kNestingCases),
                         [](const auto& each) { return std::string(each.param.name); });

// The 300 openings are matched by 300 ends, so the answer 0 comes from the depth alone.
TEST(ScriptLineDispatchTest, DeepNestingIsRefused) {
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << "LOOP AS $i FROM 1 TO 2";
    for (int i = 0; i < 300; ++i)
        lines << "END_LOOP";
    CScriptLineParser parser;
    CScriptLineParser::CommandList commands;
    EXPECT_EQ(parser.ParseLines(commands, lines), 0);
    EXPECT_EQ(commands.size(), 600u);
}

class ScriptIncludeTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        QDir().mkpath(GetScriptFolder());
        m_parser.m_strReportTitle = "Monthly [Report]";
    }
    static void save(const QString& name, const QString& text) {
        QFile file(GetScriptFolder() + u'/' + name + QStringLiteral(".CRS"));
        // ASSERT_TRUE returns from save() only, which is why the helper must return void; after a
        // failed open the test body still goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Declared after the file, so it is destroyed first, while the file is still open.
        CArchive archive(&file, CArchive::store);
        archive.WriteString(text);
    }
    // The call changes lines: a line that grows into n commands is followed by n - 1 filler lines,
    // which keeps line and command indexes equal.
    QStringList parse(QStringList& lines, int expected = 1) {
        CScriptLineParser::CommandList commands;
        EXPECT_EQ(m_parser.ParseLines(commands, lines), expected);
        EXPECT_EQ(qsizetype(commands.size()), lines.size());
        // Kept in the fixture so that a test can look into single commands after this returns.
        m_commands = std::move(commands);
        return DispatchDescribeAll(m_commands);
    }
    CScriptLineParser m_parser;
    CScriptLineParser::CommandList m_commands;
};

TEST_F(ScriptIncludeTest, IncludedScriptSitsInsideAOnePassLoop) {
    // The empty line is dropped, leaving TEXT Hello and EOL. With the loop and its end that makes
    // four commands, hence three filler lines after the INCLUDE line.
    save("Header", "TEXT Hello\r\n\r\nEOL\n");
    QStringList lines{"TEXT before", "INCLUDE \"Header\"", "TEXT after"};
    EXPECT_EQ(parse(lines), (QStringList{"TEXT before", "LOOP ¬OPTIONS¬", "TEXT Hello", "TYPE 13", "END_LOOP",
                                         "TEXT after"}));
    EXPECT_EQ(lines, (QStringList{"TEXT before", "INCLUDE \"Header\"", "¬", "¬", "¬", "TEXT after"}));
    const CScriptCommand& loop = *m_commands[1];
    EXPECT_EQ(loop.Extra().m_strLoopVariable, "$iDummy");
    // The option list holds one value, so the body runs once.
    EXPECT_EQ(loop.Extra().m_strLoopOptions, "\"1\"");
    ASSERT_TRUE(loop.m_pMarkerCommand);
    EXPECT_EQ(loop.m_pMarkerCommand->GetCommentText(), "INCLUDE");
    EXPECT_EQ(loop.m_pMarkerCommand->GetParameterText(), "Header");
    EXPECT_TRUE(loop.IsFromInclude());
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(ScriptIncludeTest, MissingScriptGivesTheEmptyLoopAndTheFileError) {
    CScriptCommand command;
    CScriptLineParser::CommandList expansion;
    EXPECT_EQ(m_parser.ParseCommandLine("INCLUDE Nowhere", &command, expansion), 1);
    EXPECT_EQ(DispatchDescribeAll(expansion), (QStringList{"LOOP ¬OPTIONS¬", "END_LOOP"}));
    // The caller's command stays as newly made; the result is in expansion only.
    EXPECT_EQ(command.m_nType, SCRIPT_FONT);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
}

TEST_F(ScriptIncludeTest, LookupWithAnUnquotedStatementStaysBalancedAndSaysWhy) {
    // The refused lookup becomes one comment and opens no block, so END_LOOP still pairs with LOOP
    // Speakers.
    QStringList lines{"LOOP Speakers", "LOOKUP_FIELD \"[Name]\" \"$who\" SQL SELECT * FROM Speakers",
                      "END_LOOP"};
    EXPECT_EQ(
        parse(lines),
        (QStringList{"LOOP Speakers", "COMMENT LOOKUP_FIELD \"[Name]\" \"$who\" SQL SELECT * FROM Speakers",
                     "END_LOOP"}));
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 13049);
    EXPECT_TRUE(messages().requests()[0].text.contains("SQL SELECT * FROM Speakers"));

    // Quoted, it is the loop it always was.
    QStringList quoted{"LOOKUP_FIELD \"[Name]\" \"$who\" SQL \"SELECT * FROM Speakers\""};
    EXPECT_EQ(parse(quoted).size(), 3);
}

TEST_F(ScriptIncludeTest, NameOutsideTheScriptFolderIsNotRead) {
    save("Secret", "TEXT secret");
    QStringList lines{"INCLUDE \"../Scripts/Secret\""};
    EXPECT_EQ(parse(lines), (QStringList{"LOOP ¬OPTIONS¬", "END_LOOP"}));
}

TEST_F(ScriptIncludeTest, UnbalancedScriptGivesTheWarningAndAnEmptyLoop) {
    // LOOP Speakers is not closed here. The whole content is dropped, TEXT x included, so the
    // outer list stays balanced and its answer is 1.
    save("Broken", "LOOP Speakers\nTEXT x");
    QStringList lines{"INCLUDE Broken"};
    EXPECT_EQ(parse(lines), (QStringList{"LOOP ¬OPTIONS¬", "END_LOOP"}));
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(messages().requests()[0].stringId, 13050);
    EXPECT_TRUE(messages().requests()[0].text.contains("('Broken')"));
}

TEST_F(ScriptIncludeTest, CircularIncludeEndsQuietly) {
    save("A", "TEXT a\nINCLUDE B");
    // Lower-case a still counts as script A, so the third include gives an empty loop. Two texts
    // and three loop pairs make the eight commands below.
    save("B", "TEXT b\nINCLUDE a");
    QStringList lines{"INCLUDE A"};
    EXPECT_EQ(parse(lines), (QStringList{"LOOP ¬OPTIONS¬", "TEXT a", "LOOP ¬OPTIONS¬", "TEXT b",
                                         "LOOP ¬OPTIONS¬", "END_LOOP", "END_LOOP", "END_LOOP"}));
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(ScriptIncludeTest, ChainStopsAtSixteenScripts) {
    // S20 asks for S21, which is not written, so a parse that got that far would show a file error
    // and fail the check for no messages.
    for (int i = 1; i <= 20; ++i)
        save(QStringLiteral("S%1").arg(i), QStringLiteral("TEXT s%1\nINCLUDE S%2").arg(i).arg(i + 1));
    QStringList lines{"INCLUDE S1"};
    const QStringList described = parse(lines);
    EXPECT_EQ(described.filter(QStringLiteral("TEXT ")).size(), CScriptLineParser::MaxIncludeDepth);
    EXPECT_TRUE(described.contains("TEXT s16"));
    EXPECT_FALSE(described.contains("TEXT s17"));
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(ScriptIncludeTest, ScriptNamedLikeTheReportIsNotIncluded) {
    save("Report", "TEXT again\nINCLUDE Report");
    QStringList lines{"INCLUDE \"Report\""};
    EXPECT_EQ(parse(lines), (QStringList{"LOOP ¬OPTIONS¬", "END_LOOP"}));
    EXPECT_TRUE(messages().requests().isEmpty());
}

} // namespace
