/*
 * Steps through the congregations in a circle, looking for a text or a talk number. SetCriteria
 * starts a series; each FindNextMatch goes on from the shared s_nFindPosition and stops after the
 * first congregation with a hit. The series ends when a step comes back to the congregation that
 * gave its first hit. With hits at positions 2 and 5, steps from the top give 2, then 5, then
 * NoMore.
 */
#include "CongregationFinder.h"

#include "FindMatch.h"

int CCongregationFinder::s_nFindPosition = -1;

void CCongregationFinder::SetCriteria(int findType, int matchMode, const QString& text, int number) {
    m_nFindType = findType;
    m_nMatchMode = matchMode;
    m_strFindText = text;
    m_nFindNumber = number;
    m_strFindNumber = QString::number(number);
    // -1 means no hit yet; the position is left alone, so a new series starts where the last one
    // stopped.
    m_nFindFirstHit = -1;
}

bool CCongregationFinder::MatchesFindText(const QString& value, const QString& pattern) const {
    return ::MatchesFindText(m_nMatchMode, value, pattern);
}

CCongregationFinder::Result
CCongregationFinder::FindNextMatch(const std::vector<const CCongregationRecord*>& congregations,
                                   const ShowHit& showHit) {
    const int count = static_cast<int>(congregations.size());
    bool found = false;
    bool returned = false;
    // Only a hit of an earlier step ends the series: a congregation's second hit
    // in the step that found it first is still shown.
    const int firstHit = m_nFindFirstHit;
    // An empty list never enters the loop, so the modulo below cannot divide by zero and the
    // result is NotFound.
    for (int examined = 0; examined < count && !found && !returned; ++examined) {
        // The modulo also brings a position left by a longer list into range: after 9, with 4
        // congregations, the next is 10 % 4 = 2.
        s_nFindPosition = (s_nFindPosition + 1) % count;
        const int position = s_nFindPosition;
        const CCongregationRecord* congregation = congregations[position];
        if (!congregation) continue;

        const auto take = [&](const CCongregationSpeakerRecord* speaker) {
            if (position == firstHit) {
                returned = true;
                return;
            }
            showHit(position, speaker);
            found = true;
            if (m_nFindFirstHit == -1) m_nFindFirstHit = position;
        };
        const auto matches = [this](const QString& value) { return MatchesFindText(value, m_strFindText); };

        if (m_nFindType == Text) {
            bool ended = false;
            for (const QString* field : {&congregation->Congregation, &congregation->Coordinator,
                                         &congregation->Notes, &congregation->CoordinatorNotes}) {
                if (matches(*field)) {
                    take(nullptr);
                    ended = true;
                    break;
                }
            }
            // A hit in these fields settles the congregation, and its memos and speakers are not
            // searched.
            if (ended) continue;
            // A memo hit leaves only this loop: the speakers are still searched, and a hit among
            // them is shown after it.
            for (int i = 0; i < 5; ++i) {
                if (matches(congregation->Memos.value(i)) ||
                    matches(congregation->CoordinatorMemos.value(i))) {
                    take(nullptr);
                    break;
                }
            }
        }

        for (const auto& speaker : congregation->Speakers) {
            if (!speaker) continue;
            if (m_nFindType == Text) {
                if (matches(speaker->Speaker) || matches(speaker->Notes)) {
                    take(speaker.get());
                    break;
                }
                // The break leaves the memo loop alone, so later speakers can still replace the
                // hit shown.
                for (int i = 0; i < 5; ++i) {
                    if (matches(speaker->Memos.value(i))) {
                        take(speaker.get());
                        break;
                    }
                }
            } else {
                for (const QString& talk : speaker->Talks) {
                    if (MatchesFindText(talk, m_strFindNumber)) {
                        take(speaker.get());
                        break;
                    }
                }
            }
        }
    }
    if (returned) return Result::NoMore;
    return found ? Result::Found : Result::NotFound;
}
