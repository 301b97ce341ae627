#pragma once
#include "ReportSetupPage.h"
#include "TalkSummarySettings.h"

class CLumevoApp;
class CMyMFCColorButton;
class CTalkSummarySetup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The Talks Summary's setup page: the year and meeting day whose dates it lists for
// choosing, the grid lines, the colour of tentative talks and the report's labels.
class CTalkSummarySetupPage : public CReportSetupPage {
    Q_OBJECT
public:
    explicit CTalkSummarySetupPage(CLumevoApp& app, QWidget* parent = nullptr);

    void CreateSetup(std::unique_ptr<CReportSetup>& out) override;
    bool OnSetActive() override;
    bool OnKillActive() override;

    // The record's dates made anew from its year and meeting day.
    static void RefreshMeetingDates(CLumevoApp& app, CTalkSummarySetup* setup);

    const CTalkSummarySettings& Settings() const { return m_settings; }

private:
    void OnInitDialog();
    void OnApplyDates();
    void OnSelectAll();
    void OnClearAll();
    void OnDateSettingChange();
    void OnSelchangeHeading();
    void OnChangeHeadingText();
    void OnHighlightTentative();
    void FillDateList();
    bool CollectSelectedDates();
    void UpdateSetup();
    void UpdateControls();
    void ReadControls();
    void WriteControls();

    CLumevoApp& m_app;
    CTalkSummarySettings m_settings;
    CTalkSummarySetup* m_setup = nullptr; // owned by the wizard, then by the document
    bool m_initialised = false;
    bool m_datesChanged = false;
    int m_heading = 0;
    QListWidget* m_dates;
    QPushButton* m_selectAll;
    QPushButton* m_clearAll;
    QComboBox* m_year;
    QComboBox* m_meetingDay;
    QPushButton* m_apply;
    QCheckBox* m_horzLines;
    QCheckBox* m_vertLines;
    QCheckBox* m_highlight;
    QLabel* m_colourLabel;
    CMyMFCColorButton* m_colour;
    QComboBox* m_headingChoice;
    QLineEdit* m_headingText;
};
