/*
 * Checks choosing a folder at three levels, then the HTML view. BrowseForFolder is run against the
 * fixture's scripted dialogs, which shows how it treats its buffer size and what it asks for.
 * CFolderBrowserDlg is shown directly to test its OK button and layout, and CUiFileDialog runs it
 * modally, with a timer queued beforehand to answer it. The HTML view tests cover focus on a click
 * and the size of the print preview, which is closed by a timer in the same way.
 */
#include "BrowseForFolder.h"
#include "FolderBrowserDlg.h"
#include "MyHtmlView.h"
#include "TestEnvironment.h"
#include "UiFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

using FolderBrowserTest = TessaryTest;

TEST_F(FolderBrowserTest, ShortBufferReturnsFalseWithoutADialog) {
    fileDialogs().pushAnswer(tempDir());
    QString result = QStringLiteral("old");
    // 259 is one short of the 260 accepted below. The call fails before asking, so the pushed
    // answer stays unused, and the old text is cleared so that it cannot pass for a choice.
    EXPECT_FALSE(BrowseForFolder(nullptr, tempDir(), -1, QStringLiteral("Pick"), result, 259, false));
    EXPECT_TRUE(result.isEmpty());
    EXPECT_TRUE(fileDialogs().requests().isEmpty());
}

TEST_F(FolderBrowserTest, ChoiceComesBackWhenItFitsTheBuffer) {
    QString result;
    fileDialogs().pushAnswer(tempDir());
    EXPECT_TRUE(BrowseForFolder(nullptr, dataDir(), -1, QStringLiteral("Backup folder"), result, 260, true));
    EXPECT_EQ(result, tempDir());
    ASSERT_EQ(fileDialogs().requests().size(), 1);
    EXPECT_EQ(fileDialogs().requests()[0].kind, FileDialogRequest::Folder);
    EXPECT_EQ(fileDialogs().requests()[0].caption, QStringLiteral("Backup folder"));
    EXPECT_EQ(fileDialogs().requests()[0].dir, dataDir());

    // Cancelled; and a path that the buffer would cut.
    EXPECT_FALSE(BrowseForFolder(nullptr, dataDir(), -1, QString(), result, 260, false));
    EXPECT_TRUE(result.isEmpty());
    // One slash and 300 letters make 301 characters, too long for 260. The path is refused whole
    // and the result left empty, not shortened to some other folder.
    fileDialogs().pushAnswer(QLatin1Char('/') + QString(300, QLatin1Char('d')));
    EXPECT_FALSE(BrowseForFolder(nullptr, dataDir(), -1, QString(), result, 260, false));
    EXPECT_TRUE(result.isEmpty());

    // Neither an initial folder nor a root: the current folder.
    EXPECT_FALSE(BrowseForFolder(nullptr, 0, -1, QString(), result, 260, false));
    EXPECT_EQ(fileDialogs().requests().last().dir, QDir::currentPath());
}

TEST_F(FolderBrowserTest, OkOnlyForAnExistingFolderThatIsNoShortcut) {
    const QString folder = QDir(tempDir()).filePath(QStringLiteral("folder"));
    const QString file = QDir(tempDir()).filePath(QStringLiteral("file.txt"));
    const QString link = QDir(tempDir()).filePath(QStringLiteral("link"));
    ASSERT_TRUE(QDir().mkpath(folder));
    writeAll(file, "x");
    // The link leads to a folder that exists, so only its being a link can turn OK off.
    ASSERT_TRUE(QFile::link(folder, link));

    CFolderBrowserDlg dialog(nullptr, QStringLiteral("Choose"), QString(), true);
    dialog.show();
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("ok"));
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("folderEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Choose"));

    struct Case {
        const char* what;
        QString typed;
        bool enabled;
    };
    for (const Case& c :
         {Case{"folder", folder, true}, Case{"file", file, false}, Case{"shortcut", link, false},
          Case{"missing", folder + QStringLiteral("-gone"), false}}) {
        edit->clear();
        // OK has to follow each key. Typing the missing path passes through the name of the
        // existing folder before "-gone" is added, so OK must go off again after having been on.
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(ok->isEnabled(), c.enabled) << c.what;
    }

    // Choosing in the tree: the initial folder, then the shortcut.
    dialog.SelectFolder(folder);
    EXPECT_TRUE(ok->isEnabled());
    // The edit box shows the path with the system's separators, so it is turned back before
    // comparing.
    EXPECT_EQ(QDir::fromNativeSeparators(edit->text()), folder);
    dialog.SelectFolder(link);
    EXPECT_FALSE(ok->isEnabled());
}

