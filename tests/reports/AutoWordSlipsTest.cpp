/*
 * Lays out away-talk slips, four to a page in a 4 by 4 table, and checks them at three levels: the
 * document model, the RTF text and the PDF that LibreOffice makes of it. The fixture's load builds
 * rows and document, and slip gives the paragraphs expected for one row, so load has to run first.
 * The cut positions worked out from the page setup in the model part are used again to find the
 * lines among the pixels. The saved file is read only after the CAutoWord has gone out of scope.
 */
#include "AwayTalksFixture.h"

#include "AutoWord.h"
#include "LumevoApp.h"
#include "OfficeReadBack.h"
#include "TestEnvironment.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

using namespace WordConst;

namespace {
// Nine rows are two full pages of four slips and one slip on a third page. load indexes this list,
// so its row count must not exceed nine.
const QStringList kAutoWordSlipsBrothers = {"Adam", "Bert", "Carl", "Dirk", "Emil",
                                            "Fred", "Gus",  "Hans", "Ivan"};

// Joins the runs of a paragraph, so a change of font inside a line does not matter. A cell with
// one blank paragraph gives a list of one empty string, not an empty list.
QStringList AutoWordSlipsTexts(const CWordCell& cell) {
    QStringList texts;
    for (const CWordParagraph& paragraph : cell.paragraphs) {
        QString text;
        for (const CWordRun& run : paragraph.runs)
            text += run.text;
        texts << text;
    }
    return texts;
}

// Latin-1 turns each byte into one character, which is enough to search RTF. A file that cannot be
// opened gives a null string, so the checks on its contents fail instead.
QString AutoWordSlipsRead(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// Table n, 1-based, of the main story.
CWordTable& AutoWordSlipsTable(CWordDocument& doc, int n) {
    // n is counted down only at blocks that hold a table, as the test for one comes first. With n
    // = 2 the first table leaves 1 and the second is returned. A number past the last table ends
    // in the exception.
    for (CWordBlock& block : doc.Story(0).blocks)
        if (block.table && --n == 0) return *block.table;
    throw std::out_of_range("no such table");
}

// The sides of the page's table drawn with each line style, as "row,column,side".
QStringList AutoWordSlipsSides(CWordTable& table, int lineStyle) {
    // The border index runs top, left, bottom, right. Sides are listed by row, then column, then
    // side, and expected lists must keep that order: indexes 0, 1, 3 give "1,2,r".
    QStringList sides;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            for (int side = 0; side < 4; ++side)
                if (table.cell(row, column).borders[side].lineStyle == lineStyle)
                    sides << QStringLiteral("%1,%2,%3").arg(row + 1).arg(column + 1).arg("tlbr"[side]);
    return sides;
}
// A page of the PDF in grey, one pixel a point; null when pdftoppm cannot make it.
QImage AutoWordSlipsRender(const QString& pdf, int page, const QString& folder) {
    // pdftoppm adds the .png itself, so the prefix has none. The page number in it keeps one
    // page's picture from overwriting another's.
    const QString prefix = QDir(folder).filePath(QStringLiteral("page%1").arg(page));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                   QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                   QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, prefix});
    // A program that does not start also makes waitForFinished return false, so a missing pdftoppm
    // ends here with the null image.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The point must lie inside the image. Half of the 0 to 255 grey scale is the limit, so pale
// smoothing at the edge of a letter does not count as ink.
bool AutoWordSlipsDark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// The dark pixels of the area that lie outside the band of half-width tolerance
// round the cutting lines at cutX and cutY.
int AutoWordSlipsInk(const QImage& image, const QRect& area, int cutX, int cutY, int tolerance) {
    // right() and bottom() of a QRect belong to the rectangle, hence <=. A pixel must be clear of
    // both bands, so a cutting line that crosses the area adds nothing.
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (std::abs(x - cutX) > tolerance && std::abs(y - cutY) > tolerance &&
                AutoWordSlipsDark(image, x, y))
                ++ink;
    return ink;
}

// The most dashes a row near cutY holds, across the whole width (a column near
// cutX, down the whole height, when vertical).
int AutoWordSlipsDashes(const QImage& image, int cut, int tolerance, bool vertical) {
    // The exact pixel row of a line depends on rounding, so the rows from cut - tolerance to cut +
    // tolerance are tried and the best one counts. A dash is a change from light to dark: dark,
    // dark, light, dark makes two, while an unbroken line makes only one.
    int best = 0;
    const int length = vertical ? image.height() : image.width();
    for (int line = cut - tolerance; line <= cut + tolerance; ++line) {
        int dashes = 0;
        bool inDash = false;
        for (int i = 0; i < length; ++i) {
            const bool dark =
                vertical ? AutoWordSlipsDark(image, line, i) : AutoWordSlipsDark(image, i, line);
            if (dark && !inDash) ++dashes;
            inDash = dark;
        }
        best = std::max(best, dashes);
    }
    return best;
}
} // namespace

