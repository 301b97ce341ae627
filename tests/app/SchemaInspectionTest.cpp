#include "SchemaInspection.h"
#include "TestEnvironment.h"

#include <QDir>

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
    QStringList names{"stale"};
    GetDatabaseTableNames(names, &db());
    names.sort();
    EXPECT_EQ(names, (QStringList{"Away Talks", "Home Talks"}));
}

TEST_F(SchemaInspectionTest, ColumnNamesAndTypes) {
    const std::vector<QString> columns = GetTableColumnNames(&db(), "Home Talks");
    EXPECT_EQ(QStringList(columns.begin(), columns.end()),
              (QStringList{"id", "Last Given", "Talk Number", "Speaker", "Tentative"}));
    EXPECT_TRUE(GetTableColumnNames(nullptr, "Home Talks").empty());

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
    EXPECT_EQ(app().GetFieldSqlType(nullptr, "x", "\"$RowNumber\"", false, QString()), 4);
    EXPECT_EQ(app().GetFieldSqlType(&db(), "", "Speaker", true, "SELECT * FROM [Home Talks]"), 0);
    EXPECT_EQ(app().GetFieldSqlType(&db(), "a", "Speaker", true, "SELECT * FROM [Home Talks] WHERE [id] = 1"),
              -9);
    EXPECT_TRUE(db().HasTable("Away Talks"));
}

TEST_F(SchemaInspectionTest, FieldNamesByFilterAndStatement) {
    QStringList names;
    EXPECT_TRUE(GetTableFieldNames(names, "Home Talks", &db(), 1, false, QString()).empty());
    EXPECT_EQ(names, QStringList{"Last Given"});
    GetTableFieldNames(names, "Home Talks", &db(), 2, false, QString());
    EXPECT_EQ(names, QStringList{"Speaker"});
    GetTableFieldNames(names, "", &db(), 0, true, "  SELECT [Brother] FROM [Away Talks] WHERE [id] > 3");
    EXPECT_EQ(names, QStringList{"Brother"});
    GetTableFieldNames(names, "", &db(), 0, true, "DELETE FROM [Away Talks]");
    EXPECT_TRUE(names.isEmpty());
}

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
    IScriptTableListBuilder::SetInstance(&lists);
    QStringList names;
    const auto refs = GetTableFieldNames(names, "", &db(), 0, true, "SELECT * FROM [Home Talks] h JOIN ...");
    IScriptTableListBuilder::SetInstance(nullptr);
    EXPECT_EQ(names, (QStringList{"Num", "Brother"}));
    EXPECT_EQ(refs.size(), 3u);
}

} // namespace

TEST(TokenizeSqlKeywordsTest, OnlyWholeKeywordsBetweenBlanksTabsAndLineBreaksAreCapitalised) {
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
