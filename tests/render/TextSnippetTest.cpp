/*
 * Builds text, tab and image snippets and checks how they merge, how large they measure and where
 * they draw. The factories set the font before the text, and the metrics helper supplies the width
 * and scale that limit a line, so a test names only what varies. Some image tests measure with no
 * output at all; the drawing tests paint on an in-memory page through a device context wrapper and
 * then compare the pixels with the rectangle the snippet reports.
 */
#include "TextSnippet.h"
#include "DCWrapper.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Face and background are fixed, so runs made here differ only in text, size and colour, the
// properties the merge tests vary.
std::unique_ptr<CTextSnippet> TextSnippetTestRun(const QString& text, int size, quint32 colour = 0) {
    auto snippet = std::make_unique<CTextSnippet>();
    CLogFont font;
    font.lfFaceName = QStringLiteral("Arial");
    font.lfHeight = size;
    snippet->SetFont(font, colour, 0xFFFFFF, QString());
    snippet->SetText(text);
    return snippet;
}

// The face name $IMAGE turns the snippet into a picture: lfHeight is then a percentage of the
// picture's size, and the last SetFont argument is its file. The text is only a placeholder.
std::unique_ptr<CTextSnippet> TextSnippetTestImage(const QString& file, int percent) {
    auto snippet = std::make_unique<CTextSnippet>();
    CLogFont font;
    font.lfFaceName = QStringLiteral("$IMAGE");
    font.lfHeight = percent;
    snippet->SetFont(font, 0, 0xFFFFFF, file);
    snippet->SetText(QStringLiteral("*"));
    return snippet;
}

CRenderMetrics TextSnippetTestMetrics(int width, double scale = 1.0) {
    CRenderMetrics metrics;
    metrics.ContentRect = QRect(0, 0, width, 1000);
    metrics.Scale = scale;
    return metrics;
}

class TextSnippetTest : public AppTest {};

} // namespace

// The middle run has another size but no text, so it must not split the line: "a", "" and "b"
// become one "ab" that keeps size 12.
TEST(TextSnippetMergeTest, EmptyRunJoinsAndKeepsTheFirstFont) {
    LineItemArray items;
    items.push_back(TextSnippetTestRun(QStringLiteral("a"), 12));
    items.push_back(TextSnippetTestRun(QString(), 14));
    items.push_back(TextSnippetTestRun(QStringLiteral("b"), 12));
    MergeLineSnippets(items);
    ASSERT_EQ(items.size(), 1u);
    auto* run = dynamic_cast<CTextSnippet*>(items[0].get());
    ASSERT_TRUE(run);
    EXPECT_EQ(run->Text, QStringLiteral("ab"));
    EXPECT_EQ(run->Font->lfHeight, 12);
    EXPECT_EQ(run->Font->lfFaceName, QStringLiteral("Arial"));
}

// Six items go in and six must come out. "a" and "b" differ in colour, the tab parts "b" from "c",
// and the empty last run must not be absorbed by the image before it.
TEST(TextSnippetMergeTest, DifferentColoursTabsAndImagesStayApart) {
    LineItemArray items;
    items.push_back(TextSnippetTestRun(QStringLiteral("a"), 12));
    items.push_back(TextSnippetTestRun(QStringLiteral("b"), 12, 0xFF));
    items.push_back(std::make_unique<CTabSnippet>());
    items.push_back(TextSnippetTestRun(QStringLiteral("c"), 12));
    items.push_back(TextSnippetTestImage(QStringLiteral("x.png"), 100));
    items.push_back(TextSnippetTestRun(QString(), 12));
    MergeLineSnippets(items);
    EXPECT_EQ(items.size(), 6u);
}

TEST_F(TextSnippetTest, WideImageIsScaledIntoTheLine) {
    const QString file = QDir(tempDir()).filePath(QStringLiteral("wide.png"));
    QImage image(800, 200, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(file));
    auto snippet = TextSnippetTestImage(file, 100);
    const QRect extent = snippet->Measure(nullptr, TextSnippetTestMetrics(600));
    // At 100 percent the picture is 800 wide and the line only 600, so Measure lowers the
    // percentage to 75 and stores it in the snippet's own font. The height follows: 200 * 75 / 100
    // = 150.
    EXPECT_EQ(snippet->Font->lfHeight, 100 * 600 / 800);
    EXPECT_EQ(extent, QRect(0, 0, 600, 150));
}

TEST_F(TextSnippetTest, UnloadableImageMeasuresSixteen) {
    const QString file = QDir(tempDir()).filePath(QStringLiteral("broken.png"));
    writeAll(file, QByteArray("not an image"));
    auto snippet = TextSnippetTestImage(file, 100);
    EXPECT_EQ(snippet->Measure(nullptr, TextSnippetTestMetrics(600)), QRect(0, 0, 16, 16));
}

// Half of 40 by 30 is 20 by 15. A lookup in another folder would miss the file, so the exact size
// shows where it was read from.
TEST_F(TextSnippetTest, RelativeImageIsReadFromTheDataFolder) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QDir(app().GetWorkingFolder()).filePath(QStringLiteral("logo.png"))));
    auto snippet = TextSnippetTestImage(QStringLiteral("logo.png"), 50);
    EXPECT_EQ(snippet->Measure(nullptr, TextSnippetTestMetrics(600)), QRect(0, 0, 20, 15));
}

