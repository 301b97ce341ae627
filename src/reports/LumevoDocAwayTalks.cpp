/*
 * Fills the document with one row per away talk, in date order, for the report's setup. Themes and
 * meeting times are loaded once up front, so each row only looks them up, while the chosen memo
 * fields are queried from the congregation's record row by row. The line count is raised with each
 * added row. A database error while reading talks is shown to the user and ends the loading.
 */
#include "LumevoDoc.h"

#include "AwayTalkReportRecord.h"
#include "AwayTalksSetup.h"
#include "DBException.h"
#include "DateTimeText.h"
#include "LumevoApp.h"
#include "MeetingTimeCache.h"
#include "Recordset.h"
#include "Services.h"
#include "TalkThemes.h"
#include "TextNumbers.h"
#include "TimeChanges.h"

namespace {
// The column of [Congregations] that holds memo item 0 to 12.
QString AwayTalksMemoColumn(uint item) {
    // Items 0 to 4 map to memo1 to memo5, and 8 to 12 to CoordinatorMemo1 to CoordinatorMemo5; the
    // three between have names of their own.
    if (item <= 4) return QStringLiteral("memo%1").arg(item + 1);
    if (item == 5) return QStringLiteral("Coordinator");
    if (item == 6) return QStringLiteral("Notes");
    if (item == 7) return QStringLiteral("CoordinatorNotes");
    return QStringLiteral("CoordinatorMemo%1").arg(item - 7);
}

// The congregation's memo values for the items, all empty when it is not found.
QStringList AwayTalksMemoValues(CDatabase* database, const QString& congregation, const QList<uint>& items) {
    // The result has one value per item in the same order, found or not, so values can be matched
    // to items by index. A database error here is handled by the caller's try block.
    CRecordset recordset(database);
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT * FROM [Congregations] WHERE [Congregations]='%1'")
                       .arg(CLumevoApp::MakeSqlText(congregation)),
                   CRecordset::readOnly);
    QStringList values;
    if (!recordset.IsOpen() || recordset.IsEOF()) {
        for (qsizetype i = 0; i < items.size(); ++i)
            values.push_back(QString());
        return values;
    }
    for (const uint item : items) {
        QString value;
        GetFieldString(&recordset, AwayTalksMemoColumn(item), value);
        values.push_back(value);
    }
    return values;
}
} // namespace

void CLumevoDoc::LoadAwayTalks(CReportSetup* reportSetup) {
    auto* setup = dynamic_cast<CAwayTalksSetup*>(reportSetup);
    CDatabase* database = App().GetDatabase();
    TalkThemeMap themes;
    CMeetingTimeCache times;
    bool customTime = false;
    if (setup && database) {
        App().LoadTalkThemeMap(themes);
        times.Load();
        customTime = App().UseCustomTimeFormat();
    }
    // Clearing comes before the check below, so a setup of another type or a missing database
    // leaves an empty report, not the previous rows.
    ClearAwayTalkRows();
    SetLineCount(0);
    if (!setup || !database) return;
    const QList<uint> memoItems = setup->MemoOrder;

    QString sql;
    if (setup->DisplayAll) {
        sql = QStringLiteral("SELECT * FROM [Away Talks] ORDER BY [Talk Date]");
    } else {
        // BETWEEN includes both end dates.
        const QDate from(setup->FromYear, setup->FromMonth, setup->FromDay);
        const QDate to(setup->ToYear, setup->ToMonth, setup->ToDay);
        sql = QStringLiteral(
                  "SELECT * FROM [Away Talks] WHERE [Talk Date] BETWEEN %1 AND %2 ORDER BY [Talk Date]")
                  .arg(CLumevoApp::FormatSqlDate(from), CLumevoApp::FormatSqlDate(to));
    }
    try {
        CRecordset recordset(database);
        recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        while (!recordset.IsEOF()) {
            auto row = std::make_unique<CAwayTalkReportRecord>();
            row->Date = ReadDateText(recordset.GetFieldValue(QStringLiteral("Talk Date")));
            row->TalkNumber = WideAtoi(recordset.GetFieldValue(QStringLiteral("Talk Number")));
            // A talk number without a theme gives an empty text.
            row->ThemeText = themes.value(quint16(row->TalkNumber)).value_or(QString());
            const QString tentative = recordset.GetFieldValue(QStringLiteral("Tentative"));
            // Any text other than empty or "0" counts as tentative, so "1" and "-1" both do.
            row->Tentative = !tentative.isEmpty() && tentative != QLatin1String("0");
            row->Congregation = recordset.GetFieldValue(QStringLiteral("Congregation"));
            row->Brother = recordset.GetFieldValue(QStringLiteral("Brother"));
            // A time stored with the talk wins over the congregation's usual one for that date;
            // custom formatting then applies to either.
            row->MeetingTimeText = recordset.GetFieldValue(QStringLiteral("OverrideTime"));
            if (row->MeetingTimeText.isEmpty())
                row->MeetingTimeText =
                    FormatTimeOfDay(times.GetMeetingTime(row->Congregation, row->Date, false));
            if (customTime) row->MeetingTimeText = App().FormatCustomTime(row->MeetingTimeText);
            if (!memoItems.isEmpty())
                row->MemoValues = AwayTalksMemoValues(database, row->Congregation, memoItems);
            AddRow(std::move(row));
            SetLineCount(GetLineCount() + 1);
            recordset.MoveNext();
        }
    } catch (const CDBException& e) {
        // Rows added before the error stay in the report.
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    CLumevoApp::ClearTalkThemeMap(themes);
}

void CLumevoDoc::ClearAwayTalkRows() {
    ClearRows();
}
