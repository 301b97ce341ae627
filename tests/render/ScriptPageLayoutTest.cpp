/*
 * Checks how script commands become positioned text, rules, boxes and pictures on a page. The
 * geometry tests run CalcPageGeometry on a bare layout and compare its rectangles with pixels
 * worked out by hand. The layout tests feed commands one at a time to LayoutCommand, with a
 * recording target as RenderState.Output, then look at the recorded rectangles or at the pixels of
 * the image. Text stays pending until an end of line, a paragraph or an image closes its line, so
 * the expectations come after that. The fixture sets the output before StartPageLayout and takes
 * it off again before destroying it.
 */
#include "ScriptPageLayout.h"
#include "DCWrapper.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

// 3780 dots per metre are 3.78 pixels per millimetre, so expected sizes follow by hand whatever
// screen is attached: 210 mm give 793.8, rounded to 794. The pixels start out undefined, so a test
// that reads them has to fill the image first.
QImage ScriptPageLayoutTestImage(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

// A painter target that notes every text it draws and where.
class ScriptPageLayoutTestRecorder : public CDCWrapper {
public:
    using CDCWrapper::CDCWrapper;
    // The base call comes first because the noted rectangle has to be the one it leaves in rect.
    // Calls with DT_CALCRECT only measure; noting them too would shift the indexes the tests use.
    int DrawText(const QString& text, QRect& rect, int format) override {
        const int height = CDCWrapper::DrawText(text, rect, format);
        if (!(format & DT_CALCRECT)) drawn.push_back({text, rect});
        return height;
    }
    std::vector<std::pair<QString, QRect>> drawn;
};

// A paragraph value other than zero makes the text end its own line, so no end-of-line command has
// to follow; with the default 0 the text waits for one.
std::unique_ptr<CScriptCommand> ScriptPageLayoutTestText(const QString& text, quint8 paragraph = 0) {
    auto command = std::make_unique<CScriptCommand>();
    command->SetText(text, text, paragraph);
    return command;
}

} // namespace

TEST(ScriptPageLayoutGeometryTest, A4OnTheMeasuringImage) {
    QImage image = ScriptPageLayoutTestImage(3780);
    CScriptPageLayout layout;
    ScriptValueMap values;
    // The map has to be attached before CalcPageGeometry, which stores the number of tab stops in
    // it as text for scripts to read.
    layout.VariableValues = &values;
    layout.CalcPageGeometry(&image);
    EXPECT_DOUBLE_EQ(layout.PxPerMmX, 3.78);
    int width = 0;
    int height = 0;
    layout.PaperSizePixels(9, 1, width, height);
    EXPECT_EQ(width, 794);
    EXPECT_EQ(height, 1123);
    // Right and bottom are the size less one: 794 by 1123 pixels give 793 and 1122.
    EXPECT_EQ(layout.PageRect, (CPageRect{0, 0, 793, 1122}));
    EXPECT_EQ(layout.GapRect, (CPageRect{15, 15, 15, 15}));
    // The sheet is the page plus the gap on both sides: 793 + 2 * 15 = 823 and 1122 + 2 * 15 =
    // 1152. The paper lies inside it, shifted by one gap, so it ends at 808 and 1137.
    EXPECT_EQ(layout.SheetRect, (CPageRect{0, 0, 823, 1152}));
    EXPECT_EQ(layout.PaperRect, (CPageRect{15, 15, 808, 1137}));
    EXPECT_EQ(layout.MarginsPx, (CPageRect{38, 38, 38, 38}));
    // The content is the paper less its margins: 15 + 38 = 53 on the left and top, 808 - 38 = 770
    // on the right, 1137 - 38 = 1099 at the bottom.
    EXPECT_EQ(layout.ContentRect, (CPageRect{53, 53, 770, 1099}));
    EXPECT_EQ(layout.TabPitch, 19);
    // Just the whole stops within the content width count: (770 - 53) / 19 is 37.7, which gives
    // 37.
    EXPECT_EQ(layout.NumTabStops, 37);
    EXPECT_EQ(values.value(QStringLiteral("NumTabStops")), QStringLiteral("37"));
}

