/*
 * Checks the exact bytes the HTML writer produces and the dialog that shows such a page. Each
 * table entry pairs a set of writer calls with its expected output; a helper runs the calls
 * against a temporary file and reads it back raw, so line ends and encoding count too. Separate
 * tests cover line splitting and a writer without an open file. The dialog tests run a real modal
 * loop, so their checks and button clicks are queued on timers before DoModal is called.
 */
#include "HtmlDocumentWriter.h"
#include "MessageBoxService.h"
#include "MyHtmlView.h"
#include "TalkRequestListReportDlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
// One table entry: the name becomes part of the test's name, and write receives a writer whose
// file has already been opened.
struct HtmlWriterCase {
    const char* name;
    std::function<void(CHtmlDocumentWriter&)> write;
    QByteArray expected; // after the byte-order mark
};

// Runs the calls on a fresh file and returns its raw bytes, including the byte-order mark. If the
// file cannot be read, the text "(no file)" comes back and shows up in the failed comparison.
QByteArray HtmlWriterOutput(const std::function<void(CHtmlDocumentWriter&)>& write) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.html"));
    {
        // The inner block destroys the writer before the file is read. Nothing calls Close here,
        // so the output must be complete once the destructor has run.
        CHtmlDocumentWriter writer;
        writer.Open(path);
        write(writer);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "(no file)";
    return file.readAll();
}
} // namespace

class HtmlDocumentWriterTest : public ::testing::TestWithParam<HtmlWriterCase> {};

TEST_P(HtmlDocumentWriterTest, Writes) {
    // The mark is added here once, so table entries list just what follows it.
    EXPECT_EQ(HtmlWriterOutput(GetParam().write), QByteArray("\xEF\xBB\xBF") + GetParam().expected);
}

// The lambda at the end names each test after its entry, so entry names must be unique and made of
// letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Operations, HtmlDocumentWriterTest,
    ::testing::Values(
        HtmlWriterCase{"UlStartEndsItsLine",
                       [](CHtmlDocumentWriter& w) { w.WriteTag(QStringLiteral("ul"), false); }, "<ul>\r\n"},
        HtmlWriterCase{"LiStartDoesNot",
                       [](CHtmlDocumentWriter& w) { w.WriteTag(QStringLiteral("li"), false); }, "<li>"},
        HtmlWriterCase{"EndTagsEndTheirLine",
                       [](CHtmlDocumentWriter& w) {
                           // The li start tag leaves its line open, as the entry above shows, but
                           // its end tag closes the line.
                           w.WriteTag(QStringLiteral("li"), true);
                           w.WriteHeadTag(true);
                           w.WriteTrTag(true);
                       },
                       "</li>\r\n</head>\r\n</tr>\r\n"},
        HtmlWriterCase{"DivByIdBreakBefore",
                       [](CHtmlDocumentWriter& w) { w.WriteDivById(QStringLiteral("x"), false, true, true); },
                       "<div id=\"x\" style=\"page-break-before: always;\">"},
        HtmlWriterCase{
            "DivByIdBreakAfter",
            [](CHtmlDocumentWriter& w) { w.WriteDivById(QStringLiteral("x"), false, true, false); },
            "<div id=\"x\" style=\"page-break-after: always;\">"},
        HtmlWriterCase{"DivByIdPlain",
                       [](CHtmlDocumentWriter& w) {
                           // A start tag with an id, then an empty id that drops the attribute,
                           // then an end tag that ignores the id and both break flags. Only the
                           // end tag adds a line end.
                           w.WriteDivById(QStringLiteral("x"), false, false, false);
                           w.WriteDivById(QString(), false, false, false);
                           w.WriteDivById(QStringLiteral("x"), true, true, true);
                       },
                       "<div id=\"x\"><div></div>\r\n"},
        HtmlWriterCase{"DivByClass",
                       [](CHtmlDocumentWriter& w) {
                           // The second argument asks for a page break and the third picks before
                           // or after, so the third has no effect while the second is false.
                           w.WriteDivByClass(QStringLiteral("c"), false, false);
                           w.WriteDivByClass(QStringLiteral("c"), true, true);
                           w.WriteDivByClass(QStringLiteral("c"), true, false);
                       },
                       "<div class=\"c\"><div class=\"c\" style=\"page-break-before: always;\">"
                       "<div class=\"c\" style=\"page-break-after: always;\">"},
        HtmlWriterCase{"ElementsAndText",
                       [](CHtmlDocumentWriter& w) {
                           w.WriteTitle(QStringLiteral("T"));
                           w.WriteHeading1(QStringLiteral("H"));
                           // The expected bytes C3 BC are the UTF-8 form of the accented letter.
                           w.WriteParagraph(QString::fromUtf8("Zürich"));
                           // Empty text without a line end writes nothing, while the empty text
                           // with one at the end writes just the line end. Together the three
                           // calls give "x" and one CRLF.
                           w.WriteText(QString(), false);
                           w.WriteText(QStringLiteral("x"), false);
                           w.WriteText(QString(), true);
                       },
                       "<title>T</title>\r\n<h1>H</h1>\r\n<p>Z\xC3\xBCrich</p>\r\nx\r\n"},
        HtmlWriterCase{
            "HeadLines",
            [](CHtmlDocumentWriter& w) {
                w.WriteDocType();
                w.WriteHtmlTag(false);
                w.WriteContentTypeMeta();
                w.WriteHtmlTag(true);
            },
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
            "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r\n</html>\r\n"},
        HtmlWriterCase{"WriteLinesKeepsEmptyPiecesAsBlanks",
                       [](CHtmlDocumentWriter& w) { w.WriteLines(QStringLiteral("a\n\nb")); },
                       "a\r\n \r\nb\r\n"}),
    [](const ::testing::TestParamInfo<HtmlWriterCase>& each) { return std::string(each.param.name); });

