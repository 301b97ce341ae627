/*
 * Reads meeting times and their exceptions into three hash maps, each query going through
 * ReadRows. That helper owns the recordset, the loop and the error message, so a reader lambda
 * deals with one row and stores it under its key. Home and away talks share the overrides map,
 * with keys made of congregation and date.
 */
#include "MeetingTimeMaps.h"

#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"
#include "TimeChanges.h"

// The time part is parsed too but dropped. The trimmed view does not own its characters, so it is
// used within the statement that reads the field.
QDate ReadRecordsetDate(const CRecordset& recordset, const QString& field) {
    QDate date;
    QTime time;
    CDatabase::ParseDateText(QStringView(recordset.GetFieldValue(field)).trimmed(), date, time);
    return date;
}

namespace {
// Runs one query and hands each row to the reader; a database error is shown
// and makes the answer false.
template <typename Reader> bool ReadRows(CDatabase* database, const QString& sql, Reader reader) {
    try {
        CRecordset recordset(database);
        recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        // The loop does the moving; a reader only looks at the current row. Rows handed over
        // before an error stay in the caller's map although the answer is false.
        for (; !recordset.IsEOF(); recordset.MoveNext())
            reader(recordset);
        return true;
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
}
} // namespace

bool LoadMeetingTimeMaps(QHash<QString, QString>& times, QHash<QString, QString>& changes,
                         QHash<QString, QString>& overrides, bool overrideTimes) {
    // Cleared before the connection is checked, so a false answer without a database leaves empty
    // maps, not old entries.
    times.clear();
    changes.clear();
    overrides.clear();
    CLumevoApp* app = AfxGetApp();
    if (!app || !app->GetDatabase()) return false;
    CDatabase* database = app->GetDatabase();
    bool result = true;

    // The &= evaluates its right side even when result is already false; && would skip the
    // remaining queries after a failure.
    result &=
        ReadRows(database,
                 QStringLiteral("SELECT [Congregations], [Time], [CongMeetTimeChanges] FROM [Congregations]"),
                 [&](const CRecordset& rs) {
                     const QString name = rs.GetFieldValue(QStringLiteral("Congregations"));
                     times.insert(name, rs.GetFieldValue(QStringLiteral("Time")));
                     const QString text = rs.GetFieldValue(QStringLiteral("CongMeetTimeChanges"));
                     // A congregation without changes gets no key at all, so a lookup must allow
                     // for a missing entry.
                     if (!text.isEmpty()) changes.insert(name, text);
                 });
    if (!overrideTimes) return result;

    // The home talks query yields no congregation, so the local one completes the key. The
    // condition <> '' also drops rows where OverrideTime is NULL, because comparing with NULL is
    // not true in SQL.
    const QString local = app->GetLocalCongregation();
    result &= ReadRows(
        database,
        QStringLiteral("select [Last Given], OverrideTime from [Home Talks] where OverrideTime <> ''"),
        [&](const CRecordset& rs) {
            overrides.insert(MakeOverrideTimeKey(local, ReadRecordsetDate(rs, QStringLiteral("Last Given"))),
                             rs.GetFieldValue(QStringLiteral("OverrideTime")));
        });

    // Runs after the home talks, and insert replaces: for an equal key the away talk's time wins.
    result &= ReadRows(
        database,
        QStringLiteral(
            "select Congregation, [Talk Date], OverrideTime from [Away Talks] where OverrideTime <> ''"),
        [&](const CRecordset& rs) {
            overrides.insert(MakeOverrideTimeKey(rs.GetFieldValue(QStringLiteral("Congregation")),
                                                 ReadRecordsetDate(rs, QStringLiteral("Talk Date"))),
                             rs.GetFieldValue(QStringLiteral("OverrideTime")));
        });
    return result;
}
