#pragma once
#include "CommandEnabling.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <functional>

class QAction;
class QActionGroup;
class QWidget;

// One action per command of the table, with its text, accelerators, prompt and
// tool tip; triggering one hands its id to the command route. The ribbon, the
// menus and the accelerators all use these actions.
class CCommandActions : public QObject {
public:
    CCommandActions(QWidget* window, std::function<void(int)> route);

    QAction* Action(int id) const { return m_actions.value(id); }
    QList<int> Ids() const { return m_actions.keys(); }
    // Sets every command's enabled and check state.
    void Apply(const std::function<CCommandState(int)>& stateOf);
    // The recent documents' commands, "&1 name" and so on, ids from 57616 on.
    QList<QAction*> RecentFileActions(const QStringList& files, bool enabled);

private:
    QWidget* m_window;
    std::function<void(int)> m_route;
    QHash<int, QAction*> m_actions;
    QList<QAction*> m_recent;
};
