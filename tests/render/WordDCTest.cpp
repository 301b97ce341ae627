#include "WordDC.h"
#include "AutoWord.h"
#include "TestEnvironment.h"
#include "TextSnippet.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// One line item as a test writes it: a text, or a tab when text is null.
struct WordDCTestItem {
    // An empty string is still a text item; only a null pointer makes a tab.
    const char* text;
    // The sign picks the kind of tab: -10 is a stop at column 10, 2 is a relative gap written as
    // eight blanks, and 0 is dropped.
    int position = 0;
    // Codes on the snippet's side are 1 left, 2 centre and 4 right; in Word's tab stops they
    // become 0, 1 and 2.
    int alignment = 1;
};

WordDCTestItem WordDCTestTab(int position, int alignment = 1) {
    return {nullptr, position, alignment};
}

// Joins the runs, so a test can check a line's text without depending on how it was split by font
// or shading.
QString WordDCTestText(const CWordParagraph& p) {
    QString text;
    for (const CWordRun& run : p.runs)
        text += run.text;
    return text;
}

CLogFont WordDCTestFont(const QString& face, int size) {
    CLogFont font;
    font.lfFaceName = face;
    font.lfHeight = size;
    return font;
}

class WordDCTest : public AppTest {
protected:
    void SetUp() override {
        // The base comes first because the document's path lies in its temporary folder; TearDown
        // goes in the reverse order.
        AppTest::SetUp();
        m_dc = std::make_unique<CWordDC>(QDir(tempDir()).filePath(QStringLiteral("report.DOC")), true);
        m_dc->GetWord()->DiscardOnClose();
    }
    void TearDown() override {
        m_dc.reset();
        AppTest::TearDown();
    }
    void AddText(const QString& text, const CLogFont& font = WordDCTestFont(QStringLiteral("Arial"), 12),
                 quint32 back = 0x02FFFFFF, const QString& image = QString()) {
        // The snippet dies when this helper returns, so the context has to take what it needs
        // during AddItem. Colours carry 0x02 in their top byte, and the document is expected to
        // hold only the lower three bytes.
        CTextSnippet snippet;
        snippet.SetFont(font, 0x02000000, back, image);
        snippet.SetText(text);
        m_dc->AddItem(&snippet);
        m_lineText += text;
    }
    // A tab adds nothing to m_lineText, so EndLine receives the texts alone.
    void AddTab(int position, int alignment) {
        CTabSnippet tab;
        tab.SetPosition(position);
        tab.SetAlignment(quint8(alignment));
        m_dc->AddItem(&tab);
    }
    void Line(const std::vector<WordDCTestItem>& items) {
        for (const WordDCTestItem& item : items) {
            if (item.text)
                AddText(QString::fromUtf8(item.text));
            else
                AddTab(item.position, item.alignment);
        }
        EndLine();
    }
    void EndLine() {
        // The text must be cleared after each line, or the next EndLine would get this line's text
        // as well.
        m_dc->EndLine(m_lineText);
        m_lineText.clear();
    }
    // The paragraphs of the document, without the empty one the selection stands in.
    QList<CWordParagraph> Paragraphs() const {
        QList<CWordParagraph> paragraphs;
        for (const CWordBlock& block : m_dc->GetWord()->Document()->Story(0).blocks)
            paragraphs.append(block.paragraph);
        // Only a last paragraph without runs is removed; an empty one in the middle stays and
        // would show up in a test's count.
        if (!paragraphs.isEmpty() && paragraphs.back().runs.isEmpty()) paragraphs.removeLast();
        return paragraphs;
    }
    // Factor from a tab column to the position stored in a Word tab stop.
    float Pitch() const { return m_dc->GetWord()->GetWidthFactor(); }
    QString WriteImage(const QString& name, int width, int height) const {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = QDir(tempDir()).filePath(name);
        // EXPECT is used because ASSERT does not compile in a function that returns a value.
        EXPECT_TRUE(image.save(path));
        return path;
    }
    void InstallCross() const {
        QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/resources/program/cross.bmp"),
                    QDir(programDir()).filePath(QStringLiteral("cross.bmp")));
    }
    // Gives the first picture found as a reference into the document, so use it before adding
    // more. If there is none, the failure is recorded but the test goes on with another run.
    const CWordRun& OnlyPicture() const {
        const QList<CWordBlock>& blocks = m_dc->GetWord()->Document()->Story(0).blocks;
        for (const CWordBlock& block : blocks)
            for (const CWordRun& run : block.paragraph.runs)
                if (run.kind == CWordRun::Picture) return run;
        ADD_FAILURE() << "no picture";
        return blocks.front().paragraph.runs.front();
    }

    std::unique_ptr<CWordDC> m_dc;
    QString m_lineText;
};

