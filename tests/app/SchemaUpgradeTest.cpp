/*
 * Checks the upgrade that brings a database of an older layout up to the present one, and the
 * builder that makes new default databases. The fixture makes old layouts by hand, answers the
 * language question through a counting prompt and runs UpgradeDatabaseTables, whose error text
 * ends in m_error. Results are compared as schemas, as row texts and, after a failure, as file
 * bytes, since a failed upgrade has to leave the file as it was. Several tests run the upgrade
 * again to see that it asks and changes nothing more. The dialog behind the language question is
 * tested at the end.
 */
#include "DefaultDatabaseBuilder.h"
#include "LanguageTable.h"
#include "MDBLanguageDlg.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <functional>
#include <sqlite3.h>

namespace {
// Answers the language question like a user would, and counts the questions.
class CountingPrompt : public IDatabaseLanguagePrompt {
public:
    CountingPrompt(int* asked, bool confirm, int language)
        : m_asked(asked), m_confirm(confirm), m_language(language) {}
    bool AskDatabaseLanguage(int& language) override {
        ++*m_asked;
        // The language is filled in even when the answer is no, so a caller that ignored the
        // result would be seen storing it.
        language = m_language;
        return m_confirm;
    }

private:
    // Points into the fixture: the application owns the prompt, so the count has to be kept where
    // the test can still read it.
    int* m_asked;
    bool m_confirm;
    int m_language;
};

using Schema = QMap<QString, QStringList>;
} // namespace

class SchemaUpgradeTest : public AppTest {
protected:
    // Meant for a closed connection: tests that open several files in turn call Close before it.
    void openNew(const QString& name = QStringLiteral("test.mdb")) {
        const QString path = QDir(tempDir()).filePath(name);
        CDatabase::Create(path);
        db().Open(path);
    }
    void exec(const QString& sql) { db().ExecuteSQL(sql); }

    // The base tables as every older layout had them.
    void createBaseTables() {
        // The script describes a new database, so its [Brothers] table is left out; the upgrade
        // has to make that one and fill it from the old duty tables. The statement is recognised
        // by its exact opening, so a change to that spelling in the script would let the table
        // through.
        for (const QString& statement :
             CDefaultDatabaseBuilder::SplitStatements(CDefaultDatabaseBuilder::CreationScript()))
            if (!statement.startsWith(QLatin1String("CREATE TABLE [Brothers]"))) exec(statement);
    }
    // The base tables and the five tables of the one-table-per-duty layout.
    void createOldLayout() {
        createBaseTables();
        exec("CREATE TABLE [Watchtower Readers] ([Readers] VARCHAR(50) NULL)");
        exec("CREATE TABLE [Chairmen] ([Chairman] VARCHAR(80) NULL)");
        exec("CREATE TABLE [WT Conductors] ([Conductor] VARCHAR(50) NULL, [id] Autoincrement)");
        exec("CREATE TABLE [Hospitality] ([name] VARCHAR(50) NULL, [id] Autoincrement)");
        exec("CREATE TABLE [Away Brothers] ([name] VARCHAR(50) NULL)");
        // The doubled apostrophe belongs to the SQL literal; the name stored is Peter O'Brien.
        for (const char* name : {"John Smith", "Peter O''Brien"})
            exec(
                QStringLiteral("INSERT INTO [Chairmen] ([Chairman]) VALUES ('%1')").arg(QLatin1String(name)));
        // The same reader stands in the table twice and must become one brother.
        for (const char* name : {"Al Jones", "Al Jones"})
            exec(QStringLiteral("INSERT INTO [Watchtower Readers] ([Readers]) VALUES ('%1')")
                     .arg(QLatin1String(name)));
        exec("INSERT INTO [WT Conductors] ([Conductor]) VALUES ('Bob Brown')");
        // John Smith is a chairman as well, so two duties from two tables have to meet in one row.
        exec("INSERT INTO [Hospitality] ([name]) VALUES ('John Smith')");
        // Carl Gray stands in no duty table. The tests expect four brothers after the migration,
        // and he is not one of them.
        exec("INSERT INTO [Away Brothers] ([name]) VALUES ('Carl Gray')");
    }

