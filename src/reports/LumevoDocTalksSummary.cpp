/*
 * Builds one row for each meeting date in the setup, joining the home talk of that day with the
 * away talks of the same day. Two queries run for each date, first home, then away, and their
 * results go into the same row. A row asks for as many lines as its LineCount says, so the
 * report's line count can grow by more than one for each date.
 */
#include "LumevoDoc.h"

#include "DBException.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"
#include "TalkSummarySetup.h"

namespace {
// Any text other than an empty one or "0" counts as set, so "1" and "-1" both do.
bool TalkSummaryIsTentative(const QString& text) {
    return !text.isEmpty() && text != QLatin1String("0");
}
} // namespace

void CLumevoDoc::LoadTalksSummary(CReportSetup* reportSetup) {
    ClearTalksSummaryRows();
    SetLineCount(0);
    auto* setup = dynamic_cast<CTalkSummarySetup*>(reportSetup);
    CDatabase* database = App().GetDatabase();
    if (!setup || !database) return;
    for (const quint32 number : setup->MeetingDates) {
        auto row = std::make_unique<CTalkSummaryRecord>();
        QDate date;
        CLumevoApp::DateFromNumber(number, date);
        row->Date = QDateTime(date, QTime(0, 0));
        const QString day = CLumevoApp::FormatSqlDate(date);
        // Caught inside the loop, so that an error costs only the rest of this date: its row is
        // still added with what was read, and the next date follows.
        try {
            CRecordset home(database);
            const bool homeOpen = home.Open(
                CRecordset::snapshot,
                QStringLiteral(
                    "SELECT [Speaker], [Talk Number], [Congregation], [Tentative] FROM [Home Talks] "
                    "WHERE [Last Given]=%1")
                    .arg(day),
                CRecordset::readOnly);
            // One home talk at most is taken for a day; further records of that date are not read.
            if (homeOpen && !home.IsEOF()) {
                row->HasHomeTalk = true;
                row->HomeSpeaker = home.GetFieldValue(QStringLiteral("Speaker"));
                row->HomeTalkNumber = home.GetFieldValue(QStringLiteral("Talk Number"));
                // The number 9999 is blanked for the home talk, while the away numbers below are
                // kept as read.
                if (row->HomeTalkNumber == QLatin1String("9999")) row->HomeTalkNumber.clear();
                row->HomeCongregation = home.GetFieldValue(QStringLiteral("Congregation"));
                row->HomeTentative = TalkSummaryIsTentative(home.GetFieldValue(QStringLiteral("Tentative")));
            }
            home.Close();
            CRecordset away(database);
            const bool awayOpen = away.Open(
                CRecordset::snapshot,
                QStringLiteral(
                    "SELECT [Brother], [Talk Number], [Congregation], [Tentative] FROM [Away Talks] "
                    "WHERE [Talk Date]=%1")
                    .arg(day),
                CRecordset::readOnly);
            // The four lists grow together, so one index names the same away talk in each of them.
            for (; awayOpen && !away.IsEOF(); away.MoveNext()) {
                row->HasAwayTalks = true;
                row->AwaySpeakers.append(away.GetFieldValue(QStringLiteral("Brother")));
                row->AwayTalkNumbers.append(away.GetFieldValue(QStringLiteral("Talk Number")));
                row->AwayCongregations.append(away.GetFieldValue(QStringLiteral("Congregation")));
                row->AwayTentative.append(
                    TalkSummaryIsTentative(away.GetFieldValue(QStringLiteral("Tentative"))) ? 1 : 0);
            }
        } catch (const CDBException& e) {
            CServices::message(e.m_strError, MsgIcon::Error);
        }
        // Asked for only now that the talks are in the row, and before the move below, which
        // leaves the pointer null.
        SetLineCount(GetLineCount() + row->LineCount());
        AddRow(std::move(row));
    }
}

void CLumevoDoc::ClearTalksSummaryRows() {
    ClearRows();
}
