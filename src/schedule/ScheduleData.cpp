/*
 * Builds the schedule in memory from the Home Talks and Away Talks tables, with the away talks
 * hung on the entry of their day. LoadSchedule clears the old data, then reads home talks before
 * away talks, or away talks alone when the entry mode is not 0. m_arrSchedule owns the entries,
 * while m_mapSchedule points to them by day key. Loading can also write: in mode 0 an away talk on
 * a day without an entry adds a placeholder row to Home Talks.
 */
#include "ScheduleData.h"

#include "DBException.h"
#include "DateTimeText.h"
#include "JournalRecord.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"
#include "TalkHistoryData.h"
#include "TextNumbers.h"

namespace {
constexpr int IdleMessageId = 57345;

// An empty date column stands for no date.
QDateTime ReadDate(const QString& text) {
    return text.isEmpty() ? CTalkHistoryData::NeverDate() : ReadDateText(text);
}

// Text other than empty or "0" counts as set, so "1" and "-1" both give 1.
int ReadFlag(const QString& text) {
    return !text.isEmpty() && text != QStringLiteral("0") ? 1 : 0;
}

// Empty text clears the flag and leaves time as it was. Other text sets the flag even when it
// cannot be read as a time, and time is then an invalid QDateTime.
void ReadOverrideTime(const QString& text, int& hasOverride, QDateTime& time) {
    hasOverride = text.isEmpty() ? 0 : 1;
    if (text.isEmpty()) return;
    const QTime read = ReadTimeText(text);
    time = read.isValid() ? QDateTime(ZeroRecordDate().date(), read) : QDateTime();
}

QString TodayOnwardsClause(const QString& column) {
    return QStringLiteral(" WHERE [%1] >= %2")
        .arg(column, CLumevoApp::FormatSqlDate(CServices::clock().today()));
}
} // namespace

void ReadHomeTalkRow(const CRecordset& recordset, CTalkEntryRecord& entry) {
    entry.Speaker = recordset.GetFieldValue(QStringLiteral("Speaker"));
    entry.Congregation = recordset.GetFieldValue(QStringLiteral("Congregation"));
    entry.Date = ReadDate(recordset.GetFieldValue(QStringLiteral("Last Given")));
    ReadOverrideTime(recordset.GetFieldValue(QStringLiteral("OverrideTime")), entry.HasOverrideTime,
                     entry.OverrideTime);
    entry.Chairman = recordset.GetFieldValue(QStringLiteral("Chairman"));
    entry.Reader = recordset.GetFieldValue(QStringLiteral("Reader"));
    entry.Hospitality = recordset.GetFieldValue(QStringLiteral("Hospitality"));
    entry.Conductor = recordset.GetFieldValue(QStringLiteral("Conductor"));
    entry.Interpreter = recordset.GetFieldValue(QStringLiteral("Interpreter"));
    entry.Miscellaneous = recordset.GetFieldValue(QStringLiteral("Miscellaneous"));
    entry.Miscellaneous2 = recordset.GetFieldValue(QStringLiteral("Miscellaneous2"));
    entry.Miscellaneous3 = recordset.GetFieldValue(QStringLiteral("Miscellaneous3"));
    entry.VideoConferenceHost = recordset.GetFieldValue(QStringLiteral("Video Conference Host"));
    entry.VideoConferenceCoHost = recordset.GetFieldValue(QStringLiteral("Video Conference CoHost"));
    entry.Tentative = ReadFlag(recordset.GetFieldValue(QStringLiteral("Tentative")));
    entry.TalkNumber = WideAtoi(recordset.GetFieldValue(QStringLiteral("Talk Number")));
    entry.Id = WideAtoi(recordset.GetFieldValue(QStringLiteral("id")));
}

void ReadAwayTalkRow(const CRecordset& recordset, CAwayTalkRecord& away) {
    away.Date = ReadDate(recordset.GetFieldValue(QStringLiteral("Talk Date")));
    away.Congregation = recordset.GetFieldValue(QStringLiteral("Congregation"));
    away.TalkNumber = WideAtoi(recordset.GetFieldValue(QStringLiteral("Talk Number")));
    away.Brother = recordset.GetFieldValue(QStringLiteral("Brother"));
    away.Id = WideAtoi(recordset.GetFieldValue(QStringLiteral("id")));
    away.Tentative = ReadFlag(recordset.GetFieldValue(QStringLiteral("Tentative")));
    ReadOverrideTime(recordset.GetFieldValue(QStringLiteral("OverrideTime")), away.HasOverrideTime,
                     away.OverrideTime);
}

