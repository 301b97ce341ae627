/*
 * Sends command ids to the main frame and checks the effects in the fakes' shared log, the
 * recorded launches and messages, the settings and the frame's own state. A typical frame test
 * builds the frame, clears the log, sends a command and compares the complete log, so order counts
 * and an extra call fails the test. Where a command posts its work, processPosted has to run
 * before the effect can be seen. The password outcomes are tested without a frame, and the
 * background class runs on the application object with a callback in place of the frame.
 */
#include "FrameFixture.h"

#include "CommandIds.h"
#include "DialogBase.h"
#include "FrameBackground.h"
#include "FrameWebPages.h"
#include "MdiClientArea.h"
#include "PasswordCommands.h"
#include "WindowsDialog.h"

#include "ChildFrame.h"
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <functional>

using namespace Cmd;

using FrameCommandsTest = FullFrameTest;

TEST_F(FrameCommandsTest, HomeButtonsOpenTheMaintenanceSheetOnTheirPageAfterwards) {
    makeFullFrame();
    const struct {
        int id;
        int page;
    } cases[] = {{ID_BUTTON_STARTUP_MANAGE_CONGREGATIONS, 2},
                 {ID_BUTTON_STARTUP_MANAGE_ASSIGNMENTS, 0},
                 {ID_BUTTON_STARTUP_JOURNAL, 5},
                 {ID_MAINTENANCE_MAINTAIN_DATABASES, 0}};
    // The order of the cases matters. The journal case asks for page 5 just before the plain
    // database command, which expects page 0, so a page number left behind would show in the last
    // case's log.
    for (const auto& c : cases) {
        log.clear();
        frame().OnCommand(c.id);
        // The plain database command is exempt because these two checks hold for the home buttons:
        // they note the page at once and leave the opening of the sheet to a posted event.
        if (c.id != ID_MAINTENANCE_MAINTAIN_DATABASES) {
            EXPECT_TRUE(log.isEmpty()); // posted: the sheet opens after the button's own work
            EXPECT_EQ(frame().GetMaintenancePage(), c.page);
        }
        processPosted();
        // For the journal button this is "sheet:Database Maintenance:5", then "refresh" and
        // "reloadList". The reports are brought up to date after the sheet has run, not before.
        EXPECT_EQ(log, (QStringList{QStringLiteral("sheet:Database Maintenance:%1").arg(c.page),
                                    QStringLiteral("refresh"), QStringLiteral("reloadList")}))
            << c.id;
        // The page number has gone back to 0 once the sheet has been opened, so it serves one
        // opening and does not affect the next.
        EXPECT_EQ(frame().GetMaintenancePage(), 0);
    }
}

TEST_F(FrameCommandsTest, DialogsThatChangeDataRefreshTheReports) {
    makeFullFrame();
    log.clear();
    frame().OnCommand(ID_MAINTENANCE_ASSIGNMENTS);
    // The first call, with the fake's initial answer, is followed by a refresh and a list reload.
    // With assignmentsSaved false the same command leaves just its own entry.
    m_schedule.assignmentsSaved = false;
    frame().OnCommand(ID_MAINTENANCE_ASSIGNMENTS);
    frame().OnCommand(ID_MAINTENANCE_REARRANGEDATES); // nothing rearranged
    frame().OnCommand(ID_MAINTENANCE_CREATEUNASSIGNEDDATEENTRIES);
    // Four commands give six entries: three for the saved assignments and one for each of the
    // other calls.
    EXPECT_EQ(
        log, (QStringList{"assignments", "refresh", "reloadList", "assignments", "rearrange", "unassigned"}));

    log.clear();
    frame().OnCommand(ID_HELP_CHECKFORNEWTALKS);
    // The list reload is posted, so it is absent directly after the command and appears once the
    // events have run.
    EXPECT_EQ(log, QStringList{QStringLiteral("newTalks")});
    processPosted();
    EXPECT_EQ(log, (QStringList{QStringLiteral("newTalks"), QStringLiteral("reloadList")}));

    log.clear();
    frame().OnCommand(ID_BUTTON_STARTUP_CREATE_REPORT);
    // The events run before the comparison, so a refresh or reload that was merely posted would
    // also turn up in the log and fail the test.
    processPosted();
    EXPECT_EQ(log, QStringList{QStringLiteral("new")});
}

