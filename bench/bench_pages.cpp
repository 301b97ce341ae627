// The data of the Congregations and Talk Titles pages read by their loaders from
// a database the size of a large circuit, against reading the same tables with
// one raw sqlite3 statement each.
#include "BenchFolders.h"
#include "CongregationLoader.h"
#include "DefaultDatabaseBuilder.h"
#include "LumevoApp.h"
#include "Services.h"
#include "TalkTitleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

double fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

constexpr int kCongregations = 250;
constexpr int kSpeakersPerCongregation = 8;
constexpr int kTalksPerSpeaker = 20;
constexpr int kTalkTitles = 194;
constexpr int kYears = 50;
const QDate kToday(2024, 6, 1);

// Place names with and without accents, so the names go both ways of the collation.
const char* const kPlaces[] = {"Ålesund",    "Aachen",  "Besançon", "Berlin",   "Córdoba", "Dover",
                               "Düsseldorf", "Évora",   "Frýdek",   "Göteborg", "Kraków",  "Leeds",
                               "Łódź",       "München", "Orléans",  "Plzeň",    "Québec",  "Zürich"};
const char* const kPeople[] = {"Jürgen Müller", "José García", "Søren Ødegaard", "John Smith",
                               "Zoë Brontë",    "Ana Núñez",   "Peter Brown",    "Ľubomír Šťastný"};

QString congregationName(int c) {
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(kPlaces[c % std::size(kPlaces)])).arg(c);
}
QString speakerName(int s) {
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(kPeople[s % std::size(kPeople)])).arg(s);
}

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<CLumevoApp> app;

    Fixture() {
        const QString root = dir.path();
        UseScratchFolders(root, QDateTime(kToday, QTime(9, 0)));

        // The layout a new database gets: the creation script and the schema upgrade.
        const QString path = QDir(root).filePath(QStringLiteral("circuit.mdb"));
        app = std::make_unique<CLumevoApp>();
        QString error;
        if (!CDefaultDatabaseBuilder::Build(*app, path, 0, error))
            qFatal("The benchmark database is not made: %s", qPrintable(error));
        app->SetDatabasePath(path);
        if (!app->OpenDatabase()) qFatal("The benchmark database does not open.");
        fill(*app->GetDatabase());
    }

    static void fill(CDatabase& db) {
        db.BeginTrans();
        db.ExecuteSQL(QStringLiteral("INSERT INTO [Public Talk Categories] ([Category], [Description]) "
                                     "VALUES ('GEN', 'General')"));
        for (int t = 1; t <= kTalkTitles; ++t)
            db.ExecuteSQL(
                QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category]) "
                               "VALUES (?, ?, 'GEN')"),
                {t, QStringLiteral("Theme of talk %1").arg(t)});
        int speaker = 0;
        for (int c = 0; c < kCongregations; ++c) {
            const QString congregation = congregationName(c);
            db.ExecuteSQL(
                QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Time], [Last Invited]) "
                               "VALUES (?, '10:00', #2020 01 01#)"),
                {congregation});
            for (int s = 0; s < kSpeakersPerCongregation; ++s, ++speaker) {
                const QString name = speakerName(speaker);
                db.ExecuteSQL(
                    QStringLiteral("INSERT INTO [Congregation Speakers] ([Congregation], [Speaker], "
                                   "[Notes]) VALUES (?, ?, 'Notes')"),
                    {congregation, name});
                for (int t = 0; t < kTalksPerSpeaker; ++t)
                    db.ExecuteSQL(QStringLiteral("INSERT INTO [Congregation Speaker Talks] ([congregation], "
                                                 "[speaker], [talkno], [Favourite]) VALUES (?, ?, ?, ?)"),
                                  {congregation, name, (speaker * 7 + t * 13) % kTalkTitles + 1, t == 0});
            }
        }
        // A home talk and an away talk every week.
        int week = 0;
        for (QDate day = kToday.addYears(-kYears); day < kToday.addDays(60); day = day.addDays(7), ++week) {
            const int visitor = week * 37 % speaker;
            db.ExecuteSQL(
                QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], "
                               "[Congregation], [Chairman], [Reader]) VALUES (?, ?, ?, ?, 'A', 'B')"),
                {day, week * 11 % kTalkTitles + 1, speakerName(visitor),
                 congregationName(visitor / kSpeakersPerCongregation)});
            db.ExecuteSQL(QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], [Brother], "
                                         "[Congregation]) VALUES (?, ?, 'Local Brother', ?)"),
                          {day, week * 17 % kTalkTitles + 1, congregationName(week % kCongregations)});
        }
        db.CommitTrans();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Every row and column of each table, one statement a table.
qint64 readRaw(std::initializer_list<const char*> tables) {
    sqlite3* db = fixture().app->GetDatabase()->GetHandle();
    qint64 bytes = 0;
    for (const char* table : tables) {
        const QByteArray sql = QByteArrayLiteral("SELECT * FROM \"") + table + '"';
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                bytes += sqlite3_column_bytes(stmt, c);
            }
        sqlite3_finalize(stmt);
    }
    return bytes;
}

void BM_CongregationsPage(benchmark::State& state) {
    CDatabase* db = fixture().app->GetDatabase();
    std::size_t speakers = 0;
    for (auto _ : state) {
        CongregationRecords records;
        QHash<QString, QString> known;
        CCongregationRecord* local = nullptr;
        CCongregationLoader::Load(db, records, known, local);
        speakers = 0;
        for (const auto& record : records)
            speakers += record->Speakers.size();
        benchmark::DoNotOptimize(records.data());
    }
    state.SetLabel(std::to_string(speakers) + " speakers");
}
BENCHMARK(BM_CongregationsPage)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

void BM_CongregationsPageRawSqlite(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(readRaw(
            {"Public Talk Titles", "Congregations", "Congregation Speakers", "Congregation Speaker Talks"}));
}
BENCHMARK(BM_CongregationsPageRawSqlite)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

void BM_TalkTitlesPage(benchmark::State& state) {
    CDatabase* db = fixture().app->GetDatabase();
    std::size_t offers = 0;
    for (auto _ : state) {
        std::vector<CTalkTitleListing> talks;
        CTalkTitleLoader loader(db);
        if (!loader.Load(talks)) state.SkipWithError("The talks are not read.");
        offers = 0;
        for (const CTalkTitleListing& talk : talks)
            offers += talk.Speakers.size();
        benchmark::DoNotOptimize(talks.data());
    }
    state.SetLabel(std::to_string(offers) + " offered talks");
}
BENCHMARK(BM_TalkTitlesPage)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

void BM_TalkTitlesPageRawSqlite(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(readRaw({"Public Talk Titles", "Public Talk Categories", "Home Talks",
                                          "Congregation Speaker Talks", "Congregation Speakers"}));
}
BENCHMARK(BM_TalkTitlesPageRawSqlite)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
