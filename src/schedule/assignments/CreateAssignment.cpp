/*
 * Reads and writes the home talks for a dialog, with no window code of its own. ScheduledDays
 * loads the coming talks once into a map of day keys, and BoldDays then answers from that map
 * without touching the database. ReadExisting finds the row on a date, and its id later decides in
 * WriteStatement between an update and an insert. Apart from ScheduledDays, which swallows
 * database errors, the calls that use the database let them reach the caller.
 */
#include "CreateAssignment.h"

#include "DBException.h"
#include "Database.h"
#include "DatabaseTransaction.h"
#include "DateTimeText.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "TextNumbers.h"

namespace {
// 7 March 2024 becomes "2024-03-07". The keys are both stored and looked up through this function,
// so a change of format here stays consistent.
QString CreateAssignmentDayKey(const QDate& date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}
} // namespace

// Rows with talk number 1000 do not count, nor do rows with no number, since a null fails the <>
// test. An entry stored for today at midnight is already before Now() and is left out too.
QHash<QString, QString> CCreateAssignment::ScheduledDays(CDatabase& database) {
    QHash<QString, QString> days;
    try {
        CRecordset recordset(&database);
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("select [Last Given] from [Home Talks] where [Talk Number] <> 1000 and "
                                      "[Last Given] > Now()"),
                       CRecordset::readOnly);
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            const QString text = recordset.GetFieldValue(QStringLiteral("Last Given"));
            const QDateTime date = ReadDateText(text);
            // A date text that cannot be read is skipped. Two talks on one day share a key, and
            // the later one read replaces the text.
            if (date.isValid()) days.insert(CreateAssignmentDayKey(date.date()), text);
        }
    } catch (const CDBException&) {
        // No bold days then; the dialog works all the same.
    }
    // Days read before a failure are still returned.
    return days;
}

QSet<QDate> CCreateAssignment::BoldDays(const QHash<QString, QString>& days, const QDate& first,
                                        const QDate& last) {
    QSet<QDate> bold;
    // Both ends are included. The validity test is needed to end the loop: an invalid date sorts
    // before valid ones and stays invalid after addDays.
    for (QDate day = first; day.isValid() && day <= last; day = day.addDays(1))
        if (days.contains(CreateAssignmentDayKey(day))) bold.insert(day);
    return bold;
}

// If several talks share the date, only the first row returned is used. The left join keeps a talk
// whose number has no title, which an inner join would drop.
CExistingAssignment CCreateAssignment::ReadExisting(CDatabase& database, const QDate& date) {
    CExistingAssignment existing;
    CRecordset recordset(&database);
    recordset.Open(
        CRecordset::snapshot,
        QStringLiteral("SELECT [Home Talks].id, [Home Talks].Speaker, [Home Talks].Congregation, "
                       "[Home Talks].[Talk Number], [Public Talk Titles].Theme, [Home Talks].[Last Given], "
                       "[Home Talks].Tentative FROM [Home Talks] LEFT JOIN [Public Talk Titles] ON "
                       "[Home Talks].[Talk Number] = [Public Talk Titles].[Talk Number] WHERE "
                       "((([Home Talks].[Last Given])=%1))")
            .arg(CLumevoApp::FormatSqlDate(date)),
        CRecordset::readOnly);
    if (recordset.IsEOF()) return existing;
    existing.id = WideAtoi(recordset.GetFieldValue(QStringLiteral("id")));
    existing.speaker = recordset.GetFieldValue(QStringLiteral("Speaker"));
    existing.congregation = recordset.GetFieldValue(QStringLiteral("Congregation"));
    existing.talkNumber = recordset.GetFieldValue(QStringLiteral("Talk Number"));
    existing.theme = recordset.GetFieldValue(QStringLiteral("Theme"));
    if (existing.theme.isEmpty()) existing.theme = QStringLiteral("???");
    const QString flag = recordset.GetFieldValue(QStringLiteral("Tentative"));
    // Any value other than empty or "0" counts as tentative, so the -1 written by WriteStatement
    // reads back as true.
    existing.tentative = !flag.isEmpty() && flag != QStringLiteral("0");
    return existing;
}

// The mere presence of an availability row for the date means unavailable. A speaker who is not
// listed under that congregation matches nothing and counts as available. The three-argument arg()
// fills its places in one pass, so a "%3" inside a name is left alone.
bool CCreateAssignment::IsUnavailable(CDatabase& database, const QString& speaker,
                                      const QString& congregation, const QDate& date) {
    CRecordset recordset(&database);
    recordset.Open(
        CRecordset::snapshot,
        QStringLiteral("SELECT [Speaker Availability].date FROM [Congregation Speakers] INNER JOIN [Speaker "
                       "Availability] ON [Congregation Speakers].id = [Speaker Availability].speakerid WHERE "
                       "((([Congregation Speakers].Speaker)='%1') AND (([Congregation "
                       "Speakers].Congregation)='%2') AND (([Speaker Availability].date)=%3))")
            .arg(CLumevoApp::MakeSqlText(speaker), CLumevoApp::MakeSqlText(congregation),
                 CLumevoApp::FormatSqlDate(date)),
        CRecordset::readOnly);
    return !recordset.IsEOF();
}

QString CCreateAssignment::WriteStatement(int existingId, const QDate& date, const QString& speaker,
                                          const QString& congregation, int talkNumber, bool tentative) {
    const QString when = CLumevoApp::FormatSqlDate(date);
    const QString who = CLumevoApp::MakeSqlText(speaker);
    const QString where = CLumevoApp::MakeSqlText(congregation);
    const int flag = tentative ? -1 : 0;
    // The arg() calls bind to the last literal alone, before the pieces are joined. Names and date
    // are therefore never searched for place markers, and a "%1" in a congregation's name
    // survives.
    if (existingId != -1)
        return QStringLiteral("update [Home Talks] set [Last Given]=") + when +
               QStringLiteral(", Speaker='") + who + QStringLiteral("', Congregation='") + where +
               QStringLiteral("', [Talk Number]=%1, Tentative=%2 where id=%3")
                   .arg(talkNumber)
                   .arg(flag)
                   .arg(existingId);
    return QStringLiteral("insert into [Home Talks] ([Last Given], Speaker, Congregation, [Talk Number], "
                          "Tentative) values (") +
           when + QStringLiteral(", '") + who + QStringLiteral("', '") + where +
           QStringLiteral("', %1, %2)").arg(talkNumber).arg(flag);
}

void CCreateAssignment::Write(CDatabase& database, int existingId, const QDate& date, const QString& speaker,
                              const QString& congregation, int talkNumber, bool tentative) {
    // If ExecuteSQL throws, Commit is not reached and the exception goes on to the caller.
    CDatabaseTransaction transaction(database);
    database.ExecuteSQL(WriteStatement(existingId, date, speaker, congregation, talkNumber, tentative));
    transaction.Commit();
}
