/*
 * Checks the translation of Access SQL into SQLite's dialect: plain statements, table definitions,
 * date literals and refused input. A plain case is tested twice over: its translation is compared
 * with the expected text, then the same SQL runs on an in-memory database that has the registered
 * functions and a small schema. Definitions are checked through the parts of the returned
 * statement, such as its kind, columns and tables, without being run. A refused statement reports
 * an error state, while a refused date literal gives an empty string.
 */
#include "AccessSqlTranslator.h"
#include "SqlFunctionRegistry.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

// With rows left null the statement must still run, but its result is not compared. An empty
// string stands for an empty result, as when t.Date is read from the empty table t.
struct TranslationCase {
    const char* access;
    const char* sqlite;
    const char* rows = nullptr; // what the engine returns, rows joined by ";", fields by ","
};

// GoogleTest finds this overload through the namespace of its argument, so a failing case shows
// its Access statement instead of raw bytes.
void PrintTo(const TranslationCase& c, std::ostream* os) {
    *os << c.access;
}

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

// The clock reads 2024-03-09 10:00 (TessaryTest).
const char* const kSchema =
    "CREATE TABLE t (a, b, x, top, Name, First, Last, Date);"
    "CREATE TABLE u (b);"
    "CREATE TABLE A (x);"
    "CREATE TABLE B (y);"
    "CREATE TABLE [Settings] (s);"
    "CREATE TABLE [T;U] ([a&b], [#]);"
    "CREATE TABLE [Home Talks] ([id] INTEGER PRIMARY KEY, [Last Given] DATETIME, [Speaker] TEXT, [Notes] "
    "TEXT,"
    " [Talk Number] INTEGER);"
    "INSERT INTO [Home Talks] VALUES (1, '2024-03-02 00:00:00', 'Mark Ellis', NULL, 12);"
    "INSERT INTO [Home Talks] VALUES (2, '2024-03-09 00:00:00', 'Ann Lee', 'Chairman', 14);"
    "INSERT INTO [Home Talks] VALUES (3, '2024-03-16 00:00:00', 'Tom Hall', '', 20);"
    "CREATE TABLE [Away Talks] ([Talk Date] DATETIME, [Brother] TEXT);"
    "INSERT INTO [Away Talks] VALUES ('2024-03-10 00:00:00', 'Sam Ore');"
    "INSERT INTO [Away Talks] VALUES ('2024-03-17 00:00:00', 'Jon Bay');";

// The cases with NOW, Date and time depend on the fixed clock of the base fixture; on the real
// clock their expected rows would be wrong.
class TranslationTest : public TessaryTest, public ::testing::WithParamInterface<TranslationCase> {};

// Each translation also runs on the engine with the layer's functions.
TEST_P(TranslationTest, Translates) {
    const auto st = CAccessSqlTranslator::Translate(QString::fromUtf8(GetParam().access));
    ASSERT_TRUE(st.ok()) << st.error.toStdString();
    EXPECT_EQ(st.kind, CAccessSqlStatement::Kind::Plain);
    // The match is exact down to the spaces, so the doubled space before LIMIT in a UNION case is
    // part of the expected text. TOP n moves to the end of its own SELECT as LIMIT n. A UNION
    // member with TOP is also wrapped in SELECT * FROM (...), because SQLite takes no ORDER BY or
    // LIMIT in front of a UNION.
    EXPECT_EQ(st.sql.toStdString(), GetParam().sqlite);

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    const std::unique_ptr<sqlite3, SqliteCloser> db(raw);
    QString error;
    // The functions must be registered before the statement is prepared, since SQLite resolves
    // names such as AccessConcat at that point.
    ASSERT_TRUE(CSqlFunctionRegistry::Install(raw, error)) << error.toStdString();
    // Tables and columns are looked up at prepare too, which is why the schema also has the odd
    // names, such as [a&b] and top, of cases that compare no rows.
    ASSERT_EQ(sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, st.sql.toUtf8().constData(), -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(raw);
    QStringList rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList fields;
        // A NULL column gives a null pointer and becomes an empty field, so NULL and '' look alike
        // in rows. The case with NULL & NULL therefore asks IS NULL in the SQL itself and expects
        // 1,0.
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            fields << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
        rows << fields.join(QLatin1Char(','));
    }
    EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(raw);
    // This must come before the connection is closed, as sqlite3_close refuses while a statement
    // is open. The check before it is an EXPECT, so a failed query still gets here.
    sqlite3_finalize(stmt);
    // The long UNION ALL case works out as follows: TOP 2 of the home talks by date gives Tom Hall
    // (16 March) and Ann Lee (9 March), TOP 1 of the away talks by name descending gives Sam Ore
    // (10 March), and the final ORDER BY puts Sam between them.
    if (GetParam().rows) {
        EXPECT_EQ(rows.join(QLatin1Char(';')).toStdString(), GetParam().rows);
    }
}