struct WordDCTabCase {
    const char* name;
    int alignment; // the layout's: 1 left, 2 centre
    std::vector<WordDCTestItem> items;
    const char* text; // null: no paragraph at all
    // Expected stops in order: the column before scaling by Pitch, then Word's alignment code.
    std::vector<std::pair<uint, int>> stops;
};

// Gives googletest a readable name for the case instead of a dump of its bytes. It must stay in
// the same namespace as the struct to be found.
void PrintTo(const WordDCTabCase& c, std::ostream* os) {
    *os << c.name;
}

// WordDCTest is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class WordDCTabTest : public WordDCTest, public ::testing::WithParamInterface<WordDCTabCase> {};

} // namespace

TEST_P(WordDCTabTest, LineBecomesOneParagraph) {
    const WordDCTabCase& c = GetParam();
    m_dc->SetTabPitch(2.5);
    m_dc->SetAlignment(c.alignment);
    Line(c.items);
    const QList<CWordParagraph> paragraphs = Paragraphs();
    if (!c.text) {
        EXPECT_TRUE(paragraphs.isEmpty());
        // A line that writes nothing must not leave its stops behind on the paragraph that the
        // next line will use.
        EXPECT_TRUE(m_dc->GetWord()->Document()->Story(0).blocks.front().paragraph.format.tabStops.isEmpty());
        return;
    }
    ASSERT_EQ(paragraphs.size(), 1);
    EXPECT_EQ(WordDCTestText(paragraphs[0]), QString::fromUtf8(c.text));
    const QList<CWordTabStop>& stops = paragraphs[0].format.tabStops;
    // An ASSERT, because the loop below indexes the actual stops by the expected count.
    ASSERT_EQ(stops.size(), qsizetype(c.stops.size()));
    for (size_t i = 0; i < c.stops.size(); ++i) {
        EXPECT_FLOAT_EQ(stops[qsizetype(i)].position, float(c.stops[i].first) * Pitch());
        EXPECT_EQ(stops[qsizetype(i)].alignment, c.stops[i].second);
    }
}

// Absolute stops group the texts. In GroupsInStopOrder, B follows the stop at 10 and C the stop at
// 5, so the output is ordered by stop: A, tab, C, tab, B. In SameStopTwice, B and C share the stop
// at 10 and follow a single tab as "BC". Relative tabs become blanks and create no stop, and a
// centred line drops both kinds of tab.
INSTANTIATE_TEST_SUITE_P(
    Tabs, WordDCTabTest,
    ::testing::Values(
        WordDCTabCase{
            "AbsoluteTabBetweenTexts", 1, {{"Name"}, WordDCTestTab(-10), {"Date"}}, "Name\tDate", {{10, 0}}},
        WordDCTabCase{
            "RelativeTabAfterText", 1, {{"Name"}, WordDCTestTab(2), {"Date"}}, "Name        Date", {}},
        WordDCTabCase{"RelativeTabBeforeText", 1, {WordDCTestTab(2), {"Date"}}, "        Date", {}},
        WordDCTabCase{"AbsoluteTabBeforeText", 1, {WordDCTestTab(-4, 4), {"Date"}}, "\tDate", {{4, 2}}},
        WordDCTabCase{"SameStopTwice",
                      1,
                      {{"A"}, WordDCTestTab(-10), {"B"}, WordDCTestTab(-10), {"C"}},
                      "A\tBC",
                      {{10, 0}}},
        WordDCTabCase{"GroupsInStopOrder",
                      1,
                      {{"A"}, WordDCTestTab(-10), {"B"}, WordDCTestTab(-5, 2), {"C"}},
                      "A\tC\tB",
                      {{5, 1}, {10, 0}}},
        WordDCTabCase{"ZeroTabIsDropped", 1, {{"A"}, WordDCTestTab(0), {"B"}}, "AB", {}},
        WordDCTabCase{"CentredLineDropsTabs",
                      2,
                      {{"Name"}, WordDCTestTab(-10), WordDCTestTab(3), {"Date"}},
                      "NameDate",
                      {}},
        WordDCTabCase{
            "EmptyLineWritesNothing", 1, {{""}, WordDCTestTab(-10), WordDCTestTab(2), {""}}, nullptr, {}}),
    [](const auto& param) { return std::string(param.param.name); });

