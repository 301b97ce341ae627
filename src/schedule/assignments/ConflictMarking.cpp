/*
 * Compares the names within each home date and flags both cells of every matching pair. Run clears
 * the old flags, then goes through the source columns of a home row; the away column is handed to
 * CheckAwayGroup because it spans several rows, and the rest go to CheckCellConflicts. Both report
 * matches through MarkConflict, which sets the flags in the shared rows. Names of different dates
 * are not compared.
 */
#include "ConflictMarking.h"

#include <QLocale>

CConflictMarking::CConflictMarking(CAssignmentRows& rows, const BrothersByDuty& brothers)
    : m_rows(rows), m_brothers(brothers), m_collator(QLocale::system()) {
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

// Columns other than these three always take part.
bool CConflictMarking::Skipped(int column) const {
    for (int duty : {CAssignmentRows::Interpreter, CAssignmentRows::Conductor, CAssignmentRows::Hospitality})
        if (column == CAssignmentRows::DutyColumn(duty)) return m_brothers[size_t(duty)].isEmpty();
    return false;
}

void CConflictMarking::Run() {
    m_rows.ClearMarks();
    for (int row : m_rows.m_homeRows) {
        const int group = int(m_rows.Row(row).awayCount);
        for (int source = CAssignmentRows::HomeSpeakerColumn; source <= 9; ++source) {
            if (source == CAssignmentRows::AwaySpeakerColumn) {
                CheckAwayGroup(row, group);
                continue;
            }
            if (Skipped(source)) continue;
            CheckCellConflicts(m_rows.Text(row, source), row, source, group);
        }
    }
}

// Looking only at columns to the right avoids testing the same pair of cells twice. Both cells are
// marked because either one could be changed to end the conflict.
void CConflictMarking::CheckCellConflicts(const QString& name, int row, int column, int group) {
    if (name == m_rows.None()) return;
    for (int target = column + 1; target < CAssignmentRows::ColumnCount; ++target) {
        if (target == CAssignmentRows::AwaySpeakerColumn) {
            for (int away = row; away < row + group && m_rows.IsRow(away); ++away) {
                if (Equal(name, m_rows.Text(away, target))) {
                    MarkConflict(row, column);
                    MarkConflict(away, target);
                }
            }
            continue;
        }
        if (Skipped(target)) continue;
        if (Equal(name, m_rows.Text(row, target))) {
            MarkConflict(row, column);
            MarkConflict(row, target);
        }
    }
}

// For row 5 and a group of 3, rows 5, 6 and 7 are compared as 5-6, 5-7 and 6-7.
void CConflictMarking::CheckAwayGroup(int row, int group) {
    const int last = row + group - 1;
    for (int away = row; away <= last && m_rows.IsRow(away); ++away) {
        const QString name = m_rows.Text(away, CAssignmentRows::AwaySpeakerColumn);
        if (name == m_rows.None()) continue;
        for (int later = away + 1; later <= last && m_rows.IsRow(later); ++later) {
            if (Equal(name, m_rows.Text(later, CAssignmentRows::AwaySpeakerColumn))) {
                MarkConflict(away, CAssignmentRows::AwaySpeakerColumn);
                MarkConflict(later, CAssignmentRows::AwaySpeakerColumn);
            }
        }
        // Duties are stored on the home row, so the target is read from row and not from away.
        for (int target = CAssignmentRows::FirstDutyColumn; target < CAssignmentRows::ColumnCount; ++target) {
            if (Skipped(target)) continue;
            if (Equal(name, m_rows.Text(row, target))) {
                MarkConflict(away, CAssignmentRows::AwaySpeakerColumn);
                MarkConflict(row, target);
            }
        }
    }
}

// Flags are only ever added here, so a cell in several conflicts is simply set again.
void CConflictMarking::MarkConflict(int row, int column) {
    if (!m_rows.IsRow(row) || m_rows.Text(row, column) == m_rows.None()) return;
    m_rows.Row(row).marked[size_t(column)] = true;
}
