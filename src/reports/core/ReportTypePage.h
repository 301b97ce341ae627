#pragma once
#include "LogFont.h"
#include "MFCPropertyPage.h"
#include "ReportSetup.h"

#include <QColor>
#include <functional>
#include <memory>

class CLumevoApp;
class CMFCPropertySheet;
class CReportSetupPage;
class CReportTypeTable;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// The wizard's first page: the report types, the printing preferences and the two
// report fonts. It puts the setup page of the chosen type into the sheet as its
// second page and keeps that page's setup record.
class CReportTypePage : public CMFCPropertyPage {
    Q_OBJECT
public:
    CReportTypePage(CLumevoApp& app, const CReportTypeTable& types, CMFCPropertySheet& sheet);

    // Selects the first type and adds its setup page; once the page is in the sheet.
    void Start();
    // Redraws every open report after new fonts were stored.
    void SetRedrawReports(std::function<void()> redraw) { m_redrawReports = std::move(redraw); }

    bool OnSetActive() override;
    void OnOK() override;

    int GetReportType() const { return m_chosenType; }
    CReportSetup* GetReportSetup() const { return m_setupRecord.get(); }
    std::unique_ptr<CReportSetup> TakeReportSetup() { return std::move(m_setupRecord); }
    CReportSetupPage* SetupPage() const { return m_setupPage; }

private:
    void OnSelChange();
    void OnFontKind();
    void OnSelectFont();
    void EnableControls();
    void RedrawSample();

    CLumevoApp& m_app;
    const CReportTypeTable& m_types;
    CMFCPropertySheet& m_sheet;
    std::function<void()> m_redrawReports;

    QListWidget* m_typeList;
    QRadioButton* m_normalReports;
    QRadioButton* m_awaySlips;
    QCheckBox* m_includeHeader;
    QCheckBox* m_includeFooter;
    QCheckBox* m_applyToHeaderFooter;
    QLabel* m_sample;
    QPushButton* m_selectFont;

    bool m_fontsChanged = false;
    CLogFont m_generalFont;
    CLogFont m_slipsFont;
    QColor m_generalColour;
    QColor m_slipsColour;
    std::unique_ptr<CReportSetup> m_setupRecord;
    int m_chosenType = -1;
    int m_previousType = -1;
    CReportSetupPage* m_setupPage = nullptr; // in the sheet while it is there
};
