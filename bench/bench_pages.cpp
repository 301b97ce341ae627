// Each page of Maintain Databases entered through the program's own classes (its
// load and its fill into its controls, offscreen) on a database the size of a
// large circuit, against reading every table the page reads with one raw sqlite3
// statement each.
#include "BenchFolders.h"
#include "BrothersMaintPage.h"
#include "CatMaintPage.h"
#include "CongsMaintPage.h"
#include "DefaultDatabaseBuilder.h"
#include "HomeAwayMaintPage.h"
#include "JournalMaintPage.h"
#include "LumevoApp.h"
#include "MFCPropertySheet.h"
#include "Services.h"
#include "StatementCount.h"
#include "TalkHistoryData.h"
#include "TalksMaintPage.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sqlite3.h>

namespace {

// Other load on the machine can only add time, so the smallest value is the steadiest. The vector
// must not be empty.
double fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

// These sizes multiply: 250 congregations with 8 speakers each make 2000 speakers, and 20 talks
// for each speaker make 40000 rows in [Congregation Speaker Talks], by far the largest table.
constexpr int kCongregations = 250;
constexpr int kSpeakersPerCongregation = 8;
constexpr int kTalksPerSpeaker = 20;
constexpr int kTalkTitles = 194;
constexpr int kYears = 50;
constexpr int kBrothers = 120;
constexpr int kJournalEntries = 2000;
const QDate kToday(2024, 6, 1);

// Place names with and without accents, so the names go both ways of the collation.
const char* const kPlaces[] = {"Ålesund",    "Aachen",  "Besançon", "Berlin",   "Córdoba", "Dover",
                               "Düsseldorf", "Évora",   "Frýdek",   "Göteborg", "Kraków",  "Leeds",
                               "Łódź",       "München", "Orléans",  "Plzeň",    "Québec",  "Zürich"};
// These repeat every eight speakers, so the number that speakerName() appends is what keeps the
// names apart.
const char* const kPeople[] = {"Jürgen Müller", "José García", "Søren Ødegaard", "John Smith",
                               "Zoë Brontë",    "Ana Núñez",   "Peter Brown",    "Ľubomír Šťastný"};

// The same number gives the same name wherever it is asked for, which is how the rows of different
// tables are made to match. The number at the end keeps names unique: 0 gives "Ålesund 0" and 18,
// one round of the list later, gives "Ålesund 18".
QString congregationName(int c) {
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(kPlaces[c % std::size(kPlaces)])).arg(c);
}
QString speakerName(int s) {
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(kPeople[s % std::size(kPeople)])).arg(s);
}