TEST_F(FrameCommandsTest, PreferencesApplyTheBackgroundAndRefresh) {
    makeFullFrame();
    // The starting mode is pinned first, since the change to 0 further down proves something only
    // if the mode was different before.
    EXPECT_EQ(frame().Background().Mode(), 1);
    log.clear();
    m_preferences.backgroundMode = 0;
    frame().OnCommand(ID_OPTIONS_PREFERENCES);
    EXPECT_EQ(log, (QStringList{"preferences:Preferences", "refresh", "reloadList"}));
    EXPECT_EQ(frame().Background().Mode(), 0);
    EXPECT_TRUE(frame().Background().Image().isNull());
    log.clear();
    // For the declined dialog the fake offers mode 1 while the frame is at 0. A frame that applied
    // the values anyway would be caught by the mode, and a needless refresh by the log.
    m_preferences.accepted = false;
    m_preferences.backgroundMode = 1;
    frame().OnCommand(ID_OPTIONS_PREFERENCES);
    EXPECT_EQ(log, QStringList{QStringLiteral("preferences:Preferences")});
    EXPECT_EQ(frame().Background().Mode(), 0);
}

TEST_F(FrameCommandsTest, PreferencesThatChangedTheDataFolderRestartInsteadOfRepainting) {
    makeFullFrame();
    log.clear();
    m_preferences.restart = true;
    // Mode 0 differs from the starting mode 1, so the later check for 1 shows that the new
    // background was not applied when a restart is due.
    m_preferences.backgroundMode = 0;
    frame().OnCommand(ID_OPTIONS_PREFERENCES);
    processPosted();
    EXPECT_EQ(log, QStringList{QStringLiteral("preferences:Preferences")});
    EXPECT_EQ(frame().Background().Mode(), 1);
    // This is an assertion that ends the test, because the next line indexes the list.
    ASSERT_EQ(launcher().launches().size(), 1);
    EXPECT_TRUE(launcher().launches()[0].target.endsWith(QStringLiteral("AppRestarter")));
}

TEST_F(FrameCommandsTest, Outlook2016PassesTheCheckAndOpensTheSendDialog) {
    makeFullFrame();
    log.clear();
    frame().OnCommand(ID_FILE_SENDTOMICROSOFTOUTLOOK);
    // No message means that the check let the command through; the single log entry then shows
    // that the dialog was reached.
    EXPECT_TRUE(messageIds().isEmpty());
    EXPECT_EQ(log, QStringList{QStringLiteral("outlook")});
}

TEST_F(FrameCommandsTest, TalkRequestListToggles) {
    // Stored before makeFullFrame, so the value is already there while the frame and its windows
    // are being built.
    app().SetNumberSetting(QStringLiteral("TalkWishList"), QStringLiteral("ShowWindow"), 0);
    makeFullFrame().show();
    QWidget* list = frame().TalkRequestWindow();
    ASSERT_NE(list, nullptr);
    // A hidden window keeps its minimized state. Minimizing before hiding therefore makes the
    // command do two things: show the list and restore it to normal size.
    list->showMinimized();
    list->hide();
    log.clear();
    frame().OnCommand(ID_VIEW_TALK_REQUEST_LIST);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(list->isMinimized());
    EXPECT_TRUE(frame().StateOf(ID_VIEW_TALK_REQUEST_LIST).checked);
    frame().OnCommand(ID_VIEW_TALK_REQUEST_LIST);
    EXPECT_FALSE(list->isVisible());
    // Each toggle reports once, with 1 for showing and 0 for hiding.
    EXPECT_EQ(log, (QStringList{QStringLiteral("showAllowed:1"), QStringLiteral("showAllowed:0")}));
}

