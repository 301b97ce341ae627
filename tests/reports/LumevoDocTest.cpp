/*
 * Checks the report document on its own, covering the search for a later talk date, row access,
 * the new-report path, refreshes and the title, and then the view's static date comparison. A
 * document test first puts its talks or hospitality rows in through the fixture, then asks a
 * document built on the fixture's application and report types for them. The date comparison
 * stands apart from that fixture as a table of named cases, since it needs nothing but two values.
 */
#include "ReportsFixture.h"

#include "LumevoView.h"

class LumevoDocTest : public ReportsTest {};

TEST_F(LumevoDocTest, LastGivenAfterEveryHomeTalkFindsNothingAndKeepsTheDate) {
    // The one talk lies before the starting date of 1 February, so nothing qualifies. The date
    // argument goes in and comes out, and must keep its value when the answer is false.
    addHomeTalk(QDate(2024, 1, 7), QStringLiteral("North"), QStringLiteral("A"), 12);
    CLumevoDoc document(app(), m_types);
    QDateTime date(QDate(2024, 2, 1), QTime(0, 0));
    EXPECT_FALSE(document.GetLastGivenAfter(date, true, 12, QString()));
    EXPECT_EQ(date, QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
}

TEST_F(LumevoDocTest, LastGivenAfterGivesTheLaterOfTwo) {
    addHomeTalk(QDate(2024, 3, 3), QStringLiteral("North"), QStringLiteral("A"), 12);
    addHomeTalk(QDate(2024, 5, 5), QStringLiteral("North"), QStringLiteral("B"), 12);
    // This later date has another talk number and another congregation, so 9 June would come back
    // if either search ignored its filter.
    addHomeTalk(QDate(2024, 6, 9), QStringLiteral("South"), QStringLiteral("C"), 30);
    CLumevoDoc document(app(), m_types);
    QDateTime byTalk(QDate(2024, 2, 1), QTime(0, 0));
    EXPECT_TRUE(document.GetLastGivenAfter(byTalk, true, 12, QString()));
    EXPECT_EQ(byTalk.date(), QDate(2024, 5, 5));
    // A successful search overwrites its date argument, so the second one needs a fresh starting
    // date. Reusing byTalk would begin the search at 5 May.
    QDateTime byCongregation(QDate(2024, 2, 1), QTime(0, 0));
    EXPECT_TRUE(document.GetLastGivenAfter(byCongregation, false, 0, QStringLiteral("North")));
    EXPECT_EQ(byCongregation.date(), QDate(2024, 5, 5));
}

TEST_F(LumevoDocTest, RowAtTheCountIsNull) {
    addHospitality(QDate(2024, 3, 10), QStringLiteral("A"), QStringLiteral("North"));
    auto document = hospitalityDocument(period(QDate(2024, 3, 10), QDate(2024, 3, 11)));
    ASSERT_TRUE(document->OnNewDocument());
    ASSERT_EQ(document->GetRowCount(), 1);
    EXPECT_NE(document->GetRow(0), nullptr);
    EXPECT_EQ(document->GetRow(1), nullptr);
}

TEST_F(LumevoDocTest, CancelledWizardMakesNoReport) {
    CLumevoDoc document(app(), m_types);
    // An empty optional is how the chooser reports a cancel. OnNewDocument must then return false
    // without a message and leave the setup null.
    document.SetReportChooser([] { return std::optional<CLumevoDoc::ReportChoice>(); });
    EXPECT_FALSE(document.OnNewDocument());
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_EQ(document.GetReportSetup(), nullptr);
}

TEST_F(LumevoDocTest, AReportWithFixedContentsIgnoresARefresh) {
    addHospitality(QDate(2024, 3, 10), QStringLiteral("A"), QStringLiteral("North"));
    auto document = hospitalityDocument(period(QDate(2024, 3, 10), QDate(2024, 3, 11)));
    ASSERT_TRUE(document->OnNewDocument());
    // The new row falls inside the report's period, so only the live switch decides whether a
    // refresh picks it up: one row while it is off, two once it is on.
    addHospitality(QDate(2024, 3, 11), QStringLiteral("B"), QStringLiteral("North"));
    document->SetLive(false);
    document->RefreshReport(true);
    EXPECT_EQ(document->GetRowCount(), 1);
    document->SetLive(true);
    document->RefreshReport(false);
    EXPECT_EQ(document->GetRowCount(), 2);
}

TEST_F(LumevoDocTest, TitleOfAFixedReportIsMarkedOnce) {
    CLumevoDoc document(app(), m_types);
    document.SetTitle(QStringLiteral("Hospitality List"));
    EXPECT_EQ(document.GetTitle(), QStringLiteral("Hospitality List"));
    document.SetLive(false);
    // The plain title goes in again after the switch, and the mark is expected once, behind a
    // single blank.
    document.SetTitle(QStringLiteral("Hospitality List"));
    EXPECT_EQ(document.GetTitle(), QStringLiteral("Hospitality List [Fixed Contents]"));
}

struct CompareDatesCase {
    const char* name;
    QDateTime a, b;
    // An invalid date gives 1 on whichever side it stands, so swapping the arguments does not
    // always turn the sign round.
    int expected;
};

class CompareDatesTest : public ::testing::TestWithParam<CompareDatesCase> {};

TEST_P(CompareDatesTest, Compares) {
    EXPECT_EQ(CLumevoView::CompareDates(GetParam().a, GetParam().b), GetParam().expected);
}

// Only the calendar day counts. 8:00 and 20:30 on 10 March are equal, while 23:00 on 9 March and
// 1:00 on 10 March, two hours apart, give -1.
INSTANTIATE_TEST_SUITE_P(
    Dates, CompareDatesTest,
    ::testing::Values(
        CompareDatesCase{"SameDayOtherTimes", QDateTime(QDate(2024, 3, 10), QTime(8, 0)),
                         QDateTime(QDate(2024, 3, 10), QTime(20, 30)), 0},
        CompareDatesCase{"InvalidFirst", QDateTime(), QDateTime(QDate(2024, 3, 10), QTime(8, 0)), 1},
        CompareDatesCase{"InvalidSecond", QDateTime(QDate(2024, 3, 10), QTime(8, 0)), QDateTime(), 1},
        CompareDatesCase{"Earlier", QDateTime(QDate(2024, 3, 9), QTime(23, 0)),
                         QDateTime(QDate(2024, 3, 10), QTime(1, 0)), -1},
        CompareDatesCase{"Later", QDateTime(QDate(2024, 3, 11), QTime(0, 0)),
                         QDateTime(QDate(2024, 3, 10), QTime(23, 0)), 1}),
    [](const ::testing::TestParamInfo<CompareDatesCase>& each) { return std::string(each.param.name); });