TEST(ScriptPageLayoutGeometryTest, LetterIsItsOwnSizeAndOtherCodesAreA4) {
    CScriptPageLayout layout;
    // One pixel per millimetre makes the pixel results read as millimetres.
    layout.PxPerMmX = layout.PxPerMmY = 1.0;
    int width = 0;
    int height = 0;
    layout.PaperSizePixels(1, 1, width, height);
    EXPECT_EQ(QSize(width, height), QSize(216, 280));
    // Code 5 falls back to A4, and orientation 2 swaps the sides, so 210 by 297 comes out as 297
    // by 210.
    layout.PaperSizePixels(5, 2, width, height);
    EXPECT_EQ(QSize(width, height), QSize(297, 210));
}

TEST(ScriptPageLayoutGeometryTest, FitToPageScalesPortraitByHeightAndLandscapeByWidth) {
    QImage image = ScriptPageLayoutTestImage(1134);
    CScriptPageLayout layout;
    layout.FitToPage = 1;
    layout.CalcPageGeometry(&image, QSize(400, 576));
    // The sheet is 1152 high, so the scale is 0.5. Fitting by width would give 400 / 823, about
    // 0.486, so the chosen size tells the two rules apart.
    EXPECT_DOUBLE_EQ(layout.Scale, 576.0 / 1152.0);
    layout.Orientation = 2;
    layout.CalcPageGeometry(&image, QSize(582, 900));
    // In landscape the width decides, and the view height of 900 is left with room to spare. The
    // divisor is read after the call because the turned sheet has a new width.
    EXPECT_DOUBLE_EQ(layout.Scale, 582.0 / layout.SheetRect.Width());
}

TEST_F(TessaryTest, ScriptPageLayoutPrinterHasNoGap) {
    QPdfWriter writer(QDir(tempDir()).filePath(QStringLiteral("page.pdf")));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(96);
    CScriptPageLayout layout;
    // A paged device is treated as a printer: the sheet starts at the paper edge without the gap
    // shown around a page on screen, so the content begins right at the left margin.
    layout.CalcPageGeometry(&writer);
    EXPECT_TRUE(layout.IsPrinting());
    EXPECT_EQ(layout.GapRect, (CPageRect{0, 0, 0, 0}));
    EXPECT_EQ(layout.SheetRect.left, 0);
    EXPECT_EQ(layout.ContentRect.left, layout.MarginsPx.left);
}

