#pragma once
#include "SpeakerAssignmentsMenu.h"

// The assignments context menu of a congregation: the same menu as a
// speaker's, its lists holding the congregation's assignments of the 180 days
// before now (newest first) and of the 180 days after (oldest first), with
// bAway the away talks given there, else the home talks from it. "Create
// assignment" is greyed. The queries throw CDBException; the caller's handler
// reports it and shows no menu.
QMenu* BuildCongregationAssignmentsMenu(QMenu& menu, const QString& congregation, bool bAway);
QString MakeCongregationAssignmentsQuery(const QString& congregation, bool bPast, bool bAway);
// Replaces the submenu's placeholder by one item per row; true when a row came.
bool FillCongregationAssignmentsSubmenu(QMenu* submenu, const QString& sql, int firstId);
