/*
 * Checks how a flat list of executed commands is divided into pages. Each test fills the list
 * through Add and Line, runs RecalcPageLayout on an image of known resolution and then looks at
 * the commands and the start state of the pages. The expected number of lines is not fixed but
 * measured with the same font, since it depends on the fonts installed. The print preferences are
 * application settings, so a test that wants a header or footer has to set them before it
 * paginates. The last fixture test replays finished pages to see that drawing agrees with
 * pagination.
 */
#include "DCWrapper.h"
#include "LumevoApp.h"
#include "ScriptPageLayout.h"
#include "TestEnvironment.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A painter target that notes every text it draws and where.
class ScriptPaginationTestRecorder : public CDCWrapper {
public:
    using CDCWrapper::CDCWrapper;
    // The rectangle is noted after the base call, which may change it; pure measuring calls are
    // skipped so that just the visible texts are counted.
    int DrawText(const QString& text, QRect& rect, int format) override {
        const int height = CDCWrapper::DrawText(text, rect, format);
        if (!(format & DT_CALCRECT)) drawn.push_back({text, rect});
        return height;
    }
    std::vector<std::pair<QString, QRect>> drawn;
};

class ScriptPaginationTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_image = QImage(1134, 1134, QImage::Format_RGB32);
        m_image.setDotsPerMeterX(3780);
        m_image.setDotsPerMeterY(3780);
        m_image.fill(Qt::white);
        // The layout gets a pointer to the list, so commands added later are seen by the next
        // Paginate without setting it again.
        m_layout.ExecutedCommands = &m_list;
        // Header and footer are off by default, which leaves the whole content rectangle to the
        // lines.
        Preferences(0, 0, 1);
    }
    void Preferences(int header, int footer, int printerFont) {
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("PrintHeader"), header);
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("PrintFooter"), footer);
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("SetPrinterFont"), printerFont);
    }
    // m_commands owns the commands and the list holds plain pointers. Growing the vector moves the
    // owners, not the commands, so a returned pointer stays valid for the whole test.
    CScriptCommand* Add() {
        m_commands.push_back(std::make_unique<CScriptCommand>());
        m_list.append(m_commands.back().get());
        return m_list.back();
    }
    // A line is two commands, a text and an end of line. The expected counts below are therefore
    // twice the number of lines.
    void Line(const QString& text) {
        Add()->SetText(text, text, 0);
        Add()->SetEndOfLine();
    }
    void Paginate() { m_layout.RecalcPageLayout(&m_image); }
    // The lines of the Arial 12 text that fit between the two limits.
    int LinesBetween(double top, int limit) {
        // An image takes one active painter at a time, so this must not be called while a test is
        // painting on m_image.
        QPainter painter(&m_image);
        CDCWrapper output(&painter);
        CLogFont font;
        font.lfHeight = 12;
        output.SelectFont(output.CreateFont(font, 1.0));
        QRect rect(0, 0, 6000, 2);
        output.DrawText(QStringLiteral("x"), rect, DT_CALCRECT);
        int lines = 0;
        for (double y = top; int(y + rect.height() + 0.5) <= limit; y += rect.height())
            ++lines;
        return lines;
    }

    QImage m_image;
    CScriptPageLayout m_layout;
    QList<CScriptCommand*> m_list;
    std::vector<std::unique_ptr<CScriptCommand>> m_commands;
};

} // namespace

TEST_F(ScriptPaginationTest, EmptyListGivesOneEmptyPage) {
    // Starts on a page that will not exist, to show that pagination brings the current page back
    // into range.
    m_layout.CurrentPage = 4;
    // Starts at -1 so that a callback that never ran cannot pass for a page count.
    int told = -1;
    m_layout.PageCountChanged = [&](int pages) { told = pages; };
    Paginate();
    ASSERT_EQ(m_layout.GetPageCount(), 1);
    EXPECT_EQ(m_layout.GetPage(0)->GetCommandCount(), 0);
    EXPECT_EQ(m_layout.CurrentPage, 0);
    EXPECT_EQ(told, 1);
}

