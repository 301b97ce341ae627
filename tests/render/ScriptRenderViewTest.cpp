/*
 * Drives the report view without a real printer and checks what it draws, prints, copies and
 * exports. Many tests fill the core's executed list by hand, have it laid out, and then count
 * pixels in a drawn image or read a written PDF back. Layout depends on the resolution of the
 * device, so the page geometry is calculated for an image before the page is painted on it. The
 * current page is state of the core that outlasts a drawing, so a test that wants the second page
 * sets it first.
 */
#include "ScriptRenderView.h"
#include "DefaultDatabaseBuilder.h"
#include "MainWindowHost.h"
#include "OfficeReadBack.h"
#include "PrinterSettingsFile.h"
#include "ScriptEditorLines.h"
#include "ScriptParseViewWindow.h"
#include "ScriptViewPagerBar.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Acts on the modal dialog of that class once it runs; one left open is cancelled.
template <typename Dialog> void RenderViewWhenShown(std::function<void(Dialog&)> act) {
    // Called before the command that opens the dialog: that command blocks, and the zero timer
    // fires inside the dialog's own event loop. The lambda keeps a copy of act, since this
    // function has returned by then. When the active modal widget is missing or of another class,
    // act does not run, and the start values in the test give that away.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        act(*dialog);
        if (dialog->isVisible()) dialog->reject();
    });
}

// The editor's lines: each with its text and command.
class RenderViewEditorLines : public IScriptEditorLines {
public:
    // Texts and commands grow together, so one line number fits both lists. The command is owned
    // here and keeps its address while the vector grows, so a test can hold the returned pointer
    // and set the command up afterwards.
    CScriptCommand* Add(const QString& text) {
        commands.push_back(std::make_unique<CScriptCommand>());
        texts.append(text);
        return commands.back().get();
    }
    int GetLineCount() const override { return int(commands.size()); }
    // Null for a line outside the list; GetLineText answers an empty string there, as
    // QStringList::value returns a default instead of asserting.
    CScriptCommand* GetLineCommand(int line) const override {
        return line >= 0 && line < GetLineCount() ? commands[size_t(line)].get() : nullptr;
    }
    QString GetLineText(int line) const override { return texts.value(line); }
    void ReplaceLine(int, const QString&, CScriptCommand*) override {}
    int GetSelectedLine() const override { return -1; }
    void ClearSelection() override {}
    void SelectLine(int) override {}
    int GetTopIndex() const override { return 0; }
    void SetTopIndex(int) override {}
    void ExtendSelectionToBlock() override {}
    void GetSelectedLines(bool, QString&) override {}
    void InsertScriptText(const QString&) override {}

    std::vector<std::unique_ptr<CScriptCommand>> commands;
    QStringList texts;
};

// Keeps the status texts in the order they were set, so texts.last() is what the bar shows now.
class RenderViewStatusBar : public IMainWindowHost {
public:
    void SetStatusPaneText(const QString& text) override { texts.append(text); }
    void SetStatusProgress(int) override {}
    void ShowStatusProgress(bool) override {}
    QStringList texts;
};

class ScriptRenderViewTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Off, because a footer drawn below the content would count as ink in InkRowsBelowContent.
        for (const char* entry : {"PrintHeader", "PrintFooter"})
            app().SetNumberSetting(QStringLiteral("Preferences"), QString::fromLatin1(entry), 0);
        // The fixed pixel positions in the tests, such as a content rectangle from 53 to 770,
        // belong to A4, so the paper must not depend on the machine's settings.
        CPrinterSetup setup;
        setup.pageSize = QPageSize(QPageSize::A4);
        app().SetPrinterSetup(setup);
        m_view = std::make_unique<CScriptParseView>();
        m_view->SetEditorMode(false);
        m_view->resize(900, 700);
    }
    void TearDown() override {
        // The view was built on top of the base set-up, so it is destroyed before that is undone.
        m_view.reset();
        AppTest::TearDown();
    }
    CScriptRenderCore& core() { return m_view->GetRenderView()->Core(); }
    // Goes past the parser: the new command lands straight in the executed list. It is handed over
    // there; the tests never delete one by hand, and DeleteCommandList empties the list between
    // rounds. Nothing is laid out yet, so a layout call has to follow.
    CScriptCommand* Add() {
        core().ExecutedList().append(new CScriptCommand);
        return core().ExecutedList().back();
    }
    // One line is two commands, the text and its end of line; LinesPerPage relies on that when it
    // halves a command count.
    void Line(const QString& text) {
        Add()->SetText(text, text, 0);
        Add()->SetEndOfLine();
    }
    // Pages of one line each, ended by page breaks.
    void Pages(int count) {
        // Breaks stand between pages and not after the last one: three pages are three texts,
        // three line ends and two breaks, eight commands in all.
        for (int i = 1; i <= count; ++i) {
            Line(QStringLiteral("Page text %1").arg(i));
            if (i < count) Add()->SetEndPage();
        }
        m_view->RecalcPageLayout();
    }
    QString pdf(const QString& name) const { return QDir(tempDir()).filePath(name); }
    // A from of 0 leaves the printer without a range, so the whole report is printed. Page numbers
    // count from 1 here, unlike CurrentPage, which counts from 0.
    void PrintToPdf(const QString& path, int from = 0, int to = 0) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        if (from > 0) printer.setFromTo(from, to);
        m_view->GetRenderView()->PrintTo(printer);
    }
    // A page drawn as the screen shows it on a 3.78 pixel per millimetre image, 400 mm square.
    QImage DrawOnImage(bool editorMode, bool rightToLeft) {
        QImage image(1512, 1512, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        // Mode and geometry come before the painter: the geometry call lays the report out for
        // this image's resolution, and DrawPage then paints the core's current page from that
        // layout. Callers can read page counts and ContentRect for the same image afterwards.
        core().SetEditorMode(editorMode ? 1 : 0);
        core().CalcPageGeometry(&image);
        QPainter painter(&image);
        core().DrawPage(painter, false, rightToLeft);
        return image;
    }
    // Both ends of the row range count, so 600 to 1000 is 401 rows. The colours are masked to 24
    // bits because an RGB32 pixel reads back with alpha 0xFF, while the expected values are
    // written without alpha.
    static int ColourCount(const QImage& image, int x, int top, int bottom, QRgb colour) {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++count;
        return count;
    }

    // Rows of the bottom margin, across the content width, with anything dark in them.
    int InkRowsBelowContent(const QImage& image) {
        const CPageRect content = core().ScaleRect(core().ContentRect);
        const CPageRect paper = core().ScaleRect(core().PaperRect);
        int rows = 0;
        // The scan stops short of the paper's bottom edge because the surround beyond it is
        // 0x808080, a grey of 128, which would pass the limit of 160 as ink. The height check
        // keeps pixel() inside the image. The break makes a row count once, however many dark
        // pixels it has.
        for (int y = content.bottom + 1; y < paper.bottom - 1 && y < image.height(); ++y)
            for (int x = content.left; x < content.right; ++x)
                if (qGray(image.pixel(x, y)) < 160) {
                    ++rows;
                    break;
                }
        return rows;
    }
    // The lines of plain text a page takes, found by laying out more than fit.
    int LinesPerPage() {
        // 200 lines have to be more than one page holds, or the result would be the number of
        // lines added and not the capacity.
        for (int i = 0; i < 200; ++i)
            Line(QStringLiteral("Line %1").arg(i));
        DrawOnImage(false, false);
        // Halved because each line is a text and a line end. The list is emptied afterwards, so
        // the caller starts with no lines of its own.
        const int lines = core().GetPage(0)->GetCommandCount() / 2;
        core().DeleteCommandList(core().ExecutedList());
        return lines;
    }

    std::unique_ptr<CScriptParseView> m_view;
};

} // namespace

