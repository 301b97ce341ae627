// A report script whose table LOOP prints one field per row, each on its own line, run (and its commands
// freed) with and without the layout into pages, against the raw sqlite3 query of the same rows; over 10,000
// rows and over 100,000 (another table of the same columns), so the growth with the rows shows. The tables
// are as wide as [Home Talks]. The layout alone is timed too.
#include "BenchFolders.h"
#include "BenchTalks.h"
#include "Database.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "ScriptRenderCore.h"

#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QVariant>
#include <array>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

namespace {

// The table of each size.
const char* tableOf(int rows) {
    return rows == 10000 ? "Home Talks" : "Away Talks";
}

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
        for (const int rows : {10000, 100000}) {
            const QString table = QString::fromLatin1(tableOf(rows));
            db.ExecuteSQL(
                QStringLiteral("CREATE TABLE [%1] ([id] Autoincrement, [Last Given] TIMESTAMP, "
                               "[Talk Number] INTEGER, [Speaker] VARCHAR(50), [Congregation] VARCHAR(50), "
                               "[Chairman] VARCHAR(50), [Reader] VARCHAR(50), [Hospitality] VARCHAR(50), "
                               "[Conductor] VARCHAR(50), [Tentative] BIT, [ConfirmedExchange] BIT, "
                               "[OverrideTime] VARCHAR(10), [Interpreter] VARCHAR(50), "
                               "[Miscellaneous] VARCHAR(50), [Video Conference Host] VARCHAR(50), "
                               "[Video Conference CoHost] VARCHAR(50), [Miscellaneous2] VARCHAR(50), "
                               "[Miscellaneous3] VARCHAR(50))")
                    .arg(table));
            db.BeginTrans();
            for (int i = 0; i < rows; ++i)
                db.ExecuteSQL(
                    QStringLiteral("INSERT INTO [%1] ([Last Given], [Talk Number], [Speaker], "
                                   "[Congregation], [Chairman], [Reader], [Hospitality], [Conductor], "
                                   "[Tentative], [ConfirmedExchange], [OverrideTime], [Interpreter], "
                                   "[Miscellaneous], [Video Conference Host], [Video Conference CoHost], "
                                   "[Miscellaneous2], [Miscellaneous3]) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(table),
                    {QDate(2000, 1, 1).addDays(i % 9000), i % 200 + 1, QStringLiteral("Speaker %1").arg(i),
                     QStringLiteral("Congregation %1").arg(i % 90), QStringLiteral("Brother Chair"),
                     QStringLiteral("Brother Reader"), QStringLiteral("Brother Host"),
                     QStringLiteral("Brother Conductor"), i % 3 == 0, i % 4 == 0,
                     i % 5 == 0 ? QVariant(QStringLiteral("10:30 AM")) : QVariant(),
                     QStringLiteral("Brother Interpreter"), QVariant(), QVariant(), QVariant(), QVariant(),
                     QVariant()});
            db.CommitTrans();
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

QString loopScript(int rows) {
    return QStringLiteral("LOOP FROM %1 NODATERANGE\r\nFIELD Speaker\r\nEOL\r\nEND_LOOP\r\n")
        .arg(QString::fromLatin1(tableOf(rows)));
}

// The run, and freeing its commands: both are the user's wait for each run.
void BM_ScriptLoop(benchmark::State& state) {
    const int rows = int(state.range(0));
    CScriptRenderCore core;
    core.SetReportData(fixture().app->GetDatabase(), nullptr, nullptr, nullptr, nullptr, QString(),
                       QString());
    core.SetScriptText(loopScript(rows));
    qsizetype executed = 0;
    for (auto _ : state) {
        core.ParseScript();
        executed = core.ExecutedList().size();
        core.ClearScript();
    }
    state.SetLabel(QStringLiteral("%1 executed").arg(executed).toStdString());
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ScriptLoop)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", FastestRepetition);

// The same run, each one on a heap given back to the system first, as a first run finds it.
// The allocator keeps a freed heap below its trim threshold and returns a larger one, so
// without this the small size reuses warm pages while the large one faults all of them in
// again: the growth with the rows then measures the allocator, not the run.
void BM_ScriptLoopFreshHeap(benchmark::State& state) {
    const int rows = int(state.range(0));
    CScriptRenderCore core;
    core.SetReportData(fixture().app->GetDatabase(), nullptr, nullptr, nullptr, nullptr, QString(),
                       QString());
    core.SetScriptText(loopScript(rows));
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        state.ResumeTiming();
        core.ParseScript();
        core.ClearScript();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ScriptLoopFreshHeap)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", FastestRepetition);

// The run, its layout into pages as the view makes them, and freeing both.
void BM_ScriptLoopLayout(benchmark::State& state) {
    const int rows = int(state.range(0));
    CScriptRenderCore core;
    core.SetReportData(fixture().app->GetDatabase(), nullptr, nullptr, nullptr, nullptr, QString(),
                       QString());
    core.SetScriptText(loopScript(rows));
    QImage page(1134, 1134, QImage::Format_RGB32);
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    int pages = 0;
    for (auto _ : state) {
        core.ParseScript();
        core.RecalcPageLayout(&page);
        pages = core.GetPageCount();
        core.ClearScript();
    }
    state.SetLabel(QStringLiteral("%1 pages").arg(pages).toStdString());
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ScriptLoopLayout)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", FastestRepetition);

// The layout into pages alone, of one run's commands: what the view does again on each
// change of page setup or window size.
void BM_ScriptLayoutOnly(benchmark::State& state) {
    const int rows = int(state.range(0));
    CScriptRenderCore core;
    core.SetReportData(fixture().app->GetDatabase(), nullptr, nullptr, nullptr, nullptr, QString(),
                       QString());
    core.SetScriptText(loopScript(rows));
    core.ParseScript();
    QImage page(1134, 1134, QImage::Format_RGB32);
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    for (auto _ : state)
        core.RecalcPageLayout(&page);
    state.SetLabel(QStringLiteral("%1 pages").arg(core.GetPageCount()).toStdString());
    core.ClearScript();
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ScriptLayoutOnly)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", FastestRepetition);

// The loop's own query alone, every field of every row read as text, as the run reads them.
void BM_LoopQueryOnly(benchmark::State& state) {
    const int rows = int(state.range(0));
    CScriptRenderCore core;
    core.SetReportData(fixture().app->GetDatabase(), nullptr, nullptr, nullptr, nullptr, QString(),
                       QString());
    for (auto _ : state) {
        std::unique_ptr<CRecordset> records =
            core.BuildLoopQuery(QString::fromLatin1(tableOf(rows)), QString(), true, true, {}, nullptr, 0,
                                false, QString(), nullptr);
        QString value;
        for (; records && !records->IsEOF(); records->MoveNext())
            for (short c = 0; c < records->GetODBCFieldCount(); ++c) {
                records->GetFieldValue(c, value);
                benchmark::DoNotOptimize(value);
            }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_LoopQueryOnly)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", FastestRepetition);

void BM_RawQuery(benchmark::State& state) {
    const int rows = int(state.range(0));
    sqlite3* db = fixture().app->GetDatabase()->GetHandle();
    const std::string query = std::string("SELECT * FROM \"") + tableOf(rows) + '"';
    for (auto _ : state)
        ReadRawQueries(db, std::array{query.c_str()});
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_RawQuery)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", FastestRepetition);

} // namespace

int main(int argc, char** argv) {
    // The layout measures text, which needs the GUI side of Qt; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PinLocalTimeZone();
    QGuiApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lumevo"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessary"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
