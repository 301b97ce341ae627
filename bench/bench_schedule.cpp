// Loading the schedule of the Away/Home Talks page from a database of fifty
// years of weekly home talks with their away talks, against the raw sqlite3
// queries of the same rows.
#include "BenchFolders.h"
#include "BenchTalks.h"
#include "LumevoApp.h"
#include "ScheduleData.h"
#include "Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Fifty years counted from kFirstSunday end on 2024-06-02, one day after kToday, so the generated
// history reaches up to the date the fixture works with. Changing one of the three constants
// without the others breaks that fit.
constexpr int kYears = 50;
const QDate kFirstSunday(1974, 6, 2);
const QDate kToday(2024, 6, 1);

// The members are destroyed in reverse order, so the app goes before dir removes the folder that
// holds its database file. Both benchmarks share one instance.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<CLumevoApp> app;
    int homeTalks = 0;
    int awayTalks = 0;

    Fixture() {
        const QString root = dir.path();
        // Runs before the app is constructed and passes a fixed moment, 9:00 on kToday, instead of
        // the current time.
        UseScratchFolders(root, QDateTime(kToday, QTime(9, 0)));

        const QString path = QDir(root).filePath(QStringLiteral("schedule.mdb"));
        CDatabase::Create(path);
        app = std::make_unique<CLumevoApp>();
        app->SetDatabasePath(path);
        // qFatal ends the program, so no time is ever reported for a set-up that failed halfway.
        if (!app->OpenDatabase()) qFatal("The benchmark database does not open.");
        CDatabase& db = *app->GetDatabase();
        db.ExecuteSQL(QStringLiteral(
            "CREATE TABLE [Home Talks] ([id] Autoincrement, [Last Given] TIMESTAMP, [Talk Number] INTEGER, "
            "[Speaker] VARCHAR(50) NULL, [Congregation] VARCHAR(100) NULL, [Chairman] VARCHAR(50) NULL, "
            "[Reader] VARCHAR(50) NULL, [Hospitality] VARCHAR(50) NULL, [Conductor] VARCHAR(50) NULL, "
            "[Tentative] BIT, [ConfirmedExchange] BIT, [OverrideTime] VARCHAR(10) NULL, "
            "[Interpreter] VARCHAR(50) NULL, [Miscellaneous] VARCHAR(50) NULL, "
            "[Video Conference Host] VARCHAR(50) NULL, [Video Conference CoHost] VARCHAR(50) NULL, "
            "[Miscellaneous2] VARCHAR(50) NULL, [Miscellaneous3] VARCHAR(50) NULL)"));
        db.ExecuteSQL(QStringLiteral(
            "CREATE TABLE [Away Talks] ([id] Autoincrement, [Talk Date] TIMESTAMP, [Talk Number] INTEGER, "
            "[Brother] VARCHAR(50) NULL, [Congregation] VARCHAR(100) NULL, [Tentative] BIT, "
            "[OverrideTime] VARCHAR(10) NULL)"));
        // The indexes the default schema gives the two tables.
        for (const char* index :
             {"CREATE INDEX [Home Talks by Talk] ON [Home Talks] ([Talk Number], [Last Given])",
              "CREATE INDEX [Home Talks by Congregation] ON [Home Talks] ([Congregation], [Speaker], [Last "
              "Given])",
              "CREATE INDEX [Home Talks by Date] ON [Home Talks] ([Last Given])",
              "CREATE INDEX [Away Talks by Congregation] ON [Away Talks] ([Congregation], [Talk Date])",
              "CREATE INDEX [Away Talks by Date] ON [Away Talks] ([Talk Date])"})
            db.ExecuteSQL(QString::fromLatin1(index));
        const BenchTalkCounts counts = InsertWeeklyTalks(db, kFirstSunday, kYears, true);
        homeTalks = counts.homeTalks;
        awayTalks = counts.awayTalks;
        // The first load writes the placeholder rows; the measured loads read them.
        CScheduleData data;
        QString error;
        if (!data.LoadSchedule(error)) qFatal("The schedule does not load: %s", qPrintable(error));
        // Replaces the inserted count with the size of the loaded map, so the "home" counter tells
        // what a load holds, placeholders included, while awayTalks stays the number inserted.
        homeTalks = int(data.m_mapSchedule.size());
    }
};

// The static is built on the first call. Both benchmarks call this ahead of their timing loop, so
// filling the database is never timed, and either one run alone still finds the placeholder rows
// written.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// One CScheduleData serves all iterations, so from the second one on a load starts with the
// previous result still in the object, and dealing with that belongs to the measured time.
void BM_LoadSchedule(benchmark::State& state) {
    Fixture& f = fixture();
    CScheduleData data;
    QString error;
    for (auto _ : state) {
        data.LoadSchedule(error);
        benchmark::DoNotOptimize(data.m_nScheduleCount);
    }
    state.counters["home"] = f.homeTalks;
    state.counters["away"] = f.awayTalks;
    // The rows read: a day record for each home row (placeholders included), and the away talks.
    std::size_t rows = data.m_arrSchedule.size();
    // Three days with 2, 0 and 1 away talks give 3 + 3 = 6 rows.
    for (const auto& day : data.m_arrSchedule)
        rows += day->AwayTalks.size();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_LoadSchedule)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", FastestRepetition);

// The same two queries, each column of each row read as text.
void BM_LoadScheduleRawSqlite(benchmark::State& state) {
    // The handle is borrowed from the app's open connection, so both benchmarks read through the
    // same connection. It must not be closed here.
    sqlite3* db = fixture().app->GetDatabase()->GetHandle();
    const char* const queries[] = {"SELECT * FROM \"Home Talks\" ORDER BY \"Last Given\"",
                                   "SELECT * FROM \"Away Talks\" ORDER BY \"Talk Date\""};
    for (auto _ : state)
        ReadRawQueries(db, queries);
    // The rows the queries read.
    qint64 rows = 0;
    // A separate pass after the timing loop, so the counting costs the measurement nothing. A
    // query that failed to prepare would leave stmt null; stepping that does not return SQLITE_ROW
    // and finalizing it does nothing, so it would add 0 rows.
    for (const char* query : queries) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, query, -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(stmt);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_LoadScheduleRawSqlite)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", FastestRepetition);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
