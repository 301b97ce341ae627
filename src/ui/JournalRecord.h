#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The calendar journal entries of one day, as the month calendar reads them:
// the day's tool-tip text and, index-parallel, each entry's id, congregation
// and text. The schedule fills these records.
struct CJournalRecord {
    QString m_strTooltip;
    QStringList m_arrDayEntries;
    QStringList m_arrDayCongregations;
    QList<int> m_arrDayJournalIDs;
};

// Day records by the day's key "%Y-%m-%d" (such as 2024-03-05).
using JournalDayMap = QHash<QString, CJournalRecord>;