// Arithmetic binds before &: for id 1 with talk number 12, -[id] & [Talk Number] * 2 joins -1 and
// 24 to -124, and [id] - -1 & 'x' gives 2x. A chain of & becomes one AccessConcat call. Left and
// Right are renamed as calls, while LEFT JOIN stays. True and False turn into -1 and 0, and a
// single final semicolon is dropped.
INSTANTIATE_TEST_SUITE_P(
    Dialect, TranslationTest,
    ::testing::Values(
        TranslationCase{"SELECT * FROM [Home Talks] WHERE [Last Given] >= #2024 03 09#",
                        "SELECT * FROM [Home Talks] WHERE [Last Given] >= '2024-03-09 00:00:00'"},
        TranslationCase{"SELECT x FROM t WHERE x = #2024 03 09 14:05:07#",
                        "SELECT x FROM t WHERE x = '2024-03-09 14:05:07'"},
        TranslationCase{"SELECT x FROM t WHERE x = #1931 7 26#",
                        "SELECT x FROM t WHERE x = '1931-07-26 00:00:00'"},
        TranslationCase{"SELECT x FROM t WHERE x = #3/9/2024#",
                        "SELECT x FROM t WHERE x = '2024-03-09 00:00:00'"},
        TranslationCase{"SELECT x FROM t WHERE x = #12/31/2024 11:30 PM#",
                        "SELECT x FROM t WHERE x = '2024-12-31 23:30:00'"},
        TranslationCase{"SELECT x FROM t WHERE x = #2024-03-09#",
                        "SELECT x FROM t WHERE x = '2024-03-09 00:00:00'"},
        // Two-digit years: 00 to 29 are in the 2000s, 30 to 99 in the 1900s.
        TranslationCase{"SELECT #1/1/29#, #1/1/30#", "SELECT '2029-01-01 00:00:00', '1930-01-01 00:00:00'",
                        "2029-01-01 00:00:00,1930-01-01 00:00:00"},
        // Literals and names are left alone.
        TranslationCase{"INSERT INTO [T] ([a]) VALUES ('#1# [x] O''Neil & co')",
                        "INSERT INTO [T] ([a]) VALUES ('#1# [x] O''Neil & co')"},
        TranslationCase{"SELECT [a&b], [#] FROM [T;U]", "SELECT [a&b], [#] FROM [T;U]"},
        TranslationCase{"SELECT \"it's \"\"x\"\"\"", "SELECT 'it''s \"x\"'"},
        TranslationCase{"SELECT [First] & ' ' & [Last] FROM T",
                        "SELECT AccessConcat([First], ' ', [Last]) FROM T"},
        // '&' reads NULL as empty text and binds looser than arithmetic.
        TranslationCase{"SELECT [Speaker] & ' / ' & [Notes] FROM [Home Talks] ORDER BY [id]",
                        "SELECT AccessConcat([Speaker], ' / ', [Notes]) FROM [Home Talks] ORDER BY [id]",
                        "Mark Ellis / ;Ann Lee / Chairman;Tom Hall / "},
        TranslationCase{
            "SELECT (NULL & NULL) IS NULL, (NULL & '') IS NULL, 1 + 2 & 'x', -[id] & [Talk Number] * 2, "
            "[id] - -1 & 'x' FROM [Home Talks] WHERE [id] = 1",
            "SELECT (AccessConcat(NULL, NULL)) IS NULL, (AccessConcat(NULL, '')) IS NULL, "
            "AccessConcat(1 + 2, 'x'), AccessConcat(-[id], [Talk Number] * 2), AccessConcat([id] - -1, 'x') "
            "FROM [Home Talks] WHERE [id] = 1",
            "1,0,3x,-124,2x"},
        TranslationCase{
            "SELECT UCase([Speaker] & 'x') & Mid('abc', 2) FROM [Home Talks] WHERE [Home Talks].[Speaker] "
            "& [Notes] = 'Mark Ellis'",
            "SELECT AccessConcat(UCase(AccessConcat([Speaker], 'x')), Mid('abc', 2)) FROM [Home Talks] "
            "WHERE AccessConcat([Home Talks].[Speaker], [Notes]) = 'Mark Ellis'",
            "MARK ELLISXbc"},
        // NOW, DATE and TIME are calls with or without brackets; as names they stay names.
        TranslationCase{"SELECT [Speaker] FROM [Home Talks] WHERE [Last Given] > NOW",
                        "SELECT [Speaker] FROM [Home Talks] WHERE [Last Given] > NOW()", "Tom Hall"},
        TranslationCase{
            "SELECT [Speaker] FROM [Home Talks] WHERE [Last Given] >= Date ORDER BY [Last Given]",
            "SELECT [Speaker] FROM [Home Talks] WHERE [Last Given] >= Date() ORDER BY [Last Given]",
            "Ann Lee;Tom Hall"},
        TranslationCase{"SELECT time, Now() AS Date", "SELECT time(), Now() AS Date",
                        "1899-12-30 10:00:00,2024-03-09 10:00:00"},
        TranslationCase{"SELECT t.Date FROM t", "SELECT t.Date FROM t", ""},
        TranslationCase{"SELECT TOP 1 * FROM [Settings]", "SELECT * FROM [Settings] LIMIT 1"},
        TranslationCase{"SELECT DISTINCT TOP 5 a FROM t ORDER BY a DESC",
                        "SELECT DISTINCT a FROM t ORDER BY a DESC LIMIT 5"},
        TranslationCase{"SELECT * FROM t WHERE a IN (SELECT TOP 2 b FROM u ORDER BY b) ORDER BY a",
                        "SELECT * FROM t WHERE a IN (SELECT b FROM u ORDER BY b LIMIT 2) ORDER BY a"},
        TranslationCase{
            "SELECT TOP 1 a FROM t ORDER BY a UNION SELECT b FROM u ORDER BY 1",
            "SELECT * FROM (SELECT a FROM t ORDER BY a  LIMIT 1) UNION SELECT b FROM u ORDER BY 1"},
        TranslationCase{"SELECT a FROM t UNION ALL SELECT TOP 3 b FROM u",
                        "SELECT a FROM t UNION ALL SELECT * FROM (SELECT b FROM u LIMIT 3) "},
        // A later member in brackets keeps its own TOP and ORDER BY; the final
        // ORDER BY names the result's column.
        TranslationCase{
            "SELECT TOP 2 [Speaker], [Last Given] FROM [Home Talks] ORDER BY [Last Given] DESC UNION ALL "
            "(SELECT TOP "
            "1 [Brother], [Talk Date] FROM [Away Talks] ORDER BY [Brother] DESC) ORDER BY [Home Talks].[Last "
            "Given] "
            "DESC",
            "SELECT * FROM (SELECT [Speaker], [Last Given] FROM [Home Talks] ORDER BY [Last Given] DESC  "
            "LIMIT 2) "
            "UNION ALL SELECT * FROM (SELECT [Brother], [Talk Date] FROM [Away Talks] ORDER BY [Brother] "
            "DESC LIMIT "
            "1) ORDER BY [Last Given] DESC",
            "Tom Hall,2024-03-16 00:00:00;Sam Ore,2024-03-10 00:00:00;Ann Lee,2024-03-09 00:00:00"},
        TranslationCase{"SELECT top FROM t", "SELECT top FROM t"},
        TranslationCase{"INSERT INTO [A] ([x]) SELECT TOP 2 [y] FROM [B] ORDER BY [y]",
                        "INSERT INTO [A] ([x]) SELECT [y] FROM [B] ORDER BY [y] LIMIT 2"},
        TranslationCase{"SELECT * FROM (SELECT TOP 1 a FROM t) AS x",
                        "SELECT * FROM (SELECT a FROM t LIMIT 1) AS x"},
        TranslationCase{"UPDATE t SET a = True, b = False", "UPDATE t SET a = -1, b = 0"},
        TranslationCase{"SELECT Left([Name], 2), Right(x,1) FROM t LEFT JOIN u ON 1",
                        "SELECT AccessLeft([Name], 2), AccessRight(x,1) FROM t LEFT JOIN u ON 1"},
        TranslationCase{"SELECT 7 Mod 3;", "SELECT 7 % 3"}, TranslationCase{"SELECT 1;  \n", "SELECT 1"}));