TEST_F(FrameCommandsTest, DroppedReportFilesOpen) {
    makeFullFrame();
    // One file of another type spoils the whole drag, the extension is matched without regard to
    // case, and a drag without files is refused.
    const struct {
        QStringList files;
        bool accepted;
    } cases[] = {
        {{QStringLiteral("/r/a.zvd"), QStringLiteral("/r/B.ZVD")}, true},
        {{QStringLiteral("/r/a.zvd"), QStringLiteral("/r/notes.txt")}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : c.files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        // The event keeps a pointer to the mime data, not a copy, so data has to stay alive until
        // sendEvent returns.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&frame(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted) << c.files.join(u',').toStdString();
    }
    log.clear();
    // Opening is more lenient than the drag check: from a mixed list the report file is opened,
    // the text file is skipped and the call still returns true.
    EXPECT_TRUE(frame().OpenDroppedFiles({QStringLiteral("/r/a.zvd"), QStringLiteral("/r/x.txt")}));
    EXPECT_EQ(log, QStringList{QStringLiteral("openFile:/r/a.zvd")});
}

TEST_F(FrameCommandsTest, StylesAndStatusBar) {
    makeFullFrame();
    frame().OnCommand(33096);
    // The look is stored as the command id itself, and the tick is derived from it: 33096 is
    // ticked while 33097 is not.
    EXPECT_EQ(app().GetApplicationLook(true), 33096u);
    EXPECT_TRUE(frame().StateOf(33096).checked);
    EXPECT_FALSE(frame().StateOf(33097).checked);
    frame().OnCommand(33097);
    EXPECT_TRUE(frame().StateOf(ID_VIEW_STATUS_BAR).checked);
    // The status bar starts out ticked, so a single command turns it off.
    frame().OnCommand(ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(frame().StateOf(ID_VIEW_STATUS_BAR).checked);
    // The toolbar and the startup panel do not exist: their commands change nothing.
    frame().OnCommand(ID_VIEW_TOOLBAR);
    frame().OnCommand(ID_VIEW_STARTUP_PANEL);
    EXPECT_FALSE(frame().StateOf(ID_VIEW_TOOLBAR).checked);
}

TEST_F(FrameCommandsTest, HelpTopicsAndWebPages) {
    makeFullFrame();
    const struct {
        int id;
        const char* ends;
    } cases[] = {
        {ID_MENU_HELP, "zvq-overview.html"},
        {ID_HELP, "zvq-overview.html"},
        {ID_HELP_TOPICS_REPORT, "zvq-create-report.html"},
        {ID_HELP_GETTINGSTARTED, "zvq-quick-start.html"},
        {ID_BUTTON_SCRIPT_TUTORIAL, "zvq-tutorials.html"},
        {ID_BUTTON_SCRIPT_HELP, "zvq-editing-scripts.html"},
        {ID_HELP_CURRENT_NEWS, "https://tessary.example/feed/"},
        {ID_HELP_REPORTABUG, "https://tessary.example/mantisbt"},
        {ID_HELP_ANYDESK, "https://remote-support.example/en/downloads/windows"},
        {ID_HELP_NEWSLETTER, "https://tessary.example/newsletter-signup/"},
        {ID_HELP_USER_REVIEW, "https://tessary.example/user-reviews/"},
    };
    for (const auto& c : cases) {
        frame().OnCommand(c.id);
        // last() must not be called on an empty list, so the test stops here if nothing was
        // launched.
        ASSERT_FALSE(launcher().launches().isEmpty()) << c.id;
        // Launches pile up over the loop, hence last(). Comparing the ending leaves the folder in
        // front of the help pages open.
        EXPECT_TRUE(launcher().launches().last().target.endsWith(QLatin1String(c.ends)))
            << launcher().launches().last().target.toStdString();
    }
    // The site is a setting; without it the page says so and nothing opens.
    app().SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("WebSite"), QStringLiteral(" "));
    // The list still holds the launches of the table above, so the checks below compare with this
    // count instead of with zero. A setting of one blank counts as no address.
    const qsizetype launched = launcher().launches().size();
    frame().OnCommand(ID_HELP_NEWSLETTER);
    EXPECT_EQ(launcher().launches().size(), launched);
    // Exactly one message also shows that none of the commands in the table raised one.
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].text, QStringLiteral("No web address is set for this page."));
    app().SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("WebSite"),
                           QStringLiteral("https://example.org/"));
    // The setting ends in a slash, and the address built from it has a single slash at the join.
    EXPECT_EQ(CFrameWebPages::Address(app(), ID_HELP_NEWSLETTER),
              QStringLiteral("https://example.org/newsletter-signup/"));
    app().SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("WebSite"),
                           QStringLiteral("file:///etc"));
    // A site with the file scheme is not handed to the launcher: the count stays where it was
    // before the blank setting was tried.
    frame().OnCommand(ID_HELP_NEWSLETTER);
    EXPECT_EQ(launcher().launches().size(), launched);
}

