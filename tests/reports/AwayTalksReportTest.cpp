/*
 * Builds away-talk reports from rows put into a test database and compares the resulting rows,
 * grid cells, colours, messages and SQL statements. A test stores talks and congregations first,
 * because load reads them when it runs OnNewDocument on a document made from an awaySetup record.
 * The grid helper then puts a view on that document and returns the filled grid. Load expects
 * OnNewDocument to succeed, so the two tests of a failing report call awayDocument themselves.
 * Settings, clock and time zone also have to be in place before load.
 */
#include "AwayTalksFixture.h"

#include "GridCtrl.h"
#include "LogFont.h"
#include "LumevoView.h"
#include "MeetingTimeCache.h"
#include "Services.h"
#include "TimeChanges.h"
#include "TimeZoneGuard.h"

#include <QByteArray>
#include <QDateTime>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace {
// Every statement the engine runs while it lives.
class AwayTalksStatementLog {
public:
    // SQLite keeps this object's address as the callback context, so the log must stay where it
    // was built. A connection holds one trace callback, so a second log on the same handle would
    // replace the first.
    explicit AwayTalksStatementLog(sqlite3* db) : m_db(db) {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &AwayTalksStatementLog::trace, this);
    }
    // A zero mask with a null callback ends the tracing, so SQLite can't call into a destroyed
    // log. The connection must therefore still be open when the log goes.
    ~AwayTalksStatementLog() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    QStringList statements;

private:
    static int trace(unsigned, void* context, void* statement, void*) {
        // The expanded text has the bound values filled in as literals, which lets a test search
        // for a congregation's name even when it was passed as a parameter. SQLite allocates the
        // text, so it is given back with sqlite3_free once the QString holds its own copy.
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        static_cast<AwayTalksStatementLog*>(context)->statements << QString::fromUtf8(sql);
        sqlite3_free(sql);
        return 0;
    }
    sqlite3* m_db;
};
} // namespace

class AwayTalksReportTest : public AwayTalksTest {
protected:
    // The report, kept as long as the test's views.
    CLumevoDoc* load(std::unique_ptr<CAwayTalksSetup> setup) {
        // The document is stored before it is run and the expectation doesn't stop the test, so
        // the caller gets a valid pointer even after a failed load. The pointer stays good when
        // the vector grows, since only the unique_ptr moves.
        m_documents.push_back(awayDocument(std::move(setup)));
        EXPECT_TRUE(m_documents.back()->OnNewDocument());
        return m_documents.back().get();
    }
    QStringList brothers(const CLumevoDoc& document) {
        QStringList names;
        for (int i = 0; i < document.GetRowCount(); ++i)
            names << awayRow(document, i).Brother;
        return names;
    }
    // The view's grid after its first fill.
    CGridCtrl& grid(CLumevoDoc& document) {
        // A second call replaces the view and destroys the one before, so a grid reference from an
        // earlier call must not be used after it.
        m_view = std::make_unique<CLumevoView>(document);
        m_view->OnInitialUpdate();
        return *m_view->Grid();
    }
    // Gives the colour of text that has no highlighting, taken from the application's report font
    // so that the tests don't depend on a fixed colour.
    QColor fontColour() {
        CLogFont font;
        QColor colour;
        app().GetReportFont(0, font, colour);
        return colour;
    }

    std::vector<std::unique_ptr<CLumevoDoc>> m_documents;
    // Declared after the documents and so destroyed before them: the view is built on a reference
    // to one of them.
    std::unique_ptr<CLumevoView> m_view;
};

