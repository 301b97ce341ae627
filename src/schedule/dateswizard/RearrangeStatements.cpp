/*
 * Carries out a date change twice over: as SQL updates of the talk rows and as delete and add
 * requests to the calendar. A move rewrites only the date of a row, while a home swap leaves both
 * dates alone and exchanges the contents of the two rows. The Send methods work from the same
 * records as the updates and read the old dates from them, so the records must still hold their
 * state from before the change when these methods run. Nothing here updates the records
 * themselves.
 */
#include "RearrangeStatements.h"

#include "CalendarRequests.h"
#include "Database.h"
#include "DatabaseTransaction.h"
#include "LumevoApp.h"
#include "TalkEntryRecord.h"

namespace {
// The kinds DeleteTalkFromCalendar is called with. An away talk is named by its date and
// congregation, a home talk by its date with an empty congregation.
constexpr int DeleteHomeKind = 1;
constexpr int DeleteAwayKind = 2;

struct RearrangeDutyColumn {
    const char* column;
    QString CRearrangeRecord::*field;
};
// Indexed by RearrangeDuty, so the rows must stand in the order of that enum: RearrangeHost is 8
// and must find the ninth row, "Video Conference Host". A row out of place would write one duty
// into the column of another without any error.
constexpr RearrangeDutyColumn kRearrangeDutyColumns[RearrangeDutyCount] = {
    {"Chairman", &CRearrangeRecord::Chairman},
    {"Reader", &CRearrangeRecord::Reader},
    {"Conductor", &CRearrangeRecord::Conductor},
    {"Hospitality", &CRearrangeRecord::Hospitality},
    {"Interpreter", &CRearrangeRecord::Interpreter},
    {"Miscellaneous", &CRearrangeRecord::Miscellaneous},
    {"Miscellaneous2", &CRearrangeRecord::Miscellaneous2},
    {"Miscellaneous3", &CRearrangeRecord::Miscellaneous3},
    {"Video Conference Host", &CRearrangeRecord::VideoConferenceHost},
    {"Video Conference CoHost", &CRearrangeRecord::VideoConferenceCoHost}};

// Gives a complete SQL text literal; the surrounding quotes are added here, so callers must not
// add their own.
QString RearrangeQuoted(const QString& text) {
    return u'\'' + CLumevoApp::MakeSqlText(text) + u'\'';
}

// The date is a parameter because the record still holds the old one; the event is dated midnight
// of the new day.
CAwayTalkRecord AwayEvent(const CRearrangeRecord& talk, const QDate& date) {
    CAwayTalkRecord away;
    away.Congregation = talk.Congregation;
    away.TalkNumber = talk.TalkNumber;
    away.Brother = talk.Speaker;
    away.HasOverrideTime = talk.HasOverrideTime;
    away.OverrideTime = talk.OverrideTime;
    away.Date = QDateTime(date, QTime(0, 0));
    return away;
}

// The home talk that comes to the date: who gives it from the talk that moves,
// the duties from it where they are swapped, else from the row that stays.
CTalkEntryRecord HomeEvent(const CRearrangeRecord& moving, const CRearrangeRecord& staying,
                           const RearrangeDuties& duties, const QDate& date) {
    CTalkEntryRecord entry;
    entry.Speaker = moving.Speaker;
    entry.Congregation = moving.Congregation;
    entry.TalkNumber = moving.TalkNumber;
    entry.HasOverrideTime = moving.HasOverrideTime;
    entry.OverrideTime = moving.OverrideTime;
    // A ticked duty travels with the talk that moves, an unticked one stays with the date. With
    // only the chairman ticked, the entry gets the moving talk's chairman and the staying row's
    // reader. This matches HomeSwapStatement, which writes just the ticked columns.
    auto pick = [&](RearrangeDuty duty) {
        const QString CRearrangeRecord::*field = kRearrangeDutyColumns[duty].field;
        return duties[duty] ? moving.*field : staying.*field;
    };
    entry.Chairman = pick(RearrangeChairman);
    entry.Interpreter = pick(RearrangeInterpreter);
    entry.Hospitality = pick(RearrangeHospitality);
    entry.Conductor = pick(RearrangeConductor);
    entry.Reader = pick(RearrangeReader);
    entry.VideoConferenceHost = pick(RearrangeHost);
    entry.VideoConferenceCoHost = pick(RearrangeCoHost);
    entry.Date = QDateTime(date, QTime(0, 0));
    return entry;
}
} // namespace

// The kind chooses both the table and its date column. The id alone is not enough, because the row
// is looked up only in the table chosen here.
QString CRearrangeStatements::MoveStatement(const CRearrangeRecord& talk, const QDate& target) {
    if (talk.Kind == CRearrangeRecord::HomeTalk)
        return QStringLiteral("UPDATE [Home Talks] SET [Last Given]=%1 WHERE [id]=%2")
            .arg(CLumevoApp::FormatSqlDate(target))
            .arg(talk.Id);
    return QStringLiteral("UPDATE [Away Talks] SET [Talk Date]=%1 WHERE [id]=%2")
        .arg(CLumevoApp::FormatSqlDate(target))
        .arg(talk.Id);
}

