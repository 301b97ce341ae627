#pragma once
#include "AssignmentRows.h"

#include <QCollator>
#include <QStringList>
#include <array>

// Marks every name that one date uses twice: the home speaker, the away
// speakers and the duties of each home date are compared with one another.
// Names are equal by the collation of the user's locale with case ignored;
// "(None)" is never marked.
class CConflictMarking {
public:
    using BrothersByDuty = std::array<QStringList, CAssignmentRows::DutyCount>;

    CConflictMarking(CAssignmentRows& rows, const BrothersByDuty& brothers);

    // Clears the marks and marks the conflicting cells anew.
    void Run();

    void CheckCellConflicts(const QString& name, int row, int column, int group);
    void CheckAwayGroup(int row, int group);
    void MarkConflict(int row, int column);

private:
    bool Equal(const QString& a, const QString& b) const { return m_collator.compare(a, b) == 0; }
    // The interpreter, conductor and hospitality columns count only when their duty has brothers.
    bool Skipped(int column) const;

    CAssignmentRows& m_rows;
    const BrothersByDuty& m_brothers;
    QCollator m_collator;
};