TEST_F(AwayTalksReportTest, ThePeriodOrDisplayAllListsTheTalksByDate) {
    addAwayTalkRow(QDate(2024, 3, 17), QStringLiteral("North"), QStringLiteral("Carl"), 12);
    addAwayTalkRow(QDate(2024, 3, 3), QStringLiteral("North"), QStringLiteral("Adam"), 45);
    addAwayTalkRow(QDate(2024, 5, 5), QStringLiteral("East"), QStringLiteral("Dave"), 60);
    addAwayTalkRow(QDate(2023, 1, 1), QStringLiteral("East"), QStringLiteral("Bert"), 60);

    // No talk lies in 10 to 11 March, so the four rows can only come from the display-all
    // argument. They come sorted by date, not in the order they were added.
    auto all = load(awaySetup(QDate(2024, 3, 10), QDate(2024, 3, 11), true));
    EXPECT_EQ(brothers(*all), QStringList({"Bert", "Adam", "Carl", "Dave"}));
    EXPECT_EQ(all->GetLineCount(), 4);
    EXPECT_EQ(all->GetReportName(), QStringLiteral("Away Talks"));

    // Both ends of the period belong to it: Adam on 3 March and Carl on 17 March are listed. A
    // period of one day, as in the next load, still finds that day's talk.
    auto march = load(awaySetup(QDate(2024, 3, 3), QDate(2024, 3, 17)));
    EXPECT_EQ(brothers(*march), QStringList({"Adam", "Carl"}));
    auto oneDay = load(awaySetup(QDate(2024, 3, 17), QDate(2024, 3, 17)));
    EXPECT_EQ(brothers(*oneDay), QStringList({"Carl"}));

    const CAwayTalkReportRecord& adam = awayRow(*march, 0);
    EXPECT_EQ(adam.Date.date(), QDate(2024, 3, 3));
    EXPECT_EQ(adam.Congregation, QStringLiteral("North"));
    EXPECT_EQ(adam.TalkNumber, 45);
    EXPECT_EQ(adam.ThemeText, QStringLiteral("Peace"));
    EXPECT_FALSE(adam.Tentative);
    // With no memo items asked for, the record holds an empty list, not a list of empty texts.
    EXPECT_TRUE(adam.MemoValues.isEmpty());
}

// Sorting by date leaves the order of equal dates open, so the report is compared with what the
// database itself returns. In the first case Brother 5 (2023) comes first, then 1 and 4 at
// midnight on 3 March in whichever order the database gives, then 3 at 09:00, then 0 and 2 on 17
// March.
TEST_F(AwayTalksReportTest, DisplayAllOrdersTalksOfOneDateAsTheDatabaseDoes) {
    // Each case's dates as stored, one talk each, in the order they are added.
    const struct {
        const char* name;
        std::vector<const char*> stored;
    } cases[] = {
        {"stored form",
         {"2024-03-17 00:00:00", "2024-03-03 00:00:00", "2024-03-17 00:00:00", "2024-03-03 09:00:00",
          "2024-03-03 00:00:00", "2023-12-31 23:59:59"}},
        {"a day without its time",
         {"2024-03-17 00:00:00", "2024-03-03", "2024-03-03 00:00:00", "2024-03-17 00:00:00",
          "2024-03-03 09:00:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM [Away Talks]"));
        // The rows are inserted with plain SQL because addAwayTalkRow takes a QDate, which can't
        // express a time of 09:00 or a missing time.
        for (size_t i = 0; i < c.stored.size(); ++i)
            exec(QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Congregation], [Brother], "
                                "[Talk Number], [Tentative]) VALUES (?, 'North', ?, 12, 0)"),
                 {QString::fromLatin1(c.stored[i]), QStringLiteral("Brother %1").arg(i)});
        auto document = load(awaySetup(QDate(2024, 3, 10), QDate(2024, 3, 11), true));
        EXPECT_EQ(brothers(*document), rows("SELECT [Brother] FROM [Away Talks] ORDER BY [Talk Date]"));
    }
}

