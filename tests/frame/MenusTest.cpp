/*
 * Checks the frame's menus as text. A helper flattens a menu, its separators and its submenus into
 * one line, and the tests compare such lines with expected ones. The first test spells out the
 * whole main set. The second takes the set used with a report and checks its titles in full, then
 * chosen stretches of single menus. The texts keep their ampersands, so a changed mnemonic shows
 * up just like a moved item.
 */
#include "FrameFixture.h"

#include "CommandActions.h"
#include "CommandIds.h"
#include "FrameMenus.h"

#include <QAction>
#include <QMenu>

namespace {
// A menu as "Title: item, item, -, Sub{item, item}, ..." with the items' texts.
QString Describe(const QMenu& menu) {
    // A submenu is described by the same function, and its "Title: a, b" becomes "Title{a, b}" by
    // swapping the ": " for a brace. The swap acts on each ": " in that text, so submenu items are
    // expected to have none of their own.
    QStringList items;
    for (const QAction* action : menu.actions()) {
        if (action->menu())
            items << Describe(*action->menu()).replace(QStringLiteral(": "), QStringLiteral("{")) + u'}';
        else if (action->isSeparator())
            items << QStringLiteral("-");
        else
            items << action->text();
    }
    return menu.title() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
}
} // namespace

using MenusTest = FrameTest;

TEST_F(MenusTest, MainMenuAsTheResourceHasIt) {
    // The list is filled before the frame is made, so that the File menu has an entry to show. The
    // folder is dropped and a number is put in front: "/reports/a.zvd" is expected as "&1 a.zvd".
    app().GetRecentFileList().Add(QStringLiteral("/reports/a.zvd"));
    makeFrame();
    QStringList menus;
    for (const QMenu* menu : frame().Menus(CFrameMenus::Menu::Main))
        menus << Describe(*menu);
    EXPECT_EQ(menus,
              (QStringList{
                  "&File: &New, &Open..., -, Con&vert Database{Convert to Microsoft &Access 2007 / 2010 "
                  "(ACCDB format), "
                  "Convert to &Microsoft Access 2003 (MDB format)}, C&ompact Database, P&urge Database, "
                  "&Backup Database, "
                  "&Restore Database, -, &Transfer to another PC, Trans&fer from another PC, -, P&rint "
                  "Setup..., -, &1 a.zvd, "
                  "-, Send to &Microsoft Outlook, -, E&xit",
                  "&View: &Toolbar, &Status Bar, Startup Panel, &Talk Request List",
                  "&Maintenance: &Assignment Editor, &Maintain Database, &Rearrange Dates, &Create, Chec&k",
                  "&Options: Database Security{Add &Password, &Edit Password, Remove Password}, "
                  "Language{Dansk (Danish), "
                  "Deutsch (German), English (English), Español (Spanish), Française (French), Italiano "
                  "(Italian), Nederlands "
                  "(Dutch), Português Brasil (Portuguese Brazil), Română (Romanian), Shqip (Albanian), Suomi "
                  "(Finnish), "
                  "Svenska (Swedish), Türkçe (Turkish), Ελληνική (Greek), Русский (Russian)}, &Preferences",
                  "Tools: Halvering",
                  "&Help: &Tip of the Day..., -, &About Tessary..., &Getting Started, &Help Topics, -, "
                  "Current News (RSS "
                  "&feed), -, Check for &Updates, Check for New &Talks, -, &Submit a Bug or Feature Request",
              }));
}

TEST_F(MenusTest, ReportMenuAddsTheDocumentsCommandsEditAndWindow) {
    makeFrame();
    QStringList titles;
    for (const QMenu* menu : frame().Menus(CFrameMenus::Menu::Report))
        titles << menu->title();
    // The positions used below come from this order: 0 is File, 1 Edit, 4 Options, 6 Window and 7
    // Help.
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Maintenance", "&Options", "Tools", "&Window",
                                   "&Help"}));
    const QList<QMenu*> report = frame().Menus(CFrameMenus::Menu::Report);
    EXPECT_TRUE(
        Describe(*report[0])
            .startsWith(QStringLiteral(
                "&File: &New, &Open..., &Close, &Export, &Save, Save &As..., -, Con&vert Database{")));
    EXPECT_TRUE(
        Describe(*report[0]).contains(QStringLiteral("-, &Print..., Print Pre&view, P&rint Setup...")));
    EXPECT_EQ(Describe(*report[1]), QStringLiteral("&Edit: &Undo, -, Cu&t, &Copy, &Paste"));
    EXPECT_EQ(Describe(*report[6]), QStringLiteral("&Window: &Cascade, &Tile, &Arrange Icons, &Windows..."));
    // The main set offers this language under Options, but the report set must not.
    EXPECT_FALSE(Describe(*report[4]).contains(QStringLiteral("Română")));
    EXPECT_TRUE(Describe(*report[7]).contains(QStringLiteral("&Getting Started, Help Topics, -")));
    // Separators count as actions. With Tip of the Day at 0, a separator at 1, About at 2 and
    // Getting Started at 3, Help Topics is at 4. In this set it carries a command id of its own,
    // and its text has no mnemonic.
    EXPECT_EQ(report[7]->actions()[4]->data().toInt(), Cmd::ID_HELP_TOPICS_REPORT);
    // The accelerators show beside their items.
    EXPECT_EQ(frame().Actions().Action(Cmd::ID_FILE_SAVE)->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+S")));
}
