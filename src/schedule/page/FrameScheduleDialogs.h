#pragma once
#include "ScheduleDialogs.h"

class ICalendarBridge;

// The dialogs of the talk schedule as the main frame opens them.
class CFrameScheduleDialogs : public IScheduleDialogs {
public:
    bool Offers(ScheduleDialog dialog) const override;
    void RunMaintenanceSheet(QWidget* parent, const QString& caption, int startPage) override;
    bool RunAssignments(QWidget* parent) override;
    bool RunRearrangeDates() override;
    void RunCreateUnassignedDates() override;

    // The calendar program the schedule sends its talks to, not owned; none
    // means no calendar synchronisation.
    void SetCalendarBridge(ICalendarBridge* bridge) { m_pCalendarBridge = bridge; }

private:
    ICalendarBridge* m_pCalendarBridge = nullptr;
};