struct ErrorCase {
    const char* access;
    const char* state;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.access;
}

class TranslationErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(TranslationErrorTest, Refuses) {
    const auto st = CAccessSqlTranslator::Translate(QString::fromUtf8(GetParam().access));
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(st.errorState.toStdString(), GetParam().state);
}

// 22007 goes with bad dates and 42000 with the rest. Month 13, 30 February, hour 24, minute or
// second 60 and 13:00 PM are refused rather than carried over into the next unit. An unclosed #
// counts as a bad date, an unclosed quote or bracket does not. One final semicolon passes in the
// cases above, but two are refused.
INSTANTIATE_TEST_SUITE_P(
    Dialect, TranslationErrorTest,
    ::testing::Values(ErrorCase{"SELECT 1; DELETE FROM t", "42000"}, ErrorCase{"SELECT 1;;", "42000"},
                      ErrorCase{"SELECT #2024 02 30#", "22007"}, ErrorCase{"SELECT #13/1/2024#", "22007"},
                      ErrorCase{"SELECT #2024 03 09 24:00:00#", "22007"},
                      ErrorCase{"SELECT #2024 03 09 10:60:00#", "22007"},
                      ErrorCase{"SELECT #2024 03 09 10:00:60#", "22007"},
                      ErrorCase{"SELECT #3/9/2024 13:00 PM#", "22007"},
                      ErrorCase{"SELECT #2024 03 09", "22007"}, ErrorCase{"SELECT 'open", "42000"},
                      ErrorCase{"SELECT [open", "42000"}, ErrorCase{"", "42000"},
                      ErrorCase{"DROP TABLE a,", "42000"}, ErrorCase{"ALTER TABLE t ADD a INTEGER,", "42000"},
                      ErrorCase{"ALTER TABLE t ADD", "42000"},
                      ErrorCase{"CREATE TABLE t ([a] INTEGER, )", "42000"},
                      ErrorCase{"CREATE TABLE t ([a] VARCHAR(0))", "42000"},
                      ErrorCase{"SELECT TOP 10 PERCENT * FROM t", "42000"}));

