/*
 * Converts the dialog's values to SQL text and takes them over from a record. BuildInsertSql joins
 * the pieces: texts go through quoted(), while the date and the local flag are put in without
 * quotes. Nothing here runs a statement.
 */
#include "NewCongregationValues.h"

#include "DateTimeText.h"
#include "LumevoApp.h"
#include "TimeChanges.h"

namespace {
QString quoted(const QString& value) {
    // The text is escaped before the quotes are added, so an apostrophe in a name cannot end the
    // literal early.
    return QLatin1Char('\'') + CLumevoApp::MakeSqlText(value) + QLatin1Char('\'');
}

// Five texts, however many the source holds.
QStringList fiveOf(const QStringList& source) {
    // A source of three texts gets two empty ones added, and one of seven keeps its first five.
    QStringList memos;
    for (int i = 0; i < CNewCongregationValues::MemoCount; ++i)
        memos << source.value(i);
    return memos;
}
} // namespace

QString CNewCongregationValues::GetLocalSql() const {
    // Any value but 0 is written as -1, so the check box's 1 and a record's -1 give the same
    // column value.
    return Local ? QStringLiteral("-1") : QStringLiteral("0");
}

QString CNewCongregationValues::GetLastInvitedSql() const {
    return CLumevoApp::FormatSqlDate(LastInvited);
}

QString CNewCongregationValues::GetMeetingTimeText() const {
    return FormatTimeOfDay(MeetingTime);
}

void CNewCongregationValues::LoadFromRecord(const CCongregationRecord& record) {
    Congregation = record.Congregation;
    Coordinator = record.Coordinator;
    Notes = record.Notes;
    CoordinatorNotes = record.CoordinatorNotes;
    Memos = fiveOf(record.Memos);
    CoordinatorMemos = fiveOf(record.CoordinatorMemos);
    LastInvited = record.LastInvited;
    MeetingTime = ReadTimeText(record.Time);
    Local = record.Local;
}

QString CNewCongregationValues::BuildInsertSql() const {
    // The 18 columns and the values below must stay in the same order: seven details, five memos,
    // the coordinator's notes, five coordinator memos.
    QString sql = QStringLiteral("INSERT INTO Congregations ([Congregations], [Coordinator], [Notes], "
                                 "[Last Invited], [Time], [Local], [CongMeetTimeChanges], [memo1], [memo2], "
                                 "[memo3], [memo4], [memo5],[CoordinatorNotes], [CoordinatorMemo1], "
                                 "[CoordinatorMemo2], [CoordinatorMemo3], [CoordinatorMemo4], "
                                 "[CoordinatorMemo5]) VALUES (");
    sql += quoted(Congregation) + QLatin1Char(',') + quoted(Coordinator) + QLatin1Char(',') + quoted(Notes) +
           QLatin1Char(',') + GetLastInvitedSql() + QLatin1Char(',') + quoted(GetMeetingTimeText()) +
           QLatin1Char(',') + GetLocalSql() + QLatin1Char(',') + quoted(TimeChanges);
    // Each memo brings its own leading comma, since a value always stands before it.
    for (int i = 0; i < MemoCount; ++i)
        sql += QLatin1Char(',') + quoted(GetMemo(i));
    sql += QLatin1Char(',') + quoted(CoordinatorNotes);
    for (int i = 0; i < MemoCount; ++i)
        sql += QLatin1Char(',') + quoted(GetCoordinatorMemo(i));
    return sql + QLatin1Char(')');
}