TEST_F(ScriptRenderViewTest, TextLeftOpenBeforeAParagraphOrSeparatorThatMovesOnIsDrawnWithinThePage) {
    const int perPage = LinesPerPage();
    ASSERT_GT(perPage, 10);
    for (const bool separator : {false, true}) {
        SCOPED_TRACE(separator ? "separator" : "paragraph");
        // Fills all but the last line of the page, so the open text lands on that last line. The
        // paragraph or separator after it has to end the line first and then has no room left on
        // the first page.
        for (int i = 0; i < perPage - 1; ++i)
            Line(QStringLiteral("Line %1").arg(i));
        Add()->SetText(QStringLiteral("Open"), QStringLiteral("Open"), 0);
        if (separator)
            Add()->SetSeparator(100, 1);
        else
            Add()->SetText(QStringLiteral("Paragraph"), QStringLiteral("Paragraph"), 1);
        // Two more pages of lines make sure that the second page is full to its bottom and that a
        // third one follows; a second page begun too low would push ink into the margin.
        for (int i = 0; i < 2 * perPage; ++i)
            Line(QStringLiteral("After %1").arg(i));
        core().CurrentPage = 1;
        const QImage second = DrawOnImage(false, false);
        ASSERT_GE(core().GetPageCount(), 3);
        EXPECT_EQ(InkRowsBelowContent(second), 0);
        core().DeleteCommandList(core().ExecutedList());
    }
}

TEST_F(ScriptRenderViewTest, PrintingThreePagesGivesThreePdfPagesAndShowsTheSamePageAgain) {
    Pages(3);
    ASSERT_EQ(core().GetPageCount(), 3);
    // Zero-based, so this is the second page, which the pager bar shows as 2. Printing lays the
    // report out for the printer and has to come back to this page afterwards.
    m_view->GetRenderView()->SetCurrentPage(1);
    PrintToPdf(pdf(QStringLiteral("all.pdf")));
    EXPECT_EQ(OfficeReadBack::PdfPages(pdf(QStringLiteral("all.pdf"))), 3);
    EXPECT_EQ(core().CurrentPage, 1);
    EXPECT_EQ(m_view->GetPagerBar()->GetShownPage(), 2);
    EXPECT_TRUE(messages().requests().isEmpty());
    // The range 2 to 3 includes both ends: two PDF pages, the last of them with the third page's
    // text.
    PrintToPdf(pdf(QStringLiteral("two.pdf")), 2, 3);
    EXPECT_EQ(OfficeReadBack::PdfPages(pdf(QStringLiteral("two.pdf"))), 2);
    EXPECT_TRUE(
        OfficeReadBack::PdfText(pdf(QStringLiteral("two.pdf"))).contains(QStringLiteral("Page text 3")));
}

TEST_F(ScriptRenderViewTest, APrintThatCannotStartSaysWhy) {
    Pages(1);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder "missing" is not created, so the PDF file cannot be opened. PrintTo has to answer
    // false and name the path in its one message.
    printer.setOutputFileName(QDir(tempDir()).filePath(QStringLiteral("missing/report.pdf")));
    EXPECT_FALSE(m_view->GetRenderView()->PrintTo(printer));
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().first().stringId, 330960);
    EXPECT_TRUE(messages().requests().first().text.contains(QStringLiteral("missing")));
}

TEST_F(ScriptRenderViewTest, LegalPaperWarnsAndPrintsAllTheSame) {
    // Replaces the A4 set-up after the view exists but before Pages lays the report out, so the
    // layout already uses the Legal sheet.
    CPrinterSetup setup;
    setup.pageSize = QPageSize(QPageSize::Legal);
    app().SetPrinterSetup(setup);
    Pages(3);
    PrintToPdf(pdf(QStringLiteral("legal.pdf")));
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().first().stringId, 12085);
    EXPECT_EQ(OfficeReadBack::PdfPages(pdf(QStringLiteral("legal.pdf"))), 3);
}

