/*
 * Exports hand-built lists of script commands to a Word document and checks what was written, in
 * the raw RTF and in many tests also in the text of a PDF converted from it. The small adders of
 * the fixture put commands straight into the executed list of the render core, so no script is
 * parsed. Export then lays the list out, writes the file and keeps its contents in m_rtf, from
 * which the paragraph helpers read; they and Pdf therefore need Export to have run first. The
 * preferences are read from the application settings, so a test changes them before it exports.
 */
#include "CustomReportExport.h"
#include "AutoWord.h"
#include "OfficeReadBack.h"
#include "ScriptRenderCore.h"
#include "TestEnvironment.h"
#include "TestMainWindow.h"
#include "WordDC.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A main-story paragraph of the written RTF: its control words and its text.
struct CustomExportParagraph {
    QString format;
    QString text;
};

// Strips RTF down to its text, and the order of the steps matters. Picture groups go first, or
// their data would stay behind as text; tabs are turned into characters before the general pattern
// would swallow them with the other control words. "{\b Name\tab Date}" becomes "Name", a tab and
// "Date". Escaped braces and backslashes are not turned back, so texts holding them are checked in
// the raw RTF instead.
QString CustomExportPlain(QString rtf) {
    rtf.replace(QRegularExpression(QStringLiteral("\\{\\\\pict[^}]*\\}")), QString());
    rtf.replace(QStringLiteral("\\tab "), QStringLiteral("\t"));
    rtf.replace(QRegularExpression(QStringLiteral("\\\\[a-z]+-?\\d* ?")), QString());
    rtf.remove(QLatin1Char('{'));
    rtf.remove(QLatin1Char('}'));
    return rtf;
}

class CustomReportExportTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Header, footer and the display of the finished document start switched off, so a test
        // turns on just what it is about.
        Preferences(0, 0);
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("DisplayWordDocs"), 0);
        m_core.SetPageSetup(9, 1, QMarginsF(10, 10, 10, 10));
        m_core.SetReportTitle(QStringLiteral("Quarterly Talks"));
    }
    void Preferences(int header, int footer) {
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("PrintHeader"), header);
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("PrintFooter"), footer);
    }
    // Hands the new command to the executed list and returns it for setting up. The list holds
    // pointers, so the command stays where it is when more are added.
    CScriptCommand* Add() {
        m_core.ExecutedList().append(new CScriptCommand);
        return m_core.ExecutedList().back();
    }
    // Leaves the line open: texts and tabs added after it share its paragraph until an end of line
    // or an end of page follows.
    void Text(const QString& text) { Add()->SetText(text, text, 0); }
    void Line(const QString& text) {
        Text(text);
        Add()->SetEndOfLine();
    }
    // An absolute tab names a stop counted in tab widths from the left; a relative one becomes
    // blanks, four for each step, so a relative tab of 2 is expected as eight blanks.
    void Tab(bool absolute, int position) { Add()->SetTab(absolute, quint8(position), 1); }
    // Alignment travels in a font command, here with no face and no size. The value 2 is centred,
    // as the checks for \qc show.
    void Alignment(int alignment) { Add()->SetFont(QString(), 0, 0, quint8(alignment), 16, QString()); }
    // A picture is a font command too: the face "$IMAGE" marks it, the size carries the percentage
    // and the last argument the path of the file.
    void Image(const QString& file, int percent) {
        Add()->SetFont(QStringLiteral("$IMAGE"), quint8(percent), 0, 0, 96, file);
    }
    // The name is fixed, so a second export within a test replaces the first, and Pdf converts the
    // latest one.
    QString DocPath() const { return QDir(tempDir()).filePath(QStringLiteral("report.DOC")); }
    // Lays the list out on A4 for the screen, as the view does, and exports it.
    QString Export() {
        // The layout must come before the export, and StopTwips relies on it as well, since it
        // works from the content rectangle of the same core.
        m_core.RecalcPageLayout(nullptr);
        ExportCustomReportToWord(m_core, DocPath());
        QFile file(DocPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // Latin-1 maps each byte to one character, so the RTF can be searched exactly as it stands
        // in the file.
        m_rtf = QString::fromLatin1(file.readAll());
        return m_rtf;
    }
    // Relies on the writer starting each body paragraph on a line of its own with \pard\plain; a
    // line opening with {\header, for instance, is passed over. The first brace divides the line:
    // "\pard\plain\qc{\b Name}" gives the format "\pard\plain\qc" and the text "Name". A paragraph
    // without runs has no brace and yields its whole line as format and an empty text.
    QList<CustomExportParagraph> Paragraphs() const {
        QList<CustomExportParagraph> paragraphs;
        for (const QString& line : m_rtf.split(QLatin1Char('\n'))) {
            if (!line.startsWith(QStringLiteral("\\pard\\plain"))) continue;
            const qsizetype runs = line.indexOf(QLatin1Char('{'));
            QString text = CustomExportPlain(runs < 0 ? QString() : line.mid(runs));
            if (text.endsWith(QStringLiteral("\\par"))) text.chop(4);
            paragraphs.append({runs < 0 ? line : line.left(runs), text});
        }
        return paragraphs;
    }
    // The paragraph holding the text; fails the test when there is none.
    CustomExportParagraph Paragraph(const QString& text) const {
        // The first match wins, so the texts looked up within one test should not contain each
        // other.
        for (const CustomExportParagraph& p : Paragraphs())
            if (p.text.contains(text)) return p;
        // The failure is recorded without stopping the test, and the empty paragraph returned
        // below lets the caller's remaining checks run.
        ADD_FAILURE() << "no paragraph with " << text.toStdString() << " in\n" << m_rtf.toStdString();
        return {};
    }
    // Converts the document on disk. A function that returns a value cannot use ASSERT, so the
    // callers themselves assert that the path is not empty before they read the PDF.
    QString Pdf() const {
        EXPECT_TRUE(OfficeReadBack::Available()) << "the test command installs LibreOffice and poppler";
        return OfficeReadBack::ConvertToPdf(DocPath(), tempDir());
    }
    // Twips of a tab stop n tab widths in, as the export's page and pitch give them.
    int StopTwips(int stops) const {
        // A second document serves as a calculator for the page and is discarded on closing, so
        // the exported report is not touched.
        CAutoWord word(QDir(tempDir()).filePath(QStringLiteral("page.DOC")), true);
        word.DiscardOnClose();
        word.SetPaperSettings(WordConst::wdPaperA4, WordConst::wdOrientPortrait);
        // One tab width is 5 mm, given as a percentage of the content width: with 190 mm of
        // content that is about 2.63 percent.
        word.SetWidthFactor(m_core.MmToPixelsX(5.0) * 100.0 / m_core.ContentRect.Width());
        // The factor read back is taken as points, and a point has 20 twips. The stops are
        // multiplied before rounding, so the rounding error does not grow with their number.
        return int(std::lround(stops * word.GetWidthFactor() * 20));
    }
    // A plain fill will do, because the tests look at the dimensions. The file format follows from
    // the suffix of the name.
    QString WriteImage(const QString& name, int width, int height) const {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = QDir(tempDir()).filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    CScriptRenderCore m_core;
    // The RTF of the latest Export, empty until then.
    QString m_rtf;
};

} // namespace

TEST_F(CustomReportExportTest, PagesBreakOnlyAtEndPageWithTitleAndPageNumbers) {
    Preferences(1, 1);
    Line(QStringLiteral("First line"));
    Line(QStringLiteral("Second line"));
    Add()->SetEndPage();
    Line(QStringLiteral("Third line"));
    Add()->SetEndPage();
    Export();
    // Of the two page ends just the first becomes a break. Nothing follows the second, and a break
    // there would add an empty third page to the two expected below.
    EXPECT_EQ(m_rtf.count(QStringLiteral("\\page ")), 1);
    EXPECT_TRUE(m_rtf.contains(QStringLiteral("{\\header ")));
    EXPECT_TRUE(m_rtf.contains(QStringLiteral("{\\footer ")));

    const QString pdf = Pdf();
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_EQ(OfficeReadBack::PdfPages(pdf), 2);
    const QString first = OfficeReadBack::PdfPageText(pdf, 1);
    const QString second = OfficeReadBack::PdfPageText(pdf, 2);
    EXPECT_TRUE(first.contains(QStringLiteral("Quarterly Talks"))) << first.toStdString();
    // The numbers are checked in the PDF, where the document has been laid out and the total is
    // known.
    EXPECT_TRUE(first.contains(QStringLiteral("Page 1 of 2"))) << first.toStdString();
    EXPECT_LT(first.indexOf(QStringLiteral("First line")), first.indexOf(QStringLiteral("Second line")));
    EXPECT_FALSE(first.contains(QStringLiteral("Third line")));
    EXPECT_TRUE(second.contains(QStringLiteral("Quarterly Talks")));
    EXPECT_TRUE(second.contains(QStringLiteral("Third line")));
    EXPECT_TRUE(second.contains(QStringLiteral("Page 2 of 2"))) << second.toStdString();
}

