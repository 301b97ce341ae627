#pragma once
#include "AssignmentRows.h"

#include <QDate>
#include <QString>

class CDatabase;

// Reads the rows of the Assignments dialog from [Home Talks] and [Away Talks]
// and writes the duties back.
class CAssignmentsStore {
public:
    // The [Home Talks] column of each duty, by duty index.
    static QString DutyTableColumn(int duty);
    // The [Brothers] flag column that offers a brother for each duty.
    static QString DutyFlagColumn(int duty);

    // Fills rows with the home dates from start to end and the away talks of
    // each date. False, with the database's text, when a read failed: the rows
    // read until then stay.
    static bool Load(CDatabase& database, const QDate& start, const QDate& end, CAssignmentRows& rows,
                     QString& error);
    // Writes the duties of every home row, locked or not, in one transaction:
    // when an update fails none is kept, and error gets its text.
    static bool Save(CDatabase& database, const CAssignmentRows& rows, QString& error);
};