TEST_F(ScriptRenderViewTest, ThePrintDialogOffersThePagesAndThePreviewShowsThem) {
    Pages(3);
    // Both start with the wrong answer, so the checks below fail if the dialog never came up and
    // the lambda did not run.
    int highest = 0;
    bool selection = true;
    RenderViewWhenShown<QPrintDialog>([&](QPrintDialog& dialog) {
        highest = dialog.maxPage();
        selection = dialog.testOption(QAbstractPrintDialog::PrintSelection);
        // Sends the output to a file before accepting, so the run needs no printer. OnCommand
        // returns only after the dialog is done and the pages are written.
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(pdf(QStringLiteral("dialog.pdf")));
        dialog.done(QDialog::Accepted);
    });
    EXPECT_TRUE(m_view->OnCommand(57607));
    EXPECT_EQ(highest, 3);
    EXPECT_FALSE(selection);
    EXPECT_EQ(OfficeReadBack::PdfPages(pdf(QStringLiteral("dialog.pdf"))), 3);

    int previewed = 0;
    // Only reads the page count and leaves the dialog open; RenderViewWhenShown then rejects it,
    // without which OnCommand would not return.
    RenderViewWhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& dialog) {
        if (auto* widget = dialog.findChild<QPrintPreviewWidget*>()) previewed = widget->pageCount();
    });
    EXPECT_TRUE(m_view->OnCommand(57609));
    EXPECT_EQ(previewed, 3);
}

