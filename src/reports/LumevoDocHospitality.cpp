/*
 * Fills the document with one row for each home talk, in date order, and keeps the line count in
 * step with the rows. The setup decides between the whole table and a span of days. The rows of
 * the load before are dropped first, so a load that ends early leaves an empty report or just the
 * rows read so far.
 */
#include "LumevoDoc.h"

#include "DBException.h"
#include "DateTimeText.h"
#include "HospitalitySetup.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"

namespace {
// An empty text or exactly one space becomes "None"; anything else passes through unchanged.
QString HospitalityNameOrNone(const QString& text) {
    return text.isEmpty() || text == QLatin1String(" ") ? QStringLiteral("None") : text;
}
} // namespace

void CLumevoDoc::LoadHospitalityList(CReportSetup* reportSetup) {
    ClearHospitalityRows();
    SetLineCount(0);
    auto* setup = dynamic_cast<CHospitalitySetup*>(reportSetup);
    CDatabase* database = App().GetDatabase();
    if (!setup || !database) return;
    QString sql;
    if (setup->DisplayAll) {
        sql = QStringLiteral("SELECT [Last Given], Speaker, Congregation, Hospitality FROM [Home Talks] "
                             "ORDER BY [Last Given]");
    } else {
        const QDate from(setup->FromYear, setup->FromMonth, setup->FromDay);
        const QDate to(setup->ToYear, setup->ToMonth, setup->ToDay);
        // BETWEEN takes in both bounds, so a talk dated on the first or the last day is listed.
        sql =
            QStringLiteral("SELECT [Last Given], Speaker, Congregation, Hospitality FROM [Home Talks] WHERE "
                           "[Last Given] BETWEEN %1 AND %2 ORDER BY [Last Given]")
                .arg(CLumevoApp::FormatSqlDate(from), CLumevoApp::FormatSqlDate(to));
    }
    try {
        CRecordset recordset(database);
        recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        while (!recordset.IsEOF()) {
            auto row = std::make_unique<CHospitalityRecord>();
            row->LastGiven = ReadDateText(recordset.GetFieldValue(QStringLiteral("Last Given")));
            row->Speaker = HospitalityNameOrNone(recordset.GetFieldValue(QStringLiteral("Speaker")));
            row->Congregation =
                HospitalityNameOrNone(recordset.GetFieldValue(QStringLiteral("Congregation")));
            // Kept as read, so an empty value stays empty here and does not become "None".
            row->Hospitality = recordset.GetFieldValue(QStringLiteral("Hospitality"));
            AddRow(std::move(row));
            SetLineCount(GetLineCount() + 1);
            recordset.MoveNext();
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

void CLumevoDoc::ClearHospitalityRows() {
    ClearRows();
}