class AutoWordSlipsTest : public AwayTalksTest {
protected:
    // Away talks by the brothers given, one a day from 1 March 2024, at a
    // congregation with one memo item.
    CLumevoDoc* load(int rows) {
        addMeetingCongregation(QStringLiteral("North"), QStringLiteral("7:30 PM"));
        setCongregationColumn(QStringLiteral("North"), QStringLiteral("memo1"), QStringLiteral("Door 4"));
        // Row i falls on day 1 + i, so nine rows end on 9 March, inside the range of the setup
        // below.
        for (int i = 0; i < rows; ++i)
            addAwayTalkRow(QDate(2024, 3, 1 + i), QStringLiteral("North"), kAutoWordSlipsBrothers[i], 45);
        auto setup = awaySetup(QDate(2024, 3, 1), QDate(2024, 3, 31));
        // The one memo item gets the label Gate, so the value Door 4 is expected on the slip as
        // "Gate: Door 4".
        setup->MemoOrder = {0};
        setup->MemoTexts = {QStringLiteral("Gate")};
        m_document = awayDocument(std::move(setup));
        // EXPECT is needed here, since the ASSERT macros return without a value and cannot stand
        // in a function that returns one.
        EXPECT_TRUE(m_document->OnNewDocument());
        EXPECT_EQ(m_document->GetRowCount(), rows);
        return m_document.get();
    }
    // The paragraphs of the slip of row i, as the slips print them.
    QStringList slip(int i) {
        // Name, time and date come from the record and the application's own formatting, so the
        // expected text follows the locale of the machine. The empty strings are blank lines and
        // count as paragraphs; the memo line is at index 8.
        const CAwayTalkReportRecord& row = awayRow(*m_document, i);
        return {QString(),
                QStringLiteral("Public Talk"),
                QStringLiteral("Brother: ") + row.Brother,
                QString(),
                QStringLiteral("Talk No: 45"),
                QStringLiteral("Theme: Peace"),
                QString(),
                QStringLiteral("Congregation: North"),
                QStringLiteral("Gate: Door 4"),
                QString(),
                QStringLiteral("Time: ") + row.MeetingTimeText,
                QStringLiteral("Date:: ") + app().FormatLocaleLongDate(row.Date.date()),
                QString()};
    }

    // Owns the document whose bare pointer load returns, and slip reads its rows from here. It
    // lives as long as the test.
    std::unique_ptr<CLumevoDoc> m_document;
};