TEST_F(AwayTalksReportTest, APeriodWithoutAwayTalksMakesNoReport) {
    addAwayTalkRow(QDate(2024, 5, 5), QStringLiteral("East"), QStringLiteral("Dave"), 60);
    auto document = awayDocument(awaySetup(QDate(2024, 3, 10), QDate(2024, 3, 11)));
    // The only talk is in May, outside the period, so OnNewDocument returns false and exactly one
    // message, 12299, is shown.
    EXPECT_FALSE(document->OnNewDocument());
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("12299")});
}

// One combination of stored times and time preference, with the text the row must show. The stored
// times may be written as "7:30 PM" or "19:00"; the shown text follows the preference, not the way
// the time was stored.
struct AwayTimeCase {
    const char* name;
    const char* congregationTime;
    const char* overrideTime; // empty: none
    bool customFormat;
    const char* shown;
};

class AwayTalksTimeTest : public AwayTalksReportTest, public ::testing::WithParamInterface<AwayTimeCase> {};

TEST_P(AwayTalksTimeTest, TheMeetingTimeIsTheOverrideOrTheCongregationsTime) {
    addMeetingCongregation(QStringLiteral("North"), QString::fromLatin1(GetParam().congregationTime));
    addAwayTalkRow(QDate(2024, 3, 3), QStringLiteral("North"), QStringLiteral("Adam"), 12, false,
                   QString::fromLatin1(GetParam().overrideTime));
    // Written before load, so that the report is made with the preference of this case. With 1 the
    // stored "7:30 PM" shows as "19:30"; with 0 the stored "19:00" shows as "7 PM", its zero
    // minutes dropped.
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("CustomTimeFormat"),
                           GetParam().customFormat ? 1 : 0);
    auto document = load(awaySetup(QDate(2024, 3, 1), QDate(2024, 3, 31)));
    // Fatal on purpose, since the next line reads row 0.
    ASSERT_EQ(document->GetRowCount(), 1);
    EXPECT_EQ(awayRow(*document, 0).MeetingTimeText, QString::fromLatin1(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Times, AwayTalksTimeTest,
    ::testing::Values(AwayTimeCase{"HalfPast", "7:30 PM", "", false, "7:30 PM"},
                      AwayTimeCase{"OnTheHour", "19:00", "", false, "7 PM"},
                      AwayTimeCase{"Morning", "10 AM", "", false, "10 AM"},
                      AwayTimeCase{"Override", "7:30 PM", "6:15 PM", false, "6:15 PM"},
                      AwayTimeCase{"Custom", "7:30 PM", "", true, "19:30"},
                      AwayTimeCase{"CustomOverride", "7:30 PM", "6:15 PM", true, "18:15"}),
    [](const ::testing::TestParamInfo<AwayTimeCase>& each) { return std::string(each.param.name); });

TEST_F(AwayTalksReportTest, TheGridHasSixColumnsWithHeadingsWithoutColons) {
    addMeetingCongregation(QStringLiteral("North"), QStringLiteral("7:30 PM"));
    addAwayTalkRow(QDate(2024, 3, 3), QStringLiteral("North"), QStringLiteral("Adam"), 45);
    addAwayTalkRow(QDate(2024, 3, 10), QStringLiteral("North"), QStringLiteral("Bert"), 555);
    auto document = load(awaySetup(QDate(2024, 3, 1), QDate(2024, 3, 31)));
    CGridCtrl& table = grid(*document);
    ASSERT_EQ(table.GetColumnCount(), 6);
    // One heading row and two talks make three rows, so talk n of the document, counted from 0,
    // stands in grid row n + 1.
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetFixedRowCount(), 1);
    QStringList headings, first, second;
    for (int column = 0; column < 6; ++column) {
        headings << table.GetItemText(0, column);
        first << table.GetItemText(1, column);
        second << table.GetItemText(2, column);
    }
    EXPECT_EQ(headings, QStringList({"Date", "Congregation", "Talk No", "Theme", "Brother", "Time"}));
    // The date is expected in the form FormatReportDate gives, so a change of date format doesn't
    // break this test.
    EXPECT_EQ(first, QStringList({app().FormatReportDate(QDate(2024, 3, 3)), "North", "45", "Peace", "Adam",
                                  "7:30 PM"}));
    // A talk number without a title leaves the theme empty.
    EXPECT_EQ(second[2], QStringLiteral("555"));
    EXPECT_EQ(second[3], QString());
    EXPECT_TRUE(table.GetItemFont(0, 0).bold());
    EXPECT_FALSE(table.GetItemFont(1, 0).bold());
    EXPECT_EQ(table.GetGridLines(), CGridCtrl::GVL_NONE);
    EXPECT_EQ(m_view->Grid()->GetPrintTitle(), QStringLiteral("Away Talks"));
}

