#pragma once
#include <QIcon>
#include <QString>

class QMenu;

// The assignments context menu of a speaker: "Create assignment", a separator,
// then the "Future assignments" and "Past assignments" submenus listing his
// talks (information only; choosing one does nothing). Each action's data is
// its command id: future items count from AssignmentsFutureFirstId, past ones
// from AssignmentsPastFirstId, so the two lists never share an id.
constexpr int AssignmentsCreateId = 12570;
constexpr int AssignmentsFuturePlaceholderId = 12573;
constexpr int AssignmentsPastPlaceholderId = 12574;
constexpr int AssignmentsFutureFirstId = 2000;
constexpr int AssignmentsPastFirstId = 2100;

// The empty menu (emptied first): "Create assignment", a separator, then the
// future and past submenus, each holding its placeholder.
void LoadAssignmentsMenu(QMenu& menu);
// A list that came out empty: its greyed text (a string id) at the submenu's top.
void MarkAssignmentsSubmenuEmpty(QMenu* submenu, int firstId, int emptyTextId);

// Fills menu (emptied first) and returns it as the popup. The queries throw
// CDBException; the caller's handler reports it and shows no menu.
QMenu* BuildSpeakerAssignmentsMenu(QMenu& menu, const QString& speaker, const QString& congregation,
                                   bool bDisableCreate);
QString MakeSpeakerAssignmentsQuery(const QString& speaker, const QString& congregation, bool bLocal,
                                    bool bPast);
// Replaces the submenu's placeholder by one item per row; true when a row came.
bool FillSpeakerAssignmentsSubmenu(QMenu* submenu, const QString& sql, int firstId, bool bShowCongregation);

// The three pictures of the menu (create, future, past); nothing without an array.
void LoadAssignmentsMenuBitmaps(QIcon* icons);
// Puts them on the popup's entries at positions 0, 2 and 3; nothing when either is missing.
void SetAssignmentsMenuBitmaps(const QIcon* icons, QMenu* popup);