TEST_F(FolderBrowserTest, LayoutWithAndWithoutTheEditBox) {
    CFolderBrowserDlg plain(nullptr, QString(), QString(), false);
    plain.show();
    EXPECT_EQ(plain.findChild<QLineEdit*>(), nullptr);
    // Without the edit box the tree moves up into its place, at the margin of 10. An empty title
    // gives "Browse For Folder".
    EXPECT_EQ(plain.findChild<QTreeView*>()->geometry().top(), 10);
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Browse For Folder"));

    CFolderBrowserDlg withEdit(nullptr, QString(), QString(), true);
    withEdit.show();
    const QRect edit = withEdit.findChild<QLineEdit*>()->geometry();
    EXPECT_EQ(edit.top(), 10);
    EXPECT_EQ(withEdit.findChild<QTreeView*>()->geometry().top(), edit.bottom() + 1 + 5);
    const QRect ok = withEdit.findChild<QPushButton*>(QStringLiteral("ok"))->geometry();
    const QRect cancel = withEdit.findChild<QPushButton*>(QStringLiteral("cancel"))->geometry();
    EXPECT_EQ(ok.size(), cancel.size());
    EXPECT_EQ(ok.top(), cancel.top());
    // QRect's right() and bottom() name the last pixel inside, so one more is taken off to get the
    // gap. If ok ends at pixel 79 and cancel starts at 90, the gap is 90 - 79 - 1 = 10.
    EXPECT_EQ(cancel.left() - ok.right() - 1, 10);
    EXPECT_EQ(withEdit.height() - cancel.bottom() - 1, 10);
    EXPECT_EQ(withEdit.width() - cancel.right() - 1, 10);
}

TEST_F(FolderBrowserTest, ProgramDialogReturnsTheChosenFolder) {
    const QString folder = QDir(tempDir()).filePath(QStringLiteral("chosen"));
    ASSERT_TRUE(QDir().mkpath(folder));
    CUiFileDialog dialogs;
    // Queued before the call below, which blocks until the dialog closes. OK is pressed without
    // touching the tree, so the answer shows that the initial folder was already selected.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog && dialog->objectName() == QStringLiteral("FolderBrowserDlg"))
            dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    EXPECT_EQ(dialogs.browseForFolder(nullptr, QStringLiteral("Data folder"), folder, QString(), false),
              folder);

    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    // Cancelling gives an empty string, even though an initial folder was passed.
    EXPECT_TRUE(dialogs.browseForFolder(nullptr, QString(), folder, QString(), false).isEmpty());
}

TEST(HtmlViewTest, ClickMovesTheFocusIntoTheView) {
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* view = new CMyHtmlView(&window);
    view->setGeometry(0, 40, 300, 200);
    view->setHtml(QStringLiteral("<p>Talk request list</p>"));
    window.show();
    // hasFocus() is true only in the active window, so the window is made active before the focus
    // is set.
    QApplication::setActiveWindow(&window);
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    // The click goes to the viewport, the child widget that receives the mouse in a scrolling
    // view; the focus is then expected on the view itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(view->hasFocus());
}

TEST(HtmlViewTest, PrintPreviewCoversTheWorkArea) {
    CMyHtmlView view;
    view.setHtml(QStringLiteral("<h1>Talk request list</h1>"));
    view.show();
    QRect shown;
    bool maximized = false;
    // Geometry and state are read while the preview is open, as ShowPrintPreview returns only
    // after it closes. If no preview appears, maximized stays false and the test fails.
    QTimer::singleShot(0, [&] {
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            shown = preview->geometry();
            maximized = preview->isMaximized();
            preview->reject();
        }
    });
    view.ShowPrintPreview();
    EXPECT_TRUE(maximized);
    EXPECT_EQ(shown.size(), view.screen()->availableGeometry().size());
}
