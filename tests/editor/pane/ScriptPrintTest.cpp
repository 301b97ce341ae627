/*
 * Prints scripts from the editor pane to PDF and reads the pages back to check what reached the
 * paper. The helper queues an answer to the print dialog and then starts printing, so it returns
 * once the print call has finished. The tests cover a single line with its caption, date and page
 * number, a line that spans several pages, and an empty script that must not open the dialog.
 */
#include "OfficeReadBack.h"
#include "PaneFixture.h"
#include "ScriptLineRules.h"

#include <QPrintDialog>
#include <QPrinter>

class ScriptPrintTest : public PaneTest {
protected:
    // Prints the open script to a PDF through the print dialog and gives its path.
    QString printToPdf(const char* name) {
        const QString path = QDir(tempDir()).filePath(QString::fromLatin1(name));
        // Queued before PrintScript, this runs inside the dialog's own event loop. It points the
        // dialog's printer at the PDF file, then closes with done(), which gives the accepted
        // result without passing through accept().
        QTimer::singleShot(0, [path] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(path);
            dialog->done(QDialog::Accepted);
        });
        pane().PrintScript();
        return path;
    }
};

TEST_F(ScriptPrintTest, OneLinePrintsCaptionLineDateAndPageOneOfOne) {
    // With the clock fixed, the printed date can be compared with clock().now() at the end of the
    // test.
    clock().set(QDateTime(QDate(2026, 4, 2), QTime(9, 30)));
    newScript(QStringLiteral("Printed"));
    ASSERT_TRUE(dlg().InsertScriptText(QStringLiteral("TEXT \"Hello & welcome\"\r\n"), nullptr, true));
    const QString pdf = printToPdf("one.pdf");
    ASSERT_EQ(OfficeReadBack::PdfPages(pdf), 1);
    const QString text = OfficeReadBack::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Script Edit - [Printed]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TEXT \"Hello & welcome\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLocale().toString(clock().now(), QLocale::ShortFormat))) << text.toStdString();
}

TEST_F(ScriptPrintTest, ALineTallerThanAPageIsPrintedWholeAndTheLinesAfterItFollow) {
    newScript(QStringLiteral("Long"));
    // A comment of some 160 rows of words, numbered so every part can be found.
    QStringList words;
    // The numbers are padded to four digits, so the words run from w0000 to w1399 and none is part
    // of another. With blanks between them they make 8,399 characters.
    for (int i = 0; i < 1400; ++i)
        words << QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'));
    const QString longLine = QStringLiteral("// ") + words.join(u' ');
    ASSERT_TRUE(dlg().InsertScriptText(
        ScriptLineRules::JoinLines({"EOL", longLine, "TEXT \"After the long line\""}), nullptr, true));
    const QString pdf = printToPdf("long.pdf");
    const int pages = OfficeReadBack::PdfPages(pdf);
    // The exact number of pages depends on fonts, so only a minimum is set. The words looked for
    // below come from the start, middle and end of the line, so a lost slice at either end would
    // show.
    ASSERT_GE(pages, 3);
    const QString text = OfficeReadBack::PdfText(pdf);
    for (const char* word : {"w0000", "w0700", "w1399"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(word))) << word;
    EXPECT_TRUE(text.contains(QStringLiteral("After the long line")));
    EXPECT_TRUE(OfficeReadBack::PdfPageText(pdf, 1).contains(QStringLiteral("EOL")));
    // Both markers take the same number, so for four pages the last one must read "Page 4 of 4".
    EXPECT_TRUE(OfficeReadBack::PdfPageText(pdf, pages).contains(QStringLiteral("Page %1 of %1").arg(pages)));
}

TEST_F(ScriptPrintTest, AnEmptyScriptShowsNoPrintDialog) {
    newScript(QStringLiteral("Empty"));
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        if (auto* dialog = QApplication::activeModalWidget()) {
            shown = true;
            // Closing the dialog lets PrintScript return, so a wrongly shown dialog fails the test
            // and does not hang it.
            dialog->close();
        }
    });
    pane().PrintScript();
    // When no dialog opens, no event loop has run and the timer is still waiting. It has to fire
    // here, while the local flag it refers to still exists.
    QApplication::processEvents();
    EXPECT_FALSE(shown);
}
