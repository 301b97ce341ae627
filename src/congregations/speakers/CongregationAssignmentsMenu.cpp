/*
 * Fills the past and future lists of the assignments menu from the database.
 * BuildCongregationAssignmentsMenu loads the common menu first, then runs one query per list; each
 * submenu gets its rows, or the text for an empty list when none came.
 */
#include "CongregationAssignmentsMenu.h"

#include "DateTimeText.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"

#include <QLocale>
#include <QMenu>

namespace {
constexpr int kNoFutureId = 1692;
constexpr int kNoPastId = 1693;
constexpr int kPeriodDays = 180;

void FillCongregationListOrMarkEmpty(QMenu* submenu, const QString& sql, int firstId, int emptyTextId) {
    if (!FillCongregationAssignmentsSubmenu(submenu, sql, firstId))
        MarkAssignmentsSubmenuEmpty(submenu, firstId, emptyTextId);
}
} // namespace

// Both variants yield columns named Last Given, Talk Number and Speaker, which the filling loop
// reads by name. The away query renames its own columns for that reason.
QString MakeCongregationAssignmentsQuery(const QString& congregation, bool bPast, bool bAway) {
    const QDateTime now = CServices::clock().now();
    const QDateTime start = bPast ? now.addDays(-kPeriodDays) : now;
    const QDateTime end = bPast ? now : now.addDays(kPeriodDays);
    const QString direction = bPast ? QStringLiteral("DESC") : QStringLiteral("ASC");
    const QString pattern =
        bAway
            ? QStringLiteral("SELECT [Talk Date] AS [Last Given], [Talk Number], [Brother] As [Speaker]FROM "
                             "[Away Talks] WHERE [Congregation]='%1' AND [Talk Date] BETWEEN %2 AND %3 ORDER "
                             "BY [Talk Date] %4")
            : QStringLiteral(
                  "SELECT [Last Given], [Talk Number], [Speaker]FROM [Home Talks] WHERE "
                  "[Congregation]='%1' AND [Last Given] BETWEEN %2 AND %3 ORDER BY [Last Given] %4");
    // All four values go into one arg call, which replaces the markers in a single pass. A "%2"
    // inside a congregation's name is therefore left as it stands; chained calls would fill it
    // with a date.
    return pattern.arg(CLumevoApp::MakeSqlText(congregation), CLumevoApp::FormatSqlDate(start),
                       CLumevoApp::FormatSqlDate(end), direction);
}

bool FillCongregationAssignmentsSubmenu(QMenu* submenu, const QString& sql, int firstId) {
    CLumevoApp* app = AfxGetApp();
    if (!submenu || !app) return false;
    // Taken out before any row goes in, so that the rows occupy positions 0, 1, 2 and so on.
    if (QAction* placeholder = submenu->actions().value(0)) {
        submenu->removeAction(placeholder);
        delete placeholder;
    }
    CRecordset recordset(app->GetDatabase());
    recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
    int position = 0;
    for (; !recordset.IsEOF(); recordset.MoveNext(), ++position) {
        const QDateTime given = ReadDateText(recordset.GetFieldValue(QStringLiteral("Last Given")));
        const QString text = QStringLiteral("%1 - %2 (%3)")
                                 .arg(QLocale::system().toString(given.date(), QLocale::ShortFormat),
                                      recordset.GetFieldValue(QStringLiteral("Speaker")),
                                      recordset.GetFieldValue(QStringLiteral("Talk Number")));
        QAction* action = new QAction(text, submenu);
        // The id follows the row order: the third row gets firstId + 2.
        action->setData(firstId + position);
        // Inserts before the action now at this position, or at the end when there is none, which
        // keeps the query's order.
        submenu->insertAction(submenu->actions().value(position), action);
    }
    return position > 0;
}

QMenu* BuildCongregationAssignmentsMenu(QMenu& menu, const QString& congregation, bool bAway) {
    LoadAssignmentsMenu(menu);
    // The entries are found by position, so this depends on the order in which LoadAssignmentsMenu
    // adds them: 2 is the future list, 3 the past one.
    QMenu* future = menu.actions().value(2)->menu();
    QMenu* past = menu.actions().value(3)->menu();
    FillCongregationListOrMarkEmpty(past, MakeCongregationAssignmentsQuery(congregation, true, bAway),
                                    AssignmentsPastFirstId, kNoPastId);
    FillCongregationListOrMarkEmpty(future, MakeCongregationAssignmentsQuery(congregation, false, bAway),
                                    AssignmentsFutureFirstId, kNoFutureId);
    menu.actions().value(0)->setEnabled(false);
    return &menu;
}