    // Sets the count back to 0 and hands the application a new prompt. The pointer returned stays
    // valid as long as the fixture, so a test can read the count again after each upgrade.
    int* usePrompt(bool confirm = true, int language = 0) {
        m_asked = 0;
        app().SetDatabaseLanguagePrompt(std::make_unique<CountingPrompt>(&m_asked, confirm, language));
        return &m_asked;
    }

    bool upgrade() {
        // Cleared first, so a text found afterwards belongs to this run.
        m_error.clear();
        return app().UpgradeDatabaseTables(m_error);
    }

    static Schema schemaOf(CDatabase& database) {
        Schema schema;
        for (const QString& table : database.GetTableNames()) {
            QStringList columns;
            for (const CDBColumnInfo& column : database.GetColumns(table))
                columns << column.name + u' ' + column.declaredType;
            schema.insert(table, columns);
        }
        return schema;
    }
    // Layout and every row, to tell whether a run changed anything.
    QStringList dump() {
        QStringList all;
        // The map is walked by table name, so the dump does not depend on the order in which the
        // tables were made.
        const Schema schema = schemaOf(db());
        for (auto it = schema.cbegin(); it != schema.cend(); ++it) {
            all << it.key() + u':' + it.value().join(u',');
            all << rows(QStringLiteral("SELECT * FROM [%1]").arg(it.key()));
        }
        return all;
    }

    Schema newDefaultDatabaseSchema() {
        // Built on the app's connection, which is left closed.
        const QString path = QDir(tempDir()).filePath(QStringLiteral("English.mdb"));
        QString error;
        EXPECT_TRUE(CDefaultDatabaseBuilder::Build(app(), path, 0, error)) << error.toStdString();
        // Read through a connection of its own, which leaves the application's free for the
        // database the test opens next.
        CDatabase other;
        other.Open(path);
        return schemaOf(other);
    }

    QString m_error;
    int m_asked = 0;
};

