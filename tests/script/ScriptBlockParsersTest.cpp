/*
 * Runs the block parsers for LOOP, IF and lookup fields on single script lines and checks the
 * command each line produces. A helper flattens the members that matter for a command's kind into
 * one line of text, so that a table row can state the whole expected result. Separate tests cover
 * the splitting at commas and the lookup field, which expands into several commands.
 */
#include "ScriptParser.h"

#include <gtest/gtest.h>

namespace {

// The members a block command uses, as one line of text.
QString BlockParsersDescribe(const CScriptCommand& c) {
    if (c.m_nType == SCRIPT_COMMENT) return QStringLiteral("COMMENT ") + c.m_strText;
    if (c.m_nType != SCRIPT_LOOP) return QStringLiteral("TYPE %1").arg(c.m_nType);
    // The end flag is tested before the rest because END_IF and IF share m_bIf, and an end would
    // otherwise be described as an opening block.
    if (c.m_bBlockEnd) return c.m_bIf ? QStringLiteral("END_IF") : QStringLiteral("END_LOOP");
    if (c.m_bIf)
        return QStringLiteral("IF not=%1|%2|%3|expr=%4")
            .arg(c.m_bNot)
            .arg(c.Extra().m_arrClauseParts.join(u';'), c.Extra().m_arrClauses.join(u';'))
            .arg(c.m_bHasExpressions);
    // SQL, counted and option loops each have their own flag. A loop with none of them set falls
    // through to the plain table form at the end.
    if (c.m_bSqlLoop)
        return QStringLiteral("SQL %1|%2|rows=%3")
            .arg(c.m_strName, c.m_strParameter, c.Extra().m_strRowCountVariable);
    if (c.m_bCountedLoop)
        return QStringLiteral("COUNT %1|%2|%3|%4|%5|rows=%6")
            .arg(c.m_strName, c.Extra().m_strLoopVariable, c.Extra().m_strLoopFrom, c.Extra().m_strLoopTo,
                 c.Extra().m_strLoopStep, c.Extra().m_strRowCountVariable);
    if (c.m_bOptionLoop)
        return QStringLiteral("OPTIONS %1|%2|%3|rows=%4")
            .arg(c.m_strName, c.Extra().m_strLoopVariable, c.Extra().m_strLoopOptions,
                 c.Extra().m_strRowCountVariable);
    return QStringLiteral("LOOP %1|%2|%3|sort=%4|asc=%5|nodates=%6|rows=%7|expr=%8")
        .arg(c.m_strName, c.Extra().m_arrClauseParts.join(u';'), c.Extra().m_arrClauses.join(u';'),
             c.Extra().m_strExtra)
        .arg(c.m_bAscending)
        .arg(c.m_bNoDateRange)
        .arg(c.Extra().m_strRowCountVariable)
        .arg(c.m_bHasExpressions);
}

// The texts are UTF-8, since some expected commands hold the ¬ character, and are converted only
// inside the test. command is the line BlockParsersDescribe has to return.
struct BlockCase {
    const char* name;
    const char* keyword;
    const char* arguments;
    const char* command;
};

// GoogleTest finds this overload by argument type and prints the script line of a failing row
// instead of the raw bytes of the struct.
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.keyword << ' ' << c.arguments;
}

class ScriptBlockTable : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ScriptBlockTable, RecordsTheParts) {
    const BlockCase& c = GetParam();
    CScriptCommand command;
    const QString keyword = QString::fromUtf8(c.keyword);
    // IF and END_IF both end this way; LOOP and END_LOOP go to the loop parser.
    if (keyword.endsWith(QLatin1String("IF")))
        CScriptParser::ParseIf(&command, keyword, QString::fromUtf8(c.arguments), "North", "", "", nullptr);
    else
        CScriptParser::ParseLoop(&command, keyword, QString::fromUtf8(c.arguments), "North", "", "", nullptr);
    EXPECT_EQ(BlockParsersDescribe(command), QString::fromUtf8(c.command));
}