namespace {

// Lays hand-made commands out on a page whose content is 600 pixels wide.
class ScriptPageLayoutTest : public AppTest {
protected:
    // The order matters. CalcPageGeometry sets the content rectangle, so the round numbers can
    // replace it only afterwards, and StartPageLayout comes last so that the page starts from the
    // replaced rectangle and the recorder.
    void SetUp() override {
        AppTest::SetUp();
        m_image = ScriptPageLayoutTestImage(1134);
        m_image.fill(Qt::white);
        m_layout.CalcPageGeometry(&m_image);
        m_layout.ContentRect = {50, 50, 650, 1000};
        m_painter = std::make_unique<QPainter>(&m_image);
        m_output = std::make_unique<ScriptPageLayoutTestRecorder>(m_painter.get());
        m_layout.RenderState.Output = m_output.get();
        m_layout.StartPageLayout(m_layout.RenderState);
    }
    // Takes things down in reverse: the layout lets go of the recorder, the recorder goes before
    // the painter it draws with, and the painter goes before the image it paints on.
    void TearDown() override {
        m_layout.RenderState.Output = nullptr;
        m_output.reset();
        m_painter.reset();
        AppTest::TearDown();
    }
    // The command moves into m_commands after its layout, so it outlives the call and stays valid
    // until the fixture is destroyed. The result of LayoutCommand is dropped; tests about full
    // pages call it directly.
    void Run(std::unique_ptr<CScriptCommand> command) {
        m_layout.LayoutCommand(command.get());
        m_commands.push_back(std::move(command));
    }
    void Text(const QString& text) { Run(ScriptPageLayoutTestText(text)); }
    void Eol() {
        auto command = std::make_unique<CScriptCommand>();
        command->SetEndOfLine();
        Run(std::move(command));
    }
    void Tab(bool absolute, quint8 position, quint8 alignment) {
        auto command = std::make_unique<CScriptCommand>();
        command->SetTab(absolute, position, alignment);
        Run(std::move(command));
    }
    // Changes the alignment alone, leaving face, size and style as they were. The tests use 2 for
    // centred and 4 for right-aligned lines.
    void Align(quint8 alignment) {
        auto command = std::make_unique<CScriptCommand>();
        command->SetFont(QString(), 0, 0, alignment, 16, QString());
        Run(std::move(command));
    }
    // Measures with the font the render state holds at that moment, so it has to be called before
    // a test changes the font. The rectangle is far wider than the text, and its height of 2 is
    // replaced by the measured one.
    int LineHeight() {
        QRect rect(0, 0, 6000, 2);
        m_output->SelectFont(m_output->CreateFont(m_layout.RenderState.Font, 1.0));
        m_output->DrawText(QStringLiteral("x"), rect, DT_CALCRECT);
        return rect.height();
    }
    // Counts drawn texts from 0 in drawing order. An index past the end throws, which is why the
    // tests assert the number of drawn texts first.
    const QRect& Drawn(size_t index) { return m_output->drawn.at(index).second; }

    QImage m_image;
    CScriptPageLayout m_layout;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<ScriptPageLayoutTestRecorder> m_output;
    std::vector<std::unique_ptr<CScriptCommand>> m_commands;
};

} // namespace

TEST_F(ScriptPageLayoutTest, CentredAndRightAlignedLinesSitInTheWidth) {
    Align(2);
    Text(QStringLiteral("centred"));
    Eol();
    Align(4);
    Text(QStringLiteral("right"));
    Eol();
    ASSERT_EQ(m_output->drawn.size(), 2u);
    // The content starts at 50 and is 600 wide. A text of 100 pixels would start 250 pixels in
    // when centred and 500 in when right-aligned.
    EXPECT_EQ(Drawn(0).left() - 50, (600 - Drawn(0).width()) / 2);
    EXPECT_EQ(Drawn(1).left() - 50, 600 - Drawn(1).width());
}

TEST_F(ScriptPageLayoutTest, TabsMoveOnFromTheStopOrToAnAbsoluteStop) {
    Text(QStringLiteral("ab"));
    Tab(false, 3, 1);
    Text(QStringLiteral("c"));
    Tab(true, 3, 1);
    Text(QStringLiteral("d"));
    Eol();
    ASSERT_EQ(m_output->drawn.size(), 3u);
    const int pitch = m_layout.TabPitch;
    const int first = Drawn(0).width();
    // A relative tab counts from the last stop the text has passed. With a pitch of 19 and a first
    // text of 25 pixels, 25 / 19 is 1, so the next text starts at stop 4, at 50 + 76 = 126.
    EXPECT_EQ(Drawn(1).left(), int((first / pitch + 3) * pitch + 50 + 0.5));
    // An absolute tab counts from the left of the content and may go back: the text before it
    // already starts at stop 3 or later, yet this one starts at stop 3 too.
    EXPECT_EQ(Drawn(2).left(), 50 + 3 * pitch);
}

TEST_F(ScriptPageLayoutTest, CentredLineIgnoresTabs) {
    Align(2);
    Text(QStringLiteral("a"));
    Tab(true, 10, 1);
    Text(QStringLiteral("b"));
    Eol();
    ASSERT_EQ(m_output->drawn.size(), 2u);
    // QRect::right() is the last pixel inside the rectangle, so right() + 1 is where the next text
    // starts when no gap lies between them.
    EXPECT_EQ(Drawn(1).left(), Drawn(0).right() + 1);
}