// A tab that opens a line arrives before any font is known, so its blanks or tab character must
// take the font of the text that follows.
TEST_F(WordDCTest, LeadingBlanksTakeTheFontOfTheFirstText) {
    AddTab(2, 1);
    AddText(QStringLiteral("Date"), WordDCTestFont(QStringLiteral("Courier New"), 14));
    EndLine();
    // The second line uses another font, which shows that the first line's Courier New is not
    // carried over.
    AddTab(-3, 1);
    AddText(QStringLiteral("Time"), WordDCTestFont(QStringLiteral("Georgia"), 9));
    EndLine();
    const QList<CWordParagraph> paragraphs = Paragraphs();
    ASSERT_EQ(paragraphs.size(), 2);
    ASSERT_EQ(paragraphs[0].runs.size(), 2);
    EXPECT_EQ(paragraphs[0].runs[0].text, QStringLiteral("        "));
    EXPECT_EQ(paragraphs[0].runs[0].font.name, QStringLiteral("Courier New"));
    EXPECT_EQ(paragraphs[0].runs[0].font.size, 14.0f);
    ASSERT_EQ(paragraphs[1].runs.size(), 2);
    EXPECT_EQ(paragraphs[1].runs[0].text, QStringLiteral("\t"));
    EXPECT_EQ(paragraphs[1].runs[0].font.name, QStringLiteral("Georgia"));
    EXPECT_EQ(paragraphs[1].runs[0].font.size, 9.0f);
}

TEST_F(WordDCTest, HighlightLeavesTheBlanksAlone) {
    AddText(QStringLiteral("  word  "), WordDCTestFont(QStringLiteral("Arial"), 12), 0x0200FFFF);
    AddText(QStringLiteral("next"));
    EndLine();
    const QList<CWordParagraph> paragraphs = Paragraphs();
    ASSERT_EQ(paragraphs.size(), 1);
    const QList<CWordRun>& runs = paragraphs[0].runs;
    // The first text splits into blanks, word and blanks, and "next" adds the fourth run. Only the
    // word gets the highlight, because shaded blanks would show as coloured bars.
    ASSERT_EQ(runs.size(), 4);
    EXPECT_EQ(runs[0].text, QStringLiteral("  "));
    EXPECT_FALSE(runs[0].font.shading.has_value());
    EXPECT_EQ(runs[1].text, QStringLiteral("word"));
    EXPECT_EQ(runs[1].font.shading, std::optional<quint32>(0x00FFFF));
    EXPECT_EQ(runs[2].text, QStringLiteral("  "));
    EXPECT_FALSE(runs[2].font.shading.has_value());
    EXPECT_EQ(runs[3].text, QStringLiteral("next"));
    // This text was added with a white background, so its shading is set to white rather than left
    // unset.
    EXPECT_EQ(runs[3].font.shading, std::optional<quint32>(0xFFFFFF));
    // The highlight does not carry on to what is typed next.
    EXPECT_FALSE(m_dc->GetWord()->Document()->Selection().Shading().has_value());
}

// The banner colour shades the paragraph and the item's background shades only its run. The first
// item is the critical one, as it is written when the paragraph starts.
TEST_F(WordDCTest, HighlightOfTheFirstItemStaysOffTheBanner) {
    m_dc->SetBannerColour(0x02FFFFFF);
    AddText(QStringLiteral("word"), WordDCTestFont(QStringLiteral("Arial"), 12), 0x0200FFFF);
    EndLine();
    const QList<CWordParagraph> paragraphs = Paragraphs();
    ASSERT_EQ(paragraphs.size(), 1);
    EXPECT_EQ(paragraphs[0].format.shading, std::optional<quint32>(0xFFFFFF));
    ASSERT_EQ(paragraphs[0].runs.size(), 1);
    EXPECT_EQ(paragraphs[0].runs[0].font.shading, std::optional<quint32>(0x00FFFF));
}

TEST_F(WordDCTest, EscapedLineBreaksBecomeParagraphs) {
    // The text contains the backslash sequences as typed characters. Together they count as one
    // break, giving two paragraphs and no empty one between them.
    AddText(QStringLiteral("one\\r\\ntwo"));
    EndLine();
    const QList<CWordParagraph> paragraphs = Paragraphs();
    ASSERT_EQ(paragraphs.size(), 2);
    EXPECT_EQ(WordDCTestText(paragraphs[0]), QStringLiteral("one"));
    EXPECT_EQ(WordDCTestText(paragraphs[1]), QStringLiteral("two"));
}

