/*
 * Checks the criteria of a loop or IF as a list of text lines, from building a term to reading it
 * back. BuildTerm makes a bare term and NewLine gives it a conjunction; brackets, negation and
 * removal then edit the list in place. The way back runs through the script parser, whose stored
 * clauses LinesFromClauses splits into lines again. What the builder writes must survive that
 * round trip unchanged. The last tests cover the operators offered for a field type and the full
 * command text.
 */
#include "LoopCriteriaLines.h"
#include "LoopDialogTexts.h"
#include "ScriptCommand.h"
#include "ScriptParser.h"

#include <gtest/gtest.h>

using namespace LoopCriteriaLines;

namespace {
// Joining with a bar shows where one line ends and the next begins, which a plain blank would
// hide.
std::string CriteriaText(const QStringList& lines) {
    return lines.join(QStringLiteral(" | ")).toStdString();
}

// The stored conditions the script reader keeps for the WHERE part of a loop.
QStringList StoredClauses(const QString& where) {
    // The condition is wrapped in a minimal loop so that the real parser handles it. Of the values
    // GetLoop hands back, just the stored clauses are used.
    CScriptCommand command;
    CScriptParser::ParseLoop(&command, QStringLiteral("LOOP"), QStringLiteral("FROM \"T\" WHERE ") + where,
                             QStringLiteral("Northside"), QString(), QString(), nullptr);
    QString table, sort;
    QStringList stored, validated;
    bool ascending = true, noDateRange = false;
    command.GetLoop(table, stored, validated, sort, ascending, noDateRange);
    return stored;
}

QString Written(const QStringList& lines) {
    QString text;
    // Each line is followed by a blank, the last one too, which is also how LoopCommand joins its
    // criteria.
    for (const QString& line : lines)
        text += line + u' ';
    return text;
}
} // namespace

TEST(LoopCriteriaLinesTest, TermsAddedGetAndAfterTheFirst) {
    QStringList lines;
    // NewLine looks at the lines already there: the empty list gives no conjunction, the next call
    // gives AND.
    lines << NewLine(lines, QStringLiteral("\"a\" IS \"1\""));
    lines << NewLine(lines, QStringLiteral("\"b\" IS \"2\""));
    EXPECT_EQ(CriteriaText(lines), "\"a\" IS \"1\" | AND \"b\" IS \"2\"");
}

TEST(LoopCriteriaLinesTest, BracketsAndNegationOfSelections) {
    QStringList lines{"\"a\" IS \"1\"", "AND \"b\" IS \"2\"", "AND \"c\" IS \"3\""};
    // The opening bracket goes behind the conjunction of the first line and the closing one to the
    // end of the last, so AND still links the group to the line before it.
    ASSERT_TRUE(SetBrackets(lines, 1, 2, true));
    EXPECT_EQ(CriteriaText(lines), "\"a\" IS \"1\" | AND ( \"b\" IS \"2\" | AND \"c\" IS \"3\" )");
    EXPECT_TRUE(IsBracketedGroup(lines, 1, 2));
    // The arguments are first line, last line and number of selected lines, here 1, 2 and 2. A
    // group takes its NOT before the bracket, so it covers both terms.
    ASSERT_TRUE(Negate(lines, 1, 2, 2, true));
    EXPECT_EQ(lines.at(1), QStringLiteral("AND NOT ( \"b\" IS \"2\""));
    const CriteriaButtons group = ButtonStates(lines, 1, 2, 2);
    // A selected group can be negated, but its conjunction and its terms cannot be edited as one.
    EXPECT_TRUE(group.brackets && group.negate && group.negateEnabled && !group.andOrEnabled &&
                !group.editEnabled);
    // The negation is taken off first, while the lines are still a bracketed group.
    ASSERT_TRUE(Negate(lines, 1, 2, 2, false));
    ASSERT_TRUE(SetBrackets(lines, 1, 2, false));
    EXPECT_EQ(CriteriaText(lines), "\"a\" IS \"1\" | AND \"b\" IS \"2\" | AND \"c\" IS \"3\"");
    // Lines that are no group are not negated together.
    EXPECT_FALSE(Negate(lines, 0, 2, 3, true));
    EXPECT_FALSE(ButtonStates(lines, 0, 2, 3).negateEnabled);

    // One line that opens a bracket is negated after it, and a new term keeps that.
    QStringList single{"\"a\" IS \"1\"", "OR ( \"b\" IS \"2\"", "AND \"c\" IS \"3\" )"};
    // With just the opening line selected, NOT goes behind the bracket and covers that term alone,
    // not the whole group.
    ASSERT_TRUE(Negate(single, 1, 1, 1, true));
    EXPECT_EQ(single.at(1), QStringLiteral("OR ( NOT \"b\" IS \"2\""));
    const CriteriaButtons one = ButtonStates(single, 1, 1, 1);
    // The bracket closes on the next line, so the bracket control is off for this line by itself.
    EXPECT_TRUE(one.negate && one.alternative && one.andOrEnabled && one.editEnabled && !one.bracketsEnabled);
    // The new term replaces operands and operator; conjunction, brackets and NOT around it stay.
    EXPECT_EQ(ReplaceTerm(single.at(1), QStringLiteral("\"b\" ISNOT \"9\"")),
              QStringLiteral("OR ( NOT \"b\" ISNOT \"9\""));
    EXPECT_EQ(ReplaceTerm(QStringLiteral("AND NOT \"c\" IS \"3\" ) )"), QStringLiteral("\"d\" IS \"4\"")),
              QStringLiteral("AND NOT \"d\" IS \"4\" ) )"));
    ASSERT_TRUE(SetConjunction(single, 1, false));
    EXPECT_EQ(single.at(1), QStringLiteral("AND ( NOT \"b\" IS \"2\""));
    // The first line has no conjunction to change, so the call is refused and the matching control
    // is off.
    EXPECT_FALSE(SetConjunction(single, 0, true));
    EXPECT_FALSE(ButtonStates(single, 0, 0, 1).andOrEnabled);
    // Index -1 with a count of 0 stands for no selection.
    EXPECT_FALSE(ButtonStates(single, -1, -1, 0).editEnabled);
}

