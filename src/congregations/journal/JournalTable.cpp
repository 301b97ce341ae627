#include "JournalTable.h"

#include "Database.h"
#include "DateTimeText.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"
#include "TextNumbers.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {
CLumevoApp& App() {
    return *AfxGetApp();
}

bool FlagOf(const QString& text) {
    return !text.isEmpty() && text != QStringLiteral("0");
}

int YesNo(bool flag) {
    return flag ? -1 : 0;
}

// Nearly every stored date is in the database layer's own form, read by position;
// anything else goes through the general reader.
QDateTime JournalDateText(const QString& text) {
    QDate date;
    QTime time;
    if (text.size() == 19 && CDatabase::ParseDateText(text, date, time)) return QDateTime(date, time);
    return ReadDateText(text);
}
} // namespace

bool CJournalTable::IsDatabaseOpen() {
    CLumevoApp* app = AfxGetApp();
    const CDatabase* database = app ? app->GetDatabase() : nullptr;
    return database && database->IsOpen();
}

void CJournalTable::ReadRow(const CRecordset& recordset, CJournalRecord& record) {
    record.m_nJournalID = WideAtoi(recordset.GetFieldValue(QStringLiteral("JournalID")));
    record.m_dtDateCreate = JournalDateText(recordset.GetFieldValue(QStringLiteral("JournalDateCreate")));
    record.m_dtDateEdit = JournalDateText(recordset.GetFieldValue(QStringLiteral("JournalDateEdit")));
    record.m_strCongregation = recordset.GetFieldValue(QStringLiteral("JournalCongregation"));
    record.m_strEntry = recordset.GetFieldValue(QStringLiteral("JournalEntry"));
    record.m_bFlag = FlagOf(recordset.GetFieldValue(QStringLiteral("JournalFlag")));
    const QString calendar = recordset.GetFieldValue(QStringLiteral("JournalDateCalendar"));
    record.m_dtDateCalendar = calendar.isEmpty() ? CServices::clock().now() : JournalDateText(calendar);
    record.m_bCalendarFlag = FlagOf(recordset.GetFieldValue(QStringLiteral("JournalCalendarFlag")));
}

std::vector<std::unique_ptr<CJournalRecord>> CJournalTable::LoadAll() {
    std::vector<std::unique_ptr<CJournalRecord>> records;
    CRecordset recordset(App().GetDatabase());
    recordset.Open(CRecordset::snapshot, QStringLiteral("select * from [Journal] order by [JournalDateEdit]"),
                   CRecordset::readOnly);
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        auto record = std::make_unique<CJournalRecord>();
        ReadRow(recordset, *record);
        records.push_back(std::move(record));
    }
    return records;
}

void CJournalTable::Insert(CJournalRecord& record) {
    App().GetDatabase()->ExecuteSQL(
        QStringLiteral(
            "insert into [Journal] ([JournalDateCreate], [JournalDateEdit], [JournalCongregation], "
            "[JournalEntry], [JournalFlag], [JournalDateCalendar], [JournalCalendarFlag]) VALUES "
            "(%1, %2, '%3', '%4', %5, %6, %7)")
            .arg(CLumevoApp::FormatSqlDateTime(record.m_dtDateCreate),
                 CLumevoApp::FormatSqlDateTime(record.m_dtDateEdit),
                 CLumevoApp::MakeSqlText(record.m_strCongregation),
                 CLumevoApp::MakeSqlText(record.m_strEntry), QString::number(YesNo(record.m_bFlag)),
                 CLumevoApp::FormatSqlDateTime(record.m_dtDateCalendar),
                 QString::number(YesNo(record.m_bCalendarFlag))));
    record.m_nJournalID = App().GetMaxValue(QStringLiteral("[Journal]"), QStringLiteral("[JournalID]"));
}

void CJournalTable::Update(const CJournalRecord& record) {
    App().GetDatabase()->ExecuteSQL(
        QStringLiteral("update [Journal] set [JournalDateEdit]=%1, [JournalCongregation]='%2', "
                       "[JournalEntry]='%3', [JournalFlag]=%4,[JournalDateCalendar]=%5, "
                       "[JournalCalendarFlag]=%6 where [JournalID]=%7")
            .arg(CLumevoApp::FormatSqlDateTime(record.m_dtDateEdit),
                 CLumevoApp::MakeSqlText(record.m_strCongregation),
                 CLumevoApp::MakeSqlText(record.m_strEntry), QString::number(YesNo(record.m_bFlag)),
                 CLumevoApp::FormatSqlDateTime(record.m_dtDateCalendar),
                 QString::number(YesNo(record.m_bCalendarFlag)), QString::number(record.m_nJournalID)));
}

void CJournalTable::Delete(int journalId) {
    App().GetDatabase()->ExecuteSQL(
        QStringLiteral("delete from [Journal] where [JournalID]=%1").arg(journalId));
}

bool ReadJournalRecord(int nJournalID, CJournalRecord* pRecord) {
    CRecordset recordset(AfxGetApp()->GetDatabase());
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("select * from [Journal] where [JournalID]=%1").arg(nJournalID),
                   CRecordset::readOnly);
    if (recordset.IsEOF() || !pRecord) return false;
    CJournalTable::ReadRow(recordset, *pRecord);
    return true;
}
