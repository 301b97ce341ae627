/*
 * Runs the SQLite-backed database layer on real files in a temporary folder and compares what it
 * stores, returns and refuses with the Access dialect and ODBC states expected of it. Most tests
 * create and open a file through one fixture, run statements on its shared connection, and flatten
 * a query's rows into one string to compare. The parameterised suites take SQL and expected text
 * from tables of cases. Where the layer's own answers are not proof enough, tests look at the raw
 * engine handle, a second connection or the bytes of the file.
 */
#include "Database.h"
#include "Recordset.h"
#include "StatementReader.h"
#include "TestEnvironment.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <ctime>
#include <functional>
#include <limits>
#include <ostream>
#include <sqlite3.h>
#include <vector>

// GoogleTest finds this through the namespace of QString, the global one, so it must stay outside
// the unnamed namespace below. With it a failed comparison shows readable text in quotes.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The default of createAndOpen: a test that passes no key of its own works on a file protected
// with this one.
const QByteArray kKey = QByteArrayLiteral("s3cret pass");

class DatabaseTest : public TessaryTest {
protected:
    QString path() const { return QDir(tempDir()).filePath(QStringLiteral("Tessary.mdb")); }

    // Create and Open must get the same key. Tests that call this twice close db and remove the
    // old file in between.
    void createAndOpen(const QByteArray& key = kKey) {
        CDatabase::Create(path(), key);
        db.Open(path(), key);
    }

    // Each statement goes in a call of its own, because ExecuteSQL refuses two in one text. The
    // first one that throws ends the list; those before it stay done unless an open transaction is
    // rolled back.
    void exec(std::initializer_list<const char*> statements) {
        for (const char* s : statements)
            db.ExecuteSQL(QString::fromUtf8(s));
    }

    // Rows joined by ";", fields by ",".
    QString rows(const QString& sql, quint32 options = CRecordset::none) {
        // A null field reads as empty text, so "1,,3" may hold either in the middle, and a result
        // without rows looks like one row with a single null. Tests that must tell these apart use
        // GetFieldVariant or GetRecordCount.
        CRecordset rs(&db);
        rs.Open(CRecordset::snapshot, sql, options);
        QStringList out;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QStringList fields;
            for (short i = 0; i < rs.GetODBCFieldCount(); ++i)
                fields << rs.GetFieldValue(i);
            out << fields.join(QLatin1Char(','));
        }
        return out.join(QLatin1Char(';'));
    }

    // Returns the exception by value so that a test can look at its state and text after the call.
    // When nothing is thrown it records a failure and returns an exception made of empty strings,
    // so the test can still go on to its checks. Exceptions of another type pass through.
    static CDBException caught(const std::function<void()>& f) {
        try {
            f();
        } catch (const CDBException& e) {
            return e;
        }
        ADD_FAILURE() << "no exception";
        return CDBException(QString(), QString());
    }

    // GoogleTest builds a new fixture object for each test and each parameter, so no connection is
    // carried over from one test to the next.
    CDatabase db;
};

// One case: the statements run in order on a new database, then the query's rows must equal
// expected in the form rows() gives. The name becomes part of the test's name, so it has to be
// unique within the suite and usable as an identifier.
struct RoundTrip {
    const char* name;
    std::vector<const char*> statements;
    const char* query;
    const char* expected;
};

class DatabaseRoundTripTest : public DatabaseTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(DatabaseRoundTripTest, StoresAndReadsBack) {
    createAndOpen();
    for (const char* s : GetParam().statements)
        db.ExecuteSQL(QString::fromUtf8(s));
    EXPECT_EQ(rows(QString::fromUtf8(GetParam().query)).toStdString(), GetParam().expected);
}

// In TopInUnionMember the first ORDER BY belongs to the first member, so TOP 1 takes 3, the second
// member adds 1, and the last ORDER BY sorts them to "1;3"; SQLite itself refuses an ORDER BY
// before UNION. In the yes/no case [f] reads as 1 while [f] + 0 shows the stored -1, and a row
// inserted without [f] holds 0. The four words of the equality case count as three distinct ones,
// because Äpfel and äpfel are equal. In #3/9/2024# the month comes first.
INSTANTIATE_TEST_SUITE_P(
    AccessDialect, DatabaseRoundTripTest,
    ::testing::Values(
        RoundTrip{"Top",
                  {"CREATE TABLE [T] ([a] INTEGER)", "INSERT INTO [T] ([a]) VALUES (1)",
                   "INSERT INTO [T] ([a]) VALUES (3)", "INSERT INTO [T] ([a]) VALUES (2)"},
                  "SELECT TOP 2 [a] FROM [T] ORDER BY [a] DESC",
                  "3;2"},
        RoundTrip{
            "TopInUnionMember",
            {"CREATE TABLE [T] ([a] INTEGER)", "INSERT INTO [T] ([a]) VALUES (1)",
             "INSERT INTO [T] ([a]) VALUES (3)", "INSERT INTO [T] ([a]) VALUES (2)"},
            "SELECT TOP 1 [a] FROM [T] ORDER BY [a] DESC UNION SELECT [a] FROM [T] WHERE [a] = 1 ORDER BY 1",
            "1;3"},
        RoundTrip{"DateLiteralForms",
                  {"CREATE TABLE [D] ([d] TIMESTAMP)", "INSERT INTO [D] ([d]) VALUES (#2024 03 09#)",
                   "INSERT INTO [D] ([d]) VALUES (#1931 7 26#)",
                   "INSERT INTO [D] ([d]) VALUES (#3/9/2024 10:00:00#)",
                   "INSERT INTO [D] ([d]) VALUES (#2024 03 09 14:05:07#)"},
                  "SELECT [d] FROM [D] ORDER BY [d]",
                  "1931-07-26 00:00:00;2024-03-09 00:00:00;2024-03-09 10:00:00;2024-03-09 14:05:07"},
        RoundTrip{
            "DayBoundaries",
            {"CREATE TABLE [D] ([d] TIMESTAMP, [n] INTEGER)", "INSERT INTO [D] VALUES (#2024 03 09#, 1)",
             "INSERT INTO [D] VALUES (#2024 03 08 23:59:59#, 2)", "INSERT INTO [D] VALUES (#2024 03 10#, 3)"},
            "SELECT [n] FROM [D] WHERE [d] >= #2024 03 09# AND [d] <= #2024 03 09# OR [d] BETWEEN #2024 03 "
            "10# "
            "AND #2024 03 10# ORDER BY [n]",
            "1;3"},
        RoundTrip{"LiteralKeptAsWritten",
                  {"CREATE TABLE [S] ([s] VARCHAR(50))",
                   "INSERT INTO [S] ([s]) VALUES ('a#1# [b] O''Neil & \"c\"')"},
                  "SELECT [s] FROM [S]",
                  "a#1# [b] O'Neil & \"c\""},
        RoundTrip{"Concatenation",
                  {"CREATE TABLE [S] ([a] VARCHAR(5), [b] VARCHAR(5))", "INSERT INTO [S] VALUES ('x', 'y')"},
                  "SELECT [a] & '-' & [b] FROM [S]",
                  "x-y"},
        RoundTrip{"Autoincrement",
                  {"CREATE TABLE [A] ([name] VARCHAR(50) NULL, [id] Autoincrement)",
                   "INSERT INTO [A] ([name]) VALUES ('x')", "INSERT INTO [A] ([name]) VALUES ('y')"},
                  "SELECT [id], [name] FROM [A] ORDER BY [id]",
                  "1,x;2,y"},
        RoundTrip{"YesNoStoredAsMinusOneAndZero",
                  {"CREATE TABLE [B] ([n] INTEGER, [f] BIT)", "INSERT INTO [B] ([n]) VALUES (1)",
                   "INSERT INTO [B] ([n], [f]) VALUES (2, 1)", "INSERT INTO [B] ([n], [f]) VALUES (3, -1)",
                   "INSERT INTO [B] ([n], [f]) VALUES (4, '1')",
                   "INSERT INTO [B] ([n], [f]) VALUES (5, '-1')", "INSERT INTO [B] ([n], [f]) VALUES (6, 0)",
                   "INSERT INTO [B] ([n], [f]) VALUES (7, True)", "UPDATE [B] SET [f] = 1 WHERE [n] = 6"},
                  "SELECT [f], [f] + 0 FROM [B] ORDER BY [n]",
                  "0,0;1,-1;1,-1;1,-1;1,-1;1,-1;1,-1"},
        RoundTrip{"CaseInsensitiveText",
                  {"CREATE TABLE [W] ([s] VARCHAR(20))", "INSERT INTO [W] VALUES ('Zebra')",
                   "INSERT INTO [W] VALUES ('äpfel')", "INSERT INTO [W] VALUES ('Birne')",
                   "INSERT INTO [W] VALUES ('Apfel')"},
                  "SELECT [s] FROM [W] ORDER BY [s]",
                  "Apfel;äpfel;Birne;Zebra"},
        RoundTrip{"CaseInsensitiveEqualityAndLike",
                  {"CREATE TABLE [W] ([s] VARCHAR(20))", "INSERT INTO [W] VALUES ('Äpfel')",
                   "INSERT INTO [W] VALUES ('äpfel')", "INSERT INTO [W] VALUES ('Москва')",
                   "INSERT INTO [W] VALUES ('Αθήνα')"},
                  "SELECT (SELECT count(*) FROM [W] WHERE [s] = 'ÄPFEL'), (SELECT count(*) FROM [W] WHERE "
                  "[s] = 'МОСКВА'), "
                  "(SELECT count(*) FROM [W] WHERE [s] LIKE 'αθή%'), (SELECT count(DISTINCT [s]) FROM [W])",
                  "2,1,1,3"}),
    [](const ::testing::TestParamInfo<RoundTrip>& p) { return std::string(p.param.name); });

