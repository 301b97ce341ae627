/*
 * Builds the program's dialogs one after another, shows each without a modal loop and compares the
 * size it asks for with the room left on a small desktop. Plain dialogs come from a table of
 * factories, while sheets with pages and windows that need helper objects get blocks of their own.
 * Whichever way a window is made, it ends in measure, which counts it and notes its name and size
 * if it is too large. Those notes are judged only at the end of the test, so one run can name
 * several offenders. The fixture enlarges the application font before the first window is built.
 */
#include "ReportsFixture.h"

#include "AboutDlg.h"
#include "AssignmentsDlg.h"
#include "AwayTalkEntryDlg.h"
#include "ChooseCongDlg.h"
#include "ConfirmTalkDlg.h"
#include "CongLinkDlg.h"
#include "CreateAssignmentDlg.h"
#include "CreateUnassignedDatesDlg.h"
#include "CustomReportFake.h"
#include "DBFindDlg.h"
#include "DatabasePassword.h"
#include "DatabasePasswordAdd.h"
#include "DatabasePasswordEdit.h"
#include "DatabasePasswordRemove.h"
#include "DatesWizardSheet.h"
#include "DuplicatesDlg.h"
#include "EditDlg.h"
#include "FolderBrowserDlg.h"
#include "GetNumberDlg.h"
#include "HTTPDownloadDlg.h"
#include "HomeTalkEntryDlg.h"
#include "ImportCongDlg.h"
#include "ImportCongSelectDlg.h"
#include "JournalEntryDlg.h"
#include "JournalOptionsDlg.h"
#include "LastGivenByDlg.h"
#include "MDBLanguageDlg.h"
#include "MFCPropertyPage.h"
#include "MaintenanceDlg.h"
#include "MemoOrderDlg.h"
#include "NewCongregationDlg.h"
#include "NewPublicTalkDlg.h"
#include "NewSpeakerEntryDlg.h"
#include "PopupDlg.h"
#include "ReportTypeDlg.h"
#include "ReportTypePage.h"
#include "RestoreMDBDlg.h"
#include "SelectFontDlg.h"
#include "SelectSpeakersDlg.h"
#include "SpeakerAvailabilityDlg.h"
#include "SplashDlg.h"
#include "TalkRequestListReportDlg.h"
#include "TaskDialog.h"
#include "TimeChangesDlg.h"
#include "TipDlg.h"
#include "UpdatePublicTalksDlg.h"
#include "WindowsDialog.h"
#include "WishListDlg.h"

#include <QApplication>
#include <QFont>
#include <QListWidget>
#include <QMdiArea>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {
// What a window has of a 1280 x 800 screen: the taskbar along the bottom and the
// window's own title bar take their share of the height.
constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 800;
constexpr int TaskbarHeight = 48;
constexpr int TitleBarHeight = 32;
// Works out at 1280 x 720, since 800 - 48 - 32 = 720.
constexpr QSize DialogRoom(ScreenWidth, ScreenHeight - TaskbarHeight - TitleBarHeight);
// The text size desktops commonly use, a little larger than the test platform's own.
constexpr int DesktopPointSize = 11;
} // namespace

