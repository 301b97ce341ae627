/*
 * Checks what can be learned about tables, columns and statements without running a user's SQL.
 * Columns of a table come from the catalogue, while the fields of a free statement come from
 * preparing it on the script connection or from an installed table list builder. The fixture with
 * the large table counts the engine's steps on that connection, so a test fails if a statement is
 * run. Statements that would change data must give no fields and leave the tables as they were.
 * Capitalising SQL keywords is tested apart from this, without a database.
 */
#include "SchemaInspection.h"
#include "Database.h"
#include "StatementCount.h"
#include "TestEnvironment.h"

#include <QDir>
#include <sqlite3.h>

namespace {

class SchemaInspectionTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        openNewDatabase();
        db().ExecuteSQL("CREATE TABLE [Home Talks] ([id] Autoincrement, [Last Given] TIMESTAMP, "
                        "[Talk Number] INTEGER, [Speaker] VARCHAR(50), [Tentative] BIT)");
        db().ExecuteSQL(
            "CREATE TABLE [Away Talks] ([id] Autoincrement, [Date] TIMESTAMP, [Brother] VARCHAR(50))");
    }
};

TEST_F(SchemaInspectionTest, TableNamesLeaveOutTheEnginesOwn) {
    db().ExecuteSQL("INSERT INTO [Away Talks] ([Brother]) VALUES ('x')"); // fills sqlite_sequence
    db().ExecuteSQL("CREATE VIEW [Saved Query] AS SELECT [Brother] FROM [Away Talks]"); // not a table
    // Starts with an old entry to show that the list is replaced and not added to.
    QStringList names{"stale"};
    GetDatabaseTableNames(names, &db());
    // The order of the names is not part of what is promised, so they are sorted before the
    // comparison.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Away Talks", "Home Talks"}));
}

