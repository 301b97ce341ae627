/*
 * Moves a record's last invited date forward to the newest home talk between that date and now.
 * The table row is written before the record, so a database exception leaves the record as it was.
 * UpdateRecords catches that exception for each record, which keeps one failure from ending the
 * run.
 */
#include "LastInvitedUpdate.h"

#include "DateTimeText.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"

bool CLastInvitedUpdate::UpdateRecord(CDatabase& database, CCongregationRecord& record,
                                      const QDateTime& now) {
    if (!record.LastInvited.isValid() || record.LastInvited >= now) return false;
    CRecordset recordset(&database);
    // Both limits are exclusive and the newest date comes first, so one row is enough. With 3
    // March stored, talks on 10 and 17 March and now on 20 March, the result is 17 March.
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT [Last Given] FROM [Home Talks] WHERE [Congregation]='") +
                       CLumevoApp::MakeSqlText(record.Congregation) + QStringLiteral("'") +
                       QStringLiteral(" AND [Last Given] > ") +
                       CLumevoApp::FormatSqlDate(record.LastInvited) +
                       QStringLiteral(" AND [Last Given] < ") + CLumevoApp::FormatSqlDate(now) +
                       QStringLiteral(" ORDER BY [Last Given] DESC"),
                   CRecordset::readOnly);
    if (recordset.IsEOF()) return false;
    const QDateTime lastGiven = ReadDateText(recordset.GetFieldValue(QStringLiteral("Last Given")));
    // The value has been copied out, so the query can be closed before the same database runs the
    // update.
    recordset.Close();
    // The column holds dates only; a row without one has nothing to give.
    if (!lastGiven.isValid()) return false;
    database.ExecuteSQL(QStringLiteral("UPDATE [Congregations] SET [Last Invited]=") +
                        CLumevoApp::FormatSqlDate(lastGiven) + QStringLiteral(" WHERE id=") +
                        QString::number(record.Id));
    record.LastInvited = lastGiven;
    return true;
}

int CLastInvitedUpdate::UpdateRecords(CDatabase& database, const std::vector<CCongregationRecord*>& records,
                                      const QDateTime& now) {
    int updated = 0;
    for (CCongregationRecord* record : records) {
        if (!record) continue;
        try {
            // A thrown error skips the increment, so the count holds only records that really took
            // a new date.
            if (UpdateRecord(database, *record, now)) ++updated;
        } catch (const CDBException& e) {
            CServices::message(e.m_strError, MsgIcon::Error);
        }
    }
    return updated;
}
