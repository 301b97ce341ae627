#pragma once
#include "AssignmentRows.h"

#include <QSet>
#include <QStringList>
#include <array>

// The choices of one run of "Auto Assign".
struct AutoAssignOptions {
    int duty = CAssignmentRows::Chairman;
    // The Starting Name list: the duty's brothers in name order, and the chosen one.
    QStringList startingNames;
    int startingIndex = 0;
    // Duty cells that already hold a name are left as they are.
    bool keep = false;
    bool includeAllDates = false;
    bool avoidConflicts = false;
    // Home dates before and after each date that count for conflicts, 0 to 4.
    int weeks = 2;
    QString localCongregation;
};

// Fills one duty column of the open home rows with the duty's brothers in
// rotation: the conductor stays the same brother unless he is busy that date;
// other duties avoid, when asked, brothers busy on the home dates around.
class CAutoAssignment {
public:
    using BrothersByDuty = std::array<QStringList, CAssignmentRows::DutyCount>;
    using BusySet = QSet<QString>;

    CAutoAssignment(CAssignmentRows& rows, const BrothersByDuty& brothers, const AutoAssignOptions& options)
        : m_rows(rows), m_brothers(brothers), m_options(options) {}

    void Run();

    // The starting names turned to begin at the starting name.
    static void BuildRotation(QStringList& rotation, int startingIndex, const QStringList& names);
    // The first name of the rotation that is neither busy nor busy that day, else
    // the first one free that day, else the first one; moved to the end of the rotation.
    static QString PickNextName(QStringList& rotation, int startingIndex, const QStringList& names,
                                const BusySet& busy, const BusySet& busyThatDay = {});
    // The names serving on the home row at position i of the home rows and on
    // the weeks of home rows before and after it.
    void CollectBusyNames(int row, int position, int weeks, bool keep, BusySet& busy) const;
    // skipColumn: a cell left out, the one about to be filled.
    void AddRowNames(int row, bool withChairman, bool withReader, BusySet& busy, int skipColumn = -1) const;

private:
    bool Kept(int row, int column) const;

    CAssignmentRows& m_rows;
    const BrothersByDuty& m_brothers;
    AutoAssignOptions m_options;
};
