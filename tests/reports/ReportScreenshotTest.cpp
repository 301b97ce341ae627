/*
 * Draws the report wizard, a setup page and two kinds of report into PNG files. The report tests
 * share one path: rows and settings are stored first, OnNewDocument loads the document, and a
 * CLumevoView over it is sized, given OnInitialUpdate and then saved. Two of the tests also check
 * that no message was raised on the way. The last one goes further and checks that printing leaves
 * the grid's sizes and pixels unchanged.
 */
#include "ReportsFixture.h"
#include "Screenshot.h"

#include "GridCtrl.h"
#include "LumevoView.h"
#include "ReportSetupPage.h"
#include "ReportTypeDlg.h"
#include "ReportTypePage.h"
#include "ScheduleSetupPage.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPrinter>
#include <QScreen>
#include <QTest>

// Not compared with anything: pictures of the wizard and of a Hospitality List, for people to look at.
class ReportScreenshotTest : public ReportsTest {
protected:
    void save(QWidget& widget, const char* name) { SaveScreenshot(widget, QLatin1String(name)); }
};

TEST_F(ReportScreenshotTest, TheWizardAndAHospitalityList) {
    CReportTypeDlg sheet(app(), m_types);
    save(sheet, "report-wizard.png");
    // No type is picked first, so this is the setup page of the type the sheet starts on.
    sheet.SetActivePage(1);
    save(sheet, "report-wizard-hospitality-setup.png");
    sheet.reject();

    addHospitality(QDate(2024, 3, 3), QStringLiteral("John Brown"), QStringLiteral("St. John's"),
                   QStringLiteral("Lunch with the Smiths"));
    // The name is a single space, not an empty string, so the picture shows how a row with a blank
    // name is drawn. All three dates lie inside the period of 1 to 31 March asked for below.
    addHospitality(QDate(2024, 3, 10), QStringLiteral(" "), QStringLiteral("North"));
    addHospitality(QDate(2024, 3, 17), QStringLiteral("Ed Grey"), QStringLiteral("East"),
                   QStringLiteral("Dinner at the Lees, collect at the station at 9"));
    auto document = hospitalityDocument(period(QDate(2024, 3, 1), QDate(2024, 3, 31)));
    // Ends the test here if loading fails, before a view is built over a document without its
    // report.
    ASSERT_TRUE(document->OnNewDocument());
    CLumevoView view(*document);
    view.resize(720, 300);
    view.OnInitialUpdate();
    save(view, "hospitality-list.png");
    EXPECT_EQ(MessageTexts(messages()), QStringList());
}

TEST_F(ReportScreenshotTest, TheWizardOnTheHomeTalksSetupPage) {
    CReportTypeDlg sheet(app(), m_types);
    sheet.show();
    auto* types = sheet.TypePage()->findChild<QListWidget*>(QStringLiteral("reportTypes"));
    // value(0) gives a null item when no entry matches, where indexing the empty list would be out
    // of range. MatchExactly keeps other entries that merely contain the text from being chosen.
    types->setCurrentItem(types->findItems(QStringLiteral("Home Talks"), Qt::MatchExactly).value(0));
    ASSERT_TRUE(sheet.SetActivePage(1));
    save(sheet, "report-wizard-home-talks-setup.png");
    // On a real display, the whole screen: the sheet's buttons are on it.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Runs the event loop for 300 ms, so that the sheet is painted before the screen is
        // grabbed.
        QTest::qWait(300);
        // Window 0 stands for the whole screen. save() returns false when the file can't be
        // written, and that fails the test.
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
            ScreenshotPath(QStringLiteral("report-wizard-home-talks-screen.png"))));
    }
    sheet.reject();
}