// SetUp gives the report a title in any case, so its absence from the PDF shows that the
// preferences decide and not a missing title.
TEST_F(CustomReportExportTest, WithoutHeaderAndFooterNeitherAppears) {
    Line(QStringLiteral("First line"));
    Add()->SetEndPage();
    Line(QStringLiteral("Third line"));
    Export();
    EXPECT_FALSE(m_rtf.contains(QStringLiteral("{\\header ")));
    EXPECT_FALSE(m_rtf.contains(QStringLiteral("{\\footer ")));
    const QString pdf = Pdf();
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = OfficeReadBack::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Third line")));
    EXPECT_FALSE(text.contains(QStringLiteral("Quarterly Talks")));
    EXPECT_FALSE(text.contains(QStringLiteral("Page 1")));
}

// A page's last line needs no line end to reach the document, with or without a footer.
TEST_F(CustomReportExportTest, ALineWithoutItsEndIsWrittenAtThePagesEnd) {
    for (const int footer : {0, 1}) {
        // Without this the second pass would add its commands behind those of the first, and each
        // text would occur twice.
        m_core.DeleteCommandList(m_core.ExecutedList());
        Preferences(0, footer);
        Line(QStringLiteral("First line"));
        Text(QStringLiteral("Unended on page one"));
        Add()->SetEndPage();
        Line(QStringLiteral("Third line"));
        Text(QStringLiteral("Unended at the end"));
        Export();
        // Compares the whole text instead of searching in it, so an open line that ran together
        // with its neighbour would fail.
        EXPECT_EQ(Paragraph(QStringLiteral("Unended on page one")).text,
                  QStringLiteral("Unended on page one"))
            << "footer " << footer;
        EXPECT_EQ(Paragraph(QStringLiteral("Unended at the end")).text, QStringLiteral("Unended at the end"))
            << "footer " << footer;
    }
}

TEST_F(CustomReportExportTest, TabsBecomeStopsAndBlanks) {
    Text(QStringLiteral("Name"));
    Tab(true, 10);
    Text(QStringLiteral("Date"));
    Add()->SetEndOfLine();
    Text(QStringLiteral("Relative"));
    // Two steps between texts become eight blanks, not a stop, so this paragraph needs no tab
    // character.
    Tab(false, 2);
    Text(QStringLiteral("after"));
    Add()->SetEndOfLine();
    // A relative tab at the start of a line must survive as leading blanks.
    Tab(false, 2);
    Text(QStringLiteral("Indented"));
    Add()->SetEndOfLine();
    Text(QStringLiteral("Twice"));
    // Two tabs to the same stop count as one: a single tab character and a single \tx are
    // expected, since a second character would move the text on to a later stop.
    Tab(true, 10);
    Tab(true, 10);
    Text(QStringLiteral("once"));
    Add()->SetEndOfLine();
    // With tabs and no text the line leaves no paragraph at all, which the count of six further
    // down depends on.
    Tab(true, 10);
    Tab(false, 3);
    Add()->SetEndOfLine();
    Alignment(2);
    Text(QStringLiteral("Centred"));
    // An absolute stop has no place in a centred line, so the tab is dropped and the two texts
    // join as "Centredline".
    Tab(true, 10);
    Text(QStringLiteral("line"));
    Add()->SetEndOfLine();
    Export();

    const QString stop = QStringLiteral("\\tx%1").arg(StopTwips(10));
    const CustomExportParagraph name = Paragraph(QStringLiteral("Name"));
    EXPECT_EQ(name.text, QStringLiteral("Name\tDate"));
    EXPECT_EQ(name.format.count(QStringLiteral("\\tx")), 1);
    EXPECT_TRUE(name.format.contains(stop)) << name.format.toStdString() << " has no " << stop.toStdString();
    // \tqc and \tqr would make the stop a centring or right-aligned one; without them it is a left
    // stop.
    EXPECT_FALSE(name.format.contains(QStringLiteral("\\tqc")) ||
                 name.format.contains(QStringLiteral("\\tqr")));
    EXPECT_EQ(Paragraph(QStringLiteral("Relative")).text, QStringLiteral("Relative        after"));
    EXPECT_EQ(Paragraph(QStringLiteral("Indented")).text, QStringLiteral("        Indented"));
    const CustomExportParagraph twice = Paragraph(QStringLiteral("Twice"));
    EXPECT_EQ(twice.text, QStringLiteral("Twice\tonce"));
    EXPECT_EQ(twice.format.count(QStringLiteral("\\tx")), 1);
    const CustomExportParagraph centred = Paragraph(QStringLiteral("Centred"));
    EXPECT_EQ(centred.text, QStringLiteral("Centredline"));
    EXPECT_TRUE(centred.format.contains(QStringLiteral("\\qc")));
    // Five lines and the paragraph the document ends in; the line of tabs alone writes nothing.
    QStringList texts;
    for (const CustomExportParagraph& p : Paragraphs())
        texts << p.text;
    ASSERT_EQ(texts.size(), 6) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts.back(), QString());

    const QString pdf = Pdf();
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = OfficeReadBack::PdfText(pdf);
    // The column gap appears in the PDF text as a run of blanks whose length is not fixed, so two
    // or more are accepted.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Name {2,}Date")))) << text.toStdString();
    // pdftotext only approximates the width of the blanks.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Relative {4,}after"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\n {4,}Indented"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Centredline")));
}

