/*
 * Checks that databases carry the expected indexes and that the program's queries read them. A
 * newly built database is compared with an index-free one that has gone through
 * UpgradeDatabaseTables, and the creation script is also checked alone. The parameterised tests
 * upgrade such an index-free database, translate an Access statement and search SQLite's query
 * plan for the index name. The upgrade must come before the plan is taken, because the plan
 * reflects the indexes present at that moment.
 */
#include "AccessSqlTranslator.h"
#include "DatabaseLanguagePrompt.h"
#include "DefaultDatabaseBuilder.h"
#include "TestEnvironment.h"

#include <QDir>
#include <ostream>
#include <sqlite3.h>

namespace {

// Kept in the order IndexesOf returns, since whole lists are compared. A space sorts before a
// letter, so "Congregation Speaker Talks" precedes "Congregation Speakers", which precedes
// "Congregations".
const QStringList kIndexes = {"Away Talks by Congregation",
                              "Away Talks by Date",
                              "Congregation Speaker Talks by Speaker",
                              "Congregation Speaker Talks by Talk",
                              "Congregation Speakers by Name",
                              "Congregations by Name",
                              "Home Talks by Congregation",
                              "Home Talks by Date",
                              "Home Talks by Talk",
                              "Public Talk Titles by Number",
                              "Speaker Availability by Speaker"};

// Name, table and definition of every index a database holds.
QStringList IndexesOf(sqlite3* db) {
    QStringList indexes;
    sqlite3_stmt* stmt = nullptr;
    // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY constraints have no SQL text, so
    // the NOT NULL condition leaves them out. The sort makes lists from two databases comparable.
    sqlite3_prepare_v2(db,
                       "SELECT name || '|' || tbl_name || '|' || sql FROM sqlite_master WHERE type = 'index' "
                       "AND sql IS NOT NULL ORDER BY name",
                       -1, &stmt, nullptr);
    // Each text is copied into a QString before the next step, which ends the life of SQLite's
    // buffer.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        indexes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return indexes;
}

// Keeps what stands before the first '|': "Home Talks by Date|Home Talks|CREATE INDEX ..." gives
// "Home Talks by Date".
QStringList NamesOf(const QStringList& indexes) {
    QStringList names;
    for (const QString& index : indexes)
        names << index.section(u'|', 0, 0);
    return names;
}

} // namespace

class DatabaseIndexesTest : public AppTest {
protected:
    void openOld() {
        const QString path = QDir(tempDir()).filePath(QStringLiteral("old.mdb"));
        CDatabase::Create(path);
        db().Open(path);
        // The base tables as older layouts had them: without any index.
        for (const QString& statement :
             CDefaultDatabaseBuilder::SplitStatements(CDefaultDatabaseBuilder::CreationScript()))
            if (!statement.startsWith(QLatin1String("CREATE INDEX"))) db().ExecuteSQL(statement);
        // A fixed choice stands in for the language prompt, so a later upgrade needs no user to
        // answer one.
        app().SetDatabaseLanguagePrompt(std::make_unique<CFixedDatabaseLanguage>(0));
    }

    QStringList newDatabaseIndexes() {
        // Built on the app's connection, which is left closed.
        const QString path = QDir(tempDir()).filePath(QStringLiteral("English.mdb"));
        QString error;
        EXPECT_TRUE(CDefaultDatabaseBuilder::Build(app(), path, 0, error)) << error.toStdString();
        // A second connection reads the finished file and ends with this method, which leaves db()
        // free for openOld afterwards.
        CDatabase other;
        other.Open(path);
        return IndexesOf(other.GetHandle());
    }

    // The engine's plan for a statement of the program, one step a line.
    QString planOf(const QString& accessSql) {
        // SQLite cannot parse Access forms such as #2024 06 01#, so the statement is translated
        // first. The tables it names must already exist in db(), or the prepare below fails.
        const CAccessSqlStatement statement = CAccessSqlTranslator::Translate(accessSql);
        EXPECT_TRUE(statement.ok()) << statement.error.toStdString();
        const QByteArray sql = "EXPLAIN QUERY PLAN " + statement.sql.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db().GetHandle(), sql.constData(), -1, &stmt, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db().GetHandle());
        QStringList steps;
        // Column 3 of an EXPLAIN QUERY PLAN row holds the readable description of the step.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
        sqlite3_finalize(stmt);
        return steps.join(u'\n');
    }
};