TEST_F(TextSnippetTest, PipeIsDrawnAsTheCrossAtOnce) {
    QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/resources/program/cross.bmp"),
                QDir(programDir()).filePath(QStringLiteral("cross.bmp")));
    const QString pipe = QDir(tempDir()).filePath(QStringLiteral("pipe.png"));
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here.
    // Measure and Draw therefore have to recognise it without opening it, or the test would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner scope ends the painter before the page's pixels are read.
        QPainter painter(&page);
        CDCWrapper output(&painter);
        auto snippet = TextSnippetTestImage(pipe, 100);
        EXPECT_EQ(snippet->Measure(&output, TextSnippetTestMetrics(600)), QRect(0, 0, 16, 16));
        snippet->Draw(&output, TextSnippetTestMetrics(600), 10, 10);
        EXPECT_EQ(snippet->Rect, QRect(10, 10, 16, 16));
    }
    // The cross's diagonal is red.
    EXPECT_EQ(page.pixelColor(10, 25), QColor(Qt::red));
    // The cross covers 10 to 25 on both axes, so 9,9 lies just outside its corner.
    EXPECT_EQ(page.pixelColor(9, 9), QColor(Qt::white));
}

TEST(TextSnippetAlignTest, CentredParagraphCentresItsShortLine) {
    QImage page(600, 200, QImage::Format_RGB32);
    // 3780 dots per metre is about 96 per inch (3780 * 0.0254 = 96.01), which fixes the text's
    // pixel size whatever the platform's default.
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    page.fill(Qt::white);
    // The text holds a backslash and an n, not a newline character; the snippet has to make the
    // line break from them.
    auto snippet = TextSnippetTestRun(QStringLiteral("A much wider first line of text\\nshort"), 12);
    snippet->SetLayout(1, 2);
    const CRenderMetrics metrics = TextSnippetTestMetrics(500);
    {
        QPainter painter(&page);
        CDCWrapper output(&painter);
        snippet->Draw(&output, metrics, 10, 10);
    }
    const QRect drawn = snippet->Rect;
    int left = page.width();
    int right = -1;
    // Only the lower half is scanned, because the wide first line would hide the position of the
    // short one. With no ink there, right stays -1 and the assertion below fails.
    for (int y = drawn.center().y() + 1; y <= drawn.bottom(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left);
    EXPECT_NEAR((left + right) / 2.0, drawn.left() + drawn.width() / 2.0, 3.0);
}

namespace {

// The name becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores.
struct TextSnippetInkCase {
    const char* name;
    const char* text;
    const char* face;
    int size;
    bool wrapped;
    double scale;
};

class TextSnippetInkTest : public ::testing::TestWithParam<TextSnippetInkCase> {};

} // namespace

TEST_P(TextSnippetInkTest, DrawnInkStaysInsideTheMeasure) {
    const TextSnippetInkCase& c = GetParam();
    QImage page(1200, 900, QImage::Format_RGB32);
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    page.fill(Qt::white);
    CTextSnippet snippet;
    CLogFont font;
    font.lfFaceName = QString::fromLatin1(c.face);
    font.lfHeight = c.size;
    snippet.SetFont(font, 0, 0xFFFFFF, QString());
    snippet.SetText(QString::fromUtf8(c.text));
    snippet.SetLayout(c.wrapped ? 1 : 0, 1);
    const CRenderMetrics metrics = TextSnippetTestMetrics(300, c.scale);
    QRect measured;
    {
        QPainter painter(&page);
        CDCWrapper output(&painter);
        // Measure answers relative to the origin, so its rectangle is moved by the same 20,30 that
        // Draw receives.
        measured = snippet.Measure(&output, metrics).translated(20, 30);
        snippet.Draw(&output, metrics, 20, 30);
    }
    ASSERT_FALSE(measured.isEmpty());
    if (c.wrapped) {
        EXPECT_LE(measured.width(), metrics.LineWidth());
    }
    int inked = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255)) {
                ++inked;
                EXPECT_TRUE(measured.contains(x, y))
                    << x << "," << y << " outside " << measured.x() << "," << measured.y() << " "
                    << measured.width() << "x" << measured.height();
                // An EXPECT does not end the test, so this return stops at the first stray pixel
                // instead of reporting thousands.
                if (!measured.contains(x, y)) return;
            }
    // Without this, a Draw that paints nothing would pass.
    EXPECT_GT(inked, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextSnippetInkTest,
    ::testing::Values(
        TextSnippetInkCase{"PlainArial", "Hello, world", "Arial", 12, false, 1.0},
        TextSnippetInkCase{"PlainTimesScaled", "Quick brown fox", "Times New Roman", 14, false, 0.6},
        TextSnippetInkCase{"PlainCourier", "Mixed 123 gjpq", "Courier New", 10, false, 1.0},
        TextSnippetInkCase{"WrappedParagraph",
                           "The talk coordinator lays out a long paragraph that needs several lines here",
                           "Arial", 12, true, 1.0},
        TextSnippetInkCase{"WrappedLongWord",
                           "Short Averyveryveryveryveryveryveryveryverylongwordthatcannotfit end",
                           "Times New Roman", 12, true, 1.0},
        TextSnippetInkCase{"WrappedScaled", "Several words in a narrower scaled column of text",
                           "Courier New", 12, true, 0.6}),
    [](const ::testing::TestParamInfo<TextSnippetInkCase>& each) { return std::string(each.param.name); });