TEST(AccessDdl, CreateTableMapsAccessTypes) {
    const auto st = CAccessSqlTranslator::Translate(
        QStringLiteral("CREATE TABLE [Journal] ([JournalID] Autoincrement,[JournalDateCreate] TIMESTAMP,"
                       "[JournalEntry] VARCHAR(255) NOT NULL,[JournalFlag] BIT)"));
    ASSERT_TRUE(st.ok()) << st.error.toStdString();
    EXPECT_EQ(st.kind, CAccessSqlStatement::Kind::CreateTable);
    EXPECT_EQ(st.table, QStringLiteral("Journal"));
    // SQLite does not enforce the length in VARCHAR(255), so a named CHECK does: 255 characters
    // pass and 256 fail. AUTOINCREMENT is accepted only on an INTEGER PRIMARY KEY, hence the
    // longer form of the first column. A BIT column gets a default of 0, so a row that omits it
    // does not break its NOT NULL.
    EXPECT_EQ(st.sql.toStdString(),
              "CREATE TABLE [Journal] ([JournalID] INTEGER PRIMARY KEY AUTOINCREMENT, [JournalDateCreate] "
              "DATETIME, "
              "[JournalEntry] VARCHAR(255) NOT NULL COLLATE ACCESSTEXT CONSTRAINT [JournalEntry] CHECK "
              "(length([JournalEntry]) <= 255), [JournalFlag] BIT NOT NULL DEFAULT 0)");
    // This is an ASSERT because the next lines index up to 3. The columns keep the order of the
    // statement.
    ASSERT_EQ(st.columns.size(), 4);
    EXPECT_EQ(st.columns[1].triggers.size(), 2); // date form
    EXPECT_EQ(st.columns[3].triggers.size(), 2); // yes/no form
}