TEST_F(ScriptPaginationTest, FinalEndPageLeavesNoEmptyPage) {
    Line(QStringLiteral("one"));
    Add()->SetEndPage();
    Line(QStringLiteral("two"));
    Add()->SetEndPage();
    Paginate();
    ASSERT_EQ(m_layout.GetPageCount(), 2);
    // Text, end of line and end of page make three commands. The end of page stays on the page it
    // closes, and the one at the end of the list opens no third page.
    EXPECT_EQ(m_layout.GetPage(0)->GetCommandCount(), 3);
    EXPECT_EQ(m_layout.GetPage(1)->GetCommandCount(), 3);
}

TEST_F(ScriptPaginationTest, LineThatDoesNotFitMovesWhole) {
    for (int i = 0; i < 120; ++i)
        Line(QStringLiteral("line %1").arg(i));
    Paginate();
    ASSERT_GE(m_layout.GetPageCount(), 2);
    EXPECT_EQ(m_layout.GetTotalCommandCount(), 240);
    const int perPage = LinesBetween(m_layout.ContentRect.top, m_layout.ContentRect.bottom);
    // The first page ends with an end of line and the second begins with a text, so the text that
    // did not fit moved on together with its end of line.
    EXPECT_EQ(m_layout.GetPage(0)->GetCommandCount(), 2 * perPage);
    EXPECT_EQ(m_layout.GetPage(0)->GetCommand(2 * perPage - 1)->GetType(), SCRIPT_EOL);
    EXPECT_EQ(m_layout.GetPage(1)->GetCommand(0)->GetType(), SCRIPT_TEXT);
}

TEST_F(ScriptPaginationTest, ALineMovedOnStartsTheNextPageInItsOwnFirstFont) {
    // Paginates the empty list just to get the content rectangle, which LinesBetween needs before
    // any line can be added.
    Paginate();
    const int perPage = LinesBetween(m_layout.ContentRect.top, m_layout.ContentRect.bottom);
    ASSERT_GT(perPage, 0);
    for (int i = 0; i < perPage; ++i)
        Line(QStringLiteral("line %1").arg(i));
    Add()->SetText(QStringLiteral("plain"), QStringLiteral("plain"), 0);
    // The line turns bold halfway, and its overflow shows only at the end of line, when the
    // current font is already bold. The next page still has to start with the weight from before
    // the line, 400, or its first text would be drawn bold.
    Add()->SetFont(QString(), 0, 4, 0, 4, QString());
    Line(QStringLiteral("bold"));
    Paginate();
    ASSERT_EQ(m_layout.GetPageCount(), 2);
    const CDisplayPage* second = m_layout.GetPage(1);
    ASSERT_EQ(second->GetCommandCount(), 4);
    EXPECT_EQ(second->GetCommand(0)->m_strText, QStringLiteral("plain"));
    EXPECT_EQ(second->StartState.Font.lfWeight, 400);
    EXPECT_EQ(m_layout.RenderState.Font.lfWeight, 700);
}

TEST_F(ScriptPaginationTest, SeparatorStaysOnThePageWhenTheNextLineMovesOn) {
    Paginate();
    const int perPage = LinesBetween(m_layout.ContentRect.top, m_layout.ContentRect.bottom);
    ASSERT_GT(perPage, 1);
    // Leaves room for one more line of normal height. The separator fits into it, but the line
    // with triple spacing does not.
    for (int i = 0; i < perPage - 1; ++i)
        Line(QStringLiteral("line %1").arg(i));
    Add()->SetSeparator(100, 1);
    Add()->SetLineSpacing(30);
    Line(QStringLiteral("tall"));
    Paginate();
    ASSERT_EQ(m_layout.GetPageCount(), 2);
    const CDisplayPage* first = m_layout.GetPage(0);
    ASSERT_EQ(first->GetCommandCount(), 2 * (perPage - 1) + 1);
    EXPECT_EQ(first->GetCommand(2 * (perPage - 1))->GetType(), SCRIPT_SEPARATOR);
    // The spacing command comes after the separator and belongs to the line that moves, so
    // spacing, text and end of line go to the second page.
    ASSERT_EQ(m_layout.GetPage(1)->GetCommandCount(), 3);
}