TEST_F(SchemaUpgradeTest, OldLayoutReachesTheLayoutOfANewDefaultDatabase) {
    // Has to come before openNew, because building uses the application's connection and leaves it
    // closed.
    const Schema newDatabase = newDefaultDatabaseSchema();
    openNew();
    createOldLayout();
    const int* asked = usePrompt(true, 2);

    ASSERT_TRUE(upgrade()) << m_error.toStdString();
    EXPECT_EQ(*asked, 1);
    // The single settings row holds the language answered, 2, and 0 for the last talk number
    // update.
    EXPECT_EQ(rows("SELECT * FROM [Settings]"), QStringList{"2|0"});
    EXPECT_EQ(app().GetDatabaseLanguage(), 2);
    for (const char* gone :
         {"Watchtower Readers", "Chairmen", "WT Conductors", "Hospitality", "Away Brothers"})
        EXPECT_FALSE(db().HasTable(QLatin1String(gone))) << gone;
    // Name, reader, chairman, conductor, hospitality, interpreter.
    EXPECT_EQ(rows("SELECT [BrotherName], [BrotherReader], [BrotherChairman], [BrotherConductorWT], "
                   "[BrotherHospitality], [BrotherInterpreter] FROM [Brothers] ORDER BY [BrotherName]"),
              (QStringList{"Al Jones|1|0|0|0|0", "Bob Brown|0|0|1|0|0", "John Smith|0|1|0|1|0",
                           "Peter O'Brien|0|1|0|0|0"}));
    // The flags read back as 1 above and still match -1 in a condition, so statements that write
    // yes as -1 find these rows.
    EXPECT_EQ(rows("SELECT [BrotherName] FROM [Brothers] WHERE [BrotherChairman] = -1 AND "
                   "[BrotherHospitality] = -1"),
              QStringList{"John Smith"});

    // The second run makes the two old tables again, empty, and asks nothing.
    ASSERT_TRUE(upgrade()) << m_error.toStdString();
    EXPECT_EQ(*asked, 1);
    EXPECT_TRUE(rows("SELECT * FROM [Hospitality]").isEmpty());
    EXPECT_TRUE(rows("SELECT * FROM [WT Conductors]").isEmpty());
    EXPECT_EQ(rows("SELECT Count(*) FROM [Brothers]"), QStringList{"4"});
    // Taken after the second run, not the first, because that run still adds the two empty tables.
    // From here on the layout is the one of a new database, and a third run must change nothing.
    const QStringList afterSecond = dump();
    EXPECT_EQ(schemaOf(db()), newDatabase);

    ASSERT_TRUE(upgrade()) << m_error.toStdString();
    EXPECT_EQ(*asked, 1);
    EXPECT_EQ(dump(), afterSecond);
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(SchemaUpgradeTest, LanguageQuestionOnceAndFixedRows) {
    struct Case {
        bool confirm;
        QStringList settings;
        int databaseLanguage;
    };
    // A cancelled question leaves the settings table without a row. The language then reads as 0,
    // although the prompt had filled in 9.
    const Case cases[] = {
        {false, {}, 0},
        {true, {"9|0"}, 9},
    };
    for (const Case& c : cases) {
        db().Close();
        // The flag becomes 0 or 1 in the name, so each case works on a file of its own.
        openNew(QStringLiteral("lang%1.mdb").arg(c.confirm));
        createBaseTables();
        const int* asked = usePrompt(c.confirm, 9);
        ASSERT_TRUE(upgrade()) << m_error.toStdString();
        EXPECT_EQ(*asked, 1);
        EXPECT_EQ(rows("SELECT * FROM [Settings]"), c.settings);
        EXPECT_EQ(app().GetDatabaseLanguage(), c.databaseLanguage);
        EXPECT_EQ(app().GetLastTalkNumberUpdate(), 0);
        // Both fixed talks have the category NS, which the upgrade adds too. The theme of talk
        // 9999 is a single blank, not an empty text.
        EXPECT_EQ(
            rows(
                "SELECT [Talk Number], [Theme], [Category] FROM [Public Talk Titles] ORDER BY [Talk Number]"),
            (QStringList{"1000|To Be Arranged|NS", "9999| |NS"}));
        EXPECT_EQ(rows("SELECT [Category], [Description] FROM [Public Talk Categories]"),
                  QStringList{"NS|Not Specified"});
        ASSERT_TRUE(upgrade());
        // The second run does not repeat the question, even where it was cancelled and no row was
        // stored.
        EXPECT_EQ(*asked, 1);
    }
}

TEST_F(SchemaUpgradeTest, CatalogueTextWithApostropheIsStoredAsIs) {
    openNew();
    createBaseTables();
    const int id = 12192; // "You can't add ..."
    // The test needs a text with an apostrophe, since that is what would break a statement put
    // together without quoting. If the catalogue changes, this stops the test instead of letting
    // it pass for nothing.
    ASSERT_TRUE(app().LoadString(id).contains(u'\''));
    QString error;
    ASSERT_TRUE(app().AddPlaceholderTalk(1000, id, error)) << error.toStdString();
    EXPECT_EQ(rows("SELECT [Theme] FROM [Public Talk Titles]"), QStringList{app().LoadString(id)});
    // The talk is found by its number, whatever theme was stored with it.
    EXPECT_TRUE(app().HasPlaceholderTalk(1000));
    EXPECT_FALSE(app().HasPlaceholderTalk(9999));
}

TEST_F(SchemaUpgradeTest, FirstRealFailureStopsAndUndoesItsGroup) {
    openNew();
    createBaseTables();
    exec("DROP TABLE [Congregation Speakers]"); // step 5 cannot add its column
    usePrompt();
    EXPECT_FALSE(upgrade());
    EXPECT_FALSE(m_error.isEmpty());
    // Group 1 is undone, and the talk 1000 insert does not hide the failure.
    EXPECT_FALSE(db().HasTable(QStringLiteral("Hospitality")));
    EXPECT_TRUE(db().FindColumn(QStringLiteral("Home Talks"), QStringLiteral("Hospitality")).isEmpty());
    EXPECT_TRUE(rows("SELECT * FROM [Public Talk Titles]").isEmpty());
    // The settings table belongs to the second group, which must not have been started after the
    // failure in the first.
    EXPECT_FALSE(db().HasTable(QStringLiteral("Settings")));
}

namespace {
struct LateFailureCase {
    const char* name;
    const char* change; // made to the base tables so that one later step fails
};
} // namespace

class SchemaUpgradeLateFailureTest : public SchemaUpgradeTest,
                                     public ::testing::WithParamInterface<LateFailureCase> {};

// Steps before the failing one have run and written; none of it stays.
TEST_P(SchemaUpgradeLateFailureTest, LeavesTheFileAsItWas) {
    const QString path = QDir(tempDir()).filePath(QStringLiteral("test.mdb"));
    openNew();
    createBaseTables();
    exec(GetParam().change);
    const QStringList layout = dump();
    // The bytes are kept besides the dump, because they also show changes in the file that tables
    // and rows would not reveal.
    const QByteArray bytes = readAll(path);
    usePrompt();
    EXPECT_FALSE(upgrade());
    EXPECT_FALSE(m_error.isEmpty());
    // Any other depth would mean that a transaction of the failed upgrade is still open, and later
    // writes would become part of it.
    EXPECT_EQ(db().GetTransactionDepth(), 0);
    EXPECT_EQ(dump(), layout);
    // Closed first, so that nothing of the connection is pending when the file is compared.
    app().CloseDatabase();
    EXPECT_EQ(readAll(path), bytes);
}

// Two cases take away a table that a later step writes to. The view blocks a step in another way:
// SQLite keeps tables and views under one set of names, so the table can't be created, and since a
// view is no table this must count as a failure and not as "already there". The function at the
// end names each test after its case, so the names have to differ and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, SchemaUpgradeLateFailureTest,
    ::testing::Values(
        // The fixed talks, after the first group.
        LateFailureCase{"PlaceholderTalks", "DROP TABLE [Public Talk Titles]"},
        // A table the second group creates, after its settings table and language row.
        LateFailureCase{"SecondGroup", "CREATE VIEW [Journal] AS SELECT 1 AS [JournalID]"},
        // The fixed category, after the second group.
        LateFailureCase{"NotSpecifiedCategory", "DROP TABLE [Public Talk Categories]"}),
    [](const ::testing::TestParamInfo<LateFailureCase>& param) { return std::string(param.param.name); });

