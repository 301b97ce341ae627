#pragma once
#include <QDate>

class CHospitalitySetup;
class CLumevoApp;

// The values of the Hospitality List's setup page as kept in "HospitalitySetup":
// the period (each date invalid when its stored parts make no date) and Display All.
class CHospitalitySettings {
public:
    explicit CHospitalitySettings(CLumevoApp& app) : m_app(app) {}

    // A part stored as -1 is today's (start) or tomorrow's (end); an end before the
    // start becomes the day after the start.
    void LoadSettings();
    void SaveSettings() const;
    // Nothing without a record.
    void UpdateSetup(CHospitalitySetup* setup) const;
    // Start and end on one day, with the dates counting.
    bool AsksSameDay() const { return !DisplayAll && StartDate.isValid() && StartDate == EndDate; }

    QDate StartDate;
    QDate EndDate;
    bool DisplayAll = false;

private:
    CLumevoApp& m_app;
};
