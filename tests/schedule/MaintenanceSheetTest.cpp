/*
 * Runs the schedule commands of the main frame against a freshly built default database and checks
 * which dialogs they open, then tests the maintenance sheet on its own. SetUp builds and opens the
 * database and connects the real schedule dialogs to the services; a test passes these to
 * makeFrame before it sends a command. Sheets opened by a command are modal, so runCommand
 * inspects them from a timer and closes them, while the later tests create the sheet directly and
 * need no frame.
 */
#include "../frame/FrameFixture.h"
#include "AssignmentsDlg.h"
#include "CommandIds.h"
#include "CreateUnassignedDatesDlg.h"
#include "FrameScheduleDialogs.h"
#include "HomeAwayMaintPage.h"
#include "MaintenanceDlg.h"
#include "ModalDialogs.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

namespace {
// A page that refuses OK.
class RefusingPage : public CMFCPropertyPage {
public:
    RefusingPage() : CMFCPropertyPage(QStringLiteral("Refusing")) {}
    bool OnApply() override { return false; }
};

// The real frame with the real schedule dialogs on a default database.
class MaintenanceSheetTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        const QString path = QDir(tempDir()).filePath(QStringLiteral("Tessary.mdb"));
        QString error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // database that could not be built or opened.
        ASSERT_TRUE(CDefaultDatabaseBuilder::Build(app(), path, 0, error)) << error.toStdString();
        app().SetDatabasePath(path);
        ASSERT_TRUE(app().OpenDatabase());
        m_services.schedule = &m_dialogs;
    }
    void TearDown() override {
        // The frame goes first, while the database and the dialogs it was given are still there.
        m_frame.reset();
        app().CloseDatabase();
        FrameTest::TearDown();
    }
    // Runs the command and what it posts; the sheet it opens is handed to act, then closed.
    void runCommand(int id, const std::function<void(CMaintenanceDlg&)>& act) {
        bool acted = false;
        QTimer poll;
        poll.setInterval(5);
        // The timer keeps firing inside the modal loop of the sheet, where the code after
        // OnCommand cannot run yet.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* sheet = qobject_cast<CMaintenanceDlg*>(QApplication::activeModalWidget());
            if (!sheet || acted) return;
            // Set before act is called, because act may process events and let the timer fire
            // again for the same sheet.
            acted = true;
            act(*sheet);
            sheet->reject();
        });
        poll.start();
        frame().OnCommand(id);
        // A command may only post the message that opens the sheet. Up to 50 rounds deliver what
        // was posted, ending as soon as the sheet has been seen.
        for (int i = 0; i < 50 && !acted; ++i)
            processPosted();
        EXPECT_TRUE(acted);
    }

    CFrameServices m_services;
    CFrameScheduleDialogs m_dialogs;
};
} // namespace

TEST_F(MaintenanceSheetTest, EveryScheduleDialogIsOffered) {
    makeFrame(m_services);
    EXPECT_TRUE(frame().StateOf(Cmd::ID_MAINTENANCE_MAINTAIN_DATABASES).enabled);
    EXPECT_TRUE(frame().StateOf(Cmd::ID_BUTTON_STARTUP_MANAGE_CONGREGATIONS).enabled);
    EXPECT_TRUE(frame().StateOf(Cmd::ID_MAINTENANCE_ASSIGNMENTS).enabled);
    EXPECT_TRUE(frame().StateOf(Cmd::ID_MAINTENANCE_CREATEUNASSIGNEDDATEENTRIES).enabled);
    EXPECT_TRUE(frame().StateOf(Cmd::ID_MAINTENANCE_REARRANGEDATES).enabled);
}

// The default database has no brothers, so the command shows message 12075 and returns without a
// dialog to close.
TEST_F(MaintenanceSheetTest, AssignmentsWithoutBrothersSayWhyAndEnd) {
    makeFrame(m_services);
    frame().OnCommand(Cmd::ID_MAINTENANCE_ASSIGNMENTS);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 12075);
}

// A single brother with the reader duty is enough for the dialog to open instead of the message.
TEST_F(MaintenanceSheetTest, AssignmentsOpenTheirDialog) {
    app().GetDatabase()->ExecuteSQL(
        QStringLiteral("INSERT INTO [Brothers] ([BrotherName], [BrotherReader]) VALUES ('Ray', -1)"));
    makeFrame(m_services);
    bool shown = false;
    whenShown<CAssignmentsDlg>([&](CAssignmentsDlg& dialog) {
        shown = true;
        EXPECT_EQ(dialog.parentWidget(), &frame());
    });
    frame().OnCommand(Cmd::ID_MAINTENANCE_ASSIGNMENTS);
    EXPECT_TRUE(shown);
}