// With no browser or help viewer to start, help and the web pages say what they tried to open.
TEST_F(FrameCommandsTest, WhenNothingCanOpenThePageTheMessageNamesIt) {
    makeFullFrame();
    // The installed help is a file ending in .htm, while the online pages end in .html. The
    // message shows the path with the platform's separators, so the expected text is converted
    // too.
    const QString localPage = QDir::toNativeSeparators(
        QDir(app().GetLocalHelpFolder()).filePath(QStringLiteral("zvq-overview.htm")));
    const struct {
        const char* name;
        bool localHelp;
        // A function instead of a command id, because the dialog's Help button does not go through
        // the frame: it calls ShowHelp on a dialog without a parent.
        std::function<void()> open;
        QString where;
    } cases[] = {
        {"Help Topics", false, [this] { frame().OnCommand(ID_HELP_TOPICS_REPORT); },
         QStringLiteral("https://tessary.example/help-zvq/zvq-create-report.html")},
        {"F1 with the help installed", true, [this] { frame().OnCommand(ID_HELP); }, localPage},
        {"a dialog's Help button", false,
         [] { CDialogBase(nullptr, QStringLiteral("zvq-restore-database.html")).ShowHelp(); },
         QStringLiteral("https://tessary.example/help-zvq/zvq-restore-database.html")},
        {"a web page", false, [this] { frame().OnCommand(ID_HELP_CURRENT_NEWS); },
         QStringLiteral("https://tessary.example/feed/")},
    };
    // From here on the launcher reports failure for what it is asked to open, which is what brings
    // up the message.
    launcher().result = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, the count of 1 and the index 0 below would refer to messages of
        // earlier cases.
        messages().clear();
        // Chooses between the installed help and the online pages. It is set for every case, so
        // the true of the F1 case does not carry over into the next ones.
        app().SetDownloadHelpDocumentation(c.localHelp);
        c.open();
        ASSERT_EQ(messages().requests().size(), 1);
        EXPECT_EQ(messages().requests()[0].text,
                  QStringLiteral("No web browser or viewer could be started to open this page or file:\n\n") +
                      c.where);
        EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Warning);
    }
}