// Every dialog, sheet and page the program opens fits that screen whole, OK and Cancel included.
class DialogSizesTest : public ReportsTest {
protected:
    // The platform font is saved before it is replaced, because QApplication::setFont acts on the
    // whole process and TearDown needs the old value. The larger font and the script view factory
    // are both in place before the test body builds a window.
    void SetUp() override {
        ReportsTest::SetUp();
        m_platformFont = QApplication::font();
        QFont desktop = m_platformFont;
        desktop.setPointSize(DesktopPointSize);
        QApplication::setFont(desktop);
        SetScriptViewFactory(&m_scriptViews);
        m_types = CReportTypeTable::Standard();
    }
    // Undoes SetUp in reverse. The factory pointer is cleared while m_scriptViews still exists, so
    // it is not left pointing at a destroyed member. Without the font reset, later tests in the
    // same process would be laid out at 11 points.
    void TearDown() override {
        SetScriptViewFactory(nullptr);
        QApplication::setFont(m_platformFont);
        ReportsTest::TearDown();
    }
    // The size the window asks for where it stands now.
    void measure(QWidget& window, const QString& name) {
        // Qt delivers layout requests as posted events, so a hint read straight after a show or a
        // page change could be out of date.
        processPosted();
        // expandedTo takes the larger value in each direction: a hint of 600 x 400 with a minimum
        // of 500 x 450 gives 600 x 450. A plain widget without a layout has a hint of -1 x -1, and
        // then the minimum size decides.
        const QSize wanted = window.sizeHint().expandedTo(window.minimumSize());
        ++m_measured;
        // Too much in one direction is enough: 1280 x 720 passes, 1280 x 721 is noted. Noting it
        // instead of failing here lets the remaining windows be measured.
        if (wanted.width() > DialogRoom.width() || wanted.height() > DialogRoom.height())
            m_tooLarge << QStringLiteral("%1: %2 x %3").arg(name).arg(wanted.width()).arg(wanted.height());
    }
    // Shown as its command shows it.
    void check(QWidget& window, const QString& name) {
        // show returns at once, where a modal exec would wait for somebody to close the window.
        window.show();
        measure(window, name);
        window.hide();
    }
    // Each page in turn.
    void checkSheet(CMFCPropertySheet& sheet, const QString& name) {
        sheet.show();
        // The page count is read again on each pass, so a sheet whose pages change while it is
        // being walked is still followed to its current end.
        for (int page = 0; page < sheet.GetPageCount(); ++page) {
            sheet.SetActivePage(page);
            // The whole sheet is measured, not the page by itself, so what surrounds the page
            // counts too. The caption in the name tells which page was active.
            measure(sheet, name + QStringLiteral(" / ") + sheet.GetPage(page)->Caption());
        }
        sheet.hide();
    }

    // SetUp passes on its address, so it has to outlive the windows of the test. As a fixture
    // member it does, since the test body's locals are gone before the fixture is destroyed.
    CustomReportFakeFactory m_scriptViews;
    QFont m_platformFont;
    QStringList m_tooLarge;
    // Counts calls of measure, so a sheet adds one for each page visited.
    int m_measured = 0;
};

