/*
 * Follows custom reports through the application: from the view factory and the wizard, through a
 * document that loads, saves or reopens a report, to the window, clipboard, preview, PDF and Word
 * export. Some tests fill the core's command list by hand to check the wiring alone, while others
 * hand a setup to LoadCustomReport() and check what its script produced. The fixture registers its
 * factory before a document is made, because the document gets its script view through it. Most
 * results are read back as clipboard text, which keeps lines but shows no page breaks.
 */
#include "Archive.h"
#include "ChildFrame.h"
#include "CustomReportExport.h"
#include "CustomReportSetup.h"
#include "DefaultDatabaseBuilder.h"
#include "LumevoDoc.h"
#include "LumevoView.h"
#include "OfficeReadBack.h"
#include "ReportTypeDlg.h"
#include "ReportTypes.h"
#include "Screenshot.h"
#include "ScriptParseViewWindow.h"
#include "ScriptRenderView.h"
#include "ScriptViewFactory.h"
#include "TestEnvironment.h"
#include "VariablePromptsDlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class ScriptViewWiringTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        SetScriptViewFactory(&m_factory);
    }
    void TearDown() override {
        // The factory is registered by address and is a member of this fixture, so it is taken out
        // before it is destroyed.
        SetScriptViewFactory(nullptr);
        AppTest::TearDown();
    }
    void openDatabase() {
        const QString path = QDir(tempDir()).filePath(QStringLiteral("Tessary.mdb"));
        QString error;
        ASSERT_TRUE(CDefaultDatabaseBuilder::Build(app(), path, 0, error)) << error.toStdString();
        app().SetDatabasePath(path);
        ASSERT_TRUE(app().OpenDatabase());
    }
    // Needs a document that already has its script view: the cast is to a reference, so a view of
    // another type throws instead of giving null.
    static CScriptRenderCore& core(CLumevoDoc& document) {
        return dynamic_cast<CScriptParseView&>(*document.GetParseView()).GetRenderView()->Core();
    }
    CScriptViewFactory m_factory;
};

} // namespace