TEST_F(SchemaUpgradeTest, ExistingColumnOfASeveralColumnStepDoesNotStopTheOthers) {
    // The second text is a whole column definition, as it follows ADD, and the third just the name
    // to look for. The column already present must be passed over while the other one of the same
    // step is still added.
    const struct {
        const char* table;
        const char* present;
        const char* added;
    } cases[] = {
        {"Public Talk Titles", "[Digital Media] BIT", "Exclude From"},
        {"Home Talks", "[Video Conference Host] VARCHAR(50) NULL", "Video Conference CoHost"},
    };
    for (const auto& c : cases) {
        db().Close();
        openNew(QStringLiteral("%1.mdb").arg(QLatin1String(c.table)));
        createBaseTables();
        exec(QStringLiteral("ALTER TABLE [%1] ADD %2").arg(QLatin1String(c.table), QLatin1String(c.present)));
        usePrompt();
        ASSERT_TRUE(upgrade()) << m_error.toStdString();
        EXPECT_FALSE(db().FindColumn(QLatin1String(c.table), QLatin1String(c.added)).isEmpty()) << c.added;
    }
}

TEST_F(SchemaUpgradeTest, StepReportsWhetherItsTableOrColumnExisted) {
    openNew();
    exec("CREATE TABLE [T] ([a] INTEGER)");
    QString error;
    // Tells two kinds of success apart. The result is true both when the step did its work and
    // when there was nothing to do, and this flag is set in the second case. In a real failure the
    // result and the flag are both false.
    bool existed = false;
    EXPECT_TRUE(app().CreateTableIfMissing("CREATE TABLE [T] ([a] INTEGER)", error, &existed));
    EXPECT_TRUE(existed);
    EXPECT_TRUE(app().CreateTableIfMissing("CREATE TABLE [U] ([a] INTEGER)", error, &existed));
    EXPECT_FALSE(existed);
    EXPECT_TRUE(app().AddColumnIfMissing("ALTER TABLE [T] ADD [a] INTEGER", error, &existed));
    EXPECT_TRUE(existed);
    EXPECT_TRUE(app().AddColumnIfMissing("ALTER TABLE [T] ADD [b] BIT", error, &existed));
    EXPECT_FALSE(existed);
    EXPECT_TRUE(error.isEmpty());
    // A missing table is a real failure and must not pass for a column that exists. The reason
    // goes into the error text for the caller, and nothing is shown to the user.
    EXPECT_FALSE(app().AddColumnIfMissing("ALTER TABLE [Nowhere] ADD [b] BIT", error, &existed));
    EXPECT_FALSE(existed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(SchemaUpgradeTest, FailedMigrationKeepsOldTablesAndNamesAndIsTriedAgain) {
    openNew();
    createOldLayout();
    // A row in an old table that lacks its name column cannot be read.
    exec("DROP TABLE [Hospitality]");
    exec("CREATE TABLE [Hospitality] ([guest] VARCHAR(50) NULL, [id] Autoincrement)");
    exec("INSERT INTO [Hospitality] ([guest]) VALUES ('John Smith')");
    usePrompt();

    EXPECT_FALSE(upgrade());
    // The message is start-up's to show, once.
    EXPECT_FALSE(m_error.isEmpty());
    EXPECT_TRUE(messages().requests().isEmpty());
    // The new table is made in the same undoable stretch as the reading of the old ones, so it
    // disappears with the failure. Had it stayed, it would hold names from some of the old tables
    // and not from others.
    EXPECT_FALSE(db().HasTable(QStringLiteral("Brothers")));
    for (const char* kept :
         {"Watchtower Readers", "Chairmen", "WT Conductors", "Hospitality", "Away Brothers"})
        EXPECT_TRUE(db().HasTable(QLatin1String(kept))) << kept;
    EXPECT_EQ(rows("SELECT Count(*) FROM [Chairmen]"), QStringList{"2"});
    EXPECT_EQ(rows("SELECT [guest] FROM [Hospitality]"), QStringList{"John Smith"});

    // With its row gone the table is empty, and the missing name column no longer matters. The
    // count is still four, because John Smith is also among the chairmen.
    exec("DELETE FROM [Hospitality]");
    ASSERT_TRUE(upgrade()) << m_error.toStdString();
    EXPECT_EQ(rows("SELECT Count(*) FROM [Brothers]"), QStringList{"4"});
}

TEST_F(SchemaUpgradeTest, MigrationShortensNamesLongerThanTheColumnAndNamesThem) {
    const QString x50(50, u'x');
    // The limit is 50 characters, not 50 UTF-16 units: 49 letters and the emoji are 51 units but
    // fit. In the last case the letter e would be character 50 and its accent 51; as the two are
    // not parted, both are dropped and 49 letters remain.
    const struct {
        const char* what;
        QString read;
        QString stored; // the same when it fits
    } cases[] = {
        {"fits exactly", QString(50, u'f'), QString(50, u'f')},
        {"plain letters", x50 + QStringLiteral("yz"), x50},
        {"a character of two UTF-16 units counts once", QString(49, u'e') + QStringLiteral("😀tail"),
         QString(49, u'e') + QStringLiteral("😀")},
        {"an accent stays with its letter", QString(49, u'a') + QStringLiteral("e\u0301z"),
         QString(49, u'a')},
    };
    openNew();
    createOldLayout();
    for (const auto& c : cases) // [Chairmen] takes 80 characters
        db().ExecuteSQL(QStringLiteral("INSERT INTO [Chairmen] ([Chairman]) VALUES (?)"), {c.read});
    // Two names alike in their first 50 characters become one brother with both duties.
    exec("DROP TABLE [Hospitality]");
    exec("CREATE TABLE [Hospitality] ([name] VARCHAR(80) NULL, [id] Autoincrement)");
    exec(QStringLiteral("INSERT INTO [Hospitality] ([name]) VALUES ('%1')").arg(x50 + QStringLiteral("q")));
    usePrompt();

    ASSERT_TRUE(upgrade()) << m_error.toStdString();
    // Four names were shortened, three from [Chairmen] and one from [Hospitality], and they share
    // one warning. The upgrade succeeds all the same.
    ASSERT_EQ(messages().requests().size(), 1);
    const MessageRequest& told = messages().requests()[0];
    EXPECT_EQ(told.icon, MsgIcon::Warning);
    EXPECT_TRUE(told.text.contains(x50 + QStringLiteral("q")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            rows(QStringLiteral("SELECT Count(*) FROM [Brothers] WHERE [BrotherName] = '%1'").arg(c.stored)),
            QStringList{"1"});
        // The warning quotes the full text of a shortened name, so the user can look it up. The
        // name that fits must not appear in it.
        EXPECT_EQ(told.text.contains(c.read), c.read != c.stored);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT [BrotherChairman], [BrotherHospitality] FROM [Brothers] WHERE "
                                  "[BrotherName] = '%1'")
                       .arg(x50)),
              QStringList{"1|1"});
    EXPECT_FALSE(db().HasTable(QStringLiteral("Chairmen")));
}

