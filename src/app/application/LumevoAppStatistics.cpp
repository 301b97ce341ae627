/*
 * Brings stored figures up to date with the clock: meeting times whose change is in force, the
 * last invitation of each congregation, and the date and count of each talk title.
 * UpdateStatistics chooses between the last two and turns a database exception into false, while
 * ApplyMeetingTimeChanges shows its errors itself. Both statistics updates read a snapshot, write
 * inside their own transaction and commit as the last step. Their mode only decides where progress
 * is shown.
 */
#include "LumevoApp.h"

#include "WaitCursor.h"

#include "DatabaseTransaction.h"
#include "MeetingTimeMaps.h"
#include "Services.h"
#include "TimeChanges.h"

#include <QScopeGuard>

namespace {
constexpr int IdsUpdatingMeetingTimes = 12329;
constexpr int IdsUpdatingCongregations = 32793;
constexpr int IdsUpdatingTalkTitles = 32797;
constexpr int IdsIdleMessage = 57345; // "Ready"

// Row ids come from counter columns; anything else is not spliced into SQL.
bool ReadId(const CRecordset& recordset, const QString& field, qint64& id) {
    bool ok = false;
    // An empty or non-numeric text fails here, and the caller then has to skip the row.
    id = recordset.GetFieldValue(field).trimmed().toLongLong(&ok);
    return ok;
}
} // namespace

bool CLumevoApp::LoadMeetingTimeMaps(QHash<QString, QString>& times, QHash<QString, QString>& changes,
                                     QHash<QString, QString>& overrides) {
    // The leading :: selects the free function; without it the method would call itself without
    // end.
    return ::LoadMeetingTimeMaps(times, changes, overrides);
}

void CLumevoApp::ApplyMeetingTimeChanges() {
    SetSplashStatus(IdsUpdatingMeetingTimes);
    // Read once, so that all rows are judged by the same moment.
    const QDateTime now = CServices::clock().now();
    try {
        CRecordset recordset(m_database.get());
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT * FROM [Congregations] WHERE [CongMeetTimeChanges] <> ''"),
                       CRecordset::readOnly);
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            const QString changes = recordset.GetFieldValue(QStringLiteral("CongMeetTimeChanges"));
            qint64 id = 0;
            if (!ReadId(recordset, QStringLiteral("id"), id)) continue;
            TimeChangesRecord record;
            if (!GetTimeChangeInForce(changes, now, record)) continue;
            QString text;
            EncodeTimeChanges(record, text);
            // The rebuilt change text and the time now valid go into one statement, so the two
            // columns cannot disagree. No transaction spans the rows: after an error the loop
            // ends, but rows already written are not taken back here.
            m_database->ExecuteSQL(
                QStringLiteral(
                    "UPDATE [Congregations] SET [CongMeetTimeChanges]='%1', [Time]='%2' WHERE [id]=%3")
                    .arg(MakeSqlText(text), MakeSqlText(FormatTimeOfDay(record.BaseTime)),
                         QString::number(id)));
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

// 0 updates the congregations, 1 the talk titles, 2 both; other values do nothing and return true.
// With 2, the first update is already committed if the second one fails, and the result is still
// false.
bool CLumevoApp::UpdateStatistics(int what, int mode) {
    WaitCursor wait;
    try {
        if (what == 0 || what == 2) UpdateLastInvited(mode);
        if (what == 1 || what == 2) UpdateTimesHeard(mode);
    } catch (const CDBException&) {
        return false;
    }
    return true;
}

// Mode 1 writes to the splash screen, mode 2 to the progress display, and other modes show
// nothing.
void CLumevoApp::ShowStatisticsProgress(int stringId, int mode) {
    if (mode == 1)
        SetSplashStatus(stringId);
    else if (mode == 2)
        SetProgress(stringId, -1);
}

void CLumevoApp::EndStatisticsProgress(int mode) {
    if (mode == 2) SetProgress(IdsIdleMessage, -1);
}

// The query gives a row for each talk given after the stored date and before today, sorted by
// congregation and then by date. The last row of a group therefore has the newest date, and only
// that one is written: talks on 3 and 10 May lead to one update with 10 May. A null [Last Invited]
// matches no comparison, so such a row is not updated.
void CLumevoApp::UpdateLastInvited(int mode) {
    ShowStatisticsProgress(IdsUpdatingCongregations, mode);
    const QString today = FormatSqlDate(CServices::clock().today());
    // The idle text comes back however the update ends.
    const auto endProgress = qScopeGuard([this, mode] { EndStatisticsProgress(mode); });
    // Declared after the guard and so destroyed before it: the transaction has ended by the time
    // the idle text returns.
    CDatabaseTransaction transaction(*m_database);
    CRecordset recordset(m_database.get());
    recordset.Open(
        CRecordset::snapshot,
        QStringLiteral("SELECT [Last Invited], [Last Given], [Congregations].[id], [Congregations] "
                       "FROM [Congregations], [Home Talks] WHERE [Last Invited] < %1 AND "
                       "[Last Invited] < [Last Given] AND [Last Given] < %1 AND "
                       "[Congregations].[Congregations]=[Home Talks].[Congregation] "
                       "ORDER BY [Congregations].[Congregations], [Last Given]")
            .arg(today),
        CRecordset::readOnly);
    QDate lastDate;
    qint64 lastId = 0;
    QString lastName;
    // One statement for every row, prepared once.
    const auto write = [&] {
        m_database->ExecuteSQL(QStringLiteral("UPDATE [Congregations] SET [Last Invited]=? WHERE [id]=?"),
                               {lastDate, lastId});
    };
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        const QDate date = ReadRecordsetDate(recordset, QStringLiteral("Last Given"));
        qint64 id = 0;
        // A row without a readable date or id cannot be written back.
        if (!date.isValid() || !ReadId(recordset, QStringLiteral("id"), id)) continue;
        const QString name = recordset.GetFieldValue(QStringLiteral("Congregations"));
        // A new name closes the previous group. The write must come before the assignments below,
        // while the variables still describe that group. An empty lastName means there is no group
        // to write yet.
        if (!lastName.isEmpty() && name != lastName) write();
        lastDate = date;
        lastId = id;
        lastName = name;
    }
    // No later row closes the last group, so it is written here.
    if (!lastName.isEmpty()) write();
    recordset.Close();
    transaction.Commit();
}

