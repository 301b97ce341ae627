#pragma once
#include "ReportSetupPage.h"

class CLumevoApp;
class CTalksByCatSetup;
class QRadioButton;

// The Talks By Category report's setup page: talks by number or by theme.
class CTalksByCatSetupPage : public CReportSetupPage {
    Q_OBJECT
public:
    explicit CTalksByCatSetupPage(CLumevoApp& app, QWidget* parent = nullptr);

    void CreateSetup(std::unique_ptr<CReportSetup>& out) override;
    bool OnSetActive() override;
    bool OnKillActive() override;

    void LoadSettings();
    void SaveSettings() const;
    // Nothing without a record.
    void UpdateSetup();

    // 0 number, 1 theme, -1 neither.
    int SortBy = 0;

private:
    void ReadControls();
    void WriteControls();

    CLumevoApp& m_app;
    CTalksByCatSetup* m_setup = nullptr; // owned by the wizard, then by the document
    QRadioButton* m_sortByNumber;
    QRadioButton* m_sortByTheme;
};