TEST(LoopCriteriaLinesTest, RemovingKeepsTheFirstLineFreeOfAConjunctionAndBracketsBalanced) {
    QStringList lines{"\"a\" IS \"1\"", "OR NOT \"b\" IS \"2\""};
    int caret = -1;
    EXPECT_EQ(RemoveLine(lines, 0, caret), RemoveResult::Removed);
    // The line that moves up to the top loses its OR but keeps its NOT, which belongs to the term.
    EXPECT_EQ(CriteriaText(lines), "NOT \"b\" IS \"2\"");
    EXPECT_EQ(caret, 0);

    QStringList grouped{"\"a\" IS \"1\"", "AND ( \"b\" IS \"2\"", "OR \"c\" IS \"3\" )",
                        "AND ( \"d\" IS \"4\" )"};
    EXPECT_EQ(RemoveLine(grouped, 1, caret), RemoveResult::UnbalancedBrackets);
    EXPECT_EQ(RemoveLine(grouped, 2, caret), RemoveResult::UnbalancedBrackets);
    EXPECT_EQ(grouped.size(), 4);
    EXPECT_EQ(RemoveLine(grouped, 3, caret), RemoveResult::Removed);
    // The last of four lines was removed, so the caret moves to the new last line, 2.
    EXPECT_EQ(caret, 2);
    // An index past the end changes nothing and is reported as such.
    EXPECT_EQ(RemoveLine(grouped, 7, caret), RemoveResult::Nothing);
}