TEST_F(AutoWordSlipsTest, NineRowsMakeThreePagesOfSlipsWithCuttingLines) {
    CLumevoDoc* document = load(9);
    int cutX = 0, cutY = 0, tolerance = 0;
    const QString path = QDir(tempDir()).filePath(QStringLiteral("Slips.DOC"));
    {
        CAutoWord word(path, false);
        word.SetPaperSettings(wdPaperA4, wdOrientPortrait);
        // Shared by the three calls, each of which goes on from the row where the one before
        // stopped. It ends at 9, the number of rows.
        int next = 0;
        for (int page = 0; page < 3; ++page) {
            // The break comes before a page, not after it, so there are two breaks for three
            // pages. The split of the RTF below relies on that.
            if (page > 0) word.AddPageBreak();
            word.AddAwayTalkSlips(document, &next);
        }
        EXPECT_EQ(next, 9);

        CWordDocument& doc = *word.Document();
        ASSERT_EQ(doc.TableCount(), 3);
        const CWordPageSetup& setup = doc.PageSetup();
        const float gap = CAutoWord::CmToPoints(0.5f);
        // Two slips and the two gap columns between them take 2 * (half the text width - 3 * gap)
        // + 2 * gap, which is the text width less four gaps. The heights work the same way.
        const float slipWidth = (setup.PageWidth() - setup.LeftMargin - setup.RightMargin) * 0.5f - 3 * gap;
        const float slipHeight = (setup.PageHeight() - setup.TopMargin - setup.BottomMargin) * 0.5f - 3 * gap;
        // The vertical cut runs between the two gap columns, one slip and one gap in from the left
        // margin. The value is in points, which are pixels in the 72 dpi picture. Half a gap, 7
        // pixels for 0.5 cm, absorbs the rounding.
        cutX = int(setup.LeftMargin + slipWidth + gap);
        cutY = int(setup.TopMargin + slipHeight + gap);
        tolerance = int(gap / 2);
        // A line between two cells shows up in both, so "1,2,r" and "1,3,l" are the same piece.
        // Two lines of four pieces each give these sixteen entries.
        const QStringList dashed = {"1,2,r", "1,3,l", "2,1,b", "2,2,b", "2,2,r", "2,3,l", "2,3,b", "2,4,b",
                                    "3,1,t", "3,2,t", "3,2,r", "3,3,t", "3,3,l", "3,4,t", "4,2,r", "4,3,l"};
        for (int page = 1; page <= 3; ++page) {
            SCOPED_TRACE(page);
            CWordTable& table = AutoWordSlipsTable(doc, page);
            EXPECT_EQ(table.rowHeights, QList<float>({slipHeight, gap, gap, slipHeight}));
            EXPECT_EQ(table.columnWidths, QList<float>({slipWidth, gap, gap, slipWidth}));
            EXPECT_EQ(AutoWordSlipsSides(table, wdLineStyleDashSmallGap), dashed);
            const int first = (page - 1) * 4;
            // The slips sit in the corner cells, left to right and then down. On page 3 first is
            // 8, so slot 0 holds the ninth row and the other three must have just one blank
            // paragraph.
            const QList<std::pair<int, int>> corners = {{0, 0}, {0, 3}, {3, 0}, {3, 3}};
            for (int slot = 0; slot < 4; ++slot) {
                const CWordCell& cell = table.cell(corners[slot].first, corners[slot].second);
                if (first + slot < 9)
                    EXPECT_EQ(AutoWordSlipsTexts(cell), slip(first + slot)) << slot;
                else
                    EXPECT_EQ(AutoWordSlipsTexts(cell), QStringList(QString())) << slot;
            }
        }
        // Page 3: a frame round cell (1,1) only, the sides it shares included.
        EXPECT_EQ(AutoWordSlipsSides(AutoWordSlipsTable(doc, 3), wdLineStyleSingle),
                  QStringList({"1,1,t", "1,1,l", "1,1,b", "1,1,r", "1,2,l", "2,1,t"}));
        // A framed corner cell has its own four sides, and two more are recorded by the neighbours
        // that share them, as the page 3 list shows. Four slips give 24.
        EXPECT_EQ(AutoWordSlipsSides(AutoWordSlipsTable(doc, 1), wdLineStyleSingle).size(), 4 * 6);
        // The slip is centred from its title on.
        const CWordCell& first = AutoWordSlipsTable(doc, 1).cell(0, 0);
        for (qsizetype i = 1; i < first.paragraphs.size(); ++i)
            EXPECT_EQ(first.paragraphs[i].format.alignment, 1) << i;
    }
    // Checked after the scope has closed, so that a box shown while saving would be caught as
    // well.
    EXPECT_TRUE(MessageTexts(messages()).isEmpty());

    // Each page's table keeps its dashed cutting lines in the file.
    const QString rtf = AutoWordSlipsRead(path);
    const QStringList tables = rtf.split(QStringLiteral("\\page"));
    ASSERT_EQ(tables.size(), 3);
    for (const QString& table : tables)
        EXPECT_EQ(table.count(QRegularExpression(QStringLiteral("\\\\clbrdr[tlbr]\\\\brdrdashsm"))),
                  2 * 4 * 4);

    ASSERT_TRUE(OfficeReadBack::Available()) << "the test command installs LibreOffice and poppler";
    const QString pdf = OfficeReadBack::ConvertToPdf(path, tempDir());
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_EQ(OfficeReadBack::PdfPages(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString text = OfficeReadBack::PdfPageText(pdf, page);
        EXPECT_EQ(text.count(QStringLiteral("Public Talk")), page < 3 ? 4 : 1) << text.toStdString();
        // Rows 0 to 3 belong on page 1, 4 to 7 on page 2 and row 8 on page 3. The comparison also
        // fails when a name turns up on a page where it should not.
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(text.contains(QStringLiteral("Brother: ") + kAutoWordSlipsBrothers[i]),
                      i / 4 + 1 == page)
                << page << ' ' << i;
    }
    // The dashed cutting lines cross every page; page 3 has nothing right of the
    // vertical one or below the horizontal one.
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QImage image = AutoWordSlipsRender(pdf, page, tempDir());
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(AutoWordSlipsDashes(image, cutY, tolerance, false), 10);
        EXPECT_GE(AutoWordSlipsDashes(image, cutX, tolerance, true), 10);
        // The two areas leave out only the top left quarter, which holds a slip on all three
        // pages. They do not overlap, as the second one ends just left of cutX.
        const QRect right(cutX, 0, image.width() - cutX, image.height());
        const QRect bottomLeft(0, cutY, cutX, image.height() - cutY);
        const int rightInk = AutoWordSlipsInk(image, right, cutX, cutY, tolerance);
        const int bottomInk = AutoWordSlipsInk(image, bottomLeft, cutX, cutY, tolerance);
        // Ink on the full pages shows that the areas do cover the slips, which gives the zero on
        // page 3 its meaning.
        if (page < 3) {
            EXPECT_GT(rightInk, 0);
            EXPECT_GT(bottomInk, 0);
        } else {
            EXPECT_EQ(rightInk, 0);
            EXPECT_EQ(bottomInk, 0);
        }
    }
    // The paragraphs of the last slip read in order.
    const QString last = OfficeReadBack::PdfPageText(pdf, 3);
    // Starting at -1 lets the first search begin at 0. A missing text returns -1 and fails, but
    // max keeps the old place, so the texts after it are still checked in order.
    qsizetype at = -1;
    for (const QString& expected : slip(8)) {
        // An empty text would be found at once at any place and prove nothing.
        if (expected.isEmpty()) continue;
        const qsizetype next = last.indexOf(expected, at + 1);
        EXPECT_GT(next, at) << expected.toStdString() << " in\n" << last.toStdString();
        at = std::max(at, next);
    }
}