TEST_F(ScriptPaginationTest, HeaderAndFooterTakeTheirHeights) {
    Preferences(1, 1, 1);
    for (int i = 0; i < 120; ++i)
        Line(QStringLiteral("line %1").arg(i));
    Paginate();
    EXPECT_GT(m_layout.HeaderHeight, 0.0);
    EXPECT_GT(m_layout.FooterHeight, 0.0);
    // The footer is taken off the bottom and the header added to the top, and the limit is rounded
    // as the line positions are.
    const int limit = int(m_layout.ContentRect.bottom - m_layout.FooterHeight + 0.5);
    const int perPage = LinesBetween(m_layout.ContentRect.top + m_layout.HeaderHeight, limit);
    EXPECT_EQ(m_layout.GetPage(0)->GetCommandCount(), 2 * perPage);
    EXPECT_EQ(m_layout.GetPage(1)->GetCommandCount(), 2 * perPage);
    // The start state is the position before the header is added; the equal line count above shows
    // that the header still takes its space on the second page.
    EXPECT_DOUBLE_EQ(m_layout.GetPage(1)->StartState.Y, m_layout.ContentRect.top);
}

TEST_F(ScriptPaginationTest, PlainPrinterFontIsTimesTenBlack) {
    // With the printer font setting at 0 the stored font choice is not used and these fixed values
    // apply.
    Preferences(1, 1, 0);
    m_layout.LoadPrintPreferences();
    EXPECT_EQ(m_layout.PrinterFont.lfFaceName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(m_layout.PrinterFont.lfHeight, 10);
    EXPECT_EQ(m_layout.PrinterFont.lfWeight, 400);
    EXPECT_EQ(m_layout.PrinterFontColour, 0u);
}

TEST_F(ScriptPaginationTest, FooterShowsThePageAndTheDate) {
    Preferences(1, 1, 0);
    for (int i = 0; i < 6; ++i) {
        Line(QStringLiteral("page %1").arg(i));
        Add()->SetEndPage();
    }
    Line(QStringLiteral("last"));
    Paginate();
    ASSERT_EQ(m_layout.GetPageCount(), 7);
    // Set after Paginate, which may change the current page. Pages count from 0 here and from 1 in
    // the footer, so 2 is shown as page 3.
    m_layout.CurrentPage = 2;
    QPainter painter(&m_image);
    ScriptPaginationTestRecorder output(&painter);
    CScriptRenderState state;
    state.Reset();
    state.Output = &output;
    m_layout.ApplyPrinterFont(true, state);
    EXPECT_EQ(state.Font.lfFaceName, QStringLiteral("Times New Roman"));
    m_layout.AddPageFooter(state);
    ASSERT_EQ(output.drawn.size(), 2u);
    EXPECT_EQ(output.drawn[0].first, QStringLiteral("Page 3 of 7"));
    EXPECT_EQ(output.drawn[0].second.left(), m_layout.ContentRect.left);
    QString today;
    // With an empty format string the date comes out in the short form of the locale. It is
    // compared with the application clock, so the test holds on any day.
    m_layout.FormatRunDate(today, 0, true, false, QString());
    EXPECT_EQ(today, QLocale().toString(clock().today(), QLocale::ShortFormat));
    EXPECT_EQ(output.drawn[1].first, today);
    // The date ends at the last tab stop, not at the edge of the content. With a left of 53, 37
    // stops and a pitch of 19 that is 53 + 703 = 756.
    EXPECT_EQ(output.drawn[1].second.right() + 1,
              m_layout.ContentRect.left + m_layout.NumTabStops * m_layout.TabPitch);
    state.Output = nullptr;
}

TEST_F(ScriptPaginationTest, TextWithoutEndOfLineIsKept) {
    Line(QStringLiteral("first"));
    Add()->SetText(QStringLiteral("tail"), QStringLiteral("tail"), 0);
    Paginate();
    ASSERT_EQ(m_layout.GetPageCount(), 1);
    // The tail is never closed by an end of line, yet it stays on the page as the third command
    // after the first text and its end of line.
    ASSERT_EQ(m_layout.GetPage(0)->GetCommandCount(), 3);
    QString text;
    QString parameter;
    int paragraph = 0;
    m_layout.GetPage(0)->GetCommand(2)->GetText(text, parameter, paragraph);
    EXPECT_EQ(text, QStringLiteral("tail"));
}

// Each page's lines, drawn from the page's start as the view draws them, end within the
// bottom; the next page's first line would not have fitted. The lines mix faces, styles,
// scripts drawn in a fallback face (a pixel taller than the report font), spaces and
// paragraphs; in one size, so that a pixel lost on each line shows on the page.
TEST_F(ScriptPaginationTest, EachPageHoldsTheLinesItsDrawingFits) {
    const QString faces[] = {QStringLiteral("Arial"), QStringLiteral("Times New Roman"),
                             QStringLiteral("Courier New")};
    const QString texts[] = {
        QStringLiteral("Speaker 12 M\u00fcller, Zo\u00eb"),
        QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627"),
        QStringLiteral("AVAWAY Tolt office  "),
        QStringLiteral("Plain \u21d2 \u2605 star"),
        QStringLiteral("  leading"),
    };
    for (int i = 0; i < 400; ++i) {
        // The face changes after every five texts, so each text meets each face. Every seventh
        // entry is bold, and as 7 shares no factor with 5 or 3, the bold ones spread over all
        // combinations.
        const QString& face = faces[(i / 5) % 3];
        const QString& text = texts[i % 5];
        Add()->SetFont(face, 12, quint8(i % 7 == 0 ? 4 : 0), 0, 32 | 64 | 4, QString());
        // Every 37th entry is a long text that ends as a paragraph, so pages also have to break
        // correctly at lines closed without an end-of-line command.
        if (i % 37 == 0)
            Add()->SetText(text.repeated(12), text.repeated(12), 1);
        else
            Line(text);
    }
    Paginate();
    ASSERT_GE(m_layout.GetPageCount(), 3);
    // No header or footer is set here, so the bottom of the content is the limit for the lines.
    const int bottom = m_layout.ContentRect.bottom;
    // Replays one page, and if asked the first commands of the next, and returns the rounded
    // position after the last line. The image stays unfilled because just the position counts.
    const auto drawnBottom = [&](int index, int moreCommands) {
        QImage image(m_image.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        CDCWrapper output(&painter, &m_image);
        CScriptRenderState& state = m_layout.RenderState;
        // Whatever the previous run left on the line has to go first, or it would be laid out as
        // part of this page.
        state.ClearLine();
        state.AssignFrom(m_layout.GetPage(index)->StartState);
        state.Output = &output;
        // While a page is replayed, lines beyond the bottom are still placed. The second
        // expectation below needs that, as it wants to see the position go past the limit.
        m_layout.ReplayingPage = 1;
        for (CScriptCommand* command : m_layout.GetPage(index)->Commands)
            m_layout.LayoutCommand(command);
        for (int i = 0; i < moreCommands; ++i)
            m_layout.LayoutCommand(m_layout.GetPage(index + 1)->GetCommand(i));
        m_layout.ReplayingPage = 0;
        // The output is local to this function, so the layout must not keep a pointer to it after
        // the return.
        state.Output = nullptr;
        return int(state.Y + 0.5);
    };
    for (int index = 0; index < m_layout.GetPageCount(); ++index) {
        EXPECT_LE(drawnBottom(index, 0), bottom) << "page " << index;
        if (index + 1 == m_layout.GetPageCount()) break;
        // The next page's first line: up to its first end of line or paragraph.
        const CDisplayPage* next = m_layout.GetPage(index + 1);
        int firstLine = 0;
        while (firstLine < next->GetCommandCount()) {
            // The index moves on before the check, so the closing command is counted too: font,
            // text and end of line give 3, font and paragraph give 2.
            const CScriptCommand* command = next->GetCommand(firstLine++);
            if (command->GetType() == SCRIPT_EOL || (command->GetType() == SCRIPT_TEXT && command->m_nKind))
                break;
        }
        // The first expectation alone would also pass with half-empty pages; this one shows that
        // the page was really full.
        EXPECT_GT(drawnBottom(index, firstLine), bottom) << "page " << index;
    }
}

TEST(ScriptPaginationPaperTest, PaperSizesInMillimetres) {
    int width = 0;
    int height = 0;
    CScriptPageLayout::GetPaperSizeMm(1, 1, width, height);
    EXPECT_EQ(QSize(width, height), QSize(216, 280));
    CScriptPageLayout::GetPaperSizeMm(9, 2, width, height);
    EXPECT_EQ(QSize(width, height), QSize(297, 210));
}
