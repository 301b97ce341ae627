// Loading the rows of a Home Talks report over twenty years of weekly home talks
// with their away talks, against the raw sqlite3 queries of the same rows.
#include "BenchFolders.h"
#include "DefaultDatabaseBuilder.h"
#include "LumevoApp.h"
#include "LumevoDoc.h"
#include "ReportTypes.h"
#include "ScheduleSetup.h"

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

constexpr int kYears = 20;
const QDate kFirstSunday(2004, 6, 6);
const QDate kToday(2024, 6, 1);

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<CLumevoApp> app;
    CReportTypeTable types = CReportTypeTable::Standard();
    int homeTalks = 0;
    int awayTalks = 0;

    Fixture() {
        const QString root = dir.path();
        UseScratchFolders(root, QDateTime(kToday, QTime(9, 0)));
        const QString path = QDir(root).filePath(QStringLiteral("reports.mdb"));
        app = std::make_unique<CLumevoApp>();
        QString error;
        if (!CDefaultDatabaseBuilder::Build(*app, path, 0, error))
            qFatal("No database: %s", qPrintable(error));
        app->SetDatabasePath(path);
        if (!app->OpenDatabase()) qFatal("The benchmark database does not open.");
        CDatabase& db = *app->GetDatabase();
        db.BeginTrans();
        for (int i = 0; i < 60; ++i)
            db.ExecuteSQL(
                QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Time]) VALUES (?, ?)"),
                {QStringLiteral("Congregation %1").arg(i),
                 i % 2 ? QStringLiteral("7:30 PM") : QStringLiteral("10 AM")});
        const QDate end = kFirstSunday.addYears(kYears);
        int week = 0;
        for (QDate sunday = kFirstSunday; sunday < end; sunday = sunday.addDays(7), ++week) {
            // Every thirteenth week has only away talks.
            if (week % 13 != 0) {
                db.ExecuteSQL(
                    QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], "
                                   "[Congregation], [Chairman], [Reader], [Hospitality], [Conductor], "
                                   "[Tentative], [Interpreter]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {sunday, week % 194 + 1, QStringLiteral("Speaker %1").arg(week % 300),
                     QStringLiteral("Congregation %1").arg(week % 60), QStringLiteral("Brother Chair"),
                     QStringLiteral("Brother Reader"), QStringLiteral(" "),
                     QStringLiteral("Brother Conductor"), week % 9 == 0 ? -1 : 0, QStringLiteral(" ")});
                ++homeTalks;
            }
            for (int away = 0; away < 1 + week % 2; ++away) {
                db.ExecuteSQL(
                    QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], [Brother], "
                                   "[Congregation], [Tentative], [OverrideTime]) VALUES (?, ?, ?, ?, ?, ?)"),
                    {sunday, (week + away) % 194 + 1, QStringLiteral("Local Brother %1").arg(away),
                     QStringLiteral("Congregation %1").arg((week + away) % 60), 0,
                     away ? QVariant(QStringLiteral("7 PM")) : QVariant()});
                ++awayTalks;
            }
        }
        db.CommitTrans();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_LoadHomeTalks(benchmark::State& state) {
    Fixture& f = fixture();
    CLumevoDoc document(*f.app, f.types);
    CScheduleSetup setup;
    setup.DisplayAll = setup.IncludeAwayTalks = 1;
    for (auto _ : state) {
        document.LoadHomeTalks(&setup);
        benchmark::DoNotOptimize(document.GetLineCount());
    }
    state.counters["home"] = f.homeTalks;
    state.counters["away"] = f.awayTalks;
}
BENCHMARK(BM_LoadHomeTalks)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", fastest);

// The three queries of the loader, each column of each row read as text.
void BM_LoadHomeTalksRawSqlite(benchmark::State& state) {
    sqlite3* db = fixture().app->GetDatabase()->GetHandle();
    const char* const queries[] = {
        "SELECT \"Talk Number\", Theme FROM \"Public Talk Titles\" ORDER BY \"Talk Number\"",
        "SELECT * FROM \"Home Talks\" ORDER BY \"Last Given\"",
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
BENCHMARK(BM_LoadHomeTalksRawSqlite)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
