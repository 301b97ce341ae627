#pragma once
#include "JournalRecord.h"

#include <memory>
#include <vector>

class CRecordset;

// The rows of [Journal] on the application's database. Every call throws
// CDBException when a statement fails; the caller shows it.
class CJournalTable {
public:
    // The application has a database and it is open.
    static bool IsDatabaseOpen();
    // Every row, earliest last edit first.
    static std::vector<std::unique_ptr<CJournalRecord>> LoadAll();
    // Adds the record's row and gives the record the row's JournalID.
    static void Insert(CJournalRecord& record);
    // Writes the record's last edit, congregation, memo, flags and calendar date.
    static void Update(const CJournalRecord& record);
    static void Delete(int journalId);
    // The current row of the record set into the record's row fields: a flag is
    // set unless its text is empty or "0", an unreadable date is invalid, and an
    // empty calendar date is the present moment.
    static void ReadRow(const CRecordset& recordset, CJournalRecord& record);
};

// The [Journal] row with that id into the record's row fields; false, leaving
// the record untouched, when there is no such row or no record. Throws CDBException.
bool ReadJournalRecord(int nJournalID, CJournalRecord* pRecord);
