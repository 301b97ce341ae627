// Loading the rows of a Home Talks report over twenty years of weekly home talks
// with their away talks, against the raw sqlite3 queries of the same rows.
#include "BenchFolders.h"
#include "BenchTalks.h"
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
        db.CommitTrans();
        const BenchTalkCounts counts = InsertWeeklyTalks(db, kFirstSunday, kYears, false);
        homeTalks = counts.homeTalks;
        awayTalks = counts.awayTalks;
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
BENCHMARK(BM_LoadHomeTalks)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", FastestRepetition);

// The three queries of the loader, each column of each row read as text.
void BM_LoadHomeTalksRawSqlite(benchmark::State& state) {
    sqlite3* db = fixture().app->GetDatabase()->GetHandle();
    const char* const queries[] = {
        "SELECT \"Talk Number\", Theme FROM \"Public Talk Titles\" ORDER BY \"Talk Number\"",
        "SELECT * FROM \"Home Talks\" ORDER BY \"Last Given\"",
        "SELECT * FROM \"Away Talks\" ORDER BY \"Talk Date\""};
    for (auto _ : state)
        ReadRawQueries(db, queries);
}
BENCHMARK(BM_LoadHomeTalksRawSqlite)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", FastestRepetition);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
