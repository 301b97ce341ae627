#pragma once
#include <QList>

class CCommandActions;
class QAction;
class QMenu;
class QWidget;

// The classic menus: 128 while no report is active, 129 for an active report
// (with Close, Export, Save, Print, Edit and Window, help on reports and no
// Romanian). Both use the command actions; the recent documents go where the
// File menu keeps them.
class CFrameMenus {
public:
    enum class Menu { Main = 128, Report = 129 };

    // The menu's pop-ups, in the order of the menu bar, owned by owner.
    static QList<QMenu*> Build(QWidget* owner, Menu menu, const CCommandActions& actions);
    // Puts the recent documents' commands in the File pop-up of the menu.
    static void SetRecentFiles(const QList<QMenu*>& menu, const QList<QAction*>& files);
};
