/*
 * These tests check how LOOP and IF arguments turn into a SELECT, and which rows it returns from
 * the fixture's tables. Parse builds the source command, Execute returns a copy that carries the
 * open recordset, and the tests compare its SQL text, its rows or both. The fixture's report
 * period is the year 2024, which limits Home Talks unless a test clears it or writes NODATERANGE.
 * A query that is refused or fails leaves no recordset and a message with id 13049, so many tests
 * count those messages.
 */
#include "LoopQueryFixture.h"

namespace {

class ScriptLoopQueryTest : public LoopQueryFixture {
protected:
    // The SQL a table LOOP opened, and the given field of its rows.
    QString Query(const QString& arguments, QStringList* values = nullptr, const char* field = "id",
                  ScriptValueMap* rowMap = nullptr) {
        // Kept for the test: the loop-error record knows loops by their address.
        m_sources.push_back(Parse("LOOP", arguments));
        // The copy must outlive the reads below, since the recordset is reached through it.
        const auto copy = Execute(m_sources.back().get(), rowMap);
        CRecordset* recordset = copy->GetRecordset();
        if (values) *values = Column(recordset, field);
        // The marker cannot be mistaken for SQL, so a test can tell a failed loop from one that
        // found no rows.
        return recordset ? recordset->GetSQL() : QStringLiteral("<none>");
    }
    // Counts through a direct query, not through a LOOP, so the report period has no effect on it.
    int Count(const char* table) { return rows(QStringLiteral("SELECT * FROM [%1]").arg(table)).size(); }
    // Held by pointer so that a command keeps its address when the vector grows. If a source were
    // freed, a later one could get the same address and its error would pass for one already
    // shown.
    std::vector<std::unique_ptr<CScriptCommand>> m_sources;
};

TEST_F(ScriptLoopQueryTest, ReportPeriodTakesTheYearWithBothEndDays) {
    QStringList ids;
    // The comparison is exact, down to the missing space before WHERE when the period comes first.
    EXPECT_EQ(Query("FROM Home Talks", &ids),
              "SELECT * FROM [Home Talks]WHERE ([Last Given] BETWEEN #2024 01 01# AND #2024 12 31#)");
    // Rows 2, 3 and 4 lie in 2024; the table's other two appear only without the range.
    EXPECT_EQ(ids, (QStringList{"2", "3", "4"}));

    EXPECT_EQ(Query("FROM Home Talks NODATERANGE", &ids), "SELECT * FROM [Home Talks]");
    EXPECT_EQ(ids.size(), 5);
    // With one end of the period empty no range is applied at all, not even the end that is set.
    core.SetDateRange(QString(), QStringLiteral("#2024 12 31#"));
    EXPECT_EQ(Query("FROM Home Talks"), "SELECT * FROM [Home Talks]");
}

TEST_F(ScriptLoopQueryTest, ConditionAfterTheRangeAndReverseOrder) {
    QStringList ids;
    // The condition gets its own parentheses after the range, the quote in O'Brien is doubled, and
    // REVERSE_SORTBY becomes DESC, which puts row 4 before row 2.
    EXPECT_EQ(Query("FROM Home Talks WHERE Speaker IS \"O'Brien\" REVERSE_SORTBY \"Last Given\"", &ids),
              "SELECT * FROM [Home Talks]WHERE ([Last Given] BETWEEN #2024 01 01# AND #2024 12 31#) AND "
              "([Speaker] = 'O''Brien') ORDER BY [Last Given] DESC");
    EXPECT_EQ(ids, (QStringList{"4", "2"}));
    EXPECT_EQ(Query("FROM Home Talks NODATERANGE SORTBY Speaker", &ids),
              "SELECT * FROM [Home Talks] ORDER BY [Speaker]");
}

// The first case must stay within 2024 although OR is looser than AND in SQL. In the second,
// Baker's row 3 has talk number 10, so (Baker OR Clark) AND 7 finds nothing; if the comma bound
// only to Clark, row 3 would come back.
TEST_F(ScriptLoopQueryTest, OrStaysInsideTheReportPeriodAndCommasStillMeanAnd) {
    const struct {
        const char* arguments;
        QStringList ids;
    } cases[] = {
        {"FROM Home Talks WHERE Speaker IS Baker OR Speaker IS Clark", {"3"}},
        {"FROM Home Talks WHERE Speaker IS Baker OR Speaker IS Clark, Talk Number IS 7", {}},
        {"FROM Home Talks NODATERANGE WHERE Speaker IS Adams OR Speaker IS Clark, Talk Number ISMORE 5",
         {"5"}},
    };
    for (const auto& c : cases) {
        QStringList ids;
        Query(QString::fromUtf8(c.arguments), &ids);
        EXPECT_EQ(ids, c.ids) << c.arguments;
    }
}

TEST_F(ScriptLoopQueryTest, ContainsOnATextColumnQuotesTheValue) {
    core.SetDateRange(QString(), QString());
    QStringList names;
    // CONTAINS puts % on both sides of the value and still doubles the quote inside it.
    EXPECT_EQ(Query("FROM Congregations WHERE N CONTAINS O'Brien", &names, "N"),
              "SELECT * FROM [Congregations] WHERE ([N] LIKE '%O''Brien%')");
    EXPECT_EQ(names, QStringList{"O'Brien Hall"});
}

TEST_F(ScriptLoopQueryTest, GroupsStayGroupsAndParenthesesInValuesStayText) {
    core.SetDateRange(QString(), QString());
    QStringList names;
    // The quoted (North) is text while the outer parentheses form a group. Without the group,
    // Eastgate would pass by itself, as the AND would bind only to the Hall% test.
    EXPECT_EQ(
        Query("FROM Congregations WHERE (N IS Eastgate OR N STARTSWITH Hall) AND N CONTAINS \"(North)\"",
              &names, "N"),
        "SELECT * FROM [Congregations] WHERE (([N] = 'Eastgate' OR [N] LIKE 'Hall%') AND [N] LIKE "
        "'%(North)%')");
    EXPECT_EQ(names, QStringList{"Hall (North)"});
}

TEST_F(ScriptLoopQueryTest, ConditionTextsByColumnType) {
    // FormatConditionSql takes its quoting from the column's type alone, so bare field infos are
    // enough and no query is run.
    CODBCFieldInfo text, number;
    text.m_nSQLType = SqlType::WVarChar;
    number.m_nSQLType = SqlType::Integer;
    // $EmptyString covers both an empty text and a single space. Being unequal to both needs AND,
    // while being equal to either needs OR.
    EXPECT_EQ(CScriptRenderCore::FormatConditionSql(text, 1, "f", "<>", "$EmptyString"),
              "( [f] <> '' AND [f] <> ' ')");
    EXPECT_EQ(CScriptRenderCore::FormatConditionSql(text, 0, "f", "=", "$EmptyString"),
              "( [f] = '' OR [f] = ' ')");
    EXPECT_EQ(CScriptRenderCore::FormatConditionSql(text, 8, "f", "LIKE", "Sm'"), "[f] LIKE 'Sm''%'");
    // A value in brackets is another column, so it goes in without quotes.
    EXPECT_EQ(CScriptRenderCore::FormatConditionSql(number, 4, "f", ">", "[g]"), "[f] > [g]");
    EXPECT_EQ(CScriptRenderCore::GetLoopSqlOperator(6), "=");
    EXPECT_EQ(CScriptRenderCore::GetLoopSqlOperator(42), "LIKE");
}

TEST_F(ScriptLoopQueryTest, IfOpensOneRowOrNone) {
    ScriptValueMap row{{"BrotherName", "Dan"}};
    const auto failing = Parse("IF", "BrotherName IS Nobody");
    // The IF names no table itself, so the test supplies the one its SELECT reads.
    failing->m_strName = "Brothers";
    quint8 elseState = 0;
    auto copy = Execute(failing.get(), &row, &elseState);
    ASSERT_TRUE(copy->GetRecordset());
    // An IF that fails still opens a recordset, with a condition that no row meets, and sets the
    // else state to 1.
    EXPECT_EQ(copy->GetRecordset()->GetSQL(), "SELECT * FROM [Brothers] WHERE [BrotherID] < 0");
    EXPECT_TRUE(copy->GetRecordset()->IsEOF());
    EXPECT_EQ(elseState, 1);

    const auto holding = Parse("IF", "BrotherName IS Dan");
    holding->m_strName = "Brothers";
    copy = Execute(holding.get(), &row);
    EXPECT_EQ(Column(copy->GetRecordset(), "BrotherName"), QStringList{"Dan"});

    core.SetLocalCongregation("Northside");
    const auto outside = Parse("IF", "$LocalCong IS Northside");
    // With neither a table nor a row, a SELECT TOP 1 on a fixed table supplies the one row that an
    // IF which holds needs.
    copy = Execute(outside.get());
    ASSERT_TRUE(copy->GetRecordset());
    EXPECT_EQ(copy->GetRecordset()->GetSQL(), "SELECT TOP 1 * FROM [Public Talk Titles]");
}

TEST_F(ScriptLoopQueryTest, ConditionsWithSymbolsAndBracketedNamesSelectTheirRows) {
    // Brackets around names and the symbols == and != must work like the word operators. In 2024
    // rows 2 and 4 are O'Brien's, so != leaves row 3.
    const struct {
        const char* arguments;
        QStringList ids;
    } cases[] = {
        {"FROM Home Talks WHERE [Talk Number] IS 5", {"2"}},
        {"FROM Home Talks WHERE Talk Number == 10", {"3"}},
        {"FROM Home Talks WHERE [Speaker] != \"O'Brien\"", {"3"}},
    };
    for (const auto& c : cases) {
        QStringList ids;
        Query(QString::fromUtf8(c.arguments), &ids);
        EXPECT_EQ(ids, c.ids) << c.arguments;
    }
    // A condition it cannot read stops the loop with a message instead of listing every row.
    EXPECT_EQ(Query("FROM Home Talks WHERE Speaker = Baker"), "<none>");
    EXPECT_EQ(MessageCount(13049), 1);
}

TEST_F(ScriptLoopQueryTest, IfWithSymbolsAndNotReadsAsWritten) {
    core.VariableValues->insert("x", "2");
    const auto notOne = Parse("IF", "NOT $x == 1");
    // NOT is taken off while parsing and kept as a flag on the command.
    EXPECT_TRUE(notOne->m_bNot);
    quint8 elseState = 0;
    Execute(notOne.get(), nullptr, &elseState);
    EXPECT_EQ(elseState, 0);
    core.VariableValues->insert("x", "1");
    elseState = 0;
    // The same parsed command runs again, so the variable must be read at each run: with x at 2
    // the NOT holds, with x at 1 it fails and the else state becomes 1.
    Execute(notOne.get(), nullptr, &elseState);
    EXPECT_EQ(elseState, 1);
}

TEST_F(ScriptLoopQueryTest, QueryErrorShowsOncePerLoop) {
    const auto misspelt = Parse("LOOP", "FROM Home Talkz");
    // All ten runs use the same source command, as an inner loop does under ten outer rows, so
    // only the first failure shows a message.
    for (int row = 0; row < 10; ++row)
        EXPECT_FALSE(Execute(misspelt.get())->GetRecordset());
    EXPECT_EQ(MessageCount(13049), 1);
    EXPECT_TRUE(MessageTexts(messages()).constFirst().startsWith("The LOOP produced an error: \n\n"));
    // Another source command has a record of its own, so its error is shown and the count goes
    // from 1 to 2.
    EXPECT_EQ(Query("FROM Home Talks SORTBY Nothing"), "<none>");
    EXPECT_EQ(MessageCount(13049), 2);
}

TEST_F(ScriptLoopQueryTest, LoopSqlThatIsNotOneReadingStatementChangesNothing) {
    // The second statement arrives only when $tail is filled in, so a check of the script text
    // before substitution would miss it.
    core.VariableValues->insert("tail", "; DELETE FROM [Home Talks]");
    for (const char* sql : {"DELETE FROM [Home Talks]", "SELECT * FROM [Home Talks]; DROP TABLE [Brothers]",
                            "SELECT * FROM [Home Talks] WHERE [id] > 0 $tail"}) {
        // Cleared for each statement, so that the count of 1 belongs to this one.
        messages().clear();
        EXPECT_EQ(Query(QStringLiteral("SQL \"%1\"").arg(QString::fromUtf8(sql))), "<none>") << sql;
        EXPECT_EQ(MessageCount(13049), 1) << sql;
    }
    EXPECT_EQ(Count("Home Talks"), 5);
    EXPECT_EQ(Count("Brothers"), 3);
}

TEST_F(ScriptLoopQueryTest, RowValuesAndNamesNeverBecomeSql) {
    // Pasted in as it stands, this value would make the condition true for every row. It is no
    // number, so the query on the number column is refused, while 5 goes in bare.
    ScriptValueMap row{{"Talk", "1 OR 1=1"}};
    EXPECT_EQ(Query("FROM Home Talks NODATERANGE WHERE Talk Number IS CURRENT.Talk", nullptr, "id", &row),
              "<none>");
    EXPECT_EQ(MessageCount(13049), 1);
    row["Talk"] = "5";
    QStringList ids;
    EXPECT_EQ(Query("FROM Home Talks NODATERANGE WHERE Talk Number IS CURRENT.Talk", &ids, "id", &row),
              "SELECT * FROM [Home Talks] WHERE ([Talk Number] = 5)");
    EXPECT_EQ(ids, QStringList{"2"});

    // A criterion as a stored command may carry it, past the parser's check.
    messages().clear();
    const auto source = Parse("LOOP", "FROM Home Talks NODATERANGE WHERE Talk Number IS 1");
    // Replaces the parsed criterion, so the name has to be checked again when the SQL is built.
    // The bracket in x] would otherwise close the quoted name early.
    source->EditExtra().m_arrClauseParts = QStringList{"x] OR [y==1"};
    EXPECT_FALSE(Execute(source.get())->GetRecordset());
    EXPECT_EQ(MessageTexts(messages()).value(0), "Invalid field name: x]");
    EXPECT_EQ(MessageCount(13049), 1);
}

TEST_F(ScriptLoopQueryTest, DeepParenthesesFailTheQuery) {
    const auto nested = [](int depth) {
        return QString(depth, u'(') + QStringLiteral("Talk Number IS 5") + QString(depth, u')');
    };
    QStringList ids;
    // Thirty levels still give a working query; a thousand must end in the usual message and no
    // recordset.
    EXPECT_NE(Query("FROM Home Talks NODATERANGE WHERE " + nested(30), &ids), "<none>");
    EXPECT_EQ(ids, QStringList{"2"});
    EXPECT_EQ(Query("FROM Home Talks NODATERANGE WHERE " + nested(1000)), "<none>");
    EXPECT_EQ(MessageCount(13049), 1);
}

TEST_F(ScriptLoopQueryTest, LoopSqlTakesVariablesAndCurrentValues) {
    ScriptValueMap row{{"Speaker", "O'Brien"}};
    QStringList values;
    // A CURRENT value enters the SQL as a quoted literal with its quote doubled.
    EXPECT_EQ(
        Query("SQL \"SELECT * FROM [Home Talks] WHERE [Speaker] = CURRENT.Speaker\"", &values, "id", &row),
        "SELECT * FROM [Home Talks] WHERE [Speaker] = 'O''Brien'");
    EXPECT_EQ(values, (QStringList{"2", "4"}));

    core.VariableValues->insert("n", "3");
    // Variables go in as plain text, unlike CURRENT values, so they can supply a row count or a
    // whole ORDER BY.
    Query("SQL \"SELECT TOP $n * FROM [Public Talk Titles]\"", &values);
    EXPECT_EQ(values.size(), 3);
    core.VariableValues->insert("order", "ORDER BY [Name]");
    Query("SQL \"SELECT * FROM [Speakers] $order\"", &values, "Name");
    EXPECT_EQ(values, (QStringList{"Ann", "Bob", "Cy"}));
}

TEST_F(ScriptLoopQueryTest, CriterionComparesTwoDateColumns) {
    QStringList ids;
    // The bracketed right side is read as a column, so each row's two dates are compared with each
    // other.
    EXPECT_EQ(Query("FROM Home Talks NODATERANGE WHERE Date Added ISMORE [Last Given]", &ids),
              "SELECT * FROM [Home Talks] WHERE ([Date Added] > [Last Given])");
    EXPECT_EQ(ids, QStringList{"2"});
}

TEST_F(ScriptLoopQueryTest, MultiplesSelectWhatTheIfAccepts) {
    const auto multiples = [this](const QString& condition) {
        QStringList talks;
        Query("FROM Public Talk Titles NODATERANGE WHERE " + condition, &talks, "Talk No");
        return talks;
    };
    EXPECT_EQ(multiples("Talk No ISMULTIPLEOF 5"), (QStringList{"5", "10", "15"}));
    // Multiples of 2.5 include 7.5 and 12.5, but among whole talk numbers only 5, 10 and 15
    // remain, the same as for 5.
    EXPECT_EQ(multiples("Talk No ISMULTIPLEOF 2.5"), (QStringList{"5", "10", "15"}));
    EXPECT_TRUE(multiples("Talk No ISMULTIPLEOF 0").isEmpty());
    EXPECT_TRUE(multiples("Theme ISMULTIPLEOF 5").isEmpty());
    // Zero as divisor and a text column select nothing without an error, so the empty lists above
    // do not come from failed queries.
    EXPECT_EQ(MessageCount(13049), 0);
}

TEST_F(ScriptLoopQueryTest, RowCountGoesIntoTheVariable) {
    const auto source = Parse("LOOP", "FROM Home Talks ROW_COUNT \"$n\"");
    const auto copy = Execute(source.get());
    // The count follows the report period: 3 rows, not the table's 5. The variable is stored
    // without its $.
    EXPECT_EQ(core.VariableValues->value("n"), "3");
    EXPECT_EQ(Column(copy->GetRecordset(), "id").size(), 3); // still on the first row
}

TEST_F(ScriptLoopQueryTest, NestedLoopsReadTheirOwnTablesFields) {
    core.SetDateRange(QString(), QString());
    const auto outer = Parse("LOOP", "FROM Congregations WHERE N IS Northside");
    const auto outerCopy = Execute(outer.get());
    ScriptValueMap congregation, speaker;
    app().ReadRowIntoMap(outerCopy->GetRecordset(), &congregation, false);
    const auto inner = Parse("LOOP", "FROM Speakers WHERE Cong IS CURRENT.N SORTBY Name");
    // The inner condition takes CURRENT.N from the map filled with the outer row, so that row must
    // be read first.
    const auto innerCopy = Execute(inner.get(), &congregation);
    app().ReadRowIntoMap(innerCopy->GetRecordset(), &speaker, false);
    // Reads the outer row again after the inner loop has opened and read another table; mixed-up
    // field lists would show as a foreign key in one of the maps.
    app().ReadRowIntoMap(outerCopy->GetRecordset(), &congregation, false);
    EXPECT_EQ(speaker.value("Name"), "Ann");
    EXPECT_FALSE(speaker.contains("N"));
    EXPECT_EQ(congregation.value("N"), "Northside");
    EXPECT_FALSE(congregation.contains("Name"));
}

} // namespace
