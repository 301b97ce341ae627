// The standard reports over fifty years of weekly home talks with their away talks,
// loaded alone and loaded and shown in their grid, each against the raw sqlite3
// reads of every table its path reads.
#include "AwayTalksSetup.h"
#include "BenchFolders.h"
#include "BenchTalks.h"
#include "CongregationsSetup.h"
#include "DefaultDatabaseBuilder.h"
#include "HospitalitySetup.h"
#include "LumevoApp.h"
#include "LumevoDoc.h"
#include "LumevoView.h"
#include "ReportTypes.h"
#include "ScheduleSetup.h"
#include "TalkRequestList.h"
#include "TalkSummarySetup.h"
#include "TalksByCatSetup.h"
#include "TalksListSetup.h"
#include "TalksReviewSetup.h"
#include "WishListDlg.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <sqlite3.h>

namespace {

// Fifty years from 2 June 1974 end on 2 June 2024, which InsertWeeklyTalks() leaves out. The last
// talk is thus on 26 May 2024, before the fixed today.
constexpr int kYears = 50;
const QDate kFirstSunday(1974, 6, 2);
const QDate kToday(2024, 6, 1);
constexpr int kCongregations = 60;
constexpr int kSpeakers = 5;
constexpr int kOfferedTalks = 15;
constexpr int kTalks = 194;

// The folder is declared first so that it is removed last, after the application object that has
// the database open. The report types are held here because every document made by BM_Report
// refers to them.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<CLumevoApp> app;
    CReportTypeTable types = CReportTypeTable::Standard();
    int homeTalks = 0;
    int awayTalks = 0;

    Fixture() {
        const QString root = dir.path();
        // Comes before the application object is made, so that its settings already lie in the
        // scratch folder and its clock already stands at kToday.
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
        // The count must agree with kCongregations and with the 60 in InsertWeeklyTalks(), because
        // the speakers and talks refer to these congregations by name. The two spellings of the
        // time alternate.
        for (int i = 0; i < 60; ++i)
            db.ExecuteSQL(
                QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Time]) VALUES (?, ?)"),
                {QStringLiteral("Congregation %1").arg(i),
                 i % 2 ? QStringLiteral("7:30 PM") : QStringLiteral("10 AM")});
        // Clears the table first, so that the titles inserted below are the only ones and their
        // numbers cannot meet an existing row.
        db.ExecuteSQL(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        // Codes B0 to B7, matching the remainder by eight that gives each title its category.
        for (int c = 0; c < 8; ++c)
            db.ExecuteSQL(QStringLiteral("INSERT INTO [Public Talk Categories] ([Category], [Description]) "
                                         "VALUES (?, ?)"),
                          {QStringLiteral("B%1").arg(c), QStringLiteral("Bench category %1").arg(c)});
        // Each talk was last heard three days earlier than the one numbered before it, from 3 days
        // ago for talk 1 to 582 for talk 194. The dates so fall on both sides of the one-year
        // limit in TalkRequestFilter(): talk 122 lies 366 days back, on 1 June 2023 itself.
        for (int talk = 1; talk <= kTalks; ++talk)
            db.ExecuteSQL(
                QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category], "
                               "[Last Heared]) VALUES (?, ?, ?, ?)"),
                {talk, QStringLiteral("Theme of talk %1").arg(talk), QStringLiteral("B%1").arg(talk % 8),
                 kToday.addDays(-3 * talk)});
        for (int i = 0; i < kCongregations; ++i)
            for (int s = 0; s < kSpeakers; ++s) {
                // Numbered through all congregations, from 0 to 299, the same range of names that
                // InsertWeeklyTalks() gives to its home talks.
                const QString speaker = QStringLiteral("Speaker %1").arg(i * kSpeakers + s);
                db.ExecuteSQL(
                    QStringLiteral("INSERT INTO [Congregation Speakers] ([Congregation], [Speaker]) "
                                   "VALUES (?, ?)"),
                    {QStringLiteral("Congregation %1").arg(i), speaker});
                // A speaker offers fifteen talks in a row, going back to 1 after 194, so no talk
                // comes twice. Congregation 1 with s = 2 starts at 7 + 26 + 1 = 34 and ends at 48.
                // The first is the favourite, stored as -1.
                for (int t = 0; t < kOfferedTalks; ++t)
                    db.ExecuteSQL(QStringLiteral("INSERT INTO [Congregation Speaker Talks] ([congregation], "
                                                 "[speaker], [talkno], [Favourite]) VALUES (?, ?, ?, ?)"),
                                  {QStringLiteral("Congregation %1").arg(i), speaker,
                                   (i * 7 + s * 13 + t) % 194 + 1, t == 0 ? -1 : 0});
            }
        // Must come before the next call, which begins a transaction of its own; SQLite does not
        // nest them.
        db.CommitTrans();
        const BenchTalkCounts counts = InsertWeeklyTalks(db, kFirstSunday, kYears, false);
        homeTalks = counts.homeTalks;
        awayTalks = counts.awayTalks;
    }
};

