// The statements a report runs to load and show its rows do not grow with the rows.
#include "CongregationsListFixture.h"

#include "AwayTalksSetup.h"
#include "CongregationsSetup.h"
#include "HospitalitySetup.h"
#include "LumevoView.h"
#include "ScheduleSetup.h"
#include "StatementCount.h"
#include "TalkRequestList.h"
#include "TalkSummarySetup.h"
#include "TalksByCatSetup.h"
#include "TalksListSetup.h"
#include "TalksReviewSetup.h"

#include <QDate>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>

namespace {

// One report to measure. The setup is a function, not an object, because the document takes
// ownership of the setup it is given and each case is shown twice.
struct StatementsCase {
    const char* name;
    // Report type passed to typedDocument; it has to belong to the setup class that the function
    // below makes.
    int type;
    std::function<std::unique_ptr<CReportSetup>()> setup;
};

// GoogleTest prints a parameter with this operator; without it a failure would show the bytes of
// the struct.
std::ostream& operator<<(std::ostream& out, const StatementsCase& c) {
    return out << c.name;
}

// The Congregations List in a mode, for North and the talks 1 to 3.
std::unique_ptr<CReportSetup> StatementsCongregations(int mode) {
    auto setup = std::make_unique<CCongregationsSetup>();
    setup->ReportMode = mode;
    // What Selection holds depends on the mode: talk numbers written as text when listing by talk,
    // names of congregations otherwise.
    setup->Selection = mode == CCongregationsSetup::ByTalkNumberMode
                           ? QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}
                           : QStringList{QStringLiteral("North")};
    setup->SortByCongregation = setup->SortAscending = true;
    setup->CheckDates = setup->ShowBooked = true;
    setup->NumMonths = 12;
    // Gives each label its own key as text, so that none is left unset.
    for (int i = 0; i < CCongregationsSetup::LabelCount; ++i)
        *setup->Labels(i) = QLatin1String(CCongregationsSetup::LabelKeys[i]);
    return setup;
}

// The names become the ends of the test names, so they must be unique and made of letters and
// digits. The last test also looks up CongregationsByCongregation here by name.
const StatementsCase StatementsCases[] = {
    {"HomeTalks", 4,
     [] {
         auto setup = std::make_unique<CScheduleSetup>();
         setup->DisplayAll = setup->IncludeAwayTalks = 1;
         return std::unique_ptr<CReportSetup>(std::move(setup));
     }},
    {"AwayTalksWithMemos", 2,
     [] {
         auto setup = std::make_unique<CAwayTalksSetup>();
         setup->DisplayAll = true;
         setup->MemoOrder = {5, 6};
         return std::unique_ptr<CReportSetup>(std::move(setup));
     }},
    {"AnnualReview", 8,
     [] {
         auto setup = std::make_unique<CTalksReviewSetup>();
         // These years enclose all the talks that addTalks writes, which are given from 2021 to
         // 2023.
         setup->YearMin = 2020;
         setup->YearMax = 2024;
         // Far above the 30 talks that the tests add, so the limit doesn't hold the report back as
         // the talks grow.
         setup->TalkLimit = 9000;
         return std::unique_ptr<CReportSetup>(std::move(setup));
     }},
    {"CongregationsByCongregation", 3,
     [] {
         // Built here and not with StatementsCongregations, because that function turns ShowBooked
         // on. This case leaves it at its default, and the next one covers it switched on.
         auto setup = std::make_unique<CCongregationsSetup>();
         setup->ReportMode = CCongregationsSetup::ByCongregationMode;
         setup->Selection = {QStringLiteral("North")};
         setup->SortByCongregation = setup->SortAscending = true;
         setup->CheckDates = true;
         setup->NumMonths = 12;
         for (int i = 0; i < CCongregationsSetup::LabelCount; ++i)
             *setup->Labels(i) = QLatin1String(CCongregationsSetup::LabelKeys[i]);
         return std::unique_ptr<CReportSetup>(std::move(setup));
     }},
    {"CongregationsByCongregationBooked", 3,
     [] { return StatementsCongregations(CCongregationsSetup::ByCongregationMode); }},
    {"CongregationsSimple", 3, [] { return StatementsCongregations(CCongregationsSetup::SimpleMode); }},
    {"CongregationsByTalk", 3, [] { return StatementsCongregations(CCongregationsSetup::ByTalkNumberMode); }},
    {"TalksByCategory", 0,
     [] {
         auto setup = std::make_unique<CTalksByCatSetup>();
         setup->SortByNumber = 1;
         return std::unique_ptr<CReportSetup>(std::move(setup));
     }},
    {"TalksListBooked", 1,
     [] {
         auto setup = std::make_unique<CTalksListSetup>();
         setup->IncludeNumber = setup->IncludeTheme = setup->IncludeCategory = 1;
         setup->IncludeDate = setup->IncludeHeard = setup->ShowBooked = 1;
         setup->SortByNumber = setup->Ascending = 1;
         return std::unique_ptr<CReportSetup>(std::move(setup));
     }},
    {"TalksSummary", 6,
     [] {
         // Every Sunday of 2021 to 2023, which hold the talks.
         auto setup = std::make_unique<CTalkSummarySetup>();
         setup->TalkYear = 2023;
         setup->TalkMeetingDay = 1;
         // 3 January 2021 is a Sunday and steps of seven days stay on Sundays, which gives 157
         // dates up to 31 December 2023. The list is the same for 10 talks and for 30, so only the
         // rows grow between the two counts.
         for (QDate day(2021, 1, 3); day.year() <= 2023; day = day.addDays(7))
             setup->MeetingDates.append(CTalkSummaryDates::DateToNumber(day));
         return std::unique_ptr<CReportSetup>(std::move(setup));
     }},
    {"HospitalityList", 5,
     [] {
         auto setup = std::make_unique<CHospitalitySetup>();
         setup->DisplayAll = true;
         return std::unique_ptr<CReportSetup>(std::move(setup));
     }},
};

