/*
 * Drives the talk request list window inside a real main frame over a small database and checks
 * its controls, tree, settings and exported HTML page. SetUp fills the tables before the window
 * exists. start() or startShown() then writes the start-up setting, builds the report documents
 * and the frame, and fetches the window from the frame. Tests find controls by object name, and
 * modal dialogs and menus are answered by callbacks queued before the blocking call. The page
 * tests add helpers that shorten the list to two talks and read the exported file back as bytes or
 * as XML.
 */
#include "ReportsFixture.h"
#include "Screenshot.h"

#include "CreateAssignmentDlg.h"
#include "FrameServices.h"
#include "MainFrame.h"
#include "ModalDialogs.h"
#include "MyHtmlView.h"
#include "ReportTemplate.h"
#include "ReportTypeDlg.h"
#include "ReportTypePage.h"
#include "TalkRequestListReportDlg.h"
#include "TrayIcon.h"
#include "WishListDlg.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <QXmlStreamReader>

namespace {
// The tests send this id through OnCommand to show or hide the list, and read its enabled and
// checked state through StateOf.
constexpr int WishListToggleCommand = 33035;
// Sent through OnCommand, this id opens the report type sheet, from which a test creates a report
// document.
constexpr int WishListFileNew = 57600;

// A tray icon that does nothing and reports itself unavailable, so the frame can be built without
// a system tray. The event handler is dropped, so no tray event reaches the frame.
class WishListTray : public ITrayIcon {
public:
    void ShowBalloon(const QString&, const QString&, const QString&) override {}
    void Remove() override {}
    bool IsShown() const override { return false; }
    bool IsAvailable() const override { return false; }
    void SetEventHandler(std::function<void(int)>) override {}
};
} // namespace

// The talk request list in a real main frame over a few talks and speakers.
class WishListDlgTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // Clears the talks numbered below 1000 so that the three added below are the only ordinary
        // ones; talk 1000 stays.
        exec(QStringLiteral("DELETE FROM [Public Talk Titles] WHERE [Talk Number] < 1000"));
        // Talk 1000 gets a date older than the cut-offs most tests use. When the limit is raised
        // to 1000, neither date nor limit keeps it out of the list, so its absence there shows
        // that the number itself is passed over.
        exec(QStringLiteral("UPDATE [Public Talk Titles] SET [Last Heared]=? WHERE [Talk Number]=1000"),
             {QDate(2001, 1, 1)});
        // The dates all lie before 2020-01-01, the cut-off set by startShown(), and after
        // 1990-01-01, the cut-off that one page test uses to empty the list.
        addTalk(11, QStringLiteral("Eleven"), QDate(2010, 1, 1));
        addTalk(12, QStringLiteral("Theme"), QDate(2012, 5, 1));
        addTalk(13, QStringLiteral("Thirteen"), QDate(2015, 1, 1));
        addCongregation(QStringLiteral("North"));
        addCongregation(QStringLiteral("South"));
        addSpeaker(QStringLiteral("North"), QStringLiteral("Smith"));
        addSpeaker(QStringLiteral("North"), QStringLiteral("Adams"));
        addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Smith"), 12);
        addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Adams"), 12);
        // Both North speakers give talk 12, but Adams is flagged unavailable, so one talk covers
        // the speaker who gets a menu and the one who does not.
        exec(QStringLiteral("UPDATE [Congregation Speakers] SET [notavail]=-1 WHERE [Speaker]='Adams'"));
        // Same date and number as talk 12 above. This gives talk 12 a history entry, by a speaker
        // who is not among those offered for it.
        addHomeTalk(QDate(2012, 5, 1), QStringLiteral("South"), QStringLiteral("Jones"), 12);
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("Duplicate"), 0);
        const QDir styles(QDir(app().GetWorkingFolder()).filePath(QStringLiteral("CSS/Talk Request List")));
        QDir().mkpath(styles.path());
        // Empty files are enough to give the style sheet box its entries. Tests that depend on the
        // contents overwrite, replace or remove them before the window starts.
        for (const char* name : {"Colour.CSS", "Simple.CSS"}) {
            QFile file(styles.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    void TearDown() override {
        // The frame goes first because its services hold a plain pointer to the report documents,
        // which the next line releases. Both must be gone before the base fixture takes down what
        // they use.
        m_frame.reset();
        app().SetReportDocuments(nullptr);
        ReportsTest::TearDown();
    }
    // The number doubles as a choice in the limit box, so adding a talk also adds a possible
    // limit.
    void addTalk(int number, const QString& theme, const QDate& heard) {
        exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Last Heared], "
                            "[Category]) VALUES (?, ?, ?, 'NS')"),
             {number, theme, heard});
    }
    // Builds the frame and the list. showWindow goes into the setting that decides whether the
    // list appears at start-up; showFrame=false leaves the frame hidden so a test can show it
    // later. It can run again in one test once m_frame has been reset.
    void start(int showWindow = 1, bool showFrame = true) {
        // Must be written before the frame is created, because the list takes its initial
        // visibility from this setting.
        app().SetNumberSetting(QStringLiteral("TalkWishList"), QStringLiteral("ShowWindow"), showWindow);
        auto reports = std::make_unique<CReportTemplate>(app());
        // The plain pointer is kept before ownership moves to the application, so tests can still
        // reach the documents.
        m_template = reports.get();
        // Counts the statistics updates, so a test can prove that one action causes exactly one.
        m_template->SetStatisticsUpdater([this] { ++m_statistics; });
        app().SetReportDocuments(std::move(reports));
        CFrameServices services;
        services.reports = m_template;
        m_frame = std::make_unique<CMainFrame>(app(), services, std::make_unique<WishListTray>());
        ASSERT_TRUE(m_frame->Create());
        if (showFrame) m_frame->show();
        // Lets work queued during creation finish before the window is fetched and inspected.
        processPosted();
        m_window = qobject_cast<CWishListDlg*>(m_frame->TalkRequestWindow());
        ASSERT_NE(m_window, nullptr);
    }
    // Shown, with the wide criteria the tests use.
    void startShown() {
        // With limit 1000 and cut-off 2020-01-01, talks 11, 12 and 13 are all listed; the start-up
        // limit of 11 would leave just the first.
        start(1);
        ASSERT_TRUE(m_window->isVisible());
        combo("talkLimit")->setCurrentText(QStringLiteral("1000"));
        m_window->findChild<QDateEdit*>(QStringLiteral("notHeardSince"))->setDate(QDate(2020, 1, 1));
    }
    // The type defaults to QComboBox because most lookups are for boxes; other controls name
    // theirs. A wrong name or type gives null.
    template <typename T = QComboBox> T* combo(const char* name) const {
        return m_window->findChild<T*>(QString::fromLatin1(name));
    }
    QTreeWidget* tree() const { return m_window->findChild<QTreeWidget*>(QStringLiteral("talkRequestTree")); }
    // Reads one level below the first top-level item, which is where the talks sit; speakers and
    // history lie deeper and are left out. A tree without a root gives an empty list.
    QStringList talkTexts() const {
        QStringList texts;
        QTreeWidgetItem* root = tree()->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i)
            texts << root->child(i)->text(0);
        return texts;
    }
    // Searches the whole tree for the exact text and gives the first match, or null if there is
    // none. A speaker listed under several talks is therefore found under the first of them.
    QTreeWidgetItem* find(const QString& text) const {
        const QList<QTreeWidgetItem*> items = tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return items.value(0);
    }
    // Gives a viewport point on the item's text: past the icon and 6 pixels further, at
    // mid-height. Scrolling comes first because the item's rectangle is relative to the visible
    // part of the tree.
    QPoint labelPoint(QTreeWidgetItem* item) const {
        tree()->scrollToItem(item);
        const QRect rect = tree()->visualItemRect(item);
        return QPoint(rect.left() + tree()->iconSize().width() + 6, rect.center().y());
    }

    // Owned by the application's report documents; stale after SetReportDocuments(nullptr).
    CReportTemplate* m_template = nullptr;
    std::unique_ptr<CMainFrame> m_frame;
    // Belongs to the frame: resetting m_frame leaves this pointer stale until start() sets it
    // again.
    CWishListDlg* m_window = nullptr;
    int m_statistics = 0;
};