// The members are destroyed in reverse order, so the history and the application are gone before
// the temporary folder is removed. Moving dir below app would delete the folder while the database
// may still be open.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<CLumevoApp> app;
    // The sheet's talk history, read once as the Maintain Databases dialog does.
    CTalkHistoryData history;

    // The steps depend on each other. The scratch folders and the fixed clock come before the
    // application object, the database is built before it is opened, and the rows are written
    // before the history is loaded from them. A failure ends the process through qFatal, since no
    // benchmark could run without the database.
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
        history.Load();
        // The first opening of the schedule writes its placeholder rows; the measured ones read them.
        CMFCPropertySheet sheet(QStringLiteral("Maintain Databases"));
        // This page gets the history before the sheet is shown, as withHistory() does for the
        // measured pages.
        auto* page = new CHomeAwayMaintPage;
        page->SetTalkHistoryData(&history);
        sheet.AddPage(page);
        sheet.show();
    }

    // One transaction surrounds the whole fill. Without it SQLite would commit after each of the
    // many thousand inserts, and the setup would take far longer.
    static void fill(CDatabase& db) {
        db.BeginTrans();
        db.ExecuteSQL(QStringLiteral("INSERT INTO [Public Talk Categories] ([Category], [Description]) "
                                     "VALUES ('GEN', 'General')"));
        // Talk numbers run from 1 to 194. The other tables compute theirs as a remainder of
        // kTalkTitles plus one, so that each of them finds its title here.
        for (int t = 1; t <= kTalkTitles; ++t)
            db.ExecuteSQL(
                QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category]) "
                               "VALUES (?, ?, 'GEN')"),
                {t, QStringLiteral("Theme of talk %1").arg(t)});
        // Runs on across the congregations instead of starting again in each. Speaker s therefore
        // belongs to congregation s / kSpeakersPerCongregation, which the home talks below rely
        // on.
        int speaker = 0;
        for (int c = 0; c < kCongregations; ++c) {
            const QString congregation = congregationName(c);
            // Congregation 0 alone is marked local, with -1, the value Access uses for true.
            db.ExecuteSQL(
                QStringLiteral(
                    "INSERT INTO [Congregations] ([Congregations], [Time], [Last Invited], [Local]) "
                    "VALUES (?, '10:00', #2020 01 01#, ?)"),
                {congregation, c == 0 ? -1 : 0});
            for (int s = 0; s < kSpeakersPerCongregation; ++s, ++speaker) {
                const QString name = speakerName(speaker);
                db.ExecuteSQL(
                    QStringLiteral("INSERT INTO [Congregation Speakers] ([Congregation], [Speaker], "
                                   "[Notes]) VALUES (?, ?, 'Notes')"),
                    {congregation, name});
                // The step of 13 has no factor in common with 194, so the twenty talks of one
                // speaker are all different and no row is doubled. Speaker 3 starts at 3 * 7 + 1 =
                // 22 and goes on with 35 and 48; the first one is the favourite.
                for (int t = 0; t < kTalksPerSpeaker; ++t)
                    db.ExecuteSQL(QStringLiteral("INSERT INTO [Congregation Speaker Talks] ([congregation], "
                                                 "[speaker], [talkno], [Favourite]) VALUES (?, ?, ?, ?)"),
                                  {congregation, name, (speaker * 7 + t * 13) % kTalkTitles + 1, t == 0});
            }
        }
        // A home talk and an away talk every week.
        int week = 0;
        // The dates start fifty years before the fixed today and run on for less than 60 days
        // after it, so the schedule holds coming talks as well as past ones. That makes 2618
        // weeks, with one row in each of the two tables for every week.
        for (QDate day = kToday.addYears(-kYears); day < kToday.addDays(60); day = day.addDays(7), ++week) {
            // By now speaker holds the total, 2000. As 37 and 2000 have no common factor, every
            // speaker visits once before one comes again. Week 100 gives 3700 % 2000 = 1700, whose
            // congregation is 1700 / 8 = 212.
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
        // The brothers reuse the speakers' names, accents included, and every third one is a
        // chairman.
        for (int b = 0; b < kBrothers; ++b)
            db.ExecuteSQL(
                QStringLiteral("INSERT INTO [Brothers] ([BrotherName], [BrotherChairman]) VALUES (?, ?)"),
                {speakerName(b), b % 3 == 0});
        for (int j = 0; j < kJournalEntries; ++j) {
            // Each entry lies nine days before the one inserted ahead of it, so 2000 entries reach
            // back about 49 years. The rows go in from newest to oldest, and the minute changes
            // with the entry.
            const QDateTime edited(kToday.addDays(-j * 9), QTime(10, j % 60));
            db.ExecuteSQL(
                QStringLiteral("INSERT INTO [Journal] ([JournalDateCreate], [JournalDateEdit], "
                               "[JournalCongregation], [JournalEntry], [JournalFlag], "
                               "[JournalDateCalendar], [JournalCalendarFlag]) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {edited, edited, congregationName(j % kCongregations),
                 QStringLiteral("Telephoned the coordinator about talk %1").arg(j % kTalkTitles + 1),
                 j % 4 == 0, edited.date(), j % 5 == 0});
        }
        db.CommitTrans();
    }
};