// SQLite does not enforce the length in VARCHAR(3), so the layer has to. "abc" is exactly at the
// limit and is kept; "abcd" is one character over and gets 23000, the ODBC state for a broken
// constraint.
TEST_F(DatabaseTest, OverlongTextIsRefused) {
    createAndOpen();
    exec({"CREATE TABLE [V] ([s] VARCHAR(3))", "INSERT INTO [V] VALUES ('abc')"});
    const CDBException e = caught([&] { db.ExecuteSQL(QStringLiteral("INSERT INTO [V] VALUES ('abcd')")); });
    EXPECT_EQ(e.GetState(), QStringLiteral("23000"));
    // The refused row must not be there: just the row with "abc" counts.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [V]")), QStringLiteral("1"));
}

// Dates are kept as text, so they compare and sort rightly only if each has the same form. A
// missing time becomes 00:00:00, a QDate becomes its midnight, and the T between date and time
// becomes a space. Left as written, '2024-03-09' would not equal '2024-03-09 00:00:00' and would
// sort before it.
TEST_F(DatabaseTest, DatesWrittenAsTextOrParametersTakeTheFullForm) {
    createAndOpen();
    exec({"CREATE TABLE [D] ([n] INTEGER, [d] DATETIME)", "INSERT INTO [D] VALUES (1, '2024-03-09')"});
    db.ExecuteSQL(QStringLiteral("INSERT INTO [D] VALUES (?, ?)"), {2, QDate(2024, 3, 10)});
    db.ExecuteSQL(QStringLiteral("INSERT INTO [D] VALUES (?, ?)"),
                  {3, QStringLiteral("2024-03-11T08:30:00")});
    db.ExecuteSQL(QStringLiteral("INSERT INTO [D] VALUES (?, ?)"),
                  {4, QStringLiteral("2024-02-29 23:59:59")});
    EXPECT_EQ(
        rows(QStringLiteral("SELECT [d] FROM [D] ORDER BY [n]")),
        QStringLiteral("2024-03-09 00:00:00;2024-03-10 00:00:00;2024-03-11 08:30:00;2024-02-29 23:59:59"));
}

// The value is pasted into the statement as it stands, so text brings its own quotes and a date
// literal its own # signs. A null parameter means that nothing is bound.
struct RefusedDate {
    const char* name;
    const char* value; // SQL text, or a "?" bound to parameter
    const char* parameter;
    const char* state;
};

class DatabaseRefusedDateTest : public DatabaseTest, public ::testing::WithParamInterface<RefusedDate> {};

// Both ways of writing a date are tried with the same value and must fail with the same state. The
// UPDATE has no WHERE, so had it gone through, the row stored at the start would show it; the last
// check finds that row unchanged and no row 2 beside it.
TEST_P(DatabaseRefusedDateTest, IsNotStoredByInsertNorUpdate) {
    createAndOpen(QByteArray());
    exec({"CREATE TABLE [D] ([n] INTEGER, [d] DATETIME)", "INSERT INTO [D] VALUES (1, #2024 03 09#)"});
    const QVariantList parameters =
        GetParam().parameter ? QVariantList{QString::fromUtf8(GetParam().parameter)} : QVariantList{};
    const QString value = QString::fromUtf8(GetParam().value);
    EXPECT_EQ(caught([&] {
                  db.ExecuteSQL(QStringLiteral("INSERT INTO [D] VALUES (2, %1)").arg(value), parameters);
              }).GetState(),
              QLatin1String(GetParam().state));
    EXPECT_EQ(caught([&] {
                  db.ExecuteSQL(QStringLiteral("UPDATE [D] SET [d] = %1").arg(value), parameters);
              }).GetState(),
              QLatin1String(GetParam().state));
    EXPECT_EQ(rows(QStringLiteral("SELECT [n], [d] FROM [D]")), QStringLiteral("1,2024-03-09 00:00:00"));
}

// Text that is no date gives 22018, whether written in the statement or bound, while an impossible
// day between # signs gives 22007. The days are chosen just past an edge: 2024 is a leap year, so
// 30 February is the first day too many, whereas in 2023 the 29th already is. The name
// DayPastMonthBound refers to a bound parameter.
INSTANTIATE_TEST_SUITE_P(
    Dates, DatabaseRefusedDateTest,
    ::testing::Values(RefusedDate{"Word", "'soon'", nullptr, "22018"},
                      RefusedDate{"DayPastFebruary", "'2024-02-30'", nullptr, "22018"},
                      RefusedDate{"NoLeapDay", "'2023-02-29'", nullptr, "22018"},
                      RefusedDate{"DayPastAprilWithTime", "'2024-04-31 10:00:00'", nullptr, "22018"},
                      RefusedDate{"DayPastMonthBound", "?", "2024-02-30 00:00:00", "22018"},
                      RefusedDate{"MonthThirteen", "'2024-13-01'", nullptr, "22018"},
                      RefusedDate{"HourTwentyFive", "'2024-03-09 25:00:00'", nullptr, "22018"},
                      RefusedDate{"LiteralOfNoLeapDay", "#2023 02 29#", nullptr, "22007"}),
    [](const ::testing::TestParamInfo<RefusedDate>& p) { return std::string(p.param.name); });

// The same value is bound twice, first to store it and then to find it, so it must be converted in
// the same way both times.
struct BoundValue {
    const char* name;
    const char* columnType;
    QVariant value;
    const char* text; // as the record set reads it back
};

class DatabaseBoundValueTest : public DatabaseTest, public ::testing::WithParamInterface<BoundValue> {};

