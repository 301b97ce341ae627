// The statements a page of Maintain Databases runs to open do not grow with the rows.
#include "BrothersMaintPage.h"
#include "CatMaintPage.h"
#include "CongregationDataFixture.h"
#include "CongsMaintPage.h"
#include "JournalMaintPage.h"
#include "MFCPropertySheet.h"
#include "StatementCount.h"
#include "TalkHistoryData.h"
#include "TalksMaintPage.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

struct PageStatementsCase {
    const char* name;
    std::function<CMFCPropertyPage*(CTalkHistoryData&)> make;
};

// Without this, GoogleTest prints a failing case's parameter as raw bytes, so the page's name is
// printed instead.
std::ostream& operator<<(std::ostream& out, const PageStatementsCase& c) {
    return out << c.name;
}

// The page keeps working on the fixture's history through this pointer, so the history must
// outlive the page. PageAlone takes the same argument and ignores it, which lets both fit the type
// of make.
template <typename Page> CMFCPropertyPage* PageWithHistory(CTalkHistoryData& history) {
    auto* page = new Page;
    page->SetTalkHistoryData(&history);
    return page;
}
template <typename Page> CMFCPropertyPage* PageAlone(CTalkHistoryData&) {
    return new Page;
}

const PageStatementsCase PageStatementsCases[] = {
    {"Brothers", PageAlone<CBrothersMaintPage>}, {"Congregations", PageWithHistory<CCongsMaintPage>},
    {"Categories", PageAlone<CCatMaintPage>},    {"TalkTitles", PageWithHistory<CTalksMaintPage>},
    {"Journal", PageAlone<CJournalMaintPage>},
};

class PageStatementsTest : public CongregationDataTest,
                           public ::testing::WithParamInterface<PageStatementsCase> {
protected:
    // The sheet goes first, while the database its page works on is still set up.
    void TearDown() override {
        m_sheet.reset();
        CongregationDataTest::TearDown();
    }
    // Congregations from first on, each with two speakers who offer three talks each;
    // a talk title, a category, a home talk, a brother and a journal entry for each.
    void addRows(int first, int count) {
        // One transaction spans the whole batch, so the many inserts are committed once.
        db().BeginTrans();
        for (int c = first; c < first + count; ++c) {
            const QString congregation = QStringLiteral("Congregation %1").arg(c);
            // Only congregation 0 is passed as the local one, so a second batch that starts at 5
            // adds no other.
            addCongregation(congregation, c == 0);
            const int talk = c + 1;
            exec(QStringLiteral(
                     "INSERT INTO [Public Talk Categories] ([Category], [Description]) VALUES (?, ?)"),
                 {QStringLiteral("C%1").arg(c), QStringLiteral("Category %1").arg(c)});
            exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category]) "
                                "VALUES (?, ?, 'NS')"),
                 {talk, QStringLiteral("Theme %1").arg(talk)});
            for (int s = 0; s < 2; ++s) {
                const QString speaker = QStringLiteral("Speaker %1-%2").arg(c).arg(s);
                addSpeaker(congregation, speaker);
                // The remainder keeps talk numbers between 1 and first + count, all of which have
                // a title once the batch is in. In the first batch c = 4, s = 1, t = 2 gives 7 % 5
                // + 1 = 3. A speaker's three numbers differ as long as first + count is at least
                // 3.
                for (int t = 0; t < 3; ++t)
                    addSpeakerTalk(congregation, speaker, (c + s + t) % (first + count) + 1);
            }
            // Home talks lie a week apart going back from today, so no two share a date:
            // congregation 14 gets the day 98 days ago.
            addHomeTalk(today().addDays(-7 * c), congregation, QStringLiteral("Speaker %1-0").arg(c), talk);
            exec(QStringLiteral("INSERT INTO [Brothers] ([BrotherName]) VALUES (?)"),
                 {QStringLiteral("Brother %1").arg(c)});
            exec(QStringLiteral("INSERT INTO [Journal] ([JournalDateCreate], [JournalDateEdit], "
                                "[JournalCongregation], [JournalEntry]) VALUES (?, ?, ?, 'Called')"),
                 {today(), today(), congregation});
        }
        db().CommitTrans();
    }
    // Statements run to enter the page in its sheet, which loads and fills it.
    quint64 statementsToOpen() {
        // The previous page is dropped before the history it points to is loaded again. The load
        // and the making of the page come before the first reading of the counter, so only what
        // show() runs is counted.
        m_sheet.reset();
        m_history.Load();
        m_sheet = std::make_unique<CMFCPropertySheet>(QStringLiteral("Maintain Databases"));
        m_sheet->AddPage(GetParam().make(m_history));
        const quint64 before = StatementCount();
        m_sheet->show();
        return StatementCount() - before;
    }

    CTalkHistoryData m_history;
    std::unique_ptr<CMFCPropertySheet> m_sheet;
};

// The second batch brings 5 of everything to 15. One query per congregation while opening would
// show up as 10 more statements, so the counts must be equal, not just close.
TEST_P(PageStatementsTest, ThreeTimesTheRowsRunNoMoreStatements) {
    addRows(0, 5);
    const quint64 fewer = statementsToOpen();
    addRows(5, 10);
    EXPECT_EQ(statementsToOpen(), fewer);
}

// The case name becomes the end of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Pages, PageStatementsTest, ::testing::ValuesIn(PageStatementsCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
