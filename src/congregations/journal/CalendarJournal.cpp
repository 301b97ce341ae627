/*
 * Groups the journal rows flagged for the calendar by their calendar day. Each row read adds one
 * element to each of three lists in its day's record and extends that day's tool tip, so one index
 * means the same entry in all three lists.
 */
#include "CalendarJournal.h"

#include "DBException.h"
#include "DateTimeText.h"
#include "Recordset.h"
#include "TextNumbers.h"
#include "UiText.h"

namespace {
constexpr int NoneStringId = 12003;
}

void LoadCalendarJournal(CDatabase* pDatabase, JournalDayMap& map) {
    ClearJournalRecordMap(map);
    if (!pDatabase) return;
    const QString none = LoadUiString(NoneStringId);
    try {
        CRecordset recordset(pDatabase);
        recordset.Open(CRecordset::forwardOnly,
                       QStringLiteral("SELECT * FROM [Journal] WHERE [JournalCalendarFlag]=-1"));
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            const QDateTime day =
                ReadDateText(recordset.GetFieldValue(QStringLiteral("JournalDateCalendar")));
            // The first row of a day makes its record here; later rows of that day add to it.
            CJournalRecord& record = map[JournalDayKey(day.date())];
            const QString entry = recordset.GetFieldValue(QStringLiteral("JournalEntry"));
            const QString congregation = recordset.GetFieldValue(QStringLiteral("JournalCongregation"));
            record.m_arrDayEntries.append(entry);
            record.m_arrDayCongregations.append(congregation);
            record.m_arrDayJournalIDs.append(WideAtoi(recordset.GetFieldValue(QStringLiteral("JournalID"))));
            // "Visit" without a congregation, then "Call" for Elm, gives "Visit", CR LF, "Elm:
            // Call".
            if (!record.m_strTooltip.isEmpty()) record.m_strTooltip += QStringLiteral("\r\n");
            if (congregation != none) record.m_strTooltip += congregation + QStringLiteral(": ");
            record.m_strTooltip += entry;
        }
    } catch (const CDBException&) {
        // The calendar shows what could be read.
    }
}

void ClearJournalRecordMap(JournalDayMap& map) {
    map.clear();
}