TEST_F(CustomReportExportTest, HighlightShadesOnlyTheWord) {
    // The low bytes hold red, green and blue from the bottom up: 0x00FFFF is red 255, green 255
    // and blue 0, the yellow looked for in the colour table.
    Add()->SetColour(2, 0x0200FFFF);
    Line(QStringLiteral("  word  "));
    Export();
    // The braces in the pattern tie the shading to a run whose whole text is the word, so a shaded
    // blank on either side would prevent the match.
    const QString expected = QStringLiteral("\\{[^{}]*\\\\chcbpat(\\d+) word\\}");
    const QRegularExpressionMatch match = QRegularExpression(expected).match(m_rtf);
    ASSERT_TRUE(match.hasMatch()) << m_rtf.toStdString();
    // The colour table entry of the shading is yellow.
    const QStringList table = m_rtf.section(QStringLiteral("{\\colortbl;"), 1)
                                  .section(QLatin1Char('}'), 0, 0)
                                  .split(QLatin1Char(';'));
    // Entry 0 of an RTF colour table is the empty default before the first semicolon. The list
    // here begins after that semicolon, so \chcbpat3 is item 2. An index out of range gives an
    // empty string and fails the comparison instead of crashing.
    EXPECT_EQ(table.value(match.captured(1).toInt() - 1), QStringLiteral("\\red255\\green255\\blue0"));
    // The blanks round it carry no shading of their own.
    const QRegularExpression blanks(QStringLiteral("\\{([^{}]*) {2}\\}"));
    int found = 0;
    for (auto it = blanks.globalMatch(m_rtf); it.hasNext(); ++found)
        EXPECT_FALSE(it.next().captured(1).contains(QStringLiteral("chcbpat")));
    // Proves that both runs of blanks, before and after the word, were seen; with no match the
    // loop above would have checked nothing.
    EXPECT_EQ(found, 2);

    const QString pdf = Pdf();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(OfficeReadBack::PdfText(pdf).contains(QStringLiteral("word")));
}

TEST_F(CustomReportExportTest, PicturesTakeTheirSizeAndMissingOnesTheCross) {
    // The export takes the replacement for a missing picture from the program folder, so the cross
    // has to be there before the export runs.
    QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/resources/program/cross.bmp"),
                QDir(programDir()).filePath(QStringLiteral("cross.bmp")));
    Line(QStringLiteral("Before"));
    Image(WriteImage(QStringLiteral("logo.png"), 189, 113), 50);
    // This file is never written, which makes it the missing picture.
    Image(QDir(tempDir()).filePath(QStringLiteral("gone.png")), 50);
    Line(QStringLiteral("After"));
    Export();
    const QRegularExpression picture(
        QStringLiteral("\\\\picw(\\d+)\\\\pich(\\d+)\\\\picwgoal(\\d+)\\\\pichgoal(\\d+)"));
    QList<QRegularExpressionMatch> pictures;
    for (auto it = picture.globalMatch(m_rtf); it.hasNext();)
        pictures.append(it.next());
    // Has to stop the test on a wrong count, because the checks below index the list.
    ASSERT_EQ(pictures.size(), 2);
    // 189 pixels are 50 mm at the screen's resolution; half of that is 25 mm.
    EXPECT_EQ(pictures[0].captured(1).toInt(), 189);
    // The goal size is in twips, 1440 to the inch: 25 mm come to about 1417.
    EXPECT_NEAR(pictures[0].captured(3).toInt(), 25.0 / 25.4 * 1440, 1);
    // 113 pixels at 3.78 per millimetre are 29.9 mm; half of that is 14.9 mm, or about 847 twips.
    EXPECT_NEAR(pictures[0].captured(4).toInt(), 113 / 3.78 / 2 / 25.4 * 1440, 1);
    const QSizeF cross = CWordDC::GetImageSizeMm(QDir(programDir()).filePath(QStringLiteral("cross.bmp")));
    // The cross keeps its own size: the 50 percent asked of the missing picture is not applied to
    // it.
    EXPECT_NEAR(pictures[1].captured(3).toInt(), cross.width() / 25.4 * 1440, 1);
    EXPECT_NEAR(pictures[1].captured(4).toInt(), cross.height() / 25.4 * 1440, 1);

    const QString pdf = Pdf();
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = OfficeReadBack::PdfText(pdf);
    EXPECT_LT(text.indexOf(QStringLiteral("Before")), text.indexOf(QStringLiteral("After")));
}

