#pragma once
#include "CongregationRecord.h"

#include <QDateTime>
#include <vector>

class CDatabase;

// Brings [Congregations].[Last Invited] up to date from the schedule: the
// latest home talk of the congregation after the stored day and before today.
class CLastInvitedUpdate {
public:
    // True when the record's row and the record took a later date. A record
    // without a valid date, or whose date is not before now, is left alone.
    // Throws CDBException.
    static bool UpdateRecord(CDatabase& database, CCongregationRecord& record, const QDateTime& now);

    // Each record in turn (null entries skipped); a database error is shown and
    // the next record goes on. The number of records updated.
    static int UpdateRecords(CDatabase& database, const std::vector<CCongregationRecord*>& records,
                             const QDateTime& now);
};