TEST_F(ScriptPageLayoutTest, GroupAfterARightAlignedTabEndsAtTheStop) {
    Tab(true, 10, 4);
    Text(QStringLiteral("total"));
    Eol();
    ASSERT_EQ(m_output->drawn.size(), 1u);
    // With a pitch of 19, stop 10 lies at 50 + 190 = 240 and the last pixel of the text at 239.
    // The text can be placed only once its whole width is known, at the end of the line.
    EXPECT_EQ(Drawn(0).right() + 1, 50 + 10 * m_layout.TabPitch);
}

TEST_F(ScriptPageLayoutTest, GroupAfterACentreTabIsCentredOnTheStop) {
    Tab(true, 10, 2);
    Text(QStringLiteral("middle"));
    Eol();
    ASSERT_EQ(m_output->drawn.size(), 1u);
    EXPECT_EQ(Drawn(0).left(), 50 + 10 * m_layout.TabPitch - Drawn(0).width() / 2);
}

TEST_F(ScriptPageLayoutTest, LineStepsFollowBlankEolAndSpacing) {
    const int height = LineHeight();
    const double top = m_layout.RenderState.Y;
    Text(QStringLiteral("one"));
    Eol();
    EXPECT_DOUBLE_EQ(m_layout.RenderState.Y, top + height);
    Eol();
    // An end of line with nothing pending adds no height; empty lines come from the blank command,
    // which here adds two.
    EXPECT_DOUBLE_EQ(m_layout.RenderState.Y, top + height);
    auto blank = std::make_unique<CScriptCommand>();
    blank->SetBlank(2);
    Run(std::move(blank));
    EXPECT_DOUBLE_EQ(m_layout.RenderState.Y, top + 3 * height);
    auto spacing = std::make_unique<CScriptCommand>();
    spacing->SetLineSpacing(20);
    Run(std::move(spacing));
    Text(QStringLiteral("two"));
    Eol();
    // Spacing 10 is single, so 20 makes the next line count as two heights: 3 + 2 = 5.
    EXPECT_DOUBLE_EQ(m_layout.RenderState.Y, top + 5 * height);
}

TEST_F(ScriptPageLayoutTest, ThickDoubleSeparatorIsTwoThinLines) {
    const double top = m_layout.RenderState.Y;
    auto separator = std::make_unique<CScriptCommand>();
    separator->SetSeparator(100, 4 | 128);
    Run(std::move(separator));
    // A gap of 2 mm lies above and below the separator. Starting at 50, the gap of 7.56 puts the
    // first row at 58 after rounding, and the 3 mm then count from that row, inclusive, hence the
    // - 1.
    const double gap = 2 * m_layout.PxPerMmY;
    const int lineTop = int(top + gap + 0.5);
    const int bottom = lineTop - 1 + m_layout.MmToPixelsY(3.0);
    EXPECT_DOUBLE_EQ(m_layout.RenderState.Y, bottom + gap);
    // Painting ends before the pixels are read. The recorder still holds this painter, so nothing
    // may be drawn through it from here on.
    m_painter->end();
    int rows = 0;
    for (int y = lineTop; y <= bottom; ++y)
        if (m_image.pixelColor(300, y) == QColor(Qt::black)) ++rows;
    // Just two thin lines may be black within the 3 mm band. Together with the black first and
    // last rows this shows that they lie at its outer edges with an empty space between.
    EXPECT_EQ(rows, 2 * m_layout.MmToPixelsY(0.25));
    EXPECT_EQ(m_image.pixelColor(300, lineTop), QColor(Qt::black));
    EXPECT_EQ(m_image.pixelColor(300, bottom), QColor(Qt::black));
}

