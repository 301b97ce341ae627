#pragma once
#include "HospitalitySettings.h"
#include "ReportSetupPage.h"

class CHospitalitySetup;
class CLumevoApp;
class QCheckBox;
class QDateEdit;

// The Hospitality List's setup page: the report period or all home talks.
class CHospitalitySetupPage : public CReportSetupPage {
    Q_OBJECT
public:
    explicit CHospitalitySetupPage(CLumevoApp& app, QWidget* parent = nullptr);

    void CreateSetup(std::unique_ptr<CReportSetup>& out) override;
    bool OnSetActive() override;
    bool OnKillActive() override;

    const CHospitalitySettings& Settings() const { return m_settings; }

private:
    void OnStartDateChange();
    void OnEndDateChange();
    void OnDisplayAll();
    void UpdateControls();
    void ReadControls();
    void WriteControls();

    CLumevoApp& m_app;
    CHospitalitySettings m_settings;
    CHospitalitySetup* m_setup = nullptr; // owned by the wizard, then by the document
    QDateEdit* m_startDate;
    QDateEdit* m_endDate;
    QCheckBox* m_displayAll;
};