TEST_F(SchemaUpgradeTest, MigrationReadsOnlyTheOldTablesThatExist) {
    openNew();
    createBaseTables();
    // One of the five old tables is enough to start the migration. The four that are absent are
    // passed over without an error or a message.
    exec("CREATE TABLE [Chairmen] ([Chairman] VARCHAR(50) NULL)");
    exec("INSERT INTO [Chairmen] ([Chairman]) VALUES ('John Smith')");
    usePrompt();
    ASSERT_TRUE(upgrade()) << m_error.toStdString();
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_FALSE(db().HasTable(QStringLiteral("Chairmen")));
    EXPECT_EQ(rows("SELECT [BrotherName], [BrotherChairman], [BrotherReader] FROM [Brothers]"),
              QStringList{"John Smith|1|0"});
}

TEST_F(SchemaUpgradeTest, SettingsValues) {
    openNew();
    EXPECT_EQ(app().GetLastTalkNumberUpdate(), 0); // no table
    EXPECT_EQ(app().GetDatabaseLanguage(), 0);
    exec("CREATE TABLE [Settings] ([Language] INTEGER, [LastTalkNumberUpdate] VARCHAR(100) NULL)");
    EXPECT_EQ(app().GetLastTalkNumberUpdate(), 0); // no row
    // The last update is kept in a text column and read as a number, so an empty text has to count
    // as 0 as well.
    exec("INSERT INTO [Settings] ([Language], [LastTalkNumberUpdate]) VALUES (3, '')");
    EXPECT_EQ(app().GetLastTalkNumberUpdate(), 0);
    app().SetLastTalkNumberUpdate(12);
    EXPECT_EQ(app().GetLastTalkNumberUpdate(), 12);
    app().SetDatabaseLanguage(14);
    EXPECT_EQ(app().GetDatabaseLanguage(), 14);
    // The locale follows the language just stored: 14 gives French.
    EXPECT_EQ(app().GetDatabaseLocaleName(), QStringLiteral("fr"));
    EXPECT_TRUE(messages().requests().isEmpty());

    exec("DROP TABLE [Settings]");
    // With the table gone, writing shows one error. The reads at the start, also without a table,
    // answered 0 in silence.
    app().SetDatabaseLanguage(2);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().first().icon, MsgIcon::Error);
}

