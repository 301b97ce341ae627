#pragma once
#include "ScheduleDialogs.h"

// The dialogs of the talk schedule as the main frame opens them.
class CFrameScheduleDialogs : public IScheduleDialogs {
public:
    bool Offers(ScheduleDialog dialog) const override;
    void RunMaintenanceSheet(QWidget* parent, const QString& caption, int startPage) override;
    bool RunAssignments(QWidget* parent) override;
    // Not offered yet: it does nothing.
    bool RunRearrangeDates() override;
    void RunCreateUnassignedDates() override;
};
