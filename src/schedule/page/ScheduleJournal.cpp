/*
 * Maps a day and a position in its list to a journal row, and keeps the three parallel lists of a
 * day record aligned as entries come and go. EditEntry, DeleteEntry and EntryId check the position
 * with HasEntry first, because RemoveEntry takes it on trust. AddEntry and moved entries meet in
 * AppendEntry, which also makes the record of a new day.
 */
#include "ScheduleJournal.h"

#include "JournalTable.h"
#include "Services.h"

namespace {
bool HasEntry(const JournalDayMap& map, const QString& key, int index) {
    // A lookup with constFind adds no empty record for an unknown day, as operator[] would.
    const auto found = map.constFind(key);
    return found != map.cend() && index >= 0 && index < found->m_arrDayJournalIDs.size();
}
} // namespace

int CScheduleJournal::EntryId(const JournalDayMap& map, const QDate& day, int index) {
    const QString key = JournalDayKey(day);
    return HasEntry(map, key, index) ? map.value(key).m_arrDayJournalIDs.at(index) : 0;
}

void CScheduleJournal::AppendEntry(JournalDayMap& map, const QString& key, int id, const Values& values) {
    CJournalRecord& record = map[key];
    record.m_arrDayJournalIDs.append(id);
    record.m_arrDayCongregations.append(values.congregation);
    record.m_arrDayEntries.append(values.entry);
    record.BuildTooltipText();
}

void CScheduleJournal::RemoveEntry(JournalDayMap& map, const QString& key, int index) {
    CJournalRecord& record = map[key];
    record.m_arrDayJournalIDs.removeAt(index);
    record.m_arrDayCongregations.removeAt(index);
    record.m_arrDayEntries.removeAt(index);
    // The map keeps no empty days. Once remove has run, the reference above points at nothing, so
    // it must not be used after it.
    if (record.m_arrDayJournalIDs.isEmpty())
        map.remove(key);
    else
        record.BuildTooltipText();
}

void CScheduleJournal::AddEntry(JournalDayMap& map, const QDate& day, const Values& values) {
    CJournalRecord row;
    row.m_dtDateCreate = CServices::clock().now();
    row.m_dtDateEdit = row.m_dtDateCreate;
    row.m_strCongregation = values.congregation;
    row.m_strEntry = values.entry;
    row.m_bFlag = values.important;
    row.m_dtDateCalendar = QDateTime(day, QTime(0, 0));
    row.m_bCalendarFlag = values.calendarFlag;
    CJournalTable::Insert(row);
    // The id is read only after Insert, since nothing here sets it earlier.
    AppendEntry(map, JournalDayKey(day), row.m_nJournalID, values);
}

bool CScheduleJournal::EditEntry(JournalDayMap& map, const QDate& day, int index, const Values& values) {
    const QString key = JournalDayKey(day);
    if (!HasEntry(map, key, index)) return false;
    CJournalRecord row;
    row.m_nJournalID = map.value(key).m_arrDayJournalIDs.at(index);
    row.m_dtDateEdit = CServices::clock().now();
    row.m_strCongregation = values.congregation;
    row.m_strEntry = values.entry;
    row.m_bFlag = values.important;
    row.m_dtDateCalendar = values.calendarDate;
    row.m_bCalendarFlag = values.calendarFlag;
    CJournalTable::Update(row);

    const QString newKey = JournalDayKey(values.calendarDate.date());
    // An entry that stays on its day is overwritten in place and keeps its position.
    if (values.calendarFlag && newKey == key) {
        CJournalRecord& record = map[key];
        record.m_arrDayCongregations[index] = values.congregation;
        record.m_arrDayEntries[index] = values.entry;
        record.BuildTooltipText();
        return true;
    }
    // With the flag set, newKey differs from key here, so appending cannot shift index before the
    // removal.
    if (values.calendarFlag) AppendEntry(map, newKey, row.m_nJournalID, values);
    RemoveEntry(map, key, index);
    return true;
}

bool CScheduleJournal::DeleteEntry(JournalDayMap& map, const QDate& day, int index) {
    const QString key = JournalDayKey(day);
    if (!HasEntry(map, key, index)) return false;
    // The id has to be read before RemoveEntry takes it off the list.
    CJournalTable::Delete(map.value(key).m_arrDayJournalIDs.at(index));
    RemoveEntry(map, key, index);
    return true;
}