TEST_F(SchemaUpgradeTest, SettersOnAnEmptySettingsTableStoreTheOneRow) {
    // The state a cancelled language question leaves.
    const struct {
        const char* name;
        std::function<void(CLumevoApp&)> set;
        QStringList row; // [Language]|[LastTalkNumberUpdate]
    } cases[] = {
        {"language", [](CLumevoApp& a) { a.SetDatabaseLanguage(2); }, {"2|0"}},
        {"last update", [](CLumevoApp& a) { a.SetLastTalkNumberUpdate(7); }, {"0|7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().Close();
        openNew(QStringLiteral("%1.mdb").arg(QLatin1String(c.name)));
        exec("CREATE TABLE [Settings] ([Language] INTEGER, [LastTalkNumberUpdate] VARCHAR(100) NULL)");
        c.set(app());
        c.set(app()); // the second call updates, never adds
        EXPECT_EQ(rows("SELECT * FROM [Settings]"), c.row);
        // Checked after both kinds of call, the one that adds the row and the one that updates it:
        // neither may leave a transaction open.
        EXPECT_EQ(db().GetTransactionDepth(), 0);
    }
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(SchemaUpgradeTest, LookupsAndWritersShowDatabaseErrorsReadersStaySilent) {
    openNew(); // none of the tables exists
    // Every call here fails on a missing table. The two lookups answer "not there" and show the
    // error as well, while the two readers fall back to 0 without a message.
    const struct {
        const char* name;
        std::function<bool(CLumevoApp&)> call; // the answer expected false
        int shown;
    } cases[] = {
        {"talk lookup", [](CLumevoApp& a) { return a.HasPlaceholderTalk(1000); }, 1},
        {"category lookup", [](CLumevoApp& a) { return a.HasNotSpecifiedCategory(); }, 1},
        {"last update", [](CLumevoApp& a) { return a.GetLastTalkNumberUpdate() != 0; }, 0},
        {"database language", [](CLumevoApp& a) { return a.GetDatabaseLanguage() != 0; }, 0},
        {"set last update",
         [](CLumevoApp& a) {
             // What counts for this entry is the message. The false returned below just satisfies
             // the check that all entries share.
             a.SetLastTalkNumberUpdate(3);
             return false;
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the number expected covers this one call.
        messages().clear();
        EXPECT_FALSE(c.call(app()));
        ASSERT_EQ(messages().requests().size(), c.shown);
        if (c.shown) {
            EXPECT_EQ(messages().requests().first().icon, MsgIcon::Error);
        }
    }
}

TEST_F(SchemaUpgradeTest, OutlineDatesAreAppliedOnlyInTheRunThatAddsTheColumn) {
    openNew();
    createBaseTables();
    for (int talk : {1, 2})
        exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (%1, 'T')")
                 .arg(talk));
    // Written before the upgrade, which reads it while adding the column. The section is the one
    // for language 0, which the prompt answers, and the month needs no leading zero: 2001-1-31 is
    // stored as 2001-01-31.
    writeAll(app().GetOutlineDatesPath(), "[OutlineDates-ENG]\r\nNumberTalks=1\r\nTalk1=2001-1-31\r\n");
    usePrompt();
    ASSERT_TRUE(upgrade()) << m_error.toStdString();
    // Talk 1 is the one with a date in the file. The others get 1931-07-26, among them the two
    // fixed talks that the same run adds.
    const QStringList dated{"1|2001-01-31 00:00:00", "2|1931-07-26 00:00:00", "1000|1931-07-26 00:00:00",
                            "9999|1931-07-26 00:00:00"};
    const char* query =
        "SELECT [Talk Number], [Outline Date] FROM [Public Talk Titles] ORDER BY [Talk Number]";
    EXPECT_EQ(rows(query), dated);

    // Later runs leave the column to the user.
    exec("UPDATE [Public Talk Titles] SET [Outline Date]=NULL WHERE [Talk Number]=2");
    ASSERT_TRUE(upgrade()) << m_error.toStdString();
    EXPECT_EQ(rows(query).at(1), QStringLiteral("2|"));
}

TEST_F(SchemaUpgradeTest, ScriptStatementsSplitOutsideLiteralsAndNames) {
    // The semicolons in the comment, the bracketed name and the quoted text end no statement. The
    // comment is dropped, blanks round a statement are trimmed, and the blanks after the last
    // semicolon give no empty statement.
    EXPECT_EQ(CDefaultDatabaseBuilder::SplitStatements("-- note; here\nCREATE TABLE [a;b] ([x] INTEGER);\n"
                                                       "INSERT INTO [a;b] ([x]) VALUES ('1;2') ;  \n"),
              (QStringList{"CREATE TABLE [a;b] ([x] INTEGER)", "INSERT INTO [a;b] ([x]) VALUES ('1;2')"}));
    const QStringList statements =
        CDefaultDatabaseBuilder::SplitStatements(CDefaultDatabaseBuilder::CreationScript());
    // Has to be changed along with the script when a statement is added or taken away.
    EXPECT_EQ(statements.size(), 15);
}

TEST_F(SchemaUpgradeTest, DefaultDatabaseNamesOncePerName) {
    const auto names = CDefaultDatabaseBuilder::DatabaseNames();
    QStringList seen;
    for (const auto& [name, language] : names) {
        EXPECT_FALSE(seen.contains(name)) << name.toStdString();
        seen << name;
        // The name has to be the one the language table gives for that language, so the two
        // sources can't drift apart.
        EXPECT_EQ(CLanguageTable::DefaultDatabaseName(language), name);
    }
    EXPECT_EQ(names.first(), qMakePair(QStringLiteral("English"), 0));
    EXPECT_TRUE(names.contains(qMakePair(QStringLiteral("German"), 2)));
    EXPECT_TRUE(names.contains(qMakePair(QStringLiteral("Chinese Simplified"), 12)));
}

TEST_F(SchemaUpgradeTest, GeneratedDefaultDatabaseOpensWithTheSqliteTool) {
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    ASSERT_FALSE(sqlite.isEmpty()) << "the sqlite3 tool is installed with the build dependencies";
    const QString path = QDir(tempDir()).filePath(QStringLiteral("German.accdb"));
    QString error;
    ASSERT_TRUE(CDefaultDatabaseBuilder::Build(app(), path, 2, error)) << error.toStdString();
    // No .partial file may be left beside the finished database.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".partial")));

    QProcess tool;
    // The result is sorted by talk number, which needs nothing but SQLite itself.
    tool.start(sqlite, {path, "SELECT [Language], [LastTalkNumberUpdate] FROM [Settings];"
                              "SELECT [Talk Number], [Category] FROM [Public Talk Titles] ORDER BY 1;"
                              "SELECT count(*) FROM [Brothers];"});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // The tool writes one line for each row with "|" between the columns. The 2 is the language
    // passed to Build, the two fixed talks follow, and the last line says that there are no
    // brothers yet.
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"2|0", "1000|NS", "9999|NS", "0"}));
    // The indexes of names sort by the program's collation, which the tool lacks.
    CDatabase other;
    other.Open(path);
    sqlite3_stmt* check = nullptr;
    // The check walks the indexes too, so it runs on a connection of the program, where the
    // collation for names is known.
    ASSERT_EQ(sqlite3_prepare_v2(other.GetHandle(), "PRAGMA integrity_check", -1, &check, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    // Comes after the comparison because the text belongs to the statement, and before other
    // closes, since an unfinished statement keeps its connection busy.
    sqlite3_finalize(check);
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(SchemaUpgradeTest, LanguageDialogPresetsThroughSortingAndReturnsTheChoice) {
    CMDBLanguageDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Database Language"));
    // The preset is a language number and not a row. The list is sorted by text, so row and number
    // differ, and accepting without a choice has to give the same 9 back.
    dialog.SetLanguage(9);
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("languageList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentText(), QStringLiteral("Русский (Russian)"));
    EXPECT_NE(list->itemText(0), QStringLiteral("English (English)")); // sorted
    dialog.accept();
    EXPECT_EQ(dialog.GetLanguage(), 9);

    CMDBLanguageDlg other;
    other.SetLanguage(3);
    // Chosen by its text, because the row of a language in the sorted list is not fixed.
    other.findChild<QComboBox*>(QStringLiteral("languageList"))
        ->setCurrentText(CLanguageTable::DisplayName(14));
    other.accept();
    EXPECT_EQ(other.GetLanguage(), 14);
}

TEST_F(SchemaUpgradeTest, DialogPromptAsksModallyAndCancelStoresNothing) {
    for (const bool confirm : {true, false}) {
        // The question blocks in an event loop of its own until the dialog closes, so the answer
        // has to be queued before it is asked. The timer fires inside that loop, when the dialog
        // is the active modal window.
        QTimer::singleShot(0, [confirm] {
            auto* dialog = qobject_cast<CMDBLanguageDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            confirm ? dialog->accept() : dialog->reject();
        });
        CMDBLanguageDlgPrompt prompt;
        int language = 5;
        EXPECT_EQ(prompt.AskDatabaseLanguage(language), confirm);
        // The 5 goes in as the preset. Accepting hands it back unchanged, and cancelling leaves
        // the caller's variable alone, so both cases end with 5 and differ just in the result.
        EXPECT_EQ(language, 5);
    }
}
