/*
 * Checks where a script's LOOP command takes its columns and values from. Argument text goes to
 * ParseLoop, which fills a CScriptCommand. RebuildTableList then turns a table or SQL loop into
 * column references, while EvaluateLoopRange turns a counted or option loop into comma-separated
 * text. The column tests rely on the tables the fixture creates before parsing; the range and
 * option tests create none.
 */
#include "Database.h"
#include "SchemaInspection.h"
#include "ScriptLines.h"
#include "ScriptParser.h"
#include "ScriptRunContext.h"
#include "ScriptTableListBuilder.h"
#include "TestEnvironment.h"

namespace {

// Writes each reference as label|field|typed or untyped|table, joined by semicolons, so one string
// comparison checks content and order together.
QString LoopSourcesDescribe(const std::vector<ScriptTableRef>& refs) {
    QStringList out;
    for (const ScriptTableRef& ref : refs)
        out << QStringList{ref.label, ref.field, ref.sqlType ? "typed" : "untyped", ref.table}.join(u'|');
    return out.join(u';');
}

class ScriptLoopSourcesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        openNewDatabase();
        db().ExecuteSQL("CREATE TABLE T (A TEXT, B INTEGER)");
        db().ExecuteSQL("CREATE TABLE [Home Talks] ([Talk No] INTEGER, Speaker TEXT)");
        db().ExecuteSQL("CREATE TABLE Speakers (Name TEXT)");
        db().ExecuteSQL("CREATE TABLE A (x INTEGER, a1 TEXT)");
        db().ExecuteSQL("CREATE TABLE B (y INTEGER)");
        db().ExecuteSQL("CREATE TABLE CLASSES (c1 TEXT)");
    }
    QString tableLoop(const QString& table) {
        CScriptCommand command;
        CScriptParser::ParseLoop(&command, "LOOP", table, "", "", "", nullptr);
        command.RebuildTableList();
        return command.Extra().m_strFieldList;
    }
    // The statement is put between double quotes behind SQL, so it should hold none itself; names
    // with blanks use brackets.
    std::vector<ScriptTableRef> sqlLoop(const QString& statement) {
        CScriptCommand command;
        CScriptParser::ParseLoop(&command, "LOOP", "SQL \"" + statement + "\"", "", "", "", nullptr);
        command.RebuildTableList();
        EXPECT_EQ(command.Extra().m_strFieldList, JoinTableNames(command.m_vecTables));
        return command.m_vecTables;
    }
};

TEST_F(ScriptLoopSourcesTest, TableLoopListsItsColumns) {
    EXPECT_EQ(tableLoop("T"), "A,B");
    CScriptCommand command;
    CScriptParser::ParseLoop(&command, "LOOP", "T", "", "", "", nullptr);
    command.RebuildTableList();
    EXPECT_EQ(LoopSourcesDescribe(command.m_vecTables), "A|A|typed|T;B|B|typed|T");
    // An unknown table and a counted loop both leave the column list empty.
    EXPECT_EQ(tableLoop("Tx"), "");
    EXPECT_EQ(tableLoop("AS $i FROM 1 TO 3"), "");
}

TEST_F(ScriptLoopSourcesTest, StatementFieldsWithAliases) {
    // The alias given with AS is resolved: h leads to Home Talks and a typed column. The alias s,
    // given without AS, is not, so s.Name stays untyped and keeps s as its table.
    EXPECT_EQ(
        LoopSourcesDescribe(sqlLoop("SELECT h.[Talk No] AS Num, s.Name FROM [Home Talks] AS h, Speakers s")),
        "Num|Talk No|typed|Home Talks;Name|Name|untyped|s");
    EXPECT_EQ(LoopSourcesDescribe(sqlLoop("SELECT * FROM A INNER JOIN B ON A.x = B.y")),
              "x|x|typed|A;a1|a1|typed|A;y|y|typed|B");
    EXPECT_TRUE(sqlLoop("SELECT 1").empty());
    // CLASSES contains the letters AS, which must not be taken for the alias keyword inside a
    // name.
    EXPECT_EQ(LoopSourcesDescribe(sqlLoop("SELECT * FROM CLASSES")), "c1|c1|typed|CLASSES");
    EXPECT_EQ(LoopSourcesDescribe(sqlLoop("SELECT Name FROM Speakers")), "Name|Name|typed|Speakers");
}