// A bound true has to match a yes/no column that stores -1, not 1, so the search fails if the
// parameter is compared as a plain 1. For 1.0 / 3 the text shows fifteen digits, yet the row must
// still be found with the full double. A date has to be found by the midnight text it was stored
// as.
TEST_P(DatabaseBoundValueTest, IsStoredReadAsTextAndFoundByWhere) {
    createAndOpen(QByteArray());
    db.ExecuteSQL(
        QStringLiteral("CREATE TABLE [V] ([n] INTEGER, [v] %1)").arg(QLatin1String(GetParam().columnType)));
    db.ExecuteSQL(QStringLiteral("INSERT INTO [V] VALUES (1, ?)"), {GetParam().value});
    EXPECT_EQ(rows(QStringLiteral("SELECT [v] FROM [V]")), QLatin1String(GetParam().text));
    CRecordset found(&db);
    found.Open(CRecordset::snapshot, QStringLiteral("SELECT [n] FROM [V] WHERE [v] = ?"),
               CRecordset::readOnly, {GetParam().value});
    EXPECT_EQ(found.GetRecordCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, DatabaseBoundValueTest,
    ::testing::Values(
        BoundValue{"TrueInYesNo", "BIT", QVariant(true), "1"},
        BoundValue{"FalseInYesNo", "BIT", QVariant(false), "0"},
        BoundValue{"DoubleKeepsFifteenDigits", "DOUBLE", QVariant(1234567.5), "1234567.5"},
        BoundValue{"DoubleRoundedToFifteenDigits", "DOUBLE", QVariant(1.0 / 3), "0.333333333333333"},
        BoundValue{"DateAtMidnight", "DATETIME", QVariant(QDate(2024, 2, 29)), "2024-02-29 00:00:00"}),
    [](const ::testing::TestParamInfo<BoundValue>& p) { return std::string(p.param.name); });

// The parser takes "yyyy-MM-dd", alone or followed by one space and "HH:mm:ss", with each number
// at full width and the day real in the calendar. Hour 24, a T as separator and a time without
// seconds are refused. "+024-03-09" has the right length, but its sign is not a digit; a plain
// number conversion would let it through as the year 24.
TEST(DatabaseDateText, ReadsTheStoredFormOnly) {
    const struct {
        const char* text;
        const char* read; // ISO date and time, empty when refused
    } cases[] = {
        {"2024-03-09 14:05:07", "2024-03-09T14:05:07"},
        {"2024-02-29", "2024-02-29T00:00:00"},
        {"2024-03-31 02:30:00", "2024-03-31T02:30:00"}, // an hour some local clocks skip
        {"0100-01-01 23:59:59", "0100-01-01T23:59:59"},
        {"2024-02-30", ""},
        {"2023-02-29 00:00:00", ""},
        {"2024-04-31 10:00:00", ""},
        {"2024-13-01", ""},
        {"2024-03-09 24:00:00", ""},
        {"2024-03-09 10:60:00", ""},
        {"2024-03-09T14:05:07", ""},
        {"2024-3-9", ""},
        {"2024-03-09 14:05", ""},
        {"2024-03-0x", ""},
        {"+024-03-09", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Both outputs start with values that no case uses, so a refusal that had already written
        // one of them would show. After a refusal the pair must still read 1999-01-01T01:02:03.
        QDate date(1999, 1, 1);
        QTime time(1, 2, 3);
        const bool read = CDatabase::ParseDateText(QString::fromLatin1(c.text), date, time);
        EXPECT_EQ(read, *c.read != 0) << c.text;
        EXPECT_EQ(QDateTime(date, time).toString(Qt::ISODate),
                  read ? QLatin1String(c.read) : QLatin1String("1999-01-01T01:02:03"))
            << c.text;
    }
}

TEST_F(DatabaseTest, StatementsRunAgainArePreparedOnceAndFollowTheSchema) {
    createAndOpen(QByteArray());
    exec({"CREATE TABLE [T] ([id] INTEGER, [s] VARCHAR(5))"});
    const QString insert = QStringLiteral("INSERT INTO [T] ([id], [s]) VALUES (?, ?)");
    // Walks the prepared statements of the connection through the engine and counts those whose
    // text begins with INSERT. Other kept statements, such as those the layer may need for itself,
    // do not disturb the number.
    const auto kept = [&] {
        int n = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(db.GetHandle(), nullptr); s;
             s = sqlite3_next_stmt(db.GetHandle(), s))
            n += QString::fromUtf8(sqlite3_sql(s)).startsWith(QLatin1String("INSERT"));
        return n;
    };
    // Twenty runs of one text with different values must leave one prepared statement, not twenty.
    for (int i = 0; i < 20; ++i)
        db.ExecuteSQL(insert, {i, QStringLiteral("x")});
    EXPECT_EQ(kept(), 1);
    // "longer" has six characters for a VARCHAR(5), so the kept statement fails while running. It
    // must be reset afterwards, or the next insert could not bind its values.
    EXPECT_EQ(caught([&] {
                  db.ExecuteSQL(insert, {20, QStringLiteral("longer")});
              }).GetState(),
              QStringLiteral("23000"));
    db.ExecuteSQL(insert, {21, QStringLiteral("y")}); // a failed run leaves it ready

    // Another connection can take the file: a kept statement holds no lock.
    sqlite3* other = nullptr;
    sqlite3_open_v2(QFile::encodeName(path()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
    // BEGIN EXCLUSIVE returns SQLITE_BUSY while another connection holds even a shared lock on the
    // file. A statement that was stepped and not reset could keep such a lock.
    EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(other);

    // The same text on a table made anew follows the new table's rules.
    exec({"DROP TABLE [T]", "CREATE TABLE [T] ([id] INTEGER, [s] VARCHAR(1))"});
    // "xy" fits the VARCHAR(5) the statement was first prepared for and is too long for the
    // VARCHAR(1) of the new table. The refusal shows that the new limit applies, and the "z" after
    // it shows that the text still works.
    EXPECT_EQ(caught([&] {
                  db.ExecuteSQL(insert, {1, QStringLiteral("xy")});
              }).GetState(),
              QStringLiteral("23000"));
    db.ExecuteSQL(insert, {2, QStringLiteral("z")});
    EXPECT_EQ(rows(QStringLiteral("SELECT [id], [s] FROM [T]")), QStringLiteral("2,z"));
    exec({"DROP TABLE [T]"});
    // With the table gone, the same text must report the missing table, 42S02, instead of running
    // on what was prepared earlier.
    EXPECT_EQ(caught([&] {
                  db.ExecuteSQL(insert, {3, QStringLiteral("z")});
              }).GetState(),
              QStringLiteral("42S02"));
}

// 42S01 is the ODBC state for a table that exists already and 42S21 the one for a column. Each
// must be found both in the native state text and in the message, so a caller can search either of
// them.
TEST_F(DatabaseTest, AlreadyExistsCarriesOdbcStates) {
    createAndOpen();
    exec({"CREATE TABLE [Settings] ([Language] INTEGER, [LastTalkNumberUpdate] VARCHAR(100) NULL)"});
    const CDBException table = caught([&] { exec({"CREATE TABLE [Settings] ([Language] INTEGER)"}); });
    EXPECT_TRUE(table.m_strStateNativeOrigin.contains(QLatin1String("42S01")));
    EXPECT_TRUE(table.m_strError.contains(QLatin1String("42S01")));
    const CDBException column = caught([&] { exec({"ALTER TABLE [Settings] ADD [Language] INTEGER"}); });
    EXPECT_TRUE(column.m_strStateNativeOrigin.contains(QLatin1String("42S21")));
    EXPECT_TRUE(column.m_strError.contains(QLatin1String("42S21")));
}

// One ALTER names three columns, of which the first exists. The call still throws 42S21, but only
// after the other two have been added, so a caller that ignores this state ends up with the
// complete table. The row inserted earlier reads 0 in the new BIT column, not null.
TEST_F(DatabaseTest, MultiColumnAddGoesOnPastAnExistingColumn) {
    createAndOpen();
    exec({"CREATE TABLE [Brothers] ([BrotherID] Autoincrement, [BrotherName] VARCHAR(50) NOT NULL)",
          "INSERT INTO [Brothers] ([BrotherName]) VALUES ('A')"});
    const CDBException e = caught([&] {
        exec({"ALTER TABLE [Brothers] ADD [BrotherName] VARCHAR(50), [BrotherHost] BIT, [Since] TIMESTAMP"});
    });
    EXPECT_EQ(e.GetState(), QStringLiteral("42S21"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [BrotherHost] FROM [Brothers]")), QStringLiteral("0"));
    // The table is asked for as "brothers" though it was created as Brothers: the lookup ignores
    // case, while the column names come back as declared. The numbers follow the declared types: 4
    // for Autoincrement, -9 for VARCHAR, -7 for BIT and 11 for TIMESTAMP.
    QStringList names;
    for (const CDBColumnInfo& c : db.GetColumns(QStringLiteral("brothers")))
        names << c.name + QLatin1Char(':') + QString::number(c.sqlType);
    EXPECT_EQ(names.join(QLatin1Char(' ')),
              QStringLiteral("BrotherID:4 BrotherName:-9 BrotherHost:-7 Since:11"));
}

// SQLite drops one table per statement, so a list needs several steps that must succeed or fail
// together. [Chairmen] does not exist and stands second, so by then [Hospitality] may already be
// dropped; it has to be back after the error.
TEST_F(DatabaseTest, DropListIsOneUnit) {
    createAndOpen();
    exec({"CREATE TABLE [Hospitality] ([name] VARCHAR(50) NULL, [id] Autoincrement)",
          "CREATE TABLE [WT Conductors] ([Conductor] VARCHAR(50) NULL, [id] Autoincrement)"});
    EXPECT_EQ(caught([&] { exec({"DROP TABLE [Hospitality], [Chairmen], [WT Conductors]"}); }).GetState(),
              QStringLiteral("42S02"));
    EXPECT_EQ(db.GetTableNames(),
              (QStringList{QStringLiteral("Hospitality"), QStringLiteral("WT Conductors")}));
    exec({"DROP TABLE [Hospitality], [WT Conductors]"});
    EXPECT_TRUE(db.GetTableNames().isEmpty()); // sqlite_sequence is not listed
}

// The inner rollback takes away 2 and leaves 1. The second inner transaction is committed, but
// that only hands its 3 to the outer one, so the outer rollback removes 1 and 3 and the table ends
// empty.
TEST_F(DatabaseTest, NestedTransactionsRollBack) {
    createAndOpen();
    exec({"CREATE TABLE [T] ([a] INTEGER)"});
    ASSERT_TRUE(db.BeginTrans());
    exec({"INSERT INTO [T] VALUES (1)"});
    ASSERT_TRUE(db.BeginTrans());
    exec({"INSERT INTO [T] VALUES (2)"});
    ASSERT_TRUE(db.Rollback());
    EXPECT_EQ(rows(QStringLiteral("SELECT [a] FROM [T]")), QStringLiteral("1"));
    ASSERT_TRUE(db.BeginTrans());
    exec({"INSERT INTO [T] VALUES (3)"});
    ASSERT_TRUE(db.CommitTrans());
    ASSERT_TRUE(db.Rollback());
    EXPECT_EQ(db.GetTransactionDepth(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [T]")), QStringLiteral("0"));
    // With no transaction open, CommitTrans reports false and does not throw.
    EXPECT_FALSE(db.CommitTrans());
}

// Runs once without a key and once with one. Close is called first because the second pass starts
// with the file of the first pass still open.
TEST_F(DatabaseTest, RolledBackTransactionLeavesTheFileByteForByte) {
    for (const QByteArray& key : {QByteArray(), kKey}) {
        SCOPED_TRACE(key.isEmpty() ? "plain" : "encrypted");
        db.Close();
        QFile::remove(path());
        createAndOpen(key);
        exec({"CREATE TABLE [T] ([a] INTEGER)", "INSERT INTO [T] VALUES (1)"});
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Read while the connection is open but outside a transaction, so these bytes hold
        // everything committed up to here.
        const QByteArray before = file.readAll();
        file.close();
        ASSERT_TRUE(db.BeginTrans());
        // A changed row and a changed schema are both pending, and the nested transaction below is
        // even committed. None of it may reach the file, because the outermost transaction
        // decides.
        exec({"INSERT INTO [T] VALUES (2)", "ALTER TABLE [T] ADD [b] INTEGER"});
        ASSERT_TRUE(db.BeginTrans());
        exec({"INSERT INTO [T] ([a]) VALUES (3)"});
        ASSERT_TRUE(db.CommitTrans());
        ASSERT_TRUE(db.Rollback());
        EXPECT_EQ(db.GetTransactionDepth(), 0);
        // "SELECT *" gives a single field, so the column [b] is gone along with the rows 2 and 3.
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [T]")), QStringLiteral("1"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // SQLite raises a counter in the file header with each commit that writes. Writing the
        // changes and undoing them afterwards would therefore differ here even if the tables
        // looked the same. The comparison stands inside EXPECT_TRUE so that a failure does not
        // print the whole file.
        EXPECT_TRUE(file.readAll() == before); // the change counter too
        file.close();
    }
}

// How a step or a transaction can fail on its way; after each the layer's
// transaction depth matches the engine's and later writes are kept.
struct TransactionFailure {
    const char* name;
    int outerTransactions;
    // Makes the next statement fail; returns what ends the obstacle.
    std::function<std::function<void()>(sqlite3*, const QString& path)> arrange;
    const char* statement;
    // The depth right after the failure: the outer transactions are still open when just the
    // statement failed, and it is 0 when the engine has ended them all.
    int depthAfter;
    const char* kept; // after one write before the failure and two after it
};

class DatabaseFailedStepTest : public DatabaseTest,
                               public ::testing::WithParamInterface<TransactionFailure> {};

// The value 5 is written before the failure, inside the outer transactions if the case has some,
// and 7 and 8 after it. If the layer still believed in a transaction the engine had ended, or left
// one open without knowing, the later writes would fail or be lost on closing.
TEST_P(DatabaseFailedStepTest, LeavesNoTransactionOpenAndLosesNoLaterWrite) {
    createAndOpen(QByteArray());
    exec({"CREATE TABLE [T] ([a] INTEGER)"});
    // Limits the wait for a lock to 20 milliseconds, so a commit blocked by the reader fails
    // quickly. It is set on the open connection, so it has to follow createAndOpen.
    sqlite3_busy_timeout(db.GetHandle(), 20);
    for (int i = 0; i < GetParam().outerTransactions; ++i)
        ASSERT_TRUE(db.BeginTrans());
    exec({"INSERT INTO [T] VALUES (5)"});
    const std::function<void()> release = GetParam().arrange(db.GetHandle(), path());
    EXPECT_THROW(db.ExecuteSQL(QString::fromUtf8(GetParam().statement)), CDBException);
    // The obstacle must go before anything else is written, since it would make the inserts of 7
    // and 8 fail as well.
    release();
    EXPECT_EQ(db.GetTransactionDepth(), GetParam().depthAfter);
    // The engine is in autocommit mode exactly when it has no transaction open, so this compares
    // its view with the depth the layer counts.
    EXPECT_EQ(sqlite3_get_autocommit(db.GetHandle()) != 0, GetParam().depthAfter == 0);
    // Commits whatever outer transactions survived, which is how 5 is kept in the cases that start
    // inside one. Table [D] is looked for afterwards, because a half-finished CREATE would come to
    // light with this commit.
    while (db.GetTransactionDepth() > 0)
        ASSERT_TRUE(db.CommitTrans());
    EXPECT_FALSE(db.GetTableNames().contains(QStringLiteral("D")));

    exec({"INSERT INTO [T] VALUES (7)"});
    ASSERT_TRUE(db.BeginTrans());
    exec({"INSERT INTO [T] VALUES (8)"});
    ASSERT_TRUE(db.CommitTrans());
    EXPECT_EQ(db.GetTransactionDepth(), 0);
    // Reopening the file shows what was really written, not what the old connection could still
    // see in an open transaction.
    db.Close();
    db.Open(path());
    EXPECT_EQ(rows(QStringLiteral("SELECT [a] FROM [T] ORDER BY [a]")), QString::fromUtf8(GetParam().kept));
}

// Another connection reads, so the engine cannot commit.
std::function<void()> holdReadLock(sqlite3*, const QString& path) {
    // BEGIN alone takes no lock; the SELECT takes a shared one, and the open transaction keeps it
    // until COMMIT. A writer can still begin its changes but cannot get the exclusive lock it
    // needs to commit them.
    sqlite3* reader = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &reader, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    // The connection pointer is captured by value, since the local variable is gone when the test
    // calls this.
    return [reader] {
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(reader);
    };
}

// The engine rolls back the whole transaction by itself, as on a full disk.
std::function<void()> rollBackEverything(sqlite3* db, const QString&) {
    // RAISE(ROLLBACK) ends the whole transaction, however deeply nested, and not just the
    // statement. If the trigger was made inside that transaction, it is rolled back too and the
    // later DROP finds nothing, so its result is not checked. Made outside one, it stays and must
    // be dropped before the next insert.
    sqlite3_exec(db,
                 "CREATE TEMP TRIGGER [Stop] BEFORE INSERT ON [T] BEGIN SELECT RAISE(ROLLBACK, 'full'); END",
                 nullptr, nullptr, nullptr);
    return [db] { sqlite3_exec(db, "DROP TRIGGER [Stop]", nullptr, nullptr, nullptr); };
}

// For statements that fail by themselves and need no obstacle.
std::function<void()> nothing(sqlite3*, const QString&) {
    return [] {};
}

// A duplicate column and a missing table fail one statement only, so depths 1 and 2 stay and 5 is
// committed later. [T] stands before [Missing] in the DROP list and must still exist afterwards.
// When the engine rolls back, two open transactions end at once and 5 is lost with them, giving
// "7;8"; with none open, 5 was already committed and the result is "5;7;8".
INSTANTIATE_TEST_SUITE_P(
    Transactions, DatabaseFailedStepTest,
    ::testing::Values(TransactionFailure{"StepCannotCommitForAReader", 0, holdReadLock,
                                         "CREATE TABLE [D] ([d] TIMESTAMP, [b] BIT)", 0, "5;7;8"},
                      TransactionFailure{"StepFailsInsideATransaction", 1, nothing,
                                         "CREATE TABLE [D] ([d] TIMESTAMP, [d] BIT)", 1, "5;7;8"},
                      TransactionFailure{"StepFailsInsideNestedTransactions", 2, nothing,
                                         "DROP TABLE [T], [Missing]", 2, "5;7;8"},
                      TransactionFailure{"EngineRollsBackTheTransaction", 2, rollBackEverything,
                                         "INSERT INTO [T] VALUES (1)", 0, "7;8"},
                      TransactionFailure{"EngineRollsBackOutsideATransaction", 0, rollBackEverything,
                                         "INSERT INTO [T] VALUES (1)", 0, "5;7;8"}),
    [](const ::testing::TestParamInfo<TransactionFailure>& p) { return std::string(p.param.name); });

// A semicolon at the end is accepted, but text after it is refused before any of it runs. Had the
// first INSERT run, the count would be 2; had both run, it would be 0.
TEST_F(DatabaseTest, OneStatementPerCall) {
    createAndOpen();
    exec({"CREATE TABLE [T] ([a] INTEGER)", "INSERT INTO [T] VALUES (1);"});
    EXPECT_EQ(caught([&] { exec({"INSERT INTO [T] VALUES (2); DELETE FROM [T]"}); }).GetState(),
              QStringLiteral("42000"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [T]")), QStringLiteral("1"));
}

TEST_F(DatabaseTest, ScriptConnectionOnlyReads) {
    createAndOpen();
    exec({"CREATE TABLE [T] ([a] INTEGER)", "INSERT INTO [T] VALUES (1)"});
    EXPECT_EQ(rows(QStringLiteral("SELECT [a] FROM [T]"), CRecordset::useScriptConnection),
              QStringLiteral("1"));
    // Besides plain writes, the list has statements that would get round a read-only rule:
    // attaching another file, turning SQLite's query_only setting off, and opening a transaction.
    for (const char* sql : {"DELETE FROM [T]", "UPDATE [T] SET [a] = 2", "DROP TABLE [T]",
                            "ATTACH DATABASE 'x.db' AS x", "PRAGMA query_only = 0", "BEGIN"}) {
        EXPECT_THROW(rows(QString::fromUtf8(sql), CRecordset::useScriptConnection), CDBException) << sql;
    }
    sqlite3* script = db.GetScriptHandle();
    // The raw handle is used without the record set in between, so the refusal has to come from
    // the connection itself and not just from a check of the SQL text.
    EXPECT_NE(sqlite3_exec(script, "DELETE FROM [T]", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(rows(QStringLiteral("SELECT [a] FROM [T]")), QStringLiteral("1"));
}

// The writer is closed before the bytes are read, so the file is complete. An SQLite file without
// encryption begins with "SQLite format 3" and holds short text readably; neither may be found
// here.
TEST_F(DatabaseTest, PasswordProtectedFile) {
    CDatabase::Create(path(), kKey);
    CDatabase writer;
    writer.Open(path(), kKey);
    writer.ExecuteSQL(QStringLiteral("CREATE TABLE [T] ([a] VARCHAR(10))"));
    writer.ExecuteSQL(QStringLiteral("INSERT INTO [T] VALUES ('secret')"));
    writer.Close();

    const QByteArray bytes = readAll(path());
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("secret"));

    db.Open(path(), kKey);
    EXPECT_FALSE(db.KeyWasIgnored());
    EXPECT_EQ(rows(QStringLiteral("SELECT [a] FROM [T]")), QStringLiteral("secret"));
    db.Close();
    EXPECT_FALSE(db.IsOpen());

    // A failed Open must leave the object closed, which lets the same db be tried again at once,
    // here without a key. The message has to name the password, so that a user knows what to
    // correct.
    const CDBException wrong = caught([&] { db.Open(path(), "wrong"); });
    EXPECT_TRUE(wrong.m_strError.contains(QLatin1String("password")));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_THROW(db.Open(path()), CDBException);
    EXPECT_FALSE(db.IsOpen());
}

// A key given for a file that is not encrypted is no error: the file opens and KeyWasIgnored
// reports it. Opening again without a key must clear that answer. The header is compared with its
// closing zero byte, which QByteArrayLiteral keeps as part of the array.
TEST_F(DatabaseTest, PlainFileOpensWhateverKeyIsStored) {
    CDatabase::Create(path());
    EXPECT_TRUE(readAll(path()).startsWith(QByteArrayLiteral("SQLite format 3\0")));
    db.Open(path(), kKey);
    EXPECT_TRUE(db.KeyWasIgnored());
    db.Close();
    db.Open(path());
    EXPECT_FALSE(db.KeyWasIgnored());
}

struct BadFile {
    const char* name;
    QByteArray content;
    const char* reason;
};

class DatabaseBadFileTest : public DatabaseTest, public ::testing::WithParamInterface<BadFile> {};

// A key is passed for each file, so the reason has to come from the content and not from a missing
// key. After the error db must be closed.
TEST_P(DatabaseBadFileTest, FailsWithAClearReason) {
    writeAll(path(), GetParam().content);
    const CDBException e = caught([&] { db.Open(path(), kKey); });
    EXPECT_TRUE(e.GetMessage().contains(QLatin1String(GetParam().reason))) << e.m_strError.toStdString();
    EXPECT_FALSE(db.IsOpen());
}

// The text file has 25 bytes, which cannot be whole pages, and the empty file has a reason of its
// own. The Access headers begin with a zero byte, so their length, 4 + 15 = 19, is given
// explicitly; a plain C string would end at once. The noise passes the size check and has no known
// header, so it cannot be told from a file encrypted with another key.
INSTANTIATE_TEST_SUITE_P(
    Header, DatabaseBadFileTest,
    ::testing::Values(BadFile{"TextFile", QByteArrayLiteral("This is not a database.\r\n"),
                              "not a whole number of pages"},
                      BadFile{"Empty", QByteArray(), "empty"},
                      BadFile{"Jet", QByteArray("\0\1\0\0Standard Jet DB", 19) + QByteArray(2048 - 19, '\0'),
                              "Microsoft Access"},
                      BadFile{"Ace", QByteArray("\0\1\0\0Standard ACE DB", 19) + QByteArray(4096 - 19, 'x'),
                              "Microsoft Access"},
                      BadFile{"Noise", QByteArray(1024, 'x'), "password is not correct"}),
    [](const ::testing::TestParamInfo<BadFile>& p) { return std::string(p.param.name); });

// SQLite can create a file when it opens one that is missing. Here that would hide a wrong path
// behind an empty database.
TEST_F(DatabaseTest, MissingFileIsNotCreated) {
    EXPECT_THROW(db.Open(path()), CDBException);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(DatabaseTest, RecordsetReadsLikeOdbc) {
    createAndOpen(QByteArray());
    exec({"CREATE TABLE [Home Talks] ([id] Autoincrement, [Last Given] TIMESTAMP, [Talk Number] INTEGER, "
          "[Speaker] VARCHAR(50), [Tentative] BIT)",
          "CREATE TABLE [Public Talk Titles] ([id] Autoincrement, [Talk Number] INTEGER, [Theme] "
          "VARCHAR(100))",
          "INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (7, 'Seven')",
          "INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (8, 'Eight')",
          "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Tentative]) VALUES (#2024 03 "
          "09#, 8, NULL, -1)",
          "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker]) VALUES (#2024 03 16#, 7, 'B')"});

    CRecordset rs(&db);
    // The join gives 5 + 3 = 8 columns, with [id] and [Talk Number] appearing twice. The order by
    // date puts talk 8 first, so the first row pairs home talk 1 with title 2, "Eight".
    rs.Open(CRecordset::snapshot,
            QStringLiteral(
                "SELECT * FROM [Home Talks] INNER JOIN [Public Talk Titles] ON [Home Talks].[Talk Number] = "
                "[Public Talk Titles].[Talk Number] ORDER BY [Last Given]"),
            CRecordset::readOnly);
    EXPECT_EQ(rs.GetRecordCount(), 2);
    EXPECT_EQ(rs.GetODBCFieldCount(), 8);
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("id")), QStringLiteral("1")); // the first of the two [id]
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Last Given")), QStringLiteral("2024-03-09 00:00:00"));
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Speaker")), QString());
    // The text form cannot tell null from empty; the variant can.
    EXPECT_TRUE(rs.GetFieldVariant(QStringLiteral("Speaker")).isNull());
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Tentative")), QStringLiteral("1"));
    EXPECT_EQ(rs.GetFieldVariant(QStringLiteral("Tentative")), QVariant(true));
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Theme")), QStringLiteral("Eight"));
    // Read in column order up to the second [id]: still the first one.
    for (const char* name : {"id", "Last Given", "Talk Number", "Speaker", "Tentative"})
        rs.GetFieldValue(QString::fromUtf8(name));
    // The field after [Tentative] is the [id] of the titles table, which holds 2 in this row. A
    // name search that went on from the last field read would return that one.
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("id")), QStringLiteral("1"));
    // Field names are matched with their exact case. Reading by a wrong name throws, while asking
    // for its index gives -1.
    EXPECT_THROW(rs.GetFieldValue(QStringLiteral("theme")), CDBException);
    EXPECT_EQ(rs.GetFieldIndexByName(QStringLiteral("THEME")), -1);
    // A join has no single table to name, so the name stays empty.
    EXPECT_TRUE(rs.GetTableName().isEmpty());

    std::vector<std::pair<QString, int>> types;
    for (short i = 0; i < rs.GetODBCFieldCount(); ++i) {
        CODBCFieldInfo info;
        rs.GetODBCFieldInfo(i, info);
        types.emplace_back(info.m_strName, info.m_nSQLType);
    }
    // The type comes from the column's declaration: [Tentative] stays -7 and [Last Given] 11
    // although SQLite has no storage class for yes/no values or dates.
    EXPECT_EQ(types[1], std::make_pair(QStringLiteral("Last Given"), 11));
    EXPECT_EQ(types[2], std::make_pair(QStringLiteral("Talk Number"), 4));
    EXPECT_EQ(types[3], std::make_pair(QStringLiteral("Speaker"), -9));
    EXPECT_EQ(types[4], std::make_pair(QStringLiteral("Tentative"), -7));
    CODBCFieldInfo missing;
    EXPECT_THROW(rs.GetODBCFieldInfo(QStringLiteral("Nope"), missing), CDBException);

    // Scripts count by moving to the end and come back.
    rs.MoveLast();
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Speaker")), QStringLiteral("B"));
    // Stepping off the last row is allowed once and leads to the end position. There both a
    // further MoveNext and reading a field throw.
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_THROW(rs.MoveNext(), CDBException);
    EXPECT_THROW(rs.GetFieldValue(short(0)), CDBException);
    // From the end, the first step back lands on row 2 and the second on row 1, so IsBOF is still
    // false. Only the third step leaves the rows at the front.
    rs.MovePrev();
    rs.MovePrev();
    EXPECT_FALSE(rs.IsBOF());
    rs.MovePrev();
    EXPECT_TRUE(rs.IsBOF());
    rs.MoveFirst();
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Talk Number")), QStringLiteral("8"));
    rs.Close();
    EXPECT_FALSE(rs.IsOpen());

    CRecordset table(&db);
    // A bare table name in place of a SELECT opens the whole table. GetTableName keeps the
    // brackets in both forms.
    table.Open(CRecordset::dynamic, QStringLiteral("[Public Talk Titles]"));
    EXPECT_EQ(table.GetRecordCount(), 2);
    EXPECT_EQ(table.GetTableName(), QStringLiteral("[Public Talk Titles]"));
    CRecordset single(&db);
    single.Open(CRecordset::snapshot, QStringLiteral("SELECT * FROM [Home Talks] WHERE [id] = 1"));
    EXPECT_EQ(single.GetTableName(), QStringLiteral("[Home Talks]"));

    CRecordset empty(&db);
    // Max over no rows still gives one row that holds null, so a field can be read. The plain
    // SELECT below gives no row at all: begin and end are both true, yet its 5 columns are known.
    empty.Open(CRecordset::snapshot, QStringLiteral("SELECT Max([id]) FROM [Home Talks] WHERE [id] > 5"));
    EXPECT_EQ(empty.GetFieldValue(short(0)), QString());
    CRecordset none(&db);
    none.Open(CRecordset::snapshot, QStringLiteral("SELECT * FROM [Home Talks] WHERE [id] > 5"));
    EXPECT_TRUE(none.IsBOF() && none.IsEOF());
    EXPECT_EQ(none.GetRecordCount(), 0);
    EXPECT_EQ(none.GetODBCFieldCount(), 5);

    // Opening a record set on a DELETE must fail before anything is deleted, so both talks are
    // still counted.
    CRecordset writer(&db);
    EXPECT_THROW(writer.Open(CRecordset::snapshot, QStringLiteral("DELETE FROM [Home Talks]")), CDBException);
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [Home Talks]")), QStringLiteral("2"));
}

// Upper-casing "ß" gives "SS"; the name is cut where the text itself has the words.
TEST_F(DatabaseTest, RecordedTableNameAroundSharpS) {
    createAndOpen(QByteArray());
    exec({"CREATE TABLE [Home Talks] ([Congregation] VARCHAR(50), [Last Given] TIMESTAMP, [Maße] VARCHAR(5))",
          "CREATE TABLE [Straßen] ([Straße] VARCHAR(50))"});
    // Each "ß" makes an upper-cased copy one character longer, so a position found in the copy is
    // too far on in the text itself. The letter stands after the table name in the first case,
    // before and after it in the second, and also inside it in the third.
    struct Case {
        const char* sql;
        const char* table;
    } cases[] = {
        {"SELECT * FROM [Home Talks] WHERE [Congregation]='Großstraße' ORDER BY [Last Given]",
         "[Home Talks]"},
        {"SELECT [Maße] FROM [Home Talks] WHERE [Maße] = 'x' ORDER BY [Last Given]", "[Home Talks]"},
        {"SELECT [Straße] FROM [Straßen] ORDER BY [Straße]", "[Straßen]"},
    };
    for (const Case& c : cases) {
        CRecordset rs(&db);
        rs.Open(CRecordset::snapshot, QString::fromUtf8(c.sql));
        EXPECT_EQ(rs.GetTableName().toStdString(), c.table) << c.sql;
    }
}

TEST_F(DatabaseTest, SnapshotsKeepEveryValueWhileOthersComeAndGo) {
    createAndOpen(QByteArray());
    exec({"CREATE TABLE [R] ([n] INTEGER, [s] VARCHAR(255) NULL, [f] DOUBLE NULL, [b] LONGBINARY NULL)"});
    constexpr int kRows = 3000; // more than the first buffers hold
    // The values vary in length and kind, so a cell read from the wrong place is noticed. For n =
    // 10 the text is there once, the number is 2.5 and the blob has 2 bytes; for n = 21 text and
    // number are null and the blob has 1 byte. The longest text has 60 characters, well inside
    // VARCHAR(255).
    const auto text = [](int n) {
        return n % 7 == 0 ? QString() : QStringLiteral("Zeile %1 ä").arg(n).repeated(n % 5 + 1);
    };
    // One transaction around the 3000 inserts saves a commit for each row.
    ASSERT_TRUE(db.BeginTrans());
    for (int n = 0; n < kRows; ++n)
        db.ExecuteSQL(QStringLiteral("INSERT INTO [R] VALUES (?, ?, ?, ?)"),
                      {n, text(n), n % 3 ? QVariant(n / 4.0) : QVariant(), QByteArray(n % 4, char(n))});
    ASSERT_TRUE(db.CommitTrans());
    const QString sql = QStringLiteral("SELECT * FROM [R] ORDER BY [n]");

    // A failed ASSERT leaves only this lambda, so the loops below go on to the next row.
    const auto check = [&](CRecordset& rs, int n) {
        ASSERT_EQ(rs.GetFieldValue(short(0)), QString::number(n));
        ASSERT_EQ(rs.GetFieldValue(short(1)), text(n)) << n;
        ASSERT_EQ(rs.GetFieldVariant(short(2)), n % 3 ? QVariant(n / 4.0) : QVariant()) << n;
        ASSERT_EQ(rs.GetFieldVariant(short(3)), QVariant(QByteArray(n % 4, char(n)))) << n;
    };
    // This record set stays open while others are opened, closed and destroyed, and is read only
    // at the end. Its cells must not depend on memory that the others take or give back.
    CRecordset first(&db);
    first.Open(CRecordset::snapshot, sql);
    {
        CRecordset passing(&db); // its memory serves the next one
        passing.Open(CRecordset::snapshot, sql);
        passing.Close();
        passing.Open(CRecordset::snapshot, QStringLiteral("SELECT [s] FROM [R] WHERE [n] < 10"));
    }
    CRecordset second(&db);
    second.Open(CRecordset::snapshot, sql);
    ASSERT_EQ(first.GetRecordCount(), kRows);
    ASSERT_EQ(second.GetRecordCount(), kRows);
    for (int n = 0; n < kRows; ++n, first.MoveNext())
        check(first, n);
    // Reads backwards while the first went forwards, so positions are not only right when rows
    // follow one another. The step back from row 0 ends at the front.
    second.MoveLast();
    for (int n = kRows - 1; n >= 0; --n, second.MovePrev())
        check(second, n);
    EXPECT_TRUE(second.IsBOF());
}

// After Close both handles are null and a statement throws, so a closed database gives an error
// that can be handled. The new file has no tables, which shows that nothing of the old one is
// remembered, and the script connection is back without a separate call.
TEST_F(DatabaseTest, CloseAndOpenHandleBothConnections) {
    createAndOpen();
    exec({"CREATE TABLE [T] ([a] INTEGER)"});
    db.Close();
    EXPECT_EQ(db.GetHandle(), nullptr);
    EXPECT_EQ(db.GetScriptHandle(), nullptr);
    EXPECT_THROW(db.ExecuteSQL(QStringLiteral("SELECT 1")), CDBException);
    // The file can be replaced while closed.
    ASSERT_TRUE(QFile::remove(path()));
    createAndOpen();
    EXPECT_TRUE(db.GetTableNames().isEmpty());
    EXPECT_NE(db.GetScriptHandle(), nullptr);
}

struct FunctionCase {
    const char* expression;
    const char* expected;
};

class SqlFunctionTest : public DatabaseTest, public ::testing::WithParamInterface<FunctionCase> {};

// The expression follows SELECT directly, so one case can hold several calls separated by commas;
// their results come back joined by commas as well.
TEST_P(SqlFunctionTest, Evaluates) {
    createAndOpen(QByteArray());
    EXPECT_EQ(rows(QStringLiteral("SELECT ") + QString::fromUtf8(GetParam().expression)).toStdString(),
              GetParam().expected);
}

// Now() and Date() expect a clock fixed at 10:00 on 9 March 2024, a Saturday: day 7 counted from
// Sunday, 6 counted from Monday. Halves round to the even number, so CInt(2.5) is 2 and CInt(3.5)
// is 4. Val skips spaces between digits, which makes ' 12 3abc' 123. Adding a month to 31 January
// stops at 29 February. DateDiff with 'yyyy' counts turns of the year, so one day apart can give
// 1.
INSTANTIATE_TEST_SUITE_P(
    Access, SqlFunctionTest,
    ::testing::Values(
        FunctionCase{"Now()", "2024-03-09 10:00:00"}, FunctionCase{"Date()", "2024-03-09 00:00:00"},
        FunctionCase{"Year(#2024 03 09#), Month(#2024 03 09#), Day(#2024 03 09#)", "2024,3,9"},
        FunctionCase{"Weekday(#2024 03 09#), Weekday(#2024 03 09#, 2)", "7,6"},
        FunctionCase{"IIf(1 = 1, 'a', 'b'), IIf(NULL, 'a', 'b')", "a,b"},
        FunctionCase{"Nz(NULL, 5), Nz(NULL), Nz(3)", "5,,3"},
        FunctionCase{"Len('Äpfel'), Left('Äpfel', 2), Right('Äpfel', 3), Mid('Äpfel', 2, 2), Mid('abc', 2)",
                     "5,Äp,fel,pf,bc"},
        FunctionCase{"UCase('straße'), LCase('ÄPFEL'), '[' & Trim('  a b  ') & ']'", "STRASSE,äpfel,[a b]"},
        FunctionCase{"InStr('Hello', 'L'), InStr(4, 'Hello', 'l'), InStr('Hello', 'z')", "3,4,0"},
        FunctionCase{"Val(' 12 3abc'), Val('1.5e1'), Val('x')", "123,15,0"},
        FunctionCase{"CStr(12), CInt(2.5), CInt(3.5), CLng('-7.5')", "12,2,4,-8"},
        FunctionCase{"1234567.5, 1.0 / 3, CStr(1234567.5), CStr(1.0 / 3)",
                     "1234567.5,0.333333333333333,1234567.5,0.333333333333333"},
        FunctionCase{"DateAdd('m', 1, #2024 01 31#), DateAdd('d', -9, #2024 03 09#)",
                     "2024-02-29 00:00:00,2024-02-29 00:00:00"},
        FunctionCase{
            "DateDiff('d', #2024 03 01#, #2024 03 09#), DateDiff('yyyy', #2023 12 31#, #2024 01 01#)", "8,1"},
        FunctionCase{"DatePart('q', #2024 08 09#), DatePart('h', #2024 08 09 13:00:00#)", "3,13"},
        FunctionCase{"'x' LIKE 'X', 'Straße' LIKE 'STR%', 'ab' LIKE 'a_', 'ab' LIKE 'a'", "1,1,1,0"}),
    [](const ::testing::TestParamInfo<FunctionCase>& p) { return "Case" + std::to_string(p.index); });

// A statement read straight from the engine gives each cell as stored, and its kept
// statement serves the next read of the same text.
TEST_F(DatabaseTest, AStatementReaderGivesEachCellAsStored) {
    createAndOpen(QByteArray());
    exec({"CREATE TABLE [R] ([n] INTEGER, [t] VARCHAR(20), [f] DOUBLE)",
          "INSERT INTO [R] VALUES (7, 'Zürich', 1.5)", "INSERT INTO [R] VALUES (NULL, NULL, NULL)"});
    using Type = CStatementReader::Type;
    // Both passes use the same text with 0 and then 1 as the bound value, and 7 is greater than
    // either. The reader ends with each pass, so the second one takes over a statement already
    // used and must start again at the first row.
    for (int run = 0; run < 2; ++run) {
        CStatementReader reader(&db, QStringLiteral("SELECT * FROM [R] WHERE [n] IS NULL OR [n] > ?"), {run});
        ASSERT_TRUE(reader.Next());
        EXPECT_EQ(reader.ColumnIndex(QStringLiteral("t")), 1);
        EXPECT_EQ(reader.ColumnIndex(QStringLiteral("T")), -1);
        EXPECT_EQ(reader.TypeOf(0), Type::Integer);
        EXPECT_EQ(reader.Integer(0), 7);
        EXPECT_EQ(reader.TypeOf(1), Type::Text);
        EXPECT_EQ(QString::fromUtf8(reader.Bytes(1)), QStringLiteral("Zürich"));
        EXPECT_EQ(reader.TypeOf(2), Type::Float);
        // The table has columns 0 to 2; asking for the type of column 3 gives Null and is no
        // error.
        EXPECT_EQ(reader.TypeOf(3), Type::Null);
        ASSERT_TRUE(reader.Next());
        EXPECT_EQ(reader.TypeOf(0), Type::Null);
        EXPECT_TRUE(reader.Bytes(1).isEmpty());
        EXPECT_FALSE(reader.Next());
    }
    EXPECT_THROW(CStatementReader(&db, QStringLiteral("SELECT * FROM [Missing]")), CDBException);
}

// A record set's statement is prepared once per text and connection and kept until
// the database closes; a changed schema still shows in the kept statement's columns.
TEST_F(DatabaseTest, RecordSetsUseTheStatementOfATextAgain) {
    createAndOpen(QByteArray());
    exec({"CREATE TABLE [K] ([a] INTEGER)", "INSERT INTO [K] ([a]) VALUES (1)"});
    const auto statements = [](sqlite3* handle) {
        int n = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(handle, nullptr); s; s = sqlite3_next_stmt(handle, s))
            ++n;
        return n;
    };
    // The setup may already have left statements on either connection, so only the differences
    // from these counts are checked.
    const int before = statements(db.GetHandle());
    const int scriptBefore = statements(db.GetScriptHandle());
    const QString query = QStringLiteral("SELECT * FROM [K] WHERE [a] >= ?");
    EXPECT_THROW(rows(query), CDBException); // no value for the parameter
    // A statement that failed for want of a value is not kept.
    EXPECT_EQ(statements(db.GetHandle()), before);
    for (int i = 0; i < 3; ++i) {
        CRecordset rs(&db);
        rs.Open(CRecordset::snapshot, query, CRecordset::none, {i});
        // The only row holds 1, so the bounds 0 and 1 find it and 2 does not. Each pass must use
        // its own value and not the one bound before.
        EXPECT_EQ(rs.GetRecordCount(), i < 2 ? 1 : 0);
        EXPECT_EQ(rows(QStringLiteral("K"), CRecordset::useScriptConnection), QStringLiteral("1"));
    }
    EXPECT_EQ(statements(db.GetHandle()), before + 1);
    EXPECT_EQ(statements(db.GetScriptHandle()), scriptBefore + 1);
    // By now the statement is kept and has run with values. Leaving the value out must still fail
    // and not use the last one again.
    EXPECT_THROW(rows(query), CDBException);
    // The star was expanded to one column when the statement was prepared. After the new column is
    // added, both connections must show two.
    exec({"ALTER TABLE [K] ADD COLUMN [b] VARCHAR(10)", "UPDATE [K] SET [b] = 'x'"});
    CRecordset rs(&db);
    rs.Open(CRecordset::snapshot, query, CRecordset::none, {0});
    ASSERT_EQ(rs.GetODBCFieldCount(), 2);
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("b")), QStringLiteral("x"));
    EXPECT_EQ(rows(QStringLiteral("K"), CRecordset::useScriptConnection), QStringLiteral("1,x"));
    // A streamed record set keeps its own statement while the same text is read again.
    CRecordset streamed(&db);
    streamed.Open(CRecordset::forwardOnly, QStringLiteral("K"), CRecordset::streamRows);
    EXPECT_EQ(rows(QStringLiteral("K")), QStringLiteral("1,x"));
    // The streamed set still stands on its row in the middle of its statement. Had the read of the
    // same text used that statement, its reset would have taken this row away.
    EXPECT_EQ(streamed.GetFieldValue(short(1)), QStringLiteral("x"));
}

// The date functions read a stored date as its day, even where the local clock skips its
// midnight (Sao Paulo went to summer time at midnight on 4 November 2018).
TEST_F(DatabaseTest, DateFunctionsReadTheDayOfAMidnightTheClockSkips) {
    const QByteArray zone = qgetenv("TZ");
    // The guard puts the zone back however the test ends, since the environment belongs to the
    // whole process and would change later tests. A null array means that the variable was not
    // set, which is different from set but empty. The C library reads the variable again in tzset.
    const auto restore = qScopeGuard([&zone] {
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
    });
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
    createAndOpen(QByteArray());
    // 4 November 2018 was a Sunday: 1 counted from Sunday, 7 counted from Monday. A detour through
    // local time could move its missing midnight to another hour or day. On 18 February the clock
    // went back at midnight, so 23:30 on the 17th came twice. Spaces around a date are accepted.
    const struct {
        const char* expression;
        const char* expected;
    } cases[] = {
        {"Year('2018-11-04 00:00:00'), Month('2018-11-04 00:00:00'), Day('2018-11-04 00:00:00')",
         "2018,11,4"},
        {"Weekday('2018-11-04 00:00:00'), Weekday('2018-11-04', 2)", "1,7"},
        {"Year('2018-11-03 00:00:00'), Day('2018-11-05'), Month(' 2018-12-01 ')", "2018,5,12"},
        {"Year('2018-02-18 00:00:00'), Day('2018-02-17 23:30:00')", "2018,17"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows(QStringLiteral("SELECT ") + QString::fromUtf8(c.expression)).toStdString(), c.expected)
            << c.expression;
    // Texts that are no date still fail.
    for (const char* sql : {"SELECT Year('2018-02-30 00:00:00')", "SELECT Day('2018-11-04 24:00:00')",
                            "SELECT Month('2018-13-01')", "SELECT Weekday('2018-11-0x')"})
        EXPECT_THROW(rows(QString::fromUtf8(sql)), CDBException) << sql;
}

// 40000 is above 32767, the largest Access Integer; Mid counts from 1, so 0 is no position; and
// Val takes no null. An error inside a function must end the whole query with an exception and not
// give a null field.
TEST_F(DatabaseTest, FunctionErrorsFailTheStatement) {
    createAndOpen(QByteArray());
    for (const char* sql :
         {"SELECT CInt(40000)", "SELECT Year('soon')", "SELECT Mid('abc', 0)", "SELECT Val(NULL)"})
        EXPECT_THROW(rows(QString::fromUtf8(sql)), CDBException) << sql;
}

} // namespace

namespace {

TEST_F(DatabaseTest, StreamedRowsReadAsASnapshotDoesAndOnlyForward) {
    createAndOpen();
    exec({"CREATE TABLE [S] ([id] Autoincrement, [t] VARCHAR(20), [d] TIMESTAMP, [b] BIT)",
          "INSERT INTO [S] ([t], [d], [b]) VALUES ('one', #2024 01 02#, -1)",
          "INSERT INTO [S] ([t], [d], [b]) VALUES (NULL, NULL, 0)",
          "INSERT INTO [S] ([t], [d], [b]) VALUES ('three', #2024 03 04#, -1)"});
    const QString sql = QStringLiteral("SELECT [t], [d], [b], [id] * 2 FROM [S] ORDER BY [id]");
    CRecordset streamed(&db);
    streamed.Open(CRecordset::forwardOnly, sql, CRecordset::streamRows);
    EXPECT_TRUE(streamed.IsStreaming());
    // The argument is an upper limit: 3 rows exist, so 100 gives 3 and 2 gives 2. Counting must
    // not use up rows, because the loop below still starts at the first one.
    EXPECT_EQ(streamed.CountRows(100), 3);
    EXPECT_EQ(streamed.CountRows(2), 2);
    QStringList out;
    for (; !streamed.IsEOF(); streamed.MoveNext()) {
        QStringList fields;
        for (short i = 0; i < streamed.GetODBCFieldCount(); ++i)
            fields << streamed.GetFieldValue(i);
        out << fields.join(QLatin1Char(','));
        // A streamed set does not know its size in advance; its record count is the number of rows
        // reached so far.
        EXPECT_EQ(streamed.GetRecordCount(), out.size());
        // While the first row is still current, MoveFirst has nothing to go back to and is
        // allowed.
        if (out.size() == 1) {
            EXPECT_NO_THROW(streamed.MoveFirst());
        }
        // Once past the first row, going back is refused with HY106. The refusals must leave the
        // position as it is, since the loop goes on and its text is compared with that of a
        // snapshot.
        if (out.size() == 2) {
            EXPECT_EQ(
                caught([&] { streamed.MovePrev(); }).m_strStateNativeOrigin.contains(QStringLiteral("HY106")),
                true);
            EXPECT_EQ(caught([&] {
                          streamed.MoveFirst();
                      }).m_strStateNativeOrigin.contains(QStringLiteral("HY106")),
                      true);
        }
    }
    EXPECT_EQ(out.join(QLatin1Char(';')), rows(sql));
    EXPECT_EQ(caught([&] { streamed.MoveNext(); }).m_strStateNativeOrigin.contains(QStringLiteral("HY109")),
              true);

    // A row that fails part way ends the rows with the engine's error.
    exec({"CREATE TABLE [J] ([id] Autoincrement, [n] INTEGER)", "INSERT INTO [J] ([n]) VALUES (-1)"});
    // The smallest 64-bit integer has no positive counterpart, so SQLite's Abs fails on it with an
    // overflow. Row 1 reads as 1, and the error comes only when the stream moves to row 2. The set
    // is then at its end, so a loop testing IsEOF stops.
    db.ExecuteSQL(QStringLiteral("INSERT INTO [J] ([n]) VALUES (?)"), {std::numeric_limits<qint64>::min()});
    CRecordset failing(&db);
    failing.Open(CRecordset::forwardOnly, QStringLiteral("SELECT Abs([n]) FROM [J] ORDER BY [id]"),
                 CRecordset::streamRows);
    EXPECT_EQ(failing.GetFieldValue(short(0)), "1");
    EXPECT_THROW(failing.MoveNext(), CDBException);
    EXPECT_TRUE(failing.IsEOF());
}

} // namespace

// A text cell gives its stored bytes, which make the text GetFieldValue gives; any other
// cell, and a date stored without its time, gives none.
TEST_F(DatabaseTest, TextCellsGiveTheirStoredBytes) {
    createAndOpen(QByteArray());
    // Made past the program's own statements, whose triggers store a date with its time.
    ASSERT_EQ(sqlite3_exec(db.GetHandle(),
                           "CREATE TABLE U (name VARCHAR(20), n INTEGER, d DATETIME, b BLOB);"
                           "INSERT INTO U VALUES ('Zoë', 7, '2024-03-10', x'00ff');"
                           "INSERT INTO U VALUES ('', NULL, '2024-03-10 00:00:00', NULL)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    CRecordset rs(&db);
    rs.Open(CRecordset::snapshot, QStringLiteral("SELECT * FROM [U]"), CRecordset::readOnly);
    // Each case gives the answer for both rows. The empty text in row 2 still counts as text, with
    // no bytes, while a null, a number and a blob do not. The date column differs by row:
    // '2024-03-10' lacks its time, so its bytes are not what GetFieldValue returns, whereas the
    // full form can be given as stored.
    const struct {
        short column;
        bool first, second;
        QByteArray firstBytes, secondBytes;
    } cases[] = {
        {0, true, true, QByteArray("Zo\xc3\xab"), QByteArray()},
        {1, false, false, {}, {}},
        {2, false, true, {}, QByteArray("2024-03-10 00:00:00")},
        {3, false, false, {}, {}},
    };
    for (int row = 0; row < 2; ++row, rs.MoveNext()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << c.column);
            // Starts out filled, so a refusal that left the view untouched would be noticed: it
            // has to come back empty.
            QByteArrayView bytes("left over");
            const bool text = row == 0 ? c.first : c.second;
            ASSERT_EQ(rs.GetFieldUtf8(c.column, bytes), text);
            EXPECT_EQ(bytes.toByteArray(), row == 0 ? c.firstBytes : c.secondBytes);
            if (text) {
                EXPECT_EQ(QString::fromUtf8(bytes), rs.GetFieldValue(c.column));
            }
        }
    }
}
