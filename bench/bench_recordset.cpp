// Reading a large table through CRecordset against the raw sqlite3 API, and
// translating a typical statement.
#include "AccessSqlTranslator.h"
#include "Database.h"
#include "Recordset.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The machine may be busy: the fastest repetition is the figure to compare.
double fastest(const std::vector<double>& v) {
    // There must be at least one value. The benchmarks below set no number of repetitions
    // themselves, so "min" is reported when the command line asks for more than one.
    return *std::min_element(v.begin(), v.end());
}

// Sets both the size of the table and the items reported for each iteration, so that the rates
// come out as rows per second.
constexpr int kRows = 100000;
// SQLite accepts names in square brackets as well, so the raw reads and CRecordset can run the
// very same text.
const char* const kQuery = "SELECT * FROM [Home Talks]";

// The folder is declared first and so destroyed last, after the database object that has a file
// open in it.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    CDatabase db;

    Fixture() {
        path = QDir(dir.path()).filePath(QStringLiteral("bench.mdb"));
        CDatabase::Create(path);
        db.Open(path);
        // The table has eighteen columns and the insert below fills eleven. The rest, apart from
        // the automatic id, stay null, so the readers meet many empty fields in each row.
        db.ExecuteSQL(QStringLiteral(
            "CREATE TABLE [Home Talks] ([id] Autoincrement, [Last Given] TIMESTAMP, [Talk Number] INTEGER, "
            "[Speaker] VARCHAR(50), [Congregation] VARCHAR(50), [Chairman] VARCHAR(50), [Reader] "
            "VARCHAR(50), "
            "[Hospitality] VARCHAR(50) NULL, [Conductor] VARCHAR(50) NULL, [Tentative] BIT, "
            "[ConfirmedExchange] BIT, "
            "[OverrideTime] VARCHAR(10) NULL, [Interpreter] VARCHAR(50) NULL, [Miscellaneous] VARCHAR(50) "
            "NULL, "
            "[Video Conference Host] VARCHAR(50) NULL, [Video Conference CoHost] VARCHAR(50) NULL, "
            "[Miscellaneous2] VARCHAR(50) NULL, [Miscellaneous3] VARCHAR(50) NULL)"));
        // A single transaction for the 100000 inserts; committing each one separately would make
        // the setup very slow.
        db.BeginTrans();
        for (int i = 0; i < kRows; ++i) {
            // The values repeat in different rhythms: row 9000 is back at 1 January 2000, while
            // the talk number starts again after 200 rows. One row in five has an override time
            // and the others hold null.
            db.ExecuteSQL(
                QStringLiteral(
                    "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation], "
                    "[Chairman], [Reader], [Hospitality], [Conductor], [Tentative], [OverrideTime], "
                    "[Interpreter]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QDate(2000, 1, 1).addDays(i % 9000), i % 200 + 1, QStringLiteral("Speaker %1").arg(i % 700),
                 QStringLiteral("Congregation %1").arg(i % 90), QStringLiteral("Brother Chair"),
                 QStringLiteral("Brother Reader"), QStringLiteral(" "), QStringLiteral("Brother Conductor"),
                 i % 3 == 0, i % 5 == 0 ? QVariant(QStringLiteral("10:30 AM")) : QVariant(),
                 QStringLiteral("Interpreter")});
        }
        db.CommitTrans();
    }
};

// Filled at the first call. Each benchmark calls it ahead of its loop, which keeps the fill out of
// the time.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// The lower bound for the others: each column is fetched as UTF-8 text and nothing is kept.
// Preparing the statement is part of every iteration, as opening is for CRecordset.
void BM_RawSqlite(benchmark::State& state) {
    sqlite3* db = fixture().db.GetHandle();
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, kQuery, -1, &stmt, nullptr);
        const int columns = sqlite3_column_count(stmt);
        qint64 bytes = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                bytes += sqlite3_column_bytes(stmt, c);
            }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RawSqlite)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

