/*
 * Runs a real main frame whose reports come from the report template, and sends it commands by
 * number, such as New, Open, Save, Copy and Close. SetUp hands the template to the app, which owns
 * it, and gives the frame a plain pointer; the tests keep another in m_template to count and
 * inspect documents. Dialogs and message boxes take answers that must be pushed before the command
 * that asks. After a close, processPosted runs the posted work and deferred deletions before the
 * windows are counted.
 */
#include "ReportsFixture.h"

#include "ChildFrame.h"
#include "FrameServices.h"
#include "GridCtrl.h"
#include "LumevoView.h"
#include "MainFrame.h"
#include "MdiClientArea.h"
#include "ModalDialogs.h"
#include "ReportTemplate.h"
#include "ReportTypeDlg.h"
#include "ReportTypePage.h"
#include "TrayIcon.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>

namespace {
constexpr int FileNew = 57600, FileOpen = 57601, FileClose = 57602, FileSave = 57603, FilePrint = 57607,
              FilePrintPreview = 57609, EditCopy = 57634, CreateReport = 33147, TalkRequestList = 33035;

// Reports that no tray is available and ignores the other calls, so the frame can be built without
// touching the desktop's tray.
class ReportWindowsTray : public ITrayIcon {
public:
    void ShowBalloon(const QString&, const QString&, const QString&) override {}
    void Remove() override {}
    bool IsShown() const override { return false; }
    bool IsAvailable() const override { return false; }
    void SetEventHandler(std::function<void(int)>) override {}
};
} // namespace

// A real main frame with the report template as its reports.
class ReportWindowsTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        auto reports = std::make_unique<CReportTemplate>(app());
        // Taken before the move below, which hands ownership to the app; the pointer stays good
        // until TearDown clears the reports.
        m_template = reports.get();
        // Stands in for the real updater: it counts the calls and notes how many rows the first
        // report had at that moment, which is what shows the order of the update and the reload.
        m_template->SetStatisticsUpdater([this] {
            ++m_statistics;
            if (const CLumevoDoc* first = m_template->GetDocument(0))
                m_firstRowsAtStatistics = first->GetRowCount();
        });
        app().SetReportDocuments(std::move(reports));
        CFrameServices services;
        services.reports = m_template;
        m_frame = std::make_unique<CMainFrame>(app(), services, std::make_unique<ReportWindowsTray>());
        ASSERT_TRUE(m_frame->Create());
        m_frame->show();
    }
    void TearDown() override {
        // The frame goes first because it was given a pointer to the template that the next line
        // releases.
        m_frame.reset();
        app().SetReportDocuments(nullptr);
        ReportsTest::TearDown();
    }
    // New, and OK on the Hospitality List's setup page of the wizard.
    void newReport() {
        // Registered before the command, since New brings up the wizard and the handler has to
        // finish it. Page 1 is activated because OK is disabled on the type page.
        whenShown<CReportTypeDlg>([](CReportTypeDlg& sheet) {
            auto* types = sheet.TypePage()->findChild<QListWidget*>(QStringLiteral("reportTypes"));
            types->setCurrentItem(
                types->findItems(QStringLiteral("Hospitality List"), Qt::MatchExactly).value(0));
            sheet.SetActivePage(1);
            sheet.OkButton()->click();
        });
        m_frame->OnCommand(FileNew);
        processPosted();
    }
    QList<QMdiSubWindow*> windows() const { return m_frame->MdiArea()->subWindowList(); }

    CReportTemplate* m_template = nullptr;
    std::unique_ptr<CMainFrame> m_frame;
    int m_statistics = 0;
    int m_firstRowsAtStatistics = -1;
};

