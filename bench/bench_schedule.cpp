// Loading the schedule of the Away/Home Talks page from a database of fifty
// years of weekly home talks with their away talks, against the raw sqlite3
// queries of the same rows.
#include "BenchFolders.h"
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

// The machine may be busy: the fastest repetition is the figure to compare.
double fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

constexpr int kYears = 50;
const QDate kFirstSunday(1974, 6, 2);
const QDate kToday(2024, 6, 1);

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<CLumevoApp> app;
    int homeTalks = 0;
    int awayTalks = 0;

    Fixture() {
        const QString root = dir.path();
        UseScratchFolders(root, QDateTime(kToday, QTime(9, 0)));

        const QString path = QDir(root).filePath(QStringLiteral("schedule.mdb"));
        CDatabase::Create(path);
        app = std::make_unique<CLumevoApp>();
        app->SetDatabasePath(path);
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
        db.BeginTrans();
        const QDate end = kFirstSunday.addYears(kYears);
        int week = 0;
        for (QDate sunday = kFirstSunday; sunday < end; sunday = sunday.addDays(7), ++week) {
            // Every thirteenth week has no home talk; its away talks get a placeholder row below.
            if (week % 13 != 0) {
                db.ExecuteSQL(
                    QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], "
                                   "[Congregation], [Chairman], [Reader], [Hospitality], [Conductor], "
                                   "[Tentative], [OverrideTime], [Interpreter]) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {sunday, week % 194 + 1, QStringLiteral("Speaker %1").arg(week % 300),
                     QStringLiteral("Congregation %1").arg(week % 60), QStringLiteral("Brother Chair"),
                     QStringLiteral("Brother Reader"), QStringLiteral(" "),
                     QStringLiteral("Brother Conductor"), week % 9 == 0 ? -1 : 0,
                     week % 5 == 0 ? QVariant(QStringLiteral("10:30 AM")) : QVariant(), QStringLiteral(" ")});
                ++homeTalks;
            }
            for (int away = 0; away < 1 + week % 2; ++away) {
                db.ExecuteSQL(
                    QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], [Brother], "
                                   "[Congregation], [Tentative], [OverrideTime]) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {sunday, (week + away) % 194 + 1, QStringLiteral("Local Brother %1").arg(away),
                     QStringLiteral("Congregation %1").arg((week + away) % 60), 0,
                     away ? QVariant(QStringLiteral("7 PM")) : QVariant()});
                ++awayTalks;
            }
        }
        db.CommitTrans();
        // The first load writes the placeholder rows; the measured loads read them.
        CScheduleData data;
        QString error;
        if (!data.LoadSchedule(error)) qFatal("The schedule does not load: %s", qPrintable(error));
        homeTalks = int(data.m_mapSchedule.size());
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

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
}
BENCHMARK(BM_LoadSchedule)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", fastest);

// The same two queries, each column of each row read as text.
void BM_LoadScheduleRawSqlite(benchmark::State& state) {
    sqlite3* db = fixture().app->GetDatabase()->GetHandle();
    const char* const queries[] = {"SELECT * FROM \"Home Talks\" ORDER BY \"Last Given\"",
                                   "SELECT * FROM \"Away Talks\" ORDER BY \"Talk Date\""};
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const char* query : queries) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, query, -1, &stmt, nullptr);
            const int columns = sqlite3_column_count(stmt);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                for (int c = 0; c < columns; ++c) {
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                    bytes += sqlite3_column_bytes(stmt, c);
                }
            sqlite3_finalize(stmt);
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_LoadScheduleRawSqlite)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
