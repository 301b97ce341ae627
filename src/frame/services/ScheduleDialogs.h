#pragma once
#include <QString>

class QWidget;

// The dialogs of the talk schedule, each behind its own commands.
enum class ScheduleDialog { MaintenanceSheet, Assignments, UnassignedDates, RearrangeDates };

// The dialogs of the talk schedule that the main frame's commands open.
class IScheduleDialogs {
public:
    virtual ~IScheduleDialogs() = default;
    // Whether the dialog is there; the frame keeps the commands of one that is not disabled.
    virtual bool Offers(ScheduleDialog dialog) const = 0;
    // The "Database Maintenance" sheet on its start page (0 home and away talks,
    // 2 congregations, 5 journal), modal.
    virtual void RunMaintenanceSheet(QWidget* parent, const QString& caption, int startPage) = 0;
    // The assignment editor; true when assignments were saved.
    virtual bool RunAssignments(QWidget* parent) = 0;
    // The Rearrange Dates wizard ("Wizard", no parent); true when dates were rearranged.
    virtual bool RunRearrangeDates() = 0;
    // Creates placeholder home and away talks for a period (no parent).
    virtual void RunCreateUnassignedDates() = 0;
};
