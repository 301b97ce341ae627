// The statistics update of the start of a run (last invitation per
// congregation, times heard per talk) over a generated history of weekly
// talks, against the same query and UPDATEs run through the raw sqlite3 API.
#include "BenchFolders.h"
#include "LumevoApp.h"
#include "Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Needs at least one value, since the end iterator of an empty vector must not be dereferenced.
// The library computes such statistics only from two or more repetitions, so "min" does not show
// for a single one.
double fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

constexpr int kYears = 50;
// The history picks congregation talks * 11 % 120 + 1: talks 0, 1 and 11 give 1, 12 and 2. As 11
// and 120 share no factor, 120 talks in a row visit each congregation once. A new count should
// keep that property, or some congregations never get a talk.
constexpr int kCongregations = 120;
// Works the same way with the factor 37, which shares no factor with 194: talks 0, 1 and 6 give
// the numbers 1, 38 and 29.
constexpr int kTalkTitles = 194;
// The history runs from 1974-06-01 to less than 60 days past this date, which makes 2618 weekly
// talks. The last eight are dated after it, so the date limit of the queries has rows to leave
// out. The raw queries repeat this date as text and must change with it.
const QDate kToday(2024, 6, 1);

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<CLumevoApp> app;
    // Serves as the index of the talk being inserted and, once the loop ends, as the total shown
    // in the labels.
    int talks = 0;

    Fixture() {
        const QString root = dir.path();
        UseScratchFolders(root, QDateTime(kToday, QTime(9, 0)));

        const QString path = QDir(root).filePath(QStringLiteral("history.mdb"));
        CDatabase::Create(path);
        app = std::make_unique<CLumevoApp>();
        app->SetDatabasePath(path);
        if (!app->OpenDatabase()) qFatal("The benchmark database does not open.");
        CDatabase& db = *app->GetDatabase();
        for (const char* sql : {
                 "CREATE TABLE [Congregations] ([id] COUNTER, [Congregations] VARCHAR(100), [Time] "
                 "VARCHAR(20), [Last Invited] TIMESTAMP, [Local] BIT, [CongMeetTimeChanges] VARCHAR(70))",
                 "CREATE TABLE [Home Talks] ([id] COUNTER, [Last Given] TIMESTAMP, [Talk Number] INTEGER, "
                 "[Speaker] VARCHAR(100), [Congregation] VARCHAR(100), [OverrideTime] VARCHAR(10))",
                 "CREATE TABLE [Public Talk Titles] ([id] COUNTER, [Talk Number] INTEGER, [Theme] "
                 "VARCHAR(255), [Category] VARCHAR(10), [Last Heared] TIMESTAMP, [Times Heared] INTEGER, "
                 "[Outline Date] TIMESTAMP)",
             })
            db.ExecuteSQL(QString::fromLatin1(sql));
        // One transaction spans all the inserts; otherwise each of the nearly 3000 rows would be a
        // commit of its own.
        db.BeginTrans();
        for (int c = 1; c <= kCongregations; ++c)
            db.ExecuteSQL(QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Last Invited]) "
                                         "VALUES (?, #1970 01 01#)"),
                          {QStringLiteral("Congregation %1").arg(c)});
        for (int t = 1; t <= kTalkTitles; ++t)
            db.ExecuteSQL(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], "
                                         "[Last Heared], [Times Heared]) VALUES (?, ?, #1970 01 01#, 0)"),
                          {t, QStringLiteral("Theme %1").arg(t)});
        // One talk a week, speakers from congregations and talks in a scattered order.
        for (QDate day = kToday.addYears(-kYears); day < kToday.addDays(60); day = day.addDays(7), ++talks)
            db.ExecuteSQL(QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], "
                                         "[Congregation]) VALUES (?, ?, ?, ?)"),
                          {day, talks * 37 % kTalkTitles + 1, QStringLiteral("Speaker %1").arg(talks % 500),
                           QStringLiteral("Congregation %1").arg(talks * 11 % kCongregations + 1)});
        db.CommitTrans();
        // The disk's flush at each commit is no part of what is compared.
        sqlite3_exec(db.GetHandle(), "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Every pass starts from the same history and commits, as the start of a run
// does (an enclosing transaction would make the engine copy each written page
// again for every statement).
void resetStatistics(benchmark::State& state) {
    // The reset is needed because the queries pick only talks later than the stored date. Without
    // it, a second pass would find next to nothing to update and would time little more than an
    // empty read. Pausing keeps its own cost out of the result.
    state.PauseTiming();
    sqlite3_exec(fixture().app->GetDatabase()->GetHandle(),
                 "UPDATE \"Congregations\" SET \"Last Invited\" = '1970-01-01 00:00:00'; "
                 "UPDATE \"Public Talk Titles\" SET \"Last Heared\" = '1970-01-01 00:00:00', "
                 "\"Times Heared\" = 0",
                 nullptr, nullptr, nullptr);
    state.ResumeTiming();
}

void BM_Statistics(benchmark::State& state) {
    CLumevoApp& app = *fixture().app;
    for (auto _ : state) {
        resetStatistics(state);
        // A false result marks the benchmark as failed, so the time of an incomplete update is not
        // reported as a valid one.
        if (!app.UpdateStatistics(2, 0)) state.SkipWithError("The update failed.");
    }
    state.SetLabel(std::to_string(fixture().talks) + " talks");
}
BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// The floor: the same reads and writes with statements prepared once.
void BM_StatisticsRawSqlite(benchmark::State& state) {
    sqlite3* db = fixture().app->GetDatabase()->GetHandle();
    // Dates are stored as year-first text, so comparing them as strings follows the calendar. The
    // order by congregation and then date puts the newest talk last in each group, which the loop
    // below relies on.
    const char* const lastInvited =
        "SELECT \"Last Invited\", \"Last Given\", \"Congregations\".\"id\", \"Congregations\" "
        "FROM \"Congregations\", \"Home Talks\" WHERE \"Last Invited\" < '2024-06-01 00:00:00' AND "
        "\"Last Invited\" < \"Last Given\" AND \"Last Given\" < '2024-06-01 00:00:00' AND "
        "\"Congregations\".\"Congregations\" = \"Home Talks\".\"Congregation\" "
        "ORDER BY \"Congregations\".\"Congregations\", \"Last Given\"";
    const char* const timesHeard =
        "SELECT \"Last Heared\", \"Last Given\", \"Public Talk Titles\".\"id\", \"Public Talk "
        "Titles\".\"Talk Number\", \"Times Heared\" FROM \"Public Talk Titles\", \"Home Talks\" WHERE "
        "\"Last Heared\" < '2024-06-01 00:00:00' AND \"Last Heared\" < \"Last Given\" AND \"Last Given\" < "
        "'2024-06-01 00:00:00' AND \"Public Talk Titles\".\"Talk Number\" = \"Home Talks\".\"Talk Number\" "
        "ORDER BY \"Home Talks\".\"Talk Number\", \"Last Given\"";
    // The caller owns the returned statement and must finalize it.
    const auto prepare = [db](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        return stmt;
    };
    for (auto _ : state) {
        resetStatistics(state);
        // Outside a transaction a savepoint opens one, so all updates of the pass share a single
        // commit.
        sqlite3_exec(db, "SAVEPOINT bench", nullptr, nullptr, nullptr);
        sqlite3_stmt* read = prepare(lastInvited);
        sqlite3_stmt* write = prepare("UPDATE \"Congregations\" SET \"Last Invited\" = ? WHERE \"id\" = ?");
        QByteArray lastDate, lastName;
        qint64 lastId = 0;
        // Writes the remembered congregation. The reset makes the statement ready to run again
        // with new values.
        const auto flush = [&] {
            sqlite3_bind_text(write, 1, lastDate.constData(), int(lastDate.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(write, 2, lastId);
            sqlite3_step(write);
            sqlite3_reset(write);
        };
        while (sqlite3_step(read) == SQLITE_ROW) {
            const QByteArray name(reinterpret_cast<const char*>(sqlite3_column_text(read, 3)),
                                  sqlite3_column_bytes(read, 3));
            // A change of name means the previous group is complete. With rows A 2001, A 2003 and
            // B 2002, reaching B writes 2003 for A, so each congregation gets one UPDATE however
            // many talks it has. An empty lastName means that no row has been read yet.
            if (!lastName.isEmpty() && name != lastName) flush();
            // Copied because SQLite's text pointer is valid only until the next step, while the
            // date is written after that.
            lastDate = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(read, 1)),
                                  sqlite3_column_bytes(read, 1));
            lastId = sqlite3_column_int64(read, 2);
            lastName = name;
        }
        // The last group has no following row to trigger its write. With no rows at all, nothing
        // is written.
        if (!lastName.isEmpty()) flush();
        sqlite3_finalize(read);
        sqlite3_finalize(write);

        read = prepare(timesHeard);
        write = prepare("UPDATE \"Public Talk Titles\" SET \"Last Heared\" = ?, \"Times Heared\" = "
                        "\"Times Heared\" + 1 WHERE \"id\" = ?");
        // Unlike the first loop, this one writes for each row: a talk given three times gets three
        // updates, ending with a count raised by 3 and, as dates ascend within a talk number, the
        // latest date.
        while (sqlite3_step(read) == SQLITE_ROW) {
            sqlite3_bind_text(write, 1, reinterpret_cast<const char*>(sqlite3_column_text(read, 1)),
                              sqlite3_column_bytes(read, 1), SQLITE_TRANSIENT);
            sqlite3_bind_int64(write, 2, sqlite3_column_int64(read, 2));
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        sqlite3_finalize(read);
        sqlite3_finalize(write);
        // Releasing the outermost savepoint commits, so the commit is part of the measured time.
        // Both statements are finalized by then.
        sqlite3_exec(db, "RELEASE bench", nullptr, nullptr, nullptr);
    }
    state.SetLabel(std::to_string(fixture().talks) + " talks");
}
BENCHMARK(BM_StatisticsRawSqlite)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
