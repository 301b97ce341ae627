// The statements a report runs to load and show its rows do not grow with the rows.
#include "CongregationsListFixture.h"

#include "AwayTalksSetup.h"
#include "LumevoView.h"
#include "ScheduleSetup.h"
#include "StatementCount.h"
#include "TalksReviewSetup.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct StatementsCase {
    const char* name;
    int type;
    std::function<std::unique_ptr<CReportSetup>()> setup;
};

std::ostream& operator<<(std::ostream& out, const StatementsCase& c) {
    return out << c.name;
}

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
         setup->YearMin = 2020;
         setup->YearMax = 2024;
         setup->TalkLimit = 9000;
         return std::unique_ptr<CReportSetup>(std::move(setup));
     }},
    {"CongregationsByCongregation", 3,
     [] {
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
};

class ReportStatementsTest : public CongregationsListTest,
                             public ::testing::WithParamInterface<StatementsCase> {
protected:
    // One congregation with one speaker; talks from firstTalk on, each offered by the
    // speaker, given at home twice and once away.
    void addTalks(int firstTalk, int count) {
        for (int talk = firstTalk; talk < firstTalk + count; ++talk) {
            addTitle(talk, QStringLiteral("Theme %1").arg(talk), QDate(2023, 1, 1).addDays(talk));
            exec(QStringLiteral(
                     "INSERT INTO [Congregation Speaker Talks] ([congregation], [speaker], [talkno]) "
                     "VALUES ('North', 'Adam', ?)"),
                 {talk});
            for (const QDate& date :
                 {QDate(2021, 1, 3).addDays(7 * talk), QDate(2023, 1, 1).addDays(7 * talk)})
                exec(QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], "
                                    "[Congregation]) VALUES (?, ?, 'Adam', 'North')"),
                     {date, talk});
            exec(QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], [Brother], "
                                "[Congregation]) VALUES (?, ?, 'Local', 'North')"),
                 {QDate(2022, 1, 2).addDays(7 * talk), talk});
        }
    }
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
    exec(QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Time]) VALUES ('North', '10 AM')"));
    exec(QStringLiteral("INSERT INTO [Congregation Speakers] ([Congregation], [Speaker]) VALUES ('North', "
                        "'Adam')"));
    addTalks(1, 10);
    const quint64 fewer = statementsToShow();
    addTalks(11, 20);
    EXPECT_EQ(statementsToShow(), fewer);
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportStatementsTest, ::testing::ValuesIn(StatementsCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
