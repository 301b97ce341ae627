/*
 * Checks how Away Talks slips are laid out, drawn on the screen and printed. The first tests call
 * CAwayTalkSlipLayout directly and compare its lines and rectangles with worked numbers. The view
 * tests build a document in memory, open a CLumevoView on it and look at the pixels it draws, the
 * highest page the print dialog offers and the text of a printed PDF. Both kinds take rows and
 * labels from SlipsTestRow and SlipsTestSetup, so a changed sample text there must be followed in
 * the expected strings.
 */
#include "AwayTalksFixture.h"
#include "Screenshot.h"

#include "AwayTalkSlipLayout.h"
#include "LumevoView.h"
#include "ModalDialogs.h"

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

namespace {
// The memo count must match the one given to SlipsTestSetup, because value i is expected behind
// label i: a count of 2 gives "value 0" and "value 1".
CAwayTalkReportRecord SlipsTestRow(int memos) {
    CAwayTalkReportRecord row;
    row.Date = QDateTime(QDate(2024, 3, 3), QTime(0, 0));
    row.Brother = QStringLiteral("Adam");
    row.TalkNumber = 45;
    row.ThemeText = QStringLiteral("Peace");
    row.Congregation = QStringLiteral("North");
    row.MeetingTimeText = QStringLiteral("7:30 PM");
    for (int i = 0; i < memos; ++i)
        row.MemoValues << QStringLiteral("value %1").arg(i);
    return row;
}

CAwayTalksSetup SlipsTestSetup(int memos) {
    CAwayTalksSetup setup;
    setup.LabelTitle = QStringLiteral("Public Talk");
    setup.LabelBrother = QStringLiteral("Brother:");
    // This label has no colon and is expected as "Talk No 45", while the memo labels, also without
    // one, are expected as "Memo 0: value 0".
    setup.LabelTalkNo = QStringLiteral("Talk No");
    setup.LabelTheme = QStringLiteral("Theme:");
    setup.LabelCong = QStringLiteral("Congregation:");
    setup.LabelTime = QStringLiteral("Time:");
    setup.LabelDate = QStringLiteral("Date:");
    for (int i = 0; i < memos; ++i) {
        setup.MemoOrder << uint(i);
        setup.MemoTexts << QStringLiteral("Memo %1").arg(i);
    }
    return setup;
}

// The pages of a PDF as pdftotext reads them; empty when it cannot.
QStringList SlipsPdfPages(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A program that cannot start, runs longer than 30 seconds or reports an error gives an empty
    // list, so a caller must check the page count before indexing.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so two pages split into three parts. Just one
    // part is dropped, so a blank last page still counts.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}
} // namespace

struct SlipLinesCase {
    const char* name;
    int memos;
    int timeLine;
    int dateLine;
};

class AwayTalkSlipLinesTest : public ::testing::TestWithParam<SlipLinesCase> {};

TEST_P(AwayTalkSlipLinesTest, MemoLinesPushTheTimeAndTheDateDown) {
    const int memos = GetParam().memos;
    const QList<CAwayTalkSlipLayout::Line> lines = CAwayTalkSlipLayout::Lines(
        SlipsTestSetup(memos), SlipsTestRow(memos), QStringLiteral("3 March 2024"));
    using Line = CAwayTalkSlipLayout::Line;
    // Each entry is the first band, the number of bands, the text and the word wrap. The theme
    // takes bands 4 and 5, so the congregation starts at 6; band 2 is a gap.
    QList<Line> expected{{0, 1, QStringLiteral("Public Talk"), false},
                         {1, 1, QStringLiteral("Brother: Adam"), false},
                         {3, 1, QStringLiteral("Talk No 45"), false},
                         {4, 2, QStringLiteral("Theme: Peace"), true},
                         {6, 1, QStringLiteral("Congregation: North"), false}};
    for (int i = 0; i < memos; ++i)
        expected.push_back({7 + i, 1, QStringLiteral("Memo %1: value %1").arg(i), false});
    expected.push_back({GetParam().timeLine, 1, QStringLiteral("Time: 7:30 PM"), false});
    expected.push_back({GetParam().dateLine, 1, QStringLiteral("Date: 3 March 2024"), false});
    // This check must stop the test, as the loop indexes both lists with the same i.
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].first, expected[i].first) << i;
        EXPECT_EQ(lines[i].bands, expected[i].bands) << i;
        EXPECT_EQ(lines[i].text, expected[i].text) << i;
        EXPECT_EQ(lines[i].wordWrap, expected[i].wordWrap) << i;
    }
}