TEST(PasswordCommandOutcome, EachResultEndsInItsMessage) {
    // The message numbers follow no pattern: for a new password success is 1685 and failure 1686,
    // but for an edited one success is 1688 and failure 1687. Each pair has to be listed.
    const struct {
        int command;
        int result;
        int message;
        MsgIcon icon;
    } cases[] = {
        {ID_OPTIONS_DATABASE_PASSWORD_NEW, IDOK, 1685, MsgIcon::Information},
        {ID_OPTIONS_DATABASE_PASSWORD_NEW, IDABORT, 1686, MsgIcon::Error},
        {ID_OPTIONS_DATABASE_PASSWORD_EDIT, IDOK, 1688, MsgIcon::Information},
        {ID_OPTIONS_DATABASE_PASSWORD_EDIT, IDABORT, 1687, MsgIcon::Error},
        {ID_OPTIONS_DATABASE_PASSWORD_REMOVE, IDOK, 1684, MsgIcon::Information},
        {ID_OPTIONS_DATABASE_PASSWORD_REMOVE, IDABORT, 1683, MsgIcon::Error},
    };
    for (const auto& c : cases) {
        const std::optional<CPasswordCommands::Outcome> outcome =
            CPasswordCommands::OutcomeOf(c.command, c.result);
        // The outcome is optional and is dereferenced below, so an empty one has to end the test
        // here.
        ASSERT_TRUE(outcome) << c.command << ' ' << c.result;
        EXPECT_EQ(outcome->stringId, c.message);
        EXPECT_EQ(outcome->icon, c.icon);
    }
    // A cancelled dialog has no outcome for any of the three commands, so there is no message to
    // show.
    for (const int command : {ID_OPTIONS_DATABASE_PASSWORD_NEW, ID_OPTIONS_DATABASE_PASSWORD_EDIT,
                              ID_OPTIONS_DATABASE_PASSWORD_REMOVE})
        EXPECT_FALSE(CPasswordCommands::OutcomeOf(command, IDCANCEL));
}

// --- Background -------------------------------------------------------------------------

using BackgroundTest = AppTest;

TEST_F(BackgroundTest, ModesFilesAndTheMissingPicture) {
    int resets = 0;
    CFrameBackground background(app(), [&] { ++resets; });
    const QString picture = QDir(tempDir()).filePath(QStringLiteral("back.png"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    const QString broken = QDir(tempDir()).filePath(QStringLiteral("broken.png"));
    writeAll(broken, "not a picture");
    const QString missing = QDir(tempDir()).filePath(QStringLiteral("missing.png"));

    // The cases build on each other: each starts from the mode and picture the previous one left.
    // "sameFile" returns false just because "centred" has already set that mode and file, so
    // reordering the rows changes their meaning.
    const struct {
        const char* name;
        bool force;
        int mode;
        QString file;
        bool changed;
        int modeAfter;
        int arrangement;
        QSize size;
    } cases[] = {
        {"internal", true, 1, {}, true, 1, 0, CFrameBackground::InternalPicture().size()},
        {"sameInternal", false, 1, {}, false, 1, 0, CFrameBackground::InternalPicture().size()},
        {"centred", false, 3, picture, true, 3, 1, QSize(40, 30)},
        {"sameFile", false, 3, picture, false, 3, 1, QSize(40, 30)},
        {"stretched", false, 4, picture, true, 4, 2, QSize(40, 30)},
        {"brokenKeepsPicture", false, 2, broken, true, 2, 0, QSize(40, 30)},
        {"unknownMode", false, 7, picture, false, 2, 0, QSize(40, 30)},
        {"none", false, 0, {}, true, 0, 0, QSize(0, 0)},
    };
    // The arrangement follows the mode: modes 1 and 2 give 0, mode 3 gives 1 and mode 4 gives 2.
    // An unreadable picture still changes the mode to 2 but leaves the old 40 by 30 image, whereas
    // the unknown mode 7 changes nothing and returns false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(background.Set(c.force, c.mode, c.file), c.changed);
        EXPECT_EQ(background.Mode(), c.modeAfter);
        EXPECT_EQ(background.GetArrangement(), c.arrangement);
        EXPECT_EQ(background.Image().size(), c.size);
    }
    // The eight calls run the callback once in total; the loop does not check which of them did.
    EXPECT_EQ(resets, 1);
    // A file that exists but cannot be read as a picture passes without a message, unlike the
    // missing file below.
    EXPECT_TRUE(messages().requests().isEmpty());

    // A missing picture: one warning, the setting back to the internal picture, no file.
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("BackgroundMode"), 3);
    app().SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("CustomBackground"), missing);
    // The result is true although the file is missing: the loop ended in mode 0, and the fallback
    // moves it to 1.
    EXPECT_TRUE(background.Set(false, 3, missing));
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 12335);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(messages().requests()[0].text.contains(missing));
    EXPECT_EQ(background.Mode(), 1);
    EXPECT_TRUE(background.File().isEmpty());
    // The fallback values -1 here and "x" below differ from what is expected, so a setting that
    // was never written cannot pass for one that was reset.
    EXPECT_EQ(app().GetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("BackgroundMode"), -1), 1);
    EXPECT_TRUE(app()
                    .GetStringSetting(QStringLiteral("Preferences"), QStringLiteral("CustomBackground"),
                                      QStringLiteral("x"))
                    .isEmpty());
    // The next start reads mode 1 and says nothing.
    CFrameBackground next(app(), [] {});
    // Set is forced, as in the first case of the table. The count of 1 after it is the earlier
    // warning.
    EXPECT_TRUE(next.Set(true, 1, QString()));
    EXPECT_EQ(messages().requests().size(), 1);
}