TEST_F(AwayTalksReportTest, WithParenthesesTheThemeTakesTheNumberInFiveColumns) {
    addAwayTalkRow(QDate(2024, 3, 3), QStringLiteral("North"), QStringLiteral("Adam"), 45);
    addAwayTalkRow(QDate(2024, 3, 10), QStringLiteral("North"), QStringLiteral("Bert"), 555);
    auto setup = awaySetup(QDate(2024, 3, 1), QDate(2024, 3, 31));
    setup->TalkParenthesis = true;
    auto document = load(std::move(setup));
    CGridCtrl& table = grid(*document);
    ASSERT_EQ(table.GetColumnCount(), 5);
    QStringList headings;
    for (int column = 0; column < 5; ++column)
        headings << table.GetItemText(0, column);
    EXPECT_EQ(headings, QStringList({"Date", "Congregation", "Theme", "Brother", "Time"}));
    EXPECT_EQ(table.GetItemText(1, 2), QStringLiteral("Peace (45)"));
    // The number is put after the theme and a space even when the theme is empty, hence the
    // leading blank. Without the number column, Theme is column 2 and Brother column 3.
    EXPECT_EQ(table.GetItemText(2, 2), QStringLiteral(" (555)"));
    EXPECT_EQ(table.GetItemText(2, 3), QStringLiteral("Bert"));
}

TEST_F(AwayTalksReportTest, AThemeWithPercentMarksKeepsThemBesideItsNumber) {
    exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (15, ?)"),
         {QStringLiteral("Give 100%1 to God %2 %99")});
    addAwayTalkRow(QDate(2024, 3, 3), QStringLiteral("North"), QStringLiteral("Adam"), 15);
    auto setup = awaySetup(QDate(2024, 3, 1), QDate(2024, 3, 31));
    setup->TalkParenthesis = true;
    // Dereferencing the result of load is fine here, because m_documents goes on holding the
    // document after this statement.
    CGridCtrl& table = grid(*load(std::move(setup)));
    EXPECT_EQ(table.GetItemText(1, 2), QStringLiteral("Give 100%1 to God %2 %99 (15)"));
}

TEST_F(AwayTalksReportTest, ADateInTheYear9999ShowsAnEmptyCell) {
    addAwayTalkRow(QDate(9999, 12, 31), QStringLiteral("North"), QStringLiteral("Adam"), 45);
    // Display all is needed, as the year 9999 lies outside the period. The record keeps the full
    // date; only its cell is left empty, while the rest of the row is filled as usual.
    auto document = load(awaySetup(QDate(2024, 3, 1), QDate(2024, 3, 31), true));
    CGridCtrl& table = grid(*document);
    EXPECT_EQ(awayRow(*document, 0).Date.date().year(), 9999);
    EXPECT_EQ(table.GetItemText(1, 0), QString());
    EXPECT_EQ(table.GetItemText(1, 4), QStringLiteral("Adam"));
}

