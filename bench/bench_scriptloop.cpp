// A report script whose table LOOP prints one field per row, parsed and run without
// layout, against the raw sqlite3 query of the same rows.
#include "BenchFolders.h"
#include "BenchTalks.h"
#include "Database.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "ScriptRenderCore.h"

#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kRows = 10000;
const char* const kScript = "LOOP FROM Home Talks NODATERANGE\r\nFIELD Speaker\r\nEND_LOOP\r\n";
const char* const kQuery = "SELECT * FROM \"Home Talks\"";

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<CLumevoApp> app;

    Fixture() {
        UseScratchFolders(dir.path(), QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
        const QString path = QDir(dir.path()).filePath(QStringLiteral("loop.mdb"));
        CDatabase::Create(path);
        app = std::make_unique<CLumevoApp>();
        app->SetDatabasePath(path);
        if (!app->OpenDatabase()) qFatal("The benchmark database does not open.");
        CDatabase& db = *app->GetDatabase();
        db.ExecuteSQL(
            QStringLiteral("CREATE TABLE [Home Talks] ([id] Autoincrement, [Last Given] TIMESTAMP, "
                           "[Talk Number] INTEGER, [Speaker] VARCHAR(50), [Congregation] VARCHAR(50), "
                           "[Chairman] VARCHAR(50), [Tentative] BIT)"));
        db.BeginTrans();
        for (int i = 0; i < kRows; ++i)
            db.ExecuteSQL(
                QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], "
                               "[Congregation], [Chairman], [Tentative]) VALUES (?, ?, ?, ?, ?, ?)"),
                {QDate(2000, 1, 1).addDays(i % 9000), i % 200 + 1, QStringLiteral("Speaker %1").arg(i),
                 QStringLiteral("Congregation %1").arg(i % 90), QStringLiteral("Brother Chair"), i % 3 == 0});
        db.CommitTrans();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ScriptLoop(benchmark::State& state) {
    CScriptRenderCore core;
    core.SetReportData(fixture().app->GetDatabase(), nullptr, nullptr, nullptr, nullptr, QString(),
                       QString());
    core.SetScriptText(QString::fromLatin1(kScript));
    qsizetype executed = 0;
    for (auto _ : state) {
        core.ParseScript();
        executed = core.ExecutedList().size();
        // Freeing the commands is the next run's start, not this run's work.
        state.PauseTiming();
        core.ClearScript();
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 executed").arg(executed).toStdString());
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ScriptLoop)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", FastestRepetition);

// The loop's own query alone, every field of every row read as text, as the run reads them.
void BM_LoopQueryOnly(benchmark::State& state) {
    CScriptRenderCore core;
    core.SetReportData(fixture().app->GetDatabase(), nullptr, nullptr, nullptr, nullptr, QString(),
                       QString());
    for (auto _ : state) {
        std::unique_ptr<CRecordset> records = core.BuildLoopQuery(
            QStringLiteral("Home Talks"), QString(), true, true, {}, nullptr, 0, false, QString(), nullptr);
        QString value;
        for (; records && !records->IsEOF(); records->MoveNext())
            for (short c = 0; c < records->GetODBCFieldCount(); ++c) {
                records->GetFieldValue(c, value);
                benchmark::DoNotOptimize(value);
            }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LoopQueryOnly)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", FastestRepetition);

void BM_RawQuery(benchmark::State& state) {
    sqlite3* db = fixture().app->GetDatabase()->GetHandle();
    for (auto _ : state)
        ReadRawQueries(db, std::array{kQuery});
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RawQuery)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", FastestRepetition);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