// SQLite adds one column per ALTER TABLE and drops one table per DROP TABLE, so the translator
// returns lists that can be run item by item.
TEST(AccessDdl, AlterAddSplitsColumnsAndDropListsTables) {
    const auto add = CAccessSqlTranslator::Translate(QStringLiteral(
        "ALTER TABLE [Public Talk Titles] ADD [Digital Media] BIT, [Exclude] BIT,[Exclude From] TIMESTAMP"));
    ASSERT_TRUE(add.ok());
    EXPECT_EQ(add.kind, CAccessSqlStatement::Kind::AlterAdd);
    ASSERT_EQ(add.columns.size(), 3);
    EXPECT_EQ(add.columns[2].definition, QStringLiteral("[Exclude From] DATETIME"));

    const auto drop =
        CAccessSqlTranslator::Translate(QStringLiteral("DROP TABLE [Hospitality], [WT Conductors]"));
    ASSERT_TRUE(drop.ok());
    EXPECT_EQ(drop.tables, (QStringList{QStringLiteral("Hospitality"), QStringLiteral("WT Conductors")}));
}

// Year-first parts with spaces and month-first parts with slashes are both padded to one fixed
// form, which sorts as text in date order. A time alone gets 1899-12-30, day zero of Access dates.
// An empty result means refusal: 2023 has no 29 February.
TEST(AccessDates, LiteralForms) {
    EXPECT_EQ(CAccessSqlTranslator::ParseDateLiteral(u"2024 3 9"), QStringLiteral("2024-03-09 00:00:00"));
    EXPECT_EQ(CAccessSqlTranslator::ParseDateLiteral(u"2/29/2024"), QStringLiteral("2024-02-29 00:00:00"));
    EXPECT_EQ(CAccessSqlTranslator::ParseDateLiteral(u"10:15"), QStringLiteral("1899-12-30 10:15:00"));
    EXPECT_TRUE(CAccessSqlTranslator::ParseDateLiteral(u"2/29/2023").isEmpty());
    EXPECT_TRUE(CAccessSqlTranslator::ParseDateLiteral(u"someday").isEmpty());
    EXPECT_TRUE(CAccessSqlTranslator::ParseDateLiteral(u"").isEmpty());
}

} // namespace