// With five memos the date is on band 14, the last of the fifteen that fit the sample text area
// below (274 / 18). A sixth moves it to band 15 and no line is dropped.
INSTANTIATE_TEST_SUITE_P(Memos, AwayTalkSlipLinesTest,
                         ::testing::Values(SlipLinesCase{"None", 0, 8, 9}, SlipLinesCase{"One", 1, 9, 10},
                                           SlipLinesCase{"FiveFillTheSlip", 5, 13, 14},
                                           SlipLinesCase{"SixRunBelow", 6, 14, 15}),
                         [](const ::testing::TestParamInfo<SlipLinesCase>& each) {
                             return std::string(each.param.name);
                         });

// Slots count row by row from the top left. A quarter keeps the offset of its area: slot 2 of an
// area at y 768 starts at 768 + 384 = 1152.
struct SlipQuarterCase {
    const char* name;
    QRect area;
    int slot;
    QRect quarter;
};

class AwayTalkSlipQuarterTest : public ::testing::TestWithParam<SlipQuarterCase> {};

TEST_P(AwayTalkSlipQuarterTest, SlotsSplitTheAreaAtItsMiddles) {
    EXPECT_EQ(CAwayTalkSlipLayout::Quarter(GetParam().area, GetParam().slot), GetParam().quarter);
}

// The odd area shows where the remainder goes: 1001 / 2 gives 500 for the left column and the
// right one takes 501, so no pixel is left over.
INSTANTIATE_TEST_SUITE_P(
    Slots, AwayTalkSlipQuarterTest,
    ::testing::Values(SlipQuarterCase{"TopLeft", QRect(0, 768, 1024, 768), 0, QRect(0, 768, 512, 384)},
                      SlipQuarterCase{"TopRight", QRect(0, 768, 1024, 768), 1, QRect(512, 768, 512, 384)},
                      SlipQuarterCase{"BottomLeft", QRect(0, 768, 1024, 768), 2, QRect(0, 1152, 512, 384)},
                      SlipQuarterCase{"OddBottomRight", QRect(0, 0, 1001, 701), 3,
                                      QRect(500, 350, 501, 351)}),
    [](const ::testing::TestParamInfo<SlipQuarterCase>& each) { return std::string(each.param.name); });

TEST(AwayTalkSlipGeometryTest, FrameTextAreaBandsAndGuidesFromUnitsPerCentimetre) {
    // A screen 1024 by 768 pixels that measures 271 by 203 millimetres.
    const QSize perCentimetre = CAwayTalkSlipLayout::UnitsPerCentimetre(QSize(1024, 768), QSize(271, 203));
    // 1024 * 10 / 271 and 768 * 10 / 203 are both about 37.8 and are cut, not rounded, to 37.
    EXPECT_EQ(perCentimetre, QSize(37, 37));
    const QRect frame = CAwayTalkSlipLayout::Frame(QRect(0, 0, 512, 384), perCentimetre);
    EXPECT_EQ(frame, QRect(37, 37, 438, 310));
    const QRect text = CAwayTalkSlipLayout::TextArea(frame, perCentimetre);
    // The frame is one centimetre inside the quarter and the text half a centimetre further in,
    // with 37 / 2 cut to 18: it starts at 37 + 18 = 55 and is 438 - 36 = 402 wide.
    EXPECT_EQ(text, QRect(55, 55, 402, 274));
    EXPECT_EQ(CAwayTalkSlipLayout::Band(text, 0, 1), QRect(55, 55, 402, 18));
    // A band is 18 units high, so band 4 starts at 55 + 4 * 18 = 127 and two bands take 36.
    EXPECT_EQ(CAwayTalkSlipLayout::Band(text, 4, 2), QRect(55, 127, 402, 36));
    EXPECT_EQ(CAwayTalkSlipLayout::CutGuideArea(QRect(0, 0, 1024, 768), perCentimetre),
              QRect(18, 18, 988, 732));
    EXPECT_EQ(CAwayTalkSlipLayout::GroupCount(0), 0);
    // A started group of four counts in full, so the fifth slip opens a second group.
    EXPECT_EQ(CAwayTalkSlipLayout::GroupCount(4), 1);
    EXPECT_EQ(CAwayTalkSlipLayout::GroupCount(5), 2);
}

