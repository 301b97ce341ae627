#pragma once
#include "DialogBase.h"

class QCheckBox;
class QComboBox;
class QDateEdit;

// "Unassigned Dates": fills a period with placeholder home and away talks, one
// per meeting day that has none of that kind yet.
class CCreateUnassignedDatesDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CCreateUnassignedDatesDlg(QWidget* parent = nullptr);

    // Without a meeting day it says so and stays open, having saved and made nothing.
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void EnableDependentChecks();
    void OnStartDateChange();
    void OnEndDateChange();

    QComboBox* m_meetingDay;
    QDateEdit* m_startDate;
    QDateEdit* m_endDate;
    QCheckBox* m_createHome;
    QCheckBox* m_homeToBeArranged;
    QCheckBox* m_homeTentative;
    QCheckBox* m_createAway;
    QCheckBox* m_awayToBeArranged;
    QCheckBox* m_awayTentative;
};
