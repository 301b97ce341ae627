/*
 * Checks how conditions are rewritten, searched and split between the script line and its run.
 * ParseClause turns word operators into symbols and yields a stored clause plus one for
 * validation; EvaluateClause later cuts such a clause into operands and connectives. The operator
 * search and the masking of built-in variables have their own tables, and a last test covers the
 * script name taken from a report title. Most tests are table driven, with a row's name used as
 * the test name.
 */
#include "ScriptLineParser.h"
#include "ScriptParser.h"

#include <gtest/gtest.h>

namespace {

// result is what ParseClause returns. In these rows it is 1 where the clause holds a $ variable or
// a braced expression, and 0 elsewhere.
struct ClauseCase {
    const char* name;
    const char* clause;
    int result;
    const char* stored; // null: the clause is left out
    const char* validated;
};

void PrintTo(const ClauseCase& c, std::ostream* os) {
    *os << c.clause;
}

class ScriptClauseTable : public ::testing::TestWithParam<ClauseCase> {};

TEST_P(ScriptClauseTable, StoresAndValidates) {
    const ClauseCase& c = GetParam();
    QStringList stored, validated;
    QString clause = QString::fromUtf8(c.clause);
    EXPECT_EQ(
        CScriptParser::ParseClause(stored, validated, clause, "North", "2024-01-01", "2024-12-31", nullptr),
        c.result);
    // ParseClause takes the clause by reference and uses it up.
    EXPECT_TRUE(clause.isEmpty());
    if (!c.stored) {
        EXPECT_TRUE(stored.isEmpty());
        EXPECT_TRUE(validated.isEmpty());
        return;
    }
    // A clause joined by AND or OR still makes a single list entry; the parts are not stored one
    // by one.
    EXPECT_EQ(stored, QStringList{QString::fromUtf8(c.stored)});
    EXPECT_EQ(validated, QStringList{QString::fromUtf8(c.validated)});
}

const ClauseCase kClauseCases[] = {
    {"QuotedOperand", "Speaker IS \"Smith\"", 0, "Speaker==Smith", "Speaker==Smith"},
    {"CriteriaVariable", "Last Given ISMORE $Today", 1, "Last Given>>$Today", "Last Given>>0"},
    {"CurrentReference", "Congregation IS CURRENT.Congregation", 0, "Congregation==¬Congregation",
     "Congregation==¬Congregation"},
    {"CurrentReferenceBadNameKeptForTheRun", "Congregation IS CURRENT.Bad-Name", 0,
     "Congregation IS CURRENT.Bad-Name", "Congregation IS CURRENT.Bad-Name"},
    {"RowNumber", "$RowNumber ISMORE 3", 1, "$RowNumber>>3", "AValidFieldName>>3"},
    {"SymbolForWord", "Speaker == \"Smith\"", 0, "Speaker==Smith", "Speaker==Smith"},
    {"NotWithSymbol", "NOT $x == 1", 1, "NOT $x==1", "NOT AValidFieldName==1"},
    {"BracketedField", "[Talk Number] IS 5", 0, "Talk Number==5", "Talk Number==5"},
    {"Empty", "", 0, "", ""},
    {"IsNotAndNot", "Name ISNOT \"A\" AND NOT City IS \"B\"", 0, "Name!=A AND NOT City==B",
     "Name!=A AND NOT City==B"},
    {"GroupWithoutBlank", "(A IS 1 OR B IS 2)AND C IS 3", 0, "(A==1 OR B==2) AND C==3",
     "(A==1 OR B==2) AND C==3"},
    {"NotBeforeParenthesis", "NOT(A IS 1)", 0, "NOT (A==1)", "NOT (A==1)"},
    {"LowerCaseConnectives", "a IS 1 and b IS 2", 0, "a==1 AND b==2", "a==1 AND b==2"},
    {"OperatorInsideLiteral", "Title CONTAINS \"what IS it\"", 0, "Title##what IS it", "Title##what IS it"},
    {"BracedCall", "Count IS {LEN($x)}", 1, "Count=={LEN($x)}", "Count=={LEN($x)}"},
    {"BracedWithoutParenthesis", "Count IS {$x + 1}", 1, "Count=={$x + 1}", "Count=={AValidFieldName + 1}"},
    {"UnknownPlaceholder", "??? IS 2", 0,
     "???"
     "==2",
     "AValidFieldName==2"},
    {"StartsWith", "Name STARTSWITH \"Jo\"", 0, "Name#=Jo", "Name#=Jo"},
};

INSTANTIATE_TEST_SUITE_P(Clauses, ScriptClauseTable, ::testing::ValuesIn(kClauseCases),
                         [](const auto& each) { return std::string(each.param.name); });

// index is the operator's number in the parser's own list and position its offset in the text.
// Both are -1 when none is found.
struct OperatorCase {
    const char* name;
    const char* text;
    int index;
    int position;
};

class ScriptOperatorTable : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(ScriptOperatorTable, FindsTheOperator) {
    const OperatorCase& c = GetParam();
    // Starting at 99 shows that the search also writes the position when it finds nothing.
    int position = 99;
    EXPECT_EQ(CScriptParser::FindConditionOperator(QString::fromUtf8(c.text), &position), c.index);
    EXPECT_EQ(position, c.position);
}

// Operators inside quotes or braces are passed over: in "a>>b"!=c the >> at offset 2 is ignored
// and != is found at 6. A dot ends the search, so Last.Given==1 finds nothing. A leading $ does
// not, and $RowNumber>>3 gives offset 10. An operator may also stand between ¬¬ marks, and its
// position is then that of the symbol, 3 in a¬¬=#¬¬b, not that of the marks.
const OperatorCase kClauseOperatorCases[] = {
    {"SkipsLeadingDollar", "$RowNumber>>3", 4, 10},
    {"DotEndsTheScan", "Last.Given==1", -1, -1},
    {"DateDelimiterBeforeOperator", "#2024 01 31#==x", 8, 11},
    {"MarkedOperator", "a¬¬=#¬¬b", 9, 3},
    {"QuotedTextPassedOver", "\"a>>b\"!=c", 1, 6},
    {"BracedTextPassedOver", "{x<<y}<=3", 3, 6},
    {"Contains", "Name##x", 7, 4},
    {"NoOperator", "Name", -1, -1},
};

INSTANTIATE_TEST_SUITE_P(Operators, ScriptOperatorTable, ::testing::ValuesIn(kClauseOperatorCases),
                         [](const auto& each) { return std::string(each.param.name); });

// The tokens, connectives in brackets.
QString ClausesDescribe(const std::vector<ClauseToken>& tokens) {
    QStringList parts;
    for (const ClauseToken& token : tokens)
        parts << (token.bConnective ? u'[' + token.strText + u']' : token.strText);
    return parts.join(u'|');
}

struct SplitCase {
    const char* name;
    const char* clause;
    const char* tokens;
};

class ScriptClauseSplitTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ScriptClauseSplitTable, SplitsForTheRun) {
    // Both strings are passed by reference. clause is used up, and upper must be left empty as
    // well.
    QString clause = QString::fromUtf8(GetParam().clause);
    QString upper;
    EXPECT_EQ(ClausesDescribe(CScriptParser::EvaluateClause(clause, upper)),
              QString::fromUtf8(GetParam().tokens));
    EXPECT_TRUE(clause.isEmpty());
    EXPECT_TRUE(upper.isEmpty());
}