TEST_F(FrameCommandsTest, WindowsDialogActivatesAndClosesDocumentWindows) {
    makeFullFrame().show();
    CChildFrame* first = frame().AddReportWindow(new QLabel(QStringLiteral("one")), nullptr);
    first->setWindowTitle(QStringLiteral("Home Talks"));
    CChildFrame* second = frame().AddReportWindow(new QLabel(QStringLiteral("two")), nullptr);
    second->setWindowTitle(QStringLiteral("Away Talks"));
    // The dialog is neither shown nor executed; the test finds its controls by object name and
    // works them directly.
    CWindowsDialog dialog(*frame().MdiArea(), &frame());
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("windowList"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Home Talks"));
    list->setCurrentRow(0);
    // click() does nothing on a disabled button, so a row has to be selected first.
    dialog.findChild<QPushButton*>(QStringLiteral("activateButton"))->click();
    EXPECT_EQ(frame().MdiArea()->activeSubWindow(), first);
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("Tessary - [Home Talks]"));
    list->setCurrentRow(1);
    dialog.findChild<QPushButton*>(QStringLiteral("closeWindowsButton"))->click();
    // The closed window leaves the area, and the dialog's list follows, through events that have
    // to run before the counts are compared.
    processPosted();
    EXPECT_EQ(frame().MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(list->count(), 1);
}

TEST_F(FrameCommandsTest, WindowsDialogOffersActivateAndCloseOnlyForAWindow) {
    makeFullFrame().show();
    // Gives the states of Activate and Close, in that order.
    const auto buttonsEnabled = [](const CWindowsDialog& dialog) {
        return QList<bool>{dialog.findChild<QPushButton*>(QStringLiteral("activateButton"))->isEnabled(),
                           dialog.findChild<QPushButton*>(QStringLiteral("closeWindowsButton"))->isEnabled()};
    };
    {
        // This dialog lives in its own block, so it is gone before the first document window is
        // added.
        CWindowsDialog empty(*frame().MdiArea(), &frame());
        ASSERT_EQ(empty.findChild<QListWidget*>(QStringLiteral("windowList"))->count(), 0);
        EXPECT_EQ(buttonsEnabled(empty), (QList<bool>{false, false}));
    }
    CChildFrame* only = frame().AddReportWindow(new QLabel(QStringLiteral("one")), nullptr);
    only->setWindowTitle(QStringLiteral("Home Talks"));
    CWindowsDialog dialog(*frame().MdiArea(), &frame());
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("windowList"));
    list->setCurrentRow(0);
    EXPECT_EQ(buttonsEnabled(dialog), (QList<bool>{true, true}));
    dialog.findChild<QPushButton*>(QStringLiteral("closeWindowsButton"))->click();
    processPosted();
    ASSERT_EQ(list->count(), 0);
    // Closing the last window leaves no row to act on, and the open dialog turns both buttons off
    // by itself.
    EXPECT_EQ(buttonsEnabled(dialog), (QList<bool>{false, false}));
}