QString CRearrangeStatements::HomeSwapStatement(const CRearrangeRecord& from, int toId,
                                                const RearrangeDuties& duties) {
    // The values are appended rather than filled in with arg(), so a speaker or congregation
    // holding "%1" is written unchanged. Only the column name goes through arg(), on a fragment
    // that holds no user text.
    QString sql = QStringLiteral("UPDATE [Home Talks] SET [Speaker]=") + RearrangeQuoted(from.Speaker) +
                  QStringLiteral(", [Congregation]=") + RearrangeQuoted(from.Congregation) +
                  QStringLiteral(", [Talk Number]=") + QString::number(from.TalkNumber) +
                  QStringLiteral(", [Tentative]=") +
                  (from.Tentative ? QStringLiteral("-1") : QStringLiteral("0"));
    for (int duty = 0; duty < RearrangeDutyCount; ++duty) {
        // An unticked duty is left out of the SET list, so the row toId keeps the name it has.
        if (!duties[size_t(duty)]) continue;
        sql += QStringLiteral(", [%1]=").arg(QString::fromLatin1(kRearrangeDutyColumns[duty].column)) +
               RearrangeQuoted(from.*kRearrangeDutyColumns[duty].field);
    }
    return sql + QStringLiteral(" WHERE [id]=") + QString::number(toId);
}

void CRearrangeStatements::Move(CDatabase& database, const CRearrangeRecord& talk, const QDate& target) {
    CDatabaseTransaction transaction(database);
    database.ExecuteSQL(MoveStatement(talk, target));
    transaction.Commit();
}

void CRearrangeStatements::MoveOrSwapAway(CDatabase& database, const CRearrangeRecord& source,
                                          const CRearrangeRecord* partner, const QDate& target) {
    CDatabaseTransaction transaction(database);
    database.ExecuteSQL(MoveStatement(source, target));
    // The partner takes the date the source record holds, which is still the old one because the
    // first update changed the table and not the record. Without a partner this is a plain move.
    if (partner) database.ExecuteSQL(MoveStatement(*partner, source.Date.date()));
    transaction.Commit();
}

void CRearrangeStatements::SwapHome(CDatabase& database, const CRearrangeRecord& source,
                                    const CRearrangeRecord& target, const RearrangeDuties& duties) {
    CDatabaseTransaction transaction(database);
    // Both statements take their values from the records, not from the table. The second can
    // therefore still write the target's old contents into the source row after the first has
    // overwritten the target row.
    database.ExecuteSQL(HomeSwapStatement(source, target.Id, duties));
    database.ExecuteSQL(HomeSwapStatement(target, source.Id, duties));
    transaction.Commit();
}

void CRearrangeStatements::SendMove(ICalendarBridge& bridge, const CRearrangeRecord& talk,
                                    const QDate& target) {
    const QDate oldDate = talk.Date.date();
    if (talk.Kind == CRearrangeRecord::AwayTalk) {
        // The delete needs the old date and the congregation, since a day can hold several away
        // talks.
        DeleteTalkFromCalendar(bridge, DeleteAwayKind, oldDate, talk.Congregation);
        const CAwayTalkRecord away = AwayEvent(talk, target);
        AddAwayTalkToCalendar(bridge, &away);
        return;
    }
    DeleteTalkFromCalendar(bridge, DeleteHomeKind, oldDate, QString());
    // Moved alone, the talk keeps every duty.
    const CTalkEntryRecord entry = HomeEvent(talk, talk, RearrangeDuties{}, target);
    AddHomeTalkToCalendar(bridge, &entry);
}

void CRearrangeStatements::SendAwaySwap(ICalendarBridge& bridge, const CRearrangeRecord& source,
                                        const CRearrangeRecord* partner, const QDate& target) {
    SendMove(bridge, source, target);
    // With no partner the request is complete after the source's move. Otherwise the partner
    // leaves its own date and is added on the one the source had.
    if (!partner) return;
    DeleteTalkFromCalendar(bridge, DeleteAwayKind, partner->Date.date(), partner->Congregation);
    const CAwayTalkRecord away = AwayEvent(*partner, source.Date.date());
    AddAwayTalkToCalendar(bridge, &away);
}

void CRearrangeStatements::SendHomeSwap(ICalendarBridge& bridge, const CRearrangeRecord& source,
                                        const CRearrangeRecord& target, const RearrangeDuties& duties) {
    // Both deletes come before either add. A home talk is named by its date alone, so deleting the
    // target date after adding the source there would name the newly added talk too.
    DeleteTalkFromCalendar(bridge, DeleteHomeKind, source.Date.date(), QString());
    DeleteTalkFromCalendar(bridge, DeleteHomeKind, target.Date.date(), QString());
    const CTalkEntryRecord onTarget = HomeEvent(source, target, duties, target.Date.date());
    AddHomeTalkToCalendar(bridge, &onTarget);
    // The roles are reversed for the source's date: the target talk is now the one that moves, and
    // unticked duties come from the source row.
    const CTalkEntryRecord onSource = HomeEvent(target, source, duties, source.Date.date());
    AddHomeTalkToCalendar(bridge, &onSource);
}