// Code 4 becomes Word's 2 for right, and 7, which is none of the known codes, falls back to left.
// A spacing of 20 becomes 24 points, a factor of 1.2.
TEST_F(WordDCTest, AlignmentAndSpacingGoToTheParagraph) {
    m_dc->SetAlignment(4);
    m_dc->SetLineSpacing(20);
    Line({{"right"}});
    m_dc->SetAlignment(7);
    Line({{"left"}});
    const QList<CWordParagraph> paragraphs = Paragraphs();
    // Both alignments survive, so changing the setting affects later lines and not those already
    // written.
    ASSERT_EQ(paragraphs.size(), 2);
    EXPECT_EQ(paragraphs[0].format.alignment, 2);
    EXPECT_FLOAT_EQ(paragraphs[0].format.lineSpacing, 24.0f);
    EXPECT_EQ(paragraphs[1].format.alignment, 0);
    // The getter reports Word's value after the fallback, not the 7 that was passed in.
    EXPECT_EQ(m_dc->GetAlignment(), 0);
}

// Drawing calls are accepted but leave no trace in the document. Even with DT_CALCRECT, DrawText
// returns 0 and leaves the rectangle as it was, so callers cannot measure text this way.
TEST_F(WordDCTest, DrawingReachesNothing) {
    QRect rect(1, 2, 30, 40);
    EXPECT_EQ(m_dc->DrawText(QStringLiteral("text"), rect, DT_CALCRECT), 0);
    EXPECT_EQ(rect, QRect(1, 2, 30, 40));
    m_dc->MoveTo(0, 0);
    m_dc->LineTo(100, 100);
    m_dc->Rectangle(QRect(0, 0, 50, 50));
    EXPECT_TRUE(Paragraphs().isEmpty());
}

namespace {

struct WordDCSeparatorCase {
    const char* name;
    quint8 style;
    int lineStyle;
    // Word counts border widths in eighths of a point, so 36 is 4.5 points and 4 is half a point.
    int lineWidth;
};

void PrintTo(const WordDCSeparatorCase& c, std::ostream* os) {
    *os << c.name;
}

class WordDCSeparatorTest : public WordDCTest, public ::testing::WithParamInterface<WordDCSeparatorCase> {};

} // namespace

TEST_P(WordDCSeparatorTest, FlagsGiveWordsBorder) {
    const WordDCSeparatorCase& c = GetParam();
    EXPECT_EQ(CWordDC::SeparatorLineStyle(c.style), c.lineStyle);
    EXPECT_EQ(CWordDC::SeparatorLineWidth(c.style), c.lineWidth);
    m_dc->AddSeparator(c.style, 100, 0x020000FF, 0x02FFFFFF);
    const QList<CWordBlock>& blocks = m_dc->GetWord()->Document()->Story(0).blocks;
    // The separator is a bordered paragraph followed by a fresh one, so later text does not land
    // in the bordered one.
    ASSERT_EQ(blocks.size(), 2);
    // Index 2 is the bottom border, the only one checked here.
    const CWordBorder& bottom = blocks[0].paragraph.format.borders[2];
    EXPECT_EQ(bottom.lineStyle, c.lineStyle);
    EXPECT_EQ(bottom.lineWidth, c.lineWidth);
    EXPECT_EQ(bottom.colour, 0x0000FFu);
}