TEST(LoopCriteriaLinesTest, StoredConditionsReadBackAsLines) {
    // The rows cover brackets that touch AND without a blank, NOT before a group, an operand taken
    // from CURRENT, and a comma, which reads as AND.
    const struct {
        const char* where;
        const char* lines;
    } cases[] = {
        {"\"a\" IS \"1\" AND (\"b\" IS \"2\" OR \"c\" IS \"3\")",
         "\"a\" IS \"1\" | AND ( \"b\" IS \"2\" | OR \"c\" IS \"3\" )"},
        {"(\"a\" IS \"1\")AND(\"b\" IS \"2\")", "( \"a\" IS \"1\" ) | AND ( \"b\" IS \"2\" )"},
        {"(\"a\" IS \"1\") AND (\"b\" IS \"2\")", "( \"a\" IS \"1\" ) | AND ( \"b\" IS \"2\" )"},
        {"NOT (\"a\" ISNOT \"$LocalCong\" AND NOT \"Talk Number\" ISMORE \"100\")",
         "NOT ( \"a\" ISNOT \"$LocalCong\" | AND NOT \"Talk Number\" ISMORE \"100\" )"},
        {"\"Congregation\" IS CURRENT.\"Congregation\"", "\"Congregation\" IS CURRENT.\"Congregation\""},
        {"\"a\" IS \"1\", \"b\" IS \"2\"", "\"a\" IS \"1\" | AND \"b\" IS \"2\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CriteriaText(LinesFromClauses(StoredClauses(QString::fromUtf8(c.where)))), c.lines)
            << c.where;
    // Here the parser is left out: the clause uses symbols, has no blanks around AND and a tab
    // after OR, and still splits into three lines.
    EXPECT_EQ(CriteriaText(SplitClauseIntoLines(QStringLiteral("(a==1)AND(b==2)OR\tNOT(c==3)"))),
              "( \"a\" IS \"1\" ) | AND ( \"b\" IS \"2\" ) | OR NOT ( \"c\" IS \"3\" )");
    // Comparisons written with their symbols read as the builder's words.
    EXPECT_EQ(NormaliseTerm(QStringLiteral("Talk Number>>100")),
              QStringLiteral("\"Talk Number\" ISMORE \"100\""));
    // Text without an operator comes back as it is, so nothing the user wrote is lost.
    EXPECT_EQ(NormaliseTerm(QStringLiteral("no operator")), QStringLiteral("no operator"));
}

TEST(LoopCriteriaLinesTest, EveryLineTheBuilderWritesReadsBackUnchanged) {
    using namespace LoopDialogTexts;
    // The rows mix operators, field types, variables and a current-row value, because each is
    // quoted or prefixed in its own way. An empty value is among them.
    const struct {
        const char* left;
        bool leftVariable;
        int op;
        bool currentRow;
        const char* value;
        int type;
    } inputs[] = {
        {"Congregation", false, 0, false, "$LocalCong", 12},
        {"Speaker", false, 1, false, "", 12},
        {"Talk Number", false, 4, false, "100", 4},
        {"Last Given", false, 2, false, "#2024 03 09#", 11},
        {"Tentative", false, 0, false, "-1", -7},
        {"Congregation", false, 0, true, "Congregation", 12},
        {"v", true, 7, false, "abc", 12},
        {"Theme", false, 9, false, "end", 12},
        {"$RowNumber", false, 6, false, "2", 4},
        {"Speaker", false, 8, false, "$EmptyString", 12},
    };
    QStringList lines;
    for (const auto& in : inputs) {
        CriterionInput input;
        input.left = QString::fromLatin1(in.left);
        input.leftVariable = in.leftVariable;
        input.leftSelected = true;
        input.op = in.op;
        input.currentRow = in.currentRow;
        input.value = QString::fromLatin1(in.value);
        input.fieldType = in.type;
        QString term;
        ASSERT_EQ(BuildTerm(input, term), TermCheck::Built) << in.left;
        // The first term stands without a conjunction and the nine after it start with AND.
        lines << NewLine(lines, term);
    }
    ASSERT_TRUE(SetBrackets(lines, 2, 4, true));
    ASSERT_TRUE(Negate(lines, 2, 4, 3, true));
    ASSERT_TRUE(Negate(lines, 6, 6, 1, true));
    ASSERT_TRUE(SetConjunction(lines, 7, true));
    // The lines are written out, parsed, and split again. A difference here means that opening and
    // saving a loop would change its conditions.
    EXPECT_EQ(CriteriaText(LinesFromClauses(StoredClauses(Written(lines)))), CriteriaText(lines));
}

TEST(LoopCriteriaLinesTest, ATermIsSplitAfterItsLeftOperand) {
    // Operator words inside quotes must not split the term: "Theme" CONTAINS " IS " has operator 7
    // and the value " IS ". A leading dollar is dropped and flagged as a variable, except for
    // $RowNumber, which counts as a field. An expression in braces is flagged too but keeps its
    // text, inner quotes included. Without an operator the result is -1 and empty operands.
    const struct {
        const char* line;
        int op;
        const char* left;
        const char* value;
        bool leftVariable;
        bool valueVariable;
        bool currentRow;
    } cases[] = {
        {"\"Theme\" CONTAINS \" IS \"", 7, "Theme", " IS ", false, false, false},
        {"AND NOT ( NOT \"Theme\" IS \"a ISNOT b\" ) )", 0, "Theme", "a ISNOT b", false, false, false},
        {"\"$RowNumber\" ISMORE \"3\"", 4, "$RowNumber", "3", false, false, false},
        {"OR \"$v\" IS \"$LocalCong\"", 0, "v", "LocalCong", true, true, false},
        {"\"Congregation\" ISNOT CURRENT.\"Congregation\"", 1, "Congregation", "Congregation", false, false,
         true},
        {"\"{Left(\"a IS b\", 1)}\" IS \"a\"", 0, "{Left(\"a IS b\", 1)}", "a", true, false, false},
        {"\"Last Given\" ISLESSOREQUAL \"\"", 3, "Last Given", "", false, false, false},
        {"no operator here", -1, "", "", false, false, false},
        {"", -1, "", "", false, false, false},
    };
    for (const auto& c : cases) {
        const CriterionParts parts = ReadCriterion(QString::fromUtf8(c.line));
        EXPECT_EQ(parts.op, c.op) << c.line;
        EXPECT_EQ(parts.left.toStdString(), c.left) << c.line;
        EXPECT_EQ(parts.value.toStdString(), c.value) << c.line;
        EXPECT_EQ(parts.leftVariable, c.leftVariable) << c.line;
        EXPECT_EQ(parts.valueVariable, c.valueVariable) << c.line;
        EXPECT_EQ(parts.currentRow, c.currentRow) << c.line;
    }
}

TEST(LoopCriteriaLinesTest, DeeplyNestedBracketsReadWithoutHarm) {
    // A thousand brackets on each side of one term must end as one line, without exhausting the
    // stack.
    const QString clause = QString(1000, u'(') + QStringLiteral("a==1") + QString(1000, u')');
    const QStringList lines = SplitClauseIntoLines(clause);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("\"a\" IS \"1\"")));
    // Every bracket closes on the line that opens it, which is also why the removal below is
    // allowed.
    EXPECT_EQ(FindClosingLine(lines, 0), 0);
    int caret = -1;
    QStringList copy = lines;
    EXPECT_EQ(RemoveLine(copy, 0, caret), RemoveResult::Removed);
}