// SetUp leaves the list's own settings unwritten and start() writes just ShowWindow, so the values
// checked here are the built-in defaults.
TEST_F(WishListDlgTest, FirstStartTakesTheDefaults) {
    start();
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_frame->StateOf(WishListToggleCommand).enabled);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Talk Request List"));
    EXPECT_EQ(combo("talkLimit")->currentText(), QStringLiteral("11"));
    // 1825 days is five years of 365 days, counted back from the fixture's today().
    EXPECT_EQ(combo<QDateEdit>("notHeardSince")->date(), today().addDays(-1825));
    EXPECT_EQ(combo<QDateEdit>("notHeardSince")->displayFormat(), QStringLiteral("MMMM dd yyyy"));
    EXPECT_EQ(combo("congregationFilter")->currentText(), QStringLiteral("<No filter>"));
    // Three entries: "<No filter>", North and South.
    EXPECT_EQ(combo("congregationFilter")->count(), 3);
    EXPECT_EQ(combo("filterKind")->currentIndex(), 0);
    EXPECT_FALSE(combo("filterValue")->isEnabled());
    EXPECT_EQ(combo("talkSortField")->currentText(), QStringLiteral("Talk Number"));
    EXPECT_EQ(combo("talkSortOrder")->currentText(), QStringLiteral("Ascending"));
    EXPECT_EQ(combo("speakerSortField")->currentText(), QStringLiteral("Speaker"));
    EXPECT_EQ(combo("speakerSortOrder")->currentText(), QStringLiteral("Ascending"));
    EXPECT_TRUE(combo<QCheckBox>("includeHistory")->isChecked());
    EXPECT_FALSE(combo<QCheckBox>("advancedMode")->isChecked());
    EXPECT_FALSE(combo<QGroupBox>("talkSortGroup")->isVisible());
    // isVisibleTo asks whether the box itself is hidden, whatever the state of the window around
    // it.
    EXPECT_FALSE(combo("styleSheet")->isVisibleTo(m_window));
    EXPECT_EQ(combo("styleSheet")->currentText(), QStringLiteral("Simple.CSS"));
    EXPECT_TRUE(m_window->findChild<QPushButton*>(QStringLiteral("reportButton"))->isEnabled());
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), QStringLiteral("Talk request details"));
    EXPECT_TRUE(tree()->topLevelItem(0)->isExpanded());
    // The default limit of 11 shuts out talks 12 and 13, although their dates are old as well.
    EXPECT_EQ(talkTexts(), QStringList{QStringLiteral("Talk # 11 Eleven")});
}

