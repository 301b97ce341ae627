/*
 * Builds the SQL text that stores, deletes and steps between dates of the schedule, and runs it.
 * The builders only return strings; SaveEntry, DeleteEntry and FindNeighbourDate work on the
 * database. Saving writes the home row in entry mode 0, then lets AwayStatement choose a statement
 * for each away talk, inside one transaction that ends with Commit. Values are pasted into the
 * text, so names have to pass through Quoted, while the result of FormatSqlDate goes in without
 * quotes around it.
 */
#include "ScheduleEntryStatements.h"

#include "DatabaseTransaction.h"
#include "DateTimeText.h"
#include "JournalRecord.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "TalkEntryRecord.h"
#include "TimeChanges.h"

namespace {
// The edit states that call for a statement. Any other value of EditState, such as 0, makes
// AwayStatement return an empty text and SaveEntry write nothing for that talk.
constexpr int AwayModified = 1;
constexpr int AwayAdded = 2;
constexpr int AwayRemoved = 3;

// The surrounding quotes are added here, so the statements that use it must not put their own
// around the marker or value.
QString Quoted(const QString& name) {
    return u'\'' + CLumevoApp::MakeSqlText(name) + u'\'';
}

// Every nonzero value becomes -1, so flags of 1 and -1 are stored alike.
QString Flag(int value) {
    return value != 0 ? QStringLiteral("-1") : QStringLiteral("0");
}
} // namespace

// Only the time of day is taken; the date inside overrideTime has no effect. Without an override
// the callers store an empty text, not NULL.
QString CScheduleEntryStatements::OverrideText(int hasOverrideTime, const QDateTime& overrideTime) {
    return hasOverrideTime != 0 ? FormatTimeOfDay(overrideTime.time()) : QString();
}

// The values are matched to the columns by position alone: a column added or moved in the first
// text needs the same change in the list below. The entry's Id is not among the columns.
QString CScheduleEntryStatements::HomeInsert(const CTalkEntryRecord& entry) {
    QString sql = QStringLiteral(
        "INSERT INTO [Home Talks] ([Last Given], [Talk Number], Congregation, Chairman, Reader, Interpreter, "
        "Hospitality, Conductor, Miscellaneous,  Miscellaneous2,  Miscellaneous3, [Video Conference Host], "
        "[Video Conference CoHost], Speaker, Tentative, OverrideTime) VALUES (");
    const QStringList values = {CLumevoApp::FormatSqlDate(entry.Date),
                                QString::number(entry.TalkNumber),
                                Quoted(entry.Congregation),
                                Quoted(entry.Chairman),
                                Quoted(entry.Reader),
                                Quoted(entry.Interpreter),
                                Quoted(entry.Hospitality),
                                Quoted(entry.Conductor),
                                Quoted(entry.Miscellaneous),
                                Quoted(entry.Miscellaneous2),
                                Quoted(entry.Miscellaneous3),
                                Quoted(entry.VideoConferenceHost),
                                Quoted(entry.VideoConferenceCoHost),
                                Quoted(entry.Speaker),
                                Flag(entry.Tentative)};
    sql += values.join(QStringLiteral(", "));
    // OverrideTime is the last column, appended apart from the list because OverrideText returns
    // bare text and its quotes are written here.
    sql += QStringLiteral(", '") + OverrideText(entry.HasOverrideTime, entry.OverrideTime) +
           QStringLiteral("')");
    return sql;
}

