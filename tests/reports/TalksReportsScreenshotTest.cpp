/*
 * Writes talks into the test database and turns them into four PNG pictures, two for each report.
 * Each test first creates and activates a setup page and shoots it, then fills in a second setup
 * by hand, passes it through typedDocument and OnNewDocument, and shoots the CLumevoView built on
 * that document. The page's record never reaches the grid, so changing one picture leaves the
 * other as it was. Rows, settings and labels have to be in place before the page or document that
 * reads them.
 */
#include "ReportsFixture.h"
#include "Screenshot.h"

#include "LumevoView.h"
#include "TalkSummarySetup.h"
#include "TalkSummarySetupPage.h"
#include "TalksReviewPage.h"
#include "TalksReviewSetup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>

// Not compared with anything: pictures of the two pages and grids, for people to look at.
class TalksReportsScreenshotTest : public ReportsTest {
protected:
    void shoot(QWidget& widget, const char* name) { SaveScreenshot(widget, QLatin1String(name)); }
    // Serves both talk tables, whose date and person columns have different names: Home Talks uses
    // Last Given and Speaker, Away Talks uses Talk Date and Brother. A tentative talk is stored as
    // -1 and a firm one as 0.
    void addTalk(const char* table, const QDate& date, int talk, const QString& name,
                 const QString& congregation, bool tentative) {
        const bool home = QLatin1String(table) == QLatin1String("Home Talks");
        exec(QStringLiteral("INSERT INTO [%1] ([%2], [Talk Number], [%3], [Congregation], [Tentative]) "
                            "VALUES (?, ?, ?, ?, ?)")
                 .arg(QLatin1String(table), home ? QStringLiteral("Last Given") : QStringLiteral("Talk Date"),
                      home ? QStringLiteral("Speaker") : QStringLiteral("Brother")),
             {date, talk, name, congregation, tentative ? -1 : 0});
    }
};

TEST_F(TalksReportsScreenshotTest, TheTalksSummary) {
    addTalk("Home Talks", QDate(2023, 3, 5), 12, QStringLiteral("John Brown"), QStringLiteral("St. John's"),
            false);
    addTalk("Away Talks", QDate(2023, 3, 5), 45, QStringLiteral("Ed Grey"), QStringLiteral("North"), false);
    addTalk("Away Talks", QDate(2023, 3, 5), 9999, QStringLiteral("Al Green"), QStringLiteral("East"), true);
    addTalk("Home Talks", QDate(2023, 3, 7), 3, QStringLiteral("Tom White"), QStringLiteral("West"), true);
    addTalk("Home Talks", QDate(2023, 3, 19), 9999, QStringLiteral("Sam Black"), QStringLiteral("South"),
            false);
    // The page takes its year from this setting when it creates its setup, so it is written first;
    // otherwise the picture would show the clock's year.
    app().SetNumberSetting(QStringLiteral("TalksSummarySetup"), QStringLiteral("TalkYear"), 2023);
    // The default heading texts come from this file, so it has to be in the program folder before
    // the page is created.
    QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/resources/program/DefaultLabels.INI"),
                QDir(programDir()).filePath(QStringLiteral("DefaultLabels.INI")));
    CTalkSummarySetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    page.OnSetActive();
    page.resize(560, 420);
    shoot(page, "talks-summary-setup.png");

    auto setup = std::make_unique<CTalkSummarySetup>();
    setup->HighlightTentative = true;
    setup->ShowHorzGrid = true;
    setup->ShowVertGrid = true;
    const QStringList headings = {QStringLiteral("Date"),         QStringLiteral("Home Speaker"),
                                  QStringLiteral("Talk No"),      QStringLiteral("Congregation"),
                                  QStringLiteral("Away Speaker"), QStringLiteral("Talk No"),
                                  QStringLiteral("Congregation")};
    setup->HeadingDate = headings[0];
    setup->HeadingHomeSpeaker = headings[1];
    setup->HeadingHomeTalkNo = headings[2];
    setup->HeadingHomeCong = headings[3];
    setup->HeadingAwaySpeaker = headings[4];
    setup->HeadingAwayTalkNo = headings[5];
    setup->HeadingAwayCong = headings[6];
    // 12 March has no talk and shows how a bare date looks. 5 March has two away talks and takes
    // two lines, so the four dates fill five lines under the heading.
    for (const QDate& date : {QDate(2023, 3, 5), QDate(2023, 3, 7), QDate(2023, 3, 12), QDate(2023, 3, 19)})
        setup->MeetingDates.append(CTalkSummaryDates::DateToNumber(date));
    // Type 6 is the talks summary, and the setup passed along has to be of the matching class.
    auto document = typedDocument(6, std::move(setup));
    ASSERT_TRUE(document->OnNewDocument());
    CLumevoView view(*document);
    view.resize(720, 220);
    view.OnInitialUpdate();
    shoot(view, "talks-summary.png");
    EXPECT_EQ(MessageTexts(messages()), QStringList());
}

TEST_F(TalksReportsScreenshotTest, TheTalksAnnualReview) {
    for (int talk = 1; talk <= 4; ++talk)
        exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (?, ?)"),
             {talk, QStringLiteral("Public talk number %1").arg(talk)});
    // Talk 1 is given twice in 2022, so its cell shows a count of 2 with the later speaker, while
    // talk 3 is never given and leaves an empty row.
    addTalk("Home Talks", QDate(2022, 3, 5), 1, QStringLiteral("John Brown"), QStringLiteral("North"), false);
    addTalk("Home Talks", QDate(2022, 11, 12), 1, QStringLiteral("Ed Grey"), QStringLiteral("South"), false);
    addTalk("Home Talks", QDate(2021, 6, 6), 2, QStringLiteral("Al Green"), QStringLiteral("East"), false);
    addTalk("Home Talks", QDate(2023, 1, 8), 4, QStringLiteral("Tom White"), QStringLiteral("West"), false);
    CTalksReviewPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    page.OnSetActive();
    page.resize(420, 300);
    shoot(page, "talks-annual-review-setup.png");

    auto setup = std::make_unique<CTalksReviewSetup>();
    setup->YearMin = 2021;
    setup->YearMax = 2023;
    setup->TalkLimit = 4;
    setup->IncludeMargin = true;
    setup->IncludeCount = true;
    setup->IncludeSpeaker = true;
    // Setting 1 puts the day before the month, as in 12 Nov.
    setup->DateSetting = 1;
    auto document = typedDocument(8, std::move(setup));
    ASSERT_TRUE(document->OnNewDocument());
    CLumevoView view(*document);
    view.resize(720, 320);
    view.OnInitialUpdate();
    shoot(view, "talks-annual-review.png");
    EXPECT_EQ(MessageTexts(messages()), QStringList());
}