TEST_F(ScriptViewWiringTest, TheFactoryMakesTheViewAndTheDialogAndTheWizardListsTheCustomReport) {
    EXPECT_NE(dynamic_cast<CScriptParseView*>(m_factory.CreateView(nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<CVariablePromptsDlg*>(m_factory.CreatePromptsDlg(nullptr).get()), nullptr);
    const CReportTypeTable types = CReportTypeTable::Standard();
    const CReportTypeInfo* custom = types.Find(CLumevoDoc::CustomReportType);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(app().LoadString(custom->nameId), QStringLiteral("(Custom Report)"));
    CReportTypeDlg wizard(app(), types);
    auto* list = wizard.findChild<QListWidget*>(QStringLiteral("reportTypes"));
    ASSERT_NE(list, nullptr);
    const QList<QListWidgetItem*> found =
        list->findItems(QStringLiteral("(Custom Report)"), Qt::MatchExactly);
    // Exactly one entry: a type listed twice would fail here as well as a missing one.
    ASSERT_EQ(found.size(), 1);
    // A picture of the custom report's setup page, for people to look at.
    wizard.show();
    QApplication::processEvents();
    // The type is chosen before moving on, because the second page depends on the selected report
    // type.
    list->setCurrentItem(found.front());
    ASSERT_TRUE(wizard.SetActivePage(1));
    SaveScreenshot(wizard, QStringLiteral("report-wizard-custom-setup.png"));
}

TEST_F(ScriptViewWiringTest, TheReportWindowShowsThePagesAndPassesPreviewAndCopyToTheView) {
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("PrintHeader"), 0);
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("PrintFooter"), 0);
    const CReportTypeTable types = CReportTypeTable::Standard();
    CLumevoDoc document(app(), types);
    document.SetReportType(CLumevoDoc::CustomReportType);
    // Makes the view that belongs to the report type set just above; until then there is no script
    // view to fill.
    ASSERT_TRUE(document.ReplaceViewByClass());
    auto* parseView = dynamic_cast<CScriptParseView*>(document.GetParseView());
    ASSERT_NE(parseView, nullptr);
    QList<CScriptCommand*>& list = parseView->GetRenderView()->Core().ExecutedList();
    for (const QString& text : {QStringLiteral("One"), QStringLiteral("Two")}) {
        list.append(new CScriptCommand);
        list.back()->SetText(text, text, 0);
        list.append(new CScriptCommand);
        list.back()->SetEndOfLine();
        list.append(new CScriptCommand);
        // Each text is followed by a break, the last one too. The page count of 2 below shows that
        // a closing break adds no empty third page.
        list.back()->SetEndPage();
    }
    parseView->RecalcPageLayout();

    auto* view = new CLumevoView(document);
    // On the heap, so that the test can delete the window while the document is still alive.
    auto* frame = new CChildFrame(view, &document);
    view->OnInitialUpdate();
    frame->resize(800, 600);
    frame->show();
    // The same object must be found inside the window: the document's view is taken in, not made a
    // second time.
    EXPECT_EQ(view->findChild<CScriptParseView*>(), parseView);
    EXPECT_TRUE(parseView->isVisible());
    EXPECT_EQ(parseView->GetRenderView()->Core().GetPageCount(), 2);

    ICommandTarget* target = frame->CommandTarget();
    // The answer is optional, and an empty one equals neither true nor false, so these checks also
    // fail when the target does not know the command.
    EXPECT_EQ(target->IsCommandEnabled(32776), std::optional<bool>(false));
    EXPECT_EQ(target->IsCommandEnabled(57609), std::optional<bool>(true));
    EXPECT_TRUE(target->OnCommand(57634));
    // Two texts with their line ends; the page breaks leave no trace in the copied text.
    EXPECT_EQ(CLumevoApp::GetClipboardText(), QStringLiteral("One\r\nTwo\r\n"));
    int previewed = 0;
    // Queued first, because the preview is modal and the command below returns only when it is
    // closed. The count stays 0 if no preview comes up, which the check after it catches.
    QTimer::singleShot(0, [&previewed] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (auto* widget = dialog->findChild<QPrintPreviewWidget*>()) previewed = widget->pageCount();
        dialog->reject();
    });
    EXPECT_TRUE(target->OnCommand(57609));
    EXPECT_EQ(previewed, 2);

    // The window goes first; the document still owns its view and deletes it once.
    QPointer<CScriptParseView> watched(parseView);
    delete frame;
    EXPECT_FALSE(watched.isNull());
    EXPECT_EQ(watched->parent(), nullptr);
}