// Sets the same columns as HomeInsert, the date included, so an entry can move to another date
// while its row keeps its id. entry.Id must be that of a stored row: with an id that matches none,
// the statement changes nothing and is still valid SQL.
QString CScheduleEntryStatements::HomeUpdate(const CTalkEntryRecord& entry) {
    QString sql =
        QStringLiteral("UPDATE [Home Talks] SET [Talk Number]=") + QString::number(entry.TalkNumber);
    // The pairs point at the entry's own strings instead of copying them. The loop adds no
    // brackets, so a column name with spaces must bring its own.
    const std::pair<const char*, const QString*> names[] = {
        {"Chairman", &entry.Chairman},
        {"Reader", &entry.Reader},
        {"Interpreter", &entry.Interpreter},
        {"Miscellaneous", &entry.Miscellaneous},
        {"Miscellaneous2", &entry.Miscellaneous2},
        {"Miscellaneous3", &entry.Miscellaneous3},
        {"Congregation", &entry.Congregation},
        {"Speaker", &entry.Speaker},
        {"Hospitality", &entry.Hospitality},
        {"Conductor", &entry.Conductor},
        {"[Video Conference Host]", &entry.VideoConferenceHost},
        {"[Video Conference CoHost]", &entry.VideoConferenceCoHost}};
    // The marker is replaced in the short piece before the name is appended. Running arg over the
    // whole text would also replace a "%1" that happens to stand in a name.
    for (const auto& [column, value] : names)
        sql += QStringLiteral(", %1=").arg(QString::fromLatin1(column)) + Quoted(*value);
    sql += QStringLiteral(", Tentative=") + Flag(entry.Tentative);
    sql += QStringLiteral(", [Last Given]=") + CLumevoApp::FormatSqlDate(entry.Date);
    sql +=
        QStringLiteral(", OverrideTime='") + OverrideText(entry.HasOverrideTime, entry.OverrideTime) + u'\'';
    sql += QStringLiteral(" WHERE id=") + QString::number(entry.Id);
    return sql;
}

QString CScheduleEntryStatements::HomeDelete(int id) {
    return QStringLiteral("DELETE FROM [Home Talks] WHERE id=%1").arg(id);
}

// All values go into a single arg call, which replaces the markers in one pass, so a name
// containing "%2" stays as typed. With chained calls a later value would land inside it. Only '%6'
// has quotes in the text, since OverrideText adds none.
QString CScheduleEntryStatements::AwayInsert(const CAwayTalkRecord& away) {
    return QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], Congregation, Brother, "
                          "Tentative, OverrideTime) VALUES (%1, %2, %3, %4, %5, '%6')")
        .arg(CLumevoApp::FormatSqlDate(away.Date), QString::number(away.TalkNumber),
             Quoted(away.Congregation), Quoted(away.Brother), Flag(away.Tentative),
             OverrideText(away.HasOverrideTime, away.OverrideTime));
}

// The row is found by id and its date is written too, so an away talk can move to another date.
QString CScheduleEntryStatements::AwayUpdate(const CAwayTalkRecord& away) {
    return QStringLiteral("UPDATE [Away Talks] SET [Talk Date]=%1, [Talk Number]=%2, Congregation=%3, "
                          "Brother=%4, Tentative=%5, OverrideTime='%6' WHERE id=%7")
        .arg(CLumevoApp::FormatSqlDate(away.Date), QString::number(away.TalkNumber),
             Quoted(away.Congregation), Quoted(away.Brother), Flag(away.Tentative),
             OverrideText(away.HasOverrideTime, away.OverrideTime), QString::number(away.Id));
}

QString CScheduleEntryStatements::AwayDelete(int id) {
    return QStringLiteral("DELETE FROM [Away Talks] WHERE id=%1").arg(id);
}

// Works by date, not by id, so it also removes rows of that date which the record in memory does
// not hold.
QString CScheduleEntryStatements::AwayDeleteOfDate(const QDateTime& date) {
    return QStringLiteral("DELETE FROM [Away Talks] WHERE [Talk Date]=%1")
        .arg(CLumevoApp::FormatSqlDate(date));
}

// A modified or removed talk needs the Id of its stored row; for an added one the Id is not used.
QString CScheduleEntryStatements::AwayStatement(const CAwayTalkRecord& away) {
    switch (away.EditState) {
    case AwayModified:
        return AwayUpdate(away);
    case AwayAdded:
        return AwayInsert(away);
    case AwayRemoved:
        return AwayDelete(away.Id);
    default:
        return QString();
    }
}