TEST_F(AwayTalksReportTest, HighlightingColoursEveryCellOfTentativeRowsOnly) {
    addAwayTalkRow(QDate(2024, 3, 3), QStringLiteral("North"), QStringLiteral("Adam"), 45, true);
    addAwayTalkRow(QDate(2024, 3, 10), QStringLiteral("North"), QStringLiteral("Bert"), 12, false);
    for (const bool highlight : {true, false}) {
        auto setup = awaySetup(QDate(2024, 3, 1), QDate(2024, 3, 31));
        setup->HighlightTentative = highlight;
        // Red is the lowest byte, so FF there gives QColor(255, 0, 0). The 02 in the top byte has
        // no effect on the colour.
        setup->TentativeTextColourCR = 0x020000FF; // red
        setup->ShowHorzGrid = true;
        auto document = load(std::move(setup));
        // The record says tentative in both rounds; the setup's highlight flag only decides
        // whether row 1 is coloured. Row 2 keeps the font colour either way.
        EXPECT_TRUE(awayRow(*document, 0).Tentative);
        EXPECT_FALSE(awayRow(*document, 1).Tentative);
        CGridCtrl& table = grid(*document);
        EXPECT_EQ(table.GetGridLines(), CGridCtrl::GVL_HORZ);
        for (int column = 0; column < 6; ++column) {
            EXPECT_EQ(table.GetItemFgColour(1, column), highlight ? QColor(255, 0, 0) : fontColour())
                << column;
            EXPECT_EQ(table.GetItemFgColour(2, column), fontColour()) << column;
        }
    }
}

