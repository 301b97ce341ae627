/*
 * Checks two rewrites of SQL text, the removal of WHERE clauses and the capitalising of keywords,
 * by running tables of input and expected output through them.
 */
#include "SqlRewrite.h"

#include <gtest/gtest.h>

namespace {
// A query nested in the FROM of another, each level with its own WHERE clause.
QString nested(int levels, bool withWhere) {
    QString sql = QStringLiteral("SELECT A FROM U");
    for (int i = 0; i < levels; ++i) {
        // The clause goes on before the wrapping, so it ends up inside the new parentheses and the
        // outermost SELECT has none: one level gives SELECT A FROM (SELECT A FROM U WHERE B=2).
        if (withWhere) sql += QStringLiteral(" WHERE B=2");
        sql = QStringLiteral("SELECT A FROM (") + sql + QLatin1Char(')');
    }
    return sql;
}
} // namespace

// A cut runs from WHERE to the next GROUP BY, ORDER BY or UNION ALL at the same depth, or else to
// the closing parenthesis or the end. A plain UNION does not stop it, so the second SELECT goes
// too.
TEST(SqlRewriteTest, RemoveWhereClauses) {
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {"SELECT * FROM T WHERE A=1 ORDER BY B", "SELECT * FROM T ORDER BY B"},
        {"SELECT A FROM T WHERE A=1 GROUP BY A ORDER BY A", "SELECT A FROM T GROUP BY A ORDER BY A"},
        {"select * from t where a=1", "select * from t"},
        {"SELECT * FROM T\nWHERE A=1", "SELECT * FROM T\nWHERE A=1"}, // a line break is no word boundary here
        {"SELECT * FROM T WHERE X IN (SELECT Y FROM U WHERE Z=1)", "SELECT * FROM T"},
        {"SELECT * FROM (SELECT A FROM U WHERE B=2)", "SELECT * FROM (SELECT A FROM U)"},
        {"SELECT A FROM T WHERE A=1 UNION ALL SELECT A FROM U WHERE A=2",
         "SELECT A FROM T UNION ALL SELECT A FROM U"},
        {"SELECT A FROM T WHERE A=1 UNION SELECT A FROM U WHERE A=2", "SELECT A FROM T"},
        {"  SELECT * FROM T  ", "SELECT * FROM T"},
        {"SELECT * FROM T WHERE (A=1", "SELECT * FROM T"},
        // Upper-casing "ß" gives "SS"; the cuts still fall in the right places.
        {"SELECT * FROM [Home Talks] WHERE [Congregation]='Großstraße' ORDER BY [Last Given]",
         "SELECT * FROM [Home Talks] ORDER BY [Last Given]"},
        {"SELECT [Straße] FROM [Home Talks] WHERE [Straße]='x' ORDER BY [Straße]",
         "SELECT [Straße] FROM [Home Talks] ORDER BY [Straße]"},
        {"SELECT [Maß] FROM T WHERE A=1 UNION ALL SELECT [Maß] FROM U WHERE A=2",
         "SELECT [Maß] FROM T UNION ALL SELECT [Maß] FROM U"},
        {nested(40, true), nested(40, false)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveWhereClauses(c.in).toStdString(), c.out.toStdString());
}

// A word is changed when white space or an end of the text lies on both sides, so "(select" and
// "a,from" stay as they are. Quotes give no protection, and tabs and line breaks are kept.
TEST(SqlRewriteTest, UppercaseSqlKeywords) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"select name from [t] where x like 'a%'", "SELECT name FROM [t] WHERE x LIKE 'a%'"},
        {"(select or a,from", "(select OR a,from"},
        {"'x and y'", "'x AND y'"},
        {"select\t\tx  from\r\nt", "SELECT\t\tx  FROM\r\nt"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UppercaseSqlKeywords(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}
