#include "AccessSqlTranslator.h"

#include <gtest/gtest.h>

namespace {

struct TranslationCase {
    const char* access;
    const char* sqlite;
};

class TranslationTest : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(TranslationTest, Translates) {
    const auto st = CAccessSqlTranslator::Translate(QString::fromUtf8(GetParam().access));
    ASSERT_TRUE(st.ok()) << st.error.toStdString();
    EXPECT_EQ(st.kind, CAccessSqlStatement::Kind::Plain);
    EXPECT_EQ(st.sql.toStdString(), GetParam().sqlite);
}

INSTANTIATE_TEST_SUITE_P(
    Dialect, TranslationTest,
    ::testing::Values(
        TranslationCase{"SELECT * FROM [Home Talks] WHERE [Last Given] >= #2024 03 09#",
                        "SELECT * FROM [Home Talks] WHERE [Last Given] >= '2024-03-09 00:00:00'"},
        TranslationCase{"SELECT 1 WHERE x = #2024 03 09 14:05:07#",
                        "SELECT 1 WHERE x = '2024-03-09 14:05:07'"},
        TranslationCase{"SELECT 1 WHERE x = #1931 7 26#", "SELECT 1 WHERE x = '1931-07-26 00:00:00'"},
        TranslationCase{"SELECT 1 WHERE x = #3/9/2024#", "SELECT 1 WHERE x = '2024-03-09 00:00:00'"},
        TranslationCase{"SELECT 1 WHERE x = #12/31/2024 11:30 PM#",
                        "SELECT 1 WHERE x = '2024-12-31 23:30:00'"},
        TranslationCase{"SELECT 1 WHERE x = #2024-03-09#", "SELECT 1 WHERE x = '2024-03-09 00:00:00'"},
        // Literals and names are left alone.
        TranslationCase{"INSERT INTO [T] ([a]) VALUES ('#1# [x] O''Neil & co')",
                        "INSERT INTO [T] ([a]) VALUES ('#1# [x] O''Neil & co')"},
        TranslationCase{"SELECT [a&b], [#] FROM [T;U]", "SELECT [a&b], [#] FROM [T;U]"},
        TranslationCase{"SELECT \"it's \"\"x\"\"\"", "SELECT 'it''s \"x\"'"},
        TranslationCase{"SELECT [First] & ' ' & [Last] FROM T", "SELECT [First] || ' ' || [Last] FROM T"},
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

class TranslationErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(TranslationErrorTest, Refuses) {
    const auto st = CAccessSqlTranslator::Translate(QString::fromUtf8(GetParam().access));
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(st.errorState.toStdString(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(
    Dialect, TranslationErrorTest,
    ::testing::Values(ErrorCase{"SELECT 1; DELETE FROM t", "42000"}, ErrorCase{"SELECT 1;;", "42000"},
                      ErrorCase{"SELECT #2024 02 30#", "22007"}, ErrorCase{"SELECT #13/1/2024#", "22007"},
                      ErrorCase{"SELECT #2024 03 09 24:00:00#", "22007"},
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
    EXPECT_EQ(st.sql.toStdString(),
              "CREATE TABLE [Journal] ([JournalID] INTEGER PRIMARY KEY AUTOINCREMENT, [JournalDateCreate] "
              "DATETIME, "
              "[JournalEntry] VARCHAR(255) NOT NULL COLLATE ACCESSTEXT CONSTRAINT [JournalEntry] CHECK "
              "(length([JournalEntry]) <= 255), [JournalFlag] BIT NOT NULL DEFAULT 0)");
    ASSERT_EQ(st.columns.size(), 4);
    EXPECT_EQ(st.columns[1].triggers.size(), 2); // date form
    EXPECT_EQ(st.columns[3].triggers.size(), 2); // yes/no form
}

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

TEST(AccessDates, LiteralForms) {
    EXPECT_EQ(CAccessSqlTranslator::ParseDateLiteral(u"2024 3 9"), QStringLiteral("2024-03-09 00:00:00"));
    EXPECT_EQ(CAccessSqlTranslator::ParseDateLiteral(u"2/29/2024"), QStringLiteral("2024-02-29 00:00:00"));
    EXPECT_EQ(CAccessSqlTranslator::ParseDateLiteral(u"10:15"), QStringLiteral("1899-12-30 10:15:00"));
    EXPECT_TRUE(CAccessSqlTranslator::ParseDateLiteral(u"2/29/2023").isEmpty());
    EXPECT_TRUE(CAccessSqlTranslator::ParseDateLiteral(u"someday").isEmpty());
    EXPECT_TRUE(CAccessSqlTranslator::ParseDateLiteral(u"").isEmpty());
}

} // namespace