TEST_F(CustomReportExportTest, SeparatorsBecomeBordersAndBoxesNothing) {
    Line(QStringLiteral("Top"));
    // This style is expected as a border of small dashes 90 twips wide, the 0x84 below as a double
    // one of 60 twips. Both are bottom borders of an otherwise empty paragraph.
    Add()->SetSeparator(100, 0x44);
    Line(QStringLiteral("Middle"));
    Add()->SetSeparator(100, 0x84);
    CScriptCommand* box = Add();
    // Turns the command into a box by setting its type and its corner cells directly. Such a box
    // has no counterpart in the document and must not even leave an empty paragraph.
    box->m_nType = SCRIPT_LINE;
    box->EditExtra().m_ptFromCell = QPoint(0, -1);
    box->EditExtra().m_ptToCell = QPoint(10, 0);
    Line(QStringLiteral("Bottom"));
    Export();
    QList<CustomExportParagraph> paragraphs = Paragraphs();
    // Three texts, two separators and the empty paragraph the document ends in make six; a seventh
    // would come from the box.
    ASSERT_EQ(paragraphs.size(), 6) << m_rtf.toStdString();
    EXPECT_EQ(paragraphs[0].text, QStringLiteral("Top"));
    EXPECT_EQ(paragraphs[1].text, QString());
    EXPECT_TRUE(paragraphs[1].format.contains(QStringLiteral("\\brdrb\\brdrdashsm\\brdrw90")))
        << paragraphs[1].format.toStdString();
    EXPECT_EQ(paragraphs[2].text, QStringLiteral("Middle"));
    EXPECT_TRUE(paragraphs[3].format.contains(QStringLiteral("\\brdrb\\brdrdb\\brdrw60")))
        << paragraphs[3].format.toStdString();
    EXPECT_EQ(paragraphs[4].text, QStringLiteral("Bottom"));
    EXPECT_EQ(paragraphs[5].text, QString());
    // The border of the separator before it must not carry over into the next text.
    EXPECT_FALSE(paragraphs[4].format.contains(QStringLiteral("\\brdr")));

    const QString pdf = Pdf();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(OfficeReadBack::PdfText(pdf).contains(QStringLiteral("Middle")));
}

TEST_F(CustomReportExportTest, HeaderStartsEachPageLeftAlignedAndSingleSpaced) {
    Alignment(2);
    // The spacing counts in tenths of a line and RTF in 240ths: 20 is two lines, hence \sl480,
    // while single spacing is \sl240.
    Add()->SetLineSpacing(20);
    Line(QStringLiteral("Centred title"));
    Add()->SetEndPage();
    Line(QStringLiteral("Carried over"));
    Alignment(2);
    Line(QStringLiteral("Centred again"));
    // The same command list is exported twice, so the difference between the passes comes from the
    // header preference alone.
    for (int header = 1; header >= 0; --header) {
        SCOPED_TRACE(header);
        Preferences(header, 0);
        Export();
        const CustomExportParagraph first = Paragraph(QStringLiteral("Centred title"));
        EXPECT_TRUE(first.format.contains(QStringLiteral("\\qc")));
        EXPECT_TRUE(first.format.contains(QStringLiteral("\\sl480")));
        const CustomExportParagraph carried = Paragraph(QStringLiteral("Carried over"));
        // Nothing sets the alignment again after the page break. Printing a header puts it back to
        // left and single spacing; without a header the centring and double spacing of the page
        // before carry on.
        EXPECT_TRUE(carried.format.contains(header ? QStringLiteral("\\ql") : QStringLiteral("\\qc")))
            << carried.format.toStdString();
        EXPECT_TRUE(carried.format.contains(header ? QStringLiteral("\\sl240") : QStringLiteral("\\sl480")));
        // An alignment command after the break works in both passes, so the reset affects just
        // what was carried over.
        EXPECT_TRUE(Paragraph(QStringLiteral("Centred again")).format.contains(QStringLiteral("\\qc")));
    }
}