TEST_F(DialogSizesTest, EveryDialogFitsA1280By800Screen) {
    addCongregation(QStringLiteral("North"), true);
    addSpeaker(QStringLiteral("North"), QStringLiteral("Adam Smith"));
    const QDateTime sunday(QDate(2024, 3, 17), QTime(0, 0));
    // Dialogs below get a pointer to this list, or a lambda holds a reference to it. It is
    // declared ahead of them and so is destroyed after them.
    QListWidget names;
    names.addItem(QStringLiteral("North"));

    // Factories rather than finished dialogs, so that a dialog is built only when its turn comes.
    // A lambda may return a pointer to its own dialog class, which std::function converts to the
    // QWidget pointer.
    const std::vector<std::pair<QString, std::function<std::unique_ptr<QWidget>()>>> dialogs = {
        {QStringLiteral("About"), [] { return std::make_unique<CAboutDlg>(); }},
        {QStringLiteral("Splash"), [] { return std::make_unique<CSplashDlg>(); }},
        {QStringLiteral("Message"),
         [] {
             MessageRequest request;
             request.text = QStringLiteral("A question");
             return std::make_unique<CTaskDialog>(request);
         }},
        {QStringLiteral("Database language"), [] { return std::make_unique<CMDBLanguageDlg>(); }},
        {QStringLiteral("Database password"),
         [this] { return std::make_unique<CDatabasePassword>(app().GetDatabasePasswordHost()); }},
        {QStringLiteral("Add password"),
         [this] { return std::make_unique<CDatabasePasswordAdd>(app().GetDatabasePasswordHost()); }},
        {QStringLiteral("Change password"),
         [this] { return std::make_unique<CDatabasePasswordEdit>(app().GetDatabasePasswordHost()); }},
        {QStringLiteral("Remove password"),
         [this] { return std::make_unique<CDatabasePasswordRemove>(app().GetDatabasePasswordHost()); }},
        {QStringLiteral("Select font"), [] { return std::make_unique<CSelectFontDlg>(); }},
        {QStringLiteral("Tip of the day"), [] { return std::make_unique<CTipDlg>(); }},
        {QStringLiteral("Memo order"), [] { return std::make_unique<CMemoOrderDlg>(); }},
        {QStringLiteral("Folder browser"),
         [] {
             return std::make_unique<CFolderBrowserDlg>(nullptr, QStringLiteral("Folder"), QString(), true);
         }},
        {QStringLiteral("Find"), [] { return std::make_unique<CDBFindDlg>(); }},
        {QStringLiteral("Edit"),
         [] {
             auto dialog = std::make_unique<CEditDlg>();
             // Settings like this one are made before the dialog leaves its factory, so they are
             // already in effect when check shows it.
             dialog->SetShowSecondField(true);
             return dialog;
         }},
        {QStringLiteral("Popup"), [] { return std::make_unique<CPopupDlg>(); }},
        {QStringLiteral("Get number"), [] { return std::make_unique<CGetNumberDlg>(); }},
        {QStringLiteral("Restore"), [this] { return std::make_unique<CRestoreMDBDlg>(app()); }},
        {QStringLiteral("Download"), [] { return std::make_unique<CHTTPDownloadDlg>(); }},
        {QStringLiteral("New congregation"), [] { return std::make_unique<CNewCongregationDlg>(); }},
        {QStringLiteral("Congregation link"), [] { return std::make_unique<CCongLinkDlg>(); }},
        {QStringLiteral("Import congregation"), [] { return std::make_unique<CImportCongDlg>(); }},
        {QStringLiteral("Import congregation as"),
         [&names] {
             auto dialog = std::make_unique<CImportCongSelectDlg>();
             dialog->SetCongregationName(QStringLiteral("South"));
             dialog->SetCongregationList(&names);
             return dialog;
         }},
        {QStringLiteral("Select speakers"),
         [&names] {
             auto dialog = std::make_unique<CSelectSpeakersDlg>();
             dialog->SetSpeakerList(&names);
             return dialog;
         }},
        {QStringLiteral("Speaker"),
         [] {
             auto dialog = std::make_unique<CNewSpeakerEntryDlg>();
             dialog->SetAwaySpeakerEnabled(true);
             return dialog;
         }},
        {QStringLiteral("Speaker availability"), [] { return std::make_unique<CSpeakerAvailabilityDlg>(); }},
        {QStringLiteral("Talk title"), [] { return std::make_unique<CNewPublicTalkDlg>(); }},
        {QStringLiteral("Update talk titles"), [] { return std::make_unique<CUpdatePublicTalksDlg>(); }},
        {QStringLiteral("Journal entry"), [] { return std::make_unique<CJournalEntryDlg>(); }},
        {QStringLiteral("Journal options"), [] { return std::make_unique<CJournalOptionsDlg>(); }},
        {QStringLiteral("Time changes"), [] { return std::make_unique<CTimeChangesDlg>(); }},
        {QStringLiteral("Home talk entry"),
         [sunday] {
             auto dialog = std::make_unique<CHomeTalkEntryDlg>();
             dialog->SetTalkDate(sunday);
             dialog->EnablePreviousNext(true, true);
             return dialog;
         }},
        {QStringLiteral("Away talk entry"),
         [sunday] {
             auto dialog = std::make_unique<CAwayTalkEntryDlg>();
             dialog->SetTalkDate(sunday);
             return dialog;
         }},
        {QStringLiteral("Duplicates"),
         [] {
             auto dialog = std::make_unique<CDuplicatesDlg>();
             // The second line starts with a tab, so the list is measured with an indented line as
             // well as a plain one.
             dialog->SetLines({QStringLiteral("first"), QStringLiteral("\tsecond")});
             return dialog;
         }},
        {QStringLiteral("Last given by"),
         [sunday] {
             auto dialog = std::make_unique<CLastGivenByDlg>();
             dialog->SetTalkNumber(QStringLiteral("12"));
             dialog->SetDate(sunday);
             return dialog;
         }},
        {QStringLiteral("Confirm talk"), [] { return std::make_unique<CConfirmTalkDlg>(); }},
        {QStringLiteral("Unassigned dates"), [] { return std::make_unique<CCreateUnassignedDatesDlg>(); }},
        {QStringLiteral("Create assignment"),
         [] {
             auto dialog = std::make_unique<CCreateAssignmentDlg>();
             dialog->SetSpeaker(QStringLiteral("Adam Smith"));
             dialog->SetCongregation(QStringLiteral("North"));
             dialog->SetTalk(12, QStringLiteral("Joy"));
             return dialog;
         }},
        {QStringLiteral("Assignments"), [] { return std::make_unique<CAssignmentsDlg>(); }},
        {QStringLiteral("Rearrange dates"),
         [] { return std::make_unique<CDatesWizardSheet>(QStringLiteral("Rearrange Dates")); }},
        {QStringLiteral("Talk request list report"),
         [] { return std::make_unique<CTalkRequestListReportDlg>(); }},
    };
    for (const auto& [name, make] : dialogs) {
        // The dialog is destroyed at the end of each pass, before the next factory runs, so no two
        // dialogs of the table exist together.
        std::unique_ptr<QWidget> dialog = make();
        check(*dialog, name);
    }

    {
        CChooseCongDlg choose;
        choose.SetCongregationList(&names);
        check(choose, QStringLiteral("Choose congregation"));
    }
    {
        // The dialog takes the area by reference, so the area is declared first and is destroyed
        // last.
        QMdiArea area;
        CWindowsDialog windows(area, nullptr);
        check(windows, QStringLiteral("Windows"));
    }
    {
        // The page named here does not limit the check: checkSheet starts at page 0 and goes
        // through them in order.
        CMaintenanceDlg sheet(12005, nullptr, CMaintenanceDlg::HomeAwayPage);
        checkSheet(sheet, QStringLiteral("Maintain Databases"));
    }
    // The create-report wizard with each report's setup page.
    {
        CReportTypeDlg sheet(app(), m_types);
        sheet.show();
        auto* types = sheet.TypePage()->findChild<QListWidget*>(QStringLiteral("reportTypes"));
        // The list is looked up by its object name, so renaming that object stops the test here,
        // before the pointer is used and before any sizes are judged.
        ASSERT_NE(types, nullptr);
        for (int row = 0; row < types->count(); ++row) {
            // checkSheet leaves the sheet on its last page, so the next report type is chosen only
            // after going back to the first.
            sheet.SetActivePage(0);
            types->setCurrentRow(row);
            // The pages are walked again for each report type, and the row's text heads the names
            // noted for them.
            checkSheet(sheet, types->item(row)->text());
        }
    }
    // The talk request list in both of its layouts.
    for (const int advanced : {0, 1}) {
        // Written before the dialog is constructed, so each pass builds a new one under its own
        // setting.
        app().SetNumberSetting(QStringLiteral("TalkWishList"), QStringLiteral("UseAdvancedMode"), advanced);
        // Declared before the list so that the list, its child, is destroyed first. The other way
        // round, the owner would try to delete a child that lives on the stack.
        QWidget owner;
        CWishListDlg list(app(), &owner);
        list.SetShowAllowed(true);
        check(list, QStringLiteral("Talk request list %1").arg(advanced));
    }

    // Guards against passing because little was measured. The table gives 40 measurements, the two
    // blocks after it 2 and the talk request list 2, so at least 16 must come from the pages of
    // the two sheets. A lower bound leaves room for more report types.
    EXPECT_GE(m_measured, 60);
    // Comparing with an empty list, not a count of zero, hands the noted names and sizes to the
    // failure message.
    EXPECT_EQ(m_tooLarge, QStringList());
}