TEST_F(ScriptLoopSourcesTest, FieldNamesOfAStatementAreTheLabels) {
    CScriptTableListBuilder builder;
    // The builder is a local object, so the shared instance must be set back to null before the
    // test ends, or it would point to a destroyed object.
    IScriptTableListBuilder::SetInstance(&builder);
    QStringList names;
    const auto refs =
        GetTableFieldNames(names, "", &db(), 0, true,
                           "SELECT h.[Talk No] AS Num, s.Name, s.Name FROM [Home Talks] AS h, Speakers s");
    IScriptTableListBuilder::SetInstance(nullptr);
    // s.Name is selected twice: names lists its label once, but refs keeps one reference per
    // selected column, which makes 3.
    EXPECT_EQ(names, (QStringList{"Num", "Name"}));
    EXPECT_EQ(refs.size(), 3u);
}

// The from, to and step texts are pasted into the loop as written, so dates bring their own
// quotes.
struct RangeCase {
    const char* name;
    const char* from;
    const char* to;
    const char* step;
    const char* values;
    bool badStep;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.from << " TO " << c.to << " STEP " << c.step;
}

class ScriptLoopRangeTable : public AppTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ScriptLoopRangeTable, GivesTheValues) {
    const RangeCase& c = GetParam();
    CScriptCommand command;
    CScriptParser::ParseLoop(&command, "LOOP",
                             QStringLiteral("AS $i FROM %1 TO %2 STEP %3").arg(c.from, c.to, c.step), "", "",
                             "", nullptr);
    ASSERT_TRUE(command.m_bCountedLoop);
    // The command is declared before the run context that points to it, so it outlives that
    // pointer.
    CScriptRunContext run;
    CScriptRunScope scope(run);
    run.m_pCurrentCommand = &command;
    ScriptValueMap variables;
    // Starting from a non-empty text shows that an empty or rejected range clears the output.
    QString values = "old";
    command.EvaluateLoopRange(values, &variables, nullptr, nullptr, nullptr);
    EXPECT_EQ(values, QString::fromUtf8(c.values));
    const auto& errors = CScriptParser::GetCommandErrors(&command);
    EXPECT_EQ(errors.count(CScriptParser::LoadMessage(12590)) == 1, c.badStep);
}

// An end is included when a step lands on it: 5 TO 1 STEP -2 gives 5, 3, 1. The first value keeps
// its written form, so a date range starts with #2024 01 01# and goes on with full dates and
// times. A zero step, half a day on dates and two million values give no values but record the
// message; an unreadable end gives no values without it.
const RangeCase kRangeCases[] = {
    {"Upwards", "1", "5", "1", "1, 2, 3, 4, 5", false},
    {"DownwardsByTwo", "5", "1", "-2", "5, 3, 1", false},
    {"EmptyRange", "1", "0", "1", "", false},
    {"StartIsEnd", "4", "4", "1", "4", false},
    {"ZeroStep", "1", "5", "0", "", true},
    {"Dates", "\"#2024 01 01#\"", "\"#2024 01 03#\"", "1",
     "#2024 01 01#, 2024-01-02 00:00:00, 2024-01-03 00:00:00", false},
    {"DateStepBelowADay", "\"#2024 01 01#\"", "\"#2024 01 03#\"", "0.5", "", true},
    {"TooManyValues", "1", "2000000", "1", "", true},
    {"BadEnd", "1", "(", "1", "", false},
};

INSTANTIATE_TEST_SUITE_P(Ranges, ScriptLoopRangeTable, ::testing::ValuesIn(kRangeCases),
                         [](const auto& each) { return std::string(each.param.name); });

TEST(ScriptLoopSourcesOptions, OptionLoopValues) {
    CScriptCommand command;
    CScriptParser::ParseLoop(&command, "LOOP", "AS $x FROM \"a, b\"", "", "", "", nullptr);
    QString values;
    command.EvaluateLoopRange(values, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(values, "a, b");

    // $who is found in choices. With choices null it gives nothing, as row has no such key, while
    // $list is missing from choices and so comes from row.
    ScriptValueMap choices{{"who", "Ann,Bob"}};
    ScriptValueMap row{{"list", "r1,r2"}};
    CScriptParser::ParseLoop(&command, "LOOP", "AS $x FROM $who", "", "", "", nullptr);
    command.EvaluateLoopRange(values, nullptr, &choices, &row, nullptr);
    EXPECT_EQ(values, "Ann,Bob");
    command.EvaluateLoopRange(values, nullptr, nullptr, &row, nullptr);
    EXPECT_EQ(values, "");
    CScriptParser::ParseLoop(&command, "LOOP", "AS $x FROM $list", "", "", "", nullptr);
    command.EvaluateLoopRange(values, nullptr, &choices, &row, nullptr);
    EXPECT_EQ(values, "r1,r2");
}

} // namespace
