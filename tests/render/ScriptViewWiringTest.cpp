#include "Archive.h"
#include "ChildFrame.h"
#include "CustomReportSetup.h"
#include "DefaultDatabaseBuilder.h"
#include "LumevoDoc.h"
#include "LumevoView.h"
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
    ASSERT_EQ(found.size(), 1);
    // A picture of the custom report's setup page, for people to look at.
    wizard.show();
    QApplication::processEvents();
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
        list.back()->SetEndPage();
    }
    parseView->RecalcPageLayout();

    auto* view = new CLumevoView(document);
    auto* frame = new CChildFrame(view, &document);
    view->OnInitialUpdate();
    frame->resize(800, 600);
    frame->show();
    EXPECT_EQ(view->findChild<CScriptParseView*>(), parseView);
    EXPECT_TRUE(parseView->isVisible());
    EXPECT_EQ(parseView->GetRenderView()->Core().GetPageCount(), 2);

    ICommandTarget* target = frame->CommandTarget();
    EXPECT_EQ(target->IsCommandEnabled(32776), std::optional<bool>(false));
    EXPECT_EQ(target->IsCommandEnabled(57609), std::optional<bool>(true));
    EXPECT_TRUE(target->OnCommand(57634));
    EXPECT_EQ(CLumevoApp::GetClipboardText(), QStringLiteral("One\r\nTwo\r\n"));
    int previewed = 0;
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
    CChildFrame frame(view, &opened);
    view->OnInitialUpdate();
    frame.resize(800, 600);
    frame.show();
    EXPECT_EQ(parseView->GetRenderView()->Core().ExecutedList().size(), 6);
    EXPECT_EQ(parseView->GetRenderView()->Core().GetPageCount(), 2);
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
    document.LoadCustomReport(&setup);
    auto* parseView = dynamic_cast<CScriptParseView*>(document.GetParseView());
    ASSERT_NE(parseView, nullptr);
    EXPECT_EQ(parseView->GetRenderView()->Core().GetPageCount(), 1);
    EXPECT_TRUE(document.OnCommand(57634));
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
    EXPECT_EQ(executed.front()->m_nSize, 100);
    EXPECT_TRUE(document.OnCommand(57634));
    const QString stops = QString::number(core(document).NumTabStops);
    EXPECT_NE(stops, QStringLiteral("0"));
    EXPECT_TRUE(CLumevoApp::GetClipboardText().endsWith(stops + QStringLiteral("\r\n")))
        << CLumevoApp::GetClipboardText().toStdString();
}

TEST_F(ScriptViewWiringTest, AScriptThatIncludesItselfPrintsOnceOnLoadAndRefresh) {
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
    for (const char* run : {"load", "refresh"}) {
        document.LoadCustomReport(&setup);
        EXPECT_TRUE(document.OnCommand(57634));
        EXPECT_EQ(CLumevoApp::GetClipboardText(), QStringLiteral("Once\r\n")) << run;
    }
    EXPECT_TRUE(messages().requests().isEmpty());
}