// The high digit of the flags picks the line: 0x10 solid, 0x20 dot, 0x40 dash, 0x80 double. The
// low digit picks the weight, from 1 for thin to 4 for thick. A double line is narrower at equal
// weight: medium gives 12 against 18 for solid. 0xA4 sets both dot and double; the dot decides the
// style, yet the width is still the 24 of a thick double. No flags give a thin solid line.
INSTANTIATE_TEST_SUITE_P(Separators, WordDCSeparatorTest,
                         ::testing::Values(WordDCSeparatorCase{"ThickDash", 0x44, 3, 36},
                                           WordDCSeparatorCase{"ThickDouble", 0x84, 7, 24},
                                           WordDCSeparatorCase{"MediumDouble", 0x82, 7, 12},
                                           WordDCSeparatorCase{"MediumSolid", 0x12, 1, 18},
                                           WordDCSeparatorCase{"ThinDot", 0x21, 2, 4},
                                           WordDCSeparatorCase{"DotWinsOverDouble", 0xA4, 2, 24},
                                           WordDCSeparatorCase{"NoFlags", 0x00, 1, 4}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(WordDCTest, ImageSizeIsMeasuredAtTheScreensResolution) {
    // The size follows from 3780 dots per metre: 378 / 3780 is 0.1 metre, or 100 mm, and 189 gives
    // 50 mm. A flat 96 dots per inch would give 100.0125 mm and miss the tolerance.
    const QSizeF size = CWordDC::GetImageSizeMm(WriteImage(QStringLiteral("wide.png"), 378, 189));
    EXPECT_NEAR(size.width(), 100.0, 1e-9);
    EXPECT_NEAR(size.height(), 50.0, 1e-9);
    // A file that does not exist measures 1 by 1 mm rather than zero.
    EXPECT_EQ(CWordDC::GetImageSizeMm(QDir(tempDir()).filePath(QStringLiteral("none.png"))),
              QSizeF(1.0, 1.0));
}

TEST_F(WordDCTest, ImageAtHalfIsHalfItsNaturalSize) {
    const QString path = WriteImage(QStringLiteral("logo.png"), 378, 189);
    AddText(QStringLiteral("*"), WordDCTestFont(QStringLiteral("$IMAGE"), 50), 0x02FFFFFF, path);
    EndLine();
    const CWordRun& picture = OnlyPicture();
    // Half of 100 by 50 mm is 50 by 25 mm. Pictures are stored in points, hence 25.4 mm to the
    // inch and 72 points to the inch: about 141.7 by 70.9.
    EXPECT_NEAR(picture.width, 50.0 / 25.4 * 72.0, 1e-3);
    EXPECT_NEAR(picture.height, 25.0 / 25.4 * 72.0, 1e-3);
}

namespace {

struct WordDCMissingCase {
    const char* name;
    bool pipe; // a named pipe in place of the file
};

class WordDCMissingImageTest : public WordDCTest, public ::testing::WithParamInterface<WordDCMissingCase> {};

} // namespace

// The font asks for 50 percent, but that applies only to the wanted picture; the cross keeps its
// full size.
TEST_P(WordDCMissingImageTest, CrossStandsInAtItsNaturalSize) {
    InstallCross();
    const QString path = QDir(tempDir()).filePath(QStringLiteral("gone.png"));
    if (GetParam().pipe) {
        // Nothing ever writes to this pipe, so code that opened it for reading would wait forever.
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    AddText(QStringLiteral("*"), WordDCTestFont(QStringLiteral("$IMAGE"), 50), 0x02FFFFFF, path);
    EndLine();
    const QSizeF cross = CWordDC::GetImageSizeMm(QDir(programDir()).filePath(QStringLiteral("cross.bmp")));
    // Rules out the 1 mm fallback, which would mean that the cross itself had not been read.
    ASSERT_GT(cross.width(), 1.0);
    const CWordRun& picture = OnlyPicture();
    EXPECT_NEAR(picture.width, cross.width() / 25.4 * 72.0, 1e-3);
    EXPECT_NEAR(picture.height, cross.height() / 25.4 * 72.0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Images, WordDCMissingImageTest,
                         ::testing::Values(WordDCMissingCase{"Missing", false},
                                           WordDCMissingCase{"NamedPipe", true}),
                         [](const auto& param) { return std::string(param.param.name); });

// The file exists but does not decode. The item then leaves nothing behind, not even its
// placeholder text, the next item is written in the same paragraph, and the user sees no message.
TEST_F(WordDCTest, UnreadablePictureEndsOnlyItsItem) {
    const QString path = QDir(tempDir()).filePath(QStringLiteral("broken.png"));
    writeAll(path, QByteArray("not an image"));
    AddText(QStringLiteral("before "));
    AddText(QStringLiteral("*"), WordDCTestFont(QStringLiteral("$IMAGE"), 100), 0x02FFFFFF, path);
    AddText(QStringLiteral("after"), WordDCTestFont(QStringLiteral("Georgia"), 12));
    EndLine();
    const QList<CWordParagraph> paragraphs = Paragraphs();
    ASSERT_EQ(paragraphs.size(), 1);
    EXPECT_EQ(WordDCTestText(paragraphs[0]), QStringLiteral("before after"));
    EXPECT_TRUE(MessageTexts(messages()).isEmpty());
}
