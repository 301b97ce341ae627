/*
 * Lists the dates a talks report can offer for one year and turns them into yyyymmdd numbers.
 * Build steps the meeting weekday through the year, then asks the database for talks held on other
 * weekdays and slots them in by number, so the list stays ascending. RefreshMeetingDates runs
 * Build with a setup's own year and day and replaces the numbers the setup holds.
 */
#include "TalkSummarySetup.h"

#include "DBException.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "ReportDateText.h"
#include "Services.h"

namespace {
// The database's weekday numbering, Sunday = 1.
int TalkSummaryWeekday(const QDate& date) {
    // Qt counts Monday as 1 and Sunday as 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 % 7 + 1
    // = 7.
    return date.dayOfWeek() % 7 + 1;
}
} // namespace

quint32 CTalkSummaryDates::DateToNumber(const QDate& date) {
    const int year = date.isValid() ? date.year() : -1;
    const int month = date.isValid() ? date.month() : -1;
    const int day = date.isValid() ? date.day() : -1;
    // 5 March 2024 gives (2024 × 100 + 3) × 100 + 5 = 20240305, so comparing two numbers compares
    // the dates.
    return quint32((year * 100 + month) * 100 + day);
}

QList<QDate> CTalkSummaryDates::Build(CLumevoApp& app, int year, int weekday) {
    if (weekday < 1 || weekday > 7) weekday = 1;
    QList<QDate> dates;
    QDate date(year, 1, 1);
    if (!date.isValid()) return dates;
    while (TalkSummaryWeekday(date) != weekday)
        date = date.addDays(1);
    const QDate first = date;
    QDate last = first;
    for (; date.year() == year; date = date.addDays(7)) {
        dates.append(date);
        last = date;
    }
    CDatabase* database = app.GetDatabase();
    if (!database) return dates;
    const QString from = CLumevoApp::FormatSqlDate(first);
    const QString to = CLumevoApp::FormatSqlDate(last);
    // The meeting weekday is left out because its dates are already listed, and UNION drops a date
    // that both tables return alike.
    const QString sql =
        QStringLiteral(
            "SELECT [Last Given] AS TalkDate FROM [Home Talks] WHERE [Last Given] BETWEEN %1 AND %2 "
            "AND NOT (((Weekday([Last Given]))=%3)) UNION SELECT [Talk Date] AS TalkDate FROM "
            "[Away Talks] WHERE [Talk Date] BETWEEN %1 AND %2  AND NOT (((Weekday([Talk Date]))=%3))")
            .arg(from, to)
            .arg(weekday);
    try {
        CRecordset recordset(database);
        recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            const QDate talkDate =
                ReadReportDateText(recordset.GetFieldValue(QStringLiteral("TalkDate"))).date();
            if (!talkDate.isValid()) continue;
            const quint32 number = DateToNumber(talkDate);
            for (qsizetype i = 0; i < dates.size(); ++i) {
                // Going in before the first later date keeps the order: 20240306 lands between the
                // Sundays 20240303 and 20240310. The break matters, since the insert shifts that
                // later date along and the loop would meet it again.
                if (DateToNumber(dates[i]) > number) {
                    dates.insert(i, talkDate);
                    break;
                }
            }
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    return dates;
}

void CTalkSummaryDates::RefreshMeetingDates(CLumevoApp& app, CTalkSummarySetup* setup) {
    if (!setup) return;
    setup->MeetingDates.clear();
    for (const QDate& date : Build(app, setup->TalkYear, setup->TalkMeetingDay))
        setup->MeetingDates.append(DateToNumber(date));
}
