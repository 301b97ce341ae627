/*
 * Turns a period and a weekday into placeholder rows in the home and away tables. Create gets the
 * dates from MeetingDates, asks EntryExists about each wanted kind on each date, and calls
 * InsertPlaceholder where no row is found. The two database helpers let CDBException through;
 * Create catches it around each call and passes the text to the report.
 */
#include "UnassignedDates.h"

#include "DBException.h"
#include "Database.h"
#include "DatabaseTransaction.h"
#include "LumevoApp.h"
#include "Recordset.h"

#include <optional>

namespace {
// Each table goes with the date column named below it. InsertPlaceholder also compares against
// HomeTable to choose its column list.
const QString HomeTable = QStringLiteral("Home Talks");
const QString HomeColumn = QStringLiteral("Last Given");
const QString AwayTable = QStringLiteral("Away Talks");
const QString AwayColumn = QStringLiteral("Talk Date");
} // namespace

QList<QDate> CUnassignedDates::MeetingDates(const QDate& start, const QDate& end, int meetingDay) {
    QList<QDate> dates;
    // Without a meeting day the walk to the first one would never end.
    if (meetingDay < 0 || meetingDay > 6 || !start.isValid() || !end.isValid()) return dates;
    // Qt has Sunday as 7; Monday to Saturday are 1 to 6 in both numberings.
    const int weekday = meetingDay == 0 ? Qt::Sunday : meetingDay;
    QDate date = start;
    // Takes at most six steps. From a Wednesday (3) with meeting day 0, the weekday sought is 7,
    // and four steps reach the Sunday.
    while (date.dayOfWeek() != weekday)
        date = date.addDays(1);
    // If the first meeting day already lies past the end, or the end is before the start, the list
    // stays empty.
    for (; date <= end; date = date.addDays(7))
        dates << date;
    return dates;
}

bool CUnassignedDates::EntryExists(CDatabase& database, const QString& table, const QString& column,
                                   const QDate& date) {
    CRecordset recordset(&database);
    // The brackets are required because the table and column names contain spaces. Any row on the
    // date counts, whether a placeholder or a real talk.
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT * FROM [%1] WHERE [%2] = %3")
                       .arg(table, column, CLumevoApp::FormatSqlDate(date)),
                   CRecordset::readOnly);
    return !recordset.IsEOF();
}

void CUnassignedDates::InsertPlaceholder(CDatabase& database, const QString& table, const QString& column,
                                         const QDate& date, bool toBeArranged, bool tentative) {
    const QString sqlDate = CLumevoApp::FormatSqlDate(date);
    // True is written as -1 in this column.
    const QString flag = QString::number(tentative ? -1 : 0);
    QString sql;
    if (table == HomeTable) {
        // Without \"To Be Arranged\" the talk number column is left out, so the table's own
        // default applies. The text columns get a single space.
        sql = toBeArranged
                  ? QStringLiteral("INSERT INTO [%1] ([%2], [Talk Number], [Tentative], [Chairman], "
                                   "[Reader], [Speaker], [Congregation], [Hospitality], [Conductor]) "
                                   "VALUES (%3, 1000, %4, ' ', ' ', ' ', ' ', ' ', ' ')")
                  : QStringLiteral("INSERT INTO [%1] ([%2], [Tentative], [Chairman], [Reader], "
                                   "[Speaker], [Congregation], [Hospitality], [Conductor]) VALUES "
                                   "(%3, %4, ' ', ' ', ' ', ' ', ' ', ' ')");
    } else {
        sql = toBeArranged
                  ? QStringLiteral("INSERT INTO [%1] ([%2], [Talk Number], [Tentative], [Congregation], "
                                   "[Brother]) VALUES (%3, 1000, %4, ' ', ' ')")
                  : QStringLiteral("INSERT INTO [%1] ([%2], [Tentative], [Congregation], [Brother]) "
                                   "VALUES (%3, %4, ' ', ' ')");
    }
    // The four values are filled in by one call, so a percent sign inside one of them is not taken
    // for another placeholder. Their order must match %1 to %4 in all four statements.
    database.ExecuteSQL(sql.arg(table, column, sqlDate, flag));
}

void CUnassignedDates::Create(CDatabase& database, const UnassignedDatesOptions& options,
                              const ErrorReport& report) {
    // A failed check counts as finding no row, so the insert is tried.
    const auto exists = [&](const QString& table, const QString& column, const QDate& date) {
        try {
            return EntryExists(database, table, column, date);
        } catch (const CDBException& e) {
            report(e.m_strError);
            return false;
        }
    };
    // Catching inside the lambda keeps a failed insert from ending the loop over the dates.
    const auto insert = [&](const QString& table, const QString& column, const QDate& date, bool toBeArranged,
                            bool tentative) {
        try {
            InsertPlaceholder(database, table, column, date, toBeArranged, tentative);
        } catch (const CDBException& e) {
            report(e.m_strError);
        }
    };
    const QList<QDate> dates = MeetingDates(options.start, options.end, options.meetingDay);
    // Leaves before a transaction is begun when there is nothing to write.
    if (dates.isEmpty() || (!options.createHome && !options.createAway)) return;
    // One commit for the whole period: a failed statement undoes only itself.
    std::optional<CDatabaseTransaction> transaction;
    try {
        // Built in place inside the optional so that a failure to begin can be caught here, while
        // the transaction itself lives on to the commit below.
        transaction.emplace(database);
    } catch (const CDBException& e) {
        report(e.m_strError);
        return;
    }
    for (const QDate& date : dates) {
        // The option is tested first, so a kind that is not wanted costs no query.
        if (options.createHome && !exists(HomeTable, HomeColumn, date))
            insert(HomeTable, HomeColumn, date, options.homeToBeArranged, options.homeTentative);
        if (options.createAway && !exists(AwayTable, AwayColumn, date))
            insert(AwayTable, AwayColumn, date, options.awayToBeArranged, options.awayTentative);
    }
    try {
        transaction->Commit();
    } catch (const CDBException& e) {
        report(e.m_strError);
    }
}