// Built by the first benchmark that asks for it and shared by the rest, so that all reports read
// the same rows. The reports' own setups are made anew for each run.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Rows read by a raw baseline, reported beside its time.
qint64 ReadRawTables(sqlite3* db, const std::vector<const char*>& queries) {
    qint64 rows = 0;
    for (const char* query : queries) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, query, -1, &stmt, nullptr);
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            // Every column is fetched as text, so that sqlite3 really reads and converts the row
            // instead of merely stepping over it.
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        }
        sqlite3_finalize(stmt);
    }
    return rows;
}

// One report to measure. The setup is kept as a function because each run hands its setup over to
// the document, so a new one is needed every time.
struct ReportCase {
    const char* name;
    int type;
    std::function<std::unique_ptr<CReportSetup>()> setup;
    // Every table the report's load and grid read, whole.
    std::vector<const char*> tables;
};

std::vector<ReportCase> Reports() {
    // A function that makes setup functions: the outer call fixes the mode, and the inner one
    // builds a setup when a run asks for it. The mode is captured by value because the inner
    // function is called long after the outer has returned.
    const auto congregations = [](int mode) {
        return [mode] {
            auto setup = std::make_unique<CCongregationsSetup>();
            setup->ReportMode = mode;
            setup->SortByCongregation = setup->SortAscending = true;
            setup->CheckDates = setup->ShowBooked = true;
            setup->NumMonths = 12;
            // What is selected depends on the mode: the talk numbers "1" to "60" when listing by
            // talk, otherwise the names of the sixty congregations exactly as the fixture wrote
            // them.
            for (int i = 0; i < kCongregations; ++i)
                setup->Selection << (mode == CCongregationsSetup::ByTalkNumberMode
                                         ? QString::number(i + 1)
                                         : QStringLiteral("Congregation %1").arg(i));
            // Gives each label its own key as text, so that none is left unset.
            for (int i = 0; i < CCongregationsSetup::LabelCount; ++i)
                *setup->Labels(i) = QLatin1String(CCongregationsSetup::LabelKeys[i]);
            return std::unique_ptr<CReportSetup>(std::move(setup));
        };
    };
    // Written for sqlite3 directly, with the names in double quotes because most of them contain
    // spaces. The cases below pick from these, and a report that comes to read another table needs
    // it added to its list.
    const char* const settings = "SELECT * FROM \"Settings\"";
    const char* const titles = "SELECT * FROM \"Public Talk Titles\"";
    const char* const home = "SELECT * FROM \"Home Talks\"";
    const char* const away = "SELECT * FROM \"Away Talks\"";
    const char* const congs = "SELECT * FROM \"Congregations\"";
    const char* const speakers = "SELECT * FROM \"Congregation Speakers\"";
    const char* const offered = "SELECT * FROM \"Congregation Speaker Talks\"";
    const char* const categories = "SELECT * FROM \"Public Talk Categories\"";
    return {
        {"HomeTalks",
         4,
         [] {
             // Turns on the optional parts of the schedule so that the load has the most to
             // gather; the away talks are why that table is in the list.
             auto setup = std::make_unique<CScheduleSetup>();
             setup->DisplayAll = setup->IncludeAwayTalks = 1;
             setup->IncludeChairmen = setup->IncludeReaders = setup->IncludeHospitality = 1;
             return std::unique_ptr<CReportSetup>(std::move(setup));
         },
         {settings, titles, home, away, congs}},
        {"AwayTalksWithSlips",
         2,
         [] {
             // The slips are made in addition to the list, which makes this the heavier form of
             // the report.
             auto setup = std::make_unique<CAwayTalksSetup>();
             setup->DisplayAll = setup->CreateAwaySlips = true;
             return std::unique_ptr<CReportSetup>(std::move(setup));
         },
         {settings, titles, away, congs}},
        {"HospitalityList",
         5,
         [] {
             auto setup = std::make_unique<CHospitalitySetup>();
             setup->DisplayAll = true;
             return std::unique_ptr<CReportSetup>(std::move(setup));
         },
         {settings, home}},
        {"TalksByCategory",
         0,
         [] {
             auto setup = std::make_unique<CTalksByCatSetup>();
             setup->SortByNumber = 1;
             return std::unique_ptr<CReportSetup>(std::move(setup));
         },
         {settings, titles, categories}},
        {"TalksList",
         1,
         [] {
             auto setup = std::make_unique<CTalksListSetup>();
             setup->IncludeNumber = setup->IncludeTheme = setup->IncludeCategory = 1;
             setup->IncludeDate = setup->IncludeHeard = setup->SortByNumber = setup->Ascending = 1;
             return std::unique_ptr<CReportSetup>(std::move(setup));
         },
         {settings, titles, home}},
        {"TalksAnnualReview",
         8,
         [] {
             auto setup = std::make_unique<CTalksReviewSetup>();
             // Covers the years from 1974 to 2024, the span of the generated talks, so the review
             // has the whole history to go through.
             setup->YearMin = kFirstSunday.year();
             setup->YearMax = kFirstSunday.year() + kYears;
             setup->TalkLimit = 9000;
             return std::unique_ptr<CReportSetup>(std::move(setup));
         },
         {settings, titles, home}},
        {"TalksSummary",
         6,
         [] {
             // The Sundays of the last whole year.
             auto setup = std::make_unique<CTalkSummarySetup>();
             // The year is 2023, counted from the fixed today and not from the machine's date, so
             // the work stays the same whenever the benchmark is run.
             setup->TalkYear = kToday.year() - 1;
             setup->TalkMeetingDay = 1;
             // Walks through the year day by day until the date passes into the next one. 2023
             // begins and ends on a Sunday, so 53 dates are appended, each in the number form that
             // DateToNumber() gives.
             for (QDate day(setup->TalkYear, 1, 1); day.year() == setup->TalkYear; day = day.addDays(1))
                 if (day.dayOfWeek() == Qt::Sunday)
                     setup->MeetingDates.append(CTalkSummaryDates::DateToNumber(day));
             return std::unique_ptr<CReportSetup>(std::move(setup));
         },
         {settings, home, away}},
        {"CongregationsSimple", 3, congregations(CCongregationsSetup::SimpleMode), {settings, congs, home}},
        {"CongregationsByTalk",
         3,
         congregations(CCongregationsSetup::ByTalkNumberMode),
         {settings, titles, offered}},
        {"CongregationsByCongregation",
         3,
         congregations(CCongregationsSetup::ByCongregationMode),
         {settings, congs, speakers, offered, home, titles}},
    };
}

