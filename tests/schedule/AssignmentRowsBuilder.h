#pragma once
#include "AssignmentRows.h"

#include <QStringList>
#include <initializer_list>
#include <utility>
#include <vector>

// One date of a test's Assignments rows.
struct AssignmentTestDate {
    QString homeSpeaker = QStringLiteral("(None)");
    QString congregation;
    QStringList awaySpeakers;
    // Duty index and name; the other duties are "(None)".
    std::vector<std::pair<int, QString>> duties = {};
    int image = CAssignmentRows::OpenBox;
    bool placeholder = false;
};

// Rows laid out as the dialog's loader lays them out.
inline CAssignmentRows BuildAssignmentRows(std::initializer_list<AssignmentTestDate> dates) {
    CAssignmentRows rows;
    for (const AssignmentTestDate& date : dates) {
        const int row = rows.AddRow();
        rows.Row(row).dateRow = true;
        rows.Row(row).id = row;
        rows.Row(row).image = date.placeholder ? CAssignmentRows::NoBox : date.image;
        rows.SetText(row, 0, QStringLiteral("date %1").arg(row));
        if (!date.placeholder) {
            rows.m_homeRows.push_back(row);
            rows.SetText(row, 1, date.homeSpeaker);
            if (date.homeSpeaker != rows.None()) rows.m_speakerCongregation.insert(row, date.congregation);
            for (int duty = 0; duty < CAssignmentRows::DutyCount; ++duty)
                rows.SetText(row, CAssignmentRows::DutyColumn(duty), rows.None());
            for (const auto& [duty, name] : date.duties)
                rows.SetText(row, CAssignmentRows::DutyColumn(duty), name);
        }
        rows.Row(row).awayCount = date.awaySpeakers.size();
        rows.SetText(row, 2, date.awaySpeakers.isEmpty() ? rows.None() : date.awaySpeakers.first());
        for (qsizetype i = 1; i < date.awaySpeakers.size(); ++i)
            rows.SetText(rows.AddRow(), 2, date.awaySpeakers[i]);
    }
    return rows;
}

// The names of one duty column on the home rows, in date order.
inline QStringList AssignmentColumnOf(const CAssignmentRows& rows, int duty) {
    QStringList names;
    for (int row : rows.m_homeRows)
        names << rows.Text(row, CAssignmentRows::DutyColumn(duty));
    return names;
}
