/*
 * Answers both questions by building a SELECT for talks dated after today and testing whether it
 * yields a row. Which tables are searched depends on whether the congregation is the local one,
 * and the two functions decide this in opposite ways. Without an application object both answer
 * false.
 */
#include "FutureTalks.h"

#include "DBException.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"

namespace {
bool HasRows(CLumevoApp& app, const QString& sql) {
    try {
        CRecordset recordset(app.GetDatabase());
        recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        // A first row is enough for the answer, so no field is read.
        return !recordset.IsEOF();
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
}

// The text is already in SQL form, which is why the queries put no quotes around the date.
QString Today() {
    return CLumevoApp::FormatSqlDate(CServices::clock().today());
}
} // namespace

bool CongregationHasFutureTalks(const QString& congregation) {
    CLumevoApp* app = AfxGetApp();
    if (!app) return false;
    // Name and date are later filled in by a single arg() call. With chained calls, a name
    // containing "%2" would itself be replaced by the date.
    const QString name = CLumevoApp::MakeSqlText(congregation);
    const QString today = Today();
    if (congregation == app->GetLocalCongregation())
        return HasRows(*app,
                       QStringLiteral("SELECT [Last Given] FROM [Home Talks] WHERE [Congregation] ='%1' "
                                      "AND [Last Given] > %2 ORDER BY [Last Given]")
                           .arg(name, today));
    // [Last Given] is renamed so that both halves of the UNION share the column that ORDER BY
    // names.
    return HasRows(*app, QStringLiteral("SELECT [Last Given] AS [Talk Date] FROM [Home Talks] WHERE "
                                        "[Congregation] ='%1' AND [Last Given] > %2 UNION SELECT [Talk Date] "
                                        "FROM [Away Talks] WHERE [Congregation] ='%1' AND [Talk Date] > %2 "
                                        "ORDER BY [Talk Date]")
                             .arg(name, today));
}

bool SpeakerHasFutureTalks(const QString& speaker, const QString& congregation) {
    CLumevoApp* app = AfxGetApp();
    if (!app) return false;
    const QString cong = CLumevoApp::MakeSqlText(congregation);
    const QString name = CLumevoApp::MakeSqlText(speaker);
    const QString today = Today();
    // In the away half the speaker is matched by [Brother] alone; the congregation limits only the
    // home talks.
    if (congregation == app->GetLocalCongregation())
        return HasRows(*app,
                       QStringLiteral("SELECT [Last Given] AS [Talk Date] FROM [Home Talks] WHERE "
                                      "[Congregation] ='%1' AND [Speaker] = '%2' AND [Last Given] > %3 "
                                      "UNION SELECT [Talk Date] FROM [Away Talks] WHERE [Brother] = '%2' "
                                      "AND [Talk Date] > %3 ORDER BY [Talk Date]")
                           .arg(cong, name, today));
    return HasRows(*app,
                   QStringLiteral("SELECT [Last Given] FROM [Home Talks] WHERE [Congregation] ='%1' AND "
                                  "[Speaker] = '%2' AND [Last Given] > %3 ORDER BY [Last Given]")
                       .arg(cong, name, today));
}