// Showing needs permission, which IsShowAllowed reports. The toggle command grants it together
// with showing the window and withdraws it together with hiding.
TEST_F(WishListDlgTest, HiddenAtStartTheCommandShowsIt) {
    start(0);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_FALSE(m_window->IsShowAllowed());
    // Not allowed: a request to show it is ignored.
    m_window->show();
    EXPECT_FALSE(m_window->isVisible());
    // The command goes through where the plain show() above did not, because it first lifts the
    // ban.
    m_frame->OnCommand(WishListToggleCommand);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_frame->StateOf(WishListToggleCommand).checked);
    m_frame->OnCommand(WishListToggleCommand);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_FALSE(m_window->IsShowAllowed());
}

TEST_F(WishListDlgTest, EnterAndEscapeDoNothingTheCloseBoxHides) {
    startShown();
    const QStringList before = talkTexts();
    // A dialog would normally accept on Return and reject on Escape; here either would make the
    // list vanish while the user works in it.
    QTest::keyClick(m_window, Qt::Key_Return);
    QTest::keyClick(m_window, Qt::Key_Escape);
    // Sent to the tree as well, since a key press the tree does not use travels up to the dialog.
    QTest::keyClick(tree(), Qt::Key_Escape);
    processPosted();
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(talkTexts(), before);
    m_window->close();
    processPosted();
    EXPECT_FALSE(m_window->isVisible());
    // The same object is still there: closing hides the window and does not destroy it.
    EXPECT_EQ(m_frame->TalkRequestWindow(), m_window);
    // Unlike the toggle command, the close box leaves the permission to show in place.
    EXPECT_TRUE(m_window->IsShowAllowed());
}

TEST_F(WishListDlgTest, AdvancedTwiceRestoresTheLayout) {
    startShown();
    // The layout must have settled before its geometry is recorded, or the comparison at the end
    // would be against provisional sizes.
    QCoreApplication::processEvents();
    const QRect treeBefore = tree()->geometry();
    const QRect detailsBefore = combo<QGroupBox>("detailsGroup")->geometry();
    auto* advanced = combo<QCheckBox>("advancedMode");
    advanced->click();
    processPosted();
    EXPECT_TRUE(combo<QGroupBox>("talkSortGroup")->isVisible());
    EXPECT_TRUE(combo("styleSheet")->isVisible());
    // The details group has to move down to make room for the sort controls; without this check
    // the final comparison could pass even if nothing had ever moved.
    EXPECT_GT(combo<QGroupBox>("detailsGroup")->geometry().top(), detailsBefore.top());
    advanced->click();
    processPosted();
    EXPECT_FALSE(combo<QGroupBox>("talkSortGroup")->isVisible());
    EXPECT_EQ(tree()->geometry(), treeBefore);
    EXPECT_EQ(combo<QGroupBox>("detailsGroup")->geometry(), detailsBefore);
}

// The boundary is today: tomorrow raises message 12542 and the box returns to its previous date,
// while today itself is accepted.
TEST_F(WishListDlgTest, AFutureDateIsRefused) {
    startShown();
    auto* date = combo<QDateEdit>("notHeardSince");
    date->setDate(today().addDays(1));
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("12542")});
    EXPECT_EQ(date->date(), QDate(2020, 1, 1));
    date->setDate(today());
    // Still one message, so neither putting the old date back nor choosing today raised another.
    EXPECT_EQ(messageIds().size(), 1);
    EXPECT_EQ(date->date(), today());
}

TEST_F(WishListDlgTest, TheFiltersFollowTheCongregation) {
    startShown();
    EXPECT_EQ(talkTexts(), (QStringList{QStringLiteral("Talk # 11 Eleven"), QStringLiteral("Talk # 12 Theme"),
                                        QStringLiteral("Talk # 13 Thirteen")}));
    // The speaker filter without a congregation has nobody to list.
    combo("filterKind")->setCurrentIndex(2);
    EXPECT_FALSE(combo("filterValue")->isEnabled());
    EXPECT_EQ(combo("filterValue")->count(), 0);
    EXPECT_EQ(talkTexts().size(), 3);
    // North's two speakers both give talk 12 alone. The value box fills and starts at Adams, the
    // first by name, which cuts the list from three talks to one.
    combo("congregationFilter")->setCurrentText(QStringLiteral("North"));
    EXPECT_TRUE(combo("filterValue")->isEnabled());
    EXPECT_EQ(combo("filterValue")->currentText(), QStringLiteral("Adams"));
    EXPECT_EQ(talkTexts(), QStringList{QStringLiteral("Talk # 12 Theme")});
    // "<No filter>" with the speaker filter on: the filter kind falls back.
    combo("congregationFilter")->setCurrentIndex(0);
    EXPECT_EQ(combo("filterKind")->currentIndex(), 0);
    EXPECT_FALSE(combo("filterValue")->isEnabled());
    EXPECT_EQ(talkTexts().size(), 3);
    // Kind 1 does not depend on a congregation: its values are offered even with "<No filter>"
    // chosen.
    combo("filterKind")->setCurrentIndex(1);
    EXPECT_TRUE(combo("filterValue")->isEnabled());
    EXPECT_FALSE(combo("filterValue")->currentText().isEmpty());
}

