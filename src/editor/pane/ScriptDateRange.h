#pragma once
#include <QDate>
#include <QString>

class CLumevoApp;

// The report period the script editor runs its script for: the dates being edited and
// the range applied last, with the rules that keep the start before the end.
class CScriptDateRange {
public:
    struct Range {
        bool allEntries = true;
        QDate start;
        QDate end;
        bool operator==(const Range&) const = default;
    };

    // Section "CustomReports"; an end before the start loads as the start plus one day.
    void Load(const CLumevoApp& app, const QDate& today);
    void Save(CLumevoApp& app) const;

    const Range& Current() const { return m_current; }
    const Range& Applied() const { return m_applied; }

    // A start after the end moves the end to it, an end before the start the start.
    void SetStart(const QDate& date);
    void SetEnd(const QDate& date);
    void SetAllEntries(bool all) { m_current.allEntries = all; }

    // The dates apply unless All Entries is ticked.
    bool HasDateRange() const { return !m_current.allEntries; }
    bool IsValid() const { return m_current.allEntries || m_current.end >= m_current.start; }
    // Two SQL date literals, or two empty texts for every entry.
    void GetTexts(QString& start, QString& end) const;

    void Commit() { m_applied = m_current; }
    void Restore() { m_current = m_applied; }

private:
    Range m_current;
    Range m_applied;
};