TEST_F(ScriptViewWiringTest, ASavedCustomReportOpensWithItsStoredPagesWithoutARun) {
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("PrintHeader"), 0);
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("PrintFooter"), 0);
    const CReportTypeTable types = CReportTypeTable::Standard();
    const QString path = QDir(tempDir()).filePath(QStringLiteral("custom.zvd"));
    {
        CLumevoDoc saved(app(), types);
        saved.SetReportType(CLumevoDoc::CustomReportType);
        saved.SetReportName(QStringLiteral("Stored report"));
        auto setup = std::make_unique<CCustomReportSetup>();
        // A run of this script would give other text than the pages stored.
        setup->ScriptText = QStringLiteral("TEXT \"Run again\"\r\nEOL\r\n");
        // The setup now belongs to the document, and the local pointer is empty from here on.
        saved.SetReportSetup(std::move(setup));
        ASSERT_TRUE(saved.ReplaceViewByClass());
        auto* parseView = dynamic_cast<CScriptParseView*>(saved.GetParseView());
        QList<CScriptCommand*>& list = parseView->GetRenderView()->Core().ExecutedList();
        for (const QString& text : {QStringLiteral("Stored one"), QStringLiteral("Stored two")}) {
            list.append(new CScriptCommand);
            list.back()->SetText(text, text, 0);
            list.append(new CScriptCommand);
            list.back()->SetEndOfLine();
            list.append(new CScriptCommand);
            list.back()->SetEndPage();
        }
        ASSERT_TRUE(saved.OnSaveDocument(path));
    }
    CLumevoDoc opened(app(), types);
    ASSERT_TRUE(opened.OnOpenDocument(path));
    auto* parseView = dynamic_cast<CScriptParseView*>(opened.GetParseView());
    ASSERT_NE(parseView, nullptr);
    auto* view = new CLumevoView(opened);
    // Declared after the document and so destroyed before it, the same order as in the window test
    // above.
    CChildFrame frame(view, &opened);
    view->OnInitialUpdate();
    frame.resize(800, 600);
    frame.show();
    // Two pages of text, line end and page break make six commands. A run of the stored script
    // would have left only its own text and line end.
    EXPECT_EQ(parseView->GetRenderView()->Core().ExecutedList().size(), 6);
    EXPECT_EQ(parseView->GetRenderView()->Core().GetPageCount(), 2);
    // The title is not set on the view in this test; it comes from the report name saved with the
    // document.
    EXPECT_EQ(parseView->GetRenderView()->Core().ReportTitle, QStringLiteral("Stored report"));
    EXPECT_TRUE(frame.CommandTarget()->OnCommand(57634));
    EXPECT_EQ(CLumevoApp::GetClipboardText(), QStringLiteral("Stored one\r\nStored two\r\n"));
}