TEST_F(ScriptRenderViewTest, EditorModeDrawsDashedTabGuidesInsideTheDottedFrame) {
    Line(QStringLiteral("Guides"));
    const QImage editor = DrawOnImage(true, false);
    ASSERT_EQ(core().ContentRect, (CPageRect{53, 53, 770, 1099}));
    ASSERT_EQ(core().TabPitch, 19);
    // Guides stand at whole tab pitches from the content's left edge: 53 + 19 = 72, then 91 and
    // 110. They are dashed, so more than 50 of the 401 rows is enough, and the empty column beside
    // each shows that the guide is one pixel wide.
    for (int k = 1; k <= 3; ++k) {
        const int x = 53 + 19 * k;
        EXPECT_GT(ColourCount(editor, x, 600, 1000, 0xE0E0E0), 50) << x;
        EXPECT_EQ(ColourCount(editor, x + 1, 600, 1000, 0xE0E0E0), 0) << x;
    }
    EXPECT_GT(ColourCount(editor, 53, 200, 1000, 0xC0C0C0), 50);
    // The same columns again outside editor mode, 72 for the first guide and 53 for the frame:
    // neither colour may appear in a report.
    const QImage report = DrawOnImage(false, false);
    EXPECT_EQ(ColourCount(report, 72, 600, 1000, 0xE0E0E0), 0);
    EXPECT_EQ(ColourCount(report, 53, 200, 1000, 0xC0C0C0), 0);
    // The sheet lies white on its grey surround.
    EXPECT_EQ(report.pixel(5, 5) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(report.pixel(400, 40) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ScriptRenderViewTest, ATabPitchSetOnTheFirstPageHoldsOnTheSecond) {
    // The first tab sets a measured pitch of 20 mm, about 76 pixels at 3.78 pixels per millimetre.
    // The tab after the page break carries no measure of its own and must still move by that
    // pitch, so the value has to survive from page to page in the layout.
    CScriptCommand* pitch = Add();
    pitch->SetTab(false, 1, 1);
    pitch->m_bTabMeasured = true;
    pitch->m_dTabValue = 20;
    pitch->EditExtra().m_strTabUnits = QStringLiteral("MILLIMETRES");
    Line(QStringLiteral("First"));
    Add()->SetEndPage();
    Add()->SetTab(false, 1, 1);
    Line(QStringLiteral("Tabbed"));
    core().CurrentPage = 1;
    const QImage page = DrawOnImage(false, false);
    ASSERT_EQ(core().GetPageCount(), 2);
    const int stop = core().ContentRect.left + core().MmToPixelsX(20.0);
    EXPECT_EQ(core().TabPitch, core().MmToPixelsX(20.0));
    // Looks for the leftmost dark column within the first 40 rows, which hold the one line of this
    // page. The ten pixels allowed past the stop leave room for the blank edge in front of the
    // first letter.
    int firstInk = -1;
    for (int x = core().ContentRect.left; x < core().ContentRect.right && firstInk < 0; ++x)
        for (int y = core().ContentRect.top; y < core().ContentRect.top + 40; ++y)
            if (qGray(page.pixel(x, y)) < 100) {
                firstInk = x;
                break;
            }
    EXPECT_GE(firstInk, stop);
    EXPECT_LT(firstInk, stop + 10);
}

TEST_F(ScriptRenderViewTest, RightToLeftLanguagePutsALeftAlignedWordInTheRightHalf) {
    Line(QStringLiteral("Word"));
    // Collects the columns with dark pixels in the first line's rows, from left to right, so
    // first() and last() are the word's edges. It starts at 54 to stay off the content's edge at
    // 53.
    const auto inkColumns = [](const QImage& image) {
        QList<int> columns;
        for (int x = 54; x < 770; ++x)
            for (int y = 54; y < 90; ++y)
                if (qGray(image.pixel(x, y)) < 100) {
                    columns.append(x);
                    break;
                }
        return columns;
    };
    const QList<int> plain = inkColumns(DrawOnImage(false, false));
    ASSERT_FALSE(plain.isEmpty());
    // 411 is the middle of the content, (53 + 770) / 2 rounded down.
    EXPECT_LT(plain.last(), 411);
    const QString path = QDir(tempDir()).filePath(QStringLiteral("Tessary.mdb"));
    // The text direction follows the language of the open database, so one has to be built and
    // opened before the language can be switched.
    QString error;
    ASSERT_TRUE(CDefaultDatabaseBuilder::Build(app(), path, 0, error)) << error.toStdString();
    app().SetDatabasePath(path);
    ASSERT_TRUE(app().OpenDatabase());
    EXPECT_FALSE(CScriptRenderView::IsRightToLeft());
    app().SetDatabaseLanguage(26);
    ASSERT_TRUE(CScriptRenderView::IsRightToLeft());
    const QList<int> mirrored = inkColumns(DrawOnImage(false, CScriptRenderView::IsRightToLeft()));
    ASSERT_FALSE(mirrored.isEmpty());
    EXPECT_GT(mirrored.first(), 411);
    // Readable: the word keeps its width.
    EXPECT_NEAR(mirrored.last() - mirrored.first(), plain.last() - plain.first(), 2);
}

TEST_F(ScriptRenderViewTest, CopyPutsTheReportOnTheClipboardAsText) {
    Add()->SetText(QStringLiteral("Name"), QStringLiteral("Name"), 0);
    Add()->SetTab(false, 5, 1);
    Add()->SetText(QStringLiteral("x"), QStringLiteral("x"), 0);
    Add()->SetEndOfLine();
    // A relative tab of 5 copies as five tab characters. SetBlank(2) gives three of the four line
    // ends expected below; the first one belongs to SetEndOfLine.
    Add()->SetBlank(2);
    EXPECT_EQ(m_view->IsCommandEnabled(57634), std::optional<bool>(true));
    EXPECT_TRUE(m_view->OnCommand(57634));
    EXPECT_EQ(CLumevoApp::GetClipboardText(), QStringLiteral("Name\t\t\t\t\tx\r\n\r\n\r\n\r\n"));
    // An absolute tab is one tab character.
    core().ExecutedList().at(1)->SetTab(true, 5, 1);
    EXPECT_EQ(core().GetCopyText(), QStringLiteral("Name\tx\r\n\r\n\r\n\r\n"));
}

TEST_F(ScriptRenderViewTest, ExportIsOfferedWithWordAndWritesTheDocument) {
    // Without Word the command still counts as handled, so OnCommand answers true, but no file
    // dialog may open.
    app().SetWordAvailable(false);
    EXPECT_EQ(m_view->IsCommandEnabled(32776), std::optional<bool>(false));
    EXPECT_TRUE(m_view->OnCommand(32776));
    EXPECT_TRUE(fileDialogs().requests().isEmpty());
    app().SetWordAvailable(true);
    EXPECT_EQ(m_view->IsCommandEnabled(32776), std::optional<bool>(true));
    Pages(2);
    const QString path = QDir(tempDir()).filePath(QStringLiteral("report.DOC"));
    // The answer has to be queued before the command runs, as the command asks for the file name
    // while it is being handled.
    fileDialogs().pushAnswer(path);
    EXPECT_TRUE(m_view->OnCommand(32776));
    EXPECT_EQ(fileDialogs().requests().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(path));
    // No value, as opposed to false, means that the view does not know the command; OnCommand then
    // leaves it unhandled as well.
    EXPECT_EQ(m_view->IsCommandEnabled(57601), std::nullopt);
    EXPECT_FALSE(m_view->OnCommand(57601));
}

TEST_F(ScriptRenderViewTest, TheMouseOverATabColumnShowsItsNumberAndOverTheMarginTheIdleText) {
    RenderViewStatusBar statusBar;
    app().SetMainWindowHost(&statusBar);
    m_view->SetEditorMode(true);
    m_view->show();
    m_view->RecalcPageLayout();
    CScriptRenderView* view = m_view->GetRenderView();
    // With no scrolling, an x in the viewport is the same x on the page, which the positions
    // computed below rely on.
    ASSERT_EQ(view->horizontalScrollBar()->value(), 0);
    const auto move = [view](int x) {
        QMouseEvent event(QEvent::MouseMove, QPointF(x, 100), view->viewport()->mapToGlobal(QPointF(x, 100)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    };
    const int left = core().ContentRect.left;
    // Three pixels past the second guide, so the whole pitches to its left give column 2.
    move(left + 2 * core().TabPitch + 3);
    ASSERT_FALSE(statusBar.texts.isEmpty());
    EXPECT_EQ(statusBar.texts.last(), QStringLiteral("Tab position: 2"));
    move(left - 10);
    EXPECT_EQ(statusBar.texts.last(), app().LoadString(57345));
    // The bar is local to this test, so the app must let go of it before it goes out of scope.
    app().SetMainWindowHost(nullptr);
}

TEST_F(ScriptRenderViewTest, ALoopSqlLineGivesTheSqlFlagTheStatementAndCongregations) {
    RenderViewEditorLines editor;
    CScriptCommand* font = editor.Add(QStringLiteral("FONT BOLD, 14"));
    font->SetFont(QString(), 14, 4, 0, 32 | 4, QString());
    CScriptCommand* loop = editor.Add(QStringLiteral("\tLOOP SQL \"SELECT * FROM Speakers\""));
    loop->SetLoop(QStringLiteral("SQL"), {}, {}, QString(), true, false);
    // Set by hand, as these commands are built without the parser: the flag and the parameter text
    // are what the state walk reports for lines inside the loop.
    loop->m_bSqlLoop = 1;
    loop->SetParameterText(QStringLiteral("SELECT * FROM Speakers"));
    editor.Add(QStringLiteral("\t\tTEXT \"x\""))->SetText(QStringLiteral("x"), QStringLiteral("x"), 0);
    editor.Add(QStringLiteral("\tEND_LOOP"))->SetEndLoop();
    core().AttachEditor(&editor, nullptr);

    CScriptRenderState state;
    state.Reset();
    QString table, indent, sql;
    quint8 sqlLoop = 0;
    m_view->GetRenderView()->GetStateAtLine(0, state, table, indent, sqlLoop, sql);
    EXPECT_EQ(state.Font.lfWeight, 700);
    EXPECT_EQ(state.FontSize, 14);
    EXPECT_EQ(sqlLoop, 0);
    EXPECT_TRUE(table.isEmpty());
    // On the LOOP line the indent is already that of the body, one tab deeper than the line's own
    // single tab.
    m_view->GetRenderView()->GetStateAtLine(1, state, table, indent, sqlLoop, sql);
    EXPECT_EQ(indent, QStringLiteral("\t\t"));
    m_view->GetRenderView()->GetStateAtLine(2, state, table, indent, sqlLoop, sql);
    EXPECT_EQ(sqlLoop, 1);
    EXPECT_EQ(sql, QStringLiteral("SELECT * FROM Speakers"));
    // A loop over a statement answers Congregations as its table, although the statement reads
    // from Speakers.
    EXPECT_EQ(table, QStringLiteral("Congregations"));
    EXPECT_EQ(indent, QStringLiteral("\t\t"));
    EXPECT_EQ(state.Font.lfWeight, 700);
    // END_LOOP closes the loop on its own line: flag, statement and table are empty again and the
    // indent falls back from two tabs to one.
    m_view->GetRenderView()->GetStateAtLine(3, state, table, indent, sqlLoop, sql);
    EXPECT_EQ(sqlLoop, 0);
    EXPECT_TRUE(sql.isEmpty());
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(indent, QStringLiteral("\t"));
    // Detaches the editor, which is local to this test, before it is destroyed.
    core().AttachEditor(nullptr, nullptr);
}

TEST_F(ScriptRenderViewTest, WithoutAnEditorTheStateIsTheResetOne) {
    CScriptRenderState state;
    state.Reset();
    // Each value passed in differs from the reset one, so the checks show that GetStateAtLine
    // overwrites them and does not just leave them as they were.
    state.FontSize = 30;
    QString table = QStringLiteral("t"), indent = QStringLiteral("\t"), sql = QStringLiteral("s");
    quint8 sqlLoop = 1;
    m_view->GetRenderView()->GetStateAtLine(5, state, table, indent, sqlLoop, sql);
    EXPECT_EQ(state.FontSize, 12);
    EXPECT_EQ(state.Font.lfFaceName, QStringLiteral("Arial"));
    EXPECT_EQ(sqlLoop, 0);
    EXPECT_TRUE(table.isEmpty() && indent.isEmpty() && sql.isEmpty());
}

TEST_F(ScriptRenderViewTest, LinesInsertedThroughTheViewAreRunAndPaginated) {
    QStringList lines{QStringLiteral("TEXT \"A\""), QStringLiteral("EOL"), QStringLiteral("ENDPAGE"),
                      QStringLiteral("TEXT \"B\""), QStringLiteral("EOL")};
    CScriptCommand* first = nullptr;
    // These lines do go through the parser. ENDPAGE splits the result into two pages but adds
    // nothing to the copied text.
    m_view->InsertScriptLines(lines, nullptr, &first, false);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(core().GetPageCount(), 2);
    EXPECT_EQ(core().GetCopyText(), QStringLiteral("A\r\nB\r\n"));
    EXPECT_EQ(m_view->GetNumTabStops(), core().NumTabStops);
}

TEST_F(ScriptRenderViewTest, AScreenOfAnotherResolutionDrawsTheLinesTheScreenPageWasMeasuredFor) {
    const int perPage = LinesPerPage();
    for (int i = 0; i < 2 * perPage; ++i)
        Line(QStringLiteral("Line %1").arg(i));
    // Lays the report out with no paint device, only a window size. The image below gets no layout
    // of its own, so DrawPage has to scale this one to 127 pixels an inch without moving lines
    // past the content's bottom.
    core().CalcPageGeometry(nullptr, QSize(900, 700));
    ASSERT_GE(core().GetPageCount(), 2);
    // 127 pixels an inch, as a window on a dense display reports.
    QImage window(1512, 1512, QImage::Format_RGB32);
    window.setDotsPerMeterX(5000);
    window.setDotsPerMeterY(5000);
    window.fill(Qt::white);
    QPainter painter(&window);
    core().DrawPage(painter, false, false);
    painter.end();
    EXPECT_EQ(InkRowsBelowContent(window), 0);
}

TEST_F(ScriptRenderViewTest, APictureIsDecodedOnceForAllLayoutsAndPaints) {
    QImage picture(60, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString file = QDir(tempDir()).filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(file));
    Line(QStringLiteral("Above"));
    // A picture travels as a font command with the face name $IMAGE and the file as its last
    // argument. At size 100 the 30-pixel-high picture covers 30 rows, which the count below
    // expects.
    Add()->SetFont(QStringLiteral("$IMAGE"), 100, 0, 0, 96, file);
    Line(QStringLiteral("Below"));
    // Two rounds of layout and painting, four chances to read the file; the cache has to serve
    // them from one decoding.
    for (int paint = 0; paint < 2; ++paint) {
        const QImage page = DrawOnImage(false, false);
        int blue = 0;
        for (int y = core().ContentRect.top; y < core().ContentRect.top + 100; ++y)
            if (page.pixelColor(core().ContentRect.left + 10, y) == QColor(Qt::blue)) ++blue;
        EXPECT_EQ(blue, 30) << paint;
    }
    EXPECT_EQ(core().ImageCache().DecodeCount(), 1);
}