TEST_F(WishListDlgTest, RefreshDropsWhatNoLongerExistsAndTheSettingsAreWrittenAtTheEnd) {
    startShown();
    // The limit and the congregation are set to entries that are about to be deleted, so the
    // refresh has to find replacements for both.
    combo("talkLimit")->setCurrentText(QStringLiteral("13"));
    combo("congregationFilter")->setCurrentText(QStringLiteral("North"));
    combo("talkSortOrder")->setCurrentIndex(1);
    exec(QStringLiteral("DELETE FROM [Congregations] WHERE [Congregations]='North'"));
    exec(QStringLiteral("DELETE FROM [Public Talk Titles] WHERE [Talk Number]=13"));
    // The rows were deleted behind the window's back; this call makes it reload its boxes and its
    // tree.
    m_frame->RefreshReports();
    EXPECT_EQ(combo("congregationFilter")->currentText(), QStringLiteral("<No filter>"));
    // "<No filter>" and South remain.
    EXPECT_EQ(combo("congregationFilter")->count(), 2);
    // With 13 gone the limit moves to 1000, the largest number left, rather than to the nearest
    // one.
    EXPECT_EQ(combo("talkLimit")->currentText(), QStringLiteral("1000"));
    // Descending: the placeholder 1000 within the limit is no talk to ask for.
    EXPECT_EQ(talkTexts().first(), QStringLiteral("Talk # 12 Theme"));
    const QString temp = m_window->TempFilePath();
    EXPECT_TRUE(QFile::exists(temp));
    // Destroying the frame destroys the list, which writes its settings and removes its temporary
    // file on the way out.
    m_frame.reset();
    EXPECT_FALSE(QFile::exists(temp));
    const QString section = QStringLiteral("TalkWishList");
    EXPECT_EQ(app().GetStringSetting(section, QStringLiteral("TalkLimit"), QString()),
              QStringLiteral("1000"));
    // The same key holds "1000" as text and 2020-01-01 as a date, so the two kinds of setting are
    // stored apart and do not overwrite each other.
    EXPECT_EQ(app().GetDateSetting(section, QStringLiteral("TalkLimit"), QDate()), QDate(2020, 1, 1));
    EXPECT_EQ(app().GetStringSetting(section, QStringLiteral("TalkFilter"), QString()),
              QStringLiteral("<No filter>"));
    // The fallback of -5 is a value the window does not write, so a missing setting fails the test
    // instead of passing as a default.
    EXPECT_EQ(app().GetNumberSetting(section, QStringLiteral("TalkSortOrder"), -5), 1);
    EXPECT_EQ(app().GetNumberSetting(section, QStringLiteral("UseAdvancedMode"), -5), 0);
    EXPECT_EQ(app().GetNumberSetting(section, QStringLiteral("ShowWindow"), -5), 1);
}

