/*
 * Holds the assignment texts in rows numbered from 1 and keeps a stack of snapshots of their duty
 * columns, so that changes can be taken back. Push saves the current texts, and Pop writes the
 * latest saved ones back and drops them.
 */
#include "AssignmentRows.h"

QString CAssignmentRows::Text(int row, int column) const {
    if (!IsRow(row) || column < 0 || column >= ColumnCount) return {};
    return Row(row).cells[size_t(column)];
}

void CAssignmentRows::SetText(int row, int column, const QString& text) {
    if (!IsRow(row) || column < 0 || column >= ColumnCount) return;
    Row(row).cells[size_t(column)] = text;
}

// Rows count from 1, so the count after adding is also the new row's number.
int CAssignmentRows::AddRow() {
    m_rows.emplace_back();
    return Count();
}

void CAssignmentRows::Clear() {
    m_rows.clear();
    m_homeRows.clear();
    m_speakerCongregation.clear();
}

void CAssignmentRows::ClearMarks() {
    for (CAssignmentRow& row : m_rows)
        row.marked.fill(false);
}

// A single space counts as empty, since placeholder home talks are stored with it.
QString CAssignmentRows::NameOrNone(const QString& name) const {
    return name.isEmpty() || name == QStringLiteral(" ") ? m_none : name;
}

AssignmentSnapshot CAssignmentSnapshots::Take(const CAssignmentRows& rows) {
    AssignmentSnapshot snapshot(size_t(rows.Count()));
    for (int row = 1; row <= rows.Count(); ++row)
        for (int duty = 0; duty < CAssignmentRows::DutyCount; ++duty)
            snapshot[size_t(row - 1)][size_t(duty)] = rows.Text(row, CAssignmentRows::DutyColumn(duty));
    return snapshot;
}

bool CAssignmentSnapshots::Push(const CAssignmentRows& rows) {
    AssignmentSnapshot snapshot = Take(rows);
    // Texts compare with their case.
    if (!m_stack.empty() && m_stack.back() == snapshot) return false;
    m_stack.push_back(std::move(snapshot));
    return true;
}

bool CAssignmentSnapshots::Pop(CAssignmentRows& rows) {
    if (m_stack.empty()) return false;
    const AssignmentSnapshot& top = m_stack.back();
    // The number of rows may differ from the snapshot's, so only rows present in both are
    // restored: with 5 saved and 3 present, rows 1 to 3.
    for (int row = 1; row <= rows.Count() && row <= int(top.size()); ++row)
        for (int duty = 0; duty < CAssignmentRows::DutyCount; ++duty)
            rows.SetText(row, CAssignmentRows::DutyColumn(duty), top[size_t(row - 1)][size_t(duty)]);
    m_stack.pop_back();
    return true;
}