// The report's load alone, or its load and its grid as the report window fills it.
void BM_Report(benchmark::State& state, const ReportCase& report, bool withGrid) {
    // The document, its setup and the view are made before the loop, so the time covers loading
    // and filling but not building these objects.
    Fixture& f = fixture();
    CLumevoDoc document(*f.app, f.types);
    document.SetReportType(report.type);
    document.SetReportSetup(report.setup());
    std::unique_ptr<CLumevoView> view;
    // The data is loaded once before the view exists, so that its initial update finds a report to
    // show. The loop then repeats the load and updates the same view.
    if (withGrid) {
        document.LoadReportData(report.type, document.GetReportSetup(), false);
        view = std::make_unique<CLumevoView>(document);
        view->OnInitialUpdate();
    }
    for (auto _ : state) {
        document.LoadReportData(report.type, document.GetReportSetup(), false);
        // Without a grid the pointer is null and the load is timed alone. With one, the update
        // follows the load, since the view shows what the document holds.
        if (view) view->OnUpdate();
        benchmark::DoNotOptimize(document.GetLineCount());
    }
    // Taken from the last load. Every iteration loads the same report from the same rows, so one
    // reading stands for all.
    state.counters["rows"] = document.GetRowCount();
    state.counters["lines"] = document.GetLineCount();
}

void BM_ReportRaw(benchmark::State& state, const ReportCase& report) {
    // Fetching the handle builds the fixture if need be, ahead of the timed loop.
    sqlite3* db = fixture().app->GetDatabase()->GetHandle();
    qint64 rows = 0;
    for (auto _ : state)
        rows = ReadRawTables(db, report.tables);
    state.counters["rows"] = double(rows);
}