TEST_F(SchemaInspectionTest, ColumnNamesAndTypes) {
    const std::vector<QString> columns = GetTableColumnNames(&db(), "Home Talks");
    EXPECT_EQ(QStringList(columns.begin(), columns.end()),
              (QStringList{"id", "Last Given", "Talk Number", "Speaker", "Tentative"}));
    // A null database gives no columns instead of failing.
    EXPECT_TRUE(GetTableColumnNames(nullptr, "Home Talks").empty());

    // Going by the columns made in SetUp, INTEGER gives 4, TIMESTAMP 11, VARCHAR -9 and BIT -7,
    // while 0 means that the field was not found. The tables come as a comma-separated list whose
    // names may have blanks, brackets or quotes round them. A field missing from the first table
    // is looked for in the next.
    const struct {
        const char* tables;
        const char* field;
        int type;
    } cases[] = {
        {"Home Talks", "Talk Number", 4},
        {"Home Talks", "Last Given", 11},
        {"Home Talks", "\"Speaker\"", -9},
        {"Home Talks", "Tentative", -7},
        {" [Home Talks] , \"Away Talks\" ", "Brother", -9}, // found in the second table
        {"Home Talks", "speaker", 0},                       // names match exactly
        {"", "Speaker", 0},
        {"No Such Table", "Speaker", 0},
        {"Home Talks]; DROP TABLE [Away Talks", "Speaker", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app().GetFieldSqlType(&db(), c.tables, c.field, false, QString()), c.type)
            << c.tables << c.field;
    // This field name gets its type even with a null database, so it is answered before any
    // lookup.
    EXPECT_EQ(app().GetFieldSqlType(nullptr, "x", "\"$RowNumber\"", false, QString()), 4);
    // For a statement the type comes from its own columns, and the table list need not name a real
    // table: "a" is none. An empty list with a plain SELECT gives 0.
    EXPECT_EQ(app().GetFieldSqlType(&db(), "", "Speaker", true, "SELECT * FROM [Home Talks]"), 0);
    EXPECT_EQ(app().GetFieldSqlType(&db(), "a", "Speaker", true, "SELECT * FROM [Home Talks] WHERE [id] = 1"),
              -9);
    // One of the table names above has a DROP TABLE inside it. The table is still there because
    // the text was taken as a name and not run.
    EXPECT_TRUE(db().HasTable("Away Talks"));
}

TEST_F(SchemaInspectionTest, FieldNamesByFilterAndStatement) {
    QStringList names;
    // Filter 1 leaves the timestamp column and filter 2 the text column; 0 lets the fields through
    // unfiltered. For a plain table no table references are returned.
    EXPECT_TRUE(GetTableFieldNames(names, "Home Talks", &db(), 1, false, QString()).empty());
    EXPECT_EQ(names, QStringList{"Last Given"});
    GetTableFieldNames(names, "Home Talks", &db(), 2, false, QString());
    EXPECT_EQ(names, QStringList{"Speaker"});
    // Blanks before SELECT are accepted. The table has no rows at all, and the field is found all
    // the same, because names come from the statement's columns and not from its data.
    GetTableFieldNames(names, "", &db(), 0, true, "  SELECT [Brother] FROM [Away Talks] WHERE [id] > 3");
    EXPECT_EQ(names, QStringList{"Brother"});
    GetTableFieldNames(names, "", &db(), 0, true, "DELETE FROM [Away Talks]");
    EXPECT_TRUE(names.isEmpty());
}

// Answers a raw statement with the same three entries whatever its text, so a test can tell that
// the fields came from here.
class FakeTableLists : public IScriptTableListBuilder {
public:
    QList<ScriptTableRef> BuildTableList(const QString&, bool rawSql, const QString&) override {
        if (!rawSql) return {};
        return {{"Home Talks", "h", 0, {}, "Num", "Talk No", 4},
                {"Away Talks", "a", 1, "h.id = a.id", "Brother", "Brother", 0},
                {"Home Talks", "h2", 1, {}, "Num", "Talk No", 4}};
    }
};

TEST_F(SchemaInspectionTest, StatementFieldsComeFromTheScriptsTableList) {
    FakeTableLists lists;
    // The instance is global, so it is set back to null before lists goes out of scope. Otherwise
    // a later test would call a destroyed object.
    IScriptTableListBuilder::SetInstance(&lists);
    QStringList names;
    // The text after JOIN is no valid SQL and could not be prepared, so the fields below can't
    // have come from the engine.
    const auto refs = GetTableFieldNames(names, "", &db(), 0, true, "SELECT * FROM [Home Talks] h JOIN ...");
    IScriptTableListBuilder::SetInstance(nullptr);
    // Num stands in the first and the third entry but is listed once, while the references keep
    // all three entries.
    EXPECT_EQ(names, (QStringList{"Num", "Brother"}));
    EXPECT_EQ(refs.size(), 3u);
}

// A table of many rows, and a count of the engine's steps on the script connection: a
// step (a progress call) means a user's statement was run, so rows were read.
class LargeStatementTest : public SchemaInspectionTest {
protected:
    void SetUp() override {
        SchemaInspectionTest::SetUp();
        // One recursive statement on the raw handle makes the 200000 rows inside the engine, which
        // spares a call for each row.
        ASSERT_EQ(
            sqlite3_exec(db().GetHandle(),
                         "CREATE TABLE [Big] ([n] INTEGER, [Label] VARCHAR(20), [Due] TIMESTAMP);"
                         "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 200000) "
                         "INSERT INTO [Big] SELECT i, 'row ' || i, '2024-01-01 00:00:00' FROM c;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    void TearDown() override {
        // The handler holds a pointer to this object's counter, so it is removed before the object
        // goes and before the base class takes the database down.
        sqlite3_progress_handler(db().GetScriptHandle(), 0, nullptr, nullptr);
        SchemaInspectionTest::TearDown();
    }
    void countSteps() {
        // An interval of 1 makes the engine call onStep about once for each instruction it carries
        // out, so even a very short run leaves a count.
        sqlite3_progress_handler(db().GetScriptHandle(), 1, &LargeStatementTest::onStep, &m_steps);
    }
    static int onStep(void* steps) {
        ++*static_cast<int*>(steps);
        // Any other value would make the engine break off the statement.
        return 0;
    }
    int m_steps = 0;
};

TEST_F(LargeStatementTest, StatementsArePreparedButNeverRun) {
    const QString select = QStringLiteral("SELECT [n], [Label], [Due] FROM [Big] WHERE [n] > 3");
    QStringList names;
    GetTableFieldNames(names, "", &db(), 0, true, select); // the script connection reads the schema
    // Counting starts after the first call, because reading the schema takes engine steps of its
    // own that would spoil the zero expected below.
    countSteps();
    GetTableFieldNames(names, "", &db(), 0, true, select);
    EXPECT_EQ(names, (QStringList{"n", "Label", "Due"}));
    // A statement broken over several lines is still taken as a SELECT, and its * is turned into
    // the table's columns before filter 1 picks the date.
    GetTableFieldNames(names, "", &db(), 1, true, "SELECT\r\n  *\r\nFROM [Big]");
    EXPECT_EQ(names, QStringList{"Due"});
    EXPECT_EQ(app().GetFieldSqlType(&db(), "Big", "Label", true, select), -9);
    EXPECT_EQ(app().GetFieldSqlType(&db(), "Big", "Due", true, select), 11);
    EXPECT_EQ(app().GetFieldSqlType(&db(), "Big", "Gone", true, select), 0);
    EXPECT_EQ(m_steps, 0);
    // The catalogue knows a table's columns without a statement.
    const quint64 statements = StatementCount();
    const std::vector<QString> columns = GetTableColumnNames(&db(), "Big");
    EXPECT_EQ(QStringList(columns.begin(), columns.end()), (QStringList{"n", "Label", "Due"}));
    EXPECT_EQ(StatementCount(), statements);
}

TEST_F(LargeStatementTest, TextsThatWouldChangeTheDatabaseGiveNoFields) {
    FakeTableLists lists;
    // The change stands alone, behind a complete SELECT, behind a condition, or after a lower-case
    // select and a line break. Looking at the first word is therefore not enough to refuse a text.
    const char* const texts[] = {
        "DELETE FROM [Big]",
        "SELECT * FROM [Big]; DELETE FROM [Big]",
        "SELECT * FROM [Big] WHERE [n] = 1; DELETE FROM [Big]",
        "  select [n] FROM [Big];\r\nDROP TABLE [Big]",
        "UPDATE [Big] SET [n] = 0",
    };
    // The texts are tried without a builder and with one that would name fields for any raw text,
    // so the refusal must not depend on how the fields are found. The casts give both list
    // elements the same pointer type.
    for (IScriptTableListBuilder* builder :
         {static_cast<IScriptTableListBuilder*>(nullptr), static_cast<IScriptTableListBuilder*>(&lists)}) {
        IScriptTableListBuilder::SetInstance(builder);
        for (const char* text : texts) {
            QStringList names{"stale"};
            EXPECT_TRUE(GetTableFieldNames(names, "", &db(), 0, true, text).empty()) << text;
            EXPECT_TRUE(names.isEmpty()) << text;
            EXPECT_EQ(app().GetFieldSqlType(&db(), "Big", "n", true, text), 0) << text;
        }
    }
    IScriptTableListBuilder::SetInstance(nullptr);
    // A ";" inside a quoted text or a name ends nothing.
    QStringList names;
    // The ";" at the end has just blanks after it, so there is no second statement and the fields
    // are given.
    GetTableFieldNames(names, "", &db(), 0, true, "SELECT [n] AS [a;b], 'x;y' AS [c] FROM [Big];  ");
    EXPECT_EQ(names, (QStringList{"a;b", "c"}));
    // None of the refused texts has touched the table.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM [Big]"), QStringList{"200000"});
}

} // namespace

TEST(TokenizeSqlKeywordsTest, OnlyWholeKeywordsBetweenBlanksTabsAndLineBreaksAreCapitalised) {
    // Tabs, line breaks and repeated blanks come back exactly as they were. The word null is not
    // among the keywords, so it keeps its case although the NOT before it is raised.
    const struct {
        const char* statement;
        const char* written;
    } cases[] = {
        {"select * from [Home Talks] order by [Last Given]",
         "SELECT * FROM [Home Talks] ORDER BY [Last Given]"},
        {"Select distinct top 5 a as b\tfrom t\r\nwhere x is not null and y in (1) or z",
         "SELECT DISTINCT TOP 5 a AS b\tFROM t\r\nWHERE x IS NOT null AND y IN (1) OR z"},
        {"select a from t inner join u on t.a=u.a union all select b from v asc desc outer",
         "SELECT a FROM t INNER JOIN u ON t.a=u.a UNION ALL SELECT b FROM v ASC DESC OUTER"},
        // Parts of words, words glued to brackets and quoted texts stay as typed.
        {"select fromage,[order] from (t) where n='and'", "SELECT fromage,[order] FROM (t) WHERE n='and'"},
        {"  from  ", "  FROM  "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TokenizeSqlKeywords(QString::fromLatin1(c.statement)).toStdString(), c.written);
}
