#pragma once
#include "CongregationRecord.h"

#include <QString>
#include <functional>
#include <vector>

// The search of the Congregations page over the records it holds: a text in the
// congregations, their coordinators and speakers, or a talk number among the
// talks the speakers offer. One step shows at most one congregation; the next
// step goes on after the congregation where the last one stopped.
class CCongregationFinder {
public:
    enum FindType { Text = 0, Number = 1 };
    enum MatchMode { WholeField = 0, AnyPart = 1, StartOfField = 2 };
    enum class Result { Found, NoMore, NotFound };

    // A hit: the congregation's list position and the speaker, or null for the congregation itself.
    using ShowHit = std::function<void(int congregation, const CCongregationSpeakerRecord* speaker)>;

    // The list position the last step examined last, shared by every page of the run; -1 at first.
    static int s_nFindPosition;

    // New criteria start a new series of hits.
    void SetCriteria(int findType, int matchMode, const QString& text, int number);

    bool MatchesFindText(const QString& value, const QString& pattern) const;

    // One step over the congregations in list order (null entries are items
    // without a record). showHit is called for every hit taken, the last one
    // being what stays shown. NoMore: the series came back to its first hit.
    Result FindNextMatch(const std::vector<const CCongregationRecord*>& congregations,
                         const ShowHit& showHit);

    QString m_strFindText;
    QString m_strFindNumber;
    int m_nFindNumber = 1;
    int m_nFindFirstHit = -1;
    int m_nMatchMode = WholeField;
    int m_nFindType = Text;
};
