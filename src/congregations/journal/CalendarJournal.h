#pragma once
#include "JournalRecord.h"

class CDatabase;

// The journal entries shown as tool tips on the schedule's month calendar: one
// day record per calendar day that has any, in the order the table gives them,
// each tool tip holding its memos whole. Emptied first; without a database
// nothing more. A database error ends the reading quietly, keeping what was read.
void LoadCalendarJournal(CDatabase* pDatabase, JournalDayMap& map);

// Frees every day record of the map and empties it.
void ClearJournalRecordMap(JournalDayMap& map);