TEST_F(ReportScreenshotTest, TheHomeTalksSetupAndReport) {
    // The page stands alone here, without the sheet around it, so the test itself makes the calls
    // that prepare it: CreateSetup fills the empty record, then OnSetActive runs before the
    // picture is taken.
    CScheduleSetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    page.OnSetActive();
    save(page, "home-talks-setup.png");
    page.hide();

    // Congregation and reader are the same for each home talk; the rows differ in date, speaker,
    // talk number and chairman.
    const auto home = [this](const QDate& date, const char* speaker, int talk, const char* chairman) {
        exec(QStringLiteral(
                 "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation], "
                 "[Chairman], [Reader]) VALUES (?, ?, ?, 'North', ?, 'Tom Reed')"),
             {date, talk, QString::fromUtf8(speaker), QString::fromUtf8(chairman)});
    };
    const auto away = [this](const QDate& date, const char* brother, const char* congregation) {
        exec(
            QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], [Brother], [Congregation]) "
                           "VALUES (?, 12, ?, ?)"),
            {date, QString::fromUtf8(brother), QString::fromUtf8(congregation)});
    };
    addCongregation(QStringLiteral("East"));
    addCongregation(QStringLiteral("West"));
    // The dates cover the different mixes: 3 March has a home talk and three away talks, 10 and 24
    // March have a home talk only, and 17 March has an away talk only.
    home(QDate(2024, 3, 3), "John Brown", 1, "Al Smith");
    away(QDate(2024, 3, 3), "Ed Grey", "East");
    away(QDate(2024, 3, 3), "Sam Lee", "West");
    away(QDate(2024, 3, 3), "Bo King", "East");
    home(QDate(2024, 3, 10), "Mark White", 2, "Al Smith");
    away(QDate(2024, 3, 17), "Ed Grey", "West");
    home(QDate(2024, 3, 24), "Paul Stone", 3, "Dan Cole");
    // The settings and labels are stored before OnNewDocument, because the setup page made in the
    // chooser below creates its setup from the application.
    app().SetNumberSetting(QStringLiteral("ScheduleSetup"), QStringLiteral("ShowHorzGrid"), 1);
    app().SetNumberSetting(QStringLiteral("ScheduleSetup"), QStringLiteral("ShowVertGrid"), 1);
    app().SetNumberSetting(QStringLiteral("ScheduleSetup"), QStringLiteral("BackRowOddColourCR"), 0x02F0E0D0);
    app().SetNumberSetting(QStringLiteral("ScheduleSetup"), QStringLiteral("FromDay"), 1);
    app().SetNumberSetting(QStringLiteral("ScheduleSetup"), QStringLiteral("ToDay"), 31);
    // Each pair is the label's key, then the text stored for it.
    const char* const headings[][2] = {{"HeadingDate", "Date"},
                                       {"HeadingSpeaker", "Speaker"},
                                       {"HeadingTheme", "Theme"},
                                       {"HeadingFrom", "From"},
                                       {"HeadingChairman", "Chairman"},
                                       {"HeadingReader", "Reader"},
                                       {"HeadingAwaySpeaker", "Away Speaker"}};
    for (const auto& heading : headings)
        app().SetDefaultLabel(QStringLiteral("ScheduleSetup"), QLatin1String(heading[0]),
                              QLatin1String(heading[1]));
    auto document = std::make_unique<CLumevoDoc>(app(), m_types);
    // Takes the place of the wizard: it answers with type 4 and a setup made by that type's own
    // page, with no dialog shown. The page is destroyed when the lambda returns, and the setup
    // lives on in the choice.
    document->SetReportChooser([this]() -> std::optional<CLumevoDoc::ReportChoice> {
        CLumevoDoc::ReportChoice choice;
        choice.type = 4;
        std::unique_ptr<CReportSetupPage> setupPage(m_types.Find(4)->makeSetupPage(app()));
        setupPage->CreateSetup(choice.setup);
        return choice;
    });
    document->SetStatisticsUpdater([] {});
    ASSERT_TRUE(document->OnNewDocument());
    CLumevoView view(*document);
    view.resize(900, 300);
    view.OnInitialUpdate();
    save(view, "home-talks.png");
    EXPECT_EQ(MessageTexts(messages()), QStringList());
}

// A report on screen looks the same after it has been printed; the two pictures are for
// people to compare.
TEST_F(ReportScreenshotTest, AReportAfterPrintingIsDrawnAsBefore) {
    addHospitality(QDate(2024, 3, 3), QStringLiteral("John Brown"), QStringLiteral("St. John's"),
                   QStringLiteral("Lunch with the Smiths"));
    addHospitality(QDate(2024, 3, 17), QStringLiteral("Ed Grey"), QStringLiteral("East"),
                   QStringLiteral("Dinner at the Lees"));
    auto document = hospitalityDocument(period(QDate(2024, 3, 1), QDate(2024, 3, 31)));
    ASSERT_TRUE(document->OnNewDocument());
    CLumevoView view(*document);
    view.resize(720, 300);
    view.OnInitialUpdate();
    // Lists the grid's sizes as text, so that a failed comparison names the row, cell or column
    // that changed. A grid of one row and two columns gives five entries: "row 0", "0,0", "0,1",
    // "column 0" and "column 1". The view is captured by reference, so each call reads the grid as
    // it is then.
    const auto layout = [&view] {
        QStringList sizes;
        const CGridCtrl& grid = *view.Grid();
        for (int row = 0; row < grid.GetRowCount(); ++row) {
            sizes << QStringLiteral("row %1: %2").arg(row).arg(grid.GetRowHeight(row));
            for (int column = 0; column < grid.GetColumnCount(); ++column)
                sizes << QStringLiteral("%1,%2: %3px")
                             .arg(row)
                             .arg(column)
                             .arg(grid.GetItemFont(row, column).pixelSize());
        }
        for (int column = 0; column < grid.GetColumnCount(); ++column)
            sizes << QStringLiteral("column %1: %2").arg(column).arg(grid.GetColumnWidth(column));
        return sizes;
    };
    save(view, "hospitality-list-before-printing.png");
    // Sizes and image are taken right after a save, both here and after printing, so the two sides
    // are compared in the same state.
    const QStringList before = layout();
    const QImage shown = view.grab().toImage();

    // High resolution gives the printer far more dots per inch than a screen, so sizes worked out
    // for paper and left behind in the grid would show up in the comparison. Writing a PDF needs
    // no real printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir(tempDir()).filePath(QStringLiteral("printed.pdf")));
    ASSERT_TRUE(view.PrintTo(printer));
    // The view draws anew, as it does when it is next shown.
    view.OnUpdate();
    save(view, "hospitality-list-after-printing.png");
    // The sizes say what changed; the image below also catches differences in colour, lines or
    // text. Both are EXPECT, so one failure doesn't hide the other.
    EXPECT_EQ(layout(), before);
    EXPECT_EQ(view.grab().toImage(), shown);
}