TEST_F(CustomReportExportTest, TextsReachTheDocumentEscaped) {
    // The text looks like RTF itself. Unescaped, its braces would open a group and \par would end
    // the paragraph, so the PDF has to show it letter for letter.
    Line(QStringLiteral("{\\b bold} \\par x"));
    Export();
    EXPECT_TRUE(m_rtf.contains(QStringLiteral("\\{\\\\b bold\\} \\\\par x"))) << m_rtf.toStdString();
    const QString pdf = Pdf();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(OfficeReadBack::PdfText(pdf).contains(QStringLiteral("{\\b bold} \\par x")));
}

TEST_F(CustomReportExportTest, ProgressRunsToTheEndAndBackToIdle) {
    CTestMainWindow window;
    // The host must be set before the export, since it records the resets, texts and progress
    // values checked below.
    app().SetMainWindowHost(&window);
    // Four lines make eight commands, two each, so a quarter falls exactly on two of them and 25%
    // can be expected among the texts.
    for (int i = 0; i < 4; ++i)
        Line(QStringLiteral("line %1").arg(i));
    Export();
    ASSERT_FALSE(window.resets.isEmpty());
    EXPECT_TRUE(window.resets.front());
    EXPECT_TRUE(window.texts.contains(QStringLiteral("Exporting 25% complete ...")))
        << window.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(window.texts.contains(QStringLiteral("Exporting 100% complete ...")));
    // The progress returns to 0 and the last reset is false, where the first was true: the start
    // and the end of the run.
    EXPECT_EQ(window.progress.back(), 0);
    EXPECT_FALSE(window.resets.back());
}

TEST_F(CustomReportExportTest, DisplayPreferenceOpensTheDocument) {
    // SetUp switched this off, so the single launch below comes from the preference.
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("DisplayWordDocs"), 1);
    Line(QStringLiteral("shown"));
    Export();
    ASSERT_EQ(launcher().launches().size(), 1);
    EXPECT_TRUE(launcher().launches().front().target.endsWith(QStringLiteral("report.DOC")));
}

TEST_F(CustomReportExportTest, DialogAsksForTheFileAndAddsTheExtension) {
    app().SetWordAvailable(false);
    EXPECT_FALSE(IsCustomReportExportEnabled());
    app().SetWordAvailable(true);
    EXPECT_TRUE(IsCustomReportExportEnabled());
    Line(QStringLiteral("exported"));
    // ExportCustomReport is called directly here, without the fixture's Export, so the test lays
    // the list out itself.
    m_core.RecalcPageLayout(nullptr);
    // The answer has to be waiting before the dialog is asked. It has no extension, and the file
    // is then looked for as talks.DOC.
    fileDialogs().pushAnswer(QDir(tempDir()).filePath(QStringLiteral("talks")));
    QWidget parent;
    EXPECT_TRUE(ExportCustomReport(m_core, &parent));
    ASSERT_EQ(fileDialogs().requests().size(), 1);
    const FileDialogRequest& request = fileDialogs().requests().front();
    EXPECT_EQ(request.kind, FileDialogRequest::Save);
    EXPECT_EQ(request.caption, QStringLiteral("Specify Export File"));
    EXPECT_EQ(request.filter, QStringLiteral("Word Documents (*.DOC)"));
    QFile file(QDir(tempDir()).filePath(QStringLiteral("talks.DOC")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("exported"));
}

TEST_F(CustomReportExportTest, CancelWritesNothing) {
    Line(QStringLiteral("exported"));
    m_core.RecalcPageLayout(nullptr);
    const QStringList before = QDir(tempDir()).entryList(QDir::Files);
    // No answer was queued, so the dialog counts as cancelled: it is asked once, the export
    // returns false and the list of files stays the same.
    EXPECT_FALSE(ExportCustomReport(m_core, nullptr));
    EXPECT_EQ(fileDialogs().requests().size(), 1);
    EXPECT_EQ(QDir(tempDir()).entryList(QDir::Files), before);
}