TEST_F(ScriptPageLayoutTest, ImageGetsALineOfItsOwnAndTheFontComesBack) {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString file = QDir(tempDir()).filePath(QStringLiteral("pic.png"));
    ASSERT_TRUE(picture.save(file));
    Text(QStringLiteral("before"));
    const CLogFont font = m_layout.RenderState.Font;
    auto image = std::make_unique<CScriptCommand>();
    // A picture travels as a font command whose face is $IMAGE, with the size as a percentage and
    // the path as the last argument. That is why the real font has to be compared before and
    // after.
    image->SetFont(QStringLiteral("$IMAGE"), 100, 0, 0, 96, file);
    Run(std::move(image));
    EXPECT_EQ(m_layout.RenderState.Font, font);
    // No end of line was sent: the image itself closes the pending text line, then takes a line of
    // its own below it. Both lines leave an entry in LineTops.
    ASSERT_EQ(m_output->drawn.size(), 1u);
    const int textBottom = Drawn(0).bottom();
    m_painter->end();
    EXPECT_EQ(m_image.pixelColor(51, textBottom + 2), QColor(Qt::blue));
    EXPECT_TRUE(m_layout.RenderState.LineItems->empty());
    EXPECT_EQ(m_layout.RenderState.LineTops.size(), 2u);
}

TEST_F(ScriptPageLayoutTest, TabSetInsideATextMakesNoTab) {
    Text(QStringLiteral("a$TAB SET b"));
    Eol();
    ASSERT_EQ(m_output->drawn.size(), 1u);
    // The directive is removed together with the space after it, and the text on both sides is
    // drawn as one piece.
    EXPECT_EQ(m_output->drawn[0].first, QStringLiteral("ab"));
}

TEST_F(ScriptPageLayoutTest, TabInsideATextMovesToTheStop) {
    Text(QStringLiteral("a$TAB 4 b"));
    Eol();
    ASSERT_EQ(m_output->drawn.size(), 2u);
    // A number after $TAB works as an absolute stop and splits the text into two pieces, the
    // second starting at stop 4.
    EXPECT_EQ(Drawn(1).left(), 50 + 4 * m_layout.TabPitch);
}

TEST_F(ScriptPageLayoutTest, LineBoxesThePreviousLine) {
    Text(QStringLiteral("boxed"));
    Eol();
    const int top = int(m_layout.RenderState.LineTops.back());
    const int bottom = int(m_layout.RenderState.Y);
    auto line = std::make_unique<CScriptCommand>();
    line->m_nType = SCRIPT_LINE;
    line->m_nKind = 0;
    // In a cell, x counts tab stops from the left of the content and y counts lines from the
    // current position. So -1 is the top of the line just finished and 0 its bottom, and the box
    // is ten stops wide.
    line->EditExtra().m_ptFromCell = QPoint(0, -1);
    line->EditExtra().m_ptToCell = QPoint(10, 0);
    Run(std::move(line));
    m_painter->end();
    const int right = 50 + 10 * m_layout.TabPitch;
    EXPECT_EQ(m_image.pixelColor(50, (top + bottom) / 2), QColor(Qt::black));
    EXPECT_EQ(m_image.pixelColor(right, (top + bottom) / 2), QColor(Qt::black));
    EXPECT_EQ(m_image.pixelColor(120, top), QColor(Qt::black));
    EXPECT_EQ(m_image.pixelColor(120, bottom), QColor(Qt::black));
}

TEST_F(ScriptPageLayoutTest, FullPageKeepsTheLineForTheNextPage) {
    // Ten pixels above the limit of 1000 is too little for a line of text.
    m_layout.RenderState.Y = 990;
    Text(QStringLiteral("late"));
    auto eol = std::make_unique<CScriptCommand>();
    eol->SetEndOfLine();
    // A result of 0 means the page is full and the command was not carried out. The caller starts
    // a new page and sends the same command again; the pending text survives StartPageLayout and
    // must not be sent twice.
    EXPECT_EQ(m_layout.LayoutCommand(eol.get()), 0);
    EXPECT_TRUE(m_output->drawn.empty());
    m_layout.StartPageLayout(m_layout.RenderState);
    EXPECT_EQ(m_layout.LayoutCommand(eol.get()), 1);
    ASSERT_EQ(m_output->drawn.size(), 1u);
    EXPECT_EQ(m_output->drawn[0].first, QStringLiteral("late"));
}