// The dialog is accepted as it comes up, so its own defaults decide the dates. With the clock on
// Sunday 10 March 2024 they give exactly one row, on that day, with talk 1000.
TEST_F(MaintenanceSheetTest, UnassignedDatesMakeThePlaceholders) {
    // A Sunday, the meeting day of a new installation.
    clock().set(QDateTime(QDate(2024, 3, 10), QTime(12, 0)));
    makeFrame(m_services);
    whenShown<CCreateUnassignedDatesDlg>([](CCreateUnassignedDatesDlg& dialog) { dialog.accept(); });
    frame().OnCommand(Cmd::ID_MAINTENANCE_CREATEUNASSIGNEDDATEENTRIES);
    EXPECT_EQ(rows("SELECT [Last Given], [Talk Number] FROM [Home Talks]"),
              QStringList({"2024-03-10 00:00:00|1000"}));
    EXPECT_TRUE(messages().requests().isEmpty());
}

// Both commands open the same sheet and differ in the page it starts on. The history must hold
// talks by the time the sheet is shown, as its pages share it.
TEST_F(MaintenanceSheetTest, ManageCongregationsOpensOnCongregationsThenTheSheetOnAwayHomeTalks) {
    makeFrame(m_services);
    runCommand(Cmd::ID_BUTTON_STARTUP_MANAGE_CONGREGATIONS, [](CMaintenanceDlg& sheet) {
        EXPECT_EQ(sheet.GetActiveIndex(), CMaintenanceDlg::CongregationsPage);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Database Maintenance"));
        EXPECT_EQ(sheet.GetPageCount(), 6);
        EXPECT_FALSE(sheet.ApplyButton()->isVisible());
        EXPECT_NE(sheet.GetTalkHistoryData()->GetTalkCount(), 0);
    });
    runCommand(Cmd::ID_MAINTENANCE_MAINTAIN_DATABASES, [](CMaintenanceDlg& sheet) {
        EXPECT_EQ(sheet.GetActiveIndex(), CMaintenanceDlg::HomeAwayPage);
        EXPECT_EQ(sheet.GetActivePage()->Caption(), QStringLiteral("Away/Home Talks"));
    });
}

TEST_F(MaintenanceSheetTest, ThePagesAreListedWithAnIconEachInANarrowBar) {
    // The caption is given as a string id here and as text in the tests below; both lead to the
    // same title.
    CMaintenanceDlg sheet(12005, nullptr, CMaintenanceDlg::JournalPage);
    sheet.show();
    auto* list = qobject_cast<QListWidget*>(sheet.NavigationControl());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->width(), CMaintenanceDlg::NavigationWidth);
    ASSERT_EQ(list->count(), 6);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Away/Home Talks"));
    // An icon does not report a size larger than its picture, so asking for 64 and getting 32
    // shows that the pictures are 32 pixels wide and high.
    for (int row = 0; row < list->count(); ++row)
        EXPECT_EQ(list->item(row)->icon().actualSize(QSize(64, 64)), QSize(32, 32)) << row;
    EXPECT_EQ(list->currentRow(), CMaintenanceDlg::JournalPage);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Database Maintenance"));
}

// The first sheet is enlarged by 120 by 80 and then cancelled, so the size must be kept even
// without OK. The inner block destroys it before the second sheet is created.
TEST_F(MaintenanceSheetTest, TheSheetReopensWhereItWasLeft) {
    QRect placed;
    {
        CMaintenanceDlg sheet(QStringLiteral("Database Maintenance"), nullptr, 0);
        sheet.show();
        sheet.setGeometry(sheet.geometry().adjusted(0, 0, 120, 80));
        placed = sheet.geometry();
        sheet.reject();
    }
    CMaintenanceDlg again(QStringLiteral("Database Maintenance"), nullptr, 0);
    again.show();
    EXPECT_EQ(again.size(), placed.size());
}

// The sheet's own pages have the indexes 0 to 5, so the added one is 6. It is visited and left
// again, because OK must bring it back to the front from another page when it refuses.
TEST_F(MaintenanceSheetTest, APageThatRefusesOkKeepsTheSheetOpenOnIt) {
    CMaintenanceDlg sheet(QStringLiteral("Database Maintenance"), nullptr, 0);
    auto* refusing = new RefusingPage;
    sheet.AddPage(refusing);
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(6));
    ASSERT_TRUE(sheet.SetActivePage(CMaintenanceDlg::CategoriesPage));
    sheet.accept();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.GetActivePage(), refusing);
}
