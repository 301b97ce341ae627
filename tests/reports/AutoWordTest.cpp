#include "AutoWord.h"
#include "LanguageTable.h"
#include "LogFont.h"
#include "OfficeReadBack.h"
#include "PrinterSystem.h"
#include "TestEnvironment.h"
#include "UnwritableFolder.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QUrl>

using namespace WordConst;

namespace {
// One printer whose unprintable margins the test chooses; none without margins.
class AutoWordPrinter : public IPrinterSystem {
public:
    // The one optional decides two things: with margins there is a printer that has them, and
    // without them there is no printer at all.
    explicit AutoWordPrinter(std::optional<QMarginsF> unprintableMm) : m_mm(unprintableMm) {}
    QStringList printerNames() const override { return m_mm ? QStringList{name()} : QStringList(); }
    QString defaultPrinterName() const override { return m_mm ? name() : QString(); }
    std::optional<CPrinterSetup> defaultSetup(const QString& printer) const override {
        // Another printer's name is answered like a missing printer, with no setup.
        if (!m_mm || printer != name()) return std::nullopt;
        CPrinterSetup setup;
        setup.printerName = printer;
        return setup;
    }
    // The setup passed in is ignored, so the margins stay the same whatever paper or orientation
    // is asked for.
    std::optional<QMarginsF> unprintableMargins(const CPrinterSetup&) const override { return m_mm; }

private:
    static QString name() { return QStringLiteral("Office Printer"); }
    std::optional<QMarginsF> m_mm;
};

// RTF is searched here as plain bytes, for which Latin-1 is enough. A file that cannot be opened
// reads as a null string.
QString AutoWordRead(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// Fields are put in braces, so a field's code can be told from typed text: the page number reads
// {PAGE ...} and not as a digit.
QString AutoWordText(const CWordParagraph& p) {
    QString text;
    for (const CWordRun& run : p.runs)
        text += run.kind == CWordRun::Field ? QStringLiteral("{") + run.text + QStringLiteral("}") : run.text;
    return text;
}

} // namespace

// One printer and paper with the page expected from them. The unprintable margins are in
// millimetres and the page width in points, already turned for landscape.
struct AutoWordPaperCase {
    const char* name;
    int paper, orientation;
    std::optional<QMarginsF> unprintableMm; // left, top, right, bottom
    float pageWidth;
    float left, top, right, bottom; // centimetres
    float header, footer;           // centimetres
};

// GoogleTest calls this to print a parameter; without it a failure would show the bytes of the
// struct.
void PrintTo(const AutoWordPaperCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoWordTest : public AppTest {
protected:
    QString docPath(const QString& name = QStringLiteral("report.DOC")) const {
        return QDir(tempDir()).filePath(name);
    }
    // messages() is not const, so the cast is what allows this read to be called from a const
    // method.
    QStringList boxes() const { return MessageTexts(const_cast<AutoWordTest*>(this)->messages()); }
};

class AutoWordPaperTest : public AutoWordTest, public ::testing::WithParamInterface<AutoWordPaperCase> {};

// The cases add 2 mm to the unprintable margin and go no lower than 1 cm: 20 mm gives 2.2 cm,
// while 3 mm gives 1 cm instead of 0.5. Without a printer each side gets 1.2 cm.
TEST_P(AutoWordPaperTest, PrinterMarginsSetThePage) {
    const AutoWordPaperCase& c = GetParam();
    // The printer system must be in place before SetPaperSettings, which derives the margins from
    // it.
    app().SetPrinterSystem(std::make_unique<AutoWordPrinter>(c.unprintableMm));
    CAutoWord word(docPath(), false);
    word.SetPaperSettings(c.paper, c.orientation);
    const CWordPageSetup& page = word.Document()->PageSetup();
    EXPECT_EQ(page.PaperSize(), c.paper);
    EXPECT_EQ(page.Orientation(), c.orientation);
    EXPECT_FLOAT_EQ(page.PageWidth(), c.pageWidth);
    EXPECT_NEAR(CAutoWord::PointsToCm(page.LeftMargin), c.left, 1e-4);
    EXPECT_NEAR(CAutoWord::PointsToCm(page.TopMargin), c.top, 1e-4);
    EXPECT_NEAR(CAutoWord::PointsToCm(page.RightMargin), c.right, 1e-4);
    EXPECT_NEAR(CAutoWord::PointsToCm(page.BottomMargin), c.bottom, 1e-4);
    // Header and footer move only when the margin beside them is larger than the 1.27 cm they
    // start with. That is top and bottom in portrait but left and right in landscape, so a 2.2 cm
    // left margin gives a 2.2 cm header there.
    EXPECT_NEAR(CAutoWord::PointsToCm(page.HeaderDistance), c.header, 1e-4);
    EXPECT_NEAR(CAutoWord::PointsToCm(page.FooterDistance), c.footer, 1e-4);
    // Until SetWidthFactor is called, the factor is a 38th of the text width: (792 - 56.7) / 38,
    // about 19.35 points, for the first case.
    EXPECT_FLOAT_EQ(word.GetWidthFactor(), (page.PageWidth() - page.LeftMargin - page.RightMargin) / 38.0f);
    word.DiscardOnClose();
}

// Word's header and footer distances start at 36 points, 1.27 cm.
INSTANTIATE_TEST_SUITE_P(
    Paper, AutoWordPaperTest,
    ::testing::Values(AutoWordPaperCase{"SmallMarginsBecomeOneCentimetre", wdPaperLetter, wdOrientLandscape,
                                        QMarginsF(3, 3, 3, 3), 792.0f, 1, 1, 1, 1, 36 / 28.35f, 36 / 28.35f},
                      AutoWordPaperCase{"PortraitHeaderFollowsALargerTop", wdPaperA4, wdOrientPortrait,
                                        QMarginsF(10, 20, 5, 18), 595.3f, 1.2f, 2.2f, 1, 2.0f, 2.2f, 2.0f},
                      AutoWordPaperCase{"LandscapeHeaderFollowsALargerLeft", wdPaperA4, wdOrientLandscape,
                                        QMarginsF(20, 5, 18, 5), 841.9f, 2.2f, 1, 2.0f, 1, 2.2f, 2.0f},
                      AutoWordPaperCase{"WithoutAPrinter", wdPaperLetter, wdOrientPortrait, std::nullopt,
                                        612.0f, 1.2f, 1.2f, 1.2f, 1.2f, 36 / 28.35f, 36 / 28.35f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AutoWordTest, WidthFactorIsAShareOfTheTextWidth) {
    app().SetPrinterSystem(std::make_unique<AutoWordPrinter>(std::nullopt));
    CAutoWord word(docPath(), false);
    word.SetPaperSettings(wdPaperA4, wdOrientPortrait);
    word.SetWidthFactor(25.0);
    // 25 is a percentage. A4 less two margins of 1.2 cm leaves 595.3 - 68.04 = 527.26 points, a
    // quarter of which is about 131.8.
    EXPECT_FLOAT_EQ(word.GetWidthFactor(), (595.3f - 2 * 1.2f * 28.35f) * 0.25f);
    // The lists run in parallel, position and alignment, and positions count in width factors. The
    // second stop is thus ten factors in and right-aligned, which is 2.
    word.SetRequiredTabStops({4, 10}, {0, 2});
    const auto& tabs = word.GetSelection()->Paragraph().format.tabStops;
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_FLOAT_EQ(tabs[1].position, 10 * word.GetWidthFactor());
    EXPECT_EQ(tabs[1].alignment, 2);
    word.DiscardOnClose();
}

TEST_F(AutoWordTest, ActivePrinterKeepsAMatchingPrefix) {
    CAutoWord word(docPath(), false);
    word.SetActivePrinter(QStringLiteral("Office Printer on LPT1:"));
    // The name is the beginning of the one already set, so the longer name with its port stays. An
    // empty name changes nothing either, and only a different printer replaces it.
    word.SetActivePrinter(QStringLiteral("Office Printer"));
    EXPECT_EQ(word.GetActivePrinter(), QStringLiteral("Office Printer on LPT1:"));
    word.SetActivePrinter(QString());
    EXPECT_EQ(word.GetActivePrinter(), QStringLiteral("Office Printer on LPT1:"));
    word.SetActivePrinter(QStringLiteral("Label Printer"));
    EXPECT_EQ(word.GetActivePrinter(), QStringLiteral("Label Printer"));
    word.DiscardOnClose();
}

TEST_F(AutoWordTest, TitleAndFooterGoToTheirStories) {
    CAutoWord word(docPath(), false);
    CLogFont font;
    font.lfHeight = -14;
    font.lfFaceName = QStringLiteral("Arial");
    word.SetDocTitle(QStringLiteral("Home Talks"), &font, 0x020000FF);
    word.AddDocFooter(nullptr, 0x02000000);
    CWordDocument& doc = *word.Document();

    // Story 0 is the body, 1 the header and 2 the footer. Border 2 is the line under the title,
    // border 0 the line above the footer.
    const CWordParagraph& title = doc.Story(1).blocks[0].paragraph;
    EXPECT_EQ(AutoWordText(title), QStringLiteral("Home Talks"));
    EXPECT_EQ(title.format.alignment, 1);
    EXPECT_EQ(title.format.borders[2].lineStyle, wdLineStyleSingle);
    EXPECT_EQ(title.runs[0].font.name, QStringLiteral("Arial"));
    EXPECT_FLOAT_EQ(title.runs[0].font.size, 14.0f);
    // The high byte 02 of the colour passed in is dropped, and the remaining 0000FF is red, as red
    // is in the low byte.
    EXPECT_EQ(title.runs[0].font.colour, 0x0000FFu);

    const CWordParagraph& footer = doc.Story(2).blocks[0].paragraph;
    // The date in the user's short format and language.
    const QLocale user = QLocale::system();
    // The two tabs match the two stops checked below: the first leads to the centre and the second
    // to the right margin, where the date ends.
    EXPECT_EQ(AutoWordText(footer),
              QStringLiteral("Page {PAGE  \\* Arabic } of {SECTIONPAGES  \\* Arabic }\t\t{DATE \\@ \"") +
                  user.dateFormat(QLocale::ShortFormat) + QStringLiteral("\"}"));
    // The date is the last run. It carries the language of the same locale that gave its format,
    // so that day and month names would match it.
    EXPECT_EQ(footer.runs.last().font.language, CLanguageTable::LanguageIdOf(user));
    // No font was passed for the footer, so these are the values used in its place.
    EXPECT_EQ(footer.runs[0].font.name, QStringLiteral("Times New Roman"));
    EXPECT_FLOAT_EQ(footer.runs[0].font.size, 10.0f);
    EXPECT_EQ(footer.format.borders[0].lineStyle, wdLineStyleSingle);
    const float width =
        doc.PageSetup().PageWidth() - doc.PageSetup().LeftMargin - doc.PageSetup().RightMargin;
    ASSERT_EQ(footer.format.tabStops.size(), 2);
    EXPECT_FLOAT_EQ(footer.format.tabStops[0].position, width * 0.5f);
    EXPECT_EQ(footer.format.tabStops[0].alignment, 1);
    EXPECT_FLOAT_EQ(footer.format.tabStops[1].position, width);
    EXPECT_EQ(footer.format.tabStops[1].alignment, 2);
    // Typing goes on in the main document.
    EXPECT_EQ(doc.Selection().Position().story, 0);
    word.DiscardOnClose();
}

TEST_F(AutoWordTest, TextOperationsFormatWhereTheSelectionStands) {
    CAutoWord word(docPath(), false);
    CWordSelection* sel = word.GetSelection();
    CLogFont font;
    font.lfHeight = -11;
    font.lfWeight = 700;
    // Weight 700 is what makes the run bold; underline is left unset and must stay off.
    font.lfItalic = true;
    font.lfFaceName = QStringLiteral("Verdana");
    word.SetFont(sel, &font, 0x02112233, 0x02FFFFFF);
    word.SetAlignment(sel, 2);
    // The value is in tenths of a line. With 12 points to a line, 15 means 1.5 lines, stored as a
    // multiple of 18 points.
    word.SetLineSpacing(sel, 15);
    word.TypeTextNoSpaceAfter(sel, QStringLiteral("Banner"));
    // Shades the paragraph in which the selection stands, so it has to come before SetBlankLines
    // moves on.
    word.SetBannerColour(0x02C0C0C0);
    word.SetBlankLines(sel, 1);
    word.AddSeperator(wdLineStyleSingle, 12, 0x020000FF, 0x02FFFFFF);
    word.AddPageBreak(sel);
    word.AddPageBreak();

    const CWordStory& main = word.Document()->Story(0);
    const CWordParagraph& banner = main.blocks[0].paragraph;
    EXPECT_EQ(AutoWordText(banner), QStringLiteral("Banner"));
    const CWordFont& f = banner.runs[0].font;
    EXPECT_TRUE(f.bold);
    EXPECT_TRUE(f.italic);
    EXPECT_FALSE(f.underline);
    EXPECT_EQ(f.name, QStringLiteral("Verdana"));
    EXPECT_EQ(f.colour, 0x112233u);
    EXPECT_EQ(banner.format.alignment, 2);
    EXPECT_EQ(banner.format.lineSpacingRule, wdLineSpaceMultiple);
    EXPECT_FLOAT_EQ(banner.format.lineSpacing, 18.0f);
    EXPECT_FLOAT_EQ(banner.format.spaceAfter, 0.0f);
    EXPECT_EQ(banner.format.shading, 0xC0C0C0u);
    // Banner, separator and the paragraph with the breaks. The two AddPageBreak calls, with and
    // without a selection, put their breaks into the same paragraph.
    ASSERT_EQ(main.blocks.size(), 3);
    const CWordParagraph& separator = main.blocks[1].paragraph;
    EXPECT_EQ(separator.format.borders[2].lineStyle, wdLineStyleSingle);
    EXPECT_EQ(separator.format.borders[2].colour, 0x0000FFu);
    EXPECT_EQ(main.blocks[2].paragraph.runs.size(), 2); // the two page breaks
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('|')).toStdString();
    word.DiscardOnClose();
}

TEST_F(AutoWordTest, AFailingOperationShowsItsOwnBoxAndTheExportGoesOn) {
    const QString path = docPath();
    {
        CAutoWord word(path, false);
        // Three calls that must fail, each in its own way: a paper size that is refused, two tab
        // stops with only one alignment, and no font.
        word.SetPaperSettings(5, wdOrientPortrait);
        word.SetRequiredTabStops({1, 2}, {0});
        word.SetFont(word.GetSelection(), nullptr, 0, 0);
        word.TypeTextNoSpaceAfter(word.GetSelection(), QStringLiteral("still written"));
    }
    const QStringList texts = boxes();
    // One box for each failed call, in the order of the calls. A fourth would mean that saving had
    // failed too.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Export to word error [SetPaperSettings]\n")))
        << texts[0].toStdString();
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Export to word error [SetRequiredTabStops]\n")));
    EXPECT_TRUE(texts[2].startsWith(QStringLiteral("Export to word error [SetFont]\n")));
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(AutoWordRead(path).contains(QLatin1String("still written")));
}

TEST_F(AutoWordTest, AFailedSaveKeepsTheOlderFile) {
    // A folder of its own can be locked without making the rest of the temporary directory
    // unwritable.
    const QString folder = QDir(tempDir()).filePath(QStringLiteral("exports"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("Home Talks.DOC"));
    {
        // The inner scope closes the file, so the old text is on disk before the folder is locked.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older export");
    }
    {
        // Declared before word and therefore destroyed after it, so the folder is still locked
        // when the destructor tries to save. Swapping the two would let the save succeed.
        UnwritableFolder locked(folder);
        if (!locked.Holds()) GTEST_SKIP() << "the folder cannot be locked here";
        // Display is switched on so that the empty launch list at the end means something: after a
        // failed save the older file must not be opened as if it were the new one.
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("DisplayWordDocs"), 1);
        CAutoWord word(path, false);
        word.SetDisplayDocs(
            app().GetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("DisplayWordDocs"), 0));
        word.TypeTextNoSpaceAfter(word.GetSelection(), QStringLiteral("new export"));
    }
    const QStringList texts = boxes();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Export to word error [~CAutoWord Save/Close/Quit]\n")));
    // The box has to name the file, not only the step that failed.
    EXPECT_TRUE(texts[0].contains(QLatin1String("Home Talks.DOC"))) << texts[0].toStdString();
    EXPECT_EQ(AutoWordRead(path), QStringLiteral("older export"));
    EXPECT_TRUE(launcher().launches().isEmpty()); // nothing new to show
}

TEST_F(AutoWordTest, DiscardedDocumentWritesNothing) {
    const QString path = docPath();
    {
        // As the start-up check does it.
        CAutoWord word(QString(), true);
        EXPECT_TRUE(word.IsOpen());
        // Without this the destructor would go on to save a document that was made only to see
        // whether one can be opened.
        word.DiscardOnClose();
    }
    {
        CAutoWord word(path, false);
        // Discarding wins over display: nothing is saved, so nothing is opened either.
        word.SetDisplayDocs(true);
        word.TypeTextNoSpaceAfter(word.GetSelection(), QStringLiteral("draft"));
        word.DiscardOnClose();
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_TRUE(launcher().launches().isEmpty());
    // The whole folder must be free of files, so a temporary file left behind would fail the test
    // too.
    EXPECT_EQ(QDir(tempDir()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(AutoWordTest, DisplayWordDocsOpensTheSavedFile) {
    const QString path = docPath();
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("DisplayWordDocs"), 1);
    {
        CAutoWord word(path, false);
        word.SetDisplayDocs(
            app().GetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("DisplayWordDocs"), 0));
        word.TypeTextNoSpaceAfter(word.GetSelection(), QStringLiteral("shown"));
    }
    // The file is opened once, when the destructor has saved it, which is why this comes after the
    // scope.
    ASSERT_EQ(launcher().launches().size(), 1);
    EXPECT_EQ(launcher().launches()[0].kind, LaunchRecord::Open);
    // The launch target is a URL, so it is turned back into a local path before it is compared.
    EXPECT_EQ(QUrl(launcher().launches()[0].target).toLocalFile(), QFileInfo(path).absoluteFilePath());
    // Despite the .DOC ending, the content is RTF.
    EXPECT_TRUE(AutoWordRead(path).startsWith(QLatin1String("{\\rtf1")));
    EXPECT_TRUE(boxes().isEmpty());
}

// Letter landscape, a title in the header and a three-page body with the footer.
TEST_F(AutoWordTest, LibreOfficeShowsPaperTitleAndFooters) {
    ASSERT_TRUE(OfficeReadBack::Available()) << "the test command installs LibreOffice and poppler";
    app().SetPrinterSystem(std::make_unique<AutoWordPrinter>(QMarginsF(3, 3, 3, 3)));
    const QString path = docPath(QStringLiteral("Talks.DOC"));
    // Braces and a backslash would act as RTF control text if left as they are, and the last two
    // letters lie outside ASCII. The title must come back unchanged.
    const QString title = QString::fromUtf8("Talks {\\b x} é Ω");
    {
        CAutoWord word(path, false);
        word.SetPaperSettings(wdPaperLetter, wdOrientLandscape);
        word.SetDocTitle(title, nullptr, 0x02000000);
        // The same pointer is used across both page breaks, and typing goes on behind each of
        // them.
        CWordSelection* sel = word.GetSelection();
        word.TypeTextNoSpaceAfter(sel, QStringLiteral("First"));
        word.AddPageBreak();
        word.TypeTextNoSpaceAfter(sel, QStringLiteral("Second"));
        word.AddPageBreak();
        word.TypeTextNoSpaceAfter(sel, QStringLiteral("Third"));
        // Added after the body is complete, yet it must appear on the first two pages as well.
        word.AddDocFooter(nullptr, 0x02000000);
    }
    ASSERT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('|')).toStdString();
    const QString pdf = OfficeReadBack::ConvertToPdf(path, tempDir());
    ASSERT_FALSE(pdf.isEmpty());
    // Letter is 612 points wide and 792 high, so the larger number in front proves that landscape
    // reached the PDF.
    EXPECT_TRUE(OfficeReadBack::PdfInfo(pdf).contains(QLatin1String("792 x 612 pts"))); // 279.4 x 215.9 mm
    ASSERT_EQ(OfficeReadBack::PdfPages(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString text = OfficeReadBack::PdfPageText(pdf, page);
        EXPECT_TRUE(text.contains(title)) << text.toStdString();
        // Both numbers are fields that LibreOffice fills in, so this shows that it understood
        // their codes and counted the three pages.
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of 3").arg(page))) << text.toStdString();
    }
}