TEST(HtmlDocumentWriterLinesTest, SplitsAtEveryLineFeed) {
    // The old entry must vanish, since SplitLines replaces the list's contents instead of
    // appending. An empty piece becomes a single space, so "a\n\nb" yields three entries.
    QStringList lines{QStringLiteral("old")};
    CHtmlDocumentWriter::SplitLines(QStringLiteral("a\n\nb"), lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("b")}));
    CHtmlDocumentWriter::SplitLines(QStringLiteral("one"), lines);
    EXPECT_EQ(lines, QStringList{QStringLiteral("one")});
}

TEST(HtmlDocumentWriterLinesTest, WritesNothingWithoutAnOpenFile) {
    QTemporaryDir folder;
    // The temporary folder has no "missing" subfolder, so Open fails and leaves the writer closed.
    const QString path = folder.filePath(QStringLiteral("missing/page.html"));
    CHtmlDocumentWriter writer;
    // Writing before Open, writing after a failed Open and closing twice must all pass quietly
    // without creating the file.
    writer.WriteDocType();
    writer.WriteText(QStringLiteral("x"), true);
    writer.Open(path);
    EXPECT_FALSE(writer.IsOpen());
    writer.WriteTag(QStringLiteral("ul"), false);
    writer.WriteDivById(QStringLiteral("x"), false, true, true);
    writer.WriteLines(QStringLiteral("a\nb"));
    writer.Close();
    writer.Close();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(TalkRequestListReportDlgTest, WithoutAFileNameItEndsAtOnce) {
    CTalkRequestListReportDlg dlg;
    // No file name was set, so DoModal must return without waiting for input; no button is ever
    // pressed here.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.View(), nullptr);
}

TEST(TalkRequestListReportDlgTest, ShowsThePageAndItsPrintPreview) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.tmp"));
    {
        // The writer goes out of scope before the dialog is given the path, so the page is
        // complete on disk when it is loaded.
        CHtmlDocumentWriter writer;
        writer.Open(path);
        writer.WriteHtmlTag(false);
        writer.WriteBodyTag(false);
        writer.WriteText(
            QStringLiteral("<h1>Talk Request List</h1><a href=\"https://example.org/\">away</a>"), true);
        writer.WriteBodyTag(true);
        writer.WriteHtmlTag(true);
    }
    CTalkRequestListReportDlg dlg;
    dlg.SetFileName(path);
    bool previewed = false;
    // DoModal blocks until the dialog ends, so this is queued first and runs inside the dialog's
    // own event loop.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(dlg.View(), nullptr);
        EXPECT_TRUE(dlg.View()->isVisible());
        EXPECT_TRUE(dlg.View()->toPlainText().contains(QStringLiteral("Talk Request List")));
        // The page contains a link, and the view must not follow it when it is clicked.
        EXPECT_FALSE(dlg.View()->openLinks());
        // Queued before the click because the preview is modal too: the click does not return
        // until the preview closes, and this timer fires inside that nested loop.
        QTimer::singleShot(0, [&] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            previewed = preview != nullptr;
            // Closing the preview lets the click below return, after which the OK button can end
            // the dialog.
            if (preview) preview->reject();
        });
        dlg.findChild<QPushButton*>(QStringLiteral("printPreviewButton"))->click();
        dlg.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Set inside the nested timer, so this fails if no preview was the active modal window at that
    // moment.
    EXPECT_TRUE(previewed);
}
