/*
 * Builds the pop-ups of a classic menu bar from shared command actions and later inserts the
 * recent documents into the first of them. Build works through lists of command ids in which two
 * reserved values stand for separators, one of them named as a marker. SetRecentFiles keeps no
 * state: it finds its place by that marker's name, and it relies on Build returning the File
 * pop-up first.
 */
#include "FrameMenus.h"

#include "CommandActions.h"
#include "CommandIds.h"
#include "FrameStrings.h"
#include "LumevoApp.h"

#include <QAction>
#include <QMenu>

using namespace Cmd;
using namespace FrameText;

namespace {
// These two values share the id lists with real commands, so no command in a list may have the id
// 0 or -1.
constexpr int kSeparator = 0;
constexpr int kRecentFiles = -1;

// Without an application object the titles come out empty instead of failing.
QString Text(int id) {
    const CLumevoApp* app = AfxGetApp();
    return app ? app->LoadString(id) : QString();
}

// The languages in the menus' order, by their names.
QList<int> MenuLanguages(bool romanian) {
    QList<int> ids = {
        ID_OPTIONS_LANGUAGE_DANISH,     ID_OPTIONS_LANGUAGE_DEUTSCH,    ID_OPTIONS_LANGUAGE_ENGLISH,
        ID_OPTIONS_LANGUAGE_SPANISH,    ID_OPTIONS_LANGUAGE_FRENCH,     ID_OPTIONS_LANGUAGE_ITALIAN,
        ID_OPTIONS_LANGUAGE_NEDERLANDS, ID_OPTIONS_LANGUAGE_PORTUGUESE, ID_OPTIONS_LANGUAGE_ROMANIAN,
        ID_OPTIONS_LANGUAGE_ALBANIAN,   ID_OPTIONS_LANGUAGE_FINNISH,    ID_OPTIONS_LANGUAGE_SWEDISH,
        ID_OPTIONS_LANGUAGE_TURKISH,    ID_OPTIONS_LANGUAGE_GREEK,      ID_OPTIONS_LANGUAGE_RUSSIAN};
    // Leaves 14 of the 15 languages for the report menu; the others keep their order.
    if (!romanian) ids.removeOne(ID_OPTIONS_LANGUAGE_ROMANIAN);
    return ids;
}

// The parent only settles who deletes the pop-up. A nested one appears in its menu only after
// addMenu.
QMenu* AddPopup(QWidget* parent, const QString& title, const char* name) {
    auto* menu = new QMenu(title, parent);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

// The actions are shared, not copied, so a change to an action's text or enabled state shows in
// each menu that holds it. The menu does not own them.
void AddItems(QMenu* menu, const CCommandActions& actions, const QList<int>& ids) {
    for (const int id : ids) {
        if (id == kSeparator)
            menu->addSeparator();
        else if (id == kRecentFiles)
            menu->addSeparator()->setObjectName(QStringLiteral("recentFiles"));
        else
            menu->addAction(actions.Action(id));
    }
}
} // namespace

QList<QMenu*> CFrameMenus::Build(QWidget* owner, Menu which, const CCommandActions& actions) {
    QList<QMenu*> bar;
    const bool report = which == Menu::Report;

    QMenu* file = AddPopup(owner, Text(MenuFile), "menuFile");
    AddItems(file, actions, {ID_FILE_NEW, ID_FILE_OPEN});
    if (report) AddItems(file, actions, {ID_FILE_CLOSE, ID_FILE_EXPORT, ID_FILE_SAVE, ID_FILE_SAVE_AS});
    // Kept outside the lists so that it follows Open in the main menu and Save As in the report
    // menu.
    file->addSeparator();
    // The title is copied from the command's text at this moment; a later change to that text does
    // not reach the pop-up.
    QMenu* convert =
        AddPopup(file, QString(actions.Action(ID_BUTTON_CONVERT_DATABASE)->text()), "menuConvert");
    AddItems(convert, actions, {ID_FILE_CONVERT_TO_ACCDB, ID_FILE_CONVERT_TO_MDB});
    file->addMenu(convert);
    // The closing separator starts the printing group in both menus: before Print for a report,
    // before Print Setup otherwise.
    AddItems(file, actions,
             {ID_FILE_COMPACTDATABASE, ID_FILE_PURGEDATABASE, ID_FILE_BACKUPDATABASE, ID_FILE_RESTOREDATABASE,
              kSeparator, ID_FILE_TRANSFER_TO_PC, ID_FILE_TRANSFER_FROM_PC, kSeparator});
    if (report) AddItems(file, actions, {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW});
    // With no recent documents the marker and the separator after it are neighbours, which QMenu
    // shows as a single line by default.
    AddItems(file, actions,
             {ID_FILE_PRINT_SETUP, kRecentFiles, kSeparator, ID_FILE_SENDTOMICROSOFTOUTLOOK, kSeparator,
              ID_APP_EXIT});
    // File must stay the first entry, because SetRecentFiles takes the first pop-up of the list.
    bar.append(file);

    if (report) {
        QMenu* edit = AddPopup(owner, Text(MenuEdit), "menuEdit");
        AddItems(edit, actions, {ID_EDIT_UNDO, kSeparator, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE});
        bar.append(edit);
    }

    QMenu* view = AddPopup(owner, Text(MenuView), "menuView");
    AddItems(view, actions,
             {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_STARTUP_PANEL, ID_VIEW_TALK_REQUEST_LIST});
    bar.append(view);

    QMenu* maintenance = AddPopup(owner, Text(MenuMaintenance), "menuMaintenance");
    AddItems(maintenance, actions,
             {ID_MAINTENANCE_ASSIGNMENTS, ID_MAINTENANCE_MAINTAIN_DATABASES, ID_MAINTENANCE_REARRANGEDATES,
              ID_MAINTENANCE_CREATEUNASSIGNEDDATEENTRIES, ID_MAINTENANCE_CHECK_TALK_EXCHANGES});
    bar.append(maintenance);

    QMenu* options = AddPopup(owner, Text(MenuOptions), "menuOptions");
    QMenu* security = AddPopup(options, Text(MenuDatabaseSecurity), "menuDatabaseSecurity");
    AddItems(security, actions,
             {ID_OPTIONS_DATABASE_PASSWORD_NEW, ID_OPTIONS_DATABASE_PASSWORD_EDIT,
              ID_OPTIONS_DATABASE_PASSWORD_REMOVE});
    options->addMenu(security);
    QMenu* language = AddPopup(options, Text(MenuLanguage), "menuLanguage");
    AddItems(language, actions, MenuLanguages(!report));
    options->addMenu(language);
    AddItems(options, actions, {ID_OPTIONS_PREFERENCES});
    bar.append(options);

    QMenu* tools = AddPopup(owner, Text(MenuTools), "menuTools");
    AddItems(tools, actions, {ID_TOOLS_SIBLING_PRODUCT});
    bar.append(tools);

    if (report) {
        QMenu* window = AddPopup(owner, Text(MenuWindow), "menuWindow");
        AddItems(window, actions,
                 {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE, ID_BUTTON_WINDOWS});
        bar.append(window);
    }

    QMenu* help = AddPopup(owner, Text(MenuHelp), "menuHelp");
    // Only the help entry depends on the menu: report topics for a report, the general help
    // command otherwise.
    AddItems(help, actions,
             {CG_IDS_TIPOFTHEDAYHELP, kSeparator, ID_APP_ABOUT, ID_HELP_GETTINGSTARTED,
              report ? ID_HELP_TOPICS_REPORT : ID_MENU_HELP, kSeparator, ID_HELP_CURRENT_NEWS, kSeparator,
              ID_HELP_CHECKFORUPDATES, ID_HELP_CHECKFORNEWTALKS, kSeparator, ID_HELP_REPORTABUG});
    bar.append(help);
    return bar;
}

// Adds without removing anything, so the actions of an earlier list must have been deleted before
// the call.
void CFrameMenus::SetRecentFiles(const QList<QMenu*>& menu, const QList<QAction*>& files) {
    if (menu.isEmpty()) return;
    QMenu* file = menu.first();
    QAction* mark = nullptr;
    for (QAction* action : file->actions())
        if (action->objectName() == QStringLiteral("recentFiles")) mark = action;
    if (!mark) return;
    // The old list is gone with its actions; the new one goes after the mark.
    const QList<QAction*> items = file->actions();
    const qsizetype at = items.indexOf(mark);
    // In the main menu the marker has index 13, so the files go in front of the separator at 14,
    // in their given order. A null action would make insertActions append at the end.
    QAction* before = at + 1 < items.size() ? items[at + 1] : nullptr;
    file->insertActions(before, files);
}
