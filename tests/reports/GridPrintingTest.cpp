/*
 * Prints a grid of known cell texts through CLumevoView into a PDF and reads it back with the
 * poppler tools to check headers, footers, fonts and the split into pages. The fixture registers a
 * report type whose callback fills the grid from the fixture's size members, so a test sets those
 * before it calls print. Tests that need another kind of report add a changed copy of that type
 * under the same number. The slips test asks the view for its page count without printing, and the
 * copy test works on a bare grid.
 */
#include "ReportsFixture.h"

#include "GridCtrl.h"
#include "LogFont.h"
#include "LumevoView.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

namespace {
// Ties the registered type to the document and to the later lookups in the table, so they must all
// use this number.
constexpr int PrintingTestType = 1;

class PrintingTestSetup : public CReportSetup {};

// The pages of a PDF as pdftotext reads them; empty when it cannot.
QStringList PrintingPdfPages(const QString& path) {
    QProcess process;
    // The -layout option keeps text in its place on the page, and the final dash sends the result
    // to standard output instead of a file.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // waitForFinished also returns false when the program cannot be started, so a missing tool and
    // a run longer than 30 seconds both give the empty result.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one empty. Just one piece is dropped, so a blank last page would still be counted.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// The fonts pdffonts lists for a PDF, one line each; empty when it cannot.
QString PrintingPdfFonts(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdffonts"), {path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

// A view whose grid the test type fills with rows by columns of "r<row>c<column>".
class GridPrintingTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // A skip in SetUp keeps the test body from running, so no test meets the m_document that
        // is still null at this point.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        CReportTypeInfo test;
        test.type = PrintingTestType;
        test.nameId = 12234;
        test.printTitle = [](const CReportSetup*) { return QStringLiteral("Printed Title"); };
        // Captures the fixture, not the sizes, so m_rows, m_columns and m_columnWidth are read
        // when the view fills its grid. A test can therefore change them after SetUp.
        test.fillGrid = [this](CLumevoView& view) {
            CGridCtrl* grid = view.Grid();
            // A view in slips mode has no grid, and the slips test reuses this callback.
            if (!grid) return;
            grid->SetRowCount(m_rows);
            grid->SetColumnCount(m_columns);
            for (int row = 0; row < m_rows; ++row)
                for (int column = 0; column < m_columns; ++column)
                    grid->SetItemText(row, column, QStringLiteral("r%1c%2").arg(row).arg(column));
            for (int column = 0; column < m_columns; ++column)
                grid->SetColumnWidth(column, m_columnWidth);
        };
        m_types.Add(std::move(test));
        m_document = std::make_unique<CLumevoDoc>(app(), m_types);
        m_document->SetReportType(PrintingTestType);
        m_document->SetReportSetup(std::make_unique<PrintingTestSetup>());
    }
    // Both settings are written before the view is created. The path is the same for each call, so
    // a test that wants to inspect the file itself can find it after print returns.
    QStringList print(int header, int footer) {
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("PrintHeader"), header);
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("PrintFooter"), footer);
        CLumevoView view(*m_document);
        view.OnInitialUpdate();
        const QString path = QDir(tempDir()).filePath(QStringLiteral("report.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // The PDF is read while the printer object still exists, so the file has to be complete by
        // the time PrintTo returns.
        view.PrintTo(printer);
        return PrintingPdfPages(path);
    }

    // 150 rows make the report run over several pages, with r149c0 as the first cell of the last
    // row.
    int m_rows = 150, m_columns = 3, m_columnWidth = 80;
    std::unique_ptr<CLumevoDoc> m_document;
};

struct HeaderFooterCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within its suite.
    const char* name;
    int header, footer;
};

class GridHeaderFooterTest : public GridPrintingTest,
                             public ::testing::WithParamInterface<HeaderFooterCase> {};

TEST_P(GridHeaderFooterTest, EveryPageHasWhatThePreferencesAsk) {
    const QStringList pages = print(GetParam().header, GetParam().footer);
    // With a single page the loop could not show that the header and footer are repeated.
    ASSERT_GT(pages.size(), 1);
    for (int page = 0; page < pages.size(); ++page) {
        const QString footer = QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages.size());
        // Comparing two booleans checks both ways: the text must be there when the preference is
        // on and missing when it is 0.
        EXPECT_EQ(pages[page].contains(footer), GetParam().footer != 0) << page;
        EXPECT_EQ(pages[page].contains(QStringLiteral("Printed Title")), GetParam().header != 0) << page;
    }
    // The leading r keeps the match exact, since r10c2 does not contain r0c2. Column 2 on the
    // first page also shows that the three columns fit side by side.
    EXPECT_TRUE(pages.first().contains(QStringLiteral("r0c2")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("r149c0")));
}

INSTANTIATE_TEST_SUITE_P(Preferences, GridHeaderFooterTest,
                         ::testing::Values(HeaderFooterCase{"FooterOnly", 0, 1},
                                           HeaderFooterCase{"Both", 1, 1}),
                         [](const ::testing::TestParamInfo<HeaderFooterCase>& each) {
                             return std::string(each.param.name);
                         });

