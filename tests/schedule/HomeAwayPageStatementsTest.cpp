// The statements the Away/Home Talks page runs to open do not grow with the schedule.
#include "PageFixture.h"
#include "StatementCount.h"
#include "TalkHistoryData.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class HomeAwayPageStatementsTest : public HomeAwayPageTest {
protected:
    // A home talk and an away talk in each week from the first on.
    void addWeeks(int first, int count) {
        db().BeginTrans();
        for (int week = first; week < first + count; ++week) {
            const QDate sunday = today().addDays(-7 * week);
            const QString congregation = QStringLiteral("Congregation %1").arg(week);
            addCongregation(congregation);
            addHomeTalk(sunday, congregation, QStringLiteral("Speaker %1").arg(week), week % 20 + 1);
            addAwayTalk(sunday, congregation, QStringLiteral("Brother %1").arg(week), week % 20 + 1);
        }
        db().CommitTrans();
    }
    // Statements run to enter the page, which loads the schedule and fills its controls.
    quint64 statementsToOpen() {
        m_sheet.reset();
        m_history.Load();
        m_sheet = std::make_unique<CMFCPropertySheet>(QStringLiteral("Maintain Databases"));
        m_page = new CHomeAwayMaintPage;
        m_page->SetTalkHistoryData(&m_history);
        m_sheet->AddPage(m_page);
        const quint64 before = StatementCount();
        m_sheet->show();
        return StatementCount() - before;
    }
    CTalkHistoryData m_history;
};

TEST_F(HomeAwayPageStatementsTest, ThreeTimesTheWeeksRunNoMoreStatements) {
    addWeeks(0, 5);
    const quint64 fewer = statementsToOpen();
    addWeeks(5, 10);
    EXPECT_EQ(statementsToOpen(), fewer);
}

} // namespace
