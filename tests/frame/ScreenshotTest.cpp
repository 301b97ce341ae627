#include "FrameFixture.h"

#include "CommandIds.h"
#include "FrameStatusBar.h"
#include "RibbonApplicationMenu.h"
#include "RibbonBar.h"

#include <QApplication>
#include <QDir>
#include <QImage>

namespace {
void Save(QWidget& widget, const QString& name) {
    const QDir folder(QStringLiteral(TESSARY_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const QImage shot = widget.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(folder.filePath(name)));
}
} // namespace

using MainFrameScreenshotTest = FrameTest;

// Not compared with anything: a picture of the main window for people to look at.
TEST_F(MainFrameScreenshotTest, MainWindowAsTheUserSeesIt) {
    CMainFrame& window = makeFrame();
    window.resize(1100, 700);
    window.show();
    processPosted();
    Save(window, QStringLiteral("main-frame.png"));

    window.Ribbon()->SetActiveCategory(window.Ribbon()->Categories()[1]);
    app().SetProgress(12281, 40);
    processPosted();
    Save(window, QStringLiteral("main-frame-database.png"));

    // The dark look keeps every text readable.
    const QPalette before = QApplication::palette();
    window.OnCommand(Cmd::ID_MENU_GUI_FIRST + 3); // Office 2007 (Black Style)
    window.Ribbon()->SetActiveCategory(window.Ribbon()->Categories()[2]);
    processPosted();
    Save(window, QStringLiteral("main-frame-black.png"));
    QApplication::setPalette(before);
}

using EditorScreenshotTest = FullFrameTest;

TEST_F(EditorScreenshotTest, ScriptEditorAndApplicationMenu) {
    app().GetRecentFileList().Add(QStringLiteral("/home/coordinator/Reports/Home Talks 2024.zvd"));
    CMainFrame& window = makeFullFrame();
    window.resize(1100, 700);
    window.show();
    openEditor();
    processPosted();
    Save(window, QStringLiteral("main-frame-script-editor.png"));

    window.Ribbon()->PopupApplicationMenu(true);
    processPosted();
    Save(*window.Ribbon()->ApplicationMenu(), QStringLiteral("application-menu.png"));
    window.Ribbon()->ApplicationMenu()->hide();
}