TEST(AwayTalkSlipGeometryTest, APrinterMeasuresItsPrintableAreaAndAnImageItsResolution) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QSize printed = CAwayTalkSlipLayout::UnitsPerCentimetre(printer);
    EXPECT_EQ(printed.width(), int(printer.width() * 10.0 / printer.widthMM()));
    EXPECT_EQ(printed.height(), int(printer.height() * 10.0 / printer.heightMM()));
    QImage image(10, 10, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780); // 96 dots per inch
    image.setDotsPerMeterY(3780);
    EXPECT_EQ(CAwayTalkSlipLayout::UnitsPerCentimetre(image), QSize(37, 37));
}

// A slips report of rows made in memory: brother "Brother <n>", talk 10 + n, day n + 1 of March.
class AwayTalkSlipsViewTest : public AwayTalksTest {
protected:
    // Row i is dated 1 + i March with talk 11 + i, so five rows end with Brother 5, talk 15 on 5
    // March. More than 31 rows would give invalid dates.
    void makeDocument(int rows) {
        m_document = std::make_unique<CLumevoDoc>(app(), m_types);
        m_document->SetReportType(2);
        auto setup = std::make_unique<CAwayTalksSetup>(SlipsTestSetup(1));
        setup->CreateAwaySlips = true;
        m_document->SetReportSetup(std::move(setup));
        for (int i = 0; i < rows; ++i) {
            auto row = std::make_unique<CAwayTalkReportRecord>(SlipsTestRow(1));
            row->Brother = QStringLiteral("Brother %1").arg(i + 1);
            row->TalkNumber = 11 + i;
            row->Date = QDateTime(QDate(2024, 3, 1 + i), QTime(0, 0));
            m_document->AddRow(std::move(row));
        }
        m_document->SetLineCount(rows);
        m_view = std::make_unique<CLumevoView>(*m_document);
        m_view->OnInitialUpdate();
    }
    // The screen's drawing of every group on a white image.
    QImage drawScreen() {
        // Without rows the canvas has height 0. An image of that height would be null and could
        // not be painted on, so it gets at least one pixel row.
        QImage image(1024, std::max(1, m_view->SlipsCanvas()->height()), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        m_view->DrawSlips(painter, 0);
        return image;
    }
    static bool isBlack(const QImage& image, int x, int y) {
        return image.pixelColor(x, y) == QColor(Qt::black);
    }
    // right() and bottom() of a QRect are the last pixels inside it, so the loops include them. A
    // shade other than white counts, which also finds smoothed text; isBlack needs the exact
    // colour.
    static bool anyInk(const QImage& image, const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y) != QColor(Qt::white)) return true;
        return false;
    }

    std::unique_ptr<CLumevoDoc> m_document;
    std::unique_ptr<CLumevoView> m_view;
};

TEST_F(AwayTalkSlipsViewTest, NineRowsGiveThreePagesOnScreenAndInThePrintDialog) {
    makeDocument(9);
    EXPECT_TRUE(m_view->IsSlipsMode());
    EXPECT_EQ(m_view->Grid(), nullptr);
    EXPECT_EQ(m_view->GetPageCount(), 3);
    ASSERT_NE(m_view->SlipsCanvas(), nullptr);
    EXPECT_EQ(m_view->SlipsCanvas()->size(), QSize(1024, 2304));
    int highest = 0;
    // The handler has to be in place before OnFilePrint, during which the dialog appears. If none
    // is shown, highest stays 0 and the check fails.
    whenShown<QPrintDialog>([&](QPrintDialog& dialog) {
        highest = dialog.maxPage();
        dialog.reject();
    });
    m_view->OnFilePrint(false);
    EXPECT_EQ(highest, 3);
}

