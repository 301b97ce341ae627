#pragma once
#include "RearrangeData.h"

#include <array>

class ICalendarBridge;

// The duties a home swap may exchange as well, in the order of their boxes.
enum RearrangeDuty {
    RearrangeChairman,
    RearrangeReader,
    RearrangeConductor,
    RearrangeHospitality,
    RearrangeInterpreter,
    RearrangeMiscellaneous,
    RearrangeMiscellaneous2,
    RearrangeMiscellaneous3,
    RearrangeHost,
    RearrangeCoHost,
    RearrangeDutyCount
};
using RearrangeDuties = std::array<bool, RearrangeDutyCount>;

// The writes of the Rearrange Dates wizard. Each change runs in one
// transaction, so a failing statement leaves both rows as they were; each
// throws CDBException with the failure.
class CRearrangeStatements {
public:
    // Moves the talk's row to the target date; nothing else of it changes.
    static QString MoveStatement(const CRearrangeRecord& talk, const QDate& target);
    // Writes from's speaker, congregation, talk, tentative flag and ticked
    // duties into the home row toId; dates and override times stay.
    static QString HomeSwapStatement(const CRearrangeRecord& from, int toId, const RearrangeDuties& duties);

    static void Move(CDatabase& database, const CRearrangeRecord& talk, const QDate& target);
    // The away talk to the target date; a partner takes its old date.
    static void MoveOrSwapAway(CDatabase& database, const CRearrangeRecord& source,
                               const CRearrangeRecord* partner, const QDate& target);
    static void SwapHome(CDatabase& database, const CRearrangeRecord& source, const CRearrangeRecord& target,
                         const RearrangeDuties& duties);

    // The calendar requests that follow a committed change.
    static void SendMove(ICalendarBridge& bridge, const CRearrangeRecord& talk, const QDate& target);
    static void SendAwaySwap(ICalendarBridge& bridge, const CRearrangeRecord& source,
                             const CRearrangeRecord* partner, const QDate& target);
    static void SendHomeSwap(ICalendarBridge& bridge, const CRearrangeRecord& source,
                             const CRearrangeRecord& target, const RearrangeDuties& duties);
};