bool CScheduleData::LoadSchedule(QString& error) {
    ClearSchedule();
    int count = 0;
    bool loaded = true;
    try {
        // Home talks must be loaded first: otherwise an away talk would find no entry for its day
        // and add a placeholder row to the database although the day has a home talk. The count
        // runs on across both loads.
        if (m_nEntryMode == 0) {
            LoadHomeTalks(HomeAwayMessageId, count);
            LoadAwayTalks(HomeAwayMessageId, true, count);
        } else {
            LoadAwayTalks(AwayMessageId, false, count);
        }
    } catch (const CDBException& e) {
        // Entries stored before the failure stay in the schedule, and the steps below still run.
        error = e.m_strError;
        loaded = false;
    }
    // This counts days, not entries: two home talks on one date give 1 here but two items in
    // m_arrSchedule.
    m_nScheduleCount = int(m_mapSchedule.size());
    if (CLumevoApp* app = AfxGetApp()) app->SetProgress(IdleMessageId, -1);
    return loaded;
}

// nLastShown starts at the count a load begins with, so a load beginning at 40 first reports at 40
// + StatusRowStep.
void CScheduleData::ShowProgress(int nMessageID, int nCount, int& nLastShown) const {
    if (nCount - nLastShown < StatusRowStep) return;
    nLastShown = nCount;
    if (CLumevoApp* app = AfxGetApp()) app->SetStatusBarMessage(nMessageID, nCount);
}

void CScheduleData::Store(std::unique_ptr<CTalkEntryRecord> entry) {
    // A later record of the same date takes the key; the earlier one stays listed.
    m_mapSchedule.insert(JournalDayKey(entry->Date.date()), entry.get());
    // The map is filled before this line because the move empties entry. The list keeps load
    // order, so placeholder entries follow all the home talks whatever their dates.
    m_arrSchedule.push_back(std::move(entry));
}

void CScheduleData::LoadHomeTalks(int nMessageID, int& nCount) {
    QString sql = QStringLiteral("SELECT * FROM [Home Talks]");
    if (m_bTodayOnwards) sql += TodayOnwardsClause(QStringLiteral("Last Given"));
    sql += QStringLiteral(" ORDER BY [Last Given]");
    CRecordset recordset(AfxGetApp()->GetDatabase());
    recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
    int lastShown = nCount;
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        ShowProgress(nMessageID, ++nCount, lastShown);
        auto entry = std::make_unique<CTalkEntryRecord>();
        ReadHomeTalkRow(recordset, *entry);
        Store(std::move(entry));
    }
}

void CScheduleData::LoadAwayTalks(int nMessageID, bool bInsertPlaceholders, int& nCount) {
    QString sql = QStringLiteral("SELECT * FROM [Away Talks]");
    if (m_bTodayOnwards) sql += TodayOnwardsClause(QStringLiteral("Talk Date"));
    sql += QStringLiteral(" ORDER BY [Talk Date]");
    CRecordset recordset(AfxGetApp()->GetDatabase());
    recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
    int lastShown = nCount;
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        ShowProgress(nMessageID, ++nCount, lastShown);
        auto away = std::make_unique<CAwayTalkRecord>();
        ReadAwayTalkRow(recordset, *away);
        const QString key = JournalDayKey(away->Date.date());
        // Store files each new entry under this same key, so of two away talks on a day without a
        // home talk the first creates the entry and the second joins it.
        if (CTalkEntryRecord* day = Lookup(key)) {
            day->AwayTalks.push_back(std::move(away));
            continue;
        }
        auto entry = std::make_unique<CTalkEntryRecord>();
        // The date is copied out because away is empty after the move below.
        const QDateTime date = away->Date;
        entry->AwayTalks.push_back(std::move(away));
        if (bInsertPlaceholders) {
            InsertPlaceholderHomeTalk(*entry, date);
        } else {
            // The other fields keep the record's initial values: no row stands behind it.
            entry->Date = date;
        }
        Store(std::move(entry));
    }
}

// Adds a Home Talks row for a day that has only away talks and fills entry to go with it. The text
// columns get a single space, which CAssignmentRows::NameOrNone treats as no name, while the texts
// in entry keep their initial values.
void CScheduleData::InsertPlaceholderHomeTalk(CTalkEntryRecord& entry, const QDateTime& date) {
    entry.Tentative = 0;
    entry.Date = date;
    entry.TalkNumber = PlaceholderTalk;
    const QString day = CLumevoApp::FormatSqlDate(date);
    CDatabase* database = AfxGetApp()->GetDatabase();
    database->ExecuteSQL(QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number],[Chairman], "
                                        "[Reader], [Speaker], [Congregation], [Hospitality], [Conductor]) "
                                        "VALUES (%1, 9999, ' ', ' ', ' ', ' ', ' ', ' ')")
                             .arg(day));
    CRecordset recordset(database);
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT [id] FROM [Home Talks] WHERE [Last Given]=%1").arg(day),
                   CRecordset::readOnly);
    // The new row's id is found again through its date; if several rows match, the last one read
    // wins.
    for (; !recordset.IsEOF(); recordset.MoveNext())
        entry.Id = WideAtoi(recordset.GetFieldValue(QStringLiteral("id")));
    if (m_pTalkHistoryData) m_pTalkHistoryData->SetLastGiven(PlaceholderTalk, date);
}

// The map goes first, so it never holds pointers to records the list has already destroyed.
void CScheduleData::ClearSchedule() {
    m_mapSchedule.clear();
    m_arrSchedule.clear();
}