TEST_F(DatabaseIndexesTest, NewAndUpgradedDatabasesHaveTheSameIndexes) {
    const QStringList fresh = newDatabaseIndexes();
    EXPECT_EQ(NamesOf(fresh), kIndexes);

    openOld();
    // Confirms that the filter in openOld left out every index; otherwise the upgrade could pass
    // without having made them all.
    EXPECT_TRUE(IndexesOf(db().GetHandle()).isEmpty());
    QString error;
    ASSERT_TRUE(app().UpgradeDatabaseTables(error)) << error.toStdString();
    // Compares name, table and definition text, so an upgrade that made an index of the same name
    // on other columns would fail here.
    EXPECT_EQ(IndexesOf(db().GetHandle()), fresh);
    // A second run finds them there.
    ASSERT_TRUE(app().UpgradeDatabaseTables(error)) << error.toStdString();
    EXPECT_EQ(IndexesOf(db().GetHandle()), fresh);
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(DatabaseIndexesTest, CreationScriptIndexesTheTablesItMakes) {
    openNewDatabase();
    for (const QString& statement :
         CDefaultDatabaseBuilder::SplitStatements(CDefaultDatabaseBuilder::CreationScript()))
        db().ExecuteSQL(statement);
    // Eight of the eleven names in kIndexes. The two on Congregation Speaker Talks and the one on
    // Speaker Availability do not come from this script, though a database made by Build has them.
    EXPECT_EQ(
        NamesOf(IndexesOf(db().GetHandle())),
        (QStringList{"Away Talks by Congregation", "Away Talks by Date", "Congregation Speakers by Name",
                     "Congregations by Name", "Home Talks by Congregation", "Home Talks by Date",
                     "Home Talks by Talk", "Public Talk Titles by Number"}));
}

struct PlanCase {
    const char* name;
    // Written in Access syntax; planOf translates it.
    const char* sql;
    const char* index;  // the index the plan reads
    bool sortedByIndex; // no separate sort for ORDER BY
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// PlanCase. Without it, a failure would print the struct's raw bytes.
static void PrintTo(const PlanCase& plan, std::ostream* out) {
    *out << plan.name;
}

// Adds the parameter to the fixture, so the plan tests can use openOld and planOf.
class DatabaseIndexesPlanTest : public DatabaseIndexesTest, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(DatabaseIndexesPlanTest, PagesStatementUsesAnIndex) {
    openOld();
    QString error;
    ASSERT_TRUE(app().UpgradeDatabaseTables(error)) << error.toStdString();
    const QString plan = planOf(QString::fromUtf8(GetParam().sql));
    // Starting the match at "INDEX " accepts both "USING INDEX" and "USING COVERING INDEX". For
    // HistoryOfATalk the plan must contain "INDEX Home Talks by Talk".
    EXPECT_TRUE(plan.contains(QStringLiteral("INDEX ") + QString::fromUtf8(GetParam().index)))
        << plan.toStdString();
    // SQLite reports a separate sort as "USE TEMP B-TREE FOR ORDER BY". Where the flag is false,
    // the plan may or may not contain one.
    if (GetParam().sortedByIndex) {
        EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE"))) << plan.toStdString();
    }
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores. HistoryOfATalk sorts descending yet expects no separate sort, since SQLite can walk
// an index backwards. SpeakersOfferingATalk orders by columns of one joined table while the index
// looked for belongs to the other, and its flag is false.
INSTANTIATE_TEST_SUITE_P(
    Pages, DatabaseIndexesPlanTest,
    ::testing::Values(
        PlanCase{"Congregations", "SELECT * FROM Congregations ORDER BY Congregations",
                 "Congregations by Name", true},
        PlanCase{"SpeakersOfACongregation",
                 "SELECT * FROM [Congregation Speakers] WHERE [Congregation]='Zürich' ORDER BY Speaker",
                 "Congregation Speakers by Name", true},
        PlanCase{"TalksOfASpeaker",
                 "SELECT * FROM [Congregation Speaker Talks] WHERE [speaker]='José Núñez' AND "
                 "[congregation]='Zürich' ORDER BY [talkno]",
                 "Congregation Speaker Talks by Speaker", true},
        PlanCase{"TalkNumbers", "SELECT [Talk Number] FROM [Public Talk Titles] ORDER BY [Talk Number]",
                 "Public Talk Titles by Number", true},
        PlanCase{"HistoryOfATalk",
                 "SELECT * FROM [Home Talks] WHERE [Talk Number] = 5 ORDER BY [Last Given] DESC",
                 "Home Talks by Talk", true},
        PlanCase{"SpeakersOfferingATalk",
                 "SELECT [Congregation Speaker Talks].*, [Congregation Speakers].notavail, [Congregation "
                 "Speakers].MinisterialServant FROM [Congregation Speakers] INNER JOIN [Congregation Speaker "
                 "Talks] ON [Congregation Speakers].Speaker = [Congregation Speaker Talks].speaker AND "
                 "[Congregation Speakers].Congregation = [Congregation Speaker Talks].congregation WHERE "
                 "[Congregation Speaker Talks].talkno=5 ORDER BY [Congregation Speaker Talks].congregation, "
                 "[Congregation Speaker Talks].speaker",
                 "Congregation Speakers by Name", false},
        PlanCase{"FutureAwayTalks",
                 "SELECT [Talk Date] FROM [Away Talks] WHERE [Congregation] ='Zürich' AND [Talk Date] > "
                 "#2024 06 01# ORDER BY [Talk Date]",
                 "Away Talks by Congregation", true},
        PlanCase{
            "AvailabilityOfASpeaker",
            "SELECT * FROM [Speaker Availability] WHERE [date] >= #2024 06 01# AND [speakerid] = 3 ORDER "
            "BY [date]",
            "Speaker Availability by Speaker", true}),
    [](const ::testing::TestParamInfo<PlanCase>& p) { return std::string(p.param.name); });