TEST(LoopDialogTextsTest, OperatorsFollowTheFieldType) {
    // The order matters as well as the content: for types 12 and -9 the text operators 7, 8 and 9
    // come right after 0 and 1. Operator 6 is offered for types 4 and 8 alone.
    const struct {
        int type;
        QList<int> operators;
    } cases[] = {
        {12, {0, 1, 7, 8, 9, 2, 3, 4, 5}}, {-9, {0, 1, 7, 8, 9, 2, 3, 4, 5}}, {4, {0, 1, 2, 3, 4, 5, 6}},
        {8, {0, 1, 2, 3, 4, 5, 6}},        {11, {0, 1, 2, 3, 4, 5}},          {-7, {0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoopDialogTexts::OperatorsForType(c.type), c.operators) << c.type;
}

TEST(LoopDialogTextsTest, TermsAreBuiltOrRefused) {
    using namespace LoopDialogTexts;
    // Refused covers a missing operator, a missing left side, and an empty value with an operator
    // such as 2; with operator 0 an empty value is a valid term. A missing operator is found
    // before the type is looked at, so type -7 with -1 gives Refused and not YesNoOperator.
    const struct {
        const char* left;
        bool leftVariable;
        bool leftSelected;
        int op;
        bool currentRow;
        const char* value;
        int type;
        TermCheck check;
        const char* term;
    } cases[] = {
        {"Theme", false, true, 0, false, "", 12, TermCheck::Built, "\"Theme\" IS \"\""},
        {"Theme", false, true, 2, false, "", 12, TermCheck::Refused, ""},
        {"Theme", false, true, -1, false, "x", 12, TermCheck::Refused, ""},
        {"Tentative", false, true, -1, false, "-1", -7, TermCheck::Refused, ""},
        {"Theme", false, false, 0, false, "x", 12, TermCheck::Refused, ""},
        {"Tentative", false, true, 2, false, "-1", -7, TermCheck::YesNoOperator, ""},
        {"Last Given", false, true, 7, false, "x", 11, TermCheck::TextOperator, ""},
        {"Talk Number", false, true, 8, false, "1", 4, TermCheck::TextOperator, ""},
        {"Talk Number", false, true, 4, false, "100", 4, TermCheck::Built, "\"Talk Number\" ISMORE \"100\""},
        {"Last Given", false, true, 2, false, "#2024 03 09#", 11, TermCheck::Built,
         "\"Last Given\" ISLESS \"#2024 03 09#\""},
        {"Congregation", false, true, 0, true, "Congregation", 12, TermCheck::Built,
         "\"Congregation\" IS CURRENT.\"Congregation\""},
        {"v", true, true, 7, false, "a", 12, TermCheck::Built, "\"$v\" CONTAINS \"a\""},
        {"{$a}", true, true, 0, false, "$LocalCong", 12, TermCheck::Built, "\"{$a}\" IS \"$LocalCong\""},
    };
    for (const auto& c : cases) {
        CriterionInput input;
        input.left = QString::fromLatin1(c.left);
        input.leftVariable = c.leftVariable;
        input.leftSelected = c.leftSelected;
        input.op = c.op;
        input.currentRow = c.currentRow;
        input.value = QString::fromLatin1(c.value);
        input.fieldType = c.type;
        QString term;
        EXPECT_EQ(BuildTerm(input, term), c.check) << c.left << ' ' << c.op;
        // The string is new for each row, so a refused term must leave it empty.
        EXPECT_EQ(term.toStdString(), c.term);
    }
}

TEST(LoopDialogTextsTest, TheFourFormsOfTheCommand) {
    using namespace LoopDialogTexts;
    const QStringList local{"\"Congregation\" IS \"$LocalCong\""};
    LoopSettings loop;
    // Sorting and NODATERANGE are not set here but appear in the expected text, so both are on by
    // default.
    loop.table = QStringLiteral("Congregations");
    loop.sortField = QStringLiteral("Congregation");
    LoopSettings condition;
    condition.ifMode = true;
    condition.negate = true;
    LoopSettings lookup = loop;
    lookup.lookup = true;
    lookup.lookupField = QStringLiteral("Last Invited");
    // The dollar may be given or left out: $invited keeps its single one, while rows and s below
    // get one added.
    lookup.lookupVariable = QStringLiteral("$invited");
    LoopSettings sql;
    sql.rawSql = true;
    // In the written command the line break turns into one blank and the SQL keywords into
    // capitals.
    sql.sql = QStringLiteral("select * from [Home Talks]\r\norder by [Last Given]");
    LoopSettings plain = loop;
    // The sort field copied from loop stays set, but with sorting off it must not be written.
    plain.sortRows = false;
    plain.ignoreDateRange = false;
    plain.rowCount = true;
    plain.rowCountVariable = QStringLiteral("rows");
    LoopSettings reverse = loop;
    reverse.reverseSort = true;
    LoopSettings sqlLookup = sql;
    sqlLookup.lookup = true;
    sqlLookup.lookupField = QStringLiteral("Speaker");
    sqlLookup.lookupVariable = QStringLiteral("s");
    // A loop and an IF bring their closing line with them, while a lookup is a single line. The
    // two blanks before SORTBY come from the blank after each criterion and the one that starts
    // the next part.
    const struct {
        LoopSettings settings;
        QStringList lines;
        const char* text;
    } cases[] = {
        {loop, local,
         "LOOP FROM \"Congregations\" NODATERANGE WHERE \"Congregation\" IS \"$LocalCong\"  SORTBY "
         "\"Congregation\"\r\nEND_LOOP\r\n"},
        {condition,
         {"\"Speaker\" IS \"$EmptyString\"", "OR \"Congregation\" IS \"$LocalCong\""},
         "IF NOT \"Speaker\" IS \"$EmptyString\" OR \"Congregation\" IS \"$LocalCong\" \r\nEND_IF\r\n"},
        {lookup, local,
         "LOOKUP_FIELD \"Last Invited\" $invited FROM \"Congregations\" NODATERANGE WHERE \"Congregation\" "
         "IS "
         "\"$LocalCong\"  SORTBY \"Congregation\"\r\n"},
        {sql, {}, "LOOP SQL \"SELECT * FROM [Home Talks] ORDER BY [Last Given]\"\r\nEND_LOOP\r\n"},
        {plain, {}, "LOOP FROM \"Congregations\" ROW_COUNT \"$rows\"\r\nEND_LOOP\r\n"},
        {reverse,
         {},
         "LOOP FROM \"Congregations\" NODATERANGE REVERSE_SORTBY \"Congregation\"\r\nEND_LOOP\r\n"},
        {sqlLookup,
         {},
         "LOOKUP_FIELD \"Speaker\" $s SQL \"SELECT * FROM [Home Talks] ORDER BY [Last Given]\"\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoopCommand(c.settings, c.lines).toStdString(), c.text);
}