TEST_F(WishListDlgTest, OnlyAnAvailableSpeakerHasAMenu) {
    startShown();
    // The items must be expanded for their labels to have a place on screen that can be hit.
    m_window->ExpandAllItems(true);
    for (const QString& text :
         {QStringLiteral("Talk # 12 Theme"), QStringLiteral("Available speakers who give this public talk"),
          QStringLiteral("Talk History"), QStringLiteral("Adams - North (Currently not available)")}) {
        QTreeWidgetItem* item = find(text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        QMenu menu;
        // Null means no menu: a talk, the two headings and an unavailable speaker are all turned
        // away.
        EXPECT_EQ(m_window->BuildSpeakerMenu(menu, labelPoint(item)), nullptr) << text.toStdString();
    }
    // The third child of a talk holds its history, after the last date and the speakers; its first
    // entry is the talk Jones gave.
    QTreeWidgetItem* history = find(QStringLiteral("Talk # 12 Theme"))->child(2)->child(0);
    ASSERT_NE(history, nullptr);
    QMenu none;
    EXPECT_EQ(m_window->BuildSpeakerMenu(none, labelPoint(history)), nullptr);

    // Two weeks ahead, this is Smith's one coming assignment, so the submenu must have exactly one
    // line.
    addHomeTalk(today().addDays(14), QStringLiteral("North"), QStringLiteral("Smith"), 11);
    QTreeWidgetItem* smith = find(QStringLiteral("Smith - North"));
    ASSERT_NE(smith, nullptr);
    // Off to the right of the text is no hit.
    QMenu beside;
    EXPECT_EQ(
        m_window->BuildSpeakerMenu(beside, QPoint(tree()->viewport()->width() - 2, labelPoint(smith).y())),
        nullptr);
    QStringList shown;
    bool createEnabled = false;
    // Queued before the right click, because the menu runs its own event loop and the call does
    // not return until the menu closes. The callback runs inside that loop.
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return;
        // Action 0 creates an assignment and action 2 holds the submenu of assignments the speaker
        // already has.
        createEnabled = popup->actions().value(0)->isEnabled();
        for (QAction* action : popup->actions().value(2)->menu()->actions())
            shown << action->text();
        // A listed assignment does nothing.
        popup->actions().value(2)->menu()->actions().value(0)->trigger();
        popup->close();
    });
    m_window->OnTreeRightClick(labelPoint(smith));
    processPosted();
    EXPECT_TRUE(createEnabled);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Talk # 11 Eleven"))) << shown.first().toStdString();
    // The right click also selects the speaker, which matters because OnCreateAssignment takes its
    // proposal from the current item.
    EXPECT_EQ(tree()->currentItem(), smith);
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(WishListDlgTest, CreateAssignmentRefreshesTheReportsAndTheListOnce) {
    startShown();
    // Gives the hospitality report one row to show, which is counted again after the refresh.
    addHospitality(today(), QStringLiteral("Ann"), QStringLiteral("East"));
    // The answer is registered before the command, since the command opens the sheet modally and
    // blocks until it is closed.
    whenShown<CReportTypeDlg>([](CReportTypeDlg& sheet) {
        auto* types = sheet.TypePage()->findChild<QListWidget*>(QStringLiteral("reportTypes"));
        types->setCurrentItem(
            types->findItems(QStringLiteral("Hospitality List"), Qt::MatchExactly).value(0));
        sheet.SetActivePage(1);
        sheet.OkButton()->click();
    });
    m_frame->OnCommand(WishListFileNew);
    processPosted();
    // An open document is needed, otherwise there would be no report for the new assignment to
    // refresh.
    ASSERT_EQ(m_template->GetDocumentCount(), 1);
    m_window->ExpandAllItems(true);
    QTreeWidgetItem* smith = find(QStringLiteral("Smith - North"));
    ASSERT_NE(smith, nullptr);
    // The proposal is read from the current item: speaker and congregation from the item itself,
    // the talk from the branch it stands in.
    tree()->setCurrentItem(smith);
    // Counts rebuilds of the tree. A row inserted under an invalid parent is a new root, so one
    // rebuild adds one, however many talks and speakers are inserted below it.
    int builds = 0;
    QObject::connect(tree()->model(), &QAbstractItemModel::rowsInserted, m_window,
                     [&builds](const QModelIndex& parent) { builds += parent.isValid() ? 0 : 1; });

    // Cancel changes nothing.
    QString talk;
    whenShown<CCreateAssignmentDlg>([&talk](CCreateAssignmentDlg& dialog) {
        talk = dialog.findChild<QLineEdit*>(QStringLiteral("proposedTalk"))->text();
        dialog.reject();
    });
    m_window->OnCreateAssignment();
    processPosted();
    EXPECT_EQ(talk, QStringLiteral("Talk # 12 Theme"));
    EXPECT_EQ(builds, 0);
    // Reset so that updates caused earlier, such as by creating the report, are not counted
    // against the assignment.
    m_statistics = 0;

    whenShown<CCreateAssignmentDlg>([](CCreateAssignmentDlg& dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("proposedSpeaker"))->text(),
                  QStringLiteral("Smith"));
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("proposedCongregation"))->text(),
                  QStringLiteral("North"));
        dialog.accept();
    });
    m_window->OnCreateAssignment();
    EXPECT_EQ(builds, 0); // queued, never direct
    processPosted();
    // One rebuild and one statistics update, although an assignment touches both the reports and
    // the list.
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(m_statistics, 1);
    EXPECT_EQ(m_template->GetDocument(0)->GetRowCount(), 1);
    // Booked for today: no longer listed.
    EXPECT_FALSE(talkTexts().contains(QStringLiteral("Talk # 12 Theme")));
}

TEST_F(WishListDlgTest, ThePlacementIsKeptFromOneRunToTheNext) {
    startShown();
    // The size must differ from the default, or the second run would match even if nothing had
    // been stored.
    m_window->resize(m_window->width() + 120, m_window->height() + 80);
    const QSize size = m_window->size();
    // Hiding through the command already writes the placement; the frame need not be closed first.
    m_frame->OnCommand(WishListToggleCommand);
    EXPECT_FALSE(m_window->isVisible());
    // Right is stored as left plus width. For example, left 100 and width 500 give 600, where
    // QRect::right() would give 599.
    EXPECT_EQ(app().GetNumberSetting(QStringLiteral("TalkWishList"), QStringLiteral("Right"), 0) -
                  app().GetNumberSetting(QStringLiteral("TalkWishList"), QStringLiteral("Left"), 0),
              size.width());
    m_frame.reset();
    // The second run starts hidden, so the stored size has to be applied when the command shows
    // the window.
    start(0);
    m_frame->OnCommand(WishListToggleCommand);
    EXPECT_EQ(m_window->size(), size);
}

TEST_F(WishListDlgTest, TheListIsAToolWindowKeptAboveTheFrame) {
    // Runs both orders, because a list shown before its frame could end up without a parent window
    // in the window system.
    for (const bool frameFirst : {true, false}) {
        SCOPED_TRACE(frameFirst);
        start(1, frameFirst);
        // Shown before the frame, at start-up, it is still the frame's.
        if (!frameFirst) m_frame->show();
        processPosted();
        ASSERT_TRUE(m_window->isVisible());
        EXPECT_EQ(m_window->windowType(), Qt::Tool);
        // The native handle exists only once the window has been created on the platform, so it is
        // checked before use.
        ASSERT_NE(m_window->windowHandle(), nullptr);
        // The transient parent is what makes a window manager keep the list above the frame.
        EXPECT_EQ(m_window->windowHandle()->transientParent(), m_frame->windowHandle());
        // start() builds a new frame and new documents on the next pass. The old frame is dropped
        // before the documents it points to.
        m_frame.reset();
        app().SetReportDocuments(nullptr);
    }
}

