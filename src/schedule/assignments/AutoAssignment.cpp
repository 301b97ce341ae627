/*
 * Walks the home rows in order and fills one duty column from a list of names that is turned like
 * a wheel. Run picks one of three ways for the whole run: a conductor who stays the same where
 * possible, a choice that looks at who is busy on dates nearby, or a plain turn through the list.
 * The second way gathers names from the rows into sets and lets PickNextName choose against them.
 * Because cells are written as the walk goes on, later dates see what earlier ones were given, so
 * the order of the rows matters.
 */
#include "AutoAssignment.h"

#include <algorithm>

// Names A, B, C, D with starting index 2 give C, D, A, B. An index past the end leaves the first
// loop without work, and the second then adds the whole list in its own order.
void CAutoAssignment::BuildRotation(QStringList& rotation, int startingIndex, const QStringList& names) {
    rotation.clear();
    for (int i = startingIndex; i < names.size(); ++i)
        rotation << names[i];
    for (int i = 0; i < startingIndex && i < names.size(); ++i)
        rotation << names[i];
}

// A skipped brother keeps his place, so he is tried first on the next date. With A, B, C and A
// busy, B is returned and the rotation becomes A, C, B.
QString CAutoAssignment::PickNextName(QStringList& rotation, int startingIndex, const QStringList& names,
                                      const BusySet& busy, const BusySet& busyThatDay) {
    if (rotation.isEmpty()) BuildRotation(rotation, startingIndex, names);
    if (rotation.isEmpty()) return {};
    const auto first = [&rotation](const auto& free) -> qsizetype {
        for (qsizetype i = 0; i < rotation.size(); ++i)
            if (free(rotation[i])) return i;
        return -1;
    };
    qsizetype found =
        first([&](const QString& name) { return !busy.contains(name) && !busyThatDay.contains(name); });
    // A brother busy around the date may still serve, but not twice on the day.
    if (found < 0) found = first([&](const QString& name) { return !busyThatDay.contains(name); });
    // Everyone already serves that day, so the first in turn is taken in spite of the conflict.
    if (found < 0) found = 0;
    const QString name = rotation.takeAt(found);
    rotation << name;
    return name;
}

void CAutoAssignment::AddRowNames(int row, bool withChairman, bool withReader, BusySet& busy,
                                  int skipColumn) const {
    // The "(None)" text is a placeholder and not a brother, so it stays out of the set.
    const auto add = [&](int column) {
        if (column == skipColumn) return;
        const QString name = m_rows.Text(row, column);
        if (name != m_rows.None()) busy.insert(name);
    };
    // A duty without brothers in its list is left out, whatever text its cells hold.
    const auto addDuty = [&](int duty) {
        if (!m_brothers[size_t(duty)].isEmpty()) add(CAssignmentRows::DutyColumn(duty));
    };
    add(CAssignmentRows::HomeSpeakerColumn);
    // The home row carries an away cell itself, so at least one row is read even when awayCount is
    // 0.
    const qint64 group = std::max<qint64>(1, m_rows.Row(row).awayCount);
    for (int away = row; away < row + group && m_rows.IsRow(away); ++away) {
        const QString name = m_rows.Text(away, CAssignmentRows::AwaySpeakerColumn);
        if (name != m_rows.None()) busy.insert(name);
    }
    addDuty(CAssignmentRows::Conductor);
    addDuty(CAssignmentRows::Hospitality);
    addDuty(CAssignmentRows::Interpreter);
    addDuty(CAssignmentRows::Host);
    addDuty(CAssignmentRows::CoHost);
    if (withChairman) add(CAssignmentRows::DutyColumn(CAssignmentRows::Chairman));
    if (withReader) add(CAssignmentRows::DutyColumn(CAssignmentRows::Reader));
}

// The position counts home rows, not grid rows. Position 5 with 2 weeks reads positions 6 and 7,
// then 4 and 3; positions outside the list are passed over. With keep false, the chairman and
// reader of this date and later ones are ignored.
void CAutoAssignment::CollectBusyNames(int row, int position, int weeks, bool keep, BusySet& busy) const {
    busy.clear();
    AddRowNames(row, keep, keep, busy);
    const auto& homeRows = m_rows.m_homeRows;
    for (int k = 1; k <= weeks; ++k)
        if (size_t(position + k) < homeRows.size())
            AddRowNames(homeRows[size_t(position + k)], keep, keep, busy);
    // Earlier dates count with what this run may have given them.
    for (int k = 1; k <= weeks; ++k)
        if (position - k >= 0) AddRowNames(homeRows[size_t(position - k)], true, true, busy);
}

bool CAutoAssignment::Kept(int row, int column) const {
    return m_options.keep && m_rows.Text(row, column) != m_rows.None();
}

void CAutoAssignment::Run() {
    const int duty = m_options.duty;
    const int column = CAssignmentRows::DutyColumn(duty);
    const QStringList& names = m_options.startingNames;
    const int start = m_options.startingIndex;
    QStringList rotation;
    BuildRotation(rotation, start, names);
    BusySet busy, busyThatDay;
    const auto& homeRows = m_rows.m_homeRows;
    for (size_t position = 0; position < homeRows.size(); ++position) {
        const int row = homeRows[position];
        // Rows with another image are not written, yet CollectBusyNames still counts their names
        // for the dates around them.
        if (m_rows.Row(row).image != CAssignmentRows::OpenBox) continue;
        if (!m_options.includeAllDates &&
            m_rows.Text(row, CAssignmentRows::HomeSpeakerColumn) == m_rows.None())
            continue;
        if (duty == CAssignmentRows::Conductor) {
            if (Kept(row, column)) continue;
            busy.clear();
            // A home speaker rules himself out as conductor only when he comes from the local
            // congregation. The contains test keeps a row without an entry from matching through a
            // default value.
            if (m_rows.m_speakerCongregation.contains(row) &&
                m_rows.m_speakerCongregation.value(row) == m_options.localCongregation)
                busy.insert(m_rows.Text(row, CAssignmentRows::HomeSpeakerColumn));
            busy.insert(m_rows.Text(row, CAssignmentRows::AwaySpeakerColumn));
            // An index outside the list gives an empty name here instead of a failed access.
            QString name = names.value(start);
            if (busy.contains(name)) {
                name = PickNextName(rotation, start, names, busy);
                // The next date starts from the starting name again.
                BuildRotation(rotation, start, names);
            }
            m_rows.SetText(row, column, name);
        } else if (m_options.avoidConflicts) {
            CollectBusyNames(row, int(position), m_options.weeks, m_options.keep, busy);
            if (Kept(row, column)) continue;
            // The date's other duties stand, whatever the answer about keeping names;
            // the cell being filled does not count.
            busyThatDay.clear();
            AddRowNames(row, true, true, busyThatDay, column);
            m_rows.SetText(row, column, PickNextName(rotation, start, names, busy, busyThatDay));
        } else {
            // Names are used up one by one and the list is refilled when empty, so each serves
            // once before anyone repeats. A kept cell is left before takeFirst and so costs nobody
            // his turn.
            if (rotation.isEmpty()) BuildRotation(rotation, start, names);
            if (Kept(row, column)) continue;
            if (rotation.isEmpty()) continue;
            m_rows.SetText(row, column, rotation.takeFirst());
        }
    }
}