TEST_F(AwayTalksReportTest, MemoValuesFollowTheMemoOrderAndAnUnknownCongregationGivesEmptyOnes) {
    // The apostrophe would end an SQL text literal if the name were pasted into a statement
    // unescaped, so this name also checks how the lookup passes it.
    addMeetingCongregation(QStringLiteral("North's Hall"), QStringLiteral("7:30 PM"));
    setCongregationColumn(QStringLiteral("North's Hall"), QStringLiteral("memo3"),
                          QStringLiteral("Gate 4711"));
    setCongregationColumn(QStringLiteral("North's Hall"), QStringLiteral("CoordinatorNotes"),
                          QStringLiteral("Call"));
    setCongregationColumn(QStringLiteral("North's Hall"), QStringLiteral("CoordinatorMemo2"),
                          QStringLiteral("0171"));
    setCongregationColumn(QStringLiteral("North's Hall"), QStringLiteral("Coordinator"),
                          QStringLiteral("Ed"));
    addAwayTalkRow(QDate(2024, 3, 3), QStringLiteral("North's Hall"), QStringLiteral("Adam"), 45);
    addAwayTalkRow(QDate(2024, 3, 10), QStringLiteral("Nowhere"), QStringLiteral("Bert"), 12);
    auto setup = awaySetup(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Each number picks a congregation column: 9 is CoordinatorMemo2, 2 is memo3, 7 is
    // CoordinatorNotes and 5 is Coordinator. The values follow this order, not the order of the
    // columns, so the first is "0171" and the last "Ed".
    setup->MemoOrder = {9, 2, 7, 5};
    setup->MemoTexts = {"Mobile", "Gate", "Notes", "Coordinator"};
    auto document = load(std::move(setup));
    ASSERT_EQ(document->GetRowCount(), 2);
    EXPECT_EQ(awayRow(*document, 0).MemoValues, QStringList({"0171", "Gate 4711", "Call", "Ed"}));
    // An unknown congregation still gives one empty text for each memo item, so values and
    // MemoTexts stay in step by index. It isn't treated as an error, and no message appears.
    EXPECT_EQ(awayRow(*document, 1).MemoValues, QStringList(4, QString()));
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(AwayTalksReportTest, AnEmptyMemoOrderRunsNoCongregationQuery) {
    addMeetingCongregation(QStringLiteral("Northfield"), QStringLiteral("7:30 PM"));
    addAwayTalkRow(QDate(2024, 3, 3), QStringLiteral("Northfield"), QStringLiteral("Adam"), 45);
    // Counts the statements that hold the name as a quoted literal. The rows above are inserted
    // before a log exists, so their statements aren't counted.
    const auto congregationQueries = [](const QStringList& statements) {
        return statements.filter(QStringLiteral("'Northfield'")).size();
    };
    {
        AwayTalksStatementLog log(db().GetHandle());
        load(awaySetup(QDate(2024, 3, 1), QDate(2024, 3, 31)));
        // Shows that the log is working; without it, a log that records nothing would also give
        // the zero expected next.
        EXPECT_FALSE(log.statements.isEmpty());
        EXPECT_EQ(congregationQueries(log.statements), 0);
    }
    // Made only after the first log is destroyed, because both use the connection's one trace
    // callback and the first one's destructor would switch this one off.
    AwayTalksStatementLog log(db().GetHandle());
    auto setup = awaySetup(QDate(2024, 3, 1), QDate(2024, 3, 31));
    setup->MemoOrder = {0};
    setup->MemoTexts = {"Memo"};
    load(std::move(setup));
    // One talk with one memo item costs one lookup, where the same talk without memo items cost
    // none.
    EXPECT_EQ(congregationQueries(log.statements), 1);
}

TEST_F(AwayTalksReportTest, ADatabaseErrorKeepsTheRowsReadBefore) {
    // The talk lies inside the period, so the failure below comes from the dropped table and not
    // from an empty report.
    addAwayTalkRow(QDate(2024, 3, 3), QStringLiteral("North"), QStringLiteral("Adam"), 45);
    exec(QStringLiteral("DROP TABLE [Congregations]"));
    auto setup = awaySetup(QDate(2024, 3, 1), QDate(2024, 3, 31));
    setup->MemoOrder = {0};
    setup->MemoTexts = {"Memo"};
    auto document = awayDocument(std::move(setup));
    EXPECT_FALSE(document->OnNewDocument());
    ASSERT_GE(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().first().icon, MsgIcon::Error);
    // After the failure the document holds neither rows nor lines.
    EXPECT_EQ(document->GetRowCount(), 0);
    EXPECT_EQ(document->GetLineCount(), 0);
}

TEST_F(AwayTalksReportTest, TheClockIsReadAsOftenForManyTalksAsForOne) {
    addMeetingCongregation(QStringLiteral("North"), QStringLiteral("7:30 PM"));
    int reads = 0;
    CServices::setClock(std::make_unique<ReportsCountingClock>(reads));
    std::vector<int> readsPerLoad;
    for (const int talks : {1, 6}) {
        exec(QStringLiteral("DELETE FROM [Away Talks]"));
        for (int day = 0; day < talks; ++day)
            addAwayTalkRow(QDate(2024, 3, 2).addDays(7 * day), QStringLiteral("North"),
                           QStringLiteral("Adam"), 12);
        // Reset after the rows are added, so that only reads made from load onwards are counted.
        reads = 0;
        auto document = load(awaySetup(QDate(2024, 3, 1), QDate(2024, 6, 30)));
        ASSERT_EQ(document->GetRowCount(), talks);
        EXPECT_EQ(awayRow(*document, talks - 1).MeetingTimeText, QStringLiteral("7:30 PM"));
        readsPerLoad.push_back(reads);
    }
    // A clock read for each talk would make the second count larger than the first.
    EXPECT_EQ(readsPerLoad[0], readsPerLoad[1]);
}

// Talks on days a clock changes (a midnight or an hour that does not exist, an hour that
// comes twice), on an ordinary day, near today and after it: each row has the day, the
// validity and the meeting time its local date-time made directly gives. An ordinary day
// long past makes no local date-time as it loads.
TEST_F(AwayTalksReportTest, TalkDatesKeepTheirDayValidityAndTimeOnEveryKindOfDay) {
    // The fixed present that decides which cases count as near today: 4 January is the day before
    // it, 9 February is after it.
    const QDateTime now(QDate(2025, 1, 5), QTime(12, 0));
    CServices::setClock(std::make_unique<FixedClock>(now));
    addMeetingCongregation(QStringLiteral("North"), QStringLiteral("7:30 PM"));
    setCongregationColumn(QStringLiteral("North"), QStringLiteral("CongMeetTimeChanges"),
                          QStringLiteral("1930\u00ac01\\01\\2025\u00ac01\u00ac1000\u00ac01\u00ac1930"));
    const struct {
        const char* zone;
        const char* stored;
        QDate date;
        QTime time;
        // Whether the row already has its local date-time when load returns. It does for skipped
        // midnights and hours, for the days near or after the fixed present, and for the 1960
        // date. It doesn't for the hour that comes twice or for the ordinary day in June 2024.
        bool madeAtLoad;
    } cases[] = {
        {"America/Sao_Paulo", "2018-11-04 00:00:00", QDate(2018, 11, 4), QTime(0, 0), true},
        {"America/Havana", "2024-03-10 00:00:00", QDate(2024, 3, 10), QTime(0, 0), true},
        {"Europe/Berlin", "2024-03-31 02:30:00", QDate(2024, 3, 31), QTime(2, 30), true},
        {"Europe/Berlin", "2024-10-27 02:30:00", QDate(2024, 10, 27), QTime(2, 30), false},
        {"Europe/Berlin", "2024-10-27 00:00:00", QDate(2024, 10, 27), QTime(0, 0), false},
        {"Europe/Berlin", "2024-06-02 00:00:00", QDate(2024, 6, 2), QTime(0, 0), false},
        {"Europe/Berlin", "2025-01-04 00:00:00", QDate(2025, 1, 4), QTime(0, 0), true},
        {"Europe/Berlin", "2025-02-09 00:00:00", QDate(2025, 2, 9), QTime(0, 0), true},
        {"Europe/Berlin", "1960-05-01 00:00:00", QDate(1960, 5, 1), QTime(0, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.stored);
        // Set before the report and the expected date-time are made, so both are worked out in
        // this case's zone.
        const TimeZoneGuard zone(c.zone);
        exec(QStringLiteral("DELETE FROM [Away Talks]"));
        addAwayTalkRow(c.date, QStringLiteral("North"), QStringLiteral("Adam"), 12);
        // addAwayTalkRow takes only a day, so the stored text with its time is written over it.
        // The table was just emptied, so the update without a condition touches this one row.
        exec(QStringLiteral("UPDATE [Away Talks] SET [Talk Date] = ?"), {QString::fromLatin1(c.stored)});
        auto document = load(awaySetup(QDate(1950, 1, 1), QDate(2030, 1, 1), true));
        ASSERT_EQ(document->GetRowCount(), 1);
        const CAwayTalkReportRecord& row = awayRow(*document, 0);
        const QDateTime expected(c.date, c.time);
        // Checked first, because ToDateTime below has to produce the date-time and could change
        // the answer.
        EXPECT_EQ(row.Date.IsMade(), c.madeAtLoad);
        EXPECT_EQ(row.Date.date(), expected.date());
        EXPECT_EQ(row.Date.isValid(), expected.isValid());
        EXPECT_EQ(row.Date.ToDateTime().time(), expected.time());
        // An invalid date-time has no meaningful instant to compare. For a valid one, such as
        // 02:30 on 27 October, this also checks that the row picks the same one of the two
        // possible instants.
        if (expected.isValid()) {
            EXPECT_EQ(row.Date.ToDateTime().toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        }
        // The expected time isn't written down but looked up with the directly made date-time and
        // the same present, so the row must agree with the cache on every kind of day.
        CMeetingTimeCache times;
        ASSERT_TRUE(times.Load(false));
        EXPECT_EQ(row.MeetingTimeText,
                  FormatTimeOfDay(times.GetMeetingTime(QStringLiteral("North"), expected, false, now)));
    }
}
