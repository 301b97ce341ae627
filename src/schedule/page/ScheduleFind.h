#pragma once
#include "TalkEntryRecord.h"
#include "TalkThemes.h"

#include <QString>
#include <memory>
#include <vector>

// The find over the whole schedule of the Away/Home Talks page: a text or a
// talk number, with the find dialog's match rule, from the record after the
// last one visited round to it.
class CScheduleFind {
public:
    enum Outcome { Found, NoEntriesFound, NoMoreFound };
    static constexpr int NoEntriesFoundId = 12015;
    static constexpr int NoMoreFoundId = 12016;

    // A new search: kind 0 text, 1 number; match 0 whole field, 1 any part, 2 start.
    void Start(int kind, int match, const QString& text, int number);
    // Found gives the position of the record to select.
    Outcome FindNextEntry(const std::vector<std::unique_ptr<CTalkEntryRecord>>& schedule, int entryMode,
                          const TalkThemeMap& themes, int& position);

    bool MatchFindText(const QString& text, const QString& pattern) const;
    bool MatchTalkTheme(int talkNumber, const QString& pattern, const TalkThemeMap& themes) const;

    // The position of the last record visited, shared by every page for the whole run.
    static int& FindPosition();

    int m_nFindKind = 0;
    int m_nFindMatch = 1;
    QString m_strFindText;
    int m_nFindNumber = 0;
    QString m_strFindNumber;
    int m_nFindFirstHit = -1;

private:
    bool Matches(const CTalkEntryRecord& entry, int entryMode, const TalkThemeMap& themes) const;
};
