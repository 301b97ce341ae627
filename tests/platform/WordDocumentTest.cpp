/*
 * Drives a CWordDocument through calls in the style of Word's object model, then checks the stored
 * blocks reached by Story() and the text made by ToRtf(). One CWordSelection serves the body,
 * header and footer; SetSeekView switches between them, so the order of calls decides where text
 * lands. The Word-style calls count tables, rows and columns from 1, while stored stories, blocks,
 * cells and border sides count from 0. Refused arguments are expected as CWordException. The last
 * test also has LibreOffice turn a saved document into a PDF and reads its pages.
 */
#include "WordDocument.h"
#include "OfficeReadBack.h"
#include "TestEnvironment.h"
#include "UnwritableFolder.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>

using namespace WordConst;

struct WordDocumentEscapeCase {
    const char* name;
    QString text;
    QByteArray rtf;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the same namespace as
// the struct. Without it a failing case would be printed as raw bytes of the object.
void PrintTo(const WordDocumentEscapeCase& c, std::ostream* os) {
    *os << c.name;
}

namespace {
// Latin-1 turns each byte into one character, so binary content can't be lost in decoding. A file
// that can't be opened reads as an empty string, the same as an empty file.
QString WordDocumentRead(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// The row definitions of the written tables, one per row.
QStringList WordDocumentRowDefinitions(const QByteArray& rtf) {
    QStringList rows;
    // A match runs from \trowd to the end of its line, so this relies on the writer ending each
    // row definition with a line feed and putting none inside it.
    const auto matches =
        QRegularExpression(QStringLiteral("\\\\trowd[^\\n]*\\n")).globalMatch(QString::fromLatin1(rtf));
    for (auto it = matches; it.hasNext();)
        rows.append(it.next().captured(0));
    return rows;
}
} // namespace

class WordDocumentEscapeTest : public ::testing::TestWithParam<WordDocumentEscapeCase> {};

TEST_P(WordDocumentEscapeTest, TextCannotMakeControlWordsOrGroups) {
    EXPECT_EQ(WordRtf::EscapeText(GetParam().text), GetParam().rtf);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WordDocumentEscapeTest,
    ::testing::Values(
        WordDocumentEscapeCase{"Plain", QStringLiteral("Smith, J."), "Smith, J."},
        WordDocumentEscapeCase{"BracesAndBackslash", QStringLiteral("{\\b x}"), "\\{\\\\b x\\}"},
        WordDocumentEscapeCase{"FieldInAMemo", QStringLiteral("{\\field{\\*\\fldinst INCLUDETEXT}}"),
                               "\\{\\\\field\\{\\\\*\\\\fldinst INCLUDETEXT\\}\\}"},
        WordDocumentEscapeCase{"BeyondAscii", QString::fromUtf8("é Ω"), "\\u233? \\u937?"},
        WordDocumentEscapeCase{"HighHalfOfSixteenBits", QString(QChar(0xF0FC)), "\\u-3844?"},
        WordDocumentEscapeCase{"OutsideTheBasicPlane", QString::fromUtf8("\xF0\x9F\x98\x80"),
                               "\\u-10179?\\u-8704?"},
        WordDocumentEscapeCase{"TabKeptOtherControlsDropped",
                               QStringLiteral("a\tb\x01\x1b"
                                              "c"),
                               "a\\tab b"
                               "c"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(WordDocumentTest, PaperAndOrientationSetThePageSize) {
    CWordDocument doc;
    CWordPageSetup& page = doc.PageSetup();
    page.SetPaperSize(wdPaperLetter);
    EXPECT_FLOAT_EQ(page.PageWidth(), 612.0f);
    page.SetOrientation(wdOrientLandscape);
    EXPECT_FLOAT_EQ(page.PageWidth(), 792.0f);
    EXPECT_FLOAT_EQ(page.PageHeight(), 612.0f);
    // The page is still landscape here, so the new size has to come out turned: A4's long side,
    // 841.9 points, is the width.
    page.SetPaperSize(wdPaperA4);
    EXPECT_FLOAT_EQ(page.PageWidth(), 841.9f);
    EXPECT_THROW(page.SetPaperSize(5), CWordException);
    // A refused size leaves the earlier one in place.
    EXPECT_EQ(page.PaperSize(), wdPaperA4);
    const QByteArray rtf = doc.ToRtf();
    // RTF measures in twips, 20 to the point: 841.9 * 20 = 16838 and 595.3 * 20 = 11906.
    EXPECT_TRUE(rtf.contains("\\paperw16838\\paperh11906")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\landscape"));
    // Nothing was put in the header or footer.
    EXPECT_FALSE(rtf.contains("{\\header"));
    EXPECT_FALSE(rtf.contains("{\\footer"));
}

TEST(WordDocumentTest, SelectedParagraphMarkTakesShadingAndBorders) {
    // The separator's calls: a new paragraph, up into the empty one, its mark selected.
    CWordDocument doc;
    CWordSelection& sel = doc.Selection();
    sel.TypeParagraph();
    sel.MoveUp(wdLine, 1, wdMove);
    // The paragraph is empty, so extending by one character takes in just its mark. That makes the
    // shading and borders below land on the paragraph format instead of on text.
    sel.MoveRight(wdCharacter, 1, wdExtend);
    // The top byte isn't part of the stored colour: 0x02C0C0C0 is kept as 0xC0C0C0.
    sel.SetShading(0x02C0C0C0);
    CWordBordersRef borders = sel.Borders();
    borders.Item(wdBorderTop).SetLineStyle(wdLineStyleNone);
    CWordBorderItem bottom = borders.Item(wdBorderBottom);
    bottom.SetLineStyle(wdLineStyleDouble);
    bottom.SetLineWidth(12);
    bottom.SetColor(0x0000FF);
    sel.MoveDown(wdLine, 1, wdMove);
    sel.TypeText(QStringLiteral("after"));

    const CWordStory& main = doc.Story(0);
    ASSERT_EQ(main.blocks.size(), 2);
    const CWordParagraphFormat& separator = main.blocks[0].paragraph.format;
    EXPECT_EQ(separator.shading, 0xC0C0C0u);
    // Stored sides are indexed from 0, and index 2 is the bottom.
    EXPECT_EQ(separator.borders[2].lineStyle, wdLineStyleDouble);
    EXPECT_EQ(separator.borders[2].lineWidth, 12);
    // Formatting the mark must not leave a run behind, and the next paragraph must not inherit the
    // shading.
    EXPECT_TRUE(main.blocks[0].paragraph.runs.isEmpty());
    EXPECT_EQ(main.blocks[1].paragraph.runs.value(0).text, QStringLiteral("after"));
    EXPECT_FALSE(main.blocks[1].paragraph.format.shading.has_value());
    EXPECT_THROW(borders.Item(-7), CWordException);
}

TEST(WordDocumentTest, TableCellsAreTypedInRowOrderAndTakeTheirOwnFormatting) {
    CWordDocument doc;
    CWordSelection& sel = doc.Selection();
    sel.TypeText(QStringLiteral("before"));
    // The selection moves into the first cell, so the typing that follows needs no move. The table
    // becomes a block of its own between the paragraphs "before" and "after".
    CWordTableRef table = sel.AddTable(2, 2);
    sel.SetFontBold(true);
    sel.TypeText(QStringLiteral("a"));
    // Nothing is selected, and inside a table the shading then goes to the cell holding the
    // cursor.
    sel.SetShading(0x02FFFFFF);
    sel.MoveRight(wdCell, 1, wdMove);
    sel.TypeText(QStringLiteral("b")); // a new cell types as its own mark says, not bold
    // Cells are walked row by row: from the second cell of row one, two steps pass the first cell
    // of row two and end in its last.
    sel.MoveRight(wdCell, 2, wdMove);
    sel.TypeText(QStringLiteral("d"));
    // Moving on from the last cell throws; no row is added, as Rows() confirms below.
    EXPECT_THROW(sel.MoveRight(wdCell, 1, wdMove), CWordException);
    // Horizontal lines only.
    doc.Table(1).Select();
    CWordBordersRef borders = sel.Borders();
    for (int side : {wdBorderTop, wdBorderBottom, wdBorderHorizontal})
        borders.Item(side).SetLineStyle(wdLineStyleSingle);
    for (int side : {wdBorderLeft, wdBorderRight, wdBorderVertical})
        borders.Item(side).SetLineStyle(wdLineStyleNone);
    // With the whole table selected, moving down leaves it, so "after" lands in the paragraph
    // below and not in a cell.
    sel.MoveDown(wdLine, 1, wdMove);
    sel.TypeText(QStringLiteral("after"));

    const CWordStory& main = doc.Story(0);
    ASSERT_EQ(main.blocks.size(), 3);
    EXPECT_EQ(main.blocks[0].paragraph.runs.value(0).text, QStringLiteral("before"));
    EXPECT_EQ(main.blocks[2].paragraph.runs.value(0).text, QStringLiteral("after"));
    CWordTable& t = *main.blocks[1].table;
    EXPECT_TRUE(t.cell(0, 0).paragraphs[0].runs[0].font.bold);
    EXPECT_FALSE(t.cell(0, 1).paragraphs[0].runs[0].font.bold);
    EXPECT_EQ(t.cell(1, 1).paragraphs[0].runs[0].text, QStringLiteral("d"));
    EXPECT_EQ(t.cell(0, 0).shading, 0xFFFFFFu);
    EXPECT_FALSE(t.cell(0, 1).shading.has_value());
    EXPECT_EQ(table.Rows(), 2);

    const QStringList rows = WordDocumentRowDefinitions(doc.ToRtf());
    ASSERT_EQ(rows.size(), 4); // each row's definition comes before and after its cells
    for (const QString& row : rows) {
        EXPECT_FALSE(row.contains(QLatin1String("\\clbrdrl"))) << row.toStdString();
        EXPECT_FALSE(row.contains(QLatin1String("\\clbrdrr"))) << row.toStdString();
        // Two per row means one for each column. The horizontal line between the rows is written
        // twice, as the bottom of the upper cells and the top of the lower ones.
        EXPECT_EQ(row.count(QLatin1String("\\clbrdrt\\brdrs")), 2);
        EXPECT_EQ(row.count(QLatin1String("\\clbrdrb\\brdrs")), 2);
    }
}

// A line between two cells belongs to both, so setting it from one cell has to change the stored
// side of the other. If the two copies differed, the outcome would depend on which one a reader
// draws.
TEST(WordDocumentTest, NeighbouringCellsShareTheirSide) {
    CWordDocument doc;
    CWordTableRef table = doc.Selection().AddTable(2, 2);
    table.Cell(1, 2).Borders().Item(wdBorderLeft).SetLineStyle(wdLineStyleDashSmallGap);
    table.Cell(2, 1).Borders().Item(wdBorderTop).SetLineStyle(wdLineStyleNone);
    CWordTable& t = *doc.Story(0).blocks[0].table;
    // Cell(1, 2) is the right neighbour of stored cell (0, 0), so its left line is that cell's
    // right side, index 3. Likewise the top of Cell(2, 1) is the bottom of (0, 0), index 2.
    EXPECT_EQ(t.cell(0, 0).borders[3].lineStyle, wdLineStyleDashSmallGap);
    EXPECT_EQ(t.cell(0, 0).borders[2].lineStyle, wdLineStyleNone);
    // The cell above the untouched Cell(2, 2) keeps the single line a new table starts with.
    EXPECT_EQ(t.cell(0, 1).borders[2].lineStyle, wdLineStyleSingle);
    EXPECT_THROW(table.Cell(3, 1), CWordException);
    table.SetRowHeight(1, 100.0f);
    table.SetColumnWidth(2, 50.0f);
    const QByteArray rtf = doc.ToRtf();
    // 100 points * 20 = 2000 twips.
    EXPECT_TRUE(rtf.contains("\\trrh2000")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\brdrdashsm"));
    EXPECT_THROW(table.SetColumnWidth(3, 10.0f), CWordException);
}

// The field code is replaced on writing, so a footer asking for the section's pages shows the
// count for the whole document. The switches after the name are kept.
TEST(WordDocumentTest, SectionPagesIsWrittenAsTheDocumentsPageCount) {
    CWordDocument doc;
    doc.SetSeekView(wdSeekCurrentPageFooter);
    doc.Selection().AddField(wdFieldEmpty, QStringLiteral("SECTIONPAGES  \\* Arabic "));
    doc.SetSeekView(wdSeekMainDocument);
    EXPECT_THROW(doc.Selection().AddField(3, QString()), CWordException);
    const QByteArray rtf = doc.ToRtf();
    EXPECT_TRUE(rtf.contains("{\\footer ")) << rtf.constData();
    // The field's own backslash is escaped in the RTF, so the file holds two of them; the C++
    // literal needs four.
    EXPECT_TRUE(rtf.contains("NUMPAGES  \\\\* Arabic ")) << rtf.constData();
    EXPECT_FALSE(rtf.contains("SECTIONPAGES"));
}

TEST(WordDocumentTest, ADateFieldCarriesItsLanguageAndPicture) {
    CWordDocument doc;
    // A fixed date makes the written field result predictable.
    doc.SetToday(QDate(2026, 12, 17));
    // 0x0407 is 1031 in decimal, the number \lang takes. It has to be set before AddField to reach
    // the field.
    doc.Selection().SetLanguageID(0x0407);
    doc.Selection().AddField(wdFieldDate, QStringLiteral("\\@ \"dd.MM.yyyy\""));
    // 0x10000 no longer fits in 16 bits.
    EXPECT_THROW(doc.Selection().SetLanguageID(0x10000), CWordException);
    const QByteArray rtf = doc.ToRtf();
    EXPECT_TRUE(rtf.contains("\\lang1031 DATE \\\\@ \"dd.MM.yyyy\"}}{\\fldrslt{")) << rtf.constData();
    // The result is stored beside the instruction, already formatted by the field's picture, so a
    // reader that doesn't update fields still shows a date.
    EXPECT_TRUE(rtf.contains("\\lang1031 17.12.2026}}}")) << rtf.constData();
}

TEST(WordDocumentTest, BackInTheMainStoryTypingGoesOnWhereItWasLeft) {
    CWordDocument doc;
    // This one reference stays in use across the view changes; the document moves the selection
    // behind it.
    CWordSelection& sel = doc.Selection();
    sel.TypeText(QStringLiteral("one"));
    sel.TypeParagraph();
    sel.TypeText(QStringLiteral("two"));
    doc.SetSeekView(wdSeekCurrentPageHeader);
    sel.TypeText(QStringLiteral("title"));
    doc.SetSeekView(wdSeekCurrentPageFooter);
    sel.TypeText(QStringLiteral("footer"));
    doc.SetSeekView(wdSeekMainDocument);
    sel.TypeText(QStringLiteral(" more"));
    // The body's position survives the visits to header and footer, and the text typed on return
    // joins the run that was there instead of starting a new one.
    EXPECT_EQ(doc.Story(0).blocks[1].paragraph.runs.value(0).text, QStringLiteral("two more"));
    EXPECT_EQ(doc.Story(1).blocks[0].paragraph.runs.value(0).text, QStringLiteral("title"));
    EXPECT_EQ(doc.Story(2).blocks[0].paragraph.runs.value(0).text, QStringLiteral("footer"));
    EXPECT_THROW(doc.SetSeekView(1), CWordException);
}

TEST(WordDocumentTest, PicturesAreEmbeddedInPoints) {
    QTemporaryDir dir;
    QImage image(48, 24, QImage::Format_RGB32);
    image.fill(Qt::red);
    // At 96 dpi, 48 pixels are 48 / 96 * 72 = 36 points and 24 pixels are 18. The resolution is
    // stored per metre, 3780 being slightly over 96 dpi, hence the tolerance below.
    image.setDotsPerMeterX(3780); // 96 dpi
    image.setDotsPerMeterY(3780);
    const QString bmp = dir.filePath(QStringLiteral("p.bmp"));
    ASSERT_TRUE(image.save(bmp, "BMP"));
    CWordDocument doc;
    CWordInlineShape shape = doc.Selection().AddPicture(bmp);
    EXPECT_NEAR(shape.Width(), 36.0f, 0.1f);
    EXPECT_NEAR(shape.Height(), 18.0f, 0.1f);
    // The shape still refers to the picture in the document, so a change made after insertion
    // shows up in the output. Only the width moves: 72 * 20 = 1440 twips beside 18 * 20 = 360,
    // while \picw and \pich keep the pixel counts.
    shape.SetWidth(72.0f);
    const QByteArray rtf = doc.ToRtf();
    EXPECT_TRUE(rtf.contains("{\\pict\\pngblip\\picw48\\pich24\\picwgoal1440\\pichgoal360"))
        << rtf.left(600).constData();
    EXPECT_THROW(doc.Selection().AddPicture(dir.filePath(QStringLiteral("missing.png"))), CWordException);
    const QString bad = dir.filePath(QStringLiteral("bad.png"));
    // Opening for writing creates an empty file, which the temporary QFile closes at the end of
    // the statement. The file exists, so the refusal here comes from its content.
    QFile(bad).open(QIODevice::WriteOnly);
    EXPECT_THROW(doc.Selection().AddPicture(bad), CWordException);
}

struct WordDocumentPictureCase {
    const char* name;
    const char* format; // as QImage writes it; null for the GIF below
    // Expected picture type, which also forms the RTF control word: "png" gives \pngblip.
    QByteArray blip;
    // True if the file's bytes are embedded unchanged, false if the picture is converted first.
    bool asItIs;
};

void PrintTo(const WordDocumentPictureCase& c, std::ostream* os) {
    *os << c.name;
}

class WordDocumentPictureTest : public ::testing::TestWithParam<WordDocumentPictureCase> {};

TEST_P(WordDocumentPictureTest, EmbeddedAsPngOrJpeg) {
    const WordDocumentPictureCase& c = GetParam();
    QTemporaryDir dir;
    // There is no extension, so the type can't be told from the name. QImage::save needs the
    // format passed for the same reason.
    const QString path = dir.filePath(QStringLiteral("picture"));
    if (c.format) {
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::green);
        ASSERT_TRUE(image.save(path, c.format));
    } else {
        // A 1 x 1 GIF, which Qt reads but does not write.
        QFile gif(path);
        // The file is closed at the end of this block, which flushes it before it is read back
        // below.
        ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
        gif.write(QByteArray::fromHex(
            "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b"));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    CWordDocument doc;
    doc.Selection().AddPicture(path);
    const CWordRun& run = doc.Story(0).blocks[0].paragraph.runs.at(0);
    EXPECT_EQ(run.kind, CWordRun::Picture);
    EXPECT_EQ(run.pictureType, c.blip);
    // Checked in both directions: a PNG or JPEG must not be encoded again, and a converted picture
    // must differ from its file.
    EXPECT_EQ(run.picture == bytes, c.asItIs);
    EXPECT_TRUE(doc.ToRtf().contains("{\\pict\\" + c.blip + "blip"));
}

INSTANTIATE_TEST_SUITE_P(Formats, WordDocumentPictureTest,
                         ::testing::Values(WordDocumentPictureCase{"Png", "PNG", "png", true},
                                           WordDocumentPictureCase{"Jpeg", "JPEG", "jpeg", true},
                                           WordDocumentPictureCase{"Bmp", "BMP", "png", false},
                                           WordDocumentPictureCase{"Tiff", "TIFF", "png", false},
                                           WordDocumentPictureCase{"Gif", nullptr, "png", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(WordDocumentTest, AFailedSaveLeavesTheOlderFileWhole) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/report.DOC");
    {
        // The inner block closes the file, so the older text is on disk before the save is tried.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older document");
    }
    CWordDocument doc;
    doc.Selection().TypeText(QStringLiteral("new"));
    {
        // The lock lasts for this block only. The reads and the second save below need the folder
        // released again.
        UnwritableFolder locked(folder);
        // Some accounts can write in spite of folder permissions; the save would then succeed and
        // prove nothing.
        if (!locked.Holds()) GTEST_SKIP() << "the folder cannot be locked here";
        EXPECT_THROW(doc.SaveAs(path), CWordException);
    }
    EXPECT_EQ(WordDocumentRead(path), QStringLiteral("older document"));
    // The same document saves once the folder is writable, so the failed attempt did not spoil it.
    doc.SaveAs(path);
    EXPECT_TRUE(WordDocumentRead(path).startsWith(QStringLiteral("{\\rtf1")));
}

// One document that shows the page setup, header, footer fields, a table with
// escaped texts and a check mark, page breaks and a converted picture.
TEST(WordDocumentTest, LibreOfficeReadsTheDocumentBack) {
    // A missing tool fails the test instead of skipping it, so a setup without LibreOffice can't
    // pass unnoticed.
    ASSERT_TRUE(OfficeReadBack::Available()) << "the test command installs LibreOffice and poppler";
    QTemporaryDir dir;
    CWordDocument doc;
    doc.PageSetup().SetPaperSize(wdPaperLetter);
    doc.PageSetup().SetOrientation(wdOrientLandscape);
    CWordSelection& sel = doc.Selection();

    doc.SetSeekView(wdSeekCurrentPageHeader);
    sel.SetAlignment(1);
    sel.TypeText(QStringLiteral("Quarterly Schedule"));
    sel.ParagraphBorders().Item(wdBorderBottom).SetLineStyle(wdLineStyleSingle);
    doc.SetSeekView(wdSeekCurrentPageFooter);
    // The width between the margins; the page must already be landscape, or the stops would be
    // placed for the narrow side.
    const float width =
        doc.PageSetup().PageWidth() - doc.PageSetup().LeftMargin - doc.PageSetup().RightMargin;
    sel.ClearAllTabStops();
    sel.AddTabStop(width * 0.5f, 1, 0);
    sel.AddTabStop(width, 2, 0);
    sel.TypeText(QStringLiteral("Page "));
    sel.AddField(wdFieldEmpty, QStringLiteral("PAGE  \\* Arabic "));
    sel.TypeText(QStringLiteral(" of "));
    sel.AddField(wdFieldEmpty, QStringLiteral("SECTIONPAGES  \\* Arabic "));
    // Two tabs pass the stop at half the width and bring the date to the one at full width.
    sel.TypeText(QStringLiteral("\t\t"));
    // No picture is given, so the form of the date is left to the reader. That is why several
    // formats are tried on the PDF text.
    sel.AddField(wdFieldDate, QString());
    doc.SetSeekView(wdSeekMainDocument);

    sel.AddTable(1, 3);
    sel.TypeText(QStringLiteral("{\\b x}"));
    sel.MoveRight(wdCell, 1, wdMove);
    // -3844 is 0xF0FC as a signed 16-bit number, a Wingdings code; the PDF text shows it as a
    // check mark.
    sel.InsertSymbol(-3844, QStringLiteral("Wingdings"), true);
    sel.TypeText(QString::fromUtf8("é ticked"));
    sel.MoveRight(wdCell, 1, wdMove);
    sel.TypeText(QString::fromUtf8("Ω"));
    doc.Table(1).Select();
    // The cursor has to leave the table first, so that the page breaks fall in the body. Two
    // breaks make the three pages counted below.
    sel.MoveDown(wdLine, 1, wdMove);
    sel.InsertBreak(wdPageBreak);
    sel.TypeText(QStringLiteral("Second page"));
    sel.InsertBreak(wdPageBreak);
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString bmp = dir.filePath(QStringLiteral("logo.bmp"));
    ASSERT_TRUE(image.save(bmp, "BMP"));
    sel.AddPicture(bmp);
    sel.TypeText(QStringLiteral("Third page"));

    const QString path = dir.filePath(QStringLiteral("fixture.DOC"));
    doc.SaveAs(path);
    const QString pdf = OfficeReadBack::ConvertToPdf(path, dir.path());
    ASSERT_FALSE(pdf.isEmpty());
    // Letter turned to landscape, 11 by 8.5 inches at 72 points each.
    EXPECT_TRUE(OfficeReadBack::PdfInfo(pdf).contains(QLatin1String("792 x 612 pts")));
    ASSERT_EQ(OfficeReadBack::PdfPages(pdf), 3);
    const QString first = OfficeReadBack::PdfPageText(pdf, 1);
    EXPECT_TRUE(first.contains(QLatin1String("Quarterly Schedule"))) << first.toStdString();
    // Braces and backslash come back as typed, which shows that the reader took them as text and
    // not as a group with bold switched on.
    EXPECT_TRUE(first.contains(QLatin1String("{\\b x}"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QString::fromUtf8("✔é ticked"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QString::fromUtf8("Ω"))) << first.toStdString();
    // LibreOffice works out both fields itself; the total comes from the NUMPAGES that stands in
    // for SECTIONPAGES.
    EXPECT_TRUE(first.contains(QLatin1String("Page 1 of 3"))) << first.toStdString();
    const QDate today = QDate::currentDate();
    bool dated = false;
    for (const char* format :
         {"M/d/yy", "MM/dd/yy", "d/M/yy", "dd/MM/yy", "M/d/yyyy", "dd/MM/yyyy", "yyyy-MM-dd"})
        dated = dated || first.contains(today.toString(QLatin1String(format)));
    EXPECT_TRUE(dated) << first.toStdString();
    EXPECT_TRUE(OfficeReadBack::PdfPageText(pdf, 2).contains(QLatin1String("Second page")));
    const QString third = OfficeReadBack::PdfPageText(pdf, 3);
    EXPECT_TRUE(third.contains(QLatin1String("Third page")));
    // The one stored footer is evaluated anew for this page.
    EXPECT_TRUE(third.contains(QLatin1String("Page 3 of 3"))) << third.toStdString();
}