TEST_F(AutoWordSlipsTest, AMemoWithoutItsLabelStopsThatSlipOnly) {
    CLumevoDoc* document = load(2);
    // The setup has one memo label, so this second value has none to go with it. Only the record
    // of row 0 is changed.
    dynamic_cast<CAwayTalkReportRecord*>(document->GetRow(0))->MemoValues << QStringLiteral("Unlabelled");
    const QString path = QDir(tempDir()).filePath(QStringLiteral("Memo.DOC"));
    CAutoWord word(path, false);
    int next = 0;
    word.AddAwayTalkSlips(document, &next);
    // The slip that failed still counts as used, so its row is not offered again.
    EXPECT_EQ(next, 2);

    const QStringList texts = MessageTexts(messages());
    ASSERT_EQ(texts.size(), 1) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Export to word error [SetSlipInfo]\n")));

    CWordTable& table = AutoWordSlipsTable(*word.Document(), 1);
    // The first slip stops behind its memo line: the nine paragraphs at indexes 0 to 8 are there,
    // then a blank one, and time and date are missing. The slip beside it is complete.
    EXPECT_EQ(AutoWordSlipsTexts(table.cell(0, 0)), slip(0).mid(0, 9) << QString());
    EXPECT_EQ(AutoWordSlipsTexts(table.cell(0, 3)), slip(1));
    // The page goes on behind the table.
    word.TypeTextNoSpaceAfter(word.GetSelection(), QStringLiteral("after"));
    // A cell of -1 means that the selection stands outside a table.
    EXPECT_EQ(word.Document()->Selection().Position().cell, -1);
}