// The talk request list over every talk not heard for a year, with each talk's speakers and history.
CTalkRequestFilter TalkRequestFilter() {
    // The limit date is 1 June 2023. The number of talks is text in this filter, and "194" leaves
    // room for every title in the table.
    CTalkRequestFilter filter;
    filter.NotHeardSince = kToday.addYears(-1);
    filter.TalkLimit = QString::number(kTalks);
    filter.IncludeTalkHistory = true;
    return filter;
}

const std::vector<const char*> kTalkRequestTables = {
    "SELECT * FROM \"Settings\"", "SELECT * FROM \"Public Talk Titles\"", "SELECT * FROM \"Home Talks\"",
    "SELECT * FROM \"Congregation Speaker Talks\"", "SELECT * FROM \"Congregation Speakers\""};

void BM_TalkRequestListLoad(benchmark::State& state) {
    Fixture& f = fixture();
    // One list object is built again in each iteration, so making the object is not timed, but
    // making the filter is. The counter shows the size of the last build.
    CTalkRequestList list(*f.app);
    for (auto _ : state) {
        list.Build(f.app->GetDatabase(), TalkRequestFilter(), kToday);
        benchmark::DoNotOptimize(list.GetRecordCount());
    }
    state.counters["rows"] = list.GetRecordCount();
}

// The window's list and tree as a refresh makes them, with the page written for its report.
void BM_TalkRequestListWhole(benchmark::State& state) {
    Fixture& f = fixture();
    // The window starts from its saved filter: give it the one the load above builds.
    const CTalkRequestFilter filter = TalkRequestFilter();
    f.app->SetStringSetting(QStringLiteral("TalkWishList"), QStringLiteral("TalkLimit"), filter.TalkLimit);
    f.app->SetDateSetting(QStringLiteral("TalkWishList"), QStringLiteral("TalkLimit"), filter.NotHeardSince);
    f.app->SetNumberSetting(QStringLiteral("TalkWishList"), QStringLiteral("IncludeTalkHistory"), 1);
    // The window is made and shown once. The loop times the refresh and the writing of the page,
    // not the creation of the widgets.
    CWishListDlg window(*f.app, nullptr);
    window.SetShowAllowed(true);
    window.show();
    for (auto _ : state) {
        window.OnRefreshList();
        window.ExportTalkRequestListHtml();
        benchmark::DoNotOptimize(window.List().GetRecordCount());
    }
    state.counters["rows"] = window.List().GetRecordCount();
    window.hide();
}

void BM_TalkRequestListRaw(benchmark::State& state) {
    sqlite3* db = fixture().app->GetDatabase()->GetHandle();
    qint64 rows = 0;
    for (auto _ : state)
        rows = ReadRawTables(db, kTalkRequestTables);
    state.counters["rows"] = double(rows);
}

// The cases are data, so their benchmarks are registered at run time instead of through the
// BENCHMARK macro. This has to be done before RunSpecifiedBenchmarks(), which runs what is
// registered by then.
void RegisterReports() {
    static const std::vector<ReportCase> reports = Reports();
    for (const ReportCase& report : reports) {
        const std::string name = report.name;
        // Each case gives three names, such as HomeTalks/Load, HomeTalks/Whole and HomeTalks/Raw,
        // so a filter on the command line can choose one report or one kind of measurement. All
        // share the unit and the five repetitions, which makes their "min" figures comparable.
        for (auto* bench : {benchmark::RegisterBenchmark((name + "/Load").c_str(), BM_Report, report, false),
                            benchmark::RegisterBenchmark((name + "/Whole").c_str(), BM_Report, report, true),
                            benchmark::RegisterBenchmark((name + "/Raw").c_str(), BM_ReportRaw, report)})
            bench->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", FastestRepetition);
    }
    for (auto* bench : {benchmark::RegisterBenchmark("TalkRequestList/Load", BM_TalkRequestListLoad),
                        benchmark::RegisterBenchmark("TalkRequestList/Whole", BM_TalkRequestListWhole),
                        benchmark::RegisterBenchmark("TalkRequestList/Raw", BM_TalkRequestListRaw)})
        bench->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", FastestRepetition);
}

} // namespace

// The platform has to be set before the QApplication, which reads it when constructed. Registering
// the reports touches no database: the fixture is built when the first benchmark runs, by which
// time the application object and its names are in place.
int main(int argc, char** argv) {
    // The grids are widgets.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PinLocalTimeZone();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lumevo"));
    QApplication::setApplicationName(QStringLiteral("Tessary"));
    RegisterReports();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