// Holds the rows that the tests below share. It is a fixture in its own right for the TEST_F tests
// and the base of the parameterized one. addNorth comes first, once per test, because the rows of
// addTalks refer to the congregation North and the speaker Adam.
class ReportStatementsBase : public CongregationsListTest {
protected:
    // One congregation with one speaker; talks from firstTalk on, each offered by the
    // speaker, given at home twice and once away, each in a category of its own and with
    // a speaker of its own who offers it.
    void addTalks(int firstTalk, int count) {
        // Covers firstTalk up to firstTalk + count - 1: addTalks(1, 10) writes talks 1 to 10, and
        // addTalks(11, 20) then adds 11 to 30. Ranges in one database must not overlap, or the
        // same talks would be written twice.
        for (int talk = firstTalk; talk < firstTalk + count; ++talk) {
            addTitle(talk, QStringLiteral("Theme %1").arg(talk), QDate(2023, 1, 1).addDays(talk));
            exec(QStringLiteral(
                     "INSERT INTO [Public Talk Categories] ([Category], [Description]) VALUES (?, ?)"),
                 {QStringLiteral("C%1").arg(talk), QStringLiteral("Category %1").arg(talk)});
            // An update, so it has to follow addTitle, which creates the row.
            exec(QStringLiteral("UPDATE [Public Talk Titles] SET [Category] = ? WHERE [Talk Number] = ?"),
                 {QStringLiteral("C%1").arg(talk), talk});
            const QString speaker = QStringLiteral("Speaker %1").arg(talk);
            exec(QStringLiteral(
                     "INSERT INTO [Congregation Speakers] ([Congregation], [Speaker]) VALUES ('North', ?)"),
                 {speaker});
            exec(QStringLiteral(
                     "INSERT INTO [Congregation Speaker Talks] ([congregation], [speaker], [talkno]) "
                     "VALUES ('North', ?, ?)"),
                 {speaker, talk});
            exec(QStringLiteral(
                     "INSERT INTO [Congregation Speaker Talks] ([congregation], [speaker], [talkno]) "
                     "VALUES ('North', 'Adam', ?)"),
                 {talk});
            // Each talk gets a week of its own, so no two share a date: talk 1 is given on 10
            // January 2021 and 8 January 2023, talk 2 a week after each. Both starting days are
            // Sundays, so all the dates are Sundays too.
            for (const QDate& date :
                 {QDate(2021, 1, 3).addDays(7 * talk), QDate(2023, 1, 1).addDays(7 * talk)})
                exec(QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], "
                                    "[Congregation]) VALUES (?, ?, 'Adam', 'North')"),
                     {date, talk});
            // The away talk falls in the year between the two home talks: 9 January 2022 for talk
            // 1.
            exec(QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], [Brother], "
                                "[Congregation]) VALUES (?, ?, 'Local', 'North')"),
                 {QDate(2022, 1, 2).addDays(7 * talk), talk});
        }
    }
    void addNorth() {
        exec(QStringLiteral(
            "INSERT INTO [Congregations] ([Congregations], [Time]) VALUES ('North', '10 AM')"));
        exec(
            QStringLiteral("INSERT INTO [Congregation Speakers] ([Congregation], [Speaker]) VALUES ('North', "
                           "'Adam')"));
    }
};

class ReportStatementsTest : public ReportStatementsBase,
                             public ::testing::WithParamInterface<StatementsCase> {
protected:
    // Statements run to load the report and fill its grid.
    quint64 statementsToShow() {
        auto report = typedDocument(GetParam().type, GetParam().setup());
        const quint64 before = StatementCount();
        EXPECT_TRUE(report->OnNewDocument());
        CLumevoView view(*report);
        view.OnInitialUpdate();
        return StatementCount() - before;
    }
};