TEST_F(ReportWindowsTest, NewOpensTheReportInAWindowThatCloses) {
    addHospitality(QDate(2024, 3, 10), QStringLiteral("Ann"), QStringLiteral("North"), QStringLiteral("Tea"));
    EXPECT_TRUE(m_frame->StateOf(FileNew).enabled);
    EXPECT_TRUE(m_frame->StateOf(CreateReport).enabled);
    EXPECT_TRUE(m_frame->StateOf(FileOpen).enabled);
    EXPECT_TRUE(m_frame->StateOf(TalkRequestList).enabled);
    newReport();
    ASSERT_EQ(windows().size(), 1);
    EXPECT_EQ(windows().first()->windowTitle(), QStringLiteral("Hospitality List"));
    EXPECT_TRUE(m_frame->windowTitle().endsWith(QStringLiteral("[Hospitality List]")))
        << m_frame->windowTitle().toStdString();
    EXPECT_EQ(m_template->GetDocumentCount(), 1);
    m_frame->MdiArea()->setActiveSubWindow(windows().first());
    EXPECT_TRUE(m_frame->StateOf(FilePrint).enabled);
    EXPECT_TRUE(m_frame->StateOf(FilePrintPreview).enabled);
    EXPECT_TRUE(m_frame->StateOf(EditCopy).enabled);
    EXPECT_TRUE(m_frame->StateOf(FileSave).enabled);

    m_frame->OnCommand(EditCopy);
    // Cells are separated by tabs and a row ends with CR LF; the leading tab shows that another
    // column comes before the speaker.
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("\tAnn\tNorth\tTea\r\n")));

    // Not saved: the new report is dropped.
    messages().pushAnswer(IDNO);
    m_frame->OnCommand(FileClose);
    processPosted();
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("330953")});
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_EQ(m_template->GetDocumentCount(), 0);
}

TEST_F(ReportWindowsTest, AReportWithoutRowsLeavesNoWindow) {
    newReport();
    // Empty data costs one message, and the document made for the report is gone along with its
    // window.
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("12299")});
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_EQ(m_template->GetDocumentCount(), 0);
}

TEST_F(ReportWindowsTest, RefreshReloadsTheLiveReportsWithTheStatisticsInTheFirst) {
    addHospitality(QDate(2024, 3, 10), QStringLiteral("Ann"), QStringLiteral("North"));
    for (int i = 0; i < 3; ++i)
        newReport();
    ASSERT_EQ(m_template->GetDocumentCount(), 3);
    // With 1 off, the refresh reloads 0 and 2: they go from 1 row to 2, while 1 keeps its single
    // row.
    m_template->GetDocument(1)->SetLive(false);
    addHospitality(QDate(2024, 3, 11), QStringLiteral("Bob"), QStringLiteral("South"));
    m_statistics = 0;
    m_frame->RefreshReports();
    EXPECT_EQ(m_statistics, 1);
    // One row here, against two right after, proves that the statistics run before the first
    // report is reloaded.
    EXPECT_EQ(m_firstRowsAtStatistics, 1);
    EXPECT_EQ(m_template->GetDocument(0)->GetRowCount(), 2);
    EXPECT_EQ(m_template->GetDocument(1)->GetRowCount(), 1);
    EXPECT_EQ(m_template->GetDocument(2)->GetRowCount(), 2);
    auto* view = dynamic_cast<CLumevoView*>(m_template->GetDocument(2)->Views().value(0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Grid()->GetRowCount(), 2);

    m_template->GetDocument(0)->SetLive(false);
    m_template->GetDocument(1)->SetLive(true);
    m_statistics = 0;
    m_frame->RefreshReports();
    // The statistics depend on the first document being live: 1 is reloaded, yet the updater does
    // not run.
    EXPECT_EQ(m_statistics, 0);
    EXPECT_EQ(m_template->GetDocument(1)->GetRowCount(), 2);
}

namespace {
constexpr int ReportWindowsSaveAs = 57604, ReportWindowsRecentFirst = 57616;
}

TEST_F(ReportWindowsTest, ASavedReportHasFixedContentsAndOpensAgainFromTheRecentFiles) {
    addHospitality(QDate(2024, 3, 10), QStringLiteral("Ann"), QStringLiteral("North"));
    newReport();
    ASSERT_EQ(windows().size(), 1);
    m_frame->MdiArea()->setActiveSubWindow(windows().first());
    const QString file = QDir(tempDir()).filePath(QStringLiteral("saved.zvd"));
    // One answer is enough for both saves: Save As asks for the path, and the later Save reuses
    // it, so the request count stays at 1.
    fileDialogs().pushAnswer(file);
    m_frame->OnCommand(ReportWindowsSaveAs);
    const QString fixedTitle = file + QStringLiteral(" [Fixed Contents]");
    EXPECT_EQ(windows().first()->windowTitle(), fixedTitle);
    m_frame->OnCommand(FileSave);
    EXPECT_EQ(windows().first()->windowTitle(), fixedTitle);
    EXPECT_EQ(fileDialogs().requests().size(), 1);

    addHospitality(QDate(2024, 3, 11), QStringLiteral("Bob"), QStringLiteral("South"));
    m_frame->RefreshReports();
    // A saved report keeps the rows it was saved with; the second talk in the database does not
    // reach it.
    EXPECT_EQ(m_template->GetDocument(0)->GetRowCount(), 1);

    ASSERT_EQ(app().GetRecentFileList().Files().value(0), file);
    EXPECT_TRUE(m_frame->StateOf(ReportWindowsRecentFirst).enabled);
    m_frame->OnCommand(ReportWindowsRecentFirst);
    processPosted();
    ASSERT_EQ(windows().size(), 2);
    EXPECT_EQ(m_template->GetDocument(1)->GetRowCount(), 1);
    EXPECT_EQ(m_template->GetDocument(1)->GetTitle(), fixedTitle);
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(ReportWindowsTest, OpenAndDropOpenReportFilesAndADamagedOneLeavesTheRecentFiles) {
    addHospitality(QDate(2024, 3, 10), QStringLiteral("Ann"), QStringLiteral("North"));
    newReport();
    const QString file = QDir(tempDir()).filePath(QStringLiteral("opened.zvd"));
    ASSERT_TRUE(m_template->GetDocument(0)->OnSaveDocument(file));

    fileDialogs().pushAnswer(file);
    m_frame->OnCommand(FileOpen);
    ASSERT_EQ(fileDialogs().requests().size(), 1);
    EXPECT_EQ(fileDialogs().requests()[0].kind, FileDialogRequest::Open);
    EXPECT_TRUE(fileDialogs().requests()[0].filter.contains(QStringLiteral("*.zvd")));
    EXPECT_EQ(m_template->GetDocumentCount(), 2);
    EXPECT_TRUE(m_frame->OpenDroppedFiles({file}));
    EXPECT_EQ(m_template->GetDocumentCount(), 3);

    writeAll(file, QByteArray("damaged"));
    // The file is still first among the recent ones but can no longer be read as a report: one
    // message, no new document, and its entry is removed.
    m_frame->OnCommand(ReportWindowsRecentFirst);
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("330954")});
    EXPECT_EQ(m_template->GetDocumentCount(), 3);
    EXPECT_FALSE(app().GetRecentFileList().Files().contains(file));
}

