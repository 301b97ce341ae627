/*
 * Turns a CGridCtrl into a Word table with AddDocTable and checks cell formats, borders, column
 * widths and the handling of missing or empty input. The first test follows one sample grid from
 * the document model through the RTF to the PDF that LibreOffice makes of it. Where the saved file
 * is read, the CAutoWord is first closed by leaving its scope, and the boxes it showed are looked
 * at afterwards.
 */
#include "AutoWord.h"
#include "GridCtrl.h"
#include "LogFont.h"
#include "OfficeReadBack.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

using namespace WordConst;

namespace {
// Shading values keep blue in the high byte and red in the low one, so QColor(0xFF, 0xFF, 0xCC)
// becomes 0x00CCFFFF.
constexpr quint32 kAutoWordTablePaleYellow = 0x00CCFFFF;

// A report grid: a heading row, then a bold cell, a ticked cell and a cell left
// with the default background; every other cell pale yellow.
void AutoWordTableFill(CGridCtrl& grid) {
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    grid.SetRowCount(3);
    // Stored row by row: row 2, column 1 is texts[7], "42". Braces and a backslash have a meaning
    // in RTF, and the accented and Greek letters lie outside ASCII, so these cells show whether
    // text is escaped.
    const QStringList texts = {
        QStringLiteral("Speaker"), QStringLiteral("Talk"), QStringLiteral("Congregation"),
        QStringLiteral("{\\b x}"), QString::fromUtf8("é"), QString::fromUtf8("Ω"),
        QStringLiteral("Smith"),   QStringLiteral("42"),   QStringLiteral("Northgate")};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            grid.SetItemText(row, column, texts[row * 3 + column]);
            if (row != 1 || column != 2) grid.SetItemBkColour(row, column, QColor(0xFF, 0xFF, 0xCC));
        }
    // Copied from the grid's own font, so the cell differs from the others in weight alone.
    QFont bold = grid.font();
    bold.setWeight(QFont::Bold);
    grid.SetItemFont(1, 0, bold);
    // Image 1 is expected in the exported text as a tick in front of the cell's own letter.
    grid.SetItemImage(1, 1, 1);
    grid.SetItemFgColour(2, 0, QColor(0xFF, 0, 0));
    grid.SetGridLines(CGridCtrl::GVL_HORZ);
}

QString AutoWordTableRead(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}
} // namespace

using AutoWordTableTest = AppTest;

TEST_F(AutoWordTableTest, GridBecomesOneTableReadBackByLibreOffice) {
    CGridCtrl grid;
    AutoWordTableFill(grid);
    // The cell must really be without a colour here, or the white expected further down would not
    // prove the default.
    EXPECT_FALSE(grid.GetItemBkColour(1, 2).isValid());
    CLogFont font;
    font.lfHeight = -9;
    font.lfFaceName = QStringLiteral("Arial");
    const QString path = QDir(tempDir()).filePath(QStringLiteral("Away Talks.DOC"));
    {
        CAutoWord word(path, false);
        word.SetDocTitle(QStringLiteral("Away Talks"), nullptr, 0x02000000);
        word.AddDocTable(&grid, &font, true, true);
        word.AddDocFooter(nullptr, 0x02000000);

        CWordDocument& doc = *word.Document();
        ASSERT_EQ(doc.TableCount(), 1);
        // The table is the first block of the main story although a title was set before it,
        // because the title goes into the header.
        CWordTable& table = *doc.Story(0).blocks[0].table;
        EXPECT_TRUE(table.autoFit);
        // Name and size are those of the CLogFont passed in, where a height of -9 gives 9 points,
        // while bold follows the font of the grid cell.
        const CWordRun& boldRun = table.cell(1, 0).paragraphs[0].runs[0];
        EXPECT_TRUE(boldRun.font.bold);
        EXPECT_EQ(boldRun.font.name, QStringLiteral("Arial"));
        EXPECT_FLOAT_EQ(boldRun.font.size, 9.0f);
        EXPECT_FALSE(table.cell(1, 1).paragraphs[0].runs[0].font.bold);
        EXPECT_EQ(table.cell(2, 0).paragraphs[0].runs[0].font.colour, 0x0000FFu);
        EXPECT_EQ(table.cell(1, 2).shading, 0xFFFFFFu);
        EXPECT_EQ(table.cell(0, 0).shading, kAutoWordTablePaleYellow);
        // The selection left the table.
        EXPECT_EQ(doc.Selection().Position().cell, -1);
    }
    EXPECT_TRUE(MessageTexts(messages()).isEmpty());

    // Single top, bottom and inner horizontal lines only; the default cell is white.
    const QString rtf = AutoWordTableRead(path);
    // The capture starts behind the semicolon that closes the unnamed colour 0, so the first piece
    // is colour 1 and the list index needs one added. A colour that is not found gives -1 + 1 = 0,
    // which the assertion below rejects.
    const QString colours =
        QRegularExpression(QStringLiteral("\\{\\\\colortbl;([^}]*)\\}")).match(rtf).captured(1);
    const int white =
        int(colours.split(QLatin1Char(';')).indexOf(QStringLiteral("\\red255\\green255\\blue255"))) + 1;
    ASSERT_GT(white, 0) << colours.toStdString();
    QStringList definitions;
    auto matches = QRegularExpression(QStringLiteral("\\\\trowd[^\\n]*")).globalMatch(rtf);
    while (matches.hasNext())
        definitions << matches.next().captured(0);
    // Each of the three rows is defined twice, so entries 0 and 1 belong to the heading, and entry
    // 2 is the first for the second row.
    ASSERT_EQ(definitions.size(), 6);
    for (const QString& row : definitions) {
        EXPECT_FALSE(row.contains(QLatin1String("\\clbrdrl"))) << row.toStdString();
        EXPECT_FALSE(row.contains(QLatin1String("\\clbrdrr"))) << row.toStdString();
        // Three cells to a row, each with a single line above and below.
        EXPECT_EQ(row.count(QLatin1String("\\clbrdrt\\brdrs")), 3) << row.toStdString();
        EXPECT_EQ(row.count(QLatin1String("\\clbrdrb\\brdrs")), 3) << row.toStdString();
    }
    // A cell's properties stand before its \cellx, so piece 2 describes the third cell, the one
    // without a colour of its own.
    const QStringList secondRowCells = definitions[2].split(QStringLiteral("\\cellx"));
    EXPECT_TRUE(secondRowCells[2].contains(QStringLiteral("\\clcbpat%1").arg(white)))
        << definitions[2].toStdString();
    // The backslash at the end closes the number, so that colour 2 is not taken for the start of
    // 21.
    EXPECT_FALSE(secondRowCells[1].contains(QStringLiteral("\\clcbpat%1\\").arg(white)));

    ASSERT_TRUE(OfficeReadBack::Available()) << "the test command installs LibreOffice and poppler";
    const QString pdf = OfficeReadBack::ConvertToPdf(path, tempDir());
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_EQ(OfficeReadBack::PdfPages(pdf), 1);
    const QString text = OfficeReadBack::PdfText(pdf);
    // The texts must follow one another in reading order. As each search starts behind the last
    // match, "Talk" is found in the heading row and not in the title "Away Talks".
    qsizetype at = text.indexOf(QLatin1String("Away Talks"));
    EXPECT_GE(at, 0) << text.toStdString();
    for (const QString& expected :
         {QStringLiteral("Speaker"), QStringLiteral("Talk"), QStringLiteral("Congregation"),
          QStringLiteral("{\\b x}"), QString::fromUtf8("✔é"), QString::fromUtf8("Ω"), QStringLiteral("Smith"),
          QStringLiteral("42"), QStringLiteral("Northgate"), QStringLiteral("Page 1 of 1")}) {
        const qsizetype next = text.indexOf(expected, at + 1);
        EXPECT_GT(next, at) << expected.toStdString() << " in\n" << text.toStdString();
        at = std::max(at, next);
    }
    // The footer's date in the user's short format.
    const QDate today = QDate::currentDate();
    // The search starts at the page number, the last text found, so a date earlier on the page
    // would not do.
    EXPECT_TRUE(text.mid(at).contains(QLocale::system().toString(today, QLocale::ShortFormat)))
        << text.toStdString();
}