// Not compared with anything: the list beside its frame as the screen shows them.
TEST_F(WishListDlgTest, ScreenshotOverTheFrame) {
    startShown();
    m_frame->resize(1000, 680);
    m_frame->move(40, 30);
    m_window->move(m_frame->x() + 420, m_frame->y() + 160);
    processPosted();
    QImage shot;
    // On X11 the whole screen can be captured, including window borders and stacking as they
    // really appear.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Gives the window manager time to map and paint both windows before the capture.
        QTest::qWait(300);
        shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    } else {
        // Without a window system the two pictures are laid over each other where they stand.
        shot = m_frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QPainter painter(&shot);
        // Screen position is turned into a position inside the frame's picture. Without borders, a
        // frame at (40, 30) and a list at (460, 190) give the offset (420, 160).
        painter.drawPixmap(m_window->frameGeometry().topLeft() - m_frame->geometry().topLeft(),
                           m_window->grab());
    }
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(ScreenshotPath(QStringLiteral("talk-request-list-over-frame.png"))));
}

// Not compared with anything: a picture of the list in its advanced layout, for people to look at.
TEST_F(WishListDlgTest, Screenshot) {
    // The flags are set before the window starts, so the first filling of the list already reads
    // them.
    exec(QStringLiteral(
             "UPDATE [Public Talk Titles] SET [Exclude]=-1, [Exclude From]=? WHERE [Talk Number]=13"),
         {QDate(2023, 6, 5)});
    exec(QStringLiteral("UPDATE [Public Talk Titles] SET [Digital Media]=-1 WHERE [Talk Number]=11"));
    startShown();
    combo<QCheckBox>("advancedMode")->click();
    m_window->ExpandAllItems(true);
    m_window->resize(760, 620);
    processPosted();
    SaveScreenshot(*m_window, QStringLiteral("talk-request-list.png"));
}

TEST_F(WishListDlgTest, ExpandAllAndCollapseAllKeepTheRootOpen) {
    startShown();
    QTreeWidgetItem* root = tree()->topLevelItem(0);
    m_window->findChild<QPushButton*>(QStringLiteral("expandAllButton"))->click();
    // The second child holds the speakers, so this shows that expansion reaches below the talks
    // themselves.
    EXPECT_TRUE(find(QStringLiteral("Talk # 12 Theme"))->child(1)->isExpanded());
    EXPECT_EQ(tree()->currentItem(), root);
    m_window->findChild<QPushButton*>(QStringLiteral("collapseAllButton"))->click();
    // Collapsing spares the root; otherwise the talks would disappear from view as well.
    EXPECT_TRUE(root->isExpanded());
    EXPECT_FALSE(find(QStringLiteral("Talk # 12 Theme"))->isExpanded());
    EXPECT_FALSE(find(QStringLiteral("Talk # 12 Theme"))->child(1)->isExpanded());
    EXPECT_EQ(tree()->currentItem(), root);
}

// --- The report page ---------------------------------------------------------------------------