// Unlike UpdateLastInvited, this writes for every row, because each talk given adds one to the
// count. With a count of 4 and talks on 5 and 12 April after the stored date, the result is 6 and
// 12 April. A second run finds nothing, since the stored date is no longer before those talks.
void CLumevoApp::UpdateTimesHeard(int mode) {
    ShowStatisticsProgress(IdsUpdatingTalkTitles, mode);
    const QString today = FormatSqlDate(CServices::clock().today());
    // The idle text comes back however the update ends.
    const auto endProgress = qScopeGuard([this, mode] { EndStatisticsProgress(mode); });
    CDatabaseTransaction transaction(*m_database);
    CRecordset recordset(m_database.get());
    // The snapshot fixes the rows before the first update moves the date, so two talks on the same
    // day both count. The ascending date order leaves the newest date in place at the end.
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT [Last Heared],  [Last Given], [Public Talk Titles].[id], "
                                  "[Public Talk Titles].[Talk Number], [Times Heared] FROM "
                                  "[Public Talk Titles], [Home Talks] WHERE [Last Heared] < %1 AND "
                                  "[Last Heared] < [Last Given] AND [Last Given] < %1 AND "
                                  "[Public Talk Titles].[Talk Number]=[Home Talks].[Talk Number] "
                                  "ORDER BY [Home Talks].[Talk Number], [Last Given]")
                       .arg(today),
                   CRecordset::readOnly);
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        const QDate date = ReadRecordsetDate(recordset, QStringLiteral("Last Given"));
        qint64 id = 0;
        if (!date.isValid() || !ReadId(recordset, QStringLiteral("id"), id)) continue;
        m_database->ExecuteSQL(
            QStringLiteral(
                "UPDATE [Public Talk Titles] SET [Last Heared]=?, [Times Heared]=[Times Heared] + 1 "
                "WHERE [id]=?"),
            {date, id});
    }
    recordset.Close();
    transaction.Commit();
}