class GridPrinterFontTest : public GridPrintingTest,
                            public ::testing::WithParamInterface<HeaderFooterCase> {};

// The report font, a serif face the grid's cells do not use, prints the header and the
// footer whenever either of them is printed.
TEST_P(GridPrinterFontTest, HeaderAndFooterTakeTheReportFont) {
    // Fails where SetUp would skip, so a missing pdffonts does not go unnoticed once pdftotext is
    // present.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
        << "the test command installs poppler";
    CLogFont serif;
    serif.lfFaceName = QStringLiteral("DejaVu Serif");
    // In a Windows LOGFONT a negative height gives the height of the characters, not of the whole
    // cell.
    serif.lfHeight = -12;
    serif.lfPitchAndFamily = 0x12;
    app().SetReportFont(0, serif, Qt::black);
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("SetPrinterFont"), 1);
    m_rows = 5;
    ASSERT_FALSE(print(GetParam().header, GetParam().footer).isEmpty());
    const QString fonts = PrintingPdfFonts(QDir(tempDir()).filePath(QStringLiteral("report.pdf")));
    ASSERT_FALSE(fonts.isEmpty());
    // PDF font names have no spaces, hence DejaVuSerif for the face DejaVu Serif. In the Neither
    // case the face must be absent, which shows that the cells do not use it.
    EXPECT_EQ(fonts.contains(QStringLiteral("DejaVuSerif")), GetParam().header || GetParam().footer)
        << fonts.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Preferences, GridPrinterFontTest,
    ::testing::Values(HeaderFooterCase{"Neither", 0, 0}, HeaderFooterCase{"HeaderOnly", 1, 0},
                      HeaderFooterCase{"FooterOnly", 0, 1}, HeaderFooterCase{"Both", 1, 1}),
    [](const ::testing::TestParamInfo<HeaderFooterCase>& each) { return std::string(each.param.name); });

TEST_F(GridPrintingTest, ColumnsThatDoNotFitContinueOnFurtherPages) {
    // Three rows are few enough for one page, so further pages come from the width: 8 columns of
    // 300 make 2400, against 240 by default.
    m_rows = 3;
    m_columns = 8;
    m_columnWidth = 300;
    const QStringList pages = print(1, 1);
    ASSERT_GT(pages.size(), 1);
    EXPECT_TRUE(pages.first().contains(QStringLiteral("r2c0")));
    EXPECT_FALSE(pages.first().contains(QStringLiteral("r0c7")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("r2c7")));
    EXPECT_FALSE(pages.last().contains(QStringLiteral("r0c0")));
}

TEST_F(GridPrintingTest, AReportThatNeedsLandscapeWarnsOncePerJobOnPortrait) {
    // The lambda returns a changed copy, so the registered entry is not edited in place. The test
    // relies on the table then using the newer entry for this number.
    m_types.Add([this] {
        CReportTypeInfo landscape = *m_types.Find(PrintingTestType);
        landscape.needsLandscape = [](const CReportSetup*) { return true; };
        return landscape;
    }());
    const QStringList pages = print(1, 1);
    EXPECT_GT(pages.size(), 1);
    // The exact list fails on no warning and on a second one. As the job has more than one page, a
    // warning for each page would show up here.
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("12049")});
}

TEST_F(GridPrintingTest, SlipsHaveNoGridAndFourRowsToAPage) {
    class PrintingSlipRow : public CReportRow {};
    m_types.Add([this] {
        CReportTypeInfo slips = *m_types.Find(PrintingTestType);
        slips.slipsMode = [](const CReportSetup*) { return true; };
        return slips;
    }());
    // Nine rows at four to a page fill two pages and leave one row for a third, so the count
    // expected below is 3. Eight rows would give only 2.
    for (int i = 0; i < 9; ++i)
        m_document->AddRow(std::make_unique<PrintingSlipRow>());
    CLumevoView view(*m_document);
    view.OnInitialUpdate();
    EXPECT_TRUE(view.IsSlipsMode());
    EXPECT_EQ(view.Grid(), nullptr);
    EXPECT_EQ(view.GetPageCount(), 3);
    EXPECT_FALSE(view.CanCopy());
    // The optional must hold false. An empty one, where the document gives no answer, would fail
    // as well.
    EXPECT_EQ(m_document->IsCommandEnabled(57634), std::optional<bool>(false));
}

TEST(GridCopyTest, HeadingAndTwoRowsGiveThreeTabbedLines) {
    CGridCtrl grid;
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    // The count includes the fixed heading row, so this makes one heading and two ordinary rows.
    grid.SetRowCount(3);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            grid.SetItemText(row, column, QStringLiteral("%1.%2").arg(row).arg(column));
    const QString text = CLumevoView::GridText(grid);
    EXPECT_EQ(text, QStringLiteral("0.0\t0.1\t0.2\r\n1.0\t1.1\t1.2\r\n2.0\t2.1\t2.2\r\n"));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // The last line ends in a line break too, so the split leaves an empty fourth piece, which the
    // loop below passes over.
    ASSERT_EQ(lines.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i].count(QLatin1Char('\t')), 2);
}