// Conditions appear twice: as written with the operator turned into a symbol, then in a form for
// validation. There a built-in variable becomes 0, so Cong IS $LocalCong gives Cong==$LocalCong
// and Cong==0, and a variable in field position becomes AValidFieldName. A leading NOT in an IF
// moves to the flag and leaves the clause. A counted loop without STEP gets step 1. A malformed AS
// line turns into a comment holding the whole line, while SQL without quotes leaves the command at
// type 0.
const BlockCase kBlockCases[] = {
    {"TableWithEverything", "LOOP",
     "FROM \"Speakers\" NODATERANGE WHERE Cong IS $LocalCong SORTBY \"Name\" ROW_COUNT \"$n\"",
     "LOOP Speakers|Cong==$LocalCong|Cong==0|sort=Name|asc=1|nodates=1|rows=$n|expr=1"},
    {"ReverseSortByName", "LOOP", "[Home Talks] REVERSE_SORTBY \"Date\"",
     "LOOP Home Talks|||sort=Date|asc=0|nodates=0|rows=|expr=0"},
    {"ReverseSortByBracketedStaysAscending", "LOOP", "[Home Talks] REVERSE_SORTBY \"[Date]\"",
     "LOOP Home Talks|||sort=[Date]|asc=1|nodates=0|rows=|expr=0"},
    {"ReverseSortWithHyphen", "LOOP", "Speakers REVERSE-SORTBY Name",
     "LOOP Speakers|||sort=Name|asc=0|nodates=0|rows=|expr=0"},
    {"TwoConditionsCommaInQuotes", "LOOP", "Speakers WHERE Name IS \"A, B\", Cong ISNOT \"X\"",
     "LOOP Speakers|Name==A, B;Cong!=X|Name==A, B;Cong!=X|sort=|asc=1|nodates=0|rows=|expr=0"},
    {"ConditionWithSymbolOperator", "LOOP", "Speakers WHERE Name == 1",
     "LOOP Speakers|Name==1|Name==1|sort=|asc=1|nodates=0|rows=|expr=0"},
    {"BracketedFieldName", "LOOP", "Speakers WHERE [Talk Number] IS 5",
     "LOOP Speakers|Talk Number==5|Talk Number==5|sort=|asc=1|nodates=0|rows=|expr=0"},
    {"QuotedSql", "LOOP", "SQL \"SELECT * FROM Speakers\" ROW_COUNT $r",
     "SQL Congregations|SELECT * FROM Speakers|rows=$r"},
    {"UnquotedSqlUntouched", "LOOP", "SQL SELECT * FROM Speakers", "TYPE 0"},
    {"CountedWithStep", "LOOP", "AS $i FROM 1 TO 10 STEP 2", "COUNT ¬PLAIN COUNT¬|$i|1|10|2|rows="},
    {"CountedDefaultStep", "LOOP", "AS $i FROM 1 TO $n", "COUNT ¬PLAIN COUNT¬|$i|1|$n|1|rows="},
    {"CountedIncrement", "LOOP", "as $i from 1 to 9 increment 3 ROW_COUNT $c",
     "COUNT ¬PLAIN COUNT¬|$i|1|9|3|rows=$c"},
    {"VariableWithoutDollar", "LOOP", "AS i FROM 1 TO 3", "COMMENT // LOOP AS i FROM 1 TO 3"},
    {"MissingFrom", "LOOP", "AS $i 1 TO 3", "COMMENT // LOOP AS $i 1 TO 3"},
    {"OptionListKeepsQuotes", "LOOP", "AS $x FROM \"a,b\"", "OPTIONS ¬OPTIONS¬|$x|\"a,b\"|rows="},
    {"EndLoop", "END_LOOP", "", "END_LOOP"},
    {"IfNot", "IF", "NOT $x IS 1", "IF not=1|$x==1|AValidFieldName==1|expr=1"},
    {"IfTwoConditions", "IF", "a IS 1, b IS 2", "IF not=0|a==1;b==2|a==1;b==2|expr=0"},
    {"IfCommaInsideQuotes", "IF", "a IS \"1,2\"", "IF not=0|a==1,2|a==1,2|expr=0"},
    {"EndIf", "END_IF", "", "END_IF"},
};

// The row name becomes part of the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Blocks, ScriptBlockTable, ::testing::ValuesIn(kBlockCases),
                         [](const auto& each) { return std::string(each.param.name); });

TEST(ScriptBlockParsersTest, TakeCommaItemSkipsQuotedCommas) {
    QString text = "a IS \"x,y\", b, c";
    // Each call cuts one item and its comma off the front of text. The comma between x and y is
    // inside quotes and does not end the item.
    EXPECT_EQ(CScriptParser::TakeCommaItem(text), "a IS \"x,y\"");
    // Only the comma goes; the blank after it stays with the item, so callers that need clean text
    // must trim.
    EXPECT_EQ(CScriptParser::TakeCommaItem(text), " b");
    EXPECT_EQ(CScriptParser::TakeCommaItem(text), " c");
    EXPECT_TRUE(text.isEmpty());
}

TEST(ScriptBlockParsersTest, LookupFieldWrapsTheFieldInALoop) {
    std::vector<std::unique_ptr<CScriptCommand>> expansion;
    // One lookup line with a source becomes three commands: a loop over Speakers limited to ID 3,
    // the field, and the end of the loop.
    CScriptParser::ParseLookupField(expansion, "\"[Name]\" \"$who\" FROM \"Speakers\" WHERE ID IS 3", "", "",
                                    "", nullptr);
    ASSERT_EQ(expansion.size(), 3u);
    EXPECT_EQ(BlockParsersDescribe(*expansion[0]),
              "LOOP Speakers|ID==3|ID==3|sort=|asc=1|nodates=0|rows=|expr=0");
    EXPECT_EQ(expansion[1]->m_nType, SCRIPT_FIELD);
    EXPECT_EQ(BlockParsersDescribe(*expansion[2]), "END_LOOP");
    // The loop also carries a field command of its own with the same name as the one inside it.
    ASSERT_TRUE(expansion[0]->m_pMarkerCommand);
    EXPECT_EQ(expansion[0]->m_pMarkerCommand->m_nType, SCRIPT_FIELD);
    EXPECT_EQ(expansion[0]->m_pMarkerCommand->m_strName, expansion[1]->m_strName);
    // The generated loop is marked as coming from an include, although the script line asked for
    // no include.
    EXPECT_TRUE(expansion[0]->IsFromInclude());
}

TEST(ScriptBlockParsersTest, LookupFieldWithoutSourceIsAVariableField) {
    std::vector<std::unique_ptr<CScriptCommand>> expansion;
    // Without FROM there is nothing to loop over, so the field stands alone.
    CScriptParser::ParseLookupField(expansion, "\"[Name]\" \"$who\"", "", "", "", nullptr);
    ASSERT_EQ(expansion.size(), 1u);
    EXPECT_EQ(expansion[0]->m_nType, SCRIPT_FIELD);
}

} // namespace
