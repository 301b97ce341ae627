#pragma once
#include "ReportSetupPage.h"
#include "TalksReviewSettings.h"

class CLumevoApp;
class CTalksReviewSetup;
class QCheckBox;
class QComboBox;

// The Talks Annual Review's setup page: the talks up to a number, the range of
// years and what each year's cell shows.
class CTalksReviewPage : public CReportSetupPage {
    Q_OBJECT
public:
    explicit CTalksReviewPage(CLumevoApp& app, QWidget* parent = nullptr);

    void CreateSetup(std::unique_ptr<CReportSetup>& out) override;
    bool OnSetActive() override;
    bool OnKillActive() override;

    const CTalksReviewSettings& Settings() const { return m_settings; }

private:
    void OnInitDialog();
    void FillLists();
    void OnSelchangeYearMin();
    void OnSelchangeYearMax();
    void OnSelchangeTalkLimit();
    void OnSelchangeDateSetting();
    void ReadControls();

    CLumevoApp& m_app;
    CTalksReviewSettings m_settings;
    CTalksReviewSetup* m_setup = nullptr; // owned by the wizard, then by the document
    bool m_initialised = false;
    QCheckBox* m_includeCount;
    QCheckBox* m_includeSpeaker;
    QCheckBox* m_includeMargin;
    QComboBox* m_talkLimit;
    QComboBox* m_yearMin;
    QComboBox* m_yearMax;
    QComboBox* m_dateSetting;
};