TEST_F(ReportWindowsTest, TheCloseBoxAsksAboutAModifiedReportOnlyWhileAskingIsOn) {
    addHospitality(QDate(2024, 3, 10), QStringLiteral("Ann"), QStringLiteral("North"));
    newReport();
    ASSERT_EQ(windows().size(), 1);
    messages().pushAnswer(IDCANCEL);
    EXPECT_FALSE(windows().first()->close());
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("330953")});
    EXPECT_EQ(windows().size(), 1);

    // With asking off the modified report closes without a question, so the message count stays at
    // the 1 from the cancelled close.
    app().SetAskBeforeSave(false);
    EXPECT_TRUE(windows().first()->close());
    processPosted();
    app().SetAskBeforeSave(true);
    EXPECT_EQ(messageIds().size(), 1);
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_EQ(m_template->GetDocumentCount(), 0);
}

TEST_F(ReportWindowsTest, ClosingTheFrameAsksAboutEachModifiedReportAndCancelKeepsItOpen) {
    addHospitality(QDate(2024, 3, 10), QStringLiteral("Ann"), QStringLiteral("North"));
    newReport();
    newReport();
    // The answers go to the two reports in turn. Cancel on the second keeps both windows, even the
    // one answered No, so no window may be closed before both reports have been asked about.
    messages().pushAnswer(IDNO);
    messages().pushAnswer(IDCANCEL);
    EXPECT_FALSE(m_frame->close());
    EXPECT_EQ(messageIds(), (QStringList{QStringLiteral("330953"), QStringLiteral("330953")}));
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(windows().size(), 2);
}
