/*
 * Searches the day records in memory for a text or a talk number, going round the list in a
 * circle. Start sets what to look for and forgets the first hit, but not the shared position, so a
 * new search goes on after the record visited last. Each FindNextEntry call stops at the next
 * match, and coming back to the first hit ends the search.
 */
#include "ScheduleFind.h"

#include "FindMatch.h"

// Starts at -1 so that the very first step lands on record 0. The reference lets FindNextEntry
// move the position in place.
int& CScheduleFind::FindPosition() {
    static int position = -1;
    return position;
}

void CScheduleFind::Start(int kind, int match, const QString& text, int number) {
    m_nFindKind = kind;
    m_nFindMatch = match;
    m_strFindText = text;
    m_nFindNumber = number;
    // The number is compared as text, so the match rule applies to its digits: with match 1, a
    // search for 12 also finds talk 112.
    m_strFindNumber = QString::number(number);
    m_nFindFirstHit = -1;
}

bool CScheduleFind::MatchFindText(const QString& text, const QString& pattern) const {
    return MatchesFindText(m_nFindMatch, text, pattern);
}

// A talk number missing from the map never matches, whatever the pattern; one that is there
// without a theme is compared as an empty text.
bool CScheduleFind::MatchTalkTheme(int talkNumber, const QString& pattern, const TalkThemeMap& themes) const {
    const auto found = themes.constFind(quint16(talkNumber));
    return found != themes.cend() && MatchFindText(found->value_or(QString()), pattern);
}

// A number search looks at talk numbers only; a text search also looks at names and themes. In
// entry mode 1 the home fields are skipped and the away talks alone decide.
bool CScheduleFind::Matches(const CTalkEntryRecord& entry, int entryMode, const TalkThemeMap& themes) const {
    if (m_nFindKind == 1) {
        if (entryMode == 0 && MatchFindText(QString::number(entry.TalkNumber), m_strFindNumber)) return true;
        for (const auto& away : entry.AwayTalks)
            if (MatchFindText(QString::number(away->TalkNumber), m_strFindNumber)) return true;
        return false;
    }
    if (entryMode == 0) {
        for (const QString* field :
             {&entry.Speaker, &entry.Chairman, &entry.Congregation, &entry.Reader, &entry.Hospitality,
              &entry.Conductor, &entry.Interpreter, &entry.Miscellaneous, &entry.Miscellaneous2,
              &entry.Miscellaneous3, &entry.VideoConferenceHost, &entry.VideoConferenceCoHost})
            if (MatchFindText(*field, m_strFindText)) return true;
        if (MatchFindText(QString::number(entry.TalkNumber), m_strFindText) ||
            MatchTalkTheme(entry.TalkNumber, m_strFindText, themes))
            return true;
    }
    for (const auto& away : entry.AwayTalks)
        if (MatchFindText(away->Brother, m_strFindText) || MatchFindText(away->Congregation, m_strFindText) ||
            MatchFindText(QString::number(away->TalkNumber), m_strFindText) ||
            MatchTalkTheme(away->TalkNumber, m_strFindText, themes))
            return true;
    return false;
}

// With three records, the position at 1 and matches at 0 and 2, the first call finds 2 and notes
// it as first hit, the second wraps round and finds 0, and the third passes 1, reaches 2 again and
// returns NoMoreFound. The loop tests as many records as there are, the starting one last, so a
// single match is also recognised when it comes round.
CScheduleFind::Outcome
CScheduleFind::FindNextEntry(const std::vector<std::unique_ptr<CTalkEntryRecord>>& schedule, int entryMode,
                             const TalkThemeMap& themes, int& position) {
    const int count = int(schedule.size());
    if (count == 0) return NoEntriesFound;
    int& at = FindPosition();
    for (int tested = 0; tested < count; ++tested) {
        // A position left over from a longer schedule starts again at the first record.
        at = at < 0 || at + 1 >= count ? 0 : at + 1;
        if (!Matches(*schedule[size_t(at)], entryMode, themes)) continue;
        // Must come before the first hit is noted, or the first match would be taken for the end
        // of the round.
        if (at == m_nFindFirstHit) return NoMoreFound;
        if (m_nFindFirstHit < 0) m_nFindFirstHit = at;
        position = at;
        return Found;
    }
    return NoEntriesFound;
}