// The records are not changed here, so their edit states stay set: saving the same entry again
// would insert an added talk a second time.
void CScheduleEntryStatements::SaveEntry(CDatabase& database, const CTalkEntryRecord& entry, int nEntryMode,
                                         bool bNew) {
    // Opened before the first statement so that it covers the home row as well. An exception from
    // ExecuteSQL leaves the method before Commit, which keeps a half-written date from being
    // committed.
    CDatabaseTransaction transaction(database);
    if (nEntryMode == 0) database.ExecuteSQL(bNew ? HomeInsert(entry) : HomeUpdate(entry));
    for (const auto& away : entry.AwayTalks) {
        if (!away) continue;
        const QString sql = AwayStatement(*away);
        if (!sql.isEmpty()) database.ExecuteSQL(sql);
    }
    transaction.Commit();
}

void CScheduleEntryStatements::DeleteEntry(CDatabase& database, const CTalkEntryRecord& entry,
                                           int nEntryMode) {
    CDatabaseTransaction transaction(database);
    if (nEntryMode == 0) database.ExecuteSQL(HomeDelete(entry.Id));
    // The list in memory decides whether the statement runs, the date decides which rows go. With
    // an empty list no away row is touched.
    if (!entry.AwayTalks.empty()) database.ExecuteSQL(AwayDeleteOfDate(entry.Date));
    transaction.Commit();
}

// Strict comparisons leave the current date out, so several rows of one date are passed in one
// step. Going back from 10 May with today at 3 May and bTodayOnwards set, the dates from 3 to 9
// May qualify and the latest is taken. Going forward, today plays no part.
QString CScheduleEntryStatements::NeighbourDateQuery(bool bPrevious, int nEntryMode, bool bTodayOnwards,
                                                     const QDate& current, const QDate& today) {
    const QString selected = CLumevoApp::FormatSqlDate(current);
    const QString from = CLumevoApp::FormatSqlDate(today);
    const QString column = nEntryMode == 1 ? QStringLiteral("Talk Date") : QStringLiteral("Last Given");
    const QString table = nEntryMode == 1 ? QStringLiteral("Away Talks") : QStringLiteral("Home Talks");
    // TOP 1 gives the nearest date only together with the sort order added below: ascending going
    // forward, descending going back.
    const QString select = QStringLiteral("SELECT TOP 1 [%1] FROM [%2] WHERE ").arg(column, table);
    if (!bPrevious) return select + QStringLiteral("((([%1]) > %2)) ORDER BY [%1]").arg(column, selected);
    if (bTodayOnwards)
        return select +
               QStringLiteral("(([%1] >= %2 AND [%1] < %3)) ORDER BY [%1] DESC").arg(column, from, selected);
    return select + QStringLiteral("(([%1] < %2)) ORDER BY [%1] DESC").arg(column, selected);
}

bool CScheduleEntryStatements::FindNeighbourDate(CDatabase& database, bool bPrevious, int nEntryMode,
                                                 bool bTodayOnwards, const QDate& current, const QDate& today,
                                                 QString& strKey, QDate& date) {
    CRecordset recordset(&database);
    recordset.Open(CRecordset::snapshot,
                   NeighbourDateQuery(bPrevious, nEntryMode, bTodayOnwards, current, today),
                   CRecordset::readOnly);
    if (recordset.IsEOF()) return false;
    // The field asked for must be the column NeighbourDateQuery selected, so both choose it by the
    // same test of the entry mode.
    const QString text =
        recordset.GetFieldValue(nEntryMode == 1 ? QStringLiteral("Talk Date") : QStringLiteral("Last Given"));
    const QDateTime found = ReadDateText(text);
    // A date that cannot be read counts as no neighbour. On either false return strKey and date
    // keep the caller's values.
    if (!found.isValid()) return false;
    date = found.date();
    strKey = JournalDayKey(date);
    return true;
}