// AND, OR and NOT come back as tokens in capitals with a blank on both sides, so lower case or
// gives [ OR ]. An AND inside quotes stays in its operand, and a braced call is not cut at its
// parentheses. CANNOT X stays whole here, which differs from ParseClause.
const SplitCase kSplitCases[] = {
    {"BracedCallStaysWhole", "Count=={LEN($x)}", "Count=={LEN($x)}"},
    {"LeadingNot", "NOT (A==1) AND B==\"x AND y\"", "[ NOT ]|[(]|A==1|[)]|[ AND ]|B==\"x AND y\""},
    {"WordEndingInNot", "CANNOT X", "CANNOT X"},
    {"Or", "a==1 or b==2", "a==1|[ OR ]|b==2"},
    {"Empty", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Splits, ScriptClauseSplitTable, ::testing::ValuesIn(kSplitCases),
                         [](const auto& each) { return std::string(each.param.name); });

TEST(ScriptClausesTest, ParserSplitsAWordEndingInNot) {
    QStringList stored, validated;
    QString clause = "CANNOT X";
    // "CAN" has no operator: the clause is kept as written, for the run to report.
    EXPECT_EQ(CScriptParser::ParseClause(stored, validated, clause, "", "", "", nullptr), 0);
    // The text comes back in one piece, so the split inside CANNOT leaves no trace in the stored
    // clause.
    EXPECT_EQ(stored, QStringList{"CANNOT X"});
}

struct MaskCase {
    const char* name;
    const char* text;
    const char* masked;
};

class ScriptMaskTable : public ::testing::TestWithParam<MaskCase> {};

TEST_P(ScriptMaskTable, MasksBuiltInNames) {
    QString text = QString::fromUtf8(GetParam().text);
    // The text is changed in place.
    CScriptLineParser::MaskBuiltInVariables(text);
    EXPECT_EQ(text, QString::fromUtf8(GetParam().masked));
}

// A name is masked only if no word character runs into it from the left, so x$Today stays. The
// right side is not checked: $NextWeekend becomes 0end. Case must match exactly, unlike in
// GetCriteriaVariableIndex, which accepts $nextWEEK.
const MaskCase kMaskCases[] = {
    {"TwoNames", "$Today ISMORE $RangeStart", "0 ISMORE 0"},
    {"NotAWordOfItsOwn", "x$Today ISMORE 1", "x$Today ISMORE 1"},
    {"LongerWordAlsoMasked", "$NextWeek ISMORE $NextWeekend", "0 ISMORE 0end"},
    {"CaseMatters", "$today IS 1", "$today IS 1"},
};

INSTANTIATE_TEST_SUITE_P(Masks, ScriptMaskTable, ::testing::ValuesIn(kMaskCases),
                         [](const auto& each) { return std::string(each.param.name); });

TEST(ScriptClausesTest, TitleScriptName) {
    CScriptLineParser parser;
    // Text in brackets names the script. Without brackets the whole title does, with the blanks at
    // both ends removed.
    parser.m_strReportTitle = "Monthly list [Away Summary]";
    EXPECT_EQ(parser.GetTitleScriptName(), "Away Summary");
    parser.m_strReportTitle = "  Monthly list ";
    EXPECT_EQ(parser.GetTitleScriptName(), "Monthly list");
    // The ] comes before the [ and does not close it, so the name runs from the [ to the end of
    // the title.
    parser.m_strReportTitle = "Odd ] title [ x";
    EXPECT_EQ(parser.GetTitleScriptName(), "x");
}

} // namespace