void BM_RawSqliteToQString(benchmark::State& state) {
    sqlite3* db = fixture().db.GetHandle();
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, kQuery, -1, &stmt, nullptr);
        const int columns = sqlite3_column_count(stmt);
        QString value;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c) {
                // Adds the conversion to UTF-16 to the raw read. A null column gives a null
                // pointer with length 0, which fromUtf8 turns into a null string.
                value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                          sqlite3_column_bytes(stmt, c));
                benchmark::DoNotOptimize(value);
            }
        sqlite3_finalize(stmt);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RawSqliteToQString)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// Opens a fresh snapshot in each iteration and walks it by column index. What it takes beyond
// BM_RecordsetOpenOnly is the cost of moving through the rows and fetching their fields.
void BM_Recordset(benchmark::State& state) {
    CDatabase& db = fixture().db;
    for (auto _ : state) {
        CRecordset rs(&db);
        rs.Open(CRecordset::snapshot, QString::fromLatin1(kQuery), CRecordset::readOnly);
        const short columns = rs.GetODBCFieldCount();
        QString value;
        for (; !rs.IsEOF(); rs.MoveNext())
            for (short c = 0; c < columns; ++c) {
                rs.GetFieldValue(c, value);
                benchmark::DoNotOptimize(value);
            }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Recordset)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// The snapshot alone: running the query and keeping its rows.
void BM_RecordsetOpenOnly(benchmark::State& state) {
    CDatabase& db = fixture().db;
    for (auto _ : state) {
        CRecordset rs(&db);
        rs.Open(CRecordset::snapshot, QString::fromLatin1(kQuery), CRecordset::readOnly);
        benchmark::DoNotOptimize(rs.GetRecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RecordsetOpenOnly)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

void BM_RecordsetByName(benchmark::State& state) {
    CDatabase& db = fixture().db;
    for (auto _ : state) {
        CRecordset rs(&db);
        rs.Open(CRecordset::snapshot, QString::fromLatin1(kQuery), CRecordset::readOnly);
        // The names are collected once for each open, inside the timed part, but eighteen lookups
        // weigh little against 100000 rows. The difference from BM_Recordset is therefore mainly
        // the finding of a field by its name.
        QStringList names;
        for (short c = 0; c < rs.GetODBCFieldCount(); ++c) {
            CODBCFieldInfo info;
            rs.GetODBCFieldInfo(c, info);
            names << info.m_strName;
        }
        QString value;
        for (; !rs.IsEOF(); rs.MoveNext())
            for (const QString& name : std::as_const(names)) {
                rs.GetFieldValue(name, value);
                benchmark::DoNotOptimize(value);
            }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RecordsetByName)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

void BM_Translate(benchmark::State& state) {
    // Brings together the Access forms a translator has to deal with: TOP, dates between number
    // signs, bracketed names with spaces, and a doubled quote inside a string.
    const QString sql = QStringLiteral(
        "SELECT TOP 1 [Home Talks].[Last Given], [Home Talks].[Speaker], [Home Talks].[Congregation], "
        "[Public Talk Titles].[Theme] FROM [Home Talks] INNER JOIN [Public Talk Titles] ON [Home "
        "Talks].[Talk Number] = "
        "[Public Talk Titles].[Talk Number] WHERE [Last Given] >= #2024 03 09# AND [Last Given] <= #2024 12 "
        "31# "
        "AND [Speaker] <> 'O''Neil' ORDER BY [Last Given]");
    for (auto _ : state) {
        auto st = CAccessSqlTranslator::Translate(sql);
        benchmark::DoNotOptimize(st);
    }
    // The length is shown beside the time, as the cost depends on how much text is translated.
    state.SetLabel(QStringLiteral("%1 characters").arg(sql.size()).toStdString());
}
BENCHMARK(BM_Translate)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

} // namespace

// Supplies a main() that makes no Qt application object.
BENCHMARK_MAIN();
