#pragma once
#include "RearrangeData.h"

#include <QList>

// Images of the wizard's list lines.
enum RearrangeImage { RearrangeDetailImage = 0, RearrangeChoosableImage = 1, RearrangeChosenImage = 2 };

// List types of the first step.
enum RearrangeListType { RearrangeHomeAndAway = 0, RearrangeAwayOnly = 1, RearrangeHomeOnly = 2 };

// What the target date means for the chosen talk.
enum RearrangeAction {
    RearrangeNothing = -1,
    RearrangeMoveHome = 0,
    RearrangeSwapHome = 1,
    RearrangeMoveAway = 2,
    RearrangeSwapAway = 3,
    RearrangeAwayOntoAway = 4
};

// One line of a wizard list; a line that can be chosen carries its talk.
struct CRearrangeLine {
    QString text;
    int image = RearrangeDetailImage;
    CRearrangeRecord* talk = nullptr;
};

// The lines of the first step for the list type.
QList<CRearrangeLine> RearrangeTalkLines(const CRearrangeData& data, int listType);
// The away talks of the target date to swap with; none without a day.
QList<CRearrangeLine> RearrangePartnerLines(const RearrangeDay* day);

// The action for moving the source to the target date, before the same-day check.
int RearrangeActionFor(const CRearrangeData& data, const CRearrangeRecord& source, const QDate& target);
// The action text; the same day as the source's gives "No action will be performed."
QString RearrangeActionText(int action, const CRearrangeRecord& source, const QDate& target);
// "%d - %s (%s)": talk number, speaker and congregation.
QString RearrangeAssignmentText(const CRearrangeRecord& talk);