// Built at the first call and then shared by all benchmarks of this program, so the costly fill
// happens once. The first call must come after main() has made the QApplication, because the
// constructor shows a sheet. Benchmarks that change rows would change them for those that run
// later.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Every row and column of each table, one statement a table; the rows read.
qint64 readRaw(std::initializer_list<const char*> tables) {
    // This is the handle of the program's own open connection, so both sides of the comparison
    // read the same database through the same connection settings.
    sqlite3* db = fixture().app->GetDatabase()->GetHandle();
    qint64 rows = 0;
    qint64 bytes = 0;
    for (const char* table : tables) {
        // The double quotes are needed because the table names contain spaces: Home Talks becomes
        // SELECT * FROM "Home Talks". The name goes in as it is, so it must not contain a double
        // quote itself.
        const QByteArray sql = QByteArrayLiteral("SELECT * FROM \"") + table + '"';
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < columns; ++c) {
                // Asking for text makes sqlite3 convert numbers too, and the length is read
                // afterwards so that it belongs to that text. DoNotOptimize keeps the compiler
                // from dropping a read whose result is not used.
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                bytes += sqlite3_column_bytes(stmt, c);
            }
        }
        sqlite3_finalize(stmt);
    }
    benchmark::DoNotOptimize(bytes);
    return rows;
}

void RawTables(benchmark::State& state, std::initializer_list<const char*> tables) {
    // Called for its effect alone: if this is the first benchmark to run, the database is built
    // here and not inside the timed loop. The row count is overwritten by each pass, so the
    // counter shows the rows of one pass and not their sum.
    fixture();
    qint64 rows = 0;
    for (auto _ : state)
        rows = readRaw(tables);
    state.counters["rows"] = double(rows);
}