TEST_P(ReportStatementsTest, ThreeTimesTheTalksRunNoMoreStatements) {
    addNorth();
    addTalks(1, 10);
    // Measured with 10 talks, then with 30 in the same database. One statement per talk would add
    // 20 to the second count. The counts must be equal, so a smaller second count fails as well.
    const quint64 fewer = statementsToShow();
    addTalks(11, 20);
    EXPECT_EQ(statementsToShow(), fewer);
}

// A year of chosen dates reads each table once, not once per date.
TEST_F(ReportStatementsBase, TheTalksSummaryReadsEachTableOnceForAYearOfDates) {
    addNorth();
    addTalks(1, 10);
    auto setup = std::make_unique<CTalkSummarySetup>();
    setup->TalkYear = 2021;
    setup->TalkMeetingDay = 1;
    // Stops at the last Sunday of 2021, 26 December, which makes 52 dates and so the 52 rows
    // expected below.
    for (QDate day(2021, 1, 3); day.year() == 2021; day = day.addDays(7))
        setup->MeetingDates.append(CTalkSummaryDates::DateToNumber(day));
    auto report = typedDocument(6, std::move(setup));
    const quint64 before = StatementCount();
    ASSERT_TRUE(report->OnNewDocument());
    EXPECT_EQ(report->GetRowCount(), 52);
    // The bound leaves room for a few statements per load, yet a single one for each date would
    // already make 52. Only loading is counted, as no view is built.
    EXPECT_LE(StatementCount() - before, 10u);
}

// The talk request list with every talk's speakers and history, without and with a congregation.
TEST_F(ReportStatementsBase, TheTalkRequestListRunsNoMoreStatementsForThreeTimesTheTalks) {
    addNorth();
    // Both passes use one database, so the tables are emptied at the start of each and the second
    // pass again grows from 10 talks to 30.
    for (const bool congregation : {false, true}) {
        SCOPED_TRACE(congregation);
        for (const char* table : {"Public Talk Titles", "Public Talk Categories",
                                  "Congregation Speaker Talks", "Home Talks", "Away Talks"})
            exec(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)));
        // Adam stays because addNorth, which inserts him, runs only once, before the loop.
        exec(QStringLiteral("DELETE FROM [Congregation Speakers] WHERE [Speaker] <> 'Adam'"));
        CTalkRequestFilter filter;
        // Later than all the home talks written here; the last, of talk 30, is on 30 July 2023.
        filter.NotHeardSince = QDate(2024, 1, 1);
        filter.TalkLimit = QStringLiteral("100");
        // The only part of the filter that differs between the passes; the name North is set in
        // both.
        filter.CongregationChosen = congregation;
        filter.TalkFilter = QStringLiteral("North");
        filter.IncludeTalkHistory = true;
        // Builds a new list on each call, so nothing kept from the smaller list can lower the
        // count for the larger one.
        const auto statements = [&] {
            CTalkRequestList list(app());
            const quint64 before = StatementCount();
            list.Build(&db(), filter, QDate(2024, 3, 10));
            // An empty list would run equally few statements both times and pass without showing
            // anything.
            EXPECT_GT(list.GetRecordCount(), 0);
            return StatementCount() - before;
        };
        addTalks(1, 10);
        const quint64 fewer = statements();
        addTalks(11, 20);
        EXPECT_EQ(statements(), fewer);
    }
}

// Every offered talk has a home talk here, so checking dates adds one read of the home
// talks, which also gives each talk's latest date.
TEST_F(ReportStatementsBase, CongregationsByCongregationReadsTheHomeTalksOnceToCheckDates) {
    addNorth();
    addTalks(1, 10);
    // Loads the same report with date checking on or off and counts the statements of loading
    // alone, without a view.
    const auto statements = [&](bool checkDates) {
        const auto* byCongregation =
            std::find_if(std::begin(StatementsCases), std::end(StatementsCases), [](const StatementsCase& c) {
                // Compared as std::string, since == on two char pointers would compare addresses
                // and not the text.
                return std::string(c.name) == "CongregationsByCongregation";
            });
        std::unique_ptr<CReportSetup> setup = byCongregation->setup();
        // The table's case has CheckDates on, so it is overwritten in this fresh setup, and the
        // table itself stays as it is. Casting to a reference throws if the case ever makes
        // another class.
        dynamic_cast<CCongregationsSetup&>(*setup).CheckDates = checkDates;
        auto report = typedDocument(3, std::move(setup));
        const quint64 before = StatementCount();
        EXPECT_TRUE(report->OnNewDocument());
        return StatementCount() - before;
    };
    // Exactly one more: with 10 talks offered, a read per talk would add 10. The two calls may run
    // in either order, which doesn't matter because each loads a document of its own.
    EXPECT_EQ(statements(true), statements(false) + 1);
}

// Runs the parameterized test once per case and names it after the case instead of its index, as
// in Reports/ReportStatementsTest.ThreeTimesTheTalksRunNoMoreStatements/HomeTalks.
INSTANTIATE_TEST_SUITE_P(Reports, ReportStatementsTest, ::testing::ValuesIn(StatementsCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
