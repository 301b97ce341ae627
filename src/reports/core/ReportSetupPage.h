#pragma once
#include "MFCPropertyPage.h"
#include "ReportSetup.h"

#include <memory>

// The setup page of a report type, the second page of the create-report wizard.
class CReportSetupPage : public CMFCPropertyPage {
    Q_OBJECT
public:
    using CMFCPropertyPage::CMFCPropertyPage;

    // Makes the type's setup record into out and keeps it (the caller owns it), loads
    // the page's stored settings and fills the record, so that it is complete even
    // when the page is never shown.
    virtual void CreateSetup(std::unique_ptr<CReportSetup>& out) = 0;

protected:
    // Enables a button of the sheet the page is in; 1 is OK.
    void EnableSheetButton(int id);
};