// The page hosted in a sheet beside a second page, as Maintain Databases hosts it. Each
// iteration enters the page, which loads its rows and fills its controls; leaving it
// again is not timed.
void OpenPage(benchmark::State& state, const std::function<CMFCPropertyPage*(CTalkHistoryData&)>& make) {
    Fixture& f = fixture();
    CMFCPropertySheet sheet(QStringLiteral("Maintain Databases"));
    // The plain page takes index 0 and the measured one index 1. The sheet opens on the plain
    // page, so entering the measured page is left to the loop.
    sheet.AddPage(new CMFCPropertyPage(QStringLiteral("Other")));
    sheet.AddPage(make(f.history));
    sheet.show();
    quint64 statements = 0;
    for (auto _ : state) {
        // StatementCount() is a running total, so the difference between two readings is what this
        // entry alone executed. The counter reported at the end is that of the last iteration.
        const quint64 before = StatementCount();
        const bool entered = sheet.SetActivePage(1);
        statements = StatementCount() - before;
        // Going back to page 0 is needed for the next iteration, which would otherwise ask for a
        // page that is already active. The pause keeps it out of the time.
        state.PauseTiming();
        // The test short-circuits, so a page that was not entered is not left either. The skip
        // reports the benchmark as failed instead of giving a time for work that was not done.
        if (!entered || !sheet.SetActivePage(0)) {
            state.SkipWithError("The page is not entered or not left.");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["statements"] = double(statements);
}

// The page's own load and fill on a built sheet: the page is entered once, and each
// iteration has it load its rows again and fill its controls, which are on screen, so
// that their lists lay out their items as they fill. Qt's showing of the page's fixed
// controls, which no row changes, is left out; BM_*Page above times the whole entry.
void FillPage(benchmark::State& state, const std::function<CMFCPropertyPage*(CTalkHistoryData&)>& make) {
    Fixture& f = fixture();
    CMFCPropertySheet sheet(QStringLiteral("Maintain Databases"));
    sheet.AddPage(new CMFCPropertyPage(QStringLiteral("Other")));
    CMFCPropertyPage* page = make(f.history);
    sheet.AddPage(page);
    sheet.show();
    if (!sheet.SetActivePage(1)) {
        state.SkipWithError("The page is not entered.");
        return;
    }
    // Works off the events that showing the sheet and entering the page have queued, so that they
    // do not fall into the first timed fill.
    QApplication::processEvents();
    quint64 statements = 0;
    for (auto _ : state) {
        const quint64 before = StatementCount();
        // Calls the page's handler directly. SetActivePage() would bring in the sheet's switching
        // of pages, which BM_*Page measures.
        const bool filled = page->OnSetActive();
        statements = StatementCount() - before;
        state.PauseTiming();
        // Events queued by the fill are handled while the clock stands still, so they neither
        // count here nor pile up for the next iteration.
        QApplication::processEvents();
        state.ResumeTiming();
        if (!filled) {
            state.SkipWithError("The page is not filled.");
            break;
        }
    }
    state.counters["statements"] = double(statements);
}

// Makes a page that needs the shared history. The page is given a pointer, so the history must
// outlive it; the one passed in belongs to the static fixture.
template <typename Page> CMFCPropertyPage* withHistory(CTalkHistoryData& history) {
    auto* page = new Page;
    page->SetTalkHistoryData(&history);
    return page;
}
// Takes the history without using it, so that pages of both kinds can be passed as the same make
// argument.
template <typename Page> CMFCPropertyPage* plain(CTalkHistoryData&) {
    return new Page;
}

// Defines and registers a pair of benchmarks: HomeAway gives BM_HomeAwayPage and
// BM_HomeAwayPageRawSqlite. The arguments after make are the tables for the raw half and must be
// kept in step with what the page reads, or the two times no longer compare. The five repetitions
// supply the values that "min" chooses from.
#define PAGE_BENCHMARK(name, make, ...)                                                                      \
    void BM_##name##Page(benchmark::State& state) {                                                          \
        OpenPage(state, make);                                                                               \
    }                                                                                                        \
    BENCHMARK(BM_##name##Page)                                                                               \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Repetitions(5)                                                                                     \
        ->ComputeStatistics("min", fastest);                                                                 \
    void BM_##name##PageRawSqlite(benchmark::State& state) {                                                 \
        RawTables(state, {__VA_ARGS__});                                                                     \
    }                                                                                                        \
    BENCHMARK(BM_##name##PageRawSqlite)                                                                      \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Repetitions(5)                                                                                     \
        ->ComputeStatistics("min", fastest);

// Has no raw half of its own. The time of BM_BrothersPageFill, for instance, is to be held against
// BM_BrothersPageRawSqlite from the macro above.
#define FILL_BENCHMARK(name, make)                                                                           \
    void BM_##name##PageFill(benchmark::State& state) {                                                      \
        FillPage(state, make);                                                                               \
    }                                                                                                        \
    BENCHMARK(BM_##name##PageFill)                                                                           \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Repetitions(5)                                                                                     \
        ->ComputeStatistics("min", fastest);

// Both macros must stand inside the unnamed namespace and below the factories, as they expand to
// functions that use them.
PAGE_BENCHMARK(HomeAway, withHistory<CHomeAwayMaintPage>, "Home Talks", "Away Talks", "Public Talk Titles",
               "Journal")
PAGE_BENCHMARK(Brothers, plain<CBrothersMaintPage>, "Brothers")
PAGE_BENCHMARK(Congregations, withHistory<CCongsMaintPage>, "Public Talk Titles", "Congregations",
               "Congregation Speakers", "Congregation Speaker Talks")
PAGE_BENCHMARK(Categories, plain<CCatMaintPage>, "Public Talk Categories")
PAGE_BENCHMARK(TalkTitles, withHistory<CTalksMaintPage>, "Public Talk Titles", "Public Talk Categories",
               "Home Talks", "Congregation Speaker Talks", "Congregation Speakers")
PAGE_BENCHMARK(Journal, plain<CJournalMaintPage>, "Journal")
FILL_BENCHMARK(Brothers, plain<CBrothersMaintPage>)
FILL_BENCHMARK(Categories, plain<CCatMaintPage>)

} // namespace

int main(int argc, char** argv) {
    // As the program does at start; the pages draw offscreen.
    PinLocalTimeZone();
    // Has to happen before the QApplication is constructed, since that is when Qt chooses its
    // platform plugin. A value already set in the environment is kept, so the pages can still be
    // run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // QSettings finds its store by these two names, so they are set before a benchmark builds the
    // fixture and its application object.
    QCoreApplication::setOrganizationName(QStringLiteral("Lumevo"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessary"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
