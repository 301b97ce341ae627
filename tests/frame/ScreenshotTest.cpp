/*
 * Puts the main window, its application menu, its key tips and a message box into chosen states
 * and passes each to SaveScreenshot under a fixed file name. Each test builds and shows a frame
 * through the fixture, then lets processPosted run the waiting events before a picture is taken,
 * so that posted updates are in it. The key tip and language tests also check that the wanted
 * state was reached; the others only produce pictures.
 */
#include "FrameFixture.h"
#include "Screenshot.h"

#include "AppWindowServices.h"
#include "CommandIds.h"
#include "FrameStatusBar.h"
#include "RibbonApplicationMenu.h"
#include "RibbonBar.h"
#include "RibbonKeyTips.h"
#include "RibbonPanel.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

using MainFrameScreenshotTest = FrameTest;

// Not compared with anything: a picture of the main window for people to look at.
TEST_F(MainFrameScreenshotTest, MainWindowAsTheUserSeesIt) {
    CMainFrame& window = makeFrame();
    window.resize(1100, 700);
    window.show();
    processPosted();
    SaveScreenshot(window, QStringLiteral("main-frame.png"));

    window.Ribbon()->SetActiveCategory(window.Ribbon()->Categories()[1]);
    // ScriptWindowTest expects this same call to put "Version: 40" in the status bar, so the
    // picture has a filled status bar too.
    app().SetProgress(12281, 40);
    processPosted();
    SaveScreenshot(window, QStringLiteral("main-frame-database.png"));

    // The dark look keeps every text readable.
    const QPalette before = QApplication::palette();
    window.OnCommand(Cmd::ID_MENU_GUI_FIRST + 3); // Office 2007 (Black Style)
    window.Ribbon()->SetActiveCategory(window.Ribbon()->Categories()[2]);
    processPosted();
    SaveScreenshot(window, QStringLiteral("main-frame-black.png"));
    // The palette belongs to the whole application and outlives this window; left dark, it would
    // colour the pictures of later tests in the same process.
    QApplication::setPalette(before);
}

using EditorScreenshotTest = FullFrameTest;

TEST_F(EditorScreenshotTest, ScriptEditorAndApplicationMenu) {
    // Added before the frame is made, so the entry is in the list by the time the menu is opened.
    app().GetRecentFileList().Add(QStringLiteral("/home/coordinator/Reports/Home Talks 2024.zvd"));
    CMainFrame& window = makeFullFrame();
    window.resize(1100, 700);
    window.show();
    openEditor();
    processPosted();
    SaveScreenshot(window, QStringLiteral("main-frame-script-editor.png"));

    window.Ribbon()->PopupApplicationMenu(true);
    processPosted();
    SaveScreenshot(*window.Ribbon()->ApplicationMenu(), QStringLiteral("application-menu.png"));
    window.Ribbon()->ApplicationMenu()->hide();
}

// The key tips of the top row, of two crowded tabs and of the application menu
// on a window 800 pixels wide.
TEST_F(MainFrameScreenshotTest, KeyTipsAt800Pixels) {
    CMainFrame& window = makeFrame();
    window.resize(800, 600);
    window.show();
    processPosted();
    CRibbonBar& ribbon = *window.Ribbon();
    ribbon.KeyTips().Start();
    processPosted();
    SaveScreenshot(window, QStringLiteral("keytips-800-top.png"));
    for (const char* name : {"DATABASE", "HELP"}) {
        // Each round starts again at the top level, because the Stop at its end closes the
        // category level it went into.
        ribbon.KeyTips().Start();
        const QChar key = ribbon.Category(QLatin1String(name))->KeyTip();
        // For a capital letter the Unicode value is also the Qt key code: 'D' is 0x44, which is
        // Qt::Key_D.
        QKeyEvent press(QEvent::KeyPress, key.unicode(), Qt::NoModifier, QString(key));
        QCoreApplication::sendEvent(&window, &press);
        ASSERT_EQ(ribbon.KeyTips().CurrentLevel(), CRibbonKeyTips::Level::Category);
        processPosted();
        SaveScreenshot(window, QStringLiteral("keytips-800-%1.png").arg(QString::fromLatin1(name).toLower()));
        ribbon.KeyTips().Stop();
    }
    ribbon.PopupApplicationMenu(true);
    processPosted();
    SaveScreenshot(*ribbon.ApplicationMenu(), QStringLiteral("keytips-800-application-menu.png"));
    ribbon.ApplicationMenu()->hide();
}

using LanguageScreenshotTest = FullFrameTest;

// The real message box that answers a language without its module.
TEST_F(LanguageScreenshotTest, MissingLanguageModule) {
    CMainFrame& window = makeFullFrame();
    window.resize(800, 600);
    window.show();
    processPosted();
    CServices::setMessageBox(std::make_unique<WidgetMessageBox>());
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    // The command below does not return while the box is up, so the box has to be found, pictured
    // and accepted from this timer, which ticks inside the box's own event loop.
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        // Stopped before the picture is taken, so that no further tick handles the box twice.
        poll.stop();
        seen = true;
        SaveScreenshot(*box, QStringLiteral("language-module-missing.png"));
        box->accept();
    });
    poll.start();
    window.OnCommand(Cmd::ID_OPTIONS_LANGUAGE_GREEK);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(window.IsRestarting());
}
