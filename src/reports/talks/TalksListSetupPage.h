#pragma once
#include "ReportSetupPage.h"
#include "TalksListSettings.h"

class CLumevoApp;
class CTalksListSetup;
class QCheckBox;
class QRadioButton;

// The Talks List's setup page: the columns, the sort column and order, grid lines and
// booked dates. Only an included column can be the sort column.
class CTalksListSetupPage : public CReportSetupPage {
    Q_OBJECT
public:
    explicit CTalksListSetupPage(CLumevoApp& app, QWidget* parent = nullptr);

    void CreateSetup(std::unique_ptr<CReportSetup>& out) override;
    bool OnSetActive() override;
    bool OnKillActive() override;

    const CTalksListSettings& Settings() const { return m_settings; }

private:
    void OnIncludeColumn(int column);
    void OnIncludeDate();
    void RunIncludeHandlers();
    void ReadControls();
    void WriteControls();

    CLumevoApp& m_app;
    CTalksListSettings m_settings;
    CTalksListSetup* m_setup = nullptr; // owned by the wizard, then by the document
    // By CTalksListSettings::Column.
    QCheckBox* m_include[CTalksListSettings::ColumnCount];
    QRadioButton* m_sortBy[CTalksListSettings::ColumnCount];
    QRadioButton* m_up;
    QRadioButton* m_down;
    QCheckBox* m_horzGrid;
    QCheckBox* m_vertGrid;
    QCheckBox* m_showBooked;
};