TEST_F(AwayTalkSlipsViewTest, NoRowsGiveNoPagesAndDrawNothing) {
    makeDocument(0);
    EXPECT_EQ(m_view->GetPageCount(), 0);
    EXPECT_EQ(m_view->SlipsCanvas()->height(), 0);
    const QImage image = drawScreen();
    EXPECT_FALSE(anyInk(image, image.rect()));
}

TEST_F(AwayTalkSlipsViewTest, FiveRowsGiveASecondGroupWithOneSlipBelowASeparator) {
    makeDocument(5);
    EXPECT_EQ(m_view->GetPageCount(), 2);
    const QImage image = drawScreen();
    ASSERT_EQ(image.height(), 1536);
    const QSize perCentimetre = CAwayTalkSlipLayout::UnitsPerCentimetre(image);
    const auto frameOf = [&](int group, int slot) {
        return CAwayTalkSlipLayout::Frame(
            CAwayTalkSlipLayout::Quarter(CAwayTalkSlipLayout::ScreenGroupArea(group), slot), perCentimetre);
    };
    // The separator runs along the second group's top edge only.
    for (const int x : {0, 300, 700, 1023}) {
        EXPECT_TRUE(isBlack(image, x, 768)) << x;
        EXPECT_FALSE(isBlack(image, x, 0)) << x;
    }
    // Four framed slips in the first group, one in the second's top-left quarter.
    for (int slot = 0; slot < 4; ++slot) {
        const QRect frame = frameOf(0, slot);
        EXPECT_TRUE(isBlack(image, frame.center().x(), frame.top())) << slot;
    }
    const QRect fifth = frameOf(1, 0);
    EXPECT_TRUE(isBlack(image, fifth.center().x(), fifth.top()));
    EXPECT_TRUE(isBlack(image, fifth.left(), fifth.center().y()));
    EXPECT_TRUE(anyInk(image, CAwayTalkSlipLayout::TextArea(fifth, perCentimetre)));
    for (const int slot : {1, 2, 3})
        EXPECT_FALSE(anyInk(image, frameOf(1, slot))) << slot;
    // The dotted cut guides cross the middle of the second group.
    EXPECT_TRUE(anyInk(image, QRect(511, 768 + 384 + 100, 3, 200)));
    // The guides meet at x 512 and y 768 + 384 = 1152. Each search strip is three pixels across,
    // to allow one pixel either way, and 200 long, so that a gap between dots does not fail the
    // check.
    EXPECT_TRUE(anyInk(image, QRect(600, 768 + 383, 200, 3)));
}

TEST_F(AwayTalkSlipsViewTest, PrintedSlipsGoFourToAPageInThePdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    makeDocument(5);
    const QString pdf = QDir(tempDir()).filePath(QStringLiteral("slips.pdf"));
    int highest = 0;
    whenShown<QPrintDialog>([&](QPrintDialog& dialog) {
        highest = dialog.maxPage();
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(pdf);
        dialog.done(QDialog::Accepted);
    });
    m_view->OnFilePrint(false);
    EXPECT_EQ(highest, 2);
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("12049")});
    const QStringList pages = SlipsPdfPages(pdf);
    // QFile::copy does not overwrite, so the copy of an earlier run is removed first. Copying
    // before the page checks keeps the PDF at hand when one of them fails.
    QFile::remove(ScreenshotPath(QStringLiteral("away-talk-slips.pdf")));
    QFile::copy(pdf, ScreenshotPath(QStringLiteral("away-talk-slips.pdf")));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].count(QStringLiteral("Public Talk")), 4);
    EXPECT_EQ(pages[1].count(QStringLiteral("Public Talk")), 1);
    for (int i = 0; i < 5; ++i) {
        // Rows 0 to 3 belong on the first page and row 4 on the second.
        const QString& page = pages[i / 4];
        EXPECT_TRUE(page.contains(QStringLiteral("Brother: Brother %1").arg(i + 1))) << i;
        EXPECT_TRUE(page.contains(QStringLiteral("Talk No %1").arg(11 + i))) << i;
        EXPECT_TRUE(page.contains(QStringLiteral("Date: ") + app().FormatReportDate(QDate(2024, 3, 1 + i))))
            << i;
    }
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Brother 4")));
}
