/*
 * Turns the edits of one congregation into a single UPDATE and runs it, together with the clearing
 * of another row's local mark when asked. The statement grows as a list of "[column]=value" parts
 * that are joined with commas at the end. MakeUpdateSql only builds text and touches no database;
 * Write supplies the transaction around it.
 */
#include "CongregationWriter.h"

#include "Database.h"
#include "DatabaseTransaction.h"
#include "LumevoApp.h"
#include "TimeChanges.h"

namespace {
QString Quoted(const QString& column, const QString& value) {
    return QStringLiteral("[%1]='%2'").arg(column, CLumevoApp::MakeSqlText(value));
}

// Fills the numbered columns from index 0 upwards: "memo%1" with i = 2 gives memo3. A list shorter
// than five yields empty strings for the rest, which blanks those columns; items after the fifth
// are not written.
void AddFive(QStringList& sets, const char* pattern, const QStringList& values) {
    for (int i = 0; i < 5; ++i)
        sets << Quoted(QString::fromLatin1(pattern).arg(i + 1), values.value(i));
}
} // namespace

QString CCongregationWriter::MakeUpdateSql(int id, const CCongregationEdits& edits) {
    QStringList sets;
    // Unlike the text columns, the date gets no quotes here, so any delimiters have to come from
    // FormatSqlDate.
    sets << QStringLiteral("[Last Invited]=%1").arg(CLumevoApp::FormatSqlDate(edits.LastInvited));
    sets << Quoted(QStringLiteral("Coordinator"), edits.Coordinator);
    sets << Quoted(QStringLiteral("Notes"), edits.Notes);
    sets << Quoted(QStringLiteral("Time"), FormatTimeOfDay(edits.MeetingTime));
    sets << QStringLiteral("[Local]=%1").arg(edits.Local ? -1 : 0);
    // Kept as it stands: the text holds only digits and separators, but its quotes are doubled all the same.
    QString changes = edits.TimeChanges;
    changes.replace(u'\'', QStringLiteral("''"));
    sets << QStringLiteral("[CongMeetTimeChanges]='%1'").arg(changes);
    AddFive(sets, "memo%1", edits.Memos);
    sets << Quoted(QStringLiteral("Location Map"), edits.LocationMap);
    sets << Quoted(QStringLiteral("CoordinatorNotes"), edits.CoordinatorNotes);
    AddFive(sets, "CoordinatorMemo%1", edits.CoordinatorMemos);
    // Joined, not substituted, so that a "%" in a value stays as typed.
    return QStringLiteral("UPDATE [Congregations] SET ") + sets.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE [id]=") + QString::number(id);
}

void CCongregationWriter::ClearLocal(CDatabase& database, int id) {
    database.ExecuteSQL(QStringLiteral("UPDATE [Congregations] SET [Local] = 0 WHERE id = %1").arg(id));
}

void CCongregationWriter::Write(CDatabase& database, int id, const CCongregationEdits& edits,
                                int clearLocalId) {
    CDatabaseTransaction transaction(database);
    // Clearing comes first, so if both ids were the same row, the mark set by the update would
    // still stand.
    if (clearLocalId != 0) ClearLocal(database, clearLocalId);
    database.ExecuteSQL(MakeUpdateSql(id, edits));
    transaction.Commit();
}