class WishListPageTest : public WishListDlgTest {
protected:
    QDir styleFolder() {
        return QDir(QDir(app().GetWorkingFolder()).filePath(QStringLiteral("CSS/Talk Request List")));
    }
    void installStyleSheet(const QString& name) {
        const QString target = styleFolder().filePath(name);
        // QFile::copy refuses to overwrite, and SetUp has already created empty files under two of
        // these names.
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/resources/common/") + name, target));
    }
    // Talks 12 and 11, in that order: two speakers, then none.
    void startTwoTalks() {
        startShown();
        // Limit 12 drops talk 13, and sort order 1 is descending, so record 0 is talk 12 and
        // record 1 is talk 11. The expected pages depend on this order.
        combo("talkLimit")->setCurrentText(QStringLiteral("12"));
        combo<QCheckBox>("advancedMode")->setChecked(true);
        combo("talkSortOrder")->setCurrentIndex(1);
        ASSERT_EQ(m_window->List().GetRecordCount(), 2);
    }
    // A file that cannot be opened gives an empty array, which then fails the content checks of
    // the calling test.
    QByteArray page() const {
        QFile file(m_window->TempFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Uses the application's own date format, so the expected text follows whatever format is in
    // force. The record must exist.
    QString date(int record) {
        return app().FormatReportDate(m_window->List().GetRecord(record)->LastHeard.date());
    }
    // Texts of the h2 and li elements, as an XML reader gives them back.
    static QStringList WishListPageTexts(const QByteArray& bytes, QString* error) {
        // Reading as strict XML also proves that the page is well formed: an unescaped & or an
        // unclosed tag ends in an error. The error text is written only on failure, so callers
        // pass in an empty string.
        QXmlStreamReader xml(bytes);
        QStringList texts;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement &&
                (xml.name() == QLatin1String("h2") || xml.name() == QLatin1String("li")))
                texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
        if (xml.hasError()) *error = xml.errorString();
        return texts;
    }
};

TEST_F(WishListPageTest, WritesTheListedTalksAndTheirSpeakers) {
    QFile sheet(styleFolder().filePath(QStringLiteral("Simple.CSS")));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    // Line ends are mixed on purpose and the last line has none; the page must come out with \r\n
    // throughout.
    sheet.write("<style type=\"text/css\">\r\nh1 { color: red; }\n</style>");
    sheet.close();
    startTwoTalks();
    m_window->ExportTalkRequestListHtml();
    // The whole page is compared, so order matters too: Adams stands before Smith by name, and
    // talk 11, which nobody gives, still gets an empty list. %1 is today, %2 the date of talk 12
    // and %3 that of talk 11.
    const QString expected =
        QStringLiteral(
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
            "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n"
            "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r\n"
            "<title>Talk Request List</title>\r\n"
            "<style type=\"text/css\">\r\nh1 { color: red; }\r\n</style>\r\n</head>\r\n"
            "<body><h1>Talk Request List <span class=\"clsReportDate\">(Printed: %1)</span></h1>\r\n"
            "<h2>Talk # 12: <span class=\"clsTalkTitle\">Theme</span> <span "
            "class=\"clsLastHeardDate\"><br />Last heard: %2</span></h2>\r\n<ul>\r\n"
            "<li>Adams - North (Currently not available)</li>\r\n<li>Smith - North</li>\r\n</ul>\r\n"
            "<h2>Talk # 11: <span class=\"clsTalkTitle\">Eleven</span> <span "
            "class=\"clsLastHeardDate\"><br />Last heard: %3</span></h2>\r\n<ul>\r\n</ul>\r\n"
            "</body>\r\n</html>\r\n")
            .arg(app().FormatReportDate(today()), date(0), date(1));
    const QByteArray bytes = page();
    // The file begins with the three-byte UTF-8 mark, which is cut off before the text is
    // compared.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(bytes.mid(3).toStdString(), expected.toUtf8().toStdString());
}

TEST_F(WishListPageTest, ATalkNeverHeardShowsNoDateInTheTreeOrOnThePage) {
    exec(QStringLiteral("UPDATE [Public Talk Titles] SET [Last Heared]=? WHERE [Talk Number]=11"),
         {QDate(1931, 7, 26)});
    startTwoTalks();
    // Talks are in descending order, so the second child of the root is talk 11.
    const CTalkRequestNode& never = m_window->List().Root().Children[1];
    ASSERT_EQ(never.Text, QStringLiteral("Talk # 11 Eleven"));
    EXPECT_EQ(never.Children[0].Text, QStringLiteral("Last given: "));
    m_window->ExportTalkRequestListHtml();
    QString error;
    const QStringList texts = WishListPageTexts(page(), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // Index 3 follows the heading of talk 12 and its two speakers. The line break element adds no
    // text of its own.
    EXPECT_EQ(texts.value(3), QStringLiteral("Talk # 11: Eleven Last heard: "));
    // The special date must not slip through anywhere else on the page either.
    EXPECT_FALSE(page().contains(app().FormatReportDate(QDate(1931, 7, 26)).toUtf8()));
}

TEST_F(WishListPageTest, AnEmptyListGivesTheHeadingAlone) {
    // A style sheet that is gone: the page is written without style lines.
    ASSERT_TRUE(QFile::remove(styleFolder().filePath(QStringLiteral("Simple.CSS"))));
    startShown();
    // The oldest date in the table is 2001-01-01, so a cut-off in 1990 leaves nothing to list.
    combo<QDateEdit>("notHeardSince")->setDate(QDate(1990, 1, 1));
    ASSERT_EQ(m_window->List().GetRecordCount(), 0);
    m_window->ExportTalkRequestListHtml();
    const QByteArray bytes = page();
    EXPECT_TRUE(bytes.contains("<body><h1>Talk Request List <span class=\"clsReportDate\">"));
    EXPECT_FALSE(bytes.contains("<h2>"));
    EXPECT_TRUE(bytes.endsWith("</h1>\r\n</body>\r\n</html>\r\n"));
    // The title is followed directly by the end of the head: a lost style sheet leaves no empty
    // style element behind.
    EXPECT_TRUE(bytes.contains("<title>Talk Request List</title>\r\n</head>\r\n"));
}

TEST_F(WishListPageTest, NamesComeBackUnchangedThroughAnXmlReader) {
    // The names carry markup characters, quotes and letters outside ASCII, so both the escaping
    // and the encoding are put to the test.
    const QString theme = QString::fromUtf8("Faith & Works <b> \"Ünïcödé\"");
    const QString speaker = QString::fromUtf8("O'Brien \"Jr\" & Søn <i>");
    const QString congregation = QString::fromUtf8("Zürich & <West>");
    exec(QStringLiteral("UPDATE [Public Talk Titles] SET [Theme]=? WHERE [Talk Number]=12"), {theme});
    addCongregation(congregation);
    addSpeaker(congregation, speaker);
    addSpeakerTalk(congregation, speaker, 12);
    startTwoTalks();
    m_window->ExportTalkRequestListHtml();
    const QByteArray bytes = page();
    // Checks the escaped bytes themselves; the XML reader below then confirms that they turn back
    // into the stored names.
    EXPECT_TRUE(bytes.contains("Faith &amp; Works &lt;b&gt; &quot;"));
    EXPECT_TRUE(bytes.contains("&quot;Jr&quot; &amp;"));
    QString error;
    const QStringList texts = WishListPageTexts(bytes, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // Two headings and three speakers: Adams, Smith and the one added here.
    ASSERT_EQ(texts.size(), 5);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Talk # 12: ") + theme + QStringLiteral(" Last heard: ")));
    EXPECT_TRUE(texts.contains(speaker + QStringLiteral(" - ") + congregation));
}

// Runs the page test once for each style sheet name in the list below.
class WishListStyleSheetTest : public WishListPageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WishListStyleSheetTest, CopiesTheStyleSheetIntoAWellFormedPageThatTheDialogShows) {
    const QString name = QString::fromLatin1(GetParam());
    // Must come before the window starts, so that the file is in the folder when the style sheet
    // box is filled.
    installStyleSheet(name);
    startTwoTalks();
    combo("styleSheet")->setCurrentText(name);
    // Carries the choice from the box into the dialog's data before the export uses it.
    m_window->UpdateData(true);
    m_window->ExportTalkRequestListHtml();
    const QString text = QString::fromUtf8(page().mid(3));
    QFile master(QStringLiteral(TESSARY_SOURCE_DIR "/resources/common/") + name);
    ASSERT_TRUE(master.open(QIODevice::ReadOnly));
    // The export ends lines with \r\n, so the master text is converted in the same way before
    // comparison.
    const QString sheet =
        QString::fromUtf8(master.readAll()).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // The text-file reader gives the empty piece after the last line end as a line of its own.
    EXPECT_TRUE(text.contains(QStringLiteral("<title>Talk Request List</title>\r\n") + sheet +
                              QStringLiteral("\r\n</head>\r\n")));
    EXPECT_TRUE(sheet.startsWith(QStringLiteral("<style type=\"text/css\">")));
    QString error;
    // Two headings and two speakers. The count also shows that the inserted style sheet did not
    // break the markup after it.
    EXPECT_EQ(WishListPageTexts(page(), &error).size(), 4);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    CTalkRequestListReportDlg dlg(m_window);
    dlg.SetFileName(m_window->TempFilePath());
    // DoModal blocks, so the checks are queued first and run inside its event loop; accept() at
    // their end is what lets it return IDOK.
    QTimer::singleShot(0, &dlg, [&] {
        ASSERT_NE(dlg.View(), nullptr);
        const QString shown = dlg.View()->toPlainText();
        EXPECT_TRUE(shown.contains(QStringLiteral("Talk # 12: Theme")));
        EXPECT_TRUE(shown.contains(QStringLiteral("Smith - North")));
        // The plain text of a rendered page holds no class names, so finding one would mean the
        // markup was shown as source.
        EXPECT_FALSE(shown.contains(QStringLiteral("clsTalkTitle")));
        SaveScreenshot(dlg, QStringLiteral("TalkRequestPage-") + name + QStringLiteral(".png"));
        dlg.accept();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

INSTANTIATE_TEST_SUITE_P(Shipped, WishListStyleSheetTest,
                         ::testing::Values("Colour.CSS", "Simple.CSS", "Simple-12pt.CSS"),
                         [](const ::testing::TestParamInfo<const char*>& sheet) {
                             // Test names may not contain dots or hyphens, so "Simple-12pt.CSS"
                             // becomes "Simple12ptCSS".
                             QString name = QString::fromLatin1(sheet.param);
                             return name.remove(u'.').remove(u'-').toStdString();
                         });

TEST_F(WishListPageTest, AStoredNameOutsideTheFolderGivesNoStyleLines) {
    // The file really exists one level above the style folder, so its absence from the page comes
    // from refusing the name and not from a failed read.
    QFile outside(styleFolder().filePath(QStringLiteral("../x.CSS")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("<style type=\"text/css\">OUTSIDE</style>\n");
    outside.close();
    // Stored before start(), because the window picks up the style sheet name from the settings.
    app().SetStringSetting(QStringLiteral("TalkWishList"), QStringLiteral("StyleSheet"),
                           QStringLiteral("../x.CSS"));
    start(1);
    m_window->ExportTalkRequestListHtml();
    const QByteArray bytes = page();
    EXPECT_FALSE(bytes.contains("OUTSIDE"));
    EXPECT_TRUE(bytes.contains("<title>Talk Request List</title>\r\n</head>\r\n"));
}

TEST_F(WishListPageTest, TheTemporaryPageIsTheUsersAloneAndGoesWithTheWindow) {
    startTwoTalks();
    m_window->ExportTalkRequestListHtml();
    const QString path = m_window->TempFilePath();
    ASSERT_TRUE(QFile::exists(path));
    // Qt reports the current user's rights beside the owner's, so the user bits are masked out.
    // What is left must be exactly owner read and write; a bit for the group or for others fails
    // the test.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_frame.reset();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(WishListPageTest, TheReportButtonShowsThePage) {
    startTwoTalks();
    QString shown;
    // The button opens the report dialog modally. This callback runs inside that dialog's loop,
    // copies its text and closes it, so the text is ready when click() returns.
    QTimer::singleShot(0, m_window, [&] {
        auto* dlg = qobject_cast<CTalkRequestListReportDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        shown = dlg->View()->toPlainText();
        dlg->accept();
    });
    m_window->findChild<QPushButton*>(QStringLiteral("reportButton"))->click();
    EXPECT_TRUE(shown.contains(QStringLiteral("Talk # 11: Eleven")));
}