TEST_F(ScriptViewWiringTest, ANewCustomReportRunsItsScriptIntoTheView) {
    const QString path = QDir(tempDir()).filePath(QStringLiteral("Tessary.mdb"));
    QString error;
    ASSERT_TRUE(CDefaultDatabaseBuilder::Build(app(), path, 0, error)) << error.toStdString();
    app().SetDatabasePath(path);
    ASSERT_TRUE(app().OpenDatabase());
    const CReportTypeTable types = CReportTypeTable::Standard();
    CLumevoDoc document(app(), types);
    document.SetReportType(CLumevoDoc::CustomReportType);
    CCustomReportSetup setup;
    setup.ScriptText =
        QStringLiteral("TEXT \"Hello\"\r\nEOL\r\nLOOP AS $i FROM 1 TO 2\r\nTEXT {$i}\r\nEOL\r\nEND_LOOP\r\n");
    // The setup stays on the test's stack and is passed by address. This call both makes the view
    // and runs the script, so nothing else is needed before the checks.
    document.LoadCustomReport(&setup);
    auto* parseView = dynamic_cast<CScriptParseView*>(document.GetParseView());
    ASSERT_NE(parseView, nullptr);
    // The script has no ENDPAGE and only three short lines, so they share one page.
    EXPECT_EQ(parseView->GetRenderView()->Core().GetPageCount(), 1);
    EXPECT_TRUE(document.OnCommand(57634));
    // The loop body runs for 1 and for 2, each with its own line end, after the single line above
    // it.
    EXPECT_EQ(CLumevoApp::GetClipboardText(), QStringLiteral("Hello\r\n1\r\n2\r\n"));
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(ScriptViewWiringTest, ANewCustomReportMeasuresItsPictureAndTabStopsAgainstThePage) {
    openDatabase();
    const QString picture = QDir(tempDir()).filePath(QStringLiteral("small.png"));
    QImage small(40, 20, QImage::Format_RGB32);
    small.fill(Qt::blue);
    ASSERT_TRUE(small.save(picture));
    const CReportTypeTable types = CReportTypeTable::Standard();
    CLumevoDoc document(app(), types);
    document.SetReportType(CLumevoDoc::CustomReportType);
    CCustomReportSetup setup;
    setup.ScriptText =
        QStringLiteral("IMAGE 100% \"%1\"\r\nEOL\r\nTEXT {$NumTabStops}\r\nEOL\r\n").arg(picture);
    document.LoadCustomReport(&setup);
    const QList<CScriptCommand*>& executed = core(document).ExecutedList();
    ASSERT_FALSE(executed.isEmpty());
    // The picture command comes first in the list and carries the percentage written in the
    // script.
    EXPECT_EQ(executed.front()->m_nSize, 100);
    EXPECT_TRUE(document.OnCommand(57634));
    const QString stops = QString::number(core(document).NumTabStops);
    // Without this check the next one would also pass if the script ran before the tab stops were
    // worked out and both sides read 0.
    EXPECT_NE(stops, QStringLiteral("0"));
    // Only the end is compared, because the picture's line comes before the number.
    EXPECT_TRUE(CLumevoApp::GetClipboardText().endsWith(stops + QStringLiteral("\r\n")))
        << CLumevoApp::GetClipboardText().toStdString();
}

TEST_F(ScriptViewWiringTest, AScriptThatIncludesItselfPrintsOnceOnLoadAndRefresh) {
    // The same text serves as the report's script and as the file Self.CRS, and the report is
    // named Self, so its INCLUDE names the report itself.
    openDatabase();
    const QString script = QStringLiteral("TEXT \"Once\"\r\nEOL\r\nINCLUDE \"Self\"\r\n");
    const QDir folder(QDir(app().GetWorkingFolder()).filePath(QStringLiteral("Scripts")));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    {
        QFile file(folder.filePath(QStringLiteral("Self.CRS")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        CArchive ar(&file, CArchive::store);
        ar.WriteString(script);
    }
    const CReportTypeTable types = CReportTypeTable::Standard();
    CLumevoDoc document(app(), types);
    document.SetReportType(CLumevoDoc::CustomReportType);
    document.SetReportName(QStringLiteral("Self"));
    CCustomReportSetup setup;
    setup.ScriptText = script;
    // The second round loads into the same document. Commands left over from the first would give
    // the line twice, and so would an INCLUDE that was followed.
    for (const char* run : {"load", "refresh"}) {
        document.LoadCustomReport(&setup);
        EXPECT_TRUE(document.OnCommand(57634));
        EXPECT_EQ(CLumevoApp::GetClipboardText(), QStringLiteral("Once\r\n")) << run;
    }
    // The repeated INCLUDE is passed over silently, without a message to the user.
    EXPECT_TRUE(messages().requests().isEmpty());
}

// A report with a picture, a loop over a table, page breaks and a footer reads the same,
// page by page, printed to PDF and exported to Word.
TEST_F(ScriptViewWiringTest, ALoadedReportPrintsAndExportsTheSamePages) {
    ASSERT_TRUE(OfficeReadBack::Available()) << "the test command installs LibreOffice and poppler";
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("PrintHeader"), 0);
    // The footer is needed here: its page number marks where words() below cuts the text.
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("PrintFooter"), 1);
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("DisplayWordDocs"), 0);
    openDatabase();
    // Enough rows to fill a good part of the first page, yet they must all fit on it, since the
    // script is expected to give exactly three pages.
    for (int talk = 1; talk <= 36; ++talk)
        app().GetDatabase()->ExecuteSQL(
            QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (?, ?)"),
            {talk, QStringLiteral("Theme number %1").arg(talk)});
    const QDir folder(tempDir());
    const QString picture = folder.filePath(QStringLiteral("banner.png"));
    QImage banner(120, 40, QImage::Format_RGB32);
    banner.fill(Qt::darkGreen);
    ASSERT_TRUE(banner.save(picture));

    const CReportTypeTable types = CReportTypeTable::Standard();
    CLumevoDoc document(app(), types);
    document.SetReportType(CLumevoDoc::CustomReportType);
    CCustomReportSetup setup;
    // Two ENDPAGE commands give three pages: the picture, a heading and all the themes, then a
    // page with a separator between two texts, then a last page that ends without a break of its
    // own.
    setup.ScriptText =
        QStringLiteral("IMAGE 100% \"%1\"\r\nEOL\r\nTEXT \"All the talks\"\r\nEOL\r\n"
                       "LOOP FROM Public Talk Titles NODATERANGE\r\nFIELD Theme\r\nEOL\r\n"
                       "END_LOOP\r\nENDPAGE\r\nTEXT \"Second page\"\r\nEOL\r\nSEPARATOR\r\n"
                       "TEXT \"Still the second\"\r\nEOL\r\nENDPAGE\r\nTEXT \"Last page\"\r\nEOL\r\n")
            .arg(picture);
    document.LoadCustomReport(&setup);
    // Stops here if the script caused a message, before the slow printing and conversion.
    ASSERT_TRUE(messages().requests().isEmpty());
    auto* parseView = dynamic_cast<CScriptParseView*>(document.GetParseView());
    ASSERT_NE(parseView, nullptr);
    ASSERT_EQ(core(document).GetPageCount(), 3);

    const QString printed = folder.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    // Draws through the same view that holds the loaded pages, while the Word export below works
    // from the core alone; the two paths meet again only in the comparison.
    ASSERT_TRUE(parseView->PrintTo(printer));
    const QString exported = folder.filePath(QStringLiteral("exported.DOC"));
    ExportCustomReportToWord(core(document), exported);
    // A folder of its own keeps the converted file apart from the printed PDF.
    const QDir converted(folder.filePath(QStringLiteral("converted")));
    ASSERT_TRUE(QDir().mkpath(converted.path()));
    const QString word = OfficeReadBack::ConvertToPdf(exported, converted.path());
    ASSERT_FALSE(word.isEmpty());

    // Both counts must hold before the pages are compared, since the loops and the footer text
    // below are built on three.
    ASSERT_EQ(OfficeReadBack::PdfPages(printed), 3);
    ASSERT_EQ(OfficeReadBack::PdfPages(word), 3);
    // Each page's words, in order, without the layout's spacing, up to the footer's page
    // number: the Word footer's date is a field, filled in when the document is read.
    const auto words = [](const QString& pdf, int page) {
        const QString text = OfficeReadBack::PdfPageText(pdf, page).simplified();
        const QString number = QStringLiteral("Page %1 of 3").arg(page);
        const qsizetype at = text.indexOf(number);
        return at < 0 ? text : text.left(at + number.size());
    };
    for (int page = 1; page <= 3; ++page) {
        const QString printedWords = words(printed, page);
        // Makes sure the cut took place: without it, two pages that both lack a footer number
        // could still compare equal.
        EXPECT_TRUE(printedWords.endsWith(QStringLiteral("Page %1 of 3").arg(page)))
            << printedWords.toStdString();
        EXPECT_EQ(printedWords.toStdString(), words(word, page).toStdString()) << "page " << page;
    }
    // The picture stands on the first page of both, and on no other.
    const auto pictures = [](const QString& pdf) {
        QProcess list;
        list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        list.waitForFinished(60000);
        QList<int> pages;
        const QStringList rows =
            QString::fromLocal8Bit(list.readAllStandardOutput()).split(QLatin1Char('\n'));
        // The first two lines of the listing are the column titles and a rule. In the rows after
        // them the page number is the first column, so a row starting with "1 0 image" gives 1.
        for (const QString& row : rows.mid(2))
            if (!row.trimmed().isEmpty())
                pages.append(row.simplified().section(QLatin1Char(' '), 0, 0).toInt());
        return pages;
    };
    EXPECT_EQ(pictures(printed), QList<int>{1});
    EXPECT_EQ(pictures(word), QList<int>{1});
    const QString first = words(printed, 1);
    // The space after 1 keeps 10 to 19 from matching. Finding both the first and the last theme
    // shows that the loop began and ended on this page.
    EXPECT_TRUE(first.contains(QStringLiteral("Theme number 1 ")) &&
                first.contains(QStringLiteral("Theme number 36")))
        << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Page 1 of 3"))) << first.toStdString();
    EXPECT_TRUE(words(printed, 3).contains(QStringLiteral("Last page")));
}