TEST_F(AutoWordTableTest, TheTableTakesTheGridsColumnWidthsNarrowedToFitThePage) {
    // With 96 dots an inch the first case needs 420 * 0.75 + 3 * 10.8 = 347.4 points and the
    // second 3782.4, far more than a usual page has room for.
    const QList<QList<int>> cases = {{40, 300, 80}, {2000, 2000, 1000}};
    for (const QList<int>& pixels : cases) {
        CGridCtrl grid;
        grid.SetColumnCount(3);
        grid.SetRowCount(1);
        for (int column = 0; column < 3; ++column)
            grid.SetColumnWidth(column, pixels[column]);
        CLogFont font;
        CAutoWord word(QDir(tempDir()).filePath(QStringLiteral("Widths.DOC")), false);
        // Only the model is examined, so no file is to be written.
        word.DiscardOnClose();
        word.AddDocTable(&grid, &font, true, false);
        const CWordPageSetup& page = word.Document()->PageSetup();
        const float room = page.PageWidth() - page.LeftMargin - page.RightMargin;
        const QList<float> widths = word.Document()->Story(0).blocks[0].table->columnWidths;
        ASSERT_EQ(widths.size(), 3);
        // Each with Word's cell margins of 5.4 points on either side.
        float total = 0;
        for (int column = 0; column < 3; ++column)
            total += pixels[column] * 72.0f / float(grid.logicalDpiX()) + 10.8f;
        // The cap of 1 means that a narrow grid is not stretched to the page. A wide one is scaled
        // by a single factor, cell margins included, which keeps the proportions of the columns.
        const float fit = std::min(1.0f, room / total);
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(widths[column], (pixels[column] * 72.0f / float(grid.logicalDpiX()) + 10.8f) * fit,
                        0.01)
                << pixels[0] << " " << column;
    }
    EXPECT_TRUE(MessageTexts(messages()).isEmpty());
}

TEST_F(AutoWordTableTest, AnEmptyGridIsReportedAndNothingElseIsLost) {
    CGridCtrl empty;
    CLogFont font;
    const QString path = QDir(tempDir()).filePath(QStringLiteral("Empty.DOC"));
    {
        CAutoWord word(path, false);
        word.AddDocTable(nullptr, &font, true, false);  // no grid: nothing to do
        word.AddDocTable(&empty, nullptr, true, false); // no font: nothing to do
        // This grid has neither rows nor columns set. Unlike the two calls above, which return
        // silently, this one is expected to show a box.
        word.AddDocTable(&empty, &font, true, false);
        word.TypeTextNoSpaceAfter(word.GetSelection(), QStringLiteral("after the table"));
    }
    const QStringList texts = MessageTexts(messages());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Export to word error [AddDocTable]\n")));
    // Text typed after the failed table still reaches the file, so the failure ends that one step
    // and not the export.
    EXPECT_TRUE(AutoWordTableRead(path).contains(QLatin1String("after the table")));
}
