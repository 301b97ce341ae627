#pragma once
#include "ScheduleSetup.h"

#include <QDate>
#include <QString>
#include <array>

class CLumevoApp;

// The values of the Home Talks setup page as kept in "ScheduleSetup", with the
// twelve heading texts kept as report labels of the database language.
class CScheduleSettings {
public:
    explicit CScheduleSettings(CLumevoApp& app) : m_app(app) {}

    // A part stored as -1 is today's (start) or tomorrow's (end); parts that make
    // no date leave the date invalid; an end before the start becomes the day after it.
    void LoadSettings();
    void SaveSettings() const;
    // Nothing without a record.
    void UpdateSetup(CScheduleSetup* setup) const;
    // Start and end on one calendar day (two invalid dates count as one), with the dates counting.
    bool AsksSameDay() const;

    QDate StartDate;
    QDate EndDate;
    int ShowHorzGrid = 0;
    int ShowVertGrid = 0;
    int DisplayAll = 0;
    int IncludeAwayTalks = 0;
    int IncludeReaders = 0;
    int IncludeChairmen = 0;
    int IncludeHospitality = 0;
    int IncludeConductor = 0;
    int IncludeInterpreter = 0;
    int HighlightTentative = 0;
    int IncludeHomeTalkNumber = 0;
    int IncludeCustomBrotherAssignment = 0;
    quint32 TextColourCR = 0;
    quint32 TentativeTextColourCR = 0;
    quint32 BackRowEvenColourCR = 0;
    quint32 BackRowOddColourCR = 0;
    // In the order of CScheduleSetup::Heading.
    std::array<QString, CScheduleSetup::HeadingCount> Headings;

private:
    CLumevoApp& m_app;
};