TEST_F(ScriptPageLayoutTest, LineEndingExactlyOnTheLimitStaysOnThePage) {
    // The limit is inclusive: a line whose bottom is exactly 1000 still belongs to this page.
    m_layout.RenderState.Y = 1000 - LineHeight();
    Text(QStringLiteral("last"));
    auto eol = std::make_unique<CScriptCommand>();
    eol->SetEndOfLine();
    EXPECT_EQ(m_layout.LayoutCommand(eol.get()), 1);
    ASSERT_EQ(m_output->drawn.size(), 1u);
    EXPECT_EQ(m_output->drawn[0].first, QStringLiteral("last"));
}

TEST_F(ScriptPageLayoutTest, ParagraphMovedToTheNextPageIsLaidOutOnce) {
    m_layout.RenderState.Y = 990;
    auto paragraph = ScriptPageLayoutTestText(QStringLiteral("moved"), 1);
    // Here the text command itself ends the line, so it is the one refused and sent again. Its
    // text must not be queued by both calls, or it would be drawn twice.
    EXPECT_EQ(m_layout.LayoutCommand(paragraph.get()), 0);
    EXPECT_TRUE(m_output->drawn.empty());
    m_layout.StartPageLayout(m_layout.RenderState);
    EXPECT_EQ(m_layout.LayoutCommand(paragraph.get()), 1);
    ASSERT_EQ(m_output->drawn.size(), 1u);
    EXPECT_EQ(m_output->drawn[0].first, QStringLiteral("moved"));
}

namespace {

// A document target: no painter, only the structure of the lines.
class ScriptPageLayoutTestDocument : public CDCWrapper {
public:
    // Without a painter there are no positions to look at, so the order of the calls is what gets
    // noted.
    ScriptPageLayoutTestDocument() : CDCWrapper(nullptr) {}
    void AddItem(const CLineItem* item) override {
        events.push_back(dynamic_cast<const CTabSnippet*>(item) ? QStringLiteral("tab")
                                                                : QStringLiteral("text"));
    }
    void EndLine(const QString& text) override { events.push_back(QStringLiteral("end ") + text); }
    QStringList events;
};

} // namespace

TEST(ScriptPageLayoutDocumentTest, DocumentTargetGetsEveryItemBeforeTheLineEnds) {
    QImage image = ScriptPageLayoutTestImage(1134);
    CScriptPageLayout layout;
    layout.CalcPageGeometry(&image);
    ScriptPageLayoutTestDocument document;
    // The document is declared after the layout and is destroyed before it, so the pointer is
    // cleared again once the commands have run.
    layout.RenderState.Output = &document;
    layout.StartPageLayout(layout.RenderState);
    auto text = ScriptPageLayoutTestText(QStringLiteral("a"));
    auto tab = std::make_unique<CScriptCommand>();
    tab->SetTab(true, 4, 1);
    auto second = ScriptPageLayoutTestText(QStringLiteral("b"));
    auto eol = std::make_unique<CScriptCommand>();
    eol->SetEndOfLine();
    for (CScriptCommand* command : {text.get(), tab.get(), second.get(), eol.get()})
        layout.LayoutCommand(command);
    layout.RenderState.Output = nullptr;
    // The items arrive in script order with the tab between the texts, while the text given to
    // EndLine joins the two without a mark for the tab.
    EXPECT_EQ(document.events, (QStringList{QStringLiteral("text"), QStringLiteral("tab"),
                                            QStringLiteral("text"), QStringLiteral("end ab")}));
}
